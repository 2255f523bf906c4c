// Vector, matrix and scalar routines of the maths library.
//
// Every sum starts at 0 and adds its terms in ascending index order, each
// partial result rounded to float; callers (the interface-file writer above
// all) rely on this order to reproduce the same last bits on every run.
//
// Lengths are the exception at the edges of the range: a sum of squares
// leaves the 32-bit real long before the length does (a length of 2E19 has
// a square of 4E38). Where the float sum is not a normal number, the
// length is measured again in double and rounded once, so that a length
// that fits a 32-bit real comes out as one. The float steps stay wherever
// they are in range, and with them the last bits of every ordinary model.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "runtime/maths/maths.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

void NUMIDN(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date) {
  fill_identification({"NUMKIT", "ORUS Mathematical Library", "5.3-09", "", "", "10-FEB-2004"},
                      tag, description, version, text4, text5, date);
}

void VECDOT(const float* a, const float* b, std::int32_t n, float& s) {
  float sum = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) sum = sum + a[i] * b[i];
  s = sum;
}

void VECCRS(const float* a, const float* b, float* c) {
  // All three components first: C may be A or B.
  const float c1 = a[1] * b[2] - a[2] * b[1];
  const float c2 = a[2] * b[0] - a[0] * b[2];
  const float c3 = a[0] * b[1] - a[1] * b[0];
  c[0] = c1;
  c[1] = c2;
  c[2] = c3;
}

namespace {

// The length of X in double (its components taken as they are).
double length_in_double(const float* x, std::int32_t n) {
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) sum += static_cast<double>(x[i]) * x[i];
  return std::sqrt(sum);
}

}  // namespace

float round_to_float(double v) {
  // Half a unit in the last place above the largest 32-bit real still
  // rounds down to it; from there on the value does not fit.
  constexpr double kLargest = std::numeric_limits<float>::max();
  constexpr double kBeyond = kLargest + 0x1p103;
  if (v >= kBeyond) return std::numeric_limits<float>::infinity();
  if (v <= -kBeyond) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

void VECNRM(const float* x, std::int32_t n, float* y) {
  float sq = 0.0f;
  VECDOT(x, x, n, sq);
  if (!std::isnormal(sq)) {
    const double len = length_in_double(x, n);
    if (!(len > 0.0)) {
      for (std::int32_t i = 0; i < n; ++i) y[i] = x[i];
      return;
    }
    for (std::int32_t i = 0; i < n; ++i) y[i] = static_cast<float>(x[i] / len);
    return;
  }
  const float len = std::sqrt(sq);
  for (std::int32_t i = 0; i < n; ++i) y[i] = x[i] / len;
}

float VECLEN(std::int32_t n, const float* x) {
  float sq = 0.0f;
  VECDOT(x, x, n, sq);
  if (!std::isnormal(sq)) return round_to_float(length_in_double(x, n));
  return std::sqrt(sq);
}

float VECDST(std::int32_t n, const float* a, const float* b) {
  float sum = 0.0f;
  for (std::int32_t i = 0; i < n; ++i) {
    const float d = a[i] - b[i];
    sum = sum + d * d;
  }
  if (std::isnormal(sum)) return std::sqrt(sum);
  // The differences too in double: one of them may be what overflowed.
  double wide = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double d = static_cast<double>(a[i]) - b[i];
    wide += d * d;
  }
  return round_to_float(std::sqrt(wide));
}

void VECADD(const float* a, const float* b, std::int32_t n, float* c) {
  for (std::int32_t i = 0; i < n; ++i) c[i] = a[i] + b[i];
}

void VECSUB(const float* a, const float* b, std::int32_t n, float* c) {
  for (std::int32_t i = 0; i < n; ++i) c[i] = a[i] - b[i];
}

void VECSCL(const float* a, float s, std::int32_t n, float* b) {
  for (std::int32_t i = 0; i < n; ++i) b[i] = s * a[i];
}

void VECFLR(std::int32_t n, float val, float* v) {
  for (std::int32_t i = 0; i < n; ++i) v[i] = val;
}

void VECFLI(std::int32_t n, std::int32_t ival, std::int32_t* iv) {
  for (std::int32_t i = 0; i < n; ++i) iv[i] = ival;
}

void MATMUL(const float* a, const float* b, float* c, std::int32_t m,
            std::int32_t k, std::int32_t n) {
  if (m < 1 || n < 1) return;
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int32_t i = 0; i < m; ++i) {
      float sum = 0.0f;
      for (std::int32_t l = 0; l < k; ++l) sum = sum + a[i + m * l] * b[l + k * j];
      c[i + m * j] = sum;
    }
  }
}

void MATCPY(const float* a, float* b, std::int32_t m, std::int32_t n) {
  if (m < 1 || n < 1) return;
  for (std::int32_t i = 0; i < m * n; ++i) b[i] = a[i];
}

void MATZER(float* a, std::int32_t m, std::int32_t n) {
  if (m < 1 || n < 1) return;
  for (std::int32_t i = 0; i < m * n; ++i) a[i] = 0.0f;
  for (std::int32_t i = 0; i < std::min(m, n); ++i) a[i + m * i] = 1.0f;
}

void MATTRP(float* a, std::int32_t n) {
  for (std::int32_t j = 1; j < n; ++j) {
    for (std::int32_t i = 0; i < j; ++i) {
      const float t = a[i + n * j];
      a[i + n * j] = a[j + n * i];
      a[j + n * i] = t;
    }
  }
}

void MATSCL(float s, const float* a, std::int32_t m, std::int32_t n, float* b) {
  if (m < 1 || n < 1) return;
  for (std::int32_t i = 0; i < m * n; ++i) b[i] = s * a[i];
}

float RNGWRP(float x, float a, float b) {
  const float w = b - a;
  const float d = x - a;
  float r = std::fmod(d, w);  // exact, with the sign of d
  if (d < 0.0f) {
    r = w + r;
    // A value a whole period below A (or a hair above one) rounds to w here;
    // it belongs at A, the closed end of the interval.
    if (r == w) r = 0.0f;
  }
  return a + r;
}

void RNDNIC(float x, float& y) {
  static constexpr std::array<float, 15> kSteps = {
      1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 3.0f, 4.0f,
      5.0f, 6.0f,  7.0f, 7.5f,  8.0f, 9.0f, 10.0f};
  y = -1.0f;
  if (!(x >= 1.0f) || !std::isfinite(x)) return;
  const auto k = static_cast<std::int32_t>(std::log10(x));
  // Integer power by repeated multiplication, as 10.0**k does.
  float p = 1.0f;
  for (std::int32_t i = 0; i < k; ++i) p = p * 10.0f;
  const float r = x / p;
  for (const float s : kSteps) {
    if (r <= s) {
      y = p * s;
      return;
    }
  }
}

}  // namespace blm
