// The model drawers' one state block: the drawing-options block that every
// element and node drawer reads by option number, with the drawing
// transformation. It lives for the run; every node and element picture
// fills it again (DWEINI), the joint picture overwrites what it names.
#pragma once

#include <array>
#include <cstdint>

namespace blm {

struct DrawingOptions {
  // Integer options 1..15 (index 0 is not used):
  //  1 element tag digit that selects (<= 0 all), 2 its value, 3 line mode,
  //  4 polygon style, 5 line colour, 6 fill colour, 7 face fill mode,
  //  8 hidden-line state, 9 coordinate mode, 10 (stored only), 11 beam
  //  presentation, 12 drawing order, 13 node pick names, 14 element pick
  //  names, 15 extra word of the item segments.
  std::array<std::int32_t, 16> option{};
  float shrink = 1.0f;       // real option 51
  float symbol_size = 2.5f;  // real option 52
  std::array<float, 3> tolerance{};
  // 3 x 4 by columns, applied to homogeneous model points (x, y, z, 1).
  std::array<float, 12> transform{};
};

struct DrawingState {
  DrawingOptions options{};
};

DrawingState& drawing_state();

}  // namespace blm
