// The B-spline library's one state block: record layouts, tolerances, the
// target of the point search in progress and the working values the numeric
// routines keep between the steps of one call. Internal to the library.
#pragma once

#include <array>
#include <cstdint>

#include "jacket/bspline/bspline.h"
#include "jacket/bspline/numeric.h"

namespace blm {

// Field offsets in words from an instance's first data word.
struct PointListLayout {
  std::int32_t type = 2;
  std::int32_t forward = 0, backward = 1, records = 2, derivatives = 3, open = 4, dimension = 5,
               critical = 6, point1 = 7, point2 = 10, head_words = 13;
  std::int32_t count = 2, vectors = 3;  // point record
  std::int32_t links = 2;               // 2P: words of the two links
};

struct CurveLayout {
  std::int32_t type = 3, param_type = 4;
  std::int32_t open = 3, dimension = 4, order = 5, count = 6, hint = 7, first = 8, last = 9,
               params = 10, critical = 11, crit1 = 12, crit2 = 13, knots = 14;
  std::int32_t param_count = 0, param_values = 1;
};

struct BsplineState {
  std::int32_t r = 1, p = 1;
  PointListLayout list;
  CurveLayout curve;
  BsplineTolerances tol;

  // Target of the point search in progress (BSPSQD reads it).
  std::int32_t target_curve = -1;
  std::array<float, 3> target{};

  // Working values of the numeric routines.
  float splint_tau = 0.0f;  // parameter of the row being built
  std::array<float, kMaxOrder> splint_row{};
  std::int32_t bdv_j = 1;
  std::array<float, kMaxOrder> bdv_dr{}, bdv_dl{};
  std::int32_t loc_ilo = 1;
  std::int32_t bvl_j = 1;
  std::array<float, kMaxOrder> bvl_dr{}, bvl_dl{};
  std::array<float, kMaxOrder> bvalu_row{};
};

BsplineState& bspline_state();

}  // namespace blm
