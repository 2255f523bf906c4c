// Pick list windows.
//
// Window states of a list: 1 defined, no device window yet; 2 window made
// and hidden; 3 shown. PLWDRW moves 1 to 2, PLWSHO and a pick move 2 to 3,
// PLWHID moves 3 to 2.
#include "picture/picklists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "picture/classes.h"
#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/lookup.h"
#include "picture/menu.h"
#include "picture/panel.h"
#include "picture/primitives.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/memory/memory.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// Draws each pick list as a bevelled panel in its own device window and turns picks there into a
// name or a scroll. PLWDRW makes the windows and redraws those already shown; PLWSHO and PLWPCK
// first mark a list shown and then call PLWDRW, which draws in no other state. draw_list stores
// the drawn names by row and nests pick names around them, and PLWPCK reads both back, so the two
// must agree on row numbers and on the codes 100 to 102. Rows count from 1 to this limit, which
// must stay below 100.
constexpr std::int32_t kShown = 10;

PickListWindow& window_of(std::int32_t i) { return picture_state().window.list_window[static_cast<std::size_t>(i)]; }

void faces(std::int32_t& face, std::int32_t& light, std::int32_t& dark) {
  const PictureState& s = picture_state();
  face = s.panel_frame_colours[0];
  light = s.panel_frame_colours[1];
  dark = s.panel_frame_colours[2];
}

// A triangle with its tip at (CX, TIP) and its base at height BASE, filled
// and outlined twice.
void arrow(float cx, float tip, float base, float px, float step) {
  const KernelPort& k = grax();
  std::int32_t face = 0, light = 0, dark = 0;
  faces(face, light, dark);
  SETCOL(face);
  const std::array<float, 3> x = {cx, cx + 6.0f * px, cx - 6.0f * px};
  const std::array<float, 3> y = {tip, base, base};
  k.POLY(x, y, 3, 1);
  for (int pass = 0; pass < 2; ++pass) {
    const float d = static_cast<float>(pass);
    // The second pass moves tip and base one step towards each other, whichever way the arrow
    // points: tip 8 and base 21 become 9 and 20.
    const float t = tip + (base > tip ? d * step : -d * step);
    const float b = base + (base > tip ? -d * step : d * step);
    SETCOL(dark);
    k.LINE(cx, t, 0);
    k.LINE(cx + (6.0f - d) * px, b, 1);
    k.LINE(cx - (6.0f - d) * px, b, 1);
    SETCOL(light);
    k.LINE(cx, t, 1);
  }
}

void draw_list(std::int32_t i) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  const ListView l = list_at(i);
  PickListWindow& w = window_of(i);
  if (s.interaction_on == 0) return;
  k.SELDWI(w.device_window);
  k.CLRDWI(w.device_window);
  std::int32_t segment = 0;
  BUFNUM(7, segment);
  if (i == 2) segment = 12;  // one picture per list window
  k.RETAIN(1);
  k.BGNPIC(segment);
  k.LPSCTL(1);
  k.VISPIC(segment, 1);
  float width = 0, height = 0, d4 = 0, px = 0, py = 0;
  DEVSIZ(width, height, d4, px, py);
  k.BGNTRN();
  k.IDEN();
  k.SOFCHA(1);
  SETCHS(2.5f);
  std::int32_t face = 0, light = 0, dark = 0;
  faces(face, light, dark);
  BEVBOX(0.0f, width, height, 0.0f, 1, face, light, dark);

  const float pitch = (height - 4.0f * py) / static_cast<float>(kShown);
  const float box = pitch - 10.0f * py;
  const float centre = width - 12.0f * px;
  // The page is clamped from its end, so a first_shown left too high after names were removed
  // still fills the window: with 25 names and first_shown 20, last is 25 and first 16. first_shown
  // itself is not changed here.
  const std::int32_t last = std::min(w.first_shown + kShown - 1, l.count);
  const std::int32_t first = std::max(last - kShown + 1, 1);
  for (auto& name : w.shown) name.fill(' ');
  k.BGNNAM(pick_id::pick_list);
  k.BGNNAM(i);
  std::array<std::int32_t, 2> key{};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  std::int32_t n = 0;
  // Rows are found by counting from the start of the table; entries before first are passed over,
  // and n < last ends the walk after the last row.
  for (MBTFST(l.table, key, seq, {}, found); found == 1 && n < last; MBTNXT(l.table, key, seq, {}, found)) {
    if (++n < first) continue;
    const std::int32_t position = n - first + 1;
    const float top = height - 6.0f * py - static_cast<float>(position - 1) * pitch;
    const float bottom = top - box;
    k.BGNNAM(position);
    BEVBOX(3.0f * px, width - 27.0f * px, top, bottom, 3, face, light, dark);
    k.LINE(5.0f * px, bottom + 2.0f * py, 0);
    std::string name(4, ' '), second(4, ' ');
    INTCH4(key[0], name);
    INTCH4(key[1], second);
    name += second;
    // Stored before the escape character and '.' are appended, so that PLWPCK returns the bare
    // name.
    set_field(w.shown[static_cast<std::size_t>(position)], name);
    SETCOL(s.panel_text_colour);
    k.LPSCTL(0);
    name += static_cast<char>(s.escape);
    name += '.';
    k.CHARC(name);
    k.LPSCTL(1);
    k.ENDNAM();
  }
  // Scroll controls are drawn only when names exceed the rows, which also keeps the divisor count
  // - 1 below from being zero.
  if (l.count > kShown) {
    k.BGNNAM(101);
    arrow(centre, height - 8.0f * py, height - 21.0f * py, px, py);
    k.ENDNAM();
    k.BGNNAM(102);
    arrow(centre, 8.0f * py, 21.0f * py, px, py);
    k.ENDNAM();
    k.BGNNAM(100);
    BEVBOX(centre - 8.0f * px, centre + 8.0f * px, height - 5.0f * py, 5.0f * py, 2, face, light, dark);
    BEVBOX(centre - 7.0f * px, centre + 7.0f * px, height - 26.0f * py, 26.0f * py, 5, face, light, dark);
    const float span = height - 44.0f * py;
    // Slider ends as shares of the track: with 25 names and rows 16 to 25, a is 15/24 = 0.625 and
    // b is 1, so y2 lies at the track's lower end, 22 py.
    const float a = static_cast<float>(first - 1) / static_cast<float>(l.count - 1);
    const float b = static_cast<float>(last - 1) / static_cast<float>(l.count - 1);
    const float y1 = height - (a * span + 22.0f * py);
    const float y2 = height - (b * span + 22.0f * py);
    BEVBOX(centre - 6.0f * px, centre + 6.0f * px, y1, y2, 3, face, light, dark);
    BEVBOX(centre - 5.0f * px, centre + 5.0f * px, y1 - py, y2 + py, 3, face, light, dark);
    k.ENDNAM();
  }
  k.ENDNAM();
  k.ENDNAM();
  k.ENDTRN();
  k.LPSCTL(0);
  k.ENDPIC();
  k.RETAIN(0);
  k.LPSPIC(segment, 1);
}

// Leaves the new window hidden in state 2 with scrolling at the top. List 1 gets device window 8,
// list 2 gets 9.
void make_window(std::int32_t i) {
  const KernelPort& k = grax();
  const ListView l = list_at(i);
  PickListWindow& w = window_of(i);
  w.device_window = 7 + i;
  std::int32_t face = 0;
  COLIDX(picture_state().panel_frame_colours[0], face);
  const std::array<std::int32_t, 12> options = {1, face, 0, 100, 0, 160, 10, 0, 0, 0, 0, 0};
  const std::string title = std::string(l.name) + "  ";
  const std::array<std::string_view, 2> texts = {title, title};
  k.DEVOPT(options, 12, {}, 0, texts, 2);
  k.NITDWI(w.device_window, 2, 5);
  k.VISDWI(w.device_window, 0);
  set_list_window_state(i, 2);
  k.INPDWI(1, 1);
  w.first_shown = 1;
}

// Draws nothing itself: state 3 is what lets PLWDRW fill the window, so callers call that
// afterwards.
void show(std::int32_t i) {
  const KernelPort& k = grax();
  const PickListWindow& w = window_of(i);
  k.VISDWI(w.device_window, 1);
  k.INPDWI(w.device_window, 1);
  set_list_window_state(i, 3);
}

}  // namespace

// I = 0 means every list. An empty list is passed over, so its window is not made before it has a
// name. On leaving, the pick buffer and window 3 are selected again.
void PLWDRW(std::int32_t i) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  k.SELBUF(s.window.loop.panel_buffer);
  for (std::int32_t n = 1; n <= kPickLists; ++n) {
    if (i != 0 && n != i) continue;
    if (list_at(n).count <= 0) continue;
    if (list_at(n).window_state == 1) make_window(n);
    // The state is read afresh because make_window has just set it to 2; such a window stays
    // undrawn until shown.
    if (list_at(n).window_state == 3) draw_list(n);
  }
  k.SELDWI(3);
  k.SELBUF(s.pick_buffer);
}

// A list of class -1 serves every class. Lists in state 1 are passed over, so PLWDRW must have
// made their windows first.
void PLWSHO(std::int32_t cls) {
  for (std::int32_t n = 1; n <= kPickLists; ++n) {
    const ListView l = list_at(n);
    if (l.window_state != 2 || (l.class_id != cls && l.class_id != -1)) continue;
    show(n);
    PLWDRW(n);
  }
  grax().SELDWI(3);
}

// first_shown is kept, so PLWSHO later reopens a list at the same rows.
void PLWHID() {
  const KernelPort& k = grax();
  for (std::int32_t n = 1; n <= kPickLists; ++n) {
    if (list_at(n).window_state != 3) continue;
    const PickListWindow& w = window_of(n);
    k.VISDWI(w.device_window, 0);
    k.INPDWI(w.device_window, 0);
    set_list_window_state(n, 2);
  }
  k.SELDWI(3);
}

// FOUND becomes 1 only when a row is picked; opening or scrolling a list leaves it 0 and NAME
// blank. pick[2] is the list and pick[3] the row or control code; a missing entry counts as 0.
void PLWPCK(std::int32_t kind, std::span<const std::int32_t> pick, float x, float y, std::int32_t& found,
            std::string& name) {
  (void)kind;
  (void)x;
  found = 0;
  name.assign(8, ' ');
  const std::int32_t i = pick.size() > 2 ? pick[2] : 0;
  const std::int32_t position = pick.size() > 3 ? pick[3] : 0;
  if (i < 1 || i > kPickLists) return;
  const ListView l = list_at(i);
  PickListWindow& w = window_of(i);
  const KernelPort& k = grax();
  if (l.window_state == 2) {
    show(i);
    w.first_shown = 1;
    PLWDRW(i);
  } else if (l.window_state == 3) {
    k.SELDWI(w.device_window);
    float width = 0, height = 0, d4 = 0, px = 0, py = 0;
    DEVSIZ(width, height, d4, px, py);
    // Highest first row that still fills the page: 16 for 25 names, 1 for ten or fewer.
    const std::int32_t top = std::max(l.count - (kShown - 1), 1);
    if (position >= 1 && position <= kShown) {
      name.assign(field_view(w.shown[static_cast<std::size_t>(position)]));
      found = 1;
    } else if (position == 100 && height - 44.0f * py != 0.0f) {
      const float share = 1.0f - (y - 22.0f * py) / (height - 44.0f * py);
      // The share runs from 0 at the top of the track to 1 at the bottom, and the 4 taken off puts
      // the picked place near mid-page: 25 names at share 0.5 give 13 - 4 = 9, rows 9 to 18. At
      // share 0 the result -4 is raised to 1.
      const auto first = static_cast<std::int32_t>(std::lround(static_cast<float>(l.count) * share)) - 4;
      w.first_shown = std::max(1, std::min(first, top));
      PLWDRW(i);
    } else if (position == 101) {
      w.first_shown = std::max(w.first_shown - 1, 1);
      PLWDRW(i);
    } else if (position == 102) {
      w.first_shown = std::max(1, std::min(w.first_shown + 1, top));
      PLWDRW(i);
    }
  }
  k.SELDWI(3);
}

}  // namespace blm
