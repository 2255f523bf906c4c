// The brace footprint picture of one tubular joint (DISPLAY FOOTPRINT and
// PLOT FOOTPRINT): the chord rolled out flat, every brace footprint on it
// with its element number, the gaps between footprints that come close, and
// a legend of the node, the chord and the elements in line with the chord.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Draws the footprint picture of joint node NODE into the current picture,
// whose views look along (0, 0, 1); SECOND is not read. Sets view 1's centre
// and scale. "No possible chord for this node" (severity 1) when the node
// has no chord; nothing drawn when no brace has a footprint.
void DWFOOT(std::int32_t node, std::int32_t second);

// Centres view 1 on CENTRE with a square of side 1.1 x SIZE filling the
// smaller side of its window.
void FITVEW(std::span<const float, 3> centre, float size);

}  // namespace blm
