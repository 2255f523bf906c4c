// Node and element selection: the alternatives, the turns and how they add
// up, the marks they leave, refusals and aborts.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modelling/sets/sets.h"
#include "modelling/sets/sets_test_support.h"

namespace blm {
namespace {

using sel_test::picture;
using sel_test::SelTest;

class SelectionTest : public SelTest {
 protected:
  // Nodes 1..10 on the X axis at x = n - 1; 11 and 12 beyond node 10 on
  // the axis by 0.05 and 0.2; 13 and 14 beside the axis at x = 4.5 by 0.05
  // and 0.2; 15 on the Y axis, 16 on the Z axis, 17 at (3, 3, 3).
  void node_model(std::vector<std::string> lines) {
    fresh(std::move(lines));
    for (std::int32_t n = 1; n <= 10; ++n) node(n, static_cast<float>(n - 1), 0, 0);
    node(11, 9.05f, 0, 0);
    node(12, 9.2f, 0, 0);
    node(13, 4.5f, 0.05f, 0);
    node(14, 4.5f, 0.2f, 0);
    node(15, 0, 5, 0);
    node(16, 0, 0, 5);
    node(17, 3, 3, 3);
  }

  // Nodes 1..5 on the X axis, node 6 at (0, 5, 0); elements 101..104 along
  // the axis, 105 from 1 to 6, 106 from 3 to 6. Section 7 at the first
  // node of 101 and 102 and at the second node of 103; material 3 on 104
  // and 105.
  void element_model(std::vector<std::string> lines) {
    fresh(std::move(lines));
    for (std::int32_t n = 1; n <= 5; ++n) node(n, static_cast<float>(n - 1), 0, 0);
    node(6, 0, 5, 0);
    for (std::int32_t k = 0; k < 4; ++k) element(101 + k, 1 + k, 2 + k);
    element(105, 1, 6);
    element(106, 3, 6);
    const float values[14] = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    std::int32_t section = NONEPT(), material = NONEPT(), status = 0;
    NEWSCT(7, 1, 0, values, 14, section, status);
    ASSERT_EQ(status, 0);
    NEWMAT(3, 1, values, 5, material, status);
    ASSERT_EQ(status, 0);
    PELIP(element_of(101), 1, 8, section);
    PELIP(element_of(102), 1, 8, section);
    PELIP(element_of(103), 2, 8, section);
    PELIP(element_of(104), 0, 7, material);
    PELIP(element_of(105), 0, 7, material);
  }

  void fresh(std::vector<std::string> lines) {
    type(std::move(lines));
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
  }

  std::int32_t nsel = -1, mode = 0, istat = 0;
  std::array<std::int32_t, 3> nodes{NONEPT(), NONEPT(), NONEPT()};

  void select_nodes(std::int32_t digit = 1) {
    nsel = -1;
    istat = 0;
    SELNOD(digit, nsel, mode, nodes, istat);
  }
  void select_elements(std::int32_t digit = 1) {
    nsel = -1;
    istat = 0;
    SELELM(digit, nsel, mode, nodes, istat);
  }
};

struct Case {
  std::vector<std::string> lines;
  std::vector<std::int32_t> marked;
  std::int32_t nsel;
  std::int32_t mode;
  std::int32_t istat;
  const char* message;  // a message line that must appear, or nullptr
};

TEST_F(SelectionTest, NodeAlternativesAndTurns) {
  const Case cases[] = {
      {{"NO"}, {}, 0, 0, 1, "NO NODES SELECTED"},
      {{"3", "NO"}, {3}, 1, 1, 1, nullptr},
      {{"GROUP 5 5 1", "1 10 3", "NO"}, {1, 4, 7, 10}, 4, 2, 1, "ERROR IN GROUP DEFINITION"},
      {{"GROUP 2 8", "", "NO"}, range(2, 8), 7, 2, 1, nullptr},  // step defaults to 1
      // The segment lengthened by the tolerance (0.1) at each end; 13 lies
      // 0.05 beside it.
      {{"LINE 1 10", "NO"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}, 12, 3, 1, nullptr},
      {{"LINE 4 4", "1 10", "NO"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}, 12, 3, 1,
       "THE NODES DONOT DEFINE A LINE"},
      {{"PLANE 1 5 10", "1 10 15", "NO"}, range(1, 15), 15, 4, 1, "THE NODES DONOT SPAN A PLANE"},
      // Turns add up; nodes hit twice count twice; three prompts give 6.
      {{"GROUP 1 10 1", "LINE 1 5", "NO"}, range(1, 10), 15, 6, 1, nullptr},
      {{"3", "4", "NO"}, {3, 4}, 2, 6, 1, nullptr},
      // The repeated prompt after an undefined number counts.
      {{"99", "3", "NO"}, {3}, 1, 6, 1, "NODE     99 UNDEFINED"},
      {{"99", "GROUP 1 2 1", "NO"}, {1, 2}, 2, 6, 1, "NODE     99 UNDEFINED"},
      // ALL ends at once, whatever went before.
      {{"3", "4", "ALL"}, range(1, 17), 19, 5, 1, nullptr},
      {{"GROUP 1", ".."}, {}, 0, 2, 2, "NO NODES SELECTED"},
  };
  for (const Case& c : cases) {
    node_model(c.lines);
    PNODTG(node_of(16), 1, 1);  // an earlier selection on the digit
    mode = 0;
    select_nodes();
    const std::string what = c.lines[0];
    EXPECT_EQ(marked_nodes(1), c.marked) << what;
    EXPECT_EQ(nsel, c.nsel) << what;
    EXPECT_EQ(mode, c.mode) << what;
    EXPECT_EQ(istat, c.istat) << what;
    if (c.message != nullptr) {
      EXPECT_TRUE(said(c.message)) << what;
    }
    if (c.nsel > 0) {
      EXPECT_FALSE(said("NO NODES SELECTED")) << what;
    }
  }
}

TEST_F(SelectionTest, LineAndPlaneLeaveTheirNodesInTheArray) {
  node_model({"LINE 1 10", "PLANE 15 16 17", "NO"});
  select_nodes();
  EXPECT_EQ(nodes[0], node_of(15));
  EXPECT_EQ(nodes[1], node_of(16));
  EXPECT_EQ(nodes[2], node_of(17));
  // The plane through (0,5,0), (0,0,5) and (3,3,3) meets the X axis at
  // x = -15: it adds only its own three nodes to the line's.
  EXPECT_EQ(marked_nodes(1), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15,
                                                        16, 17}));
}

TEST_F(SelectionTest, ZeroToleranceSelectsOnlyExactHitsAndRefusesDegenerateInput) {
  node_model({"LINE 1 10", "PLANE 1 5 10", "1 10 15", "NO"});
  PUTR(ctl::kCoordinateTolerance, 0.0f);
  PUTR(ctl::kAngleTolerance, 0.0f);
  select_nodes();
  // 11 lies on the axis beyond node 10, 13 beside it: neither is exact.
  EXPECT_EQ(marked_nodes(1), range(1, 15));
  EXPECT_TRUE(said("THE NODES DONOT SPAN A PLANE"));
}

TEST_F(SelectionTest, SelectionOnOneDigitLeavesTheOthers) {
  node_model({"3", "NO"});
  PNODTG(node_of(5), 2, 1);
  PNODTG(node_of(6), 1, 1);
  select_nodes(1);
  EXPECT_EQ(marked_nodes(1), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(marked_nodes(2), (std::vector<std::int32_t>{5}));
}

TEST_F(SelectionTest, PresetModePerformsOneAlternativeWithoutAsking) {
  node_model({});
  mode = 5;
  select_nodes();
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(nsel, 17);
  EXPECT_EQ(mode, 5);

  node_model({"1 10 3"});
  mode = 2;
  select_nodes();
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(marked_nodes(1), (std::vector<std::int32_t>{1, 4, 7, 10}));
}

TEST_F(SelectionTest, EmptyModelIsReportedAsAnEndedSelection) {
  fresh({});
  select_nodes();
  EXPECT_EQ(istat, 2);
  EXPECT_EQ(nsel, 0);
  EXPECT_TRUE(said("NO NODES DEFINED"));
  EXPECT_FALSE(said("NO NODES SELECTED"));

  fresh({});
  node(1, 0, 0, 0);
  select_elements();
  EXPECT_EQ(istat, 2);
  EXPECT_TRUE(said("NO ELEMENTS DEFINED"));
  EXPECT_EQ(picture().pick[20], 0);
}

TEST_F(SelectionTest, PickingIsOnWhileAskingAndOffAtTheEnd) {
  node_model({"GROUP 1 10 3", "NO"});
  select_nodes();
  // On at the start, off for the step, on again, off at the end.
  EXPECT_EQ(picture().node_pick_history, (std::vector<std::int32_t>{1, 0, 1, 0}));
  EXPECT_EQ(picture().pick[170], 0);
  EXPECT_EQ(picture().selection_mode_history, (std::vector<std::int32_t>{1, 0}));

  // Element picking is off while the line's nodes are asked; the node
  // selection inside does not end the element selection's mode.
  element_model({"LINE 1 5", "NO"});
  picture() = sel_test::Picture{};
  mode = 0;
  select_elements();
  EXPECT_EQ(picture().element_pick_history, (std::vector<std::int32_t>{1, 0, 1, 0}));
  EXPECT_EQ(picture().node_pick_history, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(picture().selection_mode_history, (std::vector<std::int32_t>{1, 1, 0, 1, 0}));
}

TEST_F(SelectionTest, SetAlternativeMarksTheSetsMembers) {
  node_model({"SET NOSUCH", "1LEGS", "LEGS", "NO"});
  std::int32_t set = NONEPT(), isutp = 0, isuin = 0, status = 0;
  NEWSET(set);
  DMPNAM(set, "LEGS", 4);
  WHCSEL(isutp, isuin, status);
  ADDSET(set, isutp, isuin, 10, node_of(2));
  ADDSET(set, isutp, isuin, 10, node_of(4));
  select_nodes();
  EXPECT_TRUE(said("does not exist. Please give a new name"));
  EXPECT_TRUE(said("Illegal character in 1LEGS"));
  EXPECT_EQ(marked_nodes(1), (std::vector<std::int32_t>{2, 4}));
  EXPECT_EQ(nsel, 2);
  EXPECT_EQ(mode, 6);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(picture().pick[170], 0);
}

TEST_F(SelectionTest, EndAtTheSetNameKeepsEarlierTurns) {
  node_model({"3", "SET END"});
  select_nodes();
  EXPECT_EQ(marked_nodes(1), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(nsel, 1);
  EXPECT_EQ(istat, 1);
  EXPECT_FALSE(said("NO NODES SELECTED"));

  // In the first turn nothing was chosen: no earlier mark survives.
  node_model({"SET END"});
  PNODTG(node_of(16), 1, 1);
  mode = 0;
  select_nodes();
  EXPECT_EQ(marked_nodes(1), (std::vector<std::int32_t>{}));
  EXPECT_EQ(nsel, 0);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(picture().pick[10], 0);
  EXPECT_EQ(picture().selection_mode, 0);
}

TEST_F(SelectionTest, ElementAlternativesAndTurns) {
  const Case cases[] = {
      {{"LINE 1 5", "NO"}, {101, 102, 103, 104}, 4, 3, 1, nullptr},
      {{"PLANE 1 5 6", "NO"}, range(101, 106), 6, 4, 1, nullptr},
      {{"GROUP 101 105 2", "NO"}, {101, 103, 105}, 3, 2, 1, nullptr},
      // The section at the first node only.
      {{"BY-SECTION 9", "7", "NO"}, {101, 102}, 2, 7, 1, "SECTION      9 UNDEFINED"},
      {{"BY-MATERIAL 4", "3", "NO"}, {104, 105}, 2, 8, 1, "MATERIAL      4 UNDEFINED"},
      {{"CONNECTED-TO-NODE 6 NO", "NO"}, {105, 106}, 2, 9, 1, nullptr},
      // A number and ALL leave MODE as it was.
      {{"102", "NO"}, {102}, 1, 0, 1, nullptr},
      {{"ALL"}, range(101, 106), 6, 0, 1, nullptr},
      // The repeated prompt after an undefined number does not count.
      {{"999", "GROUP 101 102 1", "NO"}, {101, 102}, 2, 2, 1, "ELEMENT    999 UNDEFINED"},
      {{"101", "BY-MATERIAL 3", "NO"}, {101, 104, 105}, 3, 6, 1, nullptr},
      {{"LINE 1 .."}, {}, 0, 3, 2, "NO ELEMENTS SELECTED"},
  };
  for (const Case& c : cases) {
    element_model(c.lines);
    PELTG(element_of(106), 1, 1);  // an earlier selection on the digit
    mode = 0;
    select_elements();
    const std::string what = c.lines[0];
    EXPECT_EQ(marked_elements(1), c.marked) << what;
    EXPECT_EQ(nsel, c.nsel) << what;
    EXPECT_EQ(mode, c.mode) << what;
    EXPECT_EQ(istat, c.istat) << what;
    if (c.message != nullptr) {
      EXPECT_TRUE(said(c.message)) << what;
    }
    EXPECT_EQ(picture().pick[20], 0) << what;
  }
}

TEST_F(SelectionTest, ElementLineAlsoMarksTheLinesNodes) {
  element_model({"LINE 1 3", "NO"});
  select_elements(2);
  EXPECT_EQ(marked_elements(2), (std::vector<std::int32_t>{101, 102}));
  EXPECT_EQ(marked_nodes(2), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(nodes[0], node_of(1));
  EXPECT_EQ(nodes[1], node_of(3));
}

TEST_F(SelectionTest, GroupCheck) {
  struct Group {
    std::int32_t first, last, step;
    bool ok;
  };
  const Group groups[] = {{1, 10, 3, true}, {5, 5, 1, false}, {1, 10, 4, false},
                          {0, 10, 1, false}, {10, 1, 1, false}, {1, 10, 0, false},
                          {1, 10, -1, false}, {1, 10, 9, true}};
  for (const Group& g : groups)
    EXPECT_EQ(CHKGRP(g.first, g.last, g.step), g.ok) << g.first << " " << g.last << " " << g.step;
}

}  // namespace
}  // namespace blm
