// Node commands and the numbering, line and chain routines that the element
// commands and the generators share.
//
// - Number checks and numbering dialogues: CHNDNO, NDFREE, ELFREE, INPNNO,
//   INPENO, INPCSY. Node and element numbers run from 1 to integer control
//   parameter 118; the next free node and element numbers of the command
//   state area are kept at least one above every number handed out.
// - Lines between existing nodes: INPLSP, INPDIV, INPSPC ask for them,
//   GENLND creates the nodes along a line and GENBEA a chain of two-node
//   elements with the default section and material.
// - UPDNBC keeps a node's boundary record in line with the element types
//   at the node (truss-only nodes have no rotations).
// - The handlers of NODE, CHANGE NODE (single nodes, GROUP, LINE,
//   INTERSECTION, TRANSLATE, ROTATE), NODE RELATIVE and EXTRAPOLATION, and
//   TRANSFORMATION / CHANGE TRANSFORMATION.
//
// Reading protocol of every dialogue here: after a routine that reads, the
// caller tests TRMNAT(); after an abort its outputs are incomplete.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// ---- Number checks ------------------------------------------------------------

// Checks node number NUMBER: MODE 0 wants a free number, any other mode the
// number of an existing node. Returns 0 when acceptable. A number outside
// 1..integer control parameter 118 is always reported ("NODE $$$$$$ IS
// OUTSIDE LEGAL RANGE") and gives 1. Mode 0: a number in use gives 1, and is
// reported ("ALREADY DEFINED") only when NTRY is not 0. Other modes: a free
// number gives MODE after "NODE $$$$$$ UNDEFINED". A non-zero NTRY backs the
// input up by NTRY answers after a report. NODE is the node's pointer (or
// null) whenever the number is in range.
std::int32_t CHNDNO(std::int32_t number, std::int32_t mode, std::int32_t ntry, std::int32_t& node);

// True when no node has NUMBER; NODE its pointer or null. No range check.
bool NDFREE(std::int32_t number, std::int32_t& node);

// True when NUMBER lies outside 1..integer control parameter 118 or no
// element has it.
bool ELFREE(std::int32_t number);

// NUMBER itself when no node has it, else the first number above it that no
// node has (silent checks; a number outside the legal range is reported and
// returned as it is).
std::int32_t skip_used_node_numbers(std::int32_t number);

// ---- Numbering dialogues ---------------------------------------------------------

// Numbers of COUNT new nodes into NUMBERS[0..COUNT-1]: a list, STEP (first
// and step) or AUTO (the next free numbers; taken without a question under
// automatic numbering, which ends the command when they would pass the
// highest legal number). The next free node number ends above every number.
void INPNNO(std::int32_t count, std::span<std::int32_t> numbers);
// The same for COUNT new elements (element steps may be negative).
void INPENO(std::int32_t count, std::span<std::int32_t> numbers);

// Coordinate system of a new element: null for GLOBAL, an existing
// transformation, or a new one made from the local axes of an existing
// element (LOCAL). Left unchanged after an abort.
void INPCSY(std::int32_t& transformation);
// The same dialogue under the name the element commands use.
void INPECS(std::int32_t& transformation);

// ---- Lines between existing nodes ------------------------------------------------

// Asks LINES (1 or 2) lines by their end nodes N1, N2 (and N3, N4; null with
// one line). With two lines they must cross between their nodes within the
// coordinate tolerance; CROSSING is the crossing point on line N1-N2 (zero
// with one line). END is 1 when the user answered END.
void INPLSP(std::int32_t lines, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
            std::int32_t& n4, std::span<float, 3> crossing, std::int32_t& end);

// Number of divisions, 2..MAXIMUM.
void INPDIV(std::int32_t maximum, std::int32_t& divisions);

// Spacings of DIVISIONS divisions of the line N1-N2 into SPACINGS (one per
// division) and the LENGTH they are measured against: all given, they are
// relative (LENGTH their sum); otherwise LENGTH is the line's length and the
// rest is spread evenly over the remaining divisions.
void INPSPC(std::int32_t n1, std::int32_t n2, std::int32_t divisions, std::span<float> spacings,
            float& length);

// Creates COUNT nodes with NUMBERS along N1-N2, node i at the cumulative
// spacing i over LENGTH of the way. CHAIN (COUNT + 2 entries) receives N1,
// the new nodes, N2. REDISPLAY non-zero redraws the picture after each node.
// STATUS 0, or the status of the failing creation (nodes made stay).
void GENLND(std::int32_t n1, std::int32_t n2, std::int32_t count,
            std::span<const std::int32_t> numbers, std::span<const float> spacings, float length,
            std::int32_t redisplay, std::span<std::int32_t> chain, std::int32_t& status);

// Creates COUNT two-node elements of TYPE along CHAIN (COUNT + 1 nodes) with
// NUMBERS, the default section at both ends and the default material
// (integer control parameters 160, 161), NONSTRUCTURAL for type 15;
// ELEMENTS receives their pointers. With automatic alignment (integer 167)
// consecutive beams or trusses are aligned. STATUS 0, or the non-zero
// status of the failing step (elements made stay).
void GENBEA(std::int32_t type, std::int32_t nonstructural, std::int32_t count,
            std::span<const std::int32_t> chain, std::span<const std::int32_t> numbers,
            std::span<std::int32_t> elements, std::int32_t& status);

// ---- Boundary record upkeep -------------------------------------------------------

// Before an element of TYPE is added at NODE (MODE 0) or removed from it
// (any other mode): keeps the node's degree-of-freedom codes in line with
// the element types there. FLAG is always 0; STATUS 0 or the status of a
// failed record creation.
void UPDNBC(std::int32_t node, std::int32_t type, std::int32_t mode, std::int32_t& flag,
            std::int32_t& status);

// ---- Command handlers ------------------------------------------------------------------

// NODE (MODE 0) and CHANGE NODE (non-zero) from a node number: NUMBER the
// first node, XVALUE its X coordinate under automatic numbering. Runs node
// items until END, an abort or a failed creation.
void NODECM(std::int32_t& number, float& xvalue, std::int32_t& mode);
// NODE / CHANGE NODE GROUP and LINE.
void NODGRP(std::int32_t& mode);
void NODLIN(std::int32_t& mode);
// NODE / CHANGE NODE INTERSECTION.
void NODINT(std::int32_t& mode);
// CHANGE NODE TRANSLATE (KIND 1) and ROTATE (any other value).
void NODMOV(std::int32_t& kind);
// NODE RELATIVE and NODE EXTRAPOLATION.
void NODREL();
void NODEXP();
// TRANSFORMATION (MODE 0) and CHANGE TRANSFORMATION; STATUS -1 at the end,
// or the status of a failed creation.
void TRANCM(std::int32_t& mode, std::int32_t& status);

}  // namespace blm
