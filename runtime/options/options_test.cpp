/*
 * Pins down how option strings and argument files turn into stored entries, messages, status codes
 * and return counts, by running literal inputs through the store and comparing the result entry by
 * entry. The store is state shared by the whole process, so the fixtures empty it around each
 * test, and tests that loop over several start-ups rely on InitArgs clearing it again. Parsing and
 * lookup are tried first on bare strings; the second fixture then adds a scratch folder, writes
 * argument files into it and starts up as a program would. Output is captured around the call
 * under test, so a stray message fails a case just as a wrong value does. The splitting and
 * checking functions are held to the opposite rule: they must leave the store empty.
 */
#include "runtime/options/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace blm {
namespace {

namespace fs = std::filesystem;

// What one stored entry must hold.
struct Want {
  // Compared exactly with the stored name, letter case included. The full name is therefore needed
  // here even when the input abbreviates it: "/PL-F=POST" must be looked for as "PLOT-FORMAT".
  const char* name;
  std::int32_t type;
  // No value and an empty text are different expectations: "/NAME X" stores NAME with none, while
  // "/NAME=''" stores it with "".
  NulStr text;
  // For a keyword this is the place of the value in its list, counted from 0, or -1 when the value
  // is not listed; for a switch it is 1 for ON and 0 for OFF. Left out, it demands 0, so a keyword
  // other than its list's first must state it.
  std::int32_t ival = 0;
  double rval = 0.0;
};

// Goes through a snapshot by exact name instead of asking FindArg, which also accepts
// abbreviations and would hide an entry stored under a shortened name. The pointer returned points
// into ALL and is good only while that vector lives unchanged; it is null when the name is absent.
const StoredArg* stored(const std::vector<StoredArg>& all, std::string_view name) {
  for (const auto& e : all) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Copies the store slot by slot until ArgSlot answers with none. This works because the entries
// occupy slots from 0 upwards without gaps, so the first empty slot is the end.
std::vector<StoredArg> all_stored() {
  std::vector<StoredArg> all;
  for (std::int32_t i = 0; auto e = ArgSlot(i); ++i) all.push_back(*e);
  return all;
}

void expect_stored(const std::vector<StoredArg>& all, const Want& w) {
  // The assertion below leaves this function before the null pointer could be read, but it does
  // not stop the calling test, which goes on to its next entry. ASSERT macros also need a function
  // returning void, which is why this one gives nothing back.
  const StoredArg* e = stored(all, w.name);
  ASSERT_NE(e, nullptr) << w.name << " not stored";
  EXPECT_EQ(e->type, w.type) << w.name;
  EXPECT_EQ(e->text, w.text) << w.name;
  EXPECT_EQ(e->ival, w.ival) << w.name;
  EXPECT_DOUBLE_EQ(e->rval, w.rval) << w.name;
}

// Emptying the store on both sides means that a test neither sees what an earlier one left nor
// leaves anything itself, the defaults from SetArgDefaults included. A derived fixture that
// overrides either method has to call this one, or that protection is lost.
class ArgStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetArgStore(); }
  void TearDown() override { ResetArgStore(); }
};

// One option string parsed into an empty store: the errors it counts, the
// exact output, what it stores and nothing else.
struct ParseCase {
  // Used as the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique within the table.
  const char* label;
  const char* input;
  std::int32_t errors;
  // Compared as a whole, so the blank that some messages carry before their line end is part of
  // the expectation.
  std::string output;
  std::vector<Want> want;
};

// GoogleTest builds a new fixture object for each row, so SetUp empties the store between rows and
// no row depends on the one before it.
class ParseTable : public ArgStoreTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, StoresWhatTheStringSays) {
  const ParseCase& c = GetParam();
  ::testing::internal::CaptureStdout();
  const std::int32_t errors = ParseArgString(c.input);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
  EXPECT_EQ(errors, c.errors);
  const auto all = all_stored();
  // Together with the loop below this proves that nothing else was stored: if the store has as
  // many entries as the row names, and each named one is found, no room is left for another. It
  // holds as long as a row does not name the same option twice. The order of the slots is not
  // checked.
  EXPECT_EQ(all.size(), c.want.size());
  for (const auto& w : c.want) expect_stored(all, w);
}

const std::string kNone;

// Errors differ in what they do to the rest of the string. An "=" without a value ends the parse:
// "/NAME=/STATUS=NEW /PREFIX=a" counts one error and stores nothing. A "/" without a name, or an
// ambiguous value, costs only that option: "/PLOT-COLOUR=O /PREFIX=a" counts one and still stores
// PREFIX. Integers may be written as whole reals, so "1.0" gives 1 and "1.5" is refused; the
// extremes are refused too, -2147483646 being taken and -2147483647 not. Repeated options replace
// in place, so "/name=a /NAME=b" leaves one entry holding b.
INSTANTIATE_TEST_SUITE_P(
    Options, ParseTable,
    ::testing::Values(
        ParseCase{"unquoted_value_ends_at_slash",
                  "/NAME=BELMOKAR/STATUS=NEW",
                  0,
                  kNone,
                  {{"NAME", ARG_FILE, "BELMOKAR"}, {"STATUS", ARG_KEYWORD, "NEW", 1}}},
        ParseCase{"quoted_value_keeps_blanks_and_backslashes",
                  "/NAME='C:\\My Models\\' ",
                  0,
                  kNone,
                  {{"NAME", ARG_FILE, "C:\\My Models\\"}}},
        ParseCase{"double_quotes",
                  "/COMPANY-NAME=\"Kuvra A/S\"",
                  0,
                  kNone,
                  {{"COMPANY-NAME", ARG_TEXT, "Kuvra A/S"}}},
        ParseCase{"empty_quotes_store_empty_text",
                  "/NAME='' /PREFIX=p",
                  0,
                  kNone,
                  {{"NAME", ARG_FILE, ""}, {"PREFIX", ARG_FILE, "p"}}},
        ParseCase{"unterminated_quote_takes_the_rest",
                  "/NAME='abc /STATUS=NEW ",
                  0,
                  kNone,
                  {{"NAME", ARG_FILE, "abc /STATUS=NEW "}}},
        ParseCase{"blanks_around_equals", "/NAME = X", 0, kNone, {{"NAME", ARG_FILE, "X"}}},
        ParseCase{"no_equals_means_no_value",
                  "/NAME X",
                  0,
                  kNone,
                  {{"NAME", ARG_FILE, std::nullopt}, {"ARG1", ARG_TEXT, "X"}}},
        ParseCase{"equals_at_end_ends_the_parse",
                  "/PREFIX=a /NAME= ",
                  1,
                  "Cmd.Line: Missing value after /NAME= \n",
                  {{"PREFIX", ARG_FILE, "a"}}},
        ParseCase{"equals_before_slash_ends_the_parse",
                  "/NAME=/STATUS=NEW /PREFIX=a",
                  1,
                  "Cmd.Line: Missing value after /NAME= \n",
                  {}},
        ParseCase{"missing_name_after_slash",
                  "/ /PREFIX=a",
                  1,
                  "Cmd.Line: Missing command line argument after / \n",
                  {{"PREFIX", ARG_FILE, "a"}}},
        ParseCase{"nameless_slash_takes_its_value_along",
                  "/=x /PREFIX=a",
                  1,
                  "Cmd.Line: Missing command line argument after / \n",
                  {{"PREFIX", ARG_FILE, "a"}}},
        ParseCase{"ambiguous_option_name",
                  "/P-F=X",
                  1,
                  "Cmd.Line: Ambiguous match: /P-F has been ignored.\n",
                  {}},
        ParseCase{"hyphen_abbreviation",
                  "/PL-F=POST",
                  0,
                  kNone,
                  {{"PLOT-FORMAT", ARG_KEYWORD, "POSTSCRIPT", 5}}},
        ParseCase{
            "H_is_ambiguous", "/H", 1, "Cmd.Line: Ambiguous match: /H has been ignored.\n", {}},
        ParseCase{"NOH_is_ambiguous",
                  "/NOH",
                  1,
                  "Cmd.Line: Ambiguous match: /NOH has been ignored.\n",
                  {}},
        ParseCase{"negated_keyword_takes_first_value",
                  "/nohea",
                  0,
                  kNone,
                  {{"HEADER", ARG_KEYWORD, "NONE", 0}}},
        ParseCase{"ambiguous_keyword_value_is_reported",
                  "/PLOT-COLOUR=O /PREFIX=a",
                  1,
                  "Cmd.Line: Ambiguous value: /PLOT-COLOUR=O has been ignored.\n",
                  {{"PREFIX", ARG_FILE, "a"}}},
        ParseCase{"exact_keyword_value_wins",
                  "/PLOT-COLOUR=on",
                  0,
                  kNone,
                  {{"PLOT-COLOUR", ARG_KEYWORD, "ON", 0}}},
        ParseCase{"unlisted_keyword_value_kept_as_typed",
                  "/DISPLAY-DEVICE=WINDOWS",
                  0,
                  kNone,
                  {{"DISPLAY-DEVICE", ARG_KEYWORD, "WINDOWS", -1}}},
        ParseCase{
            "keyword_without_value", "/STATUS", 1, "Cmd.Line: /STATUS must have a value.\n", {}},
        ParseCase{"switch_ignores_its_value",
                  "/FORCED-EXIT=NO",
                  0,
                  kNone,
                  {{"FORCED-EXIT", ARG_SWITCH, "ON", 1}}},
        ParseCase{
            "negated_switch", "/NOFORCED-EXIT", 0, kNone, {{"FORCED-EXIT", ARG_SWITCH, "OFF", 0}}},
        ParseCase{"not_negatable_is_a_plain_name",
                  "/NOSTATUS",
                  0,
                  kNone,
                  {{"NOSTATUS", ARG_TEXT, std::nullopt}}},
        ParseCase{"unknown_name_kept_as_typed", "/myOpt=v1", 0, kNone, {{"myOpt", ARG_TEXT, "v1"}}},
        ParseCase{"whole_real_is_an_integer",
                  "/WRITE-SUPERELEMENT=1.0",
                  0,
                  kNone,
                  {{"WRITE-SUPERELEMENT", ARG_INTEGER, "1.0", 1}}},
        ParseCase{"fraction_is_no_integer",
                  "/WRITE-SUPERELEMENT=1.5",
                  1,
                  "Cmd.Line: /WRITE-SUPERELEMENT(=1.5) must have an integer value.\n",
                  {}},
        ParseCase{"largest_int_out_of_range",
                  "/READ-SUPERELEMENT=2147483647",
                  1,
                  "Cmd.Line: /READ-SUPERELEMENT(=2147483647) must have an integer value.\n",
                  {}},
        ParseCase{"lowest_accepted_int",
                  "/READ-SUPERELEMENT=-2147483646",
                  0,
                  kNone,
                  {{"READ-SUPERELEMENT", ARG_INTEGER, "-2147483646", -2147483646}}},
        ParseCase{"below_lowest_int",
                  "/READ-SUPERELEMENT=-2147483647",
                  1,
                  "Cmd.Line: /READ-SUPERELEMENT(=-2147483647) must have an integer value.\n",
                  {}},
        ParseCase{"integer_without_value",
                  "/WINDOW-SIZE",
                  1,
                  "Cmd.Line: /WINDOW-SIZE must have an integer value.\n",
                  {}},
        ParseCase{"negated_integer",
                  "/NOWRITE-SUPERELEMENT=5",
                  0,
                  kNone,
                  {{"WRITE-SUPERELEMENT", ARG_INTEGER, std::nullopt, 0}}},
        ParseCase{"real_value",
                  "/EYEDIR-Z=-2.5E1",
                  0,
                  kNone,
                  {{"EYEDIR-Z", ARG_REAL, "-2.5E1", 0, -25.0}}},
        ParseCase{"bad_real",
                  "/EYEDIR-X=abc",
                  1,
                  "Cmd.Line: /EYEDIR-X(=abc) must have a numerical value.\n",
                  {}},
        ParseCase{"real_without_value",
                  "/EYEDIR-Y",
                  1,
                  "Cmd.Line: /EYEDIR-Y must have a numerical value.\n",
                  {}},
        ParseCase{"short_line_form", "-L", 0, kNone, {{"INTERFACE", ARG_KEYWORD, "LINE", 0}}},
        ParseCase{"short_line_form_lower", "-l", 0, kNone, {{"INTERFACE", ARG_KEYWORD, "LINE", 0}}},
        ParseCase{"long_line_form", "-LINE", 0, kNone, {{"INTERFACE", ARG_KEYWORD, "LINE", 0}}},
        ParseCase{"long_line_form_lower",
                  "-line /PREFIX=a",
                  0,
                  kNone,
                  {{"INTERFACE", ARG_KEYWORD, "LINE", 0}, {"PREFIX", ARG_FILE, "a"}}},
        ParseCase{"short_form_must_stand_alone",
                  "-LX/NAME=A",
                  1,
                  "Cmd.Line: -L must stand by itself.\n",
                  {}},
        ParseCase{"long_form_must_stand_alone",
                  "-lineX",
                  1,
                  "Cmd.Line: -line must stand by itself.\n",
                  {}},
        ParseCase{"fourth_positional_word_dropped",
                  "a b/PREFIX=p c d",
                  0,
                  kNone,
                  {{"ARG1", ARG_TEXT, "a"},
                   {"ARG2", ARG_TEXT, "b"},
                   {"ARG3", ARG_TEXT, "c"},
                   {"PREFIX", ARG_FILE, "p"}}},
        ParseCase{"later_value_wins",
                  "/INTERFACE=PICK /INTERFACE=LINE /name=a /NAME=b",
                  0,
                  kNone,
                  {{"INTERFACE", ARG_KEYWORD, "LINE", 0}, {"NAME", ARG_FILE, "b"}}},
        ParseCase{"errors_before_arginfo_none_are_written",
                  "/STATUS /ARGINFO=NONE /H",
                  2,
                  "Cmd.Line: /STATUS must have a value.\n",
                  {{"ARGINFO", ARG_KEYWORD, "NONE", 0}}},
        // What is in force is listed once the set-up is done, not as
        // values are read (a later one may replace them).
        ParseCase{"arginfo_all_lists_nothing_while_parsing",
                  "/ARGINFO=ALL /NAME=x /NOARGFILE",
                  0,
                  kNone,
                  {{"ARGINFO", ARG_KEYWORD, "ALL", 2},
                   {"NAME", ARG_FILE, "x"},
                   {"ARGFILE", ARG_FILE, std::nullopt}}},
        ParseCase{"unlisted_arginfo_reports_nothing",
                  "/ARGINFO=LOUD /STATUS",
                  1,
                  kNone,
                  {{"ARGINFO", ARG_KEYWORD, "LOUD", -1}}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.label; });

TEST_F(ArgStoreTest, BlankOrAbsentStringIsNotParsed) {
  // The -1 keeps "nothing to parse" apart from 0, which means a string was parsed without errors.
  // A caller that adds up results must not add this one as a count.
  EXPECT_EQ(ParseArgString(" \t\r\n"), -1);
  EXPECT_EQ(ParseArgString(std::nullopt), -1);
  EXPECT_FALSE(ArgSlot(0));
}

// Being given is a matter of being stored, not of being on. The NO form is stored under the
// option's own name with the text OFF, so a caller that wants the switch's state has to read its
// value rather than ask IsArgGiven.
TEST_F(ArgStoreTest, NegatedSwitchStillCountsAsGiven) {
  ParseArgString("/NOFORCED-EXIT");
  EXPECT_EQ(IsArgGiven("FORCED-EXIT"), 1);
  EXPECT_EQ(IsArgGiven("FORCED"), 1);
  EXPECT_EQ(IsArgGiven("NAME"), 0);
  EXPECT_EQ(IsArgGiven(std::nullopt), 0);
}

// Fills the slots with names outside the option table. X1 goes to slot 0 and X100 to slot 99, the
// last one, so the next new name has no place.
TEST_F(ArgStoreTest, FullStoreRefusesNewNamesButReplacesOld) {
  for (int i = 1; i <= MAX_ARGS; ++i) {
    ASSERT_EQ(StoreArgValue("X" + std::to_string(i), "old", ARG_TEXT, 0, 0.0), i - 1);
  }
  ::testing::internal::CaptureStdout();
  // EXTRA is a new name and is refused, which is the one error counted; X5 already has slot 4 and
  // takes its new value there. The refusal does not end the parse, or X5 would still hold "old".
  EXPECT_EQ(ParseArgString("/EXTRA=1 /X5=new"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
  // Storing directly meets the same limit, but reports it by -2 alone.
  EXPECT_EQ(SetArgInt("HWND", 7), -2);
  std::int32_t status = 0;
  // X50 to X59 begin with "X5" as well. The exact name wins over those longer ones, so the lookup
  // is not ambiguous.
  EXPECT_EQ(GetArgText("X5", status), "new");
  EXPECT_EQ(IsArgGiven("EXTRA"), 0);
}

TEST_F(ArgStoreTest, LookupKnownArgGivesIndexAndNegation) {
  struct Row {
    const char* name;
    std::int32_t index;
    std::int32_t negated;
  };
  // A typed name is matched piece by piece between its hyphens, so "pl-o" reaches entry 13
  // although neither piece is complete. "NOINPUT" is NO plus an abbreviation of entry 33 and sets
  // the flag. "EYEDIR" fits the options for several axes and gives -1, while "EYEDIR-X" gives 22.
  // "HWND" gives -2 because the program stores it without its being in the table. The numbers are
  // positions in that table, so inserting or moving an entry there changes them.
  const Row rows[] = {
      {"EXECUTABLE", 0, 0}, {"INPUT-FILE", 33, 0}, {"pl-o", 13, 0},   {"NOINPUT", 33, 1},
      {"NOARGI", 20, 1},    {"P-F", -1, 0},        {"NO", -1, 0},     {"HWND", -2, 0},
      {"", -2, 0},          {"-LINE", -2, 0},      {"EYEDIR", -1, 0}, {"EYEDIR-X", 22, 0},
  };
  for (const auto& r : rows) {
    // Starts at a value the function does not produce, so the comparison below shows that the flag
    // is written on each path, to 0 also when the name is ambiguous or unknown.
    std::int32_t negated = 9;
    EXPECT_EQ(LookupKnownArg(r.name, negated), r.index) << r.name;
    EXPECT_EQ(negated, r.negated) << r.name;
  }
  std::int32_t negated = 9;
  EXPECT_EQ(LookupKnownArg(std::nullopt, negated), -2);
}

// The words as the parser cuts them, with what is wrong with each, for a
// caller that judges a line before anything is stored.
TEST_F(ArgStoreTest, SplitArgStringCutsAndJudgesEachWord) {
  using K = ArgWord::Kind;
  struct Row {
    K kind;
    const char* text;
    // None and "" have to be told apart here: NOHEADER has no "=" at all, while PREFIX='' has a
    // value of no characters.
    NulStr value;
    bool fault;
    std::int32_t index;
    std::int32_t negated;
  };
  // The value alone cannot tell PREFIX='' from NAME=, since both come out as ""; only the fault
  // flag marks the second as missing its value. The X run on to "-line" sets the fault of that
  // word and does not turn up as a word of its own. COM fits both COMMAND-FILE and COMPANY-NAME,
  // hence -1, yet its value "a b" is still cut off properly.
  const Row rows[] = {
      {K::Line, "-L", std::nullopt, false, -2, 0},
      {K::Line, "-line", std::nullopt, true, -2, 0},
      {K::Option, "NOHEADER", std::nullopt, false, 1, 1},
      {K::Option, "COM", "a b", false, -1, 0},
      {K::Option, "PREFIX", "", false, 2, 0},
      {K::Option, "HWND", "7", false, -2, 0},
      {K::Word, "word", std::nullopt, false, -2, 0},
      {K::Option, "NAME", "", true, 3, 0},
      {K::Option, "", "x", false, -2, 0},
  };
  // The words hold views into the string they were cut from. Here that is a literal, which
  // outlives the vector; a temporary std::string in its place would leave the views dangling after
  // this statement.
  const std::vector<ArgWord> words =
      SplitArgString(" -L -lineX /NOHEADER /COM = 'a b' /PREFIX=''/HWND=7 word/NAME= / =x");
  // Has to stop the test on a mismatch, because the loop below uses the same index for the words
  // and for the rows.
  ASSERT_EQ(words.size(), std::size(rows));
  for (std::size_t i = 0; i < words.size(); ++i) {
    const ArgWord& w = words[i];
    const Row& r = rows[i];
    EXPECT_EQ(w.kind, r.kind) << i;
    EXPECT_EQ(w.text, r.text) << i;
    EXPECT_EQ(w.value.has_value(), r.value.has_value()) << i;
    // The line above has already reported a value present on one side only; this guard merely
    // keeps the comparison from reading an optional that holds nothing.
    if (w.value && r.value) {
      EXPECT_EQ(*w.value, *r.value) << i;
    }
    EXPECT_EQ(w.fault, r.fault) << i;
    EXPECT_EQ(w.index, r.index) << i;
    EXPECT_EQ(w.negated, r.negated) << i;
  }
  EXPECT_FALSE(ArgSlot(0)) << "splitting stores nothing";
}

// The check of a whole line: the first wrong word is the complaint, help
// is found wherever it stands, and what each known option gives is told
// under its full name with the text the store would keep. Nothing is
// stored and nothing written.
TEST_F(ArgStoreTest, CheckArgStringJudgesTheLineAndStoresNothing) {
  using Given = std::vector<std::pair<std::string, NulStr>>;
  struct Case {
    const char* line;
    bool help;
    // Empty for a line that passes. Otherwise it names the first wrong word as it was typed, so
    // "/COM=A" is quoted with its abbreviation and not under a full name.
    const char* complaint;
    // Holds what was accepted before the complaint. In "/NAME M" the option NAME is listed,
    // without a text, and the stray M is then refused.
    Given given;
  };
  // The check is stricter than the parser. "/STATUS=NEWW" is refused here, whereas the parser
  // keeps an unlisted keyword value as typed with -1, and "/BOGUS=1" is refused where the parser
  // would store a text option. Names outside the table must be written out, so "/PRINT-P=12" is
  // unknown although PRINT-PAGESIZE exists. Looking for help goes on after a complaint: "/BOGUS
  // -h" yields both.
  const Case cases[] = {
      {"", false, "", {}},
      {"/FORC /COMMAND-F=RUN /STATUS=n -L", false, "",
       {{"FORCED-EXIT", "ON"}, {"COMMAND-FILE", "RUN"}, {"STATUS", "NEW"}, {"INTERFACE", "LINE"}}},
      {"/NOHEADER /NOCOMMAND-FILE /NAME='my model'", false, "",
       {{"HEADER", "NONE"}, {"COMMAND-FILE", std::nullopt}, {"NAME", "my model"}}},
      {"/print-pagesize=12 /RUN-MODE=batch /NO-PROMPT", false, "",
       {{"PRINT-PAGESIZE", "12"}, {"RUN-MODE", "batch"}, {"NO-PROMPT", std::nullopt}}},
      {"/PRINT-PAGESIZE=many", false, "wrong or missing value: /PRINT-PAGESIZE=many", {}},
      {"/PRINT-P=12", false, "unknown option /PRINT-P=12", {}},  // no abbreviation outside the table
      {"/COM=A", false, "ambiguous option /COM=A", {}},
      {"/BOGUS=1 /ALSO=2", false, "unknown option /BOGUS=1", {}},
      {"/STATUS=NEWW", false, "unknown value: /STATUS=NEWW", {}},
      {"/PLOT-F=HPGL", false, "wrong or missing value: /PLOT-F=HPGL", {}},  // HPGL-2 or HPGL-7...
      {"/EYEDIR-X=east", false, "wrong or missing value: /EYEDIR-X=east", {}},
      {"/STATUS", false, "wrong or missing value: /STATUS", {}},
      {"/NAME= /STATUS=NEW", false, "missing value after /NAME=", {}},
      {"/NAME M", false, "not an option: M", {{"NAME", std::nullopt}}},
      {"-LIST", false, "-L must stand by itself", {}},
      {"/ NAME=M", false, "missing option name after /", {}},
      {"--help", true, "", {}},
      {"/BOGUS -h", true, "unknown option /BOGUS", {}},
      {"/NAME=M /help", true, "", {{"NAME", "M"}}},
      {"/?", true, "", {}},
      {"/HELPF=x", false, "", {{"HELPFILE", "x"}}},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    const ArgCheck check = CheckArgString(c.line);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << c.line;
    EXPECT_EQ(check.help, c.help) << c.line;
    EXPECT_EQ(check.complaint, c.complaint) << c.line;
    // Reduced to pairs because these can be compared and printed on failure as a whole. The
    // negated flag is left out of the comparison; a negated option shows only through its text,
    // such as NONE for HEADER or none for COMMAND-FILE.
    Given given;
    for (const auto& g : check.given) given.emplace_back(g.name, g.text);
    EXPECT_EQ(given, c.given) << c.line;
  }
  EXPECT_FALSE(ArgSlot(0)) << "checking stores nothing";
}

TEST_F(ArgStoreTest, GettersReportByStatus) {
  // COUNT, RATIO, ARG-A and ARG-B are not in the table and so become text options, which makes the
  // number getters convert their texts. ARG-A and ARG-B are there as a pair so that "ARG-" fits
  // two stored names.
  ParseArgString(
      "/FORCED-EXIT /WRITE-SUPERELEMENT=12 /EYEDIR-X=0.25 /COUNT=42 /RATIO=1.5x "
      "/NAME=ABCDEFGHIJKLMNOPQRST /ARG-A=1 /ARG-B=2 /NOCOMMAND-FILE");
  SetArgInt("HWND", 4711);

  struct Row {
    const char* name;
    // The integer and the real getter may answer differently for one entry: EYEDIR-X holds 0.25,
    // which is a good real but gives -1 as an integer.
    std::int32_t int_status;
    std::int32_t ival;
    std::int32_t real_status;
    double rval;
  };
  // A status other than 0 does not promise a value of 0. RATIO holds "1.5x", for which the real
  // getter returns 1.5 together with -1, so callers have to look at the status before they use the
  // number.
  const Row rows[] = {
      {"WRITE-SUPERELEMENT", 0, 12, 0, 12.0},  // integer type
      {"HWND", 0, 4711, 0, 4711.0},            // integer without text
      {"EYEDIR-X", -1, 0, 0, 0.25},            // real type, text not whole
      {"COUNT", 0, 42, 0, 42.0},               // text option converted
      {"RATIO", -1, 0, -1, 1.5},               // what was read before the x
      {"FORCED-EXIT", -1, 0, -1, 0.0},         // "ON" is no number
      {"COMMAND-FILE", 1, 0, 1, 0.0},          // negated: no text
      {"ARG-", 2, 0, 2, 0.0},                  // ambiguous
      {"MISSING", 1, 0, 1, 0.0},               // not stored
  };
  for (const auto& r : rows) {
    // Set to a value no getter reports, and set again before the following calls, so that a getter
    // that forgot to write its status could not pass on the answer of the one before.
    std::int32_t status = 99;
    EXPECT_EQ(GetArgInt(r.name, status), r.ival) << r.name;
    EXPECT_EQ(status, r.int_status) << r.name;
    status = 99;
    EXPECT_DOUBLE_EQ(GetArgReal(r.name, status), r.rval) << r.name;
    EXPECT_EQ(status, r.real_status) << r.name;
    status = 99;
    float f = GetArgFloat(r.name, status);
    // The expected value is narrowed in the same way before comparing, so the test for equality is
    // exact. The float getter's status is not compared here.
    EXPECT_EQ(f, static_cast<float>(r.rval)) << r.name;
  }

  // Blank-padded side: trailing blanks of the name do not count, a unique
  // abbreviation finds the option, a long value is cut with status -4.
  std::string field(12, '*');
  std::int32_t status = 99;
  GETARC("NAME    ", field, status);
  // The text has 20 characters and the field 12, so A to L are kept and the rest is reported by
  // -4. The field's size is its capacity: it is not enlarged to fit.
  EXPECT_EQ(field, "ABCDEFGHIJKL");
  EXPECT_EQ(status, -4);
  std::string wide(24, '*');
  GETARC("NAM", wide, status);
  // With 24 places for 20 characters, four blanks are added. The asterisks the field was filled
  // with must be gone, which shows that the whole field is written and not only the part the text
  // covers.
  EXPECT_EQ(wide, "ABCDEFGHIJKLMNOPQRST    ");
  EXPECT_EQ(status, 0);
  // The same field is used again while it still holds the name from the previous call. A negated
  // option has no text, so the field must be blanked in full, or the caller would read the old
  // name as this option's value.
  GETARC("COMMAND-FILE", wide, status);
  EXPECT_EQ(wide, std::string(24, ' '));
  EXPECT_EQ(status, 1);
  std::int32_t i = -5;
  GETARI("HWND  ", i, status);
  EXPECT_EQ(i, 4711);
  EXPECT_EQ(status, 0);
  float r = 0.0f;
  GETARR("EYEDIR-X", r, status);
  // 0.25 has an exact binary form, so comparing with == is sound even though the value went from
  // text through double to float.
  EXPECT_EQ(r, 0.25f);
  EXPECT_EQ(status, 0);
  double d = 0.0;
  GETARD("COUNT", d, status);
  EXPECT_EQ(d, 42.0);
  EXPECT_EQ(status, 0);
}

// For an option that is not stored, the number getters are held to their status only; what they
// leave in the variable is not checked. GETARC is different: its field must come back blank.
TEST_F(ArgStoreTest, EmptyStoreGivesStatusOneEverywhere) {
  std::int32_t status = 99;
  EXPECT_FALSE(GetArgText("NAME", status));
  EXPECT_EQ(status, 1);
  std::string field(4, 'x');
  GETARC("NAME", field, status);
  EXPECT_EQ(field, "    ");
  EXPECT_EQ(status, 1);
  std::int32_t i = 3;
  GETARI("NAME", i, status);
  EXPECT_EQ(status, 1);
  float r = 1.0f;
  GETARR("NAME", r, status);
  EXPECT_EQ(status, 1);
  double d = 1.0;
  GETARD("NAME", d, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(FindArg("NAME"), -2);
}

TEST_F(ArgStoreTest, PrintArgsWritesEveryEntry) {
  ParseArgString("/NAME=M1 /NOARGFILE");
  SetArgInt("HWND", 1);
  ::testing::internal::CaptureStdout();
  // The return value counts entries, also those without a value. HWND shows "(no value specified)"
  // although it holds the integer 1, because the listing goes by the text and SetArgInt stores
  // none. The lines follow the order in which the names were first stored.
  EXPECT_EQ(PRTARG(), 3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "     /NAME = M1\n"
            "     /ARGFILE = (no value specified)\n"
            "     /HWND = (no value specified)\n");
}

TEST_F(ArgStoreTest, ParseArgvJoinsElementsAndCountsErrors) {
  // Joined, the elements read "/STATUS=OLD /NAME=My Model". The unquoted value stops at the blank,
  // and the rest becomes the first positional word. An element holding blanks therefore needs
  // quotes of its own inside it.
  const StrArg one_error[] = {"/STATUS=OLD", "/NAME=My Model"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ParseArgv(2, one_error), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  std::int32_t status = 0;
  // An element holding a blank falls apart.
  EXPECT_EQ(GetArgText("NAME", status), "My");
  EXPECT_EQ(GetArgText("ARG1", status), "Model");

  // One error in each element, and each is reported, so none of these faults ends the parse of the
  // joined string. The total comes on a line of its own at the end, which the error-free call
  // above does not write.
  const StrArg errors[] = {"/STATUS", "/H", "-LX"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ParseArgv(3, errors), 3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cmd.Line: /STATUS must have a value.\n"
            "Cmd.Line: Ambiguous match: /H has been ignored.\n"
            "Cmd.Line: -L must stand by itself.\n"
            "Cmd.Line: 3 errors in parsing of command line arguments.\n");

  // A single error has a summary worded in the singular, so the text is not just the number put
  // before a fixed phrase.
  const StrArg single[] = {"/H"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ParseArgv(1, single), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cmd.Line: Ambiguous match: /H has been ignored.\n"
            "Cmd.Line: 1 error in parsing of command line arguments.\n");
}

// ---- Argument file ---------------------------------------------------------

class ArgFileTest : public ArgStoreTest {
 protected:
  // The base class has to be set up as well, since this override replaces its SetUp and the store
  // would otherwise not be emptied.
  void SetUp() override {
    ArgStoreTest::SetUp();
    // The process number and the test's name make the folder unique, so that tests run at the same
    // time in separate processes do not delete each other's files.
    dir_ = fs::temp_directory_path() /
           ("blm_args_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that broke off may have left a folder of the same name, process numbers being used
    // again; its files must not be found by this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ArgStoreTest::TearDown();
  }
  // Returns the path in the form the ARGFILE option takes. Writing the same name again replaces
  // the content, which the table tests use to give each case a new file.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // Binary mode puts line ends and a byte order mark on disk just as the test spells them. The
    // stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anyone opens the file for reading.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Start-up as the shell does it: the program's name and one option string.
  std::int32_t start(const std::string& options) {
    // The first element becomes EXECUTABLE and is not parsed for options; only the second one is.
    // InitArgs clears the store first, so each call begins without the entries of the last, but it
    // keeps the lead set by SetArgDefaults.
    const StrArg argv[] = {"BELMOKAR", options};
    return InitArgs("BELMOKAR", 2, argv);
  }
  // Belongs to the one running test; TearDown deletes it with everything in it.
  fs::path dir_;
};

TEST_F(ArgFileTest, SectionsAndPrecedence) {
  // Lines before the first section header are skipped, so the first NAME never competes. A header
  // may be indented, differ in case or lack its closing bracket, as "  [belmokar]" and "[KUVRA"
  // show, but a blank before the bracket makes "[BELMOKAR ]" another section, and MENUFILE is not
  // read. PREFIX stands twice, to show that the first line wins, and once with a CR that must not
  // end up in its value.
  const std::string file = write("args.txt",
                                 "/NAME=BEFORE-ANY-SECTION\n"
                                 "[OTHER]\n"
                                 "/COMPANY-NAME=other\n"
                                 "  [belmokar]\n"
                                 "FORCED-EXIT\n"
                                 "/NAME=FROM-FILE\n"
                                 "/PREFIX=first\r\n"
                                 "\t/PREFIX=second\n"
                                 "-LINE\n"
                                 "# two words\n"
                                 "[KUVRA\n"
                                 "/COMMAND-FILE=cmds.txt\n"
                                 "[BELMOKAR ]\n"
                                 "/MENUFILE=menu\n");
  ::testing::internal::CaptureStdout();
  // The path is quoted because an unquoted value on the command line ends at a "/", which would
  // cut the path at its first folder.
  EXPECT_EQ(start("/INTERFACE=PICK /STATUS=OLD /NAME=BELMOKAR /ARGFILE='" + file + "' pos1"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  const auto all = all_stored();
  expect_stored(all, {"EXECUTABLE", ARG_FILE, "BELMOKAR"});
  expect_stored(all, {"INTERFACE", ARG_KEYWORD, "PICK", 2});  // -LINE in a file is no short form
  expect_stored(all, {"NAME", ARG_FILE, "BELMOKAR"});         // the command line wins
  expect_stored(all, {"FORCED-EXIT", ARG_SWITCH, "ON", 1});
  expect_stored(all, {"PREFIX", ARG_FILE, "first"});  // the first line of the file wins
  expect_stored(all, {"-LINE", ARG_TEXT, std::nullopt});
  // Every word of a file line is an option, with or without its "/".
  expect_stored(all, {"#", ARG_TEXT, std::nullopt});
  expect_stored(all, {"two", ARG_TEXT, std::nullopt});
  expect_stored(all, {"words", ARG_TEXT, std::nullopt});
  expect_stored(all, {"ARG1", ARG_TEXT, "pos1"});
  // The only positional word comes from the command line. Had the words in the file been counted
  // as positional, "two" would have turned up here.
  EXPECT_EQ(stored(all, "ARG2"), nullptr);
  expect_stored(all, {"COMMAND-FILE", ARG_FILE, "cmds.txt"});
  EXPECT_EQ(stored(all, "COMPANY-NAME"), nullptr);
  EXPECT_EQ(stored(all, "MENUFILE"), nullptr);
  // Begins with two blanks: one that stands at the front in any case, and one that precedes each
  // element.
  EXPECT_EQ(GetCmdLine(),
            "  BELMOKAR /INTERFACE=PICK /STATUS=OLD /NAME=BELMOKAR /ARGFILE='" + file + "' pos1");
}

TEST_F(ArgFileTest, ByteOrderMarkAtTheStartIsSkipped) {
  // Saved by an editor that starts a file with the mark: the first section
  // is still found.
  const std::string file = write("args.txt", "\xEF\xBB\xBF[BELMOKAR]\n/PREFIX=pre\n");
  EXPECT_EQ(start("/ARGFILE='" + file + "'"), 0);
  // PREFIX is stored only if the header before it was recognised, because lines ahead of the first
  // section are skipped. Its presence thus proves that the mark did not become part of the header
  // line.
  expect_stored(all_stored(), {"PREFIX", ARG_FILE, "pre"});
}

TEST_F(ArgFileTest, FileErrorsAreCountedAndShown) {
  const std::string file = write("args.txt",
                                 "[KUVRA]\n"
                                 "  STATUS\n"
                                 "/ARGINFO=ALL\n"
                                 "/PREFIX=p\n");
  ::testing::internal::CaptureStdout();
  // Errors in the file are added to the result of the start-up, so the 1 is the STATUS line. The
  // message is followed by the line itself without its leading blanks, and the reading then goes
  // on to PREFIX.
  EXPECT_EQ(start("/ARGINFO=ERROR /ARGFILE='" + file + "'"), 1);
  // ARGINFO=ALL in the file raises the level although the store keeps the
  // command line's ERROR.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cmd.Line: /STATUS must have a value.\n"
            "Cannot interpret: STATUS\n"
            "     /EXECUTABLE = BELMOKAR   from the program\n"
            "     /ARGINFO = ERROR   from the command line\n"
            "     /ARGFILE = " + file + "   from the command line\n"
            "     /PREFIX = p   from the argument file\n");
  std::int32_t status = 0;
  // The level in force and the stored option may differ: the file raised the level, but its value
  // was not allowed to replace the one from the command line.
  EXPECT_EQ(GetArgText("ARGINFO", status), "ERROR");
}

TEST_F(ArgFileTest, MissingFileIsReportedOnlyAtLevelAll) {
  const std::string missing = (dir_ / "none.txt").string();
  ::testing::internal::CaptureStdout();
  // At the starting level a missing file passes without a message. The second reading works from
  // the stored ARGFILE, and its -1 is how a caller can tell that nothing was read.
  start("/ARGFILE='" + missing + "'");
  EXPECT_EQ(ReadArgFile("BELMOKAR"), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  ::testing::internal::CaptureStdout();
  start("/ARGINFO=ALL /ARGFILE='" + missing + "'");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Arg. file :  " + missing + " not found\n"
            "     /EXECUTABLE = BELMOKAR   from the program\n"
            "     /ARGINFO = ALL   from the command line\n"
            "     /ARGFILE = " + missing + "   from the command line\n");

  const std::string present = write("a.txt", "[KUVRA]\n");
  ::testing::internal::CaptureStdout();
  start("/ARGINFO=ALL /ARGFILE='" + present + "'");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Reading arg. file:  " + present + " \n"
            "     /EXECUTABLE = BELMOKAR   from the program\n"
            "     /ARGINFO = ALL   from the command line\n"
            "     /ARGFILE = " + present + "   from the command line\n");

  // With the store emptied there is no ARGFILE entry to take a path from, which gives the same -1
  // as a file that cannot be opened.
  ResetArgStore();
  EXPECT_EQ(ReadArgFile("BELMOKAR"), -1);  // no ARGFILE stored
}

// Which value is in force for an option given on the command line, in the
// argument file or in both, behind the program's defaults: the user's
// command line, then the file's first line, then the default.
TEST_F(ArgFileTest, TheFileReplacesTheProgramsDefaultsButNotTheCommandLine) {
  const std::string lead = "/INTERFACE=PICK /STATUS=OLD /NAME=BELMOKAR";
  struct Case {
    const char* label;
    // Each non-empty text starts with a blank, since it is appended directly to the lead, which
    // counts as the defaults only when white space or the end of the string follows it.
    std::string line;  // the user's, behind the defaults
    std::string file;  // lines of section [BELMOKAR]
    const char* option;
    NulStr text;
    // Compared only when a text is expected. In the "not given" row there is no entry to ask, so
    // the value there has no effect.
    ArgSource source;
  };
  // In the row "both" NAME is stored three ways: BELMOKAR from the lead as a default, CMD from the
  // rest of the line, which replaces it and counts as the command line, and FROMARG from the file,
  // which is kept out. Without the middle step, as in "file", FROMARG replaces the default. A
  // keyword from the file is stored in its listed form, so "new" is read back as NEW.
  const Case cases[] = {
      {"default alone", "", "", "NAME", "BELMOKAR", ArgSource::Default},
      {"command line", " /NAME=CMD", "", "NAME", "CMD", ArgSource::CommandLine},
      {"file", "", "/NAME=FROMARG\n", "NAME", "FROMARG", ArgSource::ArgFile},
      {"both", " /NAME=CMD", "/NAME=FROMARG\n", "NAME", "CMD", ArgSource::CommandLine},
      {"file twice", "", "NAME=FIRST\n/NAME=SECOND\n", "NAME", "FIRST", ArgSource::ArgFile},
      {"keyword in file", "", "/STATUS=new\n", "STATUS", "NEW", ArgSource::ArgFile},
      {"keyword in both", " /STATUS=UNKNOWN", "/STATUS=NEW\n", "STATUS", "UNKNOWN", ArgSource::CommandLine},
      {"interface in file", "", "INTERFACE=LINE\n", "INTERFACE", "LINE", ArgSource::ArgFile},
      {"-L beats the file", " -L", "INTERFACE=COMMAND\n", "INTERFACE", "LINE", ArgSource::CommandLine},
      // A folder: on the command line the program quotes the value; a line
      // of the file keeps its "/" as it stands.
      {"folder in file", "", "/PREFIX=sub/\n", "PREFIX", "sub/", ArgSource::ArgFile},
      {"folder on the command line", " /PREFIX='sub/'", "", "PREFIX", "sub/", ArgSource::CommandLine},
      {"folder in both", " /PREFIX='a/'", "PREFIX=b/\n", "PREFIX", "a/", ArgSource::CommandLine},
      {"two on a line", "", "/NAME=X /STATUS=NEW\n", "STATUS", "NEW", ArgSource::ArgFile},
      // Each option of a line with or without its "/"; a value runs to a
      // blank, quotes keep blanks.
      {"the slash left out after the first", "", "/PREFIX=x/ NAME=ABS STATUS=NEW\n", "NAME", "ABS",
       ArgSource::ArgFile},
      {"a folder kept before one without slash", "", "/PREFIX=x/ NAME=ABS STATUS=NEW\n", "PREFIX", "x/",
       ArgSource::ArgFile},
      {"after a quoted value", "", "COMPANY-NAME='a b' STATUS=NEW\n", "COMPANY-NAME", "a b", ArgSource::ArgFile},
      {"before a quoted value", "", "COMPANY-NAME='a b' STATUS=NEW\n", "STATUS", "NEW", ArgSource::ArgFile},
      {"negated in file", " /FORCED-EXIT", "/NOFORCED-EXIT\n", "FORCED-EXIT", "ON", ArgSource::CommandLine},
      {"not given", "", "", "COMMAND-FILE", std::nullopt, ArgSource::Program},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = write("args.ini", "[BELMOKAR]\n" + c.file);
    // Must come before the start-up, which compares the lead with the head of the option string.
    // Setting it stores nothing by itself; the same text also has to begin the string that is
    // parsed.
    SetArgDefaults(lead);
    EXPECT_EQ(start(lead + c.line + " /ARGFILE='" + file + "'"), 0);
    std::int32_t status = 0;
    EXPECT_EQ(GetArgText(c.option, status), c.text);
    const std::int32_t slot = FindArg(c.option);
    if (c.text) {
      // A name that is not found gives a negative slot, for which there is no entry to look into,
      // so the test has to stop here before the next line uses it.
      ASSERT_GE(slot, 0);
      EXPECT_EQ(ArgSlot(slot)->source, c.source);
    } else {
      EXPECT_EQ(slot, -2);
    }
  }
}

// Only a lead that the option string begins with, as whole words, is the
// program's defaults; without one, everything is the user's.
TEST_F(ArgFileTest, DefaultsCountOnlyAsTheOptionStringsLead) {
  const std::string file = write("args.ini", "[KUVRA]\n/NAME=FROMARG\n");
  struct Case {
    const char* lead;
    std::string options;
    const char* name;
  };
  // The file offers FROMARG, so the name read back tells how the option string was understood:
  // FROMARG means that NAME counted as a default, anything else that it was the user's. With lead
  // "/NAME=BELMOKAR", the string "/NAME=BELMOKARX" does begin with the same characters, but an X
  // follows where white space is needed, so the value stays the user's.
  const Case cases[] = {
      {"/NAME=BELMOKAR", "/NAME=BELMOKAR", "FROMARG"},
      {"", "/NAME=BELMOKAR", "BELMOKAR"},
      // A user's word run on into the default name is the user's.
      {"/NAME=BELMOKAR", "/NAME=BELMOKARX", "BELMOKARX"},
      {"/STATUS=OLD", "/NAME=BELMOKAR", "BELMOKAR"},
  };
  for (const Case& c : cases) {
    // Set in each pass, also when empty, because a start-up keeps the lead and the one from the
    // row before would still apply.
    SetArgDefaults(c.lead);
    start(c.options + " /ARGFILE='" + file + "'");
    std::int32_t status = 0;
    EXPECT_EQ(GetArgText("NAME", status), c.name) << c.lead << " | " << c.options;
  }
  // A reset forgets the defaults.
  SetArgDefaults("/NAME=BELMOKAR");
  ResetArgStore();
  // The same string as in the first row now gives the opposite result: without a lead its NAME is
  // the user's, and the file cannot replace it.
  start("/NAME=BELMOKAR /ARGFILE='" + file + "'");
  std::int32_t status = 0;
  EXPECT_EQ(GetArgText("NAME", status), "BELMOKAR");
}

// At level ALL the set-up ends with every option in force and where its
// value came from; a file value kept out by the command line is not shown.
TEST_F(ArgFileTest, LevelAllListsWhatIsInForceAndWhence) {
  // STATUS and NAME replace defaults, HEADER meets a value from the command line and is kept out,
  // and FORCED-EXIT is new. In the listing a replaced option keeps the slot of its first storing,
  // so NAME still stands fourth although its value came from the file, while FORCED-EXIT comes
  // last.
  const std::string file = write("a.ini", "[BELMOKAR]\n/NAME=FROMARG\n/STATUS=NEW\n/HEADER=NONE\nFORCED-EXIT\n");
  const std::string lead = "/INTERFACE=PICK /STATUS=OLD /NAME=BELMOKAR";
  SetArgDefaults(lead);
  ::testing::internal::CaptureStdout();
  start(lead + " /HEADER=SHORT /ARGINFO=ALL /ARGFILE='" + file + "'");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Reading arg. file:  " + file + " \n"
            "     /EXECUTABLE = BELMOKAR   from the program\n"
            "     /INTERFACE = PICK   from the program's default\n"
            "     /STATUS = NEW   from the argument file\n"
            "     /NAME = FROMARG   from the argument file\n"
            "     /HEADER = SHORT   from the command line\n"
            "     /ARGINFO = ALL   from the command line\n"
            "     /ARGFILE = " + file + "   from the command line\n"
            "     /FORCED-EXIT = ON   from the argument file\n");
}

// Every NO form switches its option off, wherever it is given and whatever
// was given before it: a reader finds no value (a file, a text, a number
// such as the super element's, never a 0) or the value that means off (OFF,
// NONE), and the listing of level ALL names the NO form and where it came
// from. In the file the first line wins, and the command line wins over it.
TEST_F(ArgFileTest, EveryNoFormSwitchesItsOptionOff) {
  struct Option {
    const char* name;
    // Written with its "/", which is cut off again where the option goes into the file. Empty for
    // ARGFILE, whose value is a path known only once the file has been written.
    const char* positive;
    NulStr off;  // what a reader finds for off; none: no value
  };
  const Option options[] = {
      {"COMMAND-FILE", "/COMMAND-FILE=RUN", std::nullopt},
      {"INPUT-FILE", "/INPUT-FILE=in.txt", std::nullopt},
      {"FORCED-EXIT", "/FORCED-EXIT", "OFF"},
      {"HEADER", "/HEADER=SHORT", "NONE"},
      {"ARGFILE", "", std::nullopt},  // positive form: the file of the case
      {"ARGINFO", "/ARGINFO=ALL", "NONE"},
      {"WRITE-SUPERELEMENT", "/WRITE-SUPERELEMENT=3", std::nullopt},
      {"COMPANY-NAME", "/COMPANY-NAME=acme", std::nullopt},
      {"MENUFILE", "/MENUFILE=menu", std::nullopt},
      {"HELPFILE", "/HELPFILE=help", std::nullopt},
      {"PROGRAM", "/PROGRAM=prog", std::nullopt},
      {"VERSION", "/VERSION=7", std::nullopt},
      {"MODE", "/MODE=batch", std::nullopt},
      {"NETDEBUG", "/NETDEBUG", "OFF"},
      {"READ-SUPERELEMENT", "/READ-SUPERELEMENT=4", std::nullopt},
  };
  struct Place {
    const char* label;
    bool file;         // the NO form or the positive one is in the file
    bool from_file;    // the NO form in force came from the file
  };
  // The loop below picks what to write by the position in this array, so the rows must keep their
  // order: 0 and 1 put the NO form on the line only, 2 and 3 in the file only, and 4 on the line
  // against a positive form in the file.
  const Place places[] = {{"line alone", false, false},
                          {"line after the positive form", false, false},
                          {"file alone", true, true},
                          {"file before the positive form", true, true},
                          {"line over the file's positive form", true, false}};
  for (const Option& o : options) {
    const std::string name = o.name;
    const bool argfile = name == "ARGFILE";
    for (std::size_t p = 0; p < std::size(places); ++p) {
      // Leaving out the file places for ARGFILE also protects the steps below: its positive form
      // is empty, and skipping the first character of an empty string would run past its end.
      const Place& place = places[p];
      // An argument file names no other.
      if (argfile && place.file) continue;
      SCOPED_TRACE(name + ", " + place.label);
      ResetArgStore();
      const std::string no = "NO" + name;
      std::string text = "[BELMOKAR]\n";
      if (p == 2) text += no + "\n";
      // Without its first character "/HEADER=SHORT" becomes "HEADER=SHORT", so the file reads
      // "NOHEADER" and then "HEADER=SHORT". The first line has to win, leaving the header at NONE.
      if (p == 3) text += no + "\n" + std::string(o.positive + 1) + "\n";
      if (p == 4) text += std::string(o.positive + 1) + "\n";
      // The file of ARGFILE's own cases holds an option it would set.
      if (argfile) text += "/COMPANY-NAME=fromfile\n";
      const std::string file = write("no.ini", text);
      const std::string positive = argfile ? "/ARGFILE='" + file + "'" : std::string(o.positive);
      // The listing is written only at level ALL, so the other options ask for it here. ARGINFO
      // itself is the option under test and gets no such help, since the extra word would be a
      // positive form of its own.
      std::string line = name == "ARGINFO" ? "" : "/ARGINFO=ALL ";
      // The file is always written but named only for the places that use it. For the first two
      // places it is therefore never opened.
      if (place.file) line += "/ARGFILE='" + file + "' ";
      if (p == 0 || p == 4) line += "/" + no;
      if (p == 1) line += positive + " /" + no;
      ::testing::internal::CaptureStdout();
      EXPECT_EQ(start(line), 0);
      const std::string out = ::testing::internal::GetCapturedStdout();

      std::int32_t status = -7;
      EXPECT_EQ(GetArgText(o.name, status), o.off);
      // An option whose off state is a value of its own, such as HEADER with NONE, is found with
      // status 0; one that loses its value, such as COMMAND-FILE, gives 1, the same as an option
      // never stored.
      EXPECT_EQ(status, o.off ? 0 : 1);
      const auto all = all_stored();
      const StoredArg* e = stored(all, name);
      ASSERT_NE(e, nullptr);
      // An integer option needs its own look: its entry still holds a number after the NO form.
      // The 0 that comes back is no answer, and only the status says that there is no value.
      if (e->type == ARG_INTEGER) {
        status = -7;
        EXPECT_EQ(GetArgInt(o.name, status), 0);
        EXPECT_EQ(status, 1) << "the number of a NO form is taken as a value";
        status = -7;
        GetArgReal(o.name, status);
        EXPECT_EQ(status, 1);
      }
      if (argfile) {
        // The file was written and holds COMPANY-NAME, so its absence from the store shows that
        // the NO form kept the file from being read, also when the path stood earlier on the same
        // line.
        EXPECT_EQ(stored(all, "COMPANY-NAME"), nullptr) << "the file was read";
      }
      // Off, nothing is listed; an ARGINFO=ALL the file holds raises the
      // level all the same, and the listing then names the NO form.
      if (name == "ARGINFO" && p <= 2) {
        // Places 0 to 2 give ARGINFO no positive form that could raise the level beyond the NO
        // form, so nothing at all may be written, and there is no listing to search.
        EXPECT_EQ(out, "");
        continue;
      }
      const std::string listed = std::string("     /") + no + "   from " +
                                 (place.from_file ? "the argument file" : "the command line") + "\n";
      EXPECT_NE(out.find(listed), std::string::npos) << out;
      // The positive form would be listed as "/HEADER = SHORT". Searching with the "/" in front
      // and the " = " behind keeps "/NOHEADER" from counting as a hit.
      EXPECT_EQ(out.find("/" + name + " = "), std::string::npos) << out;
    }
  }
}

// The lines of the file judged as the command line is, before anything is
// stored: the first wrong word is told with the file and its line.
TEST_F(ArgFileTest, CheckArgFileJudgesTheLinesItWouldRead) {
  using Given = std::vector<std::pair<std::string, NulStr>>;
  struct Case {
    const char* label;
    std::string text;
    std::string complaint;  // behind "argument file <name>, line "
    Given given;
  };
  // Checking follows the reading's choice of sections: a wrong option under [OTHER] or ahead of
  // the first header gives no complaint. The first complaint ends the judging, so after "/BOGUS=1"
  // the line "/ALSO" is not mentioned. A complaint shows the option with a "/" even if the file
  // left it out, which is why "STATUS=NEWW" is quoted as "/STATUS=NEWW". HELP and ARGFILE are
  // known names, yet they are refused in a file.
  const Case cases[] = {
      {"good lines", "[OTHER]\n/BOGUS\n[KUVRA]\nFORCED-EXIT\n  /PREFIX=sub/ /STATUS=n\r\n", "",
       {{"FORCED-EXIT", "ON"}, {"PREFIX", "sub/"}, {"STATUS", "NEW"}}},
      {"before any section", "/BOGUS\n[BELMOKAR]\n/NAME=M\n", "", {{"NAME", "M"}}},
      {"unknown option", "[BELMOKAR]\n/NAME=M\n/BOGUS=1\n/ALSO\n", "3: unknown option /BOGUS=1", {{"NAME", "M"}}},
      {"ambiguous", "[KUVRA]\n\n/COM=A\n", "3: ambiguous option /COM=A", {}},
      {"bad keyword", "[KUVRA]\nSTATUS=NEWW\n", "2: unknown value: /STATUS=NEWW", {}},
      {"bad integer", "[KUVRA]\n/WINDOW-SIZE=big\n", "2: wrong or missing value: /WINDOW-SIZE=big", {}},
      // A word is an option whether its "/" is there or not.
      {"without slashes", "[KUVRA]\nPREFIX=x/ NAME=ABS /STATUS=NEW\n", "",
       {{"PREFIX", "x/"}, {"NAME", "ABS"}, {"STATUS", "NEW"}}},
      {"stray word", "[KUVRA]\n/NAME X\n", "2: unknown option /X", {{"NAME", std::nullopt}}},
      {"no word spared", "[KUVRA]\nFORCED-EXIT BOGUS=1\n", "2: unknown option /BOGUS=1", {{"FORCED-EXIT", "ON"}}},
      {"no comments", "[KUVRA]\n# a remark\n", "2: unknown option /#", {}},
      {"short form", "[KUVRA]\n-L\n", "2: unknown option /-L", {}},
      {"help is no help", "[KUVRA]\n--help\n", "2: unknown option /--help", {}},
      {"nor is /HELP", "[KUVRA]\nHELP\n", "2: /HELP does not work in an argument file", {}},
      {"argfile", "[KUVRA]\n/ARGFILE=other.ini\n", "2: /ARGFILE does not work in an argument file", {}},
      {"missing value", "[KUVRA]\n/NAME=\n", "2: missing value after /NAME=", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = write("a.ini", c.text);
    ::testing::internal::CaptureStdout();
    // The path and the section are passed in directly, so no ARGFILE has to be stored first. This
    // lets a caller judge the file before start-up touches the store.
    const ArgCheck check = CheckArgFile(file, "BELMOKAR");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(check.help);
    EXPECT_EQ(check.complaint, c.complaint.empty() ? "" : "argument file " + file + ", line " + c.complaint);
    Given given;
    for (const auto& g : check.given) given.emplace_back(g.name, g.text);
    EXPECT_EQ(given, c.given);
  }
  // A file that cannot be opened is passed over, as the reading does.
  const ArgCheck none = CheckArgFile((dir_ / "none.ini").string(), "BELMOKAR");
  EXPECT_EQ(none.complaint, "");
  EXPECT_TRUE(none.given.empty());
  // Nothing in this test empties the store between the cases, so one look at the first slot covers
  // every check made above.
  EXPECT_FALSE(ArgSlot(0)) << "checking stores nothing";
}

// No line of the file is taken in beyond 4096 characters (a CR before its
// LF aside): a longer one, in any section, is refused where it becomes so,
// and nothing after it is read.
TEST_F(ArgFileTest, ALineLongerThanItsBoundIsRefusedAndEndsTheReading) {
  // "/COMPANY-NAME=" and a value, LENGTH characters in all.
  const auto company = [](std::size_t length) { return "/COMPANY-NAME=" + std::string(length - 14, 'x'); };
  struct Case {
    const char* label;
    std::string text;
    std::string complaint;  // behind "argument file <name>, line "
  };
  const Case cases[] = {
      {"4096 characters", "[KUVRA]\n/NAME=M\n" + company(4096) + "\n/STATUS=NEW\n", ""},
      {"4096 and a CR LF", "[KUVRA]\n/NAME=M\n" + company(4096) + "\r\n/STATUS=NEW\n", ""},
      {"4096 at the end", "[KUVRA]\n/NAME=M\n" + company(4096), ""},
      {"4097 characters", "[KUVRA]\n/NAME=M\n" + company(4097) + "\n/STATUS=NEW\n", "3: longer than 4096 characters"},
      {"4096 and a lone CR", "[KUVRA]\n/NAME=M\n" + company(4096) + "\rx\n", "3: longer than 4096 characters"},
      {"in another section", "[KUVRA]\n/NAME=M\n[OTHER]\n" + std::string(100000, 'y') + "\n",
       "4: longer than 4096 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = write("a.ini", c.text);
    const ArgCheck check = CheckArgFile(file, "BELMOKAR");
    EXPECT_EQ(check.complaint, c.complaint.empty() ? "" : "argument file " + file + ", line " + c.complaint);
    if (c.complaint.empty()) {
      // A text that ends with the STATUS line gives three options; the one that ends inside the
      // long line without a line end gives two. The long value is the second in both, and the test
      // has to stop if it is not there.
      ASSERT_EQ(check.given.size(), c.text.ends_with("NEW\n") ? 3u : 2u);
      // Compares the whole value, 4082 characters after the first 14 are dropped, so a line cut
      // just short of the bound or a CR kept at its end would show.
      EXPECT_EQ(check.given[1].text, company(4096).substr(14));
    }
  }
  // The reading that stores says so, and stores nothing from beyond.
  const std::string file = write("a.ini", "[KUVRA]\n/NAME=M\n" + company(5000) + "\n/STATUS=NEW\n");
  ::testing::internal::CaptureStdout();
  // Refusing the line counts as one error however much follows it. NAME stood before it and stays
  // stored; the reading does not undo what it has already taken in.
  EXPECT_EQ(start("/ARGFILE='" + file + "'"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Cannot interpret line 3: longer than 4096 characters\n");
  const auto all = all_stored();
  expect_stored(all, {"NAME", ARG_FILE, "M"});
  EXPECT_EQ(stored(all, "COMPANY-NAME"), nullptr);
  EXPECT_EQ(stored(all, "STATUS"), nullptr);
}

TEST_F(ArgFileTest, ReplacingResumesAfterTheFile) {
  const std::string file = write("args.txt", "[KUVRA]\n/NAME=file\n");
  // While the file is read, its NAME must not replace "cmd". That ban on replacing has to be
  // lifted again when the file is done, which the stores below put to the test.
  start("/NAME=cmd /ARGFILE='" + file + "'");
  // The shell's later stores replace again.
  SetArgInt("HWND", 1);
  // The second store is the one that matters: the first only needs a free slot and would succeed
  // even if replacing were still switched off.
  SetArgInt("HWND", 2);
  EXPECT_EQ(ParseArgString("/NAME=later"), 0);
  std::int32_t status = 0;
  EXPECT_EQ(GetArgInt("HWND", status), 2);
  // Parsing another string after start-up works on the filled store and replaces the value from
  // the command line, since later values win again.
  EXPECT_EQ(GetArgText("NAME", status), "later");
}

}  // namespace
}  // namespace blm
