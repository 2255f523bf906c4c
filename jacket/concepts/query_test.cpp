// Tests of the concept query by element or node and of the refresh of the
// concepts after READ.
#include <array>
#include <vector>

#include "jacket/concepts/concept_test_support.h"

namespace blm {
namespace {

using concepts::Concept;
using concepts::read_concept;

// Runs CONELM, the concept query, and ALICON, the pass that renumbers concepts and aligns
// elements, on short beam lines. Each test lays concepts over the beams with the support helpers,
// or writes bare records through raw, and then compares record pointers, counts and alignment
// partners. The query helper collects the outputs of one CONELM call in a Result, so a test can
// compare them field by field. The line of beams must exist before the concepts, because concepts
// are built from its element and node pointers.
class ConceptQuery : public concept_test::ConceptTest {
 protected:
  void SetUp() override {
    ConceptTest::SetUp();
    model_lines({});
  }

  struct Result {
    std::int32_t found = -1;
    std::int32_t related = -1;
    std::array<std::int32_t, 3> counts{};
    std::int32_t status = 0;
  };
  // CONELM uses the same argument in and out: modes 5 and 6 read the end node from it and give
  // back an element or a node there. The helper therefore loads r.related with the node before the
  // call.
  static Result query(std::int32_t item, std::int32_t mode, std::int32_t node = -1) {
    Result r;
    r.related = node;
    CONELM(item, mode, r.found, r.related, r.counts, r.status);
    return r;
  }

  // A concept record written as READ leaves it: no alignment, given number.
  static std::int32_t raw(std::int32_t number, std::int32_t kind, std::int32_t role,
                          std::int32_t parent, std::int32_t segments, std::int32_t joints,
                          std::int32_t ne, std::int32_t nn, std::int32_t elements,
                          std::int32_t nodes) {
    std::int32_t c = NONEPT(), status = 0;
    NEWSCO(number, NONEPT(), kind, role, parent, segments, joints, ne, nn, elements, nodes, c,
           status);
    // ASSERT_EQ only works in a function returning void, so the helper records a failure with
    // EXPECT_EQ and still returns the pointer.
    EXPECT_EQ(status, 0);
    return c;
  }

  // A pile-data attribute naming NODE as the fixed-to node.
  static std::int32_t fixed_to(std::int32_t node) {
    // The attribute takes real values, so the node pointer is converted to float. A float holds
    // whole numbers exactly up to 16,777,216, far above the pointers of these small models.
    const float values[2] = {901.0f, static_cast<float>(node)};
    std::int32_t record = NONEPT(), status = 0;
    NEWSCA(NONEPT(), NONEPT(), 9, values, 2, record, status);
    EXPECT_EQ(status, 0);
    return record;
  }
};

TEST_F(ConceptQuery, ModelWithoutConceptsGivesNullsAndZeros) {
  beam_line(1);
  for (std::int32_t mode = 0; mode <= 7; ++mode) {
    // A real node goes in as related, so the null expected below shows that CONELM clears the
    // argument instead of leaving it as it came.
    const Result r = query(element_of(1), mode, node_of(1));
    EXPECT_EQ(r.found, NONEPT()) << "mode " << mode;
    EXPECT_EQ(r.related, NONEPT()) << "mode " << mode;
    EXPECT_EQ(r.counts, (std::array<std::int32_t, 3>{0, 0, 0})) << "mode " << mode;
    EXPECT_EQ(r.status, 0) << "mode " << mode;
  }
  // Starts at a value other than 0, so the check passes only if ALICON writes the status itself.
  std::int32_t status = 7;
  ALICON(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(aligned_with(1, 1), 0);
}

TEST_F(ConceptQuery, FindsSegmentsAndJointsAndCountsTheWholeModel) {
  beam_line(3);
  const std::int32_t m1 = member("M1", {1, 2}, 1, 3);
  // Element 3 lies in no concept: nothing found, the counts still cover
  // both joints, both segments and the member.
  Result r = query(element_of(3), 2);
  EXPECT_EQ(r.found, NONEPT());
  EXPECT_EQ(r.related, NONEPT());
  EXPECT_EQ(r.counts, (std::array<std::int32_t, 3>{2, 2, 1}));

  // Element 2 lies in the second segment: found is that segment and related is its parent, the
  // member.
  r = query(element_of(2), 2);
  ASSERT_NE(r.found, NONEPT());
  EXPECT_EQ(entries(read_concept(r.found).elements, 1)[0], element_of(2));
  EXPECT_EQ(r.related, m1);
  EXPECT_EQ(r.counts, (std::array<std::int32_t, 3>{2, 2, 1}));

  // Mode 1 takes a node as the first argument instead of an element. Node 3 ends the member and
  // has a joint, while node 2 lies between its two segments and has none.
  r = query(node_of(3), 1);
  ASSERT_NE(r.found, NONEPT());
  EXPECT_EQ(read_concept(r.found).kind, 1);
  EXPECT_EQ(entries(read_concept(r.found).nodes, 1)[0], node_of(3));
  EXPECT_EQ(query(node_of(2), 1).found, NONEPT());
}

TEST_F(ConceptQuery, EndElementAndEndNodeOfTheMember) {
  beam_line(4);
  member("M1", {1, 2, 3}, 1, 4);
  std::int32_t status = 0;
  // The pile starts at node 4, where the member ends, so the cases can tell the two kinds of
  // segment apart around a shared node.
  make_concept("P1", 6, 7, {4}, 4, 5, false, status);
  ASSERT_EQ(status, 0);

  struct Case {
    std::int32_t mode, element, node;
    bool found;
    std::int32_t related;  // element number (mode 5) or node number (mode 6); 0 none
  };
  const Case cases[] = {
      {5, 2, 1, true, 1},   // node 1 ends the first element
      {5, 2, 4, true, 3},   // node 4 ends the last element
      {5, 2, 5, true, 0},   // node 5 is not on the member
      {5, 4, 5, true, 4},   // a pile segment is found too
      {6, 2, 4, true, 4},   // an end node of the member
      {6, 2, 2, true, 0},   // an inner node
      {6, 4, 5, false, 0},  // a pile segment is not a member segment
  };
  for (const Case& c : cases) {
    const Result r = query(element_of(c.element), c.mode, node_of(c.node));
    EXPECT_EQ(r.found != NONEPT(), c.found) << c.mode << " " << c.element << " " << c.node;
    // Turns the returned pointer back into a number for the table. Mode 5 returns an element; mode
    // 6 must return the very node asked for, and a different node becomes -1, which no case
    // expects.
    std::int32_t related = 0;
    if (r.related != NONEPT())
      related = c.mode == 5 ? concepts::element_number(r.related) : node_of(c.node) == r.related
                                                                        ? c.node
                                                                        : -1;
    EXPECT_EQ(related, c.related) << c.mode << " " << c.element << " " << c.node;
  }
}

TEST_F(ConceptQuery, JointCleanUpDeletesOnlyJointsNobodyLists) {
  beam_line(2);
  member("M1", {1}, 1, 2);
  const std::int32_t orphan1 = raw(-1, 1, 0, NONEPT(), NONEPT(), NONEPT(), 0, 1, NONEPT(),
                                   array_of({node_of(3)}));
  // Unlike the first orphan, this one sits on node 2, where the member has a joint of its own. The
  // clean-up must therefore go by the joint lists and not by the node.
  const std::int32_t orphan2 = raw(-1, 4, 0, NONEPT(), NONEPT(), NONEPT(), 0, 1, NONEPT(),
                                   array_of({node_of(2)}));
  // Six records: the member, its one segment, its two joints and the two orphans. Four must be
  // left.
  ASSERT_EQ(concept_count(), 6);
  const Result r = query(NONEPT(), 4);
  EXPECT_EQ(r.status, 0);
  const std::vector<std::int32_t> left = all_concepts();
  EXPECT_EQ(left.size(), 4u);
  for (std::int32_t c : left) {
    EXPECT_NE(c, orphan1);
    EXPECT_NE(c, orphan2);
  }
  // The member's two joints are still found.
  EXPECT_NE(query(node_of(1), 1).found, NONEPT());
  EXPECT_NE(query(node_of(2), 1).found, NONEPT());
}

TEST_F(ConceptQuery, PileHeadsCountGroupsOncePerFixedNode) {
  beam_line(5);
  node(10, 0.0f, 5.0f, 0.0f);
  std::int32_t status = 0;
  make_concept("P1", 6, 7, {1}, 1, 2, false, status);
  make_concept("C1", 6, 9, {2}, 2, 3, false, status);
  const std::int32_t group = make_concept("G1", 6, 10, {3}, 3, 4, false, status);
  PDSCO5(group, array_of({fixed_to(node_of(10))}), 1);
  // A member counts for nothing here.
  member("M1", {5}, 5, 6);

  Result r = query(NONEPT(), 7);
  EXPECT_EQ(r.counts, (std::array<std::int32_t, 3>{0, 3, 4}));

  // The second group is fixed to the same node 10 as the first. The middle count stays at 3 and
  // only the last one rises, from 4 to 5.
  const std::int32_t second = make_concept("G2", 6, 10, {4}, 4, 5, false, status);
  PDSCO5(second, array_of({fixed_to(node_of(10))}), 1);
  r = query(NONEPT(), 7);
  EXPECT_EQ(r.counts, (std::array<std::int32_t, 3>{0, 3, 5}));
}

TEST_F(ConceptQuery, AfterReadConceptsAreNumberedAndMembersAligned) {
  beam_line(3);
  // The member is written first without a segment list, because each segment needs the member's
  // record as its parent. PDSCO1 adds the list once the segments exist.
  const std::int32_t member_record =
      raw(5, 3, 0, NONEPT(), NONEPT(), NONEPT(), 3, 2,
          array_of(elements_of({1, 2, 3})), array_of({node_of(1), node_of(4)}));
  std::vector<std::int32_t> segments;
  // The segments get the numbers 12, 9 and 12 beside the member's 5, so there are gaps and a
  // duplicate for ALICON to replace with 1 to 4.
  for (std::int32_t e = 1; e <= 3; ++e)
    segments.push_back(raw(e == 2 ? 9 : 12, 2, 4, member_record, NONEPT(), NONEPT(), 1, 0,
                           array_of({element_of(e)}), NONEPT()));
  PDSCO1(member_record, array_of(segments), NONEPT());

  std::int32_t status = -5;
  ALICON(status);
  EXPECT_EQ(status, 0);
  std::int32_t expected = 0;
  for (std::int32_t c : all_concepts()) {
    std::int32_t number = 0;
    GESCOP(c, number);
    EXPECT_EQ(number, ++expected);
  }
  EXPECT_EQ(expected, 4);
  // The partners must agree from both sides of each inner node. End 1 of element 1 has no
  // neighbour and stays at 0.
  EXPECT_EQ(aligned_with(1, 2), 2);
  EXPECT_EQ(aligned_with(2, 1), 1);
  EXPECT_EQ(aligned_with(2, 2), 3);
  EXPECT_EQ(aligned_with(3, 1), 2);
  EXPECT_EQ(aligned_with(1, 1), 0);
}

}  // namespace
}  // namespace blm
