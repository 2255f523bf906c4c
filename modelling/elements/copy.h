// The COPY command: the nodes and elements of a plane, a line or a named
// set copied by the transformation that takes three source points onto
// three target points. A copied node that falls on an existing node is not
// created again; new nodes and elements are numbered by their source's
// number plus an increment.
#pragma once

#include <cstdint>

namespace blm {

// COPY PLANE, LINE or SET.
void COPYCM();

// C := a point off the line A-B: A moved across the line, perpendicular to
// it, by the part of B - A on the two axes where it is largest.
void PRPPNT(const float* a, const float* b, float* c);

// NODE := the node nearest to X strictly within TOL (the first in node
// order on a tie), -1 when none; with TOL exactly 0 the nearest node of all.
void NEANOD(const float* x, std::int32_t& node, float tol);

// T (12 REALs, 3 x 4 by columns: linear part, then translation) := the
// transformation taking P1, P2, P3 to Q1, Q2, Q3 (P and Q: 9 REALs each,
// overwritten as work space). STATUS 0, -1 when the source points span no
// plane, or the status of a failed factorisation.
void TRF3PT(float* p, float* q, float* t, std::int32_t& status);

// Exchanges A and B.
void ISWAP(std::int32_t& a, std::int32_t& b);

}  // namespace blm
