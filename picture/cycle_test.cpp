// The picture cycle: drawing modes, hidden-line passes, new and cleared
// pictures and the text line.
#include "picture/cycle.h"

#include <gtest/gtest.h>

#include "picture/colours.h"
#include "picture/devices.h"
#include "picture/picture_test_support.h"
#include "picture/primitives.h"
#include "picture/services.h"
#include "picture/state.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::fake;
using picture_test::PictureTest;

class CycleTest : public PictureTest {
 protected:
  static std::int32_t mode_of(std::int32_t hidden, std::int32_t presentation, std::int32_t third,
                              std::int32_t& imode) {
    std::int32_t mode = -1;
    PICMOD(hidden, presentation, third, mode, imode);
    return mode;
  }
  static std::pair<std::int32_t, std::int32_t> slot_of(std::int32_t i) {
    const DeviceSlot& s = picture_state().slot[static_cast<std::size_t>(i)];
    return {s.code, s.state};
  }
};

TEST_F(CycleTest, DrawingModes) {
  std::int32_t imode = 0;
  EXPECT_EQ(mode_of(1, 1, 1, imode), 5);
  EXPECT_EQ(imode, 3);
  EXPECT_EQ(mode_of(0, 1, 0, imode), 2);
  EXPECT_EQ(mode_of(0, 0, 7, imode), 1);
  EXPECT_EQ(mode_of(1, 0, 0, imode), 4);
  EXPECT_EQ(picture_state().hidden_pass, (std::array<std::int32_t, 2>{99, 2}));

  // Presentation output on a device without retained segments.
  ACTDEV(90);
  INIDEV(0);
  EXPECT_EQ(mode_of(0, 1, 1, imode), 3);
  EXPECT_EQ(imode, 1);
  EXPECT_EQ(picture_state().hidden_pass, (std::array<std::int32_t, 2>{0, 2}));
}

TEST_F(CycleTest, AHiddenLinePictureOnThePlotDevice) {
  picture_state().slot[1].code = 72;
  INIDEV(0);  // the screen
  ACTDEV(90);
  INIDEV(0);
  fake().calls.clear();
  HIDPIC(1);  // the geometry is collected on the second dummy device
  EXPECT_EQ(slot_of(3), (std::pair<std::int32_t, std::int32_t>{101, kCurrentOpen}));
  EXPECT_EQ(calls("NITDEV")[0].v[0], 1.0f);
  EXPECT_EQ(names().back(), "NITHID");

  std::int32_t mode = 0, imode = 0;
  PICMOD(1, 0, 0, mode, imode);
  picture_state().next_segment = 140;
  fake().calls.clear();
  NEWPIC(90, 1);
  EXPECT_EQ(slot_of(2), (std::pair<std::int32_t, std::int32_t>{90, kCurrentOpen}));
  EXPECT_EQ(slot_of(3), (std::pair<std::int32_t, std::int32_t>{101, kOpen}));
  EXPECT_EQ(calls("SELDEV")[0].v[0], 90.0f);
  ASSERT_EQ(calls("INSHID").size(), 1u);
  EXPECT_EQ(calls("INSHID")[0].v, (std::vector<float>{99, 2}));
  EXPECT_TRUE(calls("CLRDWI").empty());  // a plot has no picture window
  EXPECT_EQ(picture_state().next_segment, 100);

  fake().calls.clear();
  NEWPIC(90, 0);
  HIDPIC(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"NITHID", "HIDCTL"}));
}

TEST_F(CycleTest, ANewPictureOnTheScreenClearsItsPictureArea) {
  picture_state().slot[1].code = 72;
  INIDEV(0);
  // Without the picture window (an unattended run) there is no picture
  // area to clear: the device window does not exist.
  fake().calls.clear();
  NEWPIC(72, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"SELDEV", "BGNPIC", "INSHID", "ENDPIC"}));

  picture_state().interaction_on = 1;
  fake().calls.clear();
  NEWPIC(72, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"BGNPIC", "INSHID", "ENDPIC", "ECHTOL", "CLRDWI", "ECHTOL"}));
  EXPECT_EQ(calls("CLRDWI")[0].v[0], 3.0f);
  EXPECT_EQ(calls("ECHTOL")[0].v, (std::vector<float>{902, 3, 0}));
  EXPECT_EQ(calls("ECHTOL")[1].v, (std::vector<float>{902, 3, 1}));
}

TEST_F(CycleTest, ClearingThePicture) {
  picture_state().slot[1].code = 72;
  INIDEV(0);
  PICEXT(1, 2, 3);
  picture_state().next_segment = 120;
  fake().calls.clear();
  CLRPIC();
  ASSERT_EQ(calls("CLRDEV").size(), 1u);
  EXPECT_EQ(calls("CLRDEV")[0].v, (std::vector<float>{72, 0}));
  std::array<float, 3> lo{}, hi{};
  EXPECT_FALSE(picture_extent(lo, hi));
  EXPECT_EQ(picture_state().next_segment, 100);

  // With the picture window open only its picture area is cleared, and the
  // picked items are forgotten.
  picture_state().interaction_on = 1;
  PSGREG(10, 7, 100, 1, 8, 9);
  fake().calls.clear();
  CLRPIC();
  EXPECT_TRUE(calls("CLRDEV").empty());
  ASSERT_EQ(calls("CLRDWI").size(), 1u);
  EXPECT_EQ(calls("CLRDWI")[0].v[0], 3.0f);
  EXPECT_EQ(picture_state().registry_records, 0);
  EXPECT_NE(registry_tables()[2], 0);
  EXPECT_EQ(calls("SELBUF").size(), 1u);
}

TEST_F(CycleTest, ClearingADeviceWithColoursOnDemandAllocatesAfresh) {
  PictureState& s = picture_state();
  s.slot[1] = {72, kCurrentOpen, 1, 30, 1};
  s.current = 1;
  fake().current = 72;
  ICLTAB(1, 1);
  SETCOL(5);
  EXPECT_EQ(s.device_index[5], 2);
  CLRPIC();
  EXPECT_EQ(s.device_index[5], -1);
  EXPECT_EQ(s.last_allocated, 1);
}

TEST_F(CycleTest, TheTextLine) {
  std::array<float, 2> at = {-1.0f, 0.5f};
  PICLIN(at, 4);  // no input tools on the dummy device
  EXPECT_EQ(at, (std::array<float, 2>{-1.0f, 0.5f}));
  EXPECT_TRUE(calls("WRITOL").empty());

  picture_state().slot[1].code = 72;
  INIDEV(0);
  PICLIN(at, 4);
  EXPECT_EQ(at, (std::array<float, 2>{0.0f, 1.0f}));  // the top left
  PICLIN(at, 2);  // half of slot 1's height (0.998) lower
  EXPECT_FLOAT_EQ(at[1], 1.0f - 0.499f);
  const float y = at[1];
  PICLIN(at, 0);
  EXPECT_EQ(at[1], y);
  const auto written = calls("WRITOL");
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[2].v, (std::vector<float>{2, 0.0f, y}));
}

}  // namespace
}  // namespace blm
