// The memo of node-index entries by directory and node number: numbers in
// the table and beyond it, several directories, forgetting and clearing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "modeldb/putget/node_memo.h"

namespace blm::pg {
namespace {

std::int32_t lookup(const NodeEntryMemo& m, std::int32_t dir, std::int32_t number) {
  std::int32_t e = -7;
  return m.find(dir, number, e) ? e : -1;
}

TEST(NodeEntryMemo, KeepsEachNumberOfEachDirectoryApart) {
  NodeEntryMemo m;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Dense numbers of directory 5, a huge one, zero and a negative one,
  // then numbers of directory 9 that share numbers with 5.
  struct Case { std::int32_t dir, number, entry; };
  const Case cases[] = {{5, 1, 11}, {5, 2, 12}, {5, 3000, 13}, {5, kMax, 14}, {5, 0, 15},
                        {5, -4, 16}, {9, 1, 21}, {9, 2, 22}, {9, kMax, 23}};
  for (const Case& c : cases) m.remember(c.dir, c.number, c.entry);
  for (const Case& c : cases) EXPECT_EQ(lookup(m, c.dir, c.number), c.entry) << c.dir << " " << c.number;
  EXPECT_EQ(lookup(m, 5, 4), -1);
  EXPECT_EQ(lookup(m, 9, 3000), -1);
  EXPECT_EQ(lookup(m, 7, 1), -1);

  // A new entry for a number replaces the old; forgetting one leaves its
  // neighbours and the same number of the other directory.
  m.remember(5, 2, 42);
  m.remember(9, kMax, 43);
  m.forget(5, 1);
  m.forget(5, kMax);
  EXPECT_EQ(lookup(m, 5, 2), 42);
  EXPECT_EQ(lookup(m, 9, kMax), 43);
  EXPECT_EQ(lookup(m, 5, 1), -1);
  EXPECT_EQ(lookup(m, 9, 1), 21);
  EXPECT_EQ(lookup(m, 5, kMax), -1);

  m.clear();
  for (const Case& c : cases) EXPECT_EQ(lookup(m, c.dir, c.number), -1) << c.dir << " " << c.number;
  // After a clear the table serves whichever directory comes first.
  m.remember(9, 1, 31);
  EXPECT_EQ(lookup(m, 9, 1), 31);
  EXPECT_EQ(lookup(m, 5, 1), -1);
}

// A number first remembered beyond the table, which the table then grows
// over, is found with its newest entry, and forgetting it leaves no copy.
TEST(NodeEntryMemo, NumberOverTakenByTheTableKeepsItsNewestEntry) {
  NodeEntryMemo m;
  m.remember(1, 100000, 7);
  for (std::int32_t n = 1; n <= 60000; ++n) m.remember(1, n, n + 1);
  m.remember(1, 100000, 8);
  EXPECT_EQ(lookup(m, 1, 100000), 8);
  EXPECT_EQ(lookup(m, 1, 60000), 60001);
  m.forget(1, 100000);
  EXPECT_EQ(lookup(m, 1, 100000), -1);
}

}  // namespace
}  // namespace blm::pg
