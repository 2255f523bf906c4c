// The visibility pass of the hidden-line module: preparation and candidate
// search, visible pieces of polygons, hidden parts of lines, and drawing.
// Polygon numbers here are indices into the polygon store (from 0).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/kernel/hidden/outline.h"
#include "graphics/kernel/hidden/state.h"

namespace blm::hidden {

// Prepares a pass: work areas, the mapping back to window coordinates, and
// (when polygons were collected since the last time) the sorted orders,
// the states and the memo lists.
void HIDPRE();

// The polygons that may hide P, by decreasing overlap of their boxes, into
// state().candidates. Consumes P's memo list.
void find_candidates(std::int32_t p);

// Notes in X's memo list that Y cannot hide X.
void remember(std::int32_t x, std::int32_t y);

// Box relation of C and Q (tolerance 0.05): 0 no common window; 1 only Q
// sticks out; -1 neither; 2 only C; 3 both. The edges of each that meet the
// common window (all edges of one that does not stick out) go to CE, QE.
int box_relation(const Outline& c, const Outline& q, std::vector<int>& ce, std::vector<int>& qe);

enum class Side { front, behind, coplanar, straddling };
// Where A's vertices lie with respect to the plane PL (tolerance 0.05).
Side side_of(const Outline& a, const Plane& pl);

// A piece too thin to draw (0.03).
bool sliver(const Outline& o);

// Draws what of polygon P no nearer polygon covers.
void HIDSRF(std::int32_t p);

// Draws the visible parts of every stored line piece.
void HIDLNS();

// Draws one visible piece with the attributes of polygon SOURCE.
void HIDOPG(const Outline& piece, std::int32_t source);

// Draws one visible part of line piece LINE, from (X1, Y1, Z1) to
// (X2, Y2, Z2) in grid units.
void HIDOLN(std::int32_t line, double x1, double y1, double z1, double x2, double y2, double z2);

// The painter's order: polygons whole, back to front, with the lines in
// between when LINES.
void painter(bool lines);

}  // namespace blm::hidden
