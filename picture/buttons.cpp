// Window buttons, callbacks and learned sequences.
//
// Learned lines: line 1 .. current are in use; column is where the next
// text goes in the current line (1 .. 80). A text never runs past column
// 80 of a line: it starts a new line first, and a text longer than a line
// is cut at 80.
#include "picture/buttons.h"

#include <algorithm>
#include <string>
#include <vector>

#include "picture/menu.h"
#include "picture/state.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

constexpr std::size_t kLineLength = 80;

PickInfoRoutine g_pick_info = nullptr;

void pick_information(std::string& text, std::int32_t& kind, std::int32_t& mode) {
  if (g_pick_info != nullptr) g_pick_info(text, kind, mode);
}

LearnState& learn() { return picture_state().window.learn; }

void blank_line(std::int32_t n) { learn().line[static_cast<std::size_t>(n)].fill(' '); }

}  // namespace

void RDWBUT(void (*callback)()) {
  std::int32_t status = 0;
  REGRTN(callback, "IMAJ-REDRAW", status);
  ACTBUT("PAN", pick_id::pan);
  ACTBUT("ROTATE", pick_id::rotate);
  ACTBUT("X-AXIS", pick_id::x_axis);
  ACTBUT("Y-AXIS", pick_id::y_axis);
  ACTBUT("Z-AXIS", pick_id::z_axis);
  ACTBUT("DEFAULT", pick_id::default_view);
  ACTBUT("ZOOM IN", pick_id::zoom_in);
  ACTBUT("ZOOM FR", pick_id::zoom_fit);
  ACTBUT("REFRESH", pick_id::refresh);
  LRNBUT();
}

void PRTBUT(PickInfoRoutine callback) {
  g_pick_info = callback;
  std::int32_t status = 0;
  REGRTN(Routine3{pick_information}, "IMAJ-PRINT", status);
  ACTBUT("INFO", pick_id::info);
  mark_quick_commands();
}

void ACTBUT(std::string_view label, std::int32_t id) { add_action(label, id); }

void LRNBUT() {
  ACTBUT("LEARN", pick_id::learn);
  for (std::string_view label : {";", "..", "//"}) {
    const std::vector<std::string> line = {label == "//" ? std::string(" ") : std::string(label)};
    MNUBUT(label, line, 1);
  }
  mark_quick_commands();
}

void press_buttons(std::int32_t id, bool on) {
  MenuPanel& p = picture_state().window.menu;
  for (std::int32_t i = 1; i <= p.entry_count; ++i) {
    MenuEntry& e = p.entry[static_cast<std::size_t>(i)];
    if (e.pick_id == id && (e.kind == 1 || e.kind == -1)) e.kind = on ? -1 : 1;
  }
}

bool learning() { return learn().recording != 0; }

void learn_start(std::string_view name) {
  LearnState& l = learn();
  set_field(l.name, name);
  l.current = 1;
  blank_line(1);
  l.column = 1;
  l.refused = 0;
  l.recording = 1;
  press_buttons(pick_id::learn, true);
}

void learn_new_line() {
  LearnState& l = learn();
  if (l.current >= LearnState::kLines) {
    // The line that would be begun cannot be kept; what follows is refused
    // when it is appended.
    l.column = static_cast<std::int32_t>(kLineLength) + 1;
    return;
  }
  ++l.current;
  blank_line(l.current);
  l.column = 1;
}

void learn_append(std::string_view line) {
  LearnState& l = learn();
  const auto length = std::min<std::size_t>(static_cast<std::size_t>(TXTLEN(line)), kLineLength);
  // An empty line takes the text as it is: a blank line left between would
  // replay as an empty answer.
  if (l.column > 1 && l.column + static_cast<std::int32_t>(length) >= static_cast<std::int32_t>(kLineLength)) {
    if (l.current >= LearnState::kLines) {
      if (l.refused == 0) {
        MSGPUT("LEARN: A BUTTON HOLDS AT MOST 20 LINES; \"$$$$$$$$$$$$$$$$$$$$\" IS NOT RECORDED");
        MSGTXT(line.substr(0, std::min<std::size_t>(length, 20)));
        MSGPUT("PICK LEARN TO END THE RECORDING");
        MSGUSE(1);
      }
      l.refused = 1;
      return;
    }
    learn_new_line();
  }
  auto& target = l.line[static_cast<std::size_t>(l.current)];
  std::copy_n(line.begin(), length, target.begin() + (l.column - 1));
  l.column += static_cast<std::int32_t>(length) + 1;
}

void learn_end() {
  LearnState& l = learn();
  const std::int32_t n = l.column == 1 ? l.current - 1 : l.current;
  if (n > 0) {
    std::vector<std::string> lines;
    for (std::int32_t i = 1; i <= n; ++i) lines.emplace_back(field_view(l.line[static_cast<std::size_t>(i)]));
    MNUBUT(field_view(l.name), lines, n);
  }
  l.recording = 0;
  press_buttons(pick_id::learn, false);
}

}  // namespace blm
