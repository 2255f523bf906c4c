// Paged print output: pages, headings, long lines, the print window and the
// illegal uses that end the run.
#include "runtime/print/print.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/util/filetest.h"

namespace blm {
namespace {

namespace fs = std::filesystem;

// The tests drive the print module through its public calls and compare complete output records,
// so spacing, page starts and the order of headings count as much as the text. The fixture gives
// each test an empty print file and an empty window list, and puts the module back to its
// load-time state, because the module keeps its settings between calls. A test calls start first,
// then defines headings, writes lines and reads the file back. Illegal uses end the process, so
// they run in a child whose report file the parent then reads.
constexpr std::int32_t kUnit = 15;

// Lives outside the fixture so that the plain function below can reach it; it outlasts a test,
// hence the clear in SetUp.
std::vector<std::string> g_window;
void to_window(std::string_view text) { g_window.emplace_back(text); }

// TEXT placed at columns (from 1) of a blank line of WIDTH characters.
std::string columns(std::size_t width, std::vector<std::pair<int, std::string>> pieces) {
  std::string line(width, ' ');
  // Columns count from 1 and string positions from 0. A piece must end within the width, or
  // replace lengthens the line and the comparison fails.
  for (const auto& [col, text] : pieces) line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
  return line;
}

class Print : public testing::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    g_window.clear();
    ControlSeam seam;
    // Window lines go to g_window from here on instead of a shell.
    seam.WritePrintWin = to_window;
    install_control_seam(seam);
    reset_print_state();
    ASSERT_EQ(fio::open(kUnit, {.file = path("print.lis").string(), .status = "REPLACE"}), 0);
  }
  // The order matters: INIPRM puts back unit 6 and the default page, so the test's unit and page
  // sizes must follow it.
  void start(std::int32_t lines = 60, std::int32_t width = 132, std::int32_t feeds = 1, std::int32_t clear = 0) {
    INIPRM();
    INIUNI(kUnit);
    INIPAG(lines, width, feeds, clear);
  }
  // Takes a copy because WRLINE needs a modifiable string and may blank it.
  void line(std::string text) { WRLINE(text); }
  std::vector<std::string> printed() { return lines_of("print.lis"); }
};

TEST_F(Print, StartValuesAndOptions) {
  INIPRM();
  EXPECT_EQ(PAGLEN(), 60);
  // The counter starts far beyond the page length, so the first line written opens a page without
  // a separate call.
  EXPECT_EQ(CURLIN(), 100000);
  StoreArg("PRINT-PAGESIZE", "45");
  INIPRM();
  EXPECT_EQ(PAGLEN(), 45);
  StoreArg("PRINT-PAGESIZE", "0");
  INIPRM();
  EXPECT_EQ(PAGLEN(), 100000);
  INIPAG(30, 80, 1, 0);  // the page set-up replaces it
  EXPECT_EQ(PAGLEN(), 30);
}

TEST_F(Print, FormFeedChoice) {
  struct Case {
    const char* option;
    std::string first;
  };
  for (const auto& c : {Case{nullptr, "\f"}, Case{"fortran", "1"}, Case{"ASCII", "\f"}, Case{"OTHER", "\f"}}) {
    // Drops the option of the previous case; otherwise the case without an option would inherit
    // one.
    ResetArgStore();
    if (c.option) StoreArg("PRINT-FORMFEED", c.option);
    fio::close(kUnit);
    // Reopening with REPLACE empties the file, so the two records counted below belong to this
    // case alone.
    ASSERT_EQ(fio::open(kUnit, {.file = path("print.lis").string(), .status = "REPLACE"}), 0);
    start();
    line("x");
    const auto got = printed();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], c.first) << (c.option ? c.option : "none");
    EXPECT_EQ(got[1], " x");
  }
}

TEST_F(Print, HeadingsRepeatOnEveryPageWithDateTimeAndNumbers) {
  start();
  const std::vector<std::string> main = {"MODEL REPORT"}, sub = {"NODES"},
                                 table = {"  NODE      X", "  ----   ----"};
  MAIHDG(main, 1, 1);
  SUBHDG(sub, 1, 1);
  TABHDG(table, 2);
  for (int i = 1; i <= 57; ++i) line("L" + std::to_string(i));
  const auto got = printed();
  // Page one holds 4 heading lines and 56 body lines, exactly 60, so L57 opens page two. The
  // page-start records are not counted as lines: after L57 the counter is 4 + 1 = 5.
  ASSERT_EQ(got.size(), 1u + 4u + 56u + 1u + 4u + 1u);
  // Both page numbers end in column 131: 121 + 11 - 1 for PAGE and 117 + 15 - 1 for SUB PAGE. With
  // the leading blank the record has 132 characters.
  const std::string main1 = " " + columns(131, {{1, "DATE: 13-DEC-2026"}, {19, "TIME: 18:30:05"}, {36, "MODEL REPORT"},
                                                {121, "PAGE:     1"}});
  const std::string sub1 = " " + columns(131, {{36, "NODES"}, {117, "SUB PAGE:     1"}});
  EXPECT_EQ(got[0], "\f");
  EXPECT_EQ(got[1], main1);
  EXPECT_EQ(got[2], sub1);
  EXPECT_EQ(got[3], " " + columns(131, {{1, table[0]}}));
  EXPECT_EQ(got[4], " " + columns(131, {{1, table[1]}}));
  EXPECT_EQ(got[5], " L1");
  EXPECT_EQ(got[60], " L56");
  EXPECT_EQ(got[61], "\f");
  EXPECT_EQ(got[62], main1.substr(0, 131) + "2");  // column 131
  EXPECT_EQ(got[63], sub1.substr(0, 131) + "2");
  EXPECT_EQ(got[66], " L57");
  EXPECT_EQ(CURLIN(), 5);
}

TEST_F(Print, PageChangeOnlyWhenTheLinesDoNotFit) {
  start();
  for (int i = 0; i < 49; ++i) line("x");
  CHGPAG(10);  // 49 + 10 < 60
  EXPECT_EQ(CURLIN(), 49);
  line("x");
  CHGPAG(10);  // 50 + 10 = 60
  EXPECT_EQ(CURLIN(), 0);
  const auto got = printed();
  EXPECT_EQ(got.back(), "\f");
  // Zero forces a page even though the current one is still empty, which adds one record.
  CHGPAG(0);
  EXPECT_EQ(printed().size(), got.size() + 1);
}

TEST_F(Print, LongLineIsAnnouncedAndCut) {
  start();
  // The leading blank uses one of the 132 columns, leaving 131 for text: positions 0 to 130. The
  // 'b' at 130 is therefore the last character kept and the 'c' at 131 the first one lost.
  std::string text(140, 'a');
  text[130] = 'b';
  text[131] = 'c';
  WRLINE(text);
  const auto got = printed();
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0], "\f");
  EXPECT_EQ(got[1], "");
  EXPECT_EQ(got[3], "");
  EXPECT_EQ(got[4], "  ***WARNING*** FROM PRINT MODULE. ");
  EXPECT_EQ(got[5], " NEXT LINE HAS  140 CHARACTERS - TRUNCATED TO 132");
  EXPECT_EQ(got[6], " " + std::string(130, 'a') + "b");  // 131 characters behind the blank
  // Five warning lines plus the cut line.
  EXPECT_EQ(CURLIN(), 6);
  EXPECT_EQ(text[0], 'a');  // clear-after-write is off
}

TEST_F(Print, ClearAfterWriteAndLineFeeds) {
  start(60, 80, 2, 1);
  std::string text = "HELLO  ";
  WRLINE(text);
  // Blanking keeps the length of the caller's string, here 7.
  EXPECT_EQ(text, "       ");
  EXPECT_EQ(printed(), (std::vector<std::string>{"\f", " HELLO  ", " "}));
  // The counter advances by line feeds, not by calls: one WRLINE with two feeds counts 2.
  EXPECT_EQ(CURLIN(), 2);
}

TEST_F(Print, MainHeadingRemovedByAnEmptyDefinition) {
  start();
  const std::vector<std::string> main = {"TITLE"};
  MAIHDG(main, 1, 0);
  line("a");
  // Zero lines removes the heading, and the non-zero reset sets the page number to 0. The page
  // holding "b" has no main heading and does not advance the number, so the next headed page shows
  // 1.
  MAIHDG({}, 0, 1);
  CHGPAG(0);
  line("b");
  MAIHDG(main, 1, 0);
  CHGPAG(0);
  const auto got = printed();
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[3], "\f");
  EXPECT_EQ(got[4], " b");
  EXPECT_EQ(got[5], "\f");
  EXPECT_EQ(got[6].substr(got[6].size() - 8), "E:     1");  // numbering starts again
}

TEST_F(Print, NarrowLayoutOf79Columns) {
  start(60, 79, 1, 0);
  const std::vector<std::string> main = {std::string(48, 'M')}, sub = {"S1", std::string(44, 'S')};
  MAIHDG(main, 1, 1);
  SUBHDG(sub, 2, 1);
  line("x");
  const auto got = printed();
  ASSERT_EQ(got.size(), 5u);
  // The 48 characters fill columns 19 to 66 and the page number starts at 68. The narrow layout
  // has no date or time.
  EXPECT_EQ(got[1], " " + columns(79, {{19, std::string(48, 'M')}, {68, "PAGE:     1"}}));
  EXPECT_EQ(got[2], " " + columns(79, {{19, "S1"}}));
  // Only the last sub heading line carries the sub-page number.
  EXPECT_EQ(got[3], " " + columns(79, {{19, std::string(44, 'S')}, {64, "SUB PAGE:     1"}}));
}

TEST_F(Print, WindowShowsOnlyTheTableHeadingTrimmed) {
  start(4, 20, 1, 0);
  const std::vector<std::string> main = {""}, table = {"HEAD   ", ""};
  TABHDG(table, 2);
  std::string a = "one   ", blank = "   ", wide(25, 'w');
  WRSCR(a);
  WRSCR(blank);
  // No room for the five warning lines: a new screen page, the warning
  // counts five lines, so the cut line starts yet another screen page.
  WRSCR(wide);
  // The window has no carriage-control column, so the cut line keeps the full 20 characters.
  // Trailing blanks go, but a blank line stays as one blank.
  EXPECT_EQ(g_window, (std::vector<std::string>{"HEAD", " ", "one", " ", "HEAD", " ",
                                                "** Print WARNING: Next line truncated", "HEAD", " ",
                                                std::string(20, 'w')}));
  EXPECT_TRUE(printed().empty());
}

TEST_F(Print, Identification) {
  // The '#' fillers show that the two blank fields are really written; the description is padded
  // to the caller's 40 characters.
  std::string tag(6, ' '), descr(40, ' '), version(6, ' '), f4(1, '#'), f5(1, '#'), date(11, ' ');
  LSTIDN(tag, descr, version, f4, f5, date);
  EXPECT_EQ(tag, "LISTER");
  EXPECT_EQ(descr, "KUVRA low-level print module            ");
  EXPECT_EQ(version, "5.3-03");
  EXPECT_EQ(f4 + f5, "  ");
  EXPECT_EQ(date, "27-AUG-2004");
}

// One misuse and the routine, message and number its report must show.
struct IllegalCase {
  const char* what;
  std::function<void()> call;
  std::string routine, text, value;
};

using PrintDeathTest = Print;

TEST_F(PrintDeathTest, IllegalUsesEndTheRunWithTheirReport) {
  const std::vector<std::string> long_main = {std::string(83, 'x')}, fits = {std::string(82, 'x')};
  const std::vector<std::string> fifteen(15, "T"), sixteen(16, "T"), long_table = {std::string(81, 't')};
  // The line count judged is the argument N, not the size of the span: 6 is refused with fifteen
  // texts at hand. Page size and headings are checked from both sides, so whichever call comes
  // second reports the conflict.
  const std::vector<IllegalCase> cases = {
      {"no unit", [] { reset_print_state(); std::string s = "x"; WRLINE(s); }, "WRLINE",
       "IMPERMISSIBLE FORTRAN UNIT NO.", "0"},
      {"window without unit", [] { reset_print_state(); std::string s = "x"; WRSCR(s); }, "WRSCR",
       "IMPERMISSIBLE FORTRAN UNIT NO.", "0"},
      {"unit 100", [] { INIUNI(100); }, "INIUNI", "IMPERMISSIBLE FORTRAN UNIT NO.", "100"},
      {"133 columns", [] { INIPAG(60, 133, 1, 0); }, "INIPAG", "TOO MANY CHARACTERS PER LINE", "133"},
      {"no line feed", [] { INIPAG(60, 80, 0, 0); }, "INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS", "0"},
      {"no body line", [] { INIPAG(10, 80, 10, 0); }, "INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS", "10"},
      {"main line 83", [&] { MAIHDG(long_main, 1, 0); }, "MAIHDG", "MAIN HEADING LINE TOO LONG", "83"},
      {"six main lines", [&] { MAIHDG(fifteen, 6, 0); }, "MAIHDG", "TOO MANY LINES IN MAIN HEADING", "6"},
      {"sixteen table lines", [&] { TABHDG(sixteen, 16); }, "TABHDG", "TOO MANY LINES IN TABLE HEADING", "16"},
      {"table line 81", [&] { INIPAG(60, 80, 1, 0); TABHDG(long_table, 1); }, "TABHDG",
       "TABLE HEADING LINE TOO LONG", "81"},
      {"headings fill the page", [&] { INIPAG(15, 80, 1, 0); TABHDG(fifteen, 15); }, "TABHDG",
       "PAGE SIZE LESS THAN HEADING SIZE", "15"},
      {"page shorter than headings", [&] { TABHDG(fifteen, 15); INIPAG(15, 80, 1, 0); }, "INIPAG",
       "PAGE SIZE LESS THAN HEADING SIZE", "15"},
  };
  for (const auto& c : cases) {
    const fs::path report = path("report.txt");
    // A report left by the previous case must not pass for this one's.
    fs::remove(report);
    // The child process takes the exit and the changed module state with it, so the cases do not
    // affect each other.
    EXPECT_EXIT(
        {
          fio::open(6, {.file = report.string(), .status = "REPLACE"});
          INIPRM();
          INIUNI(kUnit);
          c.call();
        },
        ::testing::ExitedWithCode(1), "")
        << c.what;
    const auto got = testing::read_lines(report);
    ASSERT_GE(got.size(), 3u) << c.what;
    EXPECT_EQ(got[0], " ***** ILLEGAL USE OF \"LISTER\" MODULE *****") << c.what;
    EXPECT_EQ(got[1], "       SUBROUTINE: " + c.routine) << c.what;
    // The number is right-justified in 12 columns: "133" gets 9 blanks before it.
    EXPECT_EQ(got[2], "      " + c.text + " " + std::string(12 - c.value.size(), ' ') + c.value) << c.what;
    EXPECT_EQ(got.size(), 9u) << c.what;  // then the six walkback records
  }
  // The longest main heading line that fits a 132-column page.
  start();
  MAIHDG(fits, 1, 1);
  line("x");
  // Position 0 is the leading blank, so position 36 is column 36; 82 characters reach column 117,
  // short of the page number at 121.
  EXPECT_EQ(printed()[1].substr(36, 82), std::string(82, 'x'));
}

}  // namespace
}  // namespace blm
