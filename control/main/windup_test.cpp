// The windup's repeated entry, a fault while the windup saves, and the
// termination road of SIGTERM and SIGHUP.
#include "control/main/windup.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/main/program_test_support.h"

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

}  // namespace
}  // namespace blm
