// Command handlers of the tubular joints: PROPERTY GAP, CHANGE JOINT, and
// ASSIGN / CHANGE CAN, STUB and CONE (with the ASSIGN steps that lead to the
// concept attribute and soil-data dialogues).
#pragma once

#include <cstdint>

namespace blm {

// PROPERTY GAP: one joint node, its chord and braces, the fixed brace or
// symmetric pair and the allowed gaps; after END every other brace is moved
// by end eccentricities until its footprint keeps the gap from the braces
// already placed. Nothing changes before END.
void GAP();

// CHANGE JOINT: the joint nodes chosen by node selection, then
// GAP-PLANEWISE (plane-wise gap spacing) and CAN-STUB-LENGTH (segment
// lengths) until END.
void JOINCM();

// ASSIGN (CHANGE 0, OPTION 0) and CHANGE CAN (1, 2), STUB (1, 1) and
// CONE (1, 3).
void ASGNCM(std::int32_t change, std::int32_t option);

}  // namespace blm
