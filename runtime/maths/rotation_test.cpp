/*
 * Checks the routines that build, test, invert and decode 3 x 3 rotations and 3 x 4
 * transformations, against hand-worked values or products of single-axis rotations. Matrices are
 * flat float arrays stored by columns, so elements 9 to 11 of a 3 x 4 one hold the translation.
 * The decoding tests chain the helpers: single-axis matrices are multiplied in the sequence of a
 * rotation order, decoded, and the angles compared with the input. Failures show up as negative
 * status codes, or as recorded messages where TRFINV is called without a status argument.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "runtime/maths/maths.h"
#include "runtime/maths/testing_messages.h"

namespace blm {
namespace {

using M3 = std::array<float, 9>;
using T34 = std::array<float, 12>;

// Axis 1, 2, 3 is x, y, z and the angle is in degrees. The status check is not fatal, so a failed
// build still returns its matrix to the caller.
M3 rot(int axis, float deg) {
  M3 r{};
  std::int32_t istat = 1;
  ROTAXM(r.data(), 3, 3, axis, deg, istat);
  EXPECT_EQ(istat, 0);
  return r;
}

// Gives a * b, so applied to a column vector b acts first and a second.
M3 mul(const M3& a, const M3& b) {
  M3 c{};
  MATMUL(a.data(), b.data(), c.data(), 3, 3, 3);
  return c;
}

// Compares only the first want.size() elements; got must point to at least that many.
void expect_near(const float* got, const std::vector<float>& want, float tol) {
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

TEST(RotationMatrixTest, QuarterTurnAboutZ) {
  // The fill of 5 makes an element that ROTAXM fails to write stand out, and istat starts at 1 so
  // that the 0 has to come from the call.
  std::vector<float> r(12, 5.0f);
  std::int32_t istat = 1;
  ROTAXM(r.data(), 3, 4, 3, 90.0f, istat);
  EXPECT_EQ(istat, 0);
  // Rows (0,-1,0), (1,0,0), (0,0,1) by columns, then a zero fourth column.
  expect_near(r.data(), {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}, 1e-7f);
  // The fourth column must be exactly zero, which the tolerance above would not prove.
  EXPECT_EQ(r[9], 0.0f);
  EXPECT_EQ(r[10], 0.0f);
  EXPECT_EQ(r[11], 0.0f);
}

// A bad axis gives -2 and bad dimensions give -1; the old contents are replaced by zeros rather
// than kept.
TEST(RotationMatrixTest, BadDimensionsOrAxisLeaveAZeroMatrix) {
  std::vector<float> r(9, 5.0f);
  std::int32_t istat = 0;
  ROTAXM(r.data(), 3, 3, 4, 30.0f, istat);
  EXPECT_EQ(istat, -2);
  EXPECT_EQ(r, std::vector<float>(9, 0.0f));
  std::vector<float> r4(12, 5.0f);
  ROTAXM(r4.data(), 4, 3, 1, 30.0f, istat);
  EXPECT_EQ(istat, -1);
  EXPECT_EQ(r4, std::vector<float>(12, 0.0f));
  std::vector<float> r5(15, 5.0f);
  ROTAXM(r5.data(), 3, 5, 1, 30.0f, istat);
  EXPECT_EQ(istat, -1);
}

TEST(RotationMatrixTest, MirrorAboutAnAxis) {
  std::vector<float> r(9, 5.0f);
  std::int32_t istat = 1;
  MIRMAT(r.data(), 3, 3, 2, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(r, (std::vector<float>{1, 0, 0, 0, -1, 0, 0, 0, 1}));
  // Unlike ROTAXM, MIRMAT leaves its output alone on failure; one buffer goes through both failing
  // calls and is compared at the end.
  std::vector<float> untouched(9, 5.0f);
  MIRMAT(untouched.data(), 3, 3, 0, istat);
  EXPECT_EQ(istat, -2);
  MIRMAT(untouched.data(), 2, 2, 1, istat);
  EXPECT_EQ(istat, -1);
  EXPECT_EQ(untouched, std::vector<float>(9, 5.0f));
}

TEST(OrthonormalTest, ToleranceOnLengthsAndDotProducts) {
  const M3 unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::int32_t lort = 0;
  MATORT(unit.data(), 3, 0.0f, lort);
  EXPECT_EQ(lort, 1);
  // Squared length 1.21 is off by 0.21, far more than the 0.01 allowed.
  const M3 long_column = {1.1f, 0, 0, 0, 1, 0, 0, 0, 1};
  MATORT(long_column.data(), 3, 0.01f, lort);
  EXPECT_EQ(lort, 0);
  // Squared length 2.25 deviates from 1 by exactly 1.25: a tolerance equal
  // to the deviation passes.
  const M3 scaled = {1.5f, 0, 0, 0, 1, 0, 0, 0, 1};
  MATORT(scaled.data(), 3, 1.25f, lort);
  EXPECT_EQ(lort, 1);
  MATORT(scaled.data(), 3, 1.2499f, lort);
  EXPECT_EQ(lort, 0);
  // Unit columns with a dot product of 0.5.
  const float h = 0.8660254f;
  // The second column (0.5, h, 0) has squared length 0.25 + 0.75 = 1, so only its dot product with
  // the first column can fail.
  const M3 skew = {1, 0, 0, 0.5f, h, 0, 0, 0, 1};
  MATORT(skew.data(), 3, 0.4f, lort);
  EXPECT_EQ(lort, 0);
  MATORT(skew.data(), 3, 0.5f, lort);
  EXPECT_EQ(lort, 1);
}

TEST(InverseTransformationTest, RigidTransformationGetsTransposeAndBackTranslation) {
  const M3 rz = rot(3, 90.0f);
  T34 t{};
  std::copy(rz.begin(), rz.end(), t.begin());
  // With t = (1, 0, 0) the inverse translation is -R^T t: turning t by -90 degrees gives (0, -1,
  // 0), negated (0, 1, 0).
  t[9] = 1.0f;
  T34 ti{};
  std::int32_t istat = 9;
  TRFINV(t.data(), ti.data(), istat);
  EXPECT_EQ(istat, 0);
  const M3 rzm = rot(3, -90.0f);
  expect_near(ti.data(), std::vector<float>(rzm.begin(), rzm.end()), 1e-7f);
  expect_near(ti.data() + 9, {0, 1, 0}, 1e-7f);
}

TEST(InverseTransformationTest, NonOrthonormalRotationIsReportedAndInvertedExactly) {
  testing_messages::start();
  // x -> S x + t with S = diag(2, 1, 1) and a shear term; t = (1, 2, 3).
  const T34 t = {2, 0, 0, 1, 1, 0, 0, 0, 1, 1, 2, 3};
  T34 ti{};
  std::int32_t istat = 0;
  TRFINV(t.data(), ti.data(), istat);
  EXPECT_EQ(istat, -3);
  EXPECT_TRUE(testing_messages::lines().empty());
  // S^-1 = [0.5 -0.5 0; 0 1 0; 0 0 1]; -S^-1 t = (-(0.5 - 1), -2, -3).
  EXPECT_EQ(ti, (T34{0.5f, 0, 0, -0.5f, 1, 0, 0, 0, 1, 0.5f, -2, -3}));

  // Without a status argument the same condition is reported as a message; the call above, which
  // had one, stayed silent.
  TRFINV(t.data(), ti.data());
  EXPECT_NE(testing_messages::text().find("TRFINV: ROTATION PART OF TRANSFORMATION IS NOT ORTHONORMAL"),
            std::string::npos);

  // Drop the first report so that the search for SINGULAR sees only what follows.
  testing_messages::lines().clear();
  // The third column is zero, so no inverse exists and the whole result, translation included,
  // comes back as zeros.
  const T34 flat = {1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 1};
  TRFINV(flat.data(), ti.data(), istat);
  EXPECT_EQ(istat, -2);
  EXPECT_EQ(ti, T34{});
  TRFINV(flat.data(), ti.data());
  EXPECT_NE(testing_messages::text().find("SINGULAR"), std::string::npos);
  testing_messages::stop();
}

// The presets are values no successful decode returns, so a test can tell an output that was left
// alone from one that was set.
struct Decoded {
  std::int32_t mirror = -1;
  float ax = 999, ay = 999, az = 999, det = 999;
  std::int32_t istat = 999;
};

Decoded decode(const float* t, int n, int order, float tolang = 0.01f) {
  Decoded d;
  TRFDEC(t, 3, n, order, 1e-4f, tolang, d.mirror, d.ax, d.ay, d.az, d.det, d.istat);
  return d;
}

// R = R_last * R_middle * R_first for the sequence of the rotation order.
M3 compose(int order, float ax, float ay, float az) {
  // Order 1 turns about x, then y, then z, because the rightmost factor acts first. An order
  // outside 1 to 5 takes the default branch, so callers must keep to 1 to 6.
  const M3 x = rot(1, ax), y = rot(2, ay), z = rot(3, az);
  switch (order) {
    case 1: return mul(z, mul(y, x));
    case 2: return mul(y, mul(x, z));
    case 3: return mul(x, mul(z, y));
    case 4: return mul(y, mul(z, x));
    case 5: return mul(z, mul(x, y));
    default: return mul(x, mul(y, z));
  }
}

TEST(DecodeTransformationTest, UnitTransformationInEveryOrder) {
  T34 t{};
  // MATZER puts ones on the diagonal after clearing, so this is the unit rotation with a zero
  // translation.
  MATZER(t.data(), 3, 4);
  for (int order = 1; order <= 6; ++order) {
    const Decoded d = decode(t.data(), 4, order);
    EXPECT_EQ(d.istat, 0);
    EXPECT_EQ(d.mirror, 0);
    EXPECT_EQ(d.det, 1.0f);
    EXPECT_NEAR(d.ax, 0.0f, 1e-5f) << order;
    EXPECT_NEAR(d.ay, 0.0f, 1e-5f) << order;
    EXPECT_NEAR(d.az, 0.0f, 1e-5f) << order;
  }
}

TEST(DecodeTransformationTest, KnownRotations) {
  struct Case {
    int order;
    M3 r;
    float ax, ay, az;
  };
  // The products are spelled out instead of going through compose, which keeps these cases
  // independent of its switch. In the last one z turns by 20, x by 35 and y by 50, hence ax 35, ay
  // 50, az 20.
  const Case cases[] = {
      {1, mul(rot(3, 50), mul(rot(2, 35), rot(1, 20))), 20, 35, 50},
      {6, mul(rot(1, 50), mul(rot(2, 35), rot(3, 20))), 50, 35, 20},
      {2, mul(rot(2, 50), mul(rot(1, 35), rot(3, 20))), 35, 50, 20},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.r.data(), 3, c.order);
    EXPECT_EQ(d.istat, 0);
    EXPECT_EQ(d.mirror, 0);
    EXPECT_NEAR(d.det, 1.0f, 1e-6f);
    EXPECT_NEAR(d.ax, c.ax, 2e-5f) << "order " << c.order;
    EXPECT_NEAR(d.ay, c.ay, 2e-5f) << "order " << c.order;
    EXPECT_NEAR(d.az, c.az, 2e-5f) << "order " << c.order;
  }
}

TEST(DecodeTransformationTest, EveryOrderRoundTripsThroughElementaryRotations) {
  // The middle rotation of a sequence lies in [-90, 90], the outer ones in
  // [-180, 180]; these triples stay clear of gimbal lock.
  const std::array<std::array<float, 3>, 5> triples = {{
      {20, 35, 50}, {-120, 10, 170}, {75, -60, -30}, {-179, 89, 1}, {0.5f, -0.25f, 135},
  }};
  for (int order = 1; order <= 6; ++order) {
    for (const auto& a : triples) {
      // Put the middle angle of this order into the [-90, 90] slot.
      std::array<float, 3> ang = a;  // ax, ay, az
      // Index into (ax, ay, az) of the middle rotation: y for orders 1 and 6, x for 2 and 5, z for
      // 3 and 4.
      const int middle = order == 1 || order == 6 ? 1 : order == 2 || order == 5 ? 0 : 2;
      // For order 3 the triple (20, 35, 50) becomes (20, 50, 35), so az gets the 35. Orders 1 and
      // 6 swap the element with itself.
      std::swap(ang[middle], ang[1]);
      const M3 r = compose(order, ang[0], ang[1], ang[2]);
      const Decoded d = decode(r.data(), 3, order);
      // Fatal, since the angles mean nothing after a failed decode.
      ASSERT_EQ(d.istat, 0);
      EXPECT_NEAR(d.ax, ang[0], 5e-3f) << "order " << order << " triple " << a[0];
      EXPECT_NEAR(d.ay, ang[1], 5e-3f) << "order " << order << " triple " << a[0];
      EXPECT_NEAR(d.az, ang[2], 5e-3f) << "order " << order << " triple " << a[0];
    }
  }
}

TEST(DecodeTransformationTest, MirrorIsReportedAndRemoved) {
  const M3 mz = {1, 0, 0, 0, 1, 0, 0, 0, -1};
  const Decoded d = decode(mz.data(), 3, 1);
  EXPECT_EQ(d.istat, 0);
  EXPECT_EQ(d.mirror, 1);
  EXPECT_EQ(d.det, -1.0f);
  EXPECT_NEAR(d.ax, 0.0f, 1e-5f);
  EXPECT_NEAR(d.ay, 0.0f, 1e-5f);
  EXPECT_NEAR(d.az, 0.0f, 1e-5f);
  // A rotation with its third column negated decodes to the rotation.
  M3 r = compose(1, 20, 35, 50);
  // Negating a column flips the sign of the determinant, which turns the rotation into a mirrored
  // one.
  r[6] = -r[6], r[7] = -r[7], r[8] = -r[8];
  const Decoded m = decode(r.data(), 3, 1);
  EXPECT_EQ(m.mirror, 1);
  EXPECT_NEAR(m.ax, 20.0f, 5e-3f);
  EXPECT_NEAR(m.ay, 35.0f, 5e-3f);
  EXPECT_NEAR(m.az, 50.0f, 5e-3f);
}

TEST(DecodeTransformationTest, GimbalLock) {
  const M3 ry = rot(2, 90.0f);
  const Decoded d = decode(ry.data(), 3, 1, 0.01f);
  EXPECT_EQ(d.istat, 0);
  // Compared exactly: in the lock az is set to 0, not computed.
  EXPECT_EQ(d.az, 0.0f);
  EXPECT_NEAR(d.ay, 90.0f, 1e-4f);
  EXPECT_NEAR(d.ax, 0.0f, 1e-4f);
  // In the lock only ax - az is defined; with az taken as 0 it is all in ax.
  const M3 r = compose(1, 30, 90, 0);
  const Decoded e = decode(r.data(), 3, 1, 0.01f);
  EXPECT_EQ(e.az, 0.0f);
  EXPECT_NEAR(e.ax, 30.0f, 1e-3f);
}

TEST(DecodeTransformationTest, Failures) {
  const M3 unit = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // A bad order is refused with -4, yet mirror and determinant are still filled in; only the
  // angles keep their presets.
  Decoded d = decode(unit.data(), 3, 7);
  EXPECT_EQ(d.istat, -4);
  EXPECT_EQ(d.mirror, 0);
  EXPECT_EQ(d.det, 1.0f);
  EXPECT_EQ(d.ax, 999.0f);
  const M3 mz = {1, 0, 0, 0, 1, 0, 0, 0, -1};
  d = decode(mz.data(), 3, 0);
  EXPECT_EQ(d.istat, -4);
  EXPECT_EQ(d.mirror, 1);
  EXPECT_EQ(d.det, -1.0f);

  Decoded bad;
  // Two columns are too few for a rotation, so the call ends with -1 and leaves the angle alone.
  TRFDEC(unit.data(), 3, 2, 1, 1e-4f, 0.01f, bad.mirror, bad.ax, bad.ay, bad.az, bad.det, bad.istat);
  EXPECT_EQ(bad.istat, -1);
  EXPECT_EQ(bad.ax, 999.0f);
  // The first two columns have a dot product of 0.1, well above the 1e-4 that decode passes.
  const M3 sheared = {1, 0, 0, 0.1f, 1, 0, 0, 0, 1};
  d = decode(sheared.data(), 3, 1);
  EXPECT_EQ(d.istat, -3);
  EXPECT_EQ(d.ax, 999.0f);
}

}  // namespace
}  // namespace blm
