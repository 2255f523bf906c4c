// State of the picture window's interaction: the recorded input request,
// the menu panel, the alternatives menu's row texts, the pick list windows,
// the learn recording, the interaction loop and the progress display. It is
// one group of the picture module's state block (state.h), emptied with it
// by the start-up.
//
// Fixed texts are blank-padded character arrays, cut at their width; a
// table's count never exceeds its room, so every index below a count is
// inside its array.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace blm {

// A character field of N blanks.
template <std::size_t N>
constexpr std::array<char, N> blank_field() {
  std::array<char, N> a{};
  a.fill(' ');
  return a;
}

// FIELD := TEXT, cut or blank-padded to the field's width.
template <std::size_t N>
void set_field(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

template <std::size_t N>
std::string_view field_view(const std::array<char, N>& field) {
  return {field.data(), N};
}

// --- input request (request.cpp) --------------------------------------------------

struct InputRequest {
  static constexpr int kAlternatives = 100;
  static constexpr int kExtras = 10;
  std::array<char, 50> prompt = blank_field<50>();
  std::array<char, 72> default_text = blank_field<72>();
  std::int32_t terminal_unit = 0;
  std::int32_t alternatives = 0;  // an alternatives request is recorded
  std::int32_t value = 0;         // an integer, real or text request is recorded
  std::array<char, 100> title = blank_field<100>();
  std::int32_t show_title = 0, sort = 0;
  std::int32_t count = 0;
  // Alternatives: index of the default (0 or below: none); value request: 0
  // with a default, -1 without.
  std::int32_t deflt = 0;
  std::array<std::array<char, 30>, kAlternatives> alt{};
  std::array<std::int32_t, kAlternatives> state{};  // 0: may be picked
  std::int32_t extra_present = 0, extra_count = 0;
  std::array<std::array<char, 30>, kExtras> extra{};
  std::array<char, 100> request_text = blank_field<100>();
  std::array<char, 100> kind_text = blank_field<100>();
};

// --- menu panel (menu.cpp) --------------------------------------------------------

struct MenuEntry {
  std::int32_t kind = 0;  // 1 action (-1 pressed), 2 and 3 command, 4, 7, 8 groups
  std::int32_t pick_id = 0;
  std::array<char, 8> label = blank_field<8>();
  std::int32_t first_line = 0;  // command buttons: first command-text line
  std::int32_t lines = 0;
};

struct MenuPanel {
  static constexpr int kEntries = 60;
  static constexpr int kLines = 200;
  std::int32_t entry_count = 0;
  std::int32_t quick_mark = 0;
  std::int32_t line_count = 0;
  std::array<MenuEntry, kEntries + 1> entry{};  // entry[0] is not used
  std::array<std::array<char, 80>, kLines + 1> line{};  // line[0] is not used
};

// --- alternatives menu (prompt.cpp) -------------------------------------------------

struct AlternativesMenu {
  // Pickable rows: ten extra entries, the request's heading, the default
  // answer, a hundred alternatives and the closing row.
  static constexpr int kRows = 113;
  std::int32_t menu_switch = 0;  // 0 off, 1 on, 2 drawn since the last redraw started
  std::int32_t segment = 0;      // 1 while segment 4 exists
  std::array<std::array<char, 30>, kRows + 1> row{};  // row[0] is not used
};

// --- pick list windows (picklists.cpp) ------------------------------------------------

struct PickListWindow {
  std::int32_t device_window = 0;
  std::int32_t first_shown = 1;
  std::array<std::array<char, 8>, 11> shown{};  // shown[0] is not used
};

// --- learn recording and buttons (buttons.cpp) -------------------------------------

struct LearnState {
  static constexpr int kLines = 20;
  std::int32_t recording = 0;
  std::array<char, 8> name = blank_field<8>();
  std::array<std::array<char, 80>, kLines + 1> line{};  // line[0] is not used
  std::int32_t current = 0;  // current learned line
  std::int32_t column = 1;
  std::int32_t refused = 0;  // a line past the last was refused (said once)
};

// --- interaction loop (interact.cpp) ------------------------------------------------

struct InteractionState {
  std::int32_t typed = 0;
  std::int32_t candidates = 0;  // table: highlight segment -> (segment, level 1, level 2)
  std::int32_t cycle = 0;
  std::array<float, 2> last_sample{-1.0e9f, -1.0e9f};
  std::int32_t highlighted = 0, highlight_segment = 0;
  std::int32_t raised = 0, raised_segment = 0;
  std::int32_t delivery_key = 0;
  std::array<char, 8> trailer = blank_field<8>();
  std::int32_t delivered = 0;  // table of the highlight segments shown in one delivery
  std::int32_t replay = 0, replay_next = 0, replay_last = 0;
  std::int32_t redraw = 0;
  std::int32_t info = 0;
  std::int32_t opened_before = 0;
  std::int32_t buffers = 0;
  std::int32_t panel_buffer = 0;
  std::int32_t raised_table = 0;
  std::array<std::int32_t, 3> tools{-1, -1, -1};
  // Picked points answer with a fourth line, the length a screen step
  // stands for (no command sets it).
  std::int32_t scale_answer = 0;
};

// --- progress display (progress.cpp) --------------------------------------------------

struct ProgressState {
  std::int32_t last_drawn = 0;
  std::int32_t update = 0;
  std::int32_t terminal_cells = -1;  // cells of the terminal bar drawn (-1: none shown)
};

struct WindowState {
  InputRequest request{};
  MenuPanel menu{};
  AlternativesMenu alt_menu{};
  std::array<PickListWindow, 3> list_window{};  // list_window[0] is not used
  LearnState learn{};
  InteractionState loop{};
  ProgressState progress{};
};

}  // namespace blm
