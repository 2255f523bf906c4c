// Device name table, device slots, opening and release, the windows of the
// viewport slots and the picture window layout.
#include "picture/devices.h"

#include <gtest/gtest.h>

#include "picture/colours.h"
#include "picture/layout.h"
#include "picture/picture_test_support.h"
#include "picture/state.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::ends_in_system_error;
using picture_test::fake;
using picture_test::PictureTest;

// What one DEVLST query gave back, with the trailing blanks cut from the names. A list query fills
// as many entries as DEVLST counted; the other queries keep exactly one entry, even when DEVLST
// counted none.
struct Listed {
  std::vector<std::string> names;
  std::vector<std::int32_t> codes;
  std::int32_t result = 0;
};

// CODE goes in through the first element of the codes, which the default and name queries read as
// input; 0 leaves the stored default alone. At least one element is made, so that this write is
// valid for any MAX.
Listed list(std::string_view keyword, std::int32_t max, std::int32_t code = 0) {
  std::vector<std::string> names(static_cast<std::size_t>(std::max(max, 1)), std::string(20, '?'));
  std::vector<std::int32_t> codes(names.size(), 0);
  codes[0] = code;
  std::int32_t count = 0;
  Listed out;
  DEVLST(keyword, names, codes, max, count, out.result);
  // Past the count the names still hold their question marks, so a list is read only that far. The
  // single answers are read regardless of the count, because "UNKNOWN" comes with a count of 0.
  if (keyword.ends_with("LIST")) {
    for (std::int32_t i = 0; i < count; ++i) {
      std::string n = names[static_cast<std::size_t>(i)];
      // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // whole string is erased.
      n.erase(n.find_last_not_of(' ') + 1);
      out.names.push_back(n);
      out.codes.push_back(codes[static_cast<std::size_t>(i)]);
    }
  } else {
    std::string n = names[0];
    n.erase(n.find_last_not_of(' ') + 1);
    out.names.push_back(n);
    out.codes.push_back(codes[0]);
  }
  return out;
}

using DevicesTest = PictureTest;

TEST_F(DevicesTest, ListsWithEveryDriverPresent) {
  const Listed display = list("DISPLAY-LIST", 10);
  EXPECT_EQ(display.names, (std::vector<std::string>{"WINDOWS", "DUMMY"}));
  EXPECT_EQ(display.codes, (std::vector<std::int32_t>{72, 1}));
  // The result of a list query is the position of the default, here the first usable entry.
  EXPECT_EQ(display.result, 1);

  const Listed hardcopy = list("HARDCOPY-LIST", 10);
  EXPECT_EQ(hardcopy.names, (std::vector<std::string>{"KUVRA-NEUTRAL", "POSTSCRIPT", "HPGL-7550",
                                                      "WINDOWS-PRINTER", "HPGL-2", "LN03-PLUS", "CGM-BINARY"}));
  EXPECT_EQ(hardcopy.codes, (std::vector<std::int32_t>{13, 90, 80, 6, 93, 87, 335}));
  EXPECT_EQ(hardcopy.result, 1);

  // Seven entries are usable but only three fit: the three are still handed out, and -1 takes the
  // place of the default's position.
  const Listed three = list("HARDCOPY-LIST", 3);
  EXPECT_EQ(three.names.size(), 3u);
  EXPECT_EQ(three.result, -1);

  EXPECT_EQ(list("PLOT-LIST", 3).result, -99);
}

TEST_F(DevicesTest, AbsentDriversAreDroppedForTheRun) {
  // This must be set before the first query of the test, since the table is filtered once and then
  // kept. Hardcopy entries are asked for by type, so 335 stays or goes with driver 35.
  fake().absent = {72, 87, 13};
  const Listed display = list("DISPLAY-LIST", 10);
  EXPECT_EQ(display.names, (std::vector<std::string>{"DUMMY"}));
  EXPECT_EQ(display.result, 1);
  const Listed deflt = list("DISPLAY-DEFAULT", 1);
  EXPECT_EQ(deflt.result, 0);
  EXPECT_EQ(deflt.names[0], "DUMMY");
  // With 72 gone, DUMMY moves down to the first place, and the default is taken from that place
  // after the filtering.
  EXPECT_EQ(deflt.codes[0], 1);
  const Listed hardcopy = list("HARDCOPY-LIST", 10);
  EXPECT_EQ(hardcopy.codes, (std::vector<std::int32_t>{90, 80, 6, 93, 335}));
  EXPECT_EQ(list("HARDCOPY-DEFAULT", 1).codes[0], 90);

  fake().absent.clear();  // asked once only
  EXPECT_EQ(list("DISPLAY-LIST", 10).names.size(), 1u);
}

TEST_F(DevicesTest, DefaultsAndNames) {
  // A positive code replaces the stored default before it is looked up, so 55 stays the default
  // although the query answers -2. The next list then finds no position for it and falls back to
  // 1.
  const Listed unknown = list("DISPLAY-DEFAULT", 1, 55);
  EXPECT_EQ(unknown.result, -2);
  EXPECT_EQ(unknown.names[0], "UNKNOWN");
  EXPECT_EQ(list("DISPLAY-LIST", 10).result, 1);  // 55 is not listed

  const Listed printer = list("HARDCOPY-DEFAULT", 1, 6);
  EXPECT_EQ(printer.result, 0);
  EXPECT_EQ(printer.names[0], "WINDOWS-PRINTER");
  // 6 is now the default and stands fourth in 13, 90, 80, 6.
  EXPECT_EQ(list("HARDCOPY-LIST", 10).result, 4);

  const Listed cgm = list("DEVICE-NAME", 1, 335);
  EXPECT_EQ(cgm.names[0], "CGM-BINARY");
  EXPECT_EQ(cgm.result, 2);
  // The table is searched by full code, not by type: 235 is not found although 335 has the same
  // type 35.
  const Listed blank = list("DEVICE-NAME", 1, 235);
  EXPECT_EQ(blank.names[0], "UNKNOWN");
  EXPECT_EQ(blank.result, -3);
  // Result 1 means the code was found among the displays, 2 among the hardcopy devices.
  EXPECT_EQ(list("DEVICE-NAME", 1, 1).result, 1);
}

// The codes and states of the four slots.
std::vector<std::pair<std::int32_t, std::int32_t>> slots() {
  // Index 0 is left out, as ACTDEV searches slots 1 to 4 only. A free slot shows as code -1 with
  // state 0.
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  for (int i = 1; i <= 4; ++i)
    out.emplace_back(picture_state().slot[static_cast<std::size_t>(i)].code,
                     picture_state().slot[static_cast<std::size_t>(i)].state);
  return out;
}

using Slots = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST_F(DevicesTest, ActivationMovesTheSlotsThroughTheirStates) {
  INIDEV(0);  // the dummy display in slot 1
  EXPECT_EQ(slots(), (Slots{{1, 3}, {-1, 0}, {-1, 0}, {-1, 0}}));
  // The open dummy drops from 3 to 1 and 90 takes the first free slot, waiting in state 2 for
  // INIDEV.
  ACTDEV(90);
  EXPECT_EQ(slots(), (Slots{{1, 1}, {90, 2}, {-1, 0}, {-1, 0}}));
  EXPECT_EQ(IGDEV(), 90);
  ACTDEV(335);  // 90 was never opened: 335 takes its slot
  EXPECT_EQ(slots(), (Slots{{1, 1}, {335, 2}, {-1, 0}, {-1, 0}}));
  INIDEV(0);
  EXPECT_EQ(slots(), (Slots{{1, 1}, {335, 3}, {-1, 0}, {-1, 0}}));
  // 335 and 235 both leave 35 modulo 100, so the current slot only takes the new code and stays
  // open.
  ACTDEV(235);  // the same device kind keeps its place
  EXPECT_EQ(slots(), (Slots{{1, 1}, {235, 3}, {-1, 0}, {-1, 0}}));
  ACTDEV(1);
  EXPECT_EQ(slots(), (Slots{{1, 3}, {235, 1}, {-1, 0}, {-1, 0}}));
  ACTDEV(90);
  EXPECT_EQ(slots(), (Slots{{1, 1}, {235, 1}, {90, 2}, {-1, 0}}));

  RELDEV(0);  // only open slots
  EXPECT_EQ(slots(), (Slots{{-1, 0}, {-1, 0}, {90, 2}, {-1, 0}}));
  const auto released = calls("RLSDEV");
  ASSERT_EQ(released.size(), 2u);
  // Slots are released in order, each with the code it holds now: 235, not the 335 it was opened
  // with.
  EXPECT_EQ(released[0].v[0], 1.0f);
  EXPECT_EQ(released[1].v[0], 235.0f);
}

TEST_F(DevicesTest, ANewDeviceNeverTakesTwoSlots) {
  // A device made current but never opened sits before an open device of
  // the type now activated: that slot is given up, the open one is current.
  PictureState& s = picture_state();
  s.slot[1] = {90, kCurrentNotOpen};
  s.slot[2] = {72, kOpen};
  // The first pass of ACTDEV already finds 72 in slot 2, so the second pass clears slot 1 instead
  // of giving it the new code. Otherwise both slots would hold 72.
  ACTDEV(72);
  EXPECT_EQ(slots(), (Slots{{-1, 0}, {72, 3}, {-1, 0}, {-1, 0}}));
}

TEST_F(DevicesTest, FourBusySlotsRefuseAFifthDevice) {
  PictureState& s = picture_state();
  s.slot[1] = {72, kCurrentOpen};
  s.slot[2] = {90, kOpen};
  s.slot[3] = {335, kOpen};
  s.slot[4] = {6, kOpen};
  // No slot is free, waiting in state 2 or of type 93, so ACTDEV reports and returns before it
  // changes a state.
  ACTDEV(93);
  EXPECT_EQ(slots(), (Slots{{72, 3}, {90, 1}, {335, 1}, {6, 1}}));
  EXPECT_TRUE(said("MAXIMUM NUMBER OF ACTIVE DEVICES IS 4."));
  ACTDEV(90);  // a device kind already there is no fifth
  EXPECT_EQ(slots(), (Slots{{72, 1}, {90, 3}, {335, 1}, {6, 1}}));
}

TEST_F(DevicesTest, NoCurrentDeviceIsAProgrammingError) {
  // Slot 1 is open but not current and no other slot is current, so the search for a current slot
  // gives 0.
  picture_state().slot[1] = {1, kOpen};
  EXPECT_TRUE(ends_in_system_error([] { IGDEV(); }, "IGDEV"));
  EXPECT_TRUE(said("NO CURRENT DEVICE"));
  EXPECT_TRUE(ends_in_system_error([] { INIDEV(0); }, "INIDEV"));
}

TEST_F(DevicesTest, OpeningTheScreen) {
  // Slot 1 starts out current but not opened, so changing its code is enough to make INIDEV open
  // the screen.
  picture_state().slot[1].code = 72;
  picture_state().window_handle = {'H', 'W', 'N', 'D', ' ', ' ', ' ', ' ', ' ', ' '};
  INIDEV(0);
  const auto init = calls("NITOPT");
  ASSERT_EQ(init.size(), 1u);
  // The display rectangle 30, 120, 5, 95 sits in elements 3 to 6 of the option array.
  EXPECT_EQ(init[0].v, (std::vector<float>{0, 0, 30, 120, 5, 95, 0, 0, 0, 15}));
  const auto n = names();
  EXPECT_NE(std::find(n.begin(), n.end(), "TEXT:HWND                 "), n.end());
  // Single options carry a negative number, while the call that hands over the two handle texts
  // carries 0. The sign therefore picks out options 14 and 15.
  std::vector<Call> single;
  for (const Call& c : calls("DEVOPT"))
    if (c.v[0] < 0) single.push_back(c);
  ASSERT_EQ(single.size(), 2u);
  EXPECT_EQ(single[0].v[0], -14.0f);
  EXPECT_EQ(single[1].v[0], -15.0f);
  ASSERT_EQ(calls("NITDEV").size(), 1u);
  EXPECT_EQ(calls("NITDEV")[0].v[0], 72.0f);

  const PictureState& s = picture_state();
  EXPECT_EQ(s.slot[1].state, kCurrentOpen);
  EXPECT_EQ(s.slot[1].colour_type, 3);
  EXPECT_EQ(s.slot[1].colour_count, 127);
  EXPECT_EQ(s.slot[1].interaction, 1);
  EXPECT_EQ(s.input_tools, 1);
  EXPECT_EQ(s.current, 1);
  // Fixed colour indices: 17 + N, white 1, middlegray 36, black 0.
  EXPECT_EQ(s.device_index[5], 22);
  EXPECT_EQ(s.device_index[19], 1);
  EXPECT_EQ(s.device_index[20], 36);
  EXPECT_EQ(s.device_index[21], 0);
  // Slot 1 is the square at the right end of the 1.4 by 1.0 surface.
  std::array<float, 4> w{};
  GETWIN(1, w);
  // Width 1.4 less height 1.0 shifts the square by 0.4. With a margin of 0.001 it runs from 0.401
  // to 1.399 in x and from 0.001 to 0.999 in y.
  EXPECT_NEAR(w[0], 0.001f + 0.4f, 1e-6f);
  EXPECT_NEAR(w[1], 1.4f - 0.001f, 1e-6f);
  EXPECT_NEAR(w[2], 0.001f, 1e-6f);
  EXPECT_NEAR(w[3], 1.0f - 0.001f, 1e-6f);
  // VPTWIN runs first and takes the old tolerance as its margin; SCLPIC then sets the new one from
  // the finished window, 0.998 * 0.001 = 0.000998.
  EXPECT_NEAR(s.length_tol, 0.998f * 0.001f, 1e-7f);
  EXPECT_FLOAT_EQ(s.char_factor, 1.0f);
}

TEST_F(DevicesTest, AScreenThatCannotBeOpenedGivesWayToTheDummy) {
  picture_state().slot[1].code = 72;
  // The kernel reports error 23 for 72 yet holds it as open, so open_slot has to release it before
  // the dummy is activated.
  fake().error23 = {72};
  INIDEV(0);
  EXPECT_EQ(shown()[0].find("Cannot open display") != std::string::npos, true);
  const PictureState& s = picture_state();
  EXPECT_EQ(slots(), (Slots{{1, 3}, {-1, 0}, {-1, 0}, {-1, 0}}));
  EXPECT_EQ(s.slot[1].colour_type, 6);
  EXPECT_EQ(s.slot[1].interaction, 0);
  // The error must be cleared before the dummy is opened; a 23 left standing would count as a
  // refusal of the dummy too, which ends in a system error.
  EXPECT_EQ(fake().last_error, 0);
  EXPECT_EQ(fake().open, (std::set<std::int32_t>{1}));  // the half-open screen released
}

TEST_F(DevicesTest, ARefusedPlotDeviceGivesWayToTheDummy) {
  INIDEV(0);
  ACTDEV(90);
  // Here the kernel does not open the device at all. ACTDEV(1) makes the open dummy in slot 1
  // current again and clears slot 2, and the next turn of the loop in INIDEV merely selects the
  // dummy.
  fake().refused = {90};
  INIDEV(0);
  EXPECT_TRUE(said("Cannot open device"));
  EXPECT_EQ(slots(), (Slots{{1, 3}, {-1, 0}, {-1, 0}, {-1, 0}}));
}

// The single options 2.. sent before the opening of CODE, as (number, value).
std::vector<std::pair<int, int>> options_of(std::int32_t code) {
  // The scan starts at the first recorded call, so options of earlier openings are included unless
  // the record was cleared. Without an NITDEV for CODE it runs to the end of the record.
  std::vector<std::pair<int, int>> out;
  for (const Call& c : fake().calls) {
    if (c.name == "NITDEV" && c.v[0] == float(code)) break;
    if (c.name == "DEVOPT" && c.v[0] < 0) out.emplace_back(int(-c.v[0]), int(c.v[1]));
  }
  return out;
}

TEST_F(DevicesTest, PlotDeviceOptions) {
  INIDEV(0);
  ACTDEV(90);
  INIDEV(0);
  // Orientation 1 lands in option 4 and the paper size, 210 by 297, in options 6 and 7.
  EXPECT_EQ(options_of(90), (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 1}, {5, 0}, {6, 210}, {7, 297}}));
  const PictureState& s = picture_state();
  EXPECT_EQ(s.slot[2].colour_type, 4);
  EXPECT_EQ(s.slot[2].colour_count, 2);  // no retained segments, colour off
  EXPECT_EQ(s.slot[2].interaction, 0);
  EXPECT_EQ(s.input_tools, 0);
  EXPECT_EQ(s.device_index[5], 1);  // monochrome
  EXPECT_EQ(s.device_index[21], 0);

  // A CGM plot leaves option 8 set; the printer gets its own option 8.
  ACTDEV(335);
  fake().calls.clear();
  INIDEV(0);
  // Option 3 is the variant, 335 / 100 = 3. The paper size is divided by 10 in whole numbers, so
  // 297 becomes 29.
  EXPECT_EQ(options_of(35),
            (std::vector<std::pair<int, int>>{{2, 1}, {3, 3}, {4, 0}, {5, 0}, {6, 21}, {7, 29}, {8, 1}}));
  // The printer takes the last free slot; one more device type in this test would be refused.
  ACTDEV(6);
  fake().calls.clear();
  INIDEV(0);
  EXPECT_EQ(options_of(6), (std::vector<std::pair<int, int>>{
                               {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 1}}));
}

TEST_F(DevicesTest, ADeviceTheKernelStillHoldsIsTakenAsItIs) {
  fake().open = {1};  // left open before the module was started again
  INIDEV(0);
  EXPECT_TRUE(calls("NITDEV").empty());
  // open_slot selects the device and INIDEV then leaves its loop, so there is no second selection.
  ASSERT_EQ(calls("SELDEV").size(), 1u);
  EXPECT_EQ(slots(), (Slots{{1, 3}, {-1, 0}, {-1, 0}, {-1, 0}}));
  EXPECT_FALSE(said("Cannot open"));
}

TEST_F(DevicesTest, ReselectingAnOpenDevice) {
  picture_state().slot[1].code = 72;
  INIDEV(0);
  ACTDEV(90);
  INIDEV(0);
  ACTDEV(72);
  fake().calls.clear();
  INIDEV(0);
  EXPECT_EQ(calls("NITDEV").size(), 0u);
  ASSERT_EQ(calls("SELDEV").size(), 1u);
  EXPECT_EQ(calls("SELDEV")[0].v[0], 72.0f);
  EXPECT_EQ(picture_state().current, 1);
  // Opening 90 had put its own values in the colour table. As the slot differs from the one last
  // in use, INIDEV sets the table again from the screen's colour type.
  EXPECT_EQ(picture_state().device_index[5], 22);  // the screen's map again
}

TEST_F(DevicesTest, ASecondDummyKeepsTheScreenWindowsAndScalesCharacters) {
  picture_state().slot[1].code = 72;
  INIDEV(0);
  std::array<float, 4> before{};
  GETWIN(1, before);
  // 101 has type 1, which no slot holds yet, so it takes slot 2 and leaves the open screen in slot
  // 1.
  ACTDEV(101);
  fake().calls.clear();
  INIDEV(0);
  ASSERT_EQ(calls("NITDEV").size(), 1u);
  EXPECT_EQ(calls("NITDEV")[0].v[0], 1.0f);  // opened as the dummy device
  std::array<float, 4> after{};
  GETWIN(1, after);
  // With a device in use before and 101 now current, INIDEV skips both VPTWIN and SCLPIC, so
  // windows and tolerances stay those of the screen.
  EXPECT_EQ(before, after);
  // Metres per surface unit: 1.0 on the dummy over 0.2 on the screen.
  EXPECT_FLOAT_EQ(picture_state().char_factor, 5.0f);
  // A dummy takes its colour count from the slot that was current when INIDEV was entered.
  EXPECT_EQ(picture_state().slot[2].colour_count, 127);  // the screen's
}

TEST_F(DevicesTest, ViewportWindowsFromAFlatSurface) {
  fake().devices[1].reals = {5.0f, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  // DEVDAT asks for the kernel's current device, so setting it here lets VPTWIN run without any
  // opening.
  fake().current = 1;
  VPTWIN();
  const float m = 0.001f;
  const float d = 0.7f;  // a width above 3 counts as 1.0
  // Written in the order of GETWIN: x from, x to, y from, y to. The table inside VPTWIN has both
  // lower bounds first.
  const std::array<std::array<float, 4>, 3> expected = {{
      {m + d, 1.0f - m, m, 0.3f - m},
      {m, 0.5f, m, 0.5f},
      {0.5f, 1.0f - m, m, 0.5f},
  }};
  for (int i = 1; i <= 3; ++i) {
    std::array<float, 4> w{};
    GETWIN(i, w);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(w[k], expected[i - 1][k], 1e-6f) << i << " " << k;
  }
  // The seven windows repeat from slot 8 on, so slot 8 has the window of slot 1.
  std::array<float, 4> w8{};
  GETWIN(8, w8);
  std::array<float, 4> w1{};
  GETWIN(1, w1);
  EXPECT_EQ(w8, w1);
  EXPECT_FLOAT_EQ(picture_state().view[1].edges[12], 1.0f - m);  // right edge x
}

TEST_F(DevicesTest, ADegenerateSlotWindowHasNoTolerances) {
  // Both extents are 0. SCLPIC uses the larger of the two, so a window flat in one direction only
  // would still give tolerances.
  SETWIN({0.5f, 0.5f, 0.2f, 0.2f}, 1);
  EXPECT_TRUE(ends_in_system_error([] { SCLPIC(); }, "SCLPIC"));
  EXPECT_TRUE(said("DIVISION BY ZERO"));
}

class LayoutTest : public PictureTest {
 protected:
  // The standard layout.
  static void define_standard() {
    // The order of these calls matters: 3, 4, 5 and 7 each refer to the window defined just before
    // them, and 6 and 7 lie in window 4.
    PWDDEF(1, 0, 0, 1, 0, 21, 3, 5, 5, 90, 90, 30, 5);
    PWDDEF(2, 1, 0, 1, 1, 23, 2, 1, 3, 100, 10, 0, 0);
    PWDDEF(3, 1, 2, 1, 4, 21, 2, 2, 1, 0, 100, 0, 0);
    PWDDEF(4, 1, 3, 1, 2, 23, 2, 3, 1, 30, 100, 0, 0);
    PWDDEF(5, 1, 4, 1, 2, 23, 2, 1, 1, 100, 100, 0, 0);
    PWDDEF(6, 4, 0, 1, 1, 23, 3, 1, 1, 50, 100, 0, 0);
    PWDDEF(7, 4, 6, 1, 2, 23, 3, 1, 1, 100, 100, 0, 0);
  }
};

TEST_F(LayoutTest, AReferenceMustBeDefinedFirstInTheSameContainer) {
  PWDDEF(1, 0, 0, 1, 0, 21, 3, 5, 5, 90, 90, 30, 5);
  EXPECT_TRUE(ends_in_system_error([] { PWDDEF(3, 1, 2, 1, 4, 21, 2, 2, 1, 0, 100, 0, 0); }, "PWDDEF"));
  PWDDEF(2, 1, 0, 1, 1, 23, 2, 1, 3, 100, 10, 0, 0);
  // Window 2 is defined by now, but in container 1, while window 6 is to lie in container 4.
  EXPECT_TRUE(ends_in_system_error([] { PWDDEF(6, 4, 2, 1, 1, 23, 3, 1, 1, 50, 100, 0, 0); }, "PWDDEF"));
}

TEST_F(LayoutTest, SizesThatCannotBeWorkedOutAreRefused) {
  PWDDEF(1, 0, 0, 1, 0, 21, 3, 5, 5, 90, 90, 30, 5);
  // Both calls are the standard window 2 apart from the sizes: the size codes 2 and 2 here, and 1
  // and 4 in the next call, are refused.
  EXPECT_TRUE(ends_in_system_error([] { PWDDEF(2, 1, 0, 1, 1, 23, 2, 2, 2, 10, 10, 0, 0); }, "PWDDEF"));
  EXPECT_TRUE(ends_in_system_error([] { PWDDEF(2, 1, 0, 1, 1, 23, 2, 1, 4, 10, 10, 0, 0); }, "PWDDEF"));
}

TEST_F(LayoutTest, TheStandardLayoutOnTheScreen) {
  define_standard();
  // Window 1: 1280 by 1024 raster steps of 1/1024 units, 125 mm per unit
  // of height 1.0, so 10.24 steps per millimetre; window 4: 307 by 922.
  constexpr float step = 1.0f / 1024;
  fake().devices[72].reals = {1.25f, 1.0f, 1.0f, 0.125f, step, 1.0f, step};
  // Windows 6 and 7 are sized from window 4, so the fake must answer with the same 307 by 922
  // steps that the layout works out for it.
  fake().windows[4].reals = {307 * step, 922 * step, 1.0f, 0.125f, step, 1.0f, step};
  picture_state().slot[1].code = 72;
  INIDEV(0);
  ASSERT_EQ(calls("NITDWI").size(), 6u);
  EXPECT_EQ(calls("NITDWI")[4].v, (std::vector<float>{6, 2, 4}));

  // Whole raster steps, fractions dropped: 10 mm is 102.4 and becomes 102, 30 mm is 307.2 and
  // becomes 307. Positions count from the container, so windows 6 and 7 start at x 0 and 153, not
  // at 922.
  struct Placed {
    float x, y, w, h;
  };
  // Prompt line 10 mm high (102 steps) along the bottom; the drawing area
  // square above it (1024 - 102 = 922); the panel 30 mm (307 steps) wide;
  // the menu takes the rest (1280 - 922 - 307 = 51); the panel halves split
  // window 4 (50 % of 307 is 153, the other half the 154 left).
  const std::array<Placed, 6> expected = {{{0, 0, 1280, 102},
                                           {0, 102, 922, 922},
                                           {922, 102, 307, 922},
                                           {1229, 102, 51, 922},
                                           {0, 0, 153, 922},
                                           {153, 0, 154, 922}}};
  // One call per window is recorded in the order 2 to 7, hence the i + 2 in the messages.
  const auto sizes = calls("RSZDWI");
  const auto moves = calls("MOVDWI");
  ASSERT_EQ(sizes.size(), 6u);
  ASSERT_EQ(moves.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(moves[i].v[1], expected[i].x) << "window " << i + 2;
    EXPECT_EQ(moves[i].v[2], expected[i].y) << "window " << i + 2;
    EXPECT_EQ(sizes[i].v[1], expected[i].w) << "window " << i + 2;
    EXPECT_EQ(sizes[i].v[2], expected[i].h) << "window " << i + 2;
  }
  const LayoutWindow& area = picture_state().layout[3];
  EXPECT_EQ(area.x2 - area.x1, area.y2 - area.y1);
  EXPECT_EQ(calls("INPDWI").back().v, (std::vector<float>{1, 1}));
}

TEST_F(LayoutTest, ReleasingTheDisplayForgetsAllButWindowOne) {
  define_standard();
  picture_state().slot[1].code = 72;
  INIDEV(0);
  // 90 is not the display in use, so the layout has to survive this call.
  RLSDSP(90);
  EXPECT_EQ(picture_state().layout[2].defined, 1);
  RLSDSP(72);
  const PictureState& s = picture_state();
  EXPECT_EQ(s.layout[1].defined, 1);
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(s.layout[static_cast<std::size_t>(i)].defined, 0) << i;
  EXPECT_EQ(s.layout_count, 7);
  // Unlike RELDEV, which frees the slot, RLSDSP leaves the screen current but not opened, the
  // state from which INIDEV opens a device.
  EXPECT_EQ(slots(), (Slots{{72, 2}, {-1, 0}, {-1, 0}, {-1, 0}}));
  EXPECT_EQ(calls("RLSDEV").back().v[0], 72.0f);
  EXPECT_EQ(fake().open.count(72), 0u);
}

}  // namespace
}  // namespace blm
