// The HP-GL/2 driver: the PCL job and plain start, encoded polylines,
// pens and palettes, fills, and the test page rendered by hp2xx.
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "graphics/drivers/drivers.h"
#include "graphics/drivers/instruction_test_support.h"
#include "graphics/drivers/postscript/render_test_support.h"
#include "graphics/drivers/test_page_support.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

using namespace driver_test;

// Incoming coordinates in plotter units for the plot size 7800.
void plotter_units() { driver_test::plotter_units(7800); }

class Hpgl2Test : public GraxTest {
 protected:
  void open(std::vector<std::int32_t> more = {}) {
    file_ = dir_ / "plot.hpg2";
    fd_ = DEVFIL(93, file_.string());
    ASSERT_GE(fd_, 0);
    std::vector<std::int32_t> opts = {fd_};
    opts.insert(opts.end(), more.begin(), more.end());
    NITOPT(opts, static_cast<std::int32_t>(opts.size()));
    NITDEV(93);
  }
  std::string finish() {
    RLSDEV(93);
    CloseFileDesc(fd_);
    return read_file(file_);
  }
  fs::path file_;
  std::int32_t fd_ = -1;
};

TEST_F(Hpgl2Test, APclJobOnTheDefaultPaper) {
  open();
  std::array<std::int32_t, 21> ints{};
  std::array<float, 6> reals{};
  DATDEV(ints, 21, reals, 6);
  EXPECT_EQ(ints[15], 3);
  EXPECT_EQ(ints[16], 1);  // grey shading
  EXPECT_EQ(ints[17], 1);  // one pen
  EXPECT_FLOAT_EQ(reals[0], 11200.0f / 7800);
  EXPECT_FLOAT_EQ(reals[3], 7800.0f / 40000);
  // The raster area: 11200 * 0.709 + 0.5 and 7800 * 0.709 + 0.5, each + 180.
  EXPECT_EQ(finish(),
            "\x1b" "E\x1b&l26a1o1h0E\x1b*p0x0Y\x1b*c8121x5710y0T\x1b%0BINTR0AC;DT\x07"
            "\x1b%0A\x1b" "E\r\n");
}

TEST_F(Hpgl2Test, PlainWithAPaletteOf256Pens) {
  open({0, 1, 0, 1, 210, 297, 1});  // plain, colour mode 1, 210 by 297 mm, portrait
  std::array<std::int32_t, 1> ints{};
  std::array<float, 2> reals{};
  DATDEV(ints, 0, reals, 2);
  // 210 * 40 - 600 by 297 * 40 - 600 units, axes exchanged for portrait.
  EXPECT_FLOAT_EQ(reals[0], 11280.0f / 7800);
  EXPECT_FLOAT_EQ(reals[1], 1.0f);
  const std::string text = finish();
  EXPECT_THAT(text, ::testing::StartsWith("INRO90;IP;NP256TR0AC;DT\x07PC0,255,255,255PC1,0,0,0PC2,255,0,0"));
  EXPECT_THAT(text, EndsWith("PC7,255,255,0PA0,0;SPPG;\r\n"));
}

TEST_F(Hpgl2Test, EncodedPolylinesMoveWithoutDots) {
  open({0, 1, 0, 1});
  plotter_units();
  point(1, 100, 100);
  point(3, 105, 95);  // steps 5 and -5: "i" and "j"
  point(1, 145, 95);  // a pen-up step of 40: "<", "Oa" and "_"
  point(3, 150, 95);
  send({11, 300});  // above the highest pen: pen 1
  const std::string text = finish();
  EXPECT_THAT(text, HasSubstr("PA100,100PE7ij<Oa_i_"));
  EXPECT_THAT(text, Not(HasSubstr("__")));
}

TEST_F(Hpgl2Test, DotsAreDrawnStepsOfLengthZero) {
  open({0, 1, 0, 1});
  plotter_units();
  send({8 + 16 * 1 + 256 * 2});
  point(1, 100, 100);
  point(3, 100, 100);
  point(3, 110, 100);
  // Round line ends and at least 0.36 mm for dots; a step of 10 (20) is "s".
  EXPECT_THAT(finish(), HasSubstr("SP1LA1,4LTPW.36PA100,100PE7__<s___"));
}

TEST_F(Hpgl2Test, PensLineTypesAndWidths) {
  open({0, 1, 0, 1});
  plotter_units();
  send({10 + 16 * 1});  // begin of a picture segment: pen 1, width 0.2
  send({11, 3});
  send({8 + 16 * 1 + 256 * 34});
  send({12 + 16 * 2 + 256 * 15});  // 1.5 tenths: 0.3 mm
  point(1, 100, 100);
  point(3, 200, 100);
  EXPECT_THAT(finish(), HasSubstr("SP3LT2,3.0,0PW.3PA100,100PE7"));
}

TEST_F(Hpgl2Test, APolygonIsFilledWhenTheNextFillInstructionComes) {
  open({0, 1, 0, 1});
  plotter_units();
  send({11, 2});
  send({8 + 16 * 11 + 256 * 1});
  point(1, 100, 100);
  point(3, 200, 100);
  point(3, 200, 200);
  point(3, 100, 100);
  send({8 + 16 * 11});
  // Steps of 100 and -100 are "Ge" and "He" (200 and 201 in groups of 5 bits).
  EXPECT_THAT(finish(), HasSubstr("SP2LTPW.2FT1PA100,100PMPE7Ge__GeHeHe;PM2FP"));
}

TEST_F(Hpgl2Test, APageIsInTheFileWhenItEnds) {
  // Nothing of a finished page waits in the driver: a failed write of the
  // page shows when the page ends, not when the file is finished.
  open({0, 1, 0, 1});
  plotter_units();
  point(1, 100, 100);
  point(3, 105, 95);
  CLRDEV(93, 0);
  // The file is under its temporary name until it is finished.
  const std::string page = read_file(output_file_temp_name(fd_));
  EXPECT_THAT(page, HasSubstr("PA100,100PE7ij"));
  EXPECT_THAT(page, EndsWith("PG;\r\n"));
  finish();
}

TEST_F(Hpgl2Test, WithoutAnOutputTheDeviceIsRefused) {
  NITDEV(93);
  EXPECT_EQ(grax_state().dev.current_slot, 0);
  const auto out = output();
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0], short_block(34, 0, 0, 0, 0, 0)[0]);
}

TEST_F(Hpgl2Test, Hp2xxRendersTheTestPage) {
  const std::string hp2xx = fs::exists("/usr/bin/hp2xx") ? "/usr/bin/hp2xx" : "";
  if (hp2xx.empty()) GTEST_SKIP() << "hp2xx is not installed";
  open({0, 1, 0, 1});  // plain HP-GL/2 with a palette
  test_page::draw_page();
  const std::string text = finish();
  ASSERT_GT(text.size(), 3000u);
  const fs::path png = dir_ / "page.png";
  ASSERT_EQ(render_test::run(hp2xx, {"-q", "-m", "png", "-d", "50", "-f", "page.png", file_.filename().string()},
                             dir_ / "hp2xx.err", dir_),
            0)
      << read_file(dir_ / "hp2xx.err");
  const auto image = render_test::read_png(png);
  ASSERT_FALSE(image.pixels.empty());
  long dark = 0;
  for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3) dark += image.pixels[i] < 128 ? 1 : 0;
  EXPECT_GT(dark, 1000);
}

}  // namespace
}  // namespace blm
