// The ELEMENT command's handlers: two-node elements one at a time and the
// CHANGE ELEMENT form (ELELIN), element groups (ELEGRP), element lines
// (ELEM2N, also a service of the pile generator), one-node elements to
// ground (ELEM1N), and GENERATE LINE (GENLIN). CHELNO is the element-number
// check that these handlers and the numbering dialogues of other commands
// share.
//
// Every handler is an item loop: it returns on END, an abort (the caller
// then tests TRMNAT) or a failure of the model database; what it created
// before stays. Each created element raises the next free element number
// of the command state area past its own number, never lowers it.
#pragma once

#include <cstdint>

namespace blm {

// 0 when NUMBER is acceptable, non-zero when not. MODE 0: the number must be
// free for a new element; any other mode: an element must have it (a free
// number then gives MODE). A number outside 1 .. integer control parameter
// 118 is always reported ("ELEMENT $$$$$$ IS OUTSIDE LEGAL RANGE") and gives
// 1. NTRY non-zero reports a refusal and backs the input up by NTRY
// parameters; NTRY 0 is a silent probe (but for the range message and, in a
// mode other than 0, "ELEMENT $$$$$$ UNDEFINED").
std::int32_t CHELNO(std::int32_t number, std::int32_t mode, std::int32_t ntry);

// Raises the next free element number to USED + 1 when it is lower, then
// steps it past numbers in use; it never passes the highest legal number.
void advance_next_element(std::int32_t used);

// ELEMENT with a number (CHANGE 0) or CHANGE ELEMENT (CHANGE 1). Create
// mode: NUMBER is the element number answered at the command level (the
// next free number under automatic numbering, NODE1 then being the node
// answered there). Change mode: NUMBER, TYPE and NODE1 are passed as 0; the
// changed element's type is written into TYPE. NUMBER receives the number
// in hand.
void ELELIN(std::int32_t& number, std::int32_t& type, std::int32_t& nonstructural,
            std::int32_t& node1, std::int32_t& change);

// 1 when FIRST, LAST and STEP are above 0, FIRST < LAST and LAST - FIRST is
// a whole multiple of STEP; else 0.
std::int32_t GRPCHK(std::int32_t first, std::int32_t last, std::int32_t step);

// ELEMENT ... GROUP: groups of two-node elements of TYPE, numbered first to
// last by a step, between node pairs advancing by a node step.
void ELEGRP(std::int32_t type, std::int32_t nonstructural);

// ELEMENT ... LINE. With NODE1 and NODE2 null (-1): the interactive item
// loop of lines. With two end-node pointers: one line, nothing asked about
// nodes, numbered automatically or, with BASE above 0, from the pile
// numbering base; ELEMENTS receives a new virtual array (data type 230) of
// the created elements in line order and COUNT their number. ELEMENTS is -1
// when no array was completed.
void ELEM2N(std::int32_t type, std::int32_t nonstructural, std::int32_t node1, std::int32_t node2,
            std::int32_t base, std::int32_t& elements, std::int32_t& count);

// ELEMENT SPRING-TO-GROUND (TYPE 18) or DAMPER-TO-GROUND (TYPE 19).
void ELEM1N(std::int32_t& type);

// GENERATE LINE: lines between two existing nodes divided into new nodes
// with a beam or truss (TYPE 15 or 10) on every part.
void GENLIN(std::int32_t& type, std::int32_t& nonstructural);

}  // namespace blm
