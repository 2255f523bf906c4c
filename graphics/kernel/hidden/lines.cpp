// Hidden parts of lines: every stored line piece loses the parts that lie
// behind a polygon and inside its outline as seen. Lines are taken cell by
// cell; each cell's polygons are listed once from the cheapest of four
// sorted orders, and each piece checks only those, by box and depth.
//
// A line that runs along a polygon's outline counts as covered there; one
// lying in the polygon's plane or in front of it is never hidden by it.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/hidden/pass.h"

namespace blm::hidden {
namespace {

struct PendingLine {
  Vertex a, b;
  std::size_t position = 0;
};

class LinePass {
 public:
  LinePass() : s_(state()) {}
  void run();

 private:
  void cell(int col, int row);
  void test(std::int32_t line);
  // Where the line in W1 meets Q's edge list: the parameters along it, in
  // ascending order; false after the 41st.
  bool crossings(const Outline& q, int& count);
  // Whether the part of the line from A to B (parameters) is covered by Q.
  bool part_covered(const Outline& q, double a, double b) const;
  // Covered by Q: the point line, or the line whose crossings with Q's
  // outline were none.
  bool covered(const Outline& q, bool point);
  void set_box();
  void push(const Vertex& a, const Vertex& b, std::size_t position);
  void draw(std::int32_t line) {
    HIDOLN(line, w_[0].x, w_[0].y, w_[0].z, w_[1].x, w_[1].y, w_[1].z);
  }

  HiddenState& s_;
  std::vector<std::int32_t> xmin_order_, ymin_order_, cell_list_, line_cands_;
  std::array<std::int32_t, kCells> sx_{}, ex_{}, sy_{}, ey_{};
  std::array<Vertex, 2> w_{};
  Outline line_;
  bool point_ = false;
  Vertex dir_;  // the line's own edge data, for its pieces
  std::array<double, kMaxRecords> x_{};
  std::vector<PendingLine> pending_;
};

void LinePass::set_box() {
  line_.box = Box{std::min(w_[0].x, w_[1].x), std::max(w_[0].x, w_[1].x),
                  std::min(w_[0].y, w_[1].y), std::max(w_[0].y, w_[1].y),
                  std::min(w_[0].z, w_[1].z), std::max(w_[0].z, w_[1].z)};
  point_ = line_.box.xmin == line_.box.xmax && line_.box.ymin == line_.box.ymax;
  if (point_) line_.box.zmin = line_.box.zmax;
}

void LinePass::push(const Vertex& a, const Vertex& b, std::size_t position) {
  if (pending_.size() >= static_cast<std::size_t>(kMaxPending)) {
    report(94, 2, kMaxPending);
    return;
  }
  pending_.push_back(PendingLine{a, b, position});
}

bool LinePass::crossings(const Outline& q, int& count) {
  count = 0;
  for (int f : s_.q_edges) {
    EdgeHit h;
    if (!edge_hit(w_[0], w_[1], q.v[f], q.v[f + 1], h)) continue;
    if (h.t <= 0 || h.t >= 1) continue;  // at the line's own ends
    int at = count;
    bool twice = false;
    for (int i = 0; i < count && !twice; ++i) twice = std::fabs(x_[static_cast<std::size_t>(i)] - h.t) < 1e-9;
    if (twice) continue;  // a vertex of Q found by both its edges
    if (count == kMaxRecords) return false;
    ++count;
    while (at > 0 && x_[static_cast<std::size_t>(at - 1)] > h.t) {
      x_[static_cast<std::size_t>(at)] = x_[static_cast<std::size_t>(at - 1)];
      --at;
    }
    x_[static_cast<std::size_t>(at)] = h.t;
  }
  return true;
}

bool LinePass::part_covered(const Outline& q, double a, double b) const {
  for (double f : {0.5, 0.25, 0.75}) {
    const double t = a + f * (b - a);
    const double x = w_[0].x + t * (static_cast<double>(w_[1].x) - w_[0].x);
    const double y = w_[0].y + t * (static_cast<double>(w_[1].y) - w_[0].y);
    const Where w = point_in(x, y, q);
    if (w != Where::on) return w == Where::inside;
  }
  return true;  // along the outline
}

bool LinePass::covered(const Outline& q, bool point) {
  const Where w0 = point_in(w_[0].x, w_[0].y, q);
  if (w0 == Where::inside) return true;
  if (w0 == Where::outside) return false;
  if (point) return true;
  double x = w_[1].x, y = w_[1].y;
  for (int tries = 0; tries < 6; ++tries) {
    if (tries > 0) {
      const double hx = (w_[0].x + x) / 2, hy = (w_[0].y + y) / 2;
      if (hx == w_[0].x && hy == w_[0].y) return true;
      x = hx;
      y = hy;
    }
    const Where w = point_in(x, y, q);
    if (w == Where::inside) return true;
    if (w == Where::outside) return false;
  }
  return true;
}

void LinePass::test(std::int32_t line) {
  pending_.clear();
  const LinePiece& lp = s_.lines[static_cast<std::size_t>(line)];
  w_[0] = Vertex{lp.x1, lp.y1, lp.z1, 1, 0, 0};
  w_[1] = Vertex{lp.x2, lp.y2, lp.z2, 1, 0, 0};
  line_.v = w_.data();
  line_.n = 1;
  set_box();
  if (!point_) edge_code(w_[0], w_[1]);
  dir_ = w_[0];
  std::size_t from = 0;
  for (;;) {
    bool hidden = false;
    for (std::size_t i = from; i < line_cands_.size() && !hidden; ++i) {
      const std::int32_t qi = line_cands_[i];
      const Outline q = outline_of(qi);
      int r = 0;
      if (line_.box.zmin < q.box.zmax) r = box_relation(line_, q, s_.c_edges, s_.q_edges);
      if (r == 0 || (r == 3 && (s_.c_edges.empty() || s_.q_edges.empty()))) continue;
      bool cut = false;
      if (q.box.zmin < line_.box.zmax) {
        auto value = [&](const Vertex& v) {
          return static_cast<double>(q.plane.a) * v.x + static_cast<double>(q.plane.b) * v.y +
                 static_cast<double>(q.plane.c) * v.z + q.plane.d;
        };
        const double w1 = value(w_[0]), w2 = value(w_[1]);
        if (w1 >= 0 && w2 >= 0) continue;  // in front of the plane or on it
        if ((w1 < 0) != (w2 < 0)) {
          // Pierces the plane: the part in front goes on after Q.
          const double t = w1 / (w1 - w2);
          Vertex m = w_[0];
          m.x = static_cast<float>(w_[0].x + t * (static_cast<double>(w_[1].x) - w_[0].x));
          m.y = static_cast<float>(w_[0].y + t * (static_cast<double>(w_[1].y) - w_[0].y));
          m.z = static_cast<float>(w_[0].z + t * (static_cast<double>(w_[1].z) - w_[0].z));
          if (w1 >= 0) {
            push(w_[0], m, i + 1);
            w_[0] = m;
          } else {
            push(m, w_[1], i + 1);
            w_[1] = m;
          }
          w_[0].code = dir_.code;
          w_[0].slope = dir_.slope;
          w_[0].icpt = dir_.icpt;
          set_box();
          cut = true;
        }
      }
      int count = 0;
      if (!point_ && !s_.c_edges.empty() && !s_.q_edges.empty()) {
        if (!crossings(q, count)) {
          report(94, 2, kMaxRecords + 1);
          continue;  // this polygon does not hide the line
        }
      }
      if (count == 0) {
        if (point_ || cut || r == 1 || r == -1) hidden = covered(q, point_);
        continue;
      }
      // Between two places where the line meets Q's outline it lies inside
      // Q or outside as a whole; the parts outside are kept, the first as
      // the line under test, the others going on after Q.
      const Vertex a = w_[0], b = w_[1];
      auto at = [&](double t) {
        Vertex v = a;
        v.x = static_cast<float>(a.x + t * (static_cast<double>(b.x) - a.x));
        v.y = static_cast<float>(a.y + t * (static_cast<double>(b.y) - a.y));
        v.z = static_cast<float>(a.z + t * (static_cast<double>(b.z) - a.z));
        return v;
      };
      bool have_first = false;
      Vertex keep0, keep1;
      double open = -1;  // start of the visible run, -1 when none
      for (int k = 0; k <= count; ++k) {
        const double t0 = k == 0 ? 0.0 : x_[static_cast<std::size_t>(k - 1)];
        const double t1 = k < count ? x_[static_cast<std::size_t>(k)] : 1.0;
        const bool seen = !part_covered(q, t0, t1);
        if (seen && open < 0) open = t0;
        if ((!seen || k == count) && open >= 0) {
          const double close = seen ? t1 : t0;
          if (!have_first) {
            keep0 = at(open);
            keep1 = at(close);
            have_first = true;
          } else {
            push(at(open), at(close), i + 1);
          }
          open = -1;
        }
      }
      if (!have_first) {
        hidden = true;
        continue;
      }
      w_[0] = keep0;
      w_[1] = keep1;
      set_box();
    }
    if (!hidden) draw(line);
    if (pending_.empty()) return;
    const PendingLine pl = pending_.back();
    pending_.pop_back();
    w_[0] = pl.a;
    w_[1] = pl.b;
    set_box();
    w_[0].code = dir_.code;
    w_[0].slope = dir_.slope;
    w_[0].icpt = dir_.icpt;
    from = pl.position;
  }
}

void LinePass::cell(int col, int row) {
  const Orders& o = s_.orders;
  const auto n = static_cast<std::int32_t>(s_.polygons.size());
  // The cheapest of four scans, the first winning a tie.
  const std::int32_t counts[4] = {sx_[static_cast<std::size_t>(col)], n - ex_[static_cast<std::size_t>(col)],
                                  sy_[static_cast<std::size_t>(row)], n - ey_[static_cast<std::size_t>(row)]};
  const int scan = static_cast<int>(std::min_element(counts, counts + 4) - counts);
  const std::int32_t scol = sx_[static_cast<std::size_t>(col)], ecol = ex_[static_cast<std::size_t>(col)];
  const std::int32_t srow = sy_[static_cast<std::size_t>(row)], erow = ey_[static_cast<std::size_t>(row)];
  cell_list_.clear();
  auto consider = [&](std::int32_t q) {
    const auto Q = static_cast<std::size_t>(q);
    if (o.state[Q] != -1 && o.xmax_pos[Q] > ecol && o.xmin_pos[Q] <= scol && o.ymax_pos[Q] > erow &&
        o.ymin_pos[Q] <= srow)
      cell_list_.push_back(q);
  };
  switch (scan) {
    case 0:
      for (std::int32_t k = 1; k <= scol; ++k) consider(xmin_order_[static_cast<std::size_t>(k)]);
      break;
    case 1:
      for (std::int32_t k = ecol + 1; k <= n; ++k) consider(o.xmax_order[static_cast<std::size_t>(k)]);
      break;
    case 2:
      for (std::int32_t k = 1; k <= srow; ++k) consider(ymin_order_[static_cast<std::size_t>(k)]);
      break;
    default:
      for (std::int32_t k = erow + 1; k <= n; ++k) consider(o.ymax_order[static_cast<std::size_t>(k)]);
      break;
  }
  for (std::int32_t l = s_.cell_first[static_cast<std::size_t>(col * kCells + row)]; l >= 0;
       l = s_.lines[static_cast<std::size_t>(l)].next) {
    const LinePiece& lp = s_.lines[static_cast<std::size_t>(l)];
    const float ylo = std::min(lp.y1, lp.y2), yhi = std::max(lp.y1, lp.y2);
    const float zlo = std::min(lp.z1, lp.z2);
    line_cands_.clear();
    for (std::int32_t q : cell_list_) {
      const Box& b = s_.polygons[static_cast<std::size_t>(q)].box;
      if (b.zmax >= zlo && b.xmax >= lp.x1 && b.xmin <= lp.x2 && b.ymax >= ylo && b.ymin <= yhi)
        line_cands_.push_back(q);
    }
    if (line_cands_.empty()) {
      HIDOLN(l, lp.x1, lp.y1, lp.z1, lp.x2, lp.y2, lp.z2);
    } else {
      test(l);
    }
  }
}

void LinePass::run() {
  const auto n = static_cast<std::int32_t>(s_.polygons.size());
  const Orders& o = s_.orders;
  xmin_order_.assign(static_cast<std::size_t>(n) + 1, 0);
  ymin_order_.assign(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t p = 0; p < n; ++p) {
    xmin_order_[static_cast<std::size_t>(o.xmin_pos[static_cast<std::size_t>(p)])] = p;
    ymin_order_[static_cast<std::size_t>(o.ymin_pos[static_cast<std::size_t>(p)])] = p;
  }
  // Per column: polygons starting in or before it, and ending before it;
  // likewise per row. A maximum beyond the last column never ends. A
  // polygon that reaches a cell boundary counts in the cell beyond it too,
  // where lines lying on that boundary are filed.
  std::array<std::int32_t, kCells + 1> start_x{}, end_x{}, start_y{}, end_y{};
  auto end_cell = [](float g, float size) {
    return std::max(0, static_cast<int>(std::trunc((static_cast<double>(g) + 0.001) / size)));
  };
  for (const Polygon& pg : s_.polygons) {
    ++start_x[static_cast<std::size_t>(cell_of(pg.box.xmin, 0.001f, s_.cell_w))];
    ++start_y[static_cast<std::size_t>(cell_of(pg.box.ymin, 0.001f, s_.cell_h))];
    const int ecx = end_cell(pg.box.xmax, s_.cell_w), ecy = end_cell(pg.box.ymax, s_.cell_h);
    if (ecx < kCells) ++end_x[static_cast<std::size_t>(ecx)];
    if (ecy < kCells) ++end_y[static_cast<std::size_t>(ecy)];
  }
  std::int32_t a = 0, b = 0, c = 0, d = 0;
  for (int k = 0; k < kCells; ++k) {
    const auto K = static_cast<std::size_t>(k);
    a += start_x[K];
    c += start_y[K];
    sx_[K] = a;
    sy_[K] = c;
    ex_[K] = b;  // ending in a column before this one
    ey_[K] = d;
    b += end_x[K];
    d += end_y[K];
  }
  for (int col = 0; col < kCells; ++col)
    for (int row = 0; row < kCells; ++row)
      if (s_.cell_first[static_cast<std::size_t>(col * kCells + row)] >= 0) cell(col, row);
}

}  // namespace

void HIDLNS() { LinePass().run(); }

}  // namespace blm::hidden
