// DELETE MEMBER-CONCEPT and the removal of the concept that holds an
// element (DMEMCO).
//
// A removed concept takes its segments and its name with it; its elements
// and nodes stay with their properties, loads and set memberships. The
// elements of a concept of more than one element lose their alignment
// links. Joints nobody lists any more go in the joint clean-up at the end.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/sets/sets.h"

namespace blm {

namespace {

using namespace concepts;

// Removes concept C with its segments; the status of a failed list access.
std::int32_t remove_concept(std::int32_t c) {
  const Concept concept_record = read_concept(c);
  const std::int32_t n = concept_record.elements_count;
  {
    const Array segments(concept_record.segments);
    const Array elements(concept_record.elements);
    if (segments.status() != 0) return segments.status();
    if (elements.status() != 0) return elements.status();
    for (std::int32_t i = 1; i <= n; ++i) {
      if (n > 1) CLRALI(elements.get(i));
      const std::int32_t segment = segments.get(i);
      if (segment != NONEPT()) DELSCO(segment);
    }
  }
  DELSCO(c);
  return 0;
}

void clean_up_joints() {
  std::array<std::int32_t, 3> counts{};
  std::int32_t found = NONEPT(), related = NONEPT(), status = 0;
  CONELM(NONEPT(), 4, found, related, counts, status);
}

std::int32_t kind_of(std::int32_t c) {
  std::int32_t kind = 0, role = 0;
  GSCOTR(c, kind, role);
  return kind;
}

// BY-NAME: members named one after another until NO. Returns false when
// the select option is to be asked again.
bool by_name(std::int32_t& removed, std::int32_t& status) {
  for (bool first = true;; first = false) {
    std::int32_t c = NONEPT();
    switch (ask_concept_name(first, c)) {
      case Named::Abort:
        status = -2;
        return true;
      case Named::Done:
        return true;
      case Named::NotConcept:
        // The select option is asked again: the first name goes back with
        // it; after members removed by name the name stays in the log.
        if (first) NEWTRY(2);
        return false;
      case Named::Concept:
        break;
    }
    if (kind_of(c) != kMember) continue;
    status = remove_concept(c);
    if (status != 0) return true;
    ++removed;
  }
}

void by_element(std::int32_t& removed, std::int32_t& status) {
  std::vector<std::int32_t> selected;
  if (!selected_elements(selected)) {
    status = -2;
    return;
  }
  for (const std::int32_t element : selected) {
    const std::int32_t owner = holder_of(element).owner;
    if (owner == NONEPT() || kind_of(owner) != kMember) continue;
    status = remove_concept(owner);
    if (status != 0) return;
    ++removed;
  }
}

void all_members(std::int32_t& removed, std::int32_t& status) {
  std::array<std::int32_t, 3> counts{};
  std::int32_t found = NONEPT(), related = NONEPT();
  CONELM(NONEPT(), 0, found, related, counts, status);
  if (counts[2] < 1) return;
  for (bool again = true; again;) {
    again = false;
    for (std::int32_t p = next_concept(1); p != NONEPT(); p = next_concept(p)) {
      if (kind_of(p) != kMember) continue;
      status = remove_concept(p);
      if (status != 0) return;
      ++removed;
      again = true;
      break;
    }
  }
}

void delete_command(std::int32_t& status) {
  const AltList options = fetch_list(-172);
  std::int32_t removed = 0;
  for (;;) {
    const std::int32_t choice = ask_list(options);
    if (aborted()) return;
    if (choice == 1) {
      if (!by_name(removed, status)) continue;
    } else if (choice == 2) {
      by_element(removed, status);
    } else if (choice == 3) {
      all_members(removed, status);
    } else {
      status = -1;
      return;
    }
    break;
  }
  if (removed > 0 && status >= 0) {
    say_number("$$$$$$$$ concepts deleted", removed, 0);
    say("Assigned conceptual attributes will be lost", 1);
    clean_up_joints();
  }
}

}  // namespace

void DMEMCO(std::int32_t item, std::int32_t& status) {
  status = 0;
  if (item == NONEPT()) {
    delete_command(status);
    return;
  }
  const std::int32_t owner = holder_of(item).owner;
  if (owner != NONEPT()) {
    const std::string name = concept_name(owner);
    status = remove_concept(owner);
    if (status == 0) say_text("The concept $$$$$$$$ has now been deleted", name, 1);
  }
  clean_up_joints();
}

}  // namespace blm
