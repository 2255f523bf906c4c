// Tests of member, pile and soil-profile concepts: creation with segments
// and shared joints, merging of whole members, refused merges, the repair
// after ASSIGN split an element, the rebuild after READ and the concept
// name question.
#include <array>
#include <string>
#include <vector>

#include "jacket/concepts/concept_test_support.h"

namespace blm {
namespace {

using concepts::Concept;
using concepts::read_concept;

// Builds small beam lines, makes concepts over them and reads the stored records back to compare
// kinds, roles, parents, counts and alignment. model_lines starts each test, even where no typed
// input is needed, and the beams must exist before a concept is made over them. The splitting
// tests go one step further: ESPLIT cuts a beam inside a member and CONLST must then mend the
// member's lists. The name tests need no beams and feed typed words to INPCNM instead.
class Members : public concept_test::ConceptTest {};

TEST_F(Members, OneElementMemberHasOneSegmentTwoJointsAndNoAlignment) {
  model_lines({});
  beam_line(1);
  const std::int32_t m = member("M1", {1}, 1, 2);
  ASSERT_NE(m, NONEPT());
  const Concept c = read_concept(m);
  EXPECT_EQ(c.kind, 3);
  EXPECT_EQ(c.role, 0);
  EXPECT_EQ(c.number, 0);
  EXPECT_EQ(c.parent, NONEPT());
  EXPECT_EQ(c.elements_count, 1);
  EXPECT_EQ(c.nodes_count, 2);
  EXPECT_EQ(c.attributes_count, -1);
  EXPECT_EQ(concepts::concept_name(m), "M1      ");
  std::int32_t type = 0, object = NONEPT();
  GNAMP(c.name, type, object);
  EXPECT_EQ(type, 700);
  EXPECT_EQ(object, m);

  const Concept s = read_concept(entries(c.segments, 1)[0]);
  EXPECT_EQ(s.kind, 2);
  // Role 4 is what build_segments gives an element that is not the special one.
  EXPECT_EQ(s.role, 4);
  EXPECT_EQ(s.parent, m);
  EXPECT_EQ(s.number, -1);
  EXPECT_EQ(entries(s.elements, 1)[0], element_of(1));
  const std::vector<std::int32_t> joints = entries(c.joints, 2);
  for (std::int32_t k = 0; k < 2; ++k) {
    const Concept j = read_concept(joints[static_cast<std::size_t>(k)]);
    EXPECT_EQ(j.kind, 1);
    EXPECT_EQ(j.role, 0);
    EXPECT_EQ(entries(j.nodes, 1)[0], node_of(k + 1));
  }
  // CMDALI is called for pairs of neighbours, so a chain of one element aligns nothing at either
  // end.
  EXPECT_EQ(aligned_with(1, 1), 0);
  EXPECT_EQ(aligned_with(1, 2), 0);
}

// The first member leaves a joint at node 2, which build_joints finds through CONELM mode 1 and
// lists again. That gives three joints for two members; without sharing there would be four.
TEST_F(Members, MembersEndingAtOneNodeShareItsJoint) {
  model_lines({});
  beam_line(2);
  const std::int32_t m1 = member("M1", {1}, 1, 2);
  const std::int32_t m2 = member("M2", {2}, 2, 3);
  EXPECT_EQ(entries(read_concept(m1).joints, 2)[1], entries(read_concept(m2).joints, 2)[0]);
  EXPECT_EQ(counts(), (std::array<std::int32_t, 3>{3, 2, 2}));
}

TEST_F(Members, PilesAndSoilProfilesGetTheirOwnSegmentAndJointKinds) {
  model_lines({});
  beam_line(4);
  struct Case {
    const char* name;
    std::int32_t kind, first, second, segment_kind, joint_kind;
  };
  // The pile ends at nodes 1 and 3, the soil profile at nodes 3 and 5. Both use node 3, so a
  // profile that shared joints would pick up the pile's joint of kind 4 there instead of getting
  // its own of kind 0.
  const Case cases[] = {{"P1", 6, 1, 2, 5, 4}, {"SOIL1", 7, 3, 4, 0, 0}};
  for (const Case& k : cases) {
    std::int32_t status = 0;
    const std::int32_t c =
        make_concept(k.name, k.kind, 0, {k.first, k.second}, k.first, k.second + 1, false, status);
    ASSERT_EQ(status, 0);
    const Concept r = read_concept(c);
    for (std::int32_t s : entries(r.segments, 2)) {
      EXPECT_EQ(read_concept(s).kind, k.segment_kind) << k.name;
      EXPECT_EQ(read_concept(s).role, 4) << k.name;
    }
    for (std::int32_t j : entries(r.joints, 2)) EXPECT_EQ(read_concept(j).kind, k.joint_kind) << k.name;
    // Consecutive elements are aligned.
    EXPECT_EQ(aligned_with(k.first, 2), k.second) << k.name;
  }
}

// Only the segment made for beam 2, passed as the special element, takes the special role 2; its
// neighbours keep 4.
TEST_F(Members, SpecialElementGetsItsRole) {
  model_lines({});
  beam_line(3);
  std::int32_t status = 0;
  const std::int32_t m =
      make_concept("M1", 3, 0, {1, 2, 3}, 1, 4, false, status, element_of(2), 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(segment_roles(m), (std::vector<std::int32_t>{4, 2, 4}));
}

// OLD covers beams 2 and 3 and ONE covers beam 5, so both lie whole in the chain 1 to 5. Beams 1
// and 4 have no owner and get new segments.
TEST_F(Members, WholeMembersInTheChainAreAbsorbed) {
  model_lines({});
  beam_line(5);
  std::int32_t status = 0;
  const std::int32_t old = make_concept("OLD", 3, 0, {2, 3}, 2, 4, false, status, element_of(3), 2);
  const std::int32_t one = member("ONE", {5}, 5, 6);
  // Taken before the merge, because OLD and ONE can no longer be read afterwards.
  const std::vector<std::int32_t> kept = entries(read_concept(old).segments, 2);
  const std::int32_t kept_last = entries(read_concept(one).segments, 1)[0];

  const std::int32_t m = make_concept("NEW", 3, 0, {1, 2, 3, 4, 5}, 1, 6, true, status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(said("Member OLD      will be deleted"));
  EXPECT_TRUE(said("Member ONE      will be deleted"));
  EXPECT_EQ(named("OLD"), NONEPT());
  EXPECT_EQ(named("ONE"), NONEPT());
  std::int32_t record = NONEPT(), k = 0;
  // The name record must go as well as the concept, or the name would stay taken.
  GPENAM("OLD", 3, record, k);
  EXPECT_EQ(record, NONEPT());

  const std::vector<std::int32_t> segments = entries(read_concept(m).segments, 5);
  EXPECT_EQ(segments[1], kept[0]);
  EXPECT_EQ(segments[2], kept[1]);
  EXPECT_EQ(segments[4], kept_last);
  // Beam 3 keeps role 2 from OLD because its segment is reused, not made anew; only the parent
  // changes.
  EXPECT_EQ(segment_roles(m), (std::vector<std::int32_t>{4, 4, 2, 4, 4}));
  EXPECT_EQ(segment_elements(m), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  for (std::int32_t s : segments) EXPECT_EQ(read_concept(s).parent, m);
  // Only the new member's end joints are left.
  EXPECT_EQ(counts(), (std::array<std::int32_t, 3>{2, 5, 1}));
}

// Each case fails a different part of the whole-member test in merge_allowed.
TEST_F(Members, MergeOfPartOfAMemberIsRefusedAndChangesNothing) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> old_elements;
    std::int32_t old1, old2;
    std::vector<std::int32_t> chain;
    std::int32_t end1, end2;
  };
  // In the first case beam 2 is neither first nor last in OLD. In the second, OLD is met at
  // position 3 with 3 elements, and 3 + 3 exceeds the limit of 3 + 1. In the third the length
  // fits, 3 + 2 against 4 + 1, but the next beam in the chain is 6, which OLD does not hold.
  const Case cases[] = {
      {"inner element of the old member", {1, 2, 3}, 1, 4, {2, 3, 4}, 2, 5},
      {"old member runs past the chain", {3, 4, 5}, 3, 6, {1, 2, 3}, 1, 4},
      {"old member leaves the chain", {3, 4}, 3, 5, {1, 2, 3, 6}, 1, 5},
  };
  for (const Case& c : cases) {
    model_lines({});
    beam_line(5);
    element(15, 6, 4, 5);  // beside element 4
    const std::int32_t old = member("OLD", c.old_elements, c.old1, c.old2);
    const std::int32_t before = concept_count();
    std::int32_t status = 0;
    const std::int32_t m = make_concept("NEW", 3, 0, c.chain, c.end1, c.end2, true, status);
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_EQ(m, NONEPT()) << c.what;
    // The deletion is announced before the check is made, so this message appears even though the
    // member stays.
    EXPECT_TRUE(said("Member OLD      will be deleted")) << c.what;
    EXPECT_TRUE(said("Cannot merge members/elements between given nodes")) << c.what;
    EXPECT_TRUE(said("Not allowed to split member OLD")) << c.what;
    // The check runs before any name record or concept is made, so a refusal leaves nothing to
    // undo.
    EXPECT_EQ(concept_count(), before) << c.what;
    EXPECT_EQ(named("OLD"), old) << c.what;
    EXPECT_EQ(named("NEW"), NONEPT()) << c.what;
  }
}

// Sets up the state CONLST expects: the beam is already cut in two, while the member still lists
// two elements and two segments.
class SplitMember : public concept_test::ConceptTest {
 protected:
  // Member M1 over beams 1 and 2 (nodes 1-2-3 at x = 0, 4, 8); beam 2 split
  // at relative position POSITION into beam 2 (nodes 2-10) and beam 20
  // (nodes 10-3). The old segment of beam 2 into SEGMENT.
  std::int32_t split_member(float position, std::int32_t& segment) {
    model_lines({});
    beam_line(2, 4.0f);
    const std::int32_t m = member("M1", {1, 2}, 1, 3);
    segment = owner(2).first;
    // Two parts need one cut, hence a single distance, a single new node and a single new element
    // number.
    const float distances[1] = {position};
    const std::int32_t nodes[1] = {10};
    const std::int32_t numbers[1] = {20};
    std::array<std::int32_t, 2> parts{};
    std::array<std::int32_t, 3> chain{};
    std::int32_t status = 0;
    ESPLIT(15, 0, element_of(2), 2, distances, 1.0f, nodes, numbers, 0, parts, chain, status);
    EXPECT_EQ(status, 0);
    return m;
  }
};

TEST_F(SplitMember, NewPartAtTheMemberEndGoesLast) {
  std::int32_t segment = NONEPT();
  const std::int32_t m = split_member(0.75f, segment);
  std::int32_t status = 0;
  // Beam 20 is the added part and goes to place 3, past the two old segments, so none has to move.
  // The old segment stays second and holds beam 2; the new one gets role 2 from the kind argument.
  CONLST(element_of(20), element_of(2), segment, 2, m, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_concept(m).elements_count, 3);
  EXPECT_EQ(element_numbers(m), (std::vector<std::int32_t>{1, 2, 20}));
  EXPECT_EQ(segment_elements(m), (std::vector<std::int32_t>{1, 2, 20}));
  EXPECT_EQ(segment_roles(m), (std::vector<std::int32_t>{4, 4, 2}));
  EXPECT_EQ(entries(read_concept(m).segments, 3)[1], segment);
  EXPECT_EQ(read_concept(entries(read_concept(m).segments, 3)[2]).parent, m);
  // CONLST aligns the whole chain again as its last step, which links beam 2 to the new beam 20.
  EXPECT_EQ(aligned_with(1, 2), 2);
  EXPECT_EQ(aligned_with(2, 2), 20);
}

// Beam 20 first replaces the split beam, giving 1, 20; beam 2 is appended, giving 1, 20, 2; ELCHAI
// then orders the chain as 1, 2, 20 and reports place 2. The old segment moves from place 2 to 3
// to make room for the new one with role 1.
TEST_F(SplitMember, NewPartInsideTheChainTakesItsPlace) {
  std::int32_t segment = NONEPT();
  const std::int32_t m = split_member(0.25f, segment);
  std::int32_t status = 0;
  // The part at node 2 is beam 2 (nodes 2-10); beam 20 keeps the old place.
  CONLST(element_of(2), element_of(20), segment, 1, m, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(element_numbers(m), (std::vector<std::int32_t>{1, 2, 20}));
  EXPECT_EQ(segment_roles(m), (std::vector<std::int32_t>{4, 1, 4}));
  EXPECT_EQ(entries(read_concept(m).segments, 3)[2], segment);
}

TEST_F(Members, AfterReadListsAreRebuiltFromSegmentsAndJoints) {
  model_lines({});
  beam_line(3);
  std::int32_t c = NONEPT(), status = 0;
  // A member whose element and node lists READ left wrong.
  NEWSCO(7, NONEPT(), 3, 0, NONEPT(), NONEPT(), NONEPT(), 2, 2,
         array_of(elements_of({3, 3})), array_of({node_of(4), node_of(4)}), c, status);
  std::vector<std::int32_t> segments, joints;
  // The segments name the member as their parent, so the member has to be made first and gets its
  // segment and joint lists later through PDSCO1.
  for (std::int32_t e : {1, 2}) {
    std::int32_t s = NONEPT();
    NEWSCO(3, NONEPT(), 2, 4, c, NONEPT(), NONEPT(), 1, 0, array_of({element_of(e)}), NONEPT(),
           s, status);
    segments.push_back(s);
  }
  for (std::int32_t n : {1, 3}) {
    std::int32_t j = NONEPT();
    NEWSCO(11, NONEPT(), 1, 0, NONEPT(), NONEPT(), NONEPT(), 0, 1, NONEPT(), array_of({node_of(n)}),
           j, status);
    joints.push_back(j);
  }
  PDSCO1(c, array_of(segments), array_of(joints));

  // The elements 3, 3 must give way to 1, 2 from the segments, and the nodes 4, 4 to 1, 3 from the
  // joints.
  CONUPD(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(element_numbers(c), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(entries(read_concept(c).nodes, 2),
            (std::vector<std::int32_t>{node_of(1), node_of(3)}));
  // The records were made with numbers 7, 3 and 11; CONUPD renumbers them from 1 in storage order,
  // without gaps.
  std::int32_t expected = 0;
  for (std::int32_t p : all_concepts()) EXPECT_EQ(read_concept(p).number, ++expected);
}

class ConceptName : public concept_test::ConceptTest {
 protected:
  // The eight blanks matter: INPCNM fills the name to the size it is given. The -1 values show
  // whether length and flag were really set.
  struct Answer {
    std::string name = std::string(8, ' ');
    std::int32_t length = -1;
    std::int32_t flag = -1;
  };
  Answer ask(std::int32_t mode) {
    Answer a;
    INPCNM(-309, mode, a.name, a.length, a.flag);
    return a;
  }
};

// In mode 1 the asterisk makes INPCNM ask again, so one call uses up both typed words and returns
// the second.
TEST_F(ConceptName, WildCardsAreRefusedUnlessAllowed) {
  model_lines({"M*1", "M1"});
  const Answer a = ask(1);
  EXPECT_EQ(a.name, "M1      ");
  EXPECT_EQ(a.length, 2);
  EXPECT_EQ(a.flag, 0);
  EXPECT_TRUE(said("Illegal character in M*1"));
  // The caret stands under the asterisk.
  std::size_t asterisk = std::string::npos, caret = std::string::npos;
  for (const std::string& line : messages()) {
    if (line.find("Illegal character in M*1") != std::string::npos) asterisk = line.find('*', line.find("M*1"));
    if (line.find('^') != std::string::npos) caret = line.find('^');
  }
  // Both positions start as npos, so the comparison below would also pass if neither line had been
  // printed.
  EXPECT_NE(caret, std::string::npos);
  EXPECT_EQ(caret, asterisk);
}

TEST_F(ConceptName, WildCardsAllowedSetTheFlag) {
  model_lines({"M*1"});
  const Answer a = ask(2);
  EXPECT_EQ(a.name, "M*1     ");
  EXPECT_EQ(a.length, 3);
  EXPECT_EQ(a.flag, 1);
}

// NO picks the listed alternative, so INPCNM returns before reading any text, with the name
// already blanked and the length at zero.
TEST_F(ConceptName, TheAlternativeGivesLengthZero) {
  model_lines({"NO"});
  const Answer a = ask(1);
  EXPECT_EQ(a.length, 0);
  EXPECT_EQ(a.name, "        ");
}

}  // namespace
}  // namespace blm
