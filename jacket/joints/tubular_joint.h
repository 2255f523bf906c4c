// Tubular joints: which pipe member of a joint node is the chord and which
// are braces, how a brace meets its chord (angle, footprint points along
// the chord), the can and stub lengths and the seam moves that give can,
// stub and cone segments those lengths, the PIPE section questions of the
// segment dialogues, and the plane-wise spacing of braces by end
// eccentricities.
//
// Conventions shared by every routine here:
// - Elements, nodes and sections are database pointers; NONE (-1) is "none".
// - Only two-node BEAS (15) and TESS (10) elements take part in a joint; a
//   member's section is the one at its first node (element attribute 8,
//   index 1), and a pipe member's outer diameter is section value 26.
// - Joint geometry statuses: 0 success, 1 no common node, 2 a missing or
//   non-PIPE section, 3 a brace wider than the chord, 4 a brace continuing
//   the chord within the angle tolerance; negative ones come from the line
//   routine (LLCLOS).
// - A working point is an end node's position plus that end's global
//   eccentricity; joint lengths are measured between working points, the
//   chord and brace sorting uses node positions only.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// A joint holds at most this many pipe members, the first chord included.
inline constexpr std::int32_t kJointMembers = 40;
inline constexpr std::int32_t kJointBraces = kJointMembers - 1;

// --- chord and braces -------------------------------------------------------

// The chord of NODE: the node's stored chord when it has one (DIAMETER then
// untouched); otherwise the pipe member of largest outer diameter, the
// thickest wall among equal ones, and among full ties the one that lines up
// best with another member. NONE (DIAMETER 0.0) when the node has no pipe
// member.
void SELCHO(std::int32_t node, std::int32_t& chord, float& diameter);

// The joint lists of NODE: CHORD1 the first chord (on entry CHORD1 > 0 with
// CHORD2 = -CHORD1 designates it; otherwise SELCHO chooses), CHORD2 the
// member continuing it through the node (NONE when none), and
// BRACES[0..NBRACE-1] the other pipe members by falling cosine to the first
// chord. A chord without (PIPE) section is reported, the input backed up one
// answer, and NBRACE and BRACES left as they were. NODE NONE changes
// nothing.
void CBSORT(std::int32_t node, std::int32_t& chord1, std::int32_t& chord2, std::int32_t& nbrace,
            std::span<std::int32_t, kJointBraces> braces);

// --- brace against chord ---------------------------------------------------

// STATUS 100 on entry: only ANGLE (degrees, 0..180 between the axes). Any
// other value: also POINT1/POINT2, the points of the chord surface where
// the brace's two surface lines in the plane of both members meet it,
// DIST1/DIST2 their signed distances along the chord axis from the chord's
// working point at the joint (DIST1 on the side of the chord's far end), and
// BRACELEN, the distance along the brace axis to the farther footprint
// point. Statuses as above.
void BRCANG(std::int32_t chord, std::int32_t brace, float& angle, std::span<float, 3> point1,
            float& dist1, std::span<float, 3> point2, float& dist2, float& bracelen,
            std::int32_t& status);

// The full-mode geometry of BRCANG without projections: ANGLE, the radii,
// the working points of both members' joint ends (NEAR) and far ends, the
// chord surface points POINT1/POINT2 closest to the brace surface lines on
// either side, and TIP1/TIP2, the far ends of those brace surface lines.
void BRCOFS(std::int32_t chord, std::int32_t brace, float& angle, float& rc, float& rb,
            std::span<float, 3> chordnear, std::span<float, 3> chordfar,
            std::span<float, 3> bracenear, std::span<float, 3> bracefar,
            std::span<float, 3> point1, std::span<float, 3> point2, std::span<float, 3> tip1,
            std::span<float, 3> tip2, std::int32_t& status);

// --- can, stub and cone segments --------------------------------------------

// Required length of ELEMENT at NODE: a brace's stub length (to its farthest
// footprint point plus the stub margin) or a chord's can length (farthest
// brace footprint towards its far end plus the can margin). STATUS in: 0,
// or -ELEMENT to make ELEMENT the chord. Out: 0, 2 no PIPE section, or the
// failing BRCANG status.
void CSLENG(std::int32_t node, std::int32_t element, float& length, std::int32_t& status);
// The same routine under the name the segment commands know it by.
inline void CSLDEF(std::int32_t node, std::int32_t element, float& length, std::int32_t& status) {
  CSLENG(node, element, length, status);
}

// Moves the seam node of the can, stub or cone segment ELEMENT at NODE so
// that the segment gets LENGTH (ELEMENT NONE: every segment element at a
// joint NODE of at least three elements, each with its CSLENG length); a
// cone behind the segment keeps its length. Elements it cannot handle are
// skipped; STATUS is the last one handled.
void CHKNOD(std::int32_t node, std::int32_t element, float length, std::int32_t& status);

// The cone segment behind ELEMENT at seam NODE (the first other element of
// a node with fewer than three elements, when it is a cone) and its length
// between working points; NONE and 0.0 otherwise. STATUS 0.
void CONLEN(std::int32_t node, std::int32_t element, std::int32_t& cone, float& length,
            std::int32_t& status);

// Asks "SECTION NUMBER" for a PIPE section, offering SECTION's number (END
// when it has none). STATUS 1 and SECTION the chosen one; -1 after END or
// an abort.
void INPPIP(std::int32_t& section, std::int32_t& status);
inline void SCTNUM(std::int32_t& section, std::int32_t& status) { INPPIP(section, status); }

// The first PIPE section in database order whose values 26 to 29 each
// differ from PARAMETERS' (at least 29 values, value k at [k - 1]) by less
// than 0.0001; NONE when none.
void FNDPIP(std::span<const float> parameters, std::int32_t& section);

// --- plane-wise gaps ----------------------------------------------------------

// Spaces the braces of NODE that share a plane with the chord so that
// neighbouring footprints keep GAP, working outwards from the brace nearest
// to perpendicular. ECCMAX: the largest shift made. STATUS -1 without a
// chord, else the last geometry status.
void GAPPLN(std::int32_t node, float gap, float& eccmax, std::int32_t& status);

// Moves BRACEB (and BRACEA too when BOTH is non-zero, each by half) by an
// eccentricity at its joint end so that the pair's footprints keep GAP.
// SHIFT: how far BRACEB's footprint centre moved; ACTUAL: the pair's gap on
// return. STATUS 0 or the failing geometry status.
void GAPPAR(std::int32_t chord, std::int32_t bracea, std::int32_t braceb, std::int32_t both,
            float gap, float& shift, float& actual, std::int32_t& status);

}  // namespace blm
