// Element masses and inertia: a hand-worked frame, the bar about its
// middle, the elements that do not contribute, the selection, the inertia
// forces of a gravity load and the ELEMENT MASS table.
#include <array>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reports/summaries/summaries.h"
#include "reports/summaries/summary_test_support.h"

namespace blm {
namespace {

using summary_test::Row;

struct Masses {
  std::int32_t count = 0, node_count = 0;
  std::array<float, 3> centroid{}, inertia{};
  float mass = 0.0f;
  std::array<float, 6> node_sums{};
  std::array<float, 18> node_centroids{};
};

Masses masses_of(std::int32_t digit = 0, std::int32_t mark = 0) {
  Masses m;
  ELMMAS(0, m.count, m.centroid, m.mass, m.node_count, m.node_sums, m.node_centroids, m.inertia,
         digit, mark);
  return m;
}

class MassesTest : public summary_test::SummaryTest {
 protected:
  // Beam 1 from (-1, 0, 0) to (1, 0, 0), area 2, density 3: m = 12 at the
  // origin. Truss 2 from (0, 0, 0) to (0, 0, 6), area 0.5, density 2: m = 6
  // at (0, 0, 3). Together M = 18 with the centroid (0, 0, 1).
  void frame(std::vector<std::string> lines = {}) {
    model_lines(std::move(lines));
    node(1, -1, 0, 0);
    node(2, 1, 0, 0);
    node(3, 0, 0, 0);
    node(4, 0, 0, 6);
    give(element(15, 1, 1, 2), area_section(1, 2.0f), density_material(1, 3.0f));
    give(element(10, 2, 3, 4), area_section(2, 0.5f), density_material(2, 2.0f));
  }
};

TEST_F(MassesTest, BarAboutItsMiddle) {
  // m = 2 x 2 x 3 = 12; about the axes through its middle normal to it
  // m L^2 / 12 = 12 x 4 / 12 = 4, about its own axis nothing.
  model_lines({});
  node(1, -1, 0, 0);
  node(2, 1, 0, 0);
  give(element(15, 1, 1, 2), area_section(1, 2.0f), density_material(1, 3.0f));
  const Masses m = masses_of();
  EXPECT_EQ(m.count, 1);
  EXPECT_FLOAT_EQ(m.mass, 12.0f);
  EXPECT_FLOAT_EQ(m.inertia[0], 0.0f);
  EXPECT_FLOAT_EQ(m.inertia[1], 4.0f);
  EXPECT_FLOAT_EQ(m.inertia[2], 4.0f);
}

TEST_F(MassesTest, FrameMassCentroidAndInertia) {
  frame();
  // Node masses: 6 in TX, TY, TZ at (3, 0, 0); only RX = 1 at (0, 3, 0).
  node(5, 3, 0, 0);
  node(6, 0, 3, 0);
  masses(5, {6, 6, 6, 0, 0, 0});
  masses(6, {0, 0, 0, 1, 0, 0});
  const Masses m = masses_of();
  EXPECT_EQ(m.count, 2);
  EXPECT_FLOAT_EQ(m.mass, 18.0f);
  EXPECT_FLOAT_EQ(m.centroid[0], 0.0f);
  EXPECT_FLOAT_EQ(m.centroid[1], 0.0f);
  EXPECT_FLOAT_EQ(m.centroid[2], 1.0f);
  // About the origin: beam 0, 4, 4; truss (6/3)(0 + 36 + 0) = 72 about X
  // and Y. About the centroid: 72 - 18 x 1 = 54, 76 - 18 = 58, 4.
  EXPECT_FLOAT_EQ(m.inertia[0], 54.0f);
  EXPECT_FLOAT_EQ(m.inertia[1], 58.0f);
  EXPECT_FLOAT_EQ(m.inertia[2], 4.0f);
  EXPECT_EQ(m.node_count, 2);
  EXPECT_EQ(m.node_sums, (std::array<float, 6>{6, 6, 6, 1, 0, 0}));
  // Centroids per component, all X first, then Y, then Z.
  EXPECT_FLOAT_EQ(m.node_centroids[0], 3.0f);   // TX: X
  EXPECT_FLOAT_EQ(m.node_centroids[6], 0.0f);   // TX: Y
  EXPECT_FLOAT_EQ(m.node_centroids[3], 0.0f);   // RX: X
  EXPECT_FLOAT_EQ(m.node_centroids[9], 3.0f);   // RX: Y
  EXPECT_FLOAT_EQ(m.node_centroids[4], 0.0f);   // RY: no mass
}

// A beam along X from the origin: its mass is a number when it fits the
// 32-bit real, whatever its length's square or the product area x length
// on the way; the centroid lies at half the length.
TEST_F(MassesTest, MassesAtTheEdgesOfTheFloat) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string_view what;
    float length, area, rho;
    float mass;
  };
  const Case cases[] = {
      // 1E30 x 1E10 = 1E40 is no float; times 1E-5 it is 1E35.
      {"area x length beyond the float", 1e10f, 1e30f, 1e-5f, 1e35f},
      // 1.9E19 squared is 3.61E38; 2 x 1.9E19 x 3 = 1.14E20.
      {"length whose square is beyond the float", 1.9e19f, 2.0f, 3.0f, 1.14e20f},
      {"mass beyond the float", 1e10f, 1e30f, 1.0f, kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_lines({});
    node(1, 0, 0, 0);
    node(2, c.length, 0, 0);
    give(element(15, 1, 1, 2), area_section(1, c.area), density_material(1, c.rho));
    const Masses m = masses_of();
    EXPECT_EQ(m.count, 1);
    EXPECT_FLOAT_EQ(m.mass, c.mass);
    EXPECT_FLOAT_EQ(m.centroid[0], c.length / 2);
  }
}

// Far from the origin the inertia about the centroid is that of the bars
// about it, not the difference of two moments about the origin near 1E38.
// Bars of length 1 along z in the plane x = X unless said otherwise:
// - at 2^64, two bars at y = 0 and y = 2, area 0.5, density 1.5 (m = 0.75
//   each): centroid (2^64, 1, 0.5); each 0.75 / 12 = 0.0625 about its
//   middle across it. Ix = 2 (0.0625 + 0.75 x 1^2) = 1.625, Iy = 2 x
//   0.0625 = 0.125, Iz = 2 x 0.75 x 1^2 = 1.5.
// - at 2^64, one bar from (y, z) = (0, 0) to (3, 4): L = 5, m = 3.75, half
//   span (0, 1.5, 2): Ix = m (1.5^2 + 2^2) / 3 = 7.8125 (m L^2 / 12), Iy =
//   m 2^2 / 3 = 5, Iz = m 1.5^2 / 3 = 2.8125.
// - at 1E19, a bar of mass 1 at y = 0 and one of mass b = 1E-9 at y = 2,
//   density 1: the centroid's x is the plane's, whatever the sum of
//   m x makes of the digits; y = 2 b / (1 + b), about 2b. Ix = (1 + b) / 12
//   + 4 b / (1 + b), about 1/12 as a REAL, Iy = (1 + b) / 12, Iz = 4 b /
//   (1 + b), about 4b.
// - at 2E19, one bar of 0.9 kg from z = 0 to 1 (area 0.9, density 1):
//   centroid (2E19, 0, 0.5); across it m L^2 / 12 = 0.9 / 12 = 0.075,
//   along it 0.
TEST_F(MassesTest, InertiaFarFromTheOriginAboutTheCentroid) {
  constexpr float kX = 18446744073709551616.0f;  // 2^64
  constexpr float kB = 1e-9f;
  struct Bar {
    float y1, z1, y2, z2, area;
  };
  struct Case {
    std::string_view what;
    float x, density;
    std::vector<Bar> bars;
    std::array<float, 3> centroid_yz_mass;
    std::array<float, 3> inertia;
  };
  const Case cases[] = {
      {"two bars across X", kX, 1.5f, {{0, 0, 0, 1, 0.5f}, {2, 0, 2, 1, 0.5f}}, {1.0f, 0.5f, 1.5f},
       {1.625f, 0.125f, 1.5f}},
      {"an oblique bar", kX, 1.5f, {{0, 0, 3, 4, 0.5f}}, {1.5f, 2.0f, 3.75f}, {7.8125f, 5.0f, 2.8125f}},
      {"a heavy and a near massless bar", 1e19f, 1.0f, {{0, 0, 0, 1, 1.0f}, {2, 0, 2, 1, kB}},
       {2 * kB, 0.5f, 1.0f}, {1.0f / 12, 1.0f / 12, 4 * kB}},
      {"a 0.9 kg bar 1 m long at X = 2E19", 2e19f, 1.0f, {{0, 0, 0, 1, 0.9f}}, {0.0f, 0.5f, 0.9f},
       {0.075f, 0.075f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_lines({});
    const std::int32_t material = density_material(1, c.density);
    std::int32_t n = 0;
    for (const Bar& b : c.bars) {
      node(n + 1, c.x, b.y1, b.z1);
      node(n + 2, c.x, b.y2, b.z2);
      const std::int32_t number = n / 2 + 1;
      give(element(15, number, n + 1, n + 2), area_section(number, b.area), material);
      n += 2;
    }
    const Masses m = masses_of();
    EXPECT_FLOAT_EQ(m.centroid[0], c.x);
    EXPECT_FLOAT_EQ(m.centroid[1], c.centroid_yz_mass[0]);
    EXPECT_FLOAT_EQ(m.centroid[2], c.centroid_yz_mass[1]);
    EXPECT_FLOAT_EQ(m.mass, c.centroid_yz_mass[2]);
    EXPECT_FLOAT_EQ(m.inertia[0], c.inertia[0]);
    EXPECT_FLOAT_EQ(m.inertia[1], c.inertia[1]);
    EXPECT_FLOAT_EQ(m.inertia[2], c.inertia[2]);
  }
}

TEST_F(MassesTest, ElementsThatDoNotContribute) {
  struct Case {
    std::string_view what;
    std::int32_t type;
    std::int32_t section_kind;
    float area;
    std::int32_t material_kind;
    float rho;
    bool same_nodes;
  };
  const Case cases[] = {
      {"thickness section", 15, 8, 2.0f, 1, 3.0f, false},
      {"zero area", 15, 2, 0.0f, 1, 3.0f, false},
      {"material of another kind", 15, 2, 2.0f, 7, 3.0f, false},
      {"zero density", 10, 2, 2.0f, 1, 0.0f, false},
      {"spring to ground", 18, 2, 2.0f, 1, 3.0f, false},
      {"pile", 45, 2, 2.0f, 1, 3.0f, false},
      {"zero length", 15, 2, 2.0f, 1, 3.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_lines({});
    node(1, 0, 0, 0);
    node(2, 2, 0, 0);
    const std::int32_t e = element(c.type, 1, 1, c.same_nodes ? 1 : 2);
    give(e, area_section(1, c.area, c.section_kind), density_material(1, c.rho, c.material_kind));
    const Masses m = masses_of();
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.mass, 0.0f);
    EXPECT_EQ(m.centroid, (std::array<float, 3>{}));
    EXPECT_EQ(m.inertia, (std::array<float, 3>{}));
  }
  // Nor an element without section or material.
  model_lines({});
  node(1, 0, 0, 0);
  node(2, 2, 0, 0);
  give(element(15, 1, 1, 2), area_section(1, 2.0f), NONEPT());
  EXPECT_EQ(masses_of().count, 0);
}

TEST_F(MassesTest, SelectionTakesOnlyMarkedElementsButAllNodeMasses) {
  frame();
  masses(4, {1, 1, 1, 0, 0, 0});
  PELTG(element_of(2), 1, 1);
  const Masses m = masses_of(1, 1);
  EXPECT_EQ(m.count, 1);
  EXPECT_FLOAT_EQ(m.mass, 6.0f);
  EXPECT_FLOAT_EQ(m.centroid[2], 3.0f);
  EXPECT_FLOAT_EQ(m.node_sums[0], 1.0f);
  // Truss (0, 0, 0)-(0, 0, 6) about the X axis through (0, 0, 3):
  // 6 x 36 / 12 = 18.
  EXPECT_FLOAT_EQ(m.inertia[0], 18.0f);
}

TEST_F(MassesTest, InertiaForcesOfAnAcceleration) {
  frame();
  node(5, 3, 0, 0);
  node(6, 0, 3, 0);
  masses(5, {6, 6, 6, 0, 0, 0});
  masses(6, {0, 0, 0, 1, 0, 0});
  std::array<float, 3> fp{}, fn{}, mp{}, mn{};
  INRSUM(0, std::array<float, 3>{10, 0, -10}, fp, fn, mp, mn);
  // Beam: (120, 0, -120) at the origin; truss (60, 0, -60) at (0, 0, 3),
  // moment (0, 180, 0); node 5 (60, 0, -60) at (3, 0, 0), moment
  // (0, 180, 0); node 6 has no translational mass.
  EXPECT_EQ(fp, (std::array<float, 3>{240, 0, 0}));
  EXPECT_EQ(fn, (std::array<float, 3>{0, 0, -240}));
  EXPECT_EQ(mp, (std::array<float, 3>{0, 360, 0}));
  EXPECT_EQ(mn, (std::array<float, 3>{0, 0, 0}));
}

TEST_F(MassesTest, ElementMassTable) {
  frame();
  const auto lines = to_window([] { PRIEMA(2, 1, 24, "F", 4, 0, 0); });
  const auto values = [](std::string_view label, std::string_view x, std::string_view y,
                         std::string_view z) {
    return std::string(Row().put(1, label).right(35, 48, x).right(50, 63, y).right(65, 78, z));
  };
  const std::vector<std::string> expected = {
      "",
      "CENTROID OF STRUCTURAL ELEMENTS",
      values("                        X  Y  Z", "0.0000", "0.0000", "1.0000"),
      "MASS MOMENT OF INERTIA OF STR.",
      values("EL. ABOUT CENTROID      X  Y  Z", "54.0000", "58.0000", "4.0000"),
      "MASS MOMENT OF INERTIA OF STR.",
      values("EL. ABOUT ORIGIN        X  Y  Z", "72.0000", "76.0000", "4.0000"),
      Row().put(1, "MASS OF STRUCTURAL ELEMENTS").right(35, 48, "18.0000"),
      Row().put(1, "NO. OF ELEMENTS CONTRIBUTING").right(35, 48, "2"),
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(MassesTest, ElementMassTableOnThePrintFile) {
  model_lines({});
  const auto lines = to_print_file([] { PRIEMA(2, 0, 60, "F", 4, 0, 0); });
  // Page start with the main heading, the sub heading, a blank line and the
  // eight lines; with no element everything is 0.
  ASSERT_EQ(lines.size(), 5u + 9u);
  EXPECT_EQ(lines[3].substr(35), " ELEMENT MASS");
  EXPECT_EQ(lines[4].substr(35, 13), " ============");
  EXPECT_EQ(lines[13], " " + std::string(Row().put(1, "NO. OF ELEMENTS CONTRIBUTING").right(35, 48, "0")));
  EXPECT_EQ(lines[7], " " + std::string(Row().put(1, "                        X  Y  Z")
                                              .right(35, 48, "0.0000").right(50, 63, "0.0000")
                                              .right(65, 78, "0.0000")));
}

}  // namespace
}  // namespace blm
