// The command-input state block and the small text helpers its routines
// share.
#include "control/cmdinput/state.h"

#include <cctype>

#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// The block is made on first use, out of line: every abort test and token
// read asks for it, and the way there is then a load and a test.
[[gnu::noinline]] CmdInputState* made_state() {
  static CmdInputState state;
  return &state;
}

CmdInputState* g_state = nullptr;

}  // namespace

CmdInputState& cmdin_state() {
  if (g_state == nullptr) [[unlikely]]
    g_state = made_state();
  return *g_state;
}

std::string fit(std::string_view text, std::size_t n) { return fitted_text(text, n); }

std::int32_t trimmed_len(std::string_view text) { return LENTRM(text); }

std::int32_t first_nonblank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\0') return static_cast<std::int32_t>(i + 1);
  return 0;
}

std::string right_justified(std::int32_t value, std::size_t width) {
  const std::string text = std::to_string(value);
  return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

void issue_line(std::string_view text, std::int32_t severity) {
  MSGPUT(text);
  MSGUSE(severity);
}

void internal_fault(std::string_view name, std::string_view line) {
  if (!line.empty()) MSGPUT(line);
  MSGSYS(name);
}

}  // namespace blm
