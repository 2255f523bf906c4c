// PROPERTY SOIL and DELETE SOIL TYPE.
#include <gtest/gtest.h>

#include "jacket/soil/soil.h"
#include "jacket/soil/soil_test_support.h"

namespace blm {
namespace {

using soil_test::SoilTest;

// Fixture for both modes of SOIPRP: 0 defines types until END, any other value deletes one type.
class SoilTypeTest : public SoilTest {
 protected:
  // The handler in MODE on a model prepared by SETUP, with LINES typed.
  template <class Setup>
  void run(std::int32_t mode, std::vector<std::string> lines, Setup setup) {
    begin(std::move(lines));
    setup();
    SOIPRP(mode, 0, status_);
  }
  void run(std::int32_t mode, std::vector<std::string> lines) {
    run(mode, std::move(lines), [] {});
  }

  static void expect_values(const std::vector<float>& got, const std::vector<float>& want) {
    // A size mismatch leaves this helper at once, so the loop below cannot index past the end of
    // got. The calling test itself goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "value " << i + 1;
  }

  // Starts at a value that SOIPRP does not set itself, so a later 0 shows that the handler has
  // reset it.
  std::int32_t status_ = -99;
};

// Sand type 7. The values a sand type asks for all differ from the built-in defaults (18.0 against
// 19.5, 35.0 against 38.0), so an offered value tells where it came from. The clay-only values are
// 0.0.
const std::vector<float> kSand7 = {3.0f, 7.0f, 18.0f, 35.0f, 0.0f, 0.0f,
                                   0.0f, 2.0f, 0.0f,  1.0f,  0.8f, 0.004f};

TEST_F(SoilTypeTest, SandWithEveryDefaultBecomesSoilTypeOne) {
  // Seven empty lines answer the number and the six sand questions. The number offered is 1
  // because the count of types in this command has just gone from 0 to 1.
  run(0, {"SAND", "", "", "", "", "", "", "", "END"});
  expect_values(only(kSoilTypeKind),
                {3.0f, 1.0f, 19.5f, 38.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.005f});
  EXPECT_EQ(status_, 0);
  // SAND asks neither the clay strengths nor API-J.
  EXPECT_EQ(asked("UNDRAINED SHEAR STRENGTH AT Z=0"), 0);
  EXPECT_EQ(asked("J FACTOR FOR API CODE, API-J"), 0);
}

TEST_F(SoilTypeTest, ClayAsksItsOwnValuesAndStoresNoFrictionAngle) {
  // Shear strengths are not checked: a negative one is taken as given.
  run(0, {"CLAY", "4", "17.5", "-5", "120", "0.02", "1.5", "0.25", "1", "0.9", "0.01", "END"});
  // Value 4, the friction angle, stays 0.0 because the record starts out zeroed and CLAY does not
  // ask for it.
  expect_values(only(kSoilTypeKind),
                {1.0f, 4.0f, 17.5f, 0.0f, -5.0f, 120.0f, 0.02f, 1.5f, 0.25f, 1.0f, 0.9f, 0.01f});
  EXPECT_EQ(asked("ANGLE OF INTERNAL FRICTION, PHI (DEG)"), 0);
}

TEST_F(SoilTypeTest, EachNewTypeOfOneCommandIsOfferedTheNextCountAsItsNumber) {
  run(0, {"CLAY", "5", "", "", "", "", "", "", "", "", "", "SAND", "", "", "", "", "", "", "",
          "END"});
  const auto all = records(kSoilTypeKind);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_FLOAT_EQ(all[0].values[1], 5.0f);
  EXPECT_FLOAT_EQ(all[1].values[1], 2.0f);
  // The second offer is 2, the count of types asked so far, and not 6, the number after the one
  // typed.
  EXPECT_EQ(offered("SOIL NUMBER (TYPE)"), (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(SoilTypeTest, RefusedAnswersAreReportedAndAskedAgain) {
  // In order: 0 is refused as the number and 3 taken; -1 is refused as unit weight and -0.5 as
  // friction angle, each followed by the default; OCR takes its default; 2 and -1 are refused for
  // OPEN before 1 is taken; -1 is refused as the friction ratio. The last two empty lines accept
  // 1.0 and 0.005.
  run(0, {"SAND", "0", "3", "-1", "", "-0.5", "", "", "2", "-1", "1", "-1", "", "", "END"});
  EXPECT_TRUE(said("Number must be greater or equal 1"));
  EXPECT_EQ(times_said("LEGAL VALUES ARE GREATER OR EQUAL TO 0.0"), 3);
  EXPECT_EQ(times_said("Code must be 0 or 1"), 2);
  EXPECT_EQ(asked("CODE FOR OPEN GAP, OPEN"), 3);
  expect_values(only(kSoilTypeKind),
                {3.0f, 3.0f, 19.5f, 38.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.005f});
}

TEST_F(SoilTypeTest, ClayOverASandTypeOffersTheStoredValuesAndReplacesTheRecord) {
  run(0, {"CLAY", "7", "", "", "", "", "", "", "", "", "", "END"},
      [] { record(kSoilTypeKind, kSand7); });
  EXPECT_TRUE(said("Soil number / type      7 already defined"));
  EXPECT_TRUE(said("Data set will be overwritten"));
  // The clay-only questions offer the sand type's 0.0.
  EXPECT_EQ(offered("TOTAL UNIT WEIGHT, (GAMTOT)"), (std::vector<float>{18.0f}));
  // A stored 0.0 counts as a value, so it is offered in place of the built-in 100.0.
  EXPECT_EQ(offered("UNDRAINED SHEAR STRENGTH AT Z=0"), (std::vector<float>{0.0f}));
  EXPECT_EQ(offered("STRAIN AT HALF OF MAX STRESS, EPSC"), (std::vector<float>{0.0f}));
  EXPECT_EQ(offered("CODE FOR OPEN GAP, OPEN"), (std::vector<float>{1.0f}));
  EXPECT_EQ(offered("T-Z CURVE Z DISPLACEMENT, TZZRES"), (std::vector<float>{0.004f}));
  // The old friction angle of 35.0 is lost: only answered questions carry stored values over into
  // the new record.
  expect_values(only(kSoilTypeKind),
                {1.0f, 7.0f, 18.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f, 0.8f, 0.004f});
}

TEST_F(SoilTypeTest, AnAbortDuringAnOverwriteKeepsTheOldType) {
  // The input ends while the type is being asked.
  run(0, {"SAND", "7", "25", "40"}, [] { record(kSoilTypeKind, kSand7); });
  // The answers reach the friction angle, and the input ends at the OCR question, before the
  // record would be replaced.
  expect_values(only(kSoilTypeKind), kSand7);
}

TEST_F(SoilTypeTest, DeleteRemovesTheNamedTypeOnly) {
  // The 0 is refused by the same lower limit as when defining, and 7 answers the repeated
  // question.
  run(1, {"0", "7"}, [] {
    record(kSoilTypeKind, {1.0f, 2.0f, 18.0f, 0.0f, 1.0f, 1.0f, 0.01f, 1.0f, 0.5f, 0.0f, 1.0f,
                           0.005f});
    record(kSoilTypeKind, kSand7);
  });
  EXPECT_TRUE(said("Number must be greater or equal 1"));
  EXPECT_TRUE(said("Soil number / type      7 deleted"));
  const auto left = records(kSoilTypeKind);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_FLOAT_EQ(left[0].values[1], 2.0f);
  EXPECT_EQ(status_, 0);
}

TEST_F(SoilTypeTest, DeletingAMissingTypeChangesNothing) {
  run(1, {"3"}, [] { record(kSoilTypeKind, kSand7); });
  EXPECT_TRUE(said("Soil number / type does not exist"));
  expect_values(only(kSoilTypeKind), kSand7);
}

TEST_F(SoilTypeTest, EverySoilTypeStandsOnALogLineOfItsOwn) {
  loop({"PROPERTY SOIL SAND 4 19 36 1 0 1 0.005 CLAY 5 18 50 60 0.02 1 0.5 0 1 0.005 END",
        "EXIT"});
  ASSERT_EQ(records(kSoilTypeKind).size(), 2u);
  const auto lines = journal();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_NE(lines[0].find("PROPERTY"), std::string::npos);
  // The whole command was typed on one line. WRILOG runs before each class question, which is what
  // splits the log here.
  EXPECT_NE(lines[1].find("SAND"), std::string::npos);
  EXPECT_EQ(lines[1].find("CLAY"), std::string::npos);
  EXPECT_NE(lines[2].find("CLAY"), std::string::npos);
}

}  // namespace
}  // namespace blm
