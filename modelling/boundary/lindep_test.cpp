// LINEAR-DEPENDENCY, CHANGE LINEAR-DEPENDENCY and DELETE LINEAR-DEPENDENCY.
#include "modelling/boundary/boundary_test_support.h"

#include <limits>

#include "control/main/ctlcodes.h"

namespace blm {
namespace {

using bnd_test::Codes;
using bnd_test::ConditionTest;

// Pick item states set while the command runs, as "10:1" and "10:0".
std::vector<std::string>& picks() {
  // The list is one static shared by the whole test program, so what an earlier test recorded
  // stays in it until install_hooks clears it.
  static std::vector<std::string> p;
  return p;
}
void record_pick(std::int32_t id, std::int32_t state) {
  picks().push_back(std::to_string(id) + ":" + std::to_string(state));
}

// The codes of an independent node that carries one term on each of its six freedoms. The tests
// show 100 plus the number of terms: one term gives 101, two give 102.
constexpr Codes kAll101{101, 101, 101, 101, 101, 101};

// Fixture for the dialogue tests. A test gives model the answer lines and the nodes, runs LDEPCM
// (1 to define, 0 to change) or DLDEP, and then reads codes, factors and record counts back from
// the model. A boundary of -1 means the node has no boundary record.
class DependencyTest : public ConditionTest {
 protected:
  // The list is emptied before the hook goes in, so a test compares picks of its own run with its
  // expectation.
  void install_hooks() override {
    picks().clear();
    ProgramSeam hooks;
    hooks.PCKSTA = record_pick;
    install_program_seam(hooks);
  }

  // With this mode set, a free independent freedom is accepted without a FORCE answer, and the
  // independent node's codes are neither written nor counted down.
  static void no_force() { PUTI(ctl::kLinearDependencyMode, 1); }

  // A dependency of X of node DEP on X of node IND with FACTOR, made
  // without the dialogue.
  static void raw_dependency(std::int32_t dep, std::int32_t ind, float factor,
                             std::int32_t& head) {
    // NEWDEP takes arrays of independent nodes and their types by address, so both single values
    // need a named variable.
    const std::int32_t p = node(ind);
    const std::int32_t ten = 10;
    std::int32_t status = 0;
    // This makes the dependency record and hands its head back. It sets no codes on either node,
    // so the caller must hang HEAD on a node with set_codes.
    NEWDEP(head, 1, node(dep), 10, &p, &ten, 1, factor, 1, 1, status);
    // A failed ASSERT leaves just this helper; the calling test runs on with whatever HEAD holds.
    ASSERT_EQ(status, 0);
  }
};

TEST_F(DependencyTest, ANodeCannotDependOnItself) {
  // The refused number is asked again, so the four ENDs close the independent node, the dependent
  // freedom, the dependent node and the kind.
  model({"GENERAL-NODE-DEPENDENCY 5 X 5", "END END END END"}, {5});
  LDEPCM(1);
  EXPECT_EQ(lines_holding("ITSELF"),
            std::vector<std::string>{"   ** A NODE CANNOT BE MADE LINEARLY DEPENDENT ON ITSELF"});
  EXPECT_EQ(records_in_model(), 0);
  EXPECT_EQ(boundary(5), -1);
}

TEST_F(DependencyTest, FreeIndependentFreedomsMustBeForcedToSuperAndCountTheirTerms) {
  model({"GENERAL-NODE-DEPENDENCY 5 X 7 X",  // free: refused
         "FORCE-X-INTO-SUPER 0.5",           // forced: stored
         "X",                                // the same term again: refused
         "END END END",                      // back to the dependent node
         "6 X 7 X 2",                        // X of 7 is super now: no forcing
         "END END END END END"},
        {5, 6, 7});
  // Trace for X of node 7: the first X is refused because it is free, the forced one stores 0.5
  // and makes the code 101, the repeated X is refused without counting, and the term of node 6
  // makes it 102.
  LDEPCM(1);
  EXPECT_EQ(lines_holding("NOT SUPER"),
            std::vector<std::string>{"   ** D.O.F. IS NOT SUPER - FORCE IT TO BE SUPER"});
  EXPECT_EQ(lines_holding("ALREADY LINEARLY DEPENDENT"),
            std::vector<std::string>{"   ** DEPENDENT D.O.F. IS ALREADY LINEARLY DEPENDENT"});
  EXPECT_EQ(factor(5, 7, 1, 1), 0.5f);
  EXPECT_EQ(factor(6, 7, 1, 1), 2.0f);
  EXPECT_EQ(codes(5), (Codes{3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(codes(6), (Codes{3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(codes(7), (Codes{102, 0, 0, 0, 0, 0}));
  // There is one record for each pair of dependent and independent node, here 5 with 7 and 6 with
  // 7.
  EXPECT_EQ(records_in_model(), 2);
}

TEST_F(DependencyTest, DependentFreedomsByTheirCode) {
  struct Case {
    std::int32_t code;
    const char* message;
    bool refused;
  };
  const Case cases[] = {
      {2, "   ** D.O.F. CANNOT BE CHANGED FROM PRESCR. TO LIN.DEP", true},
      {101, "   ** D.O.F. CANNOT BE MADE LINEARLY DEPENDENT SINCE IT", true},
      {-1, "   ** D.O.F. DOES NOT EXIST", true},
      {1, "    * D.O.F. WILL BE CHANGED FROM FIXED TO LIN.DEP.", false},
      {4, "    * D.O.F. WILL BE CHANGED FROM SUPER TO LIN.DEP.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A refusal asks the freedom again (END); an accepted freedom goes on to
    // the independent node (END). Nothing is stored either way.
    model(c.refused ? std::vector<std::string>{"GENERAL-NODE-DEPENDENCY 5 X", "END END END"}
                    : std::vector<std::string>{"GENERAL-NODE-DEPENDENCY 5 X END END END END"},
          {5});
    // The code goes on the first freedom, X, which is the one the answers name.
    set_codes(5, {c.code, 0, 0, 0, 0, 0});
    LDEPCM(1);
    // Both marks, "   ** " and "    * ", are six characters long. The search uses the text after
    // the mark, while the comparison takes the whole line, so a warning in place of an error would
    // fail.
    EXPECT_EQ(lines_holding(c.message + 6), std::vector<std::string>{c.message});
    // This holds for the accepted codes 1 and 4 too: the message announces the change, but code 3
    // is written only once a term is stored.
    EXPECT_EQ(codes(5), (Codes{c.code, 0, 0, 0, 0, 0}));
  }
}

TEST_F(DependencyTest, IndependentFreedomsByTheirCode) {
  struct Case {
    std::int32_t code;
    const char* answer;
    const char* message;
  };
  const Case cases[] = {
      {2, "FORCE-X-INTO-SUPER", "   ** D.O.F. IS PRESCRIBED - CANNOT BE FORCED TO SUPER"},
      {3, "FORCE-X-INTO-SUPER", "   ** D.O.F. IS LIN.DEP. - CANNOT INFLUENCE OTHER NODES"},
      {-1, "X", "   ** D.O.F. DOES NOT EXIST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A refusal asks the independent freedom again, so five ENDs are needed: independent freedom,
    // independent node, dependent freedom, dependent node and kind.
    model({std::string("GENERAL-NODE-DEPENDENCY 5 X 7 ") + c.answer, "END END END END END"}, {5, 7});
    set_codes(7, {c.code, 0, 0, 0, 0, 0});
    LDEPCM(1);
    EXPECT_EQ(lines_holding(c.message + 6), std::vector<std::string>{c.message});
    EXPECT_EQ(records_in_model(), 0);
    EXPECT_EQ(codes(7), (Codes{c.code, 0, 0, 0, 0, 0}));
  }
}

TEST_F(DependencyTest, SuperIndependentFreedomsNeedNoForcing) {
  model({"GENERAL-NODE-DEPENDENCY 5 R-Z 7 Y 1.5", "END END END END END"}, {5, 7});
  set_codes(7, {0, 4, 0, 0, 0, 0});
  LDEPCM(1);
  // The last two arguments of factor are the dependent and the independent freedom, counted from 1
  // in the order X, Y, Z, R-X, R-Y, R-Z. R-Z on Y is therefore 6, 2.
  EXPECT_EQ(factor(5, 7, 6, 2), 1.5f);
  // The first term replaces the plain super code 4 by 101; it is not added to the 4.
  EXPECT_EQ(codes(7), (Codes{0, 101, 0, 0, 0, 0}));
  EXPECT_EQ(codes(5), (Codes{0, 0, 0, 0, 0, 3}));
}

// The term count of an independent freedom at the top of the code range
// stays there: it must never wrap to a negative code.
TEST_F(DependencyTest, ATermCountAtTheTopOfTheRangeStaysThere) {
  // Adding 1 to this value would be signed overflow, which C++ leaves undefined, so the count has
  // to be tested before it is raised.
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  model({"GENERAL-NODE-DEPENDENCY 5 R-Z 7 Y 1.5", "END END END END END"}, {5, 7});
  set_codes(7, {0, kTop, 0, 0, 0, 0});
  LDEPCM(1);
  // The term itself is stored as usual; just the count stands still.
  EXPECT_EQ(factor(5, 7, 6, 2), 1.5f);
  EXPECT_EQ(codes(7), (Codes{0, kTop, 0, 0, 0, 0}));
}

TEST_F(DependencyTest, TheFactorDefaultsToOneAndZeroIsRefused) {
  // The 0 is refused and the factor asked again; the empty line then takes the default of 1.0.
  model({"GENERAL-NODE-DEPENDENCY 5 X 7 FORCE-X-INTO-SUPER 0", "", "END END END END END"}, {5, 7});
  LDEPCM(1);
  EXPECT_EQ(lines_holding("CANNOT BE 0.0"),
            std::vector<std::string>{"   ** LIN.DEP. FACTOR CANNOT BE 0.0"});
  EXPECT_EQ(factor(5, 7, 1, 1), 1.0f);
}

TEST_F(DependencyTest, ChangeOffersTheStoredFactorAndRefusesWhatIsNotThere) {
  // The first three lines serve the defining run and the rest the changing run. CHANGE asks no
  // kind, so its answers end with four ENDs where the definition needs five.
  model({"GENERAL-NODE-DEPENDENCY 5 X 7 FORCE-X-INTO-SUPER 0.5", "FORCE-Y-INTO-SUPER 0.25",
         "END END END END END",
         // CHANGE
         "5 Y",   // no dependency on Y of node 5
         "X 6",   // node 5 does not depend on node 6
         "7 Z",   // nor on Z of node 7
         "X", "",  // the stored factor is the default
         "Y 3", "END END END END"},
        {5, 6, 7});
  LDEPCM(1);
  LDEPCM(0);
  EXPECT_EQ(lines_holding("NO LINEAR DEPENDENCY DEFINED"),
            std::vector<std::string>{"   ** NO LINEAR DEPENDENCY DEFINED FOR THIS D.O.F."});
  EXPECT_EQ(lines_with("THIS NODE"), 1);
  EXPECT_EQ(lines_with("THIS D.O.F."), 2);  // message 424 and message 428
  EXPECT_EQ(factor(5, 7, 1, 1), 0.5f);
  EXPECT_EQ(factor(5, 7, 1, 2), 3.0f);
  // Changing a factor adds no term, so both counts stay at 101.
  EXPECT_EQ(codes(7), (Codes{101, 101, 0, 0, 0, 0}));
  // Both terms, X on X and X on Y, share the one record of the pair 5 and 7.
  EXPECT_EQ(records_in_model(), 1);
}

TEST_F(DependencyTest, TwoNodeDependencyInterpolatesEveryFreedom) {
  // Node 2 lies half way between nodes 1 and 3: the default beta is 0.5.
  model({"TWO-NODE-DEPENDENT 2 FORCE-TO-SUPER 1 FORCE-TO-SUPER 3", "", "END END"}, {1, 2, 3});
  LDEPCM(1);
  // The first independent node gets beta and the second 1 - beta, and each freedom depends on the
  // same freedom of both nodes.
  for (std::int32_t d = 1; d <= 6; ++d) {
    EXPECT_EQ(factor(2, 1, d, d), 0.5f) << d;
    EXPECT_EQ(factor(2, 3, d, d), 0.5f) << d;
  }
  EXPECT_EQ(factor(2, 1, 1, 2), 0.0f);
  EXPECT_EQ(codes(2), (Codes{3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(codes(1), kAll101);
  EXPECT_EQ(codes(3), kAll101);
  // One record for each independent node, each holding six terms.
  EXPECT_EQ(records_in_model(), 2);
}

TEST_F(DependencyTest, TwoNodeDependencyBeyondTheLineHasNoDefaultAndWarnsOutsideZeroToOne) {
  // The empty line finds no default to take, so the beta is asked again and 1.5 answers it. The
  // factors become 1.5 and 1 - 1.5 = -0.5; the warning does not stop the storing.
  model({"TWO-NODE-DEPENDENT 4 FORCE-TO-SUPER 1 FORCE-TO-SUPER 3", "", "1.5", "END END"},
        {1, 3, 4});
  LDEPCM(1);
  EXPECT_EQ(lines_holding("LIN.DEP. FACTOR IS"),
            std::vector<std::string>{"    * LIN.DEP. FACTOR IS >1.0 OR <0.0"});
  EXPECT_EQ(factor(4, 1, 1, 1), 1.5f);
  EXPECT_EQ(factor(4, 3, 1, 1), -0.5f);
}

TEST_F(DependencyTest, TwoNodeDependencyOnlyWhereTheDependentNodeHasTheFreedom) {
  model({"TWO-NODE-DEPENDENT 2 FORCE-TO-SUPER 1 FORCE-TO-SUPER 3 0.25", "END END"}, {1, 2, 3});
  // Node 2 has X, Y and Z only. The rotations marked -1 are passed over, so node 3 may lack them
  // as well without a refusal.
  set_codes(2, {1, 0, 4, -1, -1, -1});
  set_codes(3, {101, 0, 0, -1, -1, -1});
  LDEPCM(1);
  EXPECT_EQ(lines_with("FROM FIXED TO LIN.DEP."), 1);
  EXPECT_EQ(lines_with("FROM SUPER TO LIN.DEP."), 1);
  EXPECT_EQ(codes(2), (Codes{3, 3, 3, -1, -1, -1}));
  EXPECT_EQ(codes(1), (Codes{101, 101, 101, 0, 0, 0}));
  // X of node 3 already carried one term and goes from 101 to 102, while Y and Z start at 101.
  EXPECT_EQ(codes(3), (Codes{102, 101, 101, -1, -1, -1}));
  // With a beta of 0.25 the second node gets 1 - 0.25 = 0.75.
  EXPECT_EQ(factor(2, 3, 3, 3), 0.75f);
  EXPECT_EQ(factor(2, 3, 4, 4), 0.0f);
}

TEST_F(DependencyTest, TwoNodeRefusals) {
  struct Case {
    std::string answers;
    // Codes of node 1 before the command. Node 2 has all six freedoms here, so one unfit code
    // anywhere is enough, such as the 3 on the fifth freedom.
    Codes independent;
    const char* message;
  };
  const Case cases[] = {
      {"2", {}, "   ** A NODE CANNOT BE MADE LINEARLY DEPENDENT ON ITSELF"},
      {"9", {}, "   ** NODE      9 UNDEFINED"},
      {"1", {}, "   ** D.O.F. IS NOT SUPER - FORCE IT TO BE SUPER"},
      {"FORCE-TO-SUPER 1", {2, 0, 0, 0, 0, 0}, "   ** D.O.F. IS PRESCRIBED - CANNOT BE FORCED TO SUPER"},
      {"FORCE-TO-SUPER 1", {0, 0, 0, 0, 3, 0}, "   ** D.O.F. IS LIN.DEP. - CANNOT INFLUENCE OTHER NODES"},
      {"FORCE-TO-SUPER 1", {0, 0, 0, -1, -1, -1}, "   ** D.O.F. DOES NOT EXIST FOR INDEPENDENT NODE"},
      {"FORCE-TO-SUPER 1 FORCE-TO-SUPER 1", {}, "   ** SPECIFY TWO DIFFERENT INDEPENDENT NODES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    // After the refusal: END of the independent node, of the dependent
    // node and of the kind.
    model({"TWO-NODE-DEPENDENT 2 " + c.answers, "END END END"}, {1, 2, 3});
    // Six zeros stand for no boundary record at all, so set_codes is not called for them.
    if (c.independent != Codes{}) set_codes(1, c.independent);
    LDEPCM(1);
    EXPECT_EQ(lines_holding(c.message + 6), std::vector<std::string>{c.message});
    EXPECT_EQ(records_in_model(), 0);
    // A refused independent node must leave the dependent node without a record, even though that
    // node was already accepted.
    EXPECT_EQ(boundary(2), -1);
  }
}

TEST_F(DependencyTest, TwoNodeDependentNodeRefusals) {
  struct Case {
    std::int32_t code;
    const char* message;
  };
  const Case cases[] = {{2, "   ** D.O.F. CANNOT BE CHANGED FROM PRESCR. TO LIN.DEP"},
                        {3, "   ** NODE IS ALREADY LINEARLY DEPENDENT"},
                        {102, "   ** D.O.F. CANNOT BE MADE LINEARLY DEPENDENT SINCE IT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    model({"TWO-NODE-DEPENDENT 2", "END END"}, {2});
    // The code sits on the last freedom alone, so a check that stopped before the sixth would miss
    // it.
    set_codes(2, {0, 0, 0, 0, 0, c.code});
    LDEPCM(1);
    EXPECT_EQ(lines_holding(c.message + 6), std::vector<std::string>{c.message});
  }
}

TEST_F(DependencyTest, ABetaOfOneGivesTheSecondNodeNoTerm) {
  // A factor of 0.0 is no term; counting it would leave the second node
  // super for good.
  model({"TWO-NODE-DEPENDENT 2 FORCE-TO-SUPER 1 FORCE-TO-SUPER 3 1", "END END", "2 NO"}, {1, 2, 3});
  LDEPCM(1);
  EXPECT_EQ(factor(2, 1, 1, 1), 1.0f);
  bool found = true;
  // A factor of 0.0 could also come from a missing term, so the flag is asked whether there is a
  // record between 2 and 3 at all.
  factors(2, 3, &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(boundary(3), -1);
  DLDEP();
  // Node 1 loses its last term, its codes fall back to 0 and the boundary record goes with them.
  EXPECT_EQ(boundary(1), -1);
  EXPECT_EQ(boundary(2), -1);
  EXPECT_EQ(records_in_model(), 0);
}

TEST_F(DependencyTest, ForcingBacksUpOverBothAnswersInTheCommandLog) {
  model({"LINEAR-DEPENDENCY TWO-NODE-DEPENDENT 2 FORCE-TO-SUPER 9",
         "FORCE-TO-SUPER 1 FORCE-TO-SUPER 3 0.5", "END END", "EXIT"},
        {1, 2, 3});
  // The refused answer is two words, FORCE-TO-SUPER and 9. Both must leave the log, or a replay of
  // it would meet the refusal again.
  EXPECT_EQ(run_loop(),
            "LINEAR-DEPENDENCY TWO-NODE-DEPENDENT 2 FORCE-TO-SUPER 1 FORCE-TO-SUPER 3 0.5 END END");
  EXPECT_EQ(lines_with("NODE      9 UNDEFINED"), 1);
  EXPECT_EQ(factor(2, 3, 1, 1), 0.5f);
}

TEST_F(DependencyTest, NodePickingIsOnWhileANodeIsAsked) {
  model({"TWO-NODE-DEPENDENT 2 FORCE-TO-SUPER 1 END END END"}, {1, 2, 3});
  LDEPCM(1);
  // Dependent node, independent node 1 with its number after FORCE-TO-SUPER,
  // independent node 2, and the dependent node again.
  std::vector<std::string> expected;
  // Five prompts for a node: one for node 2, two for node 1, one for the second independent node
  // and one for the next dependent node. The last END answers the kind, which switches no picking
  // on.
  for (int k = 0; k < 5; ++k) {
    expected.push_back("10:1");
    expected.push_back("10:0");
  }
  EXPECT_EQ(picks(), expected);
}

TEST_F(DependencyTest, WithoutForcingIndependentRecordsAreNeverWrittenAndChangeStillWorks) {
  // Four ENDs lead back to the kind, where the two-node dialogue starts within the same command.
  model({"GENERAL-NODE-DEPENDENCY 5 X 7 X 0.5", "END END END END",
         "TWO-NODE-DEPENDENT 2 1 3 0.5", "END END",
         // CHANGE
         "5 X 7 X 2", "END END END END"},
        {1, 2, 3, 5, 7});
  no_force();
  LDEPCM(1);
  EXPECT_EQ(boundary(7), -1);
  EXPECT_EQ(boundary(1), -1);
  EXPECT_EQ(boundary(3), -1);
  EXPECT_EQ(codes(5), (Codes{3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(codes(2), (Codes{3, 3, 3, 3, 3, 3}));
  // CHANGE must find the term from node 5 alone, because node 7 has no boundary record.
  LDEPCM(0);
  EXPECT_EQ(factor(5, 7, 1, 1), 2.0f);
}

TEST_F(DependencyTest, AnAbortKeepsWhatWasStored) {
  // The abort comes after the first term was stored, and it neither undoes that term nor adds
  // another.
  model({"GENERAL-NODE-DEPENDENCY 5 X 7 FORCE-X-INTO-SUPER 0.5", "Y .."}, {5, 7});
  LDEPCM(1);
  EXPECT_EQ(factor(5, 7, 1, 1), 0.5f);
  EXPECT_EQ(codes(7), (Codes{101, 0, 0, 0, 0, 0}));
  EXPECT_EQ(codes(5), (Codes{3, 0, 0, 0, 0, 0}));
}

// --- DELETE LINEAR-DEPENDENCY --------------------------------------------------------------

TEST_F(DependencyTest, DeleteTakesTheTermsBackFromBothIndependentNodes) {
  // Nodes 1 and 3 are super by the time node 4 names them, so no forcing is needed. Its beta of 2
  // gives factors 2 and 1 - 2 = -1.
  model({"TWO-NODE-DEPENDENT 2 FORCE-TO-SUPER 1 FORCE-TO-SUPER 3 0.5", "4 1 3 2", "END END",
         "2 NO"},
        {1, 2, 3, 4});
  LDEPCM(1);
  ASSERT_EQ(codes(1), (Codes{102, 102, 102, 102, 102, 102}));
  DLDEP();
  EXPECT_EQ(boundary(2), -1);
  EXPECT_EQ(codes(1), kAll101);
  EXPECT_EQ(codes(3), kAll101);
  // The two records of node 4 remain, one to node 1 and one to node 3.
  EXPECT_EQ(records_in_model(), 2);
  EXPECT_EQ(factor(4, 3, 1, 1), -1.0f);
}

TEST_F(DependencyTest, DeleteInNoForceModeLeavesIndependentNodesAlone) {
  model({"TWO-NODE-DEPENDENT 2 FORCE-TO-SUPER 1 FORCE-TO-SUPER 3 0.5", "END END", "2 NO"},
        {1, 2, 3});
  LDEPCM(1);
  // The mode is switched between the two commands: the terms were counted when defined, but the
  // deletion does not count them down, so node 1 keeps 101.
  no_force();
  DLDEP();
  EXPECT_EQ(boundary(2), -1);
  EXPECT_EQ(codes(1), kAll101);
  EXPECT_EQ(records_in_model(), 0);
}

TEST_F(DependencyTest, DeleteKeepsTheDependentNodesOtherCodes) {
  model({"GENERAL-NODE-DEPENDENCY 5 X 7 FORCE-X-INTO-SUPER 0.5", "END END END END END", "5 NO"},
        {5, 7});
  set_codes(5, {1, 0, 1, 0, 0, 0});
  LDEPCM(1);
  ASSERT_EQ(codes(5), (Codes{3, 0, 1, 0, 0, 0}));
  DLDEP();
  // The deleted X becomes free (0) and does not return to its earlier code 1. The fixed Z keeps
  // the boundary record alive, with an empty chain.
  EXPECT_EQ(codes(5), (Codes{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(chain(5), -1);
  EXPECT_EQ(boundary(7), -1);
  EXPECT_EQ(records_in_model(), 0);
}

TEST_F(DependencyTest, DeleteNamesEveryNodeWithoutDependencies) {
  model({"ALL"}, {1, 2, 3, 4, 5, 6, 7});
  set_codes(3, {1, 1, 1, 1, 1, 1});
  DLDEP();
  // Each of the seven nodes gets its own line. Node 3 is among them, since a boundary record with
  // fixed codes is no dependency.
  EXPECT_EQ(lines_with("HAS NO LINEAR DEPENDENCY TO DELETE"), 7);
  EXPECT_EQ(lines_holding("NODE      7 HAS"),
            std::vector<std::string>{"   ** NODE      7 HAS NO LINEAR DEPENDENCY TO DELETE"});
  EXPECT_EQ(codes(3), (Codes{1, 1, 1, 1, 1, 1}));
}

TEST_F(DependencyTest, DeleteReportsAnIndependentNodeWithoutRecord) {
  model({"5 NO"}, {5, 7});
  std::int32_t head = -1;
  raw_dependency(5, 7, 1.0f, head);
  // Node 5 points to the dependency, but node 7 has no boundary record whose count could be
  // lowered.
  set_codes(5, {3, 0, 0, 0, 0, 0}, head);
  DLDEP();
  EXPECT_EQ(lines_holding("INCONSISTENCY"),
            std::vector<std::string>{"   ** INCONSISTENCY IN LINEAR DEPENDENCY DATA"});
  // The deletion is carried through after the message, so nothing of the damaged dependency
  // remains.
  EXPECT_EQ(boundary(5), -1);
  EXPECT_EQ(records_in_model(), 0);
}

TEST_F(DependencyTest, DeleteStopsOnAChainOfAnotherNode) {
  model({"5 NO"}, {5, 6, 7});
  std::int32_t head = -1;
  raw_dependency(6, 7, 1.0f, head);
  // The chain made for node 6 is hung on node 5, so its owner does not match the node being
  // deleted.
  set_codes(5, {3, 0, 0, 0, 0, 0}, head);
  // DLDEP ends the program here, so the statement runs in a child process. The text is matched
  // against standard error, which is why the output is sent there first.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        DLDEP();
      },
      ::testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: DLDEP");
}

}  // namespace
}  // namespace blm
