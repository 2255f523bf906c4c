// The windup's repeated entry, a fault while the windup saves, and the
// termination road of SIGTERM and SIGHUP.
#include "control/main/windup.h"

#include <signal.h>
#include <unistd.h>

#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/main/program_test_support.h"
#include "runtime/util/seam.h"

namespace blm {
namespace {

using program_test::has_line;
using program_test::output_to_stderr;
using program_test::ProgramTest;

bool& fault_armed() {
  static bool armed = false;
  return armed;
}

// The current device is asked while the control values are saved: a system
// error there is a fault during the save.
std::int32_t faulty_device() {
  if (fault_armed()) MSGSYS("FAULTY");
  return 0;
}

class WindupTest : public ProgramTest {
 protected:
  void install_hooks() override {
    fault_armed() = false;
    ProgramSeam hooks;
    hooks.IGDEV = faulty_device;
    install_program_seam(hooks);
  }
};

TEST_F(WindupTest, RepeatedEntryReportsTheFailedSaveAndEndsWithCodeOne) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_EXIT(
      {
        output_to_stderr();
        SETWIP();
        WINDUP();
      },
      ::testing::ExitedWithCode(1),
      " \\*\\*\\*\\*\\* ERROR WHEN SAVING FILES\n"
      "       PROGRAM TERMINATED BY \"BELMOKAR:WINDUP\"");
}

TEST_F(WindupTest, SystemErrorDuringTheWindupSaveEndsWithCodeOne) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_EXIT(
      {
        output_to_stderr();
        fault_armed() = true;
        MSGSYS("FIRST");
      },
      ::testing::ExitedWithCode(1),
      "SYSTEM ERROR IN ROUTINE: FIRST[^\n]*\n(.*\n)*.*SYSTEM ERROR IN ROUTINE: FAULTY(.*\n)* "
      "\\*\\*\\*\\*\\* ERROR WHEN SAVING FILES");
}

TEST_F(WindupTest, SystemErrorDuringWorkSavesTheModelOnce) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_EXIT(
      {
        output_to_stderr();
        MSGSYS("FIRST");
      },
      ::testing::ExitedWithCode(1), " ----- FILES SAVED BY \"BELMOKAR:WINDUP\"");
  // What the dead run saved is on disk; this process's buffers are stale.
  die();
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "NOT SAVED AT ALL  =      0"));
  EXPECT_TRUE(has_line(lines, "SAVED WITH WINDUP =      1"));
}

TEST_F(WindupTest, TerminationRequestEndsReadsAndAbandonsTheCommand) {
  start("/STATUS=NEW /NAME=M");
  install_termination_handlers();
  // Wrapped, the abort test still finds something only after a signal, so
  // a long loop need not ask it at every step.
  EXPECT_TRUE(input_seam().AbortAfterAttention);
  EXPECT_FALSE(abort_test_due());
  std::int32_t code = 0;
  input_seam().CheckAbortCommand(code);
  EXPECT_EQ(code, 0);
  request_termination(SIGTERM);
  EXPECT_EQ(termination_requested(), SIGTERM);
  input_seam().CheckAbortCommand(code);
  // Told apart from the abort key, whose message would be a wrong reason.
  EXPECT_EQ(code, kTerminationAbort);
  std::string line(80, ' ');
  std::int32_t mode = 0;
  input_seam().PICLOP(fio::kStdIn, line, 80, mode);
  EXPECT_EQ(mode, -1);
  // A command-input file does not end at the request: read as if it had,
  // it would be reported as a file that ended inside a command.
  mode = 7;
  input_seam().PICLOP(fio::kStdIn + 20, line, 80, mode);
  EXPECT_EQ(mode, 0);
  clear_termination_request();
}

TEST_F(WindupTest, TerminationRoadSavesAsAtExitAndEndsWithCodeOne) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_EXIT(
      {
        output_to_stderr();
        request_termination(SIGTERM);
        terminate_on_request();
      },
      ::testing::ExitedWithCode(1),
      "TERMINATION REQUESTED \\(SIGNAL  15\\): PROGRAM TERMINATED(.*\n)* ----- FILES SAVED BY "
      "\"BELMOKAR:WINDUP\"");
  die();
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_FALSE(has_line(out_lines(), "ABNORMALLY CLOSED"));
}

TEST_F(WindupTest, SignalOnlyMarksTheRequestAndEndsAWaitingRead) {
  start("/STATUS=NEW /NAME=M");
  install_termination_handlers();
  EXPECT_EXIT(
      {
        // Standard input is a pipe that stays open: a read would wait.
        int fds[2];
        if (::pipe(fds) != 0) std::_Exit(3);
        ::dup2(fds[0], STDIN_FILENO);
        fio::close(fio::kStdIn);
        ::raise(SIGHUP);
        if (termination_requested() != SIGHUP) std::_Exit(4);
        char c = 0;
        std::_Exit(::read(STDIN_FILENO, &c, 1) == 0 ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
}

// How many lines of LINES hold TEXT.
std::size_t count_lines(const std::vector<std::string>& lines, std::string_view text) {
  std::size_t n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// The code a run ends with when a request came late in its windup (the
// model saved, no road of the request taken): 1 whatever it would have
// been, the request told once however often the code is asked for; without
// a request the code stays and nothing is told.
TEST_F(WindupTest, ALateRequestMakesTheExitCodeOneAndIsToldOnce) {
  struct Case {
    std::int32_t code;
    int signal;
    std::int32_t expected;
    std::string_view told;
  };
  const Case cases[] = {
      {0, 0, 0, ""},
      {2, 0, 2, ""},
      {0, SIGTERM, 1, "TERMINATION REQUESTED (SIGNAL  15): PROGRAM TERMINATED"},
      {2, SIGHUP, 1, "TERMINAL CLOSED (SIGNAL   1): PROGRAM TERMINATED"},
      {1, SIGTERM, 1, "TERMINATION REQUESTED (SIGNAL  15): PROGRAM TERMINATED"},
  };
  start("/STATUS=NEW /NAME=M");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << ", signal " << c.signal);
    clear_termination_request();
    if (c.signal != 0) request_termination(c.signal);
    const std::size_t before = count_lines(out_lines(), "PROGRAM TERMINATED");
    EXPECT_EQ(exit_code_after_request(c.code), c.expected);
    EXPECT_EQ(exit_code_after_request(c.code), c.expected);
    const std::vector<std::string> lines = out_lines();
    EXPECT_EQ(count_lines(lines, "PROGRAM TERMINATED"), before + (c.told.empty() ? 0 : 1));
    if (!c.told.empty()) {
      EXPECT_TRUE(has_line(lines, c.told));
    }
  }
  clear_termination_request();
}

// The request's own road has told it: the end of the process does not
// tell it again.
TEST_F(WindupTest, TheEndOfTheProcessDoesNotTellTheRoadsRequestAgain) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_EXIT(
      {
        output_to_stderr();
        ControlSeam hooks;
        hooks.ExitCode = settle_exit_code;
        install_control_seam(hooks);
        request_termination(SIGTERM);
        terminate_on_request();
      },
      ::testing::ExitedWithCode(1),
      ::testing::AllOf(::testing::HasSubstr("TERMINATION REQUESTED (SIGNAL  15)"),
                       ::testing::Not(::testing::ContainsRegex(
                           "TERMINATION REQUESTED(.*\n)*.*TERMINATION REQUESTED"))));
}

// As the process ends the code is settled once: a request held back by the
// moment before counts (its handler has not run yet); one that comes after
// is held and changes nothing. The process ends through ENDRUN.
TEST_F(WindupTest, TheExitCodeIsSettledOnceAsTheProcessEnds) {
  start("/STATUS=NEW /NAME=M");
  install_termination_handlers();
  // Standard output stays apart from standard error, which the request
  // reaches.
  const auto settled = [] {
    ControlSeam hooks;
    hooks.ExitCode = settle_exit_code;
    install_control_seam(hooks);
  };
  const std::pair<int, const char*> held_requests[] = {
      {SIGHUP, "TERMINAL CLOSED \\(SIGNAL   1\\): PROGRAM TERMINATED"},
      {SIGTERM, "TERMINATION REQUESTED \\(SIGNAL  15\\): PROGRAM TERMINATED"},
  };
  for (const auto& [signal, told] : held_requests) {
    EXPECT_EXIT(
        {
          settled();
          sigset_t held;
          sigemptyset(&held);
          sigaddset(&held, signal);
          ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
          ::raise(signal);
          ENDRUN(0);
        },
        ::testing::ExitedWithCode(1), told);
  }
  EXPECT_EXIT(
      {
        settled();
        if (settle_exit_code(2) != 2) std::_Exit(5);
        ::raise(SIGTERM);
        std::_Exit(termination_requested() == 0 ? 0 : 6);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace blm
