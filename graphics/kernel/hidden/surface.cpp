// Visible pieces of one polygon: the polygon P is tested against each
// polygon Q that may hide it; where Q lies in front, Q is subtracted from
// the current piece C in the projection, which leaves zero, one or several
// pieces; every piece goes on being tested against the remaining
// candidates. Polygons that pierce each other are first cut along the
// other's plane, and only the part in front hides.
//
// Work slots: C is P itself, or a piece in W1 or W2; each cut builds its
// first piece in the slot that does not hold C, so C is never overwritten
// while it is read. Further pieces wait on the pending-piece stack with the
// candidate position after which their test goes on.
#include <algorithm>
#include <cmath>

#include "graphics/kernel/hidden/pass.h"

namespace blm::hidden {
namespace {

constexpr double kTol = 0.05;

// A candidate entry that later pieces of this call skip.
std::int32_t skipped(std::int32_t q) { return -(q + 1); }

bool meets_window(const Vertex& a, const Vertex& b, double x0, double x1, double y0, double y1) {
  auto inside = [&](const Vertex& v) { return v.x >= x0 && v.x <= x1 && v.y >= y0 && v.y <= y1; };
  if (inside(a) || inside(b)) return true;
  if ((a.x < x0 && b.x < x0) || (a.x > x1 && b.x > x1) || (a.y < y0 && b.y < y0) ||
      (a.y > y1 && b.y > y1))
    return false;
  // The edge's line passes through the window when the corners do not all
  // lie on one side of it.
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  auto side = [&](double x, double y) { return dx * (y - a.y) - dy * (x - a.x); };
  const double s1 = side(x0, y0), s2 = side(x1, y0), s3 = side(x0, y1), s4 = side(x1, y1);
  return !((s1 > 0 && s2 > 0 && s3 > 0 && s4 > 0) || (s1 < 0 && s2 < 0 && s3 < 0 && s4 < 0));
}

void window_edges(const Outline& o, double x0, double x1, double y0, double y1, std::vector<int>& out) {
  for (int k = 0; k < o.n; ++k)
    if (meets_window(o.v[k], o.v[k + 1], x0, x1, y0, y1)) out.push_back(k);
}

void all_edges(const Outline& o, std::vector<int>& out) {
  for (int k = 0; k < o.n; ++k) out.push_back(k);
}

// --------------------------------------------------------------------------
// Splitting Q by C's plane: the parts of Q in front of it, one at a time.

struct Crossing {
  int edge = 0;
  int sense = 0;  // +1 into the front side, -1 out of it
  double x = 0, y = 0, z = 0;
  bool used = false;
};

enum class SplitKind { front, behind, pieces };

class Split {
 public:
  // Finds where Q's outline crosses PL; front or behind when it does not
  // (or the crossings make no sense, error 95).
  SplitKind start(const Outline& q, const Plane& pl, bool cut_flag);
  // The next piece in front of the plane into W3; false when none is left.
  bool next(Outline& piece);

 private:
  Outline q_;
  std::array<Crossing, kMaxRecords> x_{};
  std::array<int, kMaxRecords> sorted_{}, pos_{};
  int count_ = 0;
  Vertex cut_;  // edge data of the cut edges
};

SplitKind Split::start(const Outline& q, const Plane& pl, bool cut_flag) {
  q_ = q;
  count_ = 0;
  auto value = [&](const Vertex& v) {
    return static_cast<double>(pl.a) * v.x + static_cast<double>(pl.b) * v.y +
           static_cast<double>(pl.c) * v.z + pl.d;
  };
  double w1 = value(q.v[0]);
  const bool first_front = w1 > 0;
  for (int k = 0; k < q.n && count_ < kMaxRecords; ++k) {
    const double w2 = value(q.v[k + 1]);
    if ((w1 > 0) != (w2 > 0)) {
      const double t = w1 / (w1 - w2);
      const Vertex& a = q.v[k];
      const Vertex& b = q.v[k + 1];
      Crossing& c = x_[static_cast<std::size_t>(count_++)];
      c.edge = k;
      c.sense = w2 > 0 ? 1 : -1;
      c.x = a.x + t * (static_cast<double>(b.x) - a.x);
      c.y = a.y + t * (static_cast<double>(b.y) - a.y);
      c.z = a.z + t * (static_cast<double>(b.z) - a.z);
      c.used = false;
    }
    w1 = w2;
  }
  if (count_ == 0) return first_front ? SplitKind::front : SplitKind::behind;
  if (count_ % 2 != 0) {
    report(95, 2, count_);
    return SplitKind::behind;
  }
  // Along the line where the planes meet.
  double xlo = x_[0].x, xhi = xlo, ylo = x_[0].y, yhi = ylo;
  for (int i = 0; i < count_; ++i) {
    sorted_[static_cast<std::size_t>(i)] = i;
    xlo = std::min(xlo, x_[static_cast<std::size_t>(i)].x);
    xhi = std::max(xhi, x_[static_cast<std::size_t>(i)].x);
    ylo = std::min(ylo, x_[static_cast<std::size_t>(i)].y);
    yhi = std::max(yhi, x_[static_cast<std::size_t>(i)].y);
  }
  const bool by_x = xhi - xlo > yhi - ylo;
  std::sort(sorted_.begin(), sorted_.begin() + count_, [&](int i, int j) {
    const Crossing& a = x_[static_cast<std::size_t>(i)];
    const Crossing& b = x_[static_cast<std::size_t>(j)];
    return by_x ? a.x < b.x : a.y < b.y;
  });
  if (x_[static_cast<std::size_t>(sorted_[0])].sense < 0) std::reverse(sorted_.begin(), sorted_.begin() + count_);
  for (int i = 0; i < count_; ++i) {
    if (x_[static_cast<std::size_t>(sorted_[static_cast<std::size_t>(i)])].sense != (i % 2 == 0 ? 1 : -1)) {
      report(95, 2, 0);
      return first_front ? SplitKind::front : SplitKind::behind;
    }
    pos_[static_cast<std::size_t>(sorted_[static_cast<std::size_t>(i)])] = i;
  }
  // The cut edges run from the last sorted crossing towards the first.
  const Crossing& last = x_[static_cast<std::size_t>(sorted_[static_cast<std::size_t>(count_ - 1)])];
  const Crossing& first = x_[static_cast<std::size_t>(sorted_[0])];
  Vertex a, b;
  a.x = static_cast<float>(last.x);
  a.y = static_cast<float>(last.y);
  b.x = static_cast<float>(first.x);
  b.y = static_cast<float>(first.y);
  edge_code(a, b);
  cut_ = a;
  if (cut_flag) cut_.code = -cut_.code;
  return SplitKind::pieces;
}

bool Split::next(Outline& piece) {
  HiddenState& s = state();
  for (int i = 0; i < count_; i += 2) {
    const int start = sorted_[static_cast<std::size_t>(i)];
    if (x_[static_cast<std::size_t>(start)].used) continue;
    PieceBuilder pb(s.piece_buf);
    pb.start(q_.plane);
    int cur = start;
    int steps = 0;
    do {
      Crossing& in = x_[static_cast<std::size_t>(cur)];
      in.used = true;
      // Along Q's outline to where it leaves the front side: the next
      // crossing along the outline.
      const int out = (cur + 1) % count_;
      Crossing& leave = x_[static_cast<std::size_t>(out)];
      const Vertex& e = q_.v[in.edge];
      Vertex v;
      v.x = static_cast<float>(in.x);
      v.y = static_cast<float>(in.y);
      v.z = static_cast<float>(in.z);
      v.code = e.code;
      v.slope = e.slope;
      v.icpt = e.icpt;
      pb.add(v);
      const int nv = (leave.edge - in.edge + q_.n) % q_.n;
      for (int j = 1; j <= nv; ++j) pb.add(q_.v[(in.edge + j) % q_.n]);
      leave.used = true;
      v.x = static_cast<float>(leave.x);
      v.y = static_cast<float>(leave.y);
      v.z = static_cast<float>(leave.z);
      v.code = cut_.code;
      v.slope = cut_.slope;
      v.icpt = cut_.icpt;
      pb.add(v);
      // Along the cut to the entering crossing paired with this one.
      cur = sorted_[static_cast<std::size_t>(pos_[static_cast<std::size_t>(out)] - 1)];
      if (++steps > count_) break;
    } while (cur != start);
    if (pb.overflow()) continue;
    Outline p;
    if (!pb.finish(p)) continue;
    std::copy(p.v, p.v + p.n + 1, s.w3.begin());
    piece = Outline{s.w3.data(), p.n, p.plane, p.box};
    return true;
  }
  return false;
}

// --------------------------------------------------------------------------
// One call of HIDSRF.

enum class Hiding { not_hidden, pieces, hidden, abandon };
enum class Step { next, hidden, abandon };

class Surface : public PieceSink {
 public:
  explicit Surface(std::int32_t p) : s_(state()), p_(p) {}
  void run();

  bool take(const Outline& piece) override;
  bool plausible(const Outline& q) const;
  bool commit();
  Hiding astray(const Outline& q);

 private:
  Step test_candidate(std::size_t i, int skip);
  // SPLIT: Q is front piece number PIECE of candidate I.
  Step test_pair(const Outline& q, std::int32_t qi, bool split, std::size_t i, int piece);
  Hiding hiding(const Outline& q, int r, std::size_t i, bool split, int piece);
  Step after_hiding(Hiding h, bool plane, bool m, std::int32_t qi);
  bool later(std::int32_t q) const;
  void output(const Outline& o);

  HiddenState& s_;
  std::int32_t p_;
  Outline c_;
  int slot_ = 0;  // 0: C is P; 1: W1; 2: W2
  bool cut_ = false;
  bool made_ = false;
  // Where the pieces of a cut go on.
  std::int32_t resume_ = 0;
  std::int32_t resume_skip_ = 0;
};

bool Surface::later(std::int32_t q) const {
  const auto dp = s_.orders.depth_pos[static_cast<std::size_t>(p_)];
  const auto dq = s_.orders.depth_pos[static_cast<std::size_t>(q)];
  return s_.order == 1 ? dq > dp : dq < dp;
}

void Surface::output(const Outline& o) {
  HIDOPG(o, p_);
  made_ = true;
}

bool Surface::take(const Outline& piece) {
  const auto at = static_cast<std::int32_t>(s_.staged_v.size());
  s_.staged_v.insert(s_.staged_v.end(), piece.v, piece.v + piece.n + 1);
  s_.staged.push_back(PendingPiece{at, piece.n, piece.box, resume_, resume_skip_});
  return true;
}

// The pieces of one cut must lie within C and leave no more than C and no
// less than C without Q; anything else is a cut gone astray at the limits
// of the tolerances.
bool Surface::plausible(const Outline& q) const {
  const double tol = 0.05 * (perimeter(c_) + perimeter(q));
  const double ac = signed_area(c_), aq = signed_area(q);
  double sum = 0;
  for (const PendingPiece& pp : s_.staged) {
    const Outline o{const_cast<Vertex*>(&s_.staged_v[static_cast<std::size_t>(pp.first)]), pp.n, c_.plane, pp.box};
    const double a = signed_area(o);
    if (a <= 0) return false;
    if (pp.box.xmin < c_.box.xmin - 0.1 || pp.box.xmax > c_.box.xmax + 0.1 || pp.box.ymin < c_.box.ymin - 0.1 ||
        pp.box.ymax > c_.box.ymax + 0.1)
      return false;
    sum += a;
  }
  return sum <= ac + tol && sum >= ac - aq - tol;
}

// The first staged piece becomes C, in the work slot that does not hold
// C; the others wait on the pending stack. False when the stack is full.
bool Surface::commit() {
  for (std::size_t k = 0; k < s_.staged.size(); ++k) {
    const PendingPiece& pp = s_.staged[k];
    const Vertex* v = &s_.staged_v[static_cast<std::size_t>(pp.first)];
    if (k == 0) {
      std::vector<Vertex>& to = slot_ == 1 ? s_.w2 : s_.w1;
      std::copy(v, v + pp.n + 1, to.begin());
      c_ = Outline{to.data(), pp.n, c_.plane, pp.box};
      slot_ = slot_ == 1 ? 2 : 1;
      continue;
    }
    const auto nv = static_cast<std::int32_t>(s_.pending_v.size());
    if (static_cast<std::int32_t>(s_.pending.size()) >= kMaxPending || nv + pp.n + 1 > kMaxPendingVertices)
      return false;
    s_.pending_v.insert(s_.pending_v.end(), v, v + pp.n + 1);
    s_.pending.push_back(PendingPiece{nv, pp.n, pp.box, pp.position, pp.skip});
  }
  return true;
}

Hiding Surface::hiding(const Outline& q, int r, std::size_t i, bool split, int piece) {
  std::vector<int>& ce = s_.c_edges;
  std::vector<int>& qe = s_.q_edges;
  Records rec;
  Meet meet = Meet::none;
  std::fill(s_.touch.begin(), s_.touch.begin() + c_.n, 0);
  if (!ce.empty() && !qe.empty()) meet = outline_meet(c_, ce, q, qe, rec, s_.touch);
  if (meet == Meet::overflow) {
    report(94, 2, kMaxRecords + 1);
    return Hiding::abandon;
  }
  if (meet == Meet::inconsistent) return astray(q);
  s_.staged.clear();
  s_.staged_v.clear();
  // Pieces left beside a front piece of a split Q go on with the front
  // pieces after it, so that those still hide them.
  resume_ = static_cast<std::int32_t>(split ? i : i + 1);
  resume_skip_ = split ? piece + 1 : 0;
  if (meet == Meet::none) {
    if (r == 1 || r == -1) {
      for (int k = 0; k < c_.n; ++k) {
        if (s_.touch[static_cast<std::size_t>(k)]) continue;
        const Where w = point_in(c_.v[k].x, c_.v[k].y, q);
        if (w == Where::inside) return Hiding::hidden;
        if (w == Where::outside) return Hiding::not_hidden;
      }
      double x = 0, y = 0;
      if (interior_point(c_, x, y) && point_in(x, y, q) == Where::outside) return Hiding::not_hidden;
      return Hiding::hidden;
    }
    if (r != 2) return Hiding::not_hidden;
    bool hole = false, decided = false;
    for (int k = 0; k < q.n && !decided; ++k) {
      const Where w = point_in(q.v[k].x, q.v[k].y, c_);
      if (w == Where::outside) return Hiding::not_hidden;
      if (w == Where::inside) hole = decided = true;
    }
    if (!decided) {
      double x = 0, y = 0;
      hole = interior_point(q, x, y) && point_in(x, y, c_) == Where::inside;
    }
    if (!hole) return Hiding::not_hidden;
    bool bridged = false;
    const Cut cut = cut_hole(c_, q, *this, bridged);
    if (cut == Cut::overflow) {
      report(94, 2, kMaxPieceVertices);
      return Hiding::abandon;
    }
    if (!bridged) return plausible(q) ? Hiding::hidden : astray(q);
    cut_ = true;
  } else {
    const Cut cut = subtract(c_, q, rec, *this);
    if (cut == Cut::overflow) {
      report(94, 2, kMaxPieceVertices);
      return Hiding::abandon;
    }
    if (cut == Cut::inconsistent) return astray(q);
    if (s_.staged.size() > 1) cut_ = true;
  }
  if (!plausible(q)) return astray(q);
  if (s_.staged.empty()) return Hiding::hidden;
  if (!commit()) {
    report(94, 2, kMaxPending);
    return Hiding::abandon;
  }
  return Hiding::pieces;
}

// A cut that went astray at the limits of the tolerances: a piece too thin
// or too small to see (under half a square grid unit, as faces seen
// edge-on are at collection) goes; otherwise the hider is left out for
// this piece, and said so unless it is itself hardly wider than a grid
// unit (a face seen almost edge-on), when leaving it out shows nothing.
Hiding Surface::astray(const Outline& q) {
  if (sliver(c_) || signed_area(c_) < 0.5) return Hiding::hidden;
  if (2 * signed_area(q) >= perimeter(q)) report(95, 2, 0);
  return Hiding::not_hidden;
}

Step Surface::after_hiding(Hiding h, bool plane, bool m, std::int32_t qi) {
  switch (h) {
    case Hiding::abandon:
      return Step::abandon;
    case Hiding::hidden:
      return Step::hidden;
    case Hiding::not_hidden:
      if (m) remember(qi, p_);
      return Step::next;
    case Hiding::pieces:
      if (m && plane) remember(qi, p_);
      return Step::next;
  }
  return Step::next;
}

Step Surface::test_pair(const Outline& q, std::int32_t qi, bool split, std::size_t i, int piece) {
  const int r = box_relation(c_, q, s_.c_edges, s_.q_edges);
  const bool m = !split && !cut_ && later(qi);
  const std::size_t nce = s_.c_edges.size(), nqe = s_.q_edges.size();
  if (r == 0 || (r == 3 && (nce == 0 || nqe == 0)) || nce + nqe < 3) {
    if (m) remember(qi, p_);
    return Step::next;
  }
  // Q lies entirely nearer: no need to ask the planes. Faces at one depth
  // are asked, so that of two coplanar ones the later collected wins.
  if (split || q.box.zmin > c_.box.zmax + kTol)
    return after_hiding(hiding(q, r, i, split, piece), false, m, qi);

  const Side side = side_of(q, c_.plane);
  const bool p_first = p_ < qi;
  switch (side) {
    case Side::front:
      return after_hiding(hiding(q, r, i, false, 0), true, m, qi);
    case Side::behind:
      if (m && side_of(c_, q.plane) == Side::behind) remember(qi, p_);
      return Step::next;
    case Side::coplanar:
      if (!p_first) {
        s_.candidates[i] = skipped(qi);
        return Step::next;
      }
      // The polygon collected later wins.
      if (!m && s_.orders.depth_pos[static_cast<std::size_t>(p_)] <
                    s_.orders.depth_pos[static_cast<std::size_t>(qi)])
        remember(qi, p_);
      return after_hiding(hiding(q, r, i, false, 0), true, m, qi);
    case Side::straddling:
      break;
  }
  const Side back = side_of(c_, q.plane);
  if (back == Side::front) return Step::next;
  if (back == Side::behind) return after_hiding(hiding(q, r, i, false, 0), true, m, qi);
  if (back == Side::coplanar)
    return p_first ? after_hiding(hiding(q, r, i, false, 0), true, m, qi) : Step::next;

  // They pierce each other: only the parts of Q in front of C's plane hide.
  Split split_q;
  const SplitKind kind = split_q.start(q, c_.plane, s_.cut_flag == 1);
  if (kind == SplitKind::behind) return Step::next;
  if (kind == SplitKind::front) return after_hiding(hiding(q, r, i, false, 0), true, m, qi);
  Outline front;
  for (int j = 0; split_q.next(front); ++j) {
    if (j < piece) continue;  // applied before this piece was set aside
    const Step st = test_pair(front, qi, true, i, j);
    if (st == Step::hidden || st == Step::abandon) return st;
  }
  return Step::next;
}

Step Surface::test_candidate(std::size_t i, int skip) {
  const std::int32_t qi = s_.candidates[i];
  if (qi < 0) return Step::next;
  return test_pair(outline_of(qi), qi, false, i, skip);
}

void Surface::run() {
  s_.pending.clear();
  s_.pending_v.clear();
  find_candidates(p_);
  c_ = outline_of(p_);
  slot_ = 0;
  std::size_t from = 0;
  int skip = 0;
  for (;;) {
    Step st = Step::next;
    for (std::size_t i = from; i < s_.candidates.size(); ++i) {
      st = test_candidate(i, i == from ? skip : 0);
      if (st == Step::hidden || st == Step::abandon) break;
    }
    if (st == Step::abandon) {
      // Too complex to resolve: drawn unhidden.
      s_.pending.clear();
      s_.pending_v.clear();
      output(outline_of(p_));
      return;
    }
    if (st != Step::hidden) {
      if (slot_ == 0) {
        output(c_);
      } else if (!sliver(c_)) {
        output(c_);
      }
    }
    // The next pending piece, if any, goes on where it was left.
    bool popped = false;
    while (!s_.pending.empty()) {
      const PendingPiece pp = s_.pending.back();
      s_.pending.pop_back();
      const auto at = static_cast<std::size_t>(pp.first);
      if (pp.n < 3) {
        s_.pending_v.resize(at);
        continue;
      }
      std::copy(s_.pending_v.begin() + static_cast<std::ptrdiff_t>(at),
                s_.pending_v.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(pp.n) + 1),
                s_.w1.begin());
      s_.pending_v.resize(at);
      c_ = Outline{s_.w1.data(), pp.n, s_.polygons[static_cast<std::size_t>(p_)].plane, pp.box};
      slot_ = 1;
      from = static_cast<std::size_t>(pp.position);
      skip = pp.skip;
      popped = true;
      break;
    }
    if (!popped) break;
  }
  if (!made_) s_.orders.state[static_cast<std::size_t>(p_)] = -1;
}

}  // namespace

int box_relation(const Outline& c, const Outline& q, std::vector<int>& ce, std::vector<int>& qe) {
  ce.clear();
  qe.clear();
  const double x0 = std::max(c.box.xmin, q.box.xmin), x1 = std::min(c.box.xmax, q.box.xmax);
  const double y0 = std::max(c.box.ymin, q.box.ymin), y1 = std::min(c.box.ymax, q.box.ymax);
  if (x0 > x1 || y0 > y1) return 0;
  if ((x0 == x1 || y0 == y1) && c.n != 1) return 0;
  const bool c_out = q.box.xmin > c.box.xmin + kTol || q.box.xmax < c.box.xmax - kTol ||
                     q.box.ymin > c.box.ymin + kTol || q.box.ymax < c.box.ymax - kTol;
  const bool q_out = c.box.xmin > q.box.xmin + kTol || c.box.xmax < q.box.xmax - kTol ||
                     c.box.ymin > q.box.ymin + kTol || c.box.ymax < q.box.ymax - kTol;
  const double wx0 = x0 - 0.1, wx1 = x1 + 0.1, wy0 = y0 - 0.1, wy1 = y1 + 0.1;
  if (c_out) {
    window_edges(c, wx0, wx1, wy0, wy1, ce);
  } else {
    all_edges(c, ce);
  }
  if (q_out) {
    window_edges(q, wx0, wx1, wy0, wy1, qe);
  } else {
    all_edges(q, qe);
  }
  if (c_out) return q_out ? 3 : 2;
  return q_out ? 1 : -1;
}

Side side_of(const Outline& a, const Plane& pl) {
  bool front = false, behind = false;
  for (int k = 0; k < a.n; ++k) {
    const double dz = a.v[k].z - plane_z(pl, a.v[k].x, a.v[k].y);
    if (dz > kTol) front = true;
    if (dz < -kTol) behind = true;
    if (front && behind) return Side::straddling;
  }
  if (front) return Side::front;
  if (behind) return Side::behind;
  return Side::coplanar;
}

bool sliver(const Outline& o) {
  int lo = 0, hi = 0;
  for (int k = 1; k < o.n; ++k) {
    if (o.v[k].x < o.v[lo].x) lo = k;
    if (o.v[k].x > o.v[hi].x) hi = k;
  }
  const double dx = static_cast<double>(o.v[hi].x) - o.v[lo].x;
  const double dy = static_cast<double>(o.v[hi].y) - o.v[lo].y;
  if (dx <= 0.03) return true;
  const double len = std::sqrt(dx * dx + dy * dy);
  for (int k = 0; k < o.n; ++k) {
    const double d = std::fabs(dx * (o.v[k].y - o.v[lo].y) - dy * (o.v[k].x - o.v[lo].x)) / len;
    if (d > 0.03) return false;
  }
  return true;
}

void HIDSRF(std::int32_t p) { Surface(p).run(); }

}  // namespace blm::hidden
