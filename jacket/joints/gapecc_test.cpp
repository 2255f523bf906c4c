// Gap eccentricities: the box distance of footprints, and braces slid along
// the chord until their footprints keep the required gap.
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "jacket/joints/footprint_test_support.h"
#include "jacket/joints/gapecc.h"

namespace blm::footprint_test {
namespace {

TEST(BoxDistance, ShortestSegmentBetweenBoxes) {
  struct Case {
    std::array<float, 6> a, b;
    float distance;
  };
  const Case cases[] = {
      // Apart along x only; B below A; along two axes (3-4-5); touching;
      // overlapping in every axis.
      {{0, 0, 0, 1, 1, 1}, {3, 0, 0, 4, 1, 1}, 2.0f},
      {{3, 0, 0, 4, 1, 1}, {0, 0, 0, 1, 1, 1}, 2.0f},
      {{0, 0, 0, 1, 1, 1}, {4, 5, 0.5f, 6, 7, 2}, 5.0f},
      {{0, 0, 0, 1, 1, 1}, {1, -1, -1, 2, 2, 2}, 0.0f},
      {{0, 0, 0, 2, 2, 2}, {1, 1, 1, 3, 3, 3}, 0.0f},
      {{0, 0, 0, 2, 2, 2}, {0.5f, 0.5f, 0.5f, 1, 1, 1}, 0.0f},
  };
  for (const Case& c : cases) {
    float d = -1.0f;
    BOXDST(c.a, c.b, d);
    EXPECT_FLOAT_EQ(d, c.distance);
  }
}

constexpr float kGap = 0.051f;
constexpr std::array<float, 3> kAxis = {1.0f, 0.0f, 0.0f};

class GapeccTest : public FootprintTest {
 protected:
  // GAPECC on the chord and braces B1, B2 with the curves held in
  // curve1_/curve2_ and their boxes.
  void space(std::int32_t b1, std::int32_t b2, float gap, std::int32_t option, float sign) {
    GAPECC(chord_, kAxis, b1, curve1_, box1_, b2, curve2_, box2_, gap, option, sign, 1.0f);
  }

  void TearDown() override {
    if (curve1_ != NONEPT()) DELBSP(curve1_);
    if (curve2_ != NONEPT()) DELBSP(curve2_);
    FootprintTest::TearDown();
  }

  // The footprints now keep the gap: above G, at most 1.3 G; the boxes are
  // those of the curves.
  void expect_spaced(float gap) {
    ASSERT_NE(curve1_, NONEPT());
    ASSERT_NE(curve2_, NONEPT());
    const float d = closest(curve1_, curve2_, gap / 2000.0f);
    EXPECT_GT(d, gap);
    EXPECT_LE(d, 1.3f * gap);
    EXPECT_EQ(box1_, box_of(curve1_));
    EXPECT_EQ(box2_, box_of(curve2_));
  }

  std::int32_t curve1_ = NONEPT();
  std::int32_t curve2_ = NONEPT();
  std::array<float, 6> box1_{};
  std::array<float, 6> box2_{};
};

// Two nearly upright braces whose footprints overlap on top of the chord.
TEST_F(GapeccTest, BothBracesMoveApartSymmetricallyUntilTheGapHolds) {
  joint();
  const std::int32_t b1 = brace(3, {-1.0f, 0.0f, 10.0f});
  const std::int32_t b2 = brace(4, {1.0f, 0.0f, 10.0f});
  space(b1, b2, kGap, 2, 1.0f);
  expect_spaced(kGap);
  const Vec o1 = offset_of(b1, 1), o2 = offset_of(b2, 1);
  EXPECT_GT(o2[0], 0.0f);
  EXPECT_FLOAT_EQ(o1[0], -o2[0]);
  EXPECT_TRUE(joint_test::near3({0.0f, o1[1], o1[2]}, {0.0f, 0.0f, 0.0f}, 0.0f));
  EXPECT_TRUE(joint_test::near3({0.0f, o2[1], o2[2]}, {0.0f, 0.0f, 0.0f}, 0.0f));
  // Each moved brace got a record at both ends, numbered from 1: the second
  // brace's first.
  EXPECT_EQ(ecc_count(), 4);
  EXPECT_EQ(offset_of(b1, 2), (Vec{}));
  std::int32_t record = NONEPT(), number = 0, kind = 0, l1 = 0, l2 = 0;
  std::array<float, 6> values{};
  GELIP(b2, 1, 9, record);
  GECCP(record, number, kind, l1, l2, values);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(kind, 1);
}

TEST_F(GapeccTest, OptionOneMovesOnlyTheSecondBraceInTheSenseOfTheSign) {
  for (const float sign : {1.0f, -1.0f}) {
    SCOPED_TRACE(sign);
    joint();
    curve1_ = curve2_ = NONEPT();
    const std::int32_t b1 = brace(3, {0.0f, 0.0f, 10.0f});
    const std::int32_t b2 = brace(4, {sign * 1.0f, 0.0f, 10.0f});
    space(b1, b2, kGap, 1, sign);
    const std::int32_t first = curve1_;
    expect_spaced(kGap);
    EXPECT_EQ(curve1_, first);
    EXPECT_FALSE(has_offset(b1, 1));
    EXPECT_FALSE(has_offset(b1, 2));
    EXPECT_GT(sign * offset_of(b2, 1)[0], 0.0f);
    DELBSP(curve1_);
    DELBSP(curve2_);
  }
}

TEST_F(GapeccTest, ARecordAtTheFarEndIsKeptAndTheJointEndGetsTheNextNumber) {
  joint();
  const std::int32_t b1 = brace(3, {-1.0f, 0.0f, 10.0f});
  const std::int32_t b2 = brace(4, {1.0f, 0.0f, 10.0f});
  const std::array<float, 6> zeros{};
  std::int32_t far = NONEPT(), status = 0;
  NEWECC(7, 1, NONEPT(), NONEPT(), zeros, far, status);
  PELIP(b2, 2, 9, far);
  space(b1, b2, kGap, 1, 1.0f);
  expect_spaced(kGap);
  std::int32_t held = NONEPT();
  GELIP(b2, 2, 9, held);
  EXPECT_EQ(held, far);
  std::int32_t record = NONEPT(), number = 0, kind = 0, l1 = 0, l2 = 0;
  std::array<float, 6> values{};
  GELIP(b2, 1, 9, record);
  GECCP(record, number, kind, l1, l2, values);
  EXPECT_EQ(number, 8);
  EXPECT_EQ(ecc_count(), 2);
}

TEST_F(GapeccTest, NothingMovesWithoutAGapOrWithFootprintsApart) {
  struct Case {
    const char* name;
    float gap;
    float lean;  // x of the braces' far ends, +-
  };
  const Case cases[] = {
      {"zero gap", 0.0f, 1.0f},
      {"negative gap", -0.1f, 1.0f},
      // Braces at 45 degrees: their boxes lie about 0.4 apart.
      {"boxes apart", kGap, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    joint();
    curve1_ = curve2_ = NONEPT();
    const std::int32_t b1 = brace(3, {-c.lean, 0.0f, 10.0f});
    const std::int32_t b2 = brace(4, {c.lean, 0.0f, 10.0f});
    space(b1, b2, c.gap, 2, 1.0f);
    // The footprints were made, with their boxes, and no record.
    ASSERT_NE(curve1_, NONEPT());
    ASSERT_NE(curve2_, NONEPT());
    EXPECT_EQ(box1_, box_of(curve1_));
    EXPECT_EQ(box2_, box_of(curve2_));
    EXPECT_EQ(ecc_count(), 0);
    DELBSP(curve1_);
    DELBSP(curve2_);
  }
}

TEST_F(GapeccTest, AGivenCurveKeepsTheBoxPassedWithIt) {
  // Overlapping footprints, but the box handed in with the first curve lies
  // far away: the call ends on the box distance.
  joint();
  const std::int32_t b1 = brace(3, {-1.0f, 0.0f, 10.0f});
  const std::int32_t b2 = brace(4, {1.0f, 0.0f, 10.0f});
  TUBINT(chord_, b1, curve1_);
  ASSERT_NE(curve1_, NONEPT());
  box1_ = {100.0f, 100.0f, 100.0f, 101.0f, 101.0f, 101.0f};
  space(b1, b2, kGap, 2, 1.0f);
  EXPECT_EQ(box1_, (std::array<float, 6>{100.0f, 100.0f, 100.0f, 101.0f, 101.0f, 101.0f}));
  EXPECT_EQ(ecc_count(), 0);
}

TEST_F(GapeccTest, ABraceWithoutAFootprintStopsTheCall) {
  joint();
  const std::int32_t b1 = brace(3, {-1.0f, 0.0f, 10.0f});
  node(5, 0.0f, 0.0f, 0.0f);
  node(6, 1.0f, 0.0f, 10.0f);
  const std::int32_t b2 = beam(6, 5, 6, brace_section_);
  // The second brace shares no node with the chord: no footprint.
  space(b1, b2, kGap, 2, 1.0f);
  EXPECT_NE(curve1_, NONEPT());
  EXPECT_EQ(curve2_, NONEPT());
  EXPECT_EQ(ecc_count(), 0);
}

}  // namespace
}  // namespace blm::footprint_test
