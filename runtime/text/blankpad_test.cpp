// Text routines on blank-padded texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "runtime/text/text.h"
#include "runtime/util/util.h"

namespace blm {
namespace {

std::string pad(std::string_view s, std::size_t n) { return fitted_text(s, n); }

TEST(BlankPaddedText, LengthAndFirstNonBlank) {
  using namespace std::string_literals;
  EXPECT_EQ(TXTLEN("ABC\0\0\0"s), 3);
  EXPECT_EQ(TXTLEN("      "), 0);
  EXPECT_EQ(TXTLEN(""), 0);
  EXPECT_EQ(FSTNBL("  AB "), 3);
  EXPECT_EQ(FSTNBL("\0 X"s), 3);
  EXPECT_EQ(FSTNBL("    "), 5);
  EXPECT_EQ(FSTNBL(""), 1);
}

TEST(BlankPaddedText, TextToInteger) {
  struct Case {
    std::string text;
    std::int32_t value;
    std::int32_t status;
  };
  const Case cases[] = {
      {"12.7", 12, -2},
      {"-12.7", -12, -2},
      {"3E9", 2147483647, -1},
      {"-3E9", -2147483647, -1},
      {"1.5E2", 150, 0},
      {"        ", 0, 0},
      {"ABC", 0, -3},
      {"  42    ", 42, 0},
      {"1 2", 12, 0},  // blanks inside a number are ignored
      {"2147483647", 2147483647, 0},
      {"-7.0", -7, 0},
  };
  for (const Case& c : cases) {
    std::int32_t status = 99;
    EXPECT_EQ(TXTINT(c.text, status), c.value) << c.text;
    EXPECT_EQ(status, c.status) << c.text;
  }
  std::int32_t status = 0;
  EXPECT_EQ(TXTINT("12a", status), 0);
  EXPECT_GT(status, 0);
}

TEST(BlankPaddedText, TextToDouble) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"1.5D3", 1500.0}, {"-.5", -0.5}, {"15", 15.0}, {"  2.25E-1  ", 0.225}, {"+4", 4.0},
  };
  for (const Case& c : cases) {
    std::int32_t status = 99;
    EXPECT_DOUBLE_EQ(TXTDBL(c.text, status), c.value) << c.text;
    EXPECT_EQ(status, 0) << c.text;
  }
  std::int32_t status = 0;
  EXPECT_EQ(TXTDBL("1..5", status), 0.0);
  EXPECT_GT(status, 0);
  // A logical length of 100 or more does not fit the format.
  EXPECT_EQ(TXTDBL(std::string(99, ' ') + "1", status), 0.0);
  EXPECT_GT(status, 0);
}

TEST(BlankPaddedText, IntegerPlacedByJustification) {
  struct Case {
    std::int32_t value;
    std::string code;
    std::int32_t width;
    std::size_t size;
    std::string text;
    std::int32_t length;
  };
  const Case cases[] = {
      {42, "R", 6, 10, "    42    ", 6},
      {42, "C", 6, 10, "  42      ", 6},
      {42, "Z", 6, 10, "000042    ", 6},
      {-42, "Z", 6, 10, "-00042    ", 6},
      {42, "Left", 6, 10, "42        ", 2},
      {-7, "C", 5, 5, " -7  ", 5},
      {42, "r", 6, 8, "42      ", 2},  // lower case means left
      {123, "R", 2, 6, "123   ", 3},   // width below the number's length
      {5, "R", 20, 4, "   5", 4},      // width beyond the text
      {123456, "R", 6, 4, "****", 4},   // the number cannot fit at all
  };
  for (const Case& c : cases) {
    std::string text(c.size, 'x');
    std::int32_t length = -9;
    INTTXT(c.value, c.code, text, c.width, length);
    EXPECT_EQ(text, c.text) << c.value << " " << c.code;
    EXPECT_EQ(length, c.length) << c.value << " " << c.code;
  }
}

TEST(BlankPaddedText, IntegerAddedBehindTheText) {
  struct Case {
    std::string text;
    std::int32_t nblank;
    std::int32_t value;
    std::string result;
  };
  const Case cases[] = {
      {"ABC       ", 2, 42, "ABC  42   "},
      {"ABC       ", -3, -42, "ABC-42    "},
      {"ABCDEFGHIJ", 0, 1, "ABCDEFGHIJ"},
      {"ABCDEFGH  ", 1, 123, "ABCDEFGH 1"},
      {"          ", 0, 7, "7         "},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ADDINT(text, c.nblank, c.value);
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(BlankPaddedText, RealInThePrettyStyle) {
  struct Case {
    float value;
    std::int32_t ndig;
    std::size_t size;
    std::string text;  // without trailing blanks
    std::int32_t length;
  };
  const Case cases[] = {
      {1234.5f, 6, 12, "1234.5", 6},
      {0.0f, 6, 12, "0.0", 3},
      {0.00001f, 6, 12, "1.0E-05", 7},
      {-0.00001f, 6, 12, "-1.0E-05", 8},
      {-2.5f, 0, 12, "-2.5", 4},
      {1.0e7f, 6, 12, "1.0E+07", 7},
      {0.1f, 6, 12, "0.1", 3},
      {3.14159f, 3, 12, "3.14", 4},
      {1234.5f, 6, 6, "******", 6},  // does not fit six columns
  };
  for (const Case& c : cases) {
    std::string text(c.size, 'x');
    std::int32_t length = -9;
    REATXT(c.value, "Left", "Pretty", c.ndig, text, static_cast<std::int32_t>(c.size), length);
    EXPECT_EQ(text, pad(c.text, c.size)) << c.value;
    EXPECT_EQ(length, c.length) << c.value;
  }
}

TEST(BlankPaddedText, RealPlacedRightCentredOrByAFormat) {
  std::string text(12, 'x');
  std::int32_t length = 0;
  REATXT(2.5f, "R", "Pretty", 0, text, 8, length);
  EXPECT_EQ(text, "     2.5    ");
  EXPECT_EQ(length, 8);
  REATXT(2.5f, "C", "Pretty", 0, text, 8, length);
  EXPECT_EQ(text, "  2.5       ");
  EXPECT_EQ(length, 8);
  REATXT(3.14159f, "Left", "(F8.3)", 0, text, 12, length);
  EXPECT_EQ(text, "3.142       ");
  EXPECT_EQ(length, 5);
  REATXT(3.14159f, "R", "(F8.3)", 0, text, 7, length);
  EXPECT_EQ(text, "  3.142     ");
  EXPECT_EQ(length, 7);
}

TEST(BlankPaddedText, RealWithABadStyleGivesAsterisks) {
  for (std::string_view style : {"(Q5)", "Xyz", ""}) {
    std::string text(12, 'x');
    std::int32_t length = 0;
    REATXT(1.0f, "R", style, 0, text, 4, length);
    EXPECT_EQ(text, "****        ") << style;
    EXPECT_EQ(length, 4) << style;
  }
}

TEST(BlankPaddedText, CaseAndJustification) {
  struct Case {
    std::string option;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Upper", "abc Def", "ABC DEF"},
      {"LOWER", "ABC Def", "abc def"},
      {"Initial", "HELLO WORLD", "Hello World"},
      {"Initial", "Hello WORLD", "Hello WORLD"},
      {"LEFT", "   AB C   ", "AB C      "},
      {"Right", "  AB C    ", "      AB C"},
      {"CENTRE", "AB        ", "    AB    "},
      {"CENTRE", "AB       ", "   AB    "},
      {"CENTREL", "AB       ", "    AB   "},
      {"Centrel", "AB        ", "    AB    "},
      {"+HYPHEN", " A B  C   ", " A-B--C   "},
      {"-HYPHEN", "-A-B-", "-A B-"},
      {"X:AB", "ABCABD", "CD    "},
      {"-TAB", "\tA\tB ", " A B "},
      {"Q", "ab c", "ab c"},
      {"L", "ab c", "ab c"},
      {"", "ab c", "ab c"},
      {"LEFT", "    ", "    "},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    CASCNV(text, c.option);
    EXPECT_EQ(text, c.out) << c.option << " '" << c.in << "'";
  }
}

TEST(BlankPaddedText, WordAddedAtAPosition) {
  std::string line = "XXXXXXXXXX";
  std::int32_t pos = 3;
  ADDWRD(line, pos, 2, "ABCD", 2);
  EXPECT_EQ(line, "XXX  AB   ");
  EXPECT_EQ(pos, 7);
  ADDWRD(line, pos, 1, "LONGWORD", 8);  // cut at the end of the line
  EXPECT_EQ(line, "XXX  AB LO");
  EXPECT_EQ(pos, 16);
}

TEST(BlankPaddedText, KeywordLookup) {
  const std::vector<std::string> nodes = {"NODE", "NONE"};
  const std::vector<std::string> plots = {"PLOT-FORMAT ", "PLOT-COLOUR ", "PAGE SIZE   "};
  const std::vector<std::string> names = {"NAMEX", "NAME "};
  struct Case {
    const std::vector<std::string>* list;
    std::string word;
    std::int32_t index;
  };
  const Case cases[] = {
      {&nodes, "NO", -2},
      {&nodes, "NOD", 1},
      {&nodes, "NONE", 2},
      {&nodes, "nod  ", 1},
      {&nodes, "NODES", 0},  // a word longer than the keyword is no match
      {&nodes, "X", 0},
      {&plots, "PL-F", 1},
      {&plots, "P-C", 2},
      {&plots, "PLOT", -2},
      {&plots, "PA", 3},
      {&plots, "PA-S", 0},   // a blank stops the hyphen skip
      {&names, "NAME", 2},   // exact wins although it also abbreviates NAMEX
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ABBLOK(c.word, std::span<const std::string>(*c.list)), c.index) << c.word;
  }
  const std::string_view views[] = {"ELEMENT", "END"};
  EXPECT_EQ(ABBLOK("EL", views), 1);
  EXPECT_EQ(ABBLOK("E", views), -2);
  EXPECT_EQ(ABBLOK("E", std::span<const std::string_view>()), 0);
}

TEST(BlankPaddedText, Quoting) {
  struct Case {
    std::string text;
    std::size_t size;
    std::string result;
  };
  const Case cases[] = {
      {"ABC DEF   ", 12, "'ABC DEF'   "},
      {"ABC       ", 12, "ABC         "},
      {"IT'S A", 12, "'IT''S A'   "},
      {" ABC", 8, "' ABC'  "},
      {"'A B'", 8, "'A B'   "},
      {"     ", 3, "   "},
      {"ABC DEF", 5, "'ABC "},
  };
  for (const Case& c : cases) {
    std::string result(c.size, 'x');
    TXTQUO(c.text, result);
    EXPECT_EQ(result, c.result) << c.text;
  }
}

TEST(BlankPaddedText, FourCharactersPackedIntoAnInteger) {
  EXPECT_EQ(CH4INT("ABCD"), 0x41424344);
  EXPECT_EQ(CH4INT("AB"), 0x41422020);
  std::string four(4, ' ');
  INTCH4(0x41424344, four);
  EXPECT_EQ(four, "ABCD");
  INTCH4(CH4INT("\xff\x01zz"), four);
  EXPECT_EQ(four, "\xff\x01zz");
  std::string six(6, 'x');
  INTCH4(0x41424344, six);
  EXPECT_EQ(six, "ABCD  ");
}

TEST(BlankPaddedText, Shortening) {
  struct Case {
    std::string text;
    std::int32_t max;
    std::string result;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKL", 5, "ABCDEFGHIJKL"},                      // one word stays
      {"NUMBER-OF-ELEMENTS", 14, "NUMBE-OF-ELEME    "},         // longest first
      {"ALPHA BRAVO", 8, "ALPH BRAV  "},                       // not below 4
      {"ABCDEFG ABCDEFG ABCDEFG", 18, "ABCDEF ABCDE ABCDE     "}, // the last ones give more
      {"AB  CDEFGH", 8, "AB CDEF   "},                        // one separator kept
      {"SHORT TEXT", 20, "SHORT TEXT"},                       // fits already
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    TXTSHR(text, c.max);
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(BlankPaddedText, Hash) {
  std::int32_t h = 0;
  TXTHSH("ABCDEFGH", 8, h);
  EXPECT_EQ(static_cast<std::uint32_t>(h), 0xCBCECDD4u);
  TXTHSH("abcdefgh", 8, h);
  EXPECT_EQ(static_cast<std::uint32_t>(h), 0xCBCECDD4u);
  TXTHSH("ABCDEFGH", 5, h);
  EXPECT_EQ(static_cast<std::uint32_t>(h), 0xCB020304u);
  TXTHSH("ABCD", 0, h);
  EXPECT_EQ(h, 0);
}

TEST(BlankPaddedText, Identification) {
  std::string tag(10, 'x'), descr(30, 'x'), version(10, 'x'), f4(1, 'x'), f5(1, 'x'), date(11, 'x');
  WRDIDN(tag, descr, version, f4, f5, date);
  EXPECT_EQ(tag, "WORDEX    ");
  EXPECT_EQ(descr, pad("Text handling routines", 30));
  EXPECT_EQ(version, "2.5-01    ");
  EXPECT_EQ(f4, " ");
  EXPECT_EQ(f5, " ");
  EXPECT_EQ(date, "10-FEB-2004");
}

}  // namespace
}  // namespace blm
