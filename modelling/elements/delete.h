// DELETE ELEMENT, DELETE NODE and DELETE UNCONNECTED-NODES, and the single
// forms by which other handlers delete one element or one node with what
// hangs on it. Dependants the model database does not remove by itself go
// first (loads, boundary-record upkeep, member concepts, alignment, initial
// conditions), the record itself next, its set memberships last.
#pragma once

#include <cstdint>

namespace blm {

// ELEMENT -1: asks for an element selection and deletes every selected
// element; otherwise deletes that one element, asking and reporting
// nothing. STATUS 0, or the non-zero status of the step that failed (the
// rest of the selection then stays).
void DELELM(std::int32_t element, std::int32_t& status);

// NODE -1: asks for a node selection and deletes every element at a
// selected node, then the selected nodes; otherwise deletes that one node
// (no element is looked at: a node that still has elements is refused by
// the model database with status -1000, after its loads and initial
// conditions are gone).
void DNODE(std::int32_t node, std::int32_t& status);

// Deletes every node that no element uses; reports the count ("$$$$$$ nodes
// deleted") or "Nothing to delete". STATUS 0 or that of the node deletion
// that failed.
void DUNCON(std::int32_t& status);

}  // namespace blm
