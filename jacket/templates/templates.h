// The text files that WRITE makes besides the interface file, and the
// concept choice of the display commands:
//  - MOSKET.INP, the input template of the soil-data generator (TPLSOI),
//    with the pile outer diameters it lists (PILDIA);
//  - FENTAR.INP, the input template of the pile/soil analysis (TPLPIL);
//  - ENDCUT.INP, the end-cut lengths of every pipe beam and truss (WENDCT);
//  - the marking of the elements of chosen structure concepts for DISPLAY
//    MEMBER-CONCEPT, PILE-CONCEPT and CONCEPTS (SELCON).
// The writers take a unit that the caller has opened for formatted
// sequential writing and closes afterwards; they change nothing in the
// model.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace blm {

// Soil-data template on UNIT for soil profile SOIL_ID. Out: CONFRC and
// CONLTH as written in its CONTROL section, ZSCOUR (soil surface plus local
// scour depth) and NUMLAY (total number of soil layers), all for TPLPIL.
// STATUS 1 when the mudline is undefined or the profile does not exist
// (message issued, nothing written) or when a line could not be written;
// otherwise left as the caller passed it. NUMVEC and TOP_SUPER are not used.
void TPLSOI(std::int32_t unit, float& CONFRC, float& CONLTH, float& ZSCOUR,
            std::int32_t soil_id, std::int32_t& NUMLAY, std::int32_t numvec,
            std::int32_t top_super, std::int32_t& status);

// Pile/soil template on UNIT from the values TPLSOI returned (NUMLAY 0 when
// no soil template was written), NUMVEC load vectors and the top-level
// super-element number. SOIL_ID is not used. STATUS: the status of the
// pile-head count, or the status of a line that could not be written.
void TPLPIL(std::int32_t unit, float CONFRC, float CONLTH, float ZSCOUR,
            std::int32_t soil_id, std::int32_t NUMLAY, std::int32_t NUMVEC,
            std::int32_t top_super, std::int32_t& status);

// The distinct outer diameters of the piles' elements in increasing order
// (two count as one when they differ by less than a thousandth of the
// newer), COUNT their number. DIAMETERS is replaced.
void PILDIA(std::vector<float>& diameters, std::int32_t& count);

// End-cut data file on UNIT: one line per pipe beam or truss element.
// STATUS 0, or the positive status of a line that could not be written.
void WENDCT(std::int32_t unit, std::int32_t& status);

// Concept choice of DISPLAY: marks with 1 in tag digit DIGIT the elements of
// the chosen concepts. MODE 1 members, 2 piles (asking the pile type), 3 all
// concepts. COUNT: marked elements. SELECTION and PLANE_NODES are handed to
// the element selection by BY-ELEMENT. STATUS 0 done by name or ALL; after
// BY-ELEMENT the selection's status; -1 END; -2 nothing selected or input
// ended while a name was asked; or a failed element-list access.
void SELCON(std::int32_t digit, std::int32_t mode, std::int32_t& count,
            std::int32_t& selection, std::span<std::int32_t, 3> plane_nodes,
            std::int32_t& status);

}  // namespace blm
