/*
 * Checks the LU routines against small systems worked out by hand and against a double-precision
 * elimination on random matrices. The hand-made cases pin down the status codes, the choice of
 * pivot row and the storage of multipliers and solutions through the pivot vector. The random
 * cases compare inverse and determinant with the reference, then multiply the factors back
 * together. Exact comparison is kept for values that float represents exactly; the random results
 * get tolerances that grow with the order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "runtime/maths/maths.h"

namespace blm {
namespace {

// Column-major element (i, j), 0-based.
float& el(std::vector<float>& a, int n, int i, int j) { return a[i + n * j]; }

TEST(LinearTest, OrderBelowOneIsRefused) {
  float a[1] = {1.0f}, x[1] = {0.0f}, w[3] = {}, ainv[1] = {5.0f};
  std::int32_t ip[1] = {0};
  // The status is reset to 0 before the later calls, so each -1 must come from the call just made.
  std::int32_t ierr = 0;
  MATLUF(a, ip, 0, ierr);
  EXPECT_EQ(ierr, -1);
  ierr = 0;
  MATLUS(a, ip, 0, x, a, ierr);
  EXPECT_EQ(ierr, -1);
  ierr = 0;
  MATINV(a, 0, ainv, w, ip, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(ainv[0], 5.0f);
  float det = 7.0f;
  MATDET(a, 0, w, ip, det);
  EXPECT_EQ(det, 0.0f);
}

TEST(LinearTest, ZeroColumnIsSingular) {
  // Second column all zero.
  const std::vector<float> a = {1, 2, 3, 0, 0, 0, 4, 5, 7};
  // The work array needs N x (N+2) floats, here 3 x 5: the factors, then one column for the
  // solution and one for the right-hand side.
  std::vector<float> f = a, ainv(9, 42.0f), w(15);
  std::int32_t ip[3];
  std::int32_t ierr = 0;
  // Elimination computes 0 - l*0 in column 2, so the second pivot is exactly zero and the
  // factorisation stops at k = 2.
  MATLUF(f.data(), ip, 3, ierr);
  EXPECT_EQ(ierr, -2);
  MATINV(a.data(), 3, ainv.data(), w.data(), ip, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(ainv, std::vector<float>(9, 42.0f));  // left as it was
  float det = 1.0f;
  MATDET(a.data(), 3, w.data(), ip, det);
  EXPECT_EQ(det, 0.0f);
}

TEST(LinearTest, DiagonalAndPermutationMatrices) {
  std::vector<float> w(8);
  std::int32_t ip[2];
  std::int32_t ierr = 1;
  const std::vector<float> diag = {2, 0, 0, 4};
  std::vector<float> inv(4);
  MATINV(diag.data(), 2, inv.data(), w.data(), ip, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(inv, (std::vector<float>{0.5f, 0, 0, 0.25f}));
  float det = 0.0f;
  MATDET(diag.data(), 2, w.data(), ip, det);
  EXPECT_EQ(det, 8.0f);

  const std::vector<float> swap = {0, 1, 1, 0};
  MATINV(swap.data(), 2, inv.data(), w.data(), ip, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(inv, swap);
  // The pivots are 1 and 1 with IP = (2, 1); sorting IP takes one exchange, which turns the
  // product 1 into -1 and leaves IP as (1, 2).
  MATDET(swap.data(), 2, w.data(), ip, det);
  EXPECT_EQ(det, -1.0f);
  EXPECT_EQ(ip[0], 1);
  EXPECT_EQ(ip[1], 2);
}

TEST(LinearTest, FirstOfEqualPivotCandidatesWins) {
  // First column (1, -1, 1): all magnitudes equal, row 1 is the pivot.
  std::vector<float> a = {1, -1, 1, 2, 1, 0, 0, 3, 1};
  std::int32_t ip[3];
  std::int32_t ierr = 1;
  MATLUF(a.data(), ip, 3, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ip[0], 1);
  // Row 2 multiplier -1/1, row 3 multiplier 1/1, stored in column 1.
  EXPECT_EQ(el(a, 3, 1, 0), -1.0f);
  EXPECT_EQ(el(a, 3, 2, 0), 1.0f);
}

TEST(LinearTest, SolutionIsStoredThroughThePivotVectorAndMayOverwriteRhs) {
  // [0 2; 3 1] x = (4, 5): x = (1, 2). Row 2 becomes the first pivot row.
  std::vector<float> a = {0, 3, 2, 1};
  std::int32_t ip[2];
  std::int32_t ierr = 1;
  MATLUF(a.data(), ip, 2, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(ip[0], 2);
  ASSERT_EQ(ip[1], 1);
  const float b[2] = {4.0f, 5.0f};
  float x[2] = {0.0f, 0.0f};
  // Forward gives X = (4, 5), since the multiplier of row 1 is 0/3. Backward gives 4/2 = 2 in
  // X(1), then (5 - 2*1)/3 = 1 in X(2), so the components lie in reverse order.
  MATLUS(a.data(), ip, 2, x, b, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(x[ip[0] - 1], 1.0f);  // component 1 at X(IP(1))
  EXPECT_EQ(x[ip[1] - 1], 2.0f);
  float xb[2] = {4.0f, 5.0f};
  MATLUS(a.data(), ip, 2, xb, xb, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(xb[0], x[0]);
  EXPECT_EQ(xb[1], x[1]);
}

// Double-precision reference: Gaussian elimination with partial pivoting on
// a copy, giving the inverse and the determinant.
void reference(const std::vector<float>& af, int n, std::vector<double>& inv, double& det) {
  std::vector<double> a(af.begin(), af.end());
  inv.assign(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 0; i < n; ++i) inv[i + n * i] = 1.0;
  det = 1.0;
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int r = k + 1; r < n; ++r)
      if (std::fabs(a[r + n * k]) > std::fabs(a[p + n * k])) p = r;
    if (p != k) {
      det = -det;
      for (int c = 0; c < n; ++c) {
        std::swap(a[k + n * c], a[p + n * c]);
        std::swap(inv[k + n * c], inv[p + n * c]);
      }
    }
    const double piv = a[k + n * k];
    // The pivot is taken before the loop below, which turns the diagonal element into 1.
    det *= piv;
    for (int c = 0; c < n; ++c) {
      a[k + n * c] /= piv;
      inv[k + n * c] /= piv;
    }
    // Rows above the pivot are cleared as well as those below, so A ends as the unit matrix and no
    // back substitution is needed.
    for (int r = 0; r < n; ++r) {
      if (r == k) continue;
      // A copy is needed because the loop zeroes this element at c = k while later columns still
      // use the multiplier.
      const double l = a[r + n * k];
      for (int c = 0; c < n; ++c) {
        a[r + n * c] -= l * a[k + n * c];
        inv[r + n * c] -= l * inv[k + n * c];
      }
    }
  }
}

TEST(LinearTest, AgreesWithDoublePrecisionOnWellConditionedMatrices) {
  std::mt19937 gen(20040210);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int n = 1; n <= 8; ++n) {
    for (int trial = 0; trial < 25; ++trial) {
      std::vector<float> a(static_cast<std::size_t>(n) * n);
      for (float& v : a) v = u(gen);
      // Diagonal dominance keeps the condition number small.
      for (int i = 0; i < n; ++i) el(a, n, i, i) += (u(gen) < 0 ? -1.0f : 1.0f) * static_cast<float>(n);
      std::vector<double> rinv;
      double rdet = 0.0;
      reference(a, n, rinv, rdet);

      std::vector<float> inv = a;  // in place: AINV is A
      std::vector<float> w(static_cast<std::size_t>(n) * (n + 2));
      std::vector<std::int32_t> ip(n);
      std::int32_t ierr = 1;
      MATINV(inv.data(), n, inv.data(), w.data(), ip.data(), ierr);
      ASSERT_EQ(ierr, 0);
      for (int i = 0; i < n * n; ++i) EXPECT_NEAR(inv[i], rinv[i], 2e-5 * n) << "n=" << n << " i=" << i;

      float det = 0.0f;
      MATDET(a.data(), n, w.data(), ip.data(), det);
      EXPECT_NEAR(det, rdet, 1e-5 * n * std::fabs(rdet)) << "n=" << n;
      // MATDET has sorted IP back to 1..N, so it no longer describes the factors in W; the check
      // below therefore factorises afresh.
      for (int i = 0; i < n; ++i) EXPECT_EQ(ip[i], i + 1);

      // The factors: rows IP(1..N) of A equal L*U.
      std::vector<float> f = a;
      MATLUF(f.data(), ip.data(), n, ierr);
      ASSERT_EQ(ierr, 0);
      for (int k = 0; k < n; ++k) {
        for (int c = 0; c < n; ++c) {
          double s = 0.0;
          // L has nothing right of its diagonal and U nothing below its own, so terms beyond
          // min(k, c) vanish.
          for (int j = 0; j <= std::min(k, c); ++j) {
            // The unit diagonal of L is not stored; that place holds the pivot of U.
            const double l = j == k ? 1.0 : f[(ip[k] - 1) + n * j];
            s += l * f[(ip[j] - 1) + n * c];
          }
          EXPECT_NEAR(s, a[(ip[k] - 1) + n * c], 2e-5 * n);
        }
      }
    }
  }
}

}  // namespace
}  // namespace blm
