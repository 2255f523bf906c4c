// PROPERTY MATERIAL and CHANGE MATERIAL with their input dialogs.
#include "modelling/properties/materials.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "modelling/properties/mat_test_support.h"
#include "modelling/upper_seam.h"

namespace blm {
namespace {

using mat_test::Material;
using mat_test::MatTest;

// Each test types command lines, runs MATECM on a newly opened model, and checks the stored
// records, the prompts and the messages. A test with one session goes through run or property; one
// that needs further sessions repeats the sequence by hand: type the lines, restart, open the
// model, create records, call the handler. The typed lines must match the dialog answer for
// answer, blanks and repeated questions included, because one answer too many or too few shifts
// all that follow.
class MaterialTest : public MatTest {
 protected:
  // The handler on a model prepared by SETUP, with LINES typed.
  template <class Setup>
  void run(std::int32_t change, std::vector<std::string> lines, Setup setup) {
    // The setup comes after begin and before the handler, so the records or command state it makes
    // are in place when the first number is asked.
    begin(std::move(lines));
    setup();
    MATECM(change, status_);
  }
  // Change 0 selects PROPERTY, and the empty setup leaves the model as begin made it.
  void property(std::vector<std::string> lines) { run(0, std::move(lines), [] {}); }

  // Starts at a value no successful run leaves behind, so a test that expects 0 also shows that
  // the handler wrote the status.
  std::int32_t status_ = -99;
};

// Position of M(row, column) of a symmetric matrix of order N in the lower
// triangle held column by column, counted by walking it.
std::size_t packed(int n, int row, int column) {
  // Only the lower triangle is held, so an index pair above the diagonal is mirrored: (1,2)
  // becomes (2,1).
  if (row < column) std::swap(row, column);
  std::size_t k = 0;
  // For order 12, M(7,7) follows the first six columns of 12, 11, 10, 9, 8 and 7 values, so its
  // position is 57. Positions count from 0 and exclude the record's leading values, which the
  // caller adds.
  for (int c = 1; c <= n; ++c)
    for (int r = c; r <= n; ++r, ++k)
      if (r == row && c == column) return k;
  // Reached only for indices outside the matrix; k is then n(n+1)/2, one past the triangle.
  return k;
}

// The seven blank lines answer the number, the type and the five values in turn, so every stored
// figure here is a default of the dialog.
TEST_F(MaterialTest, LinearElasticTakesEveryDefaultAndTheNextFreeNumber) {
  property({"", "", "", "", "", "", "", "END"});
  const Material m = stored(1);
  EXPECT_EQ(m.number, 1);
  EXPECT_EQ(m.kind, 1);
  ASSERT_EQ(m.count, 5);
  EXPECT_FLOAT_EQ(m.values[0], 2.1e11f);
  EXPECT_FLOAT_EQ(m.values[1], 0.3f);
  EXPECT_FLOAT_EQ(m.values[2], 7850.0f);
  EXPECT_FLOAT_EQ(m.values[3], 0.0f);
  EXPECT_FLOAT_EQ(m.values[4], 1.2e-5f);
  EXPECT_EQ(command_state().next_material, 2);
  EXPECT_EQ(status_, 0);
}

// The first seven blanks define material 7, which raises the next free number to 8. Material 3 is
// then typed explicitly; 3 + 1 is below 8, so the number must stay.
TEST_F(MaterialTest, NewMaterialNumberRaisesTheNextFreeNumberOnlyUpwards) {
  run(0, {"", "", "", "", "", "", "", "3", "", "", "", "", "", "", "END"},
      [] { command_state().next_material = 7; });
  EXPECT_EQ(stored(7).kind, 1);
  EXPECT_EQ(stored(3).kind, 1);
  EXPECT_EQ(command_state().next_material, 8);
}

// In a refused case the bad answer is followed directly by its replacement, which makes six
// answers instead of five. The last case has none refused: zero damping and a negative thermal
// expansion are both legal.
TEST_F(MaterialTest, ElasticValuesOutsideTheirRangeAreAskedAgain) {
  struct Case {
    std::vector<std::string> values;  // the answers from Young's modulus on
    bool refused;
    std::array<float, 5> expected;
  };
  const Case cases[] = {
      {{"0", "1e9", "", "", "", ""}, true, {1e9f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}},
      {{"", "0.0", "0.25", "", "", ""}, true, {2.1e11f, 0.25f, 7850.0f, 0.0f, 1.2e-5f}},
      {{"", "", "-1", "1000", "", ""}, true, {2.1e11f, 0.3f, 1000.0f, 0.0f, 1.2e-5f}},
      {{"", "", "", "-0.01", "0.02", ""}, true, {2.1e11f, 0.3f, 7850.0f, 0.02f, 1.2e-5f}},
      {{"", "", "", "0", "-3e-6"}, false, {2.1e11f, 0.3f, 7850.0f, 0.0f, -3e-6f}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"1", "LINEAR"};
    lines.insert(lines.end(), c.values.begin(), c.values.end());
    lines.push_back("END");
    type(lines);
    // Every case defines number 1, so each needs a new model; in the old one the number would be
    // refused as already defined and the answers would shift.
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    std::int32_t change = 0;
    MATECM(change, status_);
    const Material m = stored(1);
    ASSERT_EQ(m.count, 5) << c.values[0];
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(m.values[i], c.expected[i]) << i;
    // The message must come exactly once, which also shows that the replacement was accepted at
    // the first try.
    EXPECT_EQ(times_said("ILLEGAL INPUT VALUE"), c.refused ? 1 : 0);
  }
}

TEST_F(MaterialTest, NumbersOutsideTheRangeOrInUseAreAskedAgain) {
  struct Case {
    std::int32_t change;
    std::string bad;
    std::string message;
  };
  const Case cases[] = {
      {0, "0", "MATERIAL      0 IS OUTSIDE LEGAL RANGE"},
      {0, "-5", "MATERIAL     -5 IS OUTSIDE LEGAL RANGE"},
      {0, "4", "MATERIAL      4 ALREADY DEFINED"},
      {1, "-2", "MATERIAL     -2 IS OUTSIDE LEGAL RANGE"},
      {1, "5", "MATERIAL      5 UNDEFINED"},
  };
  for (const Case& c : cases) {
    // The refused number, then material 4 (a new one for PROPERTY, the
    // existing axial spring for CHANGE) with the value 9.
    std::vector<std::string> lines = {c.bad, c.change == 0 ? "6" : "4"};
    // PROPERTY must be told the type of its new material 6, while CHANGE takes the type from the
    // stored record and goes straight on to the value.
    if (c.change == 0) lines.push_back("AXIAL-SPRING");
    lines.insert(lines.end(), {"9", "END"});
    type(lines);
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    // Material 4 is the number already in use for PROPERTY and the only one that can be changed
    // for CHANGE; number 5 stays undefined.
    material(4, 13, {1.0f});
    std::int32_t change = c.change;
    MATECM(change, status_);
    EXPECT_TRUE(said(c.message)) << c.bad;
    EXPECT_FLOAT_EQ(stored(c.change == 0 ? 6 : 4).values.at(0), 9.0f) << c.bad;
    // A refused PROPERTY 4 must leave the old record at 1.0, whereas CHANGE overwrites it with 9.
    EXPECT_FLOAT_EQ(stored(4).values.at(0), c.change == 0 ? 1.0f : 9.0f) << c.bad;
  }
}

TEST_F(MaterialTest, AxialSpringAndDamperHaveNoDefaultForANewMaterialAndTheStoredOneForAChange) {
  // The blank is refused because a new spring has no default, so the coefficient is asked again.
  // The negative -5.5 is then stored, since the value is not checked.
  run(0, {"1 AXIAL-SPRING", "", "-5.5", "2 AXIAL-DAMPER 0.25", "END"}, [] {});
  EXPECT_EQ(stored(1).kind, 13);
  EXPECT_EQ(stored(1).count, 1);
  EXPECT_FLOAT_EQ(stored(1).values[0], -5.5f);
  EXPECT_EQ(stored(2).kind, 14);
  EXPECT_FLOAT_EQ(stored(2).values[0], 0.25f);

  type({"2", "", "1", "7", "END"});
  restart("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  material(1, 13, {3.0f});
  material(2, 14, {4.0f});
  std::int32_t change = 1;
  MATECM(change, status_);
  EXPECT_FLOAT_EQ(stored(2).values[0], 4.0f);
  EXPECT_FLOAT_EQ(stored(1).values[0], 7.0f);
  EXPECT_TRUE(said("AXIAL-DAMPER"));
  EXPECT_TRUE(said("AXIAL-SPRING"));
  EXPECT_EQ(times_said("CHANGE OF MATERIAL TYPE"), 2);
  // One prompt only: the blank took the stored 4.0 as its default and was not asked again.
  EXPECT_EQ(prompts("DAMPING COEFFICIENT"), std::vector<std::string>{"DAMPING COEFFICIENT"});
}

// Each typed value spells its own row and column, 21 being M(2,1), so a wrong asking or storing
// order shows up in the numbers.
TEST_F(MaterialTest, SpringToGroundAsksTheLowerTriangleColumnByColumn) {
  property({"1 SPRING-TO-GROUND STIFFNESS 3", "11", "21", "31", "22", "32", "33", "END"});
  const Material m = stored(1);
  EXPECT_EQ(m.kind, 15);
  ASSERT_EQ(m.count, 23);
  // The leading -1 marks a stiffness and 3 is the order; the six values of the lower triangle
  // follow.
  const std::vector<float> expected = {-1.0f, 3.0f, 11, 21, 31, 22, 32, 33};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(m.values[i], expected[i]) << i;
  EXPECT_EQ(prompts("MATRIX VALUE"),
            (std::vector<std::string>{"MATRIX VALUE(1,1):", "MATRIX VALUE(2,1):",
                                      "MATRIX VALUE(3,1):", "MATRIX VALUE(2,2):",
                                      "MATRIX VALUE(3,2):", "MATRIX VALUE(3,3):"}));
}

TEST_F(MaterialTest, DegreesOfFreedomOutsideOneToSixAreAskedAgain) {
  property({"1 DAMPER-TO-GROUND 7", "0", "1", "2.5", "2 SHIM 6 9", "3", "", "END"});
  // The three refusals are 7 and 0 for the damper and 9 for the shim's second node. The shim's
  // first 6 stands, and only the second number is asked again.
  EXPECT_EQ(times_said("ILLEGAL NO. OF DEGREES OF FREEDOM"), 3);
  const Material damper = stored(1);
  EXPECT_EQ(damper.kind, 16);
  EXPECT_FLOAT_EQ(damper.values[0], 0.0f);
  EXPECT_FLOAT_EQ(damper.values[1], 1.0f);
  EXPECT_FLOAT_EQ(damper.values[2], 2.5f);
  const Material shim = stored(2);
  ASSERT_EQ(shim.count, 81);
  EXPECT_FLOAT_EQ(shim.values[1], 6.0f);
  EXPECT_FLOAT_EQ(shim.values[2], 3.0f);
}

// The blanks fall on M(1,1) and M(2,1). The first is refused and answered with 5, the second is
// taken as 0, and 6 goes to M(2,2).
TEST_F(MaterialTest, ADiagonalValueOfANewMatrixHasNoDefaultAnOffDiagonalOneZero) {
  property({"1 SPRING-TO-GROUND STIFFNESS 2", "", "5", "", "6", "END"});
  const Material m = stored(1);
  EXPECT_FLOAT_EQ(m.values[2], 5.0f);
  EXPECT_FLOAT_EQ(m.values[3], 0.0f);
  EXPECT_FLOAT_EQ(m.values[4], 6.0f);
  EXPECT_EQ(prompts("MATRIX VALUE(1,1)").size(), 2u);
}

// After the refusal the dialog starts again at the number of degrees of freedom, so "2 2 0 4"
// gives n = 2 and the matrix 2, 0, 4; the form is not asked a second time. The all-zero stiffness
// of material 2 passes because only flexibilities are tried for inversion.
TEST_F(MaterialTest, ASingularFlexibilityMatrixIsAskedAgainAndAStiffnessMatrixNever) {
  property({"1 SPRING-TO-GROUND FLEXIBILITY 2 0 0 0", "2 2 0 4", "2 SPRING STIFF 2 0 0 0",
            "END"});
  EXPECT_EQ(times_said("FLEXIBILITY MATRIX NOT INVERTABLE"), 1);
  const Material flexible = stored(1);
  EXPECT_EQ(flexible.kind, 15);
  // The flexibilities themselves are stored, not their inverse.
  const std::vector<float> expected = {1.0f, 2.0f, 2.0f, 0.0f, 4.0f};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_FLOAT_EQ(flexible.values[i], expected[i]) << i;
  const Material stiff = stored(2);
  EXPECT_FLOAT_EQ(stiff.values[0], -1.0f);
  EXPECT_FLOAT_EQ(stiff.values[2], 0.0f);
}

TEST_F(MaterialTest, ChangeOfAFlexibilityOffersFlexibilityAndMaySwitchToStiffness) {
  const auto setup = [] {
    // All 23 values are supplied, the full count of kind 15, although n = 1 uses only the first
    // three.
    std::vector<float> values(23, 0.0f);
    values[0] = 1.0f;
    values[1] = 1.0f;
    values[2] = 0.125f;
    material(3, 15, values);
  };
  // The three blanks accept the form, n and M(1,1). The form's default is flexibility because the
  // stored first value is above 0.
  run(1, {"3", "", "", "", "END"}, setup);
  EXPECT_TRUE(said("STIFFNESS OR FLEXIBILITY? /FLEXIBILITY/"));
  EXPECT_TRUE(said("SPRING-TO-GROUND"));
  EXPECT_TRUE(said("MATRIX VALUE(1,1):? /0.125/"));
  EXPECT_FLOAT_EQ(stored(3).values[0], 1.0f);
  EXPECT_FLOAT_EQ(stored(3).values[2], 0.125f);

  type({"3 STIFFNESS 1 8", "END"});
  restart("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  setup();
  std::int32_t change = 1;
  MATECM(change, status_);
  const Material m = stored(3);
  EXPECT_EQ(m.kind, 15);
  EXPECT_EQ(m.count, 23);
  // Switching the form changes only the sign of the first value; kind and count stay those of the
  // record.
  EXPECT_FLOAT_EQ(m.values[0], -1.0f);
  EXPECT_FLOAT_EQ(m.values[2], 8.0f);
}

TEST_F(MaterialTest, ChangeKeepingTheDegreesOfFreedomOffersTheStoredMatrix) {
  const auto setup = [] {
    std::vector<float> values(23, 0.0f);
    values[0] = -1.0f;
    values[1] = 6.0f;
    // Order 6 has 6 * 7 / 2 = 21 values, which with the two leading ones fill the record. They run
    // from 100 to 120, all different, so a shifted default cannot go unseen.
    for (int i = 0; i < 21; ++i) values[static_cast<std::size_t>(2 + i)] = 100.0f + i;
    material(1, 15, values);
  };
  std::vector<std::string> keep = {"1", "STIFFNESS", "6"};
  keep.insert(keep.end(), 21, "");
  keep.push_back("END");
  run(1, keep, setup);
  Material m = stored(1);
  for (int i = 0; i < 21; ++i) EXPECT_FLOAT_EQ(m.values[static_cast<std::size_t>(2 + i)], 100.0f + i);

  // From 6 to 3: the diagonal without a default, the others 0.0.
  type({"1 STIFFNESS 3", "", "1", "", "", "", "2", "", "", "3", "END"});
  restart("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  setup();
  std::int32_t change = 1;
  MATECM(change, status_);
  m = stored(1);
  // Of the six blanks, those at M(1,1), M(2,2) and M(3,3) are refused and followed by 1, 2 and 3;
  // the other three are taken as 0. The old values could not serve by position anyway: M(2,2) is
  // at position 6 of the order 6 triangle but at position 3 for order 3.
  const std::vector<float> expected = {-1.0f, 3.0f, 1, 0, 0, 2, 0, 3};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(m.values[i], expected[i]) << i;
  EXPECT_TRUE(said("MATRIX VALUE(2,1):? /0.0/"));
}

TEST_F(MaterialTest, ShimJoinsTheFirstTwoDegreesOfFreedomOfBothNodes) {
  property({"1 SHIM-ELEMENT", "", "", "1000", "END"});
  const Material m = stored(1);
  EXPECT_EQ(m.kind, 31);
  ASSERT_EQ(m.count, 81);
  EXPECT_FLOAT_EQ(m.values[0], 1.0f);
  EXPECT_FLOAT_EQ(m.values[1], 6.0f);
  EXPECT_FLOAT_EQ(m.values[2], 6.0f);
  // Rows 1 to 6 belong to the first node and 7 to 12 to the second. The 78 values of this triangle
  // and the three leading ones fill the 81 of the record exactly.
  for (int row = 1; row <= 12; ++row) {
    for (int column = 1; column <= row; ++column) {
      float expected = 0.0f;
      if (row == column && (row == 1 || row == 2 || row == 7 || row == 8)) expected = 1000.0f;
      // The coupling between the same degree of freedom of both nodes carries the opposite sign of
      // the diagonal.
      if ((row == 7 && column == 1) || (row == 8 && column == 2)) expected = -1000.0f;
      EXPECT_FLOAT_EQ(m.values[3 + packed(12, row, column)], expected) << row << "," << column;
    }
  }
}

TEST_F(MaterialTest, ShimWithOneDegreeOfFreedomAtANodeIsJoinedInThatOneOnly) {
  // Material 1 has order 6 + 1 = 7, so its second node has only position 7 to join with position
  // 1. Material 2 has order 3 with the second node at positions 2 and 3, and its blank takes the
  // default stiffness 5e8.
  property({"1 SHIM 6 1 -4", "2 SHIM 1 2", "", "END"});
  Material m = stored(1);
  for (int row = 1; row <= 7; ++row) {
    for (int column = 1; column <= row; ++column) {
      float expected = 0.0f;
      if (row == column && (row == 1 || row == 7)) expected = -4.0f;
      if (row == 7 && column == 1) expected = 4.0f;
      EXPECT_FLOAT_EQ(m.values[3 + packed(7, row, column)], expected) << row << "," << column;
    }
  }
  // Order 7 uses 7 * 8 / 2 = 28 values after the three leading ones; the rest of the record must
  // be zero.
  for (std::size_t i = 3 + 28; i < 81; ++i) EXPECT_FLOAT_EQ(m.values[i], 0.0f) << i;
  m = stored(2);
  // Order 3: M(1,1), M(2,1), M(3,1), M(2,2), M(3,2), M(3,3).
  const std::vector<float> expected = {1.0f, 1.0f, 2.0f, 5e8f, -5e8f, 0.0f, 5e8f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(m.values[i], expected[i]) << i;
}

TEST_F(MaterialTest, GeneralSpringAsksTheWholeTriangleOfBothNodes) {
  std::vector<std::string> lines = {"1 GENERAL-SPRING 3 3"};
  // Order 3 + 3 = 6 gives 21 values. Typing them as 1 to 21 lets the stored sequence prove the
  // order of asking.
  for (int i = 1; i <= 21; ++i) lines.push_back(std::to_string(i));
  lines.push_back("END");
  property(lines);
  const Material m = stored(1);
  EXPECT_EQ(m.kind, 32);
  EXPECT_FLOAT_EQ(m.values[0], 2.0f);
  EXPECT_EQ(prompts("MATRIX VALUE(").size(), 21u);
  EXPECT_TRUE(said("MATRIX VALUE( 6, 6):"));
  for (int i = 0; i < 21; ++i) EXPECT_FLOAT_EQ(m.values[static_cast<std::size_t>(3 + i)], i + 1.0f);
}

TEST_F(MaterialTest, ChangeOfAShimOffersItsStiffnessAndOfAnUnknownKindIsRefused) {
  const auto setup = [] {
    std::vector<float> values(81, 0.0f);
    values[0] = 1.0f;
    values[1] = 3.0f;
    values[2] = 3.0f;
    // Only M(1,1) is set, since it is the value offered as the shim's stiffness; the rest of the
    // matrix must come from the dialog.
    values[3] = 250.0f;
    material(1, 31, values);
    // An isotropic hyperelastic material, which only READ makes.
    material(2, 7, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
  };
  run(1, {"2", "1", "", "", "", "END"}, setup);
  EXPECT_TRUE(said("CANNOT CHANGE THIS MATERIAL TYPE"));
  EXPECT_TRUE(said("TWO-NODED SHIM-ELEMENT"));
  EXPECT_TRUE(said("TRANSVERSAL STIFFNESS OF SHIM? /250.0/"));
  const Material m = stored(1);
  // With three degrees of freedom per node, M(4,1) couples the first of each node and M(5,5) is
  // the second node's second. Both were zero in the stored record, so the change has rebuilt the
  // matrix.
  EXPECT_FLOAT_EQ(m.values[3 + packed(6, 4, 1)], -250.0f);
  EXPECT_FLOAT_EQ(m.values[3 + packed(6, 5, 5)], 250.0f);
  EXPECT_EQ(stored(2).kind, 7);
}

// A record of more values than its kind stores, or of a kind no road
// makes, is a damaged model file (files of other programs and versions
// are refused at their opening): CHANGE stops there and changes nothing.
TEST_F(MaterialTest, ARecordOfAnotherCountOrKindIsDamage) {
  const auto damaged = ::testing::HasSubstr("THE MODEL FILE IS DAMAGED");
  // EXPECT_EXIT runs the statement, setup included, in a child process, so the damaged record
  // never reaches the model of this test process.
  EXPECT_EXIT(run(1, {"1", "", "0.25", "", "", "", "END"},
                  [] {
                    // (The builder would cut the values to the kind's five.)
                    const float v[8] = {2e11f, 0.3f, 7800.0f, 0.01f, 1e-5f, 7.0f, 8.0f, 9.0f};
                    std::int32_t pointer = NONEPT(), status = 0;
                    NEWMAT(1, 1, v, 8, pointer, status);
                  }),
              ::testing::ExitedWithCode(1), ::testing::AllOf(damaged, ::testing::ContainsRegex("MATKD *= *1 <> NVAL *= *8")));
  EXPECT_EXIT(run(1, {"2", "END"}, [] { material(2, 99, {1.0f, 2.0f}); }), ::testing::ExitedWithCode(1),
              ::testing::AllOf(damaged, ::testing::ContainsRegex("MATKD *= *99\\b")));
}

TEST_F(MaterialTest, AnAbortStoresNothing) {
  // The abort comes after two of the five values. Nothing is created, and the next free number
  // stays 1 because it is raised only after a successful store.
  property({"1 LINEAR-ELASTIC 3e10 0.2 .."});
  EXPECT_EQ(material_count(), 0);
  EXPECT_EQ(command_state().next_material, 1);

  type({"1 2 3 .."});
  restart("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  std::vector<float> values(23, 0.0f);
  values[0] = -1.0f;
  values[1] = 1.0f;
  values[2] = 9.0f;
  material(1, 15, values);
  std::int32_t change = 1;
  MATECM(change, status_);
  // Answers given before the abort went into the handler's working values only; the record keeps n
  // = 1 and its matrix value 9.
  EXPECT_FLOAT_EQ(stored(1).values[1], 1.0f);
  EXPECT_FLOAT_EQ(stored(1).values[2], 9.0f);
}

// Set by the test before each session and read by the concept query below.
std::int32_t g_pile_count = 0;

// Reports the piles only for mode 7 and only in the third count, the pair that the handler's check
// uses; any other mode sees no piles.
void concepts_with_piles(std::int32_t, std::int32_t mode, std::int32_t& found,
                         std::int32_t& related, std::span<std::int32_t, 3> counts,
                         std::int32_t& status) {
  found = related = -1;
  counts[0] = counts[1] = 0;
  counts[2] = mode == 7 ? g_pile_count : 0;
  status = 0;
}

TEST_F(MaterialTest, StiffnessToGroundNotesThatPileNodesUseTheDiagonalOnly) {
  // With no piles the check returns early without a note. With two piles, only the stiffness
  // material brings the note, as the flexibility branch does not ask for piles, hence one note for
  // two materials.
  for (const std::int32_t piles : {0, 2}) {
    g_pile_count = piles;
    UpperSeam hooks;
    hooks.CONELM = concepts_with_piles;
    install_upper_seam(hooks);
    type({"1 SPRING STIFF 1 5", "2 SPRING FLEX 1 5", "END"});
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    std::int32_t change = 0;
    MATECM(change, status_);
    EXPECT_EQ(times_said("Note that only stiffness properties on the matrix diagonal"),
              piles > 0 ? 1 : 0);
    EXPECT_EQ(times_said("will be used for SPRING-TO-GROUND connected to pile nodes"),
              piles > 0 ? 1 : 0);
    // The note is information only: both materials are stored with or without piles.
    EXPECT_EQ(material_count(), 2);
  }
}

}  // namespace
}  // namespace blm
