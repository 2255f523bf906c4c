// Tests of the graph reordering: hand-run small graphs for both numberings,
// the final choice between the computed, reversed and given numberings, the
// work-array results, the error codes, and larger graphs checked against
// the definitions of bandwidth and profile.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/renumber/renumber.h"

namespace blm {
namespace {

using Edges = std::vector<std::pair<int, int>>;

// An undirected graph in the reordering's form: every edge in the lists of
// both its nodes, in the order the edges are given.
struct Graph {
  int n = 0;
  std::vector<std::int32_t> degree, rstart, connec;

  Graph(int nodes, const Edges& edges) : n(nodes) {
    std::vector<std::vector<std::int32_t>> adj(n);
    for (auto [a, b] : edges) {
      adj[a - 1].push_back(b);
      adj[b - 1].push_back(a);
    }
    for (int i = 0; i < n; ++i) {
      degree.push_back(static_cast<std::int32_t>(adj[i].size()));
      rstart.push_back(static_cast<std::int32_t>(connec.size()) + 1);
      connec.insert(connec.end(), adj[i].begin(), adj[i].end());
    }
  }
};

struct Outcome {
  std::int32_t error = -99, band = -99, profile = -99, space = -99;
  std::vector<std::int32_t> permut, work, degree;
};

std::vector<std::int32_t> identity(int n) {
  std::vector<std::int32_t> p(n);
  std::iota(p.begin(), p.end(), 1);
  return p;
}

Outcome reorder(const Graph& g, int profile, std::int32_t wrklen,
                std::vector<std::int32_t> given = {}) {
  Outcome o;
  o.permut = given.empty() ? identity(g.n) : std::move(given);
  o.work.assign(std::max(wrklen, 1), -7);
  o.degree = g.degree;
  GPSKCA(g.n, o.degree, g.rstart, g.connec, profile, wrklen, o.permut, o.work, o.band,
         o.profile, o.error, o.space);
  return o;
}

Outcome reorder(const Graph& g, int profile) { return reorder(g, profile, 6 * g.n + 3); }

// Bandwidth and profile of numbering P straight from their definitions.
std::pair<long, long> measure(const Graph& g, const std::vector<std::int32_t>& p) {
  long band = 0, profile = 0;
  for (int i = 0; i < g.n; ++i) {
    long b = 0;
    for (int k = 0; k < g.degree[i]; ++k) {
      const int j = g.connec[g.rstart[i] - 1 + k] - 1;
      b = std::max<long>(b, p[i] - p[j]);
    }
    band = std::max(band, b);
    profile += b;
  }
  return {band, profile};
}

// A successful result is a numbering 1..N with the reported measures, the
// node list and its inverse in the first 2N work words, and the degrees
// as they were.
void expect_consistent(const Graph& g, const Outcome& o) {
  ASSERT_EQ(o.error, 0);
  std::vector<std::int32_t> sorted = o.permut;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, identity(g.n));
  const auto [band, profile] = measure(g, o.permut);
  EXPECT_EQ(o.band, band);
  EXPECT_EQ(o.profile, profile);
  for (int i = 0; i < g.n; ++i) {
    EXPECT_EQ(o.work[g.n + i], o.permut[i]) << "inverse of node " << i + 1;
    EXPECT_EQ(o.work[o.permut[i] - 1], i + 1) << "place of node " << i + 1;
  }
  EXPECT_EQ(o.degree, g.degree);
}

// The grid of ROWS x COLS nodes, its nodes given numbers in
// a shuffled order.
Graph shuffled_grid(int rows, int cols, unsigned seed) {
  std::vector<int> label(rows * cols);
  std::iota(label.begin(), label.end(), 1);
  std::mt19937 rng(seed);
  std::shuffle(label.begin(), label.end(), rng);
  Edges edges;
  auto at = [&](int r, int c) { return label[r * cols + c]; };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (c + 1 < cols) edges.emplace_back(at(r, c), at(r, c + 1));
      if (r + 1 < rows) edges.emplace_back(at(r, c), at(r + 1, c));
    }
  return Graph(rows * cols, edges);
}

// --- hand-run graphs ----------------------------------------------------------

// Node 2 with neighbours 1, 5, 6, 3; a tail 6-4; leaf 3. Start 3 (lowest
// leaf), end 4; nodes 1 and 5 are the one loose piece, equally wide either
// way, so they follow the start's structure into level 3. Levels {3} {2}
// {1 5 6} {4}, numbered 3, 2, 1, 5, 6, 4.
const Edges kKite = {{1, 2}, {1, 5}, {2, 5}, {2, 6}, {2, 3}, {4, 6}};

TEST(GpskcaTest, BandwidthNumberingOfAHandRunGraph) {
  const Graph g(6, kKite);
  const Outcome o = reorder(g, 0);
  expect_consistent(g, o);
  EXPECT_EQ(o.permut, (std::vector<std::int32_t>{3, 2, 1, 6, 4, 5}));
  EXPECT_EQ(o.band, 3);
  EXPECT_EQ(o.profile, 8);
  EXPECT_EQ(std::vector<std::int32_t>(o.work.begin(), o.work.begin() + 6),
            (std::vector<std::int32_t>{3, 2, 1, 5, 6, 4}));
}

TEST(GpskcaTest, GivenNumberingStaysOnlyWhenStrictlyNarrower) {
  const Graph g(6, kKite);
  // Bandwidth 2: strictly better than the computed 3, so it stays.
  const std::vector<std::int32_t> better = {1, 3, 4, 6, 2, 5};
  Outcome o = reorder(g, 0, 6 * 6 + 3, better);
  expect_consistent(g, o);
  EXPECT_EQ(o.permut, better);
  EXPECT_EQ(o.band, 2);
  EXPECT_EQ(o.profile, 7);
  // Bandwidth 3 like the computed one: the computed one is taken.
  o = reorder(g, 0, 6 * 6 + 3, {3, 2, 1, 5, 4, 6});
  expect_consistent(g, o);
  EXPECT_EQ(o.permut, (std::vector<std::int32_t>{3, 2, 1, 6, 4, 5}));
  // Not a numbering (all ones would measure 0): it does not compete.
  o = reorder(g, 0, 6 * 6 + 3, std::vector<std::int32_t>(6, 1));
  expect_consistent(g, o);
  EXPECT_EQ(o.permut, (std::vector<std::int32_t>{3, 2, 1, 6, 4, 5}));
  o = reorder(g, 0, 6 * 6 + 3, {1, 2, 3, 4, 5, 9});
  EXPECT_EQ(o.permut, (std::vector<std::int32_t>{3, 2, 1, 6, 4, 5}));
}

// Star with centre 1 and leaves 2, 3, 4. Start 2, end 3; leaf 4 joins level
// 3. Gibbs-King numbers 2, 1, 3, 4 (profile 4); its reverse puts the centre
// after two leaves (profile 3) and is taken; the identity has profile 6.
TEST(GpskcaTest, ProfileNumberingTakesTheReverseWhenItIsShorter) {
  const Graph g(4, {{1, 2}, {1, 3}, {1, 4}});
  Outcome o = reorder(g, 1);
  expect_consistent(g, o);
  EXPECT_EQ(o.permut, (std::vector<std::int32_t>{3, 4, 2, 1}));
  EXPECT_EQ(o.profile, 3);
  EXPECT_EQ(o.band, 2);
  EXPECT_EQ(std::vector<std::int32_t>(o.work.begin(), o.work.begin() + 4),
            (std::vector<std::int32_t>{4, 3, 1, 2}));
  // A given numbering as short as the reverse does not beat it.
  o = reorder(g, 1, 6 * 4 + 3, {4, 1, 2, 3});
  EXPECT_EQ(o.permut, (std::vector<std::int32_t>{3, 4, 2, 1}));
  // The bandwidth numbering of the same star is 2, 1, 3, 4.
  o = reorder(g, 0);
  expect_consistent(g, o);
  EXPECT_EQ(o.permut, (std::vector<std::int32_t>{2, 1, 3, 4}));
  EXPECT_EQ(o.band, 2);
}

// The path 3-1-4-2-5 indexed out of order is numbered along the path from
// its lowest leaf.
TEST(GpskcaTest, PathIsNumberedAlongItself) {
  const Graph g(5, {{3, 1}, {1, 4}, {4, 2}, {2, 5}});
  for (int profile : {0, 1}) {
    const Outcome o = reorder(g, profile);
    expect_consistent(g, o);
    EXPECT_EQ(o.permut, (std::vector<std::int32_t>{2, 4, 1, 3, 5})) << profile;
    EXPECT_EQ(o.band, 1);
    EXPECT_EQ(o.profile, 4);
  }
  // Already numbered along the path: the identity comes back.
  const Graph line(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  const Outcome o = reorder(line, 0);
  EXPECT_EQ(o.permut, identity(5));
}

TEST(GpskcaTest, GraphWithoutEdgesKeepsTheIdentity) {
  const Graph g(4, {});
  for (int profile : {0, 1}) {
    const Outcome o = reorder(g, profile, 8);  // 2N words suffice
    expect_consistent(g, o);
    EXPECT_EQ(o.permut, identity(4));
    EXPECT_EQ(o.band, 0);
    EXPECT_EQ(o.profile, 0);
    EXPECT_EQ(o.space, 8);
  }
}

// Chains 2-6-3 and 4-1-5: the chain of node 2 (lowest index of degree 1)
// first; isolated node 7 before both.
TEST(GpskcaTest, ComponentsComeInTheOrderOfTheirStartNodes) {
  const Graph g(7, {{2, 6}, {6, 3}, {5, 1}, {1, 4}});
  const Outcome o = reorder(g, 0);
  expect_consistent(g, o);
  EXPECT_EQ(o.permut, (std::vector<std::int32_t>{6, 2, 4, 5, 7, 3, 1}));
  EXPECT_EQ(o.band, 1);
  EXPECT_EQ(o.profile, 4);
}

// --- errors -------------------------------------------------------------------

TEST(GpskcaTest, ErrorsLeaveTheDegreesAsGiven) {
  struct Case {
    const char* what;
    Graph graph;
    std::int32_t wrklen;
    std::int32_t error, space;
  };
  const Graph path4(4, {{1, 2}, {2, 3}, {3, 4}});
  Graph negative = path4;
  negative.degree[2] = -1;
  Graph outside = path4;
  outside.connec[1] = 9;
  Graph beyond = path4;
  beyond.rstart[3] = 7;
  // 4 lists 1, 1 does not list 4: the end's structure is shallower.
  Graph one_way = path4;
  one_way.degree = {1, 2, 2, 2};
  one_way.rstart = {1, 2, 4, 6};
  one_way.connec = {2, 1, 3, 2, 4, 3, 1};
  const Case cases[] = {
      {"negative degree", negative, 30, 1, -1},
      {"neighbour outside 1..N", outside, 30, 3, -1},
      {"list beyond the neighbour array", beyond, 30, 3, -1},
      {"edge listed one way only", one_way, 30, 20, -1},
      {"work below 3N", path4, 11, 101, 1},
      {"work below 3N behind an isolated node", Graph(4, {{1, 2}, {2, 3}}), 12, 101, 1},
      {"isolated nodes, work below 2N", Graph(3, {}), 5, 10, 1},
      {"isolated nodes, no room for them", Graph(3, {}), 2, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int profile : {0, 1}) {
      const Outcome o = reorder(c.graph, profile, c.wrklen);
      EXPECT_EQ(o.error, c.error);
      EXPECT_EQ(o.space, c.space);
      EXPECT_EQ(o.band, -1);
      EXPECT_EQ(o.profile, -1);
      EXPECT_EQ(o.degree, c.graph.degree);
    }
  }
}

TEST(GpskcaTest, SpaceFigureIsEnoughWorkLength) {
  const Graph graphs[] = {Graph(6, kKite), shuffled_grid(7, 9, 3),
                          Graph(7, {{2, 6}, {6, 3}, {5, 1}, {1, 4}})};
  for (const Graph& g : graphs) {
    for (int profile : {0, 1}) {
      const Outcome roomy = reorder(g, profile);
      ASSERT_EQ(roomy.error, 0);
      EXPECT_LE(roomy.space, 6 * g.n + 3);
      const Outcome tight = reorder(g, profile, roomy.space);
      expect_consistent(g, tight);
      EXPECT_EQ(tight.permut, roomy.permut);
      const Outcome short_by_one = reorder(g, profile, roomy.space - 1);
      EXPECT_GE(short_by_one.error, 100);
      EXPECT_GE(short_by_one.space, 1);
      EXPECT_EQ(short_by_one.degree, g.degree);
    }
  }
}

// --- larger graphs ------------------------------------------------------------

// A grid numbered along level structures from a corner is about as wide as
// its short side: at most that plus one, whatever the given order.
TEST(GpskcaTest, ShuffledGridsComeBackNarrow) {
  const struct {
    int rows, cols;
  } sizes[] = {{5, 5}, {4, 30}, {12, 7}, {1, 40}};
  for (auto [rows, cols] : sizes) {
    const Graph g = shuffled_grid(rows, cols, 11);
    const int side = std::min(rows, cols);
    const Outcome band = reorder(g, 0);
    expect_consistent(g, band);
    EXPECT_LE(band.band, side + 1) << rows << " x " << cols;
    const Outcome prof = reorder(g, 1);
    expect_consistent(g, prof);
    // The final choice leaves no shorter numbering among the reverse and
    // the given identity.
    std::vector<std::int32_t> reverse(g.n);
    for (int i = 0; i < g.n; ++i) reverse[i] = g.n + 1 - prof.permut[i];
    EXPECT_LE(prof.profile, measure(g, reverse).second);
    EXPECT_LE(prof.profile, measure(g, identity(g.n)).second);
  }
}

TEST(GpskcaTest, RandomGraphsGiveConsistentNumberings) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 40; ++trial) {
    const int n = 2 + static_cast<int>(rng() % 60);
    const int m = static_cast<int>(rng() % (2 * n));
    Edges edges;
    std::vector<std::vector<bool>> seen(n, std::vector<bool>(n));
    for (int e = 0; e < m; ++e) {
      const int a = static_cast<int>(rng() % n), b = static_cast<int>(rng() % n);
      if (a == b || seen[a][b]) continue;
      seen[a][b] = seen[b][a] = true;
      edges.emplace_back(a + 1, b + 1);
    }
    const Graph g(n, edges);
    for (int profile : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "trial " << trial << " profile " << profile);
      const Outcome o = reorder(g, profile);
      expect_consistent(g, o);
      const auto [band0, profile0] = measure(g, identity(n));
      if (profile == 0)
        EXPECT_LE(o.band, band0);
      else
        EXPECT_LE(o.profile, profile0);
    }
  }
}

}  // namespace
}  // namespace blm
