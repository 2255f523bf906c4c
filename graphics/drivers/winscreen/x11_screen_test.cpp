// The screen driver on real windows of a private X server: the windows
// show what the headless windows save, and a click of xdotool picks.
#include <gtest/gtest.h>

#include <thread>

#include "graphics/drivers/winscreen/screen.h"
#include "graphics/drivers/winscreen/screen_test_support.h"
#include "graphics/kernel/segments/buffers.h"
#include "platform/gui/text.h"
#include "platform/gui/x11_test_support.h"

namespace blm {
namespace {

namespace fs = std::filesystem;
using grax_test::GraxTest;

// Draws through the screen driver on a private Xvfb server and checks the windows from outside
// against stored pictures, titles and pick results. SetUp installs the X11 window system before
// NITDEV(72) opens the device on it, and TearDown removes it before the base fixture cleans up.
// The tests draw with library calls, pass SNDCTL(0, 71), and then look for the windows by title
// with xwd or xdotool.
class X11Screen : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    // A fatal failure here ends SetUp and gtest skips the test body, yet TearDown still runs, so
    // TearDown has to cope with a half-finished setup.
    ASSERT_TRUE(server_.running()) << "Xvfb cannot be started (tools/deps.sh installs it)";
    auto ws = gui::open_x11(server_.display());
    ASSERT_TRUE(ws) << "no connection to " << server_.display();
    gui::install_window_system(std::move(ws));
    screen_test::window_options(20, 340, 400, 640);
    NITDEV(72);
    ASSERT_GT(grax_state().dev.current_slot, 0);
  }
  void TearDown() override {
    // Done here rather than left to destructors: server_ is a member and outlives TearDown, so the
    // server still exists while its window system is replaced.
    gui::install_window_system(nullptr);
    GraxTest::TearDown();
  }

  std::optional<gui::Bitmap> dump(const std::string& title) {
    const fs::path file = dir_ / "dump.xwd";
    if (gui::xtest::run(gui::xtest::find_program("xwd"), {"-silent", "-name", title, "-out", file.string()},
                        server_.display()) != 0)
      return std::nullopt;
    return gui::xtest::read_xwd(file);
  }

  std::string window_id(const std::string& title) {
    std::string id;
    gui::xtest::run(gui::xtest::find_program("xdotool"), {"search", "--name", title}, server_.display(), &id);
    // xdotool prints one id per line and the first is kept. With no output find returns npos and
    // the result is empty, which the tests read as "no such window".
    return id.substr(0, id.find('\n'));
  }

  gui::xtest::Xvfb server_;
};

gui::Bitmap reference(const std::string& name) {
  auto b = gui::load_png(fs::path(BLM_TESTDATA) / name);
  return b ? *b : gui::Bitmap();
}

TEST_F(X11Screen, WindowsShowTheHeadlessPictures) {
  gui::TextFaces fonts;
  ASSERT_TRUE(fonts.available(0)) << "fonts-liberation missing: the texts would differ from the references";
  screen_test::draw_reference_windows();
  SNDCTL(0, 71);
  // Window 1 with its child window 2 at (160, 239 - 110) inside it.
  const auto one = dump("GRAX-F 01");
  ASSERT_TRUE(one.has_value());
  const gui::Bitmap want1 = reference("window-01.png"), want2 = reference("window-02.png");
  ASSERT_EQ(one->width(), want1.width());
  ASSERT_EQ(one->height(), want1.height());
  long differing = 0;
  for (int y = 0; y < want1.height(); ++y)
    for (int x = 0; x < want1.width(); ++x) {
      // The dump of the parent contains the child's pixels, so one picture is checked against two
      // references: (170, 130) must equal window 2 at (10, 1).
      const bool in_child = x >= 160 && x < 160 + want2.width() && y >= 129 && y < 129 + want2.height();
      const gui::Colour want = in_child ? want2.at(x - 160, y - 129) : want1.at(x, y);
      differing += one->at(x, y) != want;
    }
  EXPECT_EQ(differing, 0);
  const auto three = dump("Third window");
  ASSERT_TRUE(three.has_value());
  EXPECT_TRUE(*three == reference("window-03.png"));
}

TEST_F(X11Screen, TitlesEndAtTheirFirstNul) {
  // A title option of NULs (as the picture module passes it) is an empty
  // title: the window takes the default name.
  screen_test::window_options(700, 860, 300, 420, 0, std::string(21, '\0'));
  NITDWI(2, 1, 0);
  // The explicit length 10 keeps the NUL and the text behind it in the string; a plain literal
  // would stop at "Plot".
  screen_test::window_options(700, 860, 100, 220, 0, std::string("Plot\0 junk", 10));
  NITDWI(3, 1, 0);
  SNDCTL(0, 71);
  EXPECT_FALSE(window_id("GRAX-F 02").empty());
  // The anchors make the match exact, so a title that ran on past the NUL would not be found.
  EXPECT_FALSE(window_id("^Plot$").empty());
}

TEST_F(X11Screen, AClickPicks) {
  RETAIN(1);
  std::int32_t buffer = 0;
  ALOBUF(20000, 0, 0, buffer);
  BGNPIC(101);
  BGNNAM(7);
  BGNNAM(12);
  screen_test::square(0.3f, 0.3f, 0.4f, 1);
  ENDNAM();
  ENDNAM();
  ENDPIC();
  LPSPIC(101, 1);
  SNDCTL(0, 71);
  const std::string id = window_id("GRAX-F 01");
  ASSERT_FALSE(id.empty());
  // The click comes while the driver waits for it.
  std::thread click([&] {
    gui::xtest::run(gui::xtest::find_program("xdotool"),
                    {"mousemove", "--window", id, "--sync", "120", "119", "click", "1"}, server_.display());
  });
  const std::array<std::int32_t, 2> tools{3, -1};
  std::array<std::int32_t, 10> ints{};
  std::array<float, 4> reals{};
  const std::int32_t got = INWAIT(-1.0f, tools, ints, 10, reals, 4);
  // Join before any ASSERT: a fatal assertion returns from the test, and destroying a thread that
  // is still joinable terminates the program.
  click.join();
  ASSERT_EQ(got, 1);
  EXPECT_EQ(ints[0], -1);
  // The window is 640 - 400 = 240 rows high and X counts rows from the top, so row 119 is 239 -
  // 119 = 120 from the bottom. Both coordinates are divided by 239.
  EXPECT_FLOAT_EQ(reals[0], 120 / 239.0f);
  EXPECT_FLOAT_EQ(reals[1], 120 / 239.0f);
  std::array<std::int32_t, 10> hits{};
  std::int32_t nhit = 0;
  SMPHIT(3, 10, hits, nhit);
  ASSERT_EQ(nhit, 3);
  EXPECT_EQ(hits[0], 101);
  EXPECT_EQ(hits[1], 7);
  EXPECT_EQ(hits[2], 12);
}

}  // namespace
}  // namespace blm
