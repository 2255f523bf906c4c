// Surface normals on made-up element types served through the element-type
// seam; the real tables are tested with the element-type library.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/maths/element_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/maths/testing_messages.h"

namespace blm {
namespace {

// Type 900: a solid whose side 1 is a flat 2 x 2 square in z = 0 with nine
// nodes, numbered counter-clockwise from the corner at the origin (1, 3, 5, 7
// corners, 2, 4, 6, 8 midside, 9 centre). Each node uses another scheme
// code; node 5 is listed twice; node 8 has no row.
// Type 901: a three-node surface element.
constexpr std::int32_t kSolid = 900;
constexpr std::int32_t kSurface = 901;

// One answer of the fake neighbour table; slots of nb that a scheme code does not use are 0.
struct Row {
  std::int32_t type, node, code;
  std::array<std::int32_t, 4> nb;
};
// The neighbours are ordered so that u x v points to +z on the square. For node 9, u = X2 - X6 =
// (0, -2, 0) and v = X4 - X8 = (2, 0, 0), giving z = 4. At node 1 both quadratic tangents come out
// reversed, (-1, 0, 0) and (0, -1, 0), and the two signs cancel.
constexpr Row kRows[] = {
    {kSolid, 1, 3, {2, 3, 8, 7}}, {kSolid, 2, 2, {1, 3, 0, 0}}, {kSolid, 3, 1, {5, 1, 0, 0}},
    {kSolid, 4, 2, {3, 5, 0, 0}}, {kSolid, 5, 5, {5, 6, 4, 3}}, {kSolid, 6, 2, {5, 7, 0, 0}},
    {kSolid, 7, 6, {8, 1, 6, 5}}, {kSolid, 9, 4, {2, 6, 4, 8}},
    {kSurface, 1, 1, {2, 3, 0, 0}}, {kSurface, 2, 1, {3, 1, 0, 0}}, {kSurface, 3, 1, {1, 2, 0, 0}},
};

// The dimension picks the path in ELSNRM: 3 asks for the nodes of a side, 2 takes the nodes of the
// whole element.
void fake_dim(std::int32_t type, std::int32_t& dim, std::int32_t& status) {
  status = 0;
  if (type == kSolid) dim = 3;
  else if (type == kSurface) dim = 2;
  else status = -1;
}

void fake_nodes(std::int32_t type, std::int32_t& nodes, std::int32_t& status) {
  status = 0;
  nodes = type == kSolid ? 9 : 3;
}

// Refusal is the default; only side 1 of the solid gets past it. The ten entries hold nine
// distinct nodes, as 5 occurs twice.
void fake_face(std::int32_t type, std::int32_t face, std::int32_t& count,
               std::span<std::int32_t> nodes, std::int32_t& status) {
  static constexpr std::int32_t kSide[] = {1, 2, 3, 4, 5, 5, 6, 7, 8, 9};
  count = 0;
  status = -3;
  if (type != kSolid || face != 1) return;
  status = 0;
  for (std::int32_t n : kSide) nodes[count++] = n;
}

// The side number is ignored. A node without a row returns status 1 with nb and code untouched,
// which ELSNRM treats as an unknown node.
void fake_neighbours(std::int32_t type, std::int32_t, std::int32_t node,
                     std::span<std::int32_t, 4> nb, std::int32_t& code, std::int32_t& status) {
  for (const Row& r : kRows) {
    if (r.type == type && r.node == node) {
      std::copy(r.nb.begin(), r.nb.end(), nb.begin());
      code = r.code;
      status = 0;
      return;
    }
  }
  status = 1;
}

// Installs the fakes and the message recorder before each test and takes both out afterwards, so
// neither leaks into tests that expect no tables.
class SurfaceNormalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_messages::start();
    ElementTypeSeam hooks;
    hooks.ELBDIM = fake_dim;
    hooks.ELBNNO = fake_nodes;
    hooks.ELBSNA = fake_face;
    hooks.ELBSNC = fake_neighbours;
    install_element_type_seam(hooks);
  }
  void TearDown() override {
    reset_element_type_seam();
    testing_messages::stop();
  }
};

// Node numbers start at 1, so node 2 is read from elements 3 to 5.
std::array<float, 3> at(const std::vector<float>& v, int node) {
  return {v[3 * (node - 1)], v[3 * (node - 1) + 1], v[3 * (node - 1) + 2]};
}

TEST_F(SurfaceNormalsTest, EverySchemeCodeOnAFlatSquare) {
  const std::vector<float> xyz = {0, 0, 0, 1, 0, 0, 2, 0, 0, 2, 1, 0, 2, 2,
                                  0, 1, 2, 0, 0, 2, 0, 0, 1, 0, 1, 1, 0};
  // Each factor equals its node number, so the expected normal of node n is (0, 0, n); scaling
  // node 5 twice would give 25.
  const std::vector<float> scale = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<float> vn(27, 99.0f);
  ELSNRM(kSolid, 1, xyz.data(), scale.data(), vn.data());
  for (int node : {1, 2, 3, 4, 5, 6, 7, 9}) {
    using A = std::array<float, 3>;
    // Node 5 appears twice in the side's list but is scaled once.
    EXPECT_EQ(at(vn, node), (A{0, 0, static_cast<float>(node)})) << "node " << node;
  }
  // Without a row, node 8 gets a zero vector. Nodes 1, 7 and 9 still come out right because they
  // use only its coordinates, not its normal.
  EXPECT_EQ(at(vn, 8), (std::array<float, 3>{0, 0, 0}));
  EXPECT_NE(testing_messages::text().find("ELSNRM: NO SURFACE DEFINITION FOR NODE"), std::string::npos);
}

TEST_F(SurfaceNormalsTest, SurfaceElementUsesAllItsNodes) {
  // Counter-clockwise seen from -z: the normal points down.
  const std::vector<float> xyz = {0, 0, 5, 0, 3, 5, 4, 0, 5};
  // Negative and zero factors are applied as they are: the unit normal (0, 0, -1) becomes (0, 0,
  // 2) at node 2 and vanishes at node 3.
  const std::vector<float> scale = {1, -2, 0};
  std::vector<float> vn(9, 99.0f);
  ELSNRM(kSurface, 1, xyz.data(), scale.data(), vn.data());
  // -0.0f compares equal to 0, so the sign of that zero is not checked.
  EXPECT_EQ(vn, (std::vector<float>{0, 0, -1, 0, 0, 2, 0, 0, -0.0f}));
  EXPECT_TRUE(testing_messages::lines().empty());
}

TEST_F(SurfaceNormalsTest, UndefinedTypeOrSideIsReportedAndNothingWritten) {
  const std::vector<float> xyz(27, 1.0f), scale(9, 1.0f);
  std::vector<float> vn(27, 99.0f);
  ELSNRM(77, 1, xyz.data(), scale.data(), vn.data());
  EXPECT_EQ(vn, std::vector<float>(27, 99.0f));
  EXPECT_NE(testing_messages::text().find("ELSNRM: ELEMENT TYPE     77 IS NOT DEFINED"), std::string::npos);
  testing_messages::lines().clear();
  // The type is known but fake_face refuses side 2, so ELSNRM returns before it touches vn.
  ELSNRM(kSolid, 2, xyz.data(), scale.data(), vn.data());
  EXPECT_EQ(vn, std::vector<float>(27, 99.0f));
  EXPECT_NE(testing_messages::text().find("HAS NO SURFACE FOR SIDE      2"), std::string::npos);
}

// A plain TEST, so the fixture installs no fakes; the reset makes the result independent of which
// tests ran before.
TEST(SurfaceNormalsWithoutTablesTest, EveryTypeIsUndefinedUntilTheTablesAreInstalled) {
  testing_messages::start();
  reset_element_type_seam();
  const std::vector<float> xyz(9, 0.0f), scale(3, 1.0f);
  std::vector<float> vn(9, 99.0f);
  ELSNRM(3, 1, xyz.data(), scale.data(), vn.data());
  EXPECT_EQ(vn, std::vector<float>(9, 99.0f));
  EXPECT_FALSE(testing_messages::lines().empty());
  testing_messages::stop();
}

}  // namespace
}  // namespace blm
