// The screen driver's entry, its control requests and the device-window
// requests of the kernel.
//
// Window table: window numbers 1..30; window 1 exists from initialisation
// to the end and cannot be closed. The current window is the one the next
// picture draws into; the active window is the one whose surfaces and
// scale the drawing state uses. A window's clear mark says that nothing
// was drawn since it was created or cleared; while it is set the window's
// size is read again at each activation, so a window the user resized
// takes its new size with the next picture after a clear.
#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/winscreen/screen.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace wscr {

namespace {

ScreenState g_screen;

// RGB rows for colour indices 2 to 19: row i - 2 belongs to index i, and initialise() relies on
// there being 18 of them.
constexpr std::int32_t kDefaultColours[18][3] = {
    {255, 0, 0},     {0, 255, 0},    {0, 0, 255},     {0, 255, 255},  {255, 0, 255},   {255, 255, 0},
    {219, 147, 112}, {35, 107, 142}, {255, 127, 0},   {219, 112, 219}, {204, 127, 50}, {204, 50, 50},
    {142, 35, 107},  {165, 42, 42},  {0, 0, 0},       {192, 192, 192}, {128, 128, 128}, {255, 255, 255}};

// Error codes of the device-window requests (number * 10 + severity 1).
constexpr std::int32_t kNoWindow = 1001, kExists = 1011, kWindowOne = 1021, kNoParent = 1031,
                       kTopLevel = 1041, kBadNumber = 1051, kAdopted = 1061, kNoReference = 1071;

// Keeps the first error: later ones are dropped while one is pending.
void set_error(std::int32_t code) {
  if (state().error == 0) state().error = code;
}

// Reports a window the window layer refused (the kernel's message log).
void report_refused(std::int32_t n, const std::string& reason) {
  std::string text = "WSCR-window not created: " + reason;
  if (text.size() > 60) text.resize(60);
  GMSGIV(text, n, 4);
}

class Host final : public gdi::DrawingHost {
 public:
  void device_window_request() override;
  void clear(std::int32_t u) override;
  void picture_begin() override;
  void snapshot_restored() override {
    ScreenState& s = state();
    if (s.active != s.current && exists(s.current)) activate(s.current, false);
  }
  std::int32_t erase_colour() override {
    ScreenState& s = state();
    return exists(s.current) ? s.win[s.current].background : 0;
  }
};

Host g_host;

// S is the shorter side, 599 for extents of 799 x 599, and is raised to at least 1 because other
// functions divide by it.
void read_size(std::int32_t n) {
  WindowRecord& r = state().win[n];
  client_extents(n, 0, true, r.xmax, r.ymax);
  r.S = static_cast<float>(std::min(r.xmax, r.ymax));
  if (r.S < 1) r.S = 1;
}

// Creation of window W of KIND under PARENT (a window number, or a foreign
// handle for kinds 3 and 4).
void create(std::int32_t w, std::int32_t kind, std::int32_t parent) {
  // Options come first, then the block, then the window itself; the record is filled in once
  // create_window() has succeeded. On failure the record is blanked, so exists(w) is false, which
  // is how initialise() notices it.
  ScreenState& s = state();
  WindowRecord& r = s.win[w];
  WindowBlock block;  // an adopted window starts from a cleared block
  std::array<std::int32_t, 13> opt{};
  std::string title;
  if (kind == 4) {
    std::array<std::int32_t, 7> seven{};
    std::array<std::int32_t, 1> lengths{};
    std::array<std::string, 1> texts;
    GETDVO(seven, 7, {}, 0, lengths, texts, 0);
    std::copy(seven.begin(), seven.end(), opt.begin());
  } else {
    std::array<std::int32_t, 2> lengths{};
    std::array<std::string, 2> texts{std::string(40, ' '), std::string(40, ' ')};
    GETDVO(opt, 13, {}, 0, lengths, texts, 2);
    title = texts[0].substr(0, static_cast<std::size_t>(std::clamp(lengths[0], 0, 40)));
    // A title is text up to its first NUL: an option filled with NULs is
    // an empty title, not a nameless window.
    title.resize(std::min(title.size(), title.find('\0')));
  }
  const std::int32_t background = opt[1] <= s.draw.max_colour ? opt[1] : 0;
  if (kind == 4) {
    block.word[2] = background;
  } else {
    // Size of what the window is placed in: the screen, the parent window, or a foreign window,
    // whose handle is passed negated because extents_of() tells the two apart by sign.
    std::int32_t pxmax = 0, pymax = 0;
    if (kind == 1)
      extents_of(0, true, pxmax, pymax);
    else if (kind == 2)
      extents_of(parent, true, pxmax, pymax);
    else
      extents_of(-parent, true, pxmax, pymax);
    const std::int32_t m = std::min(pxmax, pymax);
    std::int32_t x0 = opt[2], x1 = opt[3], y0 = opt[4], y1 = opt[5];
    // The units digit of opt[6] chooses percentages (0) or pixels; the rest goes into block word
    // 7. Both axes take percentages of the shorter side m: with m = 1000, 40 becomes 400 across as
    // well as up.
    if (opt[6] % 10 == 0) {
      const auto pct = [m](std::int32_t v) { return gdi::ti(static_cast<double>(v) * m / 100); };
      x0 = pct(x0), x1 = pct(x1), y0 = pct(y0), y1 = pct(y1);
    }
    // An empty or reversed rectangle, all zeros included, is replaced by a default. For kind 1 and
    // m = 1000 that is x 400 to 1200 and y 0 to 600.
    if (y1 <= y0 || x1 <= x0) {
      const auto pct = [m](std::int32_t p) { return gdi::ti(static_cast<double>(m) * p / 100); };
      if (kind == 1) {
        x0 = pct(40), x1 = pct(120), y0 = 0, y1 = pct(60);
      } else {
        x0 = pct(20), x1 = pct(80), y0 = pct(25), y1 = pct(75);
      }
    }
    // A blank title is replaced by one with the window's number, such as GRAX-F 01; other titles
    // lose their trailing blanks.
    if (title.find_first_not_of(' ') == std::string::npos) {
      char name[16];
      std::snprintf(name, sizeof name, "GRAX-F %02d", w);
      title = name;
    } else {
      title.erase(title.find_last_not_of(' ') + 1);
    }
    block.word[1] = opt[0];
    block.word[2] = opt[1];
    block.word[3] = x0;
    // y counts upwards in the options and downwards in the block: with pymax = 1000 and y1 = 600
    // the top edge is at 400.
    block.word[4] = pymax - y1;
    block.word[5] = x1 - x0;
    block.word[6] = y1 - y0;
    block.word[7] = opt[6] / 10;
    block.word[8] = opt[7] % 10;
    block.word[9] = opt[7] / 10;
    block.word[10] = opt[8];
    block.word[11] = opt[10];
    block.word[12] = (opt[11] < 1 || opt[11] > s.draw.max_colour) ? 1 : opt[11];
  }
  const std::intptr_t handle_parent = kind == 2 ? parent : parent;
  std::string reason;
  if (!create_window(w, kind, handle_parent, block, title, reason)) {
    report_refused(w, reason);
    set_error(driver_error(23, 2));
    r = WindowRecord{};
    return;
  }
  // The new window becomes current but not active; the switch waits for picture_begin() or
  // inquire().
  s.current = w;
  r.kind = kind;
  // The sign tells the kinds of parent apart: a window number is positive and a foreign handle
  // negative, while 0 makes extents_of() answer with the screen.
  r.parent = kind == 2 ? parent : (kind == 3 ? -parent : 0);
  r.clear_mark = 1;
  r.background = background;
  read_size(w);
}

// Closes a window together with its descendants. The list grows while it is scanned: with 5 a
// child of 2 and 7 a child of 5, closing 2 gives {2}, {2, 5}, {2, 5, 7}. Setting kind to 0 at once
// keeps a window from being listed twice.
void close(std::int32_t w) {
  ScreenState& s = state();
  std::vector<std::int32_t> closed{w};
  window_operation(1, w, s.win[w].kind != 4 ? 1 : 0, 0);
  s.win[w].kind = 0;
  s.win[w].parent = 0;
  for (std::size_t k = 0; k < closed.size() && closed.size() <= kWindows; ++k) {
    for (std::int32_t n = 1; n <= kWindows; ++n) {
      WindowRecord& r = s.win[n];
      if (r.kind == 2 && r.parent == closed[k]) {
        r.kind = 0;
        r.parent = 0;
        window_operation(1, n, 0, 0);
        closed.push_back(n);
      }
    }
  }
  // Descendants the layer still shows (reparented ones) go with their parent.
  for (std::size_t k = 1; k < closed.size(); ++k) {
    WindowRecord& r = s.win[closed[k]];
    if (r.handle != 0 && s.ws->exists(r.handle)) s.ws->destroy(r.handle);
  }
  note_destroyed();
  // Handles are cleared last because the loop above needs them to find windows that are still
  // there.
  for (std::int32_t n : closed) s.win[n].handle = 0;
  // Window 1 is the fallback, since a request to close it is refused. An active number of -1 makes
  // the next picture_begin() activate the current window.
  if (!exists(s.current)) s.current = 1;
  if (s.active > 0 && !exists(s.active)) s.active = -1;
  if (!s.in.single)
    for (std::int32_t n : closed) remove_from_list(n);
}

// Moves (a and b are a position) or resizes (a and b are a size). With f = 0 they are percentages
// of the parent's shorter side; k names the corner a position is measured from, 4 being the upper
// left. With pixels and corner 4 the parent's size is not needed and not read.
void move_or_resize(std::int32_t w, bool move, std::int32_t a, std::int32_t b, std::int32_t f,
                    std::int32_t k) {
  ScreenState& s = state();
  WindowRecord& r = s.win[w];
  if (f == 0 || k != 4) {
    std::int32_t pxmax = 0, pymax = 0;
    if (r.kind == 1)
      extents_of(0, true, pxmax, pymax);
    else if (r.kind == 2)
      extents_of(r.parent, true, pxmax, pymax);
    else
      extents_of(r.parent, true, pxmax, pymax);
    const std::int32_t m = std::min(pxmax, pymax);
    if (f == 0) {
      a = gdi::ti(static_cast<double>(a) * m / 100);
      b = gdi::ti(static_cast<double>(b) * m / 100);
    }
    if (move) {
      // Placed by a corner other than the upper left: the window's size now,
      // after a resize that may just have been made.
      if (k != 4) read_size(w);
      // Corners 1 and 2 count b from the lower edge, 2 and 3 count a from the right one. With
      // pymax = 1000 and r.ymax = 300, b = 50 gives 1000 - 50 - 300 = 650.
      if (k == 1 || k == 2) b = pymax - b - r.ymax;
      if (k == 2 || k == 3) a = pxmax - a - r.xmax;
    }
  }
  window_operation(move ? 7 : 8, w, a, b);
}

void clear_all() {
  ScreenState& s = state();
  for (std::int32_t n = 1; n <= kWindows; ++n) {
    WindowRecord& r = s.win[n];
    if (r.kind == 0 || r.clear_mark == 1) continue;
    clear_window(n);
    r.clear_mark = 1;
  }
  if (s.ws != nullptr) s.ws->flush();
}

// Reached through a clear with 255 or more. The windows are presented before the surfaces of kinds
// 1 and 3 are given up; the kinds in the table stay, so the windows still count as existing.
void release() {
  ScreenState& s = state();
  // What the windows show now is what they are left with.
  if (s.ws != nullptr) s.ws->present();
  for (std::int32_t n = 1; n <= kWindows; ++n)
    if (s.win[n].kind == 1 || s.win[n].kind == 3) s.win[n].memory.reset();
  s.out.release_font();
  if (s.selected > 0) select_window(s.selected);
}

void Host::clear(std::int32_t u) {
  if (u < 255)
    clear_all();
  else
    release();
}

void Host::picture_begin() {
  ScreenState& s = state();
  if (!exists(s.current)) return;
  // Drawing on in the same window keeps its recorded size, so later pictures share the scale of
  // the earlier ones even after a resize.
  if (s.current == s.active && s.win[s.current].clear_mark == 0) {
    if (!s.draw.transform_valid) s.draw.compute_transformation();
    return;
  }
  // activate() must run before the mark is cleared, because it reads the size again while the mark
  // is 1.
  activate(s.current, true);
  s.win[s.current].clear_mark = 0;
}

void Host::device_window_request() {
  ScreenState& s = state();
  const OperandBlock& op = grax_state().op;
  // Bits 4 to 7 hold the request and the bits from 8 up the window number: leaving the low four
  // bits aside, 5 * 256 + 7 * 16 = 1392 moves window 5. The unsigned shift keeps a negative word
  // from giving a negative number.
  const std::int32_t word = op.word[1];
  const std::int32_t sub = (word >> 4) & 15;
  const std::int32_t w = static_cast<std::int32_t>(static_cast<std::uint32_t>(word) >> 8);
  if (w < 1 || w > kWindows) return set_error(kBadNumber);
  if (sub != 0 && !exists(w)) return set_error(kNoWindow);
  switch (sub) {
    case 0: {
      const std::int32_t kind = op.word[2], parent = op.word[3];
      if (exists(w)) return set_error(kExists);
      // Kind 2 needs an existing window as its parent; for kinds 3 and 4 the value is a foreign
      // handle, not an entry of the window table.
      if (kind == 2 && (parent < 1 || parent > kWindows || !exists(parent))) return set_error(kNoReference);
      if (kind < 1 || kind > 4) return set_error(kNoReference);
      create(w, kind, parent);
      return;
    }
    case 1:
      if (w == 1) return set_error(kWindowOne);
      close(w);
      return;
    case 2:
      if (s.win[w].clear_mark == 0) {
        clear_window(w);
        s.win[w].clear_mark = 1;
      }
      return;
    case 3:
      s.current = w;
      return;
    case 4:
      window_operation(4, w, op.word[2], s.win[w].kind == 1 ? 1 : 0);
      return;
    case 6:
      window_operation(6, w, op.word[2], 0);
      return;
    case 7:
      if (s.win[w].kind == 4) return set_error(kAdopted);
      move_or_resize(w, true, op.word[2], op.word[3], op.word[4], op.word[5]);
      return;
    case 8:
      if (s.win[w].kind == 4) return set_error(kAdopted);
      move_or_resize(w, false, op.word[2], op.word[3], op.word[4], 4);
      return;
    case 9: {
      if (s.win[w].kind == 1) return set_error(kTopLevel);
      const std::int32_t parent = op.word[2];
      // Word 3 tells whether the parent is a window number (0) or a foreign handle, which is kept
      // negated. The request itself changes just the table.
      if (op.word[3] == 0) {
        if (parent < 1 || parent > kWindows || !exists(parent)) return set_error(kNoParent);
        s.win[w].kind = 2;
        s.win[w].parent = parent;
      } else {
        s.win[w].kind = 3;
        s.win[w].parent = -parent;
      }
      return;
    }
    default:
      return;
  }
}

// The device description answered to an inquiry.
std::int32_t description(std::int32_t word) {
  // Words 17 to 19, 26 and 27 depend on the colour table and the driver's limits, the others are
  // fixed. kWords starts with a filler because words count from 1; numbers not covered give 0.
  const ScreenState& s = state();
  const std::int32_t max = s.draw.max_colour;
  switch (word) {
    case 17: return max == 1 ? 1 : 0;
    case 18: return max;
    case 19: return max == 1 ? 0 : (s.highest_redefinable < 1 ? 1 : 2);
    case 26: return kWindows;
    case 27: return s.highest_redefinable;
    default: break;
  }
  static constexpr std::int32_t kWords[26] = {0, 0, 1, 10, 0, 1, 0, 12, 4, 1, 1,
                                              0, 1, 33, 16, 1, 2, 0, 0, 0, 2, 0, 0, 1, 4095, 0};
  return word >= 1 && word <= 25 ? kWords[word] : 0;
}

void initialise() {
  ScreenState& s = state();
  GraxState& g = grax_state();
  InstructionRegister& ir = g.ir;
  s.error = 0;
  s.initialised = false;
  s.language = ir.p[3] % 256;
  ir.p[4] = 4;
  ir.p[5] = 417;
  ir.p[6] = 35;
  std::array<std::int32_t, 16> opt{};
  GETDVO(opt, 16, {}, 0, {}, {}, 0);
  s.main_window = opt[13];
  s.instance = opt[14];
  const std::int32_t adopt = opt[15];
  if (!initialise_screen(ir.p[16], ir.p[15])) {
    s.error = driver_error(23, 4);
    return;
  }
  // Has to be known before create(), which checks its colour options against this limit.
  s.draw.max_colour = s.out.max_index();
  s.colour_flag = s.draw.max_colour > 1 ? 1 : 0;
  s.draw.pattern_limit = gdi::Drawing::pattern_limit_for(s.draw.max_colour);
  s.draw.reset(s.language);
  s.draw.set_host(&g_host);
  // No window is active yet: -1 matches no window number, so the first picture activates window 1
  // and loads its scale.
  s.active = -1;
  s.current = 1;
  s.inquiry_window = 1;
  s.window_events = false;
  s.hot_value = 0;
  s.event_code = 0;
  s.event_value = 0;
  s.event_window = 0;
  s.event_handle = 0;
  s.mouse = {};
  s.left_down = s.right_down = false;
  s.in = InputState{};
  input_reset();
  create(1, adopt == 0 ? 1 : 4, adopt == 0 ? 0 : s.main_window);
  if (!exists(1)) {
    // create() has already noted an error of severity 2; this assignment replaces it with severity
    // 4.
    s.error = driver_error(23, 4);
    return;
  }
  s.current = 1;
  s.out.prepare_font();
  if (s.colour_flag == 1) {
    const std::int32_t last = std::min(s.draw.max_colour, 19);
    std::vector<std::int32_t> rgb;
    for (std::int32_t i = 2; i <= last; ++i) rgb.insert(rgb.end(), kDefaultColours[i - 2], kDefaultColours[i - 2] + 3);
    s.out.set_colours(2, rgb, last - 1);
  }
  s.initialised = true;
  s.error = 0;
}

void inquire() {
  ScreenState& s = state();
  GraxState& g = grax_state();
  // The real answers come from the drawing state, so the current window is activated first. Its
  // clear mark stays set, and the size is read once more at the next picture.
  if (exists(s.current) && (s.current != s.active || s.win[s.current].clear_mark == 1)) activate(s.current, true);
  const std::int32_t ni = std::clamp(g.ir.p[1], 0, 27);
  const std::int32_t nr = std::clamp(g.ir.p[3], 0, 6);
  for (std::int32_t i = 1; i <= ni; ++i) g.op.word[i] = description(i);
  const float S = s.draw.S;
  const float reals[6] = {static_cast<float>(s.draw.xmax) / S, static_cast<float>(s.draw.ymax) / S, 10000.0f,
                          s.draw.metres_per_ndc, 1.0f / (S + 0.1f), 0.1f};
  for (std::int32_t r = 1; r <= nr; ++r) g.op.set_reply(r, reals[r - 1]);
}

void text_extent() {
  ScreenState& s = state();
  GraxState& g = grax_state();
  InstructionRegister& ir = g.ir;
  if (ir.p[1] >= 1 || !exists(s.current)) return;
  WindowRecord& r = s.win[s.current];
  if (r.clear_mark == 1) read_size(s.current);
  // The record's S is used, not the drawing state's, because the current window need not be active
  // yet.
  const float S = r.S;
  std::vector<std::int32_t> chars;
  for (std::int32_t k = 1; k <= std::min(-ir.p[1], 80); ++k) chars.push_back(g.op.word[k] & 255);
  const std::int32_t w = s.draw.text_extent(chars, ir.preal(2) * S, ir.preal(3) * S, ir.preal(4) * S,
                                            ir.preal(5) * S);
  ir.set_preal(2, static_cast<float>(w) / S);
  ir.set_preal(3, 0.0f);
}

std::int32_t request_code(std::int32_t p1) {
  // The high part counts hundreds and the low byte is signed: 8 * 256 + 1 = 2049 gives 801, and -1
  // gives -101.
  const std::int32_t low = static_cast<std::int8_t>(p1 & 255);
  return 100 * (p1 >> 8) + low;
}

void device_window_data(std::int32_t control, std::int32_t r) {
  ScreenState& s = state();
  GraxState& g = grax_state();
  if (control == 73 && r == 801) {
    // Stored as it comes; range and existence are tested when an inquiry uses it.
    s.inquiry_window = g.op.word[1];
    return;
  }
  if (control == 73 && r == 902) {
    const std::int32_t w = g.op.word[1];
    if (w < 1 || w > kWindows) return set_error(kBadNumber);
    // A mark of 0 makes the window count as drawn into, so its size is kept. With p[2] below 2 the
    // second word is not taken and the window counts as clear.
    s.win[w].clear_mark = (g.op.word[2] == 1 && g.ir.p[2] >= 2) ? 0 : 1;
    return;
  }
  if (control == 73 && (r == 911 || r == 912)) {
    window_data(r, g.op.word[1], g.op.word[2]);
    return;
  }
  const std::int32_t w = s.inquiry_window;
  if (w < 1 || w > kWindows) return set_error(kBadNumber);
  if (!exists(w)) return set_error(kNoWindow);
  WindowRecord& rec = s.win[w];
  if (r == 811) {
    std::int32_t xmax = 0, ymax = 0;
    client_extents(w, 0, false, xmax, ymax);
    g.op.word[1] = static_cast<std::int32_t>(rec.handle);
    // A resize is reported for a window that was drawn into; a clear one takes its new size at the
    // next activation anyway.
    g.op.word[2] = (rec.clear_mark == 0 && (xmax != rec.xmax || ymax != rec.ymax)) ? 1 : 0;
    return;
  }
  std::int32_t pxmax = 0, pymax = 0;
  extents_of(rec.kind == 1 || rec.kind == 4 ? 0 : rec.parent, true, pxmax, pymax);
  std::int32_t xmax = 0, ymax = 0;
  extents_of(w, false, xmax, ymax);
  // Words 1 to 4 describe the window as lying in the parent's upper left corner, with y upwards:
  // for pymax = 1000 and ymax = 300, y runs from 700 to 1000.
  g.op.word[1] = 0;
  g.op.word[2] = xmax;
  g.op.word[3] = pymax - ymax;
  g.op.word[4] = pymax;
  const float S = rec.S;
  // The result is in metres: 500 mm of screen with screen_xmax = 1500 and S = 600 give 0.2.
  const float mm = static_cast<float>(s.screen_mm) * S / static_cast<float>(std::max(s.screen_xmax, 1)) / 1000;
  g.op.set_reply(1, static_cast<float>(xmax) / S);
  g.op.set_reply(2, static_cast<float>(ymax) / S);
  g.op.set_reply(3, 10000.0f);
  g.op.set_reply(4, mm);
}

void control() {
  ScreenState& s = state();
  GraxState& g = grax_state();
  if (common_control(s.error, initialise) || !s.initialised) return;
  const std::int32_t code = g.ir.code();
  switch (code) {
    case 65:
      inquire();
      return;
    case 70:
      input_wait();
      return;
    case 71:
      // Pending drawing has to be out before the window layer is flushed.
      s.draw.flush();
      s.ws->flush();
      return;
    case 72:
    case 73: {
      const std::int32_t r = request_code(g.ir.p[1]);
      // These six codes concern windows; the others are input requests, read with 72 and written
      // with 73.
      if (r == 801 || r == 811 || r == 812 || r == 902 || r == 911 || r == 912) {
        device_window_data(code, r);
      } else if (code == 72) {
        input_read(r);
      } else {
        input_write(r);
      }
      return;
    }
    case 74:
      text_extent();
      return;
    default:
      return;
  }
}

}  // namespace

ScreenState& state() { return g_screen; }

// The range test comes first, so a number outside the table is answered with false and not used as
// an index. Kind 0 marks a free number.
bool exists(std::int32_t n) { return n >= 1 && n <= kWindows && g_screen.win[n].kind != 0; }

// p is a negated foreign handle, 0 for the screen, or a window number; numbers above kWindows also
// mean the screen. A window's size is read again when forced or while the window is clear,
// otherwise the recorded one is given.
void extents_of(std::int32_t p, bool force, std::int32_t& xmax, std::int32_t& ymax) {
  ScreenState& s = state();
  if (p < 0) {
    // Widened before the sign change, since the most negative 32-bit value has no positive
    // counterpart.
    client_extents(0, static_cast<gui::WindowId>(-static_cast<std::int64_t>(p)), false, xmax, ymax);
    return;
  }
  if (p == 0 || p > kWindows) {
    xmax = s.screen_xmax;
    ymax = s.screen_ymax;
    return;
  }
  if (force || s.win[p].clear_mark == 1) read_size(p);
  xmax = s.win[p].xmax;
  ymax = s.win[p].ymax;
}

// Points the drawing state at window w, which must exist. The size is read before it is copied,
// and the transformation is computed after S and the extents are set. The clear mark is left to
// the caller.
void activate(std::int32_t w, bool reread) {
  ScreenState& s = state();
  if (s.in.single) s.in.list = {w};
  WindowRecord& r = s.win[w];
  if (reread && r.clear_mark == 1) read_size(w);
  s.active = w;
  gdi::Drawing& d = s.draw;
  d.S = r.S;
  d.xmax = r.xmax;
  d.ymax = r.ymax;
  d.Sy = d.S * d.aspect;
  d.metres_per_ndc = static_cast<float>(s.screen_mm) * d.S / static_cast<float>(std::max(s.screen_xmax, 1)) / 1000;
  d.compute_transformation();
  select_window(w);
}

}  // namespace wscr

// Operation 2 draws and 4 controls; others have no effect here, and the surfaces are given up
// through Host::clear() instead.
void DRWSCR(std::int32_t& operation) {
  wscr::ScreenState& s = wscr::state();
  GraxState& g = grax_state();
  if (operation == 2) {
    // The presence probe.
    if (g.op.word[1] == 0) return;
    if (!s.initialised) return;
    s.draw.execute();
    return;
  }
  if (operation == 4) wscr::control();
}

}  // namespace blm
