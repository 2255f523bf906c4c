// Pen-plotter family: the drawing commands. Points go out as integer plotter
// units in lists of relative moves, pens change with "SP" (on the two-pen
// model with the operator's help), dashed lines use the plotter's line
// types, arcs become "AA", markers strokes or centred symbols, and text "LB"
// labels sized, turned and slanted by the kernel's character box.
#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/drivers/plotter/plotter.h"
#include "graphics/drivers/strokes.h"
#include "graphics/kernel/state.h"

namespace blm::plotter {

namespace {

// National replacement of the codes 39 64 91 92 93 94 96 123 124 125 126
// for character sets 2, 3 and 4, by language: one or two codes each.
constexpr std::int32_t kReplaced[11] = {39, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
struct Replacement {
  std::int32_t language;
  std::array<std::array<std::int32_t, 2>, 11> codes;
};
constexpr Replacement kNational[] = {
    {2, {{{39}, {64}, {92}, {91}, {65, 124}, {32}, {96}, {94}, {93}, {97, 126}, {32}}}},
    {3, {{{39}, {64}, {65, 123}, {79, 123}, {65, 124}, {32}, {96}, {97, 125}, {111, 125}, {97, 126}, {32}}}},
    {10, {{{39}, {64}, {65, 123}, {79, 123}, {65, 124}, {32}, {96}, {97, 125}, {111, 125}, {97, 126}, {32}}}},
    {4, {{{126}, {64}, {65, 123}, {79, 123}, {85, 123}, {32, 94}, {32, 96}, {97, 125}, {111, 125}, {117, 125}, {32}}}},
    {5, {{{126}, {97, 96}, {32, 124}, {92}, {32}, {32, 94}, {32, 96}, {101, 39}, {117, 96}, {101, 96}, {32, 125}}}},
    {7, {{{126}, {64}, {32, 124}, {92}, {101, 39}, {32, 94}, {117, 96}, {97, 96}, {111, 96}, {101, 96}, {105, 96}}}},
    {8, {{{32, 39}, {64}, {92}, {78, 124}, {35}, {32, 94}, {96}, {32}, {110, 126}, {99}, {32, 126}}}},
    {9, {{{32, 39}, {64}, {65, 124}, {67}, {79, 124}, {32, 94}, {96}, {97, 126}, {99}, {111, 126}, {32}}}},
    {11, {{{126}, {69}, {65, 123}, {79, 123}, {65, 124}, {85, 123}, {101, 39}, {97, 125}, {111, 125}, {97, 124}, {117, 125}}}}};

// Line type numbers for the kinds 3..8.
constexpr std::int32_t kTypes[9] = {0, 0, 0, 1, 2, 5, 3, 4, 6};

constexpr std::string_view kSymbols = "OCHDEAFBLGIJKNM";
// A character size within this of the last sent (cm) is not sent again.
constexpr float kSizeTolerance = 0.01f;

void put_national(std::int32_t c, std::int32_t language) {
  PlotterState& s = state();
  if ((language == 8 || language == 9) && c == 35) {
    s.out.put(32);
    return;
  }
  if (c == 95) {
    s.out.put(32), s.out.put(95);
    return;
  }
  for (const Replacement& r : kNational) {
    if (r.language != language) continue;
    for (int k = 0; k < 11; ++k) {
      if (kReplaced[k] != c) continue;
      s.out.put(r.codes[static_cast<std::size_t>(k)][0]);
      if (r.codes[static_cast<std::size_t>(k)][1] != 0) s.out.put(r.codes[static_cast<std::size_t>(k)][1]);
      return;
    }
  }
  s.out.put(c);
}

std::int32_t language_set() {
  const PlotterState& s = state();
  const std::int32_t l = s.language >= 1 && s.language <= 11 ? s.language : 2;
  return s.charset[static_cast<std::size_t>(l)];
}

void draw_to(std::int32_t x, std::int32_t y) {
  PlotterState& s = state();
  if (s.move_state == 2 && s.LS != 2) point_out(s.icx, s.icy, 0);
  line_type();
  if (s.LS == 2) {
    point_out(x, y, 0);
    point_out(x, y, 1);
  } else {
    point_out(x, y, 1);
  }
  s.move_state = 0;
}

void lines(std::int32_t sub) {
  const GraxState& g = grax_state();
  PlotterState& s = state();
  plotter_on();
  if (s.attr_pending) attribute_flush();
  const float x = s.sx * g.op.real(2) + s.ox, y = s.sy * g.op.real(3) + s.oy;
  const std::int32_t kind = (sub >> 2) & 3;
  if (kind == 1) {
    s.ax = x, s.ay = y;
    return;
  }
  if (kind == 2) {
    s.bx = x, s.by = y;
    return;
  }
  const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
  if ((sub & 2) == 0) {
    s.move_state = 2;
  } else {
    draw_to(ix, iy);
  }
  s.cx = x, s.cy = y, s.icx = ix, s.icy = iy;
}

void pen_change() {
  PlotterState& s = state();
  if (s.selected == s.current) return;
  if (s.manual_pen) {
    operator_wait();  // the operator takes the manual pen out
    s.manual_pen = false;
  }
  s.current = s.selected;
  if (s.model == 7475 || s.model == 7440) point_out(0, 0, 0);
  if (s.model == 7470) point_out(0, 3820, 0);
  end_list();
  if (s.model == 7470 && s.selected > 2) {
    s.out.put("SP");
    operator_wait();  // the operator puts the pen in
    s.mode = Mode::absolute;
    s.manual_pen = true;
    s.move_state = 2;
    return;
  }
  s.out.put("SP");
  s.out.put('0' + std::clamp(s.selected, 0, 9));
  if (s.model <= 7475) s.move_state = 2;
}

void arc(std::int32_t value) {
  PlotterState& s = state();
  plotter_on();
  if (s.attr_pending) attribute_flush();
  if (s.move_state == 2) point_out(s.icx, s.icy, 0);
  line_type();
  if (s.pen_down == 0) {
    end_list();
    s.out.put("PD");
    s.pen_down = 1;
  }
  float ax = s.ax - s.cx, ay = s.ay - s.cy;
  float bx = s.bx - s.cx, by = s.by - s.cy;
  if (std::fabs(ax) < 1 && std::fabs(ay) < 1) ax = ay = 0;
  if (std::fabs(bx) < 1) bx = 0;
  if (std::fabs(by) < 1) by = 0;
  if (bx != 0 || by != 0) {
    const float dot = ax * bx + ay * by;
    const float angle = dot == 0 ? -90.0f : std::atan2(ax * by - bx * ay, dot) * 57.29578f;
    float sweep = (90 - angle) * 2;
    if (sweep != 360 && value == 1) sweep -= 360;
    if (s.model < 7476 && (std::fabs(s.bx) > 32767 || std::fabs(s.by) > 32767)) {
      point_out(static_cast<std::int32_t>(s.ax), static_cast<std::int32_t>(s.ay), 1);
    } else {
      end_list();
      s.out.put("AA");
      s.out.put_int(static_cast<std::int32_t>(s.bx));
      s.out.put(',');
      s.out.put_int(static_cast<std::int32_t>(s.by));
      s.out.put(',');
      s.out.put_real(sweep);
      s.out.put(',');
      s.out.put_real(std::min(8000.0f / std::hypot(bx, by), 5.0f));
    }
  }
  s.cx = s.ax, s.cy = s.ay;
  s.icx = static_cast<std::int32_t>(s.ax), s.icy = static_cast<std::int32_t>(s.ay);
  s.mode = Mode::absolute;
  s.move_state = 0;
}

void marker(std::int32_t value) {
  PlotterState& s = state();
  plotter_on();
  if (s.attr_pending) attribute_flush();
  if (s.model <= 7475) {
    const std::int32_t saved = s.LS;
    s.LS = 1;
    line_type();
    const std::int32_t h = static_cast<std::int32_t>(s.marker) / 2;
    for (const MarkerStroke& p : marker_strokes(value > 8 ? 0 : value))
      point_out(s.icx - h + p.x * (h / 2), s.icy - h + p.y * (h / 2), p.draw ? 1 : 0);
    s.LS = saved;
    s.move_state = 2;
    return;
  }
  if (s.move_state == 2) point_out(s.icx, s.icy, 0);
  end_list();
  const std::int32_t type = value >= 15 || value < 0 ? 0 : value;
  if (!s.symbols) {
    s.out.put("SA");
    s.symbols = true;
  }
  const float w = s.marker, h = s.marker * 5 / 3.75f;
  hpgl::put_size(s.out, s.lettering, w, h, kSizeTolerance);
  if (s.lettering.di_rise != 0) {
    s.out.put("DI20.0,.0");
    s.lettering.di_run = 20, s.lettering.di_rise = 0;
  }
  if (s.slant != 0) {
    s.out.put("SL");
    s.slant = 0;
  }
  s.out.put("LB");
  s.out.put(kSymbols[static_cast<std::size_t>(type)]);
  s.out.put(7);
  s.mode = Mode::absolute;
  s.move_state = 2;
}

void text(std::int32_t n) {
  const GraxState& g = grax_state();
  PlotterState& s = state();
  plotter_on();
  if (s.attr_pending) attribute_flush();
  const std::int32_t set = language_set();
  if (set != s.last_set) {
    end_list();
    s.out.put("CS");
    s.out.put_int(set);
    s.last_set = set;
  }
  if (s.move_state == 2) point_out(s.icx, s.icy, 0);
  if (s.pen_down != 0) {
    end_list();
    s.out.put("PU");
    s.pen_down = 0;
  }
  n = std::clamp(n, 0, 2 * (g.op.count - 1));
  const float dx = s.ax - s.cx, dy = s.ay - s.cy;
  const float ex = s.bx - s.cx, ey = s.by - s.cy;
  const float d = std::hypot(dx, dy);
  if (d >= 1 && n > 0) {
    end_list();
    const float cross = dx * ey - dy * ex;
    if (s.symbols && s.model >= 7550) {
      s.out.put("SS");
      s.symbols = false;
    }
    const float h = std::fabs(cross / d) * s.hfrac / 400, w = d / static_cast<float>(n) * s.wfrac / 400;
    hpgl::put_lettering(s.out, s.lettering, w, h, dx, dy, kSizeTolerance);
    if (s.model >= 7550) {
      const float s1 = 2 / (s.wfrac * 3) - 1, s2 = 1 / (s.hfrac * 2) - 1;
      if (s1 != s.es1 || s2 != s.es2) {
        s.out.put("ES");
        s.out.put_real(s1);
        s.out.put(',');
        s.out.put_real(s2);
        s.es1 = s1, s.es2 = s2;
      }
    }
    const float t = cross != 0 ? (ex * dx + ey * dy) / cross : 0;
    if (t != s.slant) {
      s.out.put("SL");
      if (std::fabs(t) >= 0.01f) s.out.put_real(t);
      s.slant = t;
    }
    if (s.out.count() + n + 6 >= hpgl::Stream::kWords) s.out.flush();
    s.out.put("LB");
    const bool national = set >= 2 && set <= 4;
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t w2 = g.op.word[2 + k / 2];
      const std::int32_t c = (k % 2 == 0 ? w2 >> 8 : w2) & 127;
      if (national) {
        put_national(c, s.language);
      } else {
        s.out.put(c);
      }
    }
    s.out.put(7);
  }
  s.cx = s.ax, s.cy = s.ay;
  s.icx = static_cast<std::int32_t>(s.ax), s.icy = static_cast<std::int32_t>(s.ay);
  s.move_state = 1;
  s.mode = Mode::absolute;
}

}  // namespace

void reset_drawing() {
  PlotterState& s = state();
  s.viewport = s.window = {1, 0.5f, 1, 0.5f};
  s.valid = false;
  s.psx = s.psy = 7649;
  s.pen_down = 0;
  s.mode = Mode::absolute;
  s.move_state = 0;
  s.LS = 1;
  s.last_type = -1;
  s.factor = s.fixed_pattern ? 2.0f : 1.623f;
  s.width = 1.0f;
  s.selected = 1;
  s.current = -1;
  s.wfrac = 0.67f;
  s.hfrac = 0.5f;
  s.lettering = {};
  s.es1 = s.es2 = 0;
  s.slant = 0;
  s.symbols = false;
  s.last_set = -1;
  s.marker = s.model < 7476 ? 80.0f : 0.3f;
}

void transformation() {
  PlotterState& s = state();
  const auto& v = s.viewport;
  const auto& w = s.window;
  s.sx = v[0] / w[0] * s.psx;
  s.sy = v[2] / w[2] * s.psy;
  s.ox = s.xoff + v[1] * s.psx - w[1] * s.sx;
  s.oy = s.yoff + v[3] * s.psy - w[3] * s.sy;
  s.valid = true;
}

void end_list() {
  PlotterState& s = state();
  if (s.mode == Mode::in_list) s.mode = Mode::start_list;
}

void point_out(std::int32_t x, std::int32_t y, std::int32_t pen) {
  PlotterState& s = state();
  if (s.pen_down < pen) {
    s.out.put("PD");
  } else if (s.pen_down > pen) {
    s.out.put("PU");
  }
  s.pen_down = pen;
  switch (s.mode) {
    case Mode::absolute:
      s.out.put("PA");
      s.out.put_int(x);
      s.out.put(',');
      s.out.put_int(y);
      s.mode = Mode::start_list;
      break;
    case Mode::start_list:
      s.out.put("PR");
      s.out.put_int(x - s.lx);
      s.out.put(',');
      s.out.put_int(y - s.ly);
      s.mode = Mode::in_list;
      break;
    case Mode::in_list:
      s.out.put(',');
      s.out.put_int(x - s.lx);
      s.out.put(',');
      s.out.put_int(y - s.ly);
      break;
  }
  s.lx = x, s.ly = y;
}

void attribute_flush() {
  PlotterState& s = state();
  s.attr_pending = false;
  if (s.model >= 7550 && s.pen_down != 0) {
    s.out.put("PU");
    s.pen_down = 0;
  }
  if (s.page_pending) {
    s.page_pending = false;
    page_change();
  }
  if (s.pen_pending) {
    s.pen_pending = false;
    pen_change();
  }
}

void line_type() {
  PlotterState& s = state();
  const std::int32_t ls = s.LS == 2 ? 1 : s.LS;
  if (ls == s.last_type) return;
  s.last_type = ls;
  s.width_at_type = s.width;
  std::int32_t tens = ls / 10;
  std::int32_t kind = ls % 10;
  if (kind < 3 || kind > 8) kind = 1;
  bool minus = false;
  if (s.model >= 7550 && tens >= 10) {
    minus = true;
    tens -= 10;
  }
  end_list();
  s.out.put("LT");
  if (kind == 1) return;
  const std::int32_t type = kTypes[kind];
  float length = static_cast<float>(tens);
  if (tens == 0) {
    length = s.factor * s.width;
    if (kind == 3) length /= 2;
    if (type >= 4 && type <= 6 && !s.fixed_pattern) length *= 2;
  }
  if (minus) s.out.put('-');
  s.out.put_int(type);
  s.out.put(',');
  s.out.put_real(length);
}

void execute() {
  const GraxState& g = grax_state();
  PlotterState& s = state();
  const std::int32_t w = g.op.word[1];
  const std::int32_t cls = w & 15, sub = (w >> 4) & 15, value = w >> 8;
  switch (cls) {
    case 4:
      if (sub == 6) {
        plotter_on();
        if (s.attr_pending) attribute_flush();
        if (s.model < 7476) {
          s.marker = s.psx * g.op.real(2);
          if (s.marker < 5.0f) s.marker = 80.0f;
        } else {
          s.marker = g.op.real(2) * s.metres * 100;
          if (s.marker < 0.1f) s.marker = 0.3f;
        }
      } else if (sub == 7) {
        if (s.model >= 7550) s.wfrac = g.op.real(2);
        s.hfrac = g.op.real(3);
      } else if (sub == 8 || sub == 9) {
        for (int k = 0; k < 4; ++k) s.viewport[k] = g.op.real(2 + k);
        s.valid = false;
      } else if (sub == 10 || sub == 11) {
        for (int k = 0; k < 4; ++k) s.window[k] = g.op.real(2 + k);
        transformation();
      }
      break;
    case 5:
      if (sub < 12) lines(sub);
      break;
    case 7:
      if (sub == 1) text(value);
      break;
    case 8:
      switch (sub) {
        case 0: marker(value); break;
        case 1: s.LS = value; break;
        case 4:
          if (value < 255) s.page_pending = s.attr_pending = true;
          // The page drawn so far goes to the file now (the page change
          // itself waits for the next drawing): a write that fails shows at
          // the end of the page, not when the file is finished.
          s.out.flush();
          break;
        case 8:
        case 9:
          if (s.model > 7470 || (s.model == 7440 && s.fill)) {
            arc(value);
          } else {
            s.cx = std::trunc(s.ax), s.cy = std::trunc(s.ay);
            s.icx = static_cast<std::int32_t>(s.ax), s.icy = static_cast<std::int32_t>(s.ay);
            s.move_state = 2;
          }
          break;
        case 12: s.language = value; break;
        default: break;
      }
      break;
    case 10: {
      const std::int32_t v = w >> 4;
      if (v >= 1) {
        if (!s.valid) transformation();
        s.mode = Mode::absolute;
        s.width = 1.0f;
        s.LS = 1;
        s.selected = 1;
        s.attr_pending = s.pen_pending = true;
      } else {
        plotter_on();
        end_list();
        s.out.put("PU;");
        s.pen_down = 0;
        s.picture_open = v;
        if (s.unit == 1) {
          plotter_off();
        } else {
          s.out.flush();
        }
      }
      s.picture_open = v;
      break;
    }
    case 11:
      if (sub == 0) {
        s.selected = g.op.word[2];
        if (s.selected > s.pens && !(s.model == 7470 && !s.file_mode)) s.selected = 1;
        s.attr_pending = s.pen_pending = true;
      }
      break;
    case 12:
      if (sub == 3) {
        s.width = value == 0 ? 1.0f : static_cast<float>(value) / 10;
        if (s.last_type > 2 && s.width != s.width_at_type) {
          const std::int32_t again = s.last_type;
          s.last_type = -1;
          const std::int32_t saved = s.LS;
          s.LS = again;
          line_type();
          s.LS = saved;
        }
      }
      break;
    default: break;
  }
}

}  // namespace blm::plotter
