// The PIPE section question of the segment dialogues (INPPIP) and the
// search for an equal PIPE section (FNDPIP).
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "jacket/joints/joint_test_support.h"
#include "jacket/joints/tubular_joint.h"

namespace blm {
namespace {

// Exercises INPPIP with queued answers and FNDPIP with parameter arrays, on sections that each
// test creates for itself. The answers are handed to model_lines before the sections are added,
// and INPPIP consumes them in order across retries and across calls. Expectations compare the
// pointers returned by pipe, not section numbers.
class PipeSectionTest : public joint_test::JointTest {
 protected:
  // Value k sits at index k - 1, so values 26 to 29 are set here. FNDPIP compares only these four,
  // and the zeros elsewhere have no effect.
  static std::array<float, 29> values(float d, float t, float fy = 1.0f, float fz = 1.0f) {
    std::array<float, 29> p{};
    p[25] = d;
    p[26] = t;
    p[27] = fy;
    p[28] = fz;
    return p;
  }
};

TEST_F(PipeSectionTest, EqualPipeIsFoundWithinTheTolerance) {
  model_lines({});
  i_section(1);  // an I section is never the answer
  const std::int32_t first = pipe(2, 1.0f, 0.05f);
  // Equal to the section before it; the search stops at the first match, so this duplicate must
  // not be returned.
  pipe(3, 1.0f, 0.05f);
  pipe(4, 1.0f, 0.06f);
  struct Case {
    std::array<float, 29> p;
    std::int32_t expected;
  };
  const Case cases[] = {
      {values(1.0f, 0.05005f), first},           // 0.00005 off: the same pipe
      {values(1.0f, 0.0502f), NONEPT()},         // 0.0002 off
      {values(1.00005f, 0.05f), first},
      {values(1.0f, 0.05f, 1.0002f), NONEPT()},  // a shear factor differs
      {values(2.0f, 0.05f), NONEPT()},
  };
  for (const Case& c : cases) {
    std::int32_t section = 77;
    FNDPIP(c.p, section);
    EXPECT_EQ(section, c.expected);
  }
}

TEST_F(PipeSectionTest, WithoutCurrentSectionEndIsOfferedAndANumberAccepted) {
  model_lines({"END", "2"});
  const std::int32_t two = pipe(2, 1.0f, 0.05f);
  std::int32_t section = NONEPT();
  std::int32_t status = 0;
  INPPIP(section, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(section, NONEPT());
  // INPPIP sets status back to 1 on entry, so the -1 left by END does not carry into this call.
  INPPIP(section, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(section, two);
}

TEST_F(PipeSectionTest, CurrentSectionIsTheDefaultAnswer) {
  model_lines({""});
  pipe(5, 1.0f, 0.05f);
  const std::int32_t current = pipe(12, 2.0f, 0.05f);
  std::int32_t section = current;
  std::int32_t status = 0;
  INPPIP(section, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(section, current);
}

TEST_F(PipeSectionTest, UnknownAndNonPipeSectionsAreAskedAgain) {
  // 77 and 3 are both refused inside one call, which loops until 4 passes.
  model_lines({"77", "3", "4"});
  i_section(3);
  const std::int32_t wanted = pipe(4, 1.0f, 0.05f);
  std::int32_t section = NONEPT();
  std::int32_t status = 0;
  INPPIP(section, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(section, wanted);
  EXPECT_TRUE(said("SECTION     77 UNDEFINED"));
  EXPECT_TRUE(said("Given section is not a PIPE section"));
}

}  // namespace
}  // namespace blm
