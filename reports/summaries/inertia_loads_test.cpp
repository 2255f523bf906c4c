// Inertia loads table: the gravity, rotation and complex inertia blocks,
// the load-kind and load-case selections, unknown kinds and the empty table.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_test_support.h"

namespace blm {
namespace {

using summary_test::Row;

class InertiaLoadsTest : public summary_test::SummaryTest {
 protected:
  // Builds an expected line with the values right-aligned in the three fields and the tag from
  // column 74. An empty string stands for a blank field, which is how zeros appear when they are
  // not printed.
  static std::string values(std::string_view label, std::string_view x, std::string_view y,
                            std::string_view z, std::string_view tag = "") {
    return Row().put(1, label).right(28, 41, x).right(43, 56, y).right(58, 71, z).put(74, tag);
  }
  static std::string case_line(std::string_view number) {
    return Row().put(1, "L O A D C A S E          :").right(58, 71, number);
  }
};

TEST_F(InertiaLoadsTest, GravityAndRotationBlocks) {
  model_lines({});
  gravity(3, {0, 0, -9.81f});
  // The last argument is the subtype, which selects the projected-length text.
  gravity(5, {1, 0, 0}, 1);
  // Rotation about the Z axis through (1, 0, 0) at 0.5 rad/s; stored with
  // seven values, so no angular acceleration.
  load(5, 1, NONEPT(), 4, {0, 0}, {1, 0, 0, 1, 0, 4, 0.5f});
  const auto lines = to_window([] { PRILGR(1, 1, 24, "F", 4, 0, 0, 0, 0); });
  // Load case 5 holds two loads, and its case line is repeated because each load has its own
  // block.
  const std::vector<std::string> expected = {
      "",
      case_line("3"),
      Row().put(1, "CONTRIBUTION             :").put(28, "FROM FLEXIBLE PART OF ELEMENT ONLY"),
      values("GRAVITY         TX TY TZ :", "", "", "-9.8100"),
      "",
      case_line("5"),
      Row().put(1, "CONTRIBUTION             :").put(28, "FROM PROJECTED LENGTH OF ELEMENT"),
      values("GRAVITY         TX TY TZ :", "1.0000", "", ""),
      "",
      case_line("5"),
      "ROTATION-OF-STRUCTURE    :",
      values("  AXIS POS. P1  X1 Y1 Z1 :", "1.0000", "", ""),
      values("  AXIS POS. P2  X2 Y2 Z2 :", "1.0000", "", "4.0000"),
      values("  AXIS DIR.     DX DY DZ :", "", "", "1.0000"),
      values("  ANGULAR VELOCITY (RAD) :", "", "", "0.5000"),
      "  ANGULAR ACCEL.   (RAD) :",
  };
  EXPECT_EQ(lines, expected);
}

// With P1 equal to P2 the direction is the zero vector, which must come out as zeros. Printing
// zeros is switched on so that the fields show 0.00 instead of blanks.
TEST_F(InertiaLoadsTest, CoincidentAxisPointsAndZerosPrinted) {
  model_lines({});
  load(1, 1, NONEPT(), 4, {0, 0}, {2, 2, 2, 2, 2, 2, 1, 0});
  const auto lines = to_window([] { PRILGR(1, 1, 24, "F", 2, 1, 4, 0, 0); });
  ASSERT_EQ(lines.size(), 8u);
  // Index 5 follows the blank line, the case line, the title and the two axis points.
  EXPECT_EQ(lines[5], values("  AXIS DIR.     DX DY DZ :", "0.00", "0.00", "0.00"));
  EXPECT_EQ(lines[7], values("  ANGULAR ACCEL.   (RAD) :", "", "", "0.00"));
}

// Form 2 stores the amplitudes in values 3 to 8 and their phases in 9 to 14, so force 10 pairs
// with 90 degrees and moment 5 with 45. The last two values are not printed.
TEST_F(InertiaLoadsTest, ComplexInertiaWithAmplitudesAndPhases) {
  model_lines({});
  load(2, 1, NONEPT(), 5, {2, 0},
       {0, 0, 1, 10, 0, 0, 0, 0, 5, 90, 0, 0, 0, 0, 45, 0, 0});
  const auto lines = to_window([] { PRILGR(1, 1, 24, "F", 1, 0, 0, 0, 0); });
  const std::vector<std::string> expected = {
      "",
      case_line("2"),
      "COMPLEX INERTIA          :",
      values("CENTER OF ROTATION       :", "", "", "1.0"),
      values("FORCE           TX TY TZ :", "10.0", "", "", "AMPL."),
      values("MOMENT          RX RY RZ :", "", "", "5.0", "AMPL."),
      values("                TX TY TZ :", "90.0", "", "", "PH-DEG"),
      values("                RX RY RZ :", "", "", "45.0", "PH-DEG"),
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(InertiaLoadsTest, SelectionsAndUnknownKinds) {
  model_lines({});
  gravity(1, {0, 0, -1});
  gravity(2, {0, 0, -2});
  load(2, 1, NONEPT(), 4, {0, 0}, {0, 0, 0, 0, 0, 1, 1, 0});
  // A rigid-body acceleration as READ stores it: reported, not printed.
  load(3, 1, NONEPT(), 2, {0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Kind 4 only: the rotation of load case 2.
  auto lines = to_window([] { PRILGR(1, 1, 24, "F", 4, 0, 4, 0, 0); });
  // One rotation block has eight lines; the gravity loads and the kind 2 load are filtered out.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "ROTATION-OF-STRUCTURE    :");
  // Marked load cases only.
  mark(1, 0);
  mark(2, 1);
  mark(3, 0);
  lines = to_window([] { PRILGR(1, 1, 24, "F", 4, 0, 0, 1, 1); });
  // Flag 1 with value 1 picks load case 2 alone: four gravity lines plus eight rotation lines.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[1], case_line("2"));
  // The second block starts at index 4, after the gravity block, so its case line is at 5.
  EXPECT_EQ(lines[5], case_line("2"));
  // This has to be checked before the next run, which selects load case 3 and brings up the
  // message.
  EXPECT_FALSE(said("UNKNOWN LOAD KIND / TYPE"));
  lines = to_window([] { PRILGR(1, 1, 24, "F", 4, 0, 0, 1, 0); });
  // Value 0 picks load cases 1 and 3. The four lines are the gravity block of case 1, as the kind
  // 2 load of case 3 adds none.
  EXPECT_EQ(lines.size(), 4u);
  EXPECT_TRUE(said("UNKNOWN LOAD KIND / TYPE"));
}

TEST_F(InertiaLoadsTest, EmptyTable) {
  model_lines({});
  node(1, 0, 0, 0);
  // A node force gives the model a load case without inertia loads, so the table is empty although
  // a load case exists.
  node_force(1, 1, {1, 0, 0});
  EXPECT_TRUE(to_window([] { PRILGR(1, 1, 24, "F", 4, 0, 0, 0, 0); }).empty());
  EXPECT_TRUE(said("NO INERTIA LOADS TO BE PRINTED"));
  // With screen 0 the output goes to the print file, which must not receive a heading either.
  EXPECT_TRUE(to_print_file([] { PRILGR(1, 0, 60, "F", 4, 0, 0, 0, 0); }).empty());
}

}  // namespace
}  // namespace blm
