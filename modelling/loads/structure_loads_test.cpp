// Loads of the structure as a whole: gravity and rotation of the structure.
#include "modelling/loads/load_test_support.h"

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"

namespace blm {
namespace {

using load_test::LoadTest;

using Reals = std::vector<float>;
using Ints = std::vector<std::int32_t>;

// Runs LOAD and CHANGE LOAD for the two loads that belong to the whole structure, gravity (type
// code 1) and rotation (type code 4), and reads back their records with case_load. A load case
// holds at most one of each, so the tests cover a second one being refused and a change of a
// missing one, besides defaults and refused values. Scripts end with two ENDs, one for the load
// type and one for the load case, as there is no subtype level here.
class StructureLoadTest : public LoadTest {
 protected:
  std::int32_t lcase_ = 0;
};

// --- gravity ---------------------------------------------------------------------------

TEST_F(StructureLoadTest, GravityDefaultsToMinusZAndTheFlexiblePartOnly) {
  // After GRAVITY the four empty lines accept the question about the flexible part and the three
  // components. The first empty line accepts load case 4.
  model({"", "GRAVITY", "", "", "", "", "END END"});
  lcase_ = 4;
  LOAD(0, lcase_);
  EXPECT_EQ(ints_of(case_load(4, 1)), (Ints{0, 0}));
  EXPECT_EQ(reals_of(case_load(4, 1)), (Reals{0, 0, -9.81f}));
  EXPECT_EQ(lines_holding("LOADS CREATED"), std::vector<std::string>{"         1 LOADS CREATED"});
}

TEST_F(StructureLoadTest, GravityFromTheWholeElementIsFlaggedOne) {
  // NO to the flexible part alone is stored as 1 in the second integer.
  model({"1 GRAVITY NO 1 2 3", "END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(ints_of(case_load(1, 1)), (Ints{0, 1}));
  EXPECT_EQ(reals_of(case_load(1, 1)), (Reals{1, 2, 3}));
}

TEST_F(StructureLoadTest, ASecondGravityInALoadCaseIsRefusedWithoutQuestions) {
  // The refusal comes before any component is asked, so the values 0 0 -5 on the same line must
  // not reach the stored record.
  model({"1 GRAVITY YES 0 0 -10", "GRAVITY 0 0 -5", "END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(lines_holding("GRAVITY ALREADY DEFINED"),
            std::vector<std::string>{"   ** GRAVITY ALREADY DEFINED FOR THIS LOADCASE"});
  EXPECT_EQ(reals_of(case_load(1, 1)), (Reals{0, 0, -10}));
}

TEST_F(StructureLoadTest, ZeroGravityIsRefusedAndAskedAgain) {
  // After the refusal only the three components are given again; the YES still holds.
  model({"1 GRAVITY YES 0 0 0", "0 -2 0", "END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(lines_with("NO LOAD SPECIFIED"), 1u);
  EXPECT_EQ(reals_of(case_load(1, 1)), (Reals{0, -2, 0}));
  EXPECT_EQ(loads_in_model(), 1);
}

TEST_F(StructureLoadTest, ChangeOfGravityOffersTheStoredValues) {
  // The first empty line keeps the stored answer about the flexible part, the next two keep 1 and
  // 2, and -10 replaces the 3.
  model({"2 GRAVITY", "", "", "", "-10", "END END"});
  put_load(2, 1, -1, 1, {0, 1}, {1, 2, 3});
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(ints_of(case_load(2, 1)), (Ints{0, 1}));
  EXPECT_EQ(reals_of(case_load(2, 1)), (Reals{1, 2, -10}));
  EXPECT_EQ(lines_holding("LOADS CHANGED"), std::vector<std::string>{"         1 LOADS CHANGED"});
}

TEST_F(StructureLoadTest, ChangeOfAMissingGravityIsRefused) {
  model({"2 GRAVITY", "END END"});
  // A rotation makes load case 2 exist. Without it the load case itself would be refused and the
  // gravity test not reached.
  put_load(2, 1, -1, 4, {0, 0}, {0, 0, 0, 0, 0, 1, 1, 0});
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(lines_holding("GRAVITY IS NOT DEFINED"),
            std::vector<std::string>{"   ** GRAVITY IS NOT DEFINED FOR THIS LOADCASE"});
}

// --- rotation of the structure ---------------------------------------------------------------

TEST_F(StructureLoadTest, RotationNeedsTwoDistinctPointsAndSomeMotion) {
  // Both points are (1, 1, 1) at first, so all six coordinates are asked again. Velocity and
  // acceleration both 0 are refused next, and then only these two are repeated: the last values
  // are 2 and 0.5.
  model({"1 ROTATION 1 1 1 1 1 1", "0 0 0 0 0 5", "0 0", "2 0.5", "END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(lines_holding("POINTS TOO CLOSE"),
            std::vector<std::string>{"   ** POINTS TOO CLOSE, DISTANCE:           0.000000"});
  EXPECT_EQ(lines_with("NO LOAD SPECIFIED"), 1u);
  EXPECT_EQ(ints_of(case_load(1, 4)), (Ints{0, 0}));
  EXPECT_EQ(reals_of(case_load(1, 4)), (Reals{0, 0, 0, 0, 0, 5, 2, 0.5f}));
  EXPECT_EQ(lines_holding("LOADS CREATED"), std::vector<std::string>{"         1 LOADS CREATED"});
}

TEST_F(StructureLoadTest, PointsCloserThanTheCoordinateToleranceAreRefused) {
  // The distance 0.05 is refused and 0.2 accepted, so the tolerance in force must lie between
  // them.
  model({"1 ROTATION 0 0 0 0 0 0.05", "0 0 0 0 0 0.2", "1 0", "END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(lines_with("POINTS TOO CLOSE"), 1u);
  EXPECT_EQ(real_at(case_load(1, 4), 5), 0.2f);
}

TEST_F(StructureLoadTest, EqualPointsAreRefusedEvenWithoutACoordinateTolerance) {
  model({"1 ROTATION 0 0 0 0 0 0", "0 0 0 0 0 0.01", "1 0", "END END"});
  // With no tolerance a distance of 0 is still refused, while 0.01 now passes. The item must be
  // set before LOAD reads it.
  PUTR(ctl::kCoordinateTolerance, 0.0f);
  LOAD(0, lcase_);
  EXPECT_EQ(lines_with("POINTS TOO CLOSE"), 1u);
  EXPECT_EQ(real_at(case_load(1, 4), 5), 0.01f);
}

TEST_F(StructureLoadTest, RotationVelocitiesHaveNoDefault) {
  // Both motions refuse an empty line and ask again, hence two velocity prompts. The acceleration
  // may then be 0, since the velocity is 3.
  model({"1 ROTATION 0 0 0 0 0 1", "", "3", "", "0", "END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(real_at(case_load(1, 4), 6), 3.0f);
  EXPECT_EQ(prompts_holding("ANGULAR VELOCITY (RADIANS/TIMEUNIT)? ").size(), 2u);
  EXPECT_FALSE(prompts_holding("GIVE").empty());
}

TEST_F(StructureLoadTest, ASecondRotationOrAChangeOfAMissingOneIsRefused) {
  struct Case {
    std::int32_t change;
    bool stored;
    std::string message;
  };
  const Case cases[] = {
      {0, true, "   ** CENTREPETAL ACCELERATION ALREADY DEFINED FOR THIS LOADCASE"},
      {1, false, "   ** CENTREPETAL ACCELERATION IS NOT DEFINED FOR THIS LOADCASE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    model({"1 ROTATION", "END END"});
    // When no rotation is to be stored, a gravity record with its 3 values takes its place, so
    // that load case 1 exists for the change.
    put_load(1, 1, -1, c.stored ? 4 : 1, {0, 0}, Reals(c.stored ? 8 : 3, 1.0f));
    lcase_ = 1;
    LOAD(c.change, lcase_);
    EXPECT_EQ(lines_holding("CENTREPETAL"), std::vector<std::string>{c.message});
  }
}

TEST_F(StructureLoadTest, ChangeOfAnOldRotationWithoutAccelerationDoesNotAskIt) {
  model({"1 ROTATION 0 0 0 0 0 2 7", "END END"});
  // This record has seven values and thus no acceleration. A change must keep that length, and the
  // second integer 5, instead of adding an eighth value.
  put_load(1, 1, -1, 4, {0, 5}, {0, 0, 0, 0, 0, 1, 3});
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(ints_of(case_load(1, 4)), (Ints{0, 5}));
  EXPECT_EQ(reals_of(case_load(1, 4)), (Reals{0, 0, 0, 0, 0, 2, 7}));
  EXPECT_TRUE(prompts_holding("ANGULAR ACCELERATION").empty());
  EXPECT_EQ(lines_holding("LOADS CHANGED"), std::vector<std::string>{"         1 LOADS CHANGED"});
}

TEST_F(StructureLoadTest, ChangeOfRotationOffersTheStoredValues) {
  // Seven empty lines keep the two points and the velocity; the 9 answers the eighth question, the
  // acceleration.
  model({"1 ROTATION", "", "", "", "", "", "", "", "9", "END END"});
  put_load(1, 1, -1, 4, {0, 0}, {1, 2, 3, 4, 5, 6, 7, 8});
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(reals_of(case_load(1, 4)), (Reals{1, 2, 3, 4, 5, 6, 7, 9}));
}

}  // namespace
}  // namespace blm
