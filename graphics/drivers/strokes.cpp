// The marker stroke table: each stroke point is one word, bit 6 set draws to
// the point, bits 3..5 are x and bits 0..2 y on the grid.
#include "graphics/drivers/strokes.h"

#include <array>
#include <vector>

namespace blm {

namespace {

constexpr std::int32_t D = 64;
constexpr std::int32_t p(std::int32_t x, std::int32_t y) { return x * 8 + y; }

// Type 0 small square, 1 triangle, 2 inverted triangle, 3 plus, 4 cross,
// 5 square, 6 diamond, 7 octagon.
const std::vector<std::int32_t> kShapes[8] = {
    {p(1, 1), D + p(1, 3), D + p(3, 3), D + p(3, 1), D + p(1, 1)},
    {p(0, 0), D + p(4, 0), D + p(2, 4), D + p(0, 0)},
    {p(2, 0), D + p(4, 4), D + p(0, 4), D + p(2, 0)},
    {p(2, 0), D + p(2, 4), p(0, 2), D + p(4, 2)},
    {p(0, 0), D + p(4, 4), p(0, 4), D + p(4, 0)},
    {p(0, 0), D + p(4, 0), D + p(4, 4), D + p(0, 4), D + p(0, 0)},
    {p(2, 0), D + p(4, 2), D + p(2, 4), D + p(0, 2), D + p(2, 0)},
    {p(1, 0), D + p(3, 0), D + p(4, 1), D + p(4, 3), D + p(3, 4), D + p(1, 4), D + p(0, 3), D + p(0, 1),
     D + p(1, 0)}};

std::vector<MarkerStroke> unpack(const std::vector<std::int32_t>& words) {
  std::vector<MarkerStroke> out;
  for (std::int32_t w : words) out.push_back({(w >> 3) & 7, w & 7, (w & D) != 0});
  return out;
}

const std::array<std::vector<MarkerStroke>, 9>& table() {
  static const std::array<std::vector<MarkerStroke>, 9> t = [] {
    std::array<std::vector<MarkerStroke>, 9> a;
    for (int k = 0; k < 8; ++k) a[k] = unpack(kShapes[k]);
    a[8] = a[3];
    a[8].insert(a[8].end(), a[4].begin(), a[4].end());
    return a;
  }();
  return t;
}

}  // namespace

std::span<const MarkerStroke> marker_strokes(std::int32_t type) {
  if (type < 0 || type > 8) type = 0;
  return table()[static_cast<std::size_t>(type)];
}

}  // namespace blm
