// ELEMENT with a number, CHANGE ELEMENT and the element-number check.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/mainloop.h"
#include "control/main/numbering.h"
#include "control/main/roads.h"
#include "modelling/elements/elem_test_support.h"
#include "modelling/elements/element_commands.h"
#include "modelling/nodes/nodes.h"

namespace blm {
namespace {

using elem_test::ElementTest;
using elem_test::picks;

class TwoNodeTest : public ElementTest {
 protected:
  // Nodes 1 (0,0,0), 2 (1,0,0), 3 (2,0,0) and 4 within the coordinate
  // tolerance (0.1) of node 1.
  void model(std::vector<std::string> lines) {
    begin(std::move(lines));
    node(1, 0, 0, 0);
    node(2, 1, 0, 0);
    node(3, 2, 0, 0);
    node(4, 0, 0, 0.05f);
  }

  // ELEMENT of TYPE from the number typed on the first line.
  void create(std::int32_t type, std::int32_t nonstructural = 0) {
    std::int32_t number = command_level();
    std::int32_t node1 = 0;
    std::int32_t change = 0;
    ELELIN(number, type, nonstructural, node1, change);
  }
};

TEST_F(TwoNodeTest, NumberCheck) {
  model({});
  element(15, 3, 1, 2);
  struct Case {
    std::int32_t number, mode, result;
    const char* message;
  };
  const Case cases[] = {
      {0, 0, 1, "ELEMENT      0 IS OUTSIDE LEGAL RANGE"},
      {10000001, 1, 1, "ELEMENT 10000001 IS OUTSIDE LEGAL RANGE"},
      {3, 0, 1, nullptr},
      {4, 0, 0, nullptr},
      // The model database stores element numbers below its limit only.
      {10000000, 0, 1, "ELEMENT 10000000 IS OUTSIDE LEGAL RANGE"},
      {9999999, 0, 0, nullptr},
      {3, 1, 0, nullptr},
      {4, 2, 2, "ELEMENT      4 UNDEFINED"},
  };
  for (const Case& c : cases) {
    const int before = times_said(c.message == nullptr ? "ELEMENT" : c.message);
    EXPECT_EQ(CHELNO(c.number, c.mode, 0), c.result) << c.number << " mode " << c.mode;
    const int after = times_said(c.message == nullptr ? "ELEMENT" : c.message);
    EXPECT_EQ(after - before, c.message == nullptr ? 0 : 1) << c.number << " mode " << c.mode;
  }
}

TEST_F(TwoNodeTest, BeamGetsDefaultsAndMovesTheNextFreeNumber) {
  // Element 7 while the next free number is 5, 8 being taken; then a blank
  // answer takes the next free number; then element 3.
  model({"7", "1", "2", "", "2", "3", "3", "1", "3", "END"});
  element(15, 8, 2, 3);
  const std::int32_t sect = section(11);
  const std::int32_t mat = material(21, 1, {1.0f, 2.0f, 3.0f, 4.0f});
  PUTI(ctl::kDefaultSection, sect);
  PUTI(ctl::kDefaultMaterial, mat);
  command_state().next_element = 5;
  create(15, 1);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(nodes_of(7), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(attribute(7, 207), 15);
  EXPECT_EQ(attribute(7, 209), 2);
  EXPECT_EQ(attribute(7, 211), 1);
  EXPECT_EQ(link(7, 1, 8), sect);
  EXPECT_EQ(link(7, 2, 8), sect);
  EXPECT_EQ(link(7, 0, 7), mat);
  // 8 was taken: the blank answer gave 9.
  EXPECT_EQ(nodes_of(9), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(nodes_of(3), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(command_state().next_element, 10);
  EXPECT_EQ(picks().node, 0);
  EXPECT_EQ(picks().element, 0);
}

TEST_F(TwoNodeTest, NodeChecksByType) {
  struct Case {
    std::int32_t type;
    std::vector<std::string> nodes;
    const char* refusal;  // null: created
  };
  const Case cases[] = {
      {15, {"1", "4"}, "ELEMENT HAS ZERO LENGTH"},
      {10, {"1", "4"}, "ELEMENT HAS ZERO LENGTH"},
      {40, {"1", "4"}, nullptr},
      {15, {"2", "2"}, "GIVE 2 DIFFERENT NODES"},
      {40, {"2", "2"}, "GIVE 2 DIFFERENT NODES"},
      {45, {"3"}, nullptr},
      {15, {"1", "99", "3"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<std::string> lines = {"5"};
    lines.insert(lines.end(), c.nodes.begin(), c.nodes.end());
    if (c.type == 40) lines.push_back("GLOBAL");
    lines.push_back("END");
    model(lines);
    create(c.type);
    EXPECT_EQ(TRMNAT(), 0);
    if (c.refusal != nullptr) {
      EXPECT_TRUE(said(c.refusal));
      EXPECT_EQ(element_of(5), NONEPT());
    } else {
      ASSERT_NE(element_of(5), NONEPT());
      EXPECT_EQ(attribute(5, 207), c.type);
      EXPECT_EQ(attribute(5, 209), c.type == 45 ? 1 : 2);
    }
  }
  // The undefined node of the last case was reported and asked again.
  EXPECT_TRUE(said("NODE     99 UNDEFINED"));
  EXPECT_EQ(nodes_of(5), (std::vector<std::int32_t>{1, 3}));
}

TEST_F(TwoNodeTest, NumbersOutOfRangeOrTakenAreAskedAgain) {
  // 10000000 cannot be stored: the model database keys element numbers
  // below that.
  model({"0", "10000000", "3", "4", "1", "2", "END"});
  element(15, 3, 2, 3);
  create(15);
  EXPECT_TRUE(said("ELEMENT      0 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("ELEMENT 10000000 IS OUTSIDE LEGAL RANGE"));
  EXPECT_TRUE(said("ELEMENT      3 ALREADY DEFINED"));
  EXPECT_EQ(nodes_of(4), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(element_count(), 2);
}

TEST_F(TwoNodeTest, AbortAtANodeEndsTheCommandWithPickingOff) {
  model({"5", "1", ".."});
  create(15);
  EXPECT_EQ(TRMNAT(), 1);
  EXPECT_EQ(element_count(), 0);
  EXPECT_EQ(picks().node, 0);
  EXPECT_EQ(picks().element, 0);
}

TEST_F(TwoNodeTest, AutomaticNumberingLogsTheElementNumber) {
  // ELEMENT BEAM 12 13 with the next free element number 57; then a blank
  // node 1 (not accepted under automatic numbering) and END.
  model({"12", "13", "", "END"});
  node(12, 0, 5, 0);
  node(13, 1, 5, 0);
  SETAUT(1);
  JOURON();
  command_state().next_element = 57;
  std::int32_t typed = command_level();
  std::int32_t number = command_state().next_element;
  std::int32_t type = 15;
  std::int32_t nonstructural = 0;
  std::int32_t change = 0;
  ELELIN(number, type, nonstructural, typed, change);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(nodes_of(57), (std::vector<std::int32_t>{12, 13}));
  EXPECT_EQ(element_count(), 1);
  EXPECT_EQ(command_state().next_element, 58);
  bool logged = false;
  for (const std::string& line : journal()) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, 8, "57 12 13") == 0) logged = true;
  }
  EXPECT_TRUE(logged);
}

TEST_F(TwoNodeTest, AutomaticNumbersStepPastNumbersTaken) {
  // The next free number 5 is taken (by an element made behind its back):
  // node 1 typed twice gives elements 6 and 8, 7 being taken as well.
  model({"1", "2", "2", "3", "END"});
  element(15, 5, 3, 4);
  element(15, 7, 3, 4);
  SETAUT(1);
  command_state().next_element = 5;
  std::int32_t typed = command_level();
  std::int32_t number = command_state().next_element;
  std::int32_t type = 15, nonstructural = 0, change = 0;
  ELELIN(number, type, nonstructural, typed, change);
  EXPECT_FALSE(said("ALREADY DEFINED"));
  EXPECT_EQ(nodes_of(6), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(nodes_of(8), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(command_state().next_element, 9);
}

TEST_F(TwoNodeTest, ChangeElementGivesNewNodes) {
  // Same nodes (the defaults) keep concepts and alignment; a new second
  // node moves the element and clears them.
  model({"1", "", "", "1", "", "3", "9", "END"});
  const std::int32_t e1 = element(15, 1, 1, 2);
  const std::int32_t e2 = element(15, 2, 2, 3);
  PELXTR(e1, 2, e2, 1, 1);
  PELXTR(e2, 1, e1, 1, 1);
  static int concept_calls = 0;
  concept_calls = 0;
  UpperSeam hooks;
  hooks.DMEMCO = [](std::int32_t, std::int32_t& status) {
    ++concept_calls;
    status = 0;
  };
  install_upper_seam(hooks);
  std::int32_t number = 0;
  std::int32_t type = 0;
  std::int32_t nonstructural = 0;
  std::int32_t node1 = 0;
  std::int32_t change = 1;
  ELELIN(number, type, nonstructural, node1, change);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(type, 15);
  EXPECT_EQ(nodes_of(1), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(concept_calls, 1);
  std::int32_t partner = 0, kind = 0, line = 0;
  GELXTR(e2, 1, partner, kind, line);
  EXPECT_EQ(kind, 0);
  EXPECT_TRUE(said("ELEMENT      9 UNDEFINED"));
  EXPECT_EQ(element_count(), 2);
}

TEST_F(TwoNodeTest, RefusedChangeLeavesTheNodeRecordsAsTheyWere) {
  // A truss between nodes 1 and 2, whose nodes therefore have no rotations;
  // a change to the same node twice is refused and keeps them so.
  model({"1", "1", "1", "END"});
  for (std::int32_t number : {1, 2}) {
    std::int32_t flag = 0, status = 0;
    UPDNBC(node_of(number), 10, 0, flag, status);
    ASSERT_EQ(status, 0);
  }
  element(10, 1, 1, 2);
  std::int32_t number = 0, type = 0, nonstructural = 0, node1 = 0, change = 1;
  ELELIN(number, type, nonstructural, node1, change);
  EXPECT_TRUE(said("GIVE 2 DIFFERENT NODES"));
  EXPECT_EQ(nodes_of(1), (std::vector<std::int32_t>{1, 2}));
  for (std::int32_t n : {1, 2}) {
    std::int32_t record = NONEPT();
    GNODIP(node_of(n), 0, 2, record);
    ASSERT_NE(record, NONEPT()) << "node " << n;
    std::int32_t codes[6] = {};
    std::int32_t id = 0, chain = NONEPT();
    GBNDP(record, id, codes, chain);
    EXPECT_EQ(codes[3], -1) << "node " << n;
  }
}

}  // namespace
}  // namespace blm

namespace blm {
namespace {

class ElementLoopTest : public ElementTest {
 protected:
  // The ELEMENT handlers in the command loop's table, then the loop over
  // the lines of the model begun.
  static void run_loop() {
    CommandHandlers& t = edit_command_handlers();
    t.CHELNO = CHELNO;
    t.ELELIN = [](std::int32_t number, std::int32_t type, std::int32_t nonstructural,
                  std::int32_t node1, std::int32_t& item) {
      ELELIN(number, type, nonstructural, node1, item);
    };
    t.ELEGRP = ELEGRP;
    t.ELEM2N = ELEM2N;
    t.ELEM1N = [](std::int32_t type) { ELEM1N(type); };
    keep_next_numbers();
    MS5048(1);
  }
};

TEST_F(ElementLoopTest, AutomaticNumbersReplayWithoutAutomaticNumbering) {
  model_lines({"ELEMENT", "BEAM", "12", "13", "END", "END"});
  node(12, 0, 5, 0);
  node(13, 1, 5, 0);
  SETAUT(1);
  command_state().next_element = 57;
  run_loop();
  EXPECT_EQ(nodes_of(57), (std::vector<std::int32_t>{12, 13}));
  std::vector<std::string> replay = journal();
  ASSERT_FALSE(replay.empty());
  EXPECT_NE(replay[0].find("ELEMENT BEAM-(BEAS) 57 12 13"), std::string::npos) << replay[0];

  model_lines(replay);
  node(12, 0, 5, 0);
  node(13, 1, 5, 0);
  command_state().next_element = 1;
  run_loop();
  EXPECT_EQ(nodes_of(57), (std::vector<std::int32_t>{12, 13}));
  EXPECT_EQ(element_count(), 1);
}

}  // namespace
}  // namespace blm
