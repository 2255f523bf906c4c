// The model file's record bookkeeping and the buffer pool: start-up and
// sizing, the entry guard, the fresh main directory, pinning, eviction,
// random victims and the areas of a buffer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/state.h"
#include "modeldb/engine/testing.h"
#include "runtime/util/idlist.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

class PoolTest : public EngineTest {};

// Buffer holding record R of the test unit, or 0.
std::int32_t buffer_holding(std::int32_t record) {
  for (std::int32_t b = 1; b <= pool_buffer_count(); ++b) {
    const BufferInfo info = buffer_info(b);
    if (info.unit == EngineTest::kUnit && info.record == record) return b;
  }
  return 0;
}

TEST(PoolSizeTest, BufferCountFromDefaultSettingAndMemorySize) {
  start_libraries();
  struct Case {
    const char* setting;   // identification-list line, or "" for none
    std::int32_t default_count;  // FSSIZE mode 1
    std::int32_t expected;
  };
  const Case cases[] = {
      {"", 150, 150},
      {"", 20, 50},     // never below 50
      {"", 200, 200},
      {"MSIZE-BELMOKAR-BUFFER 1000000", 150, 50},    // 15 buffers raised to 50
      {"MSIZE-BELMOKAR-BUFFER 20000000", 150, 305},  // 20,000,000 / 65,536
  };
  std::string program = "BELMOKAR";
  PRGNAM("PUT", program);
  for (const Case& c : cases) {
    set_identification_list(c.setting[0] ? std::vector<std::string>{c.setting}
                                         : std::vector<std::string>{});
    std::int32_t n = c.default_count;
    FSSIZE(1, n);
    n = 0;
    FSSIZE(2, n);
    EXPECT_EQ(n, c.expected) << c.setting << " / " << c.default_count;
    ARCHON(4, 4, 4, 4, 4, 8);
    EXPECT_EQ(pool_buffer_count(), c.expected);
  }
  set_identification_list({});
  std::int32_t n = 0;
  EXPECT_EXIT(FSSIZE(3, n), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: FSSIZE");
}

TEST_F(PoolTest, StartUpLeavesEveryBufferEmptyAndUnpinned) {
  for (std::int32_t b = 1; b <= pool_buffer_count(); ++b) {
    const BufferInfo info = buffer_info(b);
    EXPECT_EQ(info.unit, -1);
    EXPECT_EQ(info.record, -1);
    EXPECT_EQ(info.owner, -2);
    EXPECT_EQ(info.owner_slot, -1);
    EXPECT_FALSE(info.changed);
    EXPECT_EQ(info.fix_count, 0);
  }
  std::string tag(8, '?'), desc(4, '?'), version(8, '?'), f4(2, '?'), f5(2, '?'), date(11, '?');
  ARCIDN(tag, desc, version, f4, f5, date);
  EXPECT_EQ(tag, "ARCHON  ");
  EXPECT_EQ(desc, "    ");
  EXPECT_EQ(version, "5.5-01  ");
  EXPECT_EQ(date, "10-FEB-2004");
}

TEST_F(PoolTest, WrongByteWidthsEndTheRun) {
  EXPECT_EXIT(ARCHON(4, 4, 4, 4, 4, 4), ExitedWithCode(1),
              "ERROR IN NUMBER OF BYTES PER INTEGER,");
  EXPECT_EXIT(ARCHON(8, 8, 8, 8, 8, 16), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: ARCHON");
}

TEST_F(PoolTest, NoEngineRoutineRunsBeforeStartUp) {
  // The guard holds from the very first call of the run.
  auto before_start = [](auto call) {
    engine().initialised = false;
    call();
  };
  EXPECT_EXIT(before_start([] { SAVFIL(); }), ExitedWithCode(1), "NOT CALLED IFILST.");
  EXPECT_EXIT(before_start([] {
                std::int32_t st = 0;
                NEWDAT(10, 1, st);
              }),
              ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: ABCHEC");
  EXPECT_EXIT(before_start([] {
                std::int32_t v = 0, p = 0, n = 0, st = 0;
                CURDIR(kUnit, -1, 1, v, p, n, st);
              }),
              ExitedWithCode(1), "NOT CALLED IFILST.");
}

TEST_F(PoolTest, NewFileHoldsAFreshMainDirectoryNotYetWritten) {
  ASSERT_EQ(open_model(kUnit, dir_.file("new.mod"), "REPLACE"), 0);
  std::int32_t status = -1;
  NITFIL(kUnit, -1, status);
  ASSERT_EQ(status, 0);
  const std::int32_t b = buffer_holding(1);
  ASSERT_NE(b, 0);
  const BufferInfo info = buffer_info(b);
  EXPECT_EQ(info.owner, 0);
  EXPECT_TRUE(info.changed);
  const std::int32_t expected[11] = {-1, 12, 12, 11, 1, 1, 8203, -1, 1, -1, 12};
  const std::int32_t base = (b - 1) * kPageWords;
  for (int w = 1; w <= 11; ++w) EXPECT_EQ(read_word(base + w), expected[w - 1]) << "word " << w;
  std::int32_t nonzero = 0;
  for (int w = 12; w <= kPageWords; ++w) nonzero += read_word(base + w) != 0;
  EXPECT_EQ(nonzero, 0);
  // Claimed on file, but its contents come with the next save.
  const auto before = file_bytes(dir_.file("new.mod"));
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kPageBytes));
  EXPECT_EQ(file_word(before, 1, 7), 0);
  SAVFIL();
  const auto after = file_bytes(dir_.file("new.mod"));
  for (int w = 1; w <= 11; ++w) EXPECT_EQ(file_word(after, 1, w), expected[w - 1]);
  EXPECT_FALSE(buffer_info(b).changed);
}

TEST_F(PoolTest, BackupFilesAreRefused) {
  ASSERT_EQ(open_model(kUnit, dir_.file("b.mod"), "REPLACE"), 0);
  EXPECT_EXIT(
      {
        std::int32_t st = 0;
        NITFIL(kUnit, 3, st);
      },
      ExitedWithCode(1), "BACKUP-FILE NOT IMPLEMENTED.");
  EXPECT_EXIT(CLSFIL(kUnit, 0), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: CLSFIL");
}

TEST_F(PoolTest, WriteFailureOfTheFirstRecordIsAStatus) {
  // A unit opened for reading only cannot take record 1.
  const std::string name = dir_.file("ro.mod");
  {
    std::ofstream touch(name);
  }
  fio::OpenSpec request;
  request.file = name;
  request.status = "OLD";
  request.access = "DIRECT";
  request.recl = kPageBytes;
  request.action = "READ";
  ASSERT_EQ(fio::open(kUnit, request), 0);
  std::int32_t status = 0;
  NITFIL(kUnit, -1, status);
  EXPECT_GT(status, 0);
  EXPECT_NE(all_window_text().find("FAILURE TO CREATE FILE-RECORD."), std::string::npos);
}

TEST_F(PoolTest, NegativeUnitIsASystemError) {
  std::vector<std::int32_t> page(kPageWords);
  EXPECT_EXIT(
      {
        std::int32_t st = 0;
        WRIFIL(-3, 1, page.data(), kPageWords, st);
      },
      ExitedWithCode(1), "Negative unit no input to WRIFIL");
  EXPECT_EXIT(
      {
        std::int32_t st = 0;
        REAFIL(-3, 1, page.data(), kPageWords, st);
      },
      ExitedWithCode(1), "ARCHON-DHS directive not activated!!!");
}

TEST(RandomTest, SeedSequenceAndRange) {
  std::int32_t seed = 1;
  RANUNI(seed);
  EXPECT_EQ(seed, 8192);
  RANUNI(seed);
  EXPECT_EQ(seed, 9317);
  RANUNI(seed);
  EXPECT_EQ(seed, 9225317);
  // A seed of 0 or below counts as its magnitude, at least 1.
  seed = 0;
  RANUNI(seed);
  EXPECT_EQ(seed, 8192);
  seed = -1;
  EXPECT_FLOAT_EQ(RANUNI(seed), 8192.0f / 67099547.0f);

  seed = 1;
  for (int i = 0; i < 20000; ++i) {
    const std::int32_t v = RANINT(3, 7, seed);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 7);
  }
  seed = 5;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(RANINT(4, 4, seed), 4);
}

TEST_F(PoolTest, AreasMustLieInOneBuffer) {
  const std::int32_t last_word = kPageWords;  // word 16,384 of buffer 1
  FIXBUF(last_word, 1);
  EXPECT_EQ(buffer_info(1).fix_count, 0) << "buffer 1 was never used: nothing to pin";
  CNGBUF(last_word, 1);
  EXPECT_TRUE(buffer_info(1).changed);
  EXPECT_EXIT(FIXBUF(last_word, 2), ExitedWithCode(1), "NO. OF WORDS      2: ILLEGAL SIZE OF BUFFER-AREA.");
  EXPECT_EXIT(CNGBUF(0, 1), ExitedWithCode(1), "INDEX TO BUFFER-POOL OUT OF RANGE.");
  EXPECT_EXIT(RELBUF(pool_buffer_count() * kPageWords + 1, 1), ExitedWithCode(1),
              "SYSTEM ERROR IN ROUTINE: RELBUF");
}

// The model's change count moves with every change of a page of the file,
// and not with one of a scratch area, nor with a save point.
TEST_F(PoolTest, ChangesOfFilePagesAreCountedAndScratchAreasAreNot) {
  fresh_model();
  const std::uint64_t start = model_changes();
  std::int32_t off = 0;
  SIZSCR(100, off);
  CNGBUF(off, 100);
  EXPECT_EQ(model_changes(), start) << "a scratch area is no part of the model";
  RELSCR(off);
  const std::int32_t b = buffer_holding(1);
  ASSERT_NE(b, 0);
  CNGBUF((b - 1) * kPageWords + 20, 1);
  EXPECT_EQ(model_changes(), start + 1);
  SAVFIL();
  EXPECT_EQ(model_changes(), start + 1) << "a save point changes nothing the model holds";
}

TEST_F(PoolTest, PinsCountAndKeepBuffersFromEviction) {
  fresh_model();
  std::int32_t off = 0;
  SIZSCR(100, off);
  const std::int32_t b = (off - 1) / kPageWords + 1;
  EXPECT_EQ(buffer_info(b).record, 0);
  EXPECT_EQ(buffer_info(b).fix_count, 1);
  FIXBUF(off, 100);
  FIXBUF(off + 5, 1);
  EXPECT_EQ(buffer_info(b).fix_count, 3);
  RELBUF(off, 1);
  EXPECT_EQ(buffer_info(b).fix_count, 2);
  UNFREC(b, 1);  // forced: all pins at once
  EXPECT_EQ(buffer_info(b).fix_count, 0);
  FIXREC(b);
  RELSCR(off);
  EXPECT_EQ(buffer_info(b).record, -1);
  EXPECT_EQ(buffer_info(b).fix_count, 0);
  EXPECT_EXIT(RELSCR(off), ExitedWithCode(1), "FAILURE TO RELEASE SCRATCH-AREA.");
}

TEST_F(PoolTest, TooManyPinsOnOneBufferEndTheRun) {
  std::int32_t off = 0;
  SIZSCR(1, off);
  const std::int32_t b = (off - 1) / kPageWords + 1;
  for (int i = 1; i < 30000; ++i) FIXREC(b);
  EXPECT_EQ(buffer_info(b).fix_count, 30000);
  EXPECT_EXIT(FIXREC(b), ExitedWithCode(1), "TOO MANY PENDING FIXES OF BUFFER.");
}

TEST_F(PoolTest, ScratchAreaSizes) {
  std::int32_t off = 0;
  SIZSCR(kPageWords, off);
  EXPECT_EQ((off - 1) % kPageWords, 0) << "the area is the whole buffer";
  EXPECT_EXIT(SIZSCR(kPageWords + 1, off), ExitedWithCode(1), "ILLEGAL SIZE OF BUFFER-AREA.");
  EXPECT_EXIT(SIZSCR(0, off), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: SIZSCR");
}

// A pool of 50 buffers, and a model whose instances of type 20 fill a page
// each, so that a few hundred of them are many times the pool.
class SmallPoolTest : public EngineTest {
 protected:
  std::int32_t buffers() const override { return 50; }

  // A fresh model with type 20 defined.
  void paged_model() {
    fresh_model();
    ASSERT_EQ(define(20, 1, 1, 0, 0), 0);
  }

  // Pages FROM to TO - 1 made, in pages_: page i holds i in its first word
  // and, when MARK_LAST, -i in its last.
  void add_pages(int from, int to, bool mark_last) {
    for (int i = from; i < to; ++i) {
      const std::int32_t p = make(20, kPageWords - 3);
      put(20, p, 0, i);
      if (mark_last) put(20, p, kPageWords - 4, -i);
      pages_.push_back(p);
    }
  }

  // The model saved, closed and opened again, its main directory current.
  void reopen() {
    SAVFIL();
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
    ASSERT_EQ(open_model(kUnit, dir_.file("model.mod"), "OLD"), 0);
    std::int32_t value = 0, prev = 0, next = 0, status = -1;
    CURDIR(kUnit, -1, 1, value, prev, next, status);
    ASSERT_EQ(status, 0);
  }

  std::vector<std::int32_t> pages_;
};

TEST_F(SmallPoolTest, WhenEveryBufferIsPinnedNothingCanBeSwapped) {
  fresh_model();  // the main directory stays pinned as the current one
  std::vector<std::int32_t> areas;
  for (std::int32_t i = 1; i < pool_buffer_count(); ++i) {
    std::int32_t off = 0;
    SIZSCR(10, off);
    areas.push_back(off);
  }
  EXPECT_EXIT(
      {
        std::int32_t off = 0;
        SIZSCR(10, off);
      },
      ExitedWithCode(1), "NO BUFFER CAN BE SWAPPED.");
  // One given back makes room again.
  RELSCR(areas.back());
  std::int32_t off = 0;
  SIZSCR(10, off);
  EXPECT_EQ(off, areas.back());
}

TEST_F(SmallPoolTest, EvictedPagesComeBackWithTheirChanges) {
  ASSERT_NO_FATAL_FAILURE(paged_model());
  // 300 pages of one instance each: six times the pool.
  add_pages(0, 300, true);
  EXPECT_GT(pool_write_count(), 200) << "pages must have left the pool";
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(get(20, pages_[static_cast<std::size_t>(i)], 0), i);
    ASSERT_EQ(get(20, pages_[static_cast<std::size_t>(i)], kPageWords - 4), -i);
  }
  // A change after the page came back survives a second eviction too.
  put(20, pages_[7], 1, 77);
  for (int i = 0; i < 300; ++i) get(20, pages_[static_cast<std::size_t>(i)], 0);
  EXPECT_EQ(get(20, pages_[7], 1), 77);
}

// Pages of a file that is read again, changes to such pages, pages added
// after the file was opened, and pages that left the pool and came back
// read as the run left them, in this run and after the file is reopened.
TEST_F(SmallPoolTest, PagesOfAReopenedFileComeBackAsTheRunLeftThem) {
  ASSERT_NO_FATAL_FAILURE(paged_model());
  auto expect_pages = [&](const char* when) {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
      const std::int32_t p = pages_[static_cast<std::size_t>(i)];
      ASSERT_EQ(get(20, p, 0), i) << when;
      ASSERT_EQ(get(20, p, kPageWords - 4), i == 7 ? 77 : -i) << when;
    }
  };
  add_pages(0, 120, true);
  ASSERT_NO_FATAL_FAILURE(reopen());
  // Changed after reading, then sent out of the pool by the walks.
  put(20, pages_[7], kPageWords - 4, 77);
  expect_pages("after reopening");
  // The file grows beyond what was read so far.
  add_pages(120, 240, true);
  expect_pages("after growing");
  expect_pages("a second time");
  ASSERT_NO_FATAL_FAILURE(reopen());
  expect_pages("after the second reopening");
}

// Kilobytes of the process's memory that show pages of files, or -1 where
// the system does not tell.
std::int64_t file_pages_kb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("RssFile:", 0) == 0) return std::stoll(line.substr(8));
  return -1;
}

// A file eight times the pool, read whole and changed page by page, holds
// no more of the process's memory than the pool does: pages come in by
// reading them into the buffers, not by showing the file in memory.
TEST_F(SmallPoolTest, AFileLargerThanThePoolTakesNoMemoryBeyondThePool) {
  ASSERT_NO_FATAL_FAILURE(paged_model());
  add_pages(0, 400, false);
  ASSERT_NO_FATAL_FAILURE(reopen());
  const std::int64_t before = file_pages_kb();
  if (before < 0) GTEST_SKIP() << "the system does not tell the memory showing files";
  std::int64_t sum = 0;
  for (int i = 0; i < 400; ++i) {
    const std::int32_t p = pages_[static_cast<std::size_t>(i)];
    std::int32_t off = 0, len = 0;
    BUFDAT(20, p, off, len);
    ASSERT_EQ(read_word(off), i);
    for (std::int32_t w = 0; w < len; ++w) sum += read_word(off + w);
    if (i % 2 == 0) put(20, p, len - 1, i);
  }
  EXPECT_EQ(sum, 399 * 400 / 2);
  // 400 pages are 25 MB; what the pool's pages and the program's own code
  // may add stays far below.
  EXPECT_LT(file_pages_kb() - before, 8 * 1024) << "pages of the model file stay in memory";
  for (int i = 0; i < 400; i += 2) ASSERT_EQ(get(20, pages_[static_cast<std::size_t>(i)], kPageWords - 4), i);
}

TEST_F(PoolTest, SaveTurnsPageReferencesBackIntoRecordNumbers) {
  fresh_model();
  ASSERT_EQ(define(20, 1, 1, 0, 0), 0);
  const std::int32_t p = make(20, 100);
  put(20, p, 0, 4711);
  const std::int32_t main = buffer_holding(1);
  ASSERT_NE(main, 0);
  const std::int32_t base = (main - 1) * kPageWords;
  const std::int32_t list_word = read_word(base + 3);
  EXPECT_LT(read_word(base + list_word), 0) << "the data page sits in a buffer";
  SAVFIL();
  const std::int32_t rec = read_word(base + list_word);
  EXPECT_EQ(rec, 2);
  const auto bytes = file_bytes(dir_.file("model.mod"));
  EXPECT_EQ(file_word(bytes, 1, list_word), 2);
  EXPECT_EQ(file_word(bytes, 1, 9), 2);
  // The page is reached again through its record number.
  EXPECT_EQ(get(20, p, 0), 4711);
  EXPECT_LT(read_word(base + list_word), 0);
}

}  // namespace
}  // namespace blm::enginetest
