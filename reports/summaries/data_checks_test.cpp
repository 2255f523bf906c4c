// Model checks: beams and trusses without material or section, nodes that
// no element uses, and the checks that find nothing.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_test_support.h"

namespace blm {
namespace {

using summary_test::Row;

// Runs the two model checks on small models and compares their complete output, headings included,
// with expected rows built column by column. The wrappers call a check for the window (screen 1)
// or the print file (screen 0) and also verify the values it hands back by reference. Since whole
// outputs are compared, an element or node reported by mistake fails a test just as a missing one
// does.
class DataChecksTest : public summary_test::SummaryTest {
 protected:
  static void beams(std::int32_t screen) {
    std::int32_t mode = 0;
    // Only the last two arguments shape the rows: letter F with 3 decimals gives lengths such as
    // 4.000. The page length, format and count are ignored by PRICKB.
    PRICKB(mode, screen, 24, "F", 2, "F", 3);
    EXPECT_EQ(mode, 2);
  }
  static void nodes(std::int32_t screen) {
    std::int32_t mode = 0, last = 0;
    // Here the letter and decimals format the coordinates, so 1.5 appears as 1.50.
    PRICKN(mode, screen, 24, "F", 2, last);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(last, 4);
  }
  // The six lines above the first row. Column lines are given without trailing blanks, because the
  // captured output is trimmed too.
  std::vector<std::string> heading(std::string_view a, std::string_view b, std::string_view c) const {
    return {"", superelement_row(), "", std::string(a), std::string(b), std::string(c)};
  }
};

TEST_F(DataChecksTest, BeamsAndTrussesWithoutProperties) {
  model_lines({});
  node(1, 0, 0, 0);
  node(2, 4, 0, 0);
  // Places node 3 at a distance of 3 from node 2, so beam 11 is 3.000 long, while truss 10 between
  // nodes 1 and 2 is 4.000.
  node(3, 4, 3, 0);
  // Truss 10 with a material, no section; beam 11 (non-structural) with a
  // section, no material; beam 12 complete; spring 13 with nothing.
  give(element(10, 10, 1, 2), NONEPT(), density_material(7, 1.0f));
  const std::int32_t beam = element(15, 11, 2, 3);
  // Datum 211 set to 1 on a type 15 element writes /N from column 19, over the last character of
  // the four-character type name: BEA/N.
  PELIDT(beam, 211, 1);
  // Section kind 6 is the sixth short name, BOX.
  give(beam, area_section(4, 1.0f, 6), NONEPT());
  give(element(15, 12, 1, 3), area_section(5, 1.0f), density_material(8, 1.0f));
  // Type 18 is neither 15 nor 10, so the check passes over it although it has no properties.
  element(18, 13, 1, 3);
  const auto lines = to_window([] { beams(1); });
  std::vector<std::string> expected =
      heading("EXT.    INT.   EL.    MAT.   SECT.  SECT.          ELEMENT LENGTH",
              "EL.     EL.    TYPE   NO.    NO.    TYPE           FLEXIBLE PART  NODE 1 NODE 2",
              "------- ------ ------ ------ ------ ------ ------- -------------- ------ ------");
  expected.push_back(Row().right(1, 7, "10").right(9, 14, "1").put(16, "TESS").right(22, 28, "7")
                         .right(52, 65, "4.000").right(67, 72, "1").right(74, 79, "2"));
  expected.push_back(Row().right(1, 7, "11").right(9, 14, "2").put(16, "BEA/N").right(29, 35, "4")
                         .put(37, "BOX").right(52, 65, "3.000").right(67, 72, "2").right(74, 79, "3"));
  EXPECT_EQ(lines, expected);
}

TEST_F(DataChecksTest, NodesWithoutElements) {
  model_lines({});
  node(1, 0, 0, 0);
  node(2, 4, 0, 0);
  node(3, 1.5f, -2, 0.25f);
  node(4, 9, 9, 9);
  // Uses nodes 1 and 2, leaving 3 and 4 with an element count of zero.
  element(15, 1, 1, 2);
  // The code 1 is above zero and sets the X; each -1 takes one from the 6 free, giving 4.
  codes(3, {1, -1, -1, 0, 0, 0});
  const auto lines = to_window([] { nodes(1); });
  std::vector<std::string> expected =
      heading("EXT.    INT.                C O O R D I N A T E S            BOU",
              "NO.     NO.            X              Y              Z       CON ND",
              "------- ------- -------------- -------------- -------------- --- --");
  expected.push_back(Row().right(1, 7, "3").right(9, 15, "3").right(18, 30, "1.50")
                         .right(32, 45, "-2.00").right(47, 60, "0.25").put(63, "X").right(66, 67, "4"));
  // Without a boundary there is no X and the count stays 6.
  expected.push_back(Row().right(1, 7, "4").right(9, 15, "4").right(18, 30, "9.00")
                         .right(32, 45, "9.00").right(47, 60, "9.00").right(66, 67, "6"));
  EXPECT_EQ(lines, expected);
}

// A clean check says so in the print window, and where its pages go to the
// print file (a run without a print window), on a page there under the
// check's heading; the message log has it either way.
TEST_F(DataChecksTest, NothingToReport) {
  model_lines({});
  node(1, 0, 0, 0);
  node(2, 4, 0, 0);
  give(element(15, 1, 1, 2), area_section(1, 1.0f), density_material(1, 1.0f));
  // The heading is only written with the first finding, so a window check without findings leaves
  // the window empty.
  EXPECT_TRUE(to_window([] { beams(1); }).empty());
  EXPECT_TRUE(to_window([] { nodes(1); }).empty());
  // One message per check; the count runs on through the test, hence 3 and 4 further down.
  EXPECT_EQ(times_said("Nothing to report"), 2);

  std::vector<std::string> expected =
      heading("EXT.    INT.   EL.    MAT.   SECT.  SECT.          ELEMENT LENGTH",
              "EL.     EL.    TYPE   NO.    NO.    TYPE           FLEXIBLE PART  NODE 1 NODE 2",
              "------- ------ ------ ------ ------ ------ ------- -------------- ------ ------");
  expected.emplace_back("Nothing to report");
  // With screen 0 the table is started even without findings, so the heading precedes the single
  // line.
  EXPECT_EQ(file_body([] { beams(0); }), expected);
  EXPECT_EQ(times_said("Nothing to report"), 3);
  expected = heading("EXT.    INT.                C O O R D I N A T E S            BOU",
                     "NO.     NO.            X              Y              Z       CON ND",
                     "------- ------- -------------- -------------- -------------- --- --");
  expected.emplace_back("Nothing to report");
  EXPECT_EQ(file_body([] { nodes(0); }), expected);
  EXPECT_EQ(times_said("Nothing to report"), 4);
}

}  // namespace
}  // namespace blm
