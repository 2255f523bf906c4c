// The rasteriser. Every coordinate is an integer pixel; every decision is
// made in integer arithmetic or in doubles whose inputs are integers, so the
// output does not depend on the machine.
//
// A segment is walked along its major axis: step i (0..n) lies at
// major = a + i (with the sign of the direction) and
// minor = a + round-half-up(i * dminor / n). Clipping only chooses which
// steps are looked at, so a clipped segment covers exactly the pixels of
// the same segment drawn whole, and coordinates far outside the bitmap cost
// no more than the visible part.
#include <fcntl.h>
#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/fio/read_only.h"
#include "platform/fio/runfiles.h"
#include "platform/gui/bitmap.h"

namespace blm::gui {

namespace {

// Dash patterns in pixels: on, off, on, off ...
struct Dashes {
  // N counts the runs in use; 0 means a solid line. PERIOD must be the sum of the runs, or dash_on
  // would lose its place.
  std::int32_t n = 0;
  std::int32_t run[4] = {0, 0, 0, 0};
  std::int32_t period = 0;
};

Dashes dashes_of(LineStyle s) {
  switch (s) {
    case LineStyle::dot:
      return {2, {2, 2, 0, 0}, 4};
    case LineStyle::dash:
      return {2, {12, 4, 0, 0}, 16};
    case LineStyle::dash_dot:
      return {4, {12, 4, 2, 4}, 22};
    default:
      return {};
  }
}

// Even runs are on, odd ones off. Dash-dot at phase 39: 39 % 22 = 17, less 12 and 4 leaves 1,
// which is inside the third run, so the pixel is drawn.
bool dash_on(const Dashes& d, std::int64_t phase) {
  if (d.n == 0) return true;
  std::int64_t p = phase % d.period;
  for (std::int32_t k = 0; k < d.n; ++k) {
    if (p < d.run[k]) return k % 2 == 0;
    p -= d.run[k];
  }
  return true;
}

// Offsets of the round dot a pen of width W leaves.
std::vector<Point> disc(std::int32_t w) {
  std::vector<Point> out;
  if (w <= 1) {
    out.push_back({0, 0});
    return out;
  }
  // An even width has its centre between pixels, hence the 0.5 below. Width 4 spans -1..2 with a
  // squared radius of 4; the corners lie at 4.5 and drop out, leaving 12 of 16 pixels.
  const std::int32_t lo = -(w - 1) / 2, hi = w / 2;
  const double c = (w % 2 == 0) ? 0.5 : 0.0;
  const double r2 = (w / 2.0) * (w / 2.0);
  for (std::int32_t dy = lo; dy <= hi; ++dy)
    for (std::int32_t dx = lo; dx <= hi; ++dx) {
      const double ex = dx - c, ey = dy - c;
      if (ex * ex + ey * ey <= r2 + 1e-9) out.push_back({dx, dy});
    }
  return out;
}

// round-half-up(num / den) for den > 0; wide enough for any product of two
// 32-bit differences.
std::int64_t rounded(__int128 num, std::int64_t den) {
  // This is the floor of (2 num + den) / (2 den). Integer division cuts towards zero, so a
  // negative T needs its own form: -3/2 gives T = -4, D = 4 and the result -1.
  const __int128 t = 2 * num + den;
  const __int128 d = 2 * static_cast<__int128>(den);
  return static_cast<std::int64_t>(t >= 0 ? t / d : -((-t + d - 1) / d));
}

// A segment in 64 bits, so that differences of 32-bit coordinates fit. N = 0 is a single point,
// which at() must catch before it divides by N.
struct Walk {
  std::int64_t ax, ay, dx, dy, n;  // n = major length
  bool x_major;
  Point at(std::int64_t i) const {
    if (n == 0) return {static_cast<std::int32_t>(ax), static_cast<std::int32_t>(ay)};
    // The minor offset is rounded as a magnitude and then given its sign, so halves go away from
    // the start. Direction therefore matters: from (0,0) to (4,2) the pixel at x = 1 has y = 1,
    // but from (4,2) to (0,0) it has y = 0.
    const std::int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    if (x_major)
      return {static_cast<std::int32_t>(ax + sx * i),
              static_cast<std::int32_t>(ay + sy * rounded(static_cast<__int128>(i) * (sy * dy), n))};
    return {static_cast<std::int32_t>(ax + sx * rounded(static_cast<__int128>(i) * (sx * dx), n)),
            static_cast<std::int32_t>(ay + sy * i)};
  }
};

Walk walk_of(Point a, Point b) {
  Walk w;
  w.ax = a.x, w.ay = a.y;
  w.dx = std::int64_t{b.x} - a.x;
  w.dy = std::int64_t{b.y} - a.y;
  // A tie goes to x, so a diagonal has one step a column.
  w.x_major = std::llabs(w.dx) >= std::llabs(w.dy);
  w.n = w.x_major ? std::llabs(w.dx) : std::llabs(w.dy);
  return w;
}

// Steps i of 0..last whose pixels may lie within MARGIN of the bitmap.
void visible_steps(const Walk& w, std::int64_t last, std::int32_t width, std::int32_t height,
                   std::int32_t margin, std::int64_t& first, std::int64_t& end) {
  // FIRST only grows and END only shrinks from here, so the result is the overlap of both axes'
  // ranges. It may hold steps that miss the bitmap, since the callers test each pixel, but it must
  // not leave out one that hits. END below FIRST means nothing to draw.
  first = 0;
  end = last;
  if (w.n == 0) return;
  const auto limit = [&](std::int64_t a, std::int64_t d, std::int64_t lo, std::int64_t hi,
                         bool major) {
    // Range of i for which a + (d * i / n) (major: a + sign * i) is in [lo, hi].
    const std::int64_t n = w.n;
    std::int64_t i_lo, i_hi;
    if (major) {
      if (d >= 0) {
        i_lo = lo - a;
        i_hi = hi - a;
      } else {
        i_lo = a - hi;
        i_hi = a - lo;
      }
    } else if (d == 0) {
      // The line runs parallel to this edge: it is either outside for its whole length, giving an
      // empty range, or this axis sets no limit.
      if (a < lo || a > hi) {
        first = 1;
        end = 0;
      }
      return;
    } else {
      // The bounds are widened by a pixel and then by a step, to cover the rounding in Walk::at
      // and in the doubles. With a = 0, d = 50, n = 100 and the range -1..30, the times are -4 and
      // 62 and the steps -5..63.
      const double s = static_cast<double>(d) / static_cast<double>(n);
      double t0 = (static_cast<double>(lo - a) - 1) / s, t1 = (static_cast<double>(hi - a) + 1) / s;
      // A falling minor coordinate reaches HI first, so the two times come out in reverse.
      if (t0 > t1) std::swap(t0, t1);
      i_lo = static_cast<std::int64_t>(std::floor(std::max(t0, -1e18))) - 1;
      i_hi = static_cast<std::int64_t>(std::ceil(std::min(t1, 1e18))) + 1;
    }
    first = std::max(first, i_lo);
    end = std::min(end, i_hi);
  };
  const std::int64_t m = margin;
  if (w.x_major) {
    limit(w.ax, w.dx, -m, width - 1 + m, true);
    limit(w.ay, w.dy, -m, height - 1 + m, false);
  } else {
    limit(w.ay, w.dy, -m, height - 1 + m, true);
    limit(w.ax, w.dx, -m, width - 1 + m, false);
  }
}

// Sets the pen's dot at one step after another and gathers the changed pixels in TOUCHED. It holds
// references, so the bitmap and the dot must outlive it.
struct Stamp {
  Bitmap& b;
  const std::vector<Point>& dot;
  Colour c;
  Rect touched{};
  void at(Point p) {
    for (const Point& o : dot) {
      // In 64 bits, because a point near the end of the 32-bit range plus its offset would
      // overflow.
      const std::int64_t x = std::int64_t{p.x} + o.x, y = std::int64_t{p.y} + o.y;
      if (x < 0 || y < 0 || x >= b.width() || y >= b.height()) continue;
      b.set(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), c);
      touched = united(touched, {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                 static_cast<std::int32_t>(x + 1), static_cast<std::int32_t>(y + 1)});
    }
  }
};

void invert_at(Bitmap& b, Point p, Rect& touched) {
  if (!b.contains(p.x, p.y)) return;
  // Flips the low 24 bits and leaves the rest, so a second call on the same pixel restores it.
  b.set(p.x, p.y, b.at(p.x, p.y) ^ 0x00FFFFFFu);
  touched = united(touched, {p.x, p.y, p.x + 1, p.y + 1});
}

}  // namespace

Rect united(const Rect& a, const Rect& b) {
  // An empty rectangle adds nothing. Callers start from Rect{}, whose corner at the origin would
  // otherwise be drawn into the result.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Rect intersected(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet would give negative extents; they become the one plain empty
  // rectangle.
  return r.empty() ? Rect{} : r;
}

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// From this size on pixels go into huge pages.
constexpr std::size_t kHugeFrom = 2 * kHugePage;

}  // namespace

void* allocate_pixels(std::size_t bytes) {
  if (bytes < kHugeFrom) return ::operator new(bytes);
  // aligned_alloc wants a multiple of the alignment: 5 MiB becomes 6 MiB.
  const std::size_t rounded_up = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded_up);
  if (p == nullptr) throw std::bad_alloc();
  ::madvise(p, rounded_up, MADV_HUGEPAGE);  // a hint: without it, small pages
  return p;
}

// BYTES must be the count given to allocate_pixels: it alone tells which of the two allocators the
// memory came from.
void free_pixels(void* p, std::size_t bytes) noexcept {
  if (bytes < kHugeFrom)
    ::operator delete(p);
  else
    std::free(p);
}

// Negative sizes become 0. The pixel count is computed from the members, so the class must declare
// them before px_; multiplying as size_t keeps large pictures from overflowing 32 bits.
Bitmap::Bitmap(std::int32_t width, std::int32_t height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      px_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Rect fill_rect(Bitmap& b, Rect r, Colour c) {
  // Clipping first keeps the row iterators in range; an empty result runs no loop and is returned
  // as it is.
  r = intersected(r, b.bounds());
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    auto row = b.row(y);
    std::fill(row.begin() + r.left, row.begin() + r.right, c);
  }
  return r;
}

// Each segment draws its steps 0..n-1 and leaves its end point to the next one, so a joint is
// counted once in the dash pattern; the very last point is drawn after the loop. A single point
// thus gives one dot, and so do points that coincide.
Rect draw_polyline(Bitmap& b, std::span<const Point> points, const Pen& pen) {
  if (points.empty() || pen.style == LineStyle::none) return {};
  const std::int32_t width = std::max(pen.width, 1);
  // Only pens one pixel wide are dashed; wider ones draw solid.
  const Dashes dashes = width == 1 ? dashes_of(pen.style) : Dashes{};
  const std::vector<Point> dot = disc(width);
  Stamp stamp{b, dot, pen.colour};
  std::int64_t phase = 0;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const Walk w = walk_of(points[k], points[k + 1]);
    if (w.n == 0) continue;
    std::int64_t first = 0, end = 0;
    // The margin is the pen width, which is more than the dot reaches, so a line just outside the
    // bitmap still shows its edge.
    visible_steps(w, w.n - 1, b.width(), b.height(), width, first, end);
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= end; ++i)
      if (dash_on(dashes, phase + i)) stamp.at(w.at(i));
    // Advances by the whole length, also when parts were clipped, so the dashes do not shift with
    // what is visible. Segments of 10 and 5 steps start at phases 0 and 10, and the end point has
    // 15.
    phase += w.n;
  }
  if (dash_on(dashes, phase)) stamp.at(points.back());
  return stamp.touched;
}

// Fills by the even-odd rule, sampling at pixel centres: inner loops leave holes. The polygon
// closes itself from the last point to the first. The square (0,0), (4,0), (4,4), (0,4) covers
// pixels 0..3 each way, so neighbours sharing an edge do not overlap.
Rect fill_polygon(Bitmap& b, std::span<const Point> points, Colour c) {
  struct Edge {
    std::int64_t x0, y0, x1, y1;  // y0 < y1
  };
  const std::size_t n = points.size();
  if (n < 3) return {};
  std::vector<Edge> edges;
  edges.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    const Point p = points[k], q = points[(k + 1) % n];
    // A horizontal edge crosses no row centre, and it would make the division by y1 - y0 below
    // fail.
    if (p.y == q.y) continue;
    if (p.y < q.y)
      edges.push_back({p.x, p.y, q.x, q.y});
    else
      edges.push_back({q.x, q.y, p.x, p.y});
  }
  if (edges.empty()) return {};
  // Sorted by upper end, so NEXT passes over the edges once. ACTIVE points into this vector, which
  // must not change from here on.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& e) { return a.y0 < e.y0; });
  std::int64_t ymin = edges.front().y0, ymax = ymin;
  for (const Edge& e : edges) ymax = std::max(ymax, e.y1);
  // Rows whose centres lie inside the polygon's span and the bitmap.
  const std::int64_t row0 = std::max<std::int64_t>(ymin, 0);
  const std::int64_t row1 = std::min<std::int64_t>(ymax, b.height());
  Rect touched{};
  std::vector<const Edge*> active;
  std::vector<double> xs;
  std::size_t next = 0;
  for (std::int64_t y = row0; y < row1; ++y) {
    // Corners have whole coordinates, so none lies on a row centre. Each row thus meets the closed
    // outline an even number of times and the crossings pair up.
    const double yc = static_cast<double>(y) + 0.5;
    while (next < edges.size() && static_cast<double>(edges[next].y0) <= yc) active.push_back(&edges[next++]);
    // Also drops edges that ended above the bitmap, which the first row takes in together with
    // those still running.
    std::erase_if(active, [yc](const Edge* e) { return static_cast<double>(e->y1) <= yc; });
    xs.clear();
    for (const Edge* e : active) {
      if (static_cast<double>(e->y0) > yc) continue;
      // The edge (0,0)-(10,4) at row 1: yc = 1.5, t = 0.375, x = 3.75. As a left side it starts at
      // ceil(3.25) = 4, since the centre 3.5 lies before it.
      const double t = (yc - static_cast<double>(e->y0)) / static_cast<double>(e->y1 - e->y0);
      xs.push_back(static_cast<double>(e->x0) + t * static_cast<double>(e->x1 - e->x0));
    }
    std::sort(xs.begin(), xs.end());
    auto row = b.row(static_cast<std::int32_t>(y));
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Pixels whose centres x + 0.5 lie in [xa, xb).
      const double xa = std::ceil(xs[k] - 0.5), xb = std::ceil(xs[k + 1] - 0.5);
      const auto from = static_cast<std::int32_t>(std::clamp(xa, 0.0, double(b.width())));
      const auto to = static_cast<std::int32_t>(std::clamp(xb, 0.0, double(b.width())));
      if (to <= from) continue;
      std::fill(row.begin() + from, row.begin() + to, c);
      touched = united(touched, {from, static_cast<std::int32_t>(y), to, static_cast<std::int32_t>(y + 1)});
    }
  }
  return touched;
}

// Both ends are included, and each step moves along the major axis, so no pixel is flipped twice.
// Calling again with the ends in the same order undoes it; swapped ends may take other pixels
// where the rounding ties.
Rect invert_line(Bitmap& b, Point a, Point c) {
  const Walk w = walk_of(a, c);
  Rect touched{};
  std::int64_t first = 0, end = 0;
  visible_steps(w, w.n, b.width(), b.height(), 1, first, end);
  for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= end; ++i) invert_at(b, w.at(i), touched);
  return touched;
}

// Takes two opposite corners in either order and flips every other pixel of the outline. The dots
// follow the parity of x + y, not the rectangle's corner, so the same call again restores the
// picture.
Rect focus_rect(Bitmap& b, Point a, Point c) {
  const std::int32_t l = std::min(a.x, c.x), r = std::max(a.x, c.x);
  const std::int32_t t = std::min(a.y, c.y), btm = std::max(a.y, c.y);
  Rect touched{};
  const auto dotted = [&](std::int32_t x, std::int32_t y) {
    if (((x + y) & 1) == 0) invert_at(b, {x, y}, touched);
  };
  const std::int32_t x0 = std::max(l, -1), x1 = std::min(r, b.width());
  // The sides leave out the top and bottom rows, which already have the corners; a corner flipped
  // twice would vanish. The tests for btm != t and r != l guard flat rectangles in the same way.
  const std::int32_t y0 = std::max(t + 1, -1), y1 = std::min(btm - 1, b.height());
  for (std::int32_t x = x0; x <= x1; ++x) {
    dotted(x, t);
    if (btm != t) dotted(x, btm);
  }
  for (std::int32_t y = y0; y <= y1; ++y) {
    dotted(l, y);
    if (r != l) dotted(r, y);
  }
  return touched;
}

Rect copy_area(Bitmap& dst, Point at, const Bitmap& src, Rect from) {
  from = intersected(from, src.bounds());
  Rect to{at.x, at.y, at.x + from.width(), at.y + from.height()};
  const Rect clipped = intersected(to, dst.bounds());
  for (std::int32_t y = clipped.top; y < clipped.bottom; ++y) {
    // What is cut off at the target's top or left is skipped in the source too: with at.x = -3 and
    // from.left = 10, the copy begins at source column 13.
    const std::int32_t sy = from.top + (y - at.y);
    const std::int32_t sx = from.left + (clipped.left - at.x);
    auto s = src.row(sy);
    auto d = dst.row(y);
    std::copy(s.begin() + sx, s.begin() + sx + clipped.width(), d.begin() + clipped.left);
  }
  return clipped;
}

Rect put_pixels(Bitmap& b, std::int32_t x, std::int32_t y, std::span<const Colour> colours,
                bool vertical) {
  Rect touched{};
  for (std::size_t k = 0; k < colours.size(); ++k) {
    const std::int64_t px = vertical ? x : std::int64_t{x} + static_cast<std::int64_t>(k);
    const std::int64_t py = vertical ? std::int64_t{y} + static_cast<std::int64_t>(k) : y;
    // Skipped rather than ended here: a run starting at x = -2 still shows its third colour at x =
    // 0.
    if (px < 0 || py < 0 || px >= b.width() || py >= b.height()) continue;
    const auto ix = static_cast<std::int32_t>(px), iy = static_cast<std::int32_t>(py);
    b.set(ix, iy, colours[k]);
    touched = united(touched, {ix, iy, ix + 1, iy + 1});
  }
  return touched;
}

// Positive DY moves the picture down, negative up; the rows set free get FILL.
void scroll_rows(Bitmap& b, std::int32_t dy, Colour fill) {
  const std::int32_t h = b.height();
  if (dy == 0 || h == 0) return;
  // Nothing of the old picture remains, and the loops below would have no source rows.
  if (dy >= h || -dy >= h) {
    fill_rect(b, b.bounds(), fill);
    return;
  }
  if (dy > 0) {
    // From the bottom up, so a row is read before it is overwritten: with 10 rows and dy = 3, row
    // 9 takes row 6 first.
    for (std::int32_t y = h - 1; y >= dy; --y) std::ranges::copy(b.row(y - dy), b.row(y).begin());
    fill_rect(b, {0, 0, b.width(), dy}, fill);
  } else {
    // From the top down for the same reason; DY is negative, so y - dy is a row further down.
    for (std::int32_t y = 0; y < h + dy; ++y) std::ranges::copy(b.row(y - dy), b.row(y).begin());
    fill_rect(b, {0, h + dy, b.width(), h}, fill);
  }
}

// Keeps the top left part that fits both sizes; what is new gets FILL.
Bitmap resized(const Bitmap& old, std::int32_t width, std::int32_t height, Colour fill) {
  Bitmap out(width, height, fill);
  copy_area(out, {0, 0}, old, old.bounds());
  return out;
}

namespace {

// Writes B to the open file F as 8-bit RGB, a row at a time: a large
// window costs one row of memory, not a copy of the whole picture. Fast
// compression: these files are written whenever the program waits.
bool write_png_rows(const Bitmap& b, std::FILE* f) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Made before setjmp: libpng reports errors by jumping back there, and a jump past a live
  // vector's destructor is not allowed in C++.
  std::vector<unsigned char> row(static_cast<std::size_t>(b.width()) * 3);
  // An error in one of the png calls below lands here a second time with a nonzero value, so this
  // branch cleans up for them too. The caller closes F.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  // One fixed filter spares libpng the choice among several for each row.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(b.width()), static_cast<png_uint_32>(b.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::int32_t y = 0; y < b.height(); ++y) {
    std::size_t k = 0;
    for (Colour c : b.row(y)) {
      row[k++] = static_cast<unsigned char>(red_of(c));
      row[k++] = static_cast<unsigned char>(green_of(c));
      row[k++] = static_cast<unsigned char>(blue_of(c));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool save_png(const Bitmap& b, const std::filesystem::path& path) {
  // PNG has no pictures of zero width or height.
  if (b.width() == 0 || b.height() == 0) return false;
  // Never over a command-input file of the run.
  if (fio::is_read_only(path.string())) return false;
  // Written beside PATH under a name of its own (runfiles.h), which a run
  // killed meanwhile leaves for the next run to remove.
  std::string temp;
  const int fd = fio::make_temporary(path.string(), O_WRONLY, temp);
  if (fd < 0) return false;
  std::FILE* f = ::fdopen(fd, "wb");
  // Until fdopen succeeds the descriptor must be closed by hand; afterwards it belongs to F and
  // fclose closes it.
  if (f == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  const bool written = write_png_rows(b, f);
  // fclose stands first so that it also runs after a failed write. It flushes the last bytes, so a
  // full disk may show only here.
  if (std::fclose(f) != 0 || !written) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::error_code ec;
  // The name changes only once the file is complete, so a reader of PATH finds the old picture or
  // the new one, not half of one.
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

std::optional<Bitmap> load_png(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // Set between the two calls: the first fills in the file's own format, the second converts to
  // the one asked for, so grey or palette files arrive as three bytes a pixel too.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return std::nullopt;
  Bitmap b(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height));
  // The row stride of 0 above means rows without padding, so K runs through the bytes without a
  // gap.
  std::size_t k = 0;
  for (std::int32_t y = 0; y < b.height(); ++y)
    for (Colour& c : b.row(y)) {
      c = rgb(bytes[k], bytes[k + 1], bytes[k + 2]);
      k += 3;
    }
  return b;
}

}  // namespace blm::gui
