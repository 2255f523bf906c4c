// Choosing the window layer, and the message box every implementation uses.
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/fio/fio.h"
#include "platform/gui/gui.h"

namespace blm::gui {

namespace {

volatile std::sig_atomic_t g_waits_stopped = 0;

std::unique_ptr<WindowSystem>& in_force() {
  static std::unique_ptr<WindowSystem> system;
  return system;
}

std::string& refused_display() {
  static std::string name;
  return name;
}

bool& lost_display_told() {
  static bool told = false;
  return told;
}

std::unique_ptr<WindowSystem> chosen() {
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') {
    if (auto x = open_x11(display)) return x;
    refused_display() = display;
  }
  HeadlessSetup setup;
  if (const char* script = std::getenv("KUVRA_EVENTS"); script != nullptr && *script != '\0')
    setup.script_file = script;
  // Pictures only for whoever asked to see them: a folder for them, or a
  // scripted session (its pictures beside it). A person at a terminal
  // without a display would only find the folder filling up.
  if (const char* folder = std::getenv("KUVRA_SCREEN_DIR"); folder != nullptr && *folder != '\0')
    setup.png_folder = folder;
  else if (setup.script_file)
    setup.png_folder = ".";
  return make_headless(setup);
}

// One answer line from the terminal: through the run time's standard input
// unit while it is its own connection (nothing it buffered is skipped),
// else straight from the terminal. A line longer than any answer is none:
// its rest is passed over, never held.
std::string terminal_answer() {
  constexpr std::size_t kLongestAnswer = 512;
  bool opened = false;
  std::string name;
  std::string answer;
  if (fio::inquire_unit(fio::kStdIn, opened, name) == fio::kOk && name.empty()) {
    if (fio::read_record(fio::kStdIn, answer, kLongestAnswer, fio::LongRecord::PassOver) != fio::kOk)
      answer.clear();
    return answer;
  }
  return fio::read_console_line(kLongestAnswer);
}

bool is_yes(const std::string& answer) {
  const std::size_t first = answer.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::string_view word = std::string_view(answer).substr(first);
  const std::string_view yes = "YES";
  std::size_t n = 0;
  while (n < word.size() && n < yes.size() &&
         std::toupper(static_cast<unsigned char>(word[n])) == yes[n])
    ++n;
  return n > 0 && word.substr(n).find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

WindowSystem& window_system() {
  auto& s = in_force();
  if (!s) s = chosen();
  return *s;
}

std::string take_refused_display() { return std::exchange(refused_display(), std::string()); }

bool display_lost() {
  const auto& s = in_force();
  return s && !s->lost_display().empty();
}

std::string take_lost_display() {
  if (!display_lost() || lost_display_told()) return {};
  lost_display_told() = true;
  return in_force()->lost_display();
}

void install_window_system(std::unique_ptr<WindowSystem> system) {
  in_force() = std::move(system);
  lost_display_told() = false;
}

void flush_window_system() {
  if (auto& s = in_force()) s->present();
}

void stop_waits() { g_waits_stopped = 1; }

bool waits_stopped() { return g_waits_stopped != 0; }

void resume_waits() { g_waits_stopped = 0; }

Answer terminal_message_box(std::string_view caption, std::string_view text, Buttons b) {
  fio::flush_all();
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
  const Answer first = b == Buttons::ok ? Answer::ok : Answer::yes;
  if (::isatty(STDIN_FILENO) == 0) {
    std::fflush(stderr);
    return first;
  }
  std::fputs(b == Buttons::ok ? "Press Enter to continue.\n" : "Answer YES or NO: ", stderr);
  std::fflush(stderr);
  const std::string answer = terminal_answer();
  if (b == Buttons::ok) return Answer::ok;
  return is_yes(answer) ? Answer::yes : Answer::no;
}

std::string window_file_name(std::int32_t tag) {
  char name[32];
  std::snprintf(name, sizeof name, "window-%02d.png", tag);
  return name;
}

}  // namespace blm::gui
