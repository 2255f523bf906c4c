// ELEMENT SPRING-TO-GROUND and DAMPER-TO-GROUND.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "modelling/elements/elem_test_support.h"
#include "modelling/elements/element_commands.h"

namespace blm {
namespace {

using elem_test::ElementTest;
using elem_test::picks;

// Feeds ELEM1N typed answers and checks the element, its links and the messages. Each script
// follows the order of the questions: element number, node, coordinate system, material, then the
// next element number, where END or a blank ends the command. A refused answer is followed by its
// replacement, since the same question comes again. model() goes first in a test, as it sets up
// what the answers name.
class OneNodeTest : public ElementTest {
 protected:
  // Node 1 free; node 2 without rotations; materials 1 (damper, 3 degrees of
  // freedom), 2 (spring, 6), 3 (spring, 2.5 rounding to 3); transformation 3.
  void model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    node(1, 0, 0, 0);
    node(2, 0, 10, 0);
    // The three -1 codes take away the rotations, leaving node 2 with 3 degrees of freedom against
    // 6 at node 1.
    const std::array<std::int32_t, 6> codes = {0, 0, 0, -1, -1, -1};
    std::int32_t record = NONEPT(), status = 0;
    NEWBND(0, codes, NONEPT(), record, status);
    PNODIP(node_of(2), 0, 2, record);
    material(1, 16, {0.0f, 3.0f});
    material(2, 15, {1.0f, 6.0f});
    // 2.5 is a tie: std::lround gives 3, where rounding to even would give 2 and the material
    // would be refused.
    material(3, 15, {1.0f, 2.5f});
    std::array<float, 12> unit = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    NEWTRN(3, unit, transformation3_, status);
  }

  static std::int32_t material_of(std::int32_t number) {
    std::int32_t pointer = NONEPT();
    GIPMAT(number, pointer);
    return pointer;
  }

  std::int32_t transformation3_ = NONEPT();
};

TEST_F(OneNodeTest, SpringOnAFreeNodeNeedsSixDegreesOfFreedom) {
  // Material 3 is a spring, so it passes the kind check and fails on 3 against 6; material 2 then
  // fits.
  model({"5", "1", "GLOBAL", "3", "2", "END"});
  std::int32_t type = 18;
  ELEM1N(type);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_TRUE(said("MATERIAL      3 AND NODE      1"));
  EXPECT_TRUE(said("HAVE DIFFERENT NO. OF DEGREES OF FREEDOM"));
  EXPECT_EQ(nodes_of(5), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(attribute(5, 207), 18);
  EXPECT_EQ(link(5, 0, 7), material_of(2));
  EXPECT_EQ(link(5, 0, 3), NONEPT());
  EXPECT_EQ(picks().node, 0);
}

TEST_F(OneNodeTest, MaterialRefusalsOnANodeWithoutRotations) {
  // The blank leaves the system null. Material 9 fails on existence, 1 on kind although its 3
  // matches the node, and 2 on 6 against 3.
  model({"5", "2", "", "9", "1", "2", "3", "END"});
  std::int32_t type = 18;
  ELEM1N(type);
  EXPECT_TRUE(said("MATERIAL      9 UNDEFINED"));
  EXPECT_TRUE(said("MATERIAL      1 OF ILLEGAL TYPE"));
  EXPECT_TRUE(said("MATERIAL      2 AND NODE      2"));
  // 2.5 rounds away from zero to 3, the node's count.
  EXPECT_EQ(link(5, 0, 7), material_of(3));
}

TEST_F(OneNodeTest, DamperTakesOnlyADamperMaterial) {
  model({"6", "2", "", "3", "1", "END"});
  std::int32_t type = 19;
  ELEM1N(type);
  EXPECT_TRUE(said("MATERIAL      3 OF ILLEGAL TYPE"));
  EXPECT_EQ(attribute(6, 207), 19);
  EXPECT_EQ(link(6, 0, 7), material_of(1));
}

TEST_F(OneNodeTest, ElementNumberRefusalsAndABlankAnswerEnds) {
  // The first three numbers are refused, 8 is made on node 1, and the last blank meets the number
  // prompt and ends the loop without an abort.
  model({"0", "10000000", "7", "8", "1", "", "2", ""});
  element(15, 7, 1, 2);
  std::int32_t type = 18;
  ELEM1N(type);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_TRUE(said("ELEMENT      0 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("ELEMENT 10000000 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("ELEMENT      7 ALREADY DEFINED"));
  EXPECT_EQ(nodes_of(8), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(element_count(), 2);
}

TEST_F(OneNodeTest, LocalSystemIsANewTransformationOfAnElementsAxes) {
  // Element 7 is a spring to ground (no axes); beam 8 runs along +Y, so its
  // axes are x = +Y, z = +Z (the default), y = z x x = -X.
  model({"5", "1", "LOCAL", "7", "8", "3", "4", "2", "END"});
  const std::int32_t one[1] = {node_of(1)};
  std::int32_t spring = NONEPT(), status = 0;
  NEWELB(18, 7, 1, one, 1, spring, status);
  element(15, 8, 1, 2);
  std::int32_t type = 18;
  ELEM1N(type);
  EXPECT_TRUE(said("ELEMENT      7 HAS NO LOCAL COORDINATE SYSTEM"));
  EXPECT_TRUE(said("TRANSFORMATION      3 ALREADY DEFINED"));
  std::int32_t made = NONEPT();
  GIPTRN(4, made);
  ASSERT_NE(made, NONEPT());
  EXPECT_EQ(link(5, 0, 3), made);
  std::int32_t number = 0;
  std::array<float, 12> matrix{};
  GTRNP(made, number, matrix);
  // Three numbers for each axis in the order x, y, z, then the last three, which local_system sets
  // to zero.
  const std::array<float, 12> expected = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
  for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(matrix[i], expected[i], 1e-6f) << i;
}

TEST_F(OneNodeTest, TransformationMustExist) {
  model({"5", "1", "TRANSFORMATION", "9", "3", "2", "END"});
  std::int32_t type = 18;
  ELEM1N(type);
  EXPECT_TRUE(said("TRANSFORMATION      9 UNDEFINED"));
  // The link is the existing transformation itself; only LOCAL makes a new one.
  EXPECT_EQ(link(5, 0, 3), transformation3_);
}

TEST_F(OneNodeTest, UndefinedNodeIsAskedAgainAndAnAbortEnds) {
  // The abort answers the coordinate system question. NEWELB runs only once all answers are in, so
  // no element is left.
  model({"5", "99", "1", ".."});
  std::int32_t type = 18;
  ELEM1N(type);
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_TRUE(said("NODE     99 UNDEFINED"));
  EXPECT_EQ(element_count(), 0);
  EXPECT_EQ(picks().node, 0);
}

}  // namespace
}  // namespace blm
