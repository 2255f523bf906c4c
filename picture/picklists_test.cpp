// Pick list windows: made hidden, shown for their class, ten names at a
// time with scroll parts for longer lists, and picks on names, arrows and
// the bar.
#include "picture/picklists.h"

#include "picture/picking.h"
#include "picture/picture_test_support.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::DeviceData;
using picture_test::fake;
using picture_test::PictureTest;

// The fixture runs the list code against the fake kernel and reads the outcome from recorded calls
// and from picture_state(), so each test must define its names before PLWDRW and PLWSHO.
class PickListTest : public PictureTest {
 protected:
  void SetUp() override {
    // This goes first because it replaces the whole fake kernel; device data set for window 8
    // before it would be lost.
    PictureTest::SetUp();
    PictureState& s = picture_state();
    s.current = 1;
    s.slot[1].colour_count = 127;
    s.interaction_on = 1;
    DeviceData d;
    d.reals = {100.0f, 244.0f, 1.0f, 0.00025f, 1.0f, 1.0f, 1.0f};
    // DATDEV answers with these reals once SELDWI has selected window 8; without the entry it
    // would fall back to the data of the current device.
    fake().windows[8] = d;
    PLSDEF("SET", 8, 170);
  }
  static void add_sets(int n) {
    for (int i = 1; i <= n; ++i) {
      // The added zero keeps names at three characters up to 99, which the cut in shown_names
      // relies on.
      const std::string name = (i < 10 ? "S0" : "S") + std::to_string(i);
      PLSADD("SET", name, 3);
    }
  }
  // Takes the three characters after the six of "CHARC:", dropping any padding. Names drawn twice
  // appear twice, as the calls pile up until a test clears them.
  static std::vector<std::string> shown_names() {
    std::vector<std::string> out;
    for (const Call& c : fake().calls)
      if (c.name.rfind("CHARC:", 0) == 0) out.push_back(c.name.substr(6, 3));
    return out;
  }
  static std::int32_t state() { return picture_state().picking.list[1].window_state; }
  static std::string pick(std::int32_t position, float y, std::int32_t& found) {
    std::string name;
    const std::array<std::int32_t, 4> record = {9, 4091, 1, position};
    PLWPCK(1, record, 50.0f, y, found, name);
    return name;
  }
};

TEST_F(PickListTest, WindowIsMadeHiddenAndShownForItsClass) {
  add_sets(3);
  PLWDRW(0);
  EXPECT_EQ(state(), 2);
  EXPECT_EQ(calls("NITDWI").front().v, (std::vector<float>{8, 2, 5}));
  EXPECT_EQ(calls("VISDWI").front().v, (std::vector<float>{8, 0}));
  EXPECT_EQ(calls("TEXT:SET       ").size(), 2u);
  EXPECT_TRUE(shown_names().empty());

  PLWSHO(10);
  EXPECT_EQ(state(), 2) << "another class";
  PLWSHO(170);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(shown_names(), (std::vector<std::string>{"S01", "S02", "S03"}));
  // Only the two counts are compared, not the nesting.
  EXPECT_TRUE(calls("ENDNAM").size() == calls("BGNNAM").size());
  // Short lists have no arrows and no bar.
  for (const Call& c : calls("BGNNAM")) EXPECT_TRUE(c.v[0] < 100.0f || c.v[0] == 4091.0f) << c.v[0];

  PLWHID();
  EXPECT_EQ(state(), 2);
  EXPECT_EQ(calls("VISDWI").back().v, (std::vector<float>{8, 0}));
}

TEST_F(PickListTest, PickedNameAnswersAndArrowsScroll) {
  add_sets(25);
  PLWDRW(0);
  PLWSHO(170);
  std::int32_t found = 0;
  EXPECT_EQ(pick(3, 0.0f, found), "S03     ");
  EXPECT_EQ(found, 1);
  // Scroll parts are pickable: up 101, down 102, bar 100.
  std::vector<float> parts;
  for (const Call& c : calls("BGNNAM"))
    if (c.v[0] >= 100.0f && c.v[0] != 4091.0f) parts.push_back(c.v[0]);
  EXPECT_EQ(parts, (std::vector<float>{101, 102, 100}));

  // With 25 names in ten boxes the first shown can be at most 25 - 10 + 1 = 16, so twenty picks
  // run well into that stop.
  for (int i = 0; i < 20; ++i) pick(102, 0.0f, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(picture_state().window.list_window[1].first_shown, 16) << "the last name in the lowest box";
  // Cleared so that the front and back names below belong to the next redraw alone.
  fake().calls.clear();
  pick(102, 0.0f, found);
  EXPECT_EQ(shown_names().front(), "S16");
  EXPECT_EQ(shown_names().back(), "S25");
  pick(101, 0.0f, found);
  EXPECT_EQ(picture_state().window.list_window[1].first_shown, 15);
  // Box 1 holds the first shown name, which the upward pick has just moved from 16 to 15.
  EXPECT_EQ(pick(1, 0.0f, found), "S15     ");
}

TEST_F(PickListTest, BarPutsThePickedHeightInTheMiddle) {
  add_sets(25);
  PLWDRW(0);
  PLWSHO(170);
  std::int32_t found = 0;
  // Half-way down the bar's 200 steps (22 .. 222): 25 * 0.5 rounds to 13,
  // less four.
  pick(100, 122.0f, found);
  EXPECT_EQ(picture_state().window.list_window[1].first_shown, 9);
  // At the top of the bar the same rule gives 0 less four, which is held at 1; below its foot the
  // result is held at 16.
  pick(100, 222.0f, found);
  EXPECT_EQ(picture_state().window.list_window[1].first_shown, 1);
  pick(100, 0.0f, found);
  EXPECT_EQ(picture_state().window.list_window[1].first_shown, 16);
}

TEST_F(PickListTest, FirstPickOnAHiddenWindowShowsIt) {
  add_sets(2);
  PLWDRW(0);
  // Starts at 1 so that the 0 expected below proves PLWPCK writes it even when no name is picked.
  std::int32_t found = 1;
  EXPECT_EQ(pick(1, 0.0f, found), "        ");
  EXPECT_EQ(found, 0);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(pick(2, 0.0f, found), "S02     ");
  EXPECT_EQ(pick(11, 0.0f, found), "        ") << "no eleventh box";
  EXPECT_EQ(found, 0);
}

}  // namespace
}  // namespace blm
