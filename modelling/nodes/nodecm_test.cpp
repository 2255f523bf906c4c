// NODE and CHANGE NODE by number, GROUP, LINE and INTERSECTION, run through
// the command loop.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/numbering.h"
#include "modelling/nodes/node_test_support.h"

namespace blm {
namespace {

using node_test::NodeTest;
using Point = std::array<float, 3>;

// These tests drive NODECM, where one answer line is one node, and then check the model, the
// command state, the messages and the log against each other.
class SingleNodeTest : public NodeTest {};

TEST_F(SingleNodeTest, NodesOneAfterAnotherTakeTheLastCoordinatesAsDefaults) {
  // The two empty fields of "2 5,," take y and z from state.last_node, which node 1 left at 0, so
  // node 2 lands at (5,0,0).
  run({"NODE 1 0 0 0", "2 5,,", "3 5 0 0", "END", "END", "EXIT"});
  EXPECT_EQ(at(1), (Point{0, 0, 0}));
  EXPECT_EQ(at(2), (Point{5, 0, 0}));
  EXPECT_EQ(at(3), (Point{5, 0, 0}));  // a coincident node is accepted
  EXPECT_EQ(command_state().next_node, 4);
  EXPECT_EQ(command_state().last_node[0], 5.0f);
  EXPECT_EQ(journal(), (std::vector<std::string>{" NODE 1 0.0 0.0 0.0", " 2 5.0 0.0 0.0",
                                                " 3 5.0 0.0 0.0", " END", " END"}));
}

TEST_F(SingleNodeTest, RefusedNumbersAreAskedAgain) {
  // 10 exists; 0 is out of range.
  run({"NODE 10", "0", "11 1 2 3", "END", "END", "EXIT"},
      [] { node(10, 0, 0, 0); });
  EXPECT_TRUE(said("NODE     10 ALREADY DEFINED"));
  EXPECT_TRUE(said("NODE      0 IS OUTSIDE LEGAL RANGE"));
  EXPECT_EQ(at(11), (Point{1, 2, 3}));
  // The count is node 10 from the setup plus node 11, so neither refused number left a node
  // behind.
  EXPECT_EQ(node_count(), 2);
}

TEST_F(SingleNodeTest, DefaultNumberAfterANodeBeforeATakenOne) {
  // After node 5 the next free number is 6, which names node 6: taking the
  // default is refused.
  run({"NODE 5 0 0 0", "", "7 1 1 1", "END", "END", "EXIT"}, [] {
    // Node 5 is accepted, so the candidate default is 5 + 1 = 6. NDFREE finds 6 in use and NODECM
    // falls back to state.next_node, which stands at 6 as well, so the empty answer meets the
    // existing node.
    node(6, 0, 0, 0);
    keep_next_numbers();
    command_state().next_node = 1;
  });
  EXPECT_TRUE(said("NODE      6 ALREADY DEFINED"));
  EXPECT_EQ(at(7), (Point{1, 1, 1}));
}

TEST_F(SingleNodeTest, AutomaticNumberingLogsTheNumberBeforeTheXValue) {
  // With automatic numbering on, the first value after NODE is an X coordinate and not a node
  // number. 12.5 becomes x, and the number 21 comes from next_node.
  run({"NODE 12.5 3 4", "END", "END", "EXIT"}, [] {
    SETAUT(1);
    keep_next_numbers();
    command_state().next_node = 21;
  });
  EXPECT_EQ(at(21), (Point{12.5f, 3, 4}));
  const std::vector<std::string> logged = journal();
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged[0], " NODE 21 12.5 3.0 4.0");
}

TEST_F(SingleNodeTest, ChangeNodeMovesAnExistingNode) {
  // CHNDNO refuses 7 because CHANGE needs an existing node. For node 3, NODECM loads the node's
  // own coordinates into last_node before asking, so the empty fields keep it at (1,2,3) instead
  // of using an earlier node's values.
  run({"CHANGE NODE 7", "3,,,", "40 1 1 1", "END", "EXIT"}, [] {
    node(3, 1, 2, 3);
    node(40, 0, 0, 0);
    keep_next_numbers();
    command_state().next_node = 30;
  });
  EXPECT_TRUE(said("NODE      7 UNDEFINED"));
  EXPECT_EQ(at(3), (Point{1, 2, 3}));
  EXPECT_EQ(at(40), (Point{1, 1, 1}));
  // Moving a node also books its number: 40 lifts the next free number from 30 to 41.
  EXPECT_EQ(command_state().next_node, 41);
  EXPECT_EQ(node_count(), 2);
}

// --- GROUP -------------------------------------------------------------------------

class NodeGroupTest : public NodeTest {};

TEST_F(NodeGroupTest, RefusedGroups) {
  struct Case {
    std::string group;
    const char* message;
  };
  // In order: first and last are equal; 49 - 40 = 9 is no multiple of the step 4; 20, 22, 24 runs
  // into existing node 22; reference 99 is neither in the model nor an earlier member of the
  // group; and a delta of length 0.05 does not exceed the coordinate tolerance.
  const Case cases[] = {
      {"5 5 1", "ERROR IN GROUP DEFINITION"},
      {"40 49 4", "ERROR IN GROUP DEFINITION"},
      {"20 24 2", "NODE     22 ALREADY DEFINED"},
      {"30 31 1 99 1", "REFERENCE NODE     99 UNDEFINED"},
      {"30 31 1 1 0 0 0 0.05", "DELTA VECTOR IS SHORTER THAN COORDINATE TOLERANCE"},
  };
  for (const Case& c : cases) {
    run({"NODE GROUP " + c.group, "END", "END", "EXIT"}, [] {
      node(1, 0, 0, 0);
      node(22, 0, 0, 0);
    });
    EXPECT_TRUE(said(c.message)) << c.group;
    // NODGRP creates nodes only after the last question is answered, so a refused group must leave
    // just the two nodes of the setup.
    EXPECT_EQ(node_count(), 2) << c.group;
  }
}

TEST_F(NodeGroupTest, AGroupMayCopyItself) {
  // Node 11 copies node 10, node 12 copies node 11, and so on, each 1 further along x. References
  // 11 to 14 do not exist when the question is answered; they pass because each is made before the
  // node that needs it.
  run({"NODE GROUP 11 15 1 10 1 1 0 0", "END", "END", "EXIT"}, [] { node(10, 0, 0, 0); });
  for (std::int32_t n = 11; n <= 15; ++n) EXPECT_EQ(at(n), (Point{static_cast<float>(n - 10), 0, 0}));
  EXPECT_EQ(command_state().next_node, 16);
}

TEST_F(NodeGroupTest, ReferenceStepZeroCopiesOneNode) {
  // The reference number is 1 + i * 0, so 2, 4 and 6 all become (1,2,3) + (0,0,5) = (1,2,8).
  run({"NODE GROUP 2 6 2 1 0 0 0 5", "END", "END", "EXIT"}, [] { node(1, 1, 2, 3); });
  for (std::int32_t n : {2, 4, 6}) EXPECT_EQ(at(n), (Point{1, 2, 8}));
}

TEST_F(NodeGroupTest, ChangeGroupMovesNodesToReferencePlusDelta) {
  // The reference step -1 runs backwards: node 2 takes node 5 at x = 9 and node 3 takes node 4 at
  // x = 7, both with 1 added to y.
  run({"CHANGE NODE GROUP 2 3 1 5 -1 0 1 0", "EXIT"}, [] {
    node(2, 0, 0, 0);
    node(3, 0, 0, 0);
    node(4, 7, 0, 0);
    node(5, 9, 0, 0);
  });
  EXPECT_EQ(at(2), (Point{9, 1, 0}));
  EXPECT_EQ(at(3), (Point{7, 1, 0}));
  EXPECT_EQ(node_count(), 4);
}

// --- LINE --------------------------------------------------------------------------

class NodeLineTest : public NodeTest {
 protected:
  // Nodes 1 at the origin and 2 at (10, 0, 0).
  static void two_ends() {
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
  }
};

TEST_F(NodeLineTest, MiddleNodeAndTheDivisionLimit) {
  // 501 divisions are refused and only that question is repeated, so the next line starts with the
  // new count. Two divisions give a single new node, 50, halfway.
  run({"NODE LINE 1 2 501", "2 50 EVEN", "END", "END", "EXIT"}, two_ends);
  EXPECT_TRUE(said("NO. OF DIVISIONS MIN 2, MAX 500"));
  EXPECT_EQ(at(50), (Point{5, 0, 0}));
}

TEST_F(NodeLineTest, SpacingsAndEven) {
  // Spacings 1 and 2 leave 7 of the length 10, which EVEN shares over the last two divisions as
  // 3.5 each. The running sums 1, 3 and 6.5 are the x values of nodes 100, 110 and 120.
  run({"NODE LINE 1 2 4 STEP 100 10 1 2 EVEN", "END", "END", "EXIT"}, two_ends);
  EXPECT_EQ(at(100), (Point{1, 0, 0}));
  EXPECT_EQ(at(110), (Point{3, 0, 0}));
  EXPECT_EQ(at(120), (Point{6.5f, 0, 0}));
  EXPECT_EQ(command_state().next_node, 121);
}

TEST_F(NodeLineTest, StepSeriesMeetingANodeIsAskedAgain) {
  // The series 100, 110, 120 fails on its last member and is refused as a whole. Its replacement
  // is 200, 210, 220.
  run({"NODE LINE 1 2 4 STEP 100 10", "200 10 EVEN", "END", "END", "EXIT"}, [] {
    two_ends();
    node(120, 5, 5, 5);
  });
  EXPECT_TRUE(said("NODE    120 ALREADY DEFINED"));
  EXPECT_EQ(at(200), (Point{2.5f, 0, 0}));
  EXPECT_EQ(at(220), (Point{7.5f, 0, 0}));
}

TEST_F(NodeLineTest, ExplicitNumbersMustDiffer) {
  // The second 7 is refused although node 7 is not yet in the model, so a list is also checked
  // against the numbers already given in it.
  run({"NODE LINE 1 2 3 7 7", "8 EVEN", "END", "END", "EXIT"}, two_ends);
  EXPECT_TRUE(said("NODE      7 ALREADY DEFINED"));
  EXPECT_NEAR(at(7)[0], 10.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(at(8)[0], 20.0f / 3.0f, 1e-5f);
}

TEST_F(NodeLineTest, AutoTakesTheNextFreeNumbers) {
  // Four divisions need three nodes. Starting at 3, the numbering steps over existing node 4 and
  // gives 3, 5 and 6.
  run({"NODE LINE 1 2 4 AUTO EVEN", "END", "END", "EXIT"}, [] {
    two_ends();
    node(4, 0, 9, 0);
    keep_next_numbers();
    command_state().next_node = 3;
  });
  EXPECT_EQ(at(3), (Point{2.5f, 0, 0}));
  EXPECT_EQ(at(5), (Point{5, 0, 0}));
  EXPECT_EQ(at(6), (Point{7.5f, 0, 0}));
}

TEST_F(NodeLineTest, EndNodesMustMakeALine) {
  // Node 3 lies only 0.05 from node 1, within the coordinate tolerance, so different numbers alone
  // do not make a line. The third try has 2 divisions and puts node 9 at the middle.
  run({"NODE LINE 1 1", "1 3", "1 2 2 9 EVEN", "END", "END", "EXIT"}, [] {
    two_ends();
    node(3, 0.05f, 0, 0);
  });
  EXPECT_TRUE(said("NO LINE. FIRST AND LAST NODE NO. EQUAL"));
  EXPECT_TRUE(said("LINE HAS ZERO LENGTH"));
  EXPECT_EQ(at(9), (Point{5, 0, 0}));
}

TEST_F(NodeLineTest, ChangeLineOffersOnlyStepAndMovesNodes) {
  // NODLIN cuts the alternatives to STEP for CHANGE, so AUTO is refused and the numbering is asked
  // again.
  run({"CHANGE NODE LINE 1 2 3 AUTO", "STEP 5 1 EVEN", "EXIT"}, [] {
    two_ends();
    node(5, 0, 7, 0);
    node(6, 0, 8, 0);
  });
  EXPECT_TRUE(said("ILLEGAL ALTERNATIVE"));
  EXPECT_NEAR(at(5)[0], 10.0f / 3.0f, 1e-5f);
  EXPECT_EQ(at(5)[1], 0.0f);
  EXPECT_NEAR(at(6)[0], 20.0f / 3.0f, 1e-5f);
  EXPECT_EQ(node_count(), 4);
}

// --- INTERSECTION --------------------------------------------------------------------

class IntersectionTest : public NodeTest {
 protected:
  // Line 1 from 1 (0,0,0) to 2 (10,10,0); nodes 3 (10,0,0), 4 (0,10,0);
  // 5 (10,0,Z) and 6 (0,10,Z) at height Z; 7 (20,20,0) on line 1's
  // extension; 8 (20, 0, 0).
  static void lines(float z) {
    node(1, 0, 0, 0);
    node(2, 10, 10, 0);
    node(3, 10, 0, 0);
    node(4, 0, 10, 0);
    node(5, 10, 0, z);
    node(6, 0, 10, z);
    node(7, 20, 10, 0);
    node(8, 20, 0, 0);
  }
};

TEST_F(IntersectionTest, CrossingLinesGiveANodeWhereTheyMeet) {
  struct Case {
    std::string line2;
    float z;
    Point at;
  };
  const Case cases[] = {
      {"3 4", 0.0f, {5, 5, 0}},
      {"8 3", 0.0f, {0, 0, 0}},        // only on line 2's extension
      {"5 6", 0.05f, {5, 5, 0}},       // skew, nearer than the tolerance
  };
  for (const Case& c : cases) {
    run({"NODE INTERSECTION 1 2 " + c.line2 + " 50", "END", "END", "EXIT"},
        [&c] { lines(c.z); });
    EXPECT_EQ(at(50), c.at) << c.line2;
  }
}

TEST_F(IntersectionTest, LinesThatDoNotMeet) {
  // Skew 0.2 apart, parallel, and one line given by the same node twice.
  run({"NODE INTERSECTION 1 2 5 6", "1 2 3 7", "1 1 3 4", "1 2 3 4 50", "END", "END", "EXIT"},
      [] { lines(0.2f); });
  EXPECT_EQ(times_said("NO INTERSECTION"), 3);
  EXPECT_EQ(at(50), (Point{5, 5, 0}));
}

TEST_F(IntersectionTest, AutomaticNumbersSkipNumbersInUse) {
  // The second pair meets at (10,0,0), where node 3 already stands; a new node on the same spot is
  // accepted.
  run({"NODE INTERSECTION 1 2 3 4", "1 3 2 3", "END", "END", "EXIT"}, [] {
    lines(0.0f);
    node(12, 5, 5, 5);
    node(13, 5, 5, 5);
    SETAUT(1);
    keep_next_numbers();
    command_state().next_node = 11;
  });
  EXPECT_EQ(at(11), (Point{5, 5, 0}));
  EXPECT_EQ(at(14), (Point{10, 0, 0}));  // 12 and 13 are taken
  const std::vector<std::string> logged = journal();
  ASSERT_GE(logged.size(), 2u);
  EXPECT_EQ(logged[0], " NODE INTERSECTION 1 2 3 4 11");
  EXPECT_EQ(logged[1], " 1 3 2 3 14");
}

TEST_F(IntersectionTest, ChangeIntersectionAsksTheNodeToMove) {
  run({"CHANGE NODE INTERSECTION 1 2 3 4 77", "8", "END", "EXIT"}, [] {
    lines(0.0f);
    // Automatic numbering applies to new nodes only. With it on, CHANGE must still ask which node
    // to move.
    SETAUT(1);
  });
  EXPECT_TRUE(said("NODE     77 UNDEFINED"));
  EXPECT_EQ(at(8), (Point{5, 5, 0}));
  EXPECT_EQ(node_count(), 8);
}

}  // namespace
}  // namespace blm
