// NUL-terminated string routines: the family of copies and tests, tokens and
// quoting, comparison, the abbreviation rule, wildcards, natural order,
// arrays, numbers, dates and the string list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text/text.h"

namespace blm {
namespace {

const char* const kAbsent = nullptr;

TEST(NulStrings, AbsentStringsAreLegalEverywhere) {
  EXPECT_EQ(StrLen(kAbsent), 0);
  EXPECT_EQ(StrDup(kAbsent), std::nullopt);
  EXPECT_EQ(StrNDup(kAbsent, 3), std::nullopt);
  EXPECT_EQ(StrIsBlank(kAbsent), 0);
  EXPECT_EQ(StrIsEmpty(kAbsent), 1);
  EXPECT_EQ(StrIsBlank(""), 1);
  EXPECT_EQ(StrIsEmpty(""), 1);
  EXPECT_EQ(StrIsBlank(" \t\r\n"), 1);
  EXPECT_EQ(StrIsBlank(" x "), 0);
  EXPECT_EQ(StrCatNew(kAbsent, kAbsent), std::nullopt);
  EXPECT_EQ(StrCatNew(kAbsent, "abc"), "abc");
  EXPECT_EQ(StrCatNew("ab", kAbsent), "ab");
  EXPECT_EQ(StrCatNew("ab", "cd"), "abcd");
  EXPECT_EQ(StrTrimNew(kAbsent), std::nullopt);
  EXPECT_EQ(StrUpperNew(kAbsent), std::nullopt);
  EXPECT_EQ(QuoteString(kAbsent, '\''), std::nullopt);
}

TEST(NulStrings, CopiesTrimsAndCase) {
  EXPECT_EQ(StrNDup("abc", 5), "abc");
  EXPECT_EQ(StrNDup("abc", 2), "ab");
  EXPECT_EQ(StrNDup("abc", 0), "");
  EXPECT_EQ(StrTrimNew("   "), std::nullopt);
  EXPECT_EQ(StrTrimNew(""), std::nullopt);
  EXPECT_EQ(StrTrimNew("\t a b \n"), "a b");
  EXPECT_EQ(StrUpperNew("aB1z{"), "AB1Z{");
  EXPECT_EQ(StrLowerNew("aB1Z["), "ab1z[");

  NulStr var = "MiXed";
  EXPECT_EQ(StrSetCase(var, 'l'), 5);
  EXPECT_EQ(var, "mixed");
  EXPECT_EQ(StrSetCase(var, 'U'), 5);
  EXPECT_EQ(var, "MIXED");
  EXPECT_EQ(StrSetCase(var, 'x'), 0);
  EXPECT_EQ(var, "MIXED");
  NulStr empty = "";
  EXPECT_EQ(StrSetCase(empty, 'U'), 0);
  NulStr none;
  EXPECT_EQ(StrSetCase(none, 'U'), 0);
}

TEST(NulStrings, VariablesAppendFreeAndReplace) {
  NulStr var;
  StrAppend(var, "ab");
  EXPECT_EQ(var, "ab");
  StrAppend(var, kAbsent);
  EXPECT_EQ(var, "ab");
  StrAppend(var, "cd");
  EXPECT_EQ(var, "abcd");
  StrReplace(var, std::string("new"));
  EXPECT_EQ(var, "new");
  StrFree(var);
  EXPECT_EQ(var, std::nullopt);
  StrFree(var);
  EXPECT_EQ(var, std::nullopt);
}

TEST(NulStrings, QuotedAndPlainTokens) {
  std::int32_t pos = 0;
  EXPECT_EQ(QuotedToken("'a''b' x", '\'', pos), "a'b");
  EXPECT_EQ(pos, 6);
  pos = 0;
  EXPECT_EQ(QuotedToken("'abc", '\'', pos), std::nullopt);
  EXPECT_EQ(pos, 0);
  pos = 1;
  EXPECT_EQ(QuotedToken("x''", '\'', pos), "");
  EXPECT_EQ(pos, 3);
  pos = 0;
  EXPECT_EQ(QuotedToken("abc", '\'', pos), std::nullopt);
  EXPECT_EQ(QuotedToken("'a'", '\0', pos), std::nullopt);
  pos = 7;
  EXPECT_EQ(QuotedToken("'a'", '\'', pos), std::nullopt);
  EXPECT_EQ(pos, 7);

  const std::string line = "   alpha 'b c'";
  pos = 0;
  EXPECT_EQ(NextToken(line, '\'', pos), "alpha");
  EXPECT_EQ(pos, 8);
  EXPECT_EQ(NextToken(line, '\'', pos), "b c");
  EXPECT_EQ(NextToken(line, '\'', pos), std::nullopt);
  pos = 0;
  EXPECT_EQ(NextToken(line, '\0', pos), "alpha");
  EXPECT_EQ(NextToken(line, '\0', pos), "'b");
  EXPECT_EQ(NextToken(line, '\0', pos), "c'");
  EXPECT_EQ(NextToken(line, '\0', pos), std::nullopt);
}

TEST(NulStrings, Quoting) {
  struct Case {
    std::string s;
    std::string quoted;
    std::string if_blank;
  };
  const Case cases[] = {
      {"it's", "'it''s'", "it's"},
      {"'done'", "'done'", "'done'"},
      {"", "''", "''"},
      {"'", "'", "'"},
      {"a b", "'a b'", "'a b'"},
      {"a\tb", "'a\tb'", "a\tb"},  // a tab is not a blank
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteString(c.s, '\''), c.quoted) << c.s;
    EXPECT_EQ(QuoteIfBlank(c.s, '\''), c.if_blank) << c.s;
  }
  EXPECT_EQ(QuoteString("x", '\0'), std::nullopt);
  EXPECT_EQ(QuoteIfBlank("x", '\0'), std::nullopt);
}

TEST(NulStrings, Comparison) {
  EXPECT_EQ(StrEqual("abc", "abc"), 1);
  EXPECT_EQ(StrEqual("abc", "ABC"), 0);
  EXPECT_EQ(StrEqual(kAbsent, "abc"), 0);
  EXPECT_EQ(StrEqual(kAbsent, kAbsent), 0);
  EXPECT_EQ(StrNEqual("abcd", "abcx", 3), 1);
  EXPECT_EQ(StrNEqual("abcd", "abcx", 4), 0);
  EXPECT_EQ(StrNEqual("ab", "abc", 3), 0);
  EXPECT_EQ(StrNEqual("ab", "ab", 5), 1);
  EXPECT_EQ(StrEqualNoCase("AbC", "aBc"), 1);
  EXPECT_EQ(StrEqualNoCase("", ""), 1);
  EXPECT_EQ(StrEqualNoCase("ab", "abc"), 0);
  EXPECT_EQ(StrNEqualNoCase("ABx", "aby", 2), 1);
  EXPECT_EQ(StrNEqualNoCase("ab", "AB", 5), 1);
  EXPECT_EQ(StrNEqualNoCase("ab", "ABC", 5), 0);
  EXPECT_EQ(StrNEqualNoCase("x", "y", 0), 1);
  EXPECT_EQ(StrFind("lo", "hello low"), 3);
  EXPECT_EQ(StrFind("LO", "hello"), -1);
  EXPECT_EQ(StrFindNoCase("LO", "hello"), 3);
  EXPECT_EQ(StrFind(kAbsent, "hello"), -1);
}

TEST(NulStrings, AbbreviationRule) {
  struct Case {
    std::string keyword;
    std::string typed;
    std::int32_t result;
  };
  const Case cases[] = {
      {"PLOT-FORMAT", "PL-F", 11},
      {"PLOT-FORMAT", "P--F", 0},
      {"PLOT-FORMAT", "-F", 0},
      {"PLOT-FORMAT", "plot-format", -1},
      {"PLOT-FORMAT", "PLOT-FORMATS", 0},
      {"HPGL-2", "HP-2", 6},
      {"EXIT", "EXI", 0},
      {"EXIT", "exit", -1},
      {"exit", "EX", 0},
      {"PAGE SIZE", "PA-S", 0},  // a keyword with a blank: plain prefixes only
      {"PAGE SIZE", "PAGE S", 9},
      {"NODE", "", 0},
      {"NODE", "X", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AbbrevCompare(c.keyword, c.typed), c.result) << c.keyword << " / " << c.typed;
  }
  EXPECT_EQ(AbbrevCompare(kAbsent, "A"), 0);
  EXPECT_EQ(AbbrevCompare("A", kAbsent), 0);
  EXPECT_EQ(KeyMatch("PLOT-FORMAT", "PL-F"), 1);
  EXPECT_EQ(KeyMatch("PLOT-FORMAT", "pl*mat"), 1);
  EXPECT_EQ(KeyMatch("PLOT-FORMAT", "PX*"), 0);
  EXPECT_EQ(KeyMatch("EXIT", "EXI"), 0);
}

TEST(NulStrings, AbbreviationSearch) {
  const StrArray on_off = {"ON", "OFF"};
  EXPECT_EQ(AbbrevFind(on_off, "O"), -1);
  EXPECT_EQ(AbbrevFind(on_off, "ON"), 0);
  EXPECT_EQ(AbbrevFind(on_off, "of"), 1);
  EXPECT_EQ(AbbrevFind(on_off, "X"), -2);
  EXPECT_EQ(AbbrevFind(on_off, kAbsent), -2);
  const StrArray names = {"NAME", "NAMEX"};
  EXPECT_EQ(AbbrevFind(names, "NAME"), 0);
  const StrArray twice = {"NAME", std::nullopt, "name"};
  EXPECT_EQ(AbbrevFind(twice, "Name"), -1);
  const std::string_view views[] = {"LINE", "PICK"};
  EXPECT_EQ(AbbrevFind(views, "p"), 1);
}

TEST(NulStrings, Wildcards) {
  EXPECT_EQ(WildMatch("A*C&E", "ABCDE", 0), 1);
  EXPECT_EQ(WildMatch("A*C&E", "ABCE", 0), 0);
  EXPECT_EQ(WildMatch("*", "", 0), 1);
  EXPECT_EQ(WildMatch("&", "", 0), 0);
  EXPECT_EQ(WildMatch("a*", "ABC", 0), 1);
  EXPECT_EQ(WildMatch("a*", "ABC", 1), 0);
  EXPECT_EQ(WildMatch("*B*B", "ABXBB", 0), 1);
  EXPECT_EQ(WildMatch("ABC", "ABCD", 0), 0);
  EXPECT_EQ(WildMatch(kAbsent, "A", 0), 0);
  EXPECT_EQ(HasWildcard("A&"), 1);
  EXPECT_EQ(HasWildcard("A-"), 0);

  const StrArray arr = {"NODE1", "node2", std::nullopt, "ELEM"};
  std::vector<std::int32_t> flags(4, 9);
  EXPECT_EQ(WildCountArray("NODE*", arr, flags, 0), 2);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{1, 1, 0, 0}));
  EXPECT_EQ(WildCountArray("NODE*", arr, flags, 1), 1);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{1, 0, 0, 0}));
  EXPECT_EQ(WildCountArray(kAbsent, arr, flags, 1), 0);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{0, 0, 0, 0}));
}

TEST(NulStrings, NaturalOrder) {
  EXPECT_EQ(NaturalCompare("A9", "A10"), -1);
  EXPECT_EQ(NaturalCompare("A10", "A9"), 1);
  EXPECT_EQ(NaturalCompare("abc", "ABCD"), -1);
  EXPECT_EQ(NaturalCompare("abc", "ABC"), 0);
  EXPECT_EQ(NaturalCompare(kAbsent, "A"), -1);
  EXPECT_EQ(NaturalCompare("A", kAbsent), 1);

  StrArray arr = {"NODE10", "node2", "A", std::nullopt, "NODE1", "B9", "B10", "a"};
  SortStrings(arr);
  ASSERT_EQ(arr.size(), 8u);
  EXPECT_EQ(arr[0], std::nullopt);
  EXPECT_TRUE(StrEqualNoCase(arr[1], "A") && StrEqualNoCase(arr[2], "A"));
  const StrArray rest(arr.begin() + 3, arr.end());
  EXPECT_EQ(rest, (StrArray{"B9", "B10", "NODE1", "node2", "NODE10"}));
}

TEST(NulStrings, Arrays) {
  StrArray zero = AllocZeroed(3);
  EXPECT_EQ(zero, (StrArray{std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_TRUE(AllocZeroed(0).empty());
  const StrArray arr = {"one", std::nullopt, "three", "ONE"};
  EXPECT_EQ(CopyStrArray(arr), arr);
  EXPECT_EQ(MaxStrLen(arr), 5);
  EXPECT_EQ(IndexOfExact("ONE", arr), 3);
  EXPECT_EQ(IndexOfNoCase("ONE", arr), 0);
  EXPECT_EQ(IndexOfExact("two", arr), -1);
  EXPECT_EQ(IndexOfExact(kAbsent, arr), -1);
  FreeStrArray(zero);
  EXPECT_TRUE(zero.empty());

  const StrArray numbers = {"1.5", "1.50", "abc", "15D-1", "2"};
  std::vector<std::int32_t> flags(5, 9);
  EXPECT_EQ(DoubleListEqual("1.5e0", numbers, flags), 3);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{1, 1, 0, 1, 0}));
  EXPECT_EQ(FloatListEqual("x", numbers, flags), 0);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{0, 0, 0, 0, 0}));
}

TEST(NulStrings, FixedFields) {
  const std::int32_t widths[] = {3, 4, 2};
  EXPECT_EQ(SplitFixed("ABC DEFGHI", 3, widths, 1), (StrArray{"ABC", "DEFG", "I "}));
  EXPECT_EQ(SplitFixed("AB", 2, widths, 0), (StrArray{"AB ", "    "}));
  EXPECT_TRUE(SplitFixed(kAbsent, 2, widths, 0).empty());
  const StrArray parts = {"X", std::nullopt, "TOOLONG"};
  EXPECT_EQ(JoinFixed(parts, 3, widths, 1), "X" + std::string(8, ' ') + "TO");
  EXPECT_EQ(JoinFixed(parts, 0, widths, 1), std::nullopt);
}

TEST(NulStrings, StrictNumbers) {
  struct Case {
    std::string text;
    std::int32_t ok;
    std::int32_t value;
  };
  const Case ints[] = {
      {"1.0", 1, 1},       {"1D2", 1, 100},  {"12  ", 1, 12},   {" 12", 0, 0},
      {"1.5", 0, 0},       {"2147483647", 0, 0}, {"2147483646", 1, 2147483646},
      {"-2147483647", 0, 0}, {"12a", 0, 0}, {"", 0, 0},        {"+7", 1, 7},
      {"0x10", 0, 0},      {"1e999", 0, 0},  {"-3", 1, -3},
  };
  for (const Case& c : ints) {
    std::int32_t v = 0;
    EXPECT_EQ(StrToInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  double d = 0.0;
  EXPECT_EQ(StrToDouble("2.5e-3", d), 1);
  EXPECT_DOUBLE_EQ(d, 2.5e-3);
  EXPECT_EQ(StrToDouble("12abc", d), 0);
  EXPECT_DOUBLE_EQ(d, 12.0);  // what was read before the junk
  EXPECT_EQ(StrToDouble("-inf", d), 0);
  EXPECT_EQ(StrToDouble("nan", d), 0);
  EXPECT_EQ(StrToDouble(".5", d), 1);
  EXPECT_DOUBLE_EQ(d, 0.5);
  float f = 0.0f;
  EXPECT_EQ(StrToFloat("1e38", f), 1);
  EXPECT_EQ(f, 1e38f);
  EXPECT_EQ(StrToFloat("1e39", f), 0);
  EXPECT_EQ(f, 1e38f);
}

TEST(NulStrings, NumbersToText) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case tidy[] = {
      {"100", "100.0"},    {"2.50", "2.5"}, {"3.", "3.0"},       {"1e+010", "1.0e+010"},
      {"1.5e+000", "1.5"}, {"0", "0.0"},    {"-0.000", "-0.0"}, {"1.25E-05", "1.25E-05"},
  };
  for (const Case& c : tidy) EXPECT_EQ(TidyNumber(c.in), c.out) << c.in;
  EXPECT_EQ(TidyNumber(kAbsent), std::nullopt);

  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(DoubleToText(2.5), "2.5");
  EXPECT_EQ(DoubleToText(100.0), "100.0");
  EXPECT_EQ(DoubleToText(1.0e20), "1.0e+20");
  EXPECT_EQ(FloatToText(static_cast<double>(0.5f)), "0.5");
  // A format that is not one real conversion is refused.
  SetDoubleFormat("%s");
  EXPECT_EQ(DoubleToText(2.5), "2.5");
  SetDoubleFormat("%.3f");
  EXPECT_EQ(DoubleToText(2.0), "2.0");
  EXPECT_EQ(DoubleToText(1.23456), "1.235");
  SetDoubleFormat(kAbsent);
  EXPECT_EQ(DoubleToText(1.23456), "1.23456");
  SetFloatFormat("%.2e");
  EXPECT_EQ(FloatToText(12345.0), "1.23e+04");
  SetFloatFormat(kAbsent);
}

TEST(NulStrings, Dates) {
  struct Case {
    std::string text;
    std::int32_t ok;
    std::int32_t day, month, year;
  };
  const Case cases[] = {
      {"10-FEB-2004", 1, 10, 2, 2004},
      {"10.2.2004", 1, 10, 2, 2004},
      {"10 FEBRUARY 2004", 1, 10, 2, 2004},
      {"1/JU/99", 1, 1, 6, 99},
      {"  7-oktober-2010 extra", 1, 7, 10, 2010},
      {"3-MA-04", 1, 3, 3, 4},
      {"FEB-10-2004", 0, 0, 0, 0},
      {"10--FEB-2004", 0, 0, 0, 0},
      {"10-FEB", 0, 0, 0, 0},
      {"10-13-2004", 0, 0, 0, 0},
      {"10-XYZ-2004", 0, 0, 0, 0},
      {"10-FEB-", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
      // The day must exist in its month.
      {"31-FEB-2004", 0, 0, 0, 0},
      {"29-FEB-2004", 1, 29, 2, 2004},
      {"29-FEB-2003", 0, 0, 0, 0},
      {"29-FEB-1900", 0, 0, 0, 0},
      {"29-FEB-2000", 1, 29, 2, 2000},
      {"31-APR-2004", 0, 0, 0, 0},
      {"0-JAN-2004", 0, 0, 0, 0},
      {"32-JAN-2004", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::int32_t d = 0, m = 0, y = 0;
    EXPECT_EQ(ParseDate(c.text, d, m, y), c.ok) << c.text;
    EXPECT_EQ(d, c.day) << c.text;
    EXPECT_EQ(m, c.month) << c.text;
    EXPECT_EQ(y, c.year) << c.text;
  }
  EXPECT_EQ(FormatDate(5, 3, 2011), "05-MAR-2011");
  EXPECT_EQ(FormatDate(31, 12, 99), "31-DEC-99");
  EXPECT_EQ(FormatDate(31, 13, 2011), std::nullopt);
  EXPECT_EQ(FormatDate(0, 1, 2011), std::nullopt);
  EXPECT_EQ(FormatDate(1, 1, 0), std::nullopt);
}

TEST(StringList, BuildWalkAndSearch) {
  StrNode* list = ListNewText("alpha");
  ListInsertAfter(list, "gamma");
  ListInsertAfter(list, "beta");
  StrNode* head = ListInsertBefore(list, "zero");
  EXPECT_EQ(ListFirst(list), head);
  EXPECT_EQ(ListCount(head), 4);
  EXPECT_EQ(ListNth(list, 1), "beta");
  EXPECT_EQ(ListNth(list, -1), "zero");
  EXPECT_EQ(ListNth(list, 0), "alpha");
  EXPECT_EQ(ListNth(list, 3), std::nullopt);
  EXPECT_EQ(*ListLast(list)->text, "gamma");

  EXPECT_EQ(ListFindText(head, "BETA", 1), nullptr);
  EXPECT_EQ(*ListFindText(head, "BETA", 0)->text, "beta");
  std::int32_t pos = 0;
  EXPECT_EQ(*ListFindSub(head, "MM", 0, pos)->text, "gamma");
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(ListFindSub(head, "MM", 1, pos), nullptr);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(ListAbbrevFind(head, "ALP"), 1);
  EXPECT_EQ(ListAbbrevFind(head, "Z"), 0);
  std::vector<std::int32_t> flags(4, 0);
  EXPECT_EQ(ListWildCount("*A", head, flags, 0), 3);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{0, 1, 1, 1}));

  std::int32_t count = 0;
  EXPECT_EQ(ListToArray(head, count), (StrArray{"zero", "alpha", "beta", "gamma"}));
  EXPECT_EQ(count, 4);
  StrNode* copy = ListCopy(list);
  EXPECT_EQ(ListToArray(copy, count), (StrArray{"alpha", "beta", "gamma"}));
  ListFree(copy);
  ListFree(head);
}

TEST(StringList, AddAndRemoveTexts) {
  std::int32_t added = -1;
  StrNode* list = ListAddUnique(nullptr, "one", 1, added);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(ListAddUnique(list, "two", 1, added), list);
  EXPECT_EQ(added, 1);
  ListAddUnique(list, "ONE", 0, added);
  EXPECT_EQ(added, 0);
  ListAddUnique(list, "ONE", 1, added);
  EXPECT_EQ(added, 1);
  std::int32_t count = 0;
  EXPECT_EQ(ListToArray(list, count), (StrArray{"one", "two", "ONE"}));

  std::int32_t removed = -1;
  StrNode* second = list->next;
  list = ListRemoveText(list, "one", 1, removed);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(list, second);
  EXPECT_EQ(list->prev, nullptr);
  EXPECT_EQ(ListRemoveText(list, "ONE", 1, removed), list);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(ListRemoveText(list, "none", 1, removed), list);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(ListToArray(list, count), (StrArray{"two"}));
  EXPECT_TRUE(ListToArray(nullptr, count).empty());
  EXPECT_EQ(count, 0);

  StrNode* empty = ListNewNode();
  ListInsertAfter(empty, "x");
  EXPECT_EQ(ListAbbrevFind(empty, "x"), 1);  // the node without text is counted
  ListFree(empty);
  ListRemoveNode(list);
}

}  // namespace
}  // namespace blm
