// Tests of element splitting and the SPLIT command.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "jacket/concepts/concept_test_support.h"
#include "modelling/elements/alignment.h"

namespace blm {
namespace {

// Tests the splitting of an element at two levels: Split calls ESPLIT directly, and SplitCommand
// feeds prepared answers to the dialog in SPLTCM. Both build a small model with known coordinates,
// split a beam and look up the results by number, since the old element record is replaced even
// though its number lives on. The direct tests cover what the chain inherits and what is refused.
// The command tests cover the questions, the placing of the cuts and the messages after a bad
// answer.
class Split : public concept_test::ConceptTest {
 protected:
  // Nodes 1 (0,0,0) and 2 (8,0,0), beam 7 between them.
  void model() {
    model_lines({});
    node(1, 0.0f, 0.0f, 0.0f);
    node(2, 8.0f, 0.0f, 0.0f);
    element(15, 7, 1, 2);
  }

  struct Result {
    std::int32_t status = -99;
    std::vector<std::int32_t> elements;
    std::vector<std::int32_t> chain;
  };
  static Result split(std::int32_t number, std::vector<float> distances, float total,
                      std::vector<std::int32_t> nodes, std::vector<std::int32_t> numbers,
                      std::int32_t nonstructural = 0) {
    Result r;
    // The last part needs no distance of its own: {2, 2} with a total of 8 means three elements
    // and four chain nodes. ESPLIT refuses output lists shorter than that.
    const std::int32_t parts = static_cast<std::int32_t>(distances.size()) + 1;
    // The filler -5 makes an entry that ESPLIT did not write stand out in the comparisons.
    r.elements.assign(static_cast<std::size_t>(parts), -5);
    r.chain.assign(static_cast<std::size_t>(parts) + 1, -5);
    ESPLIT(15, nonstructural, element_of(number), parts, distances, total, nodes, numbers, 0,
           r.elements, r.chain, r.status);
    return r;
  }

  static std::int32_t eccentricity(float x, float y, float z, std::int32_t number) {
    const std::array<float, 6> v{x, y, z, 0.0f, 0.0f, 0.0f};
    std::int32_t p = NONEPT(), status = 0;
    // Kind 1 records carry no link to an element. hand_over redirects only kind 2 records that
    // point at the old element, so these reach the new end element with their contents unchanged.
    NEWECC(number, 1, NONEPT(), NONEPT(), v, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  static std::array<float, 3> vector_of(std::int32_t record) {
    std::int32_t number = 0, kind = 0, l1 = 0, l2 = 0;
    std::array<float, 6> v{};
    GECCP(record, number, kind, l1, l2, v);
    return {v[0], v[1], v[2]};
  }
  static std::int32_t number_of(std::int32_t record) {
    std::int32_t number = 0, kind = 0, l1 = 0, l2 = 0;
    std::array<float, 6> v{};
    GECCP(record, number, kind, l1, l2, v);
    return number;
  }
  static std::int32_t eccentricity_count() {
    std::int32_t n = 0;
    NUMECC(n);
    return n;
  }
};

TEST_F(Split, QuarterSplitKeepsNumberSectionMaterialAndDefaults) {
  model();
  // Three different sections, so a chain that took the section of node 2 or the default one would
  // be noticed.
  const std::int32_t s1 = section(1), s2 = section(2), deflt = section(3);
  const std::int32_t m = material(1, 1, {2.1e11f, 0.3f, 7850.0f, 0.0f});
  const std::int32_t other = material(2, 1, {1.0f, 0.3f, 1.0f, 0.0f});
  // A tapered element: its section at node 2 is not carried over.
  PELIP(element_of(7), 1, 8, s1);
  PELIP(element_of(7), 2, 8, s2);
  PELIP(element_of(7), 0, 7, m);
  // ESPLIT puts the element's own section and material in these two defaults while it creates the
  // chain. Starting from other values shows that they are put back at the end.
  PUTI(ctl::kDefaultSection, deflt);
  PUTI(ctl::kDefaultMaterial, other);

  // With a total of 1 the distance is a fraction: 0.25 of the length 8 puts node 10 at x = 2.
  const Result r = split(7, {0.25f}, 1.0f, {10}, {20}, 1);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(at(10), (std::array<float, 3>{2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(nodes_of(7), (std::vector<std::int32_t>{1, 10}));
  EXPECT_EQ(nodes_of(20), (std::vector<std::int32_t>{10, 2}));
  // element_of(7) is looked up after the split, so it gives the new first element, which has taken
  // over the number of the deleted one.
  EXPECT_EQ(r.elements, (std::vector<std::int32_t>{element_of(7), element_of(20)}));
  EXPECT_EQ(r.chain, (std::vector<std::int32_t>{node_of(1), node_of(10), node_of(2)}));
  for (std::int32_t e : {7, 20}) {
    EXPECT_EQ(link(e, 1, 8), s1) << e;
    EXPECT_EQ(link(e, 2, 8), s1) << e;
    EXPECT_EQ(link(e, 0, 7), m) << e;
    EXPECT_EQ(attribute(e, 211), 1) << e;
  }
  std::int32_t section_default = 0, material_default = 0;
  GETI(ctl::kDefaultSection, section_default);
  GETI(ctl::kDefaultMaterial, material_default);
  EXPECT_EQ(section_default, deflt);
  EXPECT_EQ(material_default, other);
  // No eccentricities, no records.
  EXPECT_EQ(eccentricity_count(), 0);
}

TEST_F(Split, InnerNodesGetInterpolatedEccentricities) {
  struct Case {
    const char* what;
    bool at1, at2;
    std::vector<float> distances;
    float total;
    std::vector<std::array<float, 3>> inner;  // hand-computed a + (b - a) t
  };
  // Offsets run linearly from end to end, and an end without a record counts as zero. In the
  // second case the distances add up to 2/8 = 0.25 and 4/8 = 0.5. With (0, 0, 1) at node 1 and (0,
  // 2, 0) at node 2, the first inner node gets y = 2 x 0.25 = 0.5 and z = 1 - 0.25 = 0.75.
  const Case cases[] = {
      {"node 1 only, t = 0.25", true, false, {0.25f}, 1.0f, {{0.0f, 0.0f, 0.75f}}},
      {"both ends, t = 0.25 and 0.5", true, true, {2.0f, 2.0f}, 8.0f,
       {{0.0f, 0.5f, 0.75f}, {0.0f, 1.0f, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model();
    eccentricity(9.0f, 9.0f, 9.0f, 4);  // the highest number so far
    const std::int32_t e1 = c.at1 ? eccentricity(0.0f, 0.0f, 1.0f, 1) : NONEPT();
    const std::int32_t e2 = c.at2 ? eccentricity(0.0f, 2.0f, 0.0f, 2) : NONEPT();
    PELIP(element_of(7), 1, 9, e1);
    PELIP(element_of(7), 2, 9, e2);
    const std::int32_t before = eccentricity_count();
    const std::vector<std::int32_t> nodes = {10, 11};
    const std::vector<std::int32_t> numbers = {20, 21};
    const std::size_t inner = c.distances.size();
    const Result r = split(7, c.distances, c.total,
                           std::vector<std::int32_t>(nodes.begin(), nodes.begin() + inner),
                           std::vector<std::int32_t>(numbers.begin(), numbers.begin() + inner));
    ASSERT_EQ(r.status, 0);
    // Each inner node takes two records, one for the element that ends there and one for the
    // element that starts there.
    EXPECT_EQ(eccentricity_count(), before + 2 * static_cast<std::int32_t>(inner));
    // The outer ends keep the original records; only their owner changes.
    EXPECT_EQ(link(7, 1, 9), e1);
    // New records are numbered on from the highest number, 4. The first inner node gets 5 on its
    // left side and 6 on its right, the second gets 7 and 8.
    std::int32_t number = 4;
    for (std::size_t k = 0; k < inner; ++k) {
      const std::int32_t left = r.elements[k], right = r.elements[k + 1];
      std::int32_t a = NONEPT(), b = NONEPT();
      GELIP(left, 2, 9, a);
      GELIP(right, 1, 9, b);
      ASSERT_NE(a, NONEPT());
      ASSERT_NE(b, NONEPT());
      // The values are equal but the records must be separate, so that a later change to one
      // element end does not move the other.
      EXPECT_NE(a, b);
      EXPECT_EQ(number_of(a), ++number);
      EXPECT_EQ(number_of(b), ++number);
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(vector_of(a)[i], c.inner[k][i], 1e-6f);
        EXPECT_NEAR(vector_of(b)[i], c.inner[k][i], 1e-6f);
      }
    }
    // In the first case e2 is null, so this also checks that the far end of the chain gets no
    // record when the old element had none there.
    std::int32_t last_end = NONEPT();
    GELIP(r.elements.back(), 2, 9, last_end);
    EXPECT_EQ(last_end, e2);
  }
}

TEST_F(Split, AlignedNeighboursPointAtTheNewEndsAndTheChainIsAligned) {
  model_lines({});
  beam_line(3, 3.0f);
  CMDALI(element_of(1), element_of(2), 1);
  CMDALI(element_of(2), element_of(3), 1);
  // Element 2 runs from x = 3 to x = 6. Two steps of 1 out of 3 put the new nodes at x = 4 and x =
  // 5.
  const Result r = split(2, {1.0f, 1.0f}, 3.0f, {10, 11}, {30, 31});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(at(10)[0], 4.0f);
  EXPECT_EQ(at(11)[0], 5.0f);
  // Followed from the left, the partners must run 1, 2, 30, 31, 3. relink repairs the links to the
  // neighbours 1 and 3, and the CMDALI calls in ESPLIT make those inside the chain.
  EXPECT_EQ(aligned_with(1, 2), 2);
  EXPECT_EQ(aligned_with(2, 1), 1);
  EXPECT_EQ(aligned_with(2, 2), 30);
  EXPECT_EQ(aligned_with(30, 1), 2);
  EXPECT_EQ(aligned_with(30, 2), 31);
  EXPECT_EQ(aligned_with(31, 2), 3);
  EXPECT_EQ(aligned_with(3, 1), 31);
}

TEST_F(Split, UnalignedElementGivesAnUnalignedChain) {
  model();
  const Result r = split(7, {4.0f}, 8.0f, {10}, {20});
  ASSERT_EQ(r.status, 0);
  // ESPLIT aligns the parts with each other only if the old element was aligned at one of its ends
  // at least. Here neither end was, so the new node 10 joins two unaligned elements.
  EXPECT_EQ(aligned_with(7, 2), 0);
  EXPECT_EQ(aligned_with(20, 1), 0);
}

TEST_F(Split, LoadsOnTheElementAreDropped) {
  model();
  const std::int32_t index[2] = {4, 1};
  std::int32_t load = NONEPT(), status = 0;
  // The load is hung on element 7 itself, so it has to go before the element record is deleted.
  NEWLOD(1, 4, element_of(7), 2, index, 7, 14, load, status);
  ASSERT_EQ(status, 0);
  const std::int32_t ints[7] = {0, 2, 6, 0, 0, 0, 0};  // a point load
  const float reals[14] = {0.5f};
  PLODAR(load, 7, ints, 14, reals);
  const Result r = split(7, {0.5f}, 1.0f, {10}, {20});
  ASSERT_EQ(r.status, 0);
  std::int32_t loads = -1;
  CNTLOD(216, loads);
  EXPECT_EQ(loads, 0);
  // Link 54 is the head of an element's load chain. The new element 7 must not inherit the old
  // head, which would point at deleted loads.
  EXPECT_EQ(link(7, 0, 54), NONEPT());
  EXPECT_EQ(link(20, 0, 54), NONEPT());
}

TEST_F(Split, HingesAndLocalAxesFollowTheElement) {
  model();
  const std::int32_t s = section(1);
  PELIP(element_of(7), 1, 8, s);
  PELIP(element_of(7), 2, 8, s);
  const std::array<float, 6> v{};
  std::int32_t hinge = NONEPT(), status = 0;
  NEWHNG(1, 1, 0, NONEPT(), v, hinge, status);
  ASSERT_EQ(status, 0);
  PELIP(element_of(7), 2, 10, hinge);
  // ESPLIT copies the local z-vector only if a component differs from zero, so the test needs a
  // vector other than zero.
  const std::array<float, 3> z{0.0f, 1.0f, 0.0f};
  PELZVC(element_of(7), 1, z);
  PELZVC(element_of(7), 2, z);
  const Result r = split(7, {0.5f}, 1.0f, {10}, {20});
  ASSERT_EQ(r.status, 0);
  // The old end 2 now belongs to element 20, and the hinge goes with it. End 2 of element 7 is the
  // new inner node, where a hinge would weaken the beam.
  EXPECT_EQ(link(20, 2, 10), hinge);
  EXPECT_EQ(link(7, 2, 10), NONEPT());
  for (std::int32_t e : {7, 20}) {
    std::array<float, 3> got{};
    GELZVC(element_of(e), 1, got);
    EXPECT_EQ(got, z) << e;
  }
}

TEST_F(Split, NumbersInUseLeaveTheModelAlone) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> nodes, numbers;
    std::int32_t status;
  };
  // Node 2 is the far end of the beam being split, and element 8 is the second beam added below.
  // Each case has one clash, while its other number is free.
  const Case cases[] = {
      {"node number in use", {2}, {20}, kPgDuplicateNode},
      {"element number in use", {10}, {8}, kPgDuplicateElement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model();
    node(3, 0.0f, 5.0f, 0.0f);
    element(15, 8, 1, 3);
    const Result r = split(7, {0.5f}, 1.0f, c.nodes, c.numbers);
    EXPECT_EQ(r.status, c.status);
    // check_numbers runs before the deletion, so after a refusal element 7 still joins its old
    // nodes and the counts are those of the set-up.
    EXPECT_EQ(nodes_of(7), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(node_count(), 3);
    EXPECT_EQ(element_count(), 2);
  }
}

class SplitCommand : public concept_test::ConceptTest {
 protected:
  // Beam 5 from node 1 (0,0,0) to node 2 (LENGTH,0,0); new numbers from 10.
  void model(std::vector<std::string> lines, float length) {
    model_lines(std::move(lines));
    node(1, 0.0f, 0.0f, 0.0f);
    node(2, length, 0.0f, 0.0f);
    element(15, 5, 1, 2);
    // AUTO answers count up from here, so the new nodes and the new elements both start at 10,
    // which the expectations rely on.
    command_state().next_node = 10;
    command_state().next_element = 10;
    keep_next_numbers();
  }
};

TEST_F(SplitCommand, ElementWisePlacesTheNewNodes) {
  struct Case {
    std::vector<std::string> answers;  // divisions and lengths
    float length;
    std::vector<float> x;
  };
  // In the second case the lengths 1, 1 and 2 add up to 4 on an element of length 8. They are
  // doubled, which puts the cuts at 2 and 4.
  const Case cases[] = {
      {{"3", "EVEN"}, 9.0f, {3.0f, 6.0f}},
      // All lengths given: scaled to the element.
      {{"3", "1", "1", "2"}, 8.0f, {2.0f, 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[1]);
    std::vector<std::string> lines = {"ELEMENT-WISE", "5"};
    lines.insert(lines.end(), c.answers.begin(), c.answers.end());
    // The first AUTO answers for the node numbers and the second for the element numbers. The
    // first END then closes the element question and the second the choice between the two ways.
    lines.insert(lines.end(), {"AUTO", "AUTO", "END", "END"});
    model(lines, c.length);
    SPLTCM();
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_NEAR(at(10)[0], c.x[0], 1e-5f);
    EXPECT_NEAR(at(11)[0], c.x[1], 1e-5f);
    EXPECT_EQ(nodes_of(5), (std::vector<std::int32_t>{1, 10}));
    EXPECT_EQ(nodes_of(10), (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(nodes_of(11), (std::vector<std::int32_t>{11, 2}));
  }
}

TEST_F(SplitCommand, NodeWiseCutsAtTheDistanceFromTheNode) {
  // The distance counts from node 2 at x = 6, so the cut lies at 6 - 1.5 = 4.5. The three END
  // answers close the element question, the node question and the command, one level each.
  model({"NODE-WISE", "2", "5", "1.5", "AUTO", "AUTO", "END", "END", "END"}, 6.0f);
  SPLTCM();
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_NEAR(at(10)[0], 4.5f, 1e-5f);
  EXPECT_EQ(nodes_of(5), (std::vector<std::int32_t>{1, 10}));
  EXPECT_EQ(nodes_of(10), (std::vector<std::int32_t>{10, 2}));
  // Picking must be off again once the dialog is left.
  EXPECT_EQ(elem_test::picks().element, 0);
  EXPECT_EQ(elem_test::picks().node, 0);
}

TEST_F(SplitCommand, RefusedAnswersAreAskedAgain) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  };
  // On the beam of length 6, a distance of 6 is more than the length less the tolerance, and 0.05
  // is below the tolerance, so both limits are tried.
  const Case cases[] = {
      {{"ELEMENT-WISE", "99", "END", "END"}, "NO ELEMENTS SELECTED"},
      {{"ELEMENT-WISE", "6", "END", "END"}, "OF ILLEGAL TYPE"},
      {{"ELEMENT-WISE", "7", "END", "END"}, "Element already part of concept, use command ASSIGN !"},
      {{"NODE-WISE", "99", "END", "END"}, "UNDEFINED"},
      {{"NODE-WISE", "3", "5", "END", "END", "END"}, "ELEMENT NOT CONNECTED TO SELECTED NODE"},
      {{"NODE-WISE", "1", "5", "6", "END"}, "LENGTH GIVEN GREATER THAN ELEMENT LENGTH"},
      {{"NODE-WISE", "1", "5", "0.05", "END"}, "LENGTH GIVEN LESS THAN CO-ORDINATE TOLERANCE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    model(c.lines, 6.0f);
    node(3, 0.0f, 6.0f, 0.0f);
    node(4, 0.0f, 9.0f, 0.0f);
    // Element 6 is of a type that cannot be split, while element 7 has the right type but belongs
    // to member M7. Both lie between nodes 3 and 4, so element 5 does not touch node 3.
    element(18, 6, 3, 4);
    element(15, 7, 3, 4);
    member("M7", {7}, 3, 4);
    SPLTCM();
    EXPECT_TRUE(said(c.message));
    // Three elements and four nodes are what the set-up made, so no refused answer split anything.
    EXPECT_EQ(element_count(), 3);
    EXPECT_EQ(node_count(), 4);
  }
}

}  // namespace
}  // namespace blm
