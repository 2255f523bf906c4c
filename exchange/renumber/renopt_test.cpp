// Tests of the node renumbering optimiser on small models: the numbers
// stored, the measures before and after, the result vector, the report
// lines, and the failures for short work space with the numbering each
// leaves behind.
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/renumber/renumber.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_test_support.h"

namespace blm {
namespace {

using Beams = std::vector<std::pair<int, int>>;

struct Outcome {
  std::int32_t band_before = -9, band_after = -9, profile_before = -9, profile_after = -9;
  std::int32_t status = -99;
  std::vector<std::int32_t> result = std::vector<std::int32_t>(13, -5);
};

class RenoptTest : public node_test::NodeTest {
 protected:
  // Nodes 1..N made in that order and one beam per pair, in order.
  void model(int n, const Beams& beams) {
    begin({});
    for (int i = 1; i <= n; ++i) node(i, static_cast<float>(i), 0.0f, 0.0f);
    int number = 0;
    for (auto [a, b] : beams) element(15, ++number, node_of(a), node_of(b));
  }

  static Outcome optimise(std::int32_t criterion, std::int32_t length) {
    Outcome r;
    std::vector<std::int32_t> work(static_cast<std::size_t>(length), -3);
    RENOPT(criterion, 13, r.result, 1, length, work, r.band_before, r.band_after,
           r.profile_before, r.profile_after, r.status);
    return r;
  }

  // Internal numbers of the nodes numbered 1..N.
  static std::vector<std::int32_t> internal_numbers(int n) {
    std::vector<std::int32_t> numbers;
    for (int i = 1; i <= n; ++i) {
      std::int32_t v = 0;
      GNODID(node_of(i), 201, v);
      numbers.push_back(v);
    }
    return numbers;
  }
};

// The path 1-3-5-2-4 made with its nodes out of path order: bandwidth 3
// and profile 7 in node order; numbered along the path, 1 and 4.
TEST_F(RenoptTest, PathOutOfOrderIsRenumberedAlongThePath) {
  model(5, {{1, 3}, {3, 5}, {5, 2}, {2, 4}});
  const Outcome r = optimise(0, 200000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.band_before, 3);
  EXPECT_EQ(r.profile_before, 7);
  EXPECT_EQ(r.band_after, 1);
  EXPECT_EQ(r.profile_after, 4);
  EXPECT_EQ(internal_numbers(5), (std::vector<std::int32_t>{1, 4, 2, 5, 3}));
  // Nodes, largest degree, used, error, space, zero, accepted, fill factor
  // 100 (8 + 5) / 25 = 52.
  EXPECT_EQ(r.result[0], 5);
  EXPECT_EQ(r.result[1], 2);
  // Used: 4N + 1 fixed words, the 8 list words of the four beams and the
  // reordering's words behind them.
  EXPECT_EQ(r.result[2], 4 * 5 + 1 + 8 + r.result[4]);
  EXPECT_EQ(r.result[3], 0);
  EXPECT_GE(r.result[4], 2 * 5);
  EXPECT_EQ(r.result[8], 0);
  EXPECT_EQ(r.result[10], 1);
  EXPECT_EQ(r.result[12], 52);
  for (int untouched : {5, 6, 7, 9, 11}) EXPECT_EQ(r.result[untouched], -5) << untouched;
  EXPECT_TRUE(said("OPTIMIZING:"));
  EXPECT_TRUE(said("     5 NODES   52% FULL MATRIX     2 DEGREES MAX"));
  EXPECT_TRUE(said("OPTIMIZATION PERFORMED:"));
  EXPECT_TRUE(said("  BANDWIDTH WAS REDUCED FROM      3 TO      1 NODES"));
  EXPECT_TRUE(said("  PROFILE   WAS REDUCED FROM      7 TO      4 NODES"));
  EXPECT_TRUE(said("INTEGER WORDS OF WORK SPACE"));
  EXPECT_TRUE(said(" OF  200000 INTEGER WORDS"));
  EXPECT_FALSE(said("OPTIMIZATION FAILED:"));

  // Run again: measured from the node-chain order once more, so the same
  // reduction and the same numbers.
  const Outcome again = optimise(0, 200000);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.band_before, 3);
  EXPECT_EQ(again.result[10], 1);
  EXPECT_EQ(internal_numbers(5), (std::vector<std::int32_t>{1, 4, 2, 5, 3}));
}

TEST_F(RenoptTest, OptimalNumberingIsKept) {
  model(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  const Outcome r = optimise(0, 200000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.band_after, 1);
  EXPECT_EQ(r.result[10], 0);
  EXPECT_EQ(internal_numbers(5), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(said("  BANDWIDTH WAS NOT REDUCED FROM      1 NODES"));
  EXPECT_TRUE(said("  PROFILE   WAS NOT REDUCED FROM      4 NODES"));
}

// A model large enough that its measures pass six digits: a star of 1,500
// nodes round node 1 has, in node order, the profile 1 + 2 + ... + 1,499
// = 1,499 x 1,500 / 2 = 1,124,250, and the report gives that number.
TEST_F(RenoptTest, MeasuresOfMoreThanSixDigitsAreReportedInFull) {
  Beams star;
  for (int i = 2; i <= 1500; ++i) star.push_back({1, i});
  model(1500, star);
  const Outcome r = optimise(0, 2000000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.profile_before, 1124250);
  EXPECT_TRUE(said(" FROM 1124250 "));
  EXPECT_FALSE(said("***"));
}

// One beam: N = 2, E = 2, fill 100 (not above the limit), degree 1.
TEST_F(RenoptTest, SingleBeamFillsTheWholeMatrix) {
  model(2, {{1, 2}});
  const Outcome r = optimise(0, 200000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.result[12], 100);
  EXPECT_EQ(r.result[1], 1);
  EXPECT_TRUE(said("     2 NODES  100% FULL MATRIX     1 DEGREES MAX"));
}

// Node 2 has no element: it counts for neither measure and goes first.
TEST_F(RenoptTest, NodeWithoutElementsIsNumberedFirst) {
  model(3, {{1, 3}});
  const Outcome r = optimise(0, 200000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.band_before, 2);
  EXPECT_EQ(r.profile_before, 2);
  EXPECT_EQ(r.band_after, 1);
  EXPECT_EQ(r.profile_after, 1);
  EXPECT_EQ(internal_numbers(3), (std::vector<std::int32_t>{2, 1, 3}));
}

// Beams 3-5, 1-3, 1-2, 3-2, 2-4, 4-3 and a loose node 6. In node order
// bandwidth 2, profile 7. The profile numbering (6, 5, 4, 2, 3, 1 in new
// order) shortens the profile to 6 and widens the band to 3: taken. The
// bandwidth numbering reaches 2 again: not taken.
TEST_F(RenoptTest, ProfileCriterionTakesAShorterProfileOfAWiderBand) {
  const Beams beams = {{3, 5}, {1, 3}, {1, 2}, {3, 2}, {2, 4}, {4, 3}};
  model(6, beams);
  Outcome r = optimise(0, 200000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.result[10], 0);
  EXPECT_EQ(r.result[12], 50);  // 100 (12 + 6) / 36
  EXPECT_EQ(r.result[1], 4);
  EXPECT_EQ(internal_numbers(6), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(said("  BANDWIDTH WAS NOT REDUCED FROM      2 NODES"));
  EXPECT_TRUE(said("  PROFILE   WAS NOT REDUCED FROM      7 NODES"));

  r = optimise(1, 200000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.result[10], 1);
  EXPECT_EQ(r.band_before, 2);
  EXPECT_EQ(r.profile_before, 7);
  EXPECT_EQ(r.band_after, 3);
  EXPECT_EQ(r.profile_after, 6);
  EXPECT_EQ(internal_numbers(6), (std::vector<std::int32_t>{6, 4, 5, 3, 2, 1}));
  EXPECT_TRUE(said("  BANDWIDTH WAS INCR. FROM      2 TO      3 NODES"));
  EXPECT_TRUE(said("  PROFILE   WAS REDUCED FROM      7 TO      6 NODES"));
}

// The model above (N = 6, node 3 with four neighbours) with less work
// space. Before the lists 4N + 1 = 25 words; the slots take the 12 node
// pairs of the six beams. 20: not even room for the fixed part, the nodes
// keep their numbers; 36: one word short for the slots; 54: 17 words left
// behind the lists, fewer than 3N; 55: 18 words left, too few for the
// reordering behind the loose node (a third of 17 is below 6).
TEST_F(RenoptTest, ShortWorkSpaceFailsAndSaysHowShort) {
  struct Case {
    std::int32_t length, status;
    const char* words;
    const char* gpskca;
    bool renumbered;  // to node-chain order
  };
  const Case cases[] = {
      {20, -1, "  INSUFFICIENT WORK SPACE       20 INTEGER WORDS",
       "     0 MAXDEG  GPSKCA:    0 ERROR        0 SPACE", false},
      {36, -1, "  INSUFFICIENT WORK SPACE       36 INTEGER WORDS",
       "     0 MAXDEG  GPSKCA:    0 ERROR        0 SPACE", true},
      {54, -3, "  INSUFFICIENT WORK SPACE       54 INTEGER WORDS",
       "     4 MAXDEG  GPSKCA:    0 ERROR        0 SPACE", true},
      {55, -4, "  INSUFFICIENT WORK SPACE       55 INTEGER WORDS",
       "     4 MAXDEG  GPSKCA:  101 ERROR        1 SPACE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    model(6, {{3, 5}, {1, 3}, {1, 2}, {3, 2}, {2, 4}, {4, 3}});
    ASSERT_EQ(optimise(1, 200000).status, 0);  // numbers no longer in chain order
    const std::vector<std::int32_t> optimised = internal_numbers(6);
    const Outcome r = optimise(1, c.length);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.result[10], 0);
    EXPECT_TRUE(said("OPTIMIZATION FAILED:"));
    EXPECT_TRUE(said(c.words));
    EXPECT_TRUE(said(c.gpskca));
    const std::vector<std::int32_t> chain_order = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(internal_numbers(6), c.renumbered ? chain_order : optimised);
  }
}

// The work length for any model: the six beams above need 4N + 2 = 26,
// 12 list words (two per beam) and 6N + 3 = 39 for the reordering.
TEST_F(RenoptTest, WorkLengthFollowsTheNodePairsOfTheElements) {
  model(6, {{3, 5}, {1, 3}, {1, 2}, {3, 2}, {2, 4}, {4, 3}});
  EXPECT_EQ(renumber_work_length(), 26 + 12 + 39);
  const Outcome r = optimise(1, static_cast<std::int32_t>(renumber_work_length()));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.profile_after, 6);
}

// A hub node with 600 beams to nodes numbered away from it: slots as wide
// as the hub's list for every node would need 601 x 600 words; sized from
// the beams the lists take 1,200 and the whole work 4N + 2 + 1,200 + 6N + 3.
TEST_F(RenoptTest, HubNodeIsRenumberedInLinearWorkSpace) {
  Beams beams;
  for (int leaf = 2; leaf <= 601; ++leaf) beams.push_back({leaf, 1});
  model(601, beams);
  const std::int64_t length = renumber_work_length();
  EXPECT_EQ(length, 4 * 601 + 2 + 1200 + 6 * 601 + 3);
  const Outcome r = optimise(0, static_cast<std::int32_t>(length));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.result[1], 600);
  // Node 1 first: every leaf is 1..600 positions after it, bandwidth 600.
  // Any numbering of a star has the hub 300 away from some leaf at best.
  EXPECT_EQ(r.band_before, 600);
  EXPECT_LE(r.band_after, r.band_before);
}

// A square grid of 200 x 200 = 40,000 nodes made the even rows first, then
// the odd ones, so that neighbours in a column lie some 100 rows apart in
// the chain: the work space sized for it holds the graph, the numbering is
// stored, and the bandwidth comes down to the width of a row (every node
// of a row-by-row numbering reaches back 200 to its neighbour below).
TEST_F(RenoptTest, GridOf40000NodesIsRenumbered) {
  constexpr int kSide = 200;
  begin({});
  std::vector<int> rows;
  for (int j = 0; j < kSide; j += 2) rows.push_back(j);
  for (int j = 1; j < kSide; j += 2) rows.push_back(j);
  for (int j : rows)
    for (int i = 0; i < kSide; ++i)
      node(1 + i + kSide * j, static_cast<float>(i), static_cast<float>(j), 0.0f);
  int number = 0;
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) {
      const int a = 1 + i + kSide * j;
      if (i + 1 < kSide) element(15, ++number, node_of(a), node_of(a + 1));
      if (j + 1 < kSide) element(15, ++number, node_of(a), node_of(a + kSide));
    }
  const std::int64_t length = renumber_work_length();
  // 4N + 2, two list entries per beam, 6N + 3.
  EXPECT_EQ(length, 4 * 40000 + 2 + 2 * 2 * kSide * (kSide - 1) + 6 * 40000 + 3);
  const Outcome r = optimise(0, static_cast<std::int32_t>(length));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.result[0], 40000);
  EXPECT_EQ(r.result[10], 1);
  // Even row j is chain block j / 2, row j + 1 block 100 + j / 2: 100 rows
  // of 200 between a node and its neighbour.
  EXPECT_EQ(r.band_before, 100 * kSide);
  EXPECT_EQ(r.band_after, kSide);
}

TEST_F(RenoptTest, ModelWithoutNodesIsLeftAlone) {
  model(0, {});
  const Outcome r = optimise(0, 200000);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.result[0], -5);
  EXPECT_FALSE(said("OPTIMIZ"));
}

}  // namespace
}  // namespace blm
