// BOUNDARY and DELETE BOUNDARY-CONDITION.
#include "modelling/boundary/boundary_test_support.h"

namespace blm {
namespace {

using bnd_test::Codes;
using bnd_test::ConditionTest;

// Each test first calls model with the scripted answers and the node numbers, then prepares codes,
// transformations or loads, and only then runs the command. BOUND reads six codes, the coordinate
// system and the node selection in that order; DBOUND reads the selection alone.
class BoundaryTest : public ConditionTest {
 protected:
  static std::int32_t records() {
    std::int32_t n = 0;
    // Walks the records themselves and not the nodes, so a record that no node points to any more
    // would still be counted.
    for (std::int32_t p = GPTNXT(kTypeBoundary, 1); p != -1; p = GPTNXT(kTypeBoundary, p)) ++n;
    return n;
  }

  // Gives node N a prescribed node load (load type code 1) in load case LC:
  // a prescribed displacement, as LOAD makes it.
  void prescribed_load(std::int32_t n, std::int32_t lc) {
    // The first index is the load type code that has_prescribed_load compares with 1.
    const std::int32_t index[2] = {1, 1};
    std::int32_t load = -1, status = 0;
    NEWLOD(lc, 2, node(n), 2, index, 2, 12, load, status);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(status, 0);
    const std::int32_t ints[2] = {0, 1};
    const float reals[12] = {};
    PLODAR(load, 2, ints, 12, reals);
  }
};

TEST_F(BoundaryTest, FixedEverywhereMakesOneRecordPerNode) {
  // Nodes 1 and 2 are selected and NO ends the selection, so node 3 exists but must stay without a
  // record.
  model({"FIXED FIXED FIXED FIXED FIXED FIXED GLOBAL 1 2 NO"}, {1, 2, 3});
  BOUND();
  for (std::int32_t n : {1, 2}) {
    EXPECT_EQ(codes(n), (Codes{1, 1, 1, 1, 1, 1})) << n;
    EXPECT_EQ(transformation(n), -1);
    EXPECT_EQ(chain(n), -1);
  }
  EXPECT_EQ(boundary(3), -1);
  EXPECT_EQ(records(), 2);
}

TEST_F(BoundaryTest, IntegerCodesAreTheAlternativesAndOthersAreAskedAgain) {
  struct Case {
    std::vector<std::string> lines;
    Codes expected;
    std::int32_t refusals;
  };
  // In the third case TX and TY take 2 and 4, but 3 (dependent) may not be typed; TZ is asked
  // again and the next line fills TZ to RZ with 0 1 1 1. In the fourth, -1 and 5 are both refused
  // for TZ before FIXED is taken.
  const Case cases[] = {
      {{"1 1 1 0 0 0 GLOBAL 1 NO"}, {1, 1, 1, 0, 0, 0}, 0},
      {{"FIXED FIXED FIXED FREE FREE FREE GLOBAL 1 NO"}, {1, 1, 1, 0, 0, 0}, 0},
      {{"2 4 3", "0 1 1 1 GLOBAL 1 NO"}, {2, 4, 0, 1, 1, 1}, 1},
      {{"PRESCRIBED SUPER -1", "5", "FIXED FREE FREE FREE GLOBAL 1 NO"}, {2, 4, 1, 0, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    model(c.lines, {1});
    BOUND();
    EXPECT_EQ(codes(1), c.expected);
    EXPECT_EQ(lines_with("ILLEGAL FIXATION CODE"), c.refusals);
  }
}

// ask_codes carries the default from one freedom to the next. A name sets it to its own
// alternative, so the blank RZ after SUPER gives 4, while an integer sets it back to FREE whatever
// its code.
TEST_F(BoundaryTest, TheDefaultIsTheAlternativeChosenByNameBefore) {
  // Blank answers take the default: FIXED after FIXED, FREE after the
  // integer 1.
  model({"FIXED", "", "1", "", "SUPER", "", "GLOBAL 1 NO"}, {1});
  BOUND();
  EXPECT_EQ(codes(1), (Codes{1, 1, 1, 0, 4, 4}));
}

TEST_F(BoundaryTest, SixFreeCodesAreRefusedWithGlobalButTakenWithATransformation) {
  // GLOBAL with six free codes starts the whole question round again. TRANSFORMATION returns
  // before the free codes are counted, and an undefined number repeats only the number question,
  // so 5 follows 4 directly.
  model({"FREE FREE FREE FREE FREE FREE GLOBAL", "FREE FREE FREE FREE FREE FREE TRANSFORMATION 4",
         "5 1 2 NO"},
        {1, 2});
  const std::int32_t five = new_transformation(5);
  BOUND();
  EXPECT_EQ(lines_with("ALL DOF'S SPECIFIED AS FREE"), 1);
  EXPECT_EQ(lines_holding("UNDEFINED"),
            std::vector<std::string>{"   ** TRANSFORMATION      4 UNDEFINED"});
  for (std::int32_t n : {1, 2}) {
    // Six free codes still make a record when a transformation goes with them.
    EXPECT_NE(boundary(n), -1);
    EXPECT_EQ(codes(n), Codes{});
    EXPECT_EQ(transformation(n), five);
  }
}

TEST_F(BoundaryTest, TheCommandLogHoldsOnlyTheAcceptedCodes) {
  // After the refusal of six free codes the log must replay to the same
  // model: the six codes and GLOBAL leave it, only the new answers stay.
  model({"BOUNDARY FREE FREE FREE FREE FREE FREE GLOBAL", "FIXED FREE FREE 0 FREE FREE GLOBAL 1 NO",
         "EXIT"},
        {1});
  // The accepted 0 is logged as it was typed, not as FREE.
  EXPECT_EQ(run_loop(), "BOUNDARY FIXED FREE FREE 0 FREE FREE GLOBAL 1 NO");
  EXPECT_EQ(codes(1), (Codes{1, 0, 0, 0, 0, 0}));
}

// merge looks at the existing codes and not at the requested ones. For node 3 it has filled five
// freedoms before it meets the 3 at RZ, but BOUND takes over the merged codes only on success, so
// none of them reaches the record.
TEST_F(BoundaryTest, ExistingCodesOtherThanFreeRefuseTheNodeAndMinusOneStays) {
  model({"FREE FIXED FIXED FIXED FIXED FIXED GLOBAL ALL"}, {1, 2, 3});
  set_codes(1, {0, 0, 0, -1, -1, -1});  // a truss node
  set_codes(2, {1, 0, 0, 0, 0, 0});     // TX fixed: refused though TX is asked FREE
  set_codes(3, {0, 0, 0, 0, 0, 3});     // a dependent freedom
  BOUND();
  EXPECT_EQ(codes(1), (Codes{0, 1, 1, -1, -1, -1}));
  EXPECT_EQ(codes(2), (Codes{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(codes(3), (Codes{0, 0, 0, 0, 0, 3}));
  EXPECT_EQ(lines_holding("HAS BOUNDRY CONDITION"),
            (std::vector<std::string>{"   ** NODE      2 HAS BOUNDRY CONDITION",
                                      "   ** NODE      3 HAS BOUNDRY CONDITION"}));
}

TEST_F(BoundaryTest, ANodeMustHaveNoTransformationOrTheRequestedOne) {
  struct Case {
    std::string system;
    bool accepted;
  };
  const Case cases[] = {{"GLOBAL", false}, {"TRANSFORMATION 3", false}, {"TRANSFORMATION 2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    model({"FIXED FIXED FIXED FREE FREE FREE " + c.system + " 1 NO"}, {1});
    const std::int32_t t2 = new_transformation(2);
    new_transformation(3);
    PNODIP(node(1), 0, 3, t2);
    // Free and missing codes pass merge, which leaves the transformation alone to decide the
    // outcome.
    set_codes(1, {0, 0, 0, 0, 0, -1});
    BOUND();
    EXPECT_EQ(transformation(1), t2);
    EXPECT_EQ(codes(1), c.accepted ? (Codes{1, 1, 1, 0, 0, -1}) : (Codes{0, 0, 0, 0, 0, -1}));
    EXPECT_EQ(lines_with("NODE      1 HAS TRANSFORMATION ERROR"), c.accepted ? 0 : 1);
  }
}

// Refusals are listed singly up to five. Seven nodes give five lines and one line with the full
// total of 7, not the remaining 2; exactly five give no total.
TEST_F(BoundaryTest, MoreThanFiveRefusalsOfAKindAreCounted) {
  struct Case {
    std::initializer_list<std::int32_t> nodes;
    std::int32_t counted;
  };
  for (const Case& c : {Case{{1, 2, 3, 4, 5, 6, 7}, 1}, Case{{1, 2, 3, 4, 5}, 0}}) {
    model({"FIXED FIXED FIXED FIXED FIXED FIXED GLOBAL ALL"}, c.nodes);
    for (std::int32_t n : c.nodes) set_codes(n, {0, 0, 4, 0, 0, 0});
    BOUND();
    EXPECT_EQ(lines_with("HAS BOUNDRY CONDITION"), 5);
    EXPECT_EQ(lines_holding("NODES HAVE BOUNDRY CONDITION"),
              c.counted ? std::vector<std::string>{"   **    7 NODES HAVE BOUNDRY CONDITION"}
                        : std::vector<std::string>{});
  }
}

TEST_F(BoundaryTest, AnEmptyOrAbortedSelectionWritesNothing) {
  for (const char* selection : {"NO", ".."}) {
    SCOPED_TRACE(selection);
    model({std::string("FIXED FIXED FIXED FIXED FIXED FIXED GLOBAL ") + selection}, {1});
    BOUND();
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(lines_with("BOUNDRY"), 0);
  }
}

// The abort comes at TZ, when the first two codes are held only in a local array; nodes are not
// touched before all questions are answered.
TEST_F(BoundaryTest, AnAbortAtAQuestionWritesNothing) {
  model({"FIXED FIXED .."}, {1});
  BOUND();
  EXPECT_EQ(records(), 0);
}

// --- DELETE BOUNDARY-CONDITION -------------------------------------------------------

TEST_F(BoundaryTest, DeleteRemovesFixedPrescribedAndSuperCodes) {
  model({"ALL"}, {1, 2, 3});
  const std::int32_t t = new_transformation(1);
  // No code here asks for the record to be kept, so it is dropped whole. The prescribed code at RZ
  // is no obstacle because the node has no prescribed load.
  set_codes(1, {1, 1, 4, 4, 0, 2});
  PNODIP(node(1), 0, 3, t);
  // The dependent code at TY's rotation partner keeps the record, so TX is freed in place and the
  // transformation link is cleared separately.
  set_codes(2, {1, 0, 0, 3, 0, 0}, -1);  // also linearly dependent
  PNODIP(node(2), 0, 3, t);
  set_codes(3, {1, 1, 1, -1, -1, -1});   // truss node
  DBOUND();
  EXPECT_EQ(boundary(1), -1);
  EXPECT_EQ(transformation(1), -1);
  EXPECT_EQ(codes(2), (Codes{0, 0, 0, 3, 0, 0}));
  EXPECT_EQ(transformation(2), -1);
  EXPECT_EQ(codes(3), (Codes{0, 0, 0, -1, -1, -1}));
  EXPECT_EQ(records(), 2);
  EXPECT_EQ(lines_with("BOUNDRY"), 0);
}

// Codes 3 and 101 are kept and do not count as deleted, so nodes 1 and 2 are reported along with
// the five nodes that have no record: seven in total, five of them listed.
TEST_F(BoundaryTest, DeleteReportsNodesWithNothingToDelete) {
  model({"ALL"}, {1, 2, 3, 4, 5, 6, 7});
  set_codes(1, {0, 0, 0, 3, 0, 0});
  set_codes(2, {101, 0, 0, 0, 0, 0});
  DBOUND();
  EXPECT_EQ(codes(1), (Codes{0, 0, 0, 3, 0, 0}));
  EXPECT_EQ(codes(2), (Codes{101, 0, 0, 0, 0, 0}));
  EXPECT_EQ(lines_with("HAS NO BOUNDRY CONDITION WHICH MAY BE DELETED"), 5);
  EXPECT_EQ(lines_holding("NODES HAVE NO BOUNDRY CONDITION WHICH MAY BE DELETED"),
            std::vector<std::string>{"   **    7 NODES HAVE NO BOUNDRY CONDITION WHICH MAY BE DELETED"});
}

TEST_F(BoundaryTest, DeleteKeepsAPrescribedCodeThatAPrescribedLoadNeeds) {
  model({"ALL"}, {1, 2});
  set_codes(1, {2, 1, 1, 0, 0, 0});
  set_codes(2, {2, 0, 0, 0, 0, 0});
  // Load case 7 is arbitrary: the search goes through every load head of the node.
  prescribed_load(1, 7);
  DBOUND();
  // The refusal covers the whole node, so the fixed codes at TY and TZ stay too; DBOUND had freed
  // them only in its own copy.
  EXPECT_EQ(codes(1), (Codes{2, 1, 1, 0, 0, 0}));
  EXPECT_EQ(boundary(2), -1);
  EXPECT_EQ(lines_holding("HAS PRESCRIBED LOAD"),
            std::vector<std::string>{"   ** NODE      1 HAS PRESCRIBED LOAD"});
}

TEST_F(BoundaryTest, DeleteStopsOnACodeNoCommandWrites) {
  model({"ALL"}, {1});
  set_codes(1, {1, 0, 5, 0, 0, 0});
  // MSGSYS ends the process, so the command runs in a child process. The expected text is matched
  // against standard error, which is why the output is sent there first.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        DBOUND();
      },
      ::testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: DBOUND");
}

}  // namespace
}  // namespace blm
