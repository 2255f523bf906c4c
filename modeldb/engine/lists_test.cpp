// Two-way lists and link-field trees threaded through instance fields.
#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/testing.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

constexpr std::int32_t kType = 30;
constexpr std::int32_t kNext = 1, kPrev = 2;               // list fields
constexpr std::int32_t kParent = 0, kFirst = 1, kSecond = 2;  // tree fields

class ListTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fresh_model();
    ASSERT_EQ(define(kType, 1, 1, 0, 0), 0);
  }
  // An instance with its three link fields null.
  std::int32_t item() {
    const std::int32_t p = make(kType, 3);
    for (std::int32_t f = 0; f < 3; ++f) put(kType, p, f, -1);
    return p;
  }
  std::vector<std::int32_t> forward(std::int32_t head) {
    std::vector<std::int32_t> seen;
    for (std::int32_t p = get(kType, head, kNext); p != -1; p = get(kType, p, kNext)) {
      seen.push_back(p);
      EXPECT_EQ(get(kType, get(kType, p, kPrev), kNext), p);
    }
    return seen;
  }
};

TEST_F(ListTest, InsertAndRemoveKeepBothDirections) {
  const std::int32_t head = item(), a = item(), b = item(), c = item();
  INSTWL(kType, kNext, kPrev, head, a);
  EXPECT_EQ(get(kType, head, kNext), a);
  EXPECT_EQ(get(kType, a, kPrev), head);
  EXPECT_EQ(get(kType, a, kNext), -1);
  INSTWL(kType, kNext, kPrev, head, b);
  INSTWL(kType, kNext, kPrev, a, c);
  EXPECT_EQ(forward(head), (std::vector<std::int32_t>{b, a, c}));
  REMTWL(kType, kNext, kPrev, a);
  EXPECT_EQ(forward(head), (std::vector<std::int32_t>{b, c}));
  EXPECT_EQ(get(kType, a, kNext), -1);
  EXPECT_EQ(get(kType, a, kPrev), -1);
  // The only element between two null ends touches nothing else.
  const std::int32_t lone = item();
  REMTWL(kType, kNext, kPrev, lone);
  EXPECT_EQ(get(kType, lone, kNext), -1);
  EXPECT_EQ(forward(head), (std::vector<std::int32_t>{b, c}));
}

TEST_F(ListTest, InconsistentListsEndTheRun) {
  const std::int32_t head = item(), a = item(), b = item();
  INSTWL(kType, kNext, kPrev, head, a);
  EXPECT_EXIT(INSTWL(kType, kNext, kPrev, b, a), ExitedWithCode(1),
              "NEW ELEMENT CONTAINED IN TWO-WAY LIST.");
  put(kType, a, kPrev, b);  // a's back link now lies
  EXPECT_EXIT(INSTWL(kType, kNext, kPrev, head, b), ExitedWithCode(1),
              "INCONSISTENCY IN TWO-WAY LIST.");
  // Links that contradict each other were read from the file: a damaged
  // file, not a fault of the program.
  EXPECT_EXIT(REMTWL(kType, kNext, kPrev, a), ExitedWithCode(1), "MODEL FILE ERROR IN ROUTINE: REMTWL");
  // An unknown message number is an illegal use (reported on standard output).
  EXPECT_EXIT(FAXMSG(-3), ExitedWithCode(1), "");
  EXPECT_EXIT(FAXMSG(0), ExitedWithCode(1), "");
}

// A length word that leaves a link field outside the instance was read
// from the file: a damaged file, also when the field is the first word past
// the data (the exact boundary), never an error of the field routines.
TEST_F(ListTest, ALengthWordShortOfALinkFieldIsDamage) {
  struct Case {
    const char* what;
    std::int32_t length;  // the damaged length word of the element
    void (*use)(std::int32_t head, std::int32_t element);
  };
  const Case cases[] = {
      {"back link just outside", kPrev,
       [](std::int32_t, std::int32_t e) { REMTWL(kType, kNext, kPrev, e); }},
      {"forward link just outside", kNext,
       [](std::int32_t h, std::int32_t e) { INSTWL(kType, kNext, kPrev, e, h); }},
      {"first child just outside", kFirst,
       [](std::int32_t, std::int32_t e) {
         std::int32_t next = -1;
         NXTPRE(kType, kParent, kFirst, kSecond, e, next);
       }},
  };
  for (const Case& c : cases) {
    const std::int32_t head = item(), element = item();
    INSTWL(kType, kNext, kPrev, head, element);
    std::int32_t off = 0, len = 0;
    BUFDAT(kType, element, off, len);
    ASSERT_EQ(len, 3);
    write_word(off - 2, c.length);  // the length word (the self-pointer follows)
    EXPECT_EXIT(c.use(head, element), ExitedWithCode(1), "MODEL FILE ERROR IN ROUTINE") << c.what;
    write_word(off - 2, 3);
  }
}

TEST_F(ListTest, TreeWalksInPreAndPostOrder) {
  // General tree r(x(x1, x2), y, z(z1)) as first-child / next-sibling links;
  // "parent" is the node each hangs from in that binary form.
  const std::int32_t r = item(), x = item(), x1 = item(), x2 = item(), y = item(), z = item(),
                     z1 = item();
  auto link = [&](std::int32_t from, std::int32_t field, std::int32_t to) {
    put(kType, from, field, to);
    put(kType, to, kParent, from);
  };
  link(r, kFirst, x);
  link(x, kFirst, x1);
  link(x1, kSecond, x2);
  link(x, kSecond, y);
  link(y, kSecond, z);
  link(z, kFirst, z1);
  std::vector<std::int32_t> pre;
  for (std::int32_t n = r; n != -1; NXTPRE(kType, kParent, kFirst, kSecond, n, n)) pre.push_back(n);
  EXPECT_EQ(pre, (std::vector<std::int32_t>{r, x, x1, x2, y, z, z1}));
  std::int32_t next = 0;
  NXTSKP(kType, kParent, kFirst, kSecond, x, next);
  EXPECT_EQ(next, y) << "x's children skipped";
  NXTSKP(kType, kParent, kFirst, kSecond, z, next);
  EXPECT_EQ(next, -1);
  std::vector<std::int32_t> post;
  std::int32_t start = 1;
  std::int32_t n = r;
  NXTPST(kType, kParent, kFirst, kSecond, start, n, n);
  EXPECT_EQ(start, 0);
  while (n != r) {
    post.push_back(n);
    NXTPST(kType, kParent, kFirst, kSecond, start, n, n);
  }
  EXPECT_EQ(post, (std::vector<std::int32_t>{x2, x1, z1, z, y, x}));
  // Deleting x's subtree in the binary sense takes x, x1, x2, y, z, z1.
  put(kType, r, kFirst, -1);
  DELSUB(kType, kParent, kFirst, kSecond, x);
  std::int32_t count = 0;
  ANTDAT(kType, count);
  EXPECT_EQ(count, 1);
  const std::int32_t single = item();
  NXTPRE(kType, kParent, kFirst, kSecond, single, next);
  EXPECT_EQ(next, -1);
  DELSUB(kType, kParent, kFirst, kSecond, single);
  ANTDAT(kType, count);
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace blm::enginetest
