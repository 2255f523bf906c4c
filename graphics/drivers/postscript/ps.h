// Internals of the PostScript/EPSF driver, shared by its source files.
//
// Device units are 1/300 inch; the prolog sets each page up so that one
// device unit is one unit of user space. The kernel's unit square maps onto
// S by S device units (S the shorter side of the drawable area).
//
// Paths are kept open across many instructions and stroked as late as
// possible: lines collect in a buffer of 100 points, which is written as a
// chunk of relative moves ("RvV", "RvR", "Rv2", "RvP") whenever it is full
// or the path ends (an attribute changes, a text, marker, polygon, picture
// end or flush comes). One open path takes at most 501 segments.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/postscript/numbers.h"
#include "graphics/kernel/state.h"

namespace blm::ps {

struct Point {
  float x = 0, y = 0;
};

// Bytes not yet written to the file. Lines are short, so a block is written
// out at the first line end beyond half the capacity. Blocks of half a
// megabyte cost the system little more per byte than one write of the
// whole file; smaller ones cost it up to twice as much.
struct OutBuffer {
  static constexpr std::size_t kCapacity = std::size_t{1} << 20;
  std::unique_ptr<char[]> data = std::make_unique_for_overwrite<char[]>(kCapacity);
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
  bool empty() const { return size == 0; }
  void clear() { size = 0; }
};

struct UserPattern {
  std::int32_t nx = 0, ny = 0;
  std::array<std::int32_t, 1025> cell{};  // cell[1..1024]
  std::int32_t written = 0;
};

struct PsState {
  // Output layer.
  std::int32_t fd = -1;
  OutBuffer out;
  std::int32_t column = 0;
  std::int32_t pending_error = 0;
  bool write_failed = false;
  bool initialised = false;

  // Page set-up.
  std::int32_t colour = 0;
  std::int32_t page_end = 1;
  std::int32_t landscape = 0;
  std::int32_t margin_x = 20, margin_y = 25;
  std::int32_t drawable_w = 0, drawable_h = 0;
  float S = 0;
  float pixel = 2.0f;
  std::array<float, 6> chars{};
  std::int32_t national = 2;
  std::int32_t highest_pattern = 24;
  std::array<std::int32_t, 256> red{}, green{}, blue{};

  // Page and file progress. A page is begun by the first instruction after
  // a page end (or the initialisation) that is not itself a page end, so
  // that a file holds exactly the pages something was sent to.
  std::int32_t pages = 0;
  bool page_open = false;
  // The box of the points drawn through (device units), and the farthest a
  // stroke has reached beyond its points: the declared box is the one grown
  // by the other.
  float bx_min = 0, bx_max = 0, by_min = 0, by_max = 0;
  float reach = 0;
  std::int32_t line_cap = 0, line_join = 0;
  float miter = 2.613f;

  // Drawing state.
  std::array<float, 4> window{1, 0.5f, 1, 0.5f}, viewport{1, 0.5f, 1, 0.5f};
  float ax = 0, bx = 0, ay = 0, by = 0;
  std::int32_t mapping_valid = 0;
  Point np, cp, ep, centre;
  std::array<Point, 101> buf{};  // buf[1..100]
  std::int32_t n = 0;
  // The counts of tenths of point k at 2k and 2k + 1 for k = 1..counted:
  // the points that were snapped within kCountedUnits of the origin and
  // kept as they were snapped (set_point keeps this so). Such a point is
  // given by its counts alone (a run of draws leaves buf[k] as it was):
  // point_at reads any point.
  std::array<std::int32_t, 2 * 101> tenths{};
  std::int32_t counted = 0;
  std::int32_t path_state = -1;
  std::int32_t segments = 0;
  Point last_written;
  // Its counts, where last_counted.
  std::array<std::int32_t, 2> last_tenths{};
  bool last_counted = false;
  std::int32_t pen_up = 0;
  std::int32_t stroke_pending = 0;
  std::int32_t image_pending = 0;
  std::int32_t colour_cur = -1, colour_pend = 1;
  std::int32_t type_cur = 999, type_pend = 1;
  float dash_cur = -1.0f, dash_pend = 1.0f;
  float width_cur = -1.0f, width_pend = 1.5f;
  float base_width = 1.5f;
  float marker = 14.7f;
  std::int32_t fill_mode = 0;
  std::int32_t pattern_high = 0;
  float px_min = 0, px_max = 0, py_min = 0, py_max = 0;

  // Text.
  std::int32_t font = 0;
  float width_factor = 0.7f, height_factor = 0.5f;
  float just = 0;
  std::array<std::int32_t, 20> font_defined{};
  std::int32_t last_font = -1;
  float last_w = -1, last_h = -1, last_slant = 0, last_angle = 0;
  // Where the current point after the text written last may lie, from the
  // kernel's end of it (the fonts' own widths decide it): x from, x to, y
  // from, y to. A text that goes on from there is boxed over all of it.
  std::array<float, 4> text_drift{};

  // Fill patterns and images.
  std::array<UserPattern, 5> user{};  // pattern numbers 3..7
  std::int32_t def_slot = -1;         // slot of the definition in progress
  std::int32_t def_progress = 0;
  std::int32_t image_mode = 0;
  std::int32_t image_row = 0, image_count = 0;
  std::int32_t block_bytes = 0;
};

namespace detail {
// The driver's one state record (drpost.cpp), reached through state(),
// which inlines: the drawing interpreter asks for it several times a point.
extern PsState ps_block;
}  // namespace detail

inline PsState& state() { return detail::ps_block; }

// --- output layer -----------------------------------------------------------
void put(char c);
// A constant text; "^" stands for a line break with limit 0.
void put_text(std::string_view text);
// Ends the line when the column is beyond LIMIT.
void line_break(std::int32_t limit);
void line_end();
// Integer and a blank.
void put_int(std::int32_t v);
// Real with N decimals (1..3) and a blank; trailing zero decimals dropped.
void put_real(float v, int n);
// How a chunk of the path buffer is written: the line "x y RvS" of its
// first point ahead where START; FLAG (its character and a blank) where not
// '\0'; the steps from point k - 1 to k for k = N down to 2, each as two
// reals with one decimal, the line ended when it passes column 63; N - 1;
// where RELATIVE, the step from the last point written to the first, on a
// new line when the line is beyond column 60; OP, and the line end.
struct ChunkForm {
  bool start = false;
  char flag = '\0';
  bool relative = false;
  std::string_view op;
};
// Writes the chunk buf[1..n] in FORM. Where the buffer has the counts of
// every point (and of the last point written, for the relative step), the
// numbers go out from the counts; otherwise from the floats. The chunk goes
// straight into the output buffer, its numbers formatted inline.
void put_chunk(const ChunkForm& form);
void put_hex(std::int32_t byte);
// Takes the blank after the last number back.
void take_back();
// Writes everything collected so far to the file.
void flush();

// --- pages (drpost.cpp) -------------------------------------------------------
void page_start();
// Ends the open page (if any); VALUE 255 then finishes the file.
void page_control(std::int32_t value);

// --- prolog (prolog.cpp) ------------------------------------------------------
void write_prolog();

// --- drawing interpreter (interp.cpp) -----------------------------------------
void reset_drawing();
void execute();
void end_path();
// A stroke of the line width in force reaches half the width beyond its
// points, a miter join's spike up to the miter limit times that, a square
// cap's corner less.
inline void note_reach(PsState& s) {
  s.reach = std::max(s.reach, std::max(s.width_cur, 1.0f) / 2 * std::max(s.miter, 1.5f));
}
inline void widen_box(float x, float y) {
  PsState& s = state();
  s.bx_min = std::min(s.bx_min, x);
  s.bx_max = std::max(s.bx_max, x);
  s.by_min = std::min(s.by_min, y);
  s.by_max = std::max(s.by_max, y);
}
// The snap of the counts of tenths of point K.
inline Point snap_of_counts(const PsState& s, std::int32_t k) {
  const auto i = static_cast<std::size_t>(2 * k);
  return {static_cast<float>(static_cast<double>(s.tenths[i]) * 0.1),
          static_cast<float>(static_cast<double>(s.tenths[i + 1]) * 0.1)};
}
// Point K of the path buffer.
inline Point point_at(const PsState& s, std::int32_t k) {
  return k <= s.counted ? snap_of_counts(s, k) : s.buf[static_cast<std::size_t>(k)];
}
// Makes buf[k] hold point k for every k, before the floats are read or
// changed in place.
inline void floats_from_counts(PsState& s) {
  for (std::int32_t k = 1; k <= s.counted; ++k) s.buf[static_cast<std::size_t>(k)] = snap_of_counts(s, k);
}
// Puts the snap of P at buf[K], with its counts where it has them, and
// keeps `counted` true to what the buffer holds.
inline void set_point(PsState& s, std::int32_t k, Point p) {
  const auto i = static_cast<std::size_t>(k);
  const bool counts = snap_counts(p.x, p.y, &s.tenths[2 * i]);
  s.buf[i] = p;
  s.counted = counts && s.counted >= k - 1 ? k : std::min(s.counted, k - 1);
}
// The bulk of any picture, taken before the interpreter: a draw to (X, Y)
// that goes on along an open line with room left in the path buffer, done
// as the interpreter would do it. False, with nothing done, for anything
// else.
inline bool quick_draws_possible(const PsState& s) {
  return s.fill_mode < 1 && s.pen_up == 0 && s.stroke_pending == 0 && s.n < 100;
}
inline bool quick_draw_to(float x, float y, PsState& s) {
  if (!quick_draws_possible(s)) return false;
  // The point goes from a register everywhere: read back from the state
  // it would wait for its own store.
  const Point p{s.ax * x + s.bx, s.ay * y + s.by};
  set_point(s, ++s.n, p);
  s.np = p;
  s.cp = p;
  widen_box(p.x, p.y);
  return true;
}
// quick_draw_to for the K points P[0..K-1] (K at least 1, no more than the
// path buffer has room for), when quick draws are possible: the mapping,
// the count and the box stay in registers over the run.
namespace detail {
// quick_draws_to two points to a vector, where every point maps within
// kCountedUnits of the origin and every point before them has its counts:
// each is snapped as snap_counts snaps it and kept as its counts alone.
// False, with the state as it was, where any does not.
inline bool quick_pairs_to(const DrawPoint* p, std::int32_t k, PsState& s) {
  using Floats = float __attribute__((vector_size(16)));
  using Ints = std::int32_t __attribute__((vector_size(16)));
  using Floats2 = float __attribute__((vector_size(8)));
  if (s.counted < s.n) return false;
  const Floats a = {s.ax, s.ay, s.ax, s.ay}, b = {s.bx, s.by, s.bx, s.by};
  Floats lo = {s.bx_min, s.by_min, s.bx_min, s.by_min}, hi = {s.bx_max, s.by_max, s.bx_max, s.by_max};
  Ints in = {-1, -1, -1, -1};
  Floats m = {};
  std::int32_t n = s.n;
  for (std::int32_t i = 0; i + 2 <= k; i += 2) {
    // The two points with a load each.
    Floats2 first, second;
    std::memcpy(&first, &p[i].x, sizeof first);
    std::memcpy(&second, &p[i + 1].x, sizeof second);
    const Floats v = __builtin_shufflevector(first, second, 0, 1, 2, 3);
    m = a * v + b;
    const Ints near = reinterpret_cast<Floats>(reinterpret_cast<Ints>(m) & 0x7fffffff) < kCountedUnits;
    in &= near;
    // Lanes beyond convert a zero: no conversion is out of range.
    const Ints tenths =
        __builtin_convertvector(reinterpret_cast<Floats>(reinterpret_cast<Ints>(10.0f * m + 0.5f) & near), Ints);
    std::memcpy(&s.tenths[static_cast<std::size_t>(2 * n + 2)], &tenths, sizeof tenths);
    n += 2;
    // The box in place (a NaN fails the range above: none is kept).
    lo = lo < m ? lo : m;
    hi = hi > m ? hi : m;
  }
  if ((in[0] & in[1] & in[2] & in[3]) == 0) return false;
  s.counted = n;
  Point last{m[2], m[3]};
  if (k % 2 != 0) {
    const DrawPoint& d = p[k - 1];
    last = {s.ax * d.x + s.bx, s.ay * d.y + s.by};
    set_point(s, ++n, last);
    const Floats l = {last.x, last.y, last.x, last.y};
    lo = l < lo ? l : lo;
    hi = hi < l ? l : hi;
  }
  s.n = n;
  s.np = last;
  s.cp = last;
  s.bx_min = std::min(lo[0], lo[2]), s.by_min = std::min(lo[1], lo[3]);
  s.bx_max = std::max(hi[0], hi[2]), s.by_max = std::max(hi[1], hi[3]);
  return true;
}
}  // namespace detail

inline void quick_draws_to(const DrawPoint* p, std::int32_t k, PsState& s) {
  if (k >= 2 && detail::quick_pairs_to(p, k, s)) return;
  const float ax = s.ax, bx = s.bx, ay = s.ay, by = s.by;
  float x_min = s.bx_min, x_max = s.bx_max, y_min = s.by_min, y_max = s.by_max;
  std::int32_t n = s.n;
  Point last;
  for (std::int32_t i = 0; i < k; ++i) {
    last = {ax * p[i].x + bx, ay * p[i].y + by};
    set_point(s, ++n, last);
    x_min = std::min(x_min, last.x);
    x_max = std::max(x_max, last.x);
    y_min = std::min(y_min, last.y);
    y_max = std::max(y_max, last.y);
  }
  s.n = n;
  s.np = last;
  s.cp = last;
  s.bx_min = x_min, s.bx_max = x_max, s.by_min = y_min, s.by_max = y_max;
}
inline bool quick_draw(const OperandBlock& op, PsState& s) {
  return op.word[1] == 5 + 16 * 3 && quick_draw_to(op.real(2), op.real(3), s);
}
// A draw to (X, Y) as the interpreter takes the instruction.
void draw_to(float x, float y);
void write_colour();

// --- text (text.cpp) ------------------------------------------------------------
// Text instruction with COUNT characters packed in the operand words.
void text(std::int32_t count);

// --- fill patterns and images (fill.cpp) --------------------------------------
void define_user_pattern();
void write_user_pattern(std::int32_t p);
bool user_pattern_defined(std::int32_t p);
// At the end of a polygon with a fill mode other than 1: clip to its path and
// tile the area with the pattern.
void pattern_fill();
void pixel_row();
void image_begin();
void image_end();
// Writes the path buffer of the open polygon without filling it.
void write_path_unfilled();

}  // namespace blm::ps
