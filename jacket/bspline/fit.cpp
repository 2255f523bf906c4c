// Fitting a stored B-spline curve through a point list, and the parameters
// of the list's critical points on it.
//
// Everything happens in place in the two new records: the points are read
// straight into the curve record's coefficient area, the chord-length
// parameters are computed in the parameter record, and the solver writes the
// coefficients over the points. Both records stay fixed in the pool from the
// first direct word access to the last, and every range written directly is
// marked changed.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "jacket/bspline/bspline.h"
#include "jacket/bspline/internal.h"
#include "jacket/bspline/numeric.h"
#include "jacket/bspline/state.h"
#include "modeldb/engine/engine.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

constexpr std::int32_t kNone = -1;

// Distance of rows I and J (M values each) of ROWS.
float row_distance(RealWords rows, std::int32_t m, std::int32_t i, std::int32_t j) {
  // Row numbers count from 1. The values are copied out because VECDST takes plain float arrays,
  // while the rows are read through RealWords.
  std::vector<float> a(static_cast<std::size_t>(m)), b(static_cast<std::size_t>(m));
  for (std::int32_t c = 0; c < m; ++c) {
    a[static_cast<std::size_t>(c)] = rows.get(static_cast<std::ptrdiff_t>(i - 1) * m + c);
    b[static_cast<std::size_t>(c)] = rows.get(static_cast<std::ptrdiff_t>(j - 1) * m + c);
  }
  return VECDST(m, a.data(), b.data());
}

// The view points straight into the pool, so it holds only while the record or scratch area stays
// where it is.
RealWords pool_reals(std::int32_t offset) { return RealWords(pool_words() + offset); }

}  // namespace

// ---------------------------------------------------------------------------
// Parameters and knots
// ---------------------------------------------------------------------------

void PARMT2(RealWords points, std::int32_t nder, const std::int32_t* deriv, std::int32_t m,
            std::int32_t n, bool open, std::int32_t, RealWords params) {
  const Vec tau{params};
  const std::int32_t npoints = n - nder;
  if (npoints < 1) return;
  tau.set(1, 0.0f);
  if (nder <= 0) {
    for (std::int32_t i = 2; i <= n; ++i)
      tau.set(i, tau(i - 1) + row_distance(points, m, i, i - 1));
    // A closed curve gets one more parameter, for the side back to the first point. The unit
    // square has 0, 1, 2, 3 and then 4, and KNOT2 takes the period from it.
    if (!open) tau.set(n + 1, tau(n) + row_distance(points, m, 1, n));
    return;
  }
  if (deriv[0] == 1) bspline_fault(-4, "PARMT2");
  // Parameters of the point rows only, measured between consecutive points.
  std::int32_t entry = 0, count = 1, previous = 1;
  // Point parameters are packed without gaps: with 4 rows and row 3 a derivative, rows 1, 2 and 4
  // fill parameters 1 to 3, and the third adds the distance from row 2 to row 4. EXPPAR spreads
  // them out again.
  for (std::int32_t r = 2; r <= n; ++r) {
    if (entry < nder && entry < kDerivativeRows && deriv[entry] == r) {
      ++entry;
      continue;
    }
    ++count;
    tau.set(count, tau(count - 1) + row_distance(points, m, r, previous));
    previous = r;
  }
  // The table must name its rows in ascending order and within 1 to n; an entry that is out of
  // order, repeated or too large is never matched and ends here.
  if (count != npoints || entry != nder) bspline_fault(-9, "PARMT2");
  if (!open) tau.set(count + 1, tau(count) + row_distance(points, m, 1, previous));
}

void KNOT1(RealWords params, RealWords knots, std::int32_t n, std::int32_t k, std::int32_t& kl,
           std::int32_t& kr) {
  const Vec tau{params};
  const Vec t{knots};
  if (n < k) bspline_fault(-3, "KNOT1");
  for (std::int32_t i = 1; i <= k; ++i) t.set(i, tau(1));
  for (std::int32_t i = 1; i <= k; ++i) t.set(n + i, tau(n));
  // Interior knots sit on parameters for even order and midway between two for odd order. With n =
  // 5 and k = 4 the only one is tau(3); with n = 4 and k = 3 it is the mean of tau(2) and tau(3).
  for (std::int32_t i = 1; i <= n - k; ++i) {
    if (k % 2 == 0)
      t.set(k + i, tau(i + k / 2));
    else
      t.set(k + i, (tau(i + (k - 1) / 2) + tau(i + (k + 1) / 2)) / 2.0f);
  }
  // An open curve has no coefficients wrapping round, so INTBSP reserves nothing for the side
  // blocks.
  kl = 0;
  kr = 0;
}

void KNOT2(RealWords params, RealWords knots, std::int32_t n, std::int32_t k, std::int32_t& kl,
           std::int32_t& kr) {
  const Vec tau{params};
  const Vec t{knots};
  if (k < 1 || k > n) bspline_fault(-2, "KNOT2");
  const float period = tau(n + 1) - tau(1);
  const std::int32_t h = k / 2;
  if (k % 2 == 0) {
    // The knots are the parameters continued periodically on both sides, n + 2k - 1 in all. For n
    // = 8 and k = 4, knots 1 and 2 are tau(7) and tau(8) less the period, 3 to 11 are tau(1) to
    // tau(9), and 12 to 15 are tau(2) to tau(5) plus the period.
    for (std::int32_t i = 1; i <= h; ++i) t.set(i, tau(n - k + h + i) - period);
    for (std::int32_t i = 1; i <= n + 1; ++i) t.set(h + i, tau(i));
    for (std::int32_t i = 1; i <= k + h - 2; ++i) t.set(n + k - h + 1 + i, tau(i + 1) + period);
  } else {
    auto mu = [&](std::int32_t i) { return (tau(i) + tau(i + 1)) / 2.0f; };
    for (std::int32_t i = 1; i <= k - h; ++i) t.set(i, mu(n - k + h + i) - period);
    for (std::int32_t i = 1; i <= n; ++i) t.set(k - h + i, mu(i));
    for (std::int32_t i = 1; i <= k + h - 1; ++i) t.set(n + k - h + i, mu(i) + period);
  }
  // Together kl and kr make up the k - 1 wrapped columns: 2 and 1 for a cubic, 1 and 0 for order
  // 2.
  kl = h;
  kr = k - h - 1;
}

void KNOT0(RealWords params, RealWords knots, std::int32_t n, std::int32_t k, std::int32_t& kl,
           std::int32_t& kr) {
  const Vec tau{params};
  const Vec t{knots};
  if (k < 1 || k > n) bspline_fault(-2, "KNOT0");
  for (std::int32_t i = 1; i <= k; ++i) t.set(i, tau(1));
  if (k % 2 == 0) {
    // Unlike KNOT1, this puts a knot at every interior parameter. For n = 5 and k = 4 that makes
    // 11 knots instead of 9, so the curve has more coefficients than there are rows of data.
    for (std::int32_t i = 1; i <= n - 2; ++i) t.set(k + i, tau(i + 1));
    for (std::int32_t i = 0; i < k; ++i) t.set(k + n - 1 + i, tau(n));
  } else {
    for (std::int32_t i = 1; i <= n - 1; ++i) t.set(k + i, (tau(i) + tau(i + 1)) / 2.0f);
    for (std::int32_t i = 0; i < k; ++i) t.set(k + n + i, tau(n));
  }
  kl = 0;
  kr = 0;
}

void EXPPAR(const std::int32_t* deriv, std::int32_t nder, std::int32_t n, RealWords params) {
  const Vec tau{params};
  if (nder <= 0) return;
  if (deriv[0] < 2) bspline_fault(-4, "EXPPAR");
  // From the last row down: a point row takes the next point parameter from
  // the top of the packed ones, a derivative row the parameter of the point
  // row below its group, which is still the top packed one.
  std::int32_t entry = std::min(nder, kDerivativeRows);
  std::int32_t source = n - nder;
  // Going down lets the values spread in place, since the source never lies above the row being
  // written. With n = 4 and row 3 a derivative, row 4 takes packed value 3, rows 3 and 2 both take
  // value 2, and row 1 keeps its own.
  for (std::int32_t r = n; r >= 1; --r) {
    if (source < 1) bspline_fault(-8, "EXPPAR");
    if (entry >= 1 && deriv[entry - 1] == r) {
      tau.set(r, tau(source));
      --entry;
    } else {
      tau.set(r, tau(source));
      --source;
    }
  }
  if (entry != 0) bspline_fault(-5, "EXPPAR");
}

// ---------------------------------------------------------------------------
// Interpolation driver
// ---------------------------------------------------------------------------

void INTBSP(RealWords params, RealWords data, std::int32_t m, std::int32_t n,
            const std::int32_t* deriv, std::int32_t, bool open, RealWords knots,
            RealWords coef, std::int32_t k, std::int32_t kl, std::int32_t kr,
            std::int32_t curve_off, std::int32_t curve_len, std::int32_t param_off,
            std::int32_t param_len) {
  const std::int32_t r = bspline_state().r;
  // NEWBSP passes the same area as data and coef, in which case this leaves the points as they are
  // and SPLINT solves over them.
  for (std::int32_t i = 0; i < m * n; ++i) coef.put(i, data.get(i));
  const std::int32_t c = open ? n : n + k - 1;
  const std::int32_t rows = n - kl;
  const std::int32_t q_words = k * rows * r;
  const std::int32_t b_words = kr * rows * r;
  // The band entries count one word each because they are integers; the other blocks hold reals of
  // r words. A closed cubic through 8 points has kl = 2, kr = 1 and 6 rows, which takes 24, 6 and
  // 16 reals for q, b and cc.
  const std::int32_t words = 8 + q_words + rows + b_words + n * kl * r;
  // The views passed in point into these records, so they are held while scratch space is taken. A
  // length of zero skips the hold for that record.
  if (curve_len > 0) FIXBUF(curve_off, curve_len);
  if (param_len > 0) FIXBUF(param_off, param_len);
  std::int32_t scratch = 0;
  SIZSCR(words, scratch);
  if (curve_len > 0) RELBUF(curve_off, curve_len);
  if (param_len > 0) RELBUF(param_off, param_len);

  const std::int32_t q = scratch + 8;
  const std::int32_t iband = q + q_words;
  const std::int32_t b = iband + rows;
  const std::int32_t cc = b + b_words;
  SPLINT(params, coef, n, deriv, knots, coef, c, k, m, pool_reals(q), rows,
         pool_words() + iband, pool_reals(b), kr, pool_reals(cc), kl, std::max(kl, 1));
  if (!open) {
    // The coefficients repeat with the period.
    for (std::int32_t i = 0; i < (k - 1) * m; ++i) coef.put(n * m + i, coef.get(i));
  }
  RELSCR(scratch);
}

// ---------------------------------------------------------------------------
// Fitting
// ---------------------------------------------------------------------------

std::int32_t NEWBSP(std::int32_t head, std::int32_t interpolate, std::int32_t order,
                    std::int32_t no_natural, std::int32_t& status) {
  const BsplineState& st = bspline_state();
  const CurveLayout& cl = st.curve;
  const std::int32_t r = st.r;
  status = 0;
  std::int32_t records = 0, derivatives = 0, m = 0, first_record = kNone, last_record = kNone;
  bool open = false;
  GHDBSL(head, records, derivatives, open, m, first_record, last_record);
  const std::int32_t n = records + derivatives;
  // The order is cut to the number of points, as the knot routines refuse k above n: order 4
  // through 3 points gives a curve of order 3.
  const std::int32_t k = std::min(order, n);

  // Derivative conditions and natural end conditions are not used by this
  // system and are refused rather than fitted half-way.
  if (interpolate != 0 && no_natural == 0) bspline_fault(-1, "NEWBSP");
  if (derivatives != 0) bspline_fault(-9, "NEWBSP");

  const std::int32_t c = open ? n : n + k - 1;
  const std::int32_t q = open ? n : n + 1;
  // The last term covers c * m coefficients and the k * m working values that EVALBS uses behind
  // them.
  const std::int32_t curve = NEWDAT(cl.type, (c + k) * r + cl.knots + (c + k) * m * r, status);
  if (status != 0) return kNone;
  const std::int32_t params = NEWDAT(cl.param_type, q * r + 1, status);
  if (status != 0) {
    // Without its parameter record the curve is of no use, so it is deleted before returning and
    // the caller has nothing to clean up.
    DELDAT(cl.type, curve);
    return kNone;
  }

  const Record crec = bring_in(cl.type, curve);
  // The curve record is fixed before the parameter record is brought in, so its offset stays good.
  // The views below are taken once both are fixed.
  FIXBUF(crec.offset, crec.length);
  const Record prec = bring_in(cl.param_type, params);
  FIXBUF(prec.offset, prec.length);

  const RealWords knots = pool_reals(crec.offset + cl.knots);
  const RealWords coef = pool_reals(crec.offset + cl.knots + (c + k) * r);
  const RealWords tau = pool_reals(prec.offset + cl.param_values);

  // The points, row by row, straight into the coefficient area.
  std::array<std::int32_t, kDerivativeTable> table{};
  table.fill(0);
  // No row has number -1, so the table matches nothing and the solver sees point rows only.
  table[0] = -1;
  std::int32_t record = first_record;
  for (std::int32_t i = 0; i < records; ++i) {
    const Record prow = bring_in(st.list.type, record);
    std::int32_t count = 0;
    GEINVA(prow.offset, st.list.count, prow.length, count);
    if (count != 0) bspline_fault(-9, "NEWBSP");
    std::int32_t forward = kNone, backward = kNone;
    GPTBSL(record, crec.offset, crec.length, m, coef.from(static_cast<std::ptrdiff_t>(i) * m),
           count, nullptr, forward, backward);
    record = forward;
  }

  PARMT2(coef, 0, table.data(), m, n, open, q, tau);
  std::int32_t kl = 0, kr = 0;
  float first = 0.0f, last = 0.0f;
  if (!open) {
    KNOT2(tau, knots, n, k, kl, kr);
    // For a closed curve the range starts at knot k and ends at knot k + n, exactly one period
    // later. For a cubic knot 4 is tau(2), so the range runs from tau(2) to tau(2) plus the period
    // and doesn't start at 0.
    first = knots.get(k - 1);
    last = knots.get(k + n - 1);
  } else {
    KNOT1(tau, knots, n, k, kl, kr);
    first = knots.get(0);
    last = knots.get(k + n - 1);
  }
  PUREVA(crec.offset, cl.first, crec.length, first);
  PUREVA(crec.offset, cl.last, crec.length, last);

  // With interpolate 0 no solving is done and the points themselves stay in the coefficient area.
  if (interpolate != 0) {
    INTBSP(tau, coef, m, n, table.data(), 1, open, knots, coef, k, kl, kr, crec.offset,
           crec.length, prec.offset, prec.length);
  }

  CNGBUF(crec.offset + cl.knots, crec.length - cl.knots);
  if (prec.length > 1) CNGBUF(prec.offset + 1, prec.length - 1);

  PULOVA(crec.offset, cl.open, crec.length, open);
  PUINVA(crec.offset, cl.dimension, crec.length, m);
  PUINVA(crec.offset, cl.order, crec.length, k);
  // The count leaves out the k - 1 repeated rows of a closed curve; EVALBS adds them back from the
  // open flag.
  PUINVA(crec.offset, cl.count, crec.length, open ? c : n);
  PUINVA(crec.offset, cl.hint, crec.length, -1);
  PUI4VA(crec.offset, cl.params, crec.length, params);
  PUINVA(crec.offset, cl.critical, crec.length, 0);
  PUINVA(prec.offset, cl.param_count, prec.length, q);

  RELBUF(prec.offset, prec.length);
  RELBUF(crec.offset, crec.length);
  return curve;
}

// ---------------------------------------------------------------------------
// Critical points
// ---------------------------------------------------------------------------

void CRITBS(std::int32_t head, std::int32_t& curve) {
  const BsplineTolerances& tol = bspline_tolerances();
  std::int32_t count = 0;
  std::array<float, 3> point1{}, point2{};
  GCPBSL(head, count, point1, point2);
  float parameter1 = 0.0f, parameter2 = 0.0f;
  const float tiny = SMLREA();

  std::int32_t failure = 0;
  auto locate = [&](std::span<const float, 3> point, float& parameter) {
    float t = 0.0f, distance = 0.0f;
    std::int32_t status = 0;
    BSPCLP(curve, point, tol.search, tiny, t, distance, status);
    // Written as a negated test so that a distance that isn't a number also counts as a failure.
    // The parameter is set only on success.
    if (status != 0 || !(distance <= tol.length)) {
      failure = -13;
      return false;
    }
    parameter = t;
    return true;
  };

  if (count == 1) {
    locate(point1, parameter1);
  } else if (count == 2) {
    if (locate(point2, parameter2)) locate(point1, parameter1);
    // The two parameters are stored in ascending order, whatever order the critical points had in
    // the list.
    if (failure == 0 && parameter2 < parameter1) std::swap(parameter1, parameter2);
  } else if (count != 0) {
    failure = -14;
  }

  if (failure != 0) {
    BSPMSG(failure);
    MSGPUT("Unable to calculate intersection line");
    MSGUSE(-1);
    // Nobody holds the curve any more: it goes with the handle.
    DELBSP(curve);
    return;
  }
  // A list without critical points also arrives here and stores count 0 with both parameters zero;
  // with one point only the second stays zero.
  PCRBSP(curve, count, parameter1, parameter2);
}

}  // namespace blm
