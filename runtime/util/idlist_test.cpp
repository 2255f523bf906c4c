// Program-name store, date conversions and the identification list.
#include "runtime/util/idlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/util/filestate.h"

namespace blm {
namespace {

// Checks the date conversions, the program-name store and the identification list through their
// public functions. The date and word tests are tables of inputs with expected outputs, mostly run
// on texts filled with '#' so that characters left untouched show up. The name and list tests
// share the process-wide state, so they reset it before use.
struct ConvCase {
  std::string op, date1, date2;
  std::int32_t result;
  std::string date2_out;
};

// The DIF rows mix long and compact forms and cross the end of February in a common year, hence a
// difference of 1. The -1 rows for LONG and SHORT also pin down that a DATE2 that is too short is
// blanked.
TEST(DateConversion, DayNumbersFormsAndErrors) {
  const std::vector<ConvCase> cases = {
      {"JULIAN", "20000101", "", 2451545, ""},
      {"julian", "20110305", "", 2455626, ""},
      {"JULIAN", "20110305 xyz", "", 2455626, ""},  // text after a blank ignored
      {"DIF", "01-MAR-2011", "28-FEB-2011", 1, "28-FEB-2011"},
      {"DIF", "01-mar-2011", "20110228", 1, "20110228"},
      {"LONG", "20110305", std::string(11, '#'), 0, "05-MAR-2011"},
      {"LONG", "20110305", std::string(10, '#'), -1, std::string(10, ' ')},
      {"SHORT", "05-MAR-2011", std::string(9, '#'), 0, "20110305 "},
      {"SHORT", "05-MAR-2011", std::string(7, '#'), -1, std::string(7, ' ')},
      {"FORMAT", "05-MAR-2011", "", 2, ""},
      {"FORMAT", " 5-MAR-2011", "", 2, ""},
      {"FORMAT", "20110305", "", 1, ""},
      {"FORMAT", "5-MAR-2011", "", -1, ""},
      {"JULIAN", "20111305", "", -1, ""},   // month 13
      {"JULIAN", "20110300", "", -1, ""},   // day 0
      {"JULIAN", "05-XYZ-2011", "", -1, ""},
      {"OTHER", "20110305", "", -1, ""},
  };
  // Taken by value because DATCNV writes into date2.
  for (auto c : cases) {
    // No row expects 99, so a result that was left unset would fail the comparison.
    std::int32_t result = 99;
    DATCNV(c.op, c.date1, c.date2, result);
    EXPECT_EQ(result, c.result) << c.op << " " << c.date1;
    EXPECT_EQ(c.date2, c.date2_out) << c.op << " " << c.date1;
  }
}

// Rows with unchanged '#' texts cover an output that is too short, a month that does not exist and
// a length that is no known form. The 12-character row shows that the tail beyond the converted
// date is kept.
TEST(DateFormat, ConvertsBetweenCompactAndMonthNameForms) {
  struct Case {
    std::string input, output, expected;
  };
  const std::vector<Case> cases = {
      {"110305", std::string(9, '#'), "05-MAR-11"},
      {"110305", std::string(12, '#'), "05-MAR-11###"},
      {"20110305", std::string(11, '#'), "05-MAR-2011"},
      {"05-MAR-11", std::string(6, '#'), "110305"},
      {" 5-MAR-11", std::string(6, '#'), "110305"},
      {"05-MAR-2011", std::string(8, '#'), "20110305"},
      {"05-XYZ-2011", std::string(8, '#'), "20110005"},
      {"20110305 junk", std::string(11, '#'), "05-MAR-2011"},
      {"20110305", std::string(10, '#'), std::string(10, '#')},  // output too short
      {"20111305", std::string(11, '#'), std::string(11, '#')},  // no month 13
      {"2011030", std::string(11, '#'), std::string(11, '#')},   // no such form
  };
  for (auto c : cases) {
    DATFMT(c.input, c.output);
    EXPECT_EQ(c.output, c.expected) << c.input;
  }
}

// The lower-case "p" with a blank name must leave the stored name alone, and "X" shows that an
// operation not beginning with P reads. Reading into 20 and then 4 characters shows the padding
// and the cut.
TEST(ProgramName, StoredByPutAndKeptForABlankName) {
  reset_util_file_state();
  std::string name = "BELMOKAR";
  PRGNAM("PUT", name);
  std::string blank(8, ' ');
  PRGNAM("p", blank);
  std::string got(20, '#');
  PRGNAM("GET", got);
  EXPECT_EQ(got, "BELMOKAR            ");
  std::string shorter(4, '#');
  PRGNAM("X", shorter);
  EXPECT_EQ(shorter, "BELM");
}

// Loads the same small list before each test. MSIZE-X stands ahead of MSIZE so that a lookup
// matching on the prefix alone would find the wrong item, and the NOTE line is exactly 5 + 65 = 70
// characters, leaving no blank at its end.
class IdentificationList : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_util_file_state();
    set_identification_list({
        "MSIZE-X 100 200",
        " 300",
        "MSIZE 5 , 7",
        "INSTALLATION: Oslo office",
        "COMPANY:Acme Ltd",
        "NOTE:" + std::string(65, 'w'),
        "OTHER A",
    });
  }
  // Runs IDTGET on CAPACITY slots of 12 characters and strips trailing blanks for easy comparison.
  // CAPACITY sizes the vector, so it must not be negative, and callers that take element 0 need at
  // least 1.
  std::vector<std::string> get(const std::string& op, const std::string& item, std::int32_t capacity,
                               std::int32_t& count) {
    std::vector<std::string> values(static_cast<std::size_t>(capacity), std::string(12, '#'));
    IDTGET(op, item, values, capacity, count);
    // For a wholly blank value find_last_not_of gives npos, and npos + 1 wraps to 0, so the text
    // is emptied.
    for (auto& v : values) v.erase(v.find_last_not_of(' ') + 1);
    return values;
  }
};

TEST_F(IdentificationList, GetCollectsValuesWithContinuationLines) {
  std::int32_t count = 0;
  // Two values come from the item line and one from its continuation; the last two slots are
  // fillers and are not counted.
  EXPECT_EQ(get("GET", "MSIZE-X", 5, count), (std::vector<std::string>{"100", "200", "300", ",", ","}));
  EXPECT_EQ(count, 3);
  // A value that is a lone comma counts as a value.
  EXPECT_EQ(get("GET", "MSIZE", 4, count), (std::vector<std::string>{"5", ",", "7", ","}));
  EXPECT_EQ(count, 3);
  // Values beyond the capacity are dropped.
  EXPECT_EQ(get("GET", "MSIZE-X", 1, count), (std::vector<std::string>{"100"}));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(get("GET", "MISSING", 2, count), (std::vector<std::string>{",", ","}));
  EXPECT_EQ(count, 0);
}

TEST_F(IdentificationList, IdentsListsEveryLineBeginningWithTheName) {
  std::int32_t count = 0;
  EXPECT_EQ(get("IDENTS", "MSIZE", 3, count), (std::vector<std::string>{"MSIZE-X", "MSIZE", ","}));
  EXPECT_EQ(count, 2);
}

TEST_F(IdentificationList, GetTailTakesTheTextAfterTheColon) {
  std::int32_t count = 0;
  // The blank after the colon is part of the tail, and the text fills the 12-character slot
  // exactly.
  EXPECT_EQ(get("GET-TAIL", "INSTALLATION", 1, count)[0], " Oslo office");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(get("GET-TAIL", "COMPANY", 1, count)[0], "Acme");
  // A word running to column 70 has no blank after it: empty.
  EXPECT_EQ(get("GET-TAIL", "NOTE", 1, count)[0], ",");
  EXPECT_EQ(count, 1);
  // GET does not match a name followed by a colon.
  EXPECT_EQ(get("GET", "COMPANY", 1, count)[0], ",");
  EXPECT_EQ(count, 0);
}

// Covers a run of two blanks between words, a word past the end, a continuation line, and word 0,
// which must be blank and not the item name.
TEST(WordOfItem, SkipsTheItemNameOnItemLinesOnly) {
  struct Case {
    std::string line;
    std::int32_t k;
    std::string word;
  };
  const std::vector<Case> cases = {
      {"ITEM A  B", 2, "B   "}, {"ITEM A B", 3, "    "}, {" X Y", 1, "X   "}, {"ITEM A", 0, "    "}};
  for (const auto& c : cases) {
    std::string word(4, '#');
    WRDITM("GET", c.line, c.k, word);
    EXPECT_EQ(word, c.word) << c.line << " " << c.k;
  }
}

}  // namespace
}  // namespace blm
