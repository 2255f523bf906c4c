// Drawers that work on the whole model or on one item outside the element
// loop: the DISPLAY selection carried between nodes and elements through
// tag digits, the box of the marked nodes, highlights of new items, node
// symbols with boundary conditions and numbers, the origin and local-axis
// symbols, and the element drawing of PLOT.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace blm {

// KIND 1: element digit ED := EV on the elements all of whose nodes have
// node digit ND = NV (every element when ND is 0); KIND 2: node digit ND :=
// NV on every node of the elements whose digit ED = EV (every element when
// ED is 0).
void SNODEL(std::int32_t kind, std::int32_t nd, std::int32_t nv, std::int32_t ed, std::int32_t ev);
// BOX (low x, y, z, high x, y, z) of the nodes whose tag DIGIT is VALUE
// (every node for DIGIT < 1); zeros when none.
void NODBOX(std::int32_t digit, std::int32_t value, std::array<float, 6>& box);

// Highlights ELEMENT / NODE (symbol of SIZE mm) that a command has just
// made or changed, in its own item segment, and marks it displayed. Only
// with automatic drawing on and a picture device open.
void HILELM(std::int32_t element);
void HILNOD(std::int32_t node, float size);

// Node symbols (SYMBOL_MODE 0..8), boundary-condition symbols (BOUNDARY
// 0..1) and numbers (NUMBER_MODE 0..8) of the nodes whose tag DIGIT is
// VALUE, through T (COORD_MODE 0) or at their developed positions (1); the
// key filters select among a node's node-index entries. DWNNSY draws each
// node in its own item segment in COLOUR and knows number modes 9 and 10.
void DRWNSY(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, std::int32_t symbol_mode,
            float symbol_size, std::int32_t boundary, float boundary_size, std::int32_t number_mode,
            float number_size, std::int32_t filter1, std::int32_t filter2, std::int32_t coord_mode);
void DWNNSY(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, std::int32_t symbol_mode,
            float symbol_size, std::int32_t boundary, float boundary_size, std::int32_t number_mode,
            float number_size, std::int32_t filter1, std::int32_t filter2, std::int32_t coord_mode,
            std::int32_t colour);
// The global axes at the origin, SIZE mm, labelled " O" (MODE 2) or
// " ORIGIN" (3).
void DRWORI(std::int32_t mode, float size);
// Local z (AXIS 1) or y (2) axis symbols of the beams whose tag DIGIT is
// VALUE.
void DRWLOC(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, std::int32_t axis, float size,
            float tol);
// The element drawing of PLOT: every element whose tag DIGIT is VALUE in
// its own pickable segment, with the style given.
void DRWSEL(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, float shrink,
            std::int32_t line_mode, std::int32_t poly_style, std::int32_t line_colour, std::int32_t fill_colour,
            std::int32_t fill_mode, std::int32_t coord_mode, float symbol_size);

// Digits of N written as a number: trunc(log10(n + 0.5)) + 1, 1 for 0.
std::int32_t number_width(std::int32_t n);

}  // namespace blm
