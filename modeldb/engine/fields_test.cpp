// Field access on an instance's data words: range checks, the word forms
// of logicals and texts, and the change mark of the setters.
#include <gtest/gtest.h>

#include <bit>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/testing.h"

namespace blm::enginetest {
namespace {

using ::testing::ExitedWithCode;

// Checks reads and writes of the data words of one instance, on a fresh model with a five-word
// instance made before each test. BUFDAT turns the instance pointer into a buffer offset and a
// length, and the accessors take that pair with an index counted from 0. The offset names a place
// in a page buffer, so it is good only while the page stays there. Range failures end the process,
// so those cases run in child processes and leave the fixture as it was.
class FieldTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fresh_model();
    ASSERT_EQ(define(10, 1, 1, 0, 0), 0);
    p_ = make(10, 5);
    BUFDAT(10, p_, off_, len_);
  }
  std::int32_t p_ = 0, off_ = 0, len_ = 0;
};

TEST_F(FieldTest, IndexesAreCheckedAgainstTheLength) {
  ASSERT_EQ(len_, 5);
  // With length 5 the index 4 is the last word, and 5 is the first one refused.
  PUINVA(off_, 4, len_, 9);
  std::int32_t v = 0;
  GEINVA(off_, 4, len_, v);
  EXPECT_EQ(v, 9);
  const std::int32_t three[3] = {1, 2, 3};
  // An array may end exactly at the length: 2 + 3 = 5. The same three values from index 3 would
  // need 6 words and are refused below.
  PUINAR(off_, 2, len_, three, 3);
  EXPECT_EXIT(GEINVA(off_, 5, len_, v), ExitedWithCode(1), "OUTSIDE RANGE OF DATA-INSTANCE.");
  EXPECT_EXIT(PUI4VA(off_, -1, len_, 1), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: PUI4VA");
  EXPECT_EXIT(PUINAR(off_, 3, len_, three, 3), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: PUINAR");
  // Five characters take two words, so a text starting at word 4 would also write word 5.
  EXPECT_EXIT(PUCHVA(off_, 4, len_, "ABCDE", 5), ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: PUCHVA");
  // A type without a length word gives length -1: no field is reachable.
  ASSERT_EQ(define(11, 0, 1, 0, 0), 0);
  const std::int32_t q = make(11, 3);
  std::int32_t off = 0, len = 0;
  BUFDAT(11, q, off, len);
  EXPECT_EQ(len, -1);
  EXPECT_EXIT(GEINVA(off, 0, len, v), ExitedWithCode(1), "OUTSIDE RANGE OF DATA-INSTANCE.");
}

TEST_F(FieldTest, ValuesKeepTheirWordForms) {
  PUREVA(off_, 0, len_, 1.5f);
  EXPECT_EQ(read_word(off_), std::bit_cast<std::int32_t>(1.5f));
  float r = 0;
  GEREVA(off_, 0, len_, r);
  EXPECT_EQ(r, 1.5f);
  const float reals[2] = {-2.25f, 3.0e-7f};
  PUREAR(off_, 1, len_, reals, 2);
  float back[2] = {};
  GEREAR(off_, 1, len_, back, 2);
  EXPECT_EQ(back[0], -2.25f);
  EXPECT_EQ(back[1], 3.0e-7f);
  // A float cannot hold 2147483647 exactly, so a detour through a real would show in this value.
  const std::int32_t ints[2] = {-7, 2147483647};
  PUI4AR(off_, 3, len_, ints, 2);
  std::int32_t iback[2] = {};
  GEINAR(off_, 3, len_, iback, 2);
  EXPECT_EQ(iback[0], -7);
  EXPECT_EQ(iback[1], 2147483647);
  GEI4AR(off_, 3, len_, iback, 2);
  EXPECT_EQ(iback[1], 2147483647);

  PULOVA(off_, 0, len_, 5);  // any non-zero value is true
  EXPECT_EQ(read_word(off_), -1);
  PULOVA(off_, 0, len_, false);
  EXPECT_EQ(read_word(off_), 0);
  // The getter is narrower than the setter: PULOVA turns 5 into true, yet GELOVA reads 1 and 2 as
  // false.
  const std::int32_t words[4] = {-1, 0, 1, 2};
  const bool expected[4] = {true, false, false, false};
  for (int k = 0; k < 4; ++k) {
    PUINVA(off_, 1, len_, words[k]);
    // Starting from the opposite value makes a getter that leaves its output alone fail.
    bool b = !expected[k];
    GELOVA(off_, 1, len_, b);
    EXPECT_EQ(b, expected[k]) << words[k];
  }
}

TEST_F(FieldTest, TextsArePackedFourToAWord) {
  // A marker behind the text shows whether PUCHVA writes more words than it should.
  PUINVA(off_, 2, len_, 12345);
  // Six characters round up to two words. The first character goes into the highest byte (A is
  // 0x41, B is 0x42), and blanks, 0x20, fill the rest.
  PUCHVA(off_, 0, len_, "AB", 6);
  EXPECT_EQ(static_cast<std::uint32_t>(read_word(off_)), 0x41422020u);
  EXPECT_EQ(static_cast<std::uint32_t>(read_word(off_ + 1)), 0x20202020u);
  EXPECT_EQ(read_word(off_ + 2), 12345) << "two words only";
  PUCHVA(off_, 2, len_, "Z", 0);
  EXPECT_EQ(static_cast<std::uint32_t>(read_word(off_ + 2)), 0x5A202020u) << "c = 0 writes one word";
  // Dropping the top bit turns 0xC1 into 0x41, an A.
  const std::string high = std::string("a") + static_cast<char>(0xC1) + "cd";
  PUCHVA(off_, 3, len_, high, 4);
  EXPECT_EQ(static_cast<std::uint32_t>(read_word(off_ + 3)), 0x61416364u)
      << "characters keep 7 bits";

  PUCHVA(off_, 0, len_, "NODESET9", 8);
  struct Case {
    std::size_t size;
    std::int32_t c;
    const char* expected;
  };
  const Case cases[] = {
      {3, 8, "NOD"},         // one word read, cut at the text's end
      {10, 8, "NODESET9  "},  // two words, blanks behind
      {10, 3, "NODE      "},  // one word for up to four characters
      {6, 5, "NODESE"},
      {0, 8, ""},
  };
  for (const Case& c : cases) {
    std::string text(c.size, '#');
    GECHVA(off_, 0, len_, text, c.c);
    EXPECT_EQ(text, c.expected) << c.size << "/" << c.c;
  }
}

TEST_F(FieldTest, SettersMarkTheBufferChanged) {
  // Saving clears the change mark, so a mark seen later comes from the call under test.
  SAVFIL();
  // Buffer offsets and buffer numbers both count from 1: offsets 1 to kPageWords belong to buffer
  // 1.
  const std::int32_t b = (off_ - 1) / kPageWords + 1;
  ASSERT_FALSE(buffer_info(b).changed);
  std::int32_t v = 0;
  GEINVA(off_, 0, len_, v);
  EXPECT_FALSE(buffer_info(b).changed) << "reading changes nothing";
  struct Setter {
    const char* name;
    void (*call)(std::int32_t off, std::int32_t len);
  };
  const Setter setters[] = {
      {"PUINVA", [](std::int32_t o, std::int32_t l) { PUINVA(o, 0, l, 1); }},
      {"PUI4VA", [](std::int32_t o, std::int32_t l) { PUI4VA(o, 0, l, 1); }},
      {"PUREVA", [](std::int32_t o, std::int32_t l) { PUREVA(o, 0, l, 1.0f); }},
      {"PULOVA", [](std::int32_t o, std::int32_t l) { PULOVA(o, 0, l, true); }},
      {"PUCHVA", [](std::int32_t o, std::int32_t l) { PUCHVA(o, 0, l, "X", 1); }},
      {"PUINAR", [](std::int32_t o, std::int32_t l) {
         const std::int32_t a[1] = {1};
         PUINAR(o, 0, l, a, 1);
       }},
      {"PUI4AR", [](std::int32_t o, std::int32_t l) {
         const std::int32_t a[1] = {1};
         PUI4AR(o, 0, l, a, 1);
       }},
      {"PUREAR", [](std::int32_t o, std::int32_t l) {
         const float a[1] = {1};
         PUREAR(o, 0, l, a, 1);
       }},
  };
  for (const Setter& s : setters) {
    // Saved again for each setter, or the mark left by the one before would hide a setter that
    // sets none.
    SAVFIL();
    ASSERT_FALSE(buffer_info(b).changed);
    s.call(off_, len_);
    EXPECT_TRUE(buffer_info(b).changed) << s.name;
  }
}

}  // namespace
}  // namespace blm::enginetest
