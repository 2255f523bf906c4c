#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/drivers/drivers.h"
#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "platform/gui/bitmap.h"

namespace blm {
namespace {

using grax_test::GraxTest;
namespace fs = std::filesystem;

// The printer found through win.ini in a folder of the test's own; the
// environment's own printer settings are kept out. The test runs in its
// folder and names the pages relative to it: a profile value holds at most
// 255 characters, and the folder's full name may be long.
class PrinterTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    ini_ = dir_ / "ini";
    pages_ = dir_ / "pages";
    fs::create_directories(ini_);
    fs::create_directories(pages_);
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    for (const char* v : {"KUVRA_INI_DIR", "XDG_CONFIG_HOME", "KUVRA_PRINTER"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }
    ::setenv("KUVRA_INI_DIR", ini_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", ini_.c_str(), 1);
    ::unsetenv("KUVRA_PRINTER");
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    GraxTest::TearDown();
  }

  void printer(const std::string& entry) {
    std::ofstream out(ini_ / "win.ini");
    out << "[windows]\ndevice=" << entry << "\n";
  }

  // Starts the printer with ORIENTATION (device option 9).
  void start(std::int32_t orientation = 0) {
    const std::array<std::int32_t, 10> ints = {0, 0, 0, 0, 0, 0, 0, 0, orientation, 0};
    NITOPT(ints, 10);
    NITDEV(6);
  }

  std::vector<fs::path> pages() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(pages_)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  static void line(float x0, float y0, float x1, float y1) {
    LINE(x0, y0, 0);
    LINE(x1, y1, 1);
  }

  fs::path ini_, pages_, old_cwd_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Pixels of ink (anything not white) in row Y and column X.
int ink_in_row(const gui::Bitmap& b, int y) {
  int n = 0;
  for (int x = 0; x < b.width(); ++x) n += b.at(x, y) != gui::rgb(255, 255, 255);
  return n;
}
int ink_in_column(const gui::Bitmap& b, int x) {
  int n = 0;
  for (int y = 0; y < b.height(); ++y) n += b.at(x, y) != gui::rgb(255, 255, 255);
  return n;
}

TEST_F(PrinterTest, OnePagePerPictureAndNoEmptyPages) {
  printer("Office,PNG:100,pages/page");
  start();
  ASSERT_GT(grax_state().dev.current_slot, 0);
  BGNPIC(1);
  line(0.0f, 0.5f, 1.0f, 0.5f);
  ENDPIC();
  CLRWRK(0);
  CLRWRK(0);  // a second clear makes no empty page
  BGNPIC(2);
  COTIND(2);
  line(0.5f, 0.0f, 0.5f, 1.0f);
  ENDPIC();
  RLSDEV(6);
  const auto written = pages();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].filename(), "page-001.png");
  EXPECT_EQ(written[1].filename(), "page-002.png");
  // A4 at 100 dpi: 826 x 1169 pixels; margins of one millimetre (3
  // pixels); S = min(826 - 7, 1169 - 7) = 819. The horizontal line at NDC
  // y = 0.5 is at device y = trunc(409.5 + 0.5) = 410, on row 1169 - 410 - 3.
  const auto first = gui::load_png(written[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 826);
  EXPECT_EQ(first->height(), 1169);
  const int row = 1169 - 3 - 410;
  EXPECT_EQ(ink_in_row(*first, row), 820);  // x from 3 to 3 + 819
  EXPECT_EQ(first->at(3, row), gui::rgb(0, 0, 0));
  const auto second = gui::load_png(written[1]);
  ASSERT_TRUE(second);
  EXPECT_EQ(ink_in_column(*second, 3 + 410), 820);
  EXPECT_EQ(second->at(413, 600), gui::rgb(255, 0, 0));
}

TEST_F(PrinterTest, LandscapeOnAPortraitPageTurnsThePicture) {
  printer("Office,PNG:100:A5,pages/turned");
  start(2);
  BGNPIC(1);
  line(0.0f, 0.1f, 1.0f, 0.1f);
  ENDPIC();
  RLSDEV(6);
  const auto written = pages();
  ASSERT_EQ(written.size(), 1u);
  const auto page = gui::load_png(written[0]);
  ASSERT_TRUE(page);
  // A5 at 100 dpi is 582 x 826 portrait; the picture's x axis runs down
  // the long side: one column holds the whole line.
  EXPECT_EQ(page->width(), 582);
  int longest = 0;
  for (int x = 0; x < page->width(); ++x) longest = std::max(longest, ink_in_column(*page, x));
  EXPECT_GT(longest, 500);
  int widest = 0;
  for (int y = 0; y < page->height(); ++y) widest = std::max(widest, ink_in_row(*page, y));
  EXPECT_LE(widest, 2);
}

TEST_F(PrinterTest, PagesAreNumberedOnAfterThoseThere) {
  printer("Office,PNG:50,pages/run");
  gui::save_png(gui::Bitmap(2, 2), pages_ / "run-007.png");
  start();
  BGNPIC(1);
  line(0.1f, 0.1f, 0.9f, 0.9f);
  ENDPIC();
  RLSDEV(6);
  const auto written = pages();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1].filename(), "run-008.png");
}

TEST_F(PrinterTest, WithoutAPrinterTheRunGoesOnWithoutHardcopy) {
  struct Case {
    const char* entry;  // null: no win.ini
  };
  const Case cases[] = {{nullptr}, {",,,"}, {"Office,XPS,/tmp/x"}, {"Office,PNG:5000,/tmp/x"},
                        {"Office,PNG,/no/such/folder/x"}};
  for (const Case& c : cases) {
    fs::remove(ini_ / "win.ini");
    if (c.entry != nullptr) printer(c.entry);
    EXPECT_NO_THROW(start()) << (c.entry ? c.entry : "none");
    EXPECT_LE(grax_state().dev.current_slot, 0) << (c.entry ? c.entry : "none");
    EXPECT_EQ(grax_state().dev.slot[1].driver, 0);
  }
  const auto out = output();
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].rfind(" WPRT-no default printer", 0), 0u) << out[0];
  EXPECT_EQ(out[1], grax_test::short_block(23, 4, 0, 0, 0, 0)[0]);
  // The environment names a printer when the profile does not.
  fs::remove(ini_ / "win.ini");
  ::setenv("KUVRA_PRINTER", ("Env,PNG:50," + (pages_ / "env").string()).c_str(), 1);
  start();
  EXPECT_GT(grax_state().dev.current_slot, 0);
  BGNPIC(1);
  line(0.1f, 0.1f, 0.9f, 0.9f);
  ENDPIC();
  RLSDEV(6);
  EXPECT_EQ(pages().size(), 1u);
}

TEST_F(PrinterTest, DeviceDescriptionAndWidths) {
  printer("Office,PNG:100,pages/w");
  start();
  std::array<std::int32_t, 25> words{};
  std::array<float, 6> reals{};
  DATDEV(words, 25, reals, 6);
  EXPECT_EQ(words[2], 10);
  EXPECT_EQ(words[15], 3);
  EXPECT_EQ(words[16], 0);    // colour
  EXPECT_EQ(words[17], 255);  // a raster printer with a colour request of 0: 256 colours
  EXPECT_EQ(words[18], 2);
  EXPECT_EQ(words[24], 1);
  EXPECT_FLOAT_EQ(reals[0], 819.0f / 819.0f);
  EXPECT_FLOAT_EQ(reals[1], 1162.0f / 819.0f);
  EXPECT_FLOAT_EQ(reals[2], 10000.0f);
  EXPECT_FLOAT_EQ(reals[3], 0.208f);  // trunc((210 - 2) x 819 / 819) / 1000
  EXPECT_FLOAT_EQ(reals[4], 1.0f / 819.0f);
  // Width 3 is three width units (one pixel each at 100 dpi).
  BGNPIC(1);
  LINWID(3.0f);
  line(0.0f, 0.5f, 1.0f, 0.5f);
  ENDPIC();
  RLSDEV(6);
  const auto written = pages();
  ASSERT_EQ(written.size(), 1u);
  const auto page = gui::load_png(written.front());
  ASSERT_TRUE(page);
  int thick = 0;
  for (int y = 0; y < page->height(); ++y) thick += page->at(400, y) != gui::rgb(255, 255, 255);
  EXPECT_EQ(thick, 3);
}

}  // namespace
}  // namespace blm
