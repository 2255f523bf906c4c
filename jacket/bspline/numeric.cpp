// Spline interpolation by collocation with a bordered band solver, and the
// evaluation of a curve piece from its Taylor table at the left end of its
// knot interval.
//
// The collocation matrix W (N x N) of a closed curve is a band with a border:
// band rows 1..N1 keep at most KB entries round their diagonal in Q, their
// entries in the last M2 columns (unknowns that wrap round the period) in B;
// the last M rows are dense in C. Elimination runs without pivoting; each
// pivot row is divided by its pivot (unit upper factor) and the multipliers
// stay unscaled in place, so the solve divides by the pivots on the way
// forward. Only an exact zero counts as a zero pivot.
#include "jacket/bspline/numeric.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "jacket/bspline/internal.h"
#include "jacket/bspline/state.h"
#include "runtime/util/util.h"

namespace blm {

// Finds the coefficients of a spline through given points and evaluates such a spline or its
// derivatives. SPLINT fills the matrix row by row with basis values from BSPBDV, has BNDFAC factor
// it in place, and calls BNDSLV once per coordinate on the same factors. BVALU2 finds the knot
// interval with BSPLOC and builds its Taylor table with BSPBVL. The basis routines and BSPLOC keep
// work values in the shared library state between calls, so interleaved use by two callers would
// mix them up. Bad shapes and zero pivots do not return to the caller.
void bspline_stop(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  ENDRUN(1);
}

namespace {

// The factors of the bordered band matrix as the factorisation and the
// solve see them, after the shape checks that both make.
struct Band {
  Mat Q, B, C;
  // n counts all unknowns and nb those whose columns lie in Q; the other n - nb columns are in B.
  // A closed cubic through 8 points has n1 = 6, m = 2, m2 = 1, so n = 8 and nb = 7.
  std::int32_t n, nb;
};

Band band_of(RealWords q, std::int32_t n1, std::int32_t kb, RealWords b, std::int32_t m2,
             RealWords c, std::int32_t m, std::int32_t ldc, const char* stop1, const char* stop2) {
  if (m < 0 || n1 < 1 || m2 < 0 || kb < 1) bspline_stop(stop1);
  if (kb > n1 + m - m2) bspline_stop(stop2);
  return Band{Mat{q, n1}, Mat{b, n1}, Mat{c, ldc}, n1 + m, n1 + m - m2};
}

// Slot of column COL in band row ROW.
std::int32_t slot_of(const std::int32_t* iband, std::int32_t row, std::int32_t col) {
  // iband holds the slot of the diagonal entry, and the other columns are counted from there. With
  // iband 2 in row 3, column 4 is in slot 3.
  return col - row + iband[row - 1];
}

// Row S below row R takes part in eliminating column R (its band reaches it).
bool reaches(const std::int32_t* iband, std::int32_t s, std::int32_t r) {
  // The first column of row s is s - iband + 1. Row 5 with iband 3 starts at column 3, so it takes
  // part for columns 3 and 4 but not for 2.
  return s - iband[s - 1] < r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Basis values
// ---------------------------------------------------------------------------

void BSPBDV(RealWords t, std::int32_t jhigh, std::int32_t index, float x, std::int32_t left,
            float* v, std::int32_t mder) {
  BsplineState& st = bspline_state();
  const Vec T{t};
  auto& dr = st.bdv_dr;
  auto& dl = st.bdv_dl;
  std::int32_t& j = st.bdv_j;
  // Index 2 goes on from the order reached by the last call, and index 3 does so without the
  // differencing steps; other values restart at order 1. Going on needs the same knots, x, left
  // and v as before, since only j and the knot distances are kept.
  if (index != 2 && index != 3) {
    j = 1;
    v[0] = 1.0f;
  }
  if (index != 3) {
    // The mder differencing steps come first and give the derivative of order mder for splines of
    // order mder + 1. They run even past jhigh, so v needs room for mder + 1 values; SPLINT keeps
    // mder at k - 1 or less.
    while (j <= mder && j < kMaxOrder) {
      dr[j - 1] = T(left + j) - x;
      dl[j - 1] = x - T(left + 1 - j);
      float saved = 0.0f;
      for (std::int32_t i = 1; i <= j; ++i) {
        // The divisor is T(left + i) - T(left + i - j), as x cancels out. It spans the interval
        // from T(left) to T(left + 1), so it is positive whenever that interval is not empty.
        const float term = static_cast<float>(j) * v[i - 1] / (dr[i - 1] + dl[j - i]);
        v[i - 1] = saved - term;
        saved = term;
      }
      v[j] = saved;
      ++j;
    }
  }
  while (j < jhigh) {
    dr[j - 1] = T(left + j) - x;
    dl[j - 1] = x - T(left + 1 - j);
    // Raising the order of a derivative needs this extra factor; for mder = 1 it is 2 at j = 2 and
    // 1.5 at j = 3. The differencing loop leaves j at mder + 1, so the divisor is at least 1.
    const float f = static_cast<float>(j) / static_cast<float>(j - mder);
    float saved = 0.0f;
    for (std::int32_t i = 1; i <= j; ++i) {
      const float term = f * v[i - 1] / (dr[i - 1] + dl[j - i]);
      v[i - 1] = saved + dr[i - 1] * term;
      saved = dl[j - i] * term;
    }
    v[j] = saved;
    ++j;
  }
}

void BSPBVL(RealWords t, std::int32_t jhigh, std::int32_t index, float x, std::int32_t left,
            float* v) {
  BsplineState& st = bspline_state();
  const Vec T{t};
  auto& dr = st.bvl_dr;
  auto& dl = st.bvl_dl;
  std::int32_t& j = st.bvl_j;
  // With index 2 the order is raised from where the last call stopped, which lets BVALU2 collect
  // orders 1 to k at the cost of one build-up. For unit knot spacing and x = T(left) the values
  // grow from 1 to (1, 0), (1/2, 1/2, 0) and (1/6, 4/6, 1/6, 0).
  if (index != 2) {
    j = 1;
    v[0] = 1.0f;
  }
  while (j < jhigh) {
    dr[j - 1] = T(left + j) - x;
    dl[j - 1] = x - T(left + 1 - j);
    float saved = 0.0f;
    for (std::int32_t i = 1; i <= j; ++i) {
      const float term = v[i - 1] / (dr[i - 1] + dl[j - i]);
      v[i - 1] = saved + dr[i - 1] * term;
      saved = dl[j - i] * term;
    }
    v[j] = saved;
    ++j;
  }
}

// ---------------------------------------------------------------------------
// Interpolation
// ---------------------------------------------------------------------------

void SPLINT(RealWords tau, RealWords data, std::int32_t n, const std::int32_t* deriv,
            RealWords knots, RealWords coef, std::int32_t nt, std::int32_t k, std::int32_t d,
            RealWords q, std::int32_t n1, std::int32_t* iband, RealWords b, std::int32_t m2,
            RealWords c, std::int32_t m, std::int32_t ldc) {
  BsplineState& st = bspline_state();
  const Vec TAU{tau};
  const Vec T{knots};
  const Mat Q{q, n1};
  const Mat B{b, n1};
  const Mat C{c, ldc};
  // The upper limit on k protects the work arrays in the shared state, which BSPBDV fills up to
  // order k.
  if (m < 0 || m2 < 0 || n1 < 0 || k < 1 || k > kMaxOrder || n1 + m != n) bspline_stop("SPLINT: 1");

  float period = 0.0f;
  std::int32_t shift = 0, lmax = n, left = k;
  // As many coefficients as points means an open curve, whose matrix is a plain band. A closed
  // curve has k - 1 more, which repeat unknowns one period on.
  if (nt == n) {
    if (m != 0 || m2 != 0) bspline_stop("SPLINT: 2");
  } else if (nt == n + k - 1) {
    if (m2 + m != k - 1 || m2 != (k - 1) / 2) bspline_stop("SPLINT: 4");
    // For the closed cubic through 8 points nt is 11, the period is T(12) - T(4) and the shift is
    // 8. The search starts at interval 3, one before the range, because the first point lies
    // there.
    period = T(nt + 1) - T(k);
    shift = nt - k + 1;
    lmax = n + m2;
    left = k - m2;
    for (std::int32_t i = 1; i <= n1; ++i)
      for (std::int32_t col = 1; col <= m2; ++col) B.set(i, col, 0.0f);
  } else {
    bspline_stop("SPLINT: 3");
  }
  const std::int32_t nb = n - m2;
  // Few points can leave fewer band columns than the order: 3 points at order 3 give nb = 2 and so
  // kb = 2.
  const std::int32_t kb = std::min(k, nb);
  float* v = st.splint_row.data();

  // Derivative order of ROW from the list under CURSOR (moved on when ADVANCE).
  std::int32_t cursor = 0;
  auto order_of = [&](std::int32_t row, bool advance) {
    // Row numbers come first in the list and their derivative orders kDerivativeRows places later.
    // The cursor only moves forward, so the rows must ascend; a row not listed interpolates the
    // value itself.
    if (cursor < kDerivativeRows && deriv[cursor] == row) {
      const std::int32_t j = deriv[cursor + kDerivativeRows];
      if (advance) ++cursor;
      return j;
    }
    return 0;
  };

  for (std::int32_t i = 1; i <= n1; ++i) {
    const std::int32_t j = order_of(i, true);
    // The interval only moves to the right from row to row, so the parameters must not decrease. A
    // parameter on a knot belongs to the interval that starts there.
    st.splint_tau = TAU(i);
    while (left < lmax && T(left + 1) <= st.splint_tau) ++left;
    iband[i - 1] = i - left + k;
    // The slot lies in 1..k just when basis function i is among the k that belong to the interval
    // of point i. Otherwise the diagonal would fall outside the band and there would be no pivot.
    if (iband[i - 1] < 1 || iband[i - 1] > k) bspline_fault(-7, "SPLINT");
    if (j < 0 || j > k - 1) bspline_stop("SPLINT: 7");
    // In row 1 of the closed cubic through 8 points left is 3, so one value wraps. For equal
    // chords 1/6 goes to the border for unknown 8, and 4/6, 1/6 and 0 go to slots 1 to 3, with the
    // diagonal now in slot 1.
    const std::int32_t nwrap = std::max(0, k - left);
    if (nwrap == 0) {
      BSPBDV(knots, k, 1, st.splint_tau, left, v, j);
    } else {
      // The same values one period on, where every knot they need exists;
      // the first NWRAP belong to the last unknowns.
      iband[i - 1] -= nwrap;
      BSPBDV(knots, k, 1, st.splint_tau + period, left + shift, v, j);
      for (std::int32_t s = 1; s <= nwrap; ++s) B.set(i, m2 - nwrap + s, v[s - 1]);
      for (std::int32_t s = k - nwrap + 1; s <= k; ++s) Q.set(i, s, 0.0f);
    }
    // In row 6 of the same curve left is 8 and nb is 7, so the last value goes to the border. The
    // other three move up by h = 1 into slots 2 to 4, and the diagonal moves from slot 2 to 3.
    const std::int32_t nover = std::max(0, left - nb);
    if (nover == 0) {
      for (std::int32_t s = 1; s <= k - nwrap; ++s) Q.set(i, s, v[nwrap + s - 1]);
    } else {
      // The band window moves left; the values beyond the band columns go to
      // the border columns.
      const std::int32_t h = nover - (k - nwrap - kb);
      iband[i - 1] += h;
      for (std::int32_t s = 1; s <= nover; ++s) B.set(i, s, v[k - nover + s - 1]);
      for (std::int32_t s = 1; s <= nover; ++s) Q.set(i, s, 0.0f);
      for (std::int32_t jj = nwrap + 1; jj <= k - nover; ++jj) Q.set(i, jj - nwrap + h, v[jj - 1]);
    }
  }

  if (m > 0) {
    for (std::int32_t row = 1; row <= m; ++row)
      for (std::int32_t col = 1; col <= n; ++col) C.set(row, col, 0.0f);
  }
  for (std::int32_t i = n1 + 1; i <= n; ++i) {
    st.splint_tau = TAU(i);
    while (left < nt && T(left + 1) <= st.splint_tau) ++left;
    const std::int32_t j = order_of(i, false);
    if (j < 0 || j > k - 1) bspline_stop("SPLINT: 9");
    BSPBDV(knots, k, 1, st.splint_tau, left, v, j);
    for (std::int32_t s = 1; s <= k; ++s) {
      const std::int32_t index = left - k + s - 1;
      // Basis functions past the last unknown fold back onto the first ones: with 8 points and
      // left = 9 the columns are 6, 7, 8 and 1. Adding n before the second remainder keeps a
      // negative index in range.
      const std::int32_t col = ((index % n) + n) % n + 1;
      C.set(i - n1, col, v[s - 1]);
    }
  }

  BNDFAC(q, n1, kb, iband, b, m2, c, m, ldc);
  const std::int32_t values = d * n;
  // The points become the right-hand sides in place. Their coordinates are interleaved, so each
  // solve starts at its own coordinate and steps by d.
  for (std::int32_t i = 0; i < values; ++i) coef.put(i, data.get(i));
  for (std::int32_t coord = 0; coord < d; ++coord) {
    const RealWords y = coef.from(coord);
    BNDSLV(q, n1, kb, iband, b, m2, c, m, ldc, y, y, d);
  }
}

void BNDFAC(RealWords q, std::int32_t n1, std::int32_t kb, const std::int32_t* iband, RealWords b,
            std::int32_t m2, RealWords c, std::int32_t m, std::int32_t ldc) {
  const auto [Q, B, C, n, nb] = band_of(q, n1, kb, b, m2, c, m, ldc, "BNDFAC: 1", "BNDFAC: 2");

  for (std::int32_t r = 1; r <= n1; ++r) {
    // Each band row needs its diagonal among the columns of Q, which holds as long as m is not
    // less than m2.
    if (r > nb) bspline_stop("BNDFAC: 3");
    const std::int32_t dr = iband[r - 1];
    if (dr < 1 || dr > kb) bspline_fault(-6, "BNDFAC");
    const float pivot = Q(r, dr);
    if (pivot == 0.0f) bspline_fault(-6, "BNDFAC");
    // A pivot in the last slot has nothing to its right within the band, so no band column of a
    // later row changes.
    if (dr >= kb) continue;
    // With 4/6 on the diagonal and 1/6 beside it, the scaled entry is 0.25. A next row with 1/6
    // and 4/6 then gets the pivot 4/6 - 1/6 * 0.25 = 0.625.
    for (std::int32_t s = dr + 1; s <= kb; ++s) Q.set(r, s, Q(r, s) / pivot);
    const std::int32_t last = r + kb - dr;
    for (std::int32_t s = r + 1; s <= n1 && reaches(iband, s, r); ++s) {
      const float l = Q(s, slot_of(iband, s, r));
      for (std::int32_t col = r + 1; col <= last; ++col) {
        const std::int32_t slot = slot_of(iband, s, col);
        // Band rows never start before the row above them, so the pivot
        // row's entries lie within row S's window.
        assert(slot >= 1 && slot <= kb);
        Q.set(s, slot, Q(s, slot) - l * Q(r, col - r + dr));
      }
    }
    for (std::int32_t j = 1; j <= m; ++j) {
      const float l = C(j, r);
      for (std::int32_t col = r + 1; col <= last; ++col)
        C.set(j, col, C(j, col) - l * Q(r, col - r + dr));
    }
  }

  // The border columns go through the same steps afterwards, using the multipliers left in Q and
  // C. Border column col is column nb + col of the dense rows.
  for (std::int32_t r = 1; r <= n1 && m2 > 0; ++r) {
    const float pivot = Q(r, iband[r - 1]);
    for (std::int32_t col = 1; col <= m2; ++col) B.set(r, col, B(r, col) / pivot);
    for (std::int32_t s = r + 1; s <= n1 && reaches(iband, s, r); ++s) {
      const float l = Q(s, slot_of(iband, s, r));
      for (std::int32_t col = 1; col <= m2; ++col) B.set(s, col, B(s, col) - l * B(r, col));
    }
    for (std::int32_t j = 1; j <= m; ++j) {
      const float l = C(j, r);
      for (std::int32_t col = 1; col <= m2; ++col)
        C.set(j, nb + col, C(j, nb + col) - l * B(r, col));
    }
  }

  // What remains is the dense m x m corner in columns n1 + 1 to n. Its last row has nothing left
  // to eliminate, but its pivot must still be checked.
  for (std::int32_t j = 1; j <= m; ++j) {
    const float pivot = C(j, n1 + j);
    if (pivot == 0.0f) bspline_fault(-6, "BNDFAC");
    if (j == m) break;
    for (std::int32_t col = n1 + j + 1; col <= n; ++col) C.set(j, col, C(j, col) / pivot);
    for (std::int32_t j2 = j + 1; j2 <= m; ++j2) {
      const float l = C(j2, n1 + j);
      for (std::int32_t col = n1 + j + 1; col <= n; ++col)
        C.set(j2, col, C(j2, col) - l * C(j, col));
    }
  }
}

void BNDSLV(RealWords q, std::int32_t n1, std::int32_t kb, const std::int32_t* iband, RealWords b,
            std::int32_t m2, RealWords c, std::int32_t m, std::int32_t ldc, RealWords y,
            RealWords r, std::int32_t inc) {
  const auto [Q, B, C, n, nb] = band_of(q, n1, kb, b, m2, c, m, ldc, "BNDSLV: 1", "BNDSLV: 2");
  auto Y = [&](std::int32_t i) { return y.get(static_cast<std::ptrdiff_t>(i - 1) * inc); };
  auto setY = [&](std::int32_t i, float v) { y.put(static_cast<std::ptrdiff_t>(i - 1) * inc, v); };
  // y and r may be the same words, as SPLINT passes them: each right-hand value is read before its
  // place is overwritten, and later steps read only y.
  auto R = [&](std::int32_t i) { return r.get(static_cast<std::ptrdiff_t>(i - 1) * inc); };

  for (std::int32_t row = 1; row <= n1; ++row) {
    if (row > nb) bspline_stop("BNDSLV: 3");
    const std::int32_t dr = iband[row - 1];
    if (dr < 1 || dr > kb) bspline_fault(-7, "BNDSLV");
    const float pivot = Q(row, dr);
    if (pivot == 0.0f) bspline_fault(-7, "BNDSLV");
    float sum = 0.0f;
    for (std::int32_t s = 1; s <= dr - 1; ++s) sum = sum + Q(row, s) * Y(row - dr + s);
    setY(row, (R(row) - sum) / pivot);
  }
  for (std::int32_t row = n1 + 1; row <= n; ++row) {
    const std::int32_t j = row - n1;
    const float pivot = C(j, row);
    if (pivot == 0.0f) bspline_fault(-7, "BNDSLV");
    float sum = 0.0f;
    // A dense row can touch all unknowns before it, so it has to wait until the band rows are
    // done.
    for (std::int32_t col = 1; col <= row - 1; ++col) sum = sum + C(j, col) * Y(col);
    setY(row, (R(row) - sum) / pivot);
  }
  // The upper factor has ones on its diagonal, so the last unknown is already final and the way
  // back divides by nothing.
  for (std::int32_t row = n - 1; row >= n1 + 1; --row) {
    float sum = 0.0f;
    for (std::int32_t col = row + 1; col <= n; ++col) sum = sum + C(row - n1, col) * Y(col);
    setY(row, Y(row) - sum);
  }
  if (m2 > 0) {
    // The unknowns of the border columns are final by now, so their share can be taken off every
    // band row before the band itself is solved backwards.
    for (std::int32_t row = n1; row >= 1; --row) {
      float sum = 0.0f;
      for (std::int32_t col = 1; col <= m2; ++col) sum = sum + B(row, col) * Y(nb + col);
      setY(row, Y(row) - sum);
    }
  }
  for (std::int32_t row = n1; row >= 1; --row) {
    const std::int32_t dr = iband[row - 1];
    if (dr >= kb) continue;
    float sum = 0.0f;
    for (std::int32_t s = dr + 1; s <= kb; ++s) sum = sum + Q(row, s) * Y(row - dr + s);
    setY(row, Y(row) - sum);
  }
}

// ---------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------

void BSPLOC(RealWords xt, std::int32_t lxt, float x, std::int32_t& left, std::int32_t& mflag) {
  const Vec XT{xt};
  // The search starts at the interval found last time, which makes neighbouring evaluations cheap.
  // The flag is -1 below the first value, 1 at or above the last and 0 between them.
  std::int32_t& ilo = bspline_state().loc_ilo;
  auto give = [&](std::int32_t l, std::int32_t f) {
    left = l;
    mflag = f;
  };
  std::int32_t ihi = ilo + 1;
  // The kept position may come from a longer array, so it is pulled back to the last interval of
  // this one.
  if (ihi >= lxt) {
    if (x >= XT(lxt)) return give(lxt, 1);
    if (lxt <= 1) return give(1, -1);
    ilo = lxt - 1;
    ihi = lxt;
  }
  if (x >= XT(ihi)) {
    // The step doubles until x is enclosed. From interval 2 towards 9 the bounds become 3 and 4,
    // then 4 and 6, then 6 and 10.
    std::int32_t step = 1;
    for (;;) {
      ilo = ihi;
      ihi = ilo + step;
      if (ihi >= lxt) {
        if (x >= XT(lxt)) return give(lxt, 1);
        ihi = lxt;
        break;
      }
      if (x < XT(ihi)) break;
      step *= 2;
    }
  } else {
    if (x >= XT(ilo)) return give(ilo, 0);
    std::int32_t step = 1;
    for (;;) {
      ihi = ilo;
      ilo = ihi - step;
      if (ilo <= 1) {
        ilo = 1;
        if (x < XT(1)) return give(1, -1);
        break;
      }
      if (x >= XT(ilo)) break;
      step *= 2;
    }
  }
  // XT(ilo) <= x < XT(ihi) holds throughout. Between 6 and 10 the middles 8 and 9 lead to interval
  // 9. Among repeated knots the last one is found, so the interval is not empty.
  for (std::int32_t middle = (ilo + ihi) / 2; middle != ilo; middle = (ilo + ihi) / 2) {
    if (x >= XT(middle))
      ilo = middle;
    else
      ihi = middle;
  }
  give(ilo, 0);
}

void BVALU2(RealWords result, RealWords t, RealWords a, std::int32_t nc, std::int32_t k,
            std::int32_t d, RealWords w, float x, RealWords tab, std::int32_t& ileft,
            std::int32_t jder) {
  if (k < 1 || k > kMaxOrder) bspline_stop("BVALU2:1");
  const Vec T{t};
  const Mat A{a, d};
  const Mat TAB{tab, d};
  // W(coordinate, i, l) as a D x K x K array.
  auto W = [&](std::int32_t coord, std::int32_t i, std::int32_t l) {
    return w.get((coord - 1) + static_cast<std::ptrdiff_t>(d) * ((i - 1) + k * (l - 1)));
  };
  auto setW = [&](std::int32_t coord, std::int32_t i, std::int32_t l, float v) {
    w.put((coord - 1) + static_cast<std::ptrdiff_t>(d) * ((i - 1) + k * (l - 1)), v);
  };

  std::int32_t left = 0, mflag = 0;
  // Only the first nc knots are searched, so an x at the right end T(nc + 1) still uses interval
  // nc. An x outside the range is evaluated with the polynomial of the end piece.
  BSPLOC(t, nc, x, left, mflag);
  if (left < k) left = k;
  while (T(left) >= T(left + 1)) {
    --left;
    if (left < k) bspline_stop("BVALU2:1");
  }

  // The table is rebuilt only when the interval changes, so ileft and tab belong together. After a
  // change of knots or coefficients the caller must set ileft to a value below k, such as -1, or
  // the old table is used.
  if (left != ileft) {
    ileft = left;
    if (k == 1) {
      for (std::int32_t coord = 1; coord <= d; ++coord) TAB.set(coord, 1, A(coord, left));
    } else {
      for (std::int32_t i = 1; i <= k; ++i)
        for (std::int32_t coord = 1; coord <= d; ++coord)
          setW(coord, i, 1, A(coord, left - k + i));
      // Layer l + 1 holds the coefficients of derivative l, each made from the differences of the
      // layer before.
      for (std::int32_t l = 1; l <= k - 1; ++l) {
        const std::int32_t kmj = k - l;
        for (std::int32_t i = 1; i <= kmj; ++i) {
          const float diff = T(left + i) - T(left + i - kmj);
          for (std::int32_t coord = 1; coord <= d; ++coord) {
            // An empty interval's difference only ever meets a zero basis value.
            const float v = diff > 0.0f ? (W(coord, i + 1, l) - W(coord, i, l)) *
                                              static_cast<float>(kmj) / diff
                                        : 0.0f;
            setW(coord, i, l + 1, v);
          }
        }
      }
      float* v = bspline_state().bvalu_row.data();
      BSPBVL(t, 1, 1, T(left), left, v);
      for (std::int32_t coord = 1; coord <= d; ++coord) TAB.set(coord, k, W(coord, 1, k));
      for (std::int32_t jp1 = 2; jp1 <= k; ++jp1) {
        BSPBVL(t, jp1, 2, T(left), left, v);
        // Basis values of order jp1 go with the coefficients of derivative k - jp1, which ends up
        // in column kmj. For a cubic, column 1 gets the value and column 4 the third derivative.
        const std::int32_t kmj = k + 1 - jp1;
        for (std::int32_t coord = 1; coord <= d; ++coord) {
          float sum = 0.0f;
          for (std::int32_t i = 1; i <= jp1; ++i) sum = sum + v[i - 1] * W(coord, i, kmj);
          TAB.set(coord, kmj, sum);
        }
      }
    }
  }

  const float h = x - T(ileft);
  for (std::int32_t coord = 1; coord <= d; ++coord) {
    float value = 0.0f;
    float fk = static_cast<float>(k - jder);
    // Sums the Taylor series from the highest term down. For k = 4 and jder = 0 this gives D0 + h
    // D1 + h^2/2 D2 + h^3/6 D3; for jder = 1 it stops at column 2 with D1 + h D2 + h^2/2 D3. With
    // jder at k or more the loop does not run and the result is zero.
    for (std::int32_t col = k; fk > 0.0f; --col, fk -= 1.0f)
      value = value * (h / fk) + TAB(coord, col);
    result.put(coord - 1, value);
  }
}

}  // namespace blm
