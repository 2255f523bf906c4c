// The CGM driver: metafile descriptor and pictures, options, refusal, and
// the drawing interpreter, read back with the independent decoder.
#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/drivers/cgm/cgm_test_support.h"
#include "graphics/drivers/draw_entry_test_support.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/instruction_test_support.h"
#include "graphics/drivers/test_page_support.h"
#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/instr.h"

namespace blm::cgm_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using namespace driver_test;

std::vector<Element> of_kind(const std::vector<Element>& all, int c, int i) {
  std::vector<Element> out;
  for (const auto& e : all)
    if (e.c == c && e.i == i) out.push_back(e);
  return out;
}

std::vector<std::pair<int, int>> kinds(const std::vector<Element>& all) {
  std::vector<std::pair<int, int>> out;
  for (const auto& e : all) out.emplace_back(e.c, e.i);
  return out;
}

MATCHER_P(NumsNear, want, "") {
  if (arg.num.size() != want.size()) {
    *result_listener << "has " << arg.num.size() << " values: " << describe(arg);
    return false;
  }
  for (std::size_t k = 0; k < want.size(); ++k) {
    if (std::fabs(arg.num[k] - want[k]) > 2e-5) {
      *result_listener << "value " << k << " differs: " << describe(arg);
      return false;
    }
  }
  return true;
}

std::int32_t fetch_driver_error() {
  grax_state().ir.p[1] = 0;
  SNDCTL(1, 67);
  return grax_state().ir.p[1];
}

TEST_F(CgmTest, DefaultOptionsGiveAnAbstractPictureInTheCharacterEncoding) {
  open_cgm(2, {0, 1});  // option 3 = 1: not an encoding, so the character one
  std::array<std::int32_t, 24> ints{};
  std::array<float, 7> reals{};
  DATDEV(ints, 24, reals, 7);
  EXPECT_THAT(ints, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0));
  EXPECT_FLOAT_EQ(reals[0], 1.42f);
  EXPECT_FLOAT_EQ(reals[1], 1.0f);
  EXPECT_FLOAT_EQ(reals[3], 1.0f);
  EXPECT_FLOAT_EQ(reals[4], 1.0f / 512.1f);
  EXPECT_FLOAT_EQ(reals[5], 10.0f);
  BGNPIC(1);  // an empty picture: its frame alone
  ENDPIC();
  const std::string file = finish();
  ASSERT_EQ(file.substr(0, 4), "0 \x1b\\");  // BEGIN METAFILE, then ESC backslash
  const auto all = decode_character(file);
  EXPECT_THAT(kinds(all),
              ElementsAre(std::pair(0, 1), std::pair(1, 1), std::pair(1, 2), std::pair(1, 3), std::pair(1, 4),
                          std::pair(1, 5), std::pair(1, 6), std::pair(1, 7), std::pair(1, 8), std::pair(1, 9),
                          std::pair(1, 10), std::pair(1, 11), std::pair(1, 14), std::pair(1, 12), std::pair(3, 2),
                          std::pair(2, 4), std::pair(2, 6), std::pair(5, 11), std::pair(5, 19), std::pair(5, 34),
                          std::pair(1, -12), std::pair(0, 3), std::pair(2, 7), std::pair(0, 4), std::pair(0, 5),
                          std::pair(0, 2)));
  EXPECT_EQ(all[0].str.at(0).substr(0, 4), "CGM ");
  EXPECT_EQ(all[0].str.at(0).size(), 28u);
  EXPECT_EQ(all[2].str.at(0), "GRAX-F: CGM driver 1994-06");
  EXPECT_EQ(all[5].num, (std::vector<double>{16, -16, -16, 1}));
  EXPECT_EQ(all[11].str.at(0), "A");
  std::string finals;
  for (const auto& s : all[12].str) finals += s;
  EXPECT_EQ(finals, "B`GKfAYZL`H");
  EXPECT_THAT(all[16], NumsNear(std::vector<double>{0, 0, 1.42, 1.0}));
  EXPECT_EQ(all[18].num, std::vector<double>{2});  // the national set of the device
  // Background black and foreground white, then the six colours.
  EXPECT_EQ(all[19].num, (std::vector<double>{0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255,
                                               0, 255, 255, 255, 0, 255, 255, 255, 0}));
  EXPECT_EQ(all[21].str.at(0), "PICTURE 001");
  EXPECT_EQ(all[22].num, (std::vector<double>{0, 0, 0}));
}

TEST_F(CgmTest, MetricPictureWithoutExtentAndOnALightBackground) {
  open_cgm(3, {1, 3, 0, 0, -270, -190, 1});
  std::array<std::int32_t, 1> ints{};
  std::array<float, 4> reals{};
  DATDEV(ints, 0, reals, 4);
  EXPECT_FLOAT_EQ(reals[0], 270.0f / 190);
  EXPECT_FLOAT_EQ(reals[3], 1.9f);  // metres
  BGNPIC(1);
  ENDPIC();
  const auto all = decode_binary(finish());
  EXPECT_EQ(count(all, 2, 6), 0);
  const auto scaling = of_kind(all, 2, 1);
  ASSERT_EQ(scaling.size(), 1u);
  EXPECT_EQ(scaling[0].num, (std::vector<double>{1, 10.0}));
  EXPECT_EQ(of_kind(all, 2, 7).at(0).num, (std::vector<double>{255, 255, 255}));
  EXPECT_EQ(of_kind(all, 1, 5).at(0).num, (std::vector<double>{1, 16, 16}));
}

TEST_F(CgmTest, APictureForEachFrameThatHoldsSomething) {
  // D a line drawn, C a new frame; release ends the metafile. A picture
  // begins with the first thing sent after a new frame, so new frames in a
  // row, or the one before release, add no empty picture.
  struct Case {
    std::string steps;
    int pictures;
  };
  const Case cases[] = {{"", 0}, {"D", 1}, {"DC", 1}, {"CDC", 1}, {"DCCD", 2}, {"DCDC", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    open_cgm(4);
    for (char step : c.steps) {
      if (step == 'C') {
        CLRDEV(35, 0);
      } else {
        BGNPIC(1);
        LINE(0.1f, 0.1f, 0);
        LINE(0.5f, 0.5f, 1);
        ENDPIC();
      }
    }
    const auto all = decode_clear_text(finish());
    const auto names = of_kind(all, 0, 3);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(c.pictures));
    for (int k = 0; k < c.pictures; ++k) {
      EXPECT_EQ(names[static_cast<std::size_t>(k)].str.at(0), "PICTURE 00" + std::to_string(k + 1));
    }
    EXPECT_EQ(count(all, 0, 5), c.pictures);
    EXPECT_EQ(count(all, 4, 1), c.pictures);  // each picture its line
    EXPECT_EQ(all.back().c, 0);
    EXPECT_EQ(all.back().i, 2);
  }
}

TEST_F(CgmTest, WithoutAnOutputTheDeviceIsRefused) {
  NITDEV(335);  // no option 1
  EXPECT_EQ(grax_state().dev.current_slot, 0);
  auto out = output();
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0], short_block(34, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[5], short_block(0, 0, 0, 0, 0, 35)[5]);
  // Clear text needs a connected unit: a unit number alone is not enough.
  const std::array<std::int32_t, 3> opts{kTextUnit + 1, 1, 4};
  NITOPT(opts, 3);
  NITDEV(435);
  EXPECT_EQ(grax_state().dev.current_slot, 0);
}

TEST_F(CgmTest, AFailedWriteIsReported) {
  const std::int32_t fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::array<std::int32_t, 3> opts{fd, 0, 3};
  NITOPT(opts, 3);
  NITDEV(335);
  ::close(fd);
  const auto out = output();
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0], short_block(35, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[1], short_block(0, 2, 0, 0, 0, 0)[1]);
  EXPECT_GT(grax_state().dev.current_slot, 0);  // a warning: the device stays
}

// Draws the kernel holds back and hands over in one call write the bytes
// that the same draws write sent one instruction at a time, in every
// encoding.
TEST_F(CgmTest, DrawsHandedOverTogetherWriteWhatSingleDrawsWrite) {
  using namespace draw_entry_test;
  for (const std::int32_t encoding : {2, 3, 4}) {
    SCOPED_TRACE(encoding);
    std::string file[2];
    std::int32_t held[2] = {-1, -1};
    for (int road = 0; road < 2; ++road) {
      GRAX();
      if (road == 1) set_driver_entry(56, DRCGMF);  // the same driver, draws one by one
      open_cgm(encoding);
      draw_scene(35, [&] { held[road] = grax_state().batch.n; });
      file[road] = without_dates(finish());
      reset_driver_entries();
    }
    EXPECT_GT(held[0], 0);
    EXPECT_EQ(held[1], 0);
    EXPECT_EQ(file[0], file[1]);
    // Two pictures, pen changes, polylines broken by moves and the 128
    // points of a polyline.
    const auto all = decode(file[0]);
    EXPECT_EQ(of_kind(all, 0, 3).size(), 2u);
    EXPECT_GE(of_kind(all, 5, 4).size(), 4u);
    const auto lines = of_kind(all, 4, 1);
    EXPECT_GE(lines.size(), 10u);
    std::size_t most = 0;
    for (const auto& l : lines) most = std::max(most, l.num.size() / 2);
    EXPECT_EQ(most, 128u);
  }
}

// A file that cannot grow any more fails at a draw that was held back: the
// failure is reported, once, as the draw sent alone reports it, under the
// call and routine numbers of that draw.
TEST_F(CgmTest, AFileThatFillsUpIsReportedAtTheDrawThatFailed) {
  using namespace draw_entry_test;
  std::vector<std::string> report[2];
  for (int road = 0; road < 2; ++road) {
    GRAX();
    if (road == 1) set_driver_entry(56, DRCGMF);
    const std::size_t before = output().size();
    {
      // Room for the first bytes written, not for the next; the line is long
      // enough to need both.
      const FileSizeLimit limit(cgm::kWriteThreshold * 3 / 2);
      open_cgm(3);
      long_line(200'000);
      finish();
    }
    const auto out = output();
    report[road].assign(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
  }
  ASSERT_EQ(report[0].size(), 7u);
  EXPECT_EQ(report[0][0], short_block(23, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[0][3], short_block(0, 0, 0, 106, 0, 0)[3]);  // LINE
  EXPECT_EQ(report[0], report[1]);
}

TEST_F(CgmTest, LinesAreMappedAndCollectedInPolylinesOf128Points) {
  open_cgm(3);
  WINDW({0, 100, 0, 100});
  BGNPIC(1);
  LINE(0, 0, 0);
  LINE(50, 100, 1);
  LINE(100, 0, 1);
  LINE(0, 0, 0);
  for (int k = 1; k <= 300; ++k) LINE(static_cast<float>(k % 100), static_cast<float>(k / 100), 1);
  ENDPIC();
  const auto b = body(decode_binary(finish()));
  // The first use of each attribute writes it, then the first polyline.
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[0].c * 100 + b[0].i, 504);
  EXPECT_EQ(b[0].num, std::vector<double>{1});
  EXPECT_EQ(b[1].c * 100 + b[1].i, 503);
  EXPECT_EQ(b[2].c * 100 + b[2].i, 502);
  EXPECT_THAT(b[3], NumsNear(std::vector<double>{0, 0, 0.5, 1, 1, 0}));
  const auto lines = of_kind(b, 4, 1);
  ASSERT_EQ(lines.size(), 4u);
  // 300 draws: 128 points, then 128 and 47 that start where the last ended.
  EXPECT_EQ(lines[1].num.size(), 256u);
  EXPECT_EQ(lines[2].num.size(), 256u);
  EXPECT_EQ(lines[3].num.size(), 94u);
  EXPECT_EQ(lines[2].num[0], lines[1].num[254]);
  EXPECT_EQ(lines[2].num[1], lines[1].num[255]);
}

TEST_F(CgmTest, APolygonIsWrittenWithAllItsVertices) {
  for (std::int32_t encoding : {2, 3, 4}) {
    SCOPED_TRACE(encoding);
    open_cgm(encoding);
    WINDW({-1.5f, 1.5f, -1.5f, 1.5f});
    BGNPIC(1);
    std::vector<float> x(200), y(200);
    for (int k = 0; k < 200; ++k) {
      x[k] = std::cos(k * 0.0314159f);
      y[k] = std::sin(k * 0.0314159f);
    }
    POLY(x, y, 200, 1);
    ENDPIC();
    const auto all = decode(finish());
    const auto polygons = of_kind(all, 4, 7);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].num.size(), 400u);
    EXPECT_EQ(of_kind(all, 5, 22).at(0).num, std::vector<double>{1});  // SOLID
    RLSDEV(35);
    GRAX();
  }
}

TEST_F(CgmTest, DottedLinesAreZeroLengthPolylines) {
  open_cgm(3);
  send({8 + 16 * 1 + 256 * 2});  // line mode 2
  point(1, 0.1f, 0.1f);
  point(3, 0.2f, 0.1f);
  point(3, 0.3f, 0.1f);
  send({8 + 16 * 1 + 256 * 1});
  point(3, 0.4f, 0.1f);  // a line again, from the last dot
  const auto b = body(decode_binary(finish()));
  const auto lines = of_kind(b, 4, 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], NumsNear(std::vector<double>{0.2, 0.1, 0.2, 0.1}));
  EXPECT_THAT(lines[1], NumsNear(std::vector<double>{0.3, 0.1, 0.3, 0.1}));
  EXPECT_THAT(lines[2], NumsNear(std::vector<double>{0.3, 0.1, 0.4, 0.1}));
  EXPECT_EQ(of_kind(b, 5, 2).at(0).num, std::vector<double>{1});
}

TEST_F(CgmTest, TwoColourPatternsAreDefinedOnlyWhenTheirColoursChange) {
  open_cgm(3);
  auto polygon = [](std::int32_t fill) {
    send({8 + 16 * 11 + 256 * fill});
    point(1, 0.1f, 0.1f);
    point(3, 0.2f, 0.1f);
    point(3, 0.2f, 0.2f);
    point(3, 0.1f, 0.1f);
    send({8 + 16 * 11});
  };
  send({12 + 16 * 1});  // pattern fill, high part 0
  polygon(128 + 5);     // design 6, pair 1: colours 1 and 0
  polygon(128 + 5);
  polygon(128 + 5 + 24);  // design 6, pair 2: colours 2 and 0
  const auto b = body(decode_binary(finish()));
  const auto tables = of_kind(b, 5, 32);
  ASSERT_EQ(tables.size(), 2u);
  // Index 14, 8 by 8, default precision; row 0 of design 6 is 0x1c.
  EXPECT_THAT(std::vector<double>(tables[0].num.begin(), tables[0].num.begin() + 12),
              ElementsAre(14, 8, 8, 0, 0, 0, 0, 1, 1, 1, 0, 0));
  EXPECT_THAT(std::vector<double>(tables[1].num.begin(), tables[1].num.begin() + 12),
              ElementsAre(14, 8, 8, 0, 0, 0, 0, 2, 2, 2, 0, 0));
  EXPECT_EQ(of_kind(b, 5, 25).at(0).num, std::vector<double>{14});
  EXPECT_EQ(of_kind(b, 5, 22).at(0).num, std::vector<double>{2});  // PAT
  EXPECT_THAT(of_kind(b, 5, 33).at(0), NumsNear(std::vector<double>{0, 8.0 / 512, 8.0 / 512, 0}));
  EXPECT_EQ(count(b, 4, 7), 3);
}

TEST_F(CgmTest, ArcsAndFullCircles) {
  open_cgm(4);
  point(1, 0.5f, 0.5f);
  point(9, 0.6f, 0.5f);  // centre
  point(5, 0.5f, 0.5f);  // end = start
  send({8 + 16 * 8});
  point(5, 0.6f, 0.6f);
  send({8 + 16 * 9 + 256 * 1});  // clockwise: start and end exchanged
  const auto b = body(decode_clear_text(finish()));
  const auto circles = of_kind(b, 4, 12);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_THAT(circles[0], NumsNear(std::vector<double>{0.6, 0.5, 0.1}));
  EXPECT_EQ(of_kind(b, 5, 22).at(0).num, std::vector<double>{0});  // HOLLOW
  const auto arcs = of_kind(b, 4, 15);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_THAT(arcs[0], NumsNear(std::vector<double>{0.6, 0.5, 0, 0.1, -0.1, 0, 0.1}));
}

TEST_F(CgmTest, TextAboveCode127GoesThroughADeclaredCharacterSet) {
  open_cgm(4);
  point(1, 0.1f, 0.1f);
  point(5, 0.5f, 0.1f);
  point(9, 0.1f, 0.3f);
  // "ab", A with diaeresis, "c", e with circumflex (in no declared set), a quote.
  send({7 + 16 * 1 + 256 * 6, 'a' * 256 + 'b', 196 * 256 + 'c', 234 * 256 + '"'});
  EXPECT_EQ(fetch_driver_error(), driver_error(17, 1));
  const auto b = body(decode_clear_text(finish()));
  std::vector<std::string> texts;
  for (const auto& e : b) {
    if (e.c == 4 && (e.i == 4 || e.i == 6)) texts.push_back(std::to_string(e.i) + ":" + e.str.at(0));
    if (e.c == 5 && e.i == 19) texts.push_back("set " + std::to_string(static_cast<int>(e.num.at(0))));
  }
  // Swedish (set 3) shows A with diaeresis at "[".
  EXPECT_THAT(texts, ElementsAre("4:ab", "set 3", "6:[", "set 2", "6:c?\""));
  const auto height = of_kind(b, 5, 15);
  ASSERT_EQ(height.size(), 1u);
  EXPECT_NEAR(height[0].num[0], 0.2 * 0.5, 1e-5);  // |up| times the height fraction
  EXPECT_EQ(count(b, 5, 16), 0);  // upright: the default orientation
  EXPECT_EQ(count(b, 5, 13), 0);  // no extra spacing at the width fraction 0.7
  EXPECT_NEAR(of_kind(b, 5, 12).at(0).num[0], 0.4 / 6 / 0.1, 1e-4);
}

TEST_F(CgmTest, ColourTablesAndUserPatternsReachEveryPicture) {
  open_cgm(3);
  const std::array<float, 2> r{1, 0}, g{0.5f, 0}, bl{0, 1};
  BGNPIC(1);
  COTRGB(16, r, g, bl, 2);
  ENDPIC();
  std::vector<std::int32_t> first = {11 + 16 * 2, 3 + 256, 4, 4};
  std::vector<std::int32_t> second = {11 + 16 * 2, 3, 4, 4};
  for (int k = 0; k < 8; ++k) first.push_back(k % 3), second.push_back(2);
  send(first);
  send(second);
  CLRDEV(35, 0);
  BGNPIC(1);  // the second picture
  ENDPIC();
  const auto all = decode_binary(finish());
  for (int picture : {1, 2}) {
    SCOPED_TRACE(picture);
    const auto b = body(all, picture);
    const auto tables = of_kind(b, 5, 34);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].num, (std::vector<double>{16, 255, 127, 0, 0, 0, 255}));
    const auto patterns = of_kind(b, 5, 32);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_THAT(patterns[0].num,
                ElementsAre(1, 4, 4, 0, 0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 2));
  }
}

TEST_F(CgmTest, CellArraysMarkersAndClampedPoints) {
  open_cgm(3);
  send({11 + 16 * 6 + 256 * 4, 10, 20, 1, 2, 3});
  send({8 + 16 * 0 + 256 * 9});  // marker type 9: type 1
  point(3, 1e6f, 0.5f);
  const auto b = body(decode_binary(finish()));
  const auto cells = of_kind(b, 4, 9);
  ASSERT_EQ(cells.size(), 1u);
  const double c = 1.0 / 512;
  EXPECT_THAT(cells[0], NumsNear(std::vector<double>{10 * c, 20 * c, 13 * c, 19 * c, 13 * c, 20 * c, 3, 1, 0, 1,
                                                     2, 3}));
  EXPECT_EQ(of_kind(b, 5, 6).at(0).num, std::vector<double>{1});
  const auto lines = of_kind(b, 4, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].num[2], 32767.0);
}

TEST_F(CgmTest, TheTestPageDecodesTheSameFromEveryEncoding) {
  std::vector<std::vector<Element>> bodies;
  for (std::int32_t encoding : {2, 3, 4}) {
    open_cgm(encoding, {1, 0, 0, 0, 29, 21, 1});
    test_page::draw_page();
    bodies.push_back(body(decode(finish())));
    RLSDEV(35);
    GRAX();
  }
  ASSERT_GT(bodies[0].size(), 100u);
  EXPECT_GE(count(bodies[0], 4, 7), 10);
  EXPECT_GE(count(bodies[0], 4, 4), 1);
  EXPECT_EQ(count(bodies[0], 5, 34), 2);
  for (int k : {1, 2}) {
    ASSERT_EQ(bodies[k].size(), bodies[0].size()) << k;
    for (std::size_t j = 0; j < bodies[0].size(); ++j) {
      const Element& a = bodies[0][j];
      const Element& e = bodies[k][j];
      ASSERT_EQ(describe(e).substr(0, 7), describe(a).substr(0, 7)) << j;
      ASSERT_EQ(e.str, a.str) << j;
      ASSERT_EQ(e.num.size(), a.num.size()) << j << " " << describe(a);
      for (std::size_t v = 0; v < a.num.size(); ++v) ASSERT_NEAR(e.num[v], a.num[v], 1e-4) << describe(a);
    }
  }
}

}  // namespace
}  // namespace blm::cgm_test
