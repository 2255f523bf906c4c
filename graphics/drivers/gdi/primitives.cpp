// Output primitives of the screen and printer drivers. Every primitive that
// draws does the same on each target: the window (or page) and, for a
// window with one, its memory bitmap, which is what repaints the window.
//
// Hardware text comes from the font files through the window layer; when a
// face is not installed the characters are drawn from the basic stroke
// font instead, so a picture never loses its texts.
#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/drivers/gdi/gdi.h"
#include "graphics/kernel/attributes/fonts.h"

namespace blm::gdi {

namespace {

// Reached through the negative indices -1, -2 and -3, in this order.
constexpr gui::Colour kFixed[3] = {gui::rgb(0, 0, 0), gui::rgb(255, 255, 255), gui::rgb(192, 192, 192)};

// Type 2 has no style of its own: polyline() reduces such a line to a point and draws it solid,
// like any unlisted type.
gui::LineStyle style_of(std::int32_t type) {
  switch (type) {
    case 0: return gui::LineStyle::none;
    case 3: return gui::LineStyle::dot;
    case 4: return gui::LineStyle::dash;
    case 5: return gui::LineStyle::dash_dot;
    default: return gui::LineStyle::solid;
  }
}

// Strokes of the basic font's glyph for CODE as (draw, x, y) on its grid of
// 4 by 6 units; empty for a blank.
std::vector<MarkerStroke> stroke_glyph(std::int32_t code) {
  std::vector<MarkerStroke> out;
  // Coordinates are four bits with a sign folded in: 0 to 10 stand for themselves, 11 to 15 for -1
  // to -5.
  const auto value_of = [](std::int32_t nib) { return nib <= 10 ? nib : 10 - nib; };
  std::int32_t pos = SFCHIX(code, 1);
  // Return positions of nested subglyphs. Eight levels fit; a deeper call ends the glyph with the
  // strokes found so far.
  std::int32_t stack[8];
  int depth = 0;
  std::int32_t x = 0, y = 0;
  // The guard bounds the walk even if subglyphs call each other in a circle; a negative start
  // position gives no strokes.
  for (int guard = 0; guard < 4096 && pos >= 0; ++guard) {
    const std::int32_t b = SFBYTE(pos++);
    // The top three bits are the operation: 0 ends a glyph or returns from a subglyph, 1 sets x, 2
    // sets y, 3 sets both, and 4 to 7 call a subglyph.
    const std::int32_t op = b >> 5;
    if (op == 0) {
      if (depth == 0) break;
      pos = stack[--depth];
      continue;
    }
    if (op >= 4) {
      // The target has twelve bits: a low nibble of 2 followed by a byte of 5 gives 2 * 256 + 5 =
      // 517. The return position is stored after both bytes are read.
      const std::int32_t target = (b & 15) * 256 + SFBYTE(pos++);
      if (depth == 8) break;
      stack[depth++] = pos;
      pos = target;
      continue;
    }
    if (op == 1) {
      x = value_of(b & 15);
    } else {
      y = value_of(b & 15);
      // The first byte carries y and the second x. With operations 1 and 2 the other coordinate
      // keeps its last value.
      if (op == 3) x = value_of(SFBYTE(pos++) & 15);
    }
    out.push_back({((b >> 4) & 1) != 0, x, y});
  }
  return out;
}

}  // namespace

// Cuts toward zero, so -1.7 becomes -1. NaN gives 0 and values beyond the range stop at its ends,
// where a plain cast would be undefined.
std::int32_t ti(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Starts with a light table of two colours, so the entries 0 and 1 exist before any device sets
// its own.
Primitives::Primitives() : faces_(std::make_unique<gui::TextFaces>()) { init_colours(2, true); }

// The size is held between 2 and 256, so entries 0 (background) and 1 (foreground) exist. The
// others stay black until set_colours, and a forced colour is lifted.
void Primitives::init_colours(std::int32_t number, bool light) {
  table_.assign(static_cast<std::size_t>(std::clamp(number, 2, 256)), gui::rgb(0, 0, 0));
  table_[0] = light ? gui::rgb(255, 255, 255) : gui::rgb(0, 0, 0);
  table_[1] = light ? gui::rgb(0, 0, 0) : gui::rgb(255, 255, 255);
  forced_ = -1;
}

// Table indices first, then the three fixed colours; anything else is black, so no index reads
// outside the tables.
gui::Colour Primitives::colour(std::int32_t index) const {
  if (index >= 0 && index <= max_index()) return table_[static_cast<std::size_t>(index)];
  if (index >= -3 && index <= -1) return kFixed[-index - 1];
  return gui::rgb(0, 0, 0);
}

void Primitives::set_colours(std::int32_t first, std::span<const std::int32_t> rgb,
                             std::int32_t count) {
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t i = first + k;
    const std::size_t at = 3 * static_cast<std::size_t>(k);
    // Entries outside the table are skipped, not moved: with first = -1 the second triple still
    // goes to entry 0.
    if (i < 0 || i > max_index() || at + 2 >= rgb.size()) continue;
    table_[static_cast<std::size_t>(i)] =
        gui::rgb(static_cast<std::uint32_t>(std::clamp(rgb[at], 0, 255)),
                 static_cast<std::uint32_t>(std::clamp(rgb[at + 1], 0, 255)),
                 static_cast<std::uint32_t>(std::clamp(rgb[at + 2], 0, 255)));
  }
}

// A negative value also means no forced colour, since the drawing methods test for 0 or more.
void Primitives::forced_colour(std::int32_t code, std::int32_t value) { forced_ = code == 2 ? value : -1; }

// Turns picture coordinates, with y upward, into bitmap ones, with y downward. Unturned, H = 1000,
// oy = 10 and y = 200 give 790. With r of 1 or -1 the axes change places, and texts and pixel rows
// take the two offsets the other way round from lines.
gui::Point Primitives::mapped(std::int32_t x, std::int32_t y, bool text) const {
  const Mapping& m = map;
  // Summed in 64 bits and clamped, since negating or adding coordinates at the ends of the range
  // would overflow 32 bits.
  const auto sum = [](std::int64_t a, std::int64_t b, std::int64_t c) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(a + b + c, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
  };
  if (m.r == 1)
    return text ? gui::Point{sum(m.H, -std::int64_t{y}, -m.oy), sum(m.W, -std::int64_t{x}, -m.ox)}
                : gui::Point{sum(m.H, -std::int64_t{y}, -m.ox), sum(m.W, -std::int64_t{x}, -m.oy)};
  if (m.r == -1)
    return text ? gui::Point{sum(y, m.oy, 0), sum(x, m.ox, 0)} : gui::Point{sum(y, m.ox, 0), sum(x, m.oy, 0)};
  return {sum(x, m.ox, 0), sum(m.H, -std::int64_t{y}, -m.oy)};
}

// A window's surface is asked for anew on each call instead of being stored.
gui::Bitmap* Primitives::screen_target() const {
  return targets.window != 0 ? gui::window_system().surface(targets.window) : targets.screen;
}

void Primitives::changed(gui::Rect screen_area, gui::Rect) {
  // Without a window, or when nothing was touched, there is nothing to repaint.
  if (targets.window != 0 && !screen_area.empty()) gui::window_system().changed(targets.window, screen_area);
}

void Primitives::polyline(std::span<const gui::Point> points, std::int32_t colour, std::int32_t type,
                          std::int32_t width) {
  if (points.empty()) return;
  // The trace records the call as it came, before the mapping and before a forced colour replaces
  // the caller's.
  if (trace != nullptr) {
    Call c;
    c.kind = Call::polyline;
    c.points.assign(points.begin(), points.end());
    c.colour = colour, c.type = type, c.width = width;
    trace->push_back(std::move(c));
  }
  // Widths 0 and 1 both give one unit; a forced colour overrides the line's own.
  const gui::Pen pen{this->colour(forced_ >= 0 ? forced_ : colour), width_unit * std::max(width, 1),
                     style_of(type)};
  std::vector<gui::Point> p;
  // Only the last point counts for type 2; giving it twice makes a line of length zero. The empty
  // check above is what allows back() here.
  if (type == 2) {
    const gui::Point last = mapped(points.back().x, points.back().y, false);
    p = {last, last};
  } else {
    p.reserve(points.size());
    for (const gui::Point& q : points) p.push_back(mapped(q.x, q.y, false));
  }
  drew = true;
  gui::Bitmap* screen = screen_target();
  gui::Rect a{}, b{};
  if (screen != nullptr) a = gui::draw_polyline(*screen, p, pen);
  if (targets.memory != nullptr) b = gui::draw_polyline(*targets.memory, p, pen);
  changed(a, b);
}

void Primitives::fill(std::span<const gui::Point> points, std::int32_t colour, std::int32_t mode) {
  if (points.empty()) return;
  if (trace != nullptr) {
    Call c;
    c.kind = Call::fill;
    c.points.assign(points.begin(), points.end());
    c.colour = colour, c.mode = mode;
    trace->push_back(std::move(c));
  }
  const std::int32_t index = forced_ >= 0 ? forced_ : colour;
  const gui::Colour inside = this->colour(index);
  // Mode 1 outlines in the fill colour. In other modes colour 0 surrounds the area, which sets
  // neighbouring polygons apart.
  const gui::Colour edge = mode == 1 ? inside : this->colour(0);
  std::vector<gui::Point> p;
  p.reserve(points.size() + 1);
  for (const gui::Point& q : points) p.push_back(mapped(q.x, q.y, false));
  std::vector<gui::Point> outline = p;
  // The outline returns to its first point, so a triangle is drawn with four; the fill takes the
  // open list.
  outline.push_back(p.front());
  drew = true;
  gui::Bitmap* screen = screen_target();
  for (gui::Bitmap* b : {screen, targets.memory}) {
    if (b == nullptr) continue;
    gui::Rect r = gui::fill_polygon(*b, p, inside);
    // Both areas are joined, because the window has to repaint the outline as well as the inside.
    r = gui::united(r, gui::draw_polyline(*b, outline, {edge, 1, gui::LineStyle::solid}));
    if (b == screen) changed(r, {});
  }
}

void Primitives::pixel_row(std::int32_t x, std::int32_t y, std::span<const std::int32_t> indices) {
  if (indices.empty()) return;
  if (trace != nullptr) {
    Call c;
    c.kind = Call::pixel_row;
    c.points = {{x, y}};
    c.values.assign(indices.begin(), indices.end());
    trace->push_back(std::move(c));
  }
  // One colour index a pixel, whatever the bitmap's depth.
  std::vector<gui::Colour> row;
  row.reserve(indices.size());
  // The index is cut to eight bits, so 300 reads entry 44, and the negative fixed colours cannot
  // occur here.
  for (std::int32_t i : indices) row.push_back(colour(i & 255));
  gui::Point at = mapped(x, y, true);
  // Any turn of the page makes the row a column.
  const bool vertical = map.r != 0;
  if (map.r == 1) at.y -= static_cast<std::int32_t>(indices.size());
  gui::Bitmap* screen = screen_target();
  for (gui::Bitmap* b : {screen, targets.memory}) {
    if (b == nullptr) continue;
    const gui::Rect r = gui::put_pixels(*b, at.x, at.y, row, vertical);
    if (b == screen) changed(r, {});
  }
}

// Returns the text's width along its baseline. The same face selection serves measuring and
// drawing, so a width asked for beforehand matches the drawn one.
std::int32_t Primitives::text(std::span<const std::int32_t> chars, std::int32_t x, std::int32_t y,
                              std::int32_t colour, std::int32_t font, std::int32_t h,
                              std::int32_t alignment, std::int32_t escapement, bool draw) {
  const std::int32_t index = forced_ >= 0 ? forced_ : colour;
  const std::int32_t height = 2 * h;
  // A turned page adds or takes a quarter turn, in tenths of a degree.
  const std::int32_t esc = escapement + 900 * map.r;
  std::string bytes;
  bytes.reserve(chars.size());
  for (std::int32_t c : chars) bytes += static_cast<char>(c & 255);
  // With font_files off, select is not called and the stroke font serves.
  const bool hardware = font_files && faces_->select(font & 15, height, esc);
  key_ = {font, height, esc};
  std::int32_t A = 0, w = 0;
  std::vector<std::vector<MarkerStroke>> glyphs;
  double unit = 0;
  if (hardware) {
    A = faces_->ascent();
    w = faces_->measure(bytes);
  } else {
    // The basic stroke font: 6 grid units up to the ascent.
    A = std::max(1, height * 3 / 4);
    unit = A / 6.0;
    w = ti(chars.size() * 5.0 * unit);
  }
  // Measuring ends here, before the trace and the drew flag, and leaves no sign of itself in
  // either.
  if (!draw) return w;
  if (trace != nullptr) {
    Call c;
    c.kind = Call::text;
    c.points = {{x, y}};
    c.colour = colour;
    c.values.assign(chars.begin(), chars.end());
    c.font = font, c.height = h, c.alignment = alignment, c.escapement = escapement, c.result = w;
    trace->push_back(std::move(c));
  }
  gui::Point p = mapped(x, y, true);
  // From the baseline to the top of the character cell, the corner that faces_->draw gets.
  p.y -= A;
  if (map.r == 0)
    p.x -= ti(static_cast<double>(w) * alignment / 1000);
  else
    p.y += ti(static_cast<double>(map.r) * w * alignment / 1000);
  const double a = ti(esc / 10.0) * 3.1415926535 / 180;
  if (esc != 0) {
    // Turns the corner about the start of the baseline, which must stay put. At 90 degrees and an
    // ascent of 24 the corner ends 24 to the left of that point and level with it.
    p.x -= ti(std::sin(a) * A);
    p.y += A - ti(std::cos(a) * A);
  }
  drew = true;
  const gui::Colour c = this->colour(index);
  gui::Bitmap* screen = screen_target();
  for (gui::Bitmap* b : {screen, targets.memory}) {
    if (b == nullptr) continue;
    gui::Rect r{};
    if (hardware) {
      r = faces_->draw(*b, p.x, p.y, bytes, c);
    } else {
      // Baseline origin below the cell's corner, turned with the text.
      const double sa = std::sin(esc / 10.0 * 3.14159265358979 / 180);
      const double ca = std::cos(esc / 10.0 * 3.14159265358979 / 180);
      // Undoes the shift to the cell corner, because the strokes are measured from the baseline.
      const double ox = p.x + A * sa, oy = p.y + A * ca;
      for (std::size_t k = 0; k < bytes.size(); ++k) {
        std::vector<gui::Point> line;
        const auto flush = [&]() {
          // A lone point draws nothing, and clearing keeps it from being joined to the next
          // stroke.
          if (line.size() >= 2) r = gui::united(r, gui::draw_polyline(*b, line, {c, 1, gui::LineStyle::solid}));
          line.clear();
        };
        for (const MarkerStroke& s : stroke_glyph(static_cast<unsigned char>(bytes[k]))) {
          const double gx = (5.0 * k + s.gx) * unit, gy = s.gy * unit;
          // The glyph's y grows upward and the bitmap's downward, hence the minus signs. Floor
          // with 0.5 added rounds alike on both sides of zero, which ti alone would not.
          const gui::Point q{ti(std::floor(ox + gx * ca - gy * sa + 0.5)), ti(std::floor(oy - gx * sa - gy * ca + 0.5))};
          if (!s.draw) flush();
          line.push_back(q);
        }
        // The last stroke of a character has no following move to send it.
        flush();
      }
    }
    if (b == screen) changed(r, {});
  }
  return w;
}

void Primitives::prepare_font() {
  faces_->select(0, 15, 0);
  key_ = {};
  font_ready_ = true;
}

// Only the flag drops; the faces stay loaded in faces_.
void Primitives::release_font() { font_ready_ = false; }

}  // namespace blm::gdi
