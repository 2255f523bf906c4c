// Panel drawing primitives.
#include "picture/panel.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "picture/colours.h"
#include "picture/kernel_port.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// As the third argument of LINE, 0 only moves to the point and this value draws to it from the
// current position.
constexpr std::int32_t kLineMode = 1;

// Size of the selected device window and the width and height of one raster step, in the same
// units.
struct Measures {
  float w = 0, h = 0, px = 0, py = 0;
};

Measures measures() {
  Measures m;
  float d4 = 0;
  DEVSIZ(m.w, m.h, d4, m.px, m.py);
  return m;
}

// Fetches the frame colours in the order BEVBOX takes them: fill, light edge, dark edge.
void colours(std::int32_t& face, std::int32_t& light, std::int32_t& dark) {
  const PictureState& s = picture_state();
  face = s.panel_frame_colours[0];
  light = s.panel_frame_colours[1];
  dark = s.panel_frame_colours[2];
}

}  // namespace

void BEVBOX(float x1, float x2, float y1, float y2, std::int32_t mode, std::int32_t c1,
            std::int32_t c2, std::int32_t c3) {
  const KernelPort& k = grax();
  // The fill comes first so that the edges drawn afterwards lie on top of it.
  if (mode >= 3 && mode <= 5) {
    SETCOL(c1);
    const std::array<float, 4> x = {x1, x2, x2, x1};
    const std::array<float, 4> y = {y1, y1, y2, y2};
    k.POLY(x, y, 4, 1);
  }
  // The edge is one path from the lower left corner up, across and back round. The colour changes
  // at the upper right corner without a new move, so the order of the LINE calls matters.
  if (mode == 1 || mode == 3) {
    SETCOL(c2);
    k.LINE(x1, y2, 0);
    k.LINE(x1, y1, kLineMode);
    k.LINE(x2, y1, kLineMode);
    SETCOL(c3);
    k.LINE(x2, y2, kLineMode);
    k.LINE(x1, y2, kLineMode);
  } else if (mode == 2 || mode == 4) {
    k.LINE(x1, y2, 0);
    SETCOL(c3);
    k.LINE(x1, y1, kLineMode);
    k.LINE(x2, y1, kLineMode);
    SETCOL(c2);
    k.LINE(x2, y2, kLineMode);
    k.LINE(x1, y2, kLineMode);
  }
}

std::string row_text(std::string_view text, std::int32_t len, bool exact) {
  const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(len, 0, static_cast<std::int32_t>(text.size())));
  std::string t(text.substr(0, n));
  t.resize(static_cast<std::size_t>(std::min(TXTLEN(t), 50)));
  TXTSHR(t, 18);
  // Shortening can leave blanks at the end, so the length is taken again.
  t.resize(static_cast<std::size_t>(TXTLEN(t)));
  CASCNV(t, "Initial");
  // Hyphens go after the case conversion, so SOIL-TYP becomes "Soil typ" while ELEM NUM, with a
  // real blank, becomes "Elem Num". Starting at 1 keeps a leading hyphen.
  if (!exact)
    for (std::size_t i = 1; i < t.size(); ++i)
      if (t[i] == '-') t[i] = ' ';
  return t;
}

void MNUROW(std::int32_t row, std::string_view text, std::int32_t len, std::int32_t style, float hrow,
            float off) {
  const PictureState& s = picture_state();
  const KernelPort& k = grax();
  std::int32_t base = style;
  // The style is taken apart from the top: 33 is dim with base 1, 12 is exact text with base 2.
  const bool dim = base >= 32;
  if (dim) base -= 32;
  const bool exact = base >= 10;
  if (exact) base -= 10;

  const Measures m = measures();
  const auto r = static_cast<float>(std::abs(row));
  const float ya = m.h - (r - 1.0f) * hrow - m.py + off;
  const float yb = row >= 0 ? m.h - r * hrow + m.py + off : m.py;
  // Heights grow upwards, so yb lies below ya and d is negative; adding it to ya and subtracting
  // it from yb moves both edges inwards by a tenth.
  const float d = 0.1f * (yb - ya);
  const float y1 = ya + d;
  const float y2 = yb - d;
  const float x1 = 5.0f * m.px;
  const float x2 = m.w - 5.0f * m.px;
  std::int32_t face = 0, light = 0, dark = 0;
  colours(face, light, dark);
  switch (base) {
    case 1:
      // A sunken frame two steps outside the usual box surrounds a raised one a step inside it.
      BEVBOX(x1 - 2.0f * m.px, x2 + 2.0f * m.px, y1 + 2.0f * m.py, y2 - 2.0f * m.py, 2, face, light, dark);
      BEVBOX(x1 + m.px, x2 - m.px, y1 - m.py, y2 + m.py, 3, face, light, dark);
      break;
    case 2: BEVBOX(x1, x2, y1, y2, 3, face, light, dark); break;
    case 3: BEVBOX(x1, x2, y1, y2, 4, face, light, dark); break;
    default: break;
  }
  if (row <= 0) return;
  SETCOL(dim ? s.panel_dim_colour : s.panel_text_colour);
  k.LINE(x1 + 0.01f * (x2 - x1), y1 + 0.85f * (y2 - y1), 0);
  std::string shown = row_text(text, len, exact);
  // The escape character and a full stop mark the end of the text for CHARC.
  shown += static_cast<char>(s.escape);
  shown += '.';
  if (base == 1) k.CSHEA(0.5f);
  k.CHARC(shown);
  // The slant is a kernel setting, so it is put back for the texts that follow.
  if (base == 1) k.CSHEA(0.0f);
}

void MNUSEP(std::int32_t row, float hrow, float& off) {
  const KernelPort& k = grax();
  const Measures m = measures();
  std::int32_t face = 0, light = 0, dark = 0;
  colours(face, light, dark);
  const float y = m.h - static_cast<float>(row) * hrow - 2.0f * m.py + off;
  SETCOL(dark);
  k.LINE(0.0f, y, 0);
  k.LINE(m.w, y, kLineMode);
  SETCOL(light);
  k.LINE(0.0f, y - 3.0f * m.py, 0);
  k.LINE(m.w, y - 3.0f * m.py, kLineMode);
  // Two steps down to the dark line and three more to the light one make the five.
  off -= 5.0f * m.py;
}

}  // namespace blm
