// Brace against chord: the angle (BRCANG short mode), the footprint points
// and distances (full mode) and the raw geometry behind them (BRCOFS).
//
// The chord runs from the joint node at the origin to (10, 0, 0); a brace
// at angle t to it meets it with footprint edges at
//   dist1 = (Rc cos t + Rb) / sin t,  dist2 = (Rc cos t - Rb) / sin t
// along the chord and reaches the farther one at
//   bracelen = (Rc + Rb |cos t|) / sin t
// along its own axis (the section through the plane of the two axes).
#include <cmath>

#include "jacket/joints/joint_test_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modelling/elements/alignment.h"

namespace blm {
namespace {

using joint_test::near;
using joint_test::near3;
using joint_test::Vec;

class BraceAngleTest : public joint_test::JointTest {
 protected:
  void SetUp() override {
    JointTest::SetUp();
    model_lines({});
  }

  // Chord 10 (outer diameter 2 RC) along X from node 1 at the origin, and
  // brace 11 (2 RB) from node 1 at ANGLE degrees in the X-Z plane.
  void build(float angle, float rc, float rb) {
    node(1, 0.0f, 0.0f, 0.0f);
    node(2, 10.0f, 0.0f, 0.0f);
    const float a = angle * 3.14159274f / 180.0f;
    node(3, 10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
    chord = beam(10, 1, 2, pipe(1, 2.0f * rc, 0.05f));
    brace = beam(11, 3, 1, pipe(2, 2.0f * rb, 0.02f));
  }

  struct Result {
    float angle = -1.0f;
    Vec point1{-9, -9, -9}, point2{-9, -9, -9};
    float dist1 = -99.0f, dist2 = -99.0f, bracelen = -99.0f;
    std::int32_t status = 0;
  };

  Result measure(std::int32_t mode = 0) const {
    Result r;
    r.status = mode;
    BRCANG(chord, brace, r.angle, r.point1, r.dist1, r.point2, r.dist2, r.bracelen, r.status);
    return r;
  }

  std::int32_t chord = NONEPT();
  std::int32_t brace = NONEPT();
};

TEST_F(BraceAngleTest, FootprintDistancesFollowTheSectionThroughBothAxes) {
  struct Case {
    float angle, rc, rb, dist1, dist2, bracelen;
  };
  const float root2 = std::sqrt(2.0f), root3 = std::sqrt(3.0f);
  const Case cases[] = {
      // sin 90 = 1, cos 90 = 0: Rb, -Rb and Rc.
      {90.0f, 0.5f, 0.25f, 0.25f, -0.25f, 0.5f},
      // sin 45 = cos 45 = 1/root2, Rc = Rb = 1/2: 1/2 + root2/2 for dist1 and
      // bracelen, 1/2 - root2/2 for dist2.
      {45.0f, 0.5f, 0.5f, 0.5f + root2 / 2, 0.5f - root2 / 2, 0.5f + root2 / 2},
      // sin 60 = root3/2, cos 60 = 1/2: (1/2 + 1/2) / sin 60 = 2/root3, 0, and
      // (1 + 1/4) / sin 60 = 5/(2 root3).
      {60.0f, 1.0f, 0.5f, 2 / root3, 0.0f, 5 / (2 * root3)},
      // cos 120 = -1/2: the same edges mirrored.
      {120.0f, 1.0f, 0.5f, 0.0f, -2 / root3, 5 / (2 * root3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    model_lines({});
    build(c.angle, c.rc, c.rb);
    const Result r = measure();
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.angle, c.angle, 1.0e-3f);
    EXPECT_NEAR(r.dist1, c.dist1, 1.0e-4f) << r.dist1;
    EXPECT_NEAR(r.dist2, c.dist2, 1.0e-4f) << r.dist2;
    EXPECT_NEAR(r.bracelen, c.bracelen, 1.0e-4f) << r.bracelen;
    // The points lie on the chord surface line on the brace's side.
    EXPECT_TRUE(near3(r.point1, {c.dist1, 0.0f, c.rc}));
    EXPECT_TRUE(near3(r.point2, {c.dist2, 0.0f, c.rc}));
  }
}

TEST_F(BraceAngleTest, ShortModeGivesOnlyTheAngle) {
  build(60.0f, 1.0f, 0.5f);
  const Result r = measure(100);
  EXPECT_EQ(r.status, 0);
  EXPECT_NEAR(r.angle, 60.0f, 1.0e-3f);
  EXPECT_EQ(r.dist1, -99.0f);
  EXPECT_EQ(r.bracelen, -99.0f);
}

TEST_F(BraceAngleTest, ElementsWithoutCommonNodeSetNothing) {
  build(90.0f, 0.5f, 0.25f);
  node(4, 20.0f, 0.0f, 0.0f);
  node(5, 20.0f, 0.0f, 5.0f);
  brace = beam(12, 4, 5, pipe(3, 0.5f, 0.02f));
  for (std::int32_t mode : {0, 100}) {
    const Result r = measure(mode);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.angle, -1.0f);
    EXPECT_EQ(r.dist1, -99.0f);
  }
}

TEST_F(BraceAngleTest, MissingSectionStopsOnlyTheFullMode) {
  node(1, 0.0f, 0.0f, 0.0f);
  node(2, 10.0f, 0.0f, 0.0f);
  node(3, 0.0f, 0.0f, 10.0f);
  chord = beam(10, 1, 2, NONEPT());
  brace = beam(11, 1, 3, pipe(2, 0.5f, 0.02f));
  Result r = measure(100);
  EXPECT_EQ(r.status, 2);
  EXPECT_NEAR(r.angle, 90.0f, 1.0e-3f);
  r = measure();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.angle, -1.0f);

  // A section of another kind counts as missing.
  PELIP(chord, 1, 8, i_section(5));
  EXPECT_EQ(measure().status, 2);
}

TEST_F(BraceAngleTest, BraceWiderThanChordIsRefusedInFullMode) {
  build(90.0f, 0.5f, 0.5001f);
  EXPECT_EQ(measure().status, 3);
  EXPECT_EQ(measure(100).status, 0);
  model_lines({});
  build(90.0f, 0.5f, 0.5f);  // equal radii pass
  EXPECT_EQ(measure().status, 0);
}

TEST_F(BraceAngleTest, BraceContinuingTheChordIsStatus4) {
  build(180.0f, 0.5f, 0.25f);
  for (std::int32_t mode : {0, 100}) {
    const Result r = measure(mode);
    EXPECT_EQ(r.status, 4);
    EXPECT_NEAR(r.angle, 180.0f, 1.0e-3f);
  }
  model_lines({});
  build(179.9f, 0.5f, 0.25f);  // 0.1 degrees off: a brace
  EXPECT_EQ(measure(100).status, 0);
}

TEST_F(BraceAngleTest, DistancesAreMeasuredFromTheWorkingPoints) {
  build(90.0f, 0.5f, 0.25f);
  offset(chord, 1, {1.0f, 0.0f, 0.0f});
  const Result r = measure();
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.dist1, -0.75f, 1.0e-4f) << r.dist1;
  EXPECT_NEAR(r.dist2, -1.25f, 1.0e-4f) << r.dist2;
  EXPECT_NEAR(r.bracelen, 0.5f, 1.0e-4f) << r.bracelen;

  // A brace offset at the joint moves the footprint along with it.
  model_lines({});
  build(90.0f, 0.5f, 0.25f);
  offset(brace, 2, {2.0f, 0.0f, 0.0f});
  offset(brace, 1, {2.0f, 0.0f, 0.0f});
  const Result moved = measure();
  ASSERT_EQ(moved.status, 0);
  EXPECT_NEAR(moved.dist1, 2.25f, 1.0e-4f) << moved.dist1;
  EXPECT_NEAR(moved.dist2, 1.75f, 1.0e-4f) << moved.dist2;
}

TEST_F(BraceAngleTest, FullModeFollowsTheBracesAlignedChain) {
  node(1, 0.0f, 0.0f, 0.0f);
  node(2, 10.0f, 0.0f, 0.0f);
  node(3, 0.0f, 0.0f, 5.0f);
  node(4, 5.0f, 0.0f, 10.0f);
  const std::int32_t small = pipe(2, 0.5f, 0.02f);
  chord = beam(10, 1, 2, pipe(1, 1.0f, 0.05f));
  brace = beam(11, 1, 3, small);
  const std::int32_t rest = beam(12, 3, 4, small);
  CMDALI(brace, rest, 1);
  EXPECT_NEAR(measure(100).angle, 90.0f, 1.0e-3f);
  // Full mode: the brace axis runs to node 4, atan(10 / 5) from the chord.
  EXPECT_NEAR(measure().angle, 63.43495f, 1.0e-3f);
}

TEST_F(BraceAngleTest, OffsetGeometryGivesWorkingPointsAndBraceTips) {
  build(90.0f, 0.5f, 0.25f);
  float angle = 0.0f, rc = 0.0f, rb = 0.0f;
  Vec cn{}, cf{}, bn{}, bf{}, p1{}, p2{}, t1{}, t2{};
  std::int32_t status = 0;
  BRCOFS(chord, brace, angle, rc, rb, cn, cf, bn, bf, p1, p2, t1, t2, status);
  ASSERT_EQ(status, 0);
  EXPECT_NEAR(angle, 90.0f, 1.0e-3f);
  EXPECT_FLOAT_EQ(rc, 0.5f);
  EXPECT_FLOAT_EQ(rb, 0.25f);
  EXPECT_TRUE(near3(cn, {0, 0, 0}));
  EXPECT_TRUE(near3(cf, {10, 0, 0}));
  EXPECT_TRUE(near3(bn, {0, 0, 0}));
  EXPECT_TRUE(near3(bf, {0, 0, 10}));
  EXPECT_TRUE(near3(p1, {0.25f, 0, 0.5f}));
  EXPECT_TRUE(near3(p2, {-0.25f, 0, 0.5f}));
  EXPECT_TRUE(near3(t1, {0.25f, 0, 10}));
  EXPECT_TRUE(near3(t2, {-0.25f, 0, 10}));

  model_lines({});
  build(90.0f, 0.5f, 0.6f);
  BRCOFS(chord, brace, angle, rc, rb, cn, cf, bn, bf, p1, p2, t1, t2, status);
  EXPECT_EQ(status, 3);
}

}  // namespace
}  // namespace blm
