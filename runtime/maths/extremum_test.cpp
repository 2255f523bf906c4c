/*
 * Runs the two parabolic searches on simple functions with known answers, through a wrapper that
 * counts calls and can stop the search at a chosen one. The counts pin the path a search takes as
 * well as its result.
 */
#include <gtest/gtest.h>

#include "runtime/maths/maths.h"

namespace blm {
namespace {

// A test function that counts its calls.
struct Counted {
  float (*fn)(float);
  int calls = 0;
  std::int32_t stop_at = 0;  // call number that sets status 7 (0: never)

  // The returned function points back at this object, which must outlive it. At the stop call it
  // still returns a value, which the search drops because the status is set.
  ParabolaFunction function() {
    return [this](const float& x, std::int32_t& istat) {
      ++calls;
      if (calls == stop_at) istat = 7;
      return fn(x);
    };
  }
};

float bowl(float x) { return (x - 1.0f) * (x - 1.0f); }
float cap(float x) { return -((x - 1.0f) * (x - 1.0f)); }
float line(float x) { return 2.0f * x + 1.0f; }
float far_bowl(float x) { return (x - 10.0f) * (x - 10.0f); }
float constant(float) { return 4.0f; }

TEST(StationaryPointTest, MinimumAndMaximumOfAParabola) {
  struct Case {
    float (*fn)(float);
    std::int32_t lmin;
    float fx;
  };
  const Case cases[] = {{bowl, 1, 0.0f}, {cap, 0, -0.0f}};
  for (const Case& c : cases) {
    Counted f{c.fn};
    float x = 3.0f, fx = 99.0f;
    std::int32_t lmin = -1, istat = -9;
    // The bowl is 1, 0.25 and 4 at 0, 1.5 and 3, so the vertex is (-6.75 - 6.75) / -13.5 = 1. Its
    // value 0 lies below the mid-range 2.125, hence LMIN 1.
    STAPAR(f.function(), 0.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(fx, c.fx);
    EXPECT_EQ(lmin, c.lmin);
    // Three start samples, the first vertex with its new bracket (3), then
    // the confirming vertex: the first vertex is never accepted by itself.
    EXPECT_EQ(f.calls, 7);
  }
}

TEST(StationaryPointTest, LinearFunctionHasNoStationaryPoint) {
  Counted f{line};
  float x = 3.0f, fx = 0.0f;
  std::int32_t lmin = 0, istat = 0;
  // Samples 1, 4 and 7 make both vertex terms 9: no curvature, yet far above TOLX, so not flat.
  STAPAR(f.function(), 0.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
  EXPECT_EQ(istat, -1);
}

TEST(StationaryPointTest, ConstantFunctionGivesTheMiddleSample) {
  Counted f{constant};
  float x = 3.0f, fx = 0.0f;
  std::int32_t lmin = 5, istat = 5;
  STAPAR(f.function(), 1.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(fx, 4.0f);
  // FX equals the mid-range 4, and only a strictly smaller value counts as a minimum.
  EXPECT_EQ(lmin, 0);
  EXPECT_EQ(f.calls, 3);
}

TEST(ExtremumTest, BracketMovesToADistantMinimum) {
  Counted f{far_bowl};
  float x = 1.0f, fx = 99.0f;
  std::int32_t istat = -9;
  // Samples 100, 90.25 and 81 at 0, 0.5 and 1 put the first vertex at 10. It lies outside the
  // bracket, so the next half width stays 0.5 instead of being halved.
  EXTPAR(f.function(), 0.0f, x, fx, 1e-4f, 1e-6f, 1, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(x, 10.0f);
  EXPECT_EQ(fx, 0.0f);
}

TEST(ExtremumTest, IntervalEndsMayComeInEitherOrder) {
  Counted f{cap};
  float x = 0.0f, fx = 99.0f;
  std::int32_t istat = -9;
  EXTPAR(f.function(), 3.0f, x, fx, 1e-4f, 1e-6f, 0, istat);  // maximum
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(x, 1.0f);
}

TEST(ExtremumTest, WrongKindOfVertexShiftsUntilTheStepLimit) {
  Counted f{cap};
  float x = 3.0f, fx = 0.0f;
  std::int32_t istat = 0;
  // The vertex at 1 beats both ends (-1 and -4), so the upper end, having the lower value, moves
  // out by 1.5 in each pass.
  EXTPAR(f.function(), 0.0f, x, fx, 1e-4f, 1e-6f, 1, istat);  // minimum of a cap
  EXPECT_EQ(istat, -2);
  // Three start samples, then 50 passes of a vertex and two shifted samples.
  EXPECT_EQ(f.calls, 3 + 50 * 3);
}

TEST(ExtremumTest, LinearFunctionAndConstantFunction) {
  Counted l{line};
  float x = 3.0f, fx = 0.0f;
  std::int32_t istat = 0;
  EXTPAR(l.function(), 0.0f, x, fx, 1e-4f, 1e-6f, 1, istat);
  EXPECT_EQ(istat, -1);
  Counted c{constant};
  x = 3.0f;
  // ISTAT still holds -1 from the line; the search clears it on entry.
  EXTPAR(c.function(), 1.0f, x, fx, 1e-4f, 1e-6f, 1, istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(fx, 4.0f);
}

TEST(ParabolaSearchTest, EmptyIntervalAndStatusFromTheFunction) {
  // Pass 0 runs STAPAR and pass 1 EXTPAR. FX is set once per pass, so finding 5 at the end shows
  // that none of the three searches wrote it.
  for (int routine = 0; routine < 2; ++routine) {
    Counted f{bowl};
    float x = 2.0f, fx = 5.0f;
    std::int32_t lmin = 1, istat = 0;
    if (routine == 0) {
      STAPAR(f.function(), 2.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
    } else {
      EXTPAR(f.function(), 2.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
    }
    EXPECT_EQ(istat, -2);
    EXPECT_EQ(f.calls, 0);

    Counted g{bowl, 0, 1};
    x = 3.0f;
    if (routine == 0) {
      STAPAR(g.function(), 0.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
    } else {
      EXTPAR(g.function(), 0.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
    }
    EXPECT_EQ(istat, 7);
    EXPECT_EQ(g.calls, 1);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(fx, 5.0f);

    // A stop at the first vertex leaves X at the vertex and FX unwritten.
    Counted h{bowl, 0, 4};
    x = 3.0f;
    if (routine == 0) {
      STAPAR(h.function(), 0.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
    } else {
      EXTPAR(h.function(), 0.0f, x, fx, 1e-4f, 1e-6f, lmin, istat);
    }
    EXPECT_EQ(istat, 7);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(fx, 5.0f);
  }
}

}  // namespace
}  // namespace blm
