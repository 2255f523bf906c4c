// Pick-info printout: full tables of a picked node or element, and the
// one-line printouts with the distance or angle to the previous pick.
#include "reports/tables/pick_info.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"

namespace blm {
namespace {

using report_test::Row;

// Builds small models and compares what PICKIN writes to the print window, line by line, with rows
// laid out by column. The helpers turn a pick into a list of lines and read tag digit 3 back by
// external number. Marks and previous-pick cells carry over from one pick to the next, so the
// order of picks inside a test matters, and several tests make a first pick just to set the
// previous item.
class PickInfoTest : public report_test::ReportTest {
 protected:
  // Nodes 12 (1, 2, 3), 15 (1, 2, -1) and 20 (11, 2, 3); beams 1 (12-20)
  // and 2 (20-15), spring 3 at node 15, beam 4 (12-15).
  void model() {
    model_lines({});
    // The expected rows show internal numbers 1, 2 and 3 for nodes 12, 15 and 20, so the order of
    // these calls matters.
    node(12, 1, 2, 3);
    node(15, 1, 2, -1);
    node(20, 11, 2, 3);
    element(15, 1, 12, 20);
    element(15, 2, 20, 15);
    // NEWELB takes node pointers, not external numbers, hence node_of.
    const std::int32_t spring_nodes[1] = {node_of(15)};
    std::int32_t spring = NONEPT(), status = 0;
    NEWELB(18, 3, 1, spring_nodes, 1, spring, status);
    element(15, 4, 12, 15);
  }

  static std::vector<std::string> node_heading() {
    return {"EXT.    INT.", "NO.     NO.            X              Y              Z",
            "------- ------- -------------- -------------- --------------"};
  }
  static std::vector<std::string> element_heading() {
    return {"EXT.    EL.",
            "EL.     TYPE   MATNO.  SCTNO.  SCTYP. H (DIA) ELEMENT LENGTH NODE 1  NODE 2",
            "------- ------ ------- ------- ------ ------- -------------- ------- -------"};
  }
  // The heading is taken by value, so the rows can be appended to it directly.
  static std::vector<std::string> with(std::vector<std::string> head,
                                       const std::vector<std::string>& rows) {
    head.insert(head.end(), rows.begin(), rows.end());
    return head;
  }
  static std::vector<std::string> pick(std::string_view text, std::int32_t kind,
                                       std::int32_t mode) {
    return to_window([&] { PICKIN(text, kind, mode); });
  }
  static std::int32_t node_mark(std::int32_t number) {
    std::int32_t v = 0;
    GNODTG(node_of(number), 3, v);
    return v;
  }
  static std::int32_t element_mark(std::int32_t number) {
    std::int32_t v = 0;
    GELTG(element_of(number), 3, v);
    return v;
  }
};

TEST_F(PickInfoTest, DistanceBetweenTwoPickedNodes) {
  model();
  const std::string row12 = Row().right(1, 7, "12").right(9, 15, "1").right(18, 30, "1.000000")
                                .right(32, 45, "2.000000").right(47, 60, "3.000000");
  const std::string row15 = Row().right(1, 7, "15").right(9, 15, "2").right(18, 30, "1.000000")
                                .right(32, 45, "2.000000").right(47, 60, "-1.000000");
  EXPECT_EQ(pick("12", 10, 2), with(node_heading(), {row12}));
  EXPECT_EQ(node_mark(12), 1);
  EXPECT_EQ(node_mark(15), 0);
  // Nodes 12 and 15 differ in z alone, 3 against -1, hence 4. Columns 1 to 9 are expected blank,
  // which shows that nothing of the coordinate row is left in the line.
  const std::string distance = Row().put(10, "Dist. from node         to         = ")
                                   .right(26, 32, "12").right(37, 43, "15").right(47, 60, "4.000000");
  EXPECT_EQ(pick("15", 10, 2), with(node_heading(), {row15, distance}));
  EXPECT_EQ(node_mark(12), 0);
  EXPECT_EQ(node_mark(15), 1);
  // The same node again: no distance to itself.
  EXPECT_EQ(pick("15", 10, 2), with(node_heading(), {row15}));
}

TEST_F(PickInfoTest, AngleBetweenBeamsWithACommonNode) {
  model();
  // Beam 1 runs from x = 1 to x = 11, hence the length 10.000.
  const std::string row1 = Row().right(1, 7, "1").put(9, "BEAS").right(47, 60, "10.000")
                               .right(62, 68, "12").right(70, 76, "20");
  EXPECT_EQ(pick("1", 20, 2), with(element_heading(), {row1}));
  EXPECT_EQ(element_mark(1), 1);
  // Beam 4 runs from node 12 straight down to node 15: at right angles to
  // beam 1 at their common node 12.
  const std::string row4 = Row().right(1, 7, "4").put(9, "BEAS").right(47, 60, "4.000")
                               .right(62, 68, "12").right(70, 76, "15");
  const std::string angle = Row().put(3, "Angle between element         and         = ")
                                .right(25, 31, "4").right(37, 43, "1").right(47, 60, "90.000")
                                .put(62, "deg.");
  EXPECT_EQ(pick("4", 20, 2), with(element_heading(), {row4, angle}));
  EXPECT_EQ(element_mark(1), 0);
  EXPECT_EQ(element_mark(4), 1);
  // The cell holds the database pointer of the element, not its number 4.
  EXPECT_EQ(reports_state().previous_element, element_of(4));
}

TEST_F(PickInfoTest, NoAngleWithoutACommonNode) {
  model_lines({});
  node(1, 0, 0, 0);
  node(2, 10, 0, 0);
  node(3, 0, 5, 0);
  node(4, 0, 5, 10);
  // Element 1 lies along x and element 2 along z at y = 5, so they share no node.
  element(15, 1, 1, 2);
  element(15, 2, 3, 4);
  pick("1", 20, 2);
  const auto lines = pick("2", 20, 2);
  // Three heading lines and the element's row; an angle row would make five.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].substr(0, 7), "      2");
}

TEST_F(PickInfoTest, ElementOtherThanTrussOrBeamShowsOnlyTheHeading) {
  model();
  pick("1", 20, 2);
  // The spring is type 18, which PRIEL2 turns away after starting the table and before touching
  // the cell.
  EXPECT_EQ(pick("3", 20, 2), element_heading());
  EXPECT_EQ(reports_state().previous_element, element_of(1));
}

TEST_F(PickInfoTest, FullInformationOfANode) {
  model();
  const auto lines = pick("20", 10, 1);
  const std::string row = Row().right(1, 7, "20").right(9, 15, "3").right(18, 30, "11.000000")
                              .right(32, 45, "2.000000").right(47, 60, "3.000000").right(66, 67, "6");
  // Six heading lines and the coordinate row; the four other tables add a message each but no
  // lines.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], superelement_row());
  EXPECT_EQ(lines[6], row);
  for (std::string_view message : {"NODE MASS TABLE IS EMPTY", "NODE BOUNDARY TABLE IS EMPTY",
                                   "NODE LINEAR DEPENDENCY TABLE IS EMPTY",
                                   "NODE INITIAL CONDITION TABLE IS EMPTY"})
    EXPECT_TRUE(said(message)) << message;
}

TEST_F(PickInfoTest, FullInformationOfAnElement) {
  model();
  const auto lines = pick("2", 20, 1);
  // Basic data (6 heading lines and a row), local system (6 and a row);
  // the eccentricity and hinge tables are empty.
  ASSERT_EQ(lines.size(), 14u);
  // Beam 2 spans 10 in x and 4 in z; the root of 116 is 10.77 with the two decimals PICKIN asks
  // for in this table.
  EXPECT_EQ(lines[6], std::string(Row().right(1, 7, "2").put(9, "BEAS").right(47, 60, "10.77")
                                      .right(62, 68, "20").right(70, 76, "15")));
  EXPECT_EQ(lines[13].substr(0, 7), "      2");
  EXPECT_TRUE(said("ECCENTRICITY TABLE IS EMPTY"));
  EXPECT_TRUE(said("HINGE TABLE IS EMPTY"));
}

TEST_F(PickInfoTest, NothingForBadTextKindOrMode) {
  model();
  // The three picks stop at different points: 1X fails the number conversion, kind 30 matches no
  // branch, and mode 3 marks node 12 but calls no printer.
  EXPECT_TRUE(pick("1X", 10, 1).empty());
  EXPECT_TRUE(pick("12", 30, 1).empty());
  EXPECT_TRUE(pick("12", 10, 3).empty());
  EXPECT_FALSE(said("TABLE IS EMPTY"));
}

TEST_F(PickInfoTest, UnknownNumberMarksNothing) {
  model();
  pick("12", 10, 2);
  // No node has number 99, so the walk sets the digit to 0 on all nodes, node 12 included, and
  // PRINDD finds nothing to start a table for.
  EXPECT_TRUE(pick("99", 10, 2).empty());
  EXPECT_EQ(node_mark(12), 0);
  EXPECT_TRUE(said("NODE COORDINATE TABLE IS EMPTY"));
}

TEST_F(PickInfoTest, PreviousNodeDeletedMeanwhile) {
  model();
  node(30, 0, 0, 0);
  // Puts node 30 in the previous-pick cell, so the deletion below leaves the cell pointing at a
  // node that is no longer in the chain.
  pick("30", 10, 2);
  std::int32_t status = 0;
  DELNOD(node_of(30), status);
  ASSERT_EQ(status, 0);
  // Three heading lines and the row of node 12, without a distance row.
  EXPECT_EQ(pick("12", 10, 2).size(), 4u);
}

}  // namespace
}  // namespace blm
