// Small dense linear systems: LU factorisation with partial pivoting,
// solution, inverse and determinant, all in float.
//
// Rows are exchanged only in the pivot vector IP (1-based row numbers), never
// in storage: after MATLUF the stored row IP(k) holds the multipliers of L in
// columns 1..k-1 and row k of U in columns k..N.
#include <cmath>
#include <cstddef>
#include <utility>

#include "runtime/maths/maths.h"

namespace blm {
namespace {

// Element (row, col) of an n-row column-major matrix, both 1-based.
inline float& at(float* a, std::int32_t n, std::int32_t row, std::int32_t col) {
  return a[(row - 1) + n * (col - 1)];
}
inline float at(const float* a, std::int32_t n, std::int32_t row, std::int32_t col) {
  return a[(row - 1) + n * (col - 1)];
}

}  // namespace

void MATLUF(float* a, std::int32_t* ip, std::int32_t n, std::int32_t& ierr) {
  ierr = -1;
  if (n < 1) return;
  for (std::int32_t i = 1; i <= n; ++i) ip[i - 1] = i;
  ierr = -2;
  for (std::int32_t k = 1; k <= n; ++k) {
    // Strictly greater only: among equal magnitudes the first row wins.
    std::int32_t best = k;
    float big = std::fabs(at(a, n, ip[k - 1], k));
    for (std::int32_t r = k + 1; r <= n; ++r) {
      const float v = std::fabs(at(a, n, ip[r - 1], k));
      if (v > big) {
        big = v;
        best = r;
      }
    }
    std::swap(ip[k - 1], ip[best - 1]);
    const std::int32_t p = ip[k - 1];
    const float piv = at(a, n, p, k);
    if (piv == 0.0f) return;
    for (std::int32_t r = k + 1; r <= n; ++r) {
      const std::int32_t q = ip[r - 1];
      const float l = at(a, n, q, k) / piv;
      at(a, n, q, k) = l;
      for (std::int32_t c = k + 1; c <= n; ++c) at(a, n, q, c) = at(a, n, q, c) - l * at(a, n, p, c);
    }
  }
  ierr = 0;
}

void MATLUS(const float* a, const std::int32_t* ip, std::int32_t n, float* x,
            const float* b, std::int32_t& ierr) {
  ierr = -1;
  if (n < 1) return;
  ierr = -2;
  // Forward: B(IP(k)) is read just before X(IP(k)) is written, and X is read
  // only where already written, so X and B may be one array.
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t pk = ip[k - 1];
    float s = b[pk - 1];
    for (std::int32_t j = 1; j < k; ++j) s = s - x[ip[j - 1] - 1] * at(a, n, pk, j);
    x[pk - 1] = s;
  }
  for (std::int32_t k = n; k >= 1; --k) {
    const std::int32_t pk = ip[k - 1];
    float s = x[pk - 1];
    for (std::int32_t j = k + 1; j <= n; ++j) s = s - x[ip[j - 1] - 1] * at(a, n, pk, j);
    const float d = at(a, n, pk, k);
    if (d == 0.0f) return;
    x[pk - 1] = s / d;
  }
  ierr = 0;
}

void MATINV(const float* a, std::int32_t n, float* ainv, float* w,
            std::int32_t* ip, std::int32_t& ierr) {
  ierr = 0;
  MATCPY(a, w, n, n);
  MATLUF(w, ip, n, ierr);
  if (ierr != 0) return;
  float* sol = w + static_cast<std::ptrdiff_t>(n) * n;  // column N+1
  float* rhs = sol + n;                                  // column N+2
  for (std::int32_t j = 1; j <= n; ++j) {
    for (std::int32_t i = 0; i < n; ++i) rhs[i] = 0.0f;
    rhs[j - 1] = 1.0f;
    MATLUS(w, ip, n, sol, rhs, ierr);
    if (ierr != 0) return;
    for (std::int32_t i = 1; i <= n; ++i) at(ainv, n, i, j) = sol[ip[i - 1] - 1];
  }
}

void MATDET(const float* a, std::int32_t n, float* w, std::int32_t* ip,
            float& det) {
  std::int32_t ierr = 0;
  MATCPY(a, w, n, n);
  MATLUF(w, ip, n, ierr);
  if (ierr != 0) {
    det = 0.0f;
    return;
  }
  float d = 1.0f;
  for (std::int32_t k = 1; k <= n; ++k) d = d * at(w, n, ip[k - 1], k);
  // Sign of the permutation, found by sorting IP back into 1..N with
  // exchanges.
  float s = 1.0f;
  for (std::int32_t i = 1; i < n; ++i) {
    if (ip[i - 1] == i) continue;
    for (std::int32_t j = i + 1; j <= n; ++j) {
      if (ip[j - 1] == i) {
        ip[j - 1] = ip[i - 1];
        ip[i - 1] = i;
        s = -s;
        break;
      }
    }
  }
  det = s * d;
}

}  // namespace blm
