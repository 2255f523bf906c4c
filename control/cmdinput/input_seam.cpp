// Default hooks of the command-input library into the picture module and
// the abort hot key.
//
// The abort hot key is Ctrl+C: the signal handler only sets a flag; the
// abort test (TRMNAT) takes the flag through CheckAbortCommand and, when a
// terminal is attached, asks for confirmation. Without a terminal nobody
// can be asked, and the pending abort counts as confirmed.
#include "control/cmdinput/input_seam.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>

#include "platform/fio/fio.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

volatile std::sig_atomic_t abort_pending = 0;

extern "C" void on_interrupt(int) {
  abort_pending = 1;
  raise_abort_attention();
}

bool key_pressed() { return abort_pending != 0; }

void no_picture_loop(std::int32_t, std::string&, std::int32_t, std::int32_t& mode) { mode = 0; }
void no_unit(std::int32_t) {}
void no_prompt(std::string_view, std::string_view, std::string_view) {}
void no_list(std::int32_t, std::span<const std::string>, std::int32_t, std::string_view,
             std::int32_t, std::int32_t, std::int32_t) {}
void no_value(std::int32_t, std::string_view, std::int32_t, std::string_view) {}
void no_menu_begin(std::int32_t, std::string_view, std::int32_t, std::int32_t, std::int32_t) {}
void no_position(std::int32_t) {}
void no_entry(std::string_view, std::int32_t) {}
void no_extra(std::string_view) {}
void nothing() {}
void no_window(std::int32_t) {}
void interaction_off(std::int32_t& on) { on = 0; }
bool no_termination() { return false; }
std::uint64_t no_model_changes() { return 0; }

InputSeam defaults() {
  InputSeam seam;
  seam.PICLOP = no_picture_loop;
  seam.PMNUNI = no_unit;
  seam.PMNPRM = no_prompt;
  seam.PMNLST = no_list;
  seam.PMNVAL = no_value;
  seam.PMNALB = no_menu_begin;
  seam.PMNALD = no_position;
  seam.PMNALT = no_entry;
  seam.PMNXAD = no_extra;
  seam.PMNXCL = nothing;
  seam.PMNRST = nothing;
  seam.WINSIZ = no_window;
  seam.IPCKON = interaction_off;
  seam.CheckAbortCommand = ctrl_c_abort_check;
  seam.AbortAfterAttention = true;
  seam.ItemEnded = nothing;
  seam.SelectionStarts = nothing;
  seam.TerminationPending = no_termination;
  seam.ModelChanges = no_model_changes;
  return seam;
}

InputSeam& seam_in_force() {
  static InputSeam seam = defaults();
  return seam;
}

bool key_or_request() { return abort_pending != 0 || seam_in_force().TerminationPending(); }

template <class F>
void take(F& target, F source) {
  if (source != nullptr) target = source;
}

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The longest answer line taken in; a longer one is no answer.
constexpr std::size_t kLongestAnswer = 512;

// One answer line from the terminal: through the run time's standard input
// unit while it is in its own connection (so nothing it has buffered is
// skipped), else straight from the terminal. INTERRUPTED: Ctrl+C was
// typed at the question, which answers it (the abort asked for twice).
std::string terminal_answer(bool& interrupted) {
  bool opened = false;
  std::string name;
  std::string answer;
  interrupted = false;
  if (fio::inquire_unit(fio::kStdIn, opened, name) == fio::kOk && name.empty()) {
    const std::int32_t status = read_terminal_line(fio::kStdIn, answer, kLongestAnswer);
    interrupted = status == fio::kInterrupted;
    if (status != fio::kOk) answer.clear();
    return answer;
  }
  return fio::read_console_line(kLongestAnswer);
}

bool confirmed_at_terminal() {
  if (::isatty(STDIN_FILENO) == 0) return true;
  fio::flush_unheld();
  std::fflush(stdout);
  write_all(STDOUT_FILENO, " Enter YES to abort command, NO to continue ");
  bool interrupted = false;
  const std::string answer = terminal_answer(interrupted);
  if (interrupted) {
    abort_pending = 0;
    write_all(STDOUT_FILENO, "\n");
    return true;
  }
  const std::size_t first = answer.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::string_view word = std::string_view(answer).substr(first);
  const std::string_view yes = "YES";
  std::size_t n = 0;
  while (n < word.size() && n < yes.size() &&
         std::toupper(static_cast<unsigned char>(word[n])) == yes[n])
    ++n;
  // Y, YE or YES, in either case, and nothing else on the line.
  return n > 0 && word.substr(n).find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

const InputSeam& input_seam() { return seam_in_force(); }

void install_input_seam(const InputSeam& hooks) {
  InputSeam& seam = seam_in_force();
  take(seam.PICLOP, hooks.PICLOP);
  take(seam.PMNUNI, hooks.PMNUNI);
  take(seam.PMNPRM, hooks.PMNPRM);
  take(seam.PMNLST, hooks.PMNLST);
  take(seam.PMNVAL, hooks.PMNVAL);
  take(seam.PMNALB, hooks.PMNALB);
  take(seam.PMNALD, hooks.PMNALD);
  take(seam.PMNALT, hooks.PMNALT);
  take(seam.PMNXAD, hooks.PMNXAD);
  take(seam.PMNXCL, hooks.PMNXCL);
  take(seam.PMNRST, hooks.PMNRST);
  take(seam.WINSIZ, hooks.WINSIZ);
  take(seam.IPCKON, hooks.IPCKON);
  if (hooks.CheckAbortCommand != nullptr) seam.AbortAfterAttention = hooks.AbortAfterAttention;
  take(seam.CheckAbortCommand, hooks.CheckAbortCommand);
  take(seam.ItemEnded, hooks.ItemEnded);
  take(seam.SelectionStarts, hooks.SelectionStarts);
  take(seam.TerminationPending, hooks.TerminationPending);
  take(seam.ModelChanges, hooks.ModelChanges);
}

void reset_input_seam() { seam_in_force() = defaults(); }

void install_abort_key_handler() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  // A read waiting at the terminal goes on; the abort test finds the flag
  // after the read.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  abort_pending = 0;
}

std::int32_t read_terminal_line(std::int32_t unit, std::string& line, std::size_t limit) {
  const fio::InterruptibleReads by_the_key(SIGINT, key_pressed);
  return fio::read_record(unit, line, limit, fio::LongRecord::PassOver);
}

std::int32_t read_waiting_line(std::int32_t unit, std::string& line, std::size_t limit) {
  // A request to end the run is held back with the key: one that came just
  // before the wait must end it as surely as one that comes during it.
  const fio::InterruptibleReads by_key_or_request({SIGINT, SIGTERM, SIGHUP}, key_or_request);
  return fio::read_record(unit, line, limit);
}

void forget_abort_key() { abort_pending = 0; }

void ctrl_c_abort_check(std::int32_t& code) {
  code = 0;
  if (abort_pending == 0) return;
  abort_pending = 0;
  if (confirmed_at_terminal()) code = 1;
}

}  // namespace blm
