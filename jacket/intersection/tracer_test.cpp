// The curve tracer on hand-checked tube pairs, with the point list stored
// in a model file: a chord along global x and a brace along global z.
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "jacket/bspline/bspline.h"
#include "jacket/intersection/intersection.h"
#include "jacket/intersection/intersection_test_support.h"
#include "jacket/intersection/tubes.h"
#include "modeldb/engine/engine.h"

namespace blm {
namespace {

using intersection_test::pi;

constexpr std::int32_t kPointType = 2;

// What a trace left in its point list.
struct Traced {
  std::vector<Vec3> points;
  std::int32_t critical_count = -1;
  Vec3 critical1{}, critical2{};
  bool open = true;
};

class TracerTest : public program_test::ProgramTest {
 protected:
  void SetUp() override {
    program_test::ProgramTest::SetUp();
    start("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    INITCC();
  }

  // Chord of radius R1 in slot 1, brace of radius R2 at ORIGIN in slot 2.
  static void tubes(float r1, float r2, const Vec3& origin = {}) {
    PUTTCC(1, intersection_test::kChord);
    PUTTCC(2, intersection_test::brace_at(origin));
    PUTRCC(1, 1, 0.0f, r1, r1);
    PUTRCC(2, 1, 0.0f, r2, r2);
    SCLTCC(2.0f * std::fmax(r1, r2));
  }

  static Traced read(std::int32_t head) {
    Traced t;
    std::int32_t records = 0, derivatives = 0, m = 0, forward = 0, backward = 0;
    GHDBSL(head, records, derivatives, t.open, m, forward, backward);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(derivatives, 0);
    std::int32_t record = forward;
    for (std::int32_t i = 0; i < records; ++i) {
      float xyz[3] = {};
      std::int32_t n = -1, next = 0, back = 0;
      GPTBSL(record, 0, 0, 3, RealWords(xyz), n, nullptr, next, back);
      EXPECT_EQ(n, 0);
      t.points.push_back({xyz[0], xyz[1], xyz[2]});
      record = next;
    }
    EXPECT_EQ(record, head) << "the list closes on its head";
    GCPBSL(head, t.critical_count, t.critical1, t.critical2);
    return t;
  }

  static std::int32_t point_records() {
    std::int32_t count = 0;
    for (std::int32_t p = GPTNXT(kPointType, 1); p != NONEPT(); p = GPTNXT(kPointType, p)) ++count;
    return count;
  }
};

// Every point on the chord y^2 + z^2 = R1^2 and the brace x^2 + y^2 = R2^2.
void expect_on_both(const std::vector<Vec3>& points, float r1, float r2) {
  for (const Vec3& p : points) {
    EXPECT_NEAR(std::sqrt(p[1] * p[1] + p[2] * p[2]), r1, 1e-4f) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1]), r2, 1e-4f) << p[0] << " " << p[1] << " " << p[2];
  }
}

void expect_point(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

// Brace angles of the points, unwrapped from the first.
std::vector<float> brace_angles(const std::vector<Vec3>& points) {
  std::vector<float> angles;
  for (const Vec3& p : points) {
    float a = std::atan2(p[1], p[0]);
    if (!angles.empty()) {
      while (a - angles.back() > pi()) a -= 2 * pi();
      while (a - angles.back() < -pi()) a += 2 * pi();
    }
    angles.push_back(a);
  }
  return angles;
}

TEST_F(TracerTest, ABraceOnAWiderChordClosesAfterOneTurn) {
  tubes(2.0f, 1.0f);
  std::int32_t curve = NONEPT(), status = 99;
  CURVCC(1, 2, 1, Vec3{}, 1, curve, status);
  ASSERT_EQ(status, 0);
  ASSERT_NE(curve, NONEPT());
  const Traced t = read(curve);
  EXPECT_FALSE(t.open);
  EXPECT_EQ(t.critical_count, 0);
  ASSERT_GE(t.points.size(), 12u);
  EXPECT_LE(t.points.size(), 101u);
  expect_point(t.points[0], {1, 0, 2});  // brace angle 0
  expect_on_both(t.points, 2.0f, 1.0f);
  // The brace angle goes round once and stops short of the start.
  const std::vector<float> angles = brace_angles(t.points);
  for (std::size_t i = 1; i < angles.size(); ++i) EXPECT_GT(angles[i], angles[i - 1]) << i;
  EXPECT_LT(angles.back() - angles.front(), 2 * pi() - 0.03f);
  EXPECT_GT(angles.back() - angles.front(), 2 * pi() - 1.0f);
  DELBSL(curve);
  EXPECT_EQ(curve, NONEPT());
  EXPECT_EQ(point_records(), 0);
}

TEST_F(TracerTest, AStartPointChoosesWhereTheListBegins) {
  tubes(2.0f, 1.0f);
  std::int32_t curve = NONEPT(), status = 99;
  CURVCC(1, 2, 0, Vec3{0, 5, 0}, 1, curve, status);
  ASSERT_EQ(status, 0);
  const Traced t = read(curve);
  expect_point(t.points[0], {0, 1, std::sqrt(3.0f)});  // brace angle pi/2
  expect_on_both(t.points, 2.0f, 1.0f);
  DELBSL(curve);
}

TEST_F(TracerTest, ABraceThatMissesTheChordLeavesNoList) {
  tubes(2.0f, 1.0f, {0, 10, 0});
  struct Case {
    std::int32_t mode, status;
  };
  for (const Case c : {Case{0, -5}, Case{1, -1}}) {
    std::int32_t curve = 12345, status = 99;
    CURVCC(1, 2, c.mode, Vec3{1, 10, 0}, 1, curve, status);
    EXPECT_EQ(status, c.status) << "mode " << c.mode;
    EXPECT_EQ(curve, NONEPT());
    EXPECT_EQ(point_records(), 0);
  }
}

TEST_F(TracerTest, EqualRadiiJumpOverBothCrossings) {
  // The curve crosses itself at brace angles pi/2 and 3 pi/2, in (0, 1, 0)
  // and (0, -1, 0). Each is stored as a point and as a critical point, with
  // neighbours 0.03 short of it and beyond it.
  tubes(1.0f, 1.0f);
  std::int32_t curve = NONEPT(), status = 99;
  CURVCC(1, 2, 1, Vec3{}, 1, curve, status);
  ASSERT_EQ(status, 0);
  const Traced t = read(curve);
  expect_on_both(t.points, 1.0f, 1.0f);
  ASSERT_EQ(t.critical_count, 2);
  expect_point(t.critical1, {0, 1, 0}, 1e-3f);
  expect_point(t.critical2, {0, -1, 0}, 1e-3f);
  const std::vector<float> angles = brace_angles(t.points);
  for (const Vec3& crossing : {t.critical1, t.critical2}) {
    std::size_t at = t.points.size();
    for (std::size_t i = 0; i < t.points.size(); ++i)
      if (t.points[i] == crossing) at = i;
    ASSERT_LT(at, t.points.size()) << "the crossing is a point of the list";
    ASSERT_GT(at, 0u);
    ASSERT_LT(at + 1, t.points.size());
    // A step that would pass the crossing stops 0.03 short of it, or lands
    // on it when the previous point is already nearer; the jump goes 0.03
    // beyond.
    EXPECT_GT(angles[at] - angles[at - 1], 0.0f);
    EXPECT_LT(angles[at] - angles[at - 1], 0.03f + 1e-3f);
    EXPECT_NEAR(angles[at + 1] - angles[at], 0.03f, 1e-3f);
  }
  DELBSL(curve);
}

TEST_F(TracerTest, ATraceStartingOnACrossingStoresItFirst) {
  tubes(1.0f, 1.0f);
  std::int32_t curve = NONEPT(), status = 99;
  CURVCC(1, 2, 0, Vec3{0, 5, 0}, 1, curve, status);
  ASSERT_EQ(status, 0);
  const Traced t = read(curve);
  expect_point(t.points[0], {0, 1, 0}, 1e-3f);
  expect_on_both(t.points, 1.0f, 1.0f);
  EXPECT_EQ(t.critical_count, 2);
  expect_point(t.critical1, {0, 1, 0}, 1e-3f);
  expect_point(t.critical2, {0, -1, 0}, 1e-3f);
  DELBSL(curve);
}

TEST_F(TracerTest, TooManyPointsDropTheList) {
  // A turn limit of cos(2.6 degrees) forces some 140 steps round the brace.
  tubes(2.0f, 1.0f);
  intersection_state().turn_limit = 0.999f;
  std::int32_t curve = NONEPT(), status = 99;
  CURVCC(1, 2, 1, Vec3{}, 1, curve, status);
  EXPECT_EQ(status, -7);
  EXPECT_EQ(curve, NONEPT());
  EXPECT_EQ(point_records(), 0);
}

TEST_F(TracerTest, NoAcceptablePointKeepsTheListForTheCaller) {
  // No tangent can turn less than an impossible limit.
  tubes(2.0f, 1.0f);
  intersection_state().turn_limit = 2.0f;
  std::int32_t curve = NONEPT(), status = 99;
  CURVCC(1, 2, 1, Vec3{}, 1, curve, status);
  EXPECT_EQ(status, -999);
  ASSERT_NE(curve, NONEPT());
  EXPECT_EQ(point_records(), 2);  // the head and the start point
  DELBSL(curve);
  EXPECT_EQ(point_records(), 0);
}

}  // namespace
}  // namespace blm
