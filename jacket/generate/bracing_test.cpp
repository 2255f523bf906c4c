// GENERATE X-BRACING, K-BRACING and T-BRACING, with the K- and T-bracing
// split steps.
//
// The chord of the K- and T-bracing tests is beam 20 from node 1 (0,0,0) to
// node 2 (10,0,0); the brace nodes lie below it in the plane Y = 0.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "jacket/concepts/concepts.h"
#include "jacket/generate/generate.h"
#include "jacket/generate/generate_test_support.h"

namespace blm {
namespace {

using generate_test::drawn;
using generate_test::GenerateTest;
using generate_test::picks;
using Lines = std::vector<std::string>;

// Joins two answer scripts, so a test can put the refused answers in front of a complete good run.
// The left operand is taken by value and stays as it was for the caller.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each test feeds the handler one string per question, in the order the handler asks, and then
// looks at the resulting model. A script must therefore follow the question order of its handler
// exactly, including the questions repeated after a refusal.
class BracingTest : public GenerateTest {
 protected:
  // A new model with the chord and nodes 3 (0,0,-5) and 4 (10,0,-5).
  void chord(const Lines& lines) {
    // Must come first: it starts the new model the nodes below go into, and installs upper hooks
    // of its own in which CONELM is not set. The bracing code needs CONELM to find out whether an
    // element belongs to a concept.
    model(lines);
    UpperSeam hooks;
    hooks.CONELM = CONELM;
    install_upper_seam(hooks);
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    node(3, 0, 0, -5);
    node(4, 10, 0, -5);
    element(15, 20, 1, 2);
  }

  // A global eccentricity (0, 0, DZ) at end K of element NUMBER.
  static std::int32_t eccentricity(std::int32_t number, std::int32_t k, float dz) {
    // The first three values are the offset, which offset() reads back.
    const float values[6] = {0.0f, 0.0f, dz, 0.0f, 0.0f, 0.0f};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWECC(k, 1, NONEPT(), NONEPT(), values, pointer, status);
    EXPECT_EQ(status, 0);
    // Hangs the record on end K of the element as item 9, the same item the tests read with
    // link(number, k, 9).
    PELIP(element_of(number), k, 9, pointer);
    return pointer;
  }

  // Beam 21 from node 1 to a new node 7 (0,5,0), a member concept of its
  // own.
  static void member_beam() {
    node(7, 0, 5, 0);
    element(15, 21, 1, 7);
    std::int32_t member = NONEPT();
    std::int32_t status = 0;
    // From here CONELM finds a segment for beam 21, which makes chord_for refuse it. The beam
    // shares only node 1 with the chord, so brace nodes 3, 4 and 9 do not trip the end-node check
    // first.
    MEMELM(element_of(21), member, status);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(status, 0);
  }

  static std::array<float, 3> offset(std::int32_t pointer) {
    std::int32_t number = 0, kind = 0, p1 = 0, p2 = 0;
    std::array<float, 6> values{};
    GECCP(pointer, number, kind, p1, p2, values);
    return {values[0], values[1], values[2]};
  }
};

// ---- X-BRACING ---------------------------------------------------------------------

TEST_F(BracingTest, XBracingOfASquarePanel) {
  // Four corner nodes, the crossing node 50, the four half-diagonals, then END at the next
  // bracing's first node.
  model({"1", "2", "3", "4", "50", "60", "61", "62", "63", "END"});
  node(1, 0, 0, 0);
  node(2, 10, 0, 10);
  node(3, 10, 0, 0);
  node(4, 0, 0, 10);
  GENXBR(15, 0);
  EXPECT_EQ(TRMNAT(), 0);
  const std::array<float, 3> x = at(50);
  EXPECT_NEAR(x[0], 5.0f, 1e-4f);
  EXPECT_NEAR(x[1], 0.0f, 1e-4f);
  EXPECT_NEAR(x[2], 5.0f, 1e-4f);
  // Diagonal by diagonal, each from its first node to its second.
  EXPECT_EQ(nodes_of(60), (std::vector<std::int32_t>{1, 50}));
  EXPECT_EQ(nodes_of(61), (std::vector<std::int32_t>{50, 2}));
  EXPECT_EQ(nodes_of(62), (std::vector<std::int32_t>{3, 50}));
  EXPECT_EQ(nodes_of(63), (std::vector<std::int32_t>{50, 4}));
  // Attribute 207 holds the element type.
  EXPECT_EQ(attribute(61, 207), 15);
  EXPECT_EQ(drawn().highlighted, (std::vector<std::int32_t>{node_of(50)}));
  EXPECT_GE(drawn().redisplays, 1);
  // Using number 50 must push the next free node number past it.
  EXPECT_GE(command_state().next_node, 51);
}

// Only node numbers are repeated after a refusal: the node and element numbers are not asked until
// the diagonals meet, so 50 and 60 to 63 appear once.
TEST_F(BracingTest, XBracingDiagonalsThatDoNotMeetAreAskedAgain) {
  // Nodes 5 and 6 skew by 0.2, 7 short of the crossing, 8 and 9 parallel
  // to 1-2; the fourth pair is right. Then a nonstructural bracing ends.
  model({"1", "2", "5", "6", "1", "2", "3", "7", "1", "2", "8", "9", "1", "2", "3", "4", "50", "60",
         "61", "62", "63", "END"});
  node(1, 0, 0, 0);
  node(2, 10, 0, 10);
  node(3, 10, 0, 0);
  node(4, 0, 0, 10);
  node(5, 10, 0.2f, 0);
  node(6, 0, 0.2f, 10);
  // On the line from node 3 to node 4, but ending at x = 6, before the crossing at (5, 0, 5).
  node(7, 6, 0, 4);
  node(8, 1, 0, 0);
  node(9, 11, 0, 10);
  GENXBR(15, 1);
  EXPECT_EQ(times_said("NO INTERSECTION"), 3);
  // Nine given nodes plus node 50: the three refused pairs have left nothing behind.
  EXPECT_EQ(node_count(), 10);
  EXPECT_EQ(element_count(), 4);
  EXPECT_EQ(attribute(63, 211), 1);
}

// ---- K-BRACING ---------------------------------------------------------------------

TEST_F(BracingTest, KBracingSplitsTheChordAtTheRelativePosition) {
  struct Case {
    const char* what;
    std::int32_t type;
    // Answers to the position question; every one but the last is refused.
    Lines position;
    float x;
  };
  const Case cases[] = {
      {"empty answer: mid-length", 15, {""}, 5.0f},
      {"0 and 1 refused", 15, {"0", "1", "0.25"}, 2.5f},
      {"truss: the chord parts become trusses too", 10, {"0.5"}, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chord(Lines{"3", "4", "20"} + c.position + Lines{"30", "40", "41", "42", "END"});
    GENKBR(c.type, 0);
    EXPECT_EQ(TRMNAT(), 0);
    // The number of refusals follows from the script: three answers give two messages, a single
    // one gives none.
    EXPECT_EQ(times_said("ILLEGAL INPUT VALUE"), static_cast<int>(c.position.size()) - 1);
    const std::array<float, 3> k = at(30);
    EXPECT_NEAR(k[0], c.x, 1e-4f);
    EXPECT_NEAR(k[2], 0.0f, 1e-4f);
    EXPECT_EQ(nodes_of(20), (std::vector<std::int32_t>{1, 30}));
    EXPECT_EQ(nodes_of(40), (std::vector<std::int32_t>{30, 2}));
    EXPECT_EQ(nodes_of(41), (std::vector<std::int32_t>{3, 30}));
    EXPECT_EQ(nodes_of(42), (std::vector<std::int32_t>{4, 30}));
    // Element 20 was made with type 15, so the truss case also proves that the first piece changes
    // type.
    for (std::int32_t e : {20, 40, 41, 42}) EXPECT_EQ(attribute(e, 207), c.type) << e;
    EXPECT_EQ(element_count(), 4);
  }
}

TEST_F(BracingTest, KBracingRefusals) {
  struct Case {
    const char* what;
    Lines refused;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"undefined node", {"99"}, {"NODE     99 UNDEFINED"}},
      {"the same node twice", {"3", "3"}, {"NODE ALREADY SELECTED"}},
      {"no such element", {"3", "4", "77"}, {"NO ELEMENTS SELECTED"}},
      {"an end node of the element", {"3", "2", "20"}, {"NODE PART OF ELEMENT"}},
      {"a node on the element's line", {"5", "4", "20"}, {"GIVEN NODE ON ELEMENT AXIS"}},
      {"the second node on the element's line", {"3", "5", "20"}, {"GIVEN NODE ON ELEMENT AXIS"}},
      {"the second node out of the plane", {"3", "6", "20"},
       {"GIVEN NODES AND ELEMENT DOES NOT", "SPAN A PLANE"}},
      {"the element in a member concept", {"3", "4", "21"},
       {"Element is part of concept, unable to split"}},
  };
  // Not every refusal restarts the bracing. After the undefined element 77 only the element
  // question is repeated, so the 3 and 4 that follow are read as element numbers and refused too,
  // until 20 fits. That is why the messages are looked for and not counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chord(c.refused + Lines{"3", "4", "20", "", "30", "40", "41", "42", "END"});
    node(5, 20, 0, 0);     // on the line of the chord, beyond node 2
    node(6, 5, 0.2f, -5);  // 0.2 out of the plane Y = 0
    member_beam();
    GENKBR(15, 0);
    EXPECT_EQ(TRMNAT(), 0);
    for (const std::string& m : c.messages) EXPECT_TRUE(said(m)) << m;
    // The bracing asked again is made as if nothing had been refused.
    EXPECT_EQ(nodes_of(41), (std::vector<std::int32_t>{3, 30}));
    EXPECT_EQ(nodes_of(21), (std::vector<std::int32_t>{1, 7}));
    // Nodes 1 to 7 and the split node 30.
    EXPECT_EQ(node_count(), 8);
  }
}

TEST_F(BracingTest, KBracesShareTheEccentricityOfTheSplitPoint) {
  chord({"3", "4", "20", "", "30", "40", "41", "42", "3", "4", "40", "", "31", "43", "44", "45",
         "END"});
  // Offset 2 at node 1 and none at node 2, which counts as zero: half-way gives 1.
  eccentricity(20, 1, 2.0f);
  GENKBR(15, 0);
  EXPECT_EQ(TRMNAT(), 0);
  // The split point lies half-way: eccentricity (0, 0, 1) there.
  const std::int32_t at_k = link(20, 2, 9);
  ASSERT_NE(at_k, NONEPT());
  EXPECT_NEAR(offset(at_k)[2], 1.0f, 1e-5f);
  // Pointers are compared, not values: the braces must refer to the very record of the chord
  // piece, not to an equal copy.
  EXPECT_EQ(link(41, 2, 9), at_k);
  EXPECT_EQ(link(42, 2, 9), at_k);
  EXPECT_EQ(link(41, 1, 9), NONEPT());
  // The second K on the second piece, which has no eccentricity at its
  // far end: interpolated again at its middle (0, 0, 0.5).
  const std::int32_t second = link(40, 2, 9);
  ASSERT_NE(second, NONEPT());
  EXPECT_NEAR(offset(second)[2], 0.5f, 1e-5f);
  EXPECT_EQ(link(44, 2, 9), second);
  EXPECT_EQ(link(45, 2, 9), second);
}

TEST_F(BracingTest, KBracingWithoutEccentricityGivesTheBracesNone) {
  chord({"3", "4", "20", "0.3", "30", "40", "41", "42", "END"});
  GENKBR(15, 0);
  EXPECT_EQ(link(20, 2, 9), NONEPT());
  EXPECT_EQ(link(41, 2, 9), NONEPT());
  EXPECT_EQ(link(42, 2, 9), NONEPT());
}

// END is an answer only to the node and element questions; later ones are left with "..", which
// sets TRMNAT to 1. KBRSPL runs after the last question, so in each case the chord must be whole.
TEST_F(BracingTest, EndOrAbortAtAnyQuestionEndsTheKBracing) {
  struct Case {
    Lines lines;
    std::int32_t aborted;
  };
  const Case cases[] = {
      {{"END"}, 0},
      {{"3", "END"}, 0},
      {{"3", "4", "END"}, 0},
      {{"3", "4", "20", ".."}, 1},
      {{"3", "4", "20", "0.5", ".."}, 1},
      {{"3", "4", "20", "0.5", "30", ".."}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back() + " after " + std::to_string(c.lines.size() - 1));
    chord(c.lines);
    GENKBR(15, 0);
    EXPECT_EQ(TRMNAT(), c.aborted);
    EXPECT_EQ(element_count(), 1);
    EXPECT_EQ(node_count(), 4);
    EXPECT_EQ(nodes_of(20), (std::vector<std::int32_t>{1, 2}));
  }
}

// ---- T-BRACING ---------------------------------------------------------------------

TEST_F(BracingTest, TBracingSplitsTheElementAtTheFootOfThePerpendicular) {
  // No position is asked here: the foot of node 8 on the chord is (4, 0, 0), which gives position
  // 0.4.
  chord({"8", "20", "30", "40", "41", "END"});
  node(8, 4, 0, -5);
  GENTBR(10, 0);
  EXPECT_EQ(TRMNAT(), 0);
  const std::array<float, 3> t = at(30);
  EXPECT_NEAR(t[0], 4.0f, 1e-4f);
  EXPECT_NEAR(t[2], 0.0f, 1e-4f);
  EXPECT_EQ(nodes_of(20), (std::vector<std::int32_t>{1, 30}));
  EXPECT_EQ(nodes_of(40), (std::vector<std::int32_t>{30, 2}));
  EXPECT_EQ(nodes_of(41), (std::vector<std::int32_t>{8, 30}));
  EXPECT_EQ(attribute(40, 207), 10);
  EXPECT_EQ(attribute(41, 207), 10);
}

TEST_F(BracingTest, TBracingRefusals) {
  struct Case {
    const char* what;
    Lines refused;  // node and element
    float x, z;     // of node 9
    std::string message;
  };
  // The checks run in order: distance to the axis, foot inside the element, foot clear of the end
  // nodes. A foot at x = 9.95 has t = 0.995 and passes the second, but lies 0.05 from node 2 and
  // fails the third. The cases need a coordinate tolerance above 0.05.
  const Case cases[] = {
      {"an end node", {"2", "20"}, 0, 0, "NODE PART OF ELEMENT"},
      {"within the tolerance of the axis", {"9", "20"}, 5, 0.05f, "GIVEN NODE ON ELEMENT AXIS"},
      {"the foot beyond node 2", {"9", "20"}, 12, -5, "PROJECTION NOT WITHIN ELEMENT"},
      {"the foot before node 1", {"9", "20"}, -0.5f, -5, "PROJECTION NOT WITHIN ELEMENT"},
      {"the foot within the tolerance of node 1", {"9", "20"}, 0.05f, -5,
       "PROJECTION IN EXISTING NODE"},
      {"the foot within the tolerance of node 2", {"9", "20"}, 9.95f, -5,
       "PROJECTION IN EXISTING NODE"},
      {"the element in a member concept", {"9", "21"}, 5, -5,
       "Element is part of concept, unable to split"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each of these refusals backs up both answers, so the good script starts again at the node.
    chord(c.refused + Lines{"8", "20", "30", "40", "41", "END"});
    node(9, c.x, 0, c.z);
    node(8, 4, 0, -5);
    member_beam();
    GENTBR(15, 0);
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_TRUE(said(c.message));
    // The node and the element asked again; the bracing then made.
    EXPECT_EQ(nodes_of(20), (std::vector<std::int32_t>{1, 30}));
    EXPECT_EQ(nodes_of(41), (std::vector<std::int32_t>{8, 30}));
    EXPECT_EQ(nodes_of(21), (std::vector<std::int32_t>{1, 7}));
  }
}

TEST_F(BracingTest, TBraceGetsTheEccentricityOfTheSplitPoint) {
  chord({"8", "20", "30", "40", "41", "END"});
  node(8, 2.5f, 0, -5);
  eccentricity(20, 1, 1.0f);
  eccentricity(20, 2, 3.0f);
  GENTBR(15, 0);
  // A quarter of the way: (0, 0, 1 + 0.25 (3 - 1)).
  const std::int32_t at_t = link(20, 2, 9);
  ASSERT_NE(at_t, NONEPT());
  EXPECT_NEAR(offset(at_t)[2], 1.5f, 1e-5f);
  EXPECT_EQ(link(41, 2, 9), at_t);
}

TEST_F(BracingTest, EndAtTheElementQuestionEndsTheTBracing) {
  chord({"3", "END"});
  GENTBR(15, 0);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(element_count(), 1);
  // GENTBR turns node picking on for its first question, and chord_for turns it off before asking
  // the element, so it must be off when END comes there.
  EXPECT_EQ(picks().node, 0);
}

}  // namespace
}  // namespace blm
