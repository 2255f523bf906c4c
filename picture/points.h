// Picked points as coordinate input: a point (with a second point giving
// the viewing line) or a polygon picked in the drawing turned into command
// lines of model coordinates, as if the numbers had been typed. Three
// numbers a line, at columns 1, 21 and 41.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm {

// P: B = (P1, P2), A = (P3, P4) in window coordinates. LINES 1..3 (4 with
// the scale answer): A in the model, A one eye distance along the viewing
// line, B - A. False, nothing written, when A lies in no viewport or its
// viewing matrix has no inverse.
bool PNTLIN(std::span<const float, 4> p, std::span<std::string> lines, std::int32_t ll);
// N window points (XW, YW), taken in reverse order: the count, the first
// point, the first point along the viewing line and the edges. STATUS 1
// (nothing written) for more than 20 points, points not all in one active
// viewport, a matrix without inverse or too few lines.
void POLLIN(std::span<const float> xw, std::span<const float> yw, std::int32_t n, std::span<std::string> lines,
            std::int32_t ll, std::int32_t& status);
// The model length a short horizontal step at the screen centre stands for.
float PIXLEN();

}  // namespace blm
