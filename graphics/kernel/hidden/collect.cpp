// Collecting lines and polygons into the stores while hidden processing is
// on: line segments filed by grid cell, polygons with their plane, edge
// codes, box and fill attributes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/kernel/hidden/hidden.h"
#include "graphics/kernel/hidden/hidden_kernel.h"
#include "graphics/kernel/hidden/state.h"

namespace blm {
namespace hidden {

// Turns window coordinates into grid units and files what is drawn for hidden processing. HIDMAP
// has to set the axis maps before lines or polygons arrive, since both are converted through them.
// A line is cut at column boundaries by HIDLIN, then at row boundaries by store_column, and each
// piece is chained to its cell by store_piece. HIDPOL cleans up an outline, derives its plane,
// turns it to face the viewer, codes its edges and appends it with its attributes. Outlines lie
// one after another in the shared vertex store, and a rejected one is cut off again.
int cell_of(float g, float tol, float size) {
  // The tolerance decides which side a point on a boundary belongs to: with cells of 100, g = 100
  // gives cell 1 for +0.001 and cell 0 for -0.001.
  const double c = std::trunc((static_cast<double>(g) + tol) / size);
  // Points off the grid go to the border cells. Clamping comes before the cast to keep the
  // conversion to int in range.
  return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(kCells - 1)));
}

// Codes the edge S to E on its start vertex: 1 to 8 counter-clockwise from +x, odd for
// axis-parallel directions and even for the quadrants between. From (10, 20) to (30, 30) this
// gives code 2, slope 0.5 and intercept 15.
void edge_code(Vertex& s, Vertex& e) {
  const double dx = static_cast<double>(e.x) - s.x;
  const double dy = static_cast<double>(e.y) - s.y;
  double qx = dx, qy = dy;
  if (dx != 0 && dy != 0) {
    // Quantise the direction so that nearly axis-parallel edges become
    // exactly so, and so that an edge and its reverse get the same slope.
    if (std::fabs(dx) > std::fabs(dy)) {
      qx = dx > 0 ? 50000 : -50000;
      qy = std::round(dy * 50000 / std::fabs(dx));
    } else {
      qy = dy > 0 ? 50000 : -50000;
      qx = std::round(dx * 50000 / std::fabs(dy));
    }
    // A direction that rounds to zero also moves the end vertex, so that the stored points agree
    // with the code. With dx = 1000 and dy = 0.005, qy is round(0.25) = 0 and E takes the y of S.
    if (qy == 0) e.y = s.y;
    if (qx == 0) e.x = s.x;
  }
  s.slope = 0;
  s.icpt = 0;
  if (qy == 0) {
    s.code = qx > 0 ? 1 : 5;
  } else if (qx == 0) {
    s.code = qy > 0 ? 3 : 7;
  } else {
    s.code = qy > 0 ? (qx > 0 ? 2 : 4) : (qx < 0 ? 6 : 8);
    const double slope = qy / qx;
    s.slope = static_cast<float>(slope);
    // Uses the slope as rounded to float, so that slope and intercept together still pass through
    // S.
    s.icpt = static_cast<float>(s.y - static_cast<double>(s.slope) * s.x);
  }
}

// Needs at least one vertex, as the first one starts the box.
Box box_of(const Vertex* v, std::int32_t n) {
  Box b{v[0].x, v[0].x, v[0].y, v[0].y, v[0].z, v[0].z};
  for (std::int32_t i = 1; i < n; ++i) {
    b.xmin = std::min(b.xmin, v[i].x);
    b.xmax = std::max(b.xmax, v[i].x);
    b.ymin = std::min(b.ymin, v[i].y);
    b.ymax = std::max(b.ymax, v[i].y);
    b.zmin = std::min(b.zmin, v[i].z);
    b.zmax = std::max(b.zmax, v[i].z);
  }
  return b;
}

Outline outline_of(std::int32_t p) {
  HiddenState& s = state();
  const Polygon& pg = s.polygons[static_cast<std::size_t>(p)];
  // The outline refers into the vertex store rather than holding a copy, so it should not be kept
  // while vertices are added or removed.
  return Outline{&s.vertices[static_cast<std::size_t>(pg.first)], pg.count, pg.plane, pg.box};
}

namespace {

float to_grid(int axis, float w) {
  const AxisMap& m = state().grid;
  return static_cast<float>(static_cast<double>(w) * m.scale[axis] + m.offset[axis]);
}

// Appends one line piece to the list of its cell; false when the store is
// full (reported).
bool store_piece(float x1, float y1, float z1, float x2, float y2, float z2, int col, int row) {
  HiddenState& s = state();
  if (static_cast<std::int32_t>(s.lines.size()) >= kMaxLines) {
    report(96, 2, static_cast<std::int32_t>(s.lines.size()));
    return false;
  }
  const std::int32_t k = static_cast<std::int32_t>(s.lines.size());
  s.lines.push_back(LinePiece{x1, y1, z1, x2, y2, z2, hidden_kernel().colour(),
                              hidden_kernel().line_mode(), -1});
  // Each cell keeps its pieces as a chain of indices in order of arrival: a negative first index
  // means an empty cell, and -1 in next ends the chain.
  const int cell = col * kCells + row;
  if (s.cell_first[cell] < 0) {
    s.cell_first[cell] = k;
  } else {
    s.lines[static_cast<std::size_t>(s.cell_last[cell])].next = k;
  }
  s.cell_last[cell] = k;
  return true;
}

struct P3 {
  double x, y, z;
};

// Files the part S..E of one column, cut at the row boundaries it crosses.
bool store_column(P3 a, P3 e, int col, bool falling) {
  const HiddenState& s = state();
  // The start is nudged in the direction of travel and the end against it. A line rising from y =
  // 100 therefore starts in the row above that boundary, and one rising to it ends in the row
  // below, without an empty extra piece.
  const float tol = falling ? -0.001f : 0.001f;
  int row = cell_of(static_cast<float>(a.y), tol, s.cell_h);
  const int last = cell_of(static_cast<float>(e.y), -tol, s.cell_h);
  const int step = falling ? -1 : 1;
  // A rise or fall within the tolerance of a boundary stays in one row.
  if ((last - row) * step <= 0) {
    return store_piece(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                       static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.z),
                       col, row);
  }
  const double dy = e.y - a.y;
  const double xdy = (e.x - a.x) / dy, zdy = (e.z - a.z) / dy;
  const P3 a0 = a;
  while (row != last) {
    // A falling line leaves its row through the lower boundary, a rising one through the upper.
    const double yb = (falling ? row : row + 1) * static_cast<double>(s.cell_h);
    // Cuts are interpolated from the original start a0, not from the previous cut, so rounding
    // does not build up from row to row.
    const P3 b{a0.x + (yb - a0.y) * xdy, yb, a0.z + (yb - a0.y) * zdy};
    if (!store_piece(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                     static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.z), col,
                     row))
      return false;
    a = b;
    row += step;
  }
  return store_piece(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z),
                     static_cast<float>(e.x), static_cast<float>(e.y), static_cast<float>(e.z), col,
                     row);
}

// Fill attributes of the newest polygon from the fill code and the
// kernel's interior attributes.
void set_attributes(Polygon& pg, std::int32_t fill) {
  const HiddenKernelSeam& k = hidden_kernel();
  HiddenInterior in;
  k.interior(in);
  const std::int32_t colour = k.colour();
  pg.spacing = 0;
  if (fill == 1) {
    pg.fill = 1;
    pg.fill_colour = colour;
    pg.edge_colour = in.edge_colour;
  } else if (fill == 2) {
    pg.fill = 0;
    pg.fill_colour = 0;
    pg.edge_colour = colour;
  } else if (in.type == 2) {
    pg.fill = 2;
    // Fill code and hatch mode are packed into one number: code 12 with mode 1 gives 49.
    pg.fill_colour = fill * 4 + in.hatch_mode;
    pg.edge_colour = in.edge_colour;
  } else {
    // -1 marks a polygon whose hatching is still to come; HIDHAT accepts no other value.
    pg.fill = -1;
    pg.fill_colour = colour;
    pg.edge_colour = in.edge_colour;
    if (in.hatch_mode == 2) return;  // the kernel's hatching supplies it
    if (fill <= 10) {
      // HIDHAT works on the last polygon in the store, so PG must be that one. It replaces -1 by
      // an angle code of 3 or more, which mode 0 then makes negative.
      HIDHAT(k.hatch_angle(fill), in.hatch_spacing);
      if (in.hatch_mode == 0) pg.fill = -pg.fill;
    } else {
      pg.fill = -(fill * 4 + in.hatch_mode);
    }
  }
}

}  // namespace
}  // namespace hidden

using hidden::state;

void HIDMAP() {
  hidden::HiddenState& s = state();
  HiddenViewing v;
  hidden_kernel().viewing(v);
  for (int i = 0; i < 3; ++i) {
    // Grid units are device coordinates times 1000. A window range of 10 centred on 5, on a
    // viewport range of 1 centred on 0.5, gives scale 100 and offset 0, so 10 maps to 1000.
    const double scale = static_cast<double>(v.viewport_range[i]) / v.window_range[i] * 1000;
    s.grid.scale[i] = static_cast<float>(scale);
    s.grid.offset[i] = static_cast<float>(v.viewport_centre[i] * 1000.0 - scale * v.window_centre[i]);
  }
}

void HIDLIN(float x, float y, float z, std::int32_t flag) {
  hidden::HiddenState& s = state();
  // Flag 0 only moves the current point; other values draw to the new one. The point is kept in
  // window coordinates and converted when drawn, so it follows a later change of the map.
  if (flag == 0) {
    s.cur_x = x;
    s.cur_y = y;
    s.cur_z = z;
    return;
  }
  using hidden::P3;
  P3 a{hidden::to_grid(0, s.cur_x), hidden::to_grid(1, s.cur_y), hidden::to_grid(2, s.cur_z)};
  P3 e{hidden::to_grid(0, x), hidden::to_grid(1, y), hidden::to_grid(2, z)};
  // Pieces are cut from left to right, whichever way the line was drawn.
  if (!(s.cur_x <= x)) std::swap(a, e);
  const bool falling = e.y < a.y;
  const int first = hidden::cell_of(static_cast<float>(a.x), 0.001f, s.cell_w);
  // A vertical line on a column boundary gets a last column below its first; the maximum keeps it
  // in one column instead of losing it.
  const int last = std::max(first, hidden::cell_of(static_cast<float>(e.x), -0.001f, s.cell_w));
  for (int col = first; col <= last; ++col) {
    P3 b = e;
    if (col < last) {
      const double xb = (col + 1) * static_cast<double>(s.cell_w);
      // The divisor is not zero here, because the end lies in a later column than the start.
      const double t = (xb - a.x) / (e.x - a.x);
      b = P3{xb, a.y + t * (e.y - a.y), a.z + t * (e.z - a.z)};
    }
    if (!hidden::store_column(a, b, col, falling)) return;  // current point kept
    a = b;
  }
  s.cur_x = x;
  s.cur_y = y;
  s.cur_z = z;
}

void HIDPOL(std::span<const float> x, std::span<const float> y, std::span<const float> z,
            std::int32_t n, std::int32_t fill) {
  using namespace hidden;
  HiddenState& s = state();
  const auto npoly = static_cast<std::int32_t>(s.polygons.size());
  if (npoly >= kMaxPolygons) {
    report(91, 2, npoly);
    return;
  }
  const std::int32_t next = static_cast<std::int32_t>(s.vertices.size()) + 1;
  // The capacity checks run before anything is appended, so a refused polygon leaves the stores as
  // they were.
  if (next + n + 1 > kMaxVertices) {
    report(92, 2, next + n + 1);
    return;
  }
  if (n > kMaxPolygonVertices) {
    report(93, 2, n);
    return;
  }
  n = std::min({n, static_cast<std::int32_t>(x.size()), static_cast<std::int32_t>(y.size()),
                static_cast<std::int32_t>(z.size())});
  if (n < 3) return;

  const std::size_t first = s.vertices.size();
  for (std::int32_t i = 0; i < n; ++i) {
    Vertex v;
    v.x = to_grid(0, x[static_cast<std::size_t>(i)]);
    v.y = to_grid(1, y[static_cast<std::size_t>(i)]);
    v.z = to_grid(2, z[static_cast<std::size_t>(i)]);
    // Repeated points are judged by x and y alone, so an edge running straight along z collapses.
    // The size test keeps the first point from being compared with the previous polygon's last
    // vertex.
    if (s.vertices.size() > first && v.x == s.vertices.back().x && v.y == s.vertices.back().y)
      continue;
    s.vertices.push_back(v);
  }
  auto m = static_cast<std::int32_t>(s.vertices.size() - first);
  // Either way the outline ends with a copy of its first vertex at index m, which m does not
  // count: a square given as 4 or as 5 points is stored as 5 vertices with m = 4.
  if (m >= 2 && s.vertices.back().x == s.vertices[first].x &&
      s.vertices.back().y == s.vertices[first].y) {
    --m;  // the last vertex closes the outline
  } else {
    s.vertices.push_back(s.vertices[first]);
  }
  if (m < 3) {
    s.vertices.resize(first);
    return;
  }
  // Taken after the last append, because growth of the store could move the vertices.
  Vertex* v = &s.vertices[first];

  // Newell's plane; c is twice the projected area (times 0.001), positive
  // for an outline counter-clockwise as seen.
  double a = 0, b = 0, c = 0;
  for (std::int32_t i = 0; i < m; ++i) {
    const Vertex& p = v[i];
    const Vertex& q = v[i + 1];
    a += (static_cast<double>(p.y) - q.y) * (static_cast<double>(p.z) + q.z);
    b += (static_cast<double>(p.z) - q.z) * (static_cast<double>(p.x) + q.x);
    c += (static_cast<double>(p.x) - q.x) * (static_cast<double>(p.y) + q.y);
  }
  a *= 0.001;
  b *= 0.001;
  c *= 0.001;
  // After the factor 0.001 this limit means a projected area below half a square grid unit.
  // Dropping such outlines also keeps c away from zero in the stored plane.
  if (std::fabs(c) < 0.001) {  // seen edge-on
    s.vertices.resize(first);
    return;
  }
  // The value of the plane 100 units in front of the first vertex: negative
  // for a polygon that faces away.
  if (c * 100 < 0) {
    if (s.backface == 1) {
      s.vertices.resize(first);
      return;
    }
    // The first vertex and its closing copy stay in place: 0 1 2 3 0 becomes 0 3 2 1 0. The normal
    // is negated to match the new direction.
    std::reverse(v + 1, v + m);
    a = -a;
    b = -b;
    c = -c;
  }
  Polygon pg;
  pg.first = static_cast<std::int32_t>(first);
  pg.count = m;
  pg.plane.a = static_cast<float>(a);
  pg.plane.b = static_cast<float>(b);
  pg.plane.c = static_cast<float>(c);
  pg.plane.d = static_cast<float>(-(static_cast<double>(pg.plane.a) * v[0].x +
                                    static_cast<double>(pg.plane.b) * v[0].y +
                                    static_cast<double>(pg.plane.c) * v[0].z));

  // The order matters: coding an edge may move its end, which is the start of the next edge.
  for (std::int32_t i = 0; i < m; ++i) edge_code(v[i], v[i + 1]);
  // The last edge may have moved the closing copy; the first vertex follows
  // it, and the first edge is coded again from there.
  if (v[m].x != v[0].x || v[m].y != v[0].y) {
    v[0].x = v[m].x;
    v[0].y = v[m].y;
    edge_code(v[0], v[1]);
    v[m] = v[0];
  } else {
    v[m] = v[0];
  }
  // The box is taken only now, since edge coding may have moved vertices.
  pg.box = box_of(v, m);
  // The polygon has to be in the store before its attributes are set, as HIDHAT looks for it
  // there.
  s.polygons.push_back(pg);
  set_attributes(s.polygons.back(), fill);
  s.new_polygons = true;
}

void HIDHAT(float angle, float spacing) {
  hidden::HiddenState& s = state();
  if (s.polygons.empty()) return;
  hidden::Polygon& pg = s.polygons.back();
  // Once the marker -1 has been replaced, further calls leave the polygon alone.
  if (pg.fill != -1) return;
  pg.spacing = s.grid.scale[0] * spacing;
  constexpr double pi = std::numbers::pi;
  // The angle is reduced to half a turn, as hatch lines have no direction: -45 degrees becomes
  // 135.
  double a = std::fmod(static_cast<double>(angle), pi);
  if (a < 0) a += pi;
  // Tenths of a degree, rounded, plus 3 to stay clear of the fill values 0, 1 and 2: 45 degrees
  // gives 453.
  pg.fill = static_cast<std::int32_t>(std::trunc(a * 1800 / pi + 0.5)) + 3;
}

}  // namespace blm
