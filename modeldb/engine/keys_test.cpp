// Search keys: lookup by value and by position, key changes that keep the
// index sorted, and the table form of an index (UPDKEY).
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/state.h"
#include "modeldb/engine/testing.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

// Each test starts on a fresh model whose type 20 has two search keys, so key numbers 1 and 2 are
// legal and 0 and 3 are not.
class KeyTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fresh_model();
    ASSERT_EQ(define(20, 1, 1, 0, 2), 0);
  }
};

TEST_F(KeyTest, ChangedKeyGoesBehindEqualOnes) {
  // New instances get the keys 1, 2, 3 in order of creation, in both indexes.
  const std::int32_t a = make(20, 1), b = make(20, 1), c = make(20, 1);
  // The entry of a leaves position 1 and lands behind c, which already has key 3: b 2, c 3, a 3.
  CNGKEY(20, a, 1, 3);
  std::int32_t v = 0;
  EXPECT_EQ(GPTSEQ(20, 1, 1, v), b);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(GPTSEQ(20, 1, 2, v), c);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(GPTSEQ(20, 1, 3, v), a);
  EXPECT_EQ(v, 3);
  std::int32_t pos = 0;
  EXPECT_EQ(GPTKEY(20, 1, 3, pos), a) << "the last of equal keys";
  EXPECT_EQ(pos, 3);
  GVAKEY(20, a, 1, v);
  EXPECT_EQ(v, 3);
  // Downward: in front of larger keys, behind equal ones.
  CNGKEY(20, c, 1, 1);
  // With c at 1 and b at 2, a goes from position 3 to 2, behind the equal key of c.
  CNGKEY(20, a, 1, 1);
  EXPECT_EQ(GPTSEQ(20, 1, 1, v), c);
  EXPECT_EQ(GPTSEQ(20, 1, 2, v), a);
  EXPECT_EQ(GPTSEQ(20, 1, 3, v), b);
  EXPECT_EQ(GPTKEY(20, 1, 5, pos), -1);
  EXPECT_EQ(pos, 3) << "on a miss: the last entry below the value";
  EXPECT_EQ(GPTKEY(20, 1, 0, pos), -1);
  EXPECT_EQ(pos, 0);
  // Legal positions are 1 to 3 here; both neighbours of that range must give -1.
  EXPECT_EQ(GPTSEQ(20, 1, 0, v), -1);
  EXPECT_EQ(GPTSEQ(20, 1, 4, v), -1);
  EXPECT_EQ(GPTSEQ(20, 2, 3, v), c) << "index 2 kept its own order";
}

TEST_F(KeyTest, IndexMatchesAModelAcrossManyPages) {
  // 20,000 entries span three key pages per index; shuffle keys around.
  std::mt19937 rng(7);
  std::vector<std::int32_t> ptrs;
  // A multimap inserts behind equal keys, which is just where CNGKEY puts a changed entry, so ties
  // must agree too.
  std::multimap<std::int32_t, std::int32_t> model;  // key 2 -> pointer, in index order
  for (int i = 0; i < 20000; ++i) ptrs.push_back(make(20, 1));
  for (int i = 0; i < 20000; ++i) {
    // With 5,000 possible values for 20,000 entries, ties are common. A draw may also equal the
    // key the instance already has; CNGKEY must then still move it behind its equals, as emplace
    // does.
    const std::int32_t value = static_cast<std::int32_t>(rng() % 5000);
    CNGKEY(20, ptrs[static_cast<std::size_t>(i)], 2, value);
    model.emplace(value, ptrs[static_cast<std::size_t>(i)]);
  }
  std::int32_t pos = 1;
  // Each instance was changed once, so no creation key is left and the model must match the whole
  // index, position by position.
  for (const auto& [value, ptr] : model) {
    std::int32_t v = 0;
    ASSERT_EQ(GPTSEQ(20, 2, pos, v), ptr) << pos;
    ASSERT_EQ(v, value);
    ++pos;
  }
  for (std::int32_t value : {0, 17, 2500, 4999}) {
    auto range = model.equal_range(value);
    std::int32_t at = 0;
    const std::int32_t hit = GPTKEY(20, 2, value, at);
    if (range.first == range.second) {
      EXPECT_EQ(hit, -1);
    } else {
      // Among equal keys GPTKEY answers with the last one, hence the element before the end of the
      // range.
      EXPECT_EQ(hit, std::prev(range.second)->second) << value;
    }
  }
}

TEST_F(KeyTest, TableFormOfAnIndex) {
  const std::int32_t a = make(20, 1), b = make(20, 1), c = make(20, 1);
  // Mode 0: entry number NEW takes the pointer; entry OLD is cleared when it
  // held this pointer.
  UPDKEY(20, a, 2, 3, 0);
  std::int32_t v = 0;
  GVAKEY(20, a, 2, v);
  EXPECT_EQ(v, 3);
  // Entry 3 belonged to c. Its pointer is now replaced by a, while the key word in c itself stays
  // 3.
  EXPECT_EQ(GPTSEQ(20, 2, 3, v), a);
  EXPECT_EQ(v, 3) << "the key word of entry 3 is untouched";
  EXPECT_EQ(GPTSEQ(20, 2, 1, v), -1) << "entry 1 held a: cleared";
  // Mode 1: entry OLD gets the new value and the negated pointer.
  UPDKEY(20, b, 2, 9, 1);
  // The old key of b was 2, so entry 2 is rewritten in place and not moved to the end, although 9
  // is the largest key.
  EXPECT_EQ(GPTSEQ(20, 2, 2, v), -b);
  EXPECT_EQ(v, 9);
  // The key word of c still equals 3, so the early return leaves entry 3 with a.
  UPDKEY(20, c, 2, 3, 0);  // already 3: nothing happens
  EXPECT_EQ(GPTSEQ(20, 2, 3, v), a);
  // Each exit check runs in a child process, so the index here stays as it was for the next line.
  EXPECT_EXIT(UPDKEY(20, c, 2, 7, 2), ExitedWithCode(1), "ALGORITHM NUMBER     2 IS ILLEGAL.");
  // In mode 0 the new value is an entry number, and the index has only three entries.
  EXPECT_EXIT(UPDKEY(20, c, 2, 4, 0), ExitedWithCode(1), "POINTER TO DATA-INSTANCE OUT OF RANGE.");
}

TEST_F(KeyTest, KeyNumbersAndPointersAreChecked) {
  const std::int32_t a = make(20, 1);
  std::int32_t v = 0, pos = 0;
  EXPECT_EXIT(GPTKEY(20, 3, 1, pos), ExitedWithCode(1), "DATA-TYPE     20: ILLEGAL SEARCH-KEY.");
  EXPECT_EXIT(GPTSEQ(20, 0, 1, v), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: GPTSEQ");
  EXPECT_EXIT(CNGKEY(20, a, 3, 1), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: CNGKEY");
  EXPECT_EXIT(GVAKEY(20, a + 1, 1, v), ExitedWithCode(1), "ILLEGAL POINTER VALUE.");
  EXPECT_EXIT(GPTKEY(21, 1, 1, pos), ExitedWithCode(1), "DATA-TYPE      21 DOES NOT EXIST.");
  // Deleted last, since the checks above need a live instance. The pointer was valid once, so it
  // gets a message of its own.
  DELDAT(20, a);
  EXPECT_EXIT(CNGKEY(20, a, 1, 5), ExitedWithCode(1), "ATTEMPT TO ACCESS DELETED DATA-INSTANCE.");
}

// Deletions reach the indexes either at once or in one pass later; every
// query in between must answer as if they had been moved at once.
TEST_F(KeyTest, QueriesBetweenDeletionsAnswerTheSameEitherWay) {
  // Plays one random sequence of operations on a new model and returns every answer. Both runs
  // seed the generator alike, and draws depend on the live list, so the sequences match as long as
  // the engine behaves the same.
  auto run = [this](bool defer) {
    start_engine(150);
    engine().defer_deletions = defer;
    const std::int32_t unit = 11;
    new_model(unit, dir_.file(defer ? "deferred.mod" : "at_once.mod"));
    EXPECT_EQ(define(20, 1, 1, 0, 2), 0);
    std::mt19937 rng(17);
    std::vector<std::int32_t> trace;
    std::vector<std::int32_t> live;
    for (int i = 0; i < 3000; ++i) {
      live.push_back(make(20, 1 + static_cast<std::int32_t>(rng() % 3)));
      // Only 200 values for 3,000 instances make long runs of equal keys, where GPTKEY must step
      // back over entries of deleted instances.
      CNGKEY(20, live.back(), 2, static_cast<std::int32_t>(rng() % 200));
    }
    for (int step = 0; step < 4000; ++step) {
      const unsigned op = rng() % 10;
      std::int32_t pos = 0, v = 0;
      // Half of the steps delete, so noted deletions pile up between queries. With nothing live,
      // the step becomes a search instead.
      if (op < 5 && !live.empty()) {
        const std::size_t k = rng() % live.size();
        DELDAT(20, live[k]);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
      } else if (op < 7) {
        const std::int32_t value = static_cast<std::int32_t>(rng() % 200);
        trace.push_back(GPTKEY(20, 2, value, pos));
        trace.push_back(pos);
        trace.push_back(GPTKEY(20, 1, static_cast<std::int32_t>(rng() % 3500), pos));
        trace.push_back(pos);
      } else if (op < 9) {
        // Positions run up to two past the last live entry, so the -1 answer is compared as well;
        // v then stays 0.
        const std::int32_t n = 1 + static_cast<std::int32_t>(rng() % (live.size() + 2));
        trace.push_back(GPTSEQ(20, 1 + static_cast<std::int32_t>(rng() % 2), n, v));
        trace.push_back(v);
      } else if (step % 3 == 0) {
        live.push_back(make(20, 1 + static_cast<std::int32_t>(rng() % 3)));
      } else if (!live.empty()) {
        // CNGKEY first applies the noted deletions, so this step also ends a stretch of deferred
        // work.
        CNGKEY(20, live[rng() % live.size()], 2, static_cast<std::int32_t>(rng() % 200));
      }
    }
    // Closing applies what is still noted and writes the changed pages, so that the files can be
    // compared; -1 means no backup file.
    CLSFIL(unit, -1);
    fio::close(unit);
    return trace;
  };
  const auto deferred = run(true);
  const auto at_once = run(false);
  // The engine state is global and the second run left the flag off.
  engine().defer_deletions = true;
  EXPECT_EQ(deferred.size(), at_once.size());
  EXPECT_TRUE(deferred == at_once);
  // Equal answers are not enough: the late pass must also leave the same bytes on file as
  // immediate removal.
  EXPECT_TRUE(file_bytes(dir_.file("deferred.mod")) == file_bytes(dir_.file("at_once.mod")));
}

}  // namespace
}  // namespace blm::enginetest
