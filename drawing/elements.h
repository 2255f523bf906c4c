// Element drawing: one element into the current picture as a line shape, a
// symbol or its faces, whatever its element type (DWEELB); beams with a
// section swept along its outline (DWEBEA) or, with a pipe section, as a
// tube cut along the intersection curves at tubular joints (DWETUB); the
// element loop that draws every selected element in its own pickable item
// segment (DWEALL); the depth key of the sorted drawing order (DWEZEL).
// What varies from picture to picture comes from the drawing options.
//
// Drawers never fail on an element they cannot draw: an element type they
// do not know, more than 27 nodes or a development seam they cannot resolve
// is reported and the element skipped.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "drawing/symbols.h"

namespace blm {

// Draws ELEMENT; KEEP_BACK non-zero shows the back faces of solids too.
void DWEELB(std::int32_t element, std::int32_t keep_back);
// A BEAS element with a section that is not a pipe, swept along the outline.
void DWEBEA(std::int32_t element);
// A beam with a PIPE section as a tube.
void DWETUB(std::int32_t element);
// Every element selected by options 1 and 2, by option 12 in database order
// (0) or sorted by depth (1).
void DWEALL();
// KEY := depth of the centroid of ELEMENT's points in VIEW (-1: the first
// active view).
void DWEZEL(std::int32_t element, std::int32_t view, float& key);

// --- shared with the other drawers ----------------------------------------------

// How an element body is drawn: from the drawing options (DWEELB) or from
// the arguments of the plot's element drawing (DRWSEL).
struct ElementStyle {
  std::int32_t pen = 1;          // line mode of edges and shape paths
  std::int32_t poly_style = 0;   // polygon style of filled faces
  std::int32_t line_colour = 0;
  std::int32_t fill_colour = 0;
  std::int32_t fill_mode = 0;    // face polygon mode; 1 also corner-only lines
  std::int32_t hidden = 0;       // non-zero adds 4 to the face polygon mode
  std::int32_t coord_mode = 0;   // 0 model space, 1 developed plane
  float shrink = 1.0f;
  float symbol_size = 2.5f;
  bool eccentricities = true;    // points moved by the nodes' eccentricities
  std::array<float, 12> transform{};
  // The unknown-type message: severity, and the short form of the plot.
  std::int32_t unknown_severity = 3;
  bool short_unknown = false;
};
enum class ElementDrawn { kDrawn, kUnknownType, kGraphicsError, kSkipped };
// Draws the body of ELEMENT (no segment, no pick names, no colour choice).
ElementDrawn draw_element(std::int32_t element, const ElementStyle& style, std::int32_t keep_back);

inline constexpr std::int32_t kMaxElementNodes = 27;

// Node I's eccentricity vector as stored on ELEMENT (zero without one).
Point3 node_eccentricity(std::int32_t element, std::int32_t i);
// The node-index key of NODE's first entry.
std::array<std::int32_t, 3> node_key(std::int32_t node);
// The developed positions of NODES (COUNT of them) by the seam rule: a node
// on the development seam takes of its two positions the one nearer to the
// next node off the seam. False when every node lies on the seam.
bool developed_points(std::span<const std::int32_t> nodes, std::int32_t count, std::span<Point3> out);
// "UNKNOWN ELEMENT TYPE = " with TYPE, at SEVERITY; SHORT puts the number
// one blank after the text.
void report_unknown_type(std::int32_t type, std::int32_t severity, bool short_form = false);
// Whether ELEMENT passes the tag filter of DIGIT (<= 0: every element) and
// VALUE and is a basic element.
bool element_selected(std::int32_t element, std::int32_t digit, std::int32_t value);

}  // namespace blm
