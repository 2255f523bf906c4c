// For tests of PROPERTY GAP: the gap routine it calls for each pair of
// braces can be replaced, so that its dialogue and the order of the pairs
// can be checked without the footprint geometry.
#pragma once

#include <cstdint>
#include <span>

namespace blm::gap_testing {

using GapRoutine = void (*)(std::int32_t chord, std::span<const float, 3> axis,
                            std::int32_t brace1, std::int32_t& curve1, std::span<float, 6> box1,
                            std::int32_t brace2, std::int32_t& curve2, std::span<float, 6> box2,
                            float gap, std::int32_t option, float sign, float diameter);

// ROUTINE in place of GAPECC; nullptr puts GAPECC back.
void use_gap_routine(GapRoutine routine);

}  // namespace blm::gap_testing
