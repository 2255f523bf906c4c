// Hit testing of stored segments.
//
// One segment is read instruction by instruction. A primitive can be hit
// only while the stream is testable: inside at least one pick name whose
// level is still a candidate, with detectability on, and not while a
// resumed test is passing over what it already reported. Geometry is exact
// integer arithmetic on stored units where the outcome depends on it (which
// side of a line, which edge a point is left of); angles of arcs use
// doubles.
#include "graphics/kernel/segments/hittest.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/replay.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/state.h"

namespace blm::hit {

namespace {

// Decides which stored segment, and which nested pick names in it, a pick rectangle or pick
// polygon hits. The pick geometry, the mode and the resume point live in the kernel state's hit
// object, so they outlast a single call. hit_polygon loads the polygon beforehand; hit_start
// places the pick and begins a walk over the segments; each segment visited is decoded by
// HitTest::segment, which hands its primitives to the line, text, arc, row and fill tests. A hit
// stops the walk with its answer in operand words 1 to 10, and hit_next carries on from that
// point.
constexpr double kUnit = 8192.0;

// Gives the sign of the cross product: 1 when c lies left of a to b, -1 right, 0 on the line. For
// a (0,0), b (10,0), c (5,3) it is 10*3 - 0*5 = 30, so 1. The 128-bit product keeps the sign exact
// where 64 bits could overflow.
std::int64_t orient(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx,
                    std::int64_t cy) {
  const __int128 v = static_cast<__int128>(bx - ax) * (cy - ay) - static_cast<__int128>(by - ay) * (cx - ax);
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Compares only with the bounding box of a-b, so it is right only for a point already known to be
// collinear; segments_meet calls it after orient gave 0.
bool on_segment(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t px,
                std::int64_t py) {
  return std::min(ax, bx) <= px && px <= std::max(ax, bx) && std::min(ay, by) <= py && py <= std::max(ay, by);
}

// Whether segments a-b and c-d meet (touching counts).
bool segments_meet(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx,
                   std::int64_t cy, std::int64_t dx, std::int64_t dy) {
  const std::int64_t o1 = orient(ax, ay, bx, by, cx, cy), o2 = orient(ax, ay, bx, by, dx, dy);
  const std::int64_t o3 = orient(cx, cy, dx, dy, ax, ay), o4 = orient(cx, cy, dx, dy, bx, by);
  // An end lying on the other line gives 0, which differs from 1 and -1, so touching passes here.
  // Four collinear points give 0 throughout and are settled by the overlap checks below.
  if (o1 != o2 && o3 != o4) return true;
  if (o1 == 0 && on_segment(ax, ay, bx, by, cx, cy)) return true;
  if (o2 == 0 && on_segment(ax, ay, bx, by, dx, dy)) return true;
  if (o3 == 0 && on_segment(cx, cy, dx, dy, ax, ay)) return true;
  if (o4 == 0 && on_segment(cx, cy, dx, dy, bx, by)) return true;
  return false;
}

// Whether segment a-b meets the closed rectangle [x0, x1] x [y0, y1].
bool segment_meets_box(double ax, double ay, double bx, double by, double x0, double x1, double y0,
                       double y1) {
  // Clips the segment's parameter range [t0, t1] against the four sides in turn; the segment
  // misses once the range is empty. From (0,5) to (10,5) against x 4..6, y 0..10: the left side
  // raises t0 to 0.4, the right side lowers t1 to 0.6, and something remains.
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  for (int k = 0; k < 4; ++k) {
    // The segment runs parallel to this side, so there is nothing to divide by: it is either
    // outside the side for its whole length or not limited by it.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
    } else {
      const double t = q[k] / p[k];
      if (p[k] < 0)
        t0 = std::max(t0, t);
      else
        t1 = std::min(t1, t);
      if (t0 > t1) return false;
    }
  }
  return true;
}

// Angle of (x, y) in [0, 2 pi).
double angle_of(double x, double y) {
  double a = std::atan2(y, x);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

// Whether angle A lies on the arc running counter-clockwise from FROM to TO
// (FULL: the whole circle).
bool on_arc(double a, double from, double to, bool full) {
  if (full) return true;
  // Adding two full turns keeps the argument of fmod positive. From 3 pi/2 to pi/2 the span is pi,
  // and angle 0 lies pi/2 along it, so it is on the arc. The small tolerance on return keeps the
  // end point itself on the arc despite rounding.
  const double span = std::fmod(to - from + 4 * std::numbers::pi, 2 * std::numbers::pi);
  const double at = std::fmod(a - from + 4 * std::numbers::pi, 2 * std::numbers::pi);
  return at <= span + 1e-12;
}

}  // namespace

// Packs two 16-bit values to a word, the first in the low half: {5, -1, 7} becomes 0xFFFF0005 and
// 0x00000007. An odd count leaves a zero half at the end, which the instruction loop of segment
// skips as padding.
std::vector<std::int32_t> pack_values(std::span<const std::int32_t> values) {
  std::vector<std::int32_t> words((values.size() + 1) / 2, 0);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const auto v = static_cast<std::uint32_t>(values[k]) & 0xFFFFu;
    auto& w = reinterpret_cast<std::uint32_t&>(words[k / 2]);
    w |= (k % 2 == 0) ? v : (v << 16);
  }
  return words;
}

// Collects a polygon that may arrive in several portions: FIRST equal to 1 starts it, a negative
// COUNT says more follows, a positive one completes it. Seventy points can come as -58 and then
// 12. Points beyond 10000 are dropped.
void HitTest::polygon_portion(std::int32_t first, std::int32_t count, const float* xy) {
  if (first == 1) {
    pending_x_.clear();
    pending_y_.clear();
    bx0_ = by0_ = 10000;
    bx1_ = by1_ = -10000;
  }
  const std::int32_t n = std::abs(count);
  for (std::int32_t k = 0; k < n && pending_x_.size() < 10000; ++k) {
    const std::int64_t x = static_cast<std::int64_t>(static_cast<double>(xy[2 * k]) * kUnit);
    const std::int64_t y = static_cast<std::int64_t>(static_cast<double>(xy[2 * k + 1]) * kUnit);
    pending_x_.push_back(x);
    pending_y_.push_back(y);
    bx0_ = std::min(bx0_, x);
    bx1_ = std::max(bx1_, x);
    by0_ = std::min(by0_, y);
    by1_ = std::max(by1_, y);
  }
  if (count > 0 && !pending_x_.empty()) {
    px_ = pending_x_;
    py_ = pending_y_;
    // Repeating the first point closes the ring, so the edge loops can simply join entry k to k +
    // 1. Three corners therefore give four entries, the least that start accepts as a polygon.
    px_.push_back(px_.front());
    py_.push_back(py_.front());
    refx_ = refy_ = 0;
  }
}

// W carries the mode as well as the width: from -10 up it is a rectangle, from -20 to below -10
// touch, from -30 to below -20 enclose, and below that group. For x 0.5 and w 0.01 the centre is
// 4096 and the half width 40, so the box runs from 4056 to 4136.
void HitTest::start(float x, float y, float w, float h) {
  cx_ = static_cast<std::int32_t>(static_cast<double>(x) * kUnit);
  cy_ = static_cast<std::int32_t>(static_cast<double>(y) * kUnit);
  resume_ = false;
  resolution_ = 0;
  if (w >= -10 || px_.size() < 4) {
    mode_ = Mode::rectangle;
    hw_ = static_cast<std::int32_t>(static_cast<double>(w) * kUnit * 0.5);
    hh_ = static_cast<std::int32_t>(static_cast<double>(h) * kUnit * 0.5);
    return;
  }
  mode_ = w < -30 ? Mode::group : (w < -20 ? Mode::enclose : Mode::touch);
  // The polygon follows the pick: its reference point moves to the pick.
  const std::int64_t dx = cx_ - refx_, dy = cy_ - refy_;
  // The shift is taken from the last reference point, not from the origin, so repeated picks do
  // not add up: after a pick at x 4096, one at 5000 moves the polygon by 904. The box limits and
  // the reference must move along with the vertices.
  for (auto& v : px_) v += dx;
  for (auto& v : py_) v += dy;
  bx0_ += dx, bx1_ += dx, by0_ += dy, by1_ += dy;
  refx_ = cx_, refy_ = cy_;
  // From here the centre and half sizes describe the polygon's box instead of the pick point, so
  // the same box tests serve as a first rejection in every mode.
  hw_ = static_cast<std::int32_t>((bx1_ - bx0_) / 2);
  hh_ = static_cast<std::int32_t>((by1_ - by0_) / 2);
  cx_ = static_cast<std::int32_t>((bx0_ + bx1_) / 2);
  cy_ = static_cast<std::int32_t>((by0_ + by1_) / 2);
}

// Codes the position against the box: 1 left, 8 right, 2 below, 4 above, added together, so left
// and above is 5. The box's border counts as inside, giving 0. Two points whose codes share a bit
// lie beyond the same side.
std::int32_t HitTest::outcode(P p) const {
  std::int32_t c = 0;
  if (p.x < std::int64_t{cx_} - hw_) c = 1;
  else if (p.x > std::int64_t{cx_} + hw_) c = 8;
  if (p.y < std::int64_t{cy_} - hh_) c += 2;
  else if (p.y > std::int64_t{cy_} + hh_) c += 4;
  return c;
}

// Even-odd rule, counting the edges that pass at or left of the point. In a square 0..10 the point
// (4,5) has only the edge x = 0 to its left, so it is inside.
bool HitTest::in_polygon(P p) const {
  bool inside = false;
  for (std::size_t k = 0; k + 1 < px_.size(); ++k) {
    const std::int64_t x1 = px_[k], y1 = py_[k], x2 = px_[k + 1], y2 = py_[k + 1];
    // The half-open comparison counts a vertex shared by two edges passing through the row once,
    // not twice. It also excludes horizontal edges, which would make the division below divide by
    // zero.
    if ((y1 >= p.y && p.y > y2) || (y1 < p.y && p.y <= y2)) {
      const std::int64_t xi = x1 + static_cast<std::int64_t>(static_cast<__int128>(p.y - y1) * (x2 - x1) / (y2 - y1));
      if (xi <= p.x) inside = !inside;
    }
  }
  return inside;
}

bool HitTest::crosses_polygon(P a, P b) const {
  const std::int64_t sx0 = std::min(a.x, b.x), sx1 = std::max(a.x, b.x);
  const std::int64_t sy0 = std::min(a.y, b.y), sy1 = std::max(a.y, b.y);
  for (std::size_t k = 0; k + 1 < px_.size(); ++k) {
    const std::int64_t x1 = px_[k], y1 = py_[k], x2 = px_[k + 1], y2 = py_[k + 1];
    // Cheap rejection by bounding boxes before the exact test. The comparisons are strict, so
    // edges that merely touch still reach segments_meet.
    if (std::max(x1, x2) < sx0 || std::min(x1, x2) > sx1 || std::max(y1, y2) < sy0 || std::min(y1, y2) > sy1)
      continue;
    if (segments_meet(a.x, a.y, b.x, b.y, x1, y1, x2, y2)) return true;
  }
  return false;
}

// Must be called after every change of depth, detectability or the resuming state, since the
// primitive tests look only at the stored flag. Names nested deeper than 9 share entry 9.
void HitTest::update_testable() {
  const std::int32_t lvl = std::min(depth_, 9);
  testable_ = depth_ >= 1 && level_[static_cast<std::size_t>(lvl)].candidate && detect_ == 1 && !resuming_;
}

// In group mode nothing is reported yet: the open names are only marked as holding something
// inside, and the hit comes when the name is closed. In the other modes the primitive is itself
// the hit.
bool HitTest::inside_result() {
  if (mode_ != Mode::group) return true;
  for (std::int32_t l = 1; l <= std::min(depth_, 9); ++l) level_[static_cast<std::size_t>(l)].inside = true;
  return false;
}

// In group mode one primitive that is not inside rules out every name open around it, so testing
// stops for them. In the other modes this does nothing, which is why the tests can call it freely.
void HitTest::outside_result() {
  if (mode_ != Mode::group) return;
  for (std::int32_t l = 1; l <= std::min(depth_, 9); ++l) level_[static_cast<std::size_t>(l)].candidate = false;
  testable_ = false;
}

bool HitTest::point_test(P p) {
  if (!in_box(p)) {
    outside_result();
    return false;
  }
  if (mode_ == Mode::rectangle) return true;
  if (in_polygon(p)) return inside_result();
  outside_result();
  return false;
}

bool HitTest::line_test(P a, P b) {
  // Most lines lie wholly to one side of the box: their end codes share a bit.
  const std::int32_t o1 = outcode(a), o2 = outcode(b);
  // Not allowed in enclose and group mode: there a line beside the box is a primitive outside the
  // polygon and must still reach outside_result.
  if ((o1 & o2) != 0 && (mode_ == Mode::rectangle || mode_ == Mode::touch)) return false;
  if (mode_ == Mode::rectangle && (o1 == 0 || o2 == 0)) return true;
  const double x0 = static_cast<double>(cx_) - hw_, x1 = static_cast<double>(cx_) + hw_;
  const double y0 = static_cast<double>(cy_) - hh_, y1 = static_cast<double>(cy_) + hh_;
  const bool meets = segment_meets_box(static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
                                       static_cast<double>(b.y), x0, x1, y0, y1);
  if (mode_ == Mode::rectangle) return meets;
  if (mode_ == Mode::touch && !meets) return false;
  // Meeting the polygon's edge is the hit in touch mode, but in the enclosing modes it proves the
  // primitive is not wholly inside. For an open fill that settles the matter, so its remaining
  // edges are not tested.
  if (crosses_polygon(a, b)) {
    if (mode_ == Mode::touch) return true;
    outside_result();
    if (fill_open_) fill_decided_ = true;
    return false;
  }
  const bool both_in_box = in_box(a) && in_box(b);
  if (enclose_mode() && !both_in_box) {
    outside_result();
    if (fill_open_) fill_decided_ = true;
    return false;
  }
  // With no edge crossed, the whole line is on one side of the polygon and one end speaks for it.
  // Edges of a fill are left to fill_end.
  if (both_in_box && !fill_open_) {
    if (in_polygon(b)) return inside_result();
    outside_result();
  }
  return false;
}

// Takes in an edge that has not settled the fill by itself, and never reports a hit. The edges
// keep three things for fill_end: whether one left the box, the parity around a reference point
// and the last point.
bool HitTest::fill_edge(P a, P b) {
  fill_edges_ = true;
  if (!in_box(a) || !in_box(b)) fill_outside_ = true;
  if (fill_cross_ && (mode_ == Mode::rectangle || mode_ == Mode::touch)) {
    // The edge's share of the even-odd count of the reference point.
    const P r = mode_ == Mode::rectangle ? P{cx_, cy_} : P{px_.empty() ? 0 : px_[0], py_.empty() ? 0 : py_[0]};
    const std::int64_t x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    // Same half-open crossing rule as in_polygon, applied one edge at a time so the fill's outline
    // need not be stored. Every edge must pass through here, or the parity is wrong; that is why
    // the shortcuts for lines beside the box exclude an open fill.
    if ((y1 >= r.y && r.y > y2) || (y1 < r.y && r.y <= y2)) {
      const std::int64_t xi = x1 + static_cast<std::int64_t>(static_cast<__int128>(r.y - y1) * (x2 - x1) / (y2 - y1));
      if (xi <= r.x) fill_parity_ ^= 1;
    }
  }
  fill_last_ = b;
  return false;
}

// Reached when no edge settled the fill. For a rectangle, or a touch fill reaching outside the
// box, what remains is whether the fill surrounds the pick, which odd parity tells. Otherwise the
// fill's last point stands for all of it. A fill without edges counts as outside.
bool HitTest::fill_end() {
  if (!fill_edges_) {
    outside_result();
    return false;
  }
  if (mode_ == Mode::rectangle || (mode_ == Mode::touch && fill_outside_)) return fill_parity_ == 1;
  if (in_polygon(fill_last_)) return inside_result();
  outside_result();
  return false;
}

bool HitTest::text_test(P at, const std::vector<std::int32_t>& chars, Device& device) {
  float bx = static_cast<float>((base_.x - cur_.x) / kUnit), by = static_cast<float>((base_.y - cur_.y) / kUnit);
  float ux = static_cast<float>((up_.x - cur_.x) / kUnit), uy = static_cast<float>((up_.y - cur_.y) / kUnit);
  // The base and up vectors go in relative to the current point and come back as the device
  // measured them; the text's parallelogram is built from the returned values.
  device.measure(chars.data(), static_cast<std::int32_t>(chars.size()), bx, by, ux, uy);
  const P b{static_cast<std::int64_t>(bx * kUnit), static_cast<std::int64_t>(by * kUnit)};
  const P u{static_cast<std::int64_t>(ux * kUnit), static_cast<std::int64_t>(uy * kUnit)};
  // Set before any of the returns, because a text that follows directly starts here whether or not
  // this one was hit.
  text_end_ = {at.x + b.x, at.y + b.y};
  const P c[4] = {at, {at.x + b.x, at.y + b.y}, {at.x + b.x + u.x, at.y + b.y + u.y}, {at.x + u.x, at.y + u.y}};
  // The point is inside when it lies on the same side of all four edges. Comparing signs rather
  // than expecting a fixed one makes it work for either winding, as with mirrored text; a point on
  // an edge does not object.
  const auto inside_box = [&](P p) {
    std::int64_t sign = 0;
    for (int k = 0; k < 4; ++k) {
      const P& s = c[k];
      const P& e = c[(k + 1) % 4];
      const std::int64_t o = orient(s.x, s.y, e.x, e.y, p.x, p.y);
      if (o == 0) continue;
      if (sign == 0) sign = o;
      else if (o != sign) return false;
    }
    return true;
  };
  if (mode_ == Mode::rectangle) return inside_box({cx_, cy_});
  std::int64_t x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const P& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  const std::int64_t l = std::int64_t{cx_} - hw_, r = std::int64_t{cx_} + hw_;
  const std::int64_t bot = std::int64_t{cy_} - hh_, top = std::int64_t{cy_} + hh_;
  const bool meets = !(x1 < l || x0 > r || y1 < bot || y0 > top);
  const bool within = x0 >= l && x1 <= r && y0 >= bot && y1 <= top;
  if (mode_ == Mode::touch ? !meets : !within) {
    if (mode_ != Mode::touch) outside_result();
    return false;
  }
  for (int k = 0; k < 4; ++k) {
    if (crosses_polygon(c[k], c[(k + 1) % 4])) {
      if (mode_ == Mode::touch) return true;
      outside_result();
      return false;
    }
  }
  const P centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  if (in_polygon(centre)) return inside_result();
  // No outline crosses and the text is not in the polygon, but the polygon may still lie wholly
  // within the text; one of its vertices decides.
  if (mode_ == Mode::touch) return !px_.empty() && inside_box({px_[0], py_[0]});
  outside_result();
  return false;
}

// Uses the current point as start, base_ as end and up_ as centre. Coinciding ends mean the full
// circle. In line mode 2 only the end point is tested.
bool HitTest::arc_test(std::int32_t value) {
  const P start = cur_, end = base_, c = up_;
  if (line_mode_ == 2) return point_test(end);
  const double dx = static_cast<double>(start.x - c.x), dy = static_cast<double>(start.y - c.y);
  const double r = std::ceil(std::sqrt(dx * dx + dy * dy));
  const bool full = start.x == end.x && start.y == end.y;
  double from = angle_of(dx, dy), to = angle_of(static_cast<double>(end.x - c.x), static_cast<double>(end.y - c.y));
  // on_arc runs counter-clockwise, so a non-zero value is handled by exchanging the ends. A start
  // at 0 and an end at 90 degrees then cover the 270 degrees from 90 round to 0.
  if (value != 0) std::swap(from, to);
  const double l = static_cast<double>(cx_) - hw_, rt = static_cast<double>(cx_) + hw_;
  const double bot = static_cast<double>(cy_) - hh_, top = static_cast<double>(cy_) + hh_;
  const double ccx = static_cast<double>(c.x), ccy = static_cast<double>(c.y);
  if (ccx + r < l || ccx - r > rt || ccy + r < bot || ccy - r > top) {
    outside_result();
    return false;
  }
  // Points where the circle meets the line through (x0, y0) along (ex, ey),
  // for parameters in [0, 1], on the arc.
  const auto meets_segment = [&](double x0, double y0, double x1, double y1) {
    const double ex = x1 - x0, ey = y1 - y0;
    const double fx = x0 - ccx, fy = y0 - ccy;
    const double a = ex * ex + ey * ey, b = 2 * (fx * ex + fy * ey), k = fx * fx + fy * fy - r * r;
    // Solves the quadratic for the line parameter. An edge of no length would divide by zero, and
    // a negative discriminant means the line misses the circle. Roots count only within the edge
    // and on the arc.
    if (a == 0) return false;
    const double disc = b * b - 4 * a * k;
    if (disc < 0) return false;
    const double sq = std::sqrt(disc);
    for (double t : {(-b - sq) / (2 * a), (-b + sq) / (2 * a)}) {
      if (t < 0 || t > 1) continue;
      const double ax = fx + t * ex, ay = fy + t * ey;
      if (on_arc(angle_of(ax, ay), from, to, full)) return true;
    }
    return false;
  };
  if (mode_ == Mode::rectangle) {
    if (in_box(start) || in_box(end)) return true;
    return meets_segment(l, bot, rt, bot) || meets_segment(rt, bot, rt, top) || meets_segment(rt, top, l, top) ||
           meets_segment(l, top, l, bot);
  }
  if (enclose_mode() && (!in_box(start) || !in_box(end))) {
    outside_result();
    return false;
  }
  // The arc's box: its ends and the extreme points of the quadrants it passes.
  double x0 = std::min(start.x, end.x), x1 = std::max(start.x, end.x);
  double y0 = std::min(start.y, end.y), y1 = std::max(start.y, end.y);
  // The ends alone can understate the extent: with radius 10 about the origin, an arc from 45 to
  // 135 degrees has both ends at y about 7.07 but reaches 10 at 90 degrees.
  for (int q = 0; q < 4; ++q) {
    const double a = q * std::numbers::pi / 2;
    if (!on_arc(a, from, to, full)) continue;
    const double ex = ccx + r * std::cos(a), ey = ccy + r * std::sin(a);
    x0 = std::min(x0, ex), x1 = std::max(x1, ex), y0 = std::min(y0, ey), y1 = std::max(y1, ey);
  }
  const bool meets = !(x1 < l || x0 > rt || y1 < bot || y0 > top);
  const bool within = x0 >= l && x1 <= rt && y0 >= bot && y1 <= top;
  if (mode_ == Mode::touch ? !meets : !within) {
    if (mode_ != Mode::touch) outside_result();
    return false;
  }
  for (std::size_t k = 0; k + 1 < px_.size(); ++k) {
    if (meets_segment(static_cast<double>(px_[k]), static_cast<double>(py_[k]), static_cast<double>(px_[k + 1]),
                      static_cast<double>(py_[k + 1]))) {
      if (mode_ == Mode::touch) return true;
      outside_result();
      return false;
    }
  }
  if (in_polygon(start)) return inside_result();
  outside_result();
  return false;
}

bool HitTest::row_test(std::int64_t x1, std::int64_t x2, std::int64_t y, Device& device) {
  if (resolution_ <= 0) resolution_ = device.resolution();
  // The row's coordinates count steps of the device's resolution, so the box is converted to steps
  // for comparison. With a resolution of 1/1024 a step is 8 units, and a box from 4056 to 4136
  // becomes 507 to 517.
  const double unit = resolution_ > 0 ? resolution_ * kUnit : 1;
  const double l = (static_cast<double>(cx_) - hw_) / unit, r = (static_cast<double>(cx_) + hw_) / unit;
  const double bot = (static_cast<double>(cy_) - hh_) / unit, top = (static_cast<double>(cy_) + hh_) / unit;
  const double fy = static_cast<double>(y);
  const bool in_rows = fy >= bot && fy <= top;
  const bool overlaps = in_rows && static_cast<double>(x2) >= l && static_cast<double>(x1) <= r;
  if (mode_ == Mode::rectangle) return overlaps;
  if (mode_ == Mode::touch) {
    if (!overlaps) return false;
    // The row spans the full width of the polygon's box at a height within it, so it must meet the
    // polygon somewhere.
    if (static_cast<double>(x1) <= l && static_cast<double>(x2) >= r) return true;
  } else if (!(in_rows && static_cast<double>(x1) >= l && static_cast<double>(x2) <= r)) {
    outside_result();
    return false;
  }
  const P a{static_cast<std::int64_t>(static_cast<double>(x1) * unit), static_cast<std::int64_t>(fy * unit)};
  const P b{static_cast<std::int64_t>(static_cast<double>(x2) * unit), a.y};
  if (crosses_polygon(a, b)) {
    if (mode_ == Mode::touch) return true;
    outside_result();
    return false;
  }
  return point_test({(a.x + b.x) / 2, a.y});
}

Outcome HitTest::segment(std::int32_t number, std::int32_t dx, std::int32_t dy, Values& values, Device& device) {
  Outcome out;
  // The resume request is taken over and cleared, so it applies to this one reading. A resumed
  // segment is decoded from its beginning, without testing, to rebuild position, modes and names.
  resuming_ = resume_;
  resume_ = false;
  cur_ = base_ = up_ = {};
  // cur_code_ must follow cur_ at every move; a stale code would let a line be dismissed as beside
  // the box when it is not.
  cur_code_ = outcode(cur_);
  after_text_ = false;
  line_mode_ = 1;
  detect_ = 1;
  depth_ = 0;
  level_ = {};
  testable_ = false;
  counter_ = 0;
  fill_open_ = fill_decided_ = false;
  quick_ = mode_ == Mode::rectangle || mode_ == Mode::touch;
  // Used for an instruction the test does not know and for a stream that ends within one; run_walk
  // then ends the whole test.
  const auto stop = [&]() {
    out.kind = Outcome::stop;
    return out;
  };
  const auto hit = [&]() {
    out.kind = Outcome::hit;
    out.record = {};
    out.record[0] = number;
    // Word 0 is the segment number and words 1 to 9 the open names from the outermost in; unused
    // levels stay 0.
    for (std::int32_t l = 1; l <= std::min(depth_, 9); ++l)
      out.record[static_cast<std::size_t>(l)] = level_[static_cast<std::size_t>(l)].name;
    resume_ = true;
    resume_at_ = counter_;
    return out;
  };
  // A stored point: short (X, Y) or long (quotient and remainder by 16384,
  // the quotient a signed 16-bit value).
  const auto point = [&](std::int32_t w, P& p) {
    std::int32_t v[4];
    const int n = (w & 1024) != 0 ? 4 : 2;
    for (int k = 0; k < n; ++k)
      if (!values.next(v[k])) return false;
    if (n == 2) {
      p = {v[0] + std::int64_t{dx}, v[1] + std::int64_t{dy}};
    } else {
      // For example, quotient 65535 and remainder 16000 stand for -16384 + 16000 = -384.
      const auto signed16 = [](std::int32_t q) { return q >= 32768 ? q - 65536 : q; };
      p = {std::int64_t{signed16(v[0])} * 16384 + v[1] + dx, std::int64_t{signed16(v[2])} * 16384 + v[3] + dy};
    }
    return true;
  };
  // Operands of ignored instructions must still be consumed, or the next one would be taken for an
  // instruction.
  const auto skip = [&](std::int32_t n) {
    std::int32_t v = 0;
    for (std::int32_t k = 0; k < n; ++k)
      if (!values.next(v)) return false;
    return true;
  };

  std::int32_t w = 0;
  while (values.next(w)) {
    if (w == 0) continue;  // padding
    // Padding is not counted, and a second reading counts alike, so the number identifies the
    // instruction at which to resume.
    ++counter_;
    const std::int32_t cls = w & 15, sub = (w >> 4) & 15, u = (w >> 8) & 255;
    // The common case first: a draw in the short form, in a mode where a
    // line wholly beside the box cannot be hit.
    if (w == 5 + 16 * 3 && !fill_open_ && line_mode_ != 2 && quick_) {
      std::int32_t x = 0, y = 0;
      if (!values.next(x) || !values.next(y)) return stop();
      const P p{std::int64_t{x} + dx, std::int64_t{y} + dy};
      const std::int32_t code = outcode(p);
      if (testable_ && (code & cur_code_) == 0 && line_test(cur_, p)) return hit();
      after_text_ = false;
      cur_ = p;
      cur_code_ = code;
      continue;
    }
    switch (cls) {
      case 12:
        continue;
      case 3: {
        const std::int32_t v = (w >> 4) & 4095;
        if (v > 0) {
          ++depth_;
          Level& lv = level_[static_cast<std::size_t>(std::min(depth_, 9))];
          lv.name = v;
          // While passing over earlier instructions only the name is recorded, for the record of a
          // later hit; the candidate and inside marks keep their initial values.
          if (!resuming_) {
            lv.candidate = true;
            lv.inside = false;
          }
        } else {
          const Level& lv = level_[static_cast<std::size_t>(std::min(std::max(depth_, 0), 9))];
          // Reported before the depth is reduced, so that the closing name still appears in the
          // record.
          if (mode_ == Mode::group && !resuming_ && depth_ >= 1 && lv.candidate && lv.inside) return hit();
          if (depth_ > 0) --depth_;
        }
        // Testing resumes only at a name instruction, not directly after the hit. After a hit at
        // instruction 12 with the name closed at 16, draws 13 to 15 are passed over and the name
        // is not reported again for them.
        if (resuming_ && counter_ >= resume_at_) resuming_ = false;
        update_testable();
        continue;
      }
      case 4:
        if (sub == 4 || sub == 7) {
          if (!skip(2)) return stop();
        } else if (sub == 6) {
          if (!skip(1)) return stop();
        } else {
          return stop();
        }
        continue;
      case 5: {
        if (sub > 9) return stop();
        P p;
        if (!point(w, p)) return stop();
        if (sub == 5) {
          base_ = p;
        } else if (sub == 9) {
          up_ = p;
        } else if (sub == 3) {
          after_text_ = false;
          const std::int32_t code = outcode(p);
          // A line wholly beside the box is no hit in these modes.
          const bool beside = (code & cur_code_) != 0 && !fill_open_ && line_mode_ != 2 &&
                              (mode_ == Mode::rectangle || mode_ == Mode::touch);
          if (testable_ && !fill_decided_ && !beside) {
            bool now = false;
            if (line_mode_ == 2 && !fill_open_)
              now = point_test(p);
            else
              now = line_test(cur_, p);
            if (now) return hit();
            // testable_ and fill_decided_ are checked again because line_test may just have
            // changed them.
            if (fill_open_ && testable_ && !fill_decided_) fill_edge(cur_, p);
          }
          cur_ = p;
          cur_code_ = code;
        } else {
          after_text_ = false;
          cur_ = p;
          cur_code_ = outcode(p);
        }
        continue;
      }
      case 7: {
        if (sub != 1) return stop();
        const std::int32_t n = u;
        // Two characters share a word, high byte first, so 5 characters take (5 + 3) / 2 - 1 = 3
        // words. Words past the 45th are read to keep the stream in step, but not kept.
        const std::int32_t words = std::min((n + 3) / 2 - 1, 45);
        std::vector<std::int32_t> chars;
        for (std::int32_t k = 0; k < (n + 3) / 2 - 1; ++k) {
          std::int32_t v = 0;
          if (!values.next(v)) return stop();
          if (k >= words) continue;
          chars.push_back((v >> 8) & 255);
          if (static_cast<std::int32_t>(chars.size()) < n) chars.push_back(v & 255);
        }
        const P at = after_text_ ? text_end_ : cur_;
        if (testable_ && text_test(at, chars, device)) return hit();
        // An untested text is not measured, so its end is estimated from the base vector as
        // stored.
        if (!testable_) text_end_ = {at.x + (base_.x - cur_.x), at.y + (base_.y - cur_.y)};
        after_text_ = true;
        cur_ = base_;
        cur_code_ = outcode(cur_);
        continue;
      }
      case 8:
        switch (sub) {
          case 4:
          case 10:
            return stop();
          case 1:
            line_mode_ = u;
            break;
          case 7:
            detect_ = u;
            update_testable();
            break;
          case 8:
          case 9:
            if (testable_ && arc_test(u)) return hit();
            cur_ = base_;
            cur_code_ = outcode(cur_);
            break;
          case 11:
            if (u > 0) {
              fill_open_ = true;
              fill_decided_ = false;
              // With operand 2 the parity stays 0, so a fill that merely surrounds the pick is not
              // a hit.
              fill_cross_ = u != 2;
              fill_parity_ = 0;
              fill_edges_ = false;
              fill_outside_ = false;
            } else if (fill_open_) {
              // Whether to decide is noted before the fill is closed; a fill already settled by
              // one of its edges must not be judged a second time.
              const bool decide = testable_ && !fill_decided_;
              fill_open_ = false;
              if (decide && fill_end()) return hit();
              fill_decided_ = false;
            }
            break;
          case 14:
            if (testable_ && mode_ == Mode::rectangle) {
              const std::int64_t x0 = std::min(up_.x, base_.x), x1 = std::max(up_.x, base_.x);
              const std::int64_t y0 = std::min(up_.y, base_.y), y1 = std::max(up_.y, base_.y);
              if (!(x1 < std::int64_t{cx_} - hw_ || x0 > std::int64_t{cx_} + hw_ || y1 < std::int64_t{cy_} - hh_ ||
                    y0 > std::int64_t{cy_} + hh_))
                return hit();
            }
            break;
          case 0:
            if (testable_ && point_test(cur_)) return hit();
            break;
          default:
            break;
        }
        // These operations end a run of consecutive texts, so the next text starts at the current
        // point; the others leave the run intact.
        after_text_ = after_text_ && sub != 0 && sub != 8 && sub != 9 && sub != 11;
        continue;
      case 11: {
        std::vector<std::int32_t> ops(static_cast<std::size_t>(u));
        for (std::int32_t& v : ops)
          if (!values.next(v)) return stop();
        if ((sub == 6 || sub == 7 || sub == 8) && testable_ && ops.size() >= 2) {
          if (resolution_ <= 0) resolution_ = device.resolution();
          const std::int64_t dxp = resolution_ > 0 ? static_cast<std::int64_t>(dx / (resolution_ * kUnit)) : 0;
          const std::int64_t dyp = resolution_ > 0 ? static_cast<std::int64_t>(dy / (resolution_ * kUnit)) : 0;
          const std::int64_t x1 = ops[0] + dxp;
          // Subcode 8 gives its length in the third operand: from 100 with length 4 it covers 100
          // to 103. Otherwise each operand after the first two is one position, so 5 operands
          // cover 100 to 102.
          const std::int64_t x2 = sub == 8 ? (ops.size() >= 3 ? x1 + ops[2] - 1 : x1)
                                           : x1 + static_cast<std::int64_t>(ops.size()) - 3;
          if (row_test(x1, x2, ops[1] + dyp, device)) return hit();
        }
        continue;
      }
      default:
        return stop();
    }
  }
  return out;
}

}  // namespace blm::hit

namespace blm {

namespace {

// The current device, as the test asks it.
class KernelDevice final : public hit::Device {
 public:
  float resolution() override {
    DEVINQ(0, 5);
    return grax_state().op.reply(5);
  }
  void measure(const std::int32_t* chars, std::int32_t n, float& bx, float& by, float& ux,
               float& uy) override {
    GraxState& g = grax_state();
    n = std::clamp(n, 0, 80);
    // Measuring overwrites operand words, so the caller's arguments must have been read and no
    // answer stored yet; run_walk writes its answer only after the walk.
    for (std::int32_t k = 0; k < n; ++k) g.op.word[k + 1] = chars[k];
    g.ir.p[1] = -n;
    g.ir.set_preal(2, bx);
    g.ir.set_preal(3, by);
    g.ir.set_preal(4, ux);
    g.ir.set_preal(5, uy);
    SNDCTL(5, 74);
    bx = g.ir.preal(2);
    by = g.ir.preal(3);
    ux = g.ir.preal(4);
    uy = g.ir.preal(5);
  }
};

struct Visit {
  KernelDevice device;
  hit::Outcome outcome;
};

// One stored segment: header word 1 its tag, 4 and 5 its translation, the
// stream from word 6 to the end of the record.
std::int32_t visit_segment(std::int32_t area, std::int32_t record, void* context) {
  Visit& v = *static_cast<Visit*>(context);
  Area a(area);
  const std::int32_t length = a[record];
  const std::int32_t number = a[record + 1] & kSegmentMask;
  const std::int32_t dx = a[record + 4], dy = a[record + 5];
  // A record of 6 words or fewer gives an empty stream instead of a negative length.
  hit::Values values(a.words(record + 6, std::max(length - 6, 0)));
  v.outcome = grax_state().hit.segment(number, dx, dy, values, v.device);
  // Non-zero ends the walk, for a hit as well as for an unknown instruction; run_walk tells them
  // apart by the outcome kept in the context.
  return v.outcome.kind == hit::Outcome::none ? 0 : -1;
}

// Runs the walk on from where it stands; the answer into words 1..10.
void run_walk() {
  GraxState& g = grax_state();
  Visit v;
  const bool stopped = walk_run(visit_segment, &v);
  if (stopped && v.outcome.kind == hit::Outcome::hit) {
    for (int i = 0; i < 10; ++i) g.op.word[i + 1] = v.outcome.record[static_cast<std::size_t>(i)];
    return;
  }
  // No further hit, or an instruction the test does not know: the test is over.
  walk_discard();
  g.hit.end();
  for (int i = 1; i <= 10; ++i) g.op.word[i] = 0;
}

}  // namespace

void hit_start() {
  GraxState& g = grax_state();
  walk_discard();
  // Read at the start because selecting a window reuses the operand block.
  const std::int32_t filter = g.op.word[1];
  g.hit.start(g.op.reply(1), g.op.reply(2), g.op.reply(3), g.op.reply(4));
  const std::int32_t slot = g.dev.current_slot;
  if (slot <= 0) {
    for (int i = 1; i <= 10; ++i) g.op.word[i] = 0;
    return;
  }
  store_flush();
  const std::int32_t current = g.dev.slot[slot].device_window;
  if (filter != current) send_direct(2, 3, filter);
  g.replay.filter = filter;
  g.replay.last_window = filter;
  walk_begin(slot, 3);
  run_walk();
  if (filter != current) {
    // Selecting the window again uses the operand block: keep the answer.
    std::array<std::int32_t, 10> answer{};
    for (int i = 0; i < 10; ++i) answer[static_cast<std::size_t>(i)] = g.op.word[i + 1];
    send_direct(2, 3, current);
    for (int i = 0; i < 10; ++i) g.op.word[i + 1] = answer[static_cast<std::size_t>(i)];
  }
}

void hit_next() {
  GraxState& g = grax_state();
  if (!walk_active() || !g.hit.resumable()) {
    // -1 says there is no test to continue, unlike 0, which says a test ran and found nothing
    // more.
    g.op.word[1] = -1;
    return;
  }
  store_flush();
  run_walk();
}

void hit_polygon() {
  GraxState& g = grax_state();
  // The limit matches the size of xy, and clamping on both sides keeps the sign that tells
  // polygon_portion whether more points follow.
  const std::int32_t count = std::clamp(g.op.word[4], -58, 58);
  float xy[2 * 58];
  for (std::int32_t k = 0; k < 2 * std::abs(count); ++k) xy[k] = g.op.real(5 + k);
  g.hit.polygon_portion(g.op.word[3], count, xy);
}

}  // namespace blm
