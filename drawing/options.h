// The drawing-options block of the element and node drawers: integer
// options 1..15, real options 51 (shrink factor) and 52 (symbol size),
// three tolerances and the 3 x 4 drawing transformation (drawing/state.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace blm {

// Integer option 1..15 := VALUE; another number ends the run ("DWESIN").
void DWESIN(std::int32_t option, std::int32_t value);
// Real option 51 or 52 := VALUE; another number ends the run ("DWESRE").
void DWESRE(std::int32_t option, float value);
// Every option to its start value except option 15, and the tolerances.
void DWEINI(float tol1, float tol2, float tol3);
// The drawing transformation := M (12 reals, by columns).
void DWETRN(std::span<const float, 12> m);

// Readers of the block.
std::int32_t drawing_option(std::int32_t option);
float drawing_real(std::int32_t option);
// Tolerance K (1..3); the tube drawer overwrites tolerance 2.
float drawing_tolerance(std::int32_t k);
void set_drawing_tolerance(std::int32_t k, float value);
// Q := T (P, 1) with the drawing transformation T.
void transform_point(std::span<const float, 3> p, std::span<float, 3> q);
// Q := the 3 x 3 part of M times P.
void turn_vector(std::span<const float, 12> m, std::span<const float, 3> p, std::span<float, 3> q);
// Q := M (P, 1).
void apply_transform(std::span<const float, 12> m, std::span<const float, 3> p, std::span<float, 3> q);
// The unit transformation (unit 3 x 3 part, no translation).
std::array<float, 12> unit_transform();

}  // namespace blm
