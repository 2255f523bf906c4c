// Marker shapes drawn as strokes by the drivers that have no markers of
// their own (plot file, pen plotters, HP-GL/2): eight shapes on a 5 by 5
// grid (0..4, centre 2). Type 8 is type 3 followed by type 4 (an asterisk);
// types outside 0..8 draw type 0.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

struct MarkerStroke {
  std::int32_t x, y;  // grid position
  bool draw;          // draw to it (else move)
};

// The strokes of marker TYPE, in drawing order.
std::span<const MarkerStroke> marker_strokes(std::int32_t type);

}  // namespace blm
