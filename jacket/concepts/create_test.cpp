// Tests of CREATE: members along a line, members of single elements, and
// the member that ASSIGN needs around a split element.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "jacket/concepts/concept_test_support.h"

namespace blm {
namespace {

using concepts::read_concept;

// Runs CREACM and MEMELM against a small model, with the answers to the prompts queued beforehand
// through model_lines. Each test queues its answers, builds beams and any concepts already
// present, makes the call, and then checks the status, the messages and the concepts in the model.
// The queue must match the order of the prompts: for MEMBER that is the option, the name, then the
// two end nodes.
class Create : public concept_test::ConceptTest {
 protected:
  static std::int32_t create() {
    std::array<std::int32_t, 3> ends{NONEPT(), NONEPT(), 0};
    // CREACM sets STATUS itself, so a -99 coming back would show that it had not.
    std::int32_t status = -99;
    CREACM(0, NONEPT(), 0, -1, ends, status);
    return status;
  }
};

TEST_F(Create, DefaultNameFollowsTheMembersAndPilesCounted) {
  struct Case {
    std::int32_t existing;  // one-element members and piles made first
    const char* name;
  };
  const Case cases[] = {{0, "M1"}, {3, "M4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The blank answer accepts the default name, which is the concept count plus one: with A, B
    // and P present, 3 + 1 gives M4.
    model_lines({"MEMBER", "", "4", "6", "END"});
    beam_line(5);
    std::int32_t status = 0;
    if (c.existing > 0) {
      member("A", {1}, 1, 2);
      member("B", {2}, 2, 3);
      make_concept("P", 6, 7, {3}, 3, 4, false, status);
    }
    EXPECT_EQ(create(), 0);
    const std::int32_t m = named(c.name);
    ASSERT_NE(m, NONEPT());
    EXPECT_EQ(element_numbers(m), (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(entries(read_concept(m).nodes, 2),
              (std::vector<std::int32_t>{node_of(4), node_of(6)}));
    EXPECT_TRUE(said("2 Elements included in member concept"));
    EXPECT_TRUE(said(std::string("/") + c.name + "/"));
  }
}

TEST_F(Create, RefusedNamesAreAskedAgain) {
  // Four names are refused in turn: nine characters, a set's name, a member's name, and one that
  // plain_name rejects. LONG is the first to pass, so 1 and 3 are left for the end nodes.
  model_lines({"MEMBER", "ABCDEFGHI", "SETA", "M1", "M\xc3\x84", "LONG", "1", "3", "END"});
  beam_line(2);
  make_set("SETA", {}, {});
  member("M1", {1}, 1, 2);
  // M1 covers element 1 wholly and is absorbed.
  EXPECT_EQ(create(), 0);
  EXPECT_TRUE(said("MEMBER name limited to 8 characters"));
  EXPECT_TRUE(said("The name SETA"));
  // M1 is refused as a name although the merge later deletes that member, because the name is
  // checked before the line is chosen.
  EXPECT_TRUE(said("The name M1"));
  EXPECT_TRUE(said("is used. Please give a new name"));
  EXPECT_TRUE(said("Member M1       will be deleted"));
  // A name the model cannot keep is refused, never a member that fails.
  EXPECT_TRUE(said("Illegal character in M\xc3\x84"));
  const std::int32_t m = named("LONG");
  ASSERT_NE(m, NONEPT());
  EXPECT_EQ(named("M1"), NONEPT());
  EXPECT_EQ(element_numbers(m), (std::vector<std::int32_t>{1, 2}));
}

// Both elements lie on the line from node 1 to 4, but nothing joins nodes 2 and 3. The selection
// succeeds and the chaining fails, which ends the command with status 0, not -1.
TEST_F(Create, ElementsThatDoNotChainMakeNoMember) {
  model_lines({"MEMBER", "GAP", "1", "4", "END"});
  for (std::int32_t i = 1; i <= 4; ++i) node(i, static_cast<float>(i), 0.0f, 0.0f);
  element(15, 1, 1, 2);
  element(15, 3, 3, 4);
  EXPECT_EQ(create(), 0);
  EXPECT_TRUE(said("Not able to create member concept"));
  EXPECT_EQ(concept_count(), 0);
}

TEST_F(Create, NoElementOnTheLineEndsWithStatusMinusOne) {
  model_lines({"MEMBER", "NONE", "1", "4", "END"});
  node(1, 0.0f, 0.0f, 0.0f);
  node(4, 0.0f, 1.0f, 0.0f);
  // Element 1 runs along x while the line from node 1 to 4 runs along y, so they share only node 1
  // and nothing is selected.
  node(2, 1.0f, 0.0f, 0.0f);
  element(15, 1, 1, 2);
  EXPECT_EQ(create(), -1);
  EXPECT_EQ(concept_count(), 0);
}

TEST_F(Create, MembersFromElementsSkipElementsInConceptsAndOtherTypes) {
  model_lines({"MEMBER-FROM-ELEMENT", "GROUP 11 14 1", "NO", "SEGMENTED-MEMBER", "END"});
  beam_line(3, 1.0f, 11);
  node(9, 0.0f, 5.0f, 0.0f);
  // Type 18 is neither 15 nor 10, so element 14 is passed over; element 12 is passed over because
  // X holds it. That leaves 11 and 13.
  element(18, 14, 1, 9);
  member("X", {12}, 2, 3);
  EXPECT_EQ(create(), 0);
  EXPECT_TRUE(said("2 Member concepts created"));
  EXPECT_TRUE(said("Command not included yet !"));
  for (std::int32_t number : {11, 13}) {
    const std::int32_t m = named(std::to_string(number));
    ASSERT_NE(m, NONEPT()) << number;
    EXPECT_EQ(element_numbers(m), (std::vector<std::int32_t>{number}));
  }
  EXPECT_EQ(named("14"), NONEPT());
  EXPECT_EQ(owner(12).second, named("X"));
}

TEST_F(Create, MemberFromElementKeepsANameInUse) {
  model_lines({});
  beam_line(2);
  // The member named 1 holds element 2, so the name that element 1 would get from its own number
  // is taken.
  member("1", {2}, 2, 3);
  std::int32_t made = NONEPT(), status = 0;
  MEMELM(element_of(1), made, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(made, NONEPT());
  EXPECT_EQ(element_numbers(named("1")), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(owner(1).first, NONEPT());
}

TEST_F(Create, FromAssignTheSplitPartGetsItsRoleAlsoWhenMerging) {
  model_lines({"", "1", "4"});
  beam_line(3);
  member("OLD", {3}, 3, 4);
  std::array<std::int32_t, 3> ends{node_of(1), node_of(4), -1};
  std::int32_t status = -99;
  // Element 2 is the special one with kind 2, and OLD's element 3 makes this a merge. Only the
  // special element gets role 2; its neighbours get 4.
  CREACM(1, element_of(2), 2, 2, ends, status);
  EXPECT_EQ(status, 0);
  // The default name is the split element's number.
  const std::int32_t m = named("2");
  ASSERT_NE(m, NONEPT());
  EXPECT_EQ(segment_roles(m), (std::vector<std::int32_t>{4, 2, 4}));
  EXPECT_EQ(named("OLD"), NONEPT());
  // The count is reported only by the MEMBER command, not on the way from ASSIGN.
  EXPECT_FALSE(said("Elements included in member concept"));
}

}  // namespace
}  // namespace blm
