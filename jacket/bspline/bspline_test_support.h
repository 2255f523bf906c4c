// Test support for the B-spline library's tests on the model database: a
// fresh model with the library's types defined through the put/get layer's
// seam, start-up layouts and tolerances (coordinate tolerance 0.1, so the
// length tolerance is 0.01 and the search tolerance 1e-4), point lists built
// from point tables, and a recorder of the picture module's MOVDRW calls.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "jacket/bspline/bspline.h"
#include "jacket/upper_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/schema.h"
#include "modeldb/putget/testing.h"

namespace blm::bsptest {

using Point = std::array<float, 3>;
inline constexpr std::int32_t kNone = -1;

struct Move {
  Point point;
  std::int32_t pen;
};
inline std::vector<Move>& moves() {
  static std::vector<Move> m;
  return m;
}

class BsplineTest : public pgtest::PutGetTest {
 protected:
  void SetUp() override {
    PutGetTest::SetUp();
    reset_bspline_state();
    NCMBSC("QY5048", 1, 1);
    NCMBSP("QY5048", 1, 1);
    BSPTOL();
    BSPSCL(0.1f);
    install_bspline_type_seam({NTPBSC, NTPBSP});
    fresh_model();
    moves().clear();
    JacketUpperSeam seam;
    seam.MOVDRW = [](std::span<const float, 3> p, std::int32_t pen) {
      moves().push_back({{p[0], p[1], p[2]}, pen});
    };
    install_jacket_upper_seam(seam);
  }
  void TearDown() override {
    reset_jacket_upper_seam();
    reset_bspline_type_seam();
    PutGetTest::TearDown();
  }

 public:
  static std::int32_t instances(std::int32_t type) {
    std::int32_t count = 0;
    ANTDAT(type, count);
    return count;
  }

  // A point list of POINTS, each appended after the one before, with its
  // point count set and no critical points.
  static std::int32_t point_list(const std::vector<Point>& points, bool open = false) {
    std::int32_t status = -99;
    const std::int32_t head = NEWBSL(open, 3, status);
    EXPECT_EQ(status, 0);
    const Point zero{};
    PCPBSL(head, 0, zero, zero);
    std::int32_t anchor = head;
    for (const Point& p : points) {
      anchor = APPBSL(p, 3, 0, {}, anchor, status);
      EXPECT_EQ(status, 0);
    }
    PCNBSL(head, static_cast<std::int32_t>(points.size()), 0);
    return head;
  }

  // N points on the circle of RADIUS round the z axis in the plane z = Z,
  // starting at angle START (radians) and going anticlockwise.
  static std::vector<Point> circle(int n, float radius, float z = 0.0f, double start = 0.0) {
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
      const double a = start + 2.0 * std::numbers::pi * i / n;
      points.push_back({static_cast<float>(radius * std::cos(a)),
                        static_cast<float>(radius * std::sin(a)), z});
    }
    return points;
  }

  // The curve of ORDER through POINTS (closed and cubic as the tube
  // intersection driver fits it); the point list is deleted.
  static std::int32_t fitted(const std::vector<Point>& points, bool open = false,
                             std::int32_t order = 4) {
    std::int32_t head = point_list(points, open);
    std::int32_t status = -99;
    const std::int32_t curve = NEWBSP(head, 1, order, 1, status);
    EXPECT_EQ(status, 0);
    DELBSL(head);
    return curve;
  }

  static Point at(std::int32_t curve, float t) {
    Point p{};
    EVALBS(curve, t, 0, p);
    return p;
  }
};

}  // namespace blm::bsptest
