// Plot-file driver: the kernel's instruction stream becomes the pen moves of
// the device-neutral plot file (pen.h). The driver maps normalised device
// coordinates to plot units (centimetres, y 0..80), breaks dashed lines
// into pen moves, and draws markers and all text as strokes.
//
// Pending changes (a frame advance, a pen change) go out before the next
// thing drawn: a line, a marker or a text. Nothing is written for a pen
// that was never chosen (-1).
//
// The driver writes only to the unit it was given, which the caller
// connected; an unconnected unit, or a standard one, refuses the device.
#include <algorithm>
#include <cmath>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/plotfile/pen.h"
#include "graphics/drivers/strokes.h"
#include "graphics/kernel/attributes/fonts.h"
#include "graphics/kernel/state.h"
#include "platform/fio/fio.h"

namespace blm {

namespace {

struct DashElement {
  float length;
  std::int32_t next;
  std::int32_t code;
};

// Elements 1..8; line mode 3 starts at 1, 4 at 3, 5 at 5.
constexpr DashElement kDash[9] = {{0, 0, 0},      {0.02f, 2, 2},  {0.25f, 1, 3}, {0.25f, 4, 2}, {0.25f, 3, 3},
                                  {0.25f, 6, 2}, {0.125f, 7, 3}, {0.0f, 8, 2},  {0.125f, 5, 3}};

struct PlotState {
  float W = 80.0f, H = 80.0f;
  std::array<float, 4> viewport{1, 0.5f, 1, 0.5f}, window{1, 0.5f, 1, 0.5f};
  bool valid = false;
  float sx = 0, sy = 0, ox = 0, oy = 0, XL = 0;
  float xc = 0, yc = 0;      // current point
  float ax = 0, ay = 0;      // text end point A
  float bx = 0, by = 0;      // text up point B
  float MS = 0.1f;
  float CW = 0.7f, CH = 0.5f;
  std::int32_t LS = 0;
  float DS = 1.0f;
  std::int32_t dash_mode = 0, dash_element = 0;
  float dash_left = 0;
  std::int32_t pen_state = 0;
  bool change = false, frame = false, pen_change = true;
  std::int32_t P = -1;
  std::int32_t language = 2;
  std::int32_t error = 0;  // pending driver error
  bool ready = false;      // initialised on a usable unit
};

PlotState g_plot;

// Resets what operation 1 resets; the rest is kept from run to run.
void reset() {
  PlotState& s = g_plot;
  s.W = s.H = 80.0f;
  s.viewport = s.window = {1, 0.5f, 1, 0.5f};
  s.valid = false;
  s.MS = 0.1f;
  s.CW = 0.7f, s.CH = 0.5f;
  s.DS = 1.0f;
  s.pen_state = 0;
  s.change = false, s.frame = false, s.pen_change = true;
  s.P = -1;
}

void transformation() {
  PlotState& s = g_plot;
  const auto& v = s.viewport;
  const auto& w = s.window;
  s.sx = v[0] / w[0] * s.W;
  s.sy = v[2] / w[2] * s.H;
  s.ox = v[1] * s.W - w[1] * s.sx;
  s.oy = v[3] * s.H - w[3] * s.sy;
  s.XL = (2 * v[1] + v[0]) * s.W;
  if (s.XL * 0.5f < s.W) s.XL = 2 * s.W;
  s.valid = true;
}

// Every write goes through here: y into 0..H and x not below 0, changing
// the point passed.
void plot(float& x, float& y, std::int32_t code) {
  PlotState& s = g_plot;
  if (code == -999) {
    PENPAG();
    return;
  }
  if (code == 999) {
    PENPLT(0.0f, 0.0f, 999.0f);
    return;
  }
  y = std::clamp(y, 0.0f, s.H);
  if (x < 0) x = 0;
  PENPLT(x, y, static_cast<float>(code));
}

void plot_at(float x, float y, std::int32_t code) { plot(x, y, code); }

void flush_changes() {
  PlotState& s = g_plot;
  if (!s.change) return;
  if (s.frame) {
    float x = 0, y = 0;
    plot(x, y, -999);
  }
  if (s.pen_change && s.P >= 0) PENSEL(s.P);
  s.change = s.frame = s.pen_change = false;
}

void dashed(float& xn, float& yn) {
  PlotState& s = g_plot;
  const float dx = xn - s.xc, dy = yn - s.yc;
  const float L = std::sqrt(dx * dx + dy * dy);
  if (L == 0) return;
  const float ux = dx / L, uy = dy / L;
  if (s.LS != s.dash_mode) {
    s.dash_mode = s.LS;
    s.dash_element = s.LS == 3 ? 1 : (s.LS == 4 ? 3 : 5);
    s.dash_left = kDash[s.dash_element].length * s.DS;
  }
  float done = 0;
  while (s.dash_left <= L - done) {
    done += s.dash_left;
    plot_at(s.xc + ux * done, s.yc + uy * done, kDash[s.dash_element].code);
    s.dash_element = kDash[s.dash_element].next;
    s.dash_left = kDash[s.dash_element].length * s.DS;
  }
  s.dash_left -= L - done;
  plot(xn, yn, kDash[s.dash_element].code);
  s.pen_state = 0;
}

void line_to(float xn, float yn, bool draw) {
  PlotState& s = g_plot;
  flush_changes();
  if (xn > s.XL) xn = s.XL;
  if (!draw) {
    s.pen_state = 2;
    s.dash_mode = 0;
  } else if (s.LS == 2) {
    plot(xn, yn, 3);
    plot(xn, yn, 2);
    s.pen_state = 0;
  } else {
    if (s.pen_state >= 1) plot(s.xc, s.yc, 3);
    if (s.LS >= 3 && s.LS <= 5) {
      dashed(xn, yn);
    } else {
      plot(xn, yn, 2);
      s.pen_state = 0;
    }
  }
  s.xc = xn, s.yc = yn;
}

void marker(std::int32_t type) {
  PlotState& s = g_plot;
  flush_changes();
  const float m = s.MS;
  for (const MarkerStroke& p : marker_strokes(type))
    plot_at(s.xc - m + static_cast<float>(p.x) * m / 2, s.yc - m + static_cast<float>(p.y) * m / 2, p.draw ? 2 : 3);
  s.pen_state = 2;
}

std::int32_t nibble(std::int32_t v) { return v <= 10 ? v : 10 - v; }

// Draws the basic-font glyph of CODE in a cell of CW by CH at (PX, PY),
// sheared and rotated.
void glyph(std::int32_t code, float cw, float ch, float px, float py, float shear, float cs, float sn) {
  std::int32_t pos = SFCHIX(code, g_plot.language);
  std::int32_t stack[8];
  int depth = 0;
  std::int32_t x = 0, y = 0;
  float prev_x = px, prev_y = py;
  bool prev_up = true;
  for (int guard = 0; guard < 4096; ++guard) {
    const std::int32_t b = SFBYTE(pos++);
    const std::int32_t op = b >> 5;
    if (op == 0) {
      if (depth == 0) return;
      pos = stack[--depth];
      continue;
    }
    if (op >= 4) {
      const std::int32_t target = (b & 15) * 256 + SFBYTE(pos++);
      if (depth == 8) return;
      stack[depth++] = pos;
      pos = target;
      continue;
    }
    if (op == 1) {
      x = nibble(b & 15);
    } else {
      y = nibble(b & 15);
      if (op == 3) x = nibble(SFBYTE(pos++) & 15);
    }
    const float gx = static_cast<float>(x) * (cw / 4), gy = static_cast<float>(y) * (ch / 6);
    const float x1 = gx + gy * shear;
    const float X = x1 * cs - gy * sn + px, Y = x1 * sn + gy * cs + py;
    if (((b >> 4) & 1) != 0) {
      if (prev_up) plot_at(prev_x, prev_y, 3);
      plot_at(X, Y, 2);
      prev_up = false;
    } else {
      prev_up = true;
    }
    prev_x = X, prev_y = Y;
  }
}

void text(std::int32_t n) {
  const GraxState& g = grax_state();
  PlotState& s = g_plot;
  flush_changes();
  n = std::clamp(n, 0, 2 * (g.op.count - 1));
  const float dx = s.ax - s.xc, dy = s.ay - s.yc;
  const float ex = s.bx - s.xc, ey = s.by - s.yc;
  const float Ld = std::sqrt(dx * dx + dy * dy);
  const float cross = dx * ey - dy * ex;
  if (n > 0 && Ld >= 0.01f && std::fabs(cross) >= 0.0001f) {
    const float cs = dx / Ld, sn = dy / Ld;
    const float h = cross / Ld;
    const float a = Ld / static_cast<float>(n);
    const float shear = (ex * dx + ey * dy) / cross;
    float px = s.xc, py = s.yc;
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t w = g.op.word[2 + k / 2];
      const std::int32_t c = (k % 2 == 0 ? w >> 8 : w) & 255;
      // The font has the glyphs of 160..255; 128..159 are blanks.
      glyph(c >= 160 ? c : c & 127, a * s.CW, h * s.CH, px, py, shear, cs, sn);
      px += dx / static_cast<float>(n);
      py += dy / static_cast<float>(n);
    }
  }
  s.xc = s.ax, s.yc = s.ay;
  s.pen_state = 1;
}

void select_pen(std::int32_t pen) {
  PlotState& s = g_plot;
  if (pen == s.P) return;
  s.P = pen;
  s.pen_change = true;
  s.change = true;
}

void execute() {
  const GraxState& g = grax_state();
  PlotState& s = g_plot;
  const std::int32_t w = g.op.word[1];
  const std::int32_t cls = w & 15, sub = (w >> 4) & 15, value = w >> 8;
  switch (cls) {
    case 4:
      if (sub == 6) {
        s.MS = s.W * g.op.real(2) * 0.5f;
        if (s.MS <= 0.00001f) s.MS = 0.1f;
      } else if (sub == 7) {
        s.CW = g.op.real(2), s.CH = g.op.real(3);
      } else if (sub == 8 || sub == 9) {
        for (int k = 0; k < 4; ++k) s.viewport[k] = g.op.real(2 + k);
        s.valid = false;
      } else if (sub == 10 || sub == 11) {
        for (int k = 0; k < 4; ++k) s.window[k] = g.op.real(2 + k);
        transformation();
      }
      break;
    case 5: {
      if (sub >= 12) break;
      const float x = s.sx * g.op.real(2) + s.ox, y = s.sy * g.op.real(3) + s.oy;
      const std::int32_t kind = (sub >> 2) & 3;
      if (kind == 1) {
        s.ax = x, s.ay = y;
      } else if (kind == 2) {
        s.bx = x, s.by = y;
      } else {
        line_to(x, y, (sub & 2) != 0);
      }
      break;
    }
    case 7:
      if (sub == 1) text(value);
      break;
    case 8:
      switch (sub) {
        case 0: marker(value); break;
        case 1: s.LS = value; break;
        case 4:
          if (value != 255) s.frame = s.change = true;
          break;
        case 8:
        case 9:
          s.xc = s.ax, s.yc = s.ay;
          s.pen_state = 2;
          break;
        case 12: s.language = value; break;
        default: break;
      }
      break;
    case 10:
      if ((w >> 4) != 0) {
        if (!s.valid) transformation();
        s.LS = 1;
        select_pen(1);
      }
      break;
    case 11:
      if (sub == 0) select_pen(g.op.word[2] > 7 ? 1 : g.op.word[2]);
      break;
    default: break;
  }
}

void initialise() {
  GraxState& g = grax_state();
  PlotState& s = g_plot;
  InstructionRegister& ir = g.ir;
  const std::int32_t option = std::max(ir.p[7], 1);
  std::int32_t unit = std::max(ir.p[1] & 127, option);
  if (unit == 1) unit = 13;
  s.language = ir.p[3] & 255;
  ir.p[4] = 0, ir.p[5] = 0, ir.p[6] = 1;
  s.error = 0;
  // Only a unit the caller connected to a file: never a standard one.
  s.ready = unit <= fio::kLastUnit && unit != fio::kStdIn && unit != fio::kStdOut && fio::is_open(unit);
  if (!s.ready) {
    s.error = driver_error(34, 3);
    return;
  }
  PENOPN(unit);
}

void describe() {
  GraxState& g = grax_state();
  const PlotState& s = g_plot;
  const std::int32_t n = std::clamp(g.ir.p[1], 0, 24);
  const std::int32_t m = std::clamp(g.ir.p[3], 0, 6);
  for (std::int32_t i = 1; i <= n; ++i) g.op.word[i] = 0;
  static constexpr std::int32_t kWords[6] = {33, 1, 0, 1, 0, 7};  // words 13..18
  for (std::int32_t i = 13; i <= std::min(n, 18); ++i) g.op.word[i] = kWords[i - 13];
  const float reals[6] = {45.0f, 1.0f, 10000.0f, s.H / 100, 0.0000625f, 1.0f};
  for (std::int32_t r = 1; r <= m; ++r) g.op.set_reply(r, reals[r - 1]);
}

// A failed record write is kept as the pending error.
void note_write_failure() {
  PlotState& s = g_plot;
  if (pen_write_status() != 0 && s.error == 0) s.error = driver_error(35, 2);
}

}  // namespace

void DRPLTF(std::int32_t& operation) {
  GraxState& g = grax_state();
  PlotState& s = g_plot;
  switch (operation) {
    case 2: {
      if (!s.ready) return;
      const std::int32_t before = s.error;
      execute();
      note_write_failure();
      if (s.error != before && g.op.status == 0) g.op.status = s.error;
      break;
    }
    case 3:
      if (!s.ready) return;
      plot_at(0, 0, 999);
      note_write_failure();
      // The caller closes the file now: a later device starts a new stream.
      pen_stream_close();
      break;
    case 4: {
      const std::int32_t code = g.ir.code();
      if (code == 64) {
        initialise();
      } else if (code == 67) {
        g.ir.p[1] = s.error;
        s.error = 0;
      } else if (code == 65) {
        describe();
      } else if (code == 73 && g.ir.p[1] == 2317 && g.ir.p[4] > 0) {
        // Dash scale; lengths too small to end a dash pattern are refused.
        const float ds = g.op.reply(1);
        if (ds >= 0.01f) s.DS = ds;
      }
      break;
    }
    default:
      reset();
      break;
  }
}

}  // namespace blm
