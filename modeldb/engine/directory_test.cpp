// Directories and data types: creation, the directory chain, the current
// directory, type entries and their page lists, deletion.
#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/state.h"
#include "modeldb/engine/testing.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

class DirectoryTest : public EngineTest {
 protected:
  // Word W of the current directory page.
  std::int32_t word(std::int32_t w) { return dw(w); }
  // BACKUP is fixed at -1, the value CURDIR's own check asks for.
  void make_current(std::int32_t record, std::int32_t& value, std::int32_t& prev,
                    std::int32_t& next, std::int32_t& status) {
    CURDIR(kUnit, -1, record, value, prev, next, status);
  }
};

TEST_F(DirectoryTest, MainDirectoryMustBeCreatedBeforeItCanBeCurrent) {
  ASSERT_EQ(open_model(kUnit, dir_.file("m.mod"), "REPLACE"), 0);
  std::int32_t status = 0, value = 0, prev = 0, next = 0;
  NITFIL(kUnit, -1, status);
  // NITFIL alone leaves the main directory marked as not created, so this attempt is refused until
  // NEWDIR has run.
  make_current(1, value, prev, next, status);
  EXPECT_EQ(status, -38);
  EXPECT_NE(all_window_text().find("CAN'T MAKE DELETED MAIN-DIRECTORY CURRENT."), std::string::npos);
  EXPECT_EQ(NEWDIR(kUnit, -1, 77, status), 1);
  EXPECT_EQ(status, 0);
  make_current(1, value, prev, next, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(prev, -1);
  EXPECT_EQ(next, -1);
  EXPECT_EQ(word(7), kDirIdent);
  EXPECT_EQ(word(10), 0);
}

TEST_F(DirectoryTest, NewDirectoriesFollowTheMainDirectory) {
  fresh_model();
  std::int32_t status = 0, value = 0, prev = 0, next = 0;
  // Record 1 is the main directory, so the first further directory gets record 2. Each new one
  // goes in directly behind record 1, which puts the younger B in front of A.
  const std::int32_t a = NEWDIR(kUnit, -1, 100, status);
  const std::int32_t b = NEWDIR(kUnit, -1, 200, status);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  // Chain 1 -> B -> A -> 1.
  make_current(b, value, prev, next, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(value, 200);
  // Record 1 as a neighbour is reported as -1.
  EXPECT_EQ(prev, -1);
  EXPECT_EQ(next, a);
  EXPECT_EQ(word(7), b);
  make_current(a, value, prev, next, status);
  EXPECT_EQ(value, 100);
  EXPECT_EQ(prev, b);
  EXPECT_EQ(next, -1);
  make_current(1, value, prev, next, status);
  // Seen from record 1 the ring closes: its previous is the last directory of the chain and its
  // next the youngest.
  EXPECT_EQ(prev, a);
  EXPECT_EQ(next, b);
}

TEST_F(DirectoryTest, MakingARecordCurrentThatIsNoDirectoryFails) {
  fresh_model();
  ASSERT_EQ(define(20, 1, 1, 0, 0), 0);
  make(20, 10);  // record 2 is a data page
  std::int32_t status = 0, value = 0, prev = 0, next = 0;
  make_current(2, value, prev, next, status);
  EXPECT_EQ(status, -4);
  EXPECT_NE(all_window_text().find("ERROR IN DIRECTORY-IDENTIFICATOR."), std::string::npos);
  // The old one stays current.
  std::int32_t found = 0, pos = 0;
  // Finding type 20 shows that the failed CURDIR did not disturb the directory in use, since
  // FNDTYP answers from the current one.
  FNDTYP(20, found, pos, status);
  EXPECT_EQ(found, 1);
}

TEST_F(DirectoryTest, TypesAreKeptSortedWithEmptyPageLists) {
  fresh_model();
  // Defined out of order, so that the second type is inserted in front and the third in the
  // middle.
  ASSERT_EQ(define(50, 1, 0, 0, 0), 0);
  ASSERT_EQ(define(10, 1, 1, 0, 2), 0);
  ASSERT_EQ(define(30, 0, 0, 1, 0), 0);
  EXPECT_EQ(word(10), 3);
  // Three entries of nine words push the start of the page list from 12 to 39; an empty list ends
  // one word before its start.
  EXPECT_EQ(word(3), 39);
  EXPECT_EQ(word(4), 38);
  EXPECT_EQ(word(11), 39);
  const std::int32_t types[3] = {10, 30, 50};
  // Type 10 has flags 0 and 1 and two keys, 1 + 2 + 2 x 16 = 35; type 30 has flag 2 alone, and
  // type 50 flag 0 alone.
  const std::int32_t attrs[3] = {1 + 2 + 32, 4, 1};
  for (int j = 0; j < 3; ++j) {
    const std::int32_t e = 11 + 9 * j;
    EXPECT_EQ(word(e + 1), types[j]);
    EXPECT_EQ(word(e + 2), attrs[j]);
    EXPECT_EQ(word(e + 3), 0);
    EXPECT_EQ(word(e + 7), 0);
    EXPECT_EQ(word(e + 9), 39) << "no type has a page yet";
    std::int32_t found = 0, pos = 0, status = 0;
    FNDTYP(types[j], found, pos, status);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(pos, e);
  }
  std::int32_t found = 0, pos = 0, status = 0;
  FNDTYP(5, found, pos, status);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pos, 2) << "a type below all others would come first";
  FNDTYP(40, found, pos, status);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pos, 20) << "after the entry of type 30";
  std::int32_t absent = 0, keys = 0, split = 0;
  // The last two start as true, so reading false afterwards proves that ATTTYP wrote them.
  bool f0 = false, f1 = false, f2 = true, f3 = true;
  ATTTYP(10, absent, f0, f1, f2, f3, keys, split);
  EXPECT_EQ(absent, 0);
  EXPECT_TRUE(f0 && f1);
  EXPECT_FALSE(f2 || f3);
  EXPECT_EQ(keys, 2);
  ATTTYP(11, absent, f0, f1, f2, f3, keys, split);
  EXPECT_EQ(absent, 1);
}

TEST_F(DirectoryTest, TypeDefinitionChecks) {
  fresh_model();
  std::int32_t status = -1;
  NEWTYP(60, 1, 1, 1, 1, 1, 63, 0, status);
  EXPECT_EQ(status, 0);
  // Word 13 is the attribute word of the first entry, 11 + 2; 63 keys take up 63 x 16 = 1,008.
  EXPECT_EQ(dw(13), 1008 + 15) << "63 keys and all four flags";
  // Mode 0 with equal flags checks and changes nothing; mode 2 as well.
  const std::int32_t before = dw(4);
  NEWTYP(60, 0, 1, 1, 1, 1, 63, 0, status);
  // Flags of 5 are reduced to 1 before packing, so the attribute word is 1,023 as before and the
  // check passes.
  NEWTYP(60, 2, 5, 5, 5, 5, 63, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dw(4), before);
  EXPECT_EQ(dw(10), 1);

  // Each EXPECT_EXIT statement runs in a child process, so the run that ends there leaves this
  // process and its engine tables as they were.
  EXPECT_EXIT(NEWTYP(61, 1, 0, 0, 0, 0, 64, 0, status), ExitedWithCode(1),
              "DATA-TYPE     61; NO. OF KEYS     64:");
  EXPECT_EXIT(NEWTYP(61, 1, 0, 0, 0, 0, -1, 0, status), ExitedWithCode(1),
              "ILLEGAL NUMBER OF SEARCH-KEYS.");
  EXPECT_EXIT(NEWTYP(61, 1, 0, 0, 0, 0, 0, 1, status), ExitedWithCode(1),
              "SPLITTING ACROSS FILE-RECORDS NOT IMPLEMENTED.");
  EXPECT_EXIT(NEWTYP(61, 0, 0, 0, 0, 0, 0, 0, status), ExitedWithCode(1),
              "DATA-TYPE      61 DOES NOT EXIST.");
  EXPECT_EXIT(NEWTYP(60, 1, 1, 1, 1, 1, 63, 0, status), ExitedWithCode(1),
              "DATA-TYPE      60 ALREADY EXISTS.");
  // Clearing flag 1 gives 1,021 against the stored 1,023, a mismatch that ends the run in mode 0.
  EXPECT_EXIT(NEWTYP(60, 0, 1, 0, 1, 1, 63, 0, status), ExitedWithCode(1),
              "DATA-TYPE     60: UNEXPECTED DATA-TYPE ATTRIBUTE.");
}

TEST_F(DirectoryTest, DirectoryPageHoldsAtMost1819EmptyTypes) {
  fresh_model();
  std::int32_t status = 0;
  for (std::int32_t t = 1; t <= 1819; ++t) {
    // Even numbers leave type 1 undefined, so the refusal below comes from the lack of room and
    // not from a duplicate.
    NEWTYP(t * 2, 1, 1, 0, 0, 0, 0, 0, status);
    ASSERT_EQ(status, 0) << t;
  }
  // That is word 16,382. Two words are left on the page and an entry needs nine.
  EXPECT_EQ(dw(4), 11 + 9 * 1819);
  NEWTYP(1, 1, 1, 0, 0, 0, 0, 0, status);
  EXPECT_EQ(status, -12);
  EXPECT_NE(all_window_text().find("DIRECTORY OVERFLOW."), std::string::npos);
  EXPECT_EQ(dw(10), 1819) << "a refused definition changes nothing";
}

TEST_F(DirectoryTest, NewTypeInFrontMovesPagesThatSitInBuffers) {
  fresh_model();
  ASSERT_EQ(define(20, 1, 1, 0, 1), 0);
  std::vector<std::int32_t> ptrs;
  // 3,000 instances of 8 words need at least 24,000 data words, more than one page holds, so the
  // type lists several pages when the entries move.
  for (int i = 0; i < 3000; ++i) {
    const std::int32_t p = make(20, 8);
    put(20, p, 0, i);
    ptrs.push_back(p);
  }
  // Type 10 goes in front of type 20 and type 15 between them, so the page list of type 20 moves
  // twice while its pages are in use. A buffer left with its old slot would show as a wrong value
  // below.
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  ASSERT_EQ(define(15, 1, 1, 0, 0), 0);
  const std::int32_t q = make(10, 3);
  put(10, q, 2, 99);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(get(20, ptrs[static_cast<std::size_t>(i)], 0), i);
  std::int32_t pos = 0;
  // Keys count up from 1 in order of creation, so key 2,500 belongs to the instance at index
  // 2,499.
  EXPECT_EQ(GPTKEY(20, 1, 2500, pos), ptrs[2499]);
  EXPECT_EQ(get(10, q, 2), 99);
}

TEST_F(DirectoryTest, DeletingTheCurrentDirectoryLeavesNoneCurrent) {
  fresh_model();
  std::int32_t status = 0, value = 0, prev = 0, next = 0;
  const std::int32_t a = NEWDIR(kUnit, -1, 5, status);
  make_current(a, value, prev, next, status);
  ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
  const std::int32_t p = make(10, 4);
  DELDIR(kUnit, -1, a, status);
  EXPECT_EQ(status, 0);
  window_lines().clear();
  // Starts at 1 so that the 0 expected below must have been written by FNDTYP.
  std::int32_t found = 1, pos = 0;
  FNDTYP(10, found, pos, status);
  EXPECT_EQ(status, -35);
  EXPECT_EQ(found, 0);
  EXPECT_NE(all_window_text().find("NO CURRENT DIRECTORY."), std::string::npos);
  NEWTYP(11, 1, 1, 0, 0, 0, 0, 0, status);
  EXPECT_EQ(status, -35);
  // With no current directory, creation returns -35 and the lookups return -1, while the routines
  // that are handed a pointer end the run.
  EXPECT_EQ(NEWDAT(10, 3, status), -1);
  EXPECT_EQ(status, -35);
  EXPECT_EQ(GPTNXT(10, 1), -1);
  EXPECT_EQ(GPTKEY(10, 1, 1, pos), -1);
  EXPECT_EQ(GPTSEQ(10, 1, 1, value), -1);
  // The odd starting value shows that ANTDAT sets the count to 0 instead of leaving it alone.
  std::int32_t count = 7;
  ANTDAT(10, count);
  EXPECT_EQ(count, 0);
  std::int32_t off = 0, len = 0;
  EXPECT_EXIT(BUFDAT(10, p, off, len), ExitedWithCode(1), "DATA-TYPE      10 DOES NOT EXIST.");
  EXPECT_EXIT(DELDAT(10, p), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: DELDAT");
  EXPECT_EXIT(GVAKEY(10, p, 1, value), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: GVAKEY");
  // The chain is closed again around the gap.
  make_current(1, value, prev, next, status);
  // Both neighbours of the deleted directory were record 1, so its links lead back to itself and
  // are reported as -1.
  EXPECT_EQ(prev, -1);
  EXPECT_EQ(next, -1);
}

TEST_F(DirectoryTest, PagesOfADeletedDirectoryAreUsedAgain) {
  fresh_model();
  std::int32_t status = 0, value = 0, prev = 0, next = 0;
  const std::int32_t a = NEWDIR(kUnit, -1, 5, status);
  make_current(a, value, prev, next, status);
  ASSERT_EQ(define(10, 1, 1, 0, 2), 0);
  // 20,000 instances of 20 words take 400,000 data words, at least 25 pages, besides the pages of
  // the two indexes.
  for (int i = 0; i < 20000; ++i) make(10, 20);
  // The highest record and the free-list head stand in the main directory's page, and dw reads the
  // current directory, so record 1 has to be current for these checks.
  make_current(1, value, prev, next, status);
  const std::int32_t highest = dw(9);
  EXPECT_GT(highest, 10);
  DELDIR(kUnit, -1, a, status);
  EXPECT_EQ(dw(1), a) << "the directory page heads the free-record list";
  // A new directory and its pages come out of the freed records.
  const std::int32_t b = NEWDIR(kUnit, -1, 6, status);
  make_current(b, value, prev, next, status);
  ASSERT_EQ(define(10, 1, 1, 0, 2), 0);
  // The same load again needs as many pages as before, so the highest record may not rise if the
  // freed ones are reused.
  for (int i = 0; i < 20000; ++i) make(10, 20);
  make_current(1, value, prev, next, status);
  EXPECT_EQ(dw(9), highest) << "no record beyond the old ones was needed";
  // Closing forgets the buffers, so what follows is read back from the file.
  SAVFIL();
  CLSFIL(kUnit, -1);
  // Reopened, the second directory holds its instances.
  make_current(b, value, prev, next, status);
  ASSERT_EQ(status, 0);
  std::int32_t count = 0;
  ANTDAT(10, count);
  EXPECT_EQ(count, 20000);
  std::int32_t pos = 0, key = 0;
  // Both keys of an instance were given the same number at creation, so the last place in index 2
  // and key 20,000 in index 1 must lead to the same instance.
  const std::int32_t last = GPTSEQ(10, 2, 20000, key);
  EXPECT_EQ(key, 20000);
  EXPECT_EQ(GPTKEY(10, 1, 20000, pos), last);
}

TEST_F(DirectoryTest, DeletingTheMainDirectoryEmptiesIt) {
  fresh_model();
  ASSERT_EQ(define(10, 1, 1, 0, 1), 0);
  // 9,000 instances need 45,000 data words and 18,000 index words, so there are at least three
  // data pages and two key pages to free.
  for (int i = 0; i < 9000; ++i) make(10, 5);  // key pages and data pages
  std::int32_t status = 0, value = 0, prev = 0, next = 0;
  const std::int32_t highest = dw(9);
  DELDIR(kUnit, -1, 1, status);
  EXPECT_EQ(status, 0);
  make_current(1, value, prev, next, status);
  // The page of record 1 stays in the file but is marked as not created, the same state as after
  // NITFIL.
  EXPECT_EQ(status, -38);
  ASSERT_EQ(NEWDIR(kUnit, -1, -1, status), 1);
  make_current(1, value, prev, next, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(dw(10), 0);
  EXPECT_EQ(dw(3), 12);
  // Deletion keeps the count of records in use; the emptied pages are on the free list and the
  // file does not shrink.
  EXPECT_EQ(dw(9), highest);
  ASSERT_EQ(define(10, 1, 1, 0, 1), 0);
  for (int i = 0; i < 9000; ++i) make(10, 5);
  EXPECT_EQ(dw(9), highest) << "the freed pages came back";
}

}  // namespace
}  // namespace blm::enginetest
