// Section outlines for the swept beam: the outline of a section in its own
// plane (x = 0), y and z measured from the centroid, as a list of points
// with pen flags (0 move, 1 draw). The first point is a reference point (a
// move) the beam drawer skips; the outline proper starts with a move at the
// second point, and every figure closes on its first point.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace blm {

struct SectionOutline {
  static constexpr std::int32_t kMaxPoints = 30;
  std::array<std::array<float, 3>, kMaxPoints> point{};
  std::array<std::int32_t, kMaxPoints> flag{};
  std::int32_t count = 0;
  std::int32_t kind = 0;
};

// The outline of section kind KIND (1..11) with parameters VALUES (position
// k at VALUES[k - 1]; dimensions from position 25). False for a kind outside
// 1..11. A GENERAL section without both section moduli has no outline
// (count 0).
bool section_outline(std::int32_t kind, std::span<const float> values, SectionOutline& out);

// The outline of the section record SECTION (MODE is always the full
// outline). A kind outside 1..11 ends the run ("GEOSCT").
void GEOSCT(std::int32_t section, std::int32_t mode, SectionOutline& out);

}  // namespace blm
