// Closest points on stored curves: the point of a curve (or of a parameter
// range of it) nearest to a point in space, the point of a piece of curve
// nearest to a line, and the closest points of two pieces of curves.
//
// The searches scan the curve coarsely (knots and span midpoints, or the
// chain of knot points) and refine the best sample. The point searches
// refine the squared distance by parabolic interpolation; they rely on the
// chord-length parametrisation of the fit, so a length along a chord serves
// as a step in the parameter. The search target is shared with the
// objective function, so one point search runs at a time.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "jacket/bspline/bspline.h"
#include "jacket/bspline/internal.h"
#include "jacket/bspline/state.h"
#include "jacket/bspline/walk.h"
#include "modeldb/engine/engine.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace {

using Point = std::array<float, 3>;

// Evaluates with derivative order 0, the position itself. The coordinates start at zero.
Point point_at(std::int32_t curve, float t) {
  Point p{};
  EVALBS(curve, t, 0, p);
  return p;
}

float distance(const Point& a, std::span<const float, 3> b) { return VECDST(3, a.data(), b.data()); }

// The searches may step over the seam of a closed curve; this brings such a parameter back between
// the curve's limits. On an open curve T passes unchanged.
float wrap(const CurveHeader& h, float t) {
  return h.open ? t : RNGWRP(t, h.first, h.last);
}

float knot(std::int32_t curve, std::int32_t i) {
  float v = 0.0f;
  GKNBSP(curve, i, v);
  return v;
}

// Number of knot intervals the scans cover from knot K on.
std::int32_t scan_intervals(const CurveHeader& h) { return h.open ? h.n - h.k + 1 : h.n; }

bool in_range(std::int32_t curve, float a, float b, float x, float tol) {
  std::int32_t flag = 0;
  BSPINR(curve, a, b, x, tol, flag);
  return flag != 0;
}

std::int32_t position_in(std::int32_t curve, float a, float b, float c, float tol) {
  std::int32_t position = 0;
  BSPPOS(curve, a, b, c, tol, position);
  return position;
}

// Parabolic refinement of the squared distance to the search target on
// [LO, HI]: the parameter and the squared distance of the minimum.
bool refine(float lo, float hi, float tol, float den, float& t, float& squared) {
  std::int32_t status = 0;
  // EXTPAR takes the far end of the interval in X and gives the minimum back in the same variable,
  // so X must start at HI.
  float x = hi;
  float fx = 0.0f;
  // The objective gets only the parameter. Curve and point come from the shared state, so
  // set_target must have run for this search.
  EXTPAR([](const float& xv, std::int32_t& st) { return BSPSQD(xv, st); }, lo, x, fx, tol, den, 1,
         status);
  // On failure T and SQUARED stay as the caller had them.
  if (status != 0) return false;
  t = x;
  squared = fx;
  return true;
}

// Copies the point instead of keeping the span, so the target does not depend on the caller's
// storage during the search.
void set_target(std::int32_t curve, std::span<const float, 3> point) {
  BsplineState& st = bspline_state();
  st.target_curve = curve;
  std::copy(point.begin(), point.end(), st.target.begin());
}

}  // namespace

// ---------------------------------------------------------------------------
// Small routines
// ---------------------------------------------------------------------------

float BSPSQD(float t, std::int32_t& status) {
  // Returns the square, which needs no root at each step; the searches take the root once, after
  // the minimum is found. STATUS is always 0 here.
  const BsplineState& st = bspline_state();
  status = 0;
  const Point p = point_at(st.target_curve, t);
  float sum = 0.0f;
  for (int c = 0; c < 3; ++c) {
    const float d = p[c] - st.target[c];
    sum = sum + d * d;
  }
  return sum;
}

void BSPOPN(std::int32_t curve, bool& open) {
  const CurveLayout& cl = bspline_state().curve;
  const Record rec = bring_in(cl.type, curve);
  GELOVA(rec.offset, cl.open, rec.length, open);
}

void BSPINR(std::int32_t curve, float a, float b, float x, float tol, std::int32_t& flag) {
  flag = 1;
  bool open = false;
  BSPOPN(curve, open);
  // On an open curve the order of A and B does not matter, and the range is widened by TOL at both
  // ends.
  if (open) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    flag = (lo - tol <= x && x <= hi + tol) ? 1 : 0;
    return;
  }
  float tmin = 0.0f, tmax = 0.0f;
  GBSLIM(curve, tmin, tmax);
  const float period = tmax - tmin;
  // On a closed curve equal ends mean the whole curve, not a single point, and so does a range
  // within 2 * TOL of the full period. FLAG is still 1 from the start.
  if (b == a) return;
  if (b - a >= period - 2.0f * tol) return;
  const float wa = RNGWRP(a, tmin, tmax);
  const float wb = RNGWRP(b, tmin, tmax);
  const float wx = RNGWRP(x, tmin, tmax);
  float lo = wa, hi = wb;
  if (tol > 0.0f) {
    // The way from A forward to B, over the seam if need be. With limits 0 and 10, A = 8 and B = 3
    // it is (10 - 8) + (3 - 0) = 5.
    const float length = wa < wb ? wb - wa : (tmax - wa) + (wb - tmin);
    // If widening would close the circle, the widened ends would pass each other and the test
    // below would turn inside out; every parameter counts as inside instead.
    if (!(length + 2.0f * tol < period)) return;
    lo = RNGWRP(wa - tol, tmin, tmax);
    hi = RNGWRP(wb + tol, tmin, tmax);
  }
  // With LO < HI the range is one piece. Otherwise it crosses the seam: for A = 8, B = 3 and TOL =
  // 0.5, LO is 7.5 and HI is 3.5, so 9 and 1 are inside and 5 is not.
  if (lo < hi)
    flag = (lo <= wx && wx <= hi) ? 1 : 0;
  else
    flag = (wx <= hi || wx >= lo) ? 1 : 0;
}

// Gives -1 outside the range, 1 within TOL of A, 2 within TOL of B and 0 elsewhere inside.
void BSPPOS(std::int32_t curve, float a, float b, float c, float tol, std::int32_t& position) {
  if (!in_range(curve, a, b, c, tol)) {
    position = -1;
    return;
  }
  bool open = false;
  BSPOPN(curve, open);
  float d1 = 0.0f, d2 = 0.0f;
  if (open) {
    d1 = std::fabs(a - c);
    d2 = std::fabs(c - b);
  } else {
    // Two parameters on either side of the seam differ by nearly a period although they are close
    // on the curve, so the spans in both directions are compared with the plain difference.
    d1 = std::min({std::fabs(a - c), SPANBS(curve, a, c), SPANBS(curve, c, a)});
    d2 = std::min({std::fabs(c - b), SPANBS(curve, c, b), SPANBS(curve, b, c)});
  }
  // The nearer end decides, and on a tie B does.
  if (d2 <= d1)
    position = d2 < tol ? 2 : 0;
  else
    position = d1 < tol ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Point searches
// ---------------------------------------------------------------------------

void BSPCLP(std::int32_t curve, std::span<const float, 3> point, float tol, float den,
            float& tpar, float& dist, std::int32_t& status) {
  status = 0;
  set_target(curve, point);
  CurveHeader h;
  GHDBSP(curve, h.open, h.m, h.k, h.n, h.first, h.last);

  float t0 = knot(curve, h.k);
  Point p0 = point_at(curve, t0);
  float dmin = distance(p0, point);
  // A point within TOL is good enough at once; the scan and the refinement are skipped, here and
  // at the samples below.
  if (dmin <= tol) {
    tpar = t0;
    dist = dmin;
    return;
  }
  float tbest = t0, along = 0.0f;
  // The scan starts at knot K. An open curve with N = 10 and K = 4 has 10 - 4 + 1 = 7 intervals,
  // so the last knot used is 11; a closed curve has N.
  const std::int32_t intervals = scan_intervals(h);
  for (std::int32_t j = 1; j <= intervals; ++j) {
    const float t1 = knot(curve, h.k + j);
    const float tm = (t0 + t1) * 0.5f;
    const Point pm = point_at(curve, tm);
    float d = distance(pm, point);
    if (d <= tol) {
      tpar = tm;
      dist = d;
      return;
    }
    const Point p1 = point_at(curve, t1);
    d = distance(p1, point);
    if (d <= tol) {
      tpar = t1;
      dist = d;
      return;
    }
    using Chord = std::pair<const Point*, const Point*>;
    // Each interval is replaced by two chords meeting at its midpoint. The foot on the chord's
    // line is moved to the nearer chord end when it falls outside, so DF is the distance to the
    // chord itself.
    for (const auto& [from, to] : {Chord{&p0, &pm}, Chord{&pm, &p1}}) {
      Point foot{};
      float dd = 0.0f, s = 0.0f;
      PRJLIN(point.data(), from->data(), to->data(), 3, foot.data(), dd, s);
      if (s < 0.0f) foot = *from;
      if (s > 1.0f) foot = *to;
      const float df = distance(foot, point);
      if (df < dmin) {
        dmin = df;
        // Both chords are measured from the start of the interval: ALONG is the straight distance
        // from P0 to the foot, even for the second chord. With T0 = 2 and a foot 0.3 away, the
        // estimate is 2.3.
        tbest = t0;
        along = VECDST(3, foot.data(), p0.data());
      }
    }
    p0 = p1;
    t0 = t1;
  }

  const float centre = tbest + along;
  // Half of the mean interval length, (last - first) / N. Limits 0 and 10 with N = 10 give 0.5 to
  // each side of the estimate.
  const float half = (h.last - h.first) / (2.0f * static_cast<float>(h.n));
  float t = 0.0f, squared = 0.0f;
  // Without a minimum STATUS is -1, and TPAR and DIST are not set.
  if (!refine(centre - half, centre + half, tol, den, t, squared)) {
    status = -1;
    return;
  }
  dist = std::sqrt(squared);
  tpar = wrap(h, t);
}

void BSPCLR(std::int32_t curve, std::span<const float, 3> point, float a, float b, float tol,
            float den, float& tpar, float& dist, std::int32_t& status) {
  status = 0;
  const float tr = tol * 0.5f;
  set_target(curve, point);
  CurveHeader h;
  GHDBSP(curve, h.open, h.m, h.k, h.n, h.first, h.last);

  float t0 = knot(curve, h.k);
  // The first knot may lie outside the range; A then starts as the best parameter, so there is a
  // valid one even if no sample falls inside.
  float tbest = in_range(curve, a, b, t0, tr) ? t0 : a;
  float dbest = distance(point_at(curve, tbest), point);
  if (dbest <= tol) {
    tpar = tbest;
    dist = dbest;
    return;
  }
  // A sample inside the range: true when it is close enough to end the scan.
  auto sample = [&](float t) {
    if (!in_range(curve, a, b, t, tr)) return false;
    const float d = distance(point_at(curve, t), point);
    if (d <= tol) {
      tpar = t;
      dist = d;
      return true;
    }
    if (d < dbest) {
      dbest = d;
      tbest = t;
    }
    return false;
  };
  // The whole curve is scanned and SAMPLE drops what is outside, so a range over the seam needs no
  // scan order of its own.
  const std::int32_t intervals = scan_intervals(h);
  for (std::int32_t j = 1; j <= intervals; ++j) {
    const float t1 = knot(curve, h.k + j);
    if (sample((t0 + t1) * 0.5f)) return;
    if (sample(t1)) return;
    t0 = t1;
  }
  const float db = distance(point_at(curve, b), point);
  if (db <= tol) {
    tpar = b;
    dist = db;
    return;
  }

  const float half = (h.last - h.first) / (2.0f * static_cast<float>(h.n));
  const float tc = tbest;
  // A best point at A has no range before it and one at B none after it, so the window first gets
  // just the side that lies inside.
  const std::int32_t where = position_in(curve, a, b, tbest, tr);
  float lo = tc - half, hi = tc + half;
  if (where == 1) lo = tc;
  if (where == 2) hi = tc;
  if (position_in(curve, a, b, lo, tr) == -1) {
    lo = a;
    hi = tc + half;
  }
  if (position_in(curve, a, b, hi, tr) == -1) lo = tc - half;

  float t = 0.0f, squared = 0.0f;
  // Unlike BSPCLP, a failed refinement is no error here: the best sample stands and STATUS stays
  // 0.
  if (refine(lo, hi, tol, den, t, squared)) {
    dist = std::sqrt(squared);
  } else {
    t = tc;
    dist = distance(point_at(curve, tc), point);
  }
  // The window may reach past the range, so a minimum outside it is replaced by the end that is
  // nearer along the curve, and the distance is measured again there.
  if (!in_range(curve, a, b, t, 0.0f)) {
    const float to_a = std::fabs(SPANBS(curve, t, a));
    const float to_b = std::fabs(SPANBS(curve, b, t));
    t = to_a < to_b ? a : b;
    dist = distance(point_at(curve, t), point);
  }
  tpar = wrap(h, t);
}

// ---------------------------------------------------------------------------
// Closest approach of a curve to a line and of two curves
// ---------------------------------------------------------------------------

void BSPTES(std::int32_t curve, float t1, float t2, std::span<const float, 3> l1,
            std::span<const float, 3> l2, float tol, float& parameter, std::span<float, 3> foot) {
  const BsplineTolerances& tols = bspline_tolerances();
  const CurveHeader h = read_header(curve, "DRAWBS");
  WalkPlan plan;
  // If plan_range finds nothing to walk, PARAMETER and FOOT keep the caller's values.
  if (!plan_range(curve, h, t1, t2, plan)) return;

  // Distance of the curve point at T from the line, and its foot.
  auto project = [&](float t, Point* f = nullptr) {
    const Point p = point_at(curve, t);
    Point ft{};
    float d = 0.0f, s = 0.0f;
    PRJLIN(p.data(), l1.data(), l2.data(), 3, ft.data(), d, s);
    if (f != nullptr) *f = ft;
    return d;
  };

  Point p = point_at(curve, plan.start);
  std::int32_t hint = 0;
  GIVBSP(curve, hint);
  float best = project(plan.start);
  float best_t = plan.start;
  // The step from the start to knot HINT + 1. It later limits how far the bisection looks to each
  // side of the best point.
  const float h0 = std::fabs(knot(curve, hint + 1) - plan.start);

  walk_curve(curve, h, plan, hint, false, [&](float stop, float previous) {
    const Point q = point_at(curve, stop);
    Point ca{}, cb{};
    float d = 0.0f;
    std::int32_t inside = 0, status = 0;
    LLCLOS(p.data(), q.data(), l1.data(), l2.data(), 3, tols.length, tols.fraction, ca.data(),
           cb.data(), d, inside, status);
    // The chord from the last stop to this one is compared with the line; its closest point is
    // used only if LLCLOS succeeded and reports it inside.
    if (status == 0 && inside == 1) {
      Point f{};
      float dd = 0.0f, fraction = 0.0f;
      PRJLIN(ca.data(), p.data(), q.data(), 3, f.data(), dd, fraction);
      // Turns the fraction along the chord into a parameter. From 2 to 4 with fraction 0.25 it is
      // 4 - 0.75 * 2 = 2.5. The curve point there is then measured itself, since the chord only
      // suggests where to look.
      const float tc = stop - (1.0f - fraction) * (stop - previous);
      const float dc = project(tc);
      if (dc < best) {
        best = dc;
        best_t = tc;
      }
    }
    const float dq = project(stop);
    if (dq < best) {
      best = dq;
      best_t = stop;
    }
    p = q;
    return true;
  });

  // Bisection round the best point, bounded by the range as given.
  float half = std::min(h0, best);
  float lo = std::max(t1, best_t - half);
  float hi = std::min(t2, best_t + half);
  float mid = best_t, dmid = best;
  float dlo = project(lo), dhi = project(hi);
  best = std::min({best, dlo, dhi});
  for (;;) {
    // The last condition also ends the loop when HALF is zero or not a number, where the first
    // test alone might never hold.
    if (half < tol || best < tol || !(half > 0.0f)) {
      Point f{};
      project(mid, &f);
      parameter = mid;
      std::copy(f.begin(), f.end(), foot.begin());
      return;
    }
    // Keeps the half next to the end with the smaller distance. With LO = 1, MID = 2, HI = 3 and
    // LO nearer, HI becomes 2 and the new middle is 1.5.
    if (dlo < dhi) {
      hi = mid;
      dhi = dmid;
    } else {
      lo = mid;
      dlo = dmid;
    }
    half = (hi - lo) / 2.0f;
    mid = lo + half;
    dmid = project(mid);
    best = std::min(best, dmid);
  }
}

void DISTBS(std::int32_t curve_a, float t1, float t2, std::int32_t curve_b, float u1, float u2,
            float tol, float eps, float& ta, float& tb) {
  const CurveHeader h = read_header(curve_a, "DRAWBS");
  WalkPlan plan;
  if (!plan_range(curve_a, h, t1, t2, plan)) return;

  // Distance of curve A's point at T from curve B, by the range search.
  auto measure = [&](const Point& pa, float* tb_out = nullptr) {
    float u = 0.0f, d = 0.0f;
    std::int32_t status = 0;
    BSPCLR(curve_b, pa, u1, u2, tol, eps, u, d, status);
    if (tb_out != nullptr) *tb_out = u;
    return d;
  };

  struct Sample {
    float t = 0.0f, d = 0.0f, h = 0.0f;
  };
  std::vector<Sample> candidates;

  Point pa = point_at(curve_a, plan.start);
  std::int32_t hint = 0;
  GIVBSP(curve_a, hint);
  Sample previous{plan.start, 0.0f, std::fabs(knot(curve_a, hint + 1) - plan.start)};
  previous.d = measure(pa);
  float best = previous.d, best_t = plan.start;
  bool falling = true;

  // Collects local minima of the distance: when it stops falling, the sample before is one.
  // Distances 5, 3, 4, 2 give 3 here, and the 2 is added after the walk. Equal distances do not
  // add a second candidate until the distance has fallen again.
  auto take = [&](float t, float d, float step) {
    if (d >= previous.d && falling) {
      candidates.push_back(previous);
      falling = false;
    } else if (d < previous.d) {
      falling = true;
    }
    previous = Sample{t, d, step};
    if (d < best) {
      best = d;
      best_t = t;
    }
  };

  walk_curve(curve_a, h, plan, hint, false, [&](float t, float tprev) {
    const Point pn = point_at(curve_a, t);
    float u = 0.0f;
    Point foot{};
    // Treats the step of curve A as a straight line and finds where curve B comes closest to it.
    BSPTES(curve_b, u1, u2, pa, pn, tol, u, foot);
    Point f{};
    float dd = 0.0f, fraction = 0.0f;
    PRJLIN(foot.data(), pa.data(), pn.data(), 3, f.data(), dd, fraction);
    // Only a foot strictly between the two stops gives an extra sample; it is taken before the
    // stop itself, so samples reach TAKE in order of parameter.
    if (fraction > 0.0f && fraction < 1.0f) {
      const Point pb = point_at(curve_b, u);
      const float tm = tprev + fraction * (t - tprev);
      const Point pm = point_at(curve_a, tm);
      take(tm, VECDST(3, pb.data(), pm.data()), t - tprev);
    }
    take(t, measure(pn), t - tprev);
    pa = pn;
    return true;
  });
  // A distance still falling at the end of the range has its minimum at the last sample, which no
  // later sample could have revealed.
  if (falling) candidates.push_back(previous);

  // Once a sample is within TOL the refinement is skipped.
  if (best > tol) {
    for (const Sample& cand : candidates) {
      float h = cand.h;
      std::array<float, 6> p{};  // p[1..5]
      // The window reaches one step to each side of the candidate but never beyond T1 and T2.
      p[1] = std::max(t1, cand.t - h);
      p[3] = cand.t;
      p[5] = std::min(t2, cand.t + h);
      float dmin = cand.d, tmin = cand.t;
      std::int32_t index = 3;
      auto try_point = [&](std::int32_t j) {
        const float d = measure(point_at(curve_a, p[j]));
        // A strict comparison, so on a tie the earlier sample, first of all the centre, stays the
        // best.
        if (d < dmin) {
          dmin = d;
          tmin = p[j];
          index = j;
        }
      };
      try_point(1);
      try_point(5);
      // Halves the window round its best sample until the distance is below TOL or the step is
      // negligible. From 0, 1, 2 with the best at 0.5, the next window is 0, 0.5, 1.
      do {
        p[2] = (p[1] + p[3]) / 2.0f;
        p[4] = (p[3] + p[5]) / 2.0f;
        try_point(2);
        try_point(4);
        h = h / 2.0f;
        // The new window is built from a copy, as the assignments below would otherwise overwrite
        // points still to be read.
        const std::array<float, 6> old = p;
        // The best sample was an outer end, which can happen only in the first pass. That end
        // becomes the centre, and the window extends by H beyond it as far as the range allows.
        if (index == 1) {
          p[3] = old[1];
          p[5] = old[2];
          p[1] = std::max(t1, old[1] - h);
        } else if (index == 5) {
          p[1] = old[4];
          p[3] = old[5];
          p[5] = std::min(t2, old[5] + h);
        } else {
          p[1] = old[index - 1];
          p[3] = old[index];
          p[5] = old[index + 1];
        }
        // The best sample is now the window's centre.
        index = 3;
      } while (!(dmin < tol || h < 0.1f * tol || !(h > 0.0f)));
      if (dmin < best) {
        best = dmin;
        best_t = tmin;
      }
    }
  }

  ta = best_t;
  // TB comes from one last range search at the final TA, so the two parameters belong together
  // whichever way TA was found.
  measure(point_at(curve_a, ta), &tb);
}

}  // namespace blm
