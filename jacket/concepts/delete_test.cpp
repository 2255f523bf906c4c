// Tests of DELETE MEMBER-CONCEPT and of the removal of the concept that
// holds an element.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "jacket/concepts/concept_test_support.h"
#include "modelling/elements/alignment.h"

namespace blm {
namespace {

using concepts::read_concept;

// Runs DMEMCO both ways: with NONEPT it reads the queued answers as the delete command, and with
// an element it removes the concept holding that element without asking. Most tests start from the
// model with M1, M2 and P1, then check the status, the messages and which concepts, joints and
// alignment links remain.
class DeleteConcepts : public concept_test::ConceptTest {
 protected:
  void model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    members_and_piles(false);
  }

  static std::int32_t dmemco(std::int32_t item) {
    std::int32_t status = -99;
    DMEMCO(item, status);
    return status;
  }
};

TEST_F(DeleteConcepts, AllRemovesMembersAndKeepsPiles) {
  model({"ALL"});
  // Two members make the search start again from the first concept after a removal, since
  // all_members does not step on from a deleted record.
  EXPECT_EQ(dmemco(NONEPT()), 0);
  EXPECT_TRUE(said("2 concepts deleted"));
  EXPECT_TRUE(said("Assigned conceptual attributes will be lost"));
  EXPECT_EQ(named("M1"), NONEPT());
  EXPECT_EQ(named("M2"), NONEPT());
  EXPECT_NE(named("P1"), NONEPT());
  // Only the pile, its segment and its two joints are left; the joint at
  // node 4 was shared with M2 and stays for the pile.
  EXPECT_EQ(counts(), (std::array<std::int32_t, 3>{2, 1, 1}));
  // The elements and nodes stay.
  EXPECT_EQ(element_count(), 5);
  EXPECT_EQ(node_count(), 6);
}

TEST_F(DeleteConcepts, ByNameRemovesMembersOnly) {
  // P1 is a concept but no member, so it is skipped without ending the dialogue, and the next name
  // is still read.
  model({"BY-NAME", "P1", "M2", "NO"});
  EXPECT_EQ(dmemco(NONEPT()), 0);
  EXPECT_TRUE(said("More names"));
  EXPECT_NE(named("P1"), NONEPT());
  EXPECT_EQ(named("M2"), NONEPT());
  EXPECT_NE(named("M1"), NONEPT());
  EXPECT_TRUE(said("1 concepts deleted"));
}

// The first two names are asked for again within the name prompt, so NO ends the command with
// status 0 and nothing removed. SETA leads back to the select option instead, where END gives -1.
TEST_F(DeleteConcepts, ByNameRefusesWrongNames) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
    std::int32_t status;
  };
  const Case cases[] = {
      {{"BY-NAME", "TOOLONGNAME", "NO"}, "Name limited to 8 characters", 0},
      {{"BY-NAME", "XX", "NO"}, "The name XX       is undefined. Please give a new name", 0},
      // A set's name: the select option is asked again.
      {{"BY-NAME", "SETA", "END"}, "The name SETA     is not a concept name", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    model(c.lines);
    make_set("SETA", {}, {});
    EXPECT_EQ(dmemco(NONEPT()), c.status);
    EXPECT_TRUE(said(c.message));
    EXPECT_FALSE(said("concepts deleted"));
    EXPECT_EQ(counts()[2], 3);
  }
}

TEST_F(DeleteConcepts, ByElementRemovesAMemberOnce) {
  // Elements 1 and 2 both belong to M1. Once element 1 has removed it, element 2 has no owner and
  // is not counted again. Element 4 belongs to a pile, which BY-ELEMENT leaves alone.
  model({"BY-ELEMENT", "GROUP 1 2 1", "4", "NO"});
  EXPECT_EQ(dmemco(NONEPT()), 0);
  EXPECT_TRUE(said("1 concepts deleted"));
  EXPECT_EQ(named("M1"), NONEPT());
  EXPECT_NE(named("M2"), NONEPT());
  EXPECT_NE(named("P1"), NONEPT());
}

TEST_F(DeleteConcepts, EndRemovesNothing) {
  model({"END"});
  EXPECT_EQ(dmemco(NONEPT()), -1);
  EXPECT_EQ(counts()[2], 3);
  EXPECT_FALSE(said("concepts deleted"));
}

TEST_F(DeleteConcepts, OnlyMembersOfSeveralElementsLoseTheirAlignment) {
  model_lines({});
  beam_line(4);
  // Beams 1 and 2 aligned, beam 1 alone a member; beams 3 and 4 a member.
  CMDALI(element_of(1), element_of(2), 1);
  member("ONE", {1}, 1, 2);
  member("TWO", {3, 4}, 3, 5);
  // Making TWO has linked its elements; without this check the zeros below would prove nothing.
  ASSERT_EQ(aligned_with(3, 2), 4);
  EXPECT_EQ(dmemco(element_of(1)), 0);
  // ONE has a single element, so its removal never calls CLRALI and the link made by hand to beam
  // 2 survives.
  EXPECT_EQ(aligned_with(1, 2), 2);
  EXPECT_EQ(dmemco(element_of(4)), 0);
  // TWO has two elements, so CLRALI is called for both and the link is gone from either side.
  EXPECT_EQ(aligned_with(3, 2), 0);
  EXPECT_EQ(aligned_with(4, 1), 0);
  EXPECT_TRUE(said("The concept ONE      has now been deleted"));
  EXPECT_TRUE(said("The concept TWO      has now been deleted"));
  EXPECT_EQ(concept_count(), 0);
}

TEST_F(DeleteConcepts, ElementFormRemovesAPileAndAlwaysCleansJoints) {
  model({});
  // A joint nobody lists.
  std::int32_t orphan = NONEPT(), status = 0;
  // The joint is made directly, so no member or pile lists it and only the joint clean-up can
  // remove it.
  NEWSCO(-1, NONEPT(), 1, 0, NONEPT(), NONEPT(), NONEPT(), 0, 1, NONEPT(),
         array_of({node_of(6)}), orphan, status);
  const std::int32_t before = concept_count();
  // Element 5 is in no concept: nothing is deleted and no message is given, yet the clean-up still
  // runs and the concept count drops by one.
  EXPECT_EQ(dmemco(element_of(5)), 0);
  EXPECT_FALSE(said("has now been deleted"));
  EXPECT_EQ(concept_count(), before - 1);

  // Given an element, DMEMCO does not check the kind of its owner, so a pile goes too, unlike in
  // the three command options.
  EXPECT_EQ(dmemco(element_of(4)), 0);
  EXPECT_TRUE(said("The concept P1       has now been deleted"));
  EXPECT_EQ(named("P1"), NONEPT());
  EXPECT_NE(element_of(4), NONEPT());
}

}  // namespace
}  // namespace blm
