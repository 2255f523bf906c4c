// Drawing the result through the kernel's ordinary output routines, and the
// painter's order. None of the calls made here counts as an API call of the
// program: the entry check's bookkeeping is put back after each piece.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/pass.h"

namespace blm::hidden {
namespace {

// Applies the scale and offset that HIDPRE stores, so a pass must be prepared first. Axis 0, 1, 2
// is x, y, z. The sum is formed in double and rounded to float once.
float to_window(int axis, double g) {
  const AxisMap& m = state().window;
  return static_cast<float>(g * m.scale[static_cast<std::size_t>(axis)] + m.offset[static_cast<std::size_t>(axis)]);
}

// Leaves the current colour alone in colour mode 3, and otherwise calls the kernel only when the
// colour changes.
void select(std::int32_t colour) {
  const HiddenKernelSeam& k = hidden_kernel();
  if (state().colour_mode != 3 && colour != k.colour()) k.COTIND(colour);
}

}  // namespace

// The fill goes out before the edges, so the edges land on top. The vertex count must stay below
// the size HIDPRE gives the out arrays, because one extra slot closes the outline.
void HIDOPG(const Outline& piece, std::int32_t source) {
  HiddenState& s = state();
  const HiddenKernelSeam& k = hidden_kernel();
  const Polygon& pg = s.polygons[static_cast<std::size_t>(source)];
  std::int32_t routine = 0, calls = 0;
  k.bookkeeping(routine, calls);

  const std::int32_t n = piece.n;
  for (std::int32_t i = 0; i < n; ++i) {
    const auto I = static_cast<std::size_t>(i);
    s.out_x[I] = to_window(0, piece.v[i].x);
    s.out_y[I] = to_window(1, piece.v[i].y);
    s.out_z[I] = to_window(2, piece.v[i].z);
  }
  // Repeating the first vertex lets edge i run from slot i to i + 1 without wrapping: with 4
  // vertices, slot 4 copies slot 0.
  const auto N = static_cast<std::size_t>(n);
  s.out_x[N] = s.out_x[0];
  s.out_y[N] = s.out_y[0];
  s.out_z[N] = s.out_z[0];

  const std::int32_t f = pg.fill;
  bool fill = false;
  std::int32_t edge = pg.edge_colour;
  // With a colour mode other than 0, fills 1 and 2 give an outline only; in mode 0 they are filled
  // below.
  if ((f == 1 || f == 2) && s.colour_mode != 0) {
    if (f == 1) {
      edge = s.colour_mode == 2 && pg.edge_colour >= 0 ? pg.edge_colour : pg.fill_colour;
    } else {
      edge = pg.edge_colour >= 0 ? pg.edge_colour : 1;
    }
  } else {
    // A hatch still waiting for its projected direction (the kernel could
    // not lay it out) is left unfilled rather than sent with no fill code.
    fill = f != 0 && f != -1;
  }

  if (fill) {
    // For fill 2 the fill colour is a packed pattern, not a colour, so it is never selected: 14
    // gives code 3 and hatch mode 2.
    if (f != 2) select(pg.fill_colour);
    HiddenInterior in;
    k.interior(in);
    std::int32_t code = 1;
    if (f == 2) {
      in.type = 2;
      in.hatch_mode = pg.fill_colour % 4;
      code = pg.fill_colour / 4;
    } else if (f != 1) {
      in.type = 1;
      if (pg.spacing == 0) {
        code = (-f) / 4;
        in.hatch_mode = (-f) % 4;
      } else {
        code = 3;
        in.hatch_mode = f >= 0 ? 1 : 0;
        // The size of the fill code holds the angle in tenths of a degree, plus 3: 453 gives 450,
        // or 45 degrees. Its sign only picks the hatch mode.
        const float angle = static_cast<float>((std::abs(f) - 3) * std::numbers::pi / 1800);
        in.hatch_spacing = pg.spacing * s.window.scale[0];
        if (angle != k.hatch_angle(3)) k.HTCDEF(3, angle);
      }
    }
    if (f != 1) k.set_interior(in);
    k.POLY3(std::span<const float>(s.out_x.data(), N + 1), std::span<const float>(s.out_y.data(), N + 1),
            std::span<const float>(s.out_z.data(), N + 1), n, code);
  }

  if (edge >= 0) {
    select(edge);
    if (s.edge_flag == 1) {
      k.LINE3(s.out_x[0], s.out_y[0], s.out_z[0], 0);
      for (std::size_t i = 1; i <= N; ++i) k.LINE3(s.out_x[i], s.out_y[i], s.out_z[i], 1);
    } else {
      // Only edges with a positive code are drawn, and a gap forces a new move. Codes 1, 3, -5,
      // -3, 5, 7 draw vertices 0-1-2, then 4-5-0.
      bool lifted = true;
      for (std::size_t i = 0; i < N; ++i) {
        if (piece.v[i].code <= 0) {
          lifted = true;
          continue;
        }
        if (lifted) k.LINE3(s.out_x[i], s.out_y[i], s.out_z[i], 0);
        k.LINE3(s.out_x[i + 1], s.out_y[i + 1], s.out_z[i + 1], 1);
        lifted = false;
      }
    }
  }
  k.set_bookkeeping(routine, calls);
}

// The end points come from the caller, so one stored line can be drawn in several parts; colour
// and mode come from its stored entry.
void HIDOLN(std::int32_t line, double x1, double y1, double z1, double x2, double y2, double z2) {
  const HiddenKernelSeam& k = hidden_kernel();
  const LinePiece& lp = state().lines[static_cast<std::size_t>(line)];
  std::int32_t routine = 0, calls = 0;
  k.bookkeeping(routine, calls);
  select(lp.colour);
  k.LINE3(to_window(0, x1), to_window(1, y1), to_window(2, z1), 0);
  k.LINE3(to_window(0, x2), to_window(1, y2), to_window(2, z2), lp.mode);
  k.set_bookkeeping(routine, calls);
}

// Depth ranks start at 1 with the nearest, so counting down from n draws back to front.
void painter(bool lines) {
  HiddenState& s = state();
  const auto n = static_cast<std::int32_t>(s.polygons.size());
  const Orders& o = s.orders;
  auto draw_polygon = [&](std::int32_t k) {
    const std::int32_t p = o.depth_order[static_cast<std::size_t>(k)];
    HIDOPG(outline_of(p), p);
  };
  auto draw_line = [&](std::int32_t l) {
    const LinePiece& lp = s.lines[static_cast<std::size_t>(l)];
    HIDOLN(l, lp.x1, lp.y1, lp.z1, lp.x2, lp.y2, lp.z2);
  };
  if (!lines || s.lines.empty()) {
    for (std::int32_t k = n; k >= 1; --k) draw_polygon(k);
    return;
  }
  // Lines by their nearer end, farthest first; each is drawn before the
  // first polygon whose z maximum lies above it.
  std::vector<std::int32_t> order(s.lines.size());
  std::iota(order.begin(), order.end(), 0);
  auto key = [&](std::int32_t l) {
    const LinePiece& lp = s.lines[static_cast<std::size_t>(l)];
    return std::max(lp.z1, lp.z2);
  };
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });
  std::size_t j = 0;
  for (std::int32_t k = n; k >= 1; --k) {
    // The maxima never fall as k drops, so j only moves forward. Line keys 2, 5, 9 and polygon
    // maxima 4, 7 draw as 2, 4, 5, 7, 9. A line level with the maximum waits and is drawn over
    // that polygon.
    const float zmax = s.polygons[static_cast<std::size_t>(o.depth_order[static_cast<std::size_t>(k)])].box.zmax;
    while (j < order.size() && key(order[j]) < zmax) draw_line(order[j++]);
    draw_polygon(k);
  }
  while (j < order.size()) draw_line(order[j++]);
}

}  // namespace blm::hidden
