// Colour table, colour index map, colour prompt and value colours.
#include "picture/colours.h"

#include <gtest/gtest.h>

#include "control/cmdinput/test_support.h"
#include "picture/picture_test_support.h"
#include "picture/setup.h"
#include "picture/state.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::ends_in_system_error;
using picture_test::fake;
using picture_test::PictureTest;

// Checks the colour routines through the kernel calls they cause: COTHLS calls show which device
// entries were defined, and COTIND calls which index was selected. Tests of the map put a device
// of a chosen colour type into slot 1 first, because ICLTAB and SETCOL work from the state of the
// current slot. The expected numbers rest on the 24 entries of the start-up table, so a change to
// that table shows up here.
class ColoursTest : public PictureTest {
 protected:
  // A device of colour type TYPE current in slot 1, with COUNT device
  // colours, its map set up as at its opening.
  static void device(std::int32_t type, std::int32_t count) {
    PictureState& s = picture_state();
    s.slot[1] = {72, kCurrentOpen, type, count, 1};
    s.current = 1;
    ICLTAB(1, type);
    // The calls made while the map was set up are dropped, so that the tests count only what
    // follows.
    fake().calls.clear();
  }
  static std::vector<float> selected() {
    std::vector<float> out;
    for (const Call& c : calls("COTIND")) out.push_back(c.v[0]);
    return out;
  }
};

TEST_F(ColoursTest, ColoursAreAllocatedOnFirstUse) {
  device(1, 30);
  SETCOL(5);
  const auto defined = calls("COTHLS");
  ASSERT_EQ(defined.size(), 1u);
  // Colour 5 is the medium BLUE, hence hue 200 and lightness 0.5; it gets index 2 because index 1
  // already belongs to white.
  EXPECT_EQ(defined[0].v, (std::vector<float>{2, 200, 0.5f, 1.0f, 1}));
  SETCOL(5);
  SETCOL(19);
  EXPECT_EQ(calls("COTHLS").size(), 1u);
  EXPECT_EQ(selected(), (std::vector<float>{2, 2, 1}));
}

TEST_F(ColoursTest, BlackIsWhatTheMapSays) {
  device(1, 30);
  SETCOL(21);
  // Type 5 gives 0 to the other table colours, so colour 4 selects 0. The exchange that follows
  // hands black the 0 of white, which makes the last selection 0 as well.
  ICLTAB(0, 5);  // inverted monochrome: black drawn with index 1
  SETCOL(21);
  SETCOL(4);
  ICLTAB(0, 6);  // white and black exchanged
  SETCOL(21);
  EXPECT_EQ(selected(), (std::vector<float>{0, 1, 0, 0}));
}

TEST_F(ColoursTest, AFullDeviceTableFallsBackToTheGroup) {
  device(1, 3);
  SETCOL(8);  // index 2
  SETCOL(5);  // index 3, the last one allowed
  SETCOL(9);  // 7 unallocated, 8 allocated
  SETCOL(13);  // nothing of 13, 14, 15: the highest index allowed
  // Colour 9 borrows index 2 from colour 8, and 13 ends at the limit of 3. Neither defines a
  // device entry, which is why two definitions remain.
  EXPECT_EQ(selected(), (std::vector<float>{2, 3, 2, 3}));
  EXPECT_EQ(calls("COTHLS").size(), 2u);
}

TEST_F(ColoursTest, ColourNumbersOutsideTheMapAreRefused) {
  device(1, 30);
  SETCOL(128);
  SETCOL(-1);
  EXPECT_TRUE(selected().empty());
  EXPECT_TRUE(said("WRONG COLOUR INDICATOR:  128"));
  EXPECT_TRUE(said("WRONG COLOUR INDICATOR:   -1"));
}

TEST_F(ColoursTest, MapsOfTheColourTypes) {
  const PictureState& s = picture_state();
  device(2, 127);
  EXPECT_EQ(s.device_index[1], 18);
  EXPECT_EQ(s.device_index[24], 41);
  // The table ends at 24, so 25 has no device index yet.
  EXPECT_EQ(s.device_index[25], -1);
  EXPECT_EQ(s.device_index[19], 1);
  EXPECT_EQ(s.device_index[20], 36);
  EXPECT_EQ(s.device_index[21], 0);
  EXPECT_EQ(s.last_allocated, 26);

  picture_state().slot[1].colour_type = 4;
  ICLTAB(1, 4);
  EXPECT_EQ(s.device_index[7], 1);
  EXPECT_EQ(s.device_index[21], 0);
  // Colours above index 7 are defined on a new device; a monochrome device
  // has only 0 and 1 and draws the logo colours 16 and 17 black.
  const auto defined = calls("COTHLS");
  ASSERT_EQ(defined.size(), 2u);
  EXPECT_EQ(defined[0].v, (std::vector<float>{16, 0, 0, 0, 1}));

  fake().calls.clear();
  ICLTAB(1, 2);
  EXPECT_EQ(calls("COTHLS").size(), 22u);  // all but white (1) and black (0)
  EXPECT_EQ(calls("COTHLS")[0].v, (std::vector<float>{18, 310, 0.3f, 1.0f, 1}));
  fake().calls.clear();
  ICLTAB(1, 8);
  // Type 8 builds the same map as type 2 but returns before the entries are defined, even with
  // IDEF set.
  EXPECT_TRUE(calls("COTHLS").empty());

  ICLTAB(0, 7);
  EXPECT_EQ(s.device_index[8], 3);
  EXPECT_EQ(s.device_index[17], 2);
  EXPECT_EQ(s.device_index[21], 0);

  EXPECT_TRUE(ends_in_system_error([] { ICLTAB(0, 9); }, "ICLTAB"));
}

TEST_F(ColoursTest, TableEntries) {
  PictureState& s = picture_state();
  std::int32_t n = 101;
  CLRSET(n, 1, 10, 0.5f, 0.5f, "PINK", 4, 0);
  // A refused entry must not advance N or raise the count.
  EXPECT_EQ(n, 101);
  EXPECT_EQ(s.colour_count, 24);
  n = -1;
  CLRSET(n, 1, 10, 0.5f, 0.5f, "PINK-AND-MORE-THAN-16", 21, 0);
  EXPECT_EQ(n, 26);
  EXPECT_EQ(s.colour_count, 25);
  EXPECT_EQ(std::string(s.colours[25].name.data(), 16), "PINK-AND-MORE-TH");
  n = 0;
  CLRSET(n, 1, 0, 1, 0, "WHITE", 5, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(s.colour_count, 1);
}

TEST_F(ColoursTest, ValueColoursWithLimitsAtZero) {
  device(2, 127);
  const std::array<std::int32_t, 3> list = {16, 7, 4};
  DRWVLC(list, 3);
  VALCOL(2.5f);
  VALCOL(0.0f);
  VALCOL(-3.0f);
  // Type 2 adds 17 to a logical colour. Only 2.5 lies above the zero limits and gets colour 16; 0
  // and -3 fall through to the last colour, 4.
  EXPECT_EQ(selected(), (std::vector<float>{17 + 16, 17 + 4, 17 + 4}));

  std::int32_t n = 1;
  const std::array<std::int32_t, 1> first = {10};
  SETVCL(first, n, 1);
  // The list still has three colours, so 1 lies above the first limit and selects the replaced
  // first colour, 10.
  VALCOL(1.0f);
  EXPECT_EQ(selected().back(), 17 + 10);

  const std::array<std::int32_t, 20> many{};
  EXPECT_TRUE(ends_in_system_error([&] { DRWVLC(many, 20); }, "DRWVLC"));
}

// The colour prompt and the colour change read the command input.
class ColourPromptTest : public cmdin_test::CmdInputTest {
 protected:
  void SetUp() override {
    CmdInputTest::SetUp();
    reset_kernel_port();
    install_kernel_port(picture_test::fake_port());
    picture_test::start_module();
  }
  void TearDown() override {
    reset_kernel_port();
    CmdInputTest::TearDown();
  }
  void answer(const std::vector<std::string>& lines) {
    type(lines);
    // Takes the command word off the input, so that the prompt under test reads the words after
    // it.
    read_word();
  }
};

TEST_F(ColourPromptTest, TheCurrentColourIsTheDefault) {
  answer({"COLOUR", "GRAY", "light"});
  std::int32_t colour = 0;
  CLRPRM(colour, 23);
  // Colour 23 is the medium GRAY, which makes GRAY and medium the defaults; the typed light leads
  // to 24.
  EXPECT_EQ(colour, 24);
  const auto p = prompts();
  ASSERT_GE(p.size(), 2u);
  EXPECT_NE(p[p.size() - 2].find("Give colour name? /GRAY/"), std::string::npos) << p[p.size() - 2];
  EXPECT_NE(p.back().find("Give colour type? /medium/"), std::string::npos) << p.back();
  EXPECT_EQ(journal(), "COLOUR GRAY light");
}

TEST_F(ColourPromptTest, ASingleColourAsksNoShade) {
  answer({"COLOUR", "white"});
  std::int32_t colour = 0;
  CLRPRM(colour, 5);
  EXPECT_EQ(colour, 19);
  // middlegray is never offered: no GRAY entry follows WHITE twice.
  answer({"COLOUR", "middlegray"});
  colour = 0;
  CLRPRM(colour, 5);
  EXPECT_EQ(colour, 0);
}

TEST_F(ColourPromptTest, ChangingTheColourOfAPictureItem) {
  const std::vector<std::string> items = {fitted_text("ELEMENTS", 30), fitted_text("NODE-SYMBOLS", 30)};
  const std::array<std::int32_t, 2> index = {4, 8};
  answer({"SET NODE-SYMBOLS RED dark"});
  // NODE-SYMBOLS is the second item, so the second index, 8, is the parameter that changes. RED
  // dark is 16, the first of the group 16 to 18, and parameter 4 must keep its colour.
  EXPECT_EQ(CHGCOL(items, 2, index), 8);
  EXPECT_EQ(GETIPP(8), 16);
  EXPECT_EQ(picture_state().value_colours[0], 16);
  EXPECT_EQ(GETIPP(4), 17);
}

}  // namespace
}  // namespace blm
