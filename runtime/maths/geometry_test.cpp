#include <gtest/gtest.h>

#include <array>

#include "runtime/maths/maths.h"

namespace blm {
namespace {

using V3 = std::array<float, 3>;
using Plane = std::array<float, 4>;

TEST(ProjectOnLineTest, CoincidentEndsAndFootBeyondTheSegment) {
  const V3 a = {1, 1, 1};
  const V3 p = {4, 5, 1};
  V3 f = {};
  float d = 0.0f, t = 9.0f;
  PRJLIN(p.data(), a.data(), a.data(), 3, f.data(), d, t);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(f, a);
  EXPECT_EQ(d, 5.0f);

  const V3 o = {0, 0, 0};
  const V3 b = {1, 0, 0};
  const V3 q = {2, 1, 0};
  PRJLIN(q.data(), o.data(), b.data(), 3, f.data(), d, t);
  EXPECT_EQ(t, 2.0f);
  EXPECT_EQ(f, (V3{2, 0, 0}));
  EXPECT_EQ(d, 1.0f);
}

TEST(ProjectOnLineTest, FootMayOverwriteThePoint) {
  const V3 a = {0, 0, 0};
  const V3 b = {0, 4, 0};
  V3 p = {3, 1, 0};
  float d = 0.0f, t = 0.0f;
  PRJLIN(p.data(), a.data(), b.data(), 3, p.data(), d, t);
  EXPECT_EQ(p, (V3{0, 1, 0}));
  EXPECT_EQ(d, 3.0f);
  EXPECT_EQ(t, 0.25f);
}

TEST(ProjectOnLineTest, LinesAndDistancesWhoseSquaresLeaveTheFloat) {
  // A line 2E19 long along X (its square 4E38 is no float) and a point 1E19
  // off it at its middle: foot (1E19, 0, 0), t 1/2, distance 1E19.
  const V3 a = {0, 0, 0}, b = {2e19f, 0, 0};
  V3 p = {1e19f, 1e19f, 0};
  float d = 0.0f, t = 0.0f;
  PRJLIN(p.data(), a.data(), b.data(), 3, p.data(), d, t);
  EXPECT_EQ(p, (V3{1e19f, 0, 0}));
  EXPECT_FLOAT_EQ(d, 1e19f);
  EXPECT_EQ(t, 0.5f);
  // A short line, 1 long, and a point 2.5E19 from it: its distance's
  // square overflows, the distance does not.
  const V3 e = {1, 0, 0};
  const V3 q = {0, 2.5e19f, 0};
  V3 f{};
  PRJLIN(q.data(), a.data(), e.data(), 3, f.data(), d, t);
  EXPECT_EQ(f, (V3{0, 0, 0}));
  EXPECT_FLOAT_EQ(d, 2.5e19f);
  EXPECT_EQ(t, 0.0f);
}

// Two ends a little apart, whose squared distance underflows the float (to
// nothing at 1E-23, to a denormal of few digits at 1E-21), are still a line:
// a point at twice the second end and 3 off it has its foot at twice that
// end, t 2 and distance 3.
TEST(ProjectOnLineTest, ShortLinesWhoseSquaresUnderflowTheFloat) {
  for (const float end : {1e-23f, 1e-21f}) {
    SCOPED_TRACE(end);
    const V3 a = {0, 0, 0}, b = {end, 0, 0}, p = {2 * end, 3, 0};
    V3 f{};
    float d = 0.0f, t = 0.0f;
    PRJLIN(p.data(), a.data(), b.data(), 3, f.data(), d, t);
    EXPECT_EQ(f, (V3{2 * end, 0, 0}));
    EXPECT_EQ(t, 2.0f);
    EXPECT_EQ(d, 3.0f);
  }
}

TEST(PlaneThroughPointsTest, UnitTriangle) {
  const V3 p1 = {0, 0, 0}, p2 = {1, 0, 0}, p3 = {0, 1, 0};
  Plane plane = {9, 9, 9, 9};
  std::int32_t istat = -1;
  PLN3PT(p1.data(), p2.data(), p3.data(), 1e-4f, 1e-3f, istat, plane.data());
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(plane, (Plane{0, 0, -1, 0}));
}

TEST(PlaneThroughPointsTest, ConstantOfAnOffsetPlane) {
  // Plane z = 2, normal along (P3 - P1) x (P2 - P1) = -z: -z = -2.
  const V3 p1 = {0, 0, 2}, p2 = {3, 0, 2}, p3 = {0, 5, 2};
  Plane plane{};
  std::int32_t istat = 0;
  PLN3PT(p1.data(), p2.data(), p3.data(), 1e-4f, 1e-3f, istat, plane.data());
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(plane, (Plane{0, 0, -1, -2}));
}

TEST(PlaneThroughPointsTest, DegenerateTrianglesGiveNoPlane) {
  struct Case {
    const char* what;
    V3 p1, p2, p3;
  };
  const Case cases[] = {
      {"three coincident points", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
      {"three collinear points", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
      {"P2 = P3", {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
      {"P1 = P2", {1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
      {"P1 = P3", {1, 2, 3}, {0, 0, 0}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    Plane plane = {9, 9, 9, 9};
    std::int32_t istat = 7;
    PLN3PT(c.p1.data(), c.p2.data(), c.p3.data(), 1e-4f, 1e-3f, istat, plane.data());
    EXPECT_EQ(istat, 0) << c.what;
    EXPECT_EQ(plane, (Plane{0, 0, 0, 0})) << c.what;
  }
}

TEST(PlaneThroughPointsTest, ThinTriangleFallsBackToTheNextEdgePair) {
  // The angle at P3 is about 1e-4 rad: the first pair of edges fails a sine
  // tolerance of 0.005, the second (angle at P2, about 0.01) passes. The
  // normal keeps the orientation of (P3 - P1) x (P2 - P1).
  const V3 p1 = {0, 0, 0}, p2 = {1, 0, 0}, p3 = {100, 1, 0};
  Plane plane{};
  std::int32_t istat = 0;
  PLN3PT(p1.data(), p2.data(), p3.data(), 1e-4f, 0.005f, istat, plane.data());
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(plane, (Plane{0, 0, -1, 0}));
  // A sine tolerance above every angle's sine: no plane.
  PLN3PT(p1.data(), p2.data(), p3.data(), 1e-4f, 0.02f, istat, plane.data());
  EXPECT_EQ(istat, 0);
}

TEST(ProjectOnPlaneTest, FootDistanceAndSide) {
  const Plane z0 = {0, 0, 1, 0};
  struct Case {
    V3 p;
    V3 foot;
    float dist;
    std::int32_t side;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 0}, 3.0f, 1},
      {{1, 2, -3}, {1, 2, 0}, 3.0f, -1},
      {{1, 2, 0}, {1, 2, 0}, 0.0f, 1},
  };
  for (const Case& c : cases) {
    V3 f{};
    float d = -1.0f;
    std::int32_t side = 0;
    PRJPLN(c.p.data(), z0.data(), 3, f.data(), d, side);
    EXPECT_EQ(f, c.foot);
    EXPECT_EQ(d, c.dist);
    EXPECT_EQ(side, c.side);
  }
  // A normal that is not unit: 2z = 4 is the plane z = 2.
  const Plane z2 = {0, 0, 2, 4};
  const V3 p = {0, 0, 5};
  V3 f{};
  float d = 0.0f;
  std::int32_t side = 0;
  PRJPLN(p.data(), z2.data(), 3, f.data(), d, side);
  EXPECT_EQ(f, (V3{0, 0, 2}));
  EXPECT_EQ(d, 3.0f);
  EXPECT_EQ(side, 1);
}

TEST(LinePlaneTest, CrossingParallelAndLyingIn) {
  const Plane z0 = {0, 0, 1, 0};
  V3 x = {9, 9, 9};
  float t = 9.0f;
  std::int32_t istat = -1;
  const V3 a = {1, 2, 1}, b = {1, 2, -3};
  LINPLN(z0.data(), a.data(), b.data(), 1e-3f, 1e-3f, istat, x.data(), t);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(t, 0.25f);
  EXPECT_EQ(x, (V3{1, 2, 0}));

  const V3 off1 = {0, 0, 1}, off2 = {5, 0, 1};
  LINPLN(z0.data(), off1.data(), off2.data(), 1e-3f, 1e-3f, istat, x.data(), t);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(x, (V3{0, 0, 0}));
  EXPECT_EQ(t, 0.0f);

  const V3 in1 = {0, 0, 0.0005f}, in2 = {5, 0, 0.0005f};
  LINPLN(z0.data(), in1.data(), in2.data(), 1e-3f, 1e-3f, istat, x.data(), t);
  EXPECT_EQ(istat, 2);
  EXPECT_EQ(x, (V3{0, 0, 0}));
}

TEST(LineLineTest, ParallelTestAndDegenerateLines) {
  const V3 o = {0, 0, 0}, x1 = {1, 0, 0}, y1 = {0, 1, 0};
  const V3 b1 = {0, 5, 0}, b2 = {-3, 5, 0};  // antiparallel to the x axis
  std::int32_t istat = 9;
  EXPECT_EQ(LLPRLL(o.data(), x1.data(), b1.data(), b2.data(), 3, 1e-4f, 1e-3f, istat), 1);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(LLPRLL(o.data(), x1.data(), o.data(), y1.data(), 3, 1e-4f, 1e-3f, istat), 0);
  EXPECT_EQ(istat, 0);

  struct Case {
    V3 a1, a2, b1, b2;
    std::int32_t prll_status;
    std::int32_t parm_status;
  };
  const Case cases[] = {
      {o, o, o, y1, -1, -2},
      {o, x1, y1, y1, -2, -3},
      {o, o, y1, y1, -3, -4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LLPRLL(c.a1.data(), c.a2.data(), c.b1.data(), c.b2.data(), 3, 0.0f, 1e-3f, istat), 0);
    EXPECT_EQ(istat, c.prll_status);
    float s = 7.0f, t = 7.0f;
    LLPAR0(c.a1.data(), c.a2.data(), c.b1.data(), c.b2.data(), 3, 1e-3f, s, t, istat);
    EXPECT_EQ(istat, c.parm_status);
    EXPECT_EQ(s, 7.0f);
    EXPECT_EQ(t, 7.0f);
  }
  // A length tolerance makes a short line degenerate.
  const V3 tiny = {0.001f, 0, 0};
  EXPECT_EQ(LLPRLL(o.data(), tiny.data(), o.data(), y1.data(), 3, 0.01f, 1e-3f, istat), 0);
  EXPECT_EQ(istat, -1);
}

TEST(LineLineTest, ClosestPointsOfSkewLines) {
  const V3 a1 = {0, 0, 0}, a2 = {1, 0, 0};
  V3 b1 = {0.5f, -1, 1}, b2 = {0.5f, 1, 1};
  V3 pa{}, pb{};
  float dist = 0.0f;
  std::int32_t inside = -1, istat = -9;
  float s = 0.0f, t = 0.0f;
  LLPARM(a1.data(), a2.data(), b1.data(), b2.data(), 3, 1e-4f, 1e-3f, s, t, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(s, 0.5f);
  EXPECT_EQ(t, 0.5f);
  LLCLOS(a1.data(), a2.data(), b1.data(), b2.data(), 3, 1e-4f, 1e-3f, pa.data(), pb.data(), dist,
         inside, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(pa, (V3{0.5f, 0, 0}));
  EXPECT_EQ(pb, (V3{0.5f, 0, 1}));
  EXPECT_EQ(dist, 1.0f);
  EXPECT_EQ(inside, 1);

  b1[0] = b2[0] = 2.0f;
  LLCLO0(a1.data(), a2.data(), b1.data(), b2.data(), 3, 1e-3f, pa.data(), pb.data(), dist, inside,
         istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(pa, (V3{2, 0, 0}));
  EXPECT_EQ(inside, 0);
}

TEST(LineLineTest, ParallelLinesLeaveTheOutputsAlone) {
  const V3 a1 = {0, 0, 0}, a2 = {1, 0, 0}, b1 = {0, 1, 0}, b2 = {2, 1, 0};
  V3 pa = {7, 7, 7}, pb = {8, 8, 8};
  float dist = 5.0f;
  std::int32_t inside = 3, istat = 0;
  LLCLOS(a1.data(), a2.data(), b1.data(), b2.data(), 3, 1e-4f, 1e-3f, pa.data(), pb.data(), dist,
         inside, istat);
  EXPECT_EQ(istat, -1);
  EXPECT_EQ(pa, (V3{7, 7, 7}));
  EXPECT_EQ(pb, (V3{8, 8, 8}));
  EXPECT_EQ(dist, 5.0f);
  EXPECT_EQ(inside, 3);
}

}  // namespace
}  // namespace blm
