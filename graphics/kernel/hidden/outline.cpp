// Outline geometry of the hidden-line module.
//
// Where two outlines meet, each meeting place is classified by the local
// directions there alone: whether the stretch of C just before it and the
// stretch just after it have Q's interior on their left. A stretch that
// runs along Q's outline counts as inside when it runs the same way as Q's
// edge (the interiors lie on the same side) and as outside when it runs the
// other way. C enters Q where the state turns from outside to inside and
// leaves it where it turns back; touching places and shared stretches are
// then no crossings, and the crossings alternate along both outlines.
// Directions are compared by edge code and slope only, so edges on one line
// are recognised exactly, however they were cut.
#include "graphics/kernel/hidden/outline.h"

#include <algorithm>
#include <cmath>

namespace blm::hidden {
namespace {

constexpr double kOnTol = 0.05;      // on an outline, box and range widening
constexpr double kVertexTol = 0.01;  // at a vertex
constexpr double kSameTol = 0.02;    // two meeting places are one
constexpr double kDropTol = 0.03;    // a new vertex this near the last is dropped

bool dir_less(Dir a, Dir b) {
  if (a.code != b.code) return a.code < b.code;
  return a.code % 2 == 0 && a.slope < b.slope;
}

bool horizontal(int code) { return code == 1 || code == 5; }
bool vertical(int code) { return code == 3 || code == 7; }

bool near(const Vertex& v, double x, double y, double tol) {
  return std::fabs(x - v.x) <= tol && std::fabs(y - v.y) <= tol;
}

bool in_range(double p, float a, float b, double tol) {
  return p >= std::min(a, b) - tol && p <= std::max(a, b) + tol;
}

double pos(int edge, double t) { return edge + t; }

// Whether two places on one outline (vertex or edge index, N vertices) can
// be the same: the same vertex, a vertex and an edge that ends or starts
// there, or the same edge.
bool same_place(bool av, int a, bool bv, int b, int n) {
  if (av && bv) return a == b;
  if (av) return b == a || b == (a + n - 1) % n;
  if (bv) return a == b || a == (b + n - 1) % n;
  return a == b;
}

// Two meeting places found by different pairs of edges are one when they
// lie together, near a vertex, on neighbouring edges of both outlines.
bool mergeable(const Record& a, const Record& b, int nc, int nq) {
  if (!(a.cv || a.qv || b.cv || b.qv)) return false;
  if (!same_place(a.cv, a.ce, b.cv, b.ce, nc) || !same_place(a.qv, a.qe, b.qv, b.qe, nq)) return false;
  if (a.cv && b.cv && a.qv && b.qv) return true;
  return std::fabs(a.x - b.x) <= kSameTol && std::fabs(a.y - b.y) <= kSameTol;
}

void merge_into(Record& a, const Record& b) {
  if (b.cv && !a.cv) {
    a.cv = true;
    a.ce = b.ce;
    a.t = 0;
  }
  if (b.qv && !a.qv) {
    a.qv = true;
    a.qe = b.qe;
    a.s = 0;
  }
}

// Whether the stretch of C that runs along edge B out of a meeting place
// has Q's interior on its left, Q's outline running in along QC and out
// along QD there (used where the stretch itself does not tell).
bool after_inside(EdgeRef b, EdgeRef qc, EdgeRef qd) {
  if (runs_along(b, qd) == 1) return true;
  if (runs_along(b, qc) == -1) return false;
  return in_sector(dir_of(*b.s), dir_of(*qd.s), reversed(dir_of(*qc.s)));
}

int wrap(int k, int n) { return ((k % n) + n) % n; }

double segment_distance(double px, double py, const Vertex& a, const Vertex& b) {
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  const double l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + t * dx - px, a.y + t * dy - py);
}

// The state of C's outline between positions LO and HI (edge + parameter,
// HI may run past the last edge): 1 inside Q, 0 outside, -1 not decided.
// A stretch along Q's outline counts as inside when it runs the same way.
int stretch_state(const Outline& c, const Outline& q, double lo, double hi) {
  for (double f : {0.5, 0.25, 0.75}) {
    const double p = lo + f * (hi - lo);
    const int e = wrap(static_cast<int>(std::floor(p)), c.n);
    const double t = p - std::floor(p);
    const Vertex& a = c.v[e];
    const Vertex& b = c.v[e + 1];
    const double x = a.x + t * (static_cast<double>(b.x) - a.x), y = a.y + t * (static_cast<double>(b.y) - a.y);
    const Where w = point_in(x, y, q);
    if (w != Where::on) return w == Where::inside ? 1 : 0;
    for (int k = 0; k < q.n; ++k) {
      if (segment_distance(x, y, q.v[k], q.v[k + 1]) > kOnTol) continue;
      const int along = runs_along(edge_of(c, e), edge_of(q, k));
      if (along != 0) return along == 1 ? 1 : 0;
    }
  }
  return -1;
}


}  // namespace

int runs_along(EdgeRef e, EdgeRef f) {
  const Dir de = dir_of(*e.s), df = dir_of(*f.s);
  if (same_dir(de, df)) return 1;
  if (same_dir(de, reversed(df))) return -1;
  const double fx = static_cast<double>(f.e->x) - f.s->x, fy = static_cast<double>(f.e->y) - f.s->y;
  const double lf = std::hypot(fx, fy);
  if (lf == 0) return 0;
  auto dist = [&](const Vertex& p) { return (fx * (p.y - f.s->y) - fy * (p.x - f.s->x)) / lf; };
  if (std::fabs(dist(*e.s)) > kSameTol || std::fabs(dist(*e.e)) > kSameTol) return 0;
  const double ex = static_cast<double>(e.e->x) - e.s->x, ey = static_cast<double>(e.e->y) - e.s->y;
  return ex * fx + ey * fy > 0 ? 1 : -1;
}

Dir dir_of(const Vertex& v) {
  const int c = std::abs(v.code);
  return Dir{c, c % 2 == 0 ? v.slope : 0.0f};
}

Dir reversed(Dir d) { return Dir{(d.code + 3) % 8 + 1, d.slope}; }

bool same_dir(Dir a, Dir b) {
  return a.code == b.code && (a.code % 2 == 1 || a.slope == b.slope);
}

int turn(Dir e1, Dir e2) {
  const int d = (e2.code - e1.code + 8) % 8;
  if (d >= 1 && d <= 3) return 1;
  if (d >= 5) return -1;
  if (e1.code % 2 == 0 && e2.code % 2 == 0) {
    const int s = e2.slope > e1.slope ? 1 : (e2.slope < e1.slope ? -1 : 0);
    return d == 4 ? -s : s;
  }
  return 0;
}

bool in_sector(Dir u, Dir from, Dir to) {
  if (same_dir(from, to)) return !same_dir(u, from);
  if (dir_less(from, to)) return dir_less(from, u) && dir_less(u, to);
  return dir_less(from, u) || dir_less(u, to);
}

std::int32_t taken_over(std::int32_t code) {
  const std::int32_t rev = (std::abs(code) + 3) % 8 + 1;
  return code > 0 ? -rev : rev;
}

double signed_area(const Outline& o) {
  double a = 0;
  for (std::int32_t k = 0; k < o.n; ++k)
    a += static_cast<double>(o.v[k].x) * o.v[k + 1].y - static_cast<double>(o.v[k + 1].x) * o.v[k].y;
  return a / 2;
}

double perimeter(const Outline& o) {
  double l = 0;
  for (std::int32_t k = 0; k < o.n; ++k)
    l += std::hypot(static_cast<double>(o.v[k + 1].x) - o.v[k].x, static_cast<double>(o.v[k + 1].y) - o.v[k].y);
  return l;
}

Where point_in(double px, double py, const Outline& o) {
  if (px < o.box.xmin - kOnTol || px > o.box.xmax + kOnTol || py < o.box.ymin - kOnTol ||
      py > o.box.ymax + kOnTol)
    return Where::outside;
  bool inside = false;
  for (std::int32_t k = 0; k < o.n; ++k) {
    const Vertex& a = o.v[k];
    const Vertex& b = o.v[k + 1];
    const int code = std::abs(a.code);
    if (vertical(code)) {
      if (std::fabs(px - a.x) <= kOnTol && in_range(py, a.y, b.y, kOnTol)) return Where::on;
      continue;
    }
    if (!in_range(px, a.x, b.x, kOnTol)) continue;
    const double ye = horizontal(code) ? a.y : static_cast<double>(a.slope) * px + a.icpt;
    if (std::fabs(ye - py) <= kOnTol) return Where::on;
    if (!horizontal(code) && std::fabs(a.slope) > 1 && in_range(py, a.y, b.y, kOnTol)) {
      const double xe = (py - a.icpt) / a.slope;
      if (std::fabs(xe - px) <= kOnTol) return Where::on;
    }
    const float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
    if (px >= lo && px < hi && ye < py) inside = !inside;
  }
  return inside ? Where::inside : Where::outside;
}

bool interior_point(const Outline& o, double& x, double& y) {
  static constexpr double kSteps[] = {4, 2, 1, 0.5, 0.25, 0.125, 0.0625, 0.03125};
  for (std::int32_t k = 0; k < o.n; ++k) {
    const Vertex& a = o.v[k];
    const Vertex& b = o.v[k + 1];
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double m = std::max(std::fabs(dx), std::fabs(dy));
    if (m == 0) continue;
    const double nx = -dy / m, ny = dx / m;  // left normal, larger component 1
    const double mx = (static_cast<double>(a.x) + b.x) / 2, my = (static_cast<double>(a.y) + b.y) / 2;
    for (double step : kSteps) {
      if (point_in(mx + step * nx, my + step * ny, o) == Where::inside) {
        x = mx + step * nx;
        y = my + step * ny;
        return true;
      }
    }
  }
  return false;
}

bool edge_hit(const Vertex& a0, const Vertex& a1, const Vertex& b0, const Vertex& b1, EdgeHit& h) {
  const Dir da = dir_of(a0), db = dir_of(b0);
  if (same_dir(da, db) || same_dir(da, reversed(db))) return false;  // along one line
  const double ax = static_cast<double>(a1.x) - a0.x, ay = static_cast<double>(a1.y) - a0.y;
  const double bx = static_cast<double>(b1.x) - b0.x, by = static_cast<double>(b1.y) - b0.y;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  if (la == 0 || lb == 0) return false;
  // Distances from the other edge's line, positive on its left.
  auto from_b = [&](const Vertex& p) { return (bx * (p.y - b0.y) - by * (p.x - b0.x)) / lb; };
  auto from_a = [&](const Vertex& p) { return (ax * (p.y - a0.y) - ay * (p.x - a0.x)) / la; };
  const double d_a0 = from_b(a0), d_a1 = from_b(a1), d_b0 = from_a(b0), d_b1 = from_a(b1);
  const bool on_a0 = std::fabs(d_a0) <= kVertexTol, on_a1 = std::fabs(d_a1) <= kVertexTol;
  const bool on_b0 = std::fabs(d_b0) <= kVertexTol, on_b1 = std::fabs(d_b1) <= kVertexTol;
  if ((on_a0 && on_a1) || (on_b0 && on_b1)) return false;  // nearly along one line
  // Where the two meet is decided by these sides alone: a vertex that lies
  // on the other edge's line is the meeting place itself, however steeply
  // or flatly the lines meet, so that one place is never found twice.
  auto on_edge = [](const Vertex& p, const Vertex& q0, const Vertex& q1, double qx, double qy, double lq,
                    double& t, int& at) {
    t = ((p.x - q0.x) * qx + (p.y - q0.y) * qy) / (lq * lq);
    if (t * lq < -kOnTol || t * lq > lq + kOnTol) return false;
    at = near(q0, p.x, p.y, kSameTol) ? 1 : (near(q1, p.x, p.y, kSameTol) ? 2 : 0);
    if (at == 0 && (t < 0 || t > 1)) return false;
    if (at != 0) t = at == 1 ? 0 : 1;
    return true;
  };
  for (int k = 0; k < 2; ++k) {
    const Vertex& p = k == 0 ? a0 : a1;
    if (!(k == 0 ? on_a0 : on_a1)) continue;
    if (!on_edge(p, b0, b1, bx, by, lb, h.s, h.at_b)) continue;
    h.x = p.x;
    h.y = p.y;
    h.t = k;
    h.at_a = k + 1;
    return true;
  }
  for (int k = 0; k < 2; ++k) {
    const Vertex& p = k == 0 ? b0 : b1;
    if (!(k == 0 ? on_b0 : on_b1)) continue;
    if (!on_edge(p, a0, a1, ax, ay, la, h.t, h.at_a)) continue;
    h.x = p.x;
    h.y = p.y;
    h.s = k;
    h.at_b = k + 1;
    return true;
  }
  if (on_a0 || on_a1 || on_b0 || on_b1) return false;
  if ((d_a0 > 0) == (d_a1 > 0) || (d_b0 > 0) == (d_b1 > 0)) return false;
  h.t = d_a0 / (d_a0 - d_a1);
  h.s = d_b0 / (d_b0 - d_b1);
  h.x = a0.x + h.t * ax;
  h.y = a0.y + h.t * ay;
  h.at_a = 0;
  h.at_b = 0;
  return true;
}

Meet outline_meet(const Outline& c, std::span<const int> c_edges, const Outline& q,
                  std::span<const int> q_edges, Records& rec, std::span<char> touch) {
  rec.count = 0;
  rec.crossings = 0;
  std::fill(touch.begin(), touch.begin() + c.n, 0);
  for (int e : c_edges) {
    for (int f : q_edges) {
      EdgeHit h;
      if (!edge_hit(c.v[e], c.v[e + 1], q.v[f], q.v[f + 1], h)) continue;
      Record r;
      r.x = h.x;
      r.y = h.y;
      r.cv = h.at_a != 0;
      r.ce = h.at_a == 2 ? (e + 1) % c.n : e;
      r.t = r.cv ? 0 : h.t;
      r.qv = h.at_b != 0;
      r.qe = h.at_b == 2 ? (f + 1) % q.n : f;
      r.s = r.qv ? 0 : h.s;
      bool merged = false;
      for (int i = 0; i < rec.count && !merged; ++i) {
        if (mergeable(rec.r[i], r, c.n, q.n)) {
          merge_into(rec.r[i], r);
          merged = true;
        }
      }
      if (merged) continue;
      if (rec.count == kMaxRecords) return Meet::overflow;
      rec.r[rec.count++] = r;
    }
  }
  if (rec.count == 0) return Meet::none;

  // A meeting place at a vertex lies exactly there.
  for (int i = 0; i < rec.count; ++i) {
    Record& r = rec.r[i];
    if (r.cv) {
      r.x = c.v[r.ce].x;
      r.y = c.v[r.ce].y;
      touch[static_cast<std::size_t>(r.ce)] = 1;
    } else if (r.qv) {
      r.x = q.v[r.qe].x;
      r.y = q.v[r.qe].y;
    }
  }
  // Each stretch of C's outline between two meeting places lies inside Q
  // or outside it as a whole; C crosses Q's outline where the state
  // changes. So the crossings alternate along C whatever the tolerances.
  std::array<int, kMaxRecords> order{};
  std::array<bool, kMaxRecords> state{};
  const int m = rec.count;
  for (int i = 0; i < m; ++i) order[static_cast<std::size_t>(i)] = i;
  std::sort(order.begin(), order.begin() + m, [&](int i, int j) {
    return pos(rec.r[i].ce, rec.r[i].t) < pos(rec.r[j].ce, rec.r[j].t);
  });
  for (int i = 0; i < m; ++i) {
    const Record& r = rec.r[order[static_cast<std::size_t>(i)]];
    const Record& n = rec.r[order[static_cast<std::size_t>((i + 1) % m)]];
    const double lo = pos(r.ce, r.t);
    double hi = pos(n.ce, n.t);
    if (i == m - 1) hi += c.n;
    const int st = hi > lo ? stretch_state(c, q, lo, hi) : -1;
    state[static_cast<std::size_t>(i)] =
        st >= 0 ? st == 1
                : after_inside(edge_of(c, r.ce), edge_of(q, r.qv ? wrap(r.qe - 1, q.n) : r.qe), edge_of(q, r.qe));
  }
  for (int i = 0; i < m; ++i) {
    const bool in0 = state[static_cast<std::size_t>((i + m - 1) % m)];
    const bool in1 = state[static_cast<std::size_t>(i)];
    const int ri = order[static_cast<std::size_t>(i)];
    rec.r[ri].sense = in0 == in1 ? 0 : (in1 ? 1 : -1);
    if (rec.r[ri].sense != 0) {
      rec.along_c[rec.crossings] = ri;
      rec.along_q[rec.crossings] = ri;
      ++rec.crossings;
    }
  }
  const int k = rec.crossings;
  if (k == 0) return Meet::none;
  auto* along_c = rec.along_c.data();
  auto* along_q = rec.along_q.data();
  std::sort(along_c, along_c + k, [&](int i, int j) {
    return pos(rec.r[i].ce, rec.r[i].t) < pos(rec.r[j].ce, rec.r[j].t);
  });
  // Where C passes one point of Q twice, it leaves Q there before it
  // enters it again, so that the walk back along Q from the entry stops at
  // once.
  std::sort(along_q, along_q + k, [&](int i, int j) {
    const double pi = pos(rec.r[i].qe, rec.r[i].s), pj = pos(rec.r[j].qe, rec.r[j].s);
    return pi != pj ? pi < pj : rec.r[i].sense < rec.r[j].sense;
  });
  if (k % 2 != 0) return Meet::inconsistent;
  for (int i = 0; i < k; ++i) {
    if (rec.r[along_c[i]].sense == rec.r[along_c[(i + 1) % k]].sense) return Meet::inconsistent;
    if (rec.r[along_q[i]].sense == rec.r[along_q[(i + 1) % k]].sense) return Meet::inconsistent;
  }
  return Meet::crossing;
}

// ---------------------------------------------------------------------------
// Pieces

void PieceBuilder::add(double x, double y, std::int32_t code, float slope, float icpt) {
  Vertex v;
  v.x = static_cast<float>(x);
  v.y = static_cast<float>(y);
  v.z = static_cast<float>(plane_z(plane_, x, y));
  v.code = code;
  v.slope = slope;
  v.icpt = icpt;
  add(v);
}

void PieceBuilder::add(const Vertex& v) {
  if (buf_.size() < static_cast<std::size_t>(kMaxPieceVertices) + 1)
    buf_.resize(static_cast<std::size_t>(kMaxPieceVertices) + 1);
  if (n_ > 0) {
    Vertex& u = buf_[static_cast<std::size_t>(n_ - 1)];
    if (std::fabs(v.x - u.x) < kDropTol && std::fabs(v.y - u.y) < kDropTol) {
      // The edge from U now runs where V's would have run.
      u.code = v.code;
      u.slope = v.slope;
      u.icpt = v.icpt;
      return;
    }
    if ((v.x == u.x || v.y == u.y) && std::abs(u.code) % 2 == 0) {
      const std::int32_t sign = u.code < 0 ? -1 : 1;
      Vertex w = v;
      edge_code(u, w);
      u.code *= sign;
    }
  }
  if (n_ == kMaxPieceVertices) {
    overflow_ = true;
    return;
  }
  buf_[static_cast<std::size_t>(n_++)] = v;
}

bool PieceBuilder::finish(Outline& out) {
  if (overflow_) return false;
  Vertex* v = buf_.data();
  if (n_ >= 2 && std::fabs(v[n_ - 1].x - v[0].x) < kDropTol &&
      std::fabs(v[n_ - 1].y - v[0].y) < kDropTol)
    --n_;
  auto erase = [&](std::int32_t k) {
    std::copy(v + k + 1, v + n_, v + k);
    --n_;
  };
  auto len2 = [&](std::int32_t i, std::int32_t j) {
    const double dx = static_cast<double>(v[j].x) - v[i].x, dy = static_cast<double>(v[j].y) - v[i].y;
    return dx * dx + dy * dy;
  };
  auto take = [&](std::int32_t to, std::int32_t from) {
    v[to].code = v[from].code;
    v[to].slope = v[from].slope;
    v[to].icpt = v[from].icpt;
  };
  // Consecutive edges not to be drawn along one line (by direction, or
  // within 0.03) become one; a spike (out and straight back) goes. The
  // edge left keeps the data of the longer of the two.
  bool changed = true;
  while (changed && n_ >= 3) {
    changed = false;
    for (std::int32_t k = 0; k < n_ && n_ >= 3; ++k) {
      const std::int32_t p = (k + n_ - 1) % n_;
      const std::int32_t nx = (k + 1) % n_;
      if (v[p].code >= 0 || v[k].code >= 0) continue;
      if (near(v[nx], v[p].x, v[p].y, kDropTol)) {
        // Out and back to where it started: a spike of no area.
        take(p, nx);
        const std::int32_t hi = std::max(k, nx), lo = std::min(k, nx);
        erase(hi);
        erase(lo);
        changed = true;
        break;
      }
      const Dir dp = dir_of(v[p]), dk = dir_of(v[k]);
      if (!same_dir(dp, dk) && !same_dir(dp, reversed(dk))) {
        const double lx = static_cast<double>(v[nx].x) - v[p].x, ly = static_cast<double>(v[nx].y) - v[p].y;
        const double l = std::hypot(lx, ly);
        if (l > 0 && std::fabs(lx * (v[k].y - v[p].y) - ly * (v[k].x - v[p].x)) / l > kDropTol) continue;
      }
      if (len2(p, k) < len2(k, nx)) take(p, k);
      erase(k);
      changed = true;
      break;
    }
  }
  if (n_ < 3) return false;
  v[n_] = v[0];
  out.v = v;
  out.n = n_;
  out.plane = plane_;
  out.box = box_of(v, n_);
  return true;
}

Cut subtract(const Outline& c, const Outline& q, const Records& rec, PieceSink& sink) {
  const int k = rec.crossings;
  std::array<int, kMaxRecords> pos_c{}, pos_q{};
  std::array<bool, kMaxRecords> used{};
  for (int i = 0; i < k; ++i) {
    pos_c[static_cast<std::size_t>(rec.along_c[i])] = i;
    pos_q[static_cast<std::size_t>(rec.along_q[i])] = i;
  }
  PieceBuilder pb(state().piece_buf);
  for (int start = 0; start < k; ++start) {
    const int l0 = rec.along_c[start];
    if (rec.r[l0].sense != -1 || used[l0]) continue;
    pb.start(c.plane);
    int cur = l0;
    int steps = 0;
    do {
      const Record& rl = rec.r[cur];
      used[cur] = true;
      const Vertex& ce = c.v[rl.ce];
      pb.add(rl.x, rl.y, ce.code, ce.slope, ce.icpt);
      // Along C to where it enters Q.
      const int nxt = rec.along_c[(pos_c[cur] + 1) % k];
      const Record& re = rec.r[nxt];
      double lo = pos(rl.ce, rl.t), hi = pos(re.ce, re.t);
      if (hi < lo) hi += c.n;
      for (auto j = static_cast<int>(std::floor(lo)) + 1; j <= static_cast<int>(std::ceil(hi)) - 1; ++j)
        pb.add(c.v[wrap(j, c.n)]);
      used[nxt] = true;
      // Back along Q's outline to where C leaves Q again.
      const Vertex& qb = q.v[re.qv ? wrap(re.qe - 1, q.n) : re.qe];
      pb.add(re.x, re.y, taken_over(qb.code), qb.slope, qb.icpt);
      const int prv = rec.along_q[(pos_q[nxt] + k - 1) % k];
      const Record& rp = rec.r[prv];
      double top = pos(re.qe, re.s), bottom = pos(rp.qe, rp.s);
      if (bottom > top) bottom -= q.n;
      for (auto j = static_cast<int>(std::ceil(top)) - 1; j >= static_cast<int>(std::floor(bottom)) + 1; --j) {
        const Vertex& qv = q.v[wrap(j, q.n)];
        const Vertex& qe = q.v[wrap(j - 1, q.n)];
        pb.add(qv.x, qv.y, taken_over(qe.code), qe.slope, qe.icpt);
      }
      cur = prv;
      if (++steps > k) return Cut::inconsistent;
    } while (cur != l0);
    if (pb.overflow()) return Cut::overflow;
    Outline piece;
    if (pb.finish(piece) && !sink.take(piece)) return Cut::done;
  }
  return Cut::done;
}

Cut cut_hole(const Outline& c, const Outline& q, PieceSink& sink, bool& bridged) {
  bridged = false;
  int il = 0, ir = 0;
  for (int j = 1; j < q.n; ++j) {
    if (q.v[j].x < q.v[il].x) il = j;
    if (q.v[j].x > q.v[ir].x) ir = j;
  }
  // A vertex of Q on a vertex of C: the cut on the left runs through it.
  for (int j = 0; j < q.n; ++j) {
    if (j == ir) continue;
    bool common = false;
    for (int i = 0; i < c.n && !common; ++i) common = near(c.v[i], q.v[j].x, q.v[j].y, kDropTol);
    if (common) {
      il = j;
      break;
    }
  }
  // The nearest edge of C to the right of Q's rightmost vertex among rising
  // edges, and to the left of the leftmost among falling ones.
  auto bridge = [&](int from, bool right, int& edge, double& xb) {
    const double y = q.v[from].y, x0 = q.v[from].x;
    edge = -1;
    for (int i = 0; i < c.n; ++i) {
      const int code = std::abs(c.v[i].code);
      if (right ? (code < 2 || code > 4) : (code < 6)) continue;
      if (!in_range(y, c.v[i].y, c.v[i + 1].y, kOnTol)) continue;
      const double x = vertical(code) ? c.v[i].x : (y - c.v[i].icpt) / c.v[i].slope;
      if (right ? x < x0 - kDropTol : x > x0 + kDropTol) continue;
      if (edge < 0 || (right ? x < xb : x > xb)) {
        edge = i;
        xb = x;
      }
    }
    return edge >= 0;
  };
  int jr = -1, jl = -1;
  double xr = 0, xl = 0;
  if (!bridge(ir, true, jr, xr) || !bridge(il, false, jl, xl)) return Cut::done;
  bridged = true;
  const double yr = q.v[ir].y, yl = q.v[il].y;
  PieceBuilder pb(state().piece_buf);
  auto along_c = [&](int from, int to) {  // C's vertices after edge FROM up to TO
    for (int j = from + 1; wrap(j, c.n) != wrap(to + 1, c.n); ++j) pb.add(c.v[wrap(j, c.n)]);
  };
  auto back_q = [&](int from, int to) {  // Q's vertices before FROM down to after TO
    for (int j = from - 1; wrap(j, q.n) != to; --j) {
      const Vertex& e = q.v[wrap(j - 1, q.n)];
      pb.add(q.v[wrap(j, q.n)].x, q.v[wrap(j, q.n)].y, taken_over(e.code), e.slope, e.icpt);
    }
  };
  auto take_over_edge = [&](int j) { return q.v[wrap(j - 1, q.n)]; };

  // Above the hole: from the right bridge round C to the left one, across to
  // Q and back along Q's upper side.
  pb.start(c.plane);
  pb.add(xr, yr, c.v[jr].code, c.v[jr].slope, c.v[jr].icpt);
  along_c(jr, jl);
  pb.add(xl, yl, -1, 0, 0);
  {
    const Vertex e = take_over_edge(il);
    pb.add(q.v[il].x, q.v[il].y, taken_over(e.code), e.slope, e.icpt);
  }
  back_q(il, ir);
  pb.add(q.v[ir].x, q.v[ir].y, -1, 0, 0);
  if (pb.overflow()) return Cut::overflow;
  Outline piece;
  if (pb.finish(piece) && !sink.take(piece)) return Cut::done;

  // Below it.
  pb.start(c.plane);
  pb.add(xl, yl, c.v[jl].code, c.v[jl].slope, c.v[jl].icpt);
  along_c(jl, jr);
  pb.add(xr, yr, -5, 0, 0);
  {
    const Vertex e = take_over_edge(ir);
    pb.add(q.v[ir].x, q.v[ir].y, taken_over(e.code), e.slope, e.icpt);
  }
  back_q(ir, il);
  pb.add(q.v[il].x, q.v[il].y, -5, 0, 0);
  if (pb.overflow()) return Cut::overflow;
  if (pb.finish(piece)) sink.take(piece);
  return Cut::done;
}

}  // namespace blm::hidden
