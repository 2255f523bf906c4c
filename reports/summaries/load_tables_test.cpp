// Node and element load tables: ordering by the owner's number, the
// load-case line, value forms, local systems, beam loads with illegal
// distances, temperatures, selections and the work capacity.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_test_support.h"

namespace blm {
namespace {

using summary_test::Row;

// Builds small models, prints them through PRILND or PRILEL and compares the captured lines with
// expected ones. A test sets up nodes and elements first, then attaches loads, then prints,
// because loads refer to owners that must exist. The fixture's row helpers place text at fixed
// columns, so a shifted field fails a test just as a wrong value does. The printing helpers fix
// the format at two decimals with zeros suppressed, which is why many expected fields are empty.
class LoadTablesTest : public summary_test::SummaryTest {
 protected:
  // Mirrors a value row: label from column 1, three right-justified fields of 14 columns, tag from
  // column 74. An empty string stands for a suppressed zero.
  static std::string values(std::string_view label, std::string_view x, std::string_view y,
                            std::string_view z, std::string_view tag = "") {
    return Row().put(1, label).right(28, 41, x).right(43, 56, y).right(58, 71, z).put(74, tag);
  }
  static std::string case_line(std::string_view number) {
    // The load-case number sits in the third value field, in line with the load-case column of the
    // owner line.
    return Row().put(1, "L O A D C A S E          :").right(58, 71, number);
  }
  static std::string owner_line(std::string_view label, std::string_view owner,
                                std::string_view index, std::string_view lc) {
    // Owner number, index and load case use the same three fields as the values.
    return values(label, owner, index, lc);
  }

  // Node loads of all owners with the work arrays of CAPACITY entries.
  static void nodes(std::int32_t screen, std::int32_t kind = 0, std::int32_t digit = 0,
                    std::int32_t lc_flag = 0, std::int32_t capacity = 500) {
    // Both arrays get exactly the capacity passed on, so the bounds agree and a small capacity
    // alone provokes the overflow message.
    std::vector<std::int32_t> heads(static_cast<std::size_t>(capacity)), keys(heads.size());
    // The mark and the load-case value are fixed at 1. They take effect only when a test passes a
    // digit or a load-case flag other than 0.
    PRILND(1, screen, 0, 24, "F", 2, 0, kind, digit, 1, lc_flag, 1, capacity, heads, keys);
  }
  static void elements(std::int32_t screen, std::int32_t kind = 0) {
    std::vector<std::int32_t> heads(500), keys(500);
    PRILEL(1, screen, 0, 24, "F", 2, 0, kind, 0, 0, 0, 0, 500, heads, keys);
  }

  // Nodes 7 (0, 0, 0), 20 (10, 0, 0) and beam 5 between them.
  void beam(std::vector<std::string> lines = {}) {
    model_lines(std::move(lines));
    node(7, 0, 0, 0);
    node(20, 10, 0, 0);
    element(15, 5, 7, 20);
  }
};

TEST_F(LoadTablesTest, NodeLoadsOrderedByNodeNumber) {
  beam();
  // Node 20 is loaded before node 7, so only sorting can give the expected order. Its two loads
  // keep their order of entry, with indexes 1 and 2.
  node_force(4, 20, {1, 0, 0, 0, 0, 2});
  node_force(4, 20, {0, 3, 0, 0, 0, 0});
  node_force(4, 7, {0, 0, -5, 0, 0, 0});
  const auto lines = to_window([] { nodes(1); });
  const std::vector<std::string> expected = {
      "",
      case_line("4"),
      "",
      owner_line("NODE     INDEX  LOADCASE :", "7", "1", "4"),
      values("FORCE           TX TY TZ :", "", "", "-5.00", "REAL"),
      values("MOMENT          RX RY RZ :", "", "", "", "REAL"),
      "",
      owner_line("NODE     INDEX  LOADCASE :", "20", "1", "4"),
      values("FORCE           TX TY TZ :", "1.00", "", "", "REAL"),
      values("MOMENT          RX RY RZ :", "", "", "2.00", "REAL"),
      "",
      owner_line("NODE     INDEX  LOADCASE :", "20", "2", "4"),
      values("FORCE           TX TY TZ :", "", "3.00", "", "REAL"),
      values("MOMENT          RX RY RZ :", "", "", "", "REAL"),
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(LoadTablesTest, AmplitudesAndPhasesAndKindFilter) {
  beam();
  // Six amplitudes are followed by six phases; form 2 gives the AMPL. and PH-DEG tags.
  node_force(1, 7, {2, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0}, 2);
  // A prescribed displacement (kind 1, sub-type 1) on node 20.
  load(1, 2, node_of(20), 1, {0, 1}, {0.1f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Only the force on node 7 passes: four lines up to the owner line plus four value rows make 8.
  auto lines = to_window([] { nodes(1, 3); });
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], values("FORCE           TX TY TZ :", "2.00", "", "", "AMPL."));
  EXPECT_EQ(lines[6], values("                TX TY TZ :", "30.00", "", "", "PH-DEG"));
  EXPECT_EQ(lines[7], values("                RX RY RZ :", "", "", "", "PH-DEG"));
  // Node 7 sorts first but its force is filtered out, so the load-case line has to wait for node
  // 20. Four lines plus two value rows make 6.
  lines = to_window([] { nodes(1, 1); });
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], values("PRE. DISPL.     TX TY TZ :", "0.10", "", "", "REAL"));
}

TEST_F(LoadTablesTest, SelectionOfNodesAndLoadCases) {
  beam();
  node_force(1, 7, {1});
  node_force(2, 20, {2});
  // Tags node 20 alone, so the table asked for with digit 1 must leave out node 7 and with it all
  // of load case 1.
  PNODTG(node_of(20), 1, 1);
  auto lines = to_window([] { nodes(1, 0, 1); });
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[3], owner_line("NODE     INDEX  LOADCASE :", "20", "1", "2"));
  // Here the load cases are marked instead, and only case 1 matches the value 1 that the helper
  // passes.
  mark(1, 1);
  mark(2, 0);
  lines = to_window([] { nodes(1, 0, 0, 1); });
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], case_line("1"));
  // Nothing selected: the message in the window, nothing on the file.
  PNODTG(node_of(20), 1, 0);
  EXPECT_TRUE(to_window([] { nodes(1, 0, 1); }).empty());
  EXPECT_TRUE(said("NO NODE LOADS TO BE PRINTED"));
  // Screen 0 sends the table to the print file rather than to the window.
  EXPECT_TRUE(to_print_file([] { nodes(0, 0, 1); }).empty());
}

TEST_F(LoadTablesTest, MoreHeadsThanTheWorkArraysHold) {
  model_lines({});
  // Three owners in one load case against room for two: the third head sets off the message and is
  // not printed.
  for (std::int32_t n = 1; n <= 3; ++n) {
    node(n, static_cast<float>(n), 0, 0);
    node_force(1, n, {static_cast<float>(n)});
  }
  const auto lines = to_window([] { nodes(1, 0, 0, 0, 2); });
  EXPECT_TRUE(said("OUTPUT IS NOT COMPLETELY SORTED"));
  // The load-case line and its blank line come once; each of the two printed loads takes a blank
  // line, an owner line and two value rows.
  EXPECT_EQ(lines.size(), 2u + 2u * 4u);
}

TEST_F(LoadTablesTest, BeamLoadsWithIllegalDistances) {
  // Beam 5 is 10 long: a point force at 0.04 (0.4 %) is illegal, one at 5
  // is not; a distributed load whose distances add up to 10 is illegal.
  beam();
  beam_load(1, 5, 2, {0.04f, 0, 0, 0, -1});
  beam_load(1, 5, 2, {5, 0, 0, 0, -2});
  // After the distances 4 and 6 come the force at end 1 (0, 1, 0) and at end 2 (0, 3, 0). The
  // closing 1 selects the node projections as reference.
  beam_load(1, 5, 1, {4, 6, 0, 1, 0, 0, 3, 0}, 0, 1);
  const auto lines = to_window([] { elements(1); });
  // The warning rows stand between distance and force rows, and the forces of an illegal load are
  // still listed.
  const std::vector<std::string> expected = {
      "",
      case_line("1"),
      "",
      owner_line("ELEMENT  INDEX  LOADCASE :", "5", "1", "1"),
      Row().put(1, "DISTANCE FROM   E1       :").right(28, 41, "0.04").put(58, "FROM FLEXIBLE ENDS"),
      "** ILLEGAL DISTANCE(S)",
      "   VERSUS ELEMENTH LENGTH",
      values("POINT FORCE     TX TY TZ :", "", "", "-1.00", "REAL"),
      "",
      owner_line("ELEMENT  INDEX  LOADCASE :", "5", "2", "1"),
      Row().put(1, "DISTANCE FROM   E1       :").right(28, 41, "5.00").put(58, "FROM FLEXIBLE ENDS"),
      values("POINT FORCE     TX TY TZ :", "", "", "-2.00", "REAL"),
      "",
      owner_line("ELEMENT  INDEX  LOADCASE :", "5", "3", "1"),
      Row().put(1, "DISTANCE FROM   E1 E2    :").right(28, 41, "4.00").right(43, 56, "6.00")
          .put(58, "FROM PROJ. OF NODES"),
      "** ILLEGAL DISTANCE(S)",
      "   VERSUS ELEMENTH LENGTH",
      values("FORCE END 1     TX TY TZ :", "", "1.00", "", "REAL"),
      values("FORCE END 2     TX TY TZ :", "", "3.00", "", "REAL"),
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(LoadTablesTest, TemperaturesAndIncompletePrintouts) {
  beam();
  // Element temperature: one value per node, two nodes.
  load(2, 4, element_of(5), 5, {0, 1, 2, 0, 2}, {15, 25, 0, 0});
  // Attached after the temperature load but of a lower kind, so it has to be printed first.
  load(2, 4, element_of(5), 2, {0, 0, 0, 0, 0, 0, 0}, {});  // no values
  auto lines = to_window([] { elements(1); });
  // The loads of a head come in the order of their kinds.
  const std::vector<std::string> expected = {
      "",
      case_line("2"),
      "",
      owner_line("ELEMENT  INDEX  LOADCASE :", "5", "1", "2"),
      "** PRINTOUT NOT COMPLETE",
      "",
      owner_line("ELEMENT  INDEX  LOADCASE :", "5", "1", "2"),
      values("TEMP. DIFF.   NODE T1    :", "7", "15.00", ""),
      values("TEMP. DIFF.   NODE T1    :", "20", "25.00", ""),
  };
  EXPECT_EQ(lines, expected);
  // The filter leaves the temperature block alone: four lines up to the owner line and one row for
  // each of the two nodes.
  lines = to_window([] { elements(1, 5); });
  EXPECT_EQ(lines.size(), 6u);
}

}  // namespace
}  // namespace blm
