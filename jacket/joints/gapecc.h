// Gap eccentricities at a tubular joint: two braces that land on the same
// chord are slid along the chord axis, by the global eccentricity of their
// joint ends, until the closest distance of their footprint curves lies in
// (G, 1.3 G]. The footprint curves (B-spline curve handles, -1 for none)
// and their bounding boxes belong to the caller, who deletes the curves.
//
// A bounding box is 6 reals: minimum x, y, z, then maximum x, y, z.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Spaces BRACE2 (OPTION other than 2) or both braces (OPTION 2, in opposite
// senses) from each other along AXIS, the unit vector along CHORD from the
// joint node towards the chord's other node; SIGN (+1 or -1) is the sense in
// which BRACE2 moves. Missing curves (CURVE -1) are computed first, with
// their boxes; a curve given on entry keeps the box passed with it. GAP is
// the required gap G (nothing moves for G <= 0), DIAMETER the chord's pipe
// diameter. Eccentricity records are made at the joint ends where missing.
// On return the curves and boxes are those of the braces' last positions.
// Reports nothing.
void GAPECC(std::int32_t chord, std::span<const float, 3> axis, std::int32_t brace1,
            std::int32_t& curve1, std::span<float, 6> box1, std::int32_t brace2,
            std::int32_t& curve2, std::span<float, 6> box2, float gap, std::int32_t option,
            float sign, float diameter);

// DISTANCE := the length of the shortest segment between the axis-aligned
// boxes A and B; 0 when they overlap.
void BOXDST(std::span<const float, 6> a, std::span<const float, 6> b, float& distance);

}  // namespace blm
