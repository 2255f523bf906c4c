// The numeric routines under the B-spline curves: chord-length parameters,
// knot vectors, spline interpolation by collocation with a bordered band
// solver, and evaluation of a curve piece from its Taylor table. They work
// on arrays by address (RealWords), in place in the curve records of the
// buffer pool or in a caller's arrays, and index them from 1 as the
// formulas do: value I of an array is get(I - 1). Two-dimensional arrays
// are stored column by column.
//
// The routines keep working values of their own between the steps of one
// call (kept knot differences, the last interval found), so none of them is
// reentrant. Orders K above 7 are refused by a stop.
#pragma once

#include <cstdint>

#include "jacket/bspline/realwords.h"

namespace blm {

// Derivative-row list of the interpolation: entries 1..10 hold the row
// numbers of derivative conditions in increasing order, ended by -1; entry
// 10 + j holds the derivative order of the row in entry j.
inline constexpr std::int32_t kDerivativeRows = 10;
inline constexpr std::int32_t kDerivativeTable = 2 * kDerivativeRows;

// Largest order the fixed working arrays allow.
inline constexpr std::int32_t kMaxOrder = 7;

// Chord-length parameters of the N rows (M values each) of POINTS; with
// derivative conditions (NDER > 0, rows in DERIV) the parameters of the
// point rows only. OPEN false adds the closing parameter.
void PARMT2(RealWords points, std::int32_t nder, const std::int32_t* deriv, std::int32_t m,
            std::int32_t n, bool open, std::int32_t nparam, RealWords params);

// Knot vectors: open not-a-knot (KNOT1), periodic for N + 1 parameters
// (KNOT2), open for natural end conditions (KNOT0).
void KNOT1(RealWords params, RealWords knots, std::int32_t n, std::int32_t k, std::int32_t& kl,
           std::int32_t& kr);
void KNOT2(RealWords params, RealWords knots, std::int32_t n, std::int32_t k, std::int32_t& kl,
           std::int32_t& kr);
void KNOT0(RealWords params, RealWords knots, std::int32_t n, std::int32_t k, std::int32_t& kl,
           std::int32_t& kr);

// Spreads the first N - NDER parameters over the N rows so that every
// derivative row gets the parameter of the point row before it.
void EXPPAR(const std::int32_t* deriv, std::int32_t nder, std::int32_t n, RealWords params);

// Interpolation driver of the fitting: copies the data rows into COEF,
// takes scratch space, solves with SPLINT and, for a closed curve, repeats
// the first K - 1 coefficients after the N computed ones. CURVE_OFF/LEN and
// PARAM_OFF/LEN: buffer offsets and lengths of the two records (fixed
// around the scratch request when the length is positive).
void INTBSP(RealWords params, RealWords data, std::int32_t m, std::int32_t n,
            const std::int32_t* deriv, std::int32_t nder1, bool open, RealWords knots,
            RealWords coef, std::int32_t k, std::int32_t kl, std::int32_t kr,
            std::int32_t curve_off, std::int32_t curve_len, std::int32_t param_off,
            std::int32_t param_len);

// Coefficients COEF(D, N) of the spline of order K on KNOTS (NT + K values)
// that takes DATA(D, N) (or a derivative, rows of DERIV) at TAU(N). NT = N
// for an open curve, N + K - 1 for a closed one (then M2 border columns and
// M border rows). Work arrays: Q(N1, K), IBAND(N1), B(N1, M2), C(LDC, N).
// DATA and COEF may be the same array.
void SPLINT(RealWords tau, RealWords data, std::int32_t n, const std::int32_t* deriv,
            RealWords knots, RealWords coef, std::int32_t nt, std::int32_t k, std::int32_t d,
            RealWords q, std::int32_t n1, std::int32_t* iband, RealWords b, std::int32_t m2,
            RealWords c, std::int32_t m, std::int32_t ldc);

// V(1..JHIGH): derivative MDER at X of the B-splines of order JHIGH that are
// non-zero on [T(LEFT), T(LEFT+1)]. INDEX 1 starts afresh, 2 continues
// raising the order, 3 continues without the derivative stage.
void BSPBDV(RealWords t, std::int32_t jhigh, std::int32_t index, float x, std::int32_t left,
            float* v, std::int32_t mder);

// Factorises the bordered band matrix in place; solves W Y = R with the
// factors (R and Y spaced INC apart; they may be the same storage).
void BNDFAC(RealWords q, std::int32_t n1, std::int32_t kb, const std::int32_t* iband, RealWords b,
            std::int32_t m2, RealWords c, std::int32_t m, std::int32_t ldc);
void BNDSLV(RealWords q, std::int32_t n1, std::int32_t kb, const std::int32_t* iband, RealWords b,
            std::int32_t m2, RealWords c, std::int32_t m, std::int32_t ldc, RealWords y,
            RealWords r, std::int32_t inc);

// RESULT(D) := derivative JDER at X of the curve with knots T, coefficients
// A(D, NC) and order K. TAB(D, K) and ILEFT are the kept Taylor table and
// its interval (rebuilt only when X lies in another interval); W is scratch
// of D·K·K values.
void BVALU2(RealWords result, RealWords t, RealWords a, std::int32_t nc, std::int32_t k,
            std::int32_t d, RealWords w, float x, RealWords tab, std::int32_t& ileft,
            std::int32_t jder);

// Interval of X in the nondecreasing XT(1..LXT): LEFT and MFLAG (-1 below,
// 0 inside, 1 at or beyond the last value).
void BSPLOC(RealWords xt, std::int32_t lxt, float x, std::int32_t& left, std::int32_t& mflag);

// V(1..JHIGH): values at X of the B-splines of order JHIGH non-zero on
// [T(LEFT), T(LEFT+1)]; INDEX 2 continues raising the order.
void BSPBVL(RealWords t, std::int32_t jhigh, std::int32_t index, float x, std::int32_t left,
            float* v);

// Ends the program at once with the stop text TEXT ("SPLINT: 1"): no
// system-error report, no windup, no walkback.
[[noreturn]] void bspline_stop(const char* text);

}  // namespace blm
