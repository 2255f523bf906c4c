// Can and stub lengths (CSLENG), the cone behind a segment (CONLEN) and the
// seam moves of CHKNOD.
//
// The joint: node 1 at the origin; chord pipe (outer diameter 1.0) along X,
// the can 10 from node 1 to node 2 and the rest of the chord member 11 on to
// node 3 at (10, 0, 0); the chord's continuation 12 to node 4 at (-10, 0, 0);
// a brace (0.5) straight up. Then the stub length of the brace is
// Rc + max(0.5 x 1.0, 0.6) = 1.1 and the can length of element 10 is
// Rb + max(1.0 x 0.25, 0.3) = 0.55.
#include <array>
#include <cmath>

#include "control/main/ctlcodes.h"
#include "jacket/joints/joint_test_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modelling/elements/alignment.h"

namespace blm {
namespace {

using joint_test::near;
using joint_test::near3;
using joint_test::Vec;

constexpr std::int32_t kStub = 1;
constexpr std::int32_t kCan = 2;
constexpr std::int32_t kCone = 3;
constexpr std::int32_t kPlain = 4;

class SegmentLengthTest : public joint_test::JointTest {
 protected:
  void SetUp() override {
    JointTest::SetUp();
    model_lines({});
  }

  // The chord of the file comment, the can ending at X = CAN_END; the brace
  // is one element 20 up to (0, 0, 10) unless STUB_CHAIN, when it is the
  // stub 20 to (0, 0, 2), the cone 21 to (0, 0, 3) and the rest 22 to
  // (0, 0, 10), a member of its own.
  void build(float can_end, bool stub_chain = false) {
    joint = node(1, 0.0f, 0.0f, 0.0f);
    node(2, can_end, 0.0f, 0.0f);
    node(3, 10.0f, 0.0f, 0.0f);
    node(4, -10.0f, 0.0f, 0.0f);
    const std::int32_t big = pipe(1, 1.0f, 0.05f);
    const std::int32_t small = pipe(2, 0.5f, 0.02f);
    can = beam(10, 1, 2, big);
    rest = beam(11, 2, 3, big);
    beam(12, 1, 4, big);
    CMDALI(can, rest, 1);
    member({can, rest}, {kCan, kPlain}, joint, node_of(3));
    if (!stub_chain) {
      node(7, 0.0f, 0.0f, 10.0f);
      stub = beam(20, 1, 7, small);
      return;
    }
    node(5, 0.0f, 0.0f, 2.0f);
    node(6, 0.0f, 0.0f, 3.0f);
    node(7, 0.0f, 0.0f, 10.0f);
    stub = beam(20, 1, 5, small);
    cone = beam(21, 5, 6, small);
    const std::int32_t brace_rest = beam(22, 6, 7, small);
    CMDALI(stub, cone, 1);
    CMDALI(cone, brace_rest, 1);
    member({stub, cone, brace_rest}, {kStub, kCone, kPlain}, joint, node_of(7));
  }

  float length_of(std::int32_t element, std::int32_t& status, std::int32_t designate = 0) const {
    float length = -1.0f;
    status = designate;
    CSLENG(joint, element, length, status);
    return length;
  }

  std::int32_t joint = NONEPT();
  std::int32_t can = NONEPT(), rest = NONEPT(), stub = NONEPT(), cone = NONEPT();
};

TEST_F(SegmentLengthTest, StubAndCanLengthsAtARightAngledJoint) {
  build(2.0f);
  std::int32_t status = -5;
  EXPECT_NEAR(length_of(stub, status), 1.1f, 1.0e-4f) << length_of(stub, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(length_of(can, status), 0.55f, 1.0e-4f);
  EXPECT_EQ(status, 0);
  // The other chord element gets its own can length towards its far end.
  EXPECT_NEAR(length_of(element_of(12), status), 0.55f, 1.0e-4f);
}

TEST_F(SegmentLengthTest, MarginsComeFromTheCanAndStubParameters) {
  build(2.0f);
  PUTR(ctl::kCanLengthFactor, 1.0f);  // can factor: 1.0 x 1.0 beats the least margin 0.3
  PUTR(ctl::kMinStubLength, 2.0f);    // least stub margin beats 1.0 x 0.5
  std::int32_t status = 0;
  EXPECT_NEAR(length_of(can, status), 0.25f + 1.0f, 1.0e-4f);
  EXPECT_NEAR(length_of(stub, status), 0.5f + 2.0f, 1.0e-4f);
}

TEST_F(SegmentLengthTest, ChordWithoutBracesOrWithBracesBehindGetsTheMarginAlone) {
  // Only the two chord elements at the node.
  node(1, 0.0f, 0.0f, 0.0f);
  node(2, 5.0f, 0.0f, 0.0f);
  node(3, -5.0f, 0.0f, 0.0f);
  joint = node_of(1);
  const std::int32_t big = pipe(1, 1.0f, 0.05f);
  const std::int32_t a = beam(10, 1, 2, big);
  beam(11, 1, 3, big);
  std::int32_t status = 0;
  EXPECT_NEAR(length_of(a, status), 0.3f, 1.0e-4f);

  // A brace leaning back at 135 degrees: its footprint lies wholly on the
  // other side of the node, dist1 = (0.5 cos 135 + 0.25) / sin 135 < 0.
  node(4, -5.0f, 0.0f, 5.0f);
  beam(12, 1, 4, pipe(2, 0.5f, 0.02f));
  EXPECT_NEAR(length_of(a, status), 0.3f, 1.0e-4f);
  EXPECT_EQ(status, 0);
}

TEST_F(SegmentLengthTest, FailuresComeBackInTheStatus) {
  build(2.0f);
  const std::int32_t bare = beam(13, 1, 3, NONEPT());
  std::int32_t status = 0;
  EXPECT_EQ(length_of(bare, status), 0.0f);
  EXPECT_EQ(status, 2);
  // The brace made the chord: the chord pipes are wider than it.
  EXPECT_EQ(length_of(stub, status, -stub), 0.0f);
  EXPECT_EQ(status, 3);
}

TEST_F(SegmentLengthTest, AGivenElementIsMeasuredAsChord) {
  // A brace as wide as the chord: left to the automatic choice it is a
  // brace (stub length 0.5 + max(1.0 x 1.0, 0.6) = 1.5); made the chord,
  // the two chord elements are its braces and it gets a can length of
  // 0.5 + max(1.0 x 0.25, 0.3) = 0.8.
  joint = node(1, 0.0f, 0.0f, 0.0f);
  node(2, 10.0f, 0.0f, 0.0f);
  node(3, -10.0f, 0.0f, 0.0f);
  node(4, 0.0f, 0.0f, 10.0f);
  const std::int32_t big = pipe(1, 1.0f, 0.05f);
  beam(10, 1, 2, big);
  beam(11, 1, 3, big);
  const std::int32_t up = beam(12, 1, 4, big);
  std::int32_t status = 0;
  EXPECT_NEAR(length_of(up, status), 1.5f, 1.0e-4f);
  EXPECT_NEAR(length_of(up, status, -up), 0.8f, 1.0e-4f);
  EXPECT_EQ(status, 0);
}

TEST_F(SegmentLengthTest, ConeBehindASegment) {
  build(2.0f, true);
  std::int32_t found = 99, status = 9;
  float length = -1.0f;
  CONLEN(node_of(5), stub, found, length, status);
  EXPECT_EQ(found, cone);
  EXPECT_NEAR(length, 1.0f, 1.0e-4f);
  EXPECT_EQ(status, 0);
  // Seen from the cone at node 6 the next element is plain.
  CONLEN(node_of(6), cone, found, length, status);
  EXPECT_EQ(found, NONEPT());
  EXPECT_EQ(length, 0.0f);
  // A joint (three or more elements) has no cone behind it.
  CONLEN(joint, can, found, length, status);
  EXPECT_EQ(found, NONEPT());
}

TEST_F(SegmentLengthTest, SeamsMoveToTheRequiredLengthsAndTheConeFollows) {
  build(2.0f, true);
  std::int32_t status = -1;
  CHKNOD(joint, NONEPT(), 0.0f, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(near3(at(2), {0.55f, 0.0f, 0.0f}));
  EXPECT_TRUE(near3(at(5), {0.0f, 0.0f, 1.1f}));
  EXPECT_TRUE(near3(at(6), {0.0f, 0.0f, 2.1f}));  // the cone keeps its length 1.0
  EXPECT_TRUE(near3(at(3), {10.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(near3(at(4), {-10.0f, 0.0f, 0.0f}));
  EXPECT_EQ(ecc_count(), 0);
}

TEST_F(SegmentLengthTest, LengthWithinAHundredthOfTheToleranceIsLeftAlone) {
  struct Case {
    float can_end;
    float expected;
  };
  // Tolerance 0.1 / 100 = 0.001.
  for (const Case c : {Case{0.5509f, 0.5509f}, Case{0.5512f, 0.55f}, Case{3.0f, 0.55f}}) {
    SCOPED_TRACE(c.can_end);
    model_lines({});
    build(c.can_end);
    std::int32_t status = 0;
    CHKNOD(joint, NONEPT(), 0.0f, status);
    EXPECT_NEAR(at(2)[0], c.expected, 1.0e-5f) << at(2)[0];
  }
}

TEST_F(SegmentLengthTest, NodesWithFewerThanThreeElementsAndPlainElementsStay) {
  build(2.0f);
  std::int32_t status = 0;
  // Node 2, the can's seam, has two elements.
  CHKNOD(node_of(2), NONEPT(), 0.0f, status);
  EXPECT_TRUE(near3(at(3), {10.0f, 0.0f, 0.0f}));
  // A given element that is not a can, stub or cone is skipped.
  CHKNOD(joint, element_of(12), 1.0f, status);
  EXPECT_TRUE(near3(at(4), {-10.0f, 0.0f, 0.0f}));
  // A can without an aligned neighbour behind it cannot move its seam.
  CLRALI(can);
  CHKNOD(joint, can, 1.0f, status);
  EXPECT_TRUE(near3(at(2), {2.0f, 0.0f, 0.0f}));
}

TEST_F(SegmentLengthTest, GivenLengthWithAnOffsetAtTheJointRunsAlongTheOffsetLine) {
  build(1.0f);
  offset(can, 1, {0.0f, 0.3f, 0.0f});
  std::int32_t status = 0;
  CHKNOD(joint, can, 2.0f, status);
  EXPECT_TRUE(near3(at(2), {2.0f, 0.0f, 0.0f}));
  // The point 2.0 along the line from (0, 0.3, 0) to (10, 0, 0), less the
  // new seam position.
  const Vec seam_offset{-0.00089939f, 0.24002698f, 0.0f};
  EXPECT_TRUE(near3(offset_of(can, 1), {0.0f, 0.3f, 0.0f}));
  EXPECT_TRUE(near3(offset_of(can, 2), seam_offset, 1.0e-5f));
  EXPECT_TRUE(near3(offset_of(rest, 1), seam_offset, 1.0e-5f));
  EXPECT_TRUE(has_offset(rest, 2));
  EXPECT_TRUE(near3(offset_of(rest, 2), {0.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace blm
