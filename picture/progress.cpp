// Progress display.
//
// The counting runs first and always, so a writer's count is right whatever
// is shown; drawing then follows in the window (interaction on, an
// interactive device, no hidden lines) or on the terminal. The bar is
// limited to its area: a count above the total fills it and no more.
#include "picture/progress.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// Width of the bar in cells. One cell stands for a fortieth (2.5 %) of the total, so the line
// passes through at most 41 states, 0 to 40 cells.
constexpr std::int32_t kTerminalCells = 40;

// Null means that standard error is used, provided it is a terminal.
ProgressSink g_sink = nullptr;

// One write may take only part of the line, so the loop drops the bytes taken and sends the rest.
// An error or a zero return gives up the remainder quietly.
void to_stderr(std::string_view line) {
  while (!line.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    if (n <= 0) return;
    line.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A set sink wins even when standard error is redirected. Without one, null keeps the bar with its
// carriage returns out of a log file.
ProgressSink terminal_sink() {
  if (g_sink != nullptr) return g_sink;
  return ::isatty(STDERR_FILENO) == 1 ? to_stderr : nullptr;
}

bool window_shows() {
  const PictureState& s = picture_state();
  return s.interaction_on != 0 && s.slot[static_cast<std::size_t>(s.current)].interaction != 0 &&
         s.hidden == 0;
}

void rectangle(float x1, float x2, float y1, float y2, std::int32_t fill) {
  const std::array<float, 4> x = {x1, x2, x2, x1};
  const std::array<float, 4> y = {y1, y1, y2, y2};
  grax().POLY(x, y, 4, fill);
}

// Draws what MODE (1..4) asks for; GEOMETRY 1 or 2 places it.
void draw_in_window(std::string_view text, std::int32_t count, std::int32_t total, std::int32_t mode,
                    std::int32_t geometry) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  // Window 2 stays selected until the end, where window 3 is selected again for the caller.
  k.SELDWI(2);
  k.RETAIN(0);
  float w = 0, h = 0, d4 = 0, u = 0, v = 0;
  DEVSIZ(w, h, d4, u, v);
  k.WINDW({0.0f, w, 0.0f, h});
  k.VPORT({0.0f, w, 0.0f, h});
  k.BGNPIC(1);
  k.BGNTRN();
  k.IDEN();
  // With u = v = 1 and H = 40, geometry 1 has its background from 40 to 27 and the bar from 37 to
  // 27. Geometry 2 has them from 20 to -13 and from 17 to -13.
  const float top = geometry == 1 ? h : h - 20.0f * u;
  const float back_bottom = geometry == 1 ? h - 13.0f * v : h - 20.0f * u - 33.0f * v;
  const float bar_top = geometry == 1 ? h - 3.0f * v : h - 23.0f * v;
  const float bar_bottom = geometry == 1 ? h - 13.0f * v : h - 53.0f * v;
  const float left = 10.0f * u;
  const float right = left + 200.0f * u;
  // Counting (mode 2) leaves the background alone, because text and frame drawn at the start must
  // stay. Mode 3 draws nothing but this box, which wipes the display.
  if (mode != 2) {
    SETCOL(23);
    rectangle(left, w, top, back_bottom, 1);
  }
  if (mode == 1 || mode == 4) {
    PCHSIZ(2.5f);
    k.SOFCHA(1);
    SETCOL(21);
    k.LINE(right + 10.0f * u, bar_bottom, 0);
    std::string line(text.substr(0, static_cast<std::size_t>(TXTLEN(text))));
    line += static_cast<char>(s.escape);
    line += '.';
    k.CHARC(line);
    SETCOL(23);
    rectangle(left, right, bar_top, bar_bottom, 1);
    SETCOL(21);
    rectangle(left, right, bar_top, bar_bottom, 2);
  }
  // Mode 3 arrives with UPDATE 0, so no bar is laid over the wiped area. The test of the total
  // guards the division.
  if (s.window.progress.update == 1 && total > 0) {
    const float start = std::clamp(std::trunc(left), left, right);
    const float part = std::clamp(static_cast<float>(count) / static_cast<float>(total), 0.0f, 1.0f);
    SETCOL(4);
    rectangle(start, std::min(start + 200.0f * u * part, right), bar_top, bar_bottom, 1);
  }
  k.ENDTRN();
  k.ENDPIC();
  k.SELDWI(3);
}

// The terminal's line: the text, the bar and the share done.
void draw_on_terminal(ProgressSink sink, std::string_view text, std::int32_t count, std::int32_t total,
                      std::int32_t mode) {
  ProgressState& p = picture_state().window.progress;
  if (mode == 3) {
    // The widest line has 30 characters of text, 40 cells and 8 more for brackets, blanks and
    // percentage, 78 in all, so 80 blanks cover it.
    if (p.terminal_cells >= 0) sink("\r" + std::string(kTerminalCells + 40, ' ') + "\r");
    p.terminal_cells = -1;
    return;
  }
  const double part = std::clamp(static_cast<double>(count) / static_cast<double>(total), 0.0, 1.0);
  // Truncation keeps the last cell open until the end: 399 of 400 gives 39.9, so 39 cells, and
  // only 400 gives 40.
  const auto cells = static_cast<std::int32_t>(part * kTerminalCells);
  // A start or a fresh drawing writes the line even when its cells are unchanged.
  if (cells == p.terminal_cells && mode == 2) return;
  p.terminal_cells = cells;
  std::string line = "\r";
  line += std::string(text.substr(0, std::min<std::size_t>(static_cast<std::size_t>(TXTLEN(text)), 30)));
  line += " [";
  line += std::string(static_cast<std::size_t>(cells), '#');
  line += std::string(static_cast<std::size_t>(kTerminalCells - cells), '.');
  line += "] ";
  const std::string percent = std::to_string(static_cast<int>(part * 100.0));
  line += std::string(3 - std::min<std::size_t>(percent.size(), 3), ' ') + percent + "%";
  sink(line);
}

}  // namespace

void PRGBAR(std::string_view text, std::int32_t& count, std::int32_t total, std::int32_t threshold,
            std::int32_t& mode) {
  ProgressState& p = picture_state().window.progress;
  const std::int32_t geometry = mode >= 10 ? 2 : 1;
  const std::int32_t m = mode >= 10 ? mode - 10 : mode;
  if (m < 1 || m > 4) return;
  const bool shown = total > threshold;
  bool draw = true;
  switch (m) {
    case 1:
      count = 1;
      // The caller's own variable turns to counting, so a loop can pass it again unchanged. The
      // ten is kept: 11 becomes 12.
      mode = 2 + (geometry == 2 ? 10 : 0);
      p.update = 1;
      p.last_drawn = count;
      break;
    case 2:
      count += 1;
      // The last record is always shown, so a finished run shows a full bar.
      if (count < p.last_drawn + total / 100 && count != total) {
        draw = false;
      } else {
        p.last_drawn = count;
        p.update = 1;
      }
      break;
    // COUNT and MODE stay as they are, so the caller must set MODE to 1 again before the next run.
    case 3:
      p.update = 0;
      p.last_drawn = count;
      break;
    default:
      count += 1;
      mode = 2 + (geometry == 2 ? 10 : 0);
      p.update = 1;
      p.last_drawn = count;
      break;
  }
  if (!shown || !draw) {
    if (!shown && window_shows()) grax().SELDWI(3);
    return;
  }
  if (window_shows()) {
    draw_in_window(text, count, total, m, geometry);
  } else if (picture_state().interaction_on == 0) {
    // With interaction on but the window unable to show the bar, nothing goes to the terminal
    // either.
    if (ProgressSink sink = terminal_sink(); sink != nullptr) draw_on_terminal(sink, text, count, total, m);
  }
}

void set_progress_sink(ProgressSink sink) { g_sink = sink; }

}  // namespace blm
