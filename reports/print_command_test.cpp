// The PRINT command: destinations, print-file naming and banner, the
// dialogues of its answers, refused numbers and what reaches the tables.
#include "reports/print_command.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"

namespace blm {
namespace {

using report_test::Row;

// Each test scripts the terminal answers, runs the command once or more, and then checks what came
// out: lines in the print window, the contents of the print file, messages, or marks left in the
// model. The answers are handed over when the model is built, so a test that runs PRINT twice has
// to supply both dialogues at once. Destination, file kind and loads are set after the model is
// built and before the run.
class PrintCommandTest : public report_test::ReportTest {
 protected:
  // A model with nodes 1 (0, 0, 0) and 2 (5, 0, 0) and beam 10 between
  // them, the terminal giving LINES.
  void small_model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    node(1, 0, 0, 0);
    node(2, 5, 0, 0);
    // Arguments are the element type (15, a beam), the element number and its two nodes.
    element(15, 10, 1, 2);
  }

  // Runs PRINT and returns the print window's lines.
  static std::vector<std::string> print() {
    // The recorder keeps adding lines for the whole run; without clearing, a second call would
    // also return the first call's lines.
    report_test::window().clear();
    PRINT();
    return window_lines();
  }

  // Destination 0 is the print file; tests that skip this call get the window.
  static void to_file() { PUTI(ctl::kPrintDestination, 0); }

  // Gravity -9.81 in Z in load case LC.
  static void gravity_of(std::int32_t lc) {
    const std::int32_t key[2] = {1, 0};
    const std::int32_t ints[2] = {0, 0};
    const float reals[3] = {0.0f, 0.0f, -9.81f};
    std::int32_t load = NONEPT(), status = 0;
    NEWLOD(lc, 1, NONEPT(), 2, key, 2, 3, load, status);
    // A failed assertion returns from this helper only: PLODAR is skipped, but the calling test
    // goes on.
    ASSERT_EQ(status, 0);
    PLODAR(load, 2, ints, 3, reals);
  }

  std::vector<std::string> list_file(std::string_view name) {
    std::vector<std::string> lines;
    for (const std::string& line : file_lines(name)) lines.push_back(report_test::trimmed(line));
    return lines;
  }

  // Counts lines that contain TEXT, not occurrences; two hits in one line count once.
  int count_in(std::string_view file, std::string_view text) {
    int n = 0;
    for (const std::string& line : list_file(file)) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(PrintCommandTest, NodeCoordinatesOfAllNodesToTheWindow) {
  small_model({"NODE", "COORDINATE", "ALL", "END", "END"});
  const auto lines = print();
  // Six heading lines and one row for each of the two nodes make 8, so index 6 is the row of node
  // 1.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], std::string(Row().right(1, 7, "1").right(9, 15, "1").right(18, 30, "0.000000")
                                      .right(32, 45, "0.000000").right(47, 60, "0.000000")
                                      .right(66, 67, "6")));
  EXPECT_FALSE(std::filesystem::exists(path("M.LIS")));
}

TEST_F(PrintCommandTest, PrintFileNamedFromTheModelWithOneBanner) {
  // Answers for two runs: each PRINT uses up STATUS, NO and END.
  small_model({"STATUS", "NO", "END", "STATUS", "NO", "END"});
  to_file();
  EXPECT_TRUE(print().empty());
  ASSERT_TRUE(std::filesystem::exists(path("M.LIS")));
  EXPECT_EQ(count_in("M.LIS", "Preprocessor for Frame Structures"), 1);
  // This line comes once per status printout, so its count tells how many printouts the file
  // holds: 1 here, 2 after the next run.
  EXPECT_EQ(count_in("M.LIS", "ELEMENTS   TOTAL"), 1);
  // The next PRINT appends, without a banner.
  print();
  EXPECT_EQ(count_in("M.LIS", "Preprocessor for Frame Structures"), 1);
  EXPECT_EQ(count_in("M.LIS", "ELEMENTS   TOTAL"), 2);
}

TEST_F(PrintCommandTest, FixedPrintName) {
  small_model({"MATERIAL", "OVERVIEW", "END", "END"});
  to_file();
  // Kind 0 gives the file the fixed name PRINT instead of one made from the model name.
  PUTI(ctl::kPrintFileKind, 0);
  print();
  EXPECT_FALSE(std::filesystem::exists(path("M.LIS")));
  EXPECT_TRUE(std::filesystem::exists(path("PRINT")));
}

TEST_F(PrintCommandTest, AllGoesToThePrintFile) {
  // The destination is deliberately not set to the file here; an empty window and a filled M.LIS
  // show that ALL overrides it.
  small_model({"ALL", "END"});
  gravity_of(1);
  const auto lines = print();
  EXPECT_TRUE(lines.empty());
  for (std::string_view title : {"STATUS", "NODE COORDINATES", "BASIC ELEMENTS", "LOADS OVERVIEW",
                                 "INERTIA LOADS", "SUM OF LOADS"}) {
    SCOPED_TRACE(title);
    // At least one, since a title is matched as part of a line and may turn up more than once.
    EXPECT_GE(count_in("M.LIS", title), 1);
  }
}

TEST_F(PrintCommandTest, UnknownNumbersAreAskedAgain) {
  small_model({"SECTION", "99", "END", "MATERIAL", "7", "END", "TRANSFORMATION", "3", "END",
               "LOADS", "4", "END", "END"});
  print();
  // The number is right-justified to end seven characters after the word: five blanks before 99,
  // six before a single digit.
  EXPECT_TRUE(said("SECTION     99 UNDEFINED"));
  EXPECT_TRUE(said("MATERIAL      7 UNDEFINED"));
  EXPECT_TRUE(said("TRANSFORMATION      3 UNDEFINED"));
  EXPECT_TRUE(said("LOADCASE      4 DOES NOT EXIST"));
}

TEST_F(PrintCommandTest, LoadCaseChosenByNumberStaysMarked) {
  small_model({"LOADS", "2", "GRAVITY", "END", "END", "END"});
  gravity_of(1);
  gravity_of(2);
  const auto lines = print();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], std::string(Row().put(1, "L O A D C A S E          :").right(58, 71, "2")));
  // Datum 217 of a load case holds its mark. It is read after PRINT has returned, and case 1, with
  // the same load, shows that the mark went to the chosen case alone.
  std::int32_t lc = NONEPT(), mark = 0;
  GIPLCA(2, lc);
  GLCADT(lc, 217, mark);
  EXPECT_EQ(mark, 1);
  GIPLCA(1, lc);
  GLCADT(lc, 217, mark);
  EXPECT_EQ(mark, 0);
}

TEST_F(PrintCommandTest, SumWithPositiveAndNegativeValues) {
  small_model({"LOADS", "SUM", "YES", "ALL-LOADCASES", "END"});
  to_file();
  gravity_of(1);
  print();
  EXPECT_EQ(count_in("M.LIS", "SUM OF GIVEN FORCES"), 2);
  EXPECT_EQ(count_in("M.LIS", "POSITIVE :"), 8);
}

TEST_F(PrintCommandTest, EmptyElementSelectionAsksAgain) {
  // No element is numbered 77: nothing selected, PRINT asks again.
  small_model({"ELEMENT", "77", "END", "END"});
  // The empty window also shows that no table heading was written for the empty selection.
  EXPECT_TRUE(print().empty());
}

// Pages that do not reach the print file (a file-size limit stands in for
// a full disk) leave no print file behind; the PRINT after them, with room
// again, starts the file anew with its banner and gives its page the number
// the lost one had.
TEST_F(PrintCommandTest, PagesThatDidNotReachThePrintFileKeepTheirNumbers) {
  small_model({"STATUS", "NO", "END", "STATUS", "NO", "END"});
  to_file();
  // The body runs in a child process, so the ignored signal and the lowered limit cannot reach
  // other tests. With SIGXFSZ ignored, a write past 512 bytes fails with an error instead of
  // killing the process, and lowering only the soft limit lets it be raised again. Exit codes name
  // the failed check: 2 message missing, 3 file left behind, 4 wrong page numbers, 5 banner count
  // not one.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit room{};
        ::getrlimit(RLIMIT_FSIZE, &room);
        rlimit small = room;
        small.rlim_cur = 512;
        ::setrlimit(RLIMIT_FSIZE, &small);
        print();
        ::setrlimit(RLIMIT_FSIZE, &room);
        if (!said("THE PRINT FILE IS AS IT WAS BEFORE THIS PRINT COMMAND")) std::_Exit(2);
        if (std::filesystem::exists(path("M.LIS"))) std::_Exit(3);
        print();
        std::vector<std::string> pages;
        for (const std::string& line : list_file("M.LIS")) {
          // A page heading has both DATE: and PAGE: in one line; the number starts at the first
          // nonblank after the five characters of PAGE:.
          const std::size_t at = line.find("PAGE:");
          if (line.find("DATE:") != std::string::npos && at != std::string::npos)
            pages.push_back(line.substr(line.find_first_not_of(' ', at + 5)));
        }
        if (pages != std::vector<std::string>{"1"}) std::_Exit(4);
        std::_Exit(count_in("M.LIS", "Preprocessor for Frame Structures") == 1 ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PrintCommandTest, PrintFileThatCannotBeOpened) {
  small_model({"STATUS", "END"});
  to_file();
  // The prefix points into a folder that does not exist, which makes the opening fail.
  PUTC(ctl::kFilePrefix, "no-such-folder/");
  print();
  EXPECT_TRUE(said("ERROR WHEN OPENING PRINT      FILE"));
}

}  // namespace
}  // namespace blm
