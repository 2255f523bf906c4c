// Evaluation of a stored curve, and the walk along a curve between two
// parameters that the extent, the drawings and the closest-approach searches
// share.
//
// The walk stops at every knot between its ends (and, for curves of order 3
// and more, at NSUB - 1 points inside each knot span): a closed curve's
// range may run over the end of the period, and is then walked in two
// passes, to the last parameter and on from the first.
#include "jacket/bspline/walk.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "jacket/bspline/bspline.h"
#include "jacket/bspline/internal.h"
#include "jacket/bspline/numeric.h"
#include "jacket/bspline/state.h"
#include "jacket/intersection/intersection.h"
#include "jacket/upper_seam.h"
#include "modeldb/engine/engine.h"
#include "runtime/maths/maths.h"

namespace blm {

// ---------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------

void EVALBS(std::int32_t curve, float t, std::int32_t order, std::span<float> result) {
  const BsplineState& st = bspline_state();
  const CurveLayout& cl = st.curve;
  const std::int32_t r = st.r;
  const Record rec = bring_in(cl.type, curve);
  bool open = false;
  GELOVA(rec.offset, cl.open, rec.length, open);
  const std::int32_t m = read_word(rec.offset + cl.dimension);
  const std::int32_t k = read_word(rec.offset + cl.order);
  const std::int32_t n = read_word(rec.offset + cl.count);
  std::int32_t hint = read_word(rec.offset + cl.hint);
  // A result array shorter than the curve's point dimension is a fault, because BVALU2 would
  // otherwise write past its end.
  if (static_cast<std::size_t>(std::max(m, 0)) > result.size()) bspline_fault(-12, "EVALBS");
  std::int32_t c = n;
  // A closed curve stores its first k - 1 coefficient rows again after row n, so c counts n + k -
  // 1 rows. The parameter is periodic: on a range of 0 to 4, t = 4.5 is evaluated at 0.5.
  if (!open) {
    c = n + k - 1;
    const float first = read_real_word(rec.offset + cl.first);
    const float last = read_real_word(rec.offset + cl.last);
    if (last > first) t = RNGWRP(t, first, last);
  }

  // The record is held in place while scratch space is taken, since the offsets below are still
  // counted from rec.offset afterwards.
  FIXBUF(rec.offset, rec.length);
  std::int32_t scratch = 0;
  SIZSCR(k * m * k, scratch);
  RELBUF(rec.offset, rec.length);

  // The record holds c + k knots, then c rows of m coefficients, then k * m reals of working space
  // that NEWBSP allows for. A closed cubic through 8 points in space has c = 11: 15 knots, 33
  // coefficient values and 12 work values.
  const std::int32_t knots = rec.offset + cl.knots;
  const std::int32_t coef = knots + (c + k) * r;
  const std::int32_t work = coef + c * m * r;
  BVALU2(RealWords(result.data()), RealWords(pool_words() + knots), RealWords(pool_words() + coef),
         c, k, m, RealWords(pool_words() + scratch), t, RealWords(pool_words() + work), hint, order);

  RELSCR(scratch);
  // The interval found goes back into the record, where the walks pick it up through GIVBSP. The
  // work area was written directly, so it has to be marked changed too.
  PUINVA(rec.offset, cl.hint, rec.length, hint);
  CNGBUF(work, k * m * r);
}

float SPANBS(std::int32_t curve, float t1, float t2) {
  bool open = false;
  BSPOPN(curve, open);
  if (open) return t2 - t1;
  float a = 0.0f, b = 0.0f;
  GBSLIM(curve, a, b);
  const float period = b - a;
  // Equal ends mean a full turn, not an empty span, and no span is longer than one period.
  if (t2 == t1 || t2 - t1 >= period) return period;
  const float r1 = RNGWRP(t1, a, b);
  const float r2 = RNGWRP(t2, a, b);
  if (r2 > r1) return r2 - r1;
  // The span runs over the end of the period: from 3 to 1 on a range of 0 to 4 it is (4 - 3) + (1
  // - 0) = 2.
  if (r2 < r1) return (b - r1) + (r2 - a);
  // The ends differ as given but wrap to the same parameter, such as 5 and 1 with period 4, which
  // again counts as a full turn.
  return period;
}

// ---------------------------------------------------------------------------
// Walk
// ---------------------------------------------------------------------------

CurveHeader read_header(std::int32_t curve, std::string_view routine) {
  CurveHeader h;
  GHDBSP(curve, h.open, h.m, h.k, h.n, h.first, h.last);
  if (std::fabs(h.last - h.first) < bspline_tolerances().length) bspline_fault(-11, routine);
  return h;
}

bool plan_range(std::int32_t curve, const CurveHeader& h, float t1, float t2, WalkPlan& plan) {
  const float toll = bspline_tolerances().length;
  // Ranges planned here are walked upwards whatever the order of the ends; DRWDBS builds its own
  // plan when it needs to go backwards.
  plan.direction = 1;
  if (h.open) {
    if (std::fabs(t1 - t2) <= toll) return false;
    plan.start = std::min(t1, t2);
    plan.end = std::max(t1, t2);
  } else {
    const float r1 = RNGWRP(t1, h.first, h.last);
    const float r2 = RNGWRP(t2, h.first, h.last);
    if (std::fabs(r2 - r1) > toll) {
      plan.start = r1;
      plan.end = r2;
    } else if (std::fabs(SPANBS(curve, t1, t2)) > toll) {
      // The wrapped ends nearly coincide but the span is long, as from 1.005 to 1 with period 4,
      // where SPANBS gives 3.995. The walk then takes the whole curve from its first parameter
      // instead of from t1.
      plan.start = h.first;
      plan.end = h.last;
    } else {
      plan.start = r1;
      plan.end = r2;
    }
  }
  plan.two_passes = plan.start >= plan.end;
  return true;
}

void walk_curve(std::int32_t curve, const CurveHeader& h, const WalkPlan& plan, std::int32_t hint,
                bool substeps, const WalkVisitor& visit) {
  const BsplineTolerances& tol = bspline_tolerances();
  const std::int32_t dir = plan.direction;
  const std::int32_t last_index = h.n + h.k;
  bool second = false;
  // With two passes, the first one runs to the end of the parameter range in the walking
  // direction, and plan.end becomes the target only in the second.
  float pass_end = plan.two_passes ? (dir > 0 ? h.last : h.first) : plan.end;
  float current = plan.start;
  // The hint is the interval holding the start, between knots hint and hint + 1. As the loop steps
  // i before using it, the first knot looked at is hint + 1 going up and hint going down.
  std::int32_t i = dir > 0 ? hint : hint + 1;
  // Walking direction: A lies before B.
  auto before = [dir](float a, float b) { return dir > 0 ? a < b : a > b; };
  for (;;) {
    i += dir;
    float stop = pass_end;
    bool last_stop = true;
    if (i >= 1 && i <= last_index) {
      float knot = 0.0f;
      GKNBSP(curve, i, knot);
      if (before(knot, pass_end)) {
        stop = knot;
        last_stop = false;
      }
    }
    // Stops within the length tolerance of the current point are passed over without a visit, so
    // the k-fold end knots of an open curve don't yield repeated points.
    if (std::fabs(stop - current) > tol.length) {
      if (substeps && h.k >= 3) {
        // The factor 1.0001 makes the last step overshoot the stop, so rounding can't add a point
        // just before it. With 5 substeps over a span of 1 the points are 0.20002, 0.40004,
        // 0.60006 and 0.80008; the next, 1.0001, ends the loop. The test t != current ends it when
        // a step is too small to change t.
        const float step = std::max(std::fabs(stop - current) / static_cast<float>(tol.substeps) *
                                        1.0001f,
                                    tol.length);
        const float signed_step = dir > 0 ? step : -step;
        for (float t = current + signed_step; before(t, stop) && t != current;
             t += signed_step) {
          if (!visit(t, current)) return;
          current = t;
        }
      }
      const float previous = current;
      current = stop;
      if (!visit(stop, previous)) return;
    }
    if (!last_stop) continue;
    if (!plan.two_passes || second) return;
    second = true;
    // Both ends of the period are the same point of the curve, so the restart isn't visited again.
    // The index is set on the restart knot, and the step at the top of the loop moves it to the
    // next one.
    current = dir > 0 ? h.first : h.last;
    i = dir > 0 ? h.k : last_index;
    pass_end = plan.end;
  }
}

// ---------------------------------------------------------------------------
// Extent and drawing
// ---------------------------------------------------------------------------

void DRAWBS(std::int32_t curve, float t1, float t2, std::int32_t, std::span<float, 6> box) {
  const CurveHeader h = read_header(curve, "DRAWBS");
  WalkPlan plan;
  if (!plan_range(curve, h, t1, t2, plan)) return;
  std::array<float, 3> p{};
  EVALBS(curve, plan.start, 0, p);
  for (int c = 0; c < 3; ++c) box[c] = box[c + 3] = p[c];
  // The hint must be read after the evaluation at plan.start, which stores the interval of that
  // parameter. The walk keeps its own copy, so evaluations made by the visitor don't disturb it.
  std::int32_t hint = 0;
  GIVBSP(curve, hint);
  walk_curve(curve, h, plan, hint, true, [&](float t, float) {
    EVALBS(curve, t, 0, p);
    for (int c = 0; c < 3; ++c) {
      box[c] = std::min(box[c], p[c]);
      box[c + 3] = std::max(box[c + 3], p[c]);
    }
    return true;
  });
}

void BSPDRW(std::int32_t curve, float t1, float t2, std::int32_t pen) {
  const CurveHeader h = read_header(curve, "DRAWBS");
  WalkPlan plan;
  if (!plan_range(curve, h, t1, t2, plan)) return;
  const auto& movdrw = jacket_upper_seam().MOVDRW;
  std::array<float, 3> p{};
  EVALBS(curve, plan.start, 0, p);
  movdrw(p, 0);
  std::int32_t hint = 0;
  GIVBSP(curve, hint);
  walk_curve(curve, h, plan, hint, true, [&](float t, float) {
    EVALBS(curve, t, 0, p);
    movdrw(p, pen);
    return true;
  });
}

// ---------------------------------------------------------------------------
// Developed footprint
// ---------------------------------------------------------------------------

namespace {

std::int32_t truncate(float x) { return static_cast<std::int32_t>(x); }

// Half of J rounded away from zero: INT((J + sign J) / 2).
std::int32_t half_turns(std::int32_t j) { return (j + (j >= 0 ? 1 : -1)) / 2; }

// A shifted by whole turns to within about half a turn of B.
float shift_towards(float a, float b) {
  // The quotient counts half turns and is rounded to whole turns: from a = 0 to b = 10 it is 3.18,
  // cut to 3, giving 2 turns and a result of 12.57.
  const float pi = bspline_tolerances().pi;
  return a + 2.0f * pi * static_cast<float>(half_turns(truncate((b - a) / pi)));
}

// A lies about half a turn from REFERENCE, modulo full turns.
bool ambiguous(float a, float reference) {
  const BsplineTolerances& tol = bspline_tolerances();
  // Whole turns drop out, so distances of 0.5 and 1.5 turns are both ambiguous. tol.fraction is
  // measured in turns, not radians.
  const float turns = std::fabs(reference - a) / (2.0f * tol.pi);
  const float fraction = turns - std::trunc(turns);
  return std::fabs(fraction - 0.5f) <= tol.fraction;
}

struct Developed {
  float angle = 0.0f, radius = 0.0f, axial = 0.0f;
};

Developed develop(std::int32_t curve, float t, std::span<const float, 12> frame) {
  std::array<float, 3> p{}, q{};
  EVALBS(curve, t, 0, p);
  Developed d;
  CYLDEV(frame, p, q, d.angle, d.radius);
  d.axial = q[1];
  return d;
}

}  // namespace

// Pen 0 only measures, leaving the extents in angles and axial; other pens draw. Outside mode 0 a
// measuring call also sets reference, from which a later drawing call chooses its turn. In mode 0
// the start is placed by running, which each completed call leaves at its last angle, so pieces
// can be chained.
void DRWDBS(std::int32_t curve, float t1, float t2, std::int32_t direction,
            std::span<const float, 12> frame, std::int32_t plain, float radius0, float factor,
            std::int32_t mode, std::int32_t pen, float& reference, float& running,
            std::span<float, 2> angles, std::span<float, 2> axial) {
  const BsplineTolerances& tol = bspline_tolerances();
  const CurveHeader h = read_header(curve, "DRWDBS");
  if (!h.open) {
    t1 = RNGWRP(t1, h.first, h.last);
    t2 = RNGWRP(t2, h.first, h.last);
  } else if (std::fabs(t1 - t2) <= tol.length) {
    return;
  }
  WalkPlan plan;
  plan.start = t1;
  plan.end = t2;
  plan.direction = direction >= 0 ? 1 : -1;
  // Equal ends give two passes in either direction, which takes a closed curve once round.
  plan.two_passes = plan.direction > 0 ? t1 >= t2 : t1 <= t2;

  const Developed start = develop(curve, t1, frame);
  std::int32_t hint = 0;
  GIVBSP(curve, hint);
  float a0 = start.angle;
  if (mode == 0) {
    a0 = shift_towards(a0, running);
  } else if (pen == 0) {
    reference = a0;
  } else if (!ambiguous(a0, reference)) {
    a0 = shift_towards(a0, reference);
  } else {
    // About half a turn from the reference: the next clearly placed point
    // decides the turn.
    float ahead = a0;
    walk_curve(curve, h, plan, hint, true, [&](float t, float) {
      ahead = develop(curve, t, frame).angle;
      return ambiguous(ahead, reference);
    });
    // The start is first placed near the clear point ahead, then moved by the turns that bring
    // that point near the reference. With reference pi, start 0 and 3 pi/2 ahead, the start
    // becomes 2 pi and the second shift is zero.
    a0 = shift_towards(a0, ahead);
    a0 = a0 + 2.0f * tol.pi * static_cast<float>(half_turns(truncate((reference - ahead) / tol.pi)));
  }

  auto abscissa = [&](float a, float r) {
    float x = a * r;
    // The abscissa is arc length, angle times radius, corrected for the difference from radius0:
    // radius 1, radius0 2 and factor 0.5 add 0.5.
    if (plain == 0) x = x + (radius0 - r) * factor;
    return x;
  };
  const auto& movdrw = jacket_upper_seam().MOVDRW;
  running = a0;
  if (pen == 0) {
    angles[0] = angles[1] = a0;
    axial[0] = axial[1] = start.axial;
  } else {
    const std::array<float, 3> q{abscissa(a0, start.radius), start.axial, 0.0f};
    movdrw(q, 0);
  }
  walk_curve(curve, h, plan, hint, true, [&](float t, float) {
    const Developed d = develop(curve, t, frame);
    // Each angle is placed by the one before it, so the development carries on past a full turn:
    // after 3 pi/2, an angle of 0 becomes 2 pi. This relies on neighbouring stops being less than
    // half a turn apart.
    const float a = shift_towards(d.angle, running);
    running = a;
    if (pen == 0) {
      angles[0] = std::min(angles[0], a);
      angles[1] = std::max(angles[1], a);
      axial[0] = std::min(axial[0], d.axial);
      axial[1] = std::max(axial[1], d.axial);
    } else {
      const std::array<float, 3> q{abscissa(a, d.radius), d.axial, 0.0f};
      movdrw(q, pen);
    }
    return true;
  });
}

}  // namespace blm
