// The window shell, headless: the program's main window, message window and
// print window realised on a terminal. The message window's lines go to
// standard output and are kept, dropping the older half of the kept text
// whenever 30,000 characters would be passed; the print window's lines go
// to standard output and are kept up to 30,000 characters. Message boxes
// are written on standard error. An unattended run (INTERFACE=LINE with
// FORCED-EXIT) has no print window; its message window is not shown, but
// its lines still reach the terminal. When standard output can no longer be
// written, the run goes on without echoing to it, says so in the message
// log and on standard error, and ends with a non-zero exit code.
//
// The print window's Stop is the abort hot key: while the current command
// has been terminated by it, print lines are dropped. The next command
// prints again (Stop ends only the current printout).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace blm {

// Reads OPTIONS into the argument store (section PROGRAM, argument vector
// PROGRAM and OPTIONS), creates the main window, the message window and,
// unless the run is unattended, the print window; puts the window entry
// points into the control seam. UNATTENDED is the default used unless
// INTERFACE=LINE is given. Always returns 0.
std::int32_t StartShell(std::intptr_t instance, std::string_view program, std::string_view options,
                        std::int32_t unattended);

// One line (trailing blanks, white space and NULs cut) to a window; nothing
// happens without the window, or for the print window after Stop.
void WriteMsgWin(std::string_view text);
void WritePrintWin(std::string_view text);
// 1 when the message window exists, else 0; also stored in FLAG.
std::int32_t HaveMsgWin(std::int32_t& flag);
// 1 when the print window exists (not in an unattended run), else 0.
std::int32_t HavePrintWin(std::int32_t& flag);
// Message box: 100 "Information", 101 "Warning", 102 "Error" (with a beep),
// 110 "Help", any other kind no caption. Written on standard error; it
// waits for Enter only when the run is attended and standard input is a
// terminal.
void ShowMsgBox(std::int32_t kind, std::string_view text);

// Text of a line ready for a window: LINE appended with a line end.
// 0 without a message window, else 1.
std::int32_t AppendMsgWin(std::string_view line);
// 0 without a print window, 2 when stopped (the text is dropped), else 1.
std::int32_t AppendPrintWin(std::string_view line);
// Print window back to taking text: trimming on, not stopped.
void ResetPrintWin();

// A kept text window.
struct TextWindow {
  std::string name;   // "Message" or "Print"
  std::string title;
  std::int32_t rows = 24;
  std::int32_t columns = 80;
  std::int32_t limit = 10000;  // characters the window holds at most
  bool trimming = false;       // drop the older half instead of refusing text
  bool no_trim = false;
  bool shown = false;
  std::string text;            // lines ended by carriage return and line feed
};

struct MainWindow {
  std::string title;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  bool minimised = false;
};

// The shell's one state block.
struct ShellState {
  std::intptr_t instance = 0;
  std::optional<MainWindow> main;
  std::optional<TextWindow> message;
  std::optional<TextWindow> print;
  bool print_stopped = false;
  bool unattended = false;
  // Standard output failed (its reader has gone): nothing more is echoed
  // to the terminal.
  bool terminal_lost = false;
  // Abort test of the current command: 1 when it has been terminated.
  std::int32_t (*command_terminated)() = nullptr;
};
ShellState& shell_state();
// No windows, nothing kept, the default abort test (for tests).
void reset_shell();

// Text operations of the window kit, exposed for their tests.
// Every line feed not already preceded by a carriage return gets one.
std::string ToCrLf(std::string_view text);
// Adds TEXT to the kept text of WINDOW; LIMIT > 0 trims the older half
// when the window would pass it. The window never holds more than its
// own limit.
void AppendEditText(TextWindow& window, std::string_view text, std::int32_t limit);

}  // namespace blm
