// Page frame of the printouts: page layout and headings on both
// destinations, the page-room check and its prompt, the message catalogue.
#include "reports/page_frame.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "reports/report_test_support.h"
#include "runtime/messages/messages.h"
#include "runtime/print/print.h"

namespace blm {
namespace {

using report_test::padded;

// Sends small tables through the skeleton's steps and compares the captured output with the exact
// pages expected. rows_table keeps the order a printout needs: sub heading, table heading, page
// change, then a room check before each row; to_window and to_print_file collect the lines that
// come out. Lines passed to model_lines answer the window prompt in turn. Message tests drain the
// shared message buffer through buffered, so that the lines of one message do not run into the
// next.
class PageFrameTest : public report_test::ReportTest {
 protected:
  // The message buffer's lines, taken out.
  static std::vector<std::string> buffered() {
    std::vector<std::string> lines;
    for (;;) {
      std::string line(80, ' ');
      std::int32_t length = 0;
      MSGGET(line, length);
      // A negative length means the buffer is empty; a length of 0 is still a line and is kept as
      // an empty string.
      if (length < 0) return lines;
      lines.push_back(line.substr(0, static_cast<std::size_t>(length)));
    }
  }

  // A table of NROWS rows "ROW n" through the skeleton's steps; stops when
  // the page-room check says so.
  static void rows_table(std::int32_t screen, std::int32_t nrows) {
    table_sub_heading(screen, "TEST TABLE", 25);
    const std::array<std::string_view, 4> columns = {"", "COL A", "COL B", "-----"};
    // A failed assertion leaves only rows_table, not the test that called it.
    ASSERT_TRUE(table_heading_with_superelement(columns));
    start_table(screen);
    for (std::int32_t r = 1; r <= nrows; ++r) {
      // Asking before the write puts a row that no longer fits under the repeated headings of the
      // next page; after END the remaining rows stay unwritten.
      if (!room_for(screen, 1)) return;
      std::string line = padded("ROW " + std::to_string(r));
      write_row(screen, line);
      EXPECT_EQ(line, std::string(79, ' '));
    }
  }

  // Six lines: the blank and the super-element line that table_heading_with_superelement puts
  // first, then the four column lines of rows_table.
  std::vector<std::string> heading_in_window() const {
    return {"", superelement_row(), "", "COL A", "COL B", "-----"};
  }
};

TEST_F(PageFrameTest, CatalogueLines) {
  model_lines({});
  struct Case {
    std::int32_t number;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {-1, {"UNKNOWN LOAD KIND / TYPE"}},
      {-13, {"ILLEGAL COMBINATION OF NALT AND MALT", "NALT = $$$$$$$$  MALT = $$$$$$$$"}},
      {-501, {"ERROR WHEN DECODING TRANSFORMATION MATRIX", " IERR = $$$$$"}},
      {-504, {"SUPERELEMENT TYPE=$$$$$$$$ INDEX= $$$$$$$$", "             DOES NOT EXIST"}},
      {-513, {"ERROR WHEN DECODING TRANSFORMATION MATRIX"}},
      {-522, {"NODE INITIAL CONDITION TABLE IS EMPTY"}},
      {-524, {"RIGID-BODY-VELOCITY          TABLE IS EMPTY"}},
  };
  // The "$" fields are expected unfilled, because PRIMSG only buffers the text and leaves the
  // values to its caller.
  for (const Case& c : cases) {
    PRIMSG(c.number);
    EXPECT_EQ(buffered(), c.lines) << c.number;
  }
}

TEST_F(PageFrameTest, PositiveNumberRepeatsThePreviousMessageAfterANoAbortReport) {
  model_lines({});
  PRIMSG(-512);
  // Drained here so that the text found after PRIMSG(7) can only come from the repeat.
  buffered();
  // Without this call the illegal number below would end the run, as IllegalNumbersEndTheRun
  // shows.
  MSGILL("NO ABORT", " ", 0);
  PRIMSG(7);
  EXPECT_EQ(buffered(), std::vector<std::string>{"ECCENTRICITY TABLE IS EMPTY"});
  EXPECT_TRUE(program_test::has_line(out_lines(), "\"I\" MUST BE NEGATIVE, I="));
}

TEST_F(PageFrameTest, IllegalNumbersEndTheRun) {
  model_lines({});
  // The illegal call ends the process, so it runs in a child; EXPECT_EXIT matches its pattern
  // against stderr, hence the redirected output.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        PRIMSG(-2);
      },
      ::testing::ExitedWithCode(1), "NO ERRROR MESSAGE CORRESPONDING TO I=");
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        PRIMSG(3);
      },
      ::testing::ExitedWithCode(1), "\"I\" MUST BE NEGATIVE, I=");
}

TEST_F(PageFrameTest, WindowPageHoldsSixteenRowsThenAsks) {
  model_lines({"CONTINUE", "END"});
  const std::vector<std::string> lines = to_window([] { rows_table(1, 40); });
  std::vector<std::string> expected = heading_in_window();
  // 6 heading lines and 16 rows fill the 22 usable lines, so row 17 brings up the prompt.
  for (int r = 1; r <= 16; ++r) expected.push_back("ROW " + std::to_string(r));
  const std::vector<std::string> again = heading_in_window();
  expected.insert(expected.end(), again.begin(), again.end());
  // CONTINUE gives a second page of 16 rows; the prompt before row 33 gets END, and rows 33 to 40
  // are never written.
  for (int r = 17; r <= 32; ++r) expected.push_back("ROW " + std::to_string(r));
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(said("CONTINUE or END"));
}

TEST_F(PageFrameTest, GroupThatDoesNotFitAsksBeforeItAndZeroLinesAlwaysAsk) {
  model_lines({"CONTINUE", "CONTINUE", "END"});
  // Starts at a value PRIPAG does not return, so the first check for 0 proves that it was set.
  std::int32_t endflg = 5;
  const std::vector<std::string> lines = to_window([&] {
    rows_table(1, 14);  // 6 heading lines and 14 rows: line 20 of 24
    PRIPAG(1, 2, endflg);  // 20 + 2 fits the 22 usable lines
    EXPECT_EQ(endflg, 0);
    PRIPAG(1, 3, endflg);  // does not: asks, CONTINUE restarts the page
    EXPECT_EQ(endflg, 0);
    EXPECT_EQ(CURLIN(), 6);
    PRIPAG(1, 0, endflg);  // always asks
    EXPECT_EQ(endflg, 0);
    PRIPAG(1, 0, endflg);
    EXPECT_EQ(endflg, -1);
  });
  // Each of the two CONTINUE answers repeats the 6 heading lines; END adds none.
  EXPECT_EQ(lines.size(), 6u + 14u + 6u + 6u);
}

TEST_F(PageFrameTest, PrintFilePagesCarryAllHeadingsAndNumbersRunOn) {
  model_lines({});
  std::string version(7, ' '), date(11, ' ');
  // Read from the control block, so that the expected heading follows the program's current
  // version and date.
  GETC(ctl::kProgramVersion, version);
  GETC(ctl::kProgramDate, date);
  const std::vector<std::string> lines = to_print_file([] {
    rows_table(0, 50);
    rows_table(0, 1);
  });
  // Page 1: page start, main heading, three sub-heading lines, six table
  // heading lines, 49 rows; page 2 the 50th row; page 3 the second table.
  ASSERT_EQ(lines.size(), 3u * 11u + 49u + 1u + 1u);
  const std::string main = " PROGRAM: KUVRA    BELMOKAR " + version + " " + date;
  // First lines of the pages: page 1 takes 11 heading lines and 49 rows (0 to 59), page 2 takes 11
  // and one row (60 to 71), and page 3 starts at 72.
  for (std::size_t page : {0u, 60u, 72u}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(lines[page], "\f");
    const std::string& heading = lines[page + 1];
    EXPECT_EQ(heading.substr(0, 7), " DATE: ");
    EXPECT_EQ(heading.substr(19, 6), "TIME: ");
    EXPECT_EQ(heading.substr(35, main.size()), main);
    EXPECT_EQ(heading.substr(120, 6), "PAGE: ");
    EXPECT_EQ(lines[page + 3].substr(35), " TEST TABLE");
    // The rule has 10 characters, the length of the trimmed title, since rows_table passes no
    // RULE.
    EXPECT_EQ(lines[page + 4].substr(35, 11), " ==========");
    EXPECT_EQ(lines[page + 4].substr(116, 10), "SUB PAGE: ");
    EXPECT_EQ(lines[page + 6], " " + superelement_row());
    EXPECT_EQ(lines[page + 10], " -----");
  }
  // Position 125 is the blank that ends "PAGE: ", so the number itself is right-aligned in the
  // five characters after it.
  EXPECT_EQ(lines[0 + 1].substr(125), "     1");
  EXPECT_EQ(lines[60 + 1].substr(125), "     2");
  EXPECT_EQ(lines[72 + 1].substr(125), "     3");
  // The sub page restarts with each table.
  EXPECT_EQ(lines[0 + 4].substr(125), "     1");
  EXPECT_EQ(lines[60 + 4].substr(125), "     2");
  EXPECT_EQ(lines[72 + 4].substr(125), "     1");
  EXPECT_EQ(lines[11], " ROW 1");
  EXPECT_EQ(lines[59], " ROW 49");
  EXPECT_EQ(lines[71], " ROW 50");
  EXPECT_EQ(lines[83], " ROW 1");
}

TEST_F(PageFrameTest, WindowHasNoMainOrSubHeading) {
  model_lines({});
  const std::vector<std::string> lines = to_window([] { rows_table(1, 1); });
  std::vector<std::string> expected = heading_in_window();
  expected.push_back("ROW 1");
  EXPECT_EQ(lines, expected);
}

TEST_F(PageFrameTest, EmptyTableIsReportedInTheWindowOnly) {
  model_lines({});
  // The print file goes first: once the window call has issued the message, its absence could no
  // longer be checked.
  const std::vector<std::string> file = to_print_file([] { report_empty_table(0, 512); });
  EXPECT_TRUE(file.empty());
  EXPECT_FALSE(said("ECCENTRICITY TABLE IS EMPTY"));
  to_window([] { report_empty_table(1, 512); });
  EXPECT_TRUE(said("ECCENTRICITY TABLE IS EMPTY"));
}

TEST_F(PageFrameTest, NoSuperElementLineWithoutACurrentSuperElement) {
  model_lines({});
  std::int32_t status = 0;
  CURSEL(-1, 0, status);
  std::string line = padded("UNTOUCHED");
  EXPECT_FALSE(superelement_line(line));
  EXPECT_EQ(line, padded("UNTOUCHED"));
}

TEST_F(PageFrameTest, LibraryIdentification) {
  // Filled with "x" so that any position STOIDN fails to overwrite or pad with blanks shows up in
  // the comparison.
  std::string tag(8, 'x'), description(40, 'x'), version(6, 'x'), t4(2, 'x'), t5(2, 'x'),
      date(11, 'x');
  reports::STOIDN(tag, description, version, t4, t5, date);
  EXPECT_EQ(tag, "STOAP   ");
  EXPECT_EQ(description, padded("KUVRA PUT/GET application routines", 40));
  EXPECT_EQ(version, "7.5-02");
  EXPECT_EQ(t4, "  ");
  EXPECT_EQ(t5, "  ");
  EXPECT_EQ(date, "14-JUN-2007");
}

}  // namespace
}  // namespace blm
