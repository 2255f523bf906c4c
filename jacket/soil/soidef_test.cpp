// DEFINE SOIL: the soil profile and the soil parameters.
#include <gtest/gtest.h>

#include "jacket/soil/soil.h"
#include "jacket/soil/soil_test_support.h"

namespace blm {
namespace {

using soil_test::SoilTest;

// Runs SOIDEF on typed lines in a new model, with any stored record added by SETUP after begin. An
// empty line takes the offered default, and lines that run out act as an abort, which is how the
// abort tests stop a dialogue halfway.
class DefineSoilTest : public SoilTest {
 protected:
  template <class Setup>
  void run(std::vector<std::string> lines, Setup setup) {
    begin(std::move(lines));
    setup();
    SOIDEF(0);
  }
  void run(std::vector<std::string> lines) {
    run(std::move(lines), [] {});
  }
};

// The soil ID 1, the count 3, then bottom, layers and type per division: -10/2/3, -20/1/2 and
// -30/4/1. That makes 2 + 3 * 3 = 11 values.
const std::vector<float> kThreeDivisions = {1.0f, 3.0f, -10.0f, 2.0f, 3.0f, -20.0f,
                                            1.0f, 2.0f, -30.0f, 4.0f, 1.0f};

// The refused 2 is taken back and only the soil ID is asked again, so the next 1 answers it and
// the one after is the number of divisions.
TEST_F(DefineSoilTest, OnlySoilIdOneIsAccepted) {
  run({"PROFILE-(LAYER)", "2", "1", "1", "-10", "2", "3", "END"});
  EXPECT_TRUE(said("Currently only SOIL ID no 1 allowable"));
  EXPECT_EQ(only(kSoilProfileKind), (std::vector<float>{1.0f, 1.0f, -10.0f, 2.0f, 3.0f}));
}

// The first bottom is compared with a starting limit of 1000, so 1000 is refused and 999 passes.
// The second division then refuses 999, because a bottom equal to the previous one is not below
// it.
TEST_F(DefineSoilTest, DivisionBottomsMustGoDownStrictly) {
  run({"PROFILE-(LAYER)", "1", "2", "1000", "999", "", "", "999", "-25", "", "", "END"});
  EXPECT_EQ(times_said("Must give Z-levels for increasing depths"), 2);
  // 999.0 lies above 0.0: accepted with a note.
  EXPECT_EQ(times_said("NOTE: Value normally less than 0.0"), 1);
  EXPECT_EQ(only(kSoilProfileKind),
            (std::vector<float>{1.0f, 2.0f, 999.0f, 1.0f, 1.0f, -25.0f, 1.0f, 1.0f}));
}

// A refusal repeats just the question at hand: layers 0 then 2, type -1 then 4, bottom -10 then
// -25. The last two empty answers take 1 layer and type 1.
TEST_F(DefineSoilTest, RepeatedBottomIsRefusedAndCountsMustBePositive) {
  run({"PROFILE-(LAYER)", "1", "2", "-10", "0", "2", "-1", "4", "-10", "-25", "", "", "END"});
  EXPECT_EQ(times_said("Must give Z-levels for increasing depths"), 1);
  EXPECT_EQ(times_said("Number must be greater than 0"), 2);
  EXPECT_EQ(only(kSoilProfileKind),
            (std::vector<float>{1.0f, 2.0f, -10.0f, 2.0f, 4.0f, -25.0f, 1.0f, 1.0f}));
}

// A count of 0 takes back two answers, the count and the soil ID, so both prompts appear twice.
TEST_F(DefineSoilTest, NoDivisionsStartsTheProfileAgainAtTheSoilId) {
  run({"PROFILE-(LAYER)", "1", "0", "1", "1", "-10", "", "", "END"});
  EXPECT_TRUE(said("Number must be greater than 0"));
  EXPECT_EQ(asked("SOIL ID"), 2);
  EXPECT_EQ(asked("NUMBER OF SOIL DIVISIONS"), 2);
  EXPECT_EQ(only(kSoilProfileKind), (std::vector<float>{1.0f, 1.0f, -10.0f, 1.0f, 1.0f}));
}

// A record holds 200 values, of which two are the ID and the count: (200 - 2) / 3 = 66 divisions.
// With 67 it would need 203.
TEST_F(DefineSoilTest, TooManyDivisionsForOneRecordAreRefused) {
  run({"PROFILE-(LAYER)", "1", "67", "1", "1", "-10", "", "", "END"});
  EXPECT_TRUE(said("At most 66 soil divisions allowed"));
  EXPECT_EQ(only(kSoilProfileKind), (std::vector<float>{1.0f, 1.0f, -10.0f, 1.0f, 1.0f}));
}

// Nine empty answers keep the three stored divisions. Divisions 4 and 5 lie past the 11 stored
// values and get the fallbacks 0.0, 1 and 1; their bottoms must be typed, as 0.0 is not below -30.
TEST_F(DefineSoilTest, ARedefinedProfileOffersTheStoredDivisions) {
  run({"PROFILE-(LAYER)", "", "5", "", "", "", "", "", "", "", "", "", "-40", "", "", "-50", "",
       "", "END"},
      [] { record(kSoilProfileKind, kThreeDivisions); });
  EXPECT_EQ(offered("NUMBER OF SOIL DIVISIONS"), (std::vector<float>{3.0f}));
  const struct {
    int k;
    float bottom, layers, type;
  } cases[] = {{1, -10.0f, 2.0f, 3.0f}, {3, -30.0f, 4.0f, 1.0f}, {4, 0.0f, 1.0f, 1.0f},
               {5, 0.0f, 1.0f, 1.0f}};
  for (const auto& c : cases) {
    const std::string k = " " + std::to_string(c.k);
    EXPECT_EQ(offered("Z LEVEL AT BOTTOM OF SOIL DIVISION " + k), (std::vector<float>{c.bottom}));
    EXPECT_EQ(offered("NUMBER OF LAYERS IN SOIL DIVISION " + k), (std::vector<float>{c.layers}));
    EXPECT_EQ(offered("SOIL TYPE IN SOIL DIVISION " + k), (std::vector<float>{c.type}));
  }
  EXPECT_EQ(only(kSoilProfileKind),
            (std::vector<float>{1.0f, 5.0f, -10.0f, 2.0f, 3.0f, -20.0f, 1.0f, 2.0f, -30.0f, 4.0f,
                                1.0f, -40.0f, 1.0f, 1.0f, -50.0f, 1.0f, 1.0f}));
}

// The input ends at the layers question. The profile is collected in memory and replaces the
// record only after the last division, so the new bottom -15 is lost.
TEST_F(DefineSoilTest, AnAbortInTheProfileKeepsTheStoredOne) {
  run({"PROFILE-(LAYER)", "1", "1", "-15"}, [] { record(kSoilProfileKind, kThreeDivisions); });
  EXPECT_EQ(only(kSoilProfileKind), kThreeDivisions);
}

// The undefined mark is written as an ordinary value, and soil_mudline must recognise it and
// report no level.
TEST_F(DefineSoilTest, AParameterGivenWithoutMudlineLeavesTheMudlineUndefined) {
  run({"PARAMETER", "ZONE-OF-INFLUENCE", "8.0", "END", "END"});
  EXPECT_EQ(only(kSoilParameterKind), (std::vector<float>{1.0f, kUndefinedMudline, 8.0f, 0.9f}));
  float level = 0.0f;
  EXPECT_FALSE(soil_mudline(level));
  // Back to the SOIL OPTION list after the record is written.
  EXPECT_EQ(asked("SOIL OPTION"), 2);
}

// With nothing answered, END closes the whole command and not just the parameter list, so the
// PROFILE-(LAYER) line is never read.
TEST_F(DefineSoilTest, NoParameterAnsweredWritesNothingAndEndsTheCommand) {
  run({"PARAMETER", "END", "PROFILE-(LAYER)"});
  EXPECT_TRUE(records(kSoilParameterKind).empty());
  EXPECT_EQ(asked("SOIL OPTION"), 1);
}

// The answered flag belongs to the whole SOIDEF call. The second PARAMETER, closed at once,
// therefore rewrites the stored values and returns to the option list, which is asked a third
// time.
TEST_F(DefineSoilTest, AnyParameterAnsweredInTheCommandWritesTheRecordAgain) {
  run({"PARAMETER", "MUDLINE-LEVEL", "-90", "END", "PARAMETER", "END", "END"});
  EXPECT_EQ(only(kSoilParameterKind), (std::vector<float>{1.0f, -90.0f, 10.0f, 0.9f}));
  EXPECT_EQ(asked("SOIL OPTION"), 3);
}

TEST_F(DefineSoilTest, StoredParametersAreTheDefaults) {
  run({"PARAMETER", "MUDLINE-LEVEL", "", "ZONE-OF-INFLUENCE", "", "CURVE-FITTING-FACTOR", "0.7",
       "END", "END"},
      [] { record(kSoilParameterKind, {1.0f, -85.0f, 12.0f, 0.8f}); });
  EXPECT_EQ(offered("Z LEVEL AT MUDLINE"), (std::vector<float>{-85.0f}));
  EXPECT_EQ(offered("ZONE OF INFL./PILE RADIUS RATIO, ZONINF"), (std::vector<float>{12.0f}));
  EXPECT_EQ(offered("T-Z CURVE SHAPE FACTOR, RFTZ"), (std::vector<float>{0.8f}));
  EXPECT_EQ(only(kSoilParameterKind), (std::vector<float>{1.0f, -85.0f, 12.0f, 0.7f}));
}

// The limit itself is legal, so ZONINF takes 0.0 after -1.0 is refused. The mudline note starts
// above 0.0001: 0.00005 passes silently and 0.001 brings the note.
TEST_F(DefineSoilTest, ParameterChecksAndNotes) {
  run({"PARAMETER", "ZONE-OF-INFLUENCE", "-1.0", "0.0", "CURVE-FITTING-FACTOR", "-0.5", "0.5",
       "MUDLINE-LEVEL", "0.00005", "MUDLINE-LEVEL", "0.001", "END", "END"});
  EXPECT_EQ(times_said("LEGAL VALUES ARE GREATER OR EQUAL TO 0.0"), 2);
  EXPECT_EQ(times_said("NOTE: Value normally less or equal to 0.0"), 1);
  // Without a stored record the mudline is offered as 0.0 each time.
  EXPECT_EQ(offered("Z LEVEL AT MUDLINE"), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(only(kSoilParameterKind), (std::vector<float>{1.0f, 0.001f, 0.0f, 0.5f}));
}

// The input ends at the ZONINF question. Unlike the profile, the parameters are still written: the
// mudline becomes -50, while the unanswered ZONINF keeps its stored 12 and not a half-read value.
TEST_F(DefineSoilTest, AnAbortInTheParametersKeepsWhatWasAnsweredBefore) {
  run({"PARAMETER", "MUDLINE-LEVEL", "-50", "ZONE-OF-INFLUENCE"},
      [] { record(kSoilParameterKind, {1.0f, -85.0f, 12.0f, 0.8f}); });
  EXPECT_EQ(only(kSoilParameterKind), (std::vector<float>{1.0f, -50.0f, 12.0f, 0.8f}));
}

// One line feeds both dialogues: after the profile the option list reads PARAMETER as its next
// answer, and the two END words close the parameter list and then the command.
TEST_F(DefineSoilTest, TheCommandLoopRunsItUnderDefine) {
  loop({"DEFINE SOIL PROFILE-(LAYER) 1 1 -10 2 3 PARAMETER MUDLINE-LEVEL -5 END END", "EXIT"});
  EXPECT_EQ(only(kSoilProfileKind), (std::vector<float>{1.0f, 1.0f, -10.0f, 2.0f, 3.0f}));
  EXPECT_EQ(only(kSoilParameterKind), (std::vector<float>{1.0f, -5.0f, 10.0f, 0.9f}));
}

}  // namespace
}  // namespace blm
