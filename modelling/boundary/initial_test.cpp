// INITIAL-CONDITION, CHANGE INITIAL-CONDITION and DELETE INITIAL-CONDITION.
#include "modelling/boundary/boundary_test_support.h"

namespace blm {
namespace {

using bnd_test::ConditionTest;
using bnd_test::Six;

// Runs the three initial-condition commands against scripted answers and checks the resulting
// records and messages. A test gives model() its answer lines and node numbers, then calls define,
// change or DINICO. The calls draw on one shared script, so their order must match the lines, and
// an "END" at the number question finishes one INICCM call. Results are read back through the node
// attributes, by counting records and from the window lines.
constexpr std::int32_t kDisplacement = 135;
// These are node attribute codes, not the kinds 1 and 2 that the records themselves hold.
constexpr std::int32_t kVelocity = 136;

class InitialTest : public ConditionTest {
 protected:
  // INICCM takes the number by reference, so after the call a test sees the last number entered,
  // even if no record was made with it.
  void define(std::int32_t& number) {
    std::int32_t mode = 0;
    INICCM(mode, number, status_);
  }
  void change(std::int32_t& number) {
    std::int32_t mode = 1;
    INICCM(mode, number, status_);
  }

  struct Record {
    std::int32_t number = 0;
    std::int32_t kind = 0;
    Six values{};
  };
  // The node's condition behind attribute CODE (number -1 when none).
  Record condition(std::int32_t n, std::int32_t code) {
    Record r;
    const std::int32_t p = attribute(n, code);
    if (p == -1) {
      r.number = -1;
      return r;
    }
    GICOP(p, r.number, r.kind, r.values);
    return r;
  }

  // Counts by record type instead of through the nodes, so a record left behind after its node
  // link was cleared would still show up.
  static std::int32_t records() {
    std::int32_t n = 0;
    for (std::int32_t p = GPTNXT(kTypeInitialCondition, 1); p != -1;
         p = GPTNXT(kTypeInitialCondition, p))
      ++n;
    return n;
  }

  // Starts at a value INICCM does not leave behind when it ends at once, so a 0 proves that the
  // call set it.
  std::int32_t status_ = 99;
};

TEST_F(InitialTest, EveryCallWarnsFirstThatTheFeatureIsLimited) {
  model({"END", "END"}, {1});
  std::int32_t number = 1;
  define(number);
  change(number);
  EXPECT_EQ(lines_with("WARNING: THE INITIAL CONDITION FEATURE IS VERY LIMITED"), 2);
  EXPECT_EQ(lines_with("EACH NODE MAY ONLY HAVE 1 DISPL. AND 1 VEL. DEFINED"), 2);
  EXPECT_EQ(window().front(), "    * WARNING: THE INITIAL CONDITION FEATURE IS VERY LIMITED");
  EXPECT_EQ(status_, 0);
}

TEST_F(InitialTest, OneRecordPerNodeAndOneOfEachKind) {
  model({"3 1 2 NO DISPLACEMENT 0.1 0 0 0 0 0.2", "4 1 NO VELOCITY 0 1 0 0 0 0",
         "5 1 NO DISPLACEMENT 9 9 9 9 9 9", "END"},
        {1, 2});
  std::int32_t number = 1;
  define(number);
  EXPECT_EQ(number, 5);
  // The last item sets status 1 in the node selection. Its only node is refused, so no NEWICO call
  // follows to put the status back to 0.
  EXPECT_EQ(status_, 1);

  const Record d1 = condition(1, kDisplacement);
  EXPECT_EQ(d1.number, 3);
  EXPECT_EQ(d1.kind, 1);
  EXPECT_EQ(d1.values, (Six{0.1f, 0, 0, 0, 0, 0.2f}));
  const Record d2 = condition(2, kDisplacement);
  EXPECT_EQ(d2.number, 3);
  // Both nodes carry number 3 from one item, yet their links must differ, since deleting one
  // node's record must not take away the other's.
  EXPECT_NE(attribute(1, kDisplacement), attribute(2, kDisplacement));
  const Record v1 = condition(1, kVelocity);
  EXPECT_EQ(v1.number, 4);
  EXPECT_EQ(v1.kind, 2);
  EXPECT_EQ(v1.values, (Six{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(condition(2, kVelocity).number, -1);
  EXPECT_EQ(records(), 3);
  EXPECT_EQ(lines_holding("ALREADY DEFINED"),
            std::vector<std::string>{"   ** NODE      1 HAS INITIAL DISPL. CONDITION ALREADY DEFINED"});
}

TEST_F(InitialTest, ValuePromptsAreCutTo24Characters) {
  model({"1 1 NO VELOCITY", "1", "2", "3", "4", "5", "6", "END"}, {1});
  std::int32_t number = 1;
  define(number);
  const auto out = out_lines();
  // "INITIAL COND. " takes 14 characters, "TX " 3 more, which leaves 7 of the 24 for "VELOCIT".
  EXPECT_TRUE(program_test::has_line(out, "INITIAL COND. TX VELOCIT"));
  EXPECT_TRUE(program_test::has_line(out, "INITIAL COND. RZ VELOCIT"));
  EXPECT_FALSE(program_test::has_line(out, "INITIAL COND. TX VELOCITY"));
  EXPECT_EQ(condition(1, kVelocity).values, (Six{1, 2, 3, 4, 5, 6}));
}

TEST_F(InitialTest, ChangeWithoutAConditionOfThatKindMakesNothing) {
  model({"1 1 NO VELOCITY 1 1 1 1 1 1", "END"}, {1});
  std::int32_t number = 1;
  change(number);
  EXPECT_EQ(lines_holding("NODE      1 HAS INITIAL VELOCITY CONDITION UNDEFINED"),
            std::vector<std::string>{"   ** NODE      1 HAS INITIAL VELOCITY CONDITION UNDEFINED"});
  EXPECT_EQ(lines_holding("WARNING: CHANGE INITIAL-CONDITION WILL OVERIDE"),
            std::vector<std::string>{"    * WARNING: CHANGE INITIAL-CONDITION WILL OVERIDE ALREADY DEFINED"});
  EXPECT_EQ(records(), 0);
}

TEST_F(InitialTest, ChangeRewritesNumberAndValuesOfTheExistingRecord) {
  model({"3 1 NO DISPLACEMENT 1 1 1 1 1 1", "END", "8 1 NO DISPLACEMENT 2 0 0 0 0 0", "END"}, {1});
  std::int32_t number = 1;
  define(number);
  const std::int32_t before = attribute(1, kDisplacement);
  change(number);
  // An unchanged link shows that the record was rewritten in place, not deleted and made anew.
  EXPECT_EQ(attribute(1, kDisplacement), before);
  const Record r = condition(1, kDisplacement);
  EXPECT_EQ(r.number, 8);
  EXPECT_EQ(r.values, (Six{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(records(), 1);
}

TEST_F(InitialTest, NumbersOutsideTheLegalRangeAreAskedAgainOnlyWhenDefining) {
  // 0 is refused by INITIAL-CONDITION; CHANGE takes it and then offers no
  // default, so the blank answer of the third call is asked again.
  model({"0", "2 1 NO DISPLACEMENT 0 0 0 0 0 0", "END", "0 1 NO DISPLACEMENT 0 0 0 0 0 0", "END",
         "", "END"},
        {1});
  std::int32_t number = 1;
  define(number);
  EXPECT_EQ(lines_holding("IS OUTSIDE LEGAL RANGE"),
            std::vector<std::string>{"   ** INITIAL CONDITION      0 IS OUTSIDE LEGAL RANGE"});
  EXPECT_EQ(condition(1, kDisplacement).number, 2);
  change(number);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(condition(1, kDisplacement).number, 0);
  // The kept number is 0, so INICCM switches the default off. The blank line then cannot answer
  // the question and "END" is read next, which leaves the number at 0.
  define(number);
  EXPECT_EQ(records(), 1);
  EXPECT_EQ(number, 0);
}

TEST_F(InitialTest, TheKeptNumberIsTheDefault) {
  model({"", "1 NO DISPLACEMENT 0 0 0 0 0 0", "END"}, {1});
  std::int32_t number = 6;
  define(number);
  EXPECT_EQ(condition(1, kDisplacement).number, 6);
}

TEST_F(InitialTest, SevenRefusedNodesAreNamedFiveTimesThenCounted) {
  model({"1 ALL DISPLACEMENT 0 0 0 0 0 0", "END", "2 ALL DISPLACEMENT 0 0 0 0 0 0", "END"},
        {1, 2, 3, 4, 5, 6, 7});
  std::int32_t number = 1;
  define(number);
  cmdin_test::window().lines.clear();
  define(number);
  // The summary line says "HAVE", not "HAS", so it does not add to these five.
  EXPECT_EQ(lines_with("HAS INITIAL DISPL. CONDITION ALREADY DEFINED"), 5);
  EXPECT_EQ(lines_holding("NODES HAVE INITIAL DISPL. CONDITION ALREADY DEFINED"),
            std::vector<std::string>{"   **      7 NODES HAVE INITIAL DISPL. CONDITION ALREADY DEFINED"});
  EXPECT_EQ(records(), 7);
  // Node 7 is past the five named ones but is refused all the same, so it keeps number 1 from the
  // first call.
  EXPECT_EQ(condition(7, kDisplacement).number, 1);
}

TEST_F(InitialTest, AnAbortOrAnEmptySelectionEndsTheCommand) {
  // The first line selects no node and the second aborts at the third value. The third line would
  // make a record if either call went on to another item.
  model({"1 NO", "2 1 NO DISPLACEMENT 1 1 ..", "3 1 NO DISPLACEMENT 1 1 1 1 1 1"}, {1});
  std::int32_t number = 1;
  define(number);
  EXPECT_EQ(records(), 0);
  define(number);
  EXPECT_EQ(records(), 0);
  // The number is stored as soon as it is read, so the aborted item still leaves its 2 here.
  EXPECT_EQ(number, 2);
}

TEST_F(InitialTest, DeleteBothRemovesWhatIsThereAndReportsWhatIsMissing) {
  model({"1 1 NO VELOCITY 0 0 0 0 0 0", "END", "BOTH 1 2 NO"}, {1, 2});
  std::int32_t number = 1;
  define(number);
  // Makes sure there is a velocity to delete, or the check after DINICO would pass without any
  // deletion.
  ASSERT_NE(attribute(1, kVelocity), -1);
  DINICO();
  EXPECT_EQ(attribute(1, kVelocity), -1);
  EXPECT_EQ(records(), 0);
  // Nodes are walked in order, displacement before velocity at each. Node 1 lacks just the
  // displacement, node 2 lacks both.
  EXPECT_EQ(lines_holding("CONDITION UNDEFINED"),
            (std::vector<std::string>{"   ** NODE      1 HAS INITIAL DISPL. CONDITION UNDEFINED",
                                      "   ** NODE      2 HAS INITIAL DISPL. CONDITION UNDEFINED",
                                      "   ** NODE      2 HAS INITIAL VELOCITY CONDITION UNDEFINED"}));
}

TEST_F(InitialTest, DeleteOneKindLeavesTheOther) {
  model({"1 ALL DISPLACEMENT 0 0 0 0 0 0", "END", "2 ALL VELOCITY 0 0 0 0 0 0", "END",
         "VELOCITY ALL"},
        {1, 2, 3, 4, 5, 6, 7});
  std::int32_t number = 1;
  define(number);
  define(number);
  DINICO();
  for (std::int32_t n = 1; n <= 7; ++n) {
    EXPECT_NE(attribute(n, kDisplacement), -1);
    EXPECT_EQ(attribute(n, kVelocity), -1);
  }
  // Of 14 records, 7 per kind, the velocities are gone.
  EXPECT_EQ(records(), 7);
  EXPECT_EQ(lines_with("UNDEFINED"), 0);
}

TEST_F(InitialTest, DeleteCountsMoreThanFiveMissingConditions) {
  model({"DISPLACEMENT ALL"}, {1, 2, 3, 4, 5, 6});
  DINICO();
  EXPECT_EQ(lines_with("HAS INITIAL DISPL. CONDITION UNDEFINED"), 5);
  // The summary gives the full count of 6, not the one node left unnamed after the first five.
  EXPECT_EQ(lines_holding("NODES HAVE INITIAL DISPL. CONDITION UNDEFINED"),
            std::vector<std::string>{"   **      6 NODES HAVE INITIAL DISPL. CONDITION UNDEFINED"});
}

}  // namespace
}  // namespace blm
