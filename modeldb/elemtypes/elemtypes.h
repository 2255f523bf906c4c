// Element-type definitions SCHEMO: constant tables that tell, for every
// element type number of the suite, its 4-character name, topological
// dimension, number of nodes, faces and edge lines, category, which nodes lie
// on each face and edge line, and how the surface is spanned at each node of
// a face. No state.
//
// Type numbers: 1..70 the fixed types (some undefined), 100..163 the general
// hexahedron GHEX = 100 + m, whose 6-bit mask m says which face-centre nodes
// exist. GHEX lists are kept in the 27-node numbering (1..20 as IHEX, 21..26
// the centres of faces 1..6, 27 the body centre) and mapped to the element's
// own numbering (present nodes 21..27 renumbered from 21) on the way out.
//
// Status values: 0 success, -1 undefined type, -2 the type has none of what
// was asked, -3 face or edge number beyond the type's rows; 1 no definition
// found (ELBSNC, ELBNSD).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm {

// Library identification (tag, description, version, two blank texts, date),
// each filled to its text's size.
void SCHIDN(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date);

// Internal index of a type: 1..70 for the defined fixed types, 71 for GHEX.
void ELBCHK(std::int32_t type, std::int32_t& index, std::int32_t& status);
// Name into NAME (filled to its size): "NONE" and status -1 when undefined.
void ELBNAM(std::int32_t type, std::string& name, std::int32_t& status);
// Topological dimension (0..3, -1 variable); 0 and -1 when undefined.
void ELBDIM(std::int32_t type, std::int32_t& dim, std::int32_t& status);
// Number of nodes (-1 variable); for GHEX 21 + the number of mask bits.
void ELBNNO(std::int32_t type, std::int32_t& nodes, std::int32_t& status);
// Number of faces; 0 and status -2 when the type has none.
void ELBNFA(std::int32_t type, std::int32_t& faces, std::int32_t& status);
// Number of faces for drawing: 0 below dimension 2; 1 for a surface (2 for
// types 56, 57, 58); for a solid the faces that are not collapsed.
void ELBNTF(std::int32_t type, std::int32_t& faces);
// Number of edge lines; status -2 when the type has none.
void ELBNED(std::int32_t type, std::int32_t& edges, std::int32_t& status);
// Category code.
void ELBCAT(std::int32_t type, std::int32_t& category, std::int32_t& status);
// BASE := the type below 71, 100 for 100..163; unchanged otherwise.
void ELBBAS(std::int32_t type, std::int32_t& base);

// Nodes of face FACE: COUNT, and the nodes into NODES (at most its size).
void ELBSNA(std::int32_t type, std::int32_t face, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status);
// Nodes of edge line EDGE (2 or 3 nodes).
void ELBSNB(std::int32_t type, std::int32_t edge, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status);
// Number of nodes of face FACE or edge line EDGE.
void ELBNSA(std::int32_t type, std::int32_t face, std::int32_t& count, std::int32_t& status);
void ELBNSB(std::int32_t type, std::int32_t edge, std::int32_t& count, std::int32_t& status);

// How the surface is spanned at NODE on face FACE (surface types: any face):
// four neighbour nodes and a scheme code (1 corner of a linear side, 2 midside
// node, 3 corner of a quadratic side, 4 to 6 nodes whose tangents run between
// named nodes: face centres and collapsed faces). Status 1 when there is no
// row; below dimension 2 nothing is returned and the status stays 0.
void ELBSNC(std::int32_t type, std::int32_t face, std::int32_t node,
            std::span<std::int32_t, 4> neighbours, std::int32_t& code, std::int32_t& status);

// Nodes of side SIDE in drawing order, for the drawing and report routines.
// Status 1 for a type without side lists below dimension 3; a solid type
// without lists or a side beyond them is an internal inconsistency that ends
// the run.
void ELBNSD(std::int32_t type, std::int32_t side, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status);
// Sides named by a side code: below dimension 3 the code itself; for a
// solid with f faces, digit j (1 = most significant) of the code's last f
// decimal digits set to 1 names face j. More than one face is allowed but
// warned about. Status -2 for a code outside 0..111111.
void ELBNEX(std::int32_t type, std::int32_t code, std::int32_t& count,
            std::span<std::int32_t> sides, std::int32_t& status);
// Maps the first COUNT nodes of NODES from the 27-node numbering of a GHEX
// type to its own numbering, dropping absent nodes (COUNT shrinks). Other
// types are left alone. Status -1 undefined type, -3 a node outside 1..27
// (COUNT then 0).
void ELBGHX(std::int32_t type, std::int32_t& count, std::span<std::int32_t> nodes,
            std::int32_t& status);

// Fills the maths library's element-type seam, so that the surface normals
// (ELSNRM) read these tables. Program start-up calls it once.
void install_element_tables();

}  // namespace blm
