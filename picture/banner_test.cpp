// Banner page: the logo box, the rectangle left free, the version line and
// the logo's polygons in their colours.
#include "picture/banner.h"

#include "picture/picture_test_support.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::ends_in_system_error;
using picture_test::fake;
using picture_test::PictureTest;

using BannerTest = PictureTest;

// Checks the banner by its numbers and by the kernel calls it makes, which the test fixture's fake
// kernel records by name and arguments. The logo box and the version line are tested directly as
// plain functions. The page tests call BANPIC and then read back the rectangle it reports, the
// colour and place of the logo's polygons, and the finished strings with their escape codes.
TEST_F(BannerTest, LogoBoxByAnchorAndAxis) {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  ORUSIZ("LL", 0.1f, 0.1f, "W", 0.376f, x1, x2, y1, y2);
  EXPECT_FLOAT_EQ(x1, 0.1f);
  EXPECT_FLOAT_EQ(x2, 0.476f);
  EXPECT_FLOAT_EQ(y1, 0.1f);
  EXPECT_FLOAT_EQ(y2, 0.688f);
  // 0.588 high, so 0.376 wide, with its upper right corner at (1, 1).
  ORUSIZ("UR", 1.0f, 1.0f, "h", 0.588f, x1, x2, y1, y2);
  EXPECT_FLOAT_EQ(x1, 0.624f);
  EXPECT_FLOAT_EQ(x2, 1.0f);
  EXPECT_FLOAT_EQ(y1, 0.412f);
  EXPECT_FLOAT_EQ(y2, 1.0f);
  // Half the size goes to each side of the centre: 0.5 - 0.188 = 0.312 on the left and 0.5 + 0.294
  // = 0.794 at the top.
  ORUSIZ("C", 0.5f, 0.5f, "H", 0.588f, x1, x2, y1, y2);
  EXPECT_FLOAT_EQ(x1, 0.312f);
  EXPECT_FLOAT_EQ(y2, 0.794f);
  // Each of these two calls has just one bad argument, first the anchor and then the axis, so both
  // checks are reached.
  EXPECT_TRUE(ends_in_system_error([&] { ORUSIZ("X", 0.1f, 0.1f, "W", 0.3f, x1, x2, y1, y2); }, "ORUSIZ"));
  EXPECT_TRUE(ends_in_system_error([&] { ORUSIZ("UL", 0.1f, 0.1f, "D", 0.3f, x1, x2, y1, y2); }, "ORUSIZ"));
}

TEST_F(BannerTest, VersionLineLeavesOutAnEmptyOrNoneFourthField) {
  EXPECT_EQ(version_line("7.4-01    ", "          ", "10-FEB-2004"), "Version: 7.4-01     10-FEB-2004");
  EXPECT_EQ(version_line("7.4-01", "NONE      ", "10-FEB-2004"), "Version: 7.4-01     10-FEB-2004");
  EXPECT_EQ(version_line("7.4-01", "BETA", "10-FEB-2004"), "Version: 7.4-01/BETA     10-FEB-2004");
  // The full line would be 9 + 200 + 5 + 1 = 215 characters and is cut to 128.
  EXPECT_EQ(version_line(std::string(200, 'V'), "", "D").size(), 128u);
}

TEST_F(BannerTest, PageLeavesItsMiddleFreeAndDrawsTheLogoInTwentyTwoPolygons) {
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BANPIC("BELMOKAR  ", "Preprocessor for frame structures", "7.4-01", "NONE", " ", "10-FEB-2004", 1, x1, x2,
         y1, y2);
  // Logo 0.22 high centred at 0.879: lower edge 0.769; Y5 = 0.769 - 0.07 -
  // 0.015 - 0.06 - 0.03 = 0.594; free from 0.20 to 0.544, 0.344 wide.
  EXPECT_NEAR(y1, 0.20f, 1e-6f);
  EXPECT_NEAR(y2, 0.544f, 1e-6f);
  EXPECT_NEAR(x1, 0.328f, 1e-6f);
  EXPECT_NEAR(x2, 0.672f, 1e-6f);

  std::vector<float> colours;
  float current = -1;
  for (const Call& c : fake().calls) {
    // A colour holds until the next COTIND, so each polygon is noted with the last one set before
    // it.
    if (c.name == "COTIND") current = c.v[0];
    if (c.name == "POLY3") colours.push_back(current);
  }
  // In order: frame, inner face, two side gaps, deck and two legs, slot, sea, eleven crests, then
  // the flare's ring and its hole.
  EXPECT_EQ(colours, (std::vector<float>{16, 0, 0, 0, 16, 16, 16, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 17, 0}));
  // The first polygon starts at logo point (48, 12): 8 + 40 and 12 + 0 in
  // a box from 0.5 - 0.11 * 376 / 588 to 0.769.
  const Call first = calls("POLY3").front();
  const float left = 0.5f - 0.11f * 376.0f / 588.0f;
  EXPECT_NEAR(first.v[2], left + 40.0f * (0.22f * 376.0f / 588.0f) / 376.0f, 1e-5f);
  EXPECT_NEAR(first.v[3], 0.769f, 1e-5f);
  for (const Call& c : calls("POLY3")) EXPECT_LE(c.v[0], 1000.0f);

  EXPECT_EQ(calls("CHARC:KUVRA@.").size(), 1u);
  EXPECT_EQ(calls("CHARC:BELMOKAR@.").size(), 1u);
  EXPECT_EQ(calls("CHARC:Version: 7.4-01     10-FEB-2004@N@.").size(), 1u);
}

TEST_F(BannerTest, OtherKindsLeaveTheWholeWindow) {
  // The nines show that BANPIC sets all four values itself.
  float x1 = 9, x2 = 9, y1 = 9, y2 = 9;
  BANPIC("T", "D", "V", " ", " ", "D", 2, x1, x2, y1, y2);
  EXPECT_EQ((std::array<float, 4>{x1, x2, y1, y2}), (std::array<float, 4>{0, 1, 0, 1}));
}

TEST_F(BannerTest, LogoColoursAreDefinedForColourDevicesOnly) {
  BANCOL();
  // Stops the test here if the count is wrong, because the next lines index both entries.
  ASSERT_EQ(calls("COTRGB").size(), 2u);
  EXPECT_EQ(calls("COTRGB")[0].v[0], 16.0f);
  EXPECT_EQ(calls("COTRGB")[1].v[0], 17.0f);
}

}  // namespace
}  // namespace blm
