// The screen driver's input through the kernel's input routines: picks,
// rubber-band locators, window events, buttons, the input list, the end of
// input, and the abort hot key up to the command-input library's abort
// test.
#include <gtest/gtest.h>
#include <unistd.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/cmdinput/test_support.h"
#include "graphics/drivers/winscreen/screen.h"
#include "graphics/drivers/winscreen/screen_test_support.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/segments.h"

namespace blm {
namespace {

using screen_test::ScreenTest;
using screen_test::window_options;

class InputTest : public ScreenTest {
 protected:
  // The screen started, keeping its pictures in a picture buffer.
  void start_keeping(const std::string& script) {
    start(script);
    RETAIN(1);
    std::int32_t buffer = 0;
    ALOBUF(40000, 0, 0, buffer);
  }

  // Segment SEGMENT of priority PRIORITY, detectable: under the names of each group a
  // horizontal line through NDC height Y (one group a line).
  static void named_lines(std::int32_t segment, std::int32_t priority,
                          std::initializer_list<std::vector<std::int32_t>> groups, float y) {
    BGNPIC(segment);
    for (const auto& names : groups) {
      for (std::int32_t n : names) BGNNAM(n);
      LINE(0.2f, y, 0);
      LINE(0.8f, y, 1);
      for (std::size_t k = 0; k < names.size(); ++k) ENDNAM();
    }
    ENDPIC();
    PRIPIC(segment, priority);
    LPSPIC(segment, 1);  // detectable
  }
};

// Window 1 is 320 x 240: S = 239, and the screen's 339 mm over 1279
// pixels make 339 x 239 / 1279 = 63.35 mm an NDC unit, so the default
// aperture of 3 mm is 0.04736 NDC.
constexpr float kS = 239.0f;
constexpr float kAperture = 3.0f / (339.0f * 239.0f / 1279.0f);

TEST_F(InputTest, AReleasedButtonPicksWithThePositionAndTheAperture) {
  // A press and a release in an unlisted window are passed over.
  start("press 1 100 100\npause\nclick 2 5 5\nrelease 1 120 119\n");
  window_options(10, 60, 10, 60);
  NITDWI(2, 1, 0);
  SELDWI(1);
  const std::array<std::int32_t, 2> tools{3, -1};
  std::array<std::int32_t, 10> ints{};
  std::array<float, 4> reals{};
  EXPECT_EQ(INWAIT(-1.0f, tools, ints, 10, reals, 4), 1);
  EXPECT_EQ(ints[0], -1);
  EXPECT_EQ(ints[9], -1);
  EXPECT_FLOAT_EQ(reals[0], 120 / kS);
  EXPECT_FLOAT_EQ(reals[1], (239 - 119) / kS);
  EXPECT_NEAR(reals[2], kAperture, 1e-5);
  EXPECT_NEAR(reals[3], kAperture, 1e-5);
  std::int32_t w = 0;
  READWI(w);
  EXPECT_EQ(w, 1);
  // The release was judged with the button's value and as released.
  EXPECT_EQ(wscr::state().in.pick_result[1], 1);
  EXPECT_EQ(wscr::state().in.pick_result[2], 1);
  EXPECT_EQ(wscr::state().in.pick_result[4], 0);
}

TEST_F(InputTest, APickNamesTheSegmentAndNextHitTheFollowingGroups) {
  start_keeping("release 1 120 119\n");
  // Two groups of segment 101 over the pick, one of segment 102 below it
  // in priority, and segment 103 beside the pick.
  named_lines(101, 10, {{7, 12}, {8}}, 0.5f);
  named_lines(102, 5, {{30}}, 0.51f);
  named_lines(103, 20, {{40}}, 0.9f);
  std::array<std::int32_t, 10> hits{};
  std::int32_t nhit = -5;
  NXTHIT(10, hits, nhit);
  EXPECT_EQ(nhit, -1);  // no pick in progress
  SMPHIT(3, 10, hits, nhit);
  ASSERT_EQ(nhit, 3);
  EXPECT_EQ(hits[0], 101);
  EXPECT_EQ(hits[1], 7);
  EXPECT_EQ(hits[2], 12);
  NXTHIT(10, hits, nhit);
  ASSERT_EQ(nhit, 2);
  EXPECT_EQ(hits[0], 101);
  EXPECT_EQ(hits[1], 8);
  NXTHIT(10, hits, nhit);
  ASSERT_EQ(nhit, 2);
  EXPECT_EQ(hits[0], 102);
  EXPECT_EQ(hits[1], 30);
  NXTHIT(10, hits, nhit);
  EXPECT_EQ(nhit, 0);  // the walk ended: nothing further
  NXTHIT(10, hits, nhit);
  EXPECT_EQ(nhit, -1);  // and the pick is over
  // With N = 1 only the segment number.
  SMPHIT(3, 1, hits, nhit);
  EXPECT_EQ(nhit, 1);
  EXPECT_EQ(hits[0], 101);
  // Tool 4 is refused before anything is sent.
  SMPHIT(4, 1, hits, nhit);
  EXPECT_EQ(output()[0], grax_test::short_block(11, 3, 0, 0, 0, 0)[0]);
}

TEST_F(InputTest, AnEncloseGroupPickTakesOnlyWholeGroups) {
  start_keeping("release 1 120 119\n");
  // Group 5 lies within 0.05 NDC of the pick; group 6 reaches far out.
  BGNPIC(101);
  BGNNAM(6);
  LINE(0.48f, 0.48f, 0);
  LINE(0.95f, 0.95f, 1);
  ENDNAM();
  BGNNAM(5);
  LINE(0.48f, 0.50f, 0);
  LINE(0.53f, 0.50f, 1);
  ENDNAM();
  ENDPIC();
  LPSPIC(101, 1);
  // A square pick polygon of 0.2 NDC round its reference point, which
  // follows the pick; echo 10 with the polygon set chooses enclose-group.
  const std::array<float, 4> x{-0.1f, 0.1f, 0.1f, -0.1f}, y{-0.1f, -0.1f, 0.1f, 0.1f};
  HITPOL(x, y, 4);
  const std::array<std::int32_t, 2> echo{10, 1};
  ECHTOL(3, echo, 2, {}, 0);
  const std::array<std::int32_t, 2> tools{3, -1};
  std::array<std::int32_t, 10> ints{};
  std::array<float, 4> reals{};
  ASSERT_EQ(INWAIT(-1.0f, tools, ints, 10, reals, 4), 1);
  EXPECT_FLOAT_EQ(reals[2], -30.5f);
  std::array<std::int32_t, 10> hits{};
  std::int32_t nhit = 0;
  SMPHIT(3, 10, hits, nhit);
  ASSERT_EQ(nhit, 2);
  EXPECT_EQ(hits[0], 101);
  EXPECT_EQ(hits[1], 5);
  NXTHIT(10, hits, nhit);
  EXPECT_EQ(nhit, 0);
}

TEST_F(InputTest, ClearingAWindowDeletesItsSegments) {
  start_keeping("release 1 120 119\n");
  named_lines(101, 10, {{7}}, 0.5f);
  window_options(10, 100, 10, 100);
  NITDWI(2, 1, 0);
  named_lines(201, 10, {{9}}, 0.5f);
  SELDWI(1);
  CLRDWI(1);
  std::array<std::int32_t, 10> hits{};
  std::int32_t nhit = -5;
  SMPHIT(3, 10, hits, nhit);
  EXPECT_EQ(nhit, 0);  // window 1 has nothing left
  // Window 2 keeps its segment: a redraw of it draws it again.
  EXPECT_EQ(grax_state().dev.slot[grax_state().dev.current_slot].device_window, 1);
  gui::Bitmap& two = *gui::window_system().surface(wscr::state().win[2].handle);
  gui::fill_rect(two, two.bounds(), gui::rgb(255, 255, 255));
  RDRDWI(2);
  int ink = 0;
  for (int x = 0; x < two.width(); ++x) ink += two.at(x, 89 - 45) != gui::rgb(255, 255, 255);
  EXPECT_GT(ink, 40);
}

TEST_F(InputTest, PickPolygonsSetThePolygonCodes) {
  start("release 1 50 50\n");
  std::vector<float> x(130), y(130);
  for (int k = 0; k < 130; ++k) {
    x[static_cast<std::size_t>(k)] = 0.001f * k;
    y[static_cast<std::size_t>(k)] = 0.5f;
  }
  HITPOL(x, y, 130);
  EXPECT_TRUE(wscr::state().in.pick_polygon);
  EXPECT_EQ(wscr::state().in.polygon.size(), 200u);  // at most 100 points kept
  const std::array<std::int32_t, 2> echo{8, 1};
  ECHTOL(3, echo, 2, {}, 0);
  const std::array<std::int32_t, 2> tools{3, -1};
  std::array<std::int32_t, 10> ints{};
  std::array<float, 4> reals{};
  EXPECT_EQ(INWAIT(-1.0f, tools, ints, 10, reals, 4), 1);
  EXPECT_FLOAT_EQ(reals[2], -10.5f);
}

TEST_F(InputTest, RubberBandLocatorReturnsBothPoints) {
  // Echo 7 from a given start point (0.1, 0.2): pixel (23, 239 - 47). The
  // band follows the mouse but stays inside the window.
  start("press 1 150 100\nmove 1 200 90\nmove 1 900 -50\nrelease 1 900 -50\n");
  const gui::Bitmap before = *gui::window_system().surface(wscr::state().win[1].handle);
  const std::array<std::int32_t, 1> echo{17};
  const std::array<float, 2> from{0.1f, 0.2f};
  WRITOL(201, echo, 1, from, 2);
  const std::array<std::int32_t, 2> tools{201, -1};
  std::array<std::int32_t, 4> ints{};
  std::array<float, 4> reals{};
  EXPECT_EQ(INWAIT(-1.0f, tools, ints, 4, reals, 4), 1);
  EXPECT_EQ(ints[0], 1 | 0x20202000);  // the left button, as four characters
  EXPECT_EQ(ints[1], 1);                // a button
  EXPECT_EQ(ints[3], 0);                // released
  EXPECT_FLOAT_EQ(reals[0], 319 / kS);  // the end point, clamped to the window
  EXPECT_FLOAT_EQ(reals[1], 239 / kS);
  EXPECT_FLOAT_EQ(reals[2], 23 / kS);   // the start point
  EXPECT_FLOAT_EQ(reals[3], 47 / kS);
  // The band is gone again.
  EXPECT_EQ(*gui::window_system().surface(wscr::state().win[1].handle), before);
}

TEST_F(InputTest, KeysCharactersAndButtonsEndLocatorWaits) {
  start("key 1 F3\npause\nkey 1 Home\npause\nchar 1 a\npause\nmodifiers shift\npress 1 10 20 right\n");
  const std::array<std::int32_t, 2> tools{211, -1};
  std::array<std::int32_t, 4> ints{};
  std::array<float, 4> reals{};
  const auto wait = [&] { return INWAIT(-1.0f, tools, ints, 4, reals, 4); };
  ASSERT_EQ(wait(), 1);
  EXPECT_EQ(ints[0], 3);  // function key 3
  EXPECT_EQ(ints[1], 3);
  ASSERT_EQ(wait(), 1);
  EXPECT_EQ(ints[0], 0);  // no button down
  EXPECT_EQ(ints[1], 4);
  EXPECT_EQ(ints[3], 36);
  ASSERT_EQ(wait(), 1);
  EXPECT_EQ(ints[0], 'a');  // tool 211 answers the bare character
  EXPECT_EQ(ints[1], 2);
  // A press ends a wait with echo 0 only when asked for.
  const std::array<std::int32_t, 2> report{11, 1};
  WRITOL(211, report, 2, {}, 0);
  ASSERT_EQ(wait(), 1);
  EXPECT_EQ(ints[0], 2);
  EXPECT_EQ(ints[1], 1);
  EXPECT_EQ(ints[2], 1);  // Shift
  EXPECT_EQ(ints[3], 1);  // pressed
  // Tool 201 answers a character as four: "a" and three blanks.
  wscr::state().in.loc_result[1] = 'a';
  std::array<std::int32_t, 1> one{};
  REATOL(201, one, 1, {}, 0);
  EXPECT_EQ(one[0], 'a' | 0x20202000);
}

// A sampled position takes the moves up to the next other input; the key
// typed behind them still ends the next wait.
TEST_F(InputTest, SamplingLeavesKeysForTheWait) {
  start("move 1 100 50\nmove 1 160 120\nchar 1 x\nmove 1 10 10\n");
  float x = 0, y = 0;
  SMPLOC(211, x, y);
  EXPECT_NEAR(x, 160.0f / kS, 1e-4f);
  EXPECT_NEAR(y, (kS - 120.0f) / kS, 1e-4f);
  const std::array<std::int32_t, 2> tools{211, -1};
  std::array<std::int32_t, 4> ints{};
  std::array<float, 4> reals{};
  ASSERT_EQ(INWAIT(-1.0f, tools, ints, 4, reals, 4), 1);
  EXPECT_EQ(ints[0], 'x');
  EXPECT_EQ(ints[1], 2);
}

TEST_F(InputTest, WindowEventsEndWaitsAndCloseRequestsStay) {
  start("resize 1 400 300\npause\nclose 1\npause\n");
  const std::array<std::int32_t, 1> on{1};
  WRITOL(911, on, 1, {}, 0);
  const std::array<std::int32_t, 2> tools{3, -1};
  std::array<std::int32_t, 10> ints{};
  std::array<float, 4> reals{};
  ASSERT_EQ(INWAIT(-1.0f, tools, ints, 10, reals, 4), 1);
  EXPECT_EQ(wscr::state().in.pick_result[1], 1);
  EXPECT_EQ(wscr::state().in.pick_result[2], 11);
  ASSERT_EQ(INWAIT(-1.0f, tools, ints, 10, reals, 4), 1);
  EXPECT_EQ(wscr::state().in.pick_result[2], 13);
  // The close request is reported again until the window is closed.
  ASSERT_EQ(INWAIT(-1.0f, tools, ints, 10, reals, 4), 1);
  EXPECT_EQ(wscr::state().in.pick_result[2], 13);
  EXPECT_EQ(wscr::state().in.pick_result[1], 1);
}

TEST_F(InputTest, SampledButtonsAndTheInputList) {
  start("press 2 3 4\n");
  window_options(10, 60, 10, 60);
  NITDWI(2, 1, 0);
  std::int32_t tool = 0, value = -1;
  // Window 1 alone is listed (until a wait takes the current window).
  SMPBUT(401, tool, value);
  EXPECT_EQ(tool, 401);
  EXPECT_EQ(value, 0);
  // Both windows listed.
  const std::array<std::int32_t, 2> all{0, 1};
  INPDWI(0, 1);
  WRITOL(802, all, 2, {}, 0);
  EXPECT_EQ(wscr::state().in.list, (std::vector<std::int32_t>{1, 2}));
  SMPBUT(401, tool, value);
  EXPECT_EQ(value, 1);
  std::int32_t w = 0;
  READWI(w);
  EXPECT_EQ(w, 2);
  SMPBUT(402, tool, value);
  EXPECT_EQ(value, 0);
  // Window 31 is no window; window 9 does not exist.
  INPDWI(31, 1);
  EXPECT_EQ(output()[0], grax_test::short_block(105, 1, 0, 0, 0, 0)[0]);
  INPDWI(9, 1);
  EXPECT_EQ(output()[7], grax_test::short_block(100, 1, 0, 0, 0, 0)[0]);
}

TEST_F(InputTest, TheTextLinePositionIsKept) {
  start("");
  const std::array<float, 2> at{0.1f, 0.95f};
  WRITOL(2, {}, 0, at, 2);
  std::array<float, 2> back{};
  REATOL(2, {}, 0, back, 2);
  EXPECT_EQ(back, at);
  EXPECT_TRUE(output().empty());  // served, no error
}

TEST_F(InputTest, TheEndOfTheScriptIsTheEndOfInputNotAnError) {
  // A script used up, empty or after a pause, mid-way through a wait.
  for (const char* script : {"", "pause\n"}) {
    SCOPED_TRACE(script);
    start(script);
    const std::array<std::int32_t, 2> tools{3, -1};
    std::array<std::int32_t, 10> ints{};
    std::array<float, 4> reals{};
    EXPECT_EQ(INWAIT(-1.0f, tools, ints, 10, reals, 4), 0);
    EXPECT_TRUE(output().empty());  // no "no tool active" error ends the run
    RLSDEV(72);
  }
}

TEST_F(InputTest, AStoppedWaitComesBackUnansweredAndTheRunGoesOn) {
  // The user would go on typing, but the process is asked to end: after a
  // pause, or with the typing already in the script (the request came while
  // the program was busy between two waits).
  for (const char* script : {"pause\nchar 1 x\n", "char 1 x\nchar 1 y\n"}) {
    SCOPED_TRACE(script);
    start(script);
    const std::array<std::int32_t, 2> tools{3, -1};
    std::array<std::int32_t, 10> ints{};
    std::array<float, 4> reals{};
    gui::stop_waits();
    const std::int32_t answer = INWAIT(-1.0f, tools, ints, 10, reals, 4);
    gui::resume_waits();
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(output().empty());  // no error
    RLSDEV(72);
  }
}

TEST_F(InputTest, HotKeyAsksBeforeItAborts) {
  start("hotkey\nanswer YES\nhotkey\nanswer NO\nchar 1 x\n");
  std::int32_t code = -1;
  CheckAbortCommand(code);
  EXPECT_EQ(code, 27);
  CheckAbortCommand(code);
  EXPECT_EQ(code, 0);  // "No" forgets the key press
  CheckAbortCommand(code);
  EXPECT_EQ(code, 0);
  // Anything else waiting is left for the input wait.
  gui::Event e;
  ASSERT_TRUE(gui::window_system().poll(e));
  EXPECT_EQ(e.type, gui::EventType::character);
}

// The abort hot key ends the command being read by the command-input
// library.
class HotKeyCommand : public cmdin_test::CmdInputTest {
 protected:
  void TearDown() override {
    GSHUTD();
    gui::install_window_system(nullptr);
    // The window with the hot key is gone with its window system.
    ask_abort_key_always(false);
    CmdInputTest::TearDown();
  }
};

TEST_F(HotKeyCommand, ScriptedHotKeyAndYesAbortTheCommand) {
  gui::HeadlessSetup setup;
  setup.script = "hotkey\nanswer YES\n";
  gui::install_window_system(gui::make_headless(setup));
  GRAX();
  screen_test::window_options(20, 340, 400, 640);
  NITDEV(72);
  InputSeam hooks;
  hooks.CheckAbortCommand = CheckAbortCommand;
  install_input_seam(hooks);
  type({"NODE 5 1.0", "NODE 6"});
  read_word();
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"    * TERMINATED BY CONTROL-C OR <SHIFT><ESC>"}));
}

// Only asking finds the window's hot key: from its registration on the
// abort test is due wherever a loop would pass it by.
TEST_F(HotKeyCommand, RegisteredHotKeyMakesTheAbortTestDue) {
  InputSeam hooks;
  hooks.CheckAbortCommand = CheckAbortCommand;
  hooks.AbortAfterAttention = true;
  install_input_seam(hooks);
  gui::HeadlessSetup setup;
  setup.script = "hotkey\nanswer YES\n";
  gui::install_window_system(gui::make_headless(setup));
  GRAX();
  EXPECT_FALSE(abort_test_due());
  screen_test::window_options(20, 340, 400, 640);
  NITDEV(72);
  EXPECT_TRUE(abort_test_due());
  EXPECT_EQ(TRMNAT(), 1);
}

}  // namespace
}  // namespace blm
