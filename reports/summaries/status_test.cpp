// Model overview: file names, tolerances, the counts by element type,
// boundary class and load list, and the mass data of mode 2 with the
// combined centroids.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_test_support.h"

namespace blm {
namespace {

using summary_test::Row;

class StatusTest : public summary_test::SummaryTest {
 protected:
  static std::int32_t one_node_element(std::int32_t type, std::int32_t number, std::int32_t n) {
    const std::int32_t nodes[1] = {node_of(n)};
    std::int32_t pointer = NONEPT(), status = 0;
    NEWELB(type, number, 1, nodes, 1, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  static std::string count_line(std::string_view label, std::string_view value) {
    return Row().put(1, label).right(35, 48, value);
  }

  static std::string values(std::string_view label, std::string_view x, std::string_view y,
                            std::string_view z) {
    return Row().put(1, label).right(35, 48, x).right(50, 63, y).right(65, 78, z);
  }
};

TEST_F(StatusTest, CountsOfTheModel) {
  model_lines({});
  for (std::int32_t n = 1; n <= 6; ++n) node(n, static_cast<float>(n), 0, 0);
  element(15, 1, 1, 2);
  element(15, 2, 2, 3);
  element(10, 3, 3, 4);
  one_node_element(18, 4, 5);
  element(45, 5, 5, 6);
  // Node 1 fixed and prescribed; node 2 free in all; node 3 linearly
  // dependent; node 4 super (a stored 100 counts as super); node 5 fixed
  // by a code below -1; node 6 has no boundary record.
  codes(1, {1, 2, 0, 0, 0, 0});
  codes(2, {0, 0, 0, 0, 0, 0});
  codes(3, {3, -1, -1, 0, 0, 0});
  codes(4, {0, 100, 0, 0, 0, 0});
  codes(5, {-2, 0, 0, 0, 0, 0});
  area_section(1, 1.0f);
  area_section(2, 1.0f);
  density_material(7, 1.0f);
  // Load case 1: gravity only; 2: node and element loads.
  gravity(1, {0, 0, -9.81f});
  node_force(2, 1, {1, 0, 0, 0, 0, 0});
  beam_load(2, 1, 2, {0.5f, 0, 1, 0, 0});

  const auto lines = file_body([] { PRISTA(1, 0, 60, "F", 4, 0, 0); });
  const std::vector<std::string> expected = {
      "",
      Row().put(1, "MODEL FILE").put(35, "M.MOD"),
      Row().put(1, "LOG FILE").put(35, "M.JNL"),
      count_line("SUPER ELEMENT TYPE", "1"),
      count_line("COORDINATE-TOLERANCE", "0.1000"),
      count_line("ANGLE-TOLERANCE", "0.0010"),
      count_line("UNIT-VECTOR-TOLERANCE", "0.0010"),
      "",
      count_line("ELEMENTS   TOTAL", "5"),
      count_line("           BEAM             (BEAS)", "2"),
      count_line("           TRUSS            (TESS)", "1"),
      count_line("           SPRING TO GROUND (GSPR)", "1"),
      count_line("           OTHER", "1"),
      "",
      count_line("NODES      TOTAL", "6"),
      count_line("           FIXED", "2"),
      count_line("           PRESCRIBED DISPL.", "1"),
      count_line("           LINEAR DEPENDENT", "1"),
      count_line("           SUPER", "1"),
      "",
      count_line("SECTIONS", "2"),
      count_line("MATERIALS", "1"),
      "",
      count_line("LOAD CASES TOTAL", "2"),
      count_line("           INERTIA", "1"),
      count_line("           NODE", "1"),
      count_line("           ELEMENT", "1"),
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(StatusTest, MassDataAndCombinedCentroids) {
  // Beam (-1, 0, 0)-(1, 0, 0) of mass 12 and truss (0, 0, 0)-(0, 0, 6) of
  // mass 6: M = 18 at (0, 0, 1). Node masses 6 (TX, TY) at (3, 0, 0) and
  // RZ 2 at (0, 3, 0).
  model_lines({});
  node(1, -1, 0, 0);
  node(2, 1, 0, 0);
  node(3, 0, 0, 0);
  node(4, 0, 0, 6);
  node(5, 3, 0, 0);
  node(6, 0, 3, 0);
  give(element(15, 1, 1, 2), area_section(1, 2.0f), density_material(1, 3.0f));
  give(element(10, 2, 3, 4), area_section(2, 0.5f), density_material(2, 2.0f));
  masses(5, {6, 6, 0, 0, 0, 0});
  masses(6, {0, 0, 0, 0, 0, 2});

  const auto lines = file_body([] { PRISTA(2, 0, 60, "F", 4, 0, 0); });
  ASSERT_EQ(lines.size(), 44u);
  const std::vector<std::string> mass_lines(lines.begin() + 27, lines.end());
  const std::vector<std::string> expected = {
      "",
      "CENTROID OF STRUCTURAL ELEMENTS",
      values("                        X  Y  Z", "0.0000", "0.0000", "1.0000"),
      "MASS MOMENT OF INERTIA OF STR.",
      values("EL. ABOUT CENTROID      X  Y  Z", "54.0000", "58.0000", "4.0000"),
      "MASS MOMENT OF INERTIA OF STR.",
      values("EL. ABOUT ORIGIN        X  Y  Z", "72.0000", "76.0000", "4.0000"),
      count_line("MASS OF STRUCTURAL ELEMENTS", "18.0000"),
      count_line("NO. OF ELEMENTS CONTRIBUTING", "2"),
      "",
      values("SUM OF NODE MASSES   TX  TY  TZ", "6.0000", "6.0000", "0.0000"),
      values("                     RX  RY  RZ", "0.0000", "0.0000", "2.0000"),
      count_line("NO. OF NODES CONTRIBUTING", "2"),
      "CENTROID OF STRUCTURAL ELEMENTS",
      // TX and TY: (18 (0, 0, 1) + 6 (3, 0, 0)) / 24; TZ: the element
      // centroid (no TZ node mass).
      values("AND NODE MASS   TX      X  Y  Z", "0.7500", "0.0000", "0.7500"),
      values("AND NODE MASS   TY      X  Y  Z", "0.7500", "0.0000", "0.7500"),
      values("AND NODE MASS   TZ      X  Y  Z", "0.0000", "0.0000", "1.0000"),
  };
  EXPECT_EQ(mass_lines, expected);
}

// A jacket's masses and moments of inertia outgrow the F fields of 14
// columns: they print in E form of the same width. Beam (-1, 0, 0)-(1, 0,
// 0) of area 2 and density 3e9: M = 2 x 2 x 3e9 = 1.2e10 at the origin,
// Iy = Iz = M 2^2 / 12 = 4e9, Ix = 0.
TEST_F(StatusTest, MassesTooLargeForTheirFieldsPrintInEForm) {
  model_lines({});
  node(1, -1, 0, 0);
  node(2, 1, 0, 0);
  give(element(15, 1, 1, 2), area_section(1, 2.0f), density_material(1, 3.0e9f));
  const auto lines = file_body([] { PRISTA(2, 0, 60, "F", 4, 0, 0); });
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(values("EL. ABOUT CENTROID      X  Y  Z", "0.0000", "4.0000000E+09",
                         "4.0000000E+09")));
  EXPECT_TRUE(has(values("EL. ABOUT ORIGIN        X  Y  Z", "0.0000", "4.0000000E+09",
                         "4.0000000E+09")));
  EXPECT_TRUE(has(count_line("MASS OF STRUCTURAL ELEMENTS", "1.2000000E+10")));
  for (const std::string& line : lines) EXPECT_EQ(line.find('*'), std::string::npos) << line;
}

// Far from the origin the mass data keep their digits, and only a value
// that is itself beyond the REAL prints as OVERFLOW. Working:
// - beam 0 to 3E38 along X, area 1, density 2: M = 6E38 (no REAL), its
//   centroid 1.5E38 is one, and so is every combined centroid (no node
//   masses).
// - beam from the origin to (3E38, 0, 7.5), area 1, density 2: again no
//   REAL for M, its centroid (1.5E38, 0, 3.75) is one on every line.
// - beam 0 to L = 2^127 (1.7E38), density 3: M = 3 L (no REAL) at L / 2 =
//   2^126 = 8.5070592E37; node mass TX L at its end: TX centroid (3 L L / 2
//   + L L) / 4 L = 5 L / 8 = 1.0633824E38.
// - bar across X at x = 2^64 = 1.8446744E19 from z = 0 to 1, area 0.5,
//   density 1.5: m = 0.75 at (2^64, 0, 0.5). About its middle m L^2 / 12 =
//   0.0625 across it, 0 along it. About the origin: Ix = 0.0625 + 0.75 x
//   0.5^2 = 0.25, Iy = 0.0625 + 0.75 (2^128 + 0.25) and Iz = 0.75 x 2^128,
//   both 3 x 2^126 = 2.5521178E38 as REALs.
// - node masses TX 3E38 at (1, 0, 0) and (1, 2, 0): their sum 6E38 is no
//   REAL, their centroid (1, 1, 0) is one.
TEST_F(StatusTest, MassDataFarFromTheOrigin) {
  constexpr float kWideX = 18446744073709551616.0f;  // 2^64
  constexpr float kFarX = 170141183460469231731687303715884105728.0f;  // 2^127
  struct Case {
    std::string_view what;
    std::function<void()> model;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"beam to a node at X = 3E38, no node masses",
       [this] {
         node(1, 0, 0, 0);
         node(2, 3e38f, 0, 0);
         give(element(15, 1, 1, 2), area_section(1, 1.0f), density_material(1, 2.0f));
       },
       {values("                        X  Y  Z", "1.5000000E+38", "0.0000", "0.0000"),
        count_line("MASS OF STRUCTURAL ELEMENTS", "OVERFLOW"),
        values("AND NODE MASS   TX      X  Y  Z", "1.5000000E+38", "0.0000", "0.0000"),
        values("AND NODE MASS   TY      X  Y  Z", "1.5000000E+38", "0.0000", "0.0000"),
        values("AND NODE MASS   TZ      X  Y  Z", "1.5000000E+38", "0.0000", "0.0000")}},
      {"beam to a node at (3E38, 0, 7.5), no node masses",
       [this] {
         node(1, 0, 0, 0);
         node(2, 3e38f, 0, 7.5f);
         give(element(15, 1, 1, 2), area_section(1, 1.0f), density_material(1, 2.0f));
       },
       {values("                        X  Y  Z", "1.5000000E+38", "0.0000", "3.7500"),
        count_line("MASS OF STRUCTURAL ELEMENTS", "OVERFLOW"),
        values("AND NODE MASS   TX      X  Y  Z", "1.5000000E+38", "0.0000", "3.7500"),
        values("AND NODE MASS   TY      X  Y  Z", "1.5000000E+38", "0.0000", "3.7500"),
        values("AND NODE MASS   TZ      X  Y  Z", "1.5000000E+38", "0.0000", "3.7500")}},
      {"beam whose mass is no REAL with a node mass at its end",
       [this] {
         node(1, 0, 0, 0);
         node(2, kFarX, 0, 0);
         give(element(15, 1, 1, 2), area_section(1, 1.0f), density_material(1, 3.0f));
         masses(2, {kFarX, 0, 0, 0, 0, 0});
       },
       {values("                        X  Y  Z", "8.5070592E+37", "0.0000", "0.0000"),
        values("AND NODE MASS   TX      X  Y  Z", "1.0633824E+38", "0.0000", "0.0000"),
        values("AND NODE MASS   TY      X  Y  Z", "8.5070592E+37", "0.0000", "0.0000")}},
      {"bar across X at x = 2^64",
       [this] {
         node(1, kWideX, 0, 0);
         node(2, kWideX, 0, 1);
         give(element(15, 1, 1, 2), area_section(1, 0.5f), density_material(1, 1.5f));
       },
       {values("                        X  Y  Z", "1.8446744E+19", "0.0000", "0.5000"),
        values("EL. ABOUT CENTROID      X  Y  Z", "0.0625", "0.0625", "0.0000"),
        values("EL. ABOUT ORIGIN        X  Y  Z", "0.2500", "2.5521178E+38", "2.5521178E+38"),
        count_line("MASS OF STRUCTURAL ELEMENTS", "0.7500"),
        values("AND NODE MASS   TX      X  Y  Z", "1.8446744E+19", "0.0000", "0.5000")}},
      {"node masses whose sum is no REAL",
       [this] {
         node(1, 1, 0, 0);
         node(2, 1, 2, 0);
         masses(1, {3e38f, 0, 0, 0, 0, 0});
         masses(2, {3e38f, 0, 0, 0, 0, 0});
       },
       {values("SUM OF NODE MASSES   TX  TY  TZ", "OVERFLOW", "OVERFLOW", "OVERFLOW"),
        values("AND NODE MASS   TX      X  Y  Z", "1.0000", "1.0000", "0.0000")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_lines({});
    c.model();
    const auto lines = file_body([] { PRISTA(2, 0, 60, "F", 4, 0, 0); });
    std::string printed;
    for (const std::string& line : lines) printed += line + "\n";
    for (const std::string& line : c.lines)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\nnot in\n" << printed;
  }
}

TEST_F(StatusTest, NodeMassesWithoutElementsGiveTheirOwnCentroid) {
  model_lines({});
  node(1, 2, 4, 0);
  node(2, 4, 0, 0);
  masses(1, {1, 0, 0, 0, 0, 0});
  masses(2, {3, 0, 0, 0, 0, 0});
  const auto lines = file_body([] { PRISTA(2, 0, 60, "F", 4, 0, 0); });
  ASSERT_EQ(lines.size(), 44u);
  // (1 (2, 4, 0) + 3 (4, 0, 0)) / 4.
  EXPECT_EQ(lines[41], values("AND NODE MASS   TX      X  Y  Z", "3.5000", "1.0000", "0.0000"));
  EXPECT_EQ(lines[34], count_line("MASS OF STRUCTURAL ELEMENTS", "0.0000"));
}

// Element and node masses that cancel have no combined centroid: the line
// shows the node masses' own, as without elements. Beam m = 2 x 2 x 3 = 12
// about the origin, node mass TX -12 at (3, 1, 2).
TEST_F(StatusTest, CancellingMassesGiveTheNodeMassCentroid) {
  model_lines({});
  node(1, -1, 0, 0);
  node(2, 1, 0, 0);
  node(3, 3, 1, 2);
  give(element(15, 1, 1, 2), area_section(1, 2.0f), density_material(1, 3.0f));
  masses(3, {-12, 0, 0, 0, 0, 0});
  const auto lines = file_body([] { PRISTA(2, 0, 60, "F", 4, 0, 0); });
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[41], values("AND NODE MASS   TX      X  Y  Z", "3.0000", "1.0000", "2.0000"));
}

TEST_F(StatusTest, WindowAsksForRoomBeforeTheOverview) {
  // 26 lines do not fit on a window page of 22: the prompt comes first,
  // and again after 22 lines.
  model_lines({"CONTINUE", "CONTINUE"});
  auto lines = to_window([] { PRISTA(1, 1, 24, "F", 4, 0, 0); });
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[1], std::string(Row().put(1, "MODEL FILE").put(35, "M.MOD")));
  model_lines({"END"});
  lines = to_window([] { PRISTA(1, 1, 24, "F", 4, 0, 0); });
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace blm
