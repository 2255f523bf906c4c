// Windup and the termination signals.
//
// States of the windup-in-progress flag (utility library):
//   clear --WINDUP, first entry (SETWIP)--> set
//   set   --WINDUP, repeated entry--> process ends with code 1
// The flag is cleared only by REGVER at start-up, so at most one save by
// windup happens per run.
//
// Termination requests: the signal handler stores the signal number and
// points standard input at the null device, so that a read that is waiting
// at the terminal returns (the record run time repeats an interrupted read,
// and that repeat now sees the end of input; what it had got of a line by
// then is not used, see TerminationPending). Nothing else happens in the
// handler, except that the waits of the window layer are stopped, which ends
// a wait for input in a window the same way. The abort test then abandons
// the running command, the next read reports the end of input (also when
// the request came while the picture window was waiting for it), and the
// main program takes the windup road (terminate_on_request) at a point where
// no command is half done. A request that comes once that road is passed
// (as the run winds up after EXIT, its model saved) changes only how the run
// ends: its exit code, settled once at the end of the process, is then 1,
// and the request is told.
#include "control/main/windup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile.h"
#include "control/main/program_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "platform/gui/gui.h"
#include "runtime/messages/messages.h"
#include "runtime/util/startstop.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

volatile std::sig_atomic_t g_signal = 0;
int g_null_input = -1;
// The request has been told (by its road, or late as the run ends).
bool g_told = false;

// SIGPIPE is caught rather than ignored, so that the commands the program
// starts get the default again; the write to the closed pipe fails with
// EPIPE and its writer says so.
extern "C" void on_broken_pipe(int) {}

extern "C" void on_termination(int signal_number) {
  if (g_signal == 0) g_signal = signal_number;
  raise_abort_attention();
  if (g_null_input >= 0) ::dup2(g_null_input, STDIN_FILENO);
  gui::stop_waits();
}

// The hooks of the command input that were in force before ours.
void (*g_piclop)(std::int32_t, std::string&, std::int32_t, std::int32_t&) = nullptr;
void (*g_abort_check)(std::int32_t&) = nullptr;

// A pending request ends interactive input at the next read; one that came
// while the window was waiting ends it too, whatever was answered there. A
// command-input file is not the terminal: its lines are not cut short here
// (that would read as a file ended inside a command); the abort test after
// the line read stops it.
void piclop_with_request(std::int32_t unit, std::string& line, std::int32_t length, std::int32_t& mode) {
  const bool terminal = unit == int_item(ctl::kTerminalInputUnit);
  if (g_signal != 0 && terminal) {
    mode = -1;
    return;
  }
  g_piclop(unit, line, length, mode);
  if (g_signal != 0 && terminal) mode = -1;
}

bool request_pending() { return g_signal != 0; }

// A pending request abandons the running command at its abort test.
void abort_check_with_request(std::int32_t& code) {
  if (g_signal != 0) {
    code = kTerminationAbort;
    return;
  }
  g_abort_check(code);
}

void write_line(std::int32_t unit, std::string_view text) { fio::write_record(unit, text); }

// The request, said on the terminal, standard error and the message log.
void tell_request() {
  const std::int32_t signal_number = g_signal;
  g_told = true;
  MSGPUT(signal_number == SIGHUP ? "TERMINAL CLOSED (SIGNAL $$$): PROGRAM TERMINATED"
                                 : "TERMINATION REQUESTED (SIGNAL $$$): PROGRAM TERMINATED");
  MSGINT(signal_number);
  MSGUSE(1);
}

// The request signals, whose handler marks a termination request.
sigset_t request_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// WINDUP; COUNTED: the windup is counted in the model file, which then
// reports an abnormal closing at its next opening. The road of a
// termination request saves a model that no command left half done, as
// EXIT does.
void wind_up(bool counted) {
  std::int32_t in = 0;
  std::int32_t out = 0;
  STDUNT(2, in, out);
  std::int32_t wip = 0;
  GETWIP(wip);
  if (wip == 0) {
    SETWIP();
    // A damaged or failing model file is not written again: it stays as it
    // was at its last save point (also when its opening found it so).
    if (model_file_failed()) {
      const std::string file = model_file_path();
      abandon_model_file();
      write_line(out, " ----- MODEL FILE NOT SAVED: IT IS AS AT ITS LAST SAVE POINT");
      if (!file.empty()) write_line(out, "       FILE: " + file);
      return;
    }
    // Before a model file is open there is nothing to save or report.
    if (!model_file_open()) return;
    if (!counted) {
      close_model_as_at_exit();
    } else {
      std::int32_t count = 0;
      std::int32_t status = 0;
      float unused = 0.0f;
      GDBVDT(count, 2, unused, 0, status);
      if (status == 0) PDBVDT(count + 1, 2, 0.0f, 0, status);
      if (status != 0) {
        MSGPUT("WINDUP NOT COUNTED IN THE MODEL FILE, STATUS: $$$$$$$$$$");
        MSGINT(status);
        MSGUSE(1);
      }
      // The files are saved and closed all the same.
      SAVCTL();
    }
    write_line(out, last_save_status() == 0 ? " ----- FILES SAVED BY \"BELMOKAR:WINDUP\""
                                            : " ***** ERROR WHEN SAVING FILES");
    return;
  }
  write_line(out, " ***** ERROR WHEN SAVING FILES");
  write_line(out, "       PROGRAM TERMINATED BY \"BELMOKAR:WINDUP\"");
  WALK();
  PRGSTP("BELMOKAR");
  ENDRUN(1);
}

}  // namespace

void WINDUP() { wind_up(true); }

void install_termination_handlers() {
  if (g_null_input < 0) g_null_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = on_termination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a waiting read is interrupted
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
  struct sigaction pipe_action {};
  pipe_action.sa_handler = on_broken_pipe;
  sigemptyset(&pipe_action.sa_mask);
  pipe_action.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &pipe_action, nullptr);

  const InputSeam& in_force = input_seam();
  if (in_force.PICLOP == piclop_with_request) return;  // already wrapped
  g_piclop = in_force.PICLOP;
  g_abort_check = in_force.CheckAbortCommand;
  InputSeam hooks;
  hooks.PICLOP = piclop_with_request;
  hooks.CheckAbortCommand = abort_check_with_request;
  hooks.AbortAfterAttention = in_force.AbortAfterAttention;
  hooks.TerminationPending = request_pending;
  install_input_seam(hooks);
}

std::int32_t termination_requested() { return g_signal; }

void terminate_on_request() {
  // Input from a file that no abort test has stopped yet (the request came
  // between two commands, or while the input was opened) stops here, so
  // that its report is never missing.
  stop_command_file("THE RUN IS BEING TERMINATED");
  tell_request();
  wind_up(false);
  program_seam().RELDEV(0);
  PRGSTP("BELMOKAR");
  ENDRUN(1);
}

std::int32_t exit_code_after_request(std::int32_t code) {
  if (g_signal == 0) return code;
  if (!g_told) tell_request();
  return 1;
}

std::int32_t settle_exit_code(std::int32_t code) {
  // From here on a request finds a run that has ended: it is held, and
  // dies with the process.
  const sigset_t held = request_signals();
  ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
  // One that came in the moment before is pending, its handler not run.
  sigset_t pending;
  sigemptyset(&pending);
  if (g_signal == 0 && ::sigpending(&pending) == 0) {
    if (sigismember(&pending, SIGTERM) == 1)
      g_signal = SIGTERM;
    else if (sigismember(&pending, SIGHUP) == 1)
      g_signal = SIGHUP;
  }
  // The message log is closed by now, and its unit would write on the
  // terminal a second time what the message window writes there.
  const std::int32_t log_unit = set_message_log_unit(0);
  code = exit_code_after_request(code);
  set_message_log_unit(log_unit);
  return code;
}

void clear_termination_request() {
  g_told = false;
  g_signal = 0;
  gui::resume_waits();
}

void request_termination(std::int32_t signal_number) {
  g_signal = signal_number;
  raise_abort_attention();
  gui::stop_waits();
}

}  // namespace blm
