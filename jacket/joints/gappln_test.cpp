// Plane-wise gaps at a joint: one pair (GAPPAR), the planes and the order
// of work at a node (GAPPLN), and CHANGE JOINT around them (JOINCM).
//
// The joint: node 1 at the origin, the chord (outer diameter 1.0) from it to
// node 2 at (10, 0, 0) and on to node 3 at (-10, 0, 0); braces of outer
// diameter 0.5 from node 1 to points 10 away at the given angles to +X in
// the X-Z plane. Expected offsets were worked out by pivoting each moved
// brace about its far end until its facing footprint edge on the chord's
// upper surface line lies where the gap puts it (by hand, in double
// precision); the required gap is 0.051.
#include <array>
#include <cmath>

#include "jacket/joints/joint_commands.h"
#include "jacket/joints/joint_test_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modelling/elements/alignment.h"

namespace blm {
namespace {

using joint_test::near;
using joint_test::near3;
using joint_test::Vec;

constexpr float kGap = 0.051f;

class PlaneGapTest : public joint_test::JointTest {
 protected:
  void SetUp() override {
    JointTest::SetUp();
    model_lines({});
  }

  void chord_only(std::vector<std::string> lines = {}) {
    model_lines(std::move(lines));
    joint = node(1, 0.0f, 0.0f, 0.0f);
    node(2, 10.0f, 0.0f, 0.0f);
    node(3, -10.0f, 0.0f, 0.0f);
    const std::int32_t big = pipe(1, 1.0f, 0.05f);
    chord = beam(10, 1, 2, big);
    beam(12, 1, 3, big);
    small = pipe(2, 0.5f, 0.02f);
  }

  // A brace at ANGLE degrees in the X-Z plane, turned by TURN degrees about
  // the chord axis; JOINT_FIRST: the joint node is its node 1.
  std::int32_t brace(std::int32_t number, float angle, float turn = 0.0f,
                     bool joint_first = true) {
    const float a = angle * 3.14159274f / 180.0f;
    const float r = turn * 3.14159274f / 180.0f;
    const float side = 10.0f * std::sin(a);
    node(number, 10.0f * std::cos(a), -side * std::sin(r), side * std::cos(r));
    return joint_first ? beam(number, 1, number, small) : beam(number, number, 1, small);
  }

  // The pair's gap as BRCANG sees it, A lying towards the chord's far end.
  float gap_of(std::int32_t a, std::int32_t b) const {
    Vec p1{}, p2{};
    float angle = 0.0f, d1a = 0.0f, d2a = 0.0f, d1b = 0.0f, d2b = 0.0f, len = 0.0f;
    std::int32_t status = 0;
    BRCANG(chord, a, angle, p1, d1a, p2, d2a, len, status);
    EXPECT_EQ(status, 0);
    BRCANG(chord, b, angle, p1, d1b, p2, d2b, len, status);
    EXPECT_EQ(status, 0);
    return d2a - d1b;
  }

  // GAPPAR on the pair; its status must be 0.
  struct Moved {
    float shift = -1.0f;
    float actual = -1.0f;
  };
  Moved space(std::int32_t a, std::int32_t b, std::int32_t both) const {
    Moved m;
    std::int32_t status = -9;
    GAPPAR(chord, a, b, both, kGap, m.shift, m.actual, status);
    EXPECT_EQ(status, 0);
    return m;
  }

  std::int32_t joint = NONEPT(), chord = NONEPT(), small = NONEPT();
};

TEST_F(PlaneGapTest, OuterBraceOfAPairPivotsUntilTheGapIsKept) {
  chord_only();
  const std::int32_t a = brace(20, 60.0f);
  const std::int32_t b = brace(21, 120.0f, 0.0f, false);  // joint at its node 2
  const auto [shift, actual] = space(a, b, 0);
  EXPECT_FALSE(has_offset(a, 1));
  EXPECT_FALSE(has_offset(a, 2));
  EXPECT_TRUE(near3(offset_of(b, 2), {-0.0533115f, 0.0f, 0.0f}, 2.0e-5f));
  EXPECT_TRUE(near3(offset_of(b, 1), {0.0f, 0.0f, 0.0f}));  // the far end stays
  EXPECT_NEAR(actual, kGap, 2.0e-5f) << actual;
  EXPECT_NEAR(gap_of(a, b), kGap, 2.0e-5f);
  EXPECT_NEAR(shift, 0.0502336f, 2.0e-5f) << shift;
}

TEST_F(PlaneGapTest, PairThatKeepsTheGapIsLeftAlone) {
  chord_only();
  const std::int32_t a = brace(20, 45.0f);
  const std::int32_t b = brace(21, 135.0f);
  const auto [shift, actual] = space(a, b, 0);
  EXPECT_EQ(shift, 0.0f);
  // dist2(45) - dist1(135) = 2 (0.5 cos 45 - 0.25) / sin 45.
  EXPECT_NEAR(actual, 0.2928932f, 1.0e-4f) << actual;
  EXPECT_EQ(ecc_count(), 0);
}

TEST_F(PlaneGapTest, BothBracesOfASymmetricPairMoveByHalf) {
  chord_only();
  const std::int32_t a = brace(20, 60.0f);
  const std::int32_t b = brace(21, 120.0f);
  const auto [shift, actual] = space(a, b, 1);
  // B pivots about its far end F = 10 (cos 120, 0, sin 120) until its
  // surface line facing A, from tip = F + Rb (sin 60, 0, cos 60), runs through
  // T = (-gap/2, 0, Rc), the chord surface over the joint less half the gap.
  // Its new axis, from F parallel to T - tip, meets the chord axis at x = e;
  // A mirrors B.
  const double s60 = std::sqrt(3.0) / 2, rc = 0.5, rb = 0.25;
  const double fx = -5, fz = 10 * s60;
  const double tip_x = fx + rb * s60, tip_z = fz + rb / 2;
  const double e = fx + (-kGap / 2 - tip_x) * fz / (tip_z - rc);  // -0.0266542
  EXPECT_TRUE(near3(offset_of(a, 1), {static_cast<float>(-e), 0.0f, 0.0f}, 2.0e-5f));
  EXPECT_TRUE(near3(offset_of(b, 1), {static_cast<float>(e), 0.0f, 0.0f}, 2.0e-5f));
  // The moved B makes an angle t with the chord, cos t = (fx - e) / L and
  // sin t = fz / L; its edge facing A lies at e + (Rc cos t + Rb) / sin t,
  // just inside gap/2 because the surface line's normal turned with the axis.
  const double len_b = std::hypot(fx - e, fz), cos_b = (fx - e) / len_b, sin_b = fz / len_b;
  const double edge = e + (rc * cos_b + rb) / sin_b;  // -0.0254992
  Vec p1{}, p2{};
  float angle = 0.0f, d1 = 0.0f, d2 = 0.0f, len = 0.0f;
  std::int32_t status = 0;
  BRCANG(chord, a, angle, p1, d1, p2, d2, len, status);
  EXPECT_NEAR(d2, -edge, 2.0e-5f);
  BRCANG(chord, b, angle, p1, d1, p2, d2, len, status);
  EXPECT_NEAR(d1, edge, 2.0e-5f);
  EXPECT_NEAR(actual, -2 * edge, 2.0e-5f);  // 0.0509985
  // The shift: twice the way along the chord surface line from B's old
  // footprint centre, half of (Rc cos 120 - Rb) / sin 120, to where its new
  // axis crosses that line.
  const double old_centre = (rc * -0.5 - rb) / s60 / 2;
  const double crossing = e + rc * cos_b / sin_b;
  EXPECT_NEAR(shift, 2 * (old_centre - crossing), 2.0e-5f);  // 0.0502306
}

// The moved brace's new working point lies on the chord axis: its offset is
// taken from the joint node, also when the chord has an offset there.
TEST_F(PlaneGapTest, ChordOffsetAtTheJointDoesNotShiftTheMovedBrace) {
  chord_only();
  offset(chord, 1, {0.5f, 0.0f, 0.0f});
  const std::int32_t a = brace(20, 60.0f);
  const std::int32_t b = brace(21, 120.0f);
  const auto [shift, actual] = space(a, b, 0);
  EXPECT_TRUE(near3(offset_of(b, 1), {-0.0533115f, 0.0f, 0.0f}, 2.0e-5f));
  EXPECT_NEAR(actual, kGap, 2.0e-5f) << actual;
}

TEST_F(PlaneGapTest, BracesInOtherPlanesOrOnOtherSidesAreNotPaired) {
  struct Case {
    float angle_b;
    float turn_b;
  };
  // One plane, other side of the chord; a plane turned 90 degrees; one 5.5
  // degrees away (planes within 5 degrees count as one).
  for (const Case c : {Case{120.0f, 180.0f}, Case{120.0f, 90.0f}, Case{120.0f, 5.5f}}) {
    SCOPED_TRACE(c.turn_b);
    chord_only();
    brace(20, 60.0f);
    brace(21, c.angle_b, c.turn_b);
    float eccmax = -1.0f;
    std::int32_t status = 0;
    GAPPLN(joint, kGap, eccmax, status);
    EXPECT_EQ(eccmax, 0.0f);
    EXPECT_EQ(ecc_count(), 0);
  }
  // A single brace: nothing to do.
  chord_only();
  brace(20, 60.0f);
  float eccmax = -1.0f;
  std::int32_t status = 0;
  GAPPLN(joint, kGap, eccmax, status);
  EXPECT_EQ(ecc_count(), 0);
}

TEST_F(PlaneGapTest, TwoBracesEquallyFarFromPerpendicularMoveAsAPair) {
  chord_only();
  const std::int32_t a = brace(20, 60.0f);
  const std::int32_t b = brace(21, 120.0f, 4.0f);  // within 5 degrees: one plane
  float eccmax = -1.0f;
  std::int32_t status = -9;
  GAPPLN(joint, kGap, eccmax, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(has_offset(a, 1));
  EXPECT_TRUE(has_offset(b, 1));
  EXPECT_GT(offset_of(a, 1)[0], 0.02f);
  EXPECT_LT(offset_of(b, 1)[0], -0.02f);
  EXPECT_GT(eccmax, 0.04f);
}

TEST_F(PlaneGapTest, ThreeBracesWorkOutwardsFromThePerpendicularOne) {
  chord_only();
  const std::int32_t b45 = brace(20, 45.0f);
  const std::int32_t b90 = brace(21, 90.0f);
  const std::int32_t b135 = brace(22, 135.0f);
  float eccmax = -1.0f;
  std::int32_t status = -9;
  GAPPLN(joint, kGap, eccmax, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(has_offset(b90, 1));
  EXPECT_TRUE(near3(offset_of(b45, 1), {0.1619811f, 0.0f, 0.0f}, 5.0e-5f));
  EXPECT_TRUE(near3(offset_of(b135, 1), {-0.1619811f, 0.0f, 0.0f}, 5.0e-5f));
  EXPECT_NEAR(eccmax, 0.1505273f, 5.0e-5f) << eccmax;

  // A second run finds every gap kept.
  GAPPLN(joint, kGap, eccmax, status);
  EXPECT_TRUE(near3(offset_of(b45, 1), {0.1619811f, 0.0f, 0.0f}, 5.0e-5f));
  EXPECT_TRUE(near3(offset_of(b135, 1), {-0.1619811f, 0.0f, 0.0f}, 5.0e-5f));
  EXPECT_LT(eccmax, 1.0e-4f);
}

TEST_F(PlaneGapTest, NodeWithoutChordIsStatusMinusOne) {
  model_lines({});
  node(1, 0.0f, 0.0f, 0.0f);
  node(2, 1.0f, 0.0f, 0.0f);
  beam(10, 1, 2, NONEPT());
  float eccmax = -1.0f;
  std::int32_t status = 0;
  GAPPLN(node_of(1), kGap, eccmax, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(eccmax, 0.0f);
}

// CHANGE JOINT: both options in one command on the same selection. The can
// 10 of the chord member gets the length max(dist1) + max(0.25, 0.3) =
// 0.8536 + 0.3 from its 45-degree brace; then the braces are spaced.
TEST_F(PlaneGapTest, ChangeJointRunsBothOptionsOnOneSelection) {
  chord_only({"1", "NO", "CAN-STUB-LENGTH", "GAP-PLANEWISE", "", "END"});
  // Node 2 becomes the can's seam at 2.0, node 4 the member's far end.
  PNODXZ(node_of(2), Vec{2.0f, 0.0f, 0.0f});
  node(4, 10.0f, 0.0f, 0.0f);
  const std::int32_t rest = beam(11, 2, 4, pipe(3, 1.0f, 0.05f));
  CMDALI(chord, rest, 1);
  member({chord, rest}, {2, 4}, joint, node_of(4));
  const std::int32_t b45 = brace(20, 45.0f);
  const std::int32_t b90 = brace(21, 90.0f);
  const std::int32_t b135 = brace(22, 135.0f);
  JOINCM();
  EXPECT_TRUE(near3(at(2), {1.1535534f, 0.0f, 0.0f}));
  EXPECT_FALSE(has_offset(b90, 1));
  EXPECT_TRUE(near3(offset_of(b45, 1), {0.1619811f, 0.0f, 0.0f}, 5.0e-5f));
  EXPECT_TRUE(near3(offset_of(b135, 1), {-0.1619811f, 0.0f, 0.0f}, 5.0e-5f));
}

TEST_F(PlaneGapTest, ChangeJointLeavesNodesThatAreNoJointsAndStopsOnAbort) {
  // Node 2 has two elements: no joint.
  chord_only({"2", "NO", "CAN-STUB-LENGTH", "END"});
  node(4, 20.0f, 0.0f, 0.0f);
  const std::int32_t next = beam(11, 2, 4, pipe(3, 1.0f, 0.05f));
  CMDALI(chord, next, 1);
  member({chord, next}, {2, 4}, joint, node_of(4));
  JOINCM();
  EXPECT_TRUE(near3(at(2), {10.0f, 0.0f, 0.0f}));

  // The input ends at the gap question: nothing changes.
  chord_only({"1", "NO", "GAP-PLANEWISE"});
  brace(20, 60.0f);
  brace(21, 120.0f);
  JOINCM();
  EXPECT_EQ(ecc_count(), 0);
}

}  // namespace
}  // namespace blm
