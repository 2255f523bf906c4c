// ASSIGN SOIL-DATA and DELETE SOIL DATA: soil data sets by level.
#include <gtest/gtest.h>

#include "jacket/soil/soil.h"
#include "jacket/soil/soil_test_support.h"

namespace blm {
namespace {

using soil_test::SoilTest;

const std::vector<float> kSkin10 = {-10.0f, 6.0f, 4.0f, 2.0f, 0.02f, 0.0f, 0.4f, 0.06f};

// Each run types a whole dialogue: a kind, a way to give the level, the level, then one line per
// question, where an empty line takes the offered default. The closing END lines leave the level
// list and then the kind list; input that stops earlier counts as an abort.
class SoilDataTest : public SoilTest {
 protected:
  // SOIDAT in MODE on a model prepared by SETUP, with LINES typed.
  template <class Setup>
  void run(std::int32_t mode, std::vector<std::string> lines, Setup setup) {
    // This starts a new model, so SETUP can store its records and nodes only afterwards.
    begin(std::move(lines));
    setup();
    SOIDAT(0, mode, status_);
  }
  void run(std::int32_t mode, std::vector<std::string> lines) {
    run(mode, std::move(lines), [] {});
  }

  std::int32_t status_ = -99;
};

TEST_F(SoilDataTest, SkinFrictionAtALevelTakesItsDefaultsAndStoresNoTipStress) {
  run(0, {"SKIN-FRICTION", "Z-LEVEL", "-10", "", "", "", "", "", "", "END", "END"});
  EXPECT_EQ(only(kSkinFrictionKind),
            (std::vector<float>{-10.0f, 5.0f, 3.0f, -1.0f, 0.01f, 0.0f, 0.5f, 0.05f}));
  EXPECT_EQ(asked("PEAK TIP STRESS AT PILE TIP, SIG-TIP"), 0);
  EXPECT_EQ(offered("SOIL SHEAR MODULUS INIT. VALUE, G0-SOIL"), (std::vector<float>{-1.0f}));
  EXPECT_EQ(status_, 0);
}

// One more empty answer than for skin friction: the tip stress is asked here and defaults to
// 13350. The stored set at -10 must survive, since levels are matched within one kind only.
TEST_F(SoilDataTest, TipResistanceIsASetOfItsOwnBesideSkinFrictionAtTheSameLevel) {
  run(0, {"TIP-RESISTANCE", "Z-LEVEL", "-10", "", "", "", "", "", "", "", "END", "END"},
      [] { record(kSkinFrictionKind, kSkin10); });
  EXPECT_EQ(only(kTipResistanceKind),
            (std::vector<float>{-10.0f, 120.0f, 120.0f, -1.0f, 0.01f, 13350.0f, 0.5f, 0.05f}));
  EXPECT_EQ(only(kSkinFrictionKind), kSkin10);
  EXPECT_FALSE(said("Data set already defined for given Z-level"));
}

// -10.00005 is 0.00005 from the stored -10, inside the 1.0e-4 tolerance, so it counts as the same
// level. Five empty answers keep the stored values and the last one changes 0.06 to 0.3.
TEST_F(SoilDataTest, ALevelNearAStoredSetOverwritesItWithItsValuesOffered) {
  run(0, {"SKIN-FRICTION", "Z-LEVEL", "-10.00005", "", "", "", "", "", "0.3", "END", "END"},
      [] { record(kSkinFrictionKind, kSkin10); });
  EXPECT_TRUE(said("Data set already defined for given Z-level"));
  EXPECT_TRUE(said("Data set will be overwritten"));
  EXPECT_EQ(offered("PEAK SKIN FRICTION IN COMPR., SKIN-CMP"), (std::vector<float>{6.0f}));
  EXPECT_EQ(offered("SOIL POISSONS RATIO, POIS"), (std::vector<float>{0.4f}));
  const auto stored = only(kSkinFrictionKind);
  // Stops the test here on a wrong size, because begin() + 1 below needs at least one value.
  ASSERT_EQ(stored.size(), 8u);
  EXPECT_NEAR(stored[0], -10.0f, 1.0e-4f);
  EXPECT_EQ(std::vector<float>(stored.begin() + 1, stored.end()),
            (std::vector<float>{6.0f, 4.0f, 2.0f, 0.02f, 0.0f, 0.4f, 0.3f}));
}

// The refused -1 makes the P-Y question appear twice with the same default, and 0 is then accepted
// as the lowest legal code.
TEST_F(SoilDataTest, CodeSetsTakeNonNegativeIntegerCodes) {
  run(0, {"PY-TZ-QZ-CODE", "Z-LEVEL", "-5", "-1", "0", "", "", "END", "END"});
  EXPECT_TRUE(said("Number must be greater or equal 0"));
  EXPECT_EQ(offered("P-Y CODE"), (std::vector<float>{287.0f, 287.0f}));
  EXPECT_EQ(only(kSoilCodeSetKind), (std::vector<float>{-5.0f, 0.0f, 293.0f, 293.0f}));
}

// Each refused answer is followed by an empty one that takes the default: -1 gives 5, -0.01 gives
// 0.01 and -0.1 gives 0.5. The -5 in between is stored as typed.
TEST_F(SoilDataTest, NegativeValuesAreRefusedWhereTheyAreChecked) {
  run(0, {"SKIN-FRICTION", "Z-LEVEL", "-10", "-1", "", "", "-5", "-0.01", "", "-0.1", "", "",
          "END", "END"});
  EXPECT_TRUE(said("Number must be greater or equal 0.0"));
  EXPECT_EQ(times_said("LEGAL VALUES ARE GREATER OR EQUAL TO 0.0"), 2);
  // G0-SOIL is not checked.
  EXPECT_EQ(only(kSkinFrictionKind),
            (std::vector<float>{-10.0f, 5.0f, 3.0f, -5.0f, 0.01f, 0.0f, 0.5f, 0.05f}));
}

TEST_F(SoilDataTest, LevelsAboveTheSurfaceAreAcceptedWithANote) {
  struct Case {
    std::string level;
    bool note;
  } cases[] = {{"0.001", true}, {"0.00005", false}};
  for (const Case& c : cases) {
    // Each pass has its own model, so one record is expected both times although the two levels
    // are more than 1.0e-4 apart.
    run(0, {"SKIN-FRICTION", "Z-LEVEL", c.level, "", "", "", "", "", "", "END", "END"});
    EXPECT_EQ(said("NOTE: Value normally less or equal to 0.0"), c.note) << c.level;
    EXPECT_EQ(records(kSkinFrictionKind).size(), 1u);
  }
}

// The input ends after the first value, 9. The old set is deleted only once all questions are
// answered, so it stays whole.
TEST_F(SoilDataTest, AnAbortDuringTheQuestionsLeavesTheStoredSet) {
  run(0, {"SKIN-FRICTION", "Z-LEVEL", "-10", "9"}, [] { record(kSkinFrictionKind, kSkin10); });
  EXPECT_EQ(only(kSkinFrictionKind), kSkin10);
}

// The first level, -5, matches nothing and the list goes on to -10. Deleting the code set there
// leaves the skin-friction set at the same level for the second kind to delete.
TEST_F(SoilDataTest, DeleteModeDeletesTheSetAtALevelOrSaysThereIsNone) {
  run(1, {"PY-TZ-QZ-CODE", "Z-LEVEL", "-5", "Z-LEVEL", "-10", "END", "SKIN-FRICTION", "Z-LEVEL",
          "-10", "END", "END"},
      [] {
        record(kSoilCodeSetKind, {-10.0f, 287.0f, 293.0f, 293.0f});
        record(kSkinFrictionKind, kSkin10);
      });
  EXPECT_EQ(times_said("Data set does not exist"), 1);
  EXPECT_EQ(times_said("Data set deleted"), 2);
  EXPECT_TRUE(records(kSoilCodeSetKind).empty());
  EXPECT_TRUE(records(kSkinFrictionKind).empty());
  EXPECT_EQ(asked("UPPER Z LEVEL FOR DATA TO BE ACTIVE"), 3);
  EXPECT_EQ(asked("P-Y CODE"), 0);
}

TEST_F(SoilDataTest, ANodeGivesItsZAndTheLogHoldsTheLevelInstead) {
  CommandHandlers* table = nullptr;
  loop({"ASSIGN SKIN-FRICTION NODE 999", "25", "", "", "", "", "", "", "END END", "EXIT"}, [&] {
    node(25, 3.0f, 4.0f, -40.0f);
    // ASSIGN SOIL-DATA's dialogue stands in for the whole ASSIGN command.
    table = &edit_command_handlers();
    table->ASGNCM = [](std::int32_t, std::int32_t) {
      std::int32_t status = 0;
      SOIDAT(0, 0, status);
    };
  });
  EXPECT_TRUE(said("NODE    999 UNDEFINED"));
  // Asked again (the first answer stood on the command line, unprompted).
  EXPECT_EQ(asked("REFERENCE NODE FOR UPPER Z LEVEL"), 1);
  EXPECT_EQ(only(kSkinFrictionKind),
            (std::vector<float>{-40.0f, 5.0f, 3.0f, -1.0f, 0.01f, 0.0f, 0.5f, 0.05f}));
  std::string log;
  for (const std::string& line : journal()) log += line + "\n";
  // The log lines are joined with line breaks, so the keyword and its level must stand on one line
  // to be found.
  EXPECT_NE(log.find("Z-LEVEL -40"), std::string::npos) << log;
  EXPECT_EQ(log.find("NODE"), std::string::npos) << log;
  EXPECT_EQ(log.find("25"), std::string::npos) << log;
}

// The second NODE is answered with END, which leaves only the node question; two more END lines
// close the level list and the kind list.
TEST_F(SoilDataTest, ANodeAboveTheSurfaceGivesANoteAndEndLeavesTheNodeQuestion) {
  run(1, {"TIP-RESISTANCE", "NODE", "7", "NODE", "END", "END", "END"},
      [] { node(7, 0.0f, 0.0f, 2.0f); });
  EXPECT_TRUE(said("NOTE: Z value normally less or equal to 0.0"));
  EXPECT_TRUE(said("Data set does not exist"));
  EXPECT_EQ(asked("REFERENCE NODE FOR UPPER Z LEVEL"), 2);
}

}  // namespace
}  // namespace blm
