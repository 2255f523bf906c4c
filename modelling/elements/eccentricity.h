// End eccentricities of beam and truss elements: the PROPERTY and CHANGE
// ECCENTRICITY command, the global offset of a record, the far end of an
// aligned chain, the storing of both ends' vectors and the z-vector upkeep
// after eccentricities changed.
//
// An eccentricity record holds number, kind (1 global offset, 2 in the axes
// of its element, 3 in its transformation; the interface-file reader also
// makes kind 4), an element and a transformation pointer, and 6 reals of
// which the first three are the offset from the node to the end of the
// flexible part. One record may be linked from several element ends.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// PROPERTY ECCENTRICITY (MODE 0) and CHANGE ECCENTRICITY (MODE 1).
void ECC(std::int32_t& mode);

// The record's offset as a global vector (zero for the null pointer). TOL is
// handed to TRMELM for a kind-2 record.
void GLOECC(std::int32_t ecc, float tol, std::span<float, 3> vector);

// Follows the alignment links from ELEMENT. FLAG 1: no link at either end
// (END_ELEMENT = ELEMENT, END_NODE null); -1: linked at both ends (both
// null); 0: END_ELEMENT ends the chain and END_NODE is its free node.
void ALIEND(std::int32_t element, std::int32_t& end_element, std::int32_t& end_node,
            std::int32_t& flag);

// Both ends of ELEMENT linked to records holding VECTOR1 and VECTOR2 (an end
// without a record gets a new kind-1 record numbered after the highest).
// Callers that change one end read both with GELECC and pass the other back.
void PELECC(std::int32_t element, std::span<const float, 6> vector1,
            std::span<const float, 6> vector2);

// Brings stored z-vectors of BEAS and TESS elements back to right angles with
// their flexible parts. ELEMENT: that one element; null: every element (the
// variable is the walk cursor, null again on return). STATUS is set to 1.
void ZVECUP(std::int32_t& element, std::int32_t& status);

}  // namespace blm
