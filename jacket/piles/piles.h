// Piles and the soil-profile display model: GENERATE PILE and
// PILE-FROM-SOIL, the pile nodes placed along the soil profile, the count of
// super nodes, DELETE PILE (and the removal of the soil-profile display
// model that WRITE, DEFINE SOIL and ADD-DISPLAY ask for) and DELETE SOIL.
//
// Pile nodes and elements are numbered from the pile numbering base of the
// command state area (900,000) plus the head node's number plus 100 per
// node or element; a command that numbers from the base sets the next free
// node and element numbers back to their values at its start.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// GENERATE PILE (MODE 1) and PILE-FROM-SOIL (MODE 2) for element TYPE
// (always 15, BEAS) with the non-structural flag NONSTRUCTURAL (0): piles
// of the pile types the user chooses, below selected free beam ends or one
// by one. Ends at END of the pile type, an abort or a failure; piles made
// before stay.
void GENPIL(std::int32_t type, std::int32_t nonstructural, std::int32_t mode);

// Places the nodes of a PILE-FROM-SOIL pile along the soil profile of
// SOIL_ID: A is a point on the pile axis above the start point B (the far
// node of the reference element), BASE the start node's number, TIP the Z
// level of the pile tip, DIAMETER the pile's outer diameter; FLAG is not
// read. The first node lies DIAMETER/100 beyond B; the others at the middles
// of the soil sub-layers below it and at the tip. The nodes go into the pile
// data block of GENPIL. STATUS 0; 1 missing or inconsistent soil data or no
// axis point at a level (reported); -1 more than 101 nodes below the head
// (reported, nothing made); otherwise the status of a failed node creation.
void SOIPND(std::span<const float, 3> a, std::span<const float, 3> b, std::int32_t base,
            float tip, std::int32_t flag, std::int32_t soil_id, float diameter,
            std::int32_t& status);

// The next pile node number: the pile numbering base + BASE + 100 x COUNTER,
// moved up to the first number that no node has. COUNTER goes up by 1.
// A number that would pass the highest legal node number ends the search
// with NUMBER 0 (no number left).
void PNODNO(std::int32_t base, std::int32_t& counter, std::int32_t& number);

// The number of super nodes: nodes whose boundary record has all six codes 4.
void CNTSUP(std::int32_t& count);

// MODE 2: DELETE PILE. MODE 1: removes every soil-profile member with its
// elements and nodes, asking nothing ("Soil profile (nodes+elements)
// deleted" when there was one). STATUS 0 when nothing failed; -1 after END,
// -2 after an abort at a name question or an incomplete element selection;
// otherwise the status of the step that failed.
void DPILE(std::int32_t mode, std::int32_t& status);

// DELETE SOIL: the soil-profile display, soil data sets or soil types, until
// END. STATUS is that of the last form run, unchanged when none ran.
void DSOIL(std::int32_t& status);

}  // namespace blm
