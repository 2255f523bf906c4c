// Rotations and transformation matrices: elementary rotations and mirrors,
// the orthonormality test, the inverse of a rigid transformation and the
// decoding of a rotation into three angles for a chosen rotation order.
#include <cmath>

#include "runtime/maths/maths.h"
#include "runtime/maths/report.h"

namespace blm {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegPerRad = 57.2957763671875f;
constexpr float kRadPerDeg = 0.017453292f;
// Columns of a rigid rotation must be unit and orthogonal within this; it is
// the default unit-vector tolerance of the modeller.
constexpr float kRigidTolerance = 0.001f;

// Elementary 3x3 rotation (never fails for axes 1..3).
void rotation(float* r, std::int32_t axis, float angdeg) {
  std::int32_t istat = 0;
  ROTAXM(r, 3, 3, axis, angdeg, istat);
}

// Product of two 3x3 matrices into a fresh result.
void mul3(const float* a, const float* b, float* c) { MATMUL(a, b, c, 3, 3, 3); }

// q for the arc sine, kept within [-1, 1].
float clamp_sine(float q) {
  if (std::fabs(q) > 1.0f) return q >= 0.0f ? 1.0f : -1.0f;
  return q;
}

// The angle in degrees whose sine is q and whose cosine has the sign of g.
float angle_of(float q, float g) {
  q = clamp_sine(q);
  const float a = std::asin(q) * kDegPerRad;
  if (g >= 0.0f) return a;
  const float sigma = q >= 0.0f ? 1.0f : -1.0f;
  return sigma * 180.0f - a;
}

}  // namespace

void ROTAXM(float* r, std::int32_t m, std::int32_t n, std::int32_t iaxis,
            float angdeg, std::int32_t& istat) {
  istat = 0;
  if (m >= 1 && n >= 1) {
    for (std::int32_t i = 0; i < m * n; ++i) r[i] = 0.0f;
  }
  if (m != 3 || (n != 3 && n != 4)) {
    istat = -1;
    return;
  }
  const float theta = angdeg * kPi / 180.0f;
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  // Element (i, j), 1-based, of the column-major 3-row matrix.
  auto set = [r](int i, int j, float v) { r[(i - 1) + 3 * (j - 1)] = v; };
  switch (iaxis) {
    case 1:
      set(1, 1, 1.0f);
      set(2, 2, c);
      set(2, 3, -s);
      set(3, 2, s);
      set(3, 3, c);
      break;
    case 2:
      set(1, 1, c);
      set(1, 3, s);
      set(2, 2, 1.0f);
      set(3, 1, -s);
      set(3, 3, c);
      break;
    case 3:
      set(1, 1, c);
      set(1, 2, -s);
      set(2, 1, s);
      set(2, 2, c);
      set(3, 3, 1.0f);
      break;
    default:
      istat = -2;
  }
}

void MIRMAT(float* r, std::int32_t m, std::int32_t n, std::int32_t iaxis,
            std::int32_t& istat) {
  istat = 0;
  if (m != 3 || (n != 3 && n != 4)) {
    istat = -1;
    return;
  }
  if (iaxis < 1 || iaxis > 3) {
    istat = -2;
    return;
  }
  MATZER(r, m, n);
  r[(iaxis - 1) * 4] = -1.0f;
}

void MATORT(const float* q, std::int32_t n, float tol, std::int32_t& lort) {
  lort = 1;
  for (std::int32_t j = 0; j < n; ++j) {
    float s = 0.0f;
    VECDOT(q + n * j, q + n * j, n, s);
    if (std::fabs(s - 1.0f) > tol) {
      lort = 0;
      return;
    }
  }
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    for (std::int32_t j = i + 1; j < n; ++j) {
      float s = 0.0f;
      VECDOT(q + n * i, q + n * j, n, s);
      if (std::fabs(s) > tol) {
        lort = 0;
        return;
      }
    }
  }
}

void TRFINV(const float* t, float* ti, std::int32_t& istat) {
  std::int32_t lort = 0;
  MATORT(t, 3, kRigidTolerance, lort);
  if (lort != 0) {
    istat = 0;
    MATCPY(t, ti, 3, 3);
    MATTRP(ti, 3);
    MATMUL(ti, t + 9, ti + 9, 3, 3, 1);
    MATSCL(-1.0f, ti + 9, 3, 1, ti + 9);
    return;
  }
  // Not a rigid motion: the transpose would look like an inverse but is not
  // one. Give the exact inverse of x -> R x + t instead, or nothing at all
  // when R has none.
  float w[15];
  std::int32_t ip[3];
  std::int32_t ierr = 0;
  MATINV(t, 3, ti, w, ip, ierr);
  if (ierr != 0) {
    istat = -2;
    for (int i = 0; i < 12; ++i) ti[i] = 0.0f;
    return;
  }
  istat = -3;
  MATMUL(ti, t + 9, ti + 9, 3, 3, 1);
  MATSCL(-1.0f, ti + 9, 3, 1, ti + 9);
}

void TRFINV(const float* t, float* ti) {
  std::int32_t istat = 0;
  TRFINV(t, ti, istat);
  if (istat == -3) {
    maths_warning("TRFINV: ROTATION PART OF TRANSFORMATION IS NOT ORTHONORMAL;",
                  "THE GENERAL INVERSE IS USED");
  } else if (istat == -2) {
    maths_warning("TRFINV: ROTATION PART OF TRANSFORMATION IS SINGULAR;",
                  "IT HAS NO INVERSE");
  }
}

void TRFDEC(const float* t, std::int32_t m, std::int32_t n,
            std::int32_t iorder, float tolort, float tolang,
            std::int32_t& mirror, float& angx, float& angy, float& angz,
            float& det, std::int32_t& istat) {
  istat = 0;
  mirror = 0;
  float f[3] = {1.0f, 1.0f, 1.0f};

  float rxp[9], rxm[9], ryp[9], rym[9], rzp[9], rzm[9], mz[9];
  rotation(rxp, 1, 90.0f);
  rotation(rxm, 1, -90.0f);
  rotation(ryp, 2, 90.0f);
  rotation(rym, 2, -90.0f);
  rotation(rzp, 3, 90.0f);
  rotation(rzm, 3, -90.0f);
  std::int32_t ms = 0;
  MIRMAT(mz, 3, 3, 3, ms);

  if (m != 3 || (n != 3 && n != 4)) {
    istat = -1;
    return;
  }
  std::int32_t lort = 0;
  MATORT(t, 3, tolort, lort);
  if (lort == 0) {
    istat = -3;
    return;
  }
  float w[9];
  std::int32_t ip[3];
  MATDET(t, 3, w, ip, det);

  float c[9];
  if (det >= 0.0f) {
    MATCPY(t, c, 3, 3);
  } else {
    mirror = 1;
    mul3(t, mz, c);
  }

  // Conjugate C into the form of order 1, Rz(a3) Ry(a2) Rx(a1): first the
  // right factors, then the left ones, each product taken in turn. The index
  // triple says which of a1..a3 is the angle about X, Y and Z.
  struct Conjugation {
    const float* right[2];
    const float* left[2];
    int idx[3];
    int negated;  // 1-based index of the angle that changes sign, 0 none
  };
  const Conjugation orders[6] = {
      {{nullptr, nullptr}, {nullptr, nullptr}, {1, 2, 3}, 0},
      {{rzm, rym}, {rzp, ryp}, {2, 3, 1}, 0},
      {{ryp, rzp}, {rym, rzm}, {3, 1, 2}, 0},
      {{rxp, nullptr}, {rxm, nullptr}, {1, 3, 2}, 3},
      {{rzp, nullptr}, {rzm, nullptr}, {2, 1, 3}, 2},
      {{rym, nullptr}, {ryp, nullptr}, {3, 2, 1}, 3},
  };
  if (iorder < 1 || iorder > 6) {
    istat = -4;
    return;
  }
  const Conjugation& conj = orders[iorder - 1];
  float work[9];
  for (const float* r : conj.right) {
    if (r == nullptr) continue;
    mul3(c, r, work);
    MATCPY(work, c, 3, 3);
  }
  for (const float* l : conj.left) {
    if (l == nullptr) continue;
    mul3(l, c, work);
    MATCPY(work, c, 3, 3);
  }
  if (conj.negated != 0) f[conj.negated - 1] = -1.0f;
  const int* idx = conj.idx;

  // C(i, j), 1-based.
  auto at = [&c](int i, int j) { return c[(i - 1) + 3 * (j - 1)]; };
  float a[3];
  const float sb = clamp_sine(-at(3, 1));
  const float cb = std::sqrt(1.0f - sb * sb);
  if (cb <= tolang * kRadPerDeg) {
    // Gimbal lock: only the sum or difference of the outer angles is
    // defined; the last one is taken as 0.
    a[0] = angle_of(at(1, 2) / sb, at(2, 2));
    a[1] = std::asin(sb) * kDegPerRad;
    a[2] = 0.0f;
  } else {
    a[0] = angle_of(at(3, 2) / cb, at(3, 3) / cb);
    a[1] = std::asin(sb) * kDegPerRad;
    a[2] = angle_of(at(2, 1) / cb, at(1, 1) / cb);
  }
  angx = f[idx[0] - 1] * a[idx[0] - 1];
  angy = f[idx[1] - 1] * a[idx[1] - 1];
  angz = f[idx[2] - 1] * a[idx[2] - 1];
}

}  // namespace blm
