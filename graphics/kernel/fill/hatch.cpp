// Hatch and pattern generation.
//
// The scan runs from the top of the polygon down, one line per step, with an
// edge table sorted by the edges' upper ends: an edge takes part on the lines
// y with low < y <= high, so each line looks only at the edges that span it.
// A line with more than 20 crossings, or an odd number of them, ends the fill
// with an error; the run goes on.
#include "graphics/kernel/fill/hatch.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/fill/polygon.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/hooks.h"
#include "graphics/kernel/instr.h"

namespace blm {

namespace {

// Bound of the crossing array in scan. The count is tested before each store, so a 21st crossing
// ends the fill instead of running past the array.
constexpr int kMaxCrossings = 20;

// One edge meeting the current line: where it meets it, the z there, and the edge number, which
// settles the order of crossings with equal x.
struct Crossing {
  float x, z;
  std::int32_t edge;
};

// Scan state of the engine: the back matrix of hatch lines and the kind of
// pattern output.
struct Scan {
  // Takes rotated hatch coordinates back to those that are sent. SCNFIL sets it in mode 1 before
  // the scan and hatch_line_end reads it; pattern fills leave it alone.
  Matrix4 back{};
  // Chooses between the two outputs of span. PATFIL sets it before SCNFIL, and HATFIL clears it.
  bool spans = false;
};

Scan g_scan;

// Edge table reused between fills, so that a fill allocates only when a
// larger polygon than any before comes.
std::vector<std::int32_t> g_order;
// Edges whose upper end has been reached and whose lower end has not yet been passed, by number of
// their first vertex.
std::vector<std::int32_t> g_active;

void end_fill(std::int32_t number) { gerrep_recovered(error_code(number, 3), 0); }

// Applies M to each point and divides by the fourth component, so a perspective matrix gives true
// positions. The caller's arrays are overwritten.
void transform_in_place(float* x, float* y, float* z, std::int32_t n, const Matrix4& m) {
  for (std::int32_t k = 0; k < n; ++k) {
    float p[4] = {x[k], y[k], z[k], 1.0f};
    TRNVEC(p, m, p);
    x[k] = p[0] / p[3], y[k] = p[1] / p[3], z[k] = p[2] / p[3];
  }
}

// Sends the polygon as one move and draws between a begin and an end value, for devices that do
// the interior themselves. The first point is sent again to close the outline.
void outline_polygon(const float* x, const float* y, const float* z, std::int32_t n,
                     std::int32_t index) {
  SNDVAL(8, 11, index);
  send_point(1, x[0], y[0], z[0]);
  for (std::int32_t k = 1; k < n; ++k) send_point(3, x[k], y[k], z[k]);
  send_point(3, x[0], y[0], z[0]);
  SNDVAL(8, 11, 0);
}

// The last mode sent is remembered, so the instruction goes out only on a change. Code that sends
// another mode has to update last_mode too.
void select_solid_line() {
  LineState& l = grax_state().line;
  if (l.last_mode != 1) {
    l.last_mode = 1;
    SNDVAL(8, 1, 1);
  }
}

// Takes a point in the rotated frame of SCNFIL, where hatch lines are level. SUB 1 moves to the
// start of a line, 3 draws to its end.
void hatch_line_end(float x, float y, float z, std::int32_t sub) {
  float p[4] = {x, y, z, 1.0f};
  TRNVEC(p, g_scan.back, p);
  send_point(sub, p[0] / p[3], p[1] / p[3], p[2] / p[3]);
}

// Hands one inside stretch of a pattern row to the device as a span, or to PATROW cell by cell.
// The casts cut fractions, so 2.7 to 9.4 becomes 2 to 9.
void span(float xl, float xr, float y, float zl, float zr) {
  if (g_scan.spans) {
    GraxState& g = grax_state();
    g.op.count = 4;
    g.op.word[1] = instruction_word(11, 8, 3);
    g.op.word[2] = static_cast<std::int32_t>(xl);
    g.op.word[3] = static_cast<std::int32_t>(xr);
    g.op.word[4] = static_cast<std::int32_t>(y);
    SNDINS();
  } else {
    PATROW(xl, xr, y, zl, zr);
  }
}

// The common scan: lines at yr + k * step from the highest one not above the
// top down to the bottom.
void scan(std::int32_t mode, const float* x, const float* y, const float* z, std::int32_t n,
          float yr, float step, float ymin, float ymax) {
  std::int32_t k = 0;
  if (mode == 1) {
    k = ymax >= yr ? static_cast<std::int32_t>((ymax - yr) / step) + 1
                   : -static_cast<std::int32_t>((yr - ymax) / step);
  }
  // Edge j runs from vertex j to the next, with the modulo giving the closing edge from the last
  // vertex to the first.
  auto high = [&](std::int32_t j) { return std::max(y[j], y[(j + 1) % n]); };
  auto low = [&](std::int32_t j) { return std::min(y[j], y[(j + 1) % n]); };
  g_order.resize(static_cast<std::size_t>(n));
  std::iota(g_order.begin(), g_order.end(), 0);
  // With the highest upper ends first, the index next only moves forward: once an edge starts
  // below the line, so do all after it.
  std::sort(g_order.begin(), g_order.end(),
            [&](std::int32_t a, std::int32_t b) { return high(a) > high(b); });
  g_active.clear();
  std::size_t next = 0;
  bool left_to_right = true;
  Crossing c[kMaxCrossings];
  for (;; --k) {
    // Computed from k afresh rather than by repeated subtraction, so rounding does not build up
    // over many lines.
    float line = yr + static_cast<float>(k) * step;
    while (line > ymax) line = yr + static_cast<float>(--k) * step;
    if (line < ymin) return;
    while (next < g_order.size() && high(g_order[next]) >= line) g_active.push_back(g_order[next++]);
    std::int32_t count = 0;
    // The active list is compacted while it is read. keep never passes the reading position, so no
    // unread edge is overwritten. Level edges drop out here too, before the division by their
    // height.
    std::size_t keep = 0;
    for (std::int32_t j : g_active) {
      if (low(j) >= line) continue;  // wholly above this line and all below
      g_active[keep++] = j;
      const std::int32_t j1 = (j + 1) % n;
      if ((y[j] >= line) == (y[j1] >= line)) continue;
      if (count == kMaxCrossings) {
        end_fill(53);
        return;
      }
      const float t = (line - y[j]) / (y[j1] - y[j]);
      c[count++] = {(1 - t) * x[j] + t * x[j1],
                    z[j1] + (line - y[j1]) * (z[j] - z[j1]) / (y[j] - y[j1]), j};
    }
    g_active.resize(keep);
    if (count % 2 != 0) {
      end_fill(54);
      return;
    }
    // After sorting, neighbours pair up as entry and exit of the polygon, which is why the count
    // has to be even. The edge number makes the order definite where x is equal.
    std::sort(c, c + count, [](const Crossing& a, const Crossing& b) {
      return a.x < b.x || (a.x == b.x && a.edge < b.edge);
    });
    // Hatch lines alternate in direction, so the next line starts on the side where the last one
    // ended and the moves between them stay short.
    if (mode == 1) {
      if (left_to_right) {
        for (std::int32_t i = 0; i + 1 < count; i += 2) {
          hatch_line_end(c[i].x, line, c[i].z, 1);
          hatch_line_end(c[i + 1].x, line, c[i + 1].z, 3);
        }
      } else {
        // Walks the same pairs from the right: with four crossings it draws 3 to 2, then 1 to 0.
        for (std::int32_t i = count - 1; i >= 1; i -= 2) {
          hatch_line_end(c[i].x, line, c[i].z, 1);
          hatch_line_end(c[i - 1].x, line, c[i - 1].z, 3);
        }
      }
      left_to_right = !left_to_right;
    } else {
      for (std::int32_t i = 0; i + 1 < count; i += 2) span(c[i].x, c[i + 1].x, line, c[i].z, c[i + 1].z);
    }
  }
}

}  // namespace

// Indices above 10 repeat the eight entries in turn: 11 gives 3, 18 gives 10 and 19 gives 3 again.
// Those below 3 use entry 3.
std::int32_t table_index(std::int32_t index) {
  if (index < 3) return 3;
  if (index > 10) return (index - 11) % 8 + 3;
  return index;
}

// Builds three perpendicular unit rows with the normal as the third; (0, 0, 1) gives the identity.
// The normal must not be zero, which POLPLN ensures by its tolerance test. The result is in
// geo.work until something else uses it, so POLPLN copies it at once.
void NRMFRM(std::int32_t, float nx, float ny, float nz) {
  Matrix4& m = grax_state().geo.work;
  TRNIDN(m);
  const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
  const float h = std::sqrt(nx * nx + nz * nz);
  // Matrices are stored by columns, so a row's elements lie four apart.
  auto set_row = [&m](int r, float a, float b, float c) {
    m[r] = a, m[4 + r] = b, m[8 + r] = c;
  };
  set_row(2, nx / l, ny / l, nz / l);
  // h is the normal's length without y. Near zero the normal runs along y and the division by h
  // would fail, so the x axis serves as the first row.
  if (std::fabs(h / l) >= 1e-5f) {
    set_row(0, nz / h, 0, -nx / h);
    set_row(1, -nx * ny / (h * l), h / l, -nz * ny / (h * l));
  } else {
    set_row(0, 1, 0, 0);
    set_row(1, 0, nz / l, -ny / l);
  }
}

// Scales x and y by raster units per window unit and moves the window's low edge onto the
// viewport's; z is kept. With resolution 0.25 (rx 4), window width 10 about 5 and viewport width 2
// about 3, x = 0 gives 8 and x = 10 gives 16.
void RASMAT(Matrix4& m) {
  GraxState& g = grax_state();
  DEVINQ(0, 7);
  const float qx = g.op.reply(5), qy = g.op.reply(7);
  const float rx = qx > 0 ? std::trunc(1 / qx) : 1.0f;
  const float ry = qy > 0 ? std::trunc(1 / qy) : 1.0f;
  const auto& v = g.geo.viewport;
  const auto& w = g.geo.window;
  const float a = rx * v[0] / w[0], d = ry * v[2] / w[2];
  TRNIDN(m);
  m[0] = a;
  m[5] = d;
  m[12] = rx * v[1] - (w[1] - w[0] / 2) * a - rx * v[0] / 2;
  m[13] = ry * v[3] - (w[3] - w[2] / 2) * d - ry * v[2] / 2;
}

void POLPLN(std::int32_t mode, const float* x, const float* y, const float* z, std::int32_t n,
            bool two_d, std::int32_t& ierr) {
  GraxState& g = grax_state();
  ierr = 0;
  Matrix4 frame{};
  TRNIDN(frame);
  if (!two_d) {
    const float e1[3] = {x[1] - x[0], y[1] - y[0], z[1] - z[0]};
    bool found = false;
    // Looks for the first vertex off the line of the first edge. For (0,0,0), (1,0,0), (2,0,0),
    // (0,1,0) the third vertex gives a zero product and the fourth gives normal (0,0,1). If none
    // is found, the stored plane stays as it was.
    for (std::int32_t j = 2; j < n && !found; ++j) {
      const float e2[3] = {x[j] - x[0], y[j] - y[0], z[j] - z[0]};
      const float nx = e1[1] * e2[2] - e1[2] * e2[1];
      const float ny = e1[2] * e2[0] - e1[0] * e2[2];
      const float nz = e1[0] * e2[1] - e1[1] * e2[0];
      if (std::sqrt(nx * nx + ny * ny + nz * nz) > g.geo.tolerance) {
        NRMFRM(2, nx, ny, nz);
        frame = g.geo.work;
        found = true;
      }
    }
    if (!found) {
      ierr = 1;
      return;
    }
  }
  g.fill.plane = frame;
  if (mode != 1) return;
  Matrix4 r{}, rm{};
  RASMAT(r);
  // The product takes user points to raster units, with the current transformation applied first;
  // TRNINV then turns it round in place. For a 3D polygon the frame is put in front, to end in
  // plane coordinates.
  TRNMUL(r, g.geo.m, rm);
  std::int32_t status = 0;
  TRNINV(rm, status);
  if (status != 0) {
    gerrep(error_code(50, 3), 0);
    ierr = 1;
    return;
  }
  if (two_d)
    g.fill.raster_to_plane = rm;
  else
    TRNMUL(frame, rm, g.fill.raster_to_plane);
}

void SCNFIL(std::int32_t mode, float* x, float* y, float* z, std::int32_t n) {
  GraxState& g = grax_state();
  FillState& f = g.fill;
  float yr = 0, step = 1;
  if (mode == 1) {
    // Turning the polygon by minus the hatch angle, in radians, makes the hatch lines level, so
    // one scan serves every angle. At a quarter turn (3, 5) becomes (5, -3). Both new values need
    // both old ones, hence the temporaries.
    const float a = f.hatch_angle[table_index(f.fill_index)];
    const float c = std::cos(a), s = std::sin(a);
    for (std::int32_t k = 0; k < n; ++k) {
      const float xr = c * x[k] + s * y[k], yrot = c * y[k] - s * x[k];
      x[k] = xr, y[k] = yrot;
    }
    // Lines are counted from the reference point, not from the polygon, so polygons with the same
    // angle and spacing share one set of lines.
    yr = c * f.ref_y - s * f.ref_x;
    step = f.hatch_spacing;
    Matrix4 b{};
    TRNIDN(b);
    // The opposite rotation, which brings the ends of hatch lines back.
    b[0] = c, b[4] = -s, b[1] = s, b[5] = c;
    if (f.hatch_mode == 2) {
      // In the polygon's plane: back through the plane frame and the
      // current transformation.
      Matrix4 mb{};
      if (f.plane_valid) {
        Matrix4 pinv = f.plane;
        std::int32_t status = 0;
        TRNINV(pinv, status);
        if (status != 0) {
          gerrep(error_code(50, 2), 0);
          return;
        }
        Matrix4 mp{};
        TRNMUL(g.geo.m, pinv, mp);
        TRNMUL(mp, b, mb);
      } else {
        TRNMUL(g.geo.m, b, mb);
      }
      g_scan.back = mb;
    } else {
      g_scan.back = b;
    }
    // Tells the hidden-line hook how the hatch looks after the back matrix. Three points, one step
    // apart along and across the lines, are mapped; the spacing is the distance of the second from
    // the line through the others, so skew does not enlarge it.
    if (g.hidden != 0) {
      g.hidden = 0;
      float p0[4] = {x[0], y[0], z[0], 1}, p1[4] = {x[0], y[0] + step, z[0], 1},
            p2[4] = {x[0] + step, y[0], z[0], 1};
      for (float* p : {p0, p1, p2}) {
        TRNVEC(p, g_scan.back, p);
        p[0] /= p[3], p[1] /= p[3];
      }
      const float dx1 = p1[0] - p0[0], dy1 = p1[1] - p0[1];
      const float dx2 = p2[0] - p0[0], dy2 = p2[1] - p0[1];
      const float len = std::sqrt(dx2 * dx2 + dy2 * dy2);
      const float spacing = len > 0 ? std::fabs(dx2 * dy1 - dy2 * dx1) / len : 0;
      const float angle = (dx2 == 0 && dy2 == 0) ? 0 : std::atan2(dy2, dx2);
      kernel_hooks().HIDHAT(angle, spacing);
    }
  }
  float ymin = y[0], ymax = y[0];
  for (std::int32_t k = 1; k < n; ++k) ymin = std::min(ymin, y[k]), ymax = std::max(ymax, y[k]);
  // Pattern rows start at the top and go down by one. PATFIL has cut y to whole numbers, so each
  // line falls on a raster row.
  if (mode == 0) {
    yr = ymax;
    ymin -= 0.1f;
  }
  // Written so that zero, negative and NaN spacings all stop here; with them the scan would not
  // move down and end.
  if (!(step > 0)) return;
  scan(mode, x, y, z, n, yr, step, ymin, ymax);
}

void PATROW(float xl0, float xr0, float y, float zl, float zr) {
  GraxState& g = grax_state();
  FillState& f = g.fill;
  const Pattern& p = f.pattern[table_index(f.fill_index)];
  const std::int32_t W = std::max(p.width, 1), H = std::max(p.height, 1);
  // Spans that meet do not share a pixel: 2.3 to 5.7 covers pixels 2 to 5, and one that starts at
  // 5.7 begins at 6.
  const float xl = std::trunc(xl0 + 0.5f), xr = std::trunc(xr0 - 0.5f);
  const auto row = static_cast<std::int32_t>(y + 0.5f);
  const std::int32_t count = static_cast<std::int32_t>(xr - xl + 0.1f) + 1;
  if (count <= 0) return;
  // Remainder that is never negative, for pixels left of or below zero: -1 with 4 gives 3.
  const auto pmod = [](std::int32_t a, std::int32_t m) { return ((a % m) + m) % m; };
  // Last operand word in use. Words 2 and 3 hold the starting pixel and row, so cells go in from
  // word 4.
  std::int32_t words = 3;
  auto start = [&](std::int32_t x0) {
    words = 3;
    g.op.word[2] = x0;
    g.op.word[3] = row;
  };
  auto send = [&] {
    g.op.count = words;
    g.op.word[1] = instruction_word(11, 6, words - 1);
    SNDINS();
  };
  const auto x0 = static_cast<std::int32_t>(xl);
  start(x0);
  if (f.hatch_mode != 2) {
    // Cell rows run downwards while raster rows run up: with H = 4, row 0 takes cell row 4, row 3
    // takes 1 and row 4 takes 4 again.
    const std::int32_t r = H - pmod(static_cast<std::int32_t>(static_cast<float>(row) + 0.1f), H);
    std::int32_t c = pmod(static_cast<std::int32_t>(xl + 0.1f), W);
    for (std::int32_t i = 0; i < count; ++i) {
      g.op.word[++words] = p.cell[(r - 1) * W + c + 1];
      c = (c + 1) % W;
      // A full block is sent and a new one begun at the next pixel. If the row ends just there,
      // words is back at 3 and the final send is skipped.
      if (words == OperandBlock::kWords) {
        send();
        start(x0 + i + 1);
      }
    }
  } else {
    // The ends are taken to the plane, but x, y and w are stepped undivided and divided at each
    // pixel, which keeps the pattern right under perspective.
    float s[4] = {xl, static_cast<float>(row), zl, 1}, e[4] = {xr, static_cast<float>(row), zr, 1};
    TRNVEC(s, f.raster_to_plane, s);
    TRNVEC(e, f.raster_to_plane, e);
    float inc[3] = {0, 0, 0};
    if (count > 1)
      for (int i : {0, 1}) inc[i] = (e[i] - s[i]) / static_cast<float>(count - 1);
    inc[2] = count > 1 ? (e[3] - s[3]) / static_cast<float>(count - 1) : 0;
    const float sx = f.pattern_x, sy = f.pattern_y;
    const float cw = sx / static_cast<float>(W), ch = sy / static_cast<float>(H);
    const auto amod = [](float a, float q) { return a - std::trunc(a / q) * q; };
    float px = s[0], py = s[1], pw = s[3];
    for (std::int32_t i = 0; i < count; ++i) {
      const float u = px / pw, v = py / pw;
      // Offset from the reference point within one pattern: size 2 and reference 0 give 1 for u =
      // 5 and 1.5 for u = -0.5. On the reference itself it is the full size, which pmod wraps to
      // the first column.
      const float dx = u > f.ref_x ? amod(u - f.ref_x, sx) : sx - amod(f.ref_x - u, sx);
      const std::int32_t column = pmod(static_cast<std::int32_t>(dx / cw), W) + 1;
      const float dy = v > f.ref_y ? sy - amod(v - f.ref_y, sy) : amod(f.ref_y - v, sy);
      const std::int32_t trow = pmod(static_cast<std::int32_t>(dy / ch), H) + 1;
      g.op.word[++words] = p.cell[(trow - 1) * W + column];
      px += inc[0], py += inc[1], pw += inc[2];
      if (words == OperandBlock::kWords) {
        send();
        start(x0 + i + 1);
      }
    }
  }
  if (words > 3) send();
}

// Mode 1 hatches the transformed polygon, by the device if it can; mode 2 hatches in the polygon's
// own plane and lets SCNFIL transform the line ends.
void HATFIL(float* x, float* y, float* z, std::int32_t n, bool two_d) {
  GraxState& g = grax_state();
  FillState& f = g.fill;
  const std::int32_t slot = g.dev.current_slot;
  if (slot <= 0) return;
  const SlotRecord& rec = g.dev.slot[slot];
  const std::int32_t index = f.fill_index;
  g_scan.spans = false;
  f.plane_valid = false;
  if (f.hatch_mode == 1) {
    if (g.geo.active != 0) transform_in_place(x, y, z, n, g.geo.m);
    if ((rec.cap2 & 0x10) != 0 && index <= rec.max_hatch) {
      if (index <= 10 && rec.hatch_defined[index] == 0) FILDEF(1, index);
      outline_polygon(x, y, z, n, index);
      return;
    }
    select_solid_line();
    SCNFIL(1, x, y, z, n);
  } else if (f.hatch_mode == 2) {
    if (!two_d) {
      std::int32_t ierr = 0;
      POLPLN(2, x, y, z, n, two_d, ierr);
      if (ierr != 0) return end_fill(52);
      transform_in_place(x, y, z, n, f.plane);
      // Tells SCNFIL that the vertices are in plane coordinates, so its back matrix has to include
      // the inverse frame.
      f.plane_valid = true;
    }
    SCNFIL(1, x, y, z, n);
  }
}

void PATFIL(float* x, float* y, float* z, std::int32_t n, bool two_d) {
  GraxState& g = grax_state();
  FillState& f = g.fill;
  const std::int32_t slot = g.dev.current_slot;
  if (slot <= 0) return;
  const SlotRecord& rec = g.dev.slot[slot];
  const std::int32_t index = f.fill_index;
  const bool fills = (rec.cap2 & 0x8) != 0 && index <= rec.max_pattern;
  const bool spans = (rec.cap2 & 0x4) != 0 && index <= rec.max_pattern;
  if (f.hatch_mode == 1 && (fills || spans) && index <= 10 && rec.pattern_defined[index] == 0)
    FILDEF(2, index);
  if (f.hatch_mode == 1 && fills) {
    if (g.geo.active != 0) transform_in_place(x, y, z, n, g.geo.m);
    outline_polygon(x, y, z, n, index);
    return;
  }
  if (f.hatch_mode == 2) {
    std::int32_t ierr = 0;
    // Has to come before the vertices are overwritten with raster coordinates below, since the
    // plane is found from user coordinates.
    POLPLN(1, x, y, z, n, two_d, ierr);
    if (ierr != 0) return end_fill(52);
  }
  Matrix4 r{}, rm{};
  RASMAT(r);
  TRNMUL(r, g.geo.m, rm);
  for (std::int32_t k = 0; k < n; ++k) {
    float p[4] = {x[k], y[k], z[k], 1.0f};
    TRNVEC(p, rm, p);
    x[k] = p[0] / p[3];
    y[k] = std::trunc(p[1] / p[3]);
    z[k] = p[2] / p[3];
  }
  g_scan.spans = f.hatch_mode == 1 && spans;
  // Pixel rows are bracketed by this value and the zero after the scan; span instructions go
  // without.
  if (!g_scan.spans) SNDVAL(12, 0, 1);
  SCNFIL(0, x, y, z, n);
  if (!g_scan.spans) SNDVAL(12, 0, 0);
}

}  // namespace blm
