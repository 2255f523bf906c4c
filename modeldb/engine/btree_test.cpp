// Permutation B-trees: entry order with serial numbers, the root split,
// deeper trees against a model, search with serials, walks, removal, and
// emptying and deleting whole trees.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>
#include <utility>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/state.h"
#include "modeldb/engine/testing.h"
#include "platform/fio/fio.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

constexpr std::int32_t kType = 171;
constexpr std::int32_t kFloor = -2147483647;

class BtreeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fresh_model();
    NTPBTR(kType);
    NEWBTR(kType, root_, 1, 1, 1);
    ASSERT_NE(root_, -1);
  }
  void put_entry(std::int32_t key, std::int32_t ivalue = 0, float rvalue = 0) {
    std::int32_t st = -1;
    PUTBTR(kType, root_, &key, &ivalue, &rvalue, st);
    ASSERT_EQ(st, 0);
  }
  std::int32_t put_new(std::int32_t key, std::int32_t ivalue = 0) {
    std::int32_t inserted = -9;
    const float r = 0;
    PNWBTR(kType, root_, &key, &ivalue, &r, inserted);
    return inserted;
  }
  // Node fields of record P.
  std::vector<std::int32_t> node(std::int32_t p) {
    std::int32_t off = 0, len = 0;
    BUFDAT(kType, p, off, len);
    std::vector<std::int32_t> w(static_cast<std::size_t>(len));
    GEINAR(off, 0, len, w.data(), len);
    return w;
  }
  // Every (key, serial) in tree order, by NXTBTR from below all keys.
  std::vector<std::pair<std::int32_t, std::int32_t>> walk() {
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
    std::int32_t key = kFloor + 1, serial = 0, found = 0, next = 0;
    while (true) {
      NXTBTR(kType, root_, &key, serial, &next, found);
      if (!found) break;
      seen.emplace_back(next, serial);
      key = next;
    }
    return seen;
  }
  std::int32_t records() {
    std::int32_t n = 0;
    ANTDAT(kType, n);
    return n;
  }
  std::int32_t root_ = -1;
};

TEST_F(BtreeTest, TwentyThirdEntrySplitsTheRoot) {
  // Keys 10, 20, ..., 220 fill the root leaf.
  for (std::int32_t k = 1; k <= 22; ++k) put_entry(10 * k, k);
  auto r = node(root_);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 22);
  EXPECT_EQ(records(), 1);
  put_entry(15, 99);
  r = node(root_);
  EXPECT_EQ(records(), 3);
  EXPECT_EQ(r[0], 2) << "the root rose one level";
  EXPECT_EQ(r[1], 2);
  // Entry 1: the floor key and serial; entry 2: the 12th smallest old key.
  EXPECT_EQ(r[7], kFloor);
  EXPECT_EQ(r[8], kFloor);
  const std::int32_t left = r[9];
  EXPECT_EQ(r[10], 120);
  EXPECT_EQ(r[11], 1);
  const std::int32_t right = r[12];
  // Both halves follow the root in its node list, the left one first.
  EXPECT_EQ(r[4], left);
  const auto l = node(left), rt = node(right);
  EXPECT_EQ(l[4], right);
  EXPECT_EQ(rt[3], left);
  EXPECT_EQ(l[0], 1);
  EXPECT_EQ(l[1], 12) << "11 old entries and the new one";
  EXPECT_EQ(rt[1], 11);
  // Leaf entries: key, serial, one integer, one real.
  EXPECT_EQ(l[7], 10);
  EXPECT_EQ(l[11], 15);
  EXPECT_EQ(l[13], 99);
  EXPECT_EQ(rt[7], 120);
  std::vector<std::pair<std::int32_t, std::int32_t>> expected;
  for (std::int32_t k = 1; k <= 22; ++k) {
    expected.emplace_back(10 * k, 1);
    if (k == 1) expected.emplace_back(15, 1);
  }
  EXPECT_EQ(walk(), expected);
}

TEST_F(BtreeTest, SerialNumbersAndSearch) {
  put_entry(5, 50);
  put_entry(7, 71, 0.5f);
  put_entry(7, 72, 1.5f);
  put_entry(7, 73, 2.5f);
  put_entry(9, 90);
  EXPECT_EQ(put_new(7), 0) << "present";
  EXPECT_EQ(put_new(8, 80), 1);
  EXPECT_EQ(walk(), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                        {5, 1}, {7, 1}, {7, 2}, {7, 3}, {8, 1}, {9, 1}}));
  struct Case {
    std::int32_t serial_in;
    std::int32_t found;
    std::int32_t serial_out;
    std::int32_t ivalue;
    float rvalue;
  };
  const Case cases[] = {
      {0, 1, 3, 73, 2.5f},  // any entry of the key: the highest serial
      {-5, 1, 3, 73, 2.5f},
      {2, 1, 2, 72, 1.5f},
      {1, 1, 1, 71, 0.5f},
      {4, 0, 4, 0, 0},
  };
  const std::int32_t key = 7;
  for (const Case& c : cases) {
    std::int32_t serial = c.serial_in, found = -1, ivalue = 0;
    float rvalue = 0;
    SRCBTR(kType, root_, &key, serial, &ivalue, &rvalue, found);
    EXPECT_EQ(found, c.found) << c.serial_in;
    EXPECT_EQ(serial, c.serial_out) << c.serial_in;
    EXPECT_EQ(ivalue, c.ivalue) << c.serial_in;
    EXPECT_EQ(rvalue, c.rvalue) << c.serial_in;
  }
  // Serial -2 lands in front of all entries of the key, -1 behind them.
  std::int32_t leaf = 0, lb = 0, ll = 0, pos = 0, found = 0;
  SRHBTR(kType, root_, &key, -2, leaf, lb, ll, pos, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pos, 1);
  SRHBTR(kType, root_, &key, -1, leaf, lb, ll, pos, found);
  EXPECT_EQ(pos, 4);
  // The next entry after a key that is not there, and after the last.
  std::int32_t serial = 0, next = 0;
  const std::int32_t six = 6, nine = 9, low = -100;
  NXTBTR(kType, root_, &six, serial, &next, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(next, 7);
  EXPECT_EQ(serial, 1);
  serial = 0;
  NXTBTR(kType, root_, &nine, serial, &next, found);
  EXPECT_EQ(found, 0);
  serial = 0;
  NXTBTR(kType, root_, &low, serial, &next, found);
  EXPECT_EQ(next, 5);
}

TEST_F(BtreeTest, ManyEntriesMatchAModel) {
  std::mt19937 rng(3);
  std::multiset<std::int32_t> keys;
  for (int i = 0; i < 6000; ++i) {
    const std::int32_t k = static_cast<std::int32_t>(rng() % 1500);
    put_entry(k, k * 2);
    keys.insert(k);
  }
  EXPECT_GE(node(root_)[0], 3) << "6000 entries need at least three levels";
  std::vector<std::pair<std::int32_t, std::int32_t>> expected;
  std::map<std::int32_t, std::int32_t> serials;
  for (std::int32_t k : keys) expected.emplace_back(k, ++serials[k]);
  EXPECT_EQ(walk(), expected);
  // Remove a mix of first, last and middle entries of keys.
  for (int i = 0; i < 4000; ++i) {
    const std::int32_t k = static_cast<std::int32_t>(rng() % 1500);
    std::int32_t serial = static_cast<std::int32_t>(rng() % 4), change = 9;
    const bool present = serial == 0 ? keys.count(k) > 0
                                     : std::find(expected.begin(), expected.end(),
                                                 std::make_pair(k, serial)) != expected.end();
    const std::int32_t asked = serial;
    REMBTR(kType, root_, &k, serial, change);
    EXPECT_EQ(change, present ? -1 : 0) << k << "/" << asked;
    if (present) {
      auto at = std::find(expected.begin(), expected.end(), std::make_pair(k, serial));
      ASSERT_NE(at, expected.end());
      expected.erase(at);
      keys.erase(keys.find(k));
    }
  }
  EXPECT_EQ(walk(), expected);
  for (const auto& [k, s] : expected) {
    std::int32_t serial = s, found = 0, ivalue = 0;
    float r = 0;
    SRCBTR(kType, root_, &k, serial, &ivalue, &r, found);
    ASSERT_EQ(found, 1);
    ASSERT_EQ(ivalue, 2 * k);
  }
}

TEST_F(BtreeTest, RemovingEverythingLeavesAnEmptyRoot) {
  for (std::int32_t k = 1; k <= 600; ++k) put_entry(k);
  ASSERT_GT(records(), 20);
  for (std::int32_t k = 600; k >= 1; k -= 2) RMVBTR(kType, root_, &k, 1);
  for (std::int32_t k = 1; k <= 599; k += 2) RMVBTR(kType, root_, &k, 0);
  const std::int32_t absent = 5;
  std::int32_t serial = 0, change = 9;
  REMBTR(kType, root_, &absent, serial, change);
  EXPECT_EQ(change, 0);
  const auto r = node(root_);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(r[4], -1) << "no other node record is left";
  EXPECT_EQ(records(), 1);
  EXPECT_TRUE(walk().empty());
  put_entry(3);
  EXPECT_EQ(walk().size(), 1u);
}

TEST_F(BtreeTest, ClearingAndDeletingWholeTrees) {
  std::int32_t other = -1;
  NEWBTR(kType, other, 2, 0, 0);
  const std::int32_t two[2] = {1, 2};
  std::int32_t st = 0;
  PUTBTR(kType, other, two, nullptr, nullptr, st);
  for (std::int32_t k = 1; k <= 1000; ++k) put_entry(k);
  ASSERT_EQ(node(root_)[0], 3);
  CLRBTR(kType, root_);
  const auto r = node(root_);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(records(), 2) << "the two roots";
  DELBTR(kType, root_);
  EXPECT_EQ(records(), 1);
  std::int32_t serial = 0, found = 0;
  SRCBTR(kType, other, two, serial, nullptr, nullptr, found);
  EXPECT_EQ(found, 1) << "the other tree is untouched";
}

TEST_F(BtreeTest, EntrySizesAreLimited) {
  std::int32_t r = 0;
  NEWBTR(kType, r, 17, 1, 0);  // 17 + 1 = 18 words: the largest
  EXPECT_NE(r, -1);
  EXPECT_EXIT(NEWBTR(kType, r, 17, 1, 1), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: NEWBTR");
  EXPECT_EXIT(NEWBTR(kType, r, 0, 1, 0), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: NEWBTR");
}

// A root split that cannot get its records reports that nothing was
// inserted, and the tree stays whole.
TEST_F(BtreeTest, FailedRootSplitInsertsNothing) {
  for (std::int32_t k = 1; k <= 22; ++k) put_entry(k);
  // Fill the directory page so that no further page can be listed: types
  // while an entry fits, then a first page for those types.
  std::int32_t status = 0;
  std::int32_t t = 2000;
  for (; status == 0; ++t) NEWTYP(t, 1, 1, 0, 0, 0, 0, 0, status);
  ASSERT_EQ(status, -12);
  for (std::int32_t u = 2000;; ++u) {
    ASSERT_LT(u, t);
    NEWDAT(u, 1, status);
    if (status == -12) break;
    ASSERT_EQ(status, 0);
  }
  // The tree's type still has room in its one page: use it up.
  const std::int32_t size = 29 + 22 * 3 + 3;  // a node record with its header
  while (true) {
    std::int32_t found = 0, pos = 0, s = 0;
    FNDTYP(kType, found, pos, s);
    std::int32_t first = 0, last = 0, high = 0, created = 0, deleted = 0;
    GTRNGE(pos, 0, first, last, high, created, deleted);
    if (high + size > kPageWords) break;
    std::int32_t filler = 0;
    NEWBTR(kType, filler, 1, 1, 1);
    ASSERT_NE(filler, -1);
  }
  const std::int32_t key = 50, ivalue = 5;
  const float rvalue = 0;
  std::int32_t inserted = 9;
  PNWBTR(kType, root_, &key, &ivalue, &rvalue, inserted);
  EXPECT_EQ(inserted, -1);
  std::int32_t st = 0;
  PUTBTR(kType, root_, &key, &ivalue, &rvalue, st);
  EXPECT_EQ(st, -12);
  EXPECT_NE(all_window_text().find("FAILURE TO CREATE DATA-INSTANCE."), std::string::npos);
  std::vector<std::pair<std::int32_t, std::int32_t>> expected;
  for (std::int32_t k = 1; k <= 22; ++k) expected.emplace_back(k, 1);
  EXPECT_EQ(walk(), expected);
  EXPECT_EQ(node(root_)[0], 1);
}

// A search may start from the levels the last search of the same tree came
// through. Whatever the order of keys, trees and operations, it must answer
// what a search from the root answers and leave the same file to the byte.
TEST_F(BtreeTest, SearchesNearTheLastOneAnswerAsFromTheRoot) {
  auto run = [this](bool fingers, const std::string& name) {
    start_engine(150);
    engine().use_fingers = fingers;
    const std::int32_t unit = 11;
    new_model(unit, dir_.file(name));
    NTPBTR(kType);
    // Five trees, more than are remembered at once; the last has two-word keys.
    std::array<std::int32_t, 5> roots{};
    for (std::size_t t = 0; t < roots.size(); ++t) NEWBTR(kType, roots[t], t == 4 ? 2 : 1, 1, 0);
    std::vector<std::int32_t> trace;
    auto put = [&](std::size_t t, std::int32_t k, bool unique) {
      const std::int32_t key[2] = {k / 64, k % 64};
      const std::int32_t* kp = t == 4 ? key : &k;
      const std::int32_t value = k * 3;
      std::int32_t r = 0;
      if (unique)
        PNWBTR(kType, roots[t], kp, &value, nullptr, r);
      else
        PUTBTR(kType, roots[t], kp, &value, nullptr, r);
      trace.push_back(r);
    };
    auto next = [&](std::size_t t, std::int32_t k, std::int32_t serial) {
      std::int32_t found = 0, out[2] = {0, 0};
      const std::int32_t key[2] = {k / 64, k % 64};
      NXTBTR(kType, roots[t], t == 4 ? key : &k, serial, out, found);
      trace.insert(trace.end(), {found, out[0], out[1], serial});
      return found != 0 ? (t == 4 ? out[0] * 64 + out[1] : out[0]) : -1;
    };
    std::mt19937 rng(5);
    // Rising keys into several trees in turn, duplicates among them.
    for (std::int32_t k = 1; k <= 2500; ++k) {
      put(0, k, true);
      put(1, 2 * k, false);
      if (k % 7 == 0) put(1, 2 * k, false);
      put(4, k, true);
      if (k % 3 == 0) put(2 + static_cast<std::size_t>(k % 2), static_cast<std::int32_t>(rng() % 4000), true);
    }
    // Walk one tree while emptying another from its low end and looking
    // members up in a third.
    // Keys come back rising: a walk that does not rise would never end.
    for (std::int32_t k = next(0, -1, 0), last = -1; k > last; last = k, k = next(0, k, 0)) {
      std::int32_t serial = 0, change = 0, found = 0, value = 0;
      const std::int32_t twice = 2 * k;
      REMBTR(kType, roots[1], &twice, serial, change);
      trace.insert(trace.end(), {change, serial});
      serial = 0;
      SRCBTR(kType, roots[2], &k, serial, &value, nullptr, found);
      trace.insert(trace.end(), {found, value});
      if (k % 5 == 0) next(4, k, 0);
    }
    // Anything in any order.
    for (int step = 0; step < 8000; ++step) {
      const std::size_t t = rng() % roots.size();
      const std::int32_t k = static_cast<std::int32_t>(rng() % 6000);
      const unsigned op = rng() % 8;
      if (op < 3) {
        put(t, k, op == 0);
      } else if (op < 5) {
        std::int32_t serial = static_cast<std::int32_t>(rng() % 3), change = 0;
        const std::int32_t key[2] = {k / 64, k % 64};
        REMBTR(kType, roots[t], t == 4 ? key : &k, serial, change);
        trace.insert(trace.end(), {change, serial});
      } else if (op < 7) {
        next(t, k, static_cast<std::int32_t>(rng() % 3));
      } else if (step % 1000 == 7) {
        CLRBTR(kType, roots[t]);
      } else {
        for (std::int32_t j = k; j < k + 40; ++j) put(t, j, true);
      }
    }
    for (std::size_t t = 0; t < roots.size(); ++t)
      for (std::int32_t k = next(t, -1, 0), last = -1; k > last; last = k, k = next(t, k, 0)) {
      }
    CLSFIL(unit, -1);
    fio::close(unit);
    return trace;
  };
  const auto near = run(true, "near.mod");
  const auto from_root = run(false, "root.mod");
  engine().use_fingers = true;
  EXPECT_EQ(near.size(), from_root.size());
  EXPECT_TRUE(near == from_root);
  EXPECT_TRUE(file_bytes(dir_.file("near.mod")) == file_bytes(dir_.file("root.mod")));
}

}  // namespace
}  // namespace blm::enginetest
