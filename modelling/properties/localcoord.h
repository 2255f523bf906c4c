// PROPERTY LOCAL-COORDINATE: turns selected beams (type 15) about their own
// axis by writing their z-vectors, so that the local xy-plane (PLANE 1) or
// xz-plane (PLANE 2) holds a guiding direction or is a plane through three
// nodes. Other selected elements, and beams parallel to the guiding
// direction, are named and left as they are.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// The command: one cycle (plane, method, selection) after another until END
// or an abort, after which STATUS is -1.
void LCOOCM(std::int32_t& STATUS);

// Selects elements (the user chooses how) and orients the selected beams by
// the guiding direction G. STATUS -1 when the selection was abandoned, else
// the selection's status.
void LCNOD(std::span<const float, 3> G, std::int32_t PLANE, std::int32_t& STATUS);

// LCNOD with a global direction: METHOD 1..6 gives +X, -X, +Y, -Y, +Z, -Z
// (any other value +X).
void LCGINF(std::int32_t METHOD, std::int32_t PLANE, std::int32_t& STATUS);

// Selects the elements in a plane through three nodes and orients the
// selected beams by that plane. STATUS -1 when the selection was abandoned
// or the nodes define no plane, else the selection's status.
void LCPLAN(std::int32_t PLANE, std::int32_t& STATUS);

}  // namespace blm
