// The concept query by element or node (CONELM) and the refresh of the
// concepts after READ (ALICON, CONUPD).
//
// There is no index from elements or nodes to concepts: every query walks
// all concept records in storage order. The first match wins; the rest of
// the walk only counts, so callers that ask for counts get them for the
// whole model whatever the key.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"

namespace blm {

namespace {

using namespace concepts;

void count_kind(std::int32_t kind, std::span<std::int32_t, 3> counts) {
  if (kind == kJoint || kind == kPileJoint) ++counts[0];
  if (kind == kSegment || kind == kPileElement) ++counts[1];
  if (kind == kMember || kind == kPile || kind == kSoilProfile) ++counts[2];
}

// Mode 4 for one joint: true when some member or pile lists it.
bool joint_in_use(std::int32_t joint, std::int32_t& status) {
  for (std::int32_t p = next_concept(1); p != NONEPT(); p = next_concept(p)) {
    const Concept c = read_concept(p);
    if (c.kind != kMember && c.kind != kPile) continue;
    if (c.joints == NONEPT()) continue;
    const Array joints(c.joints);
    if (joints.status() != 0) {
      status = joints.status();
      return true;
    }
    for (std::int32_t j = 1; j <= c.nodes_count; ++j)
      if (joints.get(j) == joint) return true;
  }
  return false;
}

// Mode 4: deletes the joints nobody lists, the walk starting over after
// each deletion (a deletion may move later records in storage order).
void delete_orphan_joints(std::int32_t& status) {
  for (bool deleted = true; deleted;) {
    deleted = false;
    for (std::int32_t p = next_concept(1); p != NONEPT(); p = next_concept(p)) {
      const Concept c = read_concept(p);
      if (c.kind != kJoint && c.kind != kPileJoint) continue;
      const bool used = joint_in_use(p, status);
      if (status != 0) return;
      if (used) continue;
      DELSCO(p);
      deleted = true;
      break;
    }
  }
}

// The key of a fixed-to node of a pile group: the node pointer held in the
// attribute's second value.
std::int32_t fixed_node_key(float value) {
  return static_cast<std::int32_t>(std::lround(value));
}

// Mode 7: pile heads including dummies (COUNTS[2]) and pile heads with
// given loads (COUNTS[1]). A pile group counts once more for each fixed-to
// node not met before in this query.
void count_pile_heads(std::span<std::int32_t, 3> counts) {
  std::vector<std::int32_t> keys;
  for (std::int32_t p = next_concept(1); p != NONEPT(); p = next_concept(p)) {
    const Concept c = read_concept(p);
    if (c.kind != kPile) continue;
    ++counts[2];
    if (c.role != 10) {
      ++counts[1];
      continue;
    }
    if (c.attributes_count < 1 || c.attributes == NONEPT()) continue;
    const std::vector<std::int32_t> records = array_entries(c.attributes, c.attributes_count);
    for (const std::int32_t record : records) {
      if (record == NONEPT()) continue;
      std::int32_t object = 0, name = 0, description = 0, kind = 0, n = 0;
      std::array<float, 2> values{0.0f, 0.0f};
      GETSCA(record, object, name, description, kind, values, n);
      if (n < 2 || values[0] != 901.0f) continue;
      const std::int32_t key = fixed_node_key(values[1]);
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) break;
      const bool first = keys.empty();
      keys.push_back(key);
      ++counts[2];
      ++counts[1];
      if (first) break;
    }
  }
}

// Numbers 1, 2, ... in storage order.
void number_concepts() {
  std::int32_t number = 0;
  for (std::int32_t p = next_concept(1); p != NONEPT(); p = next_concept(p)) PDISCO(p, ++number);
}

}  // namespace

void CONELM(std::int32_t item, std::int32_t mode, std::int32_t& found, std::int32_t& related,
            std::span<std::int32_t, 3> counts, std::int32_t& status) {
  const std::int32_t node = related;
  found = NONEPT();
  related = NONEPT();
  status = 0;
  counts[0] = counts[1] = counts[2] = 0;
  std::int32_t n = 0;
  NUMSCO(n);
  if (n == 0) return;
  if (mode == 4) {
    delete_orphan_joints(status);
    return;
  }
  if (mode == 7) {
    count_pile_heads(counts);
    return;
  }
  for (std::int32_t p = next_concept(1); p != NONEPT(); p = next_concept(p)) {
    const Concept c = read_concept(p);
    count_kind(c.kind, counts);
    if (found != NONEPT()) continue;
    switch (mode) {
      case 1:
        if ((c.kind == kJoint || c.kind == kPileJoint) && item != NONEPT() &&
            array_entry(c.nodes, 1) == item) {
          found = p;
          related = c.parent;
        }
        break;
      case 2:
        if ((c.kind == kSegment || c.kind == kPileElement) && item != NONEPT() &&
            array_entry(c.elements, 1) == item) {
          found = p;
          related = c.parent;
        }
        break;
      case 5: {
        if (c.kind != kSegment && c.kind != kPileElement) break;
        if (item == NONEPT() || array_entry(c.elements, 1) != item) break;
        found = p;
        if (c.parent == NONEPT()) break;
        const Concept owner = read_concept(c.parent);
        const std::int32_t first = array_entry(owner.elements, 1);
        if (ends_at(first, node)) {
          related = first;
          return;
        }
        const std::int32_t last = array_entry(owner.elements, owner.elements_count);
        if (ends_at(last, node)) {
          related = last;
          return;
        }
        break;
      }
      case 6: {
        if (c.kind != kSegment) break;
        if (item == NONEPT() || array_entry(c.elements, 1) != item) break;
        found = p;
        if (c.parent == NONEPT() || node == NONEPT()) break;
        const Concept owner = read_concept(c.parent);
        if (array_entry(owner.nodes, 1) == node || array_entry(owner.nodes, 2) == node) {
          related = node;
          return;
        }
        break;
      }
      default:
        break;
    }
  }
}

void ALICON(std::int32_t& status) {
  status = 0;
  std::int32_t n = 0;
  NUMSCO(n);
  if (n == 0) return;
  number_concepts();
  for (std::int32_t p = next_concept(1); p != NONEPT(); p = next_concept(p)) {
    const Concept c = read_concept(p);
    if (c.kind != kMember && c.kind != kPile) continue;
    if (c.elements_count < 2 || c.segments == NONEPT()) continue;
    std::vector<std::int32_t> segments;
    {
      const Array list(c.segments);
      if (list.status() != 0) {
        status = list.status();
        return;
      }
      for (std::int32_t i = 1; i <= c.elements_count; ++i) segments.push_back(list.get(i));
    }
    std::int32_t previous = NONEPT();
    for (const std::int32_t segment : segments) {
      const std::int32_t element =
          segment == NONEPT() ? NONEPT() : array_entry(read_concept(segment).elements, 1);
      if (previous != NONEPT() && element != NONEPT()) CMDALI(previous, element, 2);
      previous = element;
    }
  }
}

void CONUPD(std::int32_t& status) {
  status = 0;
  number_concepts();
  for (std::int32_t p = next_concept(1); p != NONEPT(); p = next_concept(p)) {
    const Concept c = read_concept(p);
    if (c.kind != kMember && c.kind != kPile) continue;
    // A list is rebuilt only from the list it derives from; without one
    // the concept keeps what it has.
    std::int32_t elements = c.elements;
    if (c.segments != NONEPT()) {
      std::vector<std::int32_t> firsts;
      for (const std::int32_t segment : array_entries(c.segments, c.elements_count))
        firsts.push_back(segment == NONEPT() ? NONEPT()
                                             : array_entry(read_concept(segment).elements, 1));
      status = make_array(firsts, elements);
      if (status != 0) return;
    }
    std::int32_t nodes = c.nodes;
    if (c.joints != NONEPT()) {
      std::vector<std::int32_t> firsts;
      for (const std::int32_t joint : array_entries(c.joints, c.nodes_count))
        firsts.push_back(joint == NONEPT() ? NONEPT() : array_entry(read_concept(joint).nodes, 1));
      status = make_array(firsts, nodes);
      if (status != 0) {
        if (elements != c.elements) DELVAR(kVirtualArrayType, elements);
        return;
      }
    }
    PDSCO6(p, elements, nodes);
    // The replaced lists belong to nobody any more.
    if (elements != c.elements) DELVAR(kVirtualArrayType, c.elements);
    if (nodes != c.nodes) DELVAR(kVirtualArrayType, c.nodes);
  }
}

}  // namespace blm
