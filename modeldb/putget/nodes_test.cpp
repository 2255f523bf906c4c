// Nodes: creation, identifications and the node index, dense internal
// numbers under deletion and renumbering, attribute codes, tags, the
// companion reals and the coordinate tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "modeldb/putget/testing.h"
#include "runtime/util/seam.h"

namespace blm::pgtest {
namespace {

using ::testing::ExitedWithCode;
using Key = std::array<std::int32_t, 3>;

class NodeTest : public PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    fresh_model();
  }
  // Internal numbers are 1..N and GSQNOD(k) is the node numbered k.
  void expect_dense() {
    std::int32_t nodes = 0, entries = 0;
    NUMNOD(nodes, entries);
    for (std::int32_t k = 1; k <= nodes; ++k) {
      std::int32_t p = kNone;
      GSQNOD(k, p);
      ASSERT_NE(p, kNone) << k;
      EXPECT_EQ(internal_number(p), k);
    }
    std::int32_t p = 0;
    GSQNOD(nodes + 1, p);
    EXPECT_EQ(p, kNone);
  }
};

TEST_F(NodeTest, CreatedNodesAreFoundByNumberAndIdentification) {
  const std::int32_t a = node(5, 1.0f, 2.0f, 3.0f);
  const std::int32_t b = node(7);
  std::int32_t p = kNone;
  GIPNOD(5, p);
  EXPECT_EQ(p, a);
  GIPNOD(6, p);
  EXPECT_EQ(p, kNone);
  EXPECT_EQ(internal_number(a), 1);
  EXPECT_EQ(internal_number(b), 2);
  Key key{};
  GNODKY(a, key);
  EXPECT_EQ(key, (Key{0, 0, 5}));
  std::array<float, 3> xyz{};
  GNODXZ(a, xyz);
  EXPECT_EQ(xyz, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
  // Other identifications than (0, 0, n) are found as they are.
  std::int32_t c = kNone, status = -99;
  NEWNOD(Key{3, -1, 5}, std::array<float, 3>{}, c, status);
  EXPECT_EQ(status, 0);
  GIPNDX(Key{3, -1, 5}, p);
  EXPECT_EQ(p, c);
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  EXPECT_EQ(nodes, 3);
  EXPECT_EQ(entries, 3);
  // A new node's links are null, its counts and tag zero, its companion
  // reals zero.
  for (std::int32_t code : {2, 3, 4, 52, 53, 55, 56, 124, 135, 136}) {
    GNODIP(a, 0, code, p);
    EXPECT_EQ(p, kNone) << code;
  }
  std::int32_t v = -1;
  GNODID(a, 200, v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(link_count(a), 0);
  std::array<float, 6> masses{1, 1, 1, 1, 1, 1};
  GNODXR(a, masses);
  EXPECT_EQ(masses, (std::array<float, 6>{}));
  PNODXR(a, std::array<float, 6>{1, 2, 3, 4, 5, 6});
  GNODXR(a, masses);
  EXPECT_EQ(masses[5], 6.0f);
  std::int32_t p1 = 0, p2 = 0;
  GNDXTR(a, p1, p2);
  EXPECT_EQ(p1, kNone);
  EXPECT_EQ(p2, kNone);
}

TEST_F(NodeTest, DuplicateIdentificationIsRefusedWithNothingMade) {
  node(4);
  std::int32_t counts[4] = {};
  for (std::int32_t k = 0; k < 4; ++k) ANTDAT(10 + k, counts[k]);
  std::int32_t p = 99, status = 0;
  NEWNDN(4, std::array<float, 3>{}, p, status);
  EXPECT_EQ(status, kPgDuplicateNode);
  EXPECT_EQ(p, kNone);
  for (std::int32_t k = 0; k < 4; ++k) {
    std::int32_t n = 0;
    ANTDAT(10 + k, n);
    EXPECT_EQ(n, counts[k]) << "type " << 10 + k;
  }
}

TEST_F(NodeTest, DeletingNodeOneOfThreeGivesNodeThreeItsNumber) {
  const std::int32_t n1 = node(10), n2 = node(20), n3 = node(30);
  std::int32_t status = -99;
  DELNOD(n1, status);
  EXPECT_EQ(status, 0);
  std::int32_t p = kNone;
  GSQNOD(1, p);
  EXPECT_EQ(p, n3);
  GSQNOD(2, p);
  EXPECT_EQ(p, n2);
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  EXPECT_EQ(nodes, 2);
  EXPECT_EQ(entries, 2);
  GIPNOD(10, p);
  EXPECT_EQ(p, kNone);
  // Index, companion and link-list records went with the node.
  for (std::int32_t t : {10, 12, 13}) {
    ANTDAT(t, nodes);
    EXPECT_EQ(nodes, 2) << t;
  }
}

// Deletions in a scattered order keep 1..N dense after every step, and a
// node made afterwards gets N + 1.
TEST_F(NodeTest, NumbersStayDenseUnderScatteredDeletions) {
  std::vector<std::int32_t> nodes;
  for (std::int32_t k = 1; k <= 60; ++k) nodes.push_back(node(k));
  std::uint32_t seed = 12345;
  while (nodes.size() > 20) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t at = (seed >> 8) % nodes.size();
    std::int32_t status = -99;
    DELNOD(nodes[at], status);
    ASSERT_EQ(status, 0);
    nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(at));
    expect_dense();
  }
  EXPECT_EQ(internal_number(node(1000)), 21);
  expect_dense();
}

TEST_F(NodeTest, NodeUsedByAnElementIsNotDeleted) {
  const std::int32_t a = node(1), b = node(2);
  const std::int32_t e = beam(1, a, b);
  std::int32_t status = 0, entry = kNone;
  GNODIP(a, 0, 1, entry);
  DELNOD(a, status);
  EXPECT_EQ(status, kPgNodeInUse);
  EXPECT_EQ(link_count(a), 1);
  std::int32_t p = kNone;
  GIPNOD(1, p);
  EXPECT_EQ(p, a);
  GNODIP(a, 1, 22, p);
  EXPECT_EQ(p, e);
  GNODIP(a, 0, 1, p);
  EXPECT_EQ(p, entry);
}

TEST_F(NodeTest, LinkElementsByPosition) {
  const std::int32_t a = node(1), b = node(2), c = node(3);
  const std::int32_t e1 = beam(1, a, b), e2 = beam(2, c, a);
  std::int32_t p = kNone;
  GNODIP(a, 1, 22, p);
  EXPECT_EQ(p, e1);
  GNODIP(a, 2, 22, p);
  EXPECT_EQ(p, e2);
  GNODIP(b, 1, 22, p);
  EXPECT_EQ(p, e1);
  EXPECT_EXIT(GNODIP(b, 2, 22, p), ExitedWithCode(1), "DATA INSTANCE NOT FOUND");
  EXPECT_EXIT(GNODIP(b, 0, 22, p), ExitedWithCode(1), "ILLEGAL VALUE OF LIP");
  EXPECT_EXIT(GNODIP(b, 1, 2, p), ExitedWithCode(1), "ILLEGAL VALUE OF LIP");
  // SNODIP writes the k-th link's element field.
  SNODIP(b, 1, 22, 4711);
  GNODIP(b, 1, 22, p);
  EXPECT_EQ(p, 4711);
}

TEST_F(NodeTest, AttributeCodes) {
  const std::int32_t a = node(1);
  std::int32_t p = kNone;
  for (std::int32_t code : {2, 3, 4, 135, 136}) {
    PNODIP(a, 7, code, 100 + code);
    GNODIP(a, 0, code, p);
    EXPECT_EQ(p, 100 + code);
  }
  PNODIP(a, 0, 124, 9);
  GNODIP(a, 0, 124, p);
  EXPECT_EQ(p, 9);
  // Load heads are written only the load routines' way.
  SNODIP(a, 0, 52, 77);
  GNODIP(a, 0, 52, p);
  EXPECT_EQ(p, 77);
  EXPECT_EXIT(PNODIP(a, 0, 52, 1), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: PNODIP");
  EXPECT_EXIT(SNODIP(a, 0, 1, 1), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: SNODIP");
  EXPECT_EXIT(SNODIP(a, 0, 124, 1), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: SNODIP");
  // Codes without a field in this layout.
  EXPECT_EXIT(GNODIP(a, 0, 120, p), ExitedWithCode(1), "ILLEGAL VALUE OF LIP    =        120");
  std::int32_t v = 0;
  EXPECT_EXIT(GNODID(a, 220, v), ExitedWithCode(1), "LIDATA");
  EXPECT_EXIT(PNODID(a, 201, 1), ExitedWithCode(1), "LIDATA");
  std::array<float, 2> two{};
  EXPECT_EXIT(GNODXD(a, 1, two), ExitedWithCode(1), "IWHICH");
}

TEST_F(NodeTest, TagDigits) {
  const std::int32_t a = node(1);
  PNODID(a, 200, 123);
  PNODTG(a, 2, 7);
  std::int32_t v = 0;
  GNODID(a, 200, v);
  EXPECT_EQ(v, 173);
  GNODTG(a, 5, v);
  EXPECT_EQ(v, 0);
  GNODTG(a, 3, v);
  EXPECT_EQ(v, 1);
  // Writing digit 4 or 5 drops the digits above it.
  PNODID(a, 200, 98765);
  PNODTG(a, 4, 2);
  GNODID(a, 200, v);
  EXPECT_EQ(v, 2765);
  PNODTG(a, 5, 3);
  GNODID(a, 200, v);
  EXPECT_EQ(v, 32765);
  EXPECT_EXIT(PNODTG(a, 1, 10), ExitedWithCode(1), "ILLEGAL VALUE OF ITAGN");
  EXPECT_EXIT(PNODTG(a, 6, 1), ExitedWithCode(1), "ILLEGAL VALUE OF ITAGNO");
  EXPECT_EXIT(GNODTG(a, 0, v), ExitedWithCode(1), "ITAGNO");
}

TEST_F(NodeTest, IndexEntriesInKeyOrderAndRekeying) {
  const std::int32_t a = node(30), b = node(10), c = node(20);
  std::vector<std::int32_t> order;
  std::int32_t e = kNone;
  for (GIPNDF(e); e != kNone; GIPNPN(e)) {
    std::int32_t n = 0;
    GNPEXT(e, n);
    order.push_back(n);
  }
  EXPECT_EQ(order, (std::vector<std::int32_t>{10, 20, 30}));
  GNPTOP(10, e);
  std::int32_t p = kNone;
  GNPTIP(e, 5, p);
  EXPECT_EQ(p, b);
  GNPTIP(e, 23, p);
  EXPECT_EQ(p, kNone);
  GNPTIP(e, 24, p);
  EXPECT_EQ(p, kNone);
  // RENUMBER: node 10 becomes 40.
  PNPTOP(e, 40);
  GIPNOD(10, p);
  EXPECT_EQ(p, kNone);
  GIPNOD(40, p);
  EXPECT_EQ(p, b);
  Key key{};
  GNODKY(b, key);
  EXPECT_EQ(key, (Key{0, 0, 40}));
  PNPTNT(e, Key{1, 2, 3});
  GNPKIX(Key{1, 2, 3}, p);
  EXPECT_EQ(p, e);
  GNPTOP(20, e);
  EXPECT_EXIT(PNPTOP(e, 30), ExitedWithCode(1), "NODEXT ALLREADY EXISTS IN PERMUTATION TREE");
  EXPECT_EXIT(GNPTIP(e, 6, p), ExitedWithCode(1), "LIP");
  (void)a;
  (void)c;
}

// The last entry in key order, found without a walk: none in an empty
// index, then the highest key whatever the order of creation, also after
// deleting the node that held it and once a key of other words is there.
TEST_F(NodeTest, LastIndexEntryInKeyOrder) {
  std::int32_t e = 99;
  GIPNDL(e);
  EXPECT_EQ(e, kNone);
  std::vector<std::int32_t> made;
  for (std::int32_t n : {50, 7, 2147483646, 300, 1, 64}) made.push_back(node(n));
  const auto last_number = [] {
    std::int32_t entry = kNone, n = 0;
    GIPNDL(entry);
    GNPEXT(entry, n);
    return n;
  };
  EXPECT_EQ(last_number(), 2147483646);
  std::int32_t status = 0;
  DELNOD(made[2], status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(last_number(), 300);
  std::int32_t c = kNone;
  NEWNOD(Key{3, -1, 5}, std::array<float, 3>{}, c, status);
  ASSERT_EQ(status, 0);
  GIPNDL(e);
  Key key{};
  GNPKEY(e, key);
  EXPECT_EQ(key, (Key{3, -1, 5}));
}

// The solver's order: a permutation of the internal numbers.
TEST_F(NodeTest, RenumberingAsAPermutation) {
  std::vector<std::int32_t> nodes;
  for (std::int32_t k = 1; k <= 6; ++k) nodes.push_back(node(k));
  for (std::int32_t k = 0; k < 6; ++k) PNODEN(nodes[static_cast<std::size_t>(k)], 6 - k);
  for (std::int32_t k = 1; k <= 6; ++k) {
    std::int32_t p = kNone;
    GSQNOD(k, p);
    EXPECT_EQ(p, nodes[static_cast<std::size_t>(6 - k)]);
    EXPECT_EQ(internal_number(p), k);
  }
  // Deleting after a renumbering still keeps the numbers dense.
  std::int32_t status = 0;
  DELNOD(nodes[3], status);
  expect_dense();
}

TEST_F(NodeTest, NodesInStorageOrder) {
  const std::int32_t a = node(3), b = node(1), c = node(2);
  std::int32_t p = kNone;
  GNDFST(p);
  EXPECT_EQ(p, a);
  GNDNXT(p, p);
  EXPECT_EQ(p, b);
  GNDNXT(p, p);
  EXPECT_EQ(p, c);
  GNDNXT(p, p);
  EXPECT_EQ(p, kNone);
}

TEST(CoordinateKeys, DistanceShellsOfAPoint) {
  struct Case {
    std::array<float, 3> xyz;
    float tol;
    std::int32_t low, key, high;
  };
  const Case cases[] = {
      {{31.4f, 10.0f, 0.0f}, 1.0f, 9, 10, 11},
      {{31.4f, 0.5f, 0.0f}, 1.0f, 0, 0, 1},
      {{31.4f, 0.0f, 0.0f}, 1.0f, -1, 0, 1},
      {{15.7f, 3.0f, 4.0f}, 0.5f, 9, 10, 11},
  };
  for (const auto& c : cases) {
    std::int32_t low = 0, key = 0, high = 0;
    XYZKEY(c.xyz, c.tol, low, key, high);
    EXPECT_EQ((std::array<std::int32_t, 3>{low, key, high}),
              (std::array<std::int32_t, 3>{c.low, c.key, c.high}));
  }
  float d = 0;
  bool within = false;
  DISTOL(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{3, 4, 0}, 5.0f, d, within);
  EXPECT_EQ(d, 5.0f);
  EXPECT_TRUE(within);
  DISTOL(std::array<float, 3>{0, 0, 0}, std::array<float, 3>{3, 4, 0}, 4.99f, d, within);
  EXPECT_FALSE(within);
}

// With the coordinate tree in use (a program with switch S0 and the upkeep
// on), nodes are found near a point and the tree follows moves and
// deletions.
class CoordinateTreeTest : public PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    layout("TIRVAL");
    putget_state().node.coord_tree = true;
    ControlSeam seam;
    seam.CORTOL = []() { return 0.5f; };
    install_control_seam(seam);
    fresh_model();
  }
  std::int32_t near(float x, float y, float z) {
    std::int32_t p = kNone, key = 0, low = 0, high = 0, serial = 0;
    float d = 0;
    FNDXYZ(std::array<float, 3>{x, y, z}, p, d, key, low, high, serial);
    return p;
  }
};

TEST_F(CoordinateTreeTest, NodesAreFoundNearAPoint) {
  const std::int32_t a = node(1, 10, 0, 0), b = node(2, 0, 10, 0), c = node(3, 10.2f, 0.1f, 0);
  (void)b;
  const std::int32_t found = near(10.1f, 0, 0);
  EXPECT_TRUE(found == a || found == c);
  // Both within the tolerance are found one after the other.
  std::int32_t p = kNone, key = 0, low = 0, high = 0, serial = 0;
  float d = 0;
  const std::array<float, 3> at{10.1f, 0, 0};
  FNDXYZ(at, p, d, key, low, high, serial);
  std::vector<std::int32_t> all;
  while (p != kNone) {
    all.push_back(p);
    NXTXYZ(at, p, d, key, low, serial);
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::int32_t>{a, c}));
  EXPECT_EQ(near(5, 5, 0), kNone);
  // A moved node is found at its new place only.
  PNODXZ(a, std::array<float, 3>{-7, 0, 0});
  EXPECT_EQ(near(-7, 0.2f, 0), a);
  EXPECT_EQ(near(10, 0, 0), c);
  std::int32_t status = 0;
  DELNOD(c, status);
  EXPECT_EQ(near(10, 0, 0), kNone);
  EXPECT_EQ(near(-7, 0, 0), a);
}

}  // namespace
}  // namespace blm::pgtest
