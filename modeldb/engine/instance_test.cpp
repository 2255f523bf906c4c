// Data instances: layout in the data space, creation and deletion with
// reuse, the walk in data-space order, reaching an instance, and the key
// values given to new instances.
#include <gtest/gtest.h>

#include <algorithm>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/state.h"
#include "modeldb/engine/testing.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

class InstanceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fresh_model();
  }
  // Word W (1 = the distance word) of the instance at P of TYPE.
  std::int32_t raw(std::int32_t type, std::int32_t p, std::int32_t w) {
    std::int32_t found = 0, pos = 0, st = 0;
    FNDTYP(type, found, pos, st);
    std::int32_t first = 0, last = 0, high = 0, created = 0, deleted = 0;
    GTRNGE(pos, 0, first, last, high, created, deleted);
    std::int32_t off = 0, b = 0;
    GDAREC(p + w - 1, first, last, high, off, b);
    return read_word(off);
  }
  std::vector<std::int32_t> walk(std::int32_t type) {
    std::vector<std::int32_t> seen;
    for (std::int32_t p = GPTNXT(type, 1); p != -1; p = GPTNXT(type, p)) seen.push_back(p);
    return seen;
  }
};

TEST_F(InstanceTest, FirstPointersOfHeadedAndPlainTypes) {
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  ASSERT_EQ(define(11, 0, 0, 0, 0), 0);
  EXPECT_EQ(make(10, 3), 6);
  EXPECT_EQ(make(11, 3), 1);
  EXPECT_EQ(make(11, 3), 4);
  // The dummy instance: distance 5, empty creation list, no free instance,
  // the last instance.
  const std::int32_t dummy[5] = {5, 1, 1, -1, 6};
  for (int w = 1; w <= 5; ++w) EXPECT_EQ(raw(10, 1, w), dummy[w - 1]) << "word " << w;
  std::int32_t off = 0, len = 0;
  BUFDAT(11, 4, off, len);
  EXPECT_EQ(len, -1) << "a plain type has no length word";
  BUFDAT(10, 6, off, len);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(raw(10, 6, 1), 6) << "size 3 + length + self-pointer + distance";
  EXPECT_EQ(raw(10, 6, 3), 6) << "self-pointer";
}

// BUFDAT gives the first data word behind every header a type may have
// (distance, creation-order links, length, self-pointer, keys), and its
// length; an instance whose header words contradict it ends the run, also
// when its page is in a buffer already.
TEST_F(InstanceTest, ReachingFindsTheDataBehindEveryHeaderAndRefusesADamagedOne) {
  struct Kind {
    std::int32_t type, f0, f1, f2, keys;
  };
  const Kind kinds[] = {{20, 1, 1, 1, 2}, {21, 1, 1, 0, 0}, {22, 1, 0, 0, 1}, {23, 0, 1, 1, 0},
                        {24, 0, 0, 1, 0}, {25, 1, 0, 1, 3}, {26, 0, 0, 0, 2}};
  for (const Kind& k : kinds) ASSERT_EQ(define(k.type, k.f0, k.f1, k.f2, k.keys), 0) << k.type;
  // Word W of instance P of TYPE where the pool holds it.
  auto offset = [](std::int32_t type, std::int32_t p, std::int32_t w) {
    std::int32_t found = 0, pos = 0, st = 0;
    FNDTYP(type, found, pos, st);
    std::int32_t first = 0, last = 0, high = 0, created = 0, deleted = 0, off = 0, b = 0;
    GTRNGE(pos, 0, first, last, high, created, deleted);
    GDAREC(p + w - 1, first, last, high, off, b);
    return off;
  };
  for (const Kind& k : kinds) {
    make(k.type, 7);
    const std::int32_t p = make(k.type, 5);
    std::int32_t off = 0, len = 0;
    BUFDAT(k.type, p, off, len);
    const std::int32_t header = 1 + 2 * k.f2 + k.f0 + k.f1 + k.keys;
    EXPECT_EQ(off, offset(k.type, p, header + 1)) << "type " << k.type;
    EXPECT_EQ(len, k.f0 != 0 ? 5 : -1) << "type " << k.type;
  }
  // Type 20: distance 1, two links, length 2 + 2, self-pointer 5, keys 6 and 7.
  make(20, 3);
  const std::int32_t p = make(20, 5);
  struct Damage {
    std::int32_t word, value;
    const char* said;
  };
  const Damage damages[] = {
      {1, 3, "ERROR IN LIST OF DATA-INSTANCES."},        // shorter than a header
      {1, 40000, "ERROR IN LIST OF DATA-INSTANCES."},    // past the data space
      {1, -12, "ATTEMPT TO ACCESS DELETED DATA-INSTANCE."},
      {5, p + 1, "ILLEGAL POINTER VALUE."},              // self-pointer
      {4, -1, "TOO LARGE OR TOO SMALL DATA-INSTANCE."},  // length word
      {4, 6, "TOO LARGE OR TOO SMALL DATA-INSTANCE."},   // more than the span holds
  };
  for (const Damage& d : damages) {
    const std::int32_t o = offset(20, p, d.word);
    const std::int32_t kept = read_word(o);
    write_word(o, d.value);
    std::int32_t off = 0, len = 0;
    EXPECT_EXIT(BUFDAT(20, p, off, len), ExitedWithCode(1), d.said) << "word " << d.word << " = " << d.value;
    write_word(o, kept);
  }
  std::int32_t off = 0, len = 0;
  BUFDAT(20, p, off, len);
  EXPECT_EQ(len, 5) << "the instance whole again";
}

TEST_F(InstanceTest, InstancesNeverCrossAPage) {
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  std::vector<std::int32_t> ptrs;
  for (int i = 0; i < 1260; ++i) ptrs.push_back(make(10, 10));  // size 13
  EXPECT_EQ(ptrs[0], 6);
  EXPECT_EQ(ptrs[1258], 6 + 13 * 1258);
  EXPECT_EQ(ptrs[1258] + 12, 16372) << "the 1,259th ends at 16,372";
  EXPECT_EQ(ptrs[1259], 16385) << "the 1,260th starts data page 2";
  EXPECT_EQ(raw(10, ptrs[1258], 1), 25);
  EXPECT_EQ(walk(10), ptrs);
}

// The opening's walk of a type: a deleted instance keeps its span inside
// its page. One whose span ends at the page end passes; one stretched over
// the first instance of the next page, with the counts and the free list
// made to agree, is damage.
TEST_F(InstanceTest, TheOpeningKeepsADeletedSpanInsideItsPage) {
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  std::vector<std::int32_t> ptrs;
  for (int i = 0; i < 1261; ++i) ptrs.push_back(make(10, 10));  // size 13
  const std::int32_t x = ptrs[1258], y = ptrs[1259];  // the last of page 1, the first of page 2
  ASSERT_EQ(y, kPageWords + 1);
  DELDAT(10, y);
  DELDAT(10, x);
  check_directory_types("TEST");  // the page end reached exactly
  auto word = [&](std::int32_t p, std::int32_t w) -> std::int32_t& {
    return pw(find_type(10, "TEST").word(p, w));
  };
  ASSERT_EQ(word(x, 1), -25);
  // X takes Y's span, Y goes from the counts, X stays alone on the free list.
  word(x, 1) = -38;
  word(x, 3) = -1;
  word(x, 4) = -1;
  word(1, 4) = x;
  const TypeInfo t = find_type(10, "TEST");
  dw(t.position + 3) = 1260;
  dw(t.position + 5) = 1;
  drop_type(10);
  EXPECT_EXIT(check_directory_types("TEST"), ExitedWithCode(1), "THE MODEL FILE IS DAMAGED");
}

TEST_F(InstanceTest, SizeLimits) {
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  ASSERT_EQ(define(11, 0, 0, 0, 0), 0);
  std::int32_t st = 0;
  // A plain instance may fill a page; a headed one needs its header too.
  EXPECT_EQ(NEWDAT(11, kPageWords, st), 1);
  EXPECT_EQ(NEWDAT(10, kPageWords - 3, st), kPageWords + 1) << "starts on the next page";
  EXPECT_EXIT(NEWDAT(10, kPageWords - 2, st), ExitedWithCode(1),
              "TOO LARGE OR TOO SMALL DATA-INSTANCE.");
  EXPECT_EXIT(NEWDAT(11, 0, st), ExitedWithCode(1), "DATA-TYPE     11; NO. OF WORDS      0:");
  EXPECT_EXIT(NEWDAT(12, 1, st), ExitedWithCode(1), "DATA-TYPE      12 DOES NOT EXIST.");
}

TEST_F(InstanceTest, DeletedInstancesAreReusedByCapacity) {
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  const std::int32_t a = make(10, 10);  // size 13
  const std::int32_t b = make(10, 20);  // size 23
  const std::int32_t c = make(10, 10);
  const std::int32_t d = make(10, 5);   // size 8
  DELDAT(10, a);
  DELDAT(10, b);
  DELDAT(10, c);
  // Free list: capacity 13 (a, then c behind it), then 23 (b).
  EXPECT_EQ(raw(10, 1, 4), a);
  EXPECT_EQ(raw(10, a, 1), -13);
  EXPECT_EQ(raw(10, a, 2), 13);
  EXPECT_EQ(raw(10, a, 3), b);
  EXPECT_EQ(raw(10, a, 4), c);
  EXPECT_EQ(raw(10, b, 3), -1);
  EXPECT_EQ(walk(10), std::vector<std::int32_t>{d});
  std::int32_t count = 0;
  ANTDAT(10, count);
  EXPECT_EQ(count, 1);

  EXPECT_EQ(make(10, 15), b) << "only b is large enough";
  EXPECT_EQ(raw(10, b, 1), 23) << "the distance stays";
  EXPECT_EQ(make(10, 1), a) << "the smallest capacity first, head of its chain";
  EXPECT_EQ(raw(10, 1, 4), c);
  EXPECT_EQ(make(10, 10), c);
  EXPECT_EQ(raw(10, 1, 4), -1);
  EXPECT_EQ(make(10, 10), d + 8) << "nothing left to reuse: appended";
  EXPECT_EQ(walk(10), (std::vector<std::int32_t>{a, b, c, d, d + 8}));
  // Reused instances start with zero data.
  std::int32_t off = 0, len = 0, v = -1;
  BUFDAT(10, b, off, len);
  EXPECT_EQ(len, 15);
  for (std::int32_t i = 0; i < len; ++i) {
    GEINVA(off, i, len, v);
    EXPECT_EQ(v, 0);
  }
}

TEST_F(InstanceTest, CreationOrderListFollowsCreationAndDeletion) {
  ASSERT_EQ(define(10, 1, 1, 1, 0), 0);
  const std::int32_t a = make(10, 4), b = make(10, 4), c = make(10, 4);
  // Dummy word 2 = last, word 3 = first; instance word 2 = previous, 3 = next.
  EXPECT_EQ(raw(10, 1, 3), a);
  EXPECT_EQ(raw(10, 1, 2), c);
  EXPECT_EQ(raw(10, b, 2), a);
  EXPECT_EQ(raw(10, b, 3), c);
  EXPECT_EQ(raw(10, c, 3), 1);
  DELDAT(10, b);
  EXPECT_EQ(raw(10, a, 3), c);
  EXPECT_EQ(raw(10, c, 2), a);
  const std::int32_t again = make(10, 4);
  EXPECT_EQ(again, b);
  EXPECT_EQ(raw(10, 1, 2), b) << "a reused instance goes to the end of the list";
  EXPECT_EQ(raw(10, c, 3), b);
  EXPECT_EQ(raw(10, b, 2), c);
  EXPECT_EQ(raw(10, b, 3), 1);
}

TEST_F(InstanceTest, WalkSkipsDeletedInstances) {
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  std::vector<std::int32_t> ptrs;
  for (int i = 0; i < 6; ++i) ptrs.push_back(make(10, 3));
  for (int i : {0, 2, 3, 5}) DELDAT(10, ptrs[static_cast<std::size_t>(i)]);
  EXPECT_EQ(walk(10), (std::vector<std::int32_t>{ptrs[1], ptrs[4]}));
  DELDAT(10, ptrs[1]);
  DELDAT(10, ptrs[4]);
  EXPECT_EQ(GPTNXT(10, 1), -1);
  ASSERT_EQ(define(11, 1, 1, 0, 0), 0);
  EXPECT_EQ(GPTNXT(11, 1), -1) << "a type without instances";
}

TEST_F(InstanceTest, ReachingBadPointersEndsTheRun) {
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  ASSERT_EQ(define(11, 0, 0, 0, 0), 0);
  const std::int32_t a = make(10, 3);
  make(10, 3);
  make(11, 3);
  DELDAT(10, a);
  std::int32_t off = 0, len = 0;
  EXPECT_EXIT(BUFDAT(10, a, off, len), ExitedWithCode(1),
              "ATTEMPT TO ACCESS DELETED DATA-INSTANCE.");
  EXPECT_EXIT(BUFDAT(10, 0, off, len), ExitedWithCode(1), "ILLEGAL POINTER VALUE.");
  EXPECT_EXIT(BUFDAT(10, 100, off, len), ExitedWithCode(1), "DATA-TYPE     10; POINTER     100:");
  EXPECT_EXIT(BUFDAT(10, a + 1, off, len), ExitedWithCode(1), "ILLEGAL POINTER VALUE.")
      << "a self-pointer that does not match";
  EXPECT_EXIT(DELDAT(10, a), ExitedWithCode(1), "ATTEMPT TO ACCESS DELETED DATA-INSTANCE.");
  EXPECT_EXIT(DELDAT(11, 1), ExitedWithCode(1), "DATA-TYPE     11: ILLEGAL OPERATION.");
  EXPECT_EXIT(GPTNXT(11, 1), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: GPTNXT");
}

TEST_F(InstanceTest, NewKeyedInstancesGetKeysAboveTheLargest) {
  ASSERT_EQ(define(20, 1, 1, 0, 2), 0);
  const std::int32_t a = make(20, 2), b = make(20, 2), c = make(20, 2);
  std::int32_t v = 0;
  GVAKEY(20, c, 1, v);
  EXPECT_EQ(v, 3);
  CNGKEY(20, b, 1, 40);
  CNGKEY(20, a, 2, -5);
  const std::int32_t d = make(20, 2);
  GVAKEY(20, d, 1, v);
  EXPECT_EQ(v, 41);
  GVAKEY(20, d, 2, v);
  EXPECT_EQ(v, 4) << "key 2 values were -5, 2, 3";
  // Deleting the largest and creating again reuses it with a new top value.
  DELDAT(20, d);
  const std::int32_t e = make(20, 2);
  EXPECT_EQ(e, d);
  GVAKEY(20, e, 1, v);
  EXPECT_EQ(v, 41);
  std::int32_t count = 0;
  ANTDAT(20, count);
  EXPECT_EQ(count, 4);
}

TEST_F(InstanceTest, KeyedDeletionKeepsTheIndexesInStep) {
  ASSERT_EQ(define(20, 1, 1, 0, 2), 0);
  std::vector<std::int32_t> ptrs;
  for (int i = 0; i < 10; ++i) ptrs.push_back(make(20, i % 2 == 0 ? 2 : 6));
  // Key 2 in reverse order of creation.
  for (int i = 0; i < 10; ++i) CNGKEY(20, ptrs[static_cast<std::size_t>(i)], 2, 100 - i);
  for (int i : {1, 4, 6, 7}) DELDAT(20, ptrs[static_cast<std::size_t>(i)]);
  std::int32_t v = 0, pos = 0;
  const std::int32_t live[6] = {0, 2, 3, 5, 8, 9};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(GPTSEQ(20, 1, k + 1, v), ptrs[static_cast<std::size_t>(live[k])]);
    EXPECT_EQ(v, live[k] + 1);
    EXPECT_EQ(GPTSEQ(20, 2, 6 - k, v), ptrs[static_cast<std::size_t>(live[k])]);
    EXPECT_EQ(v, 100 - live[k]);
  }
  EXPECT_EQ(GPTSEQ(20, 1, 7, v), -1);
  EXPECT_EQ(GPTKEY(20, 1, 5, pos), -1) << "deleted";
  EXPECT_EQ(GPTKEY(20, 2, 96, pos), -1);
  // Deleted entries in index 1: by capacity (n + distance, length,
  // self-pointer and two key words), the latest first among equals.
  const std::int32_t small = 2 + 1 + 1 + 2 + 1, large = 6 + 1 + 1 + 2 + 1;
  std::int32_t found = 0, tpos = 0, st = 0;
  FNDTYP(20, found, tpos, st);
  std::int32_t first = 0, last = 0, high = 0, created = 0, deleted = 0;
  GTRNGE(tpos, 1, first, last, high, created, deleted);
  EXPECT_EQ(deleted, 4);
  auto entry = [&](std::int32_t n, std::int32_t w) {
    std::int32_t off = 0, b = 0;
    GDAREC(2 * n - 1 + w, first, last, high, off, b);
    return read_word(off);
  };
  const std::int32_t caps[4] = {small, small, large, large};
  const std::int32_t who[4] = {6, 4, 7, 1};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(entry(7 + k, 0), caps[k]);
    EXPECT_EQ(entry(7 + k, 1), ptrs[static_cast<std::size_t>(who[k])]);
  }
  // Best fit: a 4-word instance takes the first small one.
  EXPECT_EQ(make(20, 1), ptrs[6]);
  EXPECT_EQ(make(20, 6), ptrs[7]);
}

// A type reached once and then again after its entry or its pages moved,
// its counters changed, another directory was made current or the file was
// reopened is found as the directory holds it then.
TEST_F(InstanceTest, TypesReachedAgainFollowEveryChangeOfTheDirectory) {
  ASSERT_EQ(define(20, 1, 1, 0, 1), 0);
  std::int32_t ptr[3];
  for (int k = 0; k < 3; ++k) {
    ptr[k] = make(20, 2);
    put(20, ptr[k], 0, 100 + k);
  }
  auto check = [&](const char* after, std::int32_t live) {
    SCOPED_TRACE(after);
    std::int32_t count = 0, value = 0, pos = 0;
    ANTDAT(20, count);
    EXPECT_EQ(count, live);
    for (int k = 0; k < 3; ++k) {
      if (ptr[k] == -1) continue;
      EXPECT_EQ(get(20, ptr[k], 0), 100 + k);
      std::int32_t off = 0, len = 0;
      BUFDAT(20, ptr[k], off, len);
      EXPECT_EQ(len, 2);
    }
    EXPECT_EQ(GPTSEQ(20, 1, live, value), ptr[2]);
    EXPECT_EQ(GPTKEY(20, 1, value, pos), ptr[2]);
  };
  check("made", 3);

  // A type of a lower number moves the entry and the page list.
  ASSERT_EQ(define(15, 0, 0, 0, 0), 0);
  check("a type added in front", 3);
  // Pages added in front move the type's pages.
  for (int k = 0; k < 3; ++k) make(15, kPageWords);
  check("pages added in front", 3);
  // Counters.
  DELDAT(20, ptr[0]);
  ptr[0] = -1;
  check("one deleted", 2);

  // Another directory with its own type 20: a plain type of one instance.
  std::int32_t status = -99;
  const std::int32_t other = NEWDIR(kUnit, -1, 5, status);
  ASSERT_EQ(status, 0);
  std::int32_t value = 0, prev = 0, next = 0;
  CURDIR(kUnit, -1, other, value, prev, next, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(define(20, 0, 0, 0, 0), 0);
  const std::int32_t plain = make(20, 5);
  std::int32_t count = 0, off = 0, len = 0;
  ANTDAT(20, count);
  EXPECT_EQ(count, 1);
  BUFDAT(20, plain, off, len);
  EXPECT_EQ(len, -1);
  CURDIR(kUnit, -1, 1, value, prev, next, status);
  ASSERT_EQ(status, 0);
  check("the main directory current again", 2);

  // The file closed and opened again.
  SAVFIL();
  CLSFIL(kUnit, -1);
  fio::close(kUnit);
  ASSERT_EQ(open_model(kUnit, dir_.file("model.mod"), "OLD"), 0);
  CURDIR(kUnit, -1, 1, value, prev, next, status);
  ASSERT_EQ(status, 0);
  check("reopened", 2);
}

}  // namespace
}  // namespace blm::enginetest
