// Node and element walks of the node, element and pick-info printouts.
#include "reports/tables/item_walk.h"

#include <array>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm::item_walk {

// Wraps the model database's get calls so that the walk templates in the header can loop with
// plain return values. Nodes are reached through index entries, elements through their position in
// a sequence. Output variables start at 0 or the null pointer, and nothing is kept from one call
// to the next.
bool node_selected(std::int32_t node, std::int32_t digit, std::int32_t mark) {
  if (digit == 0) return true;
  std::int32_t value = 0;
  GNODTG(node, digit, value);
  return value == mark;
}

bool element_selected(std::int32_t element, std::int32_t digit, std::int32_t mark) {
  if (digit == 0) return true;
  std::int32_t value = 0;
  GELTG(element, digit, value);
  return value == mark;
}

std::int32_t external_node_number(std::int32_t node) {
  std::array<std::int32_t, 3> key{};
  GNODKY(node, key);
  return key[2];
}

std::int32_t first_index_entry() {
  std::int32_t entry = NONEPT();
  GIPNDF(entry);
  return entry;
}

std::int32_t next_index_entry(std::int32_t entry) {
  GIPNPN(entry);
  return entry;
}

std::int32_t node_of_entry(std::int32_t entry) {
  std::int32_t node = NONEPT();
  GNPTIP(entry, 5, node);
  return node;
}

std::int32_t number_of_entry(std::int32_t entry) {
  std::array<std::int32_t, 3> key{};
  GNPKEY(entry, key);
  return key[2];
}

std::int32_t element_count() {
  std::int32_t count = 0;
  NUMEL(count);
  return count;
}

void element_at(std::int32_t position, std::int32_t& element, std::int32_t& number) {
  std::int32_t a = 0, b = 0;
  GIPEL2(position, a, b, number, element);
  if (element == NONEPT()) return;
  std::int32_t category = 0;
  GELIDT(element, 203, category);
  // A category other than 2 turns the element into the null pointer, which elements_in_order
  // skips; NUMBER keeps what GIPEL2 put there.
  if (category != 2) element = NONEPT();
}

}  // namespace blm::item_walk
