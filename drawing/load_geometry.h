// Load geometry for the load pictures: the load head of a node or an
// element in a load case, a node's loads summed and drawn as an arrow or a
// value, and an element's loads collected side by side (faces, edges,
// positions and intervals along beams) for the element-load drawer, with
// the largest magnitude of one element's loads for scaling.
//
// A load is addressed in its head by (load type code, position); a walk
// takes the loads of one code from an index: index 0 every load, k >= 1 the
// first that passes the filter at or after position k. Every routine here
// writes all its outputs, also when it finds nothing: sums and tables are
// cleared, magnitudes are 0, status is -1.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace blm {

// --- load heads and node loads -------------------------------------------------

// Load-head kind of owner type code OWNER (10 node 2, 20 element 4, 120
// point 10, 130 line 12, 140 surface 13, 150 body 14); KIND is left as it
// was for any other code.
void LDHKND(std::int32_t owner, std::int32_t& kind);
// The load head of OWNER (type code OWNER_TYPE) in load case LC, or NONE.
void GLDHED(std::int32_t lc, std::int32_t owner_type, std::int32_t owner, std::int32_t& head);

// The node load sum: values 1..6 the summed real parts, 7..12 the summed
// imaginary parts of the complex loads.
struct NodeLoadSum {
  std::int32_t load_index = 0;
  std::int32_t complex = 0;
  std::array<float, 12> values{};
  std::int32_t status = -1;
};
// Force and moment loads (code 3); SUBTYPE is not read.
void NLDSUM(std::int32_t lc, std::int32_t node, std::int32_t index, std::int32_t subtype,
            std::int32_t& load_index, std::int32_t& complex, std::span<float, 12> values,
            std::int32_t& status);
// Prescribed motions (code 1) of subtype SUBTYPE (1 displacement, 3
// acceleration).
void NPDSUM(std::int32_t lc, std::int32_t node, std::int32_t index, std::int32_t subtype,
            std::int32_t& load_index, std::int32_t& complex, std::span<float, 12> values,
            std::int32_t& status);
// Magnitude of NODE's summed load of node-load KIND (1 prescribed
// displacement, 2 prescribed acceleration, 3 force; 0.0 for 4..9 and when
// the node has none).
void NLDMAG(std::int32_t node, std::int32_t kind, std::int32_t lc, std::int32_t unused, float& magnitude);
// Draws NODE's summed load of KIND (4 the moment) as a value label (MODE 1)
// or an arrow (MODE 2) of LARGEST_ARROW * v / LARGEST mm. With LARGEST 0
// no arrow is drawn.
void NLDPIC(std::int32_t node, std::int32_t mode, std::int32_t kind, std::int32_t lc, float largest,
            float largest_arrow, std::int32_t label1, std::int32_t label2);

// --- element loads ----------------------------------------------------------------

// Side tables: per side a load count and, per side node, the summed real
// and imaginary parts.
struct EdgeLoads {
  static constexpr std::int32_t kSides = 24, kNodes = 3;
  std::array<std::int32_t, kSides> count{};
  std::array<std::array<std::array<float, 3>, kNodes>, kSides> re{}, im{};
};
struct FacePressures {
  static constexpr std::int32_t kSides = 6, kNodes = 9;
  std::array<std::int32_t, kSides> count{};
  std::array<std::array<std::array<float, 2>, kNodes>, kSides> value{};  // (real, imaginary)
};
struct FaceVectors {
  static constexpr std::int32_t kSides = 6, kNodes = 9;
  std::array<std::int32_t, kSides> count{};
  std::array<std::array<std::array<float, 3>, kNodes>, kSides> re{}, im{};
};
struct FaceSigns {
  std::array<std::int32_t, 6> sign{};
  std::array<std::int32_t, 6> side{};
};

// Collectors of element ELEM (element type TYPE) in load case LC from INDEX.
void FPRCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            std::int32_t& complex, FacePressures& table, std::int32_t& status);
void FVCCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            std::int32_t& complex, FaceVectors& table, std::int32_t& status);
void FSGCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            FaceSigns& table, std::int32_t& status);
// Beam point loads at POSITION (distance from end 1).
void CINLPL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float position,
            std::int32_t& load_index, std::int32_t& complex, EdgeLoads& table, std::int32_t& status);
// Beam distributed loads covering the interval A from end 1 to B from end 2.
void CINLIL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float a, float b,
            std::int32_t& load_index, std::int32_t& complex, EdgeLoads& table, std::int32_t& status);
// Edge line loads of elements other than beams: subtype 3 (ELNCOL), the
// other subtypes (EDLCOL, which also copies the arrays of the last load
// read into INTS and VALUES).
void ELNCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            std::int32_t& complex, EdgeLoads& table, std::int32_t& status);
void EDLCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            std::int32_t& complex, EdgeLoads& table, std::int32_t& status, std::int32_t int_capacity,
            std::span<std::int32_t> ints, std::int32_t value_capacity, std::span<float> values);

// The next point-load position on a beam after POSITION (from -1: the
// first), in increasing order whatever the order of the loads.
void FNLLPL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float& position,
            std::int32_t& found);
// The next distributed-load interval (A from end 1, B from end 2) after
// (A, B) (from (-1, -1): the first): intervals ordered by their start, then
// by their end, each visited once whatever the order of the loads.
void FNLL2L(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float& a, float& b,
            std::int32_t& found);
// The interval finder of the further beam loads: no loads are its seeds.
void FNLL34(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float& a, float& b,
            std::int32_t& found);

// One side's values of PART (1 real, 2 imaginary) at its N nodes.
void FPRGET(std::span<float> out, const FacePressures& table, std::int32_t n, std::int32_t part, std::int32_t face);
void FVCGET(std::span<float> out, const FaceVectors& table, std::int32_t n, std::int32_t part, std::int32_t face);
void EVCGET(std::span<float> out, const EdgeLoads& table, std::int32_t n, std::int32_t part, std::int32_t edge);

// Temperature loads (code 5): index 0 the last and their number, k the one
// at position k.
void ETMGET(std::int32_t lc, std::int32_t elem, std::int32_t unused1, std::int32_t index, std::int32_t unused2,
            std::int32_t& load_index, std::span<std::int32_t, 7> ints, std::span<float, 99> values,
            std::int32_t& status);
// Largest magnitude of ELEM's loads of element-load KIND (1 face pressures,
// 4 beam point loads, 5 temperatures, 6 face vectors, 7 and 9 line loads,
// 8 face signs) in LC.
void ELDMAX(std::int32_t elem, std::int32_t kind, std::int32_t lc, std::int32_t unused, float& largest);

// Draws ELEM's loads of element-load KIND (4 beam point loads, 9
// distributed loads) in LC as arrows (DRAWING 4) scaled A * v / LARGEST mm
// or values (DRAWING 1), on the element shrunk by SHRINK.
void DRWELD(std::int32_t elem, std::int32_t drawing, std::int32_t kind, std::int32_t lc, float largest,
            float arrow, float shrink, float ecc_scale, std::int32_t ecc_switch, std::int32_t unused,
            std::int32_t precision, std::int32_t format, float tolerance);

}  // namespace blm
