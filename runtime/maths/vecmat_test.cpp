#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/maths/maths.h"

namespace blm {
namespace {

TEST(VectorTest, EmptyVectorsGiveZeroSumsAndWriteNothing) {
  const float a[1] = {3.0f};
  float s = 99.0f;
  VECDOT(a, a, 0, s);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(VECLEN(0, a), 0.0f);
  EXPECT_EQ(VECDST(0, a, a), 0.0f);
  float out[1] = {7.0f};
  VECADD(a, a, 0, out);
  VECSUB(a, a, -1, out);
  VECSCL(a, 2.0f, 0, out);
  VECFLR(0, 1.0f, out);
  EXPECT_EQ(out[0], 7.0f);
}

TEST(VectorTest, DotProductAddsInIndexOrderRoundingEachPartialSum) {
  // 1e8 + 1 rounds back to 1e8 in float, so the 1 is lost before -1e8 is
  // added: the sum in index order is 0, where any other order gives 1.
  const float a[3] = {1e8f, 1.0f, -1e8f};
  const float ones[3] = {1.0f, 1.0f, 1.0f};
  float s = -1.0f;
  VECDOT(a, ones, 3, s);
  EXPECT_EQ(s, 0.0f);
}

TEST(VectorTest, CrossProductMayOverwriteEitherInput) {
  float a[3] = {1.0f, 2.0f, 3.0f};
  float b[3] = {4.0f, 5.0f, 6.0f};
  // (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3)
  VECCRS(a, b, a);
  EXPECT_EQ((std::array<float, 3>{a[0], a[1], a[2]}), (std::array<float, 3>{-3.0f, 6.0f, -3.0f}));
  float c[3] = {1.0f, 0.0f, 0.0f};
  float d[3] = {0.0f, 1.0f, 0.0f};
  VECCRS(c, d, d);
  EXPECT_EQ((std::array<float, 3>{d[0], d[1], d[2]}), (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
}

TEST(VectorTest, NormaliseInPlaceAndZeroVectorUnchanged) {
  float x[3] = {3.0f, 0.0f, 4.0f};
  VECNRM(x, 3, x);
  EXPECT_EQ(x[0], 0.6f);
  EXPECT_EQ(x[1], 0.0f);
  EXPECT_EQ(x[2], 0.8f);
  const float zero[3] = {0.0f, 0.0f, 0.0f};
  float y[3] = {5.0f, 5.0f, 5.0f};
  VECNRM(zero, 3, y);
  EXPECT_EQ(y[0], 0.0f);
  EXPECT_EQ(y[1], 0.0f);
  EXPECT_EQ(y[2], 0.0f);
}

TEST(VectorTest, LengthDistanceAndElementwiseOperations) {
  const float a[3] = {1.0f, 2.0f, 2.0f};
  const float b[3] = {4.0f, 6.0f, 2.0f};
  EXPECT_EQ(VECLEN(3, a), 3.0f);
  EXPECT_EQ(VECDST(3, a, b), 5.0f);
  float c[3];
  VECADD(a, b, 3, c);
  EXPECT_EQ((std::vector<float>(c, c + 3)), (std::vector<float>{5.0f, 8.0f, 4.0f}));
  VECSUB(a, b, 3, c);
  EXPECT_EQ((std::vector<float>(c, c + 3)), (std::vector<float>{-3.0f, -4.0f, 0.0f}));
  VECSCL(c, -0.5f, 3, c);
  EXPECT_EQ((std::vector<float>(c, c + 3)), (std::vector<float>{1.5f, 2.0f, -0.0f}));
  VECFLR(3, 2.5f, c);
  EXPECT_EQ((std::vector<float>(c, c + 3)), (std::vector<float>{2.5f, 2.5f, 2.5f}));
  std::int32_t iv[4] = {0, 0, 0, 9};
  VECFLI(3, -7, iv);
  EXPECT_EQ((std::vector<std::int32_t>(iv, iv + 4)), (std::vector<std::int32_t>{-7, -7, -7, 9}));
}

// Lengths whose squares leave the 32-bit real while the length itself
// fits: measured as numbers; only a length beyond 3.4028235E38 is an
// infinity. Hand values: 3-4-5 triangles, and 1.9E19 along an axis (its
// square 3.61E38 does not fit).
TEST(VectorTest, LengthsAtTheEdgesOfTheFloatAreNumbersWhenTheyFit) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string name;
    std::array<float, 3> a, b;  // the vector is B - A
    float length;
    std::array<float, 3> unit;
  };
  const Case cases[] = {
      {"1.9E19 along X", {0, 0, 0}, {1.9e19f, 0, 0}, 1.9e19f, {1, 0, 0}},
      {"across the origin", {-9.5e18f, 0, 0}, {9.5e18f, 0, 0}, 1.9e19f, {1, 0, 0}},
      {"3E19 by 4E19", {0, 0, 0}, {3e19f, 0, 4e19f}, 5e19f, {0.6f, 0, 0.8f}},
      // (2E38, 2E38): 2E38 sqrt 2 = 2.8284271E38 still fits.
      {"2E38 by 2E38", {0, 0, 0}, {2e38f, -2e38f, 0}, 2.8284271e38f, {0.70710678f, -0.70710678f, 0}},
      // Squares below the smallest normal float (9E-50).
      {"3E-25 by 4E-25", {0, 0, 0}, {0, 3e-25f, 4e-25f}, 5e-25f, {0, 0.6f, 0.8f}},
      // A difference of 6E38 is no 32-bit real.
      {"6E38 apart", {-3e38f, 0, 0}, {3e38f, 0, 0}, kInf, {}},
  };
  for (const Case& c : cases) {
    std::array<float, 3> d{};
    VECSUB(c.b.data(), c.a.data(), 3, d.data());
    EXPECT_FLOAT_EQ(VECDST(3, c.a.data(), c.b.data()), c.length) << c.name;
    if (!std::isfinite(c.length)) continue;
    EXPECT_FLOAT_EQ(VECLEN(3, d.data()), c.length) << c.name;
    std::array<float, 3> u{};
    VECNRM(d.data(), 3, u.data());
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(u[k], c.unit[k], 1e-7f) << c.name << " " << k;
  }
  // Three components of 2E38: 3.46E38 is just beyond the largest float.
  const float big[3] = {2e38f, 2e38f, 2e38f};
  EXPECT_EQ(VECLEN(3, big), kInf);
  float u[3];
  VECNRM(big, 3, u);
  EXPECT_NEAR(u[0], 0.57735027f, 1e-7f);  // 1 / sqrt 3
}

TEST(VectorTest, OrdinaryLengthsKeepTheirThirtyTwoBitSteps) {
  // |(0.1, 0.1, 0.9)| in 32-bit steps is 0.911043286, one unit in the last
  // place below the length rounded once from double (0.911043346): the
  // interface file of an ordinary model shows the former.
  const float v[3] = {0.1f, 0.1f, 0.9f};
  const float steps = std::sqrt(0.1f * 0.1f + 0.1f * 0.1f + 0.9f * 0.9f);
  EXPECT_EQ(VECLEN(3, v), steps);
  const float origin[3] = {0, 0, 0};
  EXPECT_EQ(VECDST(3, v, origin), steps);
  float u[3];
  VECNRM(v, 3, u);
  EXPECT_EQ(u[2], 0.9f / steps);
}

TEST(ScalarTest, RoundingToFloatOverflowsOnlyBeyondTheLargestFloat) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The largest float is (2 - 2^-23) 2^127; its last place is 2^104, and
  // what lies less than half of it above still rounds down to it.
  EXPECT_EQ(round_to_float(static_cast<double>(kMax) + 0x1p102), kMax);
  EXPECT_EQ(round_to_float(static_cast<double>(kMax) + 0x1p103), kInf);
  EXPECT_EQ(round_to_float(-4e38), -kInf);
  EXPECT_EQ(round_to_float(1.0 / 3.0), 1.0f / 3.0f);
  EXPECT_EQ(round_to_float(1e-50), 0.0f);
}

TEST(MatrixTest, ProductOfColumnStoredMatrices) {
  // A = [1 2 3; 4 5 6] (2x3), B = [1 0; 0 1; 1 1] (3x2), stored by columns.
  const float a[6] = {1, 4, 2, 5, 3, 6};
  const float b[6] = {1, 0, 1, 0, 1, 1};
  float c[4] = {};
  MATMUL(a, b, c, 2, 3, 2);
  // A*B = [1+3, 2+3; 4+6, 5+6] = [4 5; 10 11].
  EXPECT_EQ((std::vector<float>(c, c + 4)), (std::vector<float>{4, 10, 5, 11}));
}

TEST(MatrixTest, ProductEdges) {
  const float a[1] = {1.0f};
  float c[6] = {9, 9, 9, 9, 9, 9};
  MATMUL(a, a, c, 2, 0, 3);  // K = 0: 2x3 zero matrix
  EXPECT_EQ((std::vector<float>(c, c + 6)), (std::vector<float>(6, 0.0f)));
  float d[2] = {9, 9};
  MATMUL(a, a, d, 0, 1, 2);  // M = 0: nothing written
  MATMUL(a, a, d, 2, 1, 0);  // N = 0: nothing written
  EXPECT_EQ(d[0], 9.0f);
  EXPECT_EQ(d[1], 9.0f);
}

TEST(MatrixTest, UnitMatrixOfThreeByFourIsIdentityTransformation) {
  float t[12];
  VECFLR(12, 5.0f, t);
  MATZER(t, 3, 4);
  const std::vector<float> expected = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<float>(t, t + 12), expected);
}

TEST(MatrixTest, TransposeSwapsAcrossDiagonalAndTwiceRestores) {
  const std::vector<float> original = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<float> a = original;
  MATTRP(a.data(), 3);
  EXPECT_EQ(a, (std::vector<float>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
  MATTRP(a.data(), 3);
  EXPECT_EQ(a, original);
  float one[1] = {4.0f};
  MATTRP(one, 1);
  EXPECT_EQ(one[0], 4.0f);
}

TEST(MatrixTest, CopyAndScale) {
  const float a[4] = {1, -2, 3, 4};
  float b[4] = {};
  MATCPY(a, b, 2, 2);
  EXPECT_EQ((std::vector<float>(b, b + 4)), (std::vector<float>{1, -2, 3, 4}));
  MATSCL(2.0f, b, 2, 2, b);
  EXPECT_EQ((std::vector<float>(b, b + 4)), (std::vector<float>{2, -4, 6, 8}));
}

TEST(ScalarTest, TidyScaleValues) {
  struct Case {
    float x;
    float y;
  };
  const Case cases[] = {
      {0.5f, -1.0f}, {0.0f, -1.0f}, {-3.0f, -1.0f}, {1.0f, 1.0f},   {1.1f, 1.25f},
      {730.0f, 750.0f}, {95.0f, 100.0f}, {10.0f, 10.0f}, {2.2f, 2.5f}, {3500.0f, 4000.0f},
      {7.6f, 8.0f},  {12.0f, 12.5f},
  };
  for (const Case& c : cases) {
    float y = 0.0f;
    RNDNIC(c.x, y);
    EXPECT_EQ(y, c.y) << "x = " << c.x;
  }
}

TEST(ScalarTest, WrapIntoPeriodicInterval) {
  const float a = 0.0f;
  const float b = 6.2831855f;  // 2 pi as a float
  struct Case {
    float x;
    float expected;
  };
  const Case cases[] = {
      {-0.5f, b - 0.5f}, {-b, 0.0f},  {b, 0.0f}, {7.0f, 7.0f - b},
      {3.0f, 3.0f},      {0.0f, 0.0f}, {-2.0f * b, 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(RNGWRP(c.x, a, b), c.expected) << "x = " << c.x;
  // An interval that does not start at 0.
  EXPECT_EQ(RNGWRP(11.0f, 2.0f, 6.0f), 3.0f);
  EXPECT_EQ(RNGWRP(-1.0f, 2.0f, 6.0f), 3.0f);
  EXPECT_EQ(RNGWRP(-2.0f, 2.0f, 6.0f), 2.0f);
}

TEST(ScalarTest, IdentificationTextsArePaddedOrCut) {
  std::string tag(32, 'x'), desc(32, 'x'), version(32, 'x'), f4(32, 'x'), f5(32, 'x'), date(32, 'x');
  NUMIDN(tag, desc, version, f4, f5, date);
  EXPECT_EQ(tag, "NUMKIT" + std::string(26, ' '));
  EXPECT_EQ(desc, "ORUS Mathematical Library" + std::string(7, ' '));
  EXPECT_EQ(version, "5.3-09" + std::string(26, ' '));
  EXPECT_EQ(f4, std::string(32, ' '));
  EXPECT_EQ(f5, std::string(32, ' '));
  EXPECT_EQ(date, "10-FEB-2004" + std::string(21, ' '));
  std::string shortdesc(4, ' '), t(3, ' '), v(6, ' '), g(0, ' '), h(1, 'x'), d(11, ' ');
  NUMIDN(t, shortdesc, v, g, h, d);
  EXPECT_EQ(t, "NUM");
  EXPECT_EQ(shortdesc, "ORUS");
  EXPECT_EQ(v, "5.3-09");
  EXPECT_EQ(h, " ");
  EXPECT_EQ(d, "10-FEB-2004");
}

}  // namespace
}  // namespace blm
