// HP-GL/2 driver: the kernel's instruction stream as HP-GL/2 text, wrapped
// in a PCL job for a printer or plain for a plotter. Output only: it never
// reads replies or waits.
//
// Lines go out as encoded polylines ("PE" runs of relative steps in the
// 7-bit encoding); a pen-up step moves without drawing anything, and a dot
// is a drawn step of length zero. Any other command first closes an open
// run with ";".
//
// The driver writes only to the descriptor given as option 1; without one
// it refuses its initialisation.
#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/plotter/hpgl.h"
#include "graphics/drivers/strokes.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

constexpr char ESC = 27;

// Typeface, weight, posture and spacing are parallel tables by font number; execute keeps the font
// within 0 to 7 so that text() can index them unchecked.
constexpr std::int32_t kTypeface[8] = {48, 52, 5, 5, 52, 101, 5, 3};
constexpr std::int32_t kWeight[8] = {0, 0, 0, 0, 3, 0, 3, 0};
constexpr std::int32_t kPosture[8] = {0, 0, 0, 1, 0, 0, 0, 0};
constexpr std::int32_t kSpacing[8] = {1, 1, 1, 1, 1, 1, 1, 0};
// By language number, 0 to 11.
constexpr std::int32_t kSymbolSet[12] = {3, 21, 4, 19, 39, 38, 37, 9, 83, 21, 4, 19};
constexpr std::int32_t kPalette[8][3] = {{255, 255, 255}, {0, 0, 0},     {255, 0, 0},   {0, 255, 0},
                                         {0, 0, 255},     {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
// Shading percentages within a group of seven patterns; fill() picks one by the remainder.
constexpr std::int32_t kShading[7] = {2, 5, 15, 30, 40, 60, 90};
// Line type numbers by the last digit of the line mode (3..9).
constexpr std::int32_t kTypes[10] = {0, 0, 0, 1, 2, 5, 3, 4, 6, 8};
// A character size within this of the last sent (cm) is not sent again.
constexpr float kSizeTolerance = 0.0005f;

// Beside the settings and the drawing state, the last_ members and current hold what the printer
// was last told, so that a command goes out only when its value changes. A value of -1 there means
// unknown and forces it out. A change to pen, line mode or width must also raise attr_pending, or
// attribute_flush does nothing.
struct Hpgl2State {
  hpgl::Stream out;
  bool ready = false;
  std::int32_t error = 0;
  // Settings.
  bool pcl = true;
  // The character that goes into the PCL source command when a job starts.
  char paper_digit = '1';
  std::int32_t colour_mode = 0;
  bool portrait = false;
  float S = 7800, xr = 1, yr = 1;
  std::int32_t highest_pen = 1, shading_pens = 7;
  // Drawing state.
  std::array<float, 4> viewport{1, 0.5f, 1, 0.5f}, window{1, 0.5f, 1, 0.5f};
  bool valid = false;
  float sx = 0, sy = 0, ox = 0, oy = 0;
  float cx = 0, cy = 0;
  std::int32_t icx = 0, icy = 0;
  float ax = 0, ay = 0, bx = 0, by = 0;
  std::int32_t lx = 0, ly = 0;  // last point sent
  // 2 means a move is still owed to the printer, 1 that a text has just ended, and 0 that the pen
  // stands at the current point.
  std::int32_t move_state = 0;
  // When set, the next point goes out as an absolute position, because the pen's place is not
  // known well enough for a relative step.
  bool absolute_next = true;
  bool run_open = false;
  bool pen_down = false;
  std::int32_t selected = 1, current = -1, saved_pen = -1;
  std::int32_t grey_index = 1;
  // Shading percentage for each colour index, used for solid fills when the colour mode is 0.
  std::array<std::int32_t, 256> grey{};
  std::int32_t line_mode = 1, last_mode = -1;
  bool round_ends = false;
  float pen_width = 0.2f, last_pen_width = -1;
  float width_factor = 1.0f, last_width_factor = -1;
  float wfrac = 0.67f, hfrac = 0.5f;
  hpgl::Lettering lettering;
  float es = 0, slant = 0;
  std::int32_t font = 0, language = 2;
  std::int32_t last_set = -1, last_face = -1, last_weight = -1, last_posture = -1, last_spacing = -1;
  float marker = 80.0f;
  std::int32_t polygon = 0;
  std::int32_t last_fill = -1, last_level = -1;
  bool raster_continuing = false;
  bool attr_pending = false;
  std::int32_t picture_open = 0;
};

Hpgl2State g_hpgl2;

void close_run() {
  Hpgl2State& s = g_hpgl2;
  if (!s.run_open) return;
  s.out.put(';');
  s.run_open = false;
}

void encoded(std::int32_t n) {
  Hpgl2State& s = g_hpgl2;
  // The sign goes into the lowest bit and the size above it: 20 becomes 40 and -3 becomes 7.
  // Widened to 64 bits, since the smallest integer cannot be negated in 32.
  std::uint32_t v = 2 * static_cast<std::uint32_t>(n < 0 ? -static_cast<std::int64_t>(n) : n) + (n < 0 ? 1 : 0);
  // Five bits at a time, lowest first; bytes from 63 say that more follows, bytes from 95 end the
  // number. 40 goes out as 71 and 96, 7 as the single byte 102.
  while (v > 31) {
    s.out.put(63 + static_cast<std::int32_t>(v & 31));
    v >>= 5;
  }
  s.out.put(95 + static_cast<std::int32_t>(v));
}

void point_out(std::int32_t x, std::int32_t y, bool down) {
  Hpgl2State& s = g_hpgl2;
  // An absolute point is always reached with the pen up, whatever down says, and settles the
  // position for the relative steps after it.
  if (s.absolute_next) {
    close_run();
    if (s.pen_down) s.out.put("PU");
    s.pen_down = false;
    s.out.put("PA");
    s.out.put_int(x);
    s.out.put(',');
    s.out.put_int(y);
    s.absolute_next = false;
  } else if (x != s.lx || y != s.ly) {
    if (!s.run_open) {
      s.out.put("PE7");
      s.run_open = true;
    }
    if (!down) s.out.put('<');
    encoded(x - s.lx);
    encoded(y - s.ly);
    // Set after a pen-up step as well, so the next absolute move is sure to send its PU.
    s.pen_down = true;
  }
  s.lx = x, s.ly = y;
}

// A drawn step of length zero where the pen stands.
void dot() {
  Hpgl2State& s = g_hpgl2;
  if (!s.run_open) {
    s.out.put("PE7");
    s.run_open = true;
  }
  // Two encoded zeros, one for each coordinate.
  s.out.put("__");
  s.pen_down = true;
}

// Extents give the scales and centres the offsets. With S = 7800, a viewport of extent 1 around
// 0.5 and a window of extent 2 around 0, sx and ox are both 3900, so -1 maps to 0 and 1 to 7800.
void transformation() {
  Hpgl2State& s = g_hpgl2;
  const auto& v = s.viewport;
  const auto& w = s.window;
  s.sx = v[0] / w[0] * s.S;
  s.sy = v[2] / w[2] * s.S;
  s.ox = v[1] * s.S - w[1] * s.sx;
  s.oy = v[3] * s.S - w[3] * s.sy;
  s.valid = true;
}

// Modes 1 and 3 define printer pens, mode 0 only notes the grey levels that fill() uses later, and
// mode 2 ignores the call.
void palette(std::int32_t first, std::span<const std::int32_t> rgb) {
  Hpgl2State& s = g_hpgl2;
  const std::int32_t count = static_cast<std::int32_t>(rgb.size() / 3);
  if (s.colour_mode == 1 || s.colour_mode == 3) {
    close_run();
    for (std::int32_t k = 0; k < count && first + k <= s.highest_pen; ++k) {
      s.out.put("PC");
      s.out.put_int(first + k);
      for (int c = 0; c < 3; ++c) {
        s.out.put(',');
        s.out.put_int(rgb[static_cast<std::size_t>(3 * k + c)]);
      }
    }
  } else if (s.colour_mode == 0 && first <= 255) {
    for (std::int32_t k = 0; k < count && first + k <= 255; ++k) {
      const std::int32_t r = rgb[static_cast<std::size_t>(3 * k)], g = rgb[static_cast<std::size_t>(3 * k + 1)],
                         b = rgb[static_cast<std::size_t>(3 * k + 2)];
      // Weighted brightness turned into a shading percentage: white gives 0, black 100 and pure
      // red 100 - 7650 / 255 = 70.
      s.grey[static_cast<std::size_t>(first + k)] = 100 - (30 * r + 59 * g + 11 * b) / 255;
    }
  }
}

// Setters only note their values; the commands leave here, just before something is drawn, so
// attributes changed several times in between cost nothing. Each command closes an open run first,
// because PE data must not run into it.
void attribute_flush() {
  Hpgl2State& s = g_hpgl2;
  if (!s.attr_pending) return;
  s.attr_pending = false;
  if (s.selected != s.current) {
    close_run();
    s.out.put("SP");
    s.out.put_int(s.selected);
    s.current = s.selected;
  }
  float width = s.pen_width;
  if (s.line_mode != s.last_mode || s.width_factor != s.last_width_factor) {
    close_run();
    const std::int32_t kind = s.line_mode % 10;
    // Kinds 2 and 3 are drawn with dots, which need round line ends; LA without parameters returns
    // to the defaults.
    const bool round = kind == 2 || kind == 3;
    if (round) {
      s.out.put("LA1,4");
    } else if (s.round_ends) {
      s.out.put("LA");
    }
    // A change of line ends has the width sent again, also because round ends have a minimum
    // width.
    if (round != s.round_ends) s.last_pen_width = -1;
    s.round_ends = round;
    s.out.put("LT");
    if (kind >= 3) {
      std::int32_t tens = s.line_mode / 10;
      // A hundreds digit in the line mode makes the type negative. Mode 125 is kind 5 with 12 in
      // front: the sign goes out, 2 remains as the length, and kTypes gives 5.
      if (tens >= 10) {
        s.out.put('-');
        tens -= 10;
      }
      const std::int32_t type = kTypes[kind];
      // Without a length of its own the pattern measures 5 mm times the width factor. The last
      // parameter of LT says how to read it: 1 for millimetres, 0 for a percentage.
      float length = tens == 0 ? s.width_factor * 5.0f : static_cast<float>(tens);
      if (kind == 3) length /= 2;
      if (type > 5) length *= 2;
      s.out.put_int(type);
      s.out.put(',');
      s.out.put_real(length);
      s.out.put(tens == 0 ? ",1" : ",0");
    }
    s.last_mode = s.line_mode;
    s.last_width_factor = s.width_factor;
  }
  // Dots need at least 0.36 mm; pen_width itself keeps the requested value.
  if (s.round_ends) width = std::max(width, 0.36f);
  if (width != s.last_pen_width) {
    close_run();
    s.out.put("PW");
    s.out.put_real(width);
    s.last_pen_width = width;
  }
}

void points(std::int32_t sub) {
  const GraxState& g = grax_state();
  Hpgl2State& s = g_hpgl2;
  const float x = s.sx * g.op.real(2) + s.ox, y = s.sy * g.op.real(3) + s.oy;
  // Output uses whole plotter units; the exact position is kept beside them for the vectors of
  // texts and arcs.
  const auto ix = static_cast<std::int32_t>(x), iy = static_cast<std::int32_t>(y);
  if (sub == 3) {
    attribute_flush();
    // A move is sent only when a draw follows, so of several moves in a row just the last reaches
    // the printer.
    if ((s.line_mode % 10) != 2 && s.move_state == 2) point_out(s.icx, s.icy, false);
    // Line kind 2 sets a dot at each drawn position and no line between them.
    if ((s.line_mode % 10) == 2) {
      point_out(ix, iy, false);
      dot();
    } else {
      point_out(ix, iy, true);
    }
    s.move_state = 0;
  } else if (sub <= 2) {
    if (s.polygon != 0) {
      // Inside a fill the move goes out at once as an absolute point, since PM starts the polygon
      // where the pen stands.
      s.absolute_next = true;
      point_out(ix, iy, false);
      s.out.put("PM");
      s.move_state = 0;
    } else {
      s.move_state = 2;
    }
  } else if (sub == 5) {
    s.ax = x, s.ay = y;
    // The points for texts and arcs are only stored; returning here keeps the current point.
    return;
  } else if (sub == 9) {
    s.bx = x, s.by = y;
    return;
  } else {
    return;
  }
  s.cx = x, s.cy = y, s.icx = ix, s.icy = iy;
}

void marker(std::int32_t type) {
  Hpgl2State& s = g_hpgl2;
  const std::int32_t saved = s.line_mode;
  if (s.line_mode != 1) {
    // Markers are drawn with solid lines. The caller's line mode comes back afterwards and is
    // marked pending, so the next draw sends it again.
    s.line_mode = 1;
    s.attr_pending = true;
  }
  attribute_flush();
  const std::int32_t h = static_cast<std::int32_t>(s.marker) / 2;
  for (const MarkerStroke& p : marker_strokes(type > 8 ? 0 : type))
    point_out(s.icx - h + p.x * (h / 2), s.icy - h + p.y * (h / 2), p.draw);
  if (saved != s.line_mode) {
    s.line_mode = saved;
    s.attr_pending = true;
  }
  // The pen stands at the marker's last stroke, so the next draw has to return to the current
  // point first.
  s.move_state = 2;
}

void text(std::int32_t n) {
  const GraxState& g = grax_state();
  Hpgl2State& s = g_hpgl2;
  attribute_flush();
  close_run();
  // Only a real move positions the label. Directly after another text the state is 1, and the new
  // one continues where the printer ended the last.
  if (s.move_state == 2) {
    s.absolute_next = true;
    point_out(s.icx, s.icy, false);
  }
  const std::int32_t lang = s.language >= 0 && s.language <= 11 ? s.language : 2;
  const std::int32_t set = kSymbolSet[lang];
  const std::int32_t f = s.font;
  // The font definition is long and goes out only if one of its five parts differs; SS then makes
  // it the font in use.
  if (set != s.last_set || kTypeface[f] != s.last_face || kWeight[f] != s.last_weight ||
      kPosture[f] != s.last_posture || kSpacing[f] != s.last_spacing) {
    s.out.put("SD1,");
    s.out.put_int(set);
    s.out.put(",2,");
    s.out.put_int(kSpacing[f]);
    s.out.put(",5,");
    s.out.put_int(kPosture[f]);
    s.out.put(",6,");
    s.out.put_int(kWeight[f]);
    s.out.put(",7,");
    s.out.put_int(kTypeface[f]);
    s.out.put("SS");
    s.last_set = set, s.last_face = kTypeface[f], s.last_weight = kWeight[f];
    s.last_posture = kPosture[f], s.last_spacing = kSpacing[f];
  }
  // The words from 2 up to the count hold two characters each, which bounds n.
  n = std::clamp(n, 0, 2 * (g.op.count - 1));
  const float dx = s.ax - s.cx, dy = s.ay - s.cy;
  const float ex = s.bx - s.cx, ey = s.by - s.cy;
  const float d = std::hypot(dx, dy);
  // Needs a baseline of at least one unit, since the sizes below are divided by its length. A text
  // left out still moves the current point.
  if (d >= 1 && n > 0) {
    const float cross = dx * ey - dy * ex;
    // Sizes are in centimetres, at 400 plotter units each. Ten characters on 4000 units with a
    // width fraction of 0.67 are 0.67 cm wide; an up point 800 units off the baseline with a
    // fraction of 0.5 gives a height of 1 cm.
    const float h = std::fabs(cross / d) * s.hfrac / 400, w = d / static_cast<float>(n) * s.wfrac / 400;
    hpgl::put_lettering(s.out, s.lettering, w, h, dx, dy, kSizeTolerance);
    // Extra space as a part of the character width: a fraction of 0.7 needs none, one of 0.5 gives
    // 0.4.
    const float e = (0.7f - s.wfrac) / s.wfrac;
    if (std::fabs(e - s.es) > 0.0005f) {
      s.out.put("ES");
      s.out.put_real(e);
      s.es = e;
    }
    // The tangent of the slant: a baseline along x with an up vector of (200, 800) gives 0.25. SL
    // without a number returns to upright letters.
    const float t = cross != 0 ? (ex * dx + ey * dy) / cross : 0;
    if (t != s.slant) {
      s.out.put("SL");
      if (std::fabs(t) >= 0.01f) s.out.put_real(t);
      s.slant = t;
    }
    if (s.out.count() + n + 6 >= hpgl::Stream::kWords) s.out.flush();
    s.out.put("LB");
    for (std::int32_t k = 0; k < n; ++k) {
      const std::int32_t word = g.op.word[2 + k / 2];
      s.out.put((k % 2 == 0 ? word >> 8 : word) & 127);
    }
    // The label terminator that initialise sets with DT.
    s.out.put(7);
  }
  s.cx = s.ax, s.cy = s.ay;
  s.icx = static_cast<std::int32_t>(s.ax), s.icy = static_cast<std::int32_t>(s.ay);
  s.lx = s.icx, s.ly = s.icy;
  s.move_state = 1;
  // The printer leaves its pen at the end of the label, which the driver does not know, so the
  // next point must be absolute.
  s.absolute_next = true;
}

// Draws from the current point to the stored end (ax, ay) around the stored centre (bx, by); a
// value of 1 takes the other way round.
void arc(std::int32_t value) {
  Hpgl2State& s = g_hpgl2;
  attribute_flush();
  close_run();
  if (s.move_state == 2) {
    s.absolute_next = true;
    point_out(s.icx, s.icy, false);
  }
  if (!s.pen_down) {
    s.out.put("PD");
    s.pen_down = true;
  }
  float ax = s.ax - s.cx, ay = s.ay - s.cy;
  float bx = s.bx - s.cx, by = s.by - s.cy;
  // An end that falls on the start means a full circle: the zero chord gives the angle -90 below,
  // hence a sweep of 360.
  if (std::fabs(ax) < 1 && std::fabs(ay) < 1) ax = ay = 0;
  if (std::fabs(bx) < 1) bx = 0;
  if (std::fabs(by) < 1) by = 0;
  if (bx != 0 || by != 0) {
    const float dot_ab = ax * bx + ay * by;
    const float angle = dot_ab == 0 ? -90.0f : std::atan2(ax * by - bx * ay, dot_ab) * 57.29578f;
    // The sweep is twice the complement of the angle between chord and radius. From (0, 0) around
    // (0, 100) to (100, 100) the angle is 45 and the sweep 90; with value 1 it becomes -270.
    float sweep = (90 - angle) * 2;
    if (sweep != 360 && value == 1) sweep -= 360;
    s.out.put("AA");
    s.out.put_int(static_cast<std::int32_t>(s.bx));
    s.out.put(',');
    s.out.put_int(static_cast<std::int32_t>(s.by));
    s.out.put(',');
    s.out.put_real(sweep);
    s.out.put(',');
    // The chord angle shrinks with the radius to keep large arcs smooth: 5 degrees up to a radius
    // of 1600, 2 degrees at 4000.
    s.out.put_real(std::min(8000.0f / std::hypot(bx, by), 5.0f));
    s.out.put(';');
  }
  s.cx = s.ax, s.cy = s.ay;
  // The arc ends at a known place, so relative steps can go on from there.
  s.icx = s.lx = static_cast<std::int32_t>(s.ax);
  s.icy = s.ly = static_cast<std::int32_t>(s.ay);
  s.move_state = 0;
}

// Works in pairs: the first call sets the fill type, the moves and draws after it form the
// polygon, and the next call of whatever value closes and fills it.
void fill(std::int32_t value) {
  Hpgl2State& s = g_hpgl2;
  if (s.colour_mode == 2) return;
  if (s.polygon != 0) {
    // The next fill instruction ends the polygon in hand.
    s.out.put(';');
    s.run_open = false;
    s.out.put("PM2FP");
    // A pattern fill borrowed a pen; the one selected before returns, marked pending if it
    // differs.
    if (s.saved_pen >= 0) {
      if (s.saved_pen != s.selected) s.attr_pending = true;
      s.selected = s.saved_pen;
      s.saved_pen = -1;
    }
    s.polygon = 0;
    s.absolute_next = true;
    s.move_state = 2;
    return;
  }
  if (value == 0) return;
  std::int32_t type = 0, level = -1;
  if (value == 1) {
    // With black only, a solid fill becomes a shading by the grey level of the requested colour
    // index.
    if (s.colour_mode == 0 && s.selected >= 1) {
      type = 10;
      level = s.grey[static_cast<std::size_t>(std::clamp(s.grey_index, 0, 255))];
    } else {
      type = 1;
    }
  } else if (value >= 3 && value <= 10) {
    type = 11, level = value - 2;
  } else if (value >= 128 && value <= 127 + s.shading_pens) {
    s.saved_pen = s.selected;
    // Seven shadings for each pen: value 138 is 10 above 128, so it takes pen 2 and shading 3,
    // which is 30 percent.
    const std::int32_t pen = (value - 128) / 7 + 1;
    if (pen != s.selected) s.attr_pending = true;
    s.selected = pen;
    type = 10, level = kShading[(value - 128) % 7];
  }
  if (type == 0) return;
  if (s.line_mode != 1) {
    s.line_mode = 1;
    s.attr_pending = true;
  }
  attribute_flush();
  close_run();
  if (type != s.last_fill || level != s.last_level) {
    s.out.put("FT");
    s.out.put_int(type);
    if (level >= 0) {
      s.out.put(',');
      s.out.put_int(level);
    }
    s.last_fill = type, s.last_level = level;
  }
  // Nonzero from here on, which makes points() open the polygon at the next move.
  s.polygon = type;
}

void raster_pattern() {
  const GraxState& g = grax_state();
  Hpgl2State& s = g_hpgl2;
  if (s.colour_mode == 2) return;
  const std::int32_t w0 = g.op.word[2];
  const std::int32_t p = static_cast<std::int32_t>(static_cast<std::int8_t>(w0 & 255));
  // Anything above the low byte says that another instruction carries on the same pattern.
  const bool more = (w0 >> 8) != 0;
  if (p < 3 || p > 10) return;  // patterns 3..10 are RF indices 1..8
  close_run();
  // A continuation adds only pixels, because the RF command with its index, width and height is
  // still open. Nothing else may be sent before the last part ends it.
  if (!s.raster_continuing) {
    s.out.put("RF");
    s.out.put_int(p - 2);
    s.out.put(',');
    s.out.put_int(std::clamp(g.op.word[3], 0, 64));
    s.out.put(',');
    s.out.put_int(std::clamp(g.op.word[4], 0, 64));
  }
  for (std::int32_t k = 5; k <= g.op.count; ++k) {
    s.out.put(',');
    s.out.put_int(g.op.word[k] > s.highest_pen ? 1 : g.op.word[k]);
  }
  s.raster_continuing = more;
  if (!more) s.out.put(';');
}

void new_frame(std::int32_t value) {
  Hpgl2State& s = g_hpgl2;
  // A plotter gets its pen parked at the origin and a page advance; a printer must leave HP-GL/2
  // for PCL to eject the page and then enter it again. The value 255 ends the output instead: the
  // pen is put away or the printer reset.
  if (!s.pcl) {
    point_out(0, 0, false);
    close_run();
    s.out.put(';');
    if (value == 255) s.out.put("SP");
    s.out.put("PG;");
  } else {
    close_run();
    s.out.put(ESC), s.out.put("%0A");
    if (value < 255) {
      s.out.put(12);
      s.out.put(ESC), s.out.put("%0B");
    } else {
      s.out.put(ESC), s.out.put('E');
    }
  }
  // After a page change nothing sent before is relied on, so these values count as unknown and go
  // out again with the next pending attributes.
  s.current = -1;
  s.last_pen_width = -1;
  s.last_width_factor = -1;
  s.last_mode = -1;
  s.last_fill = s.last_level = -1;
  s.out.put(13), s.out.put(10);
  s.out.flush();
}

void execute() {
  const GraxState& g = grax_state();
  Hpgl2State& s = g_hpgl2;
  const std::int32_t w = g.op.word[1];
  const std::int32_t cls = w & 15, sub = (w >> 4) & 15, value = w >> 8;
  switch (cls) {
    case 4:
      if (sub == 6) {
        s.marker = s.S * g.op.real(2);
        // Below 5 units, 0 included, the default of 80 applies.
        if (s.marker < 5.0f) s.marker = 80.0f;
      } else if (sub == 7) {
        s.wfrac = g.op.real(2), s.hfrac = g.op.real(3);
      } else if (sub == 8 || sub == 9) {
        for (int k = 0; k < 4; ++k) s.viewport[k] = g.op.real(2 + k);
        // Takes effect with the next window or the next start of a picture, as transformation() is
        // not called here.
        s.valid = false;
      } else if (sub == 10 || sub == 11) {
        for (int k = 0; k < 4; ++k) s.window[k] = g.op.real(2 + k);
        transformation();
      }
      break;
    case 5:
      if (sub < 12) points(sub);
      break;
    case 7:
      if (sub == 1) text(value);
      break;
    case 8:
      switch (sub) {
        case 0: marker(value); break;
        case 1: {
          const std::int32_t kind = value % 10;
          // Kinds 0 to 2 have no pattern length, so 42 is reduced to 2; from kind 3 on the leading
          // digits are kept for attribute_flush.
          const std::int32_t mode = kind <= 2 ? kind : value;
          if (kind == 2) s.last_mode = -1;
          if (mode != s.line_mode || kind == 2) s.attr_pending = true;
          s.line_mode = mode;
          break;
        }
        case 4: new_frame(value); break;
        case 8:
        case 9: arc(value); break;
        case 11: fill(value); break;
        case 12: s.language = value; break;
        case 13: s.font = value >= 0 && value < 8 ? value : 0; break;
        default: break;
      }
      break;
    case 10: {
      // Sub-code and value read as one number: 1 or more starts a picture with default attributes,
      // less ends it and empties the buffer.
      const std::int32_t v = w >> 4;
      if (v >= 1) {
        if (!s.valid) transformation();
        s.width_factor = 1.0f;
        s.line_mode = 1;
        s.pen_width = 0.2f;
        s.selected = 1;
        s.grey_index = 1;
        s.attr_pending = true;
        s.absolute_next = true;
      } else {
        close_run();
        if (s.pen_down) {
          s.out.put("PU;");
          s.pen_down = false;
        }
        s.out.flush();
      }
      s.picture_open = v;
      break;
    }
    case 11:
      if (sub == 0) {
        const std::int32_t pen = g.op.word[2] > s.highest_pen ? 1 : g.op.word[2];
        if (pen != s.selected) s.attr_pending = true;
        s.selected = pen;
        // The index asked for is kept beside the pen. In mode 0 colour 5 draws with pen 1, but its
        // solid fill uses grey level 5.
        s.grey_index = g.op.word[2] > 255 ? 1 : g.op.word[2];
      } else if (sub == 1) {
        const std::int32_t n = (g.op.count - 2) / 3;
        if (n > 0)
          palette(g.op.word[2], std::span<const std::int32_t>(g.op.word.data() + 3, static_cast<std::size_t>(3 * n)));
      } else if (sub == 2) {
        raster_pattern();
      }
      break;
    case 12:
      if (sub == 2) {
        // Tenths of the normal width of 0.2 mm, at most 5 mm: 25 gives 0.5, and 0 stands for the
        // normal width.
        const float width = value == 0 ? 0.2f : std::min(static_cast<float>(value) / 10 * 0.2f, 5.0f);
        if (width != s.pen_width) s.attr_pending = true;
        s.pen_width = width;
      } else if (sub == 3) {
        const float f = value == 0 ? 1.0f : static_cast<float>(value) / 10;
        if (f != s.width_factor) s.attr_pending = true;
        s.width_factor = f;
      }
      break;
    default: break;
  }
}

void initialise() {
  GraxState& g = grax_state();
  InstructionRegister& ir = g.ir;
  Hpgl2State& s = g_hpgl2;
  auto option = [&ir](int k) { return ir.p[6 + k]; };
  // Starts from a fresh state, ready included, so an initialisation that fails leaves the driver
  // inactive.
  s = Hpgl2State{};
  s.language = ir.p[3] & 255;
  s.colour_mode = option(5) >= 0 && option(5) <= 3 ? option(5) : 0;
  ir.p[4] = 0, ir.p[5] = 0, ir.p[6] = s.colour_mode == 2 ? 1 : 1033;
  // Only the descriptor the caller gave: never a fallback to another one.
  if (option(1) < 1) {
    s.error = driver_error(34, 3);
    return;
  }
  s.out.reset(option(1));
  s.pcl = option(3) == 0;
  s.paper_digit = option(2) == 0 ? '1' : '2';
  s.portrait = option(8) > 0;
  float width = 0, height = 0;
  if (option(6) > 0 && option(7) > 0) {
    // Paper sizes in millimetres at 40 units each, less 600 units of margin: 297 by 210 gives
    // 11280 by 7800.
    width = static_cast<float>(option(6) * 40 - 600);
    height = static_cast<float>(option(7) * 40 - 600);
  } else {
    const bool m2 = s.colour_mode == 2;
    switch (option(4)) {
      case 10: width = 46080, height = 33200; break;
      case 1: width = 32160, height = 22280; break;
      case 2: width = 23320, height = 15320; break;
      case 3: width = m2 ? 15320.0f : 16000.0f, height = m2 ? 11440.0f : 11200.0f; break;
      default: width = m2 ? 10440.0f : 11200.0f, height = 7800; break;
    }
  }
  // The shorter side is the unit of the picture; xr and yr tell how far each side reaches in it,
  // and portrait exchanges them.
  s.S = std::min(width, height);
  s.xr = width / s.S, s.yr = height / s.S;
  if (s.portrait) std::swap(s.xr, s.yr);
  s.highest_pen = s.colour_mode == 0 ? 1 : (s.colour_mode == 2 ? 7 : 255);
  // The number of shading patterns from 128 on: seven for a single pen, 49 for seven pens, none in
  // mode 2.
  s.shading_pens = s.colour_mode == 0 ? 7 : (s.colour_mode == 2 ? 0 : 49);
  for (auto& level : s.grey) level = 0;
  s.ready = true;
  if (s.pcl) {
    s.out.put(ESC), s.out.put('E');
    s.out.put(ESC), s.out.put("&l26a");
    s.out.put(s.portrait ? '0' : '1');
    s.out.put('o');
    s.out.put(s.paper_digit);
    s.out.put("h0E");
    s.out.put(ESC), s.out.put("*p0x0Y");
    s.out.put(ESC), s.out.put("*c");
    // The picture frame in PCL's decipoints: a plotter unit is about 0.709 of one, and 180 adds a
    // quarter of an inch.
    s.out.put_int(static_cast<std::int32_t>(s.S * s.xr * 0.709f + 0.5f) + 180);
    s.out.put('x');
    s.out.put_int(static_cast<std::int32_t>(s.S * s.yr * 0.709f + 0.5f) + 180);
    s.out.put("y0T");
    s.out.put(ESC), s.out.put("%0B");
  }
  s.out.put("IN");
  if (!s.pcl && s.portrait) s.out.put("RO90;IP;");
  if (s.colour_mode == 1 || s.colour_mode == 3) s.out.put("NP256");
  if (s.colour_mode == 2) s.out.put("NP8");
  if (s.colour_mode != 2) s.out.put("TR0AC");
  s.out.put(';');
  // Makes byte 7 the end of a label, which text() relies on.
  s.out.put("DT");
  s.out.put(7);
  if (s.colour_mode != 2) {
    std::array<std::int32_t, 24> rgb{};
    for (int p = 0; p < 8; ++p)
      for (int c = 0; c < 3; ++c) rgb[static_cast<std::size_t>(3 * p + c)] = kPalette[p][c];
    // In mode 0 this sends nothing and only fills the first eight grey levels.
    palette(0, rgb);
    s.out.flush();
  }
}

void describe() {
  GraxState& g = grax_state();
  const Hpgl2State& s = g_hpgl2;
  // Both counts are limited to the values there are, whatever the caller asks for; the replies are
  // numbered from 1.
  const std::int32_t n = std::clamp(g.ir.p[1], 0, 24);
  const std::int32_t m = std::clamp(g.ir.p[3], 0, 6);
  std::array<std::int32_t, 25> w{};
  w[10] = 1, w[12] = 1, w[13] = 33, w[14] = 8, w[15] = 1, w[20] = 1, w[21] = 8;
  w[16] = s.colour_mode == 2 ? 1 : 3;
  w[17] = s.colour_mode == 0 || s.colour_mode == 3 ? 1 : 0;
  w[18] = s.highest_pen;
  w[19] = s.colour_mode == 2 ? 0 : 1;
  for (std::int32_t i = 1; i <= n; ++i) g.op.word[i] = w[static_cast<std::size_t>(i)];
  // S / 40000 is the length of the picture unit in metres: 7800 units make 0.195 m.
  const float r[6] = {s.xr, s.yr, 10000.0f, s.S / 40000, 1.0f / s.S, 5.0f};
  for (std::int32_t k = 1; k <= m; ++k) g.op.set_reply(k, r[k - 1]);
}

void control() {
  GraxState& g = grax_state();
  Hpgl2State& s = g_hpgl2;
  // The shared control handling comes first and runs initialise when needed; the codes below
  // require a ready driver.
  if (common_control(s.error, initialise) || !s.ready) return;
  const std::int32_t code = g.ir.code();
  if (code == 65) {
    describe();
  } else if (code == 71) {
    s.out.flush();
  } else if (code == 73) {
    // Attributes go out and the run is closed before foreign text enters the stream, so it starts
    // between two commands.
    attribute_flush();
    close_run();
    if (g.ir.p[1] == 2324 && g.ir.p[2] > 0) {
      const std::int32_t count = std::min(g.ir.p[2], 80);
      for (std::int32_t i = 1; i <= count; ++i) s.out.put(g.op.word[i]);
      s.out.flush();
    }
    // The inserted text may have moved the pen, so the next draw begins with an absolute move to
    // the current point.
    s.move_state = 2;
    s.absolute_next = true;
  }
}

}  // namespace

void DRHPG2(std::int32_t& operation) {
  GraxState& g = grax_state();
  Hpgl2State& s = g_hpgl2;
  if (operation == 2) {
    if (!s.ready) return;
    // Comparing before and after reports a failed write once, with the instruction that met it. An
    // error already noted in the driver or the operand block is not overwritten.
    const bool failed = s.out.failed();
    execute();
    if (s.out.failed() && !failed) {
      if (s.error == 0) s.error = driver_error(35, 2);
      if (g.op.status == 0) g.op.status = driver_error(35, 2);
    }
  } else if (operation == 4) {
    control();
  }
}

}  // namespace blm
