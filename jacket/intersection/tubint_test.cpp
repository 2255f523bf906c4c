// The tube intersection driver on small pipe models, and the developed
// cylinder. The joint node 2 is the origin; the chord element runs from it
// to node 1 at (-10, 0, 0), the brace to node 3 at (0, 0, 10).
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "jacket/bspline/bspline.h"
#include "jacket/intersection/intersection.h"
#include "jacket/intersection/tubes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/nodes/node_test_support.h"
#include "runtime/maths/maths.h"

namespace blm {
namespace {

constexpr std::int32_t kBeam = 15;
constexpr float kPi = 3.1415927f;

std::int32_t instances(std::int32_t type) {
  std::int32_t count = 0;
  for (std::int32_t p = GPTNXT(type, 1); p != NONEPT(); p = GPTNXT(type, p)) ++count;
  return count;
}

class TubintTest : public node_test::NodeTest {
 protected:
  void SetUp() override {
    node_test::NodeTest::SetUp();
    begin({});
    INITCC();
    joint_ = node(2, 0, 0, 0);
    node(1, -10, 0, 0);
    node(3, 0, 0, 10);
    chord_ = pipe_element(1, 1, 2, 4.0f);
    brace_ = pipe_element(2, 2, 3, 2.0f);
  }

  // A beam from node A to node B with a PIPE section of that outer
  // diameter at both ends.
  std::int32_t pipe_element(std::int32_t number, std::int32_t a, std::int32_t b, float diameter) {
    const std::int32_t e = element(kBeam, number, node_of(a), node_of(b));
    give_section(e, pipe(diameter));
    return e;
  }

  std::int32_t pipe(float diameter) {
    float values[29] = {};
    values[24] = diameter - 0.2f;
    values[25] = diameter;
    values[26] = 0.1f;
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(++sections_, 2, 0, values, 29, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  static void give_section(std::int32_t element, std::int32_t section) {
    PELIP(element, 1, 8, section);
    PELIP(element, 2, 8, section);
  }

  static Frame12 tube(std::int32_t slot) {
    Frame12 f{};
    GETTCC(slot, f);
    return f;
  }

  std::int32_t joint_ = NONEPT(), chord_ = NONEPT(), brace_ = NONEPT();
  std::int32_t sections_ = 0;
};

// Points along the whole curve lie on the chord of radius 2 along x.
void expect_on_chord(std::int32_t curve, float tol) {
  float first = 0, last = 0;
  GBSLIM(curve, first, last);
  for (int i = 0; i < 20; ++i) {
    std::array<float, 3> p{};
    EVALBS(curve, first + (last - first) * static_cast<float>(i) / 20.0f, 0, p);
    EXPECT_NEAR(std::sqrt(p[1] * p[1] + p[2] * p[2]), 2.0f, tol);
  }
}

void expect_frame(const Frame12& got, const Frame12& want) {
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "value " << i + 1;
}

TEST_F(TubintTest, ABraceAtRightAnglesGivesAClosedFootprint) {
  std::int32_t curve = 12345;
  TUBINT(chord_, brace_, curve);
  ASSERT_NE(curve, NONEPT());

  // The chord's axis runs towards its far node, its x axis towards the
  // brace's far node; the brace's x axis towards the chord's far node.
  expect_frame(tube(1), {0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 0});
  expect_frame(tube(2), {-1, 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0});
  float a = -1, b = -1, c = -1;
  GETRCC(1, 1, a, b, c);
  EXPECT_EQ((Vec3{a, b, c}), (Vec3{0, 2, 2}));
  GETRCC(2, 1, a, b, c);
  EXPECT_EQ((Vec3{a, b, c}), (Vec3{0, 1, 1}));
  EXPECT_FLOAT_EQ(intersection_state().length_tol, 0.04f);  // 0.01 x the chord diameter

  // The curve lies on both tubes: y^2 + z^2 = 4 and x^2 + y^2 = 1.
  bool open = true;
  std::int32_t m = 0, k = 0, n = 0;
  float first = 0, last = 0;
  GHDBSP(curve, open, m, k, n, first, last);
  EXPECT_FALSE(open);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(k, 4);
  for (int i = 0; i < 40; ++i) {
    const float t = first + (last - first) * static_cast<float>(i) / 40.0f;
    std::array<float, 3> p{};
    EVALBS(curve, t, 0, p);
    EXPECT_NEAR(std::sqrt(p[1] * p[1] + p[2] * p[2]), 2.0f, 0.01f) << t;
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1]), 1.0f, 0.01f) << t;
    EXPECT_GT(p[2], 0.0f);  // on the brace's side of the chord
  }
  EXPECT_EQ(instances(2), 0);  // the point list is gone
  DELBSP(curve);
  EXPECT_EQ(curve, NONEPT());
  EXPECT_EQ(instances(3), 0);
}

TEST_F(TubintTest, ParallelismLimitDecidesForAShallowBrace) {
  // A brace at 10 degrees to the chord: |cos| = 0.9848 is above 1 - 0.04.
  const float a = 10.0f * kPi / 180.0f;
  node(5, -10.0f * std::cos(a), 0, 10.0f * std::sin(a));
  const std::int32_t shallow = pipe_element(5, 2, 5, 2.0f);
  std::int32_t curve = 12345;
  TUBINT(chord_, shallow, curve);
  EXPECT_EQ(curve, NONEPT());
  PUTR(ctl::kTubeTolerance, 0.01f);  // below 1 - cos(10 degrees) = 0.0152
  TUBINT(chord_, shallow, curve);
  ASSERT_NE(curve, NONEPT());
  expect_on_chord(curve, 0.02f);
  DELBSP(curve);
}

TEST_F(TubintTest, ABraceIsNeverWiderThanItsChord) {
  struct Case {
    float diameter, radius;
  };
  const Case cases[] = {
      {4.0f, 2.0f},     // equal
      {3.9985f, 2.0f},  // within 0.1 percent
      {6.0f, 2.0f},     // wider
      {3.9f, 1.95f},    // narrower: kept
  };
  for (const Case& c : cases) {
    give_section(brace_, pipe(c.diameter));
    std::int32_t curve = NONEPT();
    TUBINT(chord_, brace_, curve);
    float a = -1, b = -1, third = -1;
    GETRCC(2, 1, a, b, third);
    EXPECT_FLOAT_EQ(b, c.radius) << c.diameter;
    EXPECT_FLOAT_EQ(third, c.radius);
    // The tolerances scale with the larger diameter as given.
    EXPECT_FLOAT_EQ(intersection_state().length_tol, 0.01f * std::fmax(4.0f, c.diameter));
    if (curve != NONEPT()) DELBSP(curve);
  }
}

TEST_F(TubintTest, FarPointsFollowAlignedChains) {
  // The chord continues through the joint to node 4: its axis runs through
  // the whole member, towards the chain's free end.
  node(4, 10, 0, 0);
  const std::int32_t beyond = pipe_element(4, 2, 4, 4.0f);
  CMDALI(chord_, beyond, 1);
  // The brace is bent at node 3 towards node 6: its far point is node 6.
  node(6, 5, 0, 20);
  const std::int32_t upper = pipe_element(6, 3, 6, 2.0f);
  CMDALI(brace_, upper, 1);

  std::int32_t curve = NONEPT();
  TUBINT(chord_, brace_, curve);
  const Frame12 chord = tube(1);
  EXPECT_NEAR(chord[6], 1.0f, 1e-6f);
  EXPECT_NEAR(chord[7], 0.0f, 1e-6f);
  EXPECT_NEAR(chord[8], 0.0f, 1e-6f);
  const Frame12 brace = tube(2);
  EXPECT_NEAR(brace[6], 5.0f / std::sqrt(425.0f), 1e-6f);
  EXPECT_NEAR(brace[7], 0.0f, 1e-6f);
  EXPECT_NEAR(brace[8], 20.0f / std::sqrt(425.0f), 1e-6f);
  if (curve != NONEPT()) DELBSP(curve);
}

TEST_F(TubintTest, EccentricitiesAtTheJointMoveTheOrigins) {
  const std::array<float, 6> none{};
  const std::array<float, 6> chord_offset{0, 0, -0.2f, 0, 0, 0};
  const std::array<float, 6> brace_offset{0.5f, 0, 0, 0, 0, 0};
  PELECC(chord_, chord_offset, chord_offset);  // the chord axis stays parallel to x
  PELECC(brace_, brace_offset, none);
  std::int32_t curve = NONEPT();
  TUBINT(chord_, brace_, curve);
  ASSERT_NE(curve, NONEPT());
  const Frame12 chord = tube(1);
  const Frame12 brace = tube(2);
  EXPECT_EQ((Vec3{chord[9], chord[10], chord[11]}), (Vec3{0, 0, -0.2f}));
  EXPECT_EQ((Vec3{brace[9], brace[10], brace[11]}), (Vec3{0.5f, 0, 0}));
  EXPECT_NEAR(chord[6], -1.0f, 1e-6f);
  // The brace axis now runs from (0.5, 0, 0) to node 3.
  EXPECT_NEAR(brace[6], -0.5f / std::sqrt(100.25f), 1e-6f);
  // A point of the curve lies on the moved chord: y^2 + (z + 0.2)^2 = 4.
  float first = 0, last = 0;
  GBSLIM(curve, first, last);
  std::array<float, 3> p{};
  EVALBS(curve, first, 0, p);
  EXPECT_NEAR(std::sqrt(p[1] * p[1] + (p[2] + 0.2f) * (p[2] + 0.2f)), 2.0f, 0.01f);
  DELBSP(curve);
}

TEST_F(TubintTest, ABraceAimedAtTheChordAxisStillHasAFootprint) {
  // The brace starts 3 above the joint (an eccentricity) and ends on the
  // chord's axis at (-5, 0, 0): the chord's side direction lies along its
  // own axis, and another perpendicular orients its frame.
  node(5, -5, 0, 0);
  const std::int32_t brace = pipe_element(5, 2, 5, 2.0f);
  const std::array<float, 6> up{0, 0, 3, 0, 0, 0};
  const std::array<float, 6> none{};
  PELECC(brace, up, none);
  std::int32_t curve = NONEPT();
  TUBINT(chord_, brace, curve);
  ASSERT_NE(curve, NONEPT());
  const Frame12 chord = tube(1);
  float across = 0;
  VECDOT(&chord[0], &chord[6], 3, across);
  EXPECT_NEAR(across, 0.0f, 1e-6f);
  EXPECT_NEAR(VECLEN(3, &chord[0]), 1.0f, 1e-6f);
  EXPECT_NEAR(VECLEN(3, &chord[3]), 1.0f, 1e-6f);
  expect_on_chord(curve, 0.01f);
  DELBSP(curve);
}

TEST_F(TubintTest, PairsWithoutAFootprint) {
  node(7, 20, 0, 0);
  node(8, 20, 0, 10);
  const std::int32_t apart = pipe_element(7, 7, 8, 2.0f);          // shares no node
  const std::int32_t reversed = pipe_element(9, 2, 1, 2.0f);       // chord's nodes reversed
  const std::int32_t same = pipe_element(10, 1, 2, 2.0f);          // chord's nodes again
  const std::int32_t bare = element(kBeam, 11, joint_, node_of(8));  // no section
  const std::int32_t beam = element(kBeam, 12, joint_, node_of(8));
  float values[32] = {};
  values[25] = 2.0f;
  std::int32_t i_section = NONEPT(), status = 0;
  NEWSCT(99, 3, 0, values, 32, i_section, status);
  give_section(beam, i_section);
  for (std::int32_t other : {apart, reversed, same, bare, beam}) {
    std::int32_t curve = 12345;
    TUBINT(chord_, other, curve);
    EXPECT_EQ(curve, NONEPT());
    TUBINT(other, brace_, curve);
    if (other == bare || other == beam) {
      EXPECT_EQ(curve, NONEPT());
    }
    if (curve != NONEPT()) DELBSP(curve);
  }
  EXPECT_EQ(instances(2), 0);
  EXPECT_EQ(instances(3), 0);
  EXPECT_EQ(instances(4), 0);
}

TEST(DevelopedCylinder, PointsUnrollByAngleRoundTheLocalAxis) {
  // The inverse of a chord frame with e1 = (0, 1, 0), e2 = (0, 0, 1),
  // e3 = (1, 0, 0) at (1, 1, 1): q = (y - 1, z - 1, x - 1).
  const Frame12 inverse{0, 0, 1, 1, 0, 0, 0, 1, 0, -1, -1, -1};
  struct Case {
    Vec3 point;
    float angle, radius;
    Vec3 developed;
  };
  const Case cases[] = {
      {{7, 3, 1}, 0.0f, 2.0f, {0, 6, 0}},                       // on local +x
      {{7, 1, 3}, kPi / 2, 2.0f, {kPi, 6, 0}},                  // local +y
      {{0, 1, -2}, 3 * kPi / 2, 3.0f, {4.5f * kPi, -1, 0}},     // local -y: above pi
      {{2, -1, 1}, kPi, 2.0f, {2 * kPi, 1, 0}},
      {{5, 1, 1}, 0.0f, 0.0f, {0, 4, 0}},                       // on the axis
  };
  for (const Case& c : cases) {
    Vec3 developed{9, 9, 9};
    float angle = -1, radius = -1;
    CYLDEV(inverse, c.point, developed, angle, radius);
    EXPECT_NEAR(angle, c.angle, 1e-6f) << c.point[0] << " " << c.point[1] << " " << c.point[2];
    EXPECT_NEAR(radius, c.radius, 1e-6f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(developed[i], c.developed[i], 1e-5f);
  }
}

}  // namespace
}  // namespace blm
