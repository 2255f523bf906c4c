// AVL trees: key order, rotations on insertion, removal with a replacement
// node, ordered walks, deletion, and the misuse that ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/testing.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

constexpr std::int32_t kType = 11;

// The first six words of a node, in stored order. Side is -1 for a left child, 1 for a right child
// and 0 for a root; lh and rh are the heights of the two subtrees. A node in no tree has -1 in its
// three links and 0 in the rest.
struct Fields {
  std::int32_t parent, side, left, right, lh, rh;
};

// SetUp leaves a new model with an empty tree anchored at head_. The helpers read head_ afresh on
// each call, so a test may point it at another tree.
class AvlTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fresh_model();
    std::int32_t st = -1;
    AVLTYP(kType, 1, st);
    ASSERT_EQ(st, 0);
    AVLTRE(kType, head_, st);
    ASSERT_EQ(st, 0);
  }
  // Makes a node that is in no tree yet; AVLINI links it in as a separate step.
  std::int32_t node(std::vector<std::int32_t> key, std::int32_t data = 1) {
    std::int32_t n = -1, st = -1;
    AVLNEW(kType, key.data(), static_cast<std::int32_t>(key.size()), data, n, st);
    EXPECT_EQ(st, 0);
    return n;
  }
  // Only for keys not yet in the tree, since a duplicate would fail the status check. Tests of
  // refusal call node and AVLINI themselves.
  std::int32_t insert(std::int32_t key) {
    const std::int32_t n = node({key});
    std::int32_t st = -1;
    AVLINI(kType, n, head_, st);
    EXPECT_EQ(st, 0);
    return n;
  }
  // A node handle lies 8 above the pointer of its instance, which is what BUFDAT takes. The words
  // are copied out, so a result still shows the old state after later calls.
  Fields fields(std::int32_t n) {
    std::int32_t off = 0, len = 0;
    BUFDAT(kType, n - 8, off, len);
    std::int32_t w[6];
    GEINAR(off, 0, len, w, 6);
    return {w[0], w[1], w[2], w[3], w[4], w[5]};
  }
  std::int32_t root() { return get(kType, head_, 0); }
  // Returns the first key word only. On entry len is the room in k, so keys of more than four
  // words do not fit here.
  std::int32_t key_of(std::int32_t n) {
    std::int32_t k[4], len = 4;
    AVLKEY(kType, n, k, len);
    return k[0];
  }
  std::vector<std::int32_t> in_order() {
    std::vector<std::int32_t> keys;
    std::int32_t n = -1;
    AVLFST(kType, n, head_);
    while (n != -1) {
      keys.push_back(key_of(n));
      AVLNXT(kType, n, n);
    }
    return keys;
  }
  // Checks links, stored heights and balance below N; returns its height.
  std::int32_t check(std::int32_t n, std::int32_t parent, std::int32_t side) {
    // An absent child has height 0, which makes a leaf 1. Key order is not looked at here;
    // in_order covers that.
    if (n == -1) return 0;
    const Fields f = fields(n);
    EXPECT_EQ(f.parent, parent);
    EXPECT_EQ(f.side, side);
    const std::int32_t hl = check(f.left, n, -1);
    const std::int32_t hr = check(f.right, n, 1);
    EXPECT_EQ(f.lh, hl);
    EXPECT_EQ(f.rh, hr);
    EXPECT_LE(std::abs(hl - hr), 1);
    return std::max(hl, hr) + 1;
  }
  std::int32_t head_ = -1;
};

TEST(KeyOrderTest, WordByWordThenShorterFirst) {
  const std::int32_t a[3] = {1, 2, 0}, b[3] = {1, 3, -9}, c[2] = {-5, 100};
  EXPECT_EQ(CMPKEY(a, 2, a, 3), -1);  // (1, 2) before (1, 2, 0)
  EXPECT_EQ(CMPKEY(a, 3, a, 2), 1);
  EXPECT_EQ(CMPKEY(a, 3, a, 3), 0);
  // The second word decides, 2 against 3, so the -9 behind it does not count.
  EXPECT_EQ(CMPKEY(a, 3, b, 3), -1);
  EXPECT_EQ(CMPKEY(b, 1, a, 3), -1);
  EXPECT_EQ(CMPKEY(c, 2, a, 1), -1) << "signed comparison";
  // With length 0 no word is compared, though the first words, 1 and -5, differ.
  EXPECT_EQ(CMPKEY(a, 0, c, 0), 0);
}

TEST_F(AvlTest, RotationsOnInsertion) {
  struct Case {
    std::int32_t order[3];
  };
  // 1, 2, 3: single rotation; 3, 1, 2: double rotation; same result.
  for (const Case& c : {Case{{1, 2, 3}}, Case{{3, 1, 2}}, Case{{2, 1, 3}}}) {
    std::int32_t st = 0;
    // Each case starts on a new empty tree, which takes the place of the last one in head_.
    AVLTRE(kType, head_, st);
    // Indexed by key, so the expectations hold for any order of insertion; element 0 stays unused.
    std::int32_t nodes[4] = {};
    for (std::int32_t k : c.order) nodes[k] = insert(k);
    EXPECT_EQ(root(), nodes[2]);
    const Fields r = fields(nodes[2]);
    EXPECT_EQ(r.parent, -1);
    EXPECT_EQ(r.side, 0);
    EXPECT_EQ(r.left, nodes[1]);
    EXPECT_EQ(r.right, nodes[3]);
    EXPECT_EQ(r.lh, 1);
    EXPECT_EQ(r.rh, 1);
    const Fields l = fields(nodes[1]), rr = fields(nodes[3]);
    EXPECT_EQ(l.parent, nodes[2]);
    EXPECT_EQ(l.side, -1);
    EXPECT_EQ(rr.side, 1);
    EXPECT_EQ(l.lh + l.rh + rr.lh + rr.rh, 0);
  }
}

TEST_F(AvlTest, DuplicateKeyLeavesTreeAndNodeUnchanged) {
  insert(5);
  insert(7);
  std::int32_t dup = node({7});
  const Fields before = fields(root());
  std::int32_t st = 0;
  AVLINI(kType, dup, head_, st);
  EXPECT_EQ(st, kDuplicateAvlKey);
  const Fields after = fields(root());
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.rh, before.rh);
  const Fields d = fields(dup);
  EXPECT_EQ(d.parent, -1);
  EXPECT_EQ(d.left, -1);
  EXPECT_EQ(d.right, -1);
  AVLDEL(kType, dup);
  EXPECT_EQ(dup, -1);
}

// The root 2 has two children. Its successor 3 moves up and takes over 1 as left child, leaving
// heights 1 and 0.
TEST_F(AvlTest, RemovingTheRootTakesItsSuccessor) {
  const std::int32_t one = insert(1), two = insert(2), three = insert(3);
  AVLREM(kType, two, head_);
  EXPECT_EQ(root(), three);
  const Fields r = fields(three);
  EXPECT_EQ(r.left, one);
  EXPECT_EQ(r.right, -1);
  EXPECT_EQ(r.lh, 1);
  EXPECT_EQ(r.rh, 0);
  EXPECT_EQ(fields(one).parent, three);
  const Fields gone = fields(two);
  EXPECT_EQ(gone.parent, -1);
  EXPECT_EQ(gone.left, -1);
  EXPECT_EQ(gone.right, -1);
  EXPECT_EQ(gone.side + gone.lh + gone.rh, 0);
  // It can go in again, and out for good.
  std::int32_t st = -1;
  // The tree is now 3 with 1 on its left, so 2 goes in to the right of 1 and a double rotation
  // makes it the root again.
  AVLINI(kType, two, head_, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(in_order(), (std::vector<std::int32_t>{1, 2, 3}));
  // AVLDEL refuses a node that is still in a tree, so removal has to come first.
  AVLREM(kType, two, head_);
  std::int32_t n = two;
  AVLDEL(kType, n);
  EXPECT_EQ(in_order(), (std::vector<std::int32_t>{1, 3}));
}

TEST_F(AvlTest, StaysBalancedAndOrderedThroughInsertionAndRemoval) {
  // The fixed seed gives the same keys on every run.
  std::mt19937 rng(11);
  std::set<std::int32_t> model;
  std::map<std::int32_t, std::int32_t> handle;
  for (int i = 0; i < 3000; ++i) {
    // The remainder is made signed before the subtraction, giving keys from -50000 to 49999.
    const std::int32_t k = static_cast<std::int32_t>(rng() % 100000) - 50000;
    if (!model.insert(k).second) continue;
    handle[k] = insert(k);
  }
  std::vector<std::int32_t> keys(model.begin(), model.end());
  std::shuffle(keys.begin(), keys.end(), rng);
  for (std::size_t i = 0; i < keys.size() / 2; ++i) {
    AVLREM(kType, handle[keys[i]], head_);
    model.erase(keys[i]);
    // A check walks the whole tree, so after the first 200 removals only every 300th is followed
    // by one.
    if (i < 200 || i % 300 == 0) check(root(), -1, 0);
  }
  check(root(), -1, 0);
  EXPECT_EQ(in_order(), std::vector<std::int32_t>(model.begin(), model.end()));
  // The first shuffled key has been removed and the last is still in, so both outcomes of a search
  // are met.
  for (std::int32_t k : {keys[0], keys.back()}) {
    std::int32_t parent = 0, found = 0;
    AVLSRC(kType, &k, 1, parent, found, head_);
    EXPECT_EQ(found, model.count(k) ? handle[k] : -1);
  }
  std::int32_t count = 0;
  ANTDAT(kType, count);
  // The extra one is the instance of the tree head.
  EXPECT_EQ(count, static_cast<std::int32_t>(keys.size()) + 1) << "removed nodes stay instances";
  AVLDTR(kType, head_);
  EXPECT_EQ(head_, -1);
  ANTDAT(kType, count);
  // Destroying the tree takes its head and linked nodes along; the nodes removed earlier remain.
  EXPECT_EQ(count, static_cast<std::int32_t>(keys.size() - model.size()));
}

TEST_F(AvlTest, MultiWordKeysAndDataWords) {
  // The order is c, b, a: (0, 0) is a prefix of both others, and 7 comes before 12 although b has
  // the longer key.
  const std::int32_t a = node({0, 0, 12}, 3), b = node({0, 0, 7, 1}, 3), c = node({0, 0}, 3);
  std::int32_t st = 0;
  for (std::int32_t n : {a, b, c}) AVLINI(kType, n, head_, st);
  std::int32_t first = -1, next = -1;
  AVLFST(kType, first, head_);
  EXPECT_EQ(first, c);
  AVLNXT(kType, c, next);
  EXPECT_EQ(next, b);
  AVLNXT(kType, b, next);
  EXPECT_EQ(next, a);
  AVLNXT(kType, a, next);
  EXPECT_EQ(next, -1);
  std::int32_t off = 0, field = 0, len = 0;
  AVLLEN(kType, b, off, field, len);
  EXPECT_EQ(field, 12);
  EXPECT_EQ(len, 15);
  // Data words take fields 12 to 14 here. This writes the last one, and the key read next must be
  // unaffected.
  PUINVA(off, field + 2, len, 66);
  std::int32_t key[4] = {}, n = 4;
  AVLKEY(kType, b, key, n);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(key[2], 7);
  n = 3;
  // The statement runs in a child process, so ending the run there leaves this test and its tree
  // as they were.
  EXPECT_EXIT(AVLKEY(kType, b, key, n), ExitedWithCode(1), "TOO MANY KEYS IN NODE");
  // A key may only change on a node in no tree, and keep its length.
  const std::int32_t lone = node({1, 1, 1});
  const std::int32_t nk[3] = {9, 9, 9};
  AVLNKY(kType, lone, nk, 3);
  n = 4;
  AVLKEY(kType, lone, key, n);
  EXPECT_EQ(key[0], 9);
  EXPECT_EXIT(AVLNKY(kType, lone, nk, 2), ExitedWithCode(1), "KEY LENGTH MUST BE EQUAL TO OLD LENGTH");
  EXPECT_EXIT(AVLNKY(kType, a, nk, 3), ExitedWithCode(1), "AVL NODE IS PART OF TREE");
  EXPECT_EXIT(AVLDEL(kType, first), ExitedWithCode(1), "AVL NODE IS PART OF TREE");
  EXPECT_EXIT(AVLINI(kType, -1, head_, st), ExitedWithCode(1), "ARGUMENT TO AVL ROUTINE NONE");
  EXPECT_EXIT(AVLREM(kType, a, -1), ExitedWithCode(1), "AVL TREE DOES NOT EXIST");
}

// Keys in rising order go in at the right end of their tree; removals and
// a second tree of the type in between must each be seen.
TEST_F(AvlTest, RisingKeysWithRemovalsAndASecondTreeBetween) {
  std::int32_t other = -1, st = -1;
  AVLTRE(kType, other, st);
  ASSERT_EQ(st, 0);
  std::map<std::int32_t, std::int32_t> handle;
  std::vector<std::int32_t> second;
  for (std::int32_t k = 1; k <= 300; ++k) {
    handle[k] = insert(k);
    if (k % 7 == 0) {
      // The rightmost node goes: the next key must not hang below it.
      AVLREM(kType, handle[k], head_);
      handle.erase(k);
    }
    if (k % 11 == 0) {
      // A key of the other tree, below everything of this one.
      const std::int32_t n = node({-k});
      AVLINI(kType, n, other, st);
      ASSERT_EQ(st, 0);
      // Keys of the other tree fall, -11, -22, -33, so putting each in front keeps the list
      // ascending.
      second.insert(second.begin(), -k);
    }
    if (k % 50 == 0) {
      // A removed node goes in again at the right end.
      AVLREM(kType, handle[k], head_);
      AVLINI(kType, handle[k], head_, st);
      ASSERT_EQ(st, 0);
    }
  }
  check(root(), -1, 0);
  std::vector<std::int32_t> expected;
  for (const auto& [k, n] : handle) expected.push_back(k);
  EXPECT_EQ(in_order(), expected);
  // A key already in the tree is refused, the rightmost one too.
  const std::int32_t dup = node({300});
  AVLINI(kType, dup, head_, st);
  EXPECT_EQ(st, kDuplicateAvlKey);
  // The helpers work on head_, so the swap turns them on the second tree.
  std::swap(head_, other);
  check(root(), -1, 0);
  EXPECT_EQ(in_order(), second);
}

}  // namespace
}  // namespace blm::enginetest
