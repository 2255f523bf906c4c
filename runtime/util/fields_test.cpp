// Number fields, date and time texts, first-word comparison, machine
// constants and the insertion sort.
#include "runtime/util/fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "runtime/util/filetest.h"

namespace blm {
namespace {

using testing::FileTest;

// One INTFLD call and the whole line expected after it, so a write outside columns i1..i2 fails
// the comparison too.
struct IntCase {
  std::string line;
  std::int32_t i1, i2, value;
  std::string expected;
};

TEST(IntegerField, WritesRightJustifiedOrStars) {
  // In the 100-column case the width cannot be written in two characters, so no format is built
  // and INTFLD fills columns 1..100 with asterisks itself.
  const std::vector<IntCase> cases = {
      {"........", 3, 6, 42, "..  42.."},
      {"........", 3, 6, -12, ".. -12.."},
      {"........", 1, 4, 12345, "****...."},
      {"........", 5, 5, -7, "....*..."},
      {"........", 5, 4, 3, "........"},  // width 0: unchanged
      {std::string(120, '.'), 1, 100, 1, std::string(100, '*') + std::string(20, '.')},
      {"........", 7, 9, 1, "........"},  // beyond the line: unchanged
  };
  // Taken by value because INTFLD edits c.line in place and the table is const.
  for (auto c : cases) {
    INTFLD(c.line, c.i1, c.i2, c.value);
    EXPECT_EQ(c.line, c.expected) << c.value << " in " << c.i1 << ".." << c.i2;
  }
}

struct RealCase {
  std::int32_t width;
  const char* letter;
  std::int32_t decimals;
  float value;
  std::string expected;
};

TEST(RealField, EditsByLetterAndFallsBackToExponentForm) {
  // Decimals of -1 still pass as the two characters "-1", so the text "(F10.-1)" is refused only
  // by the run time; the fallback then uses 10-7 = 3 decimals.
  const std::vector<RealCase> cases = {
      {8, "F", 2, 3.14159f, "    3.14"},
      {6, "F", 2, 123456.0f, "******"},          // F too narrow stays asterisks
      {14, "F", 5, 1.0e9f, " 1.0000000E+09"},   // F too wide for 14: E with 14-7 decimals
      {14, "F", 5, -3.55e9f, "-3.5500001E+09"},  // the float is -3,550,000,128
      {12, "E", 4, 1234.5f, "  1.2345E+03"},    // one digit before the point
      {9, "E", 4, 1234.5f, " 1.23E+03"},         // again with 9-7 decimals
      {6, "E", 4, 1234.5f, "******"},            // narrower than 7: stars
      {10, "F", -1, 2.5f, " 2.500E+00"},         // invalid format: fallback
  };
  for (const auto& c : cases) {
    // One dot stays on each side of the field: width 8 gives a line of 10 with the field in
    // columns 2..9, and a lost dot shows a write past either end.
    std::string line(c.width + 2, '.');
    REAFLD(line, 2, c.width + 1, c.letter, c.decimals, c.value);
    EXPECT_EQ(line, "." + c.expected + ".") << c.letter << c.width << "." << c.decimals << " " << c.value;
  }
}

// SetUp installs the fixed clock before each test, so a clock set inside one test does not carry
// over to the next.
class DateTimeText : public FileTest {};

TEST_F(DateTimeText, DateAndTimeOfTheClock) {
  // The '#' filling shows up wherever a routine fails to blank. The short texts are one character
  // below the 11 and 8 that the date and time need.
  std::string date(14, '#'), short_date(10, '#'), time(10, '#'), short_time(7, '#');
  DATTXT(date);
  DATTXT(short_date);
  TIMTXT(time);
  TIMTXT(short_time);
  EXPECT_EQ(date, "13-DEC-2026   ");
  EXPECT_EQ(short_date, std::string(10, ' '));
  EXPECT_EQ(time, "18:30:05  ");
  EXPECT_EQ(short_time, std::string(7, ' '));

  // One-digit day, month, hour, minute and second check the leading zeros; 999 thousandths would
  // turn :07 into :08 if the time were rounded.
  fio::set_clock([] { return fio::DateTime{2011, 2, 1, 9, 5, 7, 999}; });
  std::string d(11, ' '), t(8, ' ');
  DATTXT(d);
  TIMTXT(t);
  EXPECT_EQ(d, "01-FEB-2011");
  EXPECT_EQ(t, "09:05:07");  // fractions dropped, not rounded
}

TEST(FirstWord, ComparesCaseBlindUpToTheFirstBlank) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"  node 12", "NODE", true},
      {"NODES", "NODE", false},
      {"NODE", "ELEMENT", false},
      {"   ", "", true},
      {std::string(150, ' ') + "X", "", true},  // only 150 characters looked at
      {"a-1 x", "A-1", true},
  };
  for (const auto& c : cases) EXPECT_EQ(EQLWRD(c.a, c.b), c.equal) << "'" << c.a << "' '" << c.b << "'";
}

TEST(MachineConstants, SmallestNormalPlusOneUlpAndUnitRoundOff) {
  // Bit patterns make the check exact: 0x00800000 is the smallest normal value, and one more is
  // the next float up.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(SMLREA()), 0x00800001u);
  // The exponent field of 0x33800000 is 103, and 103 - 127 = -24 with a zero fraction.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(EPSREA()), 0x33800000u);  // 2**-24
}

TEST(InsertionSort, SortsStablyWithItsCompanion) {
  struct Case {
    std::vector<std::int32_t> keys, companion;
    std::int32_t order, compsw;
    std::vector<std::int32_t> keys_out, companion_out;
  };
  // Repeated keys prove stability through the companion: for 2,1,2,1 with 1,2,3,4 ascending, the
  // ones keep 2 before 4 and the twos 1 before 3. Order 5 stands for any non-zero value.
  const std::vector<Case> cases = {
      {{3, 1, 2}, {10, 20, 30}, 1, 1, {1, 2, 3}, {20, 30, 10}},
      {{3, 1, 2}, {10, 20, 30}, 0, 1, {3, 2, 1}, {10, 30, 20}},
      {{2, 1, 2, 1}, {1, 2, 3, 4}, 1, 1, {1, 1, 2, 2}, {2, 4, 1, 3}},
      {{2, 1, 2, 1}, {1, 2, 3, 4}, 0, 1, {2, 2, 1, 1}, {1, 3, 2, 4}},
      {{3, 1, 2}, {10, 20, 30}, 5, 0, {1, 2, 3}, {10, 20, 30}},  // companion untouched
      {{5}, {9}, 1, 1, {5}, {9}},
  };
  // A copy for each case, since the sort works in place through spans over both vectors.
  for (auto c : cases) {
    SRTINT(c.keys, c.companion, static_cast<std::int32_t>(c.keys.size()), c.order, c.compsw);
    EXPECT_EQ(c.keys, c.keys_out);
    EXPECT_EQ(c.companion, c.companion_out);
  }
}

}  // namespace
}  // namespace blm
