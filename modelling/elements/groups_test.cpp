// ELEMENT ... GROUP and ELEMENT ... LINE, interactive and for a caller.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modeldb/engine/engine.h"
#include "modelling/elements/elem_test_support.h"
#include "modelling/elements/element_commands.h"

namespace blm {
namespace {

using elem_test::ElementTest;
using elem_test::picks;

// Runs ELEGRP and ELEM2N on small models and checks the elements, messages and next free number
// they leave. model_lines queues the typed answers and comes before the nodes, elements and
// parameters of a test. ELEM2N is used in two ways: with null node ends it asks for them, and with
// node pointers it needs no typed answers and reports the new elements through its last two
// arguments.
class GroupTest : public ElementTest {
 protected:
  // Nodes 1..COUNT at x = 0, 1, 2, ...
  void row(std::int32_t count) {
    // Node k stands at x = k - 1, so neighbours are 1 apart and node 101 is at x = 100.
    for (std::int32_t k = 1; k <= count; ++k) node(k, static_cast<float>(k - 1), 0, 0);
  }
};

TEST_F(GroupTest, GroupMakesElementsByStepsWithoutDefaults) {
  // First number 10, last 20, step 5, then nodes 1 and 2 with a node step of 1: elements 10, 15
  // and 20 take nodes 1-2, 2-3 and 3-4, which uses the whole row.
  model_lines({"10", "20", "5", "1", "2", "1", "END"});
  row(4);
  PUTI(ctl::kDefaultSection, section(1));
  PUTI(ctl::kDefaultMaterial, material(1, 1, {1.0f, 1.0f, 1.0f, 1.0f}));
  ELEGRP(15, 1);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(element_count(), 3);
  EXPECT_EQ(nodes_of(10), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(nodes_of(15), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(nodes_of(20), (std::vector<std::int32_t>{3, 4}));
  for (std::int32_t number : {10, 15, 20}) {
    // Both defaults were set above, yet the links stay null: a group does not take them, while a
    // line takes the section.
    EXPECT_EQ(link(number, 1, 8), NONEPT());
    EXPECT_EQ(link(number, 0, 7), NONEPT());
    EXPECT_EQ(attribute(number, 211), 1);
  }
  EXPECT_EQ(command_state().next_element, 21);
}

TEST_F(GroupTest, GroupRefusals) {
  struct Case {
    std::vector<std::string> answers;  // numbers, then node ends and step
    const char* message;
  };
  const Case cases[] = {
      {{"10", "10", "1"}, "ERROR IN GROUP DEFINITION"},
      {{"10", "20", "0"}, "ERROR IN GROUP DEFINITION"},
      {{"10", "20", "-5"}, "ERROR IN GROUP DEFINITION"},
      {{"10", "11", "2"}, "ERROR IN GROUP DEFINITION"},
      {{"10", "10000000"}, "ELEMENT 10000000 IS OUTSIDE LEGAL RANGE"},
      {{"10", "20", "5"}, "ELEMENT     15 ALREADY DEFINED"},
      {{"30", "33", "1", "1", "2", "1"}, "NODE      5 UNDEFINED"},
      {{"30", "31", "1", "1", "1", "1"}, "ELEMENT     30 HAS ZERO LENGTH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> lines = c.answers;
    // The abort answer ends the dialogue after the refusal, hence TRMNAT of 1 in each case.
    lines.push_back("..");
    model_lines(lines);
    row(4);
    // Element 15 blocks the 10, 15, 20 case and must be the sole element afterwards. In the 30 to
    // 33 case only element 33 needs the undefined node 5, so a refused group may not leave 30 to
    // 32 behind.
    element(15, 15, 1, 2);
    ELEGRP(15, 0);
    EXPECT_EQ(TRMNAT(), 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(element_count(), 1);
  }
}

TEST_F(GroupTest, LineCollectsTheNodesOnTheSegment) {
  // A node at 12 lies beyond the line's end and is not collected.
  model_lines({"1", "2", "AUTO", "END"});
  PUTR(ctl::kCoordinateTolerance, 0.01f);
  PUTI(ctl::kAutomaticAlignment, 1);
  node(1, 0, 0, 0);
  node(2, 10, 0, 0);
  node(3, 5, 0, 0);
  node(4, 12, 0, 0);
  const std::int32_t sect = section(1);
  PUTI(ctl::kDefaultSection, sect);
  std::int32_t array = 0, count = 0;
  ELEM2N(15, 0, NONEPT(), NONEPT(), 0, array, count);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(array, NONEPT());
  EXPECT_EQ(element_count(), 2);
  // Nodes are taken by position along the line, not by number: node 3 at x = 5 comes between 1 and
  // 2.
  EXPECT_EQ(nodes_of(1), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(nodes_of(2), (std::vector<std::int32_t>{3, 2}));
  EXPECT_EQ(link(2, 2, 8), sect);
  // Automatic alignment: the two beams continue each other at node 3.
  std::int32_t partner = NONEPT(), kind = 0, line = 0;
  GELXTR(element_of(1), 2, partner, kind, line);
  EXPECT_EQ(partner, element_of(2));
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(picks().node, 0);
}

TEST_F(GroupTest, LineRefusals) {
  struct Case {
    float extra_x;  // a further node on the line's axis
    const char* message;
  };
  // Within the tolerance beyond end 2: collected, and too close to it.
  const Case cases[] = {{10.005f, "ELEMENT HAS ZERO LENGTH"},
                        {0.0f, "THE NODES DONOT DEFINE A LINE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The second case types node 3 as the far end, 0.001 from node 1 and so within the tolerance
    // of 0.01. In the first case node 3 lies about 0.005 from node 2.
    model_lines({"1", c.extra_x == 0.0f ? "3" : "2", "END"});
    PUTR(ctl::kCoordinateTolerance, 0.01f);
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    node(3, c.extra_x, 0, 0.001f);
    std::int32_t array = 0, count = 0;
    ELEM2N(15, 0, NONEPT(), NONEPT(), 0, array, count);
    EXPECT_EQ(TRMNAT(), 0);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(element_count(), 0);
  }
}

TEST_F(GroupTest, LineOfAtMost101Nodes) {
  model_lines({"1", "101", "AUTO", "END", "1", "101"});
  row(101);
  std::int32_t array = 0, count = 0;
  ELEM2N(10, 0, NONEPT(), NONEPT(), 0, array, count);
  EXPECT_EQ(element_count(), 100);
  EXPECT_EQ(nodes_of(100), (std::vector<std::int32_t>{100, 101}));
  // A 102nd node on the segment, between nodes 51 and 52, would need 101 elements; the second call
  // is refused and the first 100 stay.
  node(102, 50.5f, 0, 0);
  ELEM2N(10, 0, NONEPT(), NONEPT(), 0, array, count);
  EXPECT_TRUE(said("TOO MANY ELEMENTS. SPLIT THE LINE"));
  EXPECT_EQ(element_count(), 100);
}

TEST_F(GroupTest, LineNumberedByADescendingStep) {
  model_lines({"1", "6", "STEP", "100", "-10", "END"});
  row(6);
  std::int32_t array = 0, count = 0;
  ELEM2N(15, 0, NONEPT(), NONEPT(), 0, array, count);
  // Numbers run 100, 90, 80, 70, 60 while the nodes go up; element 60 joins nodes 5 and 6.
  for (std::int32_t k = 0; k < 5; ++k)
    EXPECT_EQ(nodes_of(100 - 10 * k), (std::vector<std::int32_t>{k + 1, k + 2}));
}

TEST_F(GroupTest, CallersLineIsNumberedFromThePileBase) {
  model_lines({});
  row(3);
  element(15, 900003, 1, 3);
  // The first number is taken: one more.
  std::int32_t array = 0, count = 0;
  ELEM2N(15, 0, node_of(1), node_of(3), 3, array, count);
  ASSERT_EQ(count, 2);
  ASSERT_NE(array, NONEPT());
  std::int32_t slot = 0, status = 0;
  FIXARR(kVirtualArrayType, array, slot, status);
  std::int32_t first = NONEPT(), second = NONEPT();
  GEPARR(slot, 1, first);
  GEPARR(slot, 2, second);
  RELARR(array, slot, status);
  EXPECT_EQ(first, element_of(900004));
  // 900103 is 900003 + 100: the second number does not shift along with the first, which moved to
  // 900004.
  EXPECT_EQ(second, element_of(900103));
  EXPECT_EQ(nodes_of(900103), (std::vector<std::int32_t>{2, 3}));
}

TEST_F(GroupTest, CallersLineWithoutBaseTakesTheNextFreeNumbers) {
  model_lines({});
  row(3);
  element(15, 7, 1, 2);
  // The counter points at a number in use, so the line must step to 8 and 9 and leave it at 10.
  command_state().next_element = 7;
  std::int32_t array = 0, count = 0;
  ELEM2N(10, 0, node_of(1), node_of(3), 0, array, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(element_count(), 3);
  EXPECT_EQ(nodes_of(8), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(nodes_of(9), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(command_state().next_element, 10);
}

}  // namespace
}  // namespace blm
