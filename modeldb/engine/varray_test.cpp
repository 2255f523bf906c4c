// Virtual arrays: growth from a leaf to more levels, reopening by the root,
// gets that never create records, deletion, the slot table, and puts that
// must fail instead of growing or retrying without end.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/testing.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

// Works against the default array type, whose records hold 53 words when an array starts empty: K
// = 50 entries after the three leading fields. One leaf therefore covers 50 indices, and the index
// limits tested below (50, 2500, 125000) are the powers of K.
class ArrayTest : public EngineTest {
 protected:
  // The type must be defined before the first put, since a put on an empty array makes its leaf
  // with NEWDAT on that type. The model file has to be current before that.
  void SetUp() override {
    EngineTest::SetUp();
    fresh_model();
    ASSERT_EQ(define(kVirtualArrayType, 1, 1, 0, 0), 0);
  }
  std::int32_t records() {
    std::int32_t n = 0;
    ANTDAT(kVirtualArrayType, n);
    return n;
  }
  // Copies a whole record, so w[i] is field i: w[1] is L, w[2] is S and w[3] to w[52] are entries
  // 0 to 49.
  std::vector<std::int32_t> fields(std::int32_t p) {
    std::vector<std::int32_t> w(53);
    std::int32_t off = 0, len = 0;
    BUFDAT(kVirtualArrayType, p, off, len);
    EXPECT_EQ(len, 53);
    GEINAR(off, 0, len, w.data(), 53);
    return w;
  }
  // Type -1 makes FIXARR take the default array type. With root -1 no record is made until the
  // first put.
  std::int32_t open(std::int32_t root) {
    std::int32_t slot = 0, status = -1;
    FIXARR(-1, root, slot, status);
    EXPECT_EQ(status, 0);
    return slot;
  }
  // Returns the root as it stands at closing. A put that outgrows the tree sets a new root above
  // the old one, so a test must reopen with this value and not the one it opened with.
  std::int32_t close(std::int32_t slot) {
    std::int32_t root = 0, status = -1;
    RELARR(root, slot, status);
    EXPECT_EQ(status, 0);
    return root;
  }
};

TEST_F(ArrayTest, GrowsUpwardLevelByLevel) {
  std::int32_t slot = open(-1), status = -1;
  PUPARR(slot, 7, 700, status);
  EXPECT_EQ(status, 0);
  std::int32_t leaf = close(slot);
  auto w = fields(leaf);
  EXPECT_EQ(w[1], 1);
  EXPECT_EQ(w[2], 1);
  // Index 7 is entry 7 - L = 6 of the leaf; the other entries keep the -1 they were filled with
  // when the leaf was made.
  for (int j = 0; j < 50; ++j) EXPECT_EQ(w[static_cast<std::size_t>(3 + j)], j == 6 ? 700 : -1) << j;

  slot = open(leaf);
  // The leaf ends at index 50, so 51 needs a root with S = 50. Entry (51 - 1) / 50 = 1 is empty
  // there and gets a second leaf starting at 51: three records in all.
  PUPARR(slot, 51, 5100, status);
  std::int32_t root = close(slot);
  EXPECT_EQ(records(), 3);
  w = fields(root);
  EXPECT_EQ(w[1], 1);
  EXPECT_EQ(w[2], 50);
  EXPECT_EQ(w[3], leaf) << "the old root hangs at entry 0";
  const std::int32_t second = w[4];
  EXPECT_EQ(fields(second)[1], 51);
  EXPECT_EQ(w[5], -1);

  slot = open(root);
  // The root with S = 50 ends at 50 * 50 = 2500, so this put adds a level with S = 2500.
  PUPARR(slot, 2501, 1, status);
  root = close(slot);
  EXPECT_EQ(fields(root)[2], 2500);
  EXPECT_EQ(records(), 6) << "new root, one record at S = 50, one leaf";

  slot = open(root);
  std::int32_t v = 0;
  GEPARR(slot, 7, v);
  EXPECT_EQ(v, 700);
  GEPARR(slot, 51, v);
  EXPECT_EQ(v, 5100);
  // Four ways to be absent: 52 is an unset entry of an existing leaf, 3000 lies under a missing
  // leaf, 200000 is past the root's last index 125000, and 0 is before its first.
  GEPARR(slot, 52, v);
  EXPECT_EQ(v, -1);
  GEPARR(slot, 3000, v);
  EXPECT_EQ(v, -1);
  GEPARR(slot, 200000, v);
  EXPECT_EQ(v, -1);
  GEPARR(slot, 0, v);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(records(), 6) << "gets create nothing";
  close(slot);
}

// A record that covers other indices than the record above gives it (the
// root from index 1, S a power of K; a child where its entry says) would
// hide or move entries: a damaged file, found when the array is used.
TEST_F(ArrayTest, RecordsCoveringOtherIndicesAreDamage) {
  std::int32_t slot = open(-1), status = -1;
  PUPARR(slot, 7, 700, status);
  PUPARR(slot, 60, 6000, status);  // a second level
  const std::int32_t root = close(slot);
  const std::int32_t leaf = fields(root)[3];
  auto set = [&](std::int32_t p, std::int32_t field, std::int32_t value) {
    std::int32_t off = 0, len = 0;
    BUFDAT(kVirtualArrayType, p, off, len);
    PUINVA(off, field, len, value);
  };
  // Opens the array anew each time, so that FIXARR checks the root again and the walk has to go
  // down from it to the leaf.
  auto get = [&](std::int32_t index) {
    std::int32_t s = open(root), v = 0;
    GEPARR(s, index, v);
    close(s);
    return v;
  };
  EXPECT_EQ(get(7), 700);
  EXPECT_EQ(get(60), 6000);
  struct Case {
    std::int32_t record, field, value;
  };
  // Damage to the root is caught by FIXARR on opening: L must be 1, and neither 49 nor 0 is a
  // power of 50. Damage to the leaf passes the opening and is caught by WLKARR, which expects L =
  // 1 and S = 50 / 50 = 1 from the root's entry 0.
  for (const Case c : {Case{root, 1, 2}, Case{root, 1, 0}, Case{root, 2, 49}, Case{root, 2, 0},
                       Case{leaf, 1, 2}, Case{leaf, 2, 50}}) {
    const std::int32_t old = fields(c.record)[static_cast<std::size_t>(c.field)];
    set(c.record, c.field, c.value);
    // The exit happens in a child process, so this process goes on with the slot table as it was
    // and can restore the field.
    EXPECT_EXIT(get(7), ExitedWithCode(1), "INCONSISTENT VIRTUAL ARRAY RECORD")
        << "record " << c.record << " field " << c.field << " = " << c.value;
    set(c.record, c.field, old);
  }
  EXPECT_EQ(get(7), 700);
}

TEST_F(ArrayTest, IntegerArraysReadZeroWhereNothingWasPut) {
  std::int32_t slot = open(-1), status = 0, v = -9;
  GEIARR(slot, 5, v);
  EXPECT_EQ(v, 0) << "no root yet";
  // The leaf made here is filled with 0, not -1, because the integer routines pass 0 as the value
  // for an absent entry.
  PUIARR(slot, 3, 33, status);
  GEIARR(slot, 4, v);
  EXPECT_EQ(v, 0);
  GEIARR(slot, 3, v);
  EXPECT_EQ(v, 33);
  close(slot);
}

TEST_F(ArrayTest, MatchesAModelAndIsDeletedWhole) {
  // The fixed seed gives the same indices on every run. They reach up to 400000, past the 125000
  // that S = 2500 covers, so the tree gets a level with S = 125000.
  std::mt19937 rng(5);
  std::map<std::int32_t, std::int32_t> model;
  std::int32_t slot = open(-1), status = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::int32_t index = static_cast<std::int32_t>(rng() % 400000) + 1;
    const std::int32_t value = static_cast<std::int32_t>(rng() % 1000);
    PUIARR(slot, index, value, status);
    ASSERT_EQ(status, 0);
    // A repeated index overwrites the earlier value in the map as it does in the array.
    model[index] = value;
  }
  const std::int32_t root = close(slot);
  slot = open(root);
  for (const auto& [index, value] : model) {
    std::int32_t v = -1;
    GEIARR(slot, index, v);
    ASSERT_EQ(v, value) << index;
  }
  close(slot);
  const std::int32_t before = records();
  EXPECT_GT(before, 2000);
  // Another array in the same type survives the deletion of the first.
  std::int32_t other = open(-1);
  PUPARR(other, 9, 90, status);
  const std::int32_t other_root = close(other);
  DELVAR(-1, root);
  // The one record left is the leaf of the other array.
  EXPECT_EQ(records(), 1);
  other = open(other_root);
  std::int32_t v = 0;
  GEPARR(other, 9, v);
  EXPECT_EQ(v, 90);
  std::int32_t st = -1;
  // DELARR also frees the slot, so no close follows; RELARR would stop on a slot not in use.
  DELARR(other, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(records(), 0);
  DELVAR(-1, -1);  // nothing to do
}

TEST_F(ArrayTest, SlotTable) {
  std::vector<std::int32_t> slots;
  for (int i = 0; i < kVirtualArraySlots; ++i) slots.push_back(open(-1));
  EXPECT_EQ(slots.front(), 1);
  EXPECT_EQ(slots.back(), 25);
  std::int32_t extra = 0, status = 0;
  // All 25 slots are taken, so the search in FIXARR finds none and the run ends with a system
  // error.
  EXPECT_EXIT(FIXARR(-1, -1, extra, status), ExitedWithCode(1), "MAX NUMBER OF VIRTUAL ARRAYS EXEEDED");
  close(7);
  EXPECT_EQ(open(-1), 7) << "the lowest free slot";
  close(7);
  std::int32_t v = 0;
  EXPECT_EXIT(GEPARR(7, 1, v), ExitedWithCode(1), "ILLEGAL INDEX. NOT USED");
  EXPECT_EXIT(PUPARR(26, 1, 1, status), ExitedWithCode(1), "ILLEGAL INDEX. OUTSIDE SCOPE");
  // Matching the routine's name shows that the slot check reports the routine called, not the
  // helper shared by the puts.
  EXPECT_EXIT(PUIARR(0, 1, 1, status), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: PUIARR");
  std::int32_t root = 0;
  EXPECT_EXIT(RELARR(root, 7, status), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: RELARR");
}

TEST_F(ArrayTest, PutsThatCannotSucceedFailWithAStatus) {
  std::int32_t slot = open(-1), status = 0;
  PUPARR(slot, 3, 30, status);
  // Refused before any walk: each new root keeps L = 1, so growing upward could never bring an
  // index below 1 into range.
  PUPARR(slot, 0, 1, status);
  EXPECT_EQ(status, -1);
  PUPARR(slot, -40, 1, status);
  EXPECT_EQ(status, -1);
  EXPECT_NE(all_window_text().find("ILLEGAL INDEX OF VIRTUAL ARRAY: -40"), std::string::npos);
  EXPECT_EQ(records(), 1) << "nothing grew";
  // With the directory page full no new record can be made: the put ends
  // with the engine's status instead of trying again.
  for (std::int32_t t = 3000;; ++t) {
    std::int32_t st = 0;
    NEWTYP(t, 1, 1, 0, 0, 0, 0, 0, st);
    if (st == -12) break;
  }
  for (std::int32_t t = 3000;; ++t) {
    std::int32_t st = 0;
    NEWDAT(t, 1, st);
    if (st == -12) break;
  }
  // Use up the page of the array type as well.
  while (true) {
    std::int32_t found = 0, pos = 0, st = 0;
    FNDTYP(kVirtualArrayType, found, pos, st);
    std::int32_t first = 0, last = 0, high = 0, created = 0, deleted = 0;
    GTRNGE(pos, 0, first, last, high, created, deleted);
    if (high + 56 > kPageWords) break;
    make(kVirtualArrayType, 53);
  }
  // Index 100 is past the single leaf and needs a new root. NEWDAT refuses it, and its status
  // reaches the caller through array_walk_status. The root is replaced only once the new record
  // exists, so the old leaf stays in place.
  PUPARR(slot, 100, 1, status);
  EXPECT_EQ(status, -12);
  std::int32_t v = 0;
  GEPARR(slot, 3, v);
  EXPECT_EQ(v, 30) << "the array is still whole";
  // A get switches put mode off before it walks, so the missing index reads as -1 without another
  // try at making a record.
  GEPARR(slot, 100, v);
  EXPECT_EQ(v, -1);
  close(slot);
}

}  // namespace
}  // namespace blm::enginetest
