// The neighbour rows are derived from the faces; these tests check them
// against the faces: on element shapes with flat faces, every node of a face
// must get the face's unit normal, and all faces of a type must turn the same
// way (out of or into the element, as the type's numbering has it).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/elemtypes/tables.h"
#include "runtime/maths/element_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/maths/testing_messages.h"

namespace blm {
namespace {

using P = std::array<float, 3>;

struct Row {
  std::array<std::int32_t, 4> nb;
  std::int32_t code;
  std::int32_t status;
};

Row row(std::int32_t type, std::int32_t face, std::int32_t node) {
  Row r{{-1, -1, -1, -1}, -1, -1};
  ELBSNC(type, face, node, r.nb, r.code, r.status);
  return r;
}

TEST(NeighbourRowTest, ExamplesOfTheTables) {
  struct Case {
    std::int32_t type, face, node;
    std::array<std::int32_t, 4> nb;
    std::int32_t code;
  };
  const Case cases[] = {
      {9, 1, 1, {2, 4, 0, 0}, 1},     {6, 1, 1, {4, 2, 6, 3}, 3},     {6, 1, 4, {1, 2, 0, 0}, 2},
      {20, 1, 1, {9, 13, 8, 7}, 3},   {36, 2, 9, {9, 10, 3, 14}, 4},  {163, 1, 21, {8, 20, 9, 12}, 4},
      {101, 1, 21, {8, 20, 9, 12}, 4},
      // GHEX 102 has only the centre of face 2, numbered 21: found although
      // the row of the absent centre of face 1 comes first.
      {102, 2, 21, {11, 10, 16, 4}, 4},
  };
  for (const Case& c : cases) {
    const Row r = row(c.type, c.face, c.node);
    EXPECT_EQ(r.status, 0) << c.type << " node " << c.node;
    EXPECT_EQ(r.nb, c.nb) << c.type << " node " << c.node;
    EXPECT_EQ(r.code, c.code) << c.type << " node " << c.node;
  }
  // Below dimension 2 nothing is returned and the status stays 0; a surface
  // type without rows has no definition; a node off the face neither.
  EXPECT_EQ(row(15, 1, 1).status, 0);
  EXPECT_EQ(row(15, 1, 1).code, -1);
  EXPECT_EQ(row(61, 1, 1).status, 1);
  EXPECT_EQ(row(20, 1, 3).status, 1);
  EXPECT_EQ(row(100, 1, 21).status, 1);
  EXPECT_EQ(row(14, 1, 1).status, -1);
}

TEST(NeighbourRowTest, RowCountsPerType) {
  std::map<std::int32_t, std::size_t> expected = {
      {3, 3},   {6, 6},   {8, 8},   {9, 4},   {20, 36}, {21, 24}, {24, 4},  {25, 3},  {26, 6},
      {27, 6},  {28, 8},  {29, 8},  {30, 27}, {31, 18}, {32, 18}, {33, 12}, {34, 6},  {35, 8},
      {36, 33}, {37, 29}, {38, 25}, {41, 3},  {42, 4},  {43, 6},  {44, 8},  {56, 8},  {57, 16},
      {58, 18}, {71, 42},
  };
  for (std::int32_t index = 1; index <= elemtypes::kGhexIndex; ++index) {
    const std::size_t want = expected.count(index) ? expected[index] : 0;
    EXPECT_EQ(elemtypes::neighbour_rows(index).size(), want) << "index " << index;
  }
}

// Coordinates of every node: the corners given, each midside node halfway
// along its edge line, GHEX face centres at the mean of their face's corners
// and its body centre at the mean of all corners.
std::vector<float> shape(std::int32_t type, const std::map<std::int32_t, P>& corners) {
  std::int32_t nodes = 0, status = 0;
  ELBNNO(type, nodes, status);
  std::vector<float> xyz(static_cast<std::size_t>(3 * nodes), 0.0f);
  std::set<std::int32_t> placed;
  auto put = [&](std::int32_t n, const P& p) {
    for (int i = 0; i < 3; ++i) xyz[static_cast<std::size_t>(3 * (n - 1) + i)] = p[i];
    placed.insert(n);
  };
  auto at = [&](std::int32_t n) {
    return P{xyz[static_cast<std::size_t>(3 * (n - 1))], xyz[static_cast<std::size_t>(3 * (n - 1) + 1)],
             xyz[static_cast<std::size_t>(3 * (n - 1) + 2)]};
  };
  for (const auto& [n, p] : corners) put(n, p);
  std::int32_t edges = 0;
  ELBNED(type, edges, status);
  for (std::int32_t e = 1; e <= edges; ++e) {
    std::array<std::int32_t, 9> l{};
    std::int32_t count = 0;
    ELBSNB(type, e, count, l, status);
    if (count != 3 || l[1] == l[0] || l[1] == l[2] || !corners.count(l[0]) || !corners.count(l[2])) continue;
    const P a = at(l[0]), b = at(l[2]);
    put(l[1], {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
  }
  if (type == 163) {
    P body{};
    for (std::int32_t f = 1; f <= 6; ++f) {
      std::array<std::int32_t, 9> l{};
      std::int32_t count = 0;
      ELBSNA(type, f, count, l, status);
      P c{};
      for (int k = 0; k < 8; k += 2)
        for (int i = 0; i < 3; ++i) c[static_cast<std::size_t>(i)] += at(l[static_cast<std::size_t>(k)])[static_cast<std::size_t>(i)] / 4;
      put(l[8], c);
    }
    for (const auto& [n, p] : corners)
      for (int i = 0; i < 3; ++i) body[static_cast<std::size_t>(i)] += p[static_cast<std::size_t>(i)] / 8;
    put(27, body);
  }
  EXPECT_EQ(placed.size(), static_cast<std::size_t>(nodes)) << "type " << type;
  return xyz;
}

// Unit normal of a face polygon by Newell's method; zero for a face without
// area.
P face_normal(const std::vector<float>& xyz, const std::vector<std::int32_t>& ring) {
  double n[3] = {0, 0, 0};
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const float* a = &xyz[static_cast<std::size_t>(3 * (ring[i] - 1))];
    const float* b = &xyz[static_cast<std::size_t>(3 * (ring[(i + 1) % ring.size()] - 1))];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len < 1e-9) return {0, 0, 0};
  return {static_cast<float>(n[0] / len), static_cast<float>(n[1] / len), static_cast<float>(n[2] / len)};
}

class SurfaceNormalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_messages::start();
    install_element_tables();
  }
  void TearDown() override {
    reset_element_type_seam();
    testing_messages::stop();
  }
};

TEST_F(SurfaceNormalTest, FlatFacesOfEverySolidTurnOneWay) {
  struct Solid {
    std::int32_t type;
    std::map<std::int32_t, P> corners;
    int outwards;  // +1 when the faces turn out of this shape, -1 in
  };
  const std::map<std::int32_t, P> hex = {{1, {0, 0, 0}}, {3, {1, 0, 0}}, {5, {1, 1, 0}}, {7, {0, 1, 0}},
                                         {13, {0, 0, 1}}, {15, {1, 0, 1}}, {17, {1, 1, 1}}, {19, {0, 1, 1}}};
  const Solid solids[] = {
      {20, hex, 1},
      {163, hex, 1},
      {21, {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {1, 1, 0}}, {4, {0, 1, 0}},
            {5, {0, 0, 1}}, {6, {1, 0, 1}}, {7, {1, 1, 1}}, {8, {0, 1, 1}}}, 1},
      {30, {{1, {0, 0, 0}}, {3, {1, 0, 0}}, {5, {0, 1, 0}}, {10, {0, 0, 1}}, {12, {1, 0, 1}}, {14, {0, 1, 1}}}, 1},
      {31, {{1, {0, 0, 0}}, {3, {1, 0, 0}}, {5, {0, 1, 0}}, {10, {0, 0, 1}}}, 1},
      {32, {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {0, 1, 0}}, {4, {0, 0, 1}}, {5, {1, 0, 1}}, {6, {0, 1, 1}}}, 1},
      {33, {{1, {0, 0, 0}}, {2, {1, 0, 0}}, {3, {0, 1, 0}}, {4, {0, 0, 1}}}, -1},
      // A unit square prism cut by the plane z = 2 - x - y, which meets the
      // floor at the collapsed edge's node 9.
      {36, {{6, {0, 0, 0}}, {4, {1, 0, 0}}, {9, {1, 1, 0}}, {1, {0, 1, 0}},
            {17, {0, 0, 2}}, {15, {1, 0, 1}}, {12, {0, 1, 1}}}, -1},
      // A wedge: triangles 1-7-11 at x = 0 and 4-9-14 at x = 1; face 2 is
      // collapsed onto the edge 9-8-7.
      {37, {{1, {0, 0, 0}}, {7, {0, 1, 0}}, {11, {0, 0, 1}}, {4, {1, 0, 0}}, {9, {1, 1, 0}}, {14, {1, 0, 1}}}, -1},
      // A tetrahedron 1-5-9-10 with corner 7 on the edge from 9 to 5; faces 2
      // and 4 are collapsed onto the edges 7-6-5 and 9-8-7.
      {38, {{1, {0, 0, 0}}, {5, {2, 0, 0}}, {9, {0, 2, 0}}, {10, {0, 0, 2}}, {7, {1, 1, 0}}}, 1},
  };
  for (const Solid& s : solids) {
    const std::vector<float> xyz = shape(s.type, s.corners);
    std::int32_t nodes = 0, faces = 0, status = 0;
    ELBNNO(s.type, nodes, status);
    ELBNFA(s.type, faces, status);
    P centre{};
    for (const auto& [n, p] : s.corners)
      for (int i = 0; i < 3; ++i) centre[static_cast<std::size_t>(i)] += p[static_cast<std::size_t>(i)] / static_cast<float>(s.corners.size());
    const std::vector<float> scale(static_cast<std::size_t>(nodes), 1.0f);
    int orientation = 0;
    for (std::int32_t f = 1; f <= faces; ++f) {
      std::array<std::int32_t, 9> l{};
      std::int32_t count = 0;
      ELBSNA(s.type, f, count, l, status);
      std::vector<std::int32_t> ring(l.begin(), l.begin() + (count == 9 ? 8 : count));
      P expected = face_normal(xyz, ring);
      // Outwards: away from the middle of the corners.
      const float* a = &xyz[static_cast<std::size_t>(3 * (ring[0] - 1))];
      const float away = (a[0] - centre[0]) * expected[0] + (a[1] - centre[1]) * expected[1] +
                         (a[2] - centre[2]) * expected[2];
      if (away < 0) expected = {-expected[0], -expected[1], -expected[2]};
      std::vector<float> vn(static_cast<std::size_t>(3 * nodes), 99.0f);
      ELSNRM(s.type, f, xyz.data(), scale.data(), vn.data());
      const float* first = &vn[static_cast<std::size_t>(3 * (l[0] - 1))];
      const float side = first[0] * expected[0] + first[1] * expected[1] + first[2] * expected[2];
      if (side != 0.0f) {
        // Whether a type's faces turn out or in depends on its numbering;
        // they must all turn the same way.
        if (orientation == 0) orientation = side > 0 ? 1 : -1;
        EXPECT_EQ(side > 0 ? 1 : -1, orientation) << "type " << s.type << " face " << f;
      }
      for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t n = l[static_cast<std::size_t>(k)];
        for (int i = 0; i < 3; ++i) {
          EXPECT_NEAR(vn[static_cast<std::size_t>(3 * (n - 1) + i)],
                      static_cast<float>(orientation) * expected[static_cast<std::size_t>(i)], 2e-6f)
              << "type " << s.type << " face " << f << " node " << n << " component " << i;
        }
      }
    }
    EXPECT_EQ(orientation, s.outwards) << "type " << s.type;
  }
  EXPECT_TRUE(testing_messages::lines().empty()) << testing_messages::text();
}

TEST_F(SurfaceNormalTest, FlatSurfaceElementsNumberedCounterClockwiseGetPlusZ) {
  const std::int32_t surfaces[] = {3, 6, 8, 9, 24, 25, 26, 27, 28, 29, 34, 35, 41, 42, 43, 44, 56, 57, 58};
  for (std::int32_t type : surfaces) {
    std::int32_t nodes = 0, status = 0;
    ELBNNO(type, nodes, status);
    std::vector<float> xyz(static_cast<std::size_t>(3 * nodes), 0.0f);
    const std::int32_t sides = type >= 56 ? 2 : 1;
    for (std::int32_t sd = 1; sd <= sides; ++sd) {
      std::array<std::int32_t, 9> l{};
      std::int32_t count = 0;
      ELBNSD(type, sd, count, l, status);
      ASSERT_EQ(status, 0) << type;
      // Corners on a circle, counter-clockwise; midside nodes halfway.
      const bool quadratic = count >= 6;
      const std::int32_t corners = quadratic ? count / 2 : count;
      std::vector<P> c;
      for (std::int32_t k = 0; k < corners; ++k) {
        const double a = 2.0 * 3.14159265358979 * k / corners;
        c.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), static_cast<float>(sd - 1)});
      }
      for (std::int32_t k = 0; k < count; ++k) {
        P p{};
        if (!quadratic || k % 2 == 0) {
          p = c[static_cast<std::size_t>(quadratic ? k / 2 : k)];
        } else {
          const P& a = c[static_cast<std::size_t>(k / 2)];
          const P& b = c[static_cast<std::size_t>((k / 2 + 1) % corners)];
          p = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, a[2]};
        }
        for (int i = 0; i < 3; ++i) xyz[static_cast<std::size_t>(3 * (l[static_cast<std::size_t>(k)] - 1) + i)] = p[static_cast<std::size_t>(i)];
      }
      if (type == 58) {
        // The face centre.
        xyz[static_cast<std::size_t>(3 * (l[0] + 8 - 1) + 2)] = static_cast<float>(sd - 1);
      }
    }
    std::vector<float> scale(static_cast<std::size_t>(nodes));
    for (std::int32_t n = 1; n <= nodes; ++n) scale[static_cast<std::size_t>(n - 1)] = static_cast<float>(n);
    std::vector<float> vn(static_cast<std::size_t>(3 * nodes), 99.0f);
    ELSNRM(type, 1, xyz.data(), scale.data(), vn.data());
    for (std::int32_t n = 1; n <= nodes; ++n) {
      EXPECT_NEAR(vn[static_cast<std::size_t>(3 * (n - 1))], 0.0f, 1e-5f) << type << " node " << n;
      EXPECT_NEAR(vn[static_cast<std::size_t>(3 * (n - 1) + 1)], 0.0f, 1e-5f) << type << " node " << n;
      EXPECT_NEAR(vn[static_cast<std::size_t>(3 * (n - 1) + 2)], static_cast<float>(n), 1e-5f * n) << type << " node " << n;
    }
  }
  EXPECT_TRUE(testing_messages::lines().empty()) << testing_messages::text();
}

TEST_F(SurfaceNormalTest, TrianglesInThePlane) {
  // CSTA counter-clockwise from +z: (0, 0, SCALE) exactly.
  const std::vector<float> csta = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::vector<float> vn(9, 99.0f);
  const std::vector<float> scale = {2.0f, 0.0f, -1.0f};
  ELSNRM(3, 1, csta.data(), scale.data(), vn.data());
  EXPECT_EQ(vn, (std::vector<float>{0, 0, 2, 0, 0, 0, -0.0f, -0.0f, -1}));
  // Nodes 1 and 2 coincide: no tangent plane anywhere, zero normals.
  const std::vector<float> collapsed = {0, 0, 0, 0, 0, 0, 0, 1, 0};
  const std::vector<float> three(3, 1.0f);
  ELSNRM(3, 1, collapsed.data(), three.data(), vn.data());
  EXPECT_EQ(vn, std::vector<float>(9, 0.0f));
  // ILST laid out flat the same way, midside nodes halfway.
  const std::vector<float> ilst = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0};
  std::vector<float> v6(18, 99.0f);
  const std::vector<float> ones(6, 1.0f);
  ELSNRM(6, 1, ilst.data(), ones.data(), v6.data());
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(v6[3 * n], 0.0f);
    EXPECT_EQ(v6[3 * n + 1], 0.0f);
    EXPECT_EQ(v6[3 * n + 2], 1.0f) << "node " << n + 1;
  }
}

TEST_F(SurfaceNormalTest, CurvedSideGivesMidsideNodesTheMeanOfTheirCorners) {
  // ILST with midside node 5 (between corners 2 and 3) lifted: the corner
  // normals tilt apart and node 5 gets their mean, shorter than 1.
  const std::vector<float> ilst = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5f, 0, 0, 0.5f, 0.5f, 0.4f, 0, 0.5f, 0};
  const std::vector<float> ones(6, 1.0f);
  std::vector<float> vn(18, 99.0f);
  ELSNRM(6, 1, ilst.data(), ones.data(), vn.data());
  const float* n2 = &vn[3];
  const float* n3 = &vn[6];
  const float* n5 = &vn[12];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(n5[i], (n2[i] + n3[i]) * 0.5f);
  EXPECT_NEAR(VECLEN(3, n2), 1.0f, 1e-6f);
  EXPECT_NEAR(VECLEN(3, n3), 1.0f, 1e-6f);
  EXPECT_LT(VECLEN(3, n5), 0.999f);
  EXPECT_GT(n2[2], 0.0f);
}

TEST_F(SurfaceNormalTest, StraightCornerGetsAZeroNormalAndHalvesItsMidsideNeighbour) {
  // IQQE with corner 1 midway between corners 4 and 2: its two edges are in
  // line, u x v = 0. Midside node 5 (between 1 and 2) gets half of corner 2's
  // unit normal.
  const std::vector<float> xyz = {0, 0, 0,  1, 0, 0,  1, 1, 0,  -1, 0, 0,
                                  0.5f, 0, 0,  1, 0.5f, 0,  0, 0.5f, 0,  -0.5f, 0, 0};
  const std::vector<float> ones(8, 1.0f);
  std::vector<float> vn(24, 99.0f);
  ELSNRM(8, 1, xyz.data(), ones.data(), vn.data());
  EXPECT_EQ((std::vector<float>(vn.begin(), vn.begin() + 3)), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ((std::vector<float>(vn.begin() + 3, vn.begin() + 6)), (std::vector<float>{0, 0, 1}));
  EXPECT_EQ((std::vector<float>(vn.begin() + 12, vn.begin() + 15)), (std::vector<float>{0, 0, 0.5f}));
}

TEST_F(SurfaceNormalTest, UndefinedTypeIsReportedAndWritesNothing) {
  const std::vector<float> xyz(30, 1.0f), scale(10, 1.0f);
  std::vector<float> vn(30, 99.0f);
  ELSNRM(14, 1, xyz.data(), scale.data(), vn.data());
  EXPECT_EQ(vn, std::vector<float>(30, 99.0f));
  EXPECT_NE(testing_messages::text().find("ELEMENT TYPE     14 IS NOT DEFINED"), std::string::npos);
  testing_messages::lines().clear();
  ELSNRM(20, 7, xyz.data(), scale.data(), vn.data());
  EXPECT_EQ(vn, std::vector<float>(30, 99.0f));
  EXPECT_FALSE(testing_messages::lines().empty());
}

}  // namespace
}  // namespace blm
