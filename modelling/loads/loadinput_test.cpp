// LODINP: the values of one load, the complex part and the distances.
#include "modelling/loads/load_test_support.h"

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"

namespace blm {
namespace {

using load_test::LoadTest;

using Twelve = std::array<float, 12>;
using Fourteen = std::array<float, 14>;

// Calls LODINP directly with scripted terminal answers and checks what it leaves in the value
// array, the complex flag and the zero flag. A test hands its answer lines to model(), makes the
// call and compares the results; several also search the terminal output to see which prompts were
// shown. Positions in the array depend on the form, so the expected arrays are in storage order,
// which for element loads is not the order of the answers.
class LoadInputTest : public LoadTest {
 protected:
  std::int32_t cplx_ = 0;
  // LODINP writes 0 or 1 here, so the start value -1 shows up a call that left the flag alone.
  std::int32_t zero_ = -1;
};

TEST_F(LoadInputTest, NodeForceStoresTheComponentsAndClearsTheZeroFlag) {
  // END answers the complex question after the sixth component. It counts as choice 3, which is
  // stored as flag 0.
  model({"0 0 -1000 0 0 0 END"});
  Twelve v;
  v.fill(7.0f);  // a new load starts from zeros
  LODINP(0, 1, cplx_, 12, v, zero_);
  EXPECT_EQ(v, (Twelve{0, 0, -1000, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(cplx_, 0);
  EXPECT_EQ(zero_, 0);
}

TEST_F(LoadInputTest, AllZeroComponentsGiveTheZeroFlag) {
  model({"0 0 0 0 0 0 END"});
  Twelve v{};
  LODINP(0, 1, cplx_, 12, v, zero_);
  // The flag is set to 1 at the start of the call, and an answer other than 0.0 is what clears it.
  EXPECT_EQ(zero_, 1);
}

TEST_F(LoadInputTest, ComplexPartsFollowTheRealOnesWithTheirOwnPrompts) {
  struct Case {
    std::int32_t form;
    std::string answer;
    std::int32_t cplx;
    std::vector<std::string> prompts;
  };
  // The expected texts follow from the prompt arithmetic. Form 1 has base -7001, and phase angles
  // (flag 2) lead to -7001 - 4 = -7005 for forces and -7006 for moments. Form 2 with imaginary
  // parts (flag 1) gives -7007 - 2 = -7009 and -7010.
  const Case cases[] = {
      {1, "PHASE-ANGLE-COMPLEX", 2,
       {"PHASE ANGLE (DEG) FORCE X DIRECTION", "PHASE ANGLE (DEG) FORCE Y DIRECTION",
        "PHASE ANGLE (DEG) FORCE Z DIRECTION", "PHASE ANGLE (DEG) MOMENT X DIRECTION",
        "PHASE ANGLE (DEG) MOMENT Y DIRECTION", "PHASE ANGLE (DEG) MOMENT Z DIRECTION"}},
      {2, "IMAGINARY-COMPLEX", 1,
       {"IMAGINARY TRANSLATION X DIRECTION", "IMAGINARY TRANSLATION Y DIRECTION",
        "IMAGINARY TRANSLATION Z DIRECTION", "IMAGINARY ROTATION X DIRECTION",
        "IMAGINARY ROTATION Y DIRECTION", "IMAGINARY ROTATION Z DIRECTION"}},
      {3, "PHASE", 2,
       {"PHASE ANGLE (DEG) TRANSLATIONAL ACCELERATION X DIRECTION",
        "PHASE ANGLE (DEG) TRANSLATIONAL ACCELERATION Y DIRECTION",
        "PHASE ANGLE (DEG) TRANSLATIONAL ACCELERATION Z DIRECTION",
        "PHASE ANGLE (DEG) ROTATIONAL ACCELERATION X DIRECTION",
        "PHASE ANGLE (DEG) ROTATIONAL ACCELERATION Y DIRECTION",
        "PHASE ANGLE (DEG) ROTATIONAL ACCELERATION Z DIRECTION"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // The second-part answers come on separate lines, so that the output holds a prompt for each
    // of them.
    model({"1 2 3 4 5 6 " + c.answer, "7", "8", "9", "10", "11", "12"});
    Twelve v{};
    // The previous case left its flag here. Back at 0, a call that failed to write the flag would
    // fail the check below.
    cplx_ = 0;
    LODINP(0, c.form, cplx_, 12, v, zero_);
    EXPECT_EQ(v, (Twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(cplx_, c.cplx);
    std::vector<std::string> asked;
    // Takes the text between the first character of the line and the question mark: in " ABC? "
    // the mark is at 4, so three characters from position 1 give "ABC".
    for (const std::string& line : out_lines())
      if (line.find("PHASE") != std::string::npos || line.find("IMAGINARY") != std::string::npos)
        asked.push_back(trimmed(line.substr(1, line.find('?') - 1)));
    EXPECT_EQ(asked, c.prompts);
  }
}

TEST_F(LoadInputTest, OnlyComplexPartsCountAgainstTheZeroFlagToo) {
  model({"0 0 0 0 0 0 IMAG 0 0 5 0 0 0"});
  Twelve v{};
  LODINP(0, 1, cplx_, 12, v, zero_);
  EXPECT_EQ(zero_, 0);
  // The second part starts at index 6, so its Z component is at 6 + 2 = 8.
  EXPECT_EQ(v[8], 5.0f);
}

TEST_F(LoadInputTest, DistributedLoadAsksEachPointThenItsDistanceInTheDistanceModesWords) {
  struct Case {
    std::int32_t mode;
    std::string distance1;
    std::string distance2;
  };
  const Case cases[] = {
      {0, "DISTANCE FROM FLEXIBLE END 1", "DISTANCE FROM FLEXIBLE END 2"},
      {1, "DISTANCE FROM PROJECTION OF NODE 1 ON ELEMENT AXIS",
       "DISTANCE FROM PROJECTION OF NODE 2 ON ELEMENT AXIS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The complex question comes once, after the forces of point 1. The fifth line is therefore
    // the distance of point 1, and the last one that of point 2.
    model({"1", "2", "3", "END", "0.5", "4", "5", "6", "1.5"});
    // The item must be set before the call, because the distance prompt is chosen from it: 0 gives
    // -7034, another value -7035.
    PUTI(ctl::kElementLoadDistance, c.mode);
    Fourteen v{};
    LODINP(0, 4, cplx_, 14, v, zero_);
    EXPECT_EQ(v, (Fourteen{0.5f, 1.5f, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
    std::vector<std::string> asked;
    for (const std::string& line : out_lines())
      if (line.find('?') != std::string::npos) asked.push_back(line.substr(0, line.find('?')));
    // The complete list is compared, so an extra complex question at point 2 would fail here. The
    // texts keep their leading blank, unlike in the test of the complex parts.
    EXPECT_EQ(asked, (std::vector<std::string>{" FORCE X DIRECTION", " FORCE Y DIRECTION",
                                               " FORCE Z DIRECTION", " COMPLEX LOAD",
                                               " " + c.distance1, " FORCE X DIRECTION",
                                               " FORCE Y DIRECTION", " FORCE Z DIRECTION",
                                               " " + c.distance2}));
  }
}

TEST_F(LoadInputTest, SecondPointOfADistributedLoadKeepsTheComplexFormOfTheFirst) {
  model({"1 2 3 IMAG 4 5 6 0 7 8 9 10 11 12 0"});
  Fourteen v{};
  LODINP(0, 4, cplx_, 14, v, zero_);
  // Point 1 fills indices 2-4 and 8-10, point 2 fills 5-7 and 11-13. The answers 4 5 6 therefore
  // land behind 7 8 9. Both distances are 0, which is accepted, since a distance is refused only
  // when negative.
  EXPECT_EQ(v, (Fourteen{0, 0, 1, 2, 3, 7, 8, 9, 4, 5, 6, 10, 11, 12}));
  EXPECT_EQ(cplx_, 1);
}

TEST_F(LoadInputTest, PointLoadDistanceHasNoDefaultAndNeverANegativeValue) {
  // -1.0 is refused with a message. The empty line cannot stand for a value, because a new point
  // load offers no default, and 2.5 is then taken.
  model({"0 0 -100 END", "-1.0", "", "2.5"});
  PUTI(ctl::kElementLoadDistance, 0);
  Fourteen v{};
  LODINP(0, 5, cplx_, 14, v, zero_);
  EXPECT_EQ(v[0], 2.5f);
  EXPECT_EQ(v[2 + 2], -100.0f);
  EXPECT_EQ(lines_with("DISTANCE CANNOT BE LESS THAN 0.0"), 1u);
  const auto asked = prompts_holding("DISTANCE FROM FLEXIBLE END 1");
  // With an empty list the loop below would pass without testing anything.
  ASSERT_FALSE(asked.empty());
  for (const std::string& line : asked) EXPECT_EQ(line.find('/'), std::string::npos) << line;
}

TEST_F(LoadInputTest, LineLoadAsksNoDistances) {
  // Form 9 uses the element positions but skips the distance questions, so 4 follows END directly
  // as the X force of point 2 and indices 0 and 1 stay 0.
  model({"1", "2", "3", "END", "4", "5", "6"});
  Fourteen v{};
  LODINP(0, 9, cplx_, 14, v, zero_);
  EXPECT_EQ(v, (Fourteen{0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(prompts_holding("DISTANCE").empty());
}

TEST_F(LoadInputTest, TemperaturesAskOneValueOrOnePerNode) {
  // One script serves both calls: the empty line is read by the change below, 25 and -5 by the new
  // load after it.
  model({"", "25", "-5"});
  std::array<float, 4> same{3, 0, 0, 0};
  LODINP(1, 6, cplx_, 4, same, zero_);  // a change: the current value is the default
  EXPECT_EQ(same[0], 3.0f);
  // A default that is accepted counts like a typed value, so the kept 3 clears the flag.
  EXPECT_EQ(zero_, 0);
  std::array<float, 4> per_node{};
  LODINP(0, 7, cplx_, 4, per_node, zero_);
  EXPECT_EQ(per_node, (std::array<float, 4>{25, -5, 0, 0}));
  // This text has two blanks after FROM and the per-node prompts have one, so the counts do not
  // mix.
  EXPECT_EQ(prompts_holding("TEMP. DIFF. FROM  REF. TEMP.").size(), 1u);
  EXPECT_EQ(prompts_holding("TEMP. DIFF. FROM REF. TEMP. AT NODE 1").size(), 1u);
  EXPECT_EQ(prompts_holding("TEMP. DIFF. FROM REF. TEMP. AT NODE 2").size(), 1u);
}

TEST_F(LoadInputTest, AChangeOffersTheCurrentValuesAndComplexForm) {
  // The one semicolon accepts the defaults of all thirteen questions: six components, the complex
  // form and six phase angles.
  model({";"});
  Twelve v{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  cplx_ = 2;
  LODINP(1, 1, cplx_, 12, v, zero_);
  EXPECT_EQ(v, (Twelve{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(cplx_, 2);
  EXPECT_EQ(zero_, 0);
}

TEST_F(LoadInputTest, AChangeFromARealLoadToAComplexOneOffersZeroSecondParts) {
  model({"", "", "", "", "", "", "IMAG", "", "", "", "", "", ""});
  // With a flag of 0 the values 7 to 12 are leftovers. They must not be offered as defaults, so
  // the six empty answers after IMAG give 0.0.
  Twelve v{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  cplx_ = 0;
  LODINP(1, 1, cplx_, 12, v, zero_);
  EXPECT_EQ(v, (Twelve{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(cplx_, 1);
}

TEST_F(LoadInputTest, AnAbortReturnsAtOnceAndKeepsTheComplexForm) {
  // The abort comes at the third component. The first two are already in the array, since a
  // component is stored as soon as it is answered, but the flag is written only at the normal end.
  model({"1 2 ..", "", ""});
  Twelve v{};
  cplx_ = 2;
  LODINP(0, 1, cplx_, 12, v, zero_);
  EXPECT_NE(TRMNAT(), 0);
  EXPECT_EQ(cplx_, 2);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[2], 0.0f);
}

TEST_F(LoadInputTest, AFormOutsideTheTableIsASystemError) {
  model({});
  Twelve v{};
  // The system error ends the process with code 1, so the call runs in a child process. The
  // messages must go to stderr there, because that is the stream the pattern is matched against.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        LODINP(0, 8, cplx_, 12, v, zero_);
      },
      ::testing::ExitedWithCode(1), "LODINP");
}

}  // namespace
}  // namespace blm
