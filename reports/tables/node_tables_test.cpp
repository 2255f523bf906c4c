// Node tables: coordinates, masses, boundary conditions, linear
// dependencies and initial conditions of a three-node model.
#include "reports/tables/node_tables.h"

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

// Checks the node table printers against a small model of three nodes. Each test builds the model
// with three_nodes, hangs boundary, transformation, mass, dependency or initial condition data on
// its nodes, and runs a printer through to_window or to_print_file, which hand back the printed
// lines. Those are compared with a heading plus expected rows, or said is asked for the
// empty-table message. The model must exist before the helpers run, because they look nodes up by
// external number. The last test covers the faults that end the program.
constexpr std::array<float, 12> kNoFrame{};

// The static helpers each create one record, check its status and store its pointer in the node
// slot that the printers read.
class NodeTablesTest : public report_test::ReportTest {
 protected:
  // Nodes 12 (1, 2, 3), 15 (0, 0, -4.5) and 20 (10, 0, 0), internal
  // numbers 1, 2 and 3.
  void three_nodes(std::vector<std::string> lines = {}) {
    model_lines(std::move(lines));
    // The order of these calls matters: the tests expect internal numbers 1, 2 and 3 in this
    // sequence.
    node(12, 1.0f, 2.0f, 3.0f);
    node(15, 0.0f, 0.0f, -4.5f);
    node(20, 10.0f, 0.0f, 0.0f);
  }

  // Gives a node its six boundary codes through slot 2, the slot the printers read them from. The
  // link is the head of a dependency chain and is needed only by the linear dependency test.
  static std::int32_t codes(std::int32_t number, std::array<std::int32_t, 6> c,
                            std::int32_t link = -1) {
    std::int32_t p = NONEPT(), status = 0;
    NEWBND(0, c, link, p, status);
    EXPECT_EQ(status, 0);
    PNODIP(node_of(number), 0, 2, p);
    return p;
  }

  // Hangs a transformation on slot 3 of the node. The printers show only its number, so the matrix
  // can be the same for every call: nine values of a unit matrix followed by three zeros.
  static void transformation(std::int32_t node_number, std::int32_t number) {
    const std::array<float, 12> unit{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::int32_t p = NONEPT(), status = 0;
    NEWTRN(number, unit, p, status);
    EXPECT_EQ(status, 0);
    PNODIP(node_of(node_number), 0, 3, p);
  }

  // The slot code and the kind stored in the record are separate arguments, so that a test can
  // also build a record whose kind does not fit its slot.
  static void initial(std::int32_t node_number, std::int32_t code, std::int32_t number,
                      std::int32_t kind, std::array<float, 6> values) {
    std::int32_t p = NONEPT(), status = 0;
    NEWICO(number, kind, values, p, status);
    EXPECT_EQ(status, 0);
    PNODIP(node_of(node_number), 0, code, p);
  }

  // The six lines that precede the rows in the window: a blank line, the super-element line,
  // another blank line and the three column lines. The first data row is therefore at index 6.
  std::vector<std::string> heading(std::string_view a, std::string_view b, std::string_view c) const {
    return {"", superelement_row(), "", std::string(a), std::string(b), std::string(c)};
  }

  std::vector<std::string> coordinate_heading() const {
    return heading("EXT.    INT.                C O O R D I N A T E S            BOU",
                   "NO.     NO.            X              Y              Z       CON ND",
                   "------- ------- -------------- -------------- -------------- --- --");
  }

  // Takes the heading by value, so the caller's copy stays usable for a second comparison with
  // other rows.
  static std::vector<std::string> with(std::vector<std::string> head,
                                       const std::vector<std::string>& rows) {
    head.insert(head.end(), rows.begin(), rows.end());
    return head;
  }
};

TEST_F(NodeTablesTest, CoordinatesWithBoundarySummary) {
  three_nodes();
  // Three positive codes: the row gets its X, while the count stays at 6.
  codes(12, {1, 1, 1, 0, 0, 0});
  // Three codes of -1 and no positive one: no X, and 6 - 3 = 3 in the last column. Node 20 has no
  // boundary record at all and must show 6.
  codes(15, {-1, -1, 0, 0, 0, -1});
  const auto lines = to_window([] { PRINDC(3, 1, 24, "F", 6, 0, 0, 0, kNoFrame); });
  const std::vector<std::string> rows = {
      Row().right(1, 7, "12").right(9, 15, "1").right(18, 30, "1.000000").right(32, 45, "2.000000")
          .right(47, 60, "3.000000").put(63, "X").right(66, 67, "6"),
      Row().right(1, 7, "15").right(9, 15, "2").right(18, 30, "0.000000").right(32, 45, "0.000000")
          .right(47, 60, "-4.500000").right(66, 67, "3"),
      Row().right(1, 7, "20").right(9, 15, "3").right(18, 30, "10.000000").right(32, 45, "0.000000")
          .right(47, 60, "0.000000").right(66, 67, "6"),
  };
  EXPECT_EQ(lines, with(coordinate_heading(), rows));
}

TEST_F(NodeTablesTest, SelectionDigitAndMark) {
  three_nodes();
  // Sets digit 2 of the tag of node 15 to 7; the other two nodes keep their tags and must fall out
  // of the selection.
  PNODTG(node_of(15), 2, 7);
  const auto lines = to_window([] { PRINDC(3, 1, 24, "F", 6, 2, 7, 0, kNoFrame); });
  // Six heading lines and one row.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[6].substr(0, 7), "     15");
  EXPECT_FALSE(said("NODE COORDINATE TABLE IS EMPTY"));
  // The same digit with mark 8 fits no node, so the walk completes without a row and the message
  // appears.
  to_window([] { PRINDC(3, 1, 24, "F", 6, 2, 8, 0, kNoFrame); });
  EXPECT_TRUE(said("NODE COORDINATE TABLE IS EMPTY"));
}

TEST_F(NodeTablesTest, CoordinatesOnThePrintFile) {
  three_nodes();
  const auto lines = to_print_file([] { PRINDC(3, 0, 60, "F", 6, 0, 0, 0, kNoFrame); });
  // On the print file 11 lines of page frame come before the three rows; the first row is at index
  // 11.
  ASSERT_EQ(lines.size(), 11u + 3u);
  EXPECT_EQ(lines[3].substr(35), " NODE COORDINATES");
  EXPECT_EQ(lines[4].substr(35, 17), " ================");
  // Rows on the print file carry one more blank in front than the same rows in the window. No
  // boundary records exist here, so the row has no X and a count of 6.
  EXPECT_EQ(lines[11], " " + std::string(Row().right(1, 7, "12").right(9, 15, "1")
                                              .right(18, 30, "1.000000").right(32, 45, "2.000000")
                                              .right(47, 60, "3.000000").right(66, 67, "6")));
}

TEST_F(NodeTablesTest, MassesSkipNodesWithoutMass) {
  three_nodes();
  // Only the first three values are nonzero, yet the second row is expected too, filled with
  // zeros.
  PNODXR(node_of(12), std::array<float, 6>{1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f});
  // The reverse case: the nonzero values are all in the second half, which shows that the whole
  // set of six decides whether a node is listed. Node 15 has no mass and must be missing.
  PNODXR(node_of(20), std::array<float, 6>{0.0f, 0.0f, 0.0f, 4.0f, 5.0f, 6.5f});
  const auto lines = to_window([] { PRINDM(3, 1, 24, "F", 6, 0, 0); });
  const std::vector<std::string> rows = {
      Row().right(1, 7, "12").right(9, 15, "1").right(17, 30, "1.000000").right(32, 45, "2.000000")
          .right(47, 60, "3.000000"),
      Row().right(17, 30, "0.000000").right(32, 45, "0.000000").right(47, 60, "0.000000"),
      Row().right(1, 7, "20").right(9, 15, "3").right(17, 30, "0.000000").right(32, 45, "0.000000")
          .right(47, 60, "0.000000"),
      Row().right(17, 30, "4.000000").right(32, 45, "5.000000").right(47, 60, "6.500000"),
  };
  EXPECT_EQ(lines, with(heading("EXT.    INT.                     M  A  S  S",
                                "NO.     NO.            X              Y              Z",
                                "------- ------- -------------- -------------- --------------"),
                        rows));
}

TEST_F(NodeTablesTest, NoMassesGiveNothingOnTheFileAndAMessageInTheWindow) {
  three_nodes();
  // With screen 0 an empty mass table leaves neither a line nor a message; the window run below
  // gives the message but still no heading.
  EXPECT_TRUE(to_print_file([] { PRINDM(3, 0, 60, "F", 6, 0, 0); }).empty());
  EXPECT_FALSE(said("NODE MASS TABLE IS EMPTY"));
  EXPECT_EQ(to_window([] { PRINDM(3, 1, 24, "F", 6, 0, 0); }), std::vector<std::string>{});
  EXPECT_TRUE(said("NODE MASS TABLE IS EMPTY"));
}

TEST_F(NodeTablesTest, BoundaryConditionsAsTextAndAsDigits) {
  three_nodes();
  codes(12, {1, 1, 1, 0, 0, 0});
  codes(15, {-1, -1, 0, 0, 0, -1});  // listed for its transformation only
  transformation(15, 7);
  // Covers each special case in one row. 150 lies above 99 and must come out as SUPERL in text
  // mode and as 4 in digit mode, while a stored 5 gives SUPERL and 5. So the two modes agree on
  // the text but not on the number.
  codes(20, {150, 2, 3, 4, 5, -1});
  const auto head = heading("EXT.    INT.    TRANSF             BOUNDARY CONDITIONS",
                            "NO.     NO.     NO.       TX     TY     TZ     RX     RY     RZ",
                            "------- ------- ------- ------ ------ ------ ------ ------ ------");
  // Code 0 leaves its field blank in text mode, whereas the digit rows further down show it as 0.
  // The X for -1 stands in the fourth column of the field, where the digits end as well.
  const std::vector<std::string> text_rows = {
      Row().right(1, 7, "12").right(9, 15, "1").put(25, "FIXED").put(32, "FIXED").put(39, "FIXED"),
      Row().right(1, 7, "15").right(9, 15, "2").right(17, 23, "7").put(25, "   X").put(32, "   X")
          .put(60, "   X"),
      Row().right(1, 7, "20").right(9, 15, "3").put(25, "SUPERL").put(32, "PRESC.").put(39, "LINEAR")
          .put(46, "SUPER").put(53, "SUPERL").put(60, "   X"),
  };
  EXPECT_EQ(to_window([] { PRINDB(5, 1, 24, 0, 0); }), with(head, text_rows));
  const std::vector<std::string> digit_rows = {
      Row().right(1, 7, "12").right(9, 15, "1").right(25, 28, "1").right(32, 35, "1")
          .right(39, 42, "1").right(46, 49, "0").right(53, 56, "0").right(60, 63, "0"),
      Row().right(1, 7, "15").right(9, 15, "2").right(17, 23, "7").right(25, 28, "-1")
          .right(32, 35, "-1").right(39, 42, "0").right(46, 49, "0").right(53, 56, "0")
          .right(60, 63, "-1"),
      Row().right(1, 7, "20").right(9, 15, "3").right(25, 28, "4").right(32, 35, "2")
          .right(39, 42, "3").right(46, 49, "4").right(53, 56, "5").right(60, 63, "-1"),
  };
  EXPECT_EQ(to_window([] { PRINDB(6, 1, 24, 0, 0); }), with(head, digit_rows));
}

TEST_F(NodeTablesTest, BoundaryTableWithoutConstrainedNodesIsEmpty) {
  three_nodes();
  // The node has a boundary record, but with codes of only 0 and -1 and no transformation it must
  // not be listed.
  codes(12, {0, 0, 0, -1, -1, -1});
  EXPECT_EQ(to_window([] { PRINDB(5, 1, 24, 0, 0); }), std::vector<std::string>{});
  EXPECT_TRUE(said("NODE BOUNDARY TABLE IS EMPTY"));
}

TEST_F(NodeTablesTest, LinearDependenciesOneBlockPerIndependentNode) {
  three_nodes();
  std::int32_t head = NONEPT(), status = 0;
  const std::int32_t ten = 10;
  const std::int32_t dependent = node_of(15);
  const std::int32_t first = node_of(12);
  const std::int32_t second = node_of(20);
  // The last two numbers before status are the row and the column of the factor, counted from 1:
  // 1, 1 is TX under TX, and 2, 6 in the next call is TY under RZ. Both calls name node 12 and
  // must end up in one printed block; the third names node 20 and gives a second one.
  NEWDEP(head, 1, dependent, 10, &first, &ten, 1, 1.0f, 1, 1, status);
  NEWDEP(head, 1, dependent, 10, &first, &ten, 1, -0.5f, 2, 6, status);
  NEWDEP(head, 1, dependent, 10, &second, &ten, 1, 2.0f, 6, 6, status);
  // One check after the three calls; head must be complete before it is linked to the node.
  ASSERT_EQ(status, 0);
  // PRINDL finds the chain through the link passed last; it does not look at the codes.
  codes(15, {3, 3, 0, 0, 0, 3}, head);
  const auto lines = to_window([] { PRINDL(3, 1, 24, "F", 3, 0, 0); });
  // Rows without factors are still expected with their label, so each block has six rows. The
  // dependent node 15 appears only in the first row of the first block, and the second block
  // starts with its independent node alone.
  const std::vector<std::string> rows = {
      Row().right(1, 8, "15").right(11, 18, "12").put(20, "TX").right(24, 30, "1.000"),
      Row().put(20, "TY").right(69, 75, "-0.500"),
      Row().put(20, "TZ"),
      Row().put(20, "RX"),
      Row().put(20, "RY"),
      Row().put(20, "RZ"),
      Row().right(11, 18, "20").put(20, "TX"),
      Row().put(20, "TY"),
      Row().put(20, "TZ"),
      Row().put(20, "RX"),
      Row().put(20, "RY"),
      Row().put(20, "RZ").right(69, 75, "2.000"),
  };
  EXPECT_EQ(lines,
            with(heading("LIN.DEP.  INDEP.                         DEPENDENT D.O.F.",
                         "NODE      NODE           TX       TY       TZ       RX       RY       RZ",
                         "--------  --------     -------  -------  -------  -------  -------  -------"),
                 rows));
  // No node was given a tag, so digit 1 with mark 1 selects none of them and the table counts as
  // empty although a dependency exists.
  EXPECT_EQ(to_window([] { PRINDL(3, 1, 24, "F", 3, 1, 1); }), std::vector<std::string>{});
  EXPECT_TRUE(said("NODE LINEAR DEPENDENCY TABLE IS EMPTY"));
}

TEST_F(NodeTablesTest, InitialConditionsDisplacementBeforeVelocity) {
  three_nodes();
  // The velocity record is stored first on purpose of the check: the printout must still begin
  // with the displacement, since the order comes from the printer and not from the order of
  // storing.
  initial(12, 136, 4, 2, {0.5f, 0, 0, 0, 0, -1});
  initial(12, 135, 3, 1, {1, 2, 3, 4, 5, 6});
  const auto lines = to_window([] { PRIIC2(3, 1, 24, "F", 6, 0, 0); });
  // Each record takes two rows; its own number, 3 or 4, stands in the second column, and the type
  // only in the first of the two rows.
  const std::vector<std::string> rows = {
      Row().right(1, 7, "12").right(9, 15, "3").right(17, 30, "1.000000").right(32, 45, "2.000000")
          .right(47, 60, "3.000000").put(62, "DISP."),
      Row().right(17, 30, "4.000000").right(32, 45, "5.000000").right(47, 60, "6.000000"),
      Row().right(1, 7, "12").right(9, 15, "4").right(17, 30, "0.500000").right(32, 45, "0.000000")
          .right(47, 60, "0.000000").put(62, "VELO."),
      Row().right(17, 30, "0.000000").right(32, 45, "0.000000").right(47, 60, "-1.000000"),
  };
  EXPECT_EQ(lines, with(heading("EXT.    INIT.           I N I T I A L     C O N D T I O N",
                                "NO.     COND.         RX             RY             RZ        TYPE",
                                "------- ------- -------------- -------------- -------------- ------"),
                        rows));
}

TEST_F(NodeTablesTest, NoInitialConditionsStillGetAPageOnTheFile) {
  three_nodes();
  const auto lines = to_print_file([] { PRIIC2(3, 0, 60, "F", 6, 0, 0); });
  // The page consists of the form feed, the program line, three blank rows and the message, with
  // no sub heading or column titles.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "\f");
  EXPECT_EQ(lines[1].substr(35, 9), " PROGRAM:");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], " NODE INITIAL CONDITION TABLE IS EMPTY");
  // In the window the same empty table prints no line at all and only gives the message.
  EXPECT_EQ(to_window([] { PRIIC2(3, 1, 24, "F", 6, 0, 0); }), std::vector<std::string>{});
  EXPECT_TRUE(said("NODE INITIAL CONDITION TABLE IS EMPTY"));
}

TEST_F(NodeTablesTest, FaultsEndTheRunUnderTheRoutinesName) {
  three_nodes();
  // Slot 135 expects kind 1, but the record is stored with kind 2; the PRIIC2 call in mode 3 below
  // must stop on it.
  initial(20, 135, 9, 2, {});
  // The calls are plain function pointers, so the lambdas in the table cannot capture anything.
  struct Case {
    void (*call)();
    const char* name;
  };
  const Case cases[] = {
      {[] { PRINDC(2, 1, 24, "F", 6, 0, 0, 0, kNoFrame); }, "PRINDC"},
      {[] { PRINDM(1, 1, 24, "F", 6, 0, 0); }, "PRINDC"},
      {[] { PRIIC2(4, 1, 24, "F", 6, 0, 0); }, "PRINDC"},
      {[] { PRINDB(3, 1, 24, 0, 0); }, "PRINDB"},
      {[] {
         PRTHDG(1);
         PRIIC2(3, 1, 24, "F", 6, 0, 0);
       },
       "PRIIC2"},
  };
  for (const Case& c : cases) {
    // EXPECT_EXIT runs the statement in a child process, so the exit with code 1 does not end the
    // test program. It matches the expected text against stderr, hence the redirection before the
    // call.
    EXPECT_EXIT(
        {
          program_test::output_to_stderr();
          c.call();
        },
        ::testing::ExitedWithCode(1), std::string("SYSTEM ERROR IN ROUTINE: ") + c.name)
        << c.name;
  }
}

}  // namespace
}  // namespace blm
