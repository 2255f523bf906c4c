// Interface-file writer: the node records of the current super element, in
// file order "GNODE", "GCOORD", "BNMASS", "BNINCO", "BNBCD", "BNTRCOS",
// "BNDOF", "BLDEP", "BNIEQ". Nodes are referred to by their internal
// numbers (place in the node sequence), except the first value of "GNODE".
// Arguments as for every record writer (writer_frame.h).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Degree-of-freedom codes of NODE: 0 free, 3 linear dependent, 4 super
// (stored codes of 100 and above), others as stored, -1 a degree of freedom
// the node lacks; in a plane model (DIMENSION 2) codes 2, 4 and 6 are -1.
// BOUNDARY and DEPENDENCY: the node's boundary record and the first record
// of its dependency chain (null without a boundary record). NDOF: the
// number of codes other than -1.
void WNDDOF(std::int32_t node, std::int32_t dimension, std::int32_t& boundary,
            std::span<std::int32_t, 6> codes, std::int32_t& dependency, std::int32_t& ndof);

// OPTION 2: the first value is the user's node number.
void WGNODE(std::span<float> values, std::int32_t length, std::int32_t option,
            std::int32_t dimension, std::int32_t unit, std::int32_t form, std::int32_t& cards,
            std::int32_t& status);
void WGCOOR(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);
void WBNMAS(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);
void WBNINC(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);
void WBNBCD(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);
void WBNTRC(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);
void WBNDOF(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);
void WBLDEP(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);
void WBNIEQ(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);

}  // namespace blm
