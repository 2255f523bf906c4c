// ASSIGN and CHANGE CAN, STUB and CONE: new parts split off with their
// section and segment role, existing ones changed in place, and the
// refusals of the dialogue.
//
// The joint: node 1 at the origin; chord 10 (section 1, outer diameter 1.0,
// wall 0.05) to node 2 at (10, 0, 0), element 11 on to node 4 at (20, 0, 0),
// the chord's continuation 12 to node 3 at (-10, 0, 0); brace 20 (section 2,
// 0.5 / 0.02) up to node 20 at (0, 0, 10). New nodes and elements are
// numbered from 100. The PIPE dialogue asks four values (outer diameter,
// wall thickness and two shear factors).
#include <array>
#include <string>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "jacket/concepts/concepts.h"
#include "jacket/joints/joint_commands.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/joint_test_support.h"
#include "modelling/elements/alignment.h"

namespace blm {
namespace {

using joint_test::near;
using joint_test::near3;

// The four PIPE dialogue answers, all taken as offered.
const std::vector<std::string> kOffered = {"", "", "", ""};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class AssignTest : public joint_test::JointTest {
 protected:
  void build(std::vector<std::string> lines, float brace_d = 0.5f, float continuation_d = 1.0f) {
    model_lines(std::move(lines));
    node(1, 0.0f, 0.0f, 0.0f);
    node(2, 10.0f, 0.0f, 0.0f);
    node(3, -10.0f, 0.0f, 0.0f);
    node(4, 20.0f, 0.0f, 0.0f);
    node(20, 0.0f, 0.0f, 10.0f);
    chord_section = pipe(1, 1.0f, 0.05f);
    brace_section = pipe(2, brace_d, 0.02f);
    beam(10, 1, 2, chord_section);
    beam(11, 2, 4, chord_section);
    beam(12, 1, 3, continuation_d == 1.0f ? chord_section : pipe(5, continuation_d, 0.04f));
    beam(20, 1, 20, brace_section);
    command_state().next_node = 100;
    command_state().next_element = 100;
  }

  // Role of the segment holding element NUMBER (0: none) and its member.
  static std::int32_t role_of(std::int32_t number, std::int32_t* member = nullptr) {
    std::int32_t segment = NONEPT(), parent = NONEPT(), status = 0;
    std::array<std::int32_t, 3> counts{};
    CONELM(element_of(number), 2, segment, parent, counts, status);
    if (member != nullptr) *member = parent;
    if (segment == NONEPT()) return 0;
    std::int32_t kind = 0, role = 0;
    GSCOTR(segment, kind, role);
    return role;
  }

  static std::string member_name(std::int32_t member) {
    if (member == NONEPT()) return "(none)";
    std::int32_t name = NONEPT();
    GESCON(member, name);
    std::string text(8, ' ');
    std::int32_t count = 8;
    GDANAM(name, text, count);
    return text.substr(0, static_cast<std::size_t>(count));
  }

  static std::int32_t section_number_of(std::int32_t number, std::int32_t end = 1) {
    return joint::section_number(link(number, end, 8));
  }

  std::int32_t chord_section = NONEPT(), brace_section = NONEPT();
};

// The member dialogue of CREATE that follows a split of an element in no
// member: the name (the element's number offered) and the two end nodes.
std::vector<std::string> new_member(std::string a, std::string b) { return {"", a, b}; }

TEST_F(AssignTest, NewStubIsSplitOffAndMadeAMember) {
  // Stub length: Rc + max(1.0 x 0.5, 0.6) = 1.1; the pipe equals section 2.
  build(std::vector<std::string>{"STUB", "BRACE", "1", "20"} + kOffered + std::vector<std::string>{""} +
        new_member("1", "20") + std::vector<std::string>{"END"});
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  ASGNCM(0, 0);
  EXPECT_TRUE(said("Member Concept must be created !"));
  EXPECT_FALSE(said("NB:"));
  EXPECT_TRUE(near3(at(100), {0.0f, 0.0f, 1.1f}));
  EXPECT_EQ(nodes_of(20), (std::vector<std::int32_t>{1, 100}));
  EXPECT_EQ(nodes_of(100), (std::vector<std::int32_t>{100, 20}));
  EXPECT_EQ(link(20, 1, 8), brace_section);  // the equal section is used again
  EXPECT_EQ(link(100, 2, 8), brace_section);
  std::int32_t member = NONEPT();
  EXPECT_EQ(role_of(20, &member), 1);
  EXPECT_EQ(role_of(100), 4);
  EXPECT_EQ(member_name(member), "20");
  std::int32_t after = 0;
  AUTNUM(after);
  EXPECT_EQ(after, automatic);
}

// The member line offers the split element's end nodes: blank answers take
// them.
TEST_F(AssignTest, TheNewMemberLineOffersTheElementEnds) {
  build(std::vector<std::string>{"STUB", "BRACE", "1", "20"} + kOffered + std::vector<std::string>{""} +
        new_member("", "") + std::vector<std::string>{"END"});
  ASGNCM(0, 0);
  EXPECT_TRUE(said("NODE END 1? /1/"));
  EXPECT_TRUE(said("NODE END 2? /20/"));
  std::int32_t member = NONEPT();
  EXPECT_EQ(role_of(20, &member), 1);
  EXPECT_EQ(role_of(100), 4);
  EXPECT_EQ(member_name(member), "20");
}

// A member that cannot be made leaves the model as it was before: the
// element unsplit with its own sections, the pipe made for it gone.
TEST_F(AssignTest, AMemberThatCannotBeMadeLeavesTheModelAsItWas) {
  const struct {
    const char* what;
    std::vector<std::string> member;
    const char* message;
  } cases[] = {
      {"line missing the element", {"", "1", "4"}, "Not able to create member concept"},
      {"nothing on the line", {"", "3", "20"}, "NO ELEMENTS SELECTED"},
      {"aborted", {".."}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A can on element 12 (pipe 5) with a pipe of its own, 1.2 x 0.06.
    build(std::vector<std::string>{"CAN", "CHORD", "1", "12", "1.2", "0.06", "", "", ""} + c.member +
              std::vector<std::string>{"END", "END"},
          0.5f, 0.9f);
    std::int32_t sections_before = 0;
    NUMSCT(sections_before);
    const std::int32_t own = link(12, 1, 8);
    const std::int32_t next_section = command_state().next_section;
    ASGNCM(0, 0);
    EXPECT_TRUE(said("Member Concept must be created !"));
    if (c.message != nullptr) {
      EXPECT_TRUE(said(c.message));
    }
    EXPECT_EQ(element_count(), 4);
    EXPECT_EQ(element_of(100), NONEPT());
    EXPECT_EQ(nodes_of(12), (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(link(12, 1, 8), own);
    EXPECT_EQ(link(12, 2, 8), own);
    std::int32_t sections = 0;
    NUMSCT(sections);
    EXPECT_EQ(sections, sections_before);
    EXPECT_EQ(command_state().next_section, next_section);
    EXPECT_EQ(role_of(12), 0);
  }
}

TEST_F(AssignTest, CanOnTheThinnerChordElementIsOfferedTheThickerOnesPipe) {
  // Element 12 (0.9) is the second chord; the can takes 10's pipe, which is
  // section 1. Can length from 12 as chord: Rb + max(0.9 x 0.25, 0.3).
  build(std::vector<std::string>{"CAN", "CHORD", "1", "12"} + kOffered +
            std::vector<std::string>{""} + new_member("1", "3") + std::vector<std::string>{"END"},
        0.5f, 0.9f);
  ASGNCM(0, 0);
  EXPECT_FALSE(said("NB: Other elements have larger pipe dimension"));
  EXPECT_TRUE(near3(at(100), {-0.55f, 0.0f, 0.0f}));
  EXPECT_EQ(link(12, 1, 8), chord_section);
  EXPECT_EQ(section_number_of(100), 5);  // the rest keeps the old pipe
  EXPECT_EQ(role_of(12), 2);
}

// CAN JOINT: both chord elements get a can; the second is offered the
// pipe given for the first, which then exists and is used again.
TEST_F(AssignTest, CanJointGivesBothChordElementsTheFirstPipe) {
  build(std::vector<std::string>{"CAN", "JOINT", "1", "1.2", "0.06", "", "", ""} +
        new_member("1", "2") + kOffered + std::vector<std::string>{""} + new_member("1", "3") +
        std::vector<std::string>{"END"});
  ASGNCM(0, 0);
  EXPECT_TRUE(said("CURRENT ELEMENT:     10"));
  EXPECT_TRUE(said("CURRENT ELEMENT:     12"));
  // Can lengths Rb + max(1.2 x 0.25, 0.3) = 0.55 on either side.
  EXPECT_TRUE(near3(at(100), {0.55f, 0.0f, 0.0f}));
  EXPECT_TRUE(near3(at(101), {-0.55f, 0.0f, 0.0f}));
  const std::int32_t can_pipe = link(10, 1, 8);
  EXPECT_NEAR(joint::read_section(can_pipe).diameter(), 1.2f, 1.0e-4f);
  EXPECT_EQ(link(12, 1, 8), can_pipe);
  EXPECT_EQ(role_of(10), 2);
  EXPECT_EQ(role_of(12), 2);
  EXPECT_EQ(link(100, 1, 8), chord_section);
}

TEST_F(AssignTest, StubAsWideAsTheChordIsNoted) {
  // Brace as wide as the chord: stub length Rc + max(1.0 x 1.0, 0.6) = 1.5.
  build(std::vector<std::string>{"STUB", "BRACE", "1", "20"} + kOffered + std::vector<std::string>{""} +
            new_member("1", "20") + std::vector<std::string>{"END"},
        1.0f);
  ASGNCM(0, 0);
  EXPECT_TRUE(said("NB: A Chord candidate has been selected"));
  EXPECT_TRUE(near3(at(100), {0.0f, 0.0f, 1.5f}));
}

TEST_F(AssignTest, JointAndConeNodesNeedTheRightNumberOfElements) {
  // CAN JOINT at node 2 (two elements): the option list again, where END
  // ends the command.
  build({"CAN", "JOINT", "2", "END"});
  ASGNCM(0, 0);
  EXPECT_TRUE(said("JOINT alternative not allowed !"));
  // CONE at node 1 (four elements): the node again; END there goes back to
  // the ASSIGN list.
  build({"CONE", "1", "END", "END"});
  ASGNCM(0, 0);
  EXPECT_TRUE(said("More than two elements connected to node"));
  EXPECT_EQ(element_count(), 4);
}

TEST_F(AssignTest, ConeLengthFromTheDiametersOrTheAngle) {
  // A cone at node 2 between 2.0 and 1.4: LENGTH offers 3 x 0.6 = 1.8, and
  // the offered angle 9.4623 gives 0.3 / tan(9.4623) = 1.8 as well.
  struct Case {
    std::vector<std::string> how;
  };
  for (const Case& c : {Case{{"LENGTH", ""}}, Case{{"ANGLE", "1.5", ""}}}) {
    SCOPED_TRACE(c.how[0]);
    // The split (with its member) comes before the cone's section.
    build(std::vector<std::string>{"CONE", "2", "11"} + c.how + new_member("2", "4") + kOffered +
          std::vector<std::string>{"END"});
    PELIP(element_of(10), 1, 8, pipe(6, 2.0f, 0.05f));
    PELIP(element_of(11), 1, 8, pipe(7, 1.4f, 0.04f));
    ASGNCM(0, 0);
    EXPECT_EQ(said("ANGLE OUT OF RANGE"), c.how[0] == "ANGLE");
    EXPECT_TRUE(near3(at(100), {11.8f, 0.0f, 0.0f}, 1.0e-3f));
    // The cone's pipe: mean diameter 1.7, the larger wall 0.05, a new
    // section under the next free number that is not in use.
    const joint::MemberSection s = joint::member_section(element_of(11));
    EXPECT_NEAR(s.diameter(), 1.7f, 1.0e-4f);
    EXPECT_NEAR(s.thickness(), 0.05f, 1.0e-4f);
    EXPECT_EQ(s.number, 3);
    EXPECT_EQ(command_state().next_section, 4);
    EXPECT_EQ(section_number_of(100), 7);
    EXPECT_EQ(role_of(11), 3);
  }
}

TEST_F(AssignTest, LengthsAreCheckedAgainstTheToleranceAndTheElement) {
  // 9.95 is the element length less half the tolerance: too long for a new
  // can; 0.05 is below the tolerance.
  build(std::vector<std::string>{"CAN", "CHORD", "1", "10"} + kOffered +
        std::vector<std::string>{"9.95", "0.05", "1.0"} + new_member("1", "2") +
        std::vector<std::string>{"END"});
  ASGNCM(0, 0);
  EXPECT_TRUE(said("LENGTH GIVEN GREATER THAN ELEMENT LENGTH"));
  EXPECT_TRUE(said("LENGTH GIVEN LESS THAN CO-ORDINATE TOLERANCE"));
  EXPECT_TRUE(near3(at(100), {1.0f, 0.0f, 0.0f}));
}

// An existing can (10 up to node 2, now at 2.0, with 11 behind it in one
// member) is changed in place: no split, a new pipe, the seam moved. A
// length of the element's less half the tolerance is accepted.
TEST_F(AssignTest, ExistingCanGetsItsNewSectionAndLengthWithoutASplit) {
  struct Case {
    std::int32_t change;
    std::vector<std::string> lines;
    float seam;
  };
  const Case cases[] = {
      {0, std::vector<std::string>{"CAN", "CHORD", "1", "10", "1.2", "0.06", "", "", "1.0", "END"},
       1.0f},
      {1, std::vector<std::string>{"CHORD", "1", "10", "1.2", "0.06", "", "", "1.95"}, 1.95f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    build(c.lines);
    PNODXZ(node_of(2), std::array<float, 3>{2.0f, 0.0f, 0.0f});
    CMDALI(element_of(10), element_of(11), 1);
    member({element_of(10), element_of(11)}, {2, 4}, node_of(1), node_of(4));
    ASGNCM(c.change, 2);
    EXPECT_EQ(element_count(), 4);
    EXPECT_TRUE(near3(at(2), {c.seam, 0.0f, 0.0f}));
    const joint::MemberSection s = joint::member_section(element_of(10));
    EXPECT_NEAR(s.diameter(), 1.2f, 1.0e-4f);
    EXPECT_EQ(link(10, 2, 8), s.section);
    EXPECT_EQ(link(11, 1, 8), chord_section);
  }
}

TEST_F(AssignTest, ChangeActsOnlyOnExistingParts) {
  // CHANGE STUB on a plain segment, CHANGE CONE on an element in no member.
  build({"BRACE", "1", "20", "END", "END"});
  member({element_of(20)}, {4}, node_of(1), node_of(20));
  ASGNCM(1, 1);
  EXPECT_TRUE(said("The element is not a stub segment !"));
  build({"2", "11", "END", "END"});
  ASGNCM(1, 3);
  EXPECT_TRUE(said("The element is not part of member concept !"));
  EXPECT_EQ(element_count(), 4);
}

// ASSIGN SEGMENT splits a plain segment off (default length 0.0 refused);
// the attribute steps are reached from the same list.
TEST_F(AssignTest, PlainSegmentAndTheAttributeStep) {
  build(std::vector<std::string>{"SEGMENT", "2", "11", "", "3.0"} + new_member("2", "4") +
        std::vector<std::string>{"STABILITY", "END", "END"});
  ASGNCM(0, 0);
  EXPECT_TRUE(said("LENGTH GIVEN LESS THAN CO-ORDINATE TOLERANCE"));
  EXPECT_TRUE(near3(at(100), {13.0f, 0.0f, 0.0f}));
  EXPECT_EQ(role_of(11), 4);
  EXPECT_EQ(role_of(100), 4);
  EXPECT_EQ(link(11, 1, 8), chord_section);
  EXPECT_EQ(link(100, 2, 8), chord_section);
  EXPECT_TRUE(program_test::has_line(out_lines(), "STABILITY OPTION"));
}

TEST_F(AssignTest, ManualNumberingAsksTheNumbersAndAutomaticNumberingComesBack) {
  build(std::vector<std::string>{"STUB", "BRACE", "1", "20", "500", "600"} + kOffered +
        std::vector<std::string>{""} + new_member("1", "20") + std::vector<std::string>{"END"});
  PUTI(ctl::kAssignManualNumbering, 1);
  SETAUT(1);
  ASGNCM(0, 0);
  EXPECT_TRUE(near3(at(500), {0.0f, 0.0f, 1.1f}));
  EXPECT_EQ(nodes_of(600), (std::vector<std::int32_t>{500, 20}));
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  EXPECT_EQ(automatic, 1);
}

TEST_F(AssignTest, RefusedNodesAndElements) {
  build(std::vector<std::string>{"STUB", "BRACE", "99", "1", "77", "30", "11", "20"} + kOffered +
        std::vector<std::string>{""} + new_member("1", "20") + std::vector<std::string>{"END"});
  node(5, 0.0f, 5.0f, 0.0f);
  element(16, 30, 1, 5);  // an axial element at the node
  ASGNCM(0, 0);
  EXPECT_TRUE(said("NODE     99 UNDEFINED"));
  EXPECT_TRUE(said("NO ELEMENTS SELECTED"));
  EXPECT_TRUE(said("ELEMENT     30 OF ILLEGAL TYPE"));
  EXPECT_TRUE(said("ELEMENT NOT CONNECTED TO SELECTED NODE"));
  EXPECT_TRUE(near3(at(100), {0.0f, 0.0f, 1.1f}));
}

}  // namespace
}  // namespace blm
