// Headless window shell. The windows are records that keep their text the
// way the window kit's edit controls would (lines ended by CR LF, trimmed by
// halves, capped at the control's limit) and echo every line they take to
// the terminal.
//
// Print-window Stop: while the abort test reports the current command
// terminated (the user pressed the abort key during the printout), lines for
// the print window are dropped. Once a new command runs the abort test
// reports 0 again and the print window takes text again, so a Stop never
// outlives its printout.
#include "control/shell/shell.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "control/cmdinput/cmdinput.h"
#include "platform/fio/fio.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/text/text.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {
namespace {

constexpr std::int32_t kTextLimit = 30000;
constexpr std::intptr_t kMainWindowHandle = 1;

// Desktop rectangle: a terminal has none, so the fallback applies.
struct Rect {
  std::int32_t left, top, right, bottom;
};
constexpr Rect kDesktop = {0, 0, 1024, 768};

ShellState& state() {
  static ShellState s;
  return s;
}

std::int32_t default_terminated() { return TRMNAT(); }

// TEXT without its trailing white space and NULs.
std::string_view trimmed_line(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == '\0' || std::isspace(static_cast<unsigned char>(text[n - 1]))))
    --n;
  return text.substr(0, n);
}

// Standard output can no longer be written (a pipe whose reader has gone,
// a full disk): the run goes on, since the model and its logs are still
// whole, but the terminal is written no more. The message log and standard
// error say so once, and the run ends with a non-zero exit code.
void terminal_lost(std::int32_t status) {
  ShellState& s = state();
  s.terminal_lost = true;
  note_output_failure();
  std::string text(72, ' ');
  IOSTXT(status, text);
  const std::string lines[] = {"  ** STANDARD OUTPUT CANNOT BE WRITTEN",
                               "     " + text.substr(0, static_cast<std::size_t>(std::max(LENTRM(text), 1))),
                               "     THE RUN GOES ON; ITS MESSAGES ARE IN THE MESSAGE LOG ONLY"};
  for (const std::string& line : lines) {
    MSGWLG(line);
    copy_to_standard_error(line);
  }
}

// One line to the terminal. Not through the standard output unit: once the
// run has started that unit is the message log, which the message router
// writes itself. The logs (held units) keep their buffers.
void to_terminal(std::string_view line) {
  if (state().terminal_lost) return;
  fio::flush_unheld();
  // Printed model data may hold what a file brought in: no control
  // character of it reaches the terminal as it is.
  const std::int32_t status = fio::write_console(VisibleText(line), true);
  if (status != fio::kOk) terminal_lost(status);
}

// Every line of TEXT (ended by a line feed, an optional CR before it) to
// the terminal.
void echo_lines(std::string_view text) {
  while (!text.empty()) {
    std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    to_terminal(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }
}

std::string with_line_end(std::string_view line) {
  std::string text(line);
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

void append_text_win(TextWindow& w, std::string_view text) {
  const std::int32_t limit = (w.trimming && !w.no_trim) ? w.limit : 0;
  w.shown = true;
  AppendEditText(w, text, limit);
  echo_lines(text);
}

TextWindow new_text_win(std::string_view name, std::string_view title_base,
                        std::string_view suffix, std::int32_t rows, bool trimming) {
  TextWindow w;
  w.name = name;
  w.title = std::string(title_base) + std::string(suffix);
  w.rows = rows;
  w.columns = 80;
  w.limit = kTextLimit;
  w.trimming = trimming;
  return w;
}

void open_msg_win(std::string_view base) {
  ShellState& s = state();
  if (s.message) {
    s.message->title = std::string(base) + "    Message";
    return;
  }
  if (!s.main) return;
  s.message = new_text_win("Message", base, "    Message", 8, true);
}

void open_print_win(std::string_view base) {
  ShellState& s = state();
  if (s.print) {
    s.print->title = std::string(base) + "    Print";
    return;
  }
  if (!s.main) return;
  s.print = new_text_win("Print", base, "    Print", 24, false);
}

void create_main_window(std::string_view program, bool minimised) {
  MainWindow m;
  m.title = std::string(program) + ": System window";
  if (minimised) {
    m = {m.title, 0, 0, 500, 100, true};
  } else {
    // Just below the visible desktop: it anchors the program, shows nothing.
    m = {m.title, 0, kDesktop.bottom, 100, 500, false};
  }
  state().main = m;
}

struct BoxKind {
  std::int32_t kind;
  const char* caption;
};
constexpr BoxKind kBoxKinds[] = {
    {100, "Information"}, {101, "Warning"}, {102, "Error"}, {110, "Help"}};

const char* box_caption(std::int32_t kind) {
  for (const BoxKind& b : kBoxKinds)
    if (b.kind == kind) return b.caption;
  return "";
}

}  // namespace

ShellState& shell_state() { return state(); }

void reset_shell() {
  state() = ShellState{};
  state().command_terminated = &default_terminated;
}

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 40);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

void AppendEditText(TextWindow& w, std::string_view text, std::int32_t limit) {
  const std::string add = ToCrLf(text);
  const std::size_t old_len = w.text.size();
  const std::size_t new_len = add.size();
  const auto lim = static_cast<std::size_t>(limit > 0 ? limit : 0);
  if (old_len == 0 || (lim > 0 && new_len >= lim)) {
    w.text = add;
  } else {
    if (lim > 0 && old_len + new_len > lim) {
      // Drop the older half, ending at a line end.
      const std::size_t lf = w.text.find('\n', old_len / 2);
      w.text.erase(0, lf == std::string::npos ? old_len : lf + 1);
    }
    w.text += add;
  }
  // The window itself holds no more than its limit.
  if (w.text.size() > static_cast<std::size_t>(w.limit)) w.text.resize(static_cast<std::size_t>(w.limit));
}

std::int32_t AppendMsgWin(std::string_view line) {
  ShellState& s = state();
  if (!s.message) return 0;
  append_text_win(*s.message, with_line_end(line));
  return 1;
}

std::int32_t AppendPrintWin(std::string_view line) {
  ShellState& s = state();
  if (!s.print) return 0;
  // Stop: the abort key pressed while this printout runs.
  s.print_stopped = s.command_terminated != nullptr && s.command_terminated() == 1;
  if (s.print_stopped) return 2;
  append_text_win(*s.print, with_line_end(line));
  return 1;
}

void ResetPrintWin() {
  ShellState& s = state();
  if (s.print) s.print->trimming = true;
  s.print_stopped = false;
}

void WriteMsgWin(std::string_view text) {
  AppendMsgWin(std::string(trimmed_line(text)) + "\r\n");
}

void WritePrintWin(std::string_view text) {
  AppendPrintWin(std::string(trimmed_line(text)) + "\r\n");
}

std::int32_t HaveMsgWin(std::int32_t& flag) {
  flag = state().message ? 1 : 0;
  return flag;
}

std::int32_t HavePrintWin(std::int32_t& flag) {
  flag = state().print ? 1 : 0;
  return flag;
}

void ShowMsgBox(std::int32_t kind, std::string_view text) {
  const std::string_view line = trimmed_line(text);
  const char* caption = box_caption(kind);
  fio::flush_unheld();
  fio::flush_console();
  if (kind == 102 && ::isatty(STDERR_FILENO)) std::fputc('\a', stderr);
  if (*caption != '\0')
    std::fprintf(stderr, "%s: %.*s\n", caption, static_cast<int>(line.size()), line.data());
  else
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  // A box holds the run until it is closed; only a person at a terminal can
  // close it, so any other run takes the answer OK at once.
  if (!state().unattended && ::isatty(STDIN_FILENO)) {
    std::fputs("Press Enter to continue.\n", stderr);
    std::fflush(stderr);
    std::int32_t in = 5, out = 6;
    STDUNT(2, in, out);
    std::string answer;
    fio::read_record(in, answer);
  }
  std::fflush(stderr);
}

std::int32_t StartShell(std::intptr_t instance, std::string_view program, std::string_view options,
                        std::int32_t unattended) {
  ShellState& s = state();
  if (s.command_terminated == nullptr) s.command_terminated = &default_terminated;

  const std::string name(program);
  const std::string opts(options);
  const StrArg argv[2] = {StrArg(name), StrArg(opts)};
  InitArgs(StrArg(name), 2, argv);

  bool quiet = unattended != 0;
  if (IsArgGiven("INTERFACE") != 0) {
    std::int32_t status = 0;
    const NulStr value = GetArgText("INTERFACE", status);
    if (value && AbbrevCompare(*value, "LINE") != 0) {
      // On, not merely given: /NOFORCED-EXIT leaves the run attended.
      std::int32_t forced = 0;
      const NulStr setting = GetArgText("FORCED-EXIT", forced);
      quiet = forced == 0 && setting == "ON";
    }
  }
  s.unattended = quiet;

  create_main_window(name, quiet);
  SetArgInt("HWND", static_cast<std::int32_t>(kMainWindowHandle));
  SetArgInt("HINST", static_cast<std::int32_t>(instance));
  s.instance = instance;

  ControlSeam hooks;
  hooks.HaveMsgWin = &HaveMsgWin;
  hooks.WriteMsgWin = &WriteMsgWin;
  hooks.WritePrintWin = &WritePrintWin;
  hooks.HavePrintWin = &HavePrintWin;
  hooks.ShowMsgBox = &ShowMsgBox;
  install_control_seam(hooks);

  const NulStr version = GetVersionText("Version_0", "Version");
  const std::string base = name + "  " + (version ? *version : std::string());
  // Headless, the message window is where the terminal learns what an
  // unattended run did and what went wrong, so it is there in every run.
  open_msg_win(base);
  if (!quiet) open_print_win(base);
  return 0;
}

}  // namespace blm
