// CHANGE NODE TRANSLATE and ROTATE, TRANSFORMATION, NODE RELATIVE and NODE
// EXTRAPOLATION, run through the command loop.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/numbering.h"
#include "modelling/elements/alignment.h"
#include "modelling/nodes/node_test_support.h"

namespace blm {
namespace {

using node_test::NodeTest;
using Point = std::array<float, 3>;
using Values = std::array<float, 12>;

// The twelve values of transformation NUMBER (all zero when there is none).
Values transformation(std::int32_t number) {
  // The first nine values are the axes e1, e2 and e3, three components each; the last three are
  // zero throughout these tests. A missing transformation fails the check and returns zeros, so
  // the caller's comparison still runs.
  Values values{};
  std::int32_t pointer = NONEPT();
  GIPTRN(number, pointer);
  EXPECT_NE(pointer, NONEPT()) << "transformation " << number;
  if (pointer != NONEPT()) GTRNP(pointer, number, values);
  return values;
}

// The axes are computed by scaling to unit length, so they are compared within 1e-6, and a failure
// names the value that is off.
void expect_near(const Values& actual, const Values& expected) {
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << "value " << i;
}

void give_transformation(std::int32_t number, const Values& values) {
  std::int32_t pointer = NONEPT();
  std::int32_t status = 0;
  NEWTRN(number, values, pointer, status);
  ASSERT_EQ(status, 0);
}

// --- CHANGE NODE TRANSLATE and ROTATE ------------------------------------------------

class MoveTest : public NodeTest {
 protected:
  // Static, so that it can be passed to run as the function that fills the model before the
  // commands are read.
  static void three_nodes() {
    node(1, 1, 0, 0);
    node(2, 0, 1, 0);
    node(3, 4, 5, 6);
  }
};

TEST_F(MoveTest, TranslateMovesTheSelectedNodesOnly) {
  // The zero vector is refused and the question comes again, so the second line begins with the
  // vector 1 2 3 and only then names nodes 1 and 2. Node 1 goes from (1, 0, 0) to (2, 2, 3); the 3
  // in the line is a component, which is why node 3 stays.
  run({"CHANGE NODE TRANSLATE 0 0 0", "1 2 3 1 2 NO", "EXIT"}, three_nodes);
  EXPECT_TRUE(said("DELTA VECTOR IS SHORTER THAN COORDINATE TOLERANCE"));
  EXPECT_EQ(at(1), (Point{2, 2, 3}));
  EXPECT_EQ(at(2), (Point{1, 3, 3}));
  EXPECT_EQ(at(3), (Point{4, 5, 6}));
}

TEST_F(MoveTest, RotateByTheAxesOfATransformation) {
  // e1 = (0,1,0), e2 = (-1,0,0), e3 = (0,0,1); transformation 5 is unknown.
  run({"CHANGE NODE ROTATE 5", "4 1 2 NO", "EXIT"}, [] {
    three_nodes();
    give_transformation(4, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0});
  });
  EXPECT_TRUE(said("WARNING: ONLY COORDINATES WILL BE TRANSFORMED"));
  EXPECT_TRUE(said("B.C. AND LOADS WILL NOT BE TRANSFORMED"));
  EXPECT_TRUE(said("TRANSFORMATION      5 UNDEFINED"));
  // Each new coordinate is the old position projected on one axis. For (1, 0, 0) the products with
  // e1, e2 and e3 are 0, -1 and 0; for (0, 1, 0) they are 1, 0 and 0.
  EXPECT_EQ(at(1), (Point{0, -1, 0}));
  EXPECT_EQ(at(2), (Point{1, 0, 0}));
  EXPECT_EQ(at(3), (Point{4, 5, 6}));
}

TEST_F(MoveTest, RotateByTheGlobalAxesLeavesTheNodes) {
  // With unit axes every projection returns the coordinate itself, so even ALL must leave the
  // nodes exactly where they were.
  run({"CHANGE NODE ROTATE 4 ALL NO", "EXIT"}, [] {
    three_nodes();
    give_transformation(4, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  });
  EXPECT_EQ(at(1), (Point{1, 0, 0}));
  EXPECT_EQ(at(3), (Point{4, 5, 6}));
}

TEST_F(MoveTest, AMoveKeepsAlignedBeamsStraight) {
  // Beams 1-2 and 2-3 aligned at node 2; moving node 3 sideways brings node
  // 2 back onto the line through 1 and 3.
  run({"CHANGE NODE TRANSLATE 0 10 0 3 NO", "EXIT"}, [] {
    const std::int32_t a = node(1, 0, 0, 0);
    const std::int32_t b = node(2, 10, 0, 0);
    const std::int32_t c = node(3, 20, 0, 0);
    const std::int32_t e1 = element(15, 1, a, b);
    const std::int32_t e2 = element(15, 2, b, c);
    // The alignment has to exist before the move, since it is what pulls node 2 along. With node 3
    // at (20, 10, 0) the line from node 1 passes (10, 5, 0), hence the expected y of 5 although
    // node 2 was never selected.
    CMDALI(e1, e2, 1);
  });
  EXPECT_EQ(at(3), (Point{20, 10, 0}));
  EXPECT_NEAR(at(2)[1], 5.0f, 1e-4f);
}

// --- TRANSFORMATION ---------------------------------------------------------------------

class TransformationTest : public NodeTest {};

TEST_F(TransformationTest, AxesFromTheTwoDeltas) {
  struct Case {
    std::string deltas;
    Values values;
  };
  // e1 is the first delta at unit length, e3 the part of the second delta at right angles to e1,
  // also at unit length, and e2 the cross product e3 x e1. In the third case (1, 1, 0) loses its
  // part along x and leaves e3 = (0, 1, 0), so the result equals the first case. In the fourth the
  // lengths 2 and 3 drop out but the sign stays: e3 = (0, 0, -1) and e2 = (0, -1, 0).
  const Case cases[] = {
      {"1 0 0 0 1 0", {1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0}},
      {"0 1 0 0 0 1", {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"1 0 0 1 1 0", {1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0}},  // g need not be at right angles
      {"2 0 0 0 0 -3", {1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    run({"TRANSFORMATION 5 " + c.deltas, "END", "EXIT"});
    SCOPED_TRACE(c.deltas);
    expect_near(transformation(5), c.values);
    EXPECT_EQ(command_state().next_transformation, 6);
  }
}

TEST_F(TransformationTest, RefusedNumbersAndVectors) {
  // 0 is out of range, 3 exists; a zero delta and a guiding delta parallel
  // to the second point delta define no plane.
  run({"TRANSFORMATION 0", "3", "4 0 0 0 0 1 0", "1 1 0 -2 -2 0", "1 0 0 0 1 0", "", "END",
       "EXIT"},
      [] {
        give_transformation(3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
        // The default starts at 1, so the /5/ expected below can only come from the definition of
        // number 4.
        command_state().next_transformation = 1;
      });
  EXPECT_TRUE(said("TRANSFORMATION      0 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("TRANSFORMATION      3 ALREADY DEFINED"));
  // One message for the zero delta and one for the parallel pair. Number 4 is kept through both
  // refusals; only the six components are asked for again.
  EXPECT_EQ(times_said("NO PLANE DEFINED"), 2);
  expect_near(transformation(4), {1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0});
  // The default of the next definition: one above the last one defined.
  EXPECT_TRUE(said("TRANSFORMATION NUMBER? /5/"));
  EXPECT_TRUE(said("SECOND POINT DELTA X?"));
}

TEST_F(TransformationTest, ChangeRewritesAnExistingTransformation) {
  run({"CHANGE TRANSFORMATION 9", "3 0 1 0 0 0 1", "END", "EXIT"},
      [] { give_transformation(3, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}); });
  EXPECT_TRUE(said("TRANSFORMATION      9 UNDEFINED"));
  // The new deltas are y and z, which give e2 = z x y = (-1, 0, 0). The count of 1 below proves
  // that the values were replaced in place and no second transformation was added.
  expect_near(transformation(3), {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0});
  std::int32_t count = 0;
  NUMTRN(count);
  EXPECT_EQ(count, 1);
}

TEST_F(TransformationTest, StatusAfterTheCommand) {
  begin({"2 1 0 0 0 1 0", "END"});
  std::int32_t mode = 0;
  std::int32_t status = 0;
  command_state().next_transformation = 2;
  // Called directly instead of through the command loop, because only then can the status be seen:
  // -1 once END has closed the command.
  TRANCM(mode, status);
  EXPECT_EQ(status, -1);
  expect_near(transformation(2), {1, 0, 0, 0, 0, -1, 0, 1, 0, 0, 0, 0});
}

// --- NODE RELATIVE ---------------------------------------------------------------------

class RelativeTest : public NodeTest {};

TEST_F(RelativeTest, NodesAtOffsetsFromReferenceNodes) {
  // Each item is a reference node, three offsets and the new number: (1, 2, 3) + (10, 0, -3) gives
  // (11, 2, 0) for node 20. The empty fields of the second item count as zero offsets and do not
  // repeat the previous ones.
  run({"NODE RELATIVE 9", "5 10 0 -3 20", "5,,,,21", "END", "END", "EXIT"},
      [] { node(5, 1, 2, 3); });
  EXPECT_TRUE(said("NODE      9 UNDEFINED"));
  EXPECT_EQ(at(20), (Point{11, 2, 0}));
  EXPECT_EQ(at(21), (Point{1, 2, 3}));  // on top of node 5
  EXPECT_EQ(command_state().next_node, 22);
}

TEST_F(RelativeTest, AutomaticNumberingTakesTheNextFreeNumber) {
  run({"NODE RELATIVE 5 1 1 1", "END", "END", "EXIT"}, [] {
    node(5, 1, 2, 3);
    node(6, 0, 0, 0);
    SETAUT(1);
    keep_next_numbers();
    // The next number is set to 6 on purpose although node 6 exists, so the command has to step on
    // to 7. The new node is (1, 2, 3) + (1, 1, 1).
    command_state().next_node = 6;
  });
  EXPECT_EQ(at(7), (Point{2, 3, 4}));
}

// --- NODE EXTRAPOLATION ------------------------------------------------------------------

class ExtrapolationTest : public NodeTest {
 protected:
  // Nodes 1 (0,0,0), 2 (10,0,0), 3 (0,0,-10), 4 (0,0,10).
  static void lines() {
    // Nodes 1 and 2 give a line along x at z = 0, nodes 3 and 4 one along z that passes through
    // node 1, so the expected points can be read off directly.
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    node(3, 0, 0, -10);
    node(4, 0, 0, 10);
  }
};

TEST_F(ExtrapolationTest, DistanceBeyondTheSecondNode) {
  // The second DISTANCE takes the first one's answer as its default.
  run({"NODE EXTRAPOLATION 1 2 DISTANCE 5 10", "1 2 DISTANCE", "", "11", "2 1 DISTANCE -5 12", "END",
       "END", "EXIT"},
      lines);
  EXPECT_EQ(at(10), (Point{15, 0, 0}));
  EXPECT_EQ(at(11), (Point{15, 0, 0}));
  // The distance counts from the second node named, here node 1, in the direction from first to
  // second. That direction is -x, so -5 leads back towards node 2, to x = 5.
  EXPECT_EQ(at(12), (Point{5, 0, 0}));
  EXPECT_TRUE(said("DISTANCE FROM NODE        2? /5.0/"));
}

TEST_F(ExtrapolationTest, WhereTheLineMeetsACoordinatePlane) {
  struct Case {
    std::string item;
    Point at;
  };
  // The number after the plane is its offset along the third axis: XY at 30 means z = 30. The
  // crossing may lie outside the two nodes, but a line lying in the plane has no single crossing
  // point and makes no node.
  const Case cases[] = {
      {"3 4 XY-PLANE-INTERSECTION 30", {0, 0, 30}},  // beyond the nodes
      {"1 2 YZ-PLANE-INTERSECTION -2", {-2, 0, 0}},
      {"1 4 ZX-PLANE-INTERSECTION 0", {0, 0, 0}},    // the line lies in it
  };
  for (const Case& c : cases) {
    run({"NODE EXTRAPOLATION " + c.item + " 20", "END", "END", "EXIT"}, lines);
    SCOPED_TRACE(c.item);
    if (c.item.find("ZX") != std::string::npos) {
      EXPECT_TRUE(said("NO INTERSECTION"));
      EXPECT_EQ(node_of(20), NONEPT());
    } else {
      EXPECT_EQ(at(20), c.at);
    }
  }
}

TEST_F(ExtrapolationTest, AHorizontalLineMissesTheXyPlane) {
  // The line from 1 to 2 stays at z = 0: it never reaches z = 3 and lies wholly in z = 0, and both
  // count as no intersection. The third item shows that the command carries on, adding one node to
  // the four.
  run({"NODE EXTRAPOLATION 1 2 XY-PLANE-INTERSECTION 3", "1 2 XY-PLANE-INTERSECTION 0",
       "3 4 XY-PLANE-INTERSECTION 1 20", "END", "END", "EXIT"},
      lines);
  EXPECT_EQ(times_said("NO INTERSECTION"), 2);
  EXPECT_EQ(at(20), (Point{0, 0, 1}));
  EXPECT_EQ(node_count(), 5);
}

TEST_F(ExtrapolationTest, RefusedLinesAndNumbers) {
  // A bad node number brings back only the question for the number: after 0 and 2 are refused, 30
  // still uses nodes 1 and 2 and the distance 1, which gives x = 10 + 1 = 11.
  run({"NODE EXTRAPOLATION 9", "1 1", "1 2 DISTANCE 1 0", "2", "30", "END", "END", "EXIT"}, lines);
  EXPECT_TRUE(said("NODE      9 UNDEFINED"));
  EXPECT_TRUE(said("NODE ALREADY SELECTED"));
  EXPECT_TRUE(said("NODE      0 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("NODE      2 ALREADY DEFINED"));
  EXPECT_EQ(at(30), (Point{11, 0, 0}));
}

TEST_F(ExtrapolationTest, AutomaticNumbersSkipNumbersInUse) {
  run({"NODE EXTRAPOLATION 1 2 DISTANCE 1", "1 2 DISTANCE 2", "END", "END", "EXIT"}, [] {
    lines();
    node(8, 9, 9, 9);
    SETAUT(1);
    keep_next_numbers();
    command_state().next_node = 7;
  });
  EXPECT_EQ(at(7), (Point{11, 0, 0}));
  EXPECT_EQ(at(9), (Point{12, 0, 0}));
  const std::vector<std::string> logged = journal();
  ASSERT_GE(logged.size(), 2u);
  // The numbers chosen by the program, 7 and then 9 because 8 is taken, stand in the log as if
  // typed. The second entry has no command words because it is a further item of the same command.
  EXPECT_EQ(logged[0], " NODE EXTRAPOLATION 1 2 DISTANCE 1.0 7");
  EXPECT_EQ(logged[1], " 1 2 DISTANCE 2.0 9");
}

}  // namespace
}  // namespace blm
