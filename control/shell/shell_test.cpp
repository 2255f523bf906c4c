#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/shell/shell.h"
#include "control/vocab/test_support.h"
#include "platform/fio/fio.h"
#include "runtime/callif/callif.h"
#include "runtime/options/options.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// The option string as the program entry builds it, followed by the user's
// command line without a blank in between.
std::string option_string(const std::string& user) {
  return "/INTERFACE=PICK /STATUS=OLD /NAME=BELMOKAR" + user;
}

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_shell();
    reset_control_seam();
    ResetArgStore();
  }
  void TearDown() override {
    reset_shell();
    reset_control_seam();
    ResetArgStore();
  }
  // Starts the shell; the window text is whatever the test writes next.
  void start(const std::string& user, std::int32_t unattended = 0) {
    CaptureStdout();
    EXPECT_EQ(StartShell(77, "BELMOKAR", option_string(user), unattended), 0);
    GetCapturedStdout();
  }
};

std::string stdout_of(void (*write)(std::string_view), const std::vector<std::string>& lines) {
  CaptureStdout();
  for (const std::string& l : lines) write(l);
  fio::flush_all();
  return GetCapturedStdout();
}

TEST_F(Shell, UnattendedRunShowsItsMessagesButHasNoPrintWindow) {
  start("/INTERFACE=LINE /FORCED-EXIT");
  const ShellState& s = shell_state();
  ASSERT_TRUE(s.main.has_value());
  EXPECT_EQ(s.main->title, "BELMOKAR: System window");
  EXPECT_TRUE(s.main->minimised);
  EXPECT_EQ(s.main->x, 0);
  EXPECT_EQ(s.main->y, 0);
  EXPECT_EQ(s.main->width, 500);
  EXPECT_EQ(s.main->height, 100);
  EXPECT_TRUE(s.message.has_value());
  EXPECT_FALSE(s.print.has_value());

  // The terminal learns what the run does; the print file alone gets the
  // printouts.
  std::int32_t flag = -1;
  EXPECT_EQ(HaveMsgWin(flag), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(stdout_of(&WriteMsgWin, {"NODE 1 CREATED"}), "NODE 1 CREATED\n");
  EXPECT_EQ(stdout_of(&WritePrintWin, {"PAGE 1"}), "");
  EXPECT_EQ(AppendPrintWin("X"), 0);

  // The window handles are handed on through the argument store.
  std::int32_t status = -1;
  EXPECT_EQ(GetArgInt("HINST", status), 77);
  EXPECT_EQ(status, 0);
  GetArgInt("HWND", status);
  EXPECT_EQ(status, 0);
}

TEST_F(Shell, WhoDecidesUnattendedMode) {
  const struct {
    const char* user;
    std::int32_t flag;
    bool unattended;
  } cases[] = {
      {"/INTERFACE=LINE /FORCED-EXIT", 0, true},
      {"/INTERFACE=LINE", 0, false},
      {"/INTERFACE=LINE", 1, false},  // LINE without FORCED-EXIT is attended
      // The NO form switches it off, given alone or after it.
      {"/INTERFACE=LINE /NOFORCED-EXIT", 0, false},
      {"/INTERFACE=LINE /FORCED-EXIT /NOFORCED-EXIT", 0, false},
      {"/INTERFACE=LINE /NOFORCED-EXIT /FORCED-EXIT", 0, true},
      {"/FORCED-EXIT", 0, false},     // PICK: the caller's flag decides
      {"", 1, true},
      {"", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    reset_shell();
    ResetArgStore();
    start(c.user, c.flag);
    const ShellState& s = shell_state();
    EXPECT_EQ(s.unattended, c.unattended);
    EXPECT_EQ(s.main->minimised, c.unattended);
    EXPECT_TRUE(s.message.has_value());
    EXPECT_EQ(s.print.has_value(), !c.unattended);
  }
}

TEST_F(Shell, AttendedRunHasBothWindowsBelowTheDesktop) {
  ADDVRS(&testing_support::test_identification);
  start("/INTERFACE=LINE");
  const ShellState& s = shell_state();
  EXPECT_FALSE(s.main->minimised);
  EXPECT_EQ(s.main->y, 768);  // the bottom edge of the desktop
  EXPECT_EQ(s.main->width, 100);
  EXPECT_EQ(s.main->height, 500);
  ASSERT_TRUE(s.message.has_value());
  ASSERT_TRUE(s.print.has_value());
  EXPECT_EQ(s.message->title, "BELMOKAR  7.0-04    Message");
  EXPECT_EQ(s.print->title, "BELMOKAR  7.0-04    Print");
  EXPECT_EQ(s.message->rows, 8);
  EXPECT_EQ(s.print->rows, 24);
  EXPECT_EQ(s.message->limit, 30000);
  EXPECT_EQ(s.print->limit, 30000);
  EXPECT_TRUE(s.message->trimming);
  EXPECT_FALSE(s.print->trimming);
  std::int32_t flag = -1;
  EXPECT_EQ(HaveMsgWin(flag), 1);
  EXPECT_EQ(flag, 1);
}

TEST_F(Shell, TitleWithoutARegisteredVersionIsTheNameAndTwoBlanks) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fresh process, where no identification routine is registered.
  EXPECT_EXIT(
      {
        start("");
        std::fprintf(stderr, "[%s]\n", shell_state().message->title.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "\\[BELMOKAR      Message\\]");
}

TEST_F(Shell, ShellFillsTheControlSeam) {
  start("");
  std::int32_t flag = 0;
  EXPECT_EQ(control_seam().HaveMsgWin(flag), 1);
  EXPECT_EQ(stdout_of(control_seam().WriteMsgWin, {"FROM THE ROUTER"}), "FROM THE ROUTER\n");
  EXPECT_EQ(stdout_of(control_seam().WritePrintWin, {"FROM THE PRINT MODULE"}),
            "FROM THE PRINT MODULE\n");
  EXPECT_EQ(shell_state().message->text, "FROM THE ROUTER\r\n");
}

// Once the run has started, the standard output unit is the message log; the
// windows must still show on the terminal, and must not write into that log
// (the message router writes it itself).
TEST_F(Shell, WindowsWriteToTheTerminalNotToTheStandardOutputUnit) {
  start("");
  const std::string log =
      (std::filesystem::temp_directory_path() / ("shell_unit6_" + std::to_string(::getpid()))).string();
  fio::OpenSpec spec;
  spec.file = log;
  spec.status = "REPLACE";
  ASSERT_EQ(fio::open(fio::kStdOut, spec), fio::kOk);
  const std::string shown = stdout_of(&WriteMsgWin, {"NODE 1 CREATED"}) +
                            stdout_of(&WritePrintWin, {"PAGE 1"});
  ASSERT_EQ(fio::close(fio::kStdOut), fio::kOk);
  EXPECT_EQ(shown, "NODE 1 CREATED\nPAGE 1\n");
  EXPECT_EQ(std::filesystem::file_size(log), 0u);
  std::filesystem::remove(log);
}

// A terminal that can no longer be written (here a full device; a pipe
// without its reader fails the same way) does not end the run: it is told
// once on standard error, written no more, and the run's exit code is not 0.
TEST_F(Shell, FailedTerminalIsToldOnceAndWrittenNoMore) {
  start("/INTERFACE=LINE /FORCED-EXIT");
  reset_util_state();
  const int saved = ::dup(STDOUT_FILENO);
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0) << "no /dev/full";
  ::dup2(full, STDOUT_FILENO);
  ::close(full);
  CaptureStderr();
  WriteMsgWin("FIRST");
  WriteMsgWin("SECOND");
  const std::string err = GetCapturedStderr();
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  EXPECT_TRUE(shell_state().terminal_lost);
  EXPECT_TRUE(output_failed());
  // Three lines: what failed, the status text, what happens now.
  EXPECT_EQ(err.rfind("  ** STANDARD OUTPUT CANNOT BE WRITTEN\n     ", 0), 0u) << err;
  EXPECT_NE(err.find("NO SPACE LEFT ON DEVICE\n     THE RUN GOES ON; ITS MESSAGES ARE IN THE MESSAGE LOG ONLY\n"),
            std::string::npos)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  // The window still keeps what it was given.
  EXPECT_NE(shell_state().message->text.find("SECOND"), std::string::npos);
}

TEST_F(Shell, LinesLoseTrailingBlanksAndGetOneLineEnd) {
  start("");
  const std::vector<std::string> lines = {
      "NODE      1 CREATED" + std::string(61, ' '), std::string(80, ' '),
      std::string("TAB\t \0\0", 7), "X", "A\r\nB"};
  EXPECT_EQ(stdout_of(&WriteMsgWin, lines), "NODE      1 CREATED\n\nTAB\nX\nA\nB\n");
  EXPECT_EQ(shell_state().message->text, "NODE      1 CREATED\r\n\r\nTAB\r\nX\r\nA\r\nB\r\n");
}

TEST(TextWindowKit, LineFeedsGetACarriageReturnOnce) {
  EXPECT_EQ(ToCrLf("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(ToCrLf("\n\n"), "\r\n\r\n");
  EXPECT_EQ(ToCrLf("\r\n"), "\r\n");
  EXPECT_EQ(ToCrLf("no end"), "no end");
  EXPECT_EQ(ToCrLf(""), "");
}

// Line K as written: 98 characters, so 100 with its line end.
std::string numbered_line(int k) {
  std::string s = "LINE " + std::to_string(k) + " ";
  s.resize(98, '.');
  return s;
}

TEST_F(Shell, MessageWindowKeepsTheLatestHalfWhenFull) {
  start("");
  std::vector<std::string> lines;
  for (int k = 1; k <= 400; ++k) lines.push_back(numbered_line(k));
  const std::string out = stdout_of(&WriteMsgWin, lines);
  EXPECT_EQ(out.size(), 400u * 99u);  // the terminal gets every line

  // 300 lines fill the 30,000 characters; line 301 cuts up to the first
  // line end at or after 15,000 (the end of line 151); the window then
  // holds 150 lines and grows to 249 lines by line 400.
  const std::string& kept = shell_state().message->text;
  EXPECT_EQ(kept.size(), 249u * 100u);
  EXPECT_EQ(kept.substr(0, 100), numbered_line(152) + "\r\n");
  EXPECT_EQ(kept.substr(kept.size() - 100), numbered_line(400) + "\r\n");
}

TEST_F(Shell, FirstCutEndsAtALineEnd) {
  TextWindow w;
  w.limit = 100;
  AppendEditText(w, std::string(9, 'a') + "\n" + std::string(39, 'b') + "\n" + std::string(19, 'c') + "\n", 100);
  ASSERT_EQ(w.text.size(), 73u);
  // 73 + 29 > 100: the cut runs to the first line feed at or after 36,
  // the end of the second line.
  AppendEditText(w, std::string(27, 'd') + "\n", 100);
  EXPECT_EQ(w.text, std::string(19, 'c') + "\r\n" + std::string(27, 'd') + "\r\n");
  // A text as long as the limit replaces everything.
  AppendEditText(w, std::string(99, 'e') + "\n", 100);
  EXPECT_EQ(w.text.size(), 100u);
  EXPECT_EQ(w.text.substr(0, 3), "eee");
}

TEST_F(Shell, PrintWindowRemovesNothingAndStopsAtItsLimit) {
  start("");
  shell_state().command_terminated = [] { return 0; };
  std::vector<std::string> lines;
  for (int k = 1; k <= 400; ++k) lines.push_back(numbered_line(k));
  const std::string out = stdout_of(&WritePrintWin, lines);
  EXPECT_EQ(out.size(), 400u * 99u);
  const std::string& kept = shell_state().print->text;
  EXPECT_EQ(kept.size(), 30000u);
  EXPECT_EQ(kept.substr(0, 100), numbered_line(1) + "\r\n");
  EXPECT_EQ(kept.substr(kept.size() - 100), numbered_line(300) + "\r\n");
}

// A scripted abort test: the values it answers in turn.
std::vector<std::int32_t> g_terminated;
std::size_t g_next = 0;
std::int32_t scripted_terminated() { return g_terminated.at(g_next++); }

TEST_F(Shell, StopDropsOnlyTheRestOfTheCurrentPrintout) {
  start("");
  g_terminated = {0, 0, 1, 1, 0, 0};
  g_next = 0;
  shell_state().command_terminated = &scripted_terminated;
  std::vector<std::int32_t> results;
  CaptureStdout();
  for (const char* line : {"P1 L1", "P1 L2", "P1 L3", "P1 L4", "P2 L1", "P2 L2"})
    results.push_back(AppendPrintWin(line));
  fio::flush_all();
  EXPECT_EQ(GetCapturedStdout(), "P1 L1\nP1 L2\nP2 L1\nP2 L2\n");
  EXPECT_EQ(results, (std::vector<std::int32_t>{1, 1, 2, 2, 1, 1}));
  EXPECT_EQ(shell_state().print->text, "P1 L1\r\nP1 L2\r\nP2 L1\r\nP2 L2\r\n");
}

TEST_F(Shell, StopFollowsTheAbortTestOfTheCommandInput) {
  start("");
  CaptureStdout();
  VOKINI(10, 10000000, 5, 6);
  WritePrintWin("BEFORE");
  TRMSET();  // the current command is terminated
  WritePrintWin("DROPPED");
  EXPECT_TRUE(shell_state().print_stopped);
  VOKINI(10, 10000000, 5, 6);  // a fresh command state
  WritePrintWin("AFTER");
  fio::flush_all();
  EXPECT_EQ(GetCapturedStdout(), "BEFORE\nAFTER\n");
  EXPECT_FALSE(shell_state().print_stopped);
}

TEST_F(Shell, ResetPrintWinTurnsTrimmingOn) {
  start("");
  shell_state().print_stopped = true;
  ResetPrintWin();
  EXPECT_FALSE(shell_state().print_stopped);
  EXPECT_TRUE(shell_state().print->trimming);
}

TEST_F(Shell, MessageBoxesGoToStandardErrorWithTheirCaption) {
  start("/INTERFACE=LINE /FORCED-EXIT");  // unattended: never waits
  const struct {
    std::int32_t kind;
    const char* shown;
  } cases[] = {
      {100, "Information: SAVED\n"},
      {101, "Warning: SAVED\n"},
      {102, "Error: SAVED\n"},
      {110, "Help: SAVED\n"},
      {105, "SAVED\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CaptureStderr();
    ShowMsgBox(c.kind, std::string_view("SAVED   \0 ", 10));
    EXPECT_EQ(GetCapturedStderr(), c.shown);
  }
}

TEST_F(Shell, MessageBoxWithoutATerminalTakesOkAtOnce) {
  if (::isatty(STDIN_FILENO)) GTEST_SKIP() << "standard input is a terminal";
  start("");
  CaptureStderr();
  ShowMsgBox(102, "MODEL FILE NOT SAVED");
  EXPECT_EQ(GetCapturedStderr(), "Error: MODEL FILE NOT SAVED\n");
}

}  // namespace
}  // namespace blm
