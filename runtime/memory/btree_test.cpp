/*
 * Exercises the B-tree tables in two ways: through their calls, and by reading header and node
 * words straight from word memory. One helper lists a table in walk order and another follows its
 * child links and node ring, so that a test can compare both contents and shape after inserts and
 * removals. The fixture deletes the tables registered with it after a test and lifts the memory
 * limit. The helpers assume two key words and one data word, so an entry slot is 2 + 1 + 1 = 4
 * words; tables of other shapes are driven by direct calls. The last test checks long random runs
 * against a std::multimap.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "runtime/memory/memory.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {
namespace {

using Key = std::array<std::int32_t, 2>;

// Block layout of a table, as the library documents it.
constexpr std::int32_t kHdrNext = 1, kHdrRoot = 4;
constexpr std::int32_t kNodeNext = 1, kLevel = 2, kCount = 3, kEntries = 4;

// One leaf entry as the walk delivers it. The defaulted comparison lets whole vectors of entries
// be compared with EXPECT_EQ.
struct Entry {
  Key key;
  std::int32_t seq;
  std::int32_t data;
  bool operator==(const Entry&) const = default;
};

// Every entry of a table by MBTFST / MBTNXT.
std::vector<Entry> walk(std::int32_t itab) {
  std::vector<Entry> out;
  Key key{};
  std::int32_t seq = 0, data = 0, found = 0;
  MBTFST(itab, key, seq, std::span<std::int32_t>(&data, 1), found);
  while (found == 1) {
    out.push_back({key, seq, data});
    // Key and seq are input and output at once: they name the entry just delivered and are
    // replaced by its successor, so they must not be changed between steps.
    MBTNXT(itab, key, seq, std::span<std::int32_t>(&data, 1), found);
  }
  return out;
}

// Returns 1 when the entry was stored, and 0 when a unique table already has the key or a split
// found no memory.
std::int32_t insert(std::int32_t itab, Key key, std::int32_t data) {
  std::int32_t inserted = -1;
  MBTINS(itab, key, std::span<const std::int32_t>(&data, 1), inserted);
  return inserted;
}

// Checks the structure under the root: levels fall by one per step, leaves
// are level 1, no node holds more than 22 entries or none (except an empty
// root), separators bound their subtrees, and the ring holds every node once.
void check_structure(std::int32_t itab, std::int32_t stride) {
  WordSpace<std::int32_t>& w = word_memory();
  std::set<std::int32_t> reached;
  std::vector<Entry> leaves;
  auto entry = [&](std::int32_t node, std::int32_t i) { return node + kEntries + (i - 1) * stride; };
  // Depth-first from left to right, so leaves fills up in key order. The lambda takes itself as a
  // parameter because it has no name to call, and returns void because the ASSERT macros need
  // that; a failed ASSERT leaves only the current visit.
  auto visit = [&](auto&& self, std::int32_t node, std::int32_t level) -> void {
    // A second arrival at the same node would mean two parents share it or the links form a cycle.
    ASSERT_TRUE(reached.insert(node).second);
    ASSERT_EQ(w[node + kLevel], level);
    const std::int32_t n = w[node + kCount];
    ASSERT_LE(n, 22);
    ASSERT_GE(n, node == w[itab + kHdrRoot] ? 0 : 1);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t e = entry(node, i);
      if (level == 1) {
        leaves.push_back({{w[e], w[e + 1]}, w[e + 2], w[e + 3]});
      } else {
        // Index of the first leaf entry this child will add. After the recursion leaves[first] is
        // the lowest entry under the child and leaves[first - 1] the highest under the child
        // before it, so with ascending leaves two comparisons bound both subtrees.
        const std::size_t first = leaves.size();
        self(self, w[e + 3], level - 1);
        // Entry 1 is left out because a search never compares it, so its key may lie above entries
        // under its child.
        if (i > 1) {
          // Separator at or below the first entry of its child, above all before.
          const Entry sep{{w[e], w[e + 1]}, w[e + 2], 0};
          auto before = [](const Entry& a, const Entry& b) {
            return std::tie(a.key, a.seq) < std::tie(b.key, b.seq);
          };
          // Guards the indexing below: a child that added nothing would leave leaves[first] past
          // the end.
          ASSERT_LT(first, leaves.size());
          EXPECT_FALSE(before(leaves[first], sep));
          EXPECT_TRUE(before(leaves[first - 1], sep));
        }
      }
    }
  };
  const std::int32_t root = w[itab + kHdrRoot];
  visit(visit, root, w[root + kLevel]);
  std::set<std::int32_t> ring;
  // The ring passes through the table header, which ends the loop. The two assertions stop it if
  // the links circle without coming back to the header or lead to more nodes than the tree has.
  for (std::int32_t n = w[itab + kHdrNext]; n != itab; n = w[n + kNodeNext]) {
    ASSERT_TRUE(ring.insert(n).second);
    ASSERT_LE(ring.size(), reached.size());
  }
  EXPECT_EQ(ring, reached);
  for (std::size_t i = 1; i < leaves.size(); ++i) {
    EXPECT_LT(std::tie(leaves[i - 1].key, leaves[i - 1].seq), std::tie(leaves[i].key, leaves[i].seq));
  }
}

class BtreeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A test that deletes a table itself must not register it here, as the copy kept in tables_
    // would still hold the old handle. The limit has to go as well: one test ends with it still in
    // force, and later tests would run out of memory.
    for (std::int32_t& t : tables_) MBTDEL(t);
    word_memory().set_limit(-1);
  }
  std::int32_t make(std::int32_t unique) {
    std::int32_t t = 0;
    MBTNEW(t, 2, 1, unique);
    EXPECT_NE(t, 0);
    tables_.push_back(t);
    return t;
  }
  std::vector<std::int32_t> tables_;
};

// With an empty root a search reports position 0 and not found, so nothing is copied out: data
// keeps its 99, while found is cleared from 7 to 0.
TEST_F(BtreeTest, EmptyTable) {
  const std::int32_t t = make(0);
  const Key k = {1, 2};
  std::int32_t seq = 0, data = 99, found = 7;
  MBTGET(t, k, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(data, 99);
  EXPECT_TRUE(walk(t).empty());
  Key next = {1, 2};
  MBTNXT(t, next, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(found, 0);
  MBTREM(t, k, 0);  // nothing to remove
  EXPECT_TRUE(walk(t).empty());
}

// Each new key is below those present, so it enters the leftmost leaf. That leaf splits 11 and 11
// at insert 23 and then after 11 more each time, at inserts 34, 45 and 56.
TEST_F(BtreeTest, UniqueTableReturnsDescendingInsertsInAscendingOrder) {
  const std::int32_t t = make(1);
  for (std::int32_t i = 60; i >= 1; --i) EXPECT_EQ(insert(t, {i, -i}, 10 * i), 1);
  // The refused duplicate must also leave the stored data alone: the loop below still expects 300
  // for key 30, not 5.
  EXPECT_EQ(insert(t, {30, -30}, 5), 0);
  const std::vector<Entry> all = walk(t);
  ASSERT_EQ(all.size(), 60u);
  for (std::int32_t i = 1; i <= 60; ++i) EXPECT_EQ(all[i - 1], (Entry{{i, -i}, 1, 10 * i}));
  check_structure(t, 4);
}

TEST_F(BtreeTest, DuplicateKeysGetSequenceNumbers) {
  const std::int32_t t = make(0);
  insert(t, {3, 3}, 0);
  for (std::int32_t d = 1; d <= 3; ++d) EXPECT_EQ(insert(t, {7, 1}, 100 + d), 1);
  insert(t, {9, 0}, 9);
  EXPECT_EQ(walk(t), (std::vector<Entry>{{{3, 3}, 1, 0},
                                         {{7, 1}, 1, 101},
                                         {{7, 1}, 2, 102},
                                         {{7, 1}, 3, 103},
                                         {{9, 0}, 1, 9}}));
  // MBTGET writes the sequence it found back into seq, so seq is set again before a lookup that
  // means something else. SEQ 0 finds the last-inserted entry because the descent then treats the
  // key as lying behind its equals.
  std::int32_t seq = 0, data = 0, found = 0;
  MBTGET(t, Key{7, 1}, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(seq, 3);
  EXPECT_EQ(data, 103);
  seq = 2;
  MBTGET(t, Key{7, 1}, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(seq, 2);
  EXPECT_EQ(data, 102);
  seq = -5;  // as 0
  MBTGET(t, Key{7, 1}, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(seq, 3);
  seq = 4;
  MBTGET(t, Key{7, 1}, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(found, 0);
  // Stepping from (7, 1) with SEQ 0 skips every entry with that key.
  Key k = {7, 1};
  seq = 0;
  MBTNXT(t, k, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(k, (Key{9, 0}));
  // Removing the middle one leaves 1 and 3; the next insert gets 4.
  MBTREM(t, Key{7, 1}, 2);
  // The new number is one more than that of the entry just before the insertion point, here 3 + 1,
  // so a gap left by a removal is not filled.
  EXPECT_EQ(insert(t, {7, 1}, 104), 1);
  seq = 0;
  MBTGET(t, Key{7, 1}, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(seq, 4);
  // SEQ 0 removes the last-inserted one.
  MBTREM(t, Key{7, 1}, 0);
  seq = 0;
  MBTGET(t, Key{7, 1}, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(seq, 3);
}

TEST_F(BtreeTest, KeysCompareAsSignedWordsFirstWordFirst) {
  const std::int32_t t = make(1);
  const std::vector<Key> keys = {{3, 2}, {0, 0}, {3, -8}, {-1, 5}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}};
  for (const Key& k : keys) insert(t, k, 0);
  std::vector<Key> order;
  for (const Entry& e : walk(t)) order.push_back(e.key);
  EXPECT_EQ(order, (std::vector<Key>{{INT_MIN, INT_MAX}, {-1, 5}, {0, 0}, {3, -8}, {3, 2}, {INT_MAX, INT_MIN}}));
  // An entry as it lies in a node: two key words, then sequence 1. Against an equal key, SEQ 0
  // matches whatever the sequence, -2 sorts before it and -1 after it.
  const std::int32_t e1[3] = {3, 2, 1};
  const std::int32_t probe[2] = {3, 2};
  EXPECT_EQ(MBTCMP(probe, 0, e1, 2), 0);
  EXPECT_EQ(MBTCMP(probe, 1, e1, 2), 0);
  EXPECT_EQ(MBTCMP(probe, -2, e1, 2), -1);
  EXPECT_EQ(MBTCMP(probe, -1, e1, 2), 1);
  EXPECT_EQ(MBTCMP(probe, 5, e1, 2), 1);
  const std::int32_t lower[2] = {3, 1};
  // The key words decide first: 1 is below 2, so even SEQ -1 cannot lift this probe above the
  // entry.
  EXPECT_EQ(MBTCMP(lower, -1, e1, 2), -1);
}

TEST_F(BtreeTest, TwentyThirdInsertSplitsTheRootLeafElevenByEleven) {
  const std::int32_t t = make(1);
  // Even second words 2 to 44 fill the leaf exactly. The split happens on the next insert, which
  // finds the leaf full: (22 + 1) / 2 = 11 entries, 2 to 22, go left and 24 to 44 go right.
  for (std::int32_t i = 1; i <= 22; ++i) insert(t, {0, 2 * i}, i);
  WordSpace<std::int32_t>& w = word_memory();
  const std::int32_t root = w[t + kHdrRoot];
  EXPECT_EQ(w[root + kLevel], 1);
  EXPECT_EQ(w[root + kCount], 22);
  insert(t, {0, 1}, 0);  // goes into the left half
  EXPECT_EQ(w[t + kHdrRoot], root);  // the root stays the root
  EXPECT_EQ(w[root + kLevel], 2);
  ASSERT_EQ(w[root + kCount], 2);
  const std::int32_t stride = 4;
  const std::int32_t e1 = root + kEntries;
  const std::int32_t e2 = e1 + stride;
  // The split fills the key and sequence words of entry 1 with the lowest value, while entry 2
  // copies the first key and sequence of the right node.
  EXPECT_EQ(w[e1], MINKEY());
  EXPECT_EQ(w[e1 + 1], MINKEY());
  EXPECT_EQ(w[e1 + 2], MINKEY());
  EXPECT_EQ(w[e2], 0);
  EXPECT_EQ(w[e2 + 1], 24);  // first key of the right half: the 12th
  EXPECT_EQ(w[e2 + 2], 1);
  EXPECT_EQ(w[w[e1 + 3] + kCount], 12);
  EXPECT_EQ(w[w[e2 + 3] + kCount], 11);
  check_structure(t, stride);
  EXPECT_EQ(walk(t).size(), 23u);
}

TEST_F(BtreeTest, EmptiedTableIsAnEmptyLeafAndFillsAgain) {
  const std::int32_t t = make(0);
  WordSpace<std::int32_t>& w = word_memory();
  // Taken while the table is just a header and an empty root, so that equality after the removals
  // shows that the other nodes were given back.
  const std::int64_t empty_words = w.words_in_use();
  for (int round = 0; round < 2; ++round) {
    // 37 and 11 have no common factor, so there are 407 different keys; 1000 inserts give 186 of
    // them three entries and 221 two. The removal loop names each key as often as it was inserted,
    // which empties the table.
    for (std::int32_t i = 0; i < 1000; ++i) insert(t, {i % 37, i % 11}, i);
    check_structure(t, 4);
    // 1000 entries at 22 a leaf need at least 46 leaves, more than one node can point to, hence
    // three levels or more.
    ASSERT_GT(w[w[t + kHdrRoot] + kLevel], 2);
    for (std::int32_t i = 0; i < 1000; ++i) MBTREM(t, Key{i % 37, i % 11}, 0);
    EXPECT_TRUE(walk(t).empty());
    const std::int32_t root = w[t + kHdrRoot];
    EXPECT_EQ(w[root + kLevel], 1);
    EXPECT_EQ(w[root + kCount], 0);
    EXPECT_EQ(w.words_in_use(), empty_words);  // every other node freed
    EXPECT_EQ(w[t + kHdrNext], root);
  }
}

// The lowest key sorts to position 1, which the binary search does not compare; the final
// comparison in the leaf is what finds it. The walk reaches it without comparing keys, down the
// left edge.
TEST_F(BtreeTest, KeyOfLowestWordsIsFoundByGetAndByTheFirstEntryWalk) {
  const std::int32_t t = make(0);
  insert(t, {5, 5}, 2);
  insert(t, {MINKEY(), MINKEY()}, 1);
  std::int32_t seq = 0, data = 0, found = 0;
  MBTGET(t, Key{MINKEY(), MINKEY()}, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(data, 1);
  EXPECT_EQ(walk(t), (std::vector<Entry>{{{MINKEY(), MINKEY()}, 1, 1}, {{5, 5}, 1, 2}}));
}

TEST_F(BtreeTest, DeleteFreesEveryNode) {
  WordSpace<std::int32_t>& w = word_memory();
  const std::int64_t before = w.words_in_use();
  std::int32_t t = 0;
  MBTNEW(t, 1, 3, 0);
  for (std::int32_t i = 0; i < 5000; ++i) {
    const std::int32_t data[3] = {i, i, i};
    std::int32_t ins = 0;
    MBTINS(t, std::span<const std::int32_t>(&i, 1), data, ins);
  }
  // Deletion follows the node ring rather than the tree, frees the header last and sets the handle
  // to 0, which makes the second call below do nothing.
  MBTDEL(t);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(w.words_in_use(), before);
  MBTDEL(t);  // nothing for 0
}

TEST_F(BtreeTest, TablesWithoutDataAndWithWideKeys) {
  std::int32_t t = 0;
  // The longer form takes order 0 or 22 and option 0. Without data words a slot still keeps one
  // word for a child node, so it has 3 + 1 + 1 = 5 words, and an empty data span is long enough.
  MBTNEW(t, 3, 0, 1, 0, 0);
  ASSERT_NE(t, 0);
  tables_.push_back(t);
  for (std::int32_t i = 0; i < 100; ++i) {
    const std::int32_t key[3] = {i % 2, -i, i};
    std::int32_t ins = 0;
    MBTINS(t, key, {}, ins);
    EXPECT_EQ(ins, 1);
  }
  std::int32_t key[3] = {};
  std::int32_t seq = 0, found = 0, count = 0;
  MBTFST(t, key, seq, {}, found);
  std::int32_t last_first = INT_MIN;
  while (found == 1) {
    EXPECT_GE(key[0], last_first);
    last_first = key[0];
    ++count;
    MBTNXT(t, key, seq, {}, found);
  }
  EXPECT_EQ(count, 100);
}

// A node for this table takes 4 * 22 + 5 = 93 words. The root split asks for its first new node
// before it changes anything, so the refused insert leaves the full leaf as it was.
TEST_F(BtreeTest, FailedSplitLeavesTheTableAsItWas) {
  const std::int32_t t = make(1);
  for (std::int32_t i = 1; i <= 22; ++i) insert(t, {i, 0}, i);
  const std::vector<Entry> before = walk(t);
  WordSpace<std::int32_t>& w = word_memory();
  w.set_limit(w.words_in_use() + 10);  // not enough for a node
  EXPECT_EQ(insert(t, {0, 0}, 0), 0);
  EXPECT_EQ(walk(t), before);
  check_structure(t, 4);
  w.set_limit(-1);
  EXPECT_EQ(insert(t, {0, 0}, 0), 1);
  std::int32_t none = 5;
  w.set_limit(w.words_in_use() + 3);  // not even a header
  MBTNEW(none, 1, 1, 0);
  EXPECT_EQ(none, 0);
  w.set_limit(w.words_in_use() + 8);  // a header but no root
  const std::int64_t used = w.words_in_use();
  MBTNEW(none, 1, 1, 0);
  EXPECT_EQ(none, 0);
  // The header had been allocated when the root, 3 * 22 + 5 = 71 words, was refused, so it must
  // have been freed again.
  EXPECT_EQ(w.words_in_use(), used);
}

TEST_F(BtreeTest, MisuseIsReported) {
  const std::int32_t t = make(0);
  std::int32_t seq = 0, data = 0, found = 5;
  const Key k = {1, 1};
  EXPECT_EXIT(MBTGET(0, k, seq, std::span<std::int32_t>(&data, 1), found), ::testing::ExitedWithCode(1), "");
  // Lets the next illegal-use report return instead of ending the process, so that the result
  // after a bad handle can be checked in this process. The EXPECT_EXIT statements run in a child
  // process and leave the variables here unchanged.
  MSGILL("NO ABORT", " ", 0);
  MBTGET(12345, k, seq, std::span<std::int32_t>(&data, 1), found);
  EXPECT_EQ(found, 0);
  const std::int32_t short_key[1] = {1};
  EXPECT_EXIT(MBTGET(t, short_key, seq, std::span<std::int32_t>(&data, 1), found),
              ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(MBTGET(t, k, seq, {}, found), ::testing::ExitedWithCode(1), "");
  std::int32_t bad = 3;
  EXPECT_EXIT(MBTNEW(bad, 0, 1, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(MBTNEW(bad, 1, 1, 0, 7, 0), ::testing::ExitedWithCode(1), "");
  std::int32_t deleted = 0;
  MBTNEW(deleted, 1, 1, 0);
  // MBTDEL sets its argument to 0, so a copy is needed to try the old handle rather than handle 0.
  const std::int32_t stale = deleted;
  MBTDEL(deleted);
  EXPECT_EXIT(MBTINS(stale, k, std::span<const std::int32_t>(&data, 1), found), ::testing::ExitedWithCode(1), "");
}

// A table with duplicates against std::multimap, whose equal keys keep
// their insertion order as the sequence numbers do.
TEST_F(BtreeTest, AgreesWithMultimapOverRandomOperations) {
  const std::int32_t t = make(0);
  struct Value {
    std::int32_t seq;
    std::int32_t data;
  };
  std::multimap<Key, Value> model;
  // A fixed seed repeats the same run, so a failing step can be reached again.
  std::mt19937 gen(105);
  std::uniform_int_distribution<int> op(0, 99);
  std::uniform_int_distribution<std::int32_t> k1(-20, 20), k2(-100, 100);
  // Three in a hundred keys are extremes: the lowest key, which equals the filler in first
  // internal entries, and keys at either end of the word range. The others come from 41 * 201 =
  // 8241 values, few enough for many duplicates.
  auto random_key = [&]() -> Key {
    const int r = op(gen);
    if (r == 0) return {MINKEY(), MINKEY()};
    if (r == 1) return {INT_MIN, k2(gen)};
    if (r == 2) return {INT_MAX, INT_MAX};
    return {k1(gen), k2(gen)};
  };
  auto model_walk = [&]() {
    std::vector<Entry> out;
    for (const auto& [k, v] : model) out.push_back({k, v.seq, v.data});
    return out;
  };
  std::int32_t data_counter = 0;
  for (int step = 1; step <= 100000; ++step) {
    const int what = op(gen);
    const Key key = random_key();
    const auto range = model.equal_range(key);
    if (what < 50) {
      // The same rule as in MBTINS: one more than the last equal entry, or 1 for a new key.
      const std::int32_t seq = range.first == range.second ? 1 : std::prev(range.second)->second.seq + 1;
      ASSERT_EQ(insert(t, key, ++data_counter), 1);
      // The hint places the entry behind its equals, keeping the multimap in sequence order.
      model.emplace_hint(range.second, key, Value{seq, data_counter});
    } else if (what < 70) {
      // Remove a random sequence of the key, or the last-inserted (SEQ 0).
      const std::int32_t n = static_cast<std::int32_t>(std::distance(range.first, range.second));
      std::int32_t seq = 0;
      auto victim = range.second;
      // Even values of what pick an entry by number: 64 with n = 3 gives 64 % 3 = 1, the second
      // one. Odd values keep SEQ 0 and the last entry. With no such key, victim stays at
      // range.second and the table must remain unchanged.
      if (n > 0) {
        victim = std::prev(range.second);
        if (what % 2 == 0) {
          victim = std::next(range.first, what % n);
          seq = victim->second.seq;
        }
      }
      MBTREM(t, key, seq);
      // Erasing by iterator takes out one entry; erasing by key would drop its duplicates too.
      if (victim != range.second) model.erase(victim);
    } else if (what < 90) {
      // Multiples of 3 ask for the oldest remaining entry by its sequence, the others for the
      // newest by SEQ 0.
      std::int32_t seq = what % 3 == 0 && range.first != range.second ? range.first->second.seq : 0;
      std::int32_t data = 0, found = 0;
      MBTGET(t, key, seq, std::span<std::int32_t>(&data, 1), found);
      ASSERT_EQ(found, range.first == range.second ? 0 : 1);
      if (found == 1) {
        const Value& v = what % 3 == 0 ? range.first->second : std::prev(range.second)->second;
        ASSERT_EQ(seq, v.seq);
        ASSERT_EQ(data, v.data);
      }
    } else {
      // A short walk from KEY with SEQ 0, with a lookup between two steps
      // (which takes the search path elsewhere).
      Key k = key;
      std::int32_t seq = 0, data = 0, found = 0;
      // SEQ 0 steps past the entries equal to key, which is just where upper_bound points.
      auto it = model.upper_bound(key);
      for (int s = 0; s < 8; ++s) {
        MBTNXT(t, k, seq, std::span<std::int32_t>(&data, 1), found);
        if (it == model.end()) {
          ASSERT_EQ(found, 0);
          break;
        }
        ASSERT_EQ(found, 1);
        ASSERT_EQ((Entry{k, seq, data}), (Entry{it->first, it->second.seq, it->second.data}));
        ++it;
        // Step 0 searches, and steps 1 to 3 use the path kept by the step before. This lookup
        // discards that path, so step 4 must search again from k and seq, and steps 5 to 7 can use
        // the path once more.
        if (s == 3) {
          std::int32_t other = 0, ofound = 0, odata = 0;
          MBTGET(t, Key{0, 0}, other, std::span<std::int32_t>(&odata, 1), ofound);
        }
      }
    }
    // Full comparisons are costly, so they run five times in the 100000 steps.
    if (step % 20000 == 0) {
      ASSERT_EQ(walk(t), model_walk()) << "step " << step;
      check_structure(t, 4);
    }
  }
  // Empty it entirely through the walk order.
  for (const auto& [k, v] : model) MBTREM(t, k, v.seq);
  // Removing in ascending order takes the first entry of the table each time, so leaves empty from
  // the left and the freeing of nodes up to the root is exercised.
  EXPECT_TRUE(walk(t).empty());
}

}  // namespace
}  // namespace blm
