// Section outlines: the centroid of each kind against hand values, worked
// from the section's rectangles, and the outline figures.
#include "drawing/sections.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawing/options.h"
#include "drawing/state.h"
#include "picture/picture_test_support.h"

namespace blm {
namespace {

// Parameters with dimensions D from position 25 on, properties P at 1..24.
std::vector<float> params(std::initializer_list<float> d, std::initializer_list<std::pair<int, float>> p = {}) {
  std::vector<float> v(24, 0.0f);
  v.insert(v.end(), d.begin(), d.end());
  for (const auto& [pos, value] : p) v[static_cast<std::size_t>(pos - 1)] = value;
  return v;
}

float lowest_z(const SectionOutline& o) {
  float z = 1e30f;
  for (std::int32_t i = 1; i < o.count; ++i) z = std::min(z, o.point[static_cast<std::size_t>(i)][2]);
  return z;
}

TEST(SectionOutlineTest, CentroidsOfEveryKind) {
  // zc: centroid height above the bottom face; yc: the reference point's y.
  const struct {
    const char* name;
    std::int32_t kind;
    std::vector<float> v;
    std::int32_t count;  // with the reference point
    float zc, ref_y, ref_z;
  } cases[] = {
      // 2 IY / WYMIN = 2 x 8 / 4 = 4 high: centroid halfway.
      {"GENERAL", 1, params({}, {{3, 8.0f}, {4, 3.0f}, {7, 4.0f}, {8, 2.0f}}), 6, 2.0f, 0.0f, 2.0f},
      {"PIPE", 2, params({0.0f, 2.0f, 0.1f}), 27, 1.0f, 0.0f, 1.0f},
      // Plates 12 at 1, web 7 at 5.5, 4 at 9.5: 88.5 / 23.
      {"I", 3, params({10, 1, 4, 1, 6, 2}), 14, 88.5f / 23, 0.0f, 10 - 88.5f / 23},
      // Flanges 4 at y = 1 and 12 at y = -1, web 7 at 0: yc = -8 / 23.
      {"UNSYM.-I", 4, params({10, 1, 4, 3, 1, 6, 2, 2}), 14, 88.5f / 23, -8.0f / 23, 10 - 88.5f / 23},
      // Web 8 at 0.5, flanges 10 at 2.5 from the outer web face: 29 / 18.
      {"CHANNEL", 5, params({10, 1, 5, 1, 0, 0, 0, 0}), 10, 5.0f, -29.0f / 18, 5.0f},
      {"CHANNEL K=1", 5, params({10, 1, 5, 1, 0, 0, 0, 1}), 10, 5.0f, 29.0f / 18, 5.0f},
      // Bottom 12 at 1, top 6 at 9.5, walls 14 at 5.5: 146 / 32.
      {"BOX", 6, params({10, 1, 2, 1, 6}), 11, 146.0f / 32, 0.0f, 10 - 146.0f / 32},
      // Trapezoid 4 wide at the bottom, 2 at the top, 6 high: 6 x 8 / 18.
      {"BAR", 7, params({6, 4, 2}), 6, 48.0f / 18, 0.0f, 6 - 48.0f / 18},
      {"PLATE", 8, params({}, {{1, 0.02f}}), 0, 0.0f, 0.0f, 0.0f},
      {"PLATE WITH BAR", 9, params({10, 1, 2, 1, 5, 1}), 0, 0.0f, 0.0f, 0.0f},
      // Leg 9 at z 5.5 (y 0.5), flange 5 at z 0.5 (y 2.5): zc 52/14,
      // yc 17/14; the reference halfway into the leg.
      {"L", 10, params({10, 1, 5, 1, 0, 0, 0}), 8, 52.0f / 14, -(17.0f / 14 - 0.5f), 10 - 52.0f / 14},
      // An I with plates 6 wide: 12 at 1, web 7 at 5.5, 6 at 9.5: 107.5/25.
      {"DOUBLE-BOTTOM", 11, params({10, 1, 2, 1, 6}), 14, 107.5f / 25, 0.0f, 10 - 107.5f / 25},
  };
  for (const auto& c : cases) {
    SectionOutline o;
    ASSERT_TRUE(section_outline(c.kind, c.v, o)) << c.name;
    EXPECT_EQ(o.count, c.count) << c.name;
    if (c.count == 0) continue;
    EXPECT_NEAR(o.point[0][1], c.ref_y, 1e-5f) << c.name;
    EXPECT_NEAR(o.point[0][2], c.ref_z, 1e-5f) << c.name;
    EXPECT_NEAR(lowest_z(o), -c.zc, 1e-5f) << c.name;
    EXPECT_EQ(o.flag[0], 0) << c.name;
    EXPECT_EQ(o.flag[1], 0) << c.name;  // the outline starts with a move
  }
}

TEST(SectionOutlineTest, Figures) {
  SectionOutline o;
  // BOX: the inner rectangle's half width is (BY - TY) / 2.
  ASSERT_TRUE(section_outline(6, params({10, 1, 2, 1, 6}), o));
  EXPECT_EQ(o.flag[6], 0);
  EXPECT_NEAR(o.point[6][1], 2.5f, 1e-6f);
  EXPECT_EQ(o.point[10], o.point[6]);  // closed
  // PIPE: outer move at 60 degrees, inner at 90 degrees.
  ASSERT_TRUE(section_outline(2, params({0.0f, 2.0f, 0.1f}), o));
  EXPECT_NEAR(o.point[1][1], 0.5f, 1e-6f);
  EXPECT_NEAR(o.point[1][2], 0.8660254f, 1e-6f);
  EXPECT_EQ(o.flag[14], 0);
  EXPECT_NEAR(o.point[14][1], 0.0f, 1e-6f);
  EXPECT_NEAR(o.point[14][2], 0.9f, 1e-6f);
  // CHANNEL K = 0: web on the negative y side, flanges towards +y.
  ASSERT_TRUE(section_outline(5, params({10, 1, 5, 1, 0, 0, 0, 0}), o));
  EXPECT_GT(o.point[1][1], 0.0f);
  EXPECT_LT(o.point[7][1], 0.0f);
  // GENERAL: a 3 x 4 rectangle; without a modulus nothing, no division.
  ASSERT_TRUE(section_outline(1, params({}, {{3, 8.0f}, {4, 3.0f}, {7, 4.0f}, {8, 2.0f}}), o));
  EXPECT_NEAR(o.point[1][1], 1.5f, 1e-6f);
  ASSERT_TRUE(section_outline(1, params({}, {{3, 8.0f}, {4, 3.0f}, {7, 0.0f}, {8, 2.0f}}), o));
  EXPECT_EQ(o.count, 0);
  // All dimensions zero: a point, no division by zero.
  ASSERT_TRUE(section_outline(3, params({0, 0, 0, 0, 0, 0}), o));
  for (std::int32_t i = 0; i < o.count; ++i) EXPECT_EQ(o.point[static_cast<std::size_t>(i)][2], 0.0f);
  EXPECT_FALSE(section_outline(12, params({}), o));
}

class OptionsTest : public picture_test::PictureTest {};

TEST_F(OptionsTest, BlockStartValues) {
  DWESIN(15, 3);
  DWESIN(11, 22);
  DWESRE(51, 0.5f);
  const std::array<float, 12> t = {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 2, 3};
  DWETRN(t);
  EXPECT_EQ(drawing_state().options.transform, t);
  DWEINI(1e-35f, 0.002f, 0.003f);
  EXPECT_EQ(drawing_option(15), 3);  // kept
  EXPECT_EQ(drawing_option(11), 0);
  EXPECT_EQ(drawing_option(3), 1);
  EXPECT_EQ(drawing_option(13), 1);
  EXPECT_EQ(drawing_option(14), 1);
  EXPECT_EQ(drawing_real(51), 1.0f);
  EXPECT_EQ(drawing_real(52), 2.5f);
  EXPECT_EQ(drawing_tolerance(2), 0.002f);
  EXPECT_EQ(drawing_state().options.transform, unit_transform());
  EXPECT_TRUE(picture_test::ends_in_system_error([] { DWESIN(16, 0); }, "DWESIN"));
  EXPECT_TRUE(picture_test::ends_in_system_error([] { DWESRE(53, 0.0f); }, "DWESRE"));
}

}  // namespace
}  // namespace blm
