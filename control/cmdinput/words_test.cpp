// Word matching, number conversion, the compact real form and prompt lines.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/test_support.h"

namespace blm {
namespace {

using cmdin_test::CmdInputTest;

struct ListCase {
  const char* word;
  std::int32_t expected;
};

TEST(AbbreviationTest, ListMatchPrefersExactThenSingleNormalMatch) {
  const std::vector<std::string> keys = {"NODE", "NODE-GROUP", "NUMBER"};
  const ListCase cases[] = {
      {"NODE", 1},    // exact, although NODE-GROUP matches too
      {"NODE-G", 2},  // the only normal match; NODE runs out first
      {"NODES", 1},   // the only match, a long one
      {"N", -3},      {"NO", -2}, {"NOD", -2},
      {"node-g", 2},  // letter case does not count
      {"", 0},        // a blank word matches nothing
      {"X", 0},
  };
  for (const ListCase& c : cases)
    EXPECT_EQ(ABBLST(c.word, keys, 3), c.expected) << c.word;
}

TEST(AbbreviationTest, HyphenPartsMayBeShortenedButNotCrossBlanks) {
  const std::vector<std::string> keys = {"COMMAND-INPUT-FILE", "COMMAND", "NODE", "NODE-GROUP",
                                         "NUMBER OF COMMANDS"};
  const ListCase cases[] = {
      {"C-I-F", 1}, {"co-i", 1}, {"COMMAND-INPUT-FILE", 1}, {"NODE", 3},
      {"NODES", 3}, {"N-G", 4},  {"NU", 5},                 {"COMM", -2},
      {"COMMAND", 2},  // exact
      {"N-O", 0},      // the skip stops at the blank of NUMBER OF COMMANDS
  };
  for (const ListCase& c : cases)
    EXPECT_EQ(ABBLST(c.word, keys, 5), c.expected) << c.word;
  // The exact match wins even when a longer alternative comes first.
  const std::vector<std::string> reversed = {"NODE-GROUP", "NODE"};
  EXPECT_EQ(ABBLST("NODE", reversed, 2), 2);
  // Only the first N keywords take part.
  EXPECT_EQ(ABBLST("NODE", keys, 2), 0);
}

TEST(AbbreviationTest, SingleKeywordRule) {
  struct Case {
    const char* word;
    const char* key;
    std::int32_t expected;
  } const cases[] = {
      {"COMM", "COMMAND-INPUT-FILE", 1}, {"COMMX", "COMMAND-INPUT-FILE", 0},
      {"C-F-I", "COMMAND-INPUT-FILE", 0}, {"NODE-1", "NODE", 1},
      {"NODES", "NODE", 1},              {"N-G", "NODE-GROUP", 1},
      {"NODE-GROUP-X", "NODE-GROUP", 1}, {"B-(", "BEAM-(BEAS)", 1},
      {"EL", "ELEMENT   ", 1},           {" ", "NODE", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ABBMAT(c.word, c.key), c.expected) << c.word << " / " << c.key;
}

TEST_F(CmdInputTest, IntegerConversionKeepsTheLimitAndReportsFractions) {
  struct Case {
    const char* text;
    std::int32_t value;
    std::int32_t status;
  } const cases[] = {
      {"12", 12, 0},
      {"12.5", 12, -2},
      {"-12.5", -12, -2},
      {"9999999.5", 9999999, -2},
      {"10000000", 10000000, 0},  // the limit itself is accepted
      {"-10000000", -10000000, 0},
      {"10000001", 10000000, -1},
      {"-10000001", -10000000, -1},
      {"1E3", 1000, 0},
      {"1.5D1", 15, 0},
      {"ABC", 0, -3},
      {"-", 0, -3},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    std::int32_t status = 99;
    EXPECT_EQ(CNVINT(c.text, status), c.value) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
  }
}

TEST_F(CmdInputTest, RealConversionFollowsFormattedReading) {
  std::int32_t status = 99;
  EXPECT_DOUBLE_EQ(CNVDBL("1.5D2", status), 150.0);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(CNVDBL("  -0.25", status), -0.25);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(CNVREA("2.5", status), 2.5f);
  EXPECT_EQ(status, 0);
  // A text with a digit that is no number is a read error.
  EXPECT_DOUBLE_EQ(CNVDBL("1A", status), 0.0);
  EXPECT_GT(status, 0);
  // A text of 100 characters or more cannot be read.
  EXPECT_DOUBLE_EQ(CNVDBL("1" + std::string(99, '0'), status), 0.0);
  EXPECT_GT(status, 0);
  EXPECT_DOUBLE_EQ(CNVDBL(std::string(99, '1'), status), 1.1111111111111111e98);
  EXPECT_EQ(status, 0);
  // Beyond the range of a 32-bit real: refused rather than infinite.
  EXPECT_FLOAT_EQ(CNVREA("1E39", status), 0.0f);
  EXPECT_GT(status, 0);
}

TEST_F(CmdInputTest, CompactRealFormKeepsOneDecimalAndDropsTrailingZeros) {
  struct Case {
    float value;
    const char* text;
  } const cases[] = {
      {1.5f, "1.5"},          {2.0f, "2.0"},           {123.456f, "123.456"},
      {0.0f, "0.0"},          {1.0e8f, "0.1E+09"},     {0.05f, "0.5E-01"},
      {1234567.0f, "1234567."}, {9999999.0f, "9999999."}, {1.0e7f, "0.1E+08"},
      {-2.5f, "-2.5"},        {0.1f, "0.1"},           {-0.001f, "-0.1E-02"},
  };
  for (const Case& c : cases) {
    const std::string text = REAFMT(c.value);
    ASSERT_EQ(text.size(), 24u);
    EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), c.text) << c.value;
  }
}

// The journal's form of a real: the compact form where it reads back to the
// same 32-bit value, otherwise as few more digits as that needs.
TEST_F(CmdInputTest, JournalFormOfARealReadsBackToTheSameValue) {
  struct Case {
    float value;
    const char* text;
  } const cases[] = {
      {2.0f, "2.0"},                // the compact form is exact
      {0.05f, "0.5E-01"},
      {1.0e8f, "0.1E+09"},
      {12345678.0f, "12345678."},   // 7 digits give 12345680
      {-36.363636f, "-36.363636"},  // 7 digits give -36.36364, a neighbour
      {1.0f / 3.0f, "0.33333334"},  // needs all nine digits
      {16777215.0f, "16777215."},
  };
  for (const Case& c : cases) {
    const std::string text = exact_real_text(c.value);
    ASSERT_EQ(text.size(), 24u);
    EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1), c.text) << c.value;
  }
  // Every value of a spread of magnitudes reads back to itself.
  for (float v = 1.0e-6f; v < 1.0e9f; v *= 1.37f) {
    for (const float x : {v, -v, std::nextafter(v, 0.0f)}) {
      std::int32_t status = -1;
      EXPECT_EQ(CNVREA(exact_real_text(x), status), x) << exact_real_text(x);
      EXPECT_EQ(status, 0);
    }
  }
}

TEST(PromptLineTest, PromptWithAndWithoutDefault) {
  std::string line(80, '#');
  std::int32_t used = 0;
  PRMBLD(line, used, "ELEMENT TYPE    ", "BEAM-(BEAS)   ", 1);
  EXPECT_EQ(line.substr(0, static_cast<std::size_t>(used)), "ELEMENT TYPE? /BEAM-(BEAS)/ ");
  EXPECT_EQ(used, 28);
  EXPECT_EQ(line.find_first_not_of(' ', 28), std::string::npos);

  PRMBLD(line, used, "NODE NUMBER", "                       7", 1);
  EXPECT_EQ(line.substr(0, static_cast<std::size_t>(used)), "NODE NUMBER? /7/ ");

  PRMBLD(line, used, "NODE NUMBER", "ignored", 0);
  EXPECT_EQ(line.substr(0, static_cast<std::size_t>(used)), "NODE NUMBER? ");
  EXPECT_EQ(used, 13);
}

TEST(PromptLineTest, PromptThatDoesNotFitEndsInStars) {
  std::string line(12, '#');
  std::int32_t used = 0;
  PRMBLD(line, used, "A VERY LONG PROMPT", "", 0);
  EXPECT_EQ(used, 12);
  EXPECT_EQ(line, "####********");
  std::string shorter(6, '#');
  PRMBLD(shorter, used, "LONGER THAN SIX", "", 0);
  EXPECT_EQ(shorter, "##****");
}

}  // namespace
}  // namespace blm
