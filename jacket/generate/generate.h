// Jacket and bracing generators: the GENERATE JACKET, X-BRACING, K-BRACING
// and T-BRACING handlers and the small routines they are built from.
//
// The generators ask every answer of one item first and change the model
// only when the item is complete, so an abort leaves the model as it was.
// New nodes and elements are made through the node and element creators of
// the modelling commands (NEWNDN, GENLND, GENBEA), which keep the next free
// numbers, the default section and material and automatic alignment.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// ---- Command handlers (called from GENERATE) ------------------------------------
// TYPE is the element type chosen in "ELEMENT TYPE" (15 BEAS, 10 TESS) and
// NONSTRUCTURAL the non-structural flag new beams get (element attribute
// 211). The caller tests TRMNAT() on return.

// GENERATE JACKET: the jacket description dialogue, then, after END in
// "ADDITIONAL JACKET DATA", the legs, horizontal frames, X-bracings and
// conductors with their generation code numbers.
void GENJAC(std::int32_t type, std::int32_t nonstructural);
// GENERATE X-BRACING, K-BRACING and T-BRACING: one bracing after another
// until END or an abort.
void GENXBR(std::int32_t type, std::int32_t nonstructural);
void GENKBR(std::int32_t type, std::int32_t nonstructural);
void GENTBR(std::int32_t type, std::int32_t nonstructural);

// ---- Jacket generation support ----------------------------------------------------

// Section of a member class: list "SECTION NUMBER" with NONE (the default)
// or a section number; an undefined number is refused and asked again.
// NONE gives SECTION null and NUMBER 0. Both left unchanged after an abort.
void INPSCT(std::int32_t& section, std::int32_t& number);

// Generation code number of kind K with indices I1, I2, I3 (the level), I4:
//   K = 2, 3, 4:  K*100000 + I3*1000 + I1*100 + I2*10 + I4
//   K = 5:        K*100000 + I3*1000 + I1*10 + I4
//   any other K:  K*10000  + I3*100  + I1*10 + I4
// MODE 1 (node) and 2 (element) give the same number; any other mode
// leaves CODE unchanged.
void GENCOD(std::int32_t k, std::int32_t i1, std::int32_t i2, std::int32_t i3, std::int32_t i4,
            std::int32_t mode, std::int32_t& code);

// Gives SECTION at every node of each of the first N ELEMENTS (null entries
// skipped); a null SECTION changes nothing.
void ASGSCT(std::int32_t n, std::span<const std::int32_t> elements, std::int32_t section);

// Crossing of the diagonals CORNERS[0]-CORNERS[1] and CORNERS[2]-CORNERS[3]
// (LINXPT). When they meet: the crossing node numbered NUMBER (the next
// free node number raised past it, the node highlighted) and the four
// half-diagonals ELEMNUMBERS in the order corner 1 - crossing - corner 2,
// corner 3 - crossing - corner 4 (two GENBEA chains). OK 1 when the
// diagonals meet; nothing is made when they do not, or when the node cannot
// be made (ELEMS then stay null).
void XCROSS(std::int32_t type, std::int32_t attribute, std::span<const std::int32_t, 4> corners,
            std::int32_t number, std::span<const std::int32_t, 4> elemnumbers, std::int32_t& node,
            std::span<std::int32_t, 4> elems, std::int32_t& ok);

// Crossing point of the lines through nodes P1-P2 and P3-P4: POINT is the
// closest point on P1-P2. OK 1 only when both closest points lie within
// their segments, the lines are not parallel within the angle tolerance
// (real control item 204, degrees) and they pass within the coordinate
// tolerance (real item 201) of each other.
void LINXPT(std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4,
            std::span<float, 3> point, std::int32_t& ok);

// ---- K- and T-bracing split steps ---------------------------------------------------

// Splits ELEMENT at POSITION (0 < POSITION < 1, from its first node) into
// two pieces meeting at a new node numbered NODENUMBERS[0]: the first piece
// keeps the element's number, the second takes ELEMNUMBERS[0]. Then brace 1
// from CORNERS[0] and brace 2 from CORNERS[1] to the new node (ELEMNUMBERS
// [1] and [2]). When the first piece has an eccentricity at the new node,
// both braces get that record at their end there. REDISPLAY non-zero
// redraws the picture after the split. ELEMS: first piece, second piece,
// brace 1, brace 2. STATUS 0, or the status of the failing split or
// element creation (nothing more is made after a failing split).
void KBRSPL(std::int32_t type, std::int32_t attribute, std::int32_t element,
            std::span<const std::int32_t, 2> corners, float position,
            std::span<const std::int32_t> nodenumbers, std::span<const std::int32_t, 3> elemnumbers,
            std::int32_t redisplay, std::span<std::int32_t, 4> elems, std::int32_t& node,
            std::int32_t& status);
// The same with one brace from CORNER (ELEMNUMBERS: second piece, brace;
// ELEMS: first piece, second piece, brace).
void TBRSPL(std::int32_t type, std::int32_t attribute, std::int32_t element, std::int32_t corner,
            float position, std::span<const std::int32_t> nodenumbers,
            std::span<const std::int32_t, 2> elemnumbers, std::int32_t redisplay,
            std::span<std::int32_t, 3> elems, std::int32_t& node, std::int32_t& status);

}  // namespace blm
