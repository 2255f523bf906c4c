// The segment index: a B+-tree inside a buffer area, checked against
// std::map and against the node layout of hand-worked splits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/index.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;

class IndexTest : public GraxTest {
 protected:
  // A block of SIZE words with a fresh index at its end.
  Area fresh(std::int32_t size) {
    std::int32_t id = 0;
    AllocBytes(std::int64_t{size} * 4, id);
    Area a(id);
    a[kSize] = size;
    index_init(a);
    return a;
  }
  // Word I of block B (offset from the trailer).
  static std::int32_t& word(Area& a, std::int32_t b, std::int32_t i) {
    return a[a[kSize] - 4 + b + i];
  }
  static std::int32_t root(Area& a) { return word(a, a[a[kSize] - 4], 5); }
  static std::int32_t key(Area& a, std::int32_t node, std::int32_t e) { return word(a, node, 2 + 2 * e); }
  static std::int32_t child(Area& a, std::int32_t node, std::int32_t e) {
    return word(a, node, 3 + 2 * e);
  }
  static std::int32_t count(Area& a, std::int32_t node) { return word(a, node, 3); }
  static std::int32_t level(Area& a, std::int32_t node) { return word(a, node, 2); }

  static void insert(Area& a, std::int32_t k) {
    ASSERT_FALSE(index_search(a, k)) << k;
    index_insert(a, k, value_of(k), false);
  }
  static std::int32_t value_of(std::int32_t k) { return k ^ 0x5a5a5; }
  static void remove(Area& a, std::int32_t k) {
    ASSERT_TRUE(index_search(a, k)) << k;
    index_delete(a);
  }
  // Every key in order, by the iterator.
  static std::vector<std::int32_t> keys(Area& a) {
    std::vector<std::int32_t> out;
    std::int32_t k = -1, v = 0;
    for (bool seek = true; index_next(a, k, v, seek); seek = false) {
      EXPECT_EQ(v, value_of(k)) << k;
      out.push_back(k);
    }
    return out;
  }
};

TEST_F(IndexTest, AFreshIndexTakesSixtyThreeWordsAndReservesTwoNodes) {
  Area a = fresh(500);
  const std::int32_t t = 496;
  EXPECT_EQ(a[t], -10);        // header block
  EXPECT_EQ(root(a), -63);     // root node below it
  EXPECT_EQ(a[t + 2], -63);    // low mark
  EXPECT_EQ(a[t + 3], a.abs(t));
  EXPECT_EQ(a[500], 12345);
  EXPECT_EQ(level(a, -63), 1);
  EXPECT_EQ(count(a, -63), 0);
  // Header and root form the node list.
  EXPECT_EQ(word(a, -10, 0), -63);
  EXPECT_EQ(word(a, -10, 1), -63);
  EXPECT_EQ(word(a, -63, 0), -10);
  EXPECT_EQ(index_reserve(a), 106);  // root level 1, no free blocks: 53 * 2
  std::int32_t k = 0, v = 0;
  EXPECT_FALSE(index_next(a, k, v, true));
}

// Keys are found however they arrive: ascending, descending, shuffled.
TEST_F(IndexTest, KeysAreFoundInAnyInsertionOrder) {
  std::vector<std::int32_t> ascending(700);
  std::iota(ascending.begin(), ascending.end(), 1);
  std::vector<std::int32_t> descending(ascending.rbegin(), ascending.rend());
  std::vector<std::int32_t> shuffled = ascending;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  for (const auto* order : {&ascending, &descending, &shuffled}) {
    Area a = fresh(60000);
    for (std::int32_t k : *order) insert(a, k * 10);
    for (std::int32_t k : ascending) {
      std::int32_t v = 0;
      EXPECT_TRUE(index_get(a, k * 10, v, false));
      EXPECT_EQ(v, value_of(k * 10));
      EXPECT_FALSE(index_search(a, k * 10 + 5));
    }
    std::vector<std::int32_t> expected;
    for (std::int32_t k : ascending) expected.push_back(k * 10);
    EXPECT_EQ(keys(a), expected);
  }
}

TEST_F(IndexTest, TheTwentyFifthKeySplitsTheRootInPlace) {
  Area a = fresh(2000);
  for (std::int32_t k = 1; k <= 24; ++k) insert(a, k);
  EXPECT_EQ(level(a, -63), 1);
  insert(a, 25);
  const std::int32_t r = root(a);
  EXPECT_EQ(r, -63);  // the root stays where it is
  EXPECT_EQ(level(a, r), 2);
  EXPECT_EQ(count(a, r), 2);
  EXPECT_EQ(key(a, r, 1), -1);
  EXPECT_EQ(key(a, r, 2), 13);
  // Two new leaves below the root: 12 and 13 entries after the insertion.
  EXPECT_EQ(child(a, r, 1), -116);
  EXPECT_EQ(child(a, r, 2), -169);
  EXPECT_EQ(count(a, -116), 12);
  EXPECT_EQ(count(a, -169), 13);
  EXPECT_EQ(key(a, -169, 13), 25);
  // Reserve now covers a split of both levels: 53 * 3.
  EXPECT_EQ(index_reserve(a), 159);
}

TEST_F(IndexTest, AnEmptiedLeafIsReusedBeforeTheRegionGrows) {
  Area a = fresh(4000);
  for (std::int32_t k = 1; k <= 25; ++k) insert(a, k);  // leaves 1..12 and 13..25
  // Split the second leaf: 13..24 and 25..37.
  for (std::int32_t k = 26; k <= 37; ++k) insert(a, k);
  const std::int32_t mark = a[a[kSize] - 2];
  // Empty the first leaf.
  for (std::int32_t k = 1; k <= 12; ++k) remove(a, k);
  EXPECT_EQ(a[a[kSize] - 3], -116);  // on the free-block list
  EXPECT_EQ(index_reserve(a), 53 * 2);  // one free block already counts
  // The next split takes the freed node, not new region.
  for (std::int32_t k = 38; k <= 49; ++k) insert(a, k);
  EXPECT_EQ(a[a[kSize] - 2], mark);
  EXPECT_EQ(a[a[kSize] - 3], 0);
  std::vector<std::int32_t> expected(37);
  std::iota(expected.begin(), expected.end(), 13);
  EXPECT_EQ(keys(a), expected);
}

TEST_F(IndexTest, DeletingTheFirstKeyOfALeafMovesItsSeparator) {
  Area a = fresh(2000);
  for (std::int32_t k = 1; k <= 25; ++k) insert(a, k * 2);  // second leaf starts at 26
  remove(a, 26);
  EXPECT_EQ(key(a, root(a), 2), 28);
  std::int32_t v = 0;
  EXPECT_TRUE(index_get(a, 28, v, false));
  insert(a, 27);  // falls below the new separator, into the first leaf
  std::int32_t k = 26;
  EXPECT_TRUE(index_next(a, k, v, true));
  EXPECT_EQ(k, 27);
  EXPECT_TRUE(index_next(a, k, v, false));
  EXPECT_EQ(k, 28);
}

TEST_F(IndexTest, SeekingFromASlotBaseVisitsThatSlotOnly) {
  Area a = fresh(20000);
  const std::int32_t s2 = segment_key(2, 0), s3 = segment_key(3, 0);
  for (std::int32_t n : {1, 7, 300, 268435455}) {
    insert(a, segment_key(1, n));
    insert(a, s2 + n);
    insert(a, s3 + n);
  }
  std::vector<std::int32_t> slot2;
  std::int32_t k = s2, v = 0;
  for (bool seek = true; index_next(a, k, v, seek) && k < s3; seek = false) slot2.push_back(k - s2);
  EXPECT_THAT(slot2, ::testing::ElementsAre(1, 7, 300, 268435455));
}

// Random inserts, deletes, look-ups and seeks agree with std::map, over
// enough keys for three levels.
TEST_F(IndexTest, AgreesWithAMapUnderRandomOperations) {
  Area a = fresh(400000);
  std::map<std::int32_t, std::int32_t> m;
  std::mt19937 rng(12345);
  std::uniform_int_distribution<std::int32_t> pick(1, 20000), what(0, 9);
  for (int step = 0; step < 60000; ++step) {
    const std::int32_t k = pick(rng);
    const int op = what(rng);
    std::int32_t v = 0;
    if (op < 5) {  // insert
      if (index_search(a, k)) {
        ASSERT_TRUE(m.count(k)) << k;
      } else {
        ASSERT_FALSE(m.count(k)) << k;
        index_insert(a, k, value_of(k), false);
        m[k] = value_of(k);
      }
    } else if (op < 8) {  // delete
      const bool found = index_search(a, k);
      ASSERT_EQ(found, m.count(k) == 1) << k;
      if (found) {
        index_delete(a);
        m.erase(k);
      }
    } else if (op == 8) {  // look up
      ASSERT_EQ(index_get(a, k, v, false), m.count(k) == 1) << k;
    } else {  // the next two keys above k
      auto it = m.upper_bound(k);
      std::int32_t key = k;
      for (int n = 0; n < 2; ++n, ++it) {
        const bool found = index_next(a, key, v, n == 0);
        ASSERT_EQ(found, it != m.end()) << k;
        if (!found) break;
        ASSERT_EQ(key, it->first);
        ASSERT_EQ(v, it->second);
      }
    }
  }
  std::vector<std::int32_t> expected;
  for (const auto& [k, v] : m) expected.push_back(k);
  EXPECT_EQ(keys(a), expected);
  EXPECT_GE(level(a, root(a)), 3);
}

}  // namespace
}  // namespace blm
