// Node conditions: masses on nodes, initial conditions, linear dependencies
// and boundary conditions, and the DELETE commands that take loads and these
// conditions away again without touching nodes or elements.
//
// Every handler reads its parameters through the command-input library,
// chooses nodes through the node selection (tag digit 1), reports through
// the message buffer and changes the model only through the put/get
// routines. An abort ends a handler at once; what it had written stays.
//
// The degree-of-freedom codes of a node's boundary record (TX..RZ): -1 the
// freedom does not exist, 0 free, 1 fixed, 2 prescribed, 3 linearly
// dependent, 4 super, 100 + n super and independent in n dependency terms.
// A node without a record counts as all codes 0 with no dependency chain.
#pragma once

#include <cstdint>

namespace blm {

// MASS-ON-NODE (MODE 1: adds the six given masses), CHANGE MASS-ON-NODE
// (2: replaces them on nodes that carry mass) and DELETE MASS-ON-NODE (3:
// zeroes them). STATUS: -1 after an abort, else the selection status.
void MASSCM(std::int32_t mode, std::int32_t& status);

// INITIAL-CONDITION (MODE 0) and CHANGE INITIAL-CONDITION (non-zero).
// NUMBER is the last initial-condition number, kept by the caller for the
// whole run and offered as the default while it is 1 or more. STATUS: 0, the
// selection status, or the status of a failed record creation.
void INICCM(std::int32_t& mode, std::int32_t& number, std::int32_t& status);

// LINEAR-DEPENDENCY (DEFINE 1) and CHANGE LINEAR-DEPENDENCY (DEFINE 0, which
// only changes factors of existing general terms).
void LDEPCM(std::int32_t define);

// BOUNDARY: six fixation codes and a coordinate system for the selected
// nodes; nodes with a conflicting condition or transformation are refused.
void BOUND();

// DELETE LOAD: loads by load case, load type, subtype and load index.
void DELOAD();

// DELETE BOUNDARY-CONDITION: fixed, prescribed and super codes of the
// selected nodes back to free (not while a prescribed load needs them).
void DBOUND();

// DELETE LINEAR-DEPENDENCY: every dependency of the selected dependent
// nodes, with the independent nodes' counts taken back.
void DLDEP();

// DELETE INITIAL-CONDITION: displacement, velocity or both on the selected
// nodes.
void DINICO();

}  // namespace blm
