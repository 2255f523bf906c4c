// The walk along a stored curve shared by the extent, the drawings and the
// closest-approach searches. Internal to the B-spline library.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace blm {

struct CurveHeader {
  bool open = false;
  std::int32_t m = 0, k = 0, n = 0;
  float first = 0.0f, last = 0.0f;
};

// Header of CURVE; a parameter range shorter than the length tolerance is an
// internal fault reported under ROUTINE.
CurveHeader read_header(std::int32_t curve, std::string_view routine);

struct WalkPlan {
  float start = 0.0f, end = 0.0f;
  bool two_passes = false;
  std::int32_t direction = 1;
};

// Start and end of the walk from T1 to T2 (towards larger parameters); false
// when an open curve's T1 and T2 lie within the length tolerance.
bool plan_range(std::int32_t curve, const CurveHeader& h, float t1, float t2, WalkPlan& plan);

// Called with each parameter visited after the start and the parameter the
// walk stood at before it; returning false ends the walk.
using WalkVisitor = std::function<bool(float t, float previous)>;

// Visits the stops from PLAN.start (not visited) to its end: every knot in
// between and the end of each pass; with SUBSTEPS, for curves of order 3 and
// more, also the points inside each span. HINT: the knot interval of the
// start.
void walk_curve(std::int32_t curve, const CurveHeader& h, const WalkPlan& plan, std::int32_t hint,
                bool substeps, const WalkVisitor& visit);

}  // namespace blm
