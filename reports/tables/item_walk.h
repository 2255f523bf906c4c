// Walks over the nodes and elements of the current super element as the
// node, element and pick-info printouts take them, with the tag-digit
// selection those printouts share.
#pragma once

#include <cstdint>

#include "modeldb/engine/engine.h"

namespace blm::item_walk {

// True when DIGIT is 0 or tag digit DIGIT of the node / element equals MARK.
bool node_selected(std::int32_t node, std::int32_t digit, std::int32_t mark);
bool element_selected(std::int32_t element, std::int32_t digit, std::int32_t mark);

// The user's number of a node (third word of its identification key).
std::int32_t external_node_number(std::int32_t node);

// Calls VISIT(node, external number) for each node in node-index order
// until VISIT returns false; false when it was stopped.
template <class Visit>
bool nodes_in_index_order(Visit visit);

// Calls VISIT(element, external number) for each basic element in the
// order of the element sequence (positions 1 to the element count) until
// VISIT returns false; false when it was stopped.
template <class Visit>
bool elements_in_order(Visit visit);

// ---- implementation of the templates ----------------------------------------

std::int32_t first_index_entry();
std::int32_t next_index_entry(std::int32_t entry);
std::int32_t node_of_entry(std::int32_t entry);
std::int32_t number_of_entry(std::int32_t entry);
std::int32_t element_count();
// The basic element at sequence POSITION and its number; element null when
// the position holds none or a super element.
void element_at(std::int32_t position, std::int32_t& element, std::int32_t& number);

template <class Visit>
bool nodes_in_index_order(Visit visit) {
  for (std::int32_t entry = first_index_entry(); entry != NONEPT(); entry = next_index_entry(entry)) {
    const std::int32_t node = node_of_entry(entry);
    if (node == NONEPT()) continue;
    if (!visit(node, number_of_entry(entry))) return false;
  }
  return true;
}

template <class Visit>
bool elements_in_order(Visit visit) {
  const std::int32_t count = element_count();
  for (std::int32_t position = 1; position <= count; ++position) {
    std::int32_t element = NONEPT(), number = 0;
    element_at(position, element, number);
    if (element == NONEPT()) continue;
    if (!visit(element, number)) return false;
  }
  return true;
}

}  // namespace blm::item_walk
