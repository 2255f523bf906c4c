// DELETE PILE, the removal of the soil-profile display model, and DELETE
// SOIL.
//
// A pile (concept kind 6) or soil-profile member (kind 7) is removed with
// its elements and nodes: element by element along the member, its segment
// first (so that the concept removal inside the element deletion finds
// nothing to remove), then the element, then its first node; the second
// node of the last element goes last. After every removal the walk that
// found it starts again, since elements and concepts have gone.
#include <array>
#include <cstdint>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "jacket/concepts/concepts.h"
#include "jacket/piles/pile_work.h"
#include "jacket/piles/piles.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/delete.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using piles::aborted;

constexpr std::int32_t kConceptType = 700;
constexpr std::int32_t kPile = 6;
constexpr std::int32_t kSoilMember = 7;
constexpr std::int32_t kAllPiles = 0;  // pile choice that takes every sub-kind

// One DPILE call: what it removes and what it has removed.
struct Removal {
  std::int32_t kind = kPile;
  std::int32_t subkind = kAllPiles;
  std::int32_t removed = 0;
};

bool wanted(const Removal& r, std::int32_t concept_record) {
  std::int32_t kind = 0, role = 0;
  GSCOTR(concept_record, kind, role);
  return kind == r.kind && (r.subkind == kAllPiles || role == r.subkind);
}

// The number of members, piles and soil-profile members of the model.
std::int32_t concept_count() {
  std::int32_t found = NONEPT(), related = NONEPT(), status = 0;
  std::array<std::int32_t, 3> counts{};
  CONELM(NONEPT(), 0, found, related, counts, status);
  return counts[2];
}

// Removes concept C with its segments, elements and nodes (and, for a
// soil-profile member, its joints). False when a list could not be opened
// or released; STATUS then holds that status. The deletions of elements and
// nodes leave their status in STATUS without stopping the removal.
bool remove(Removal& r, std::int32_t c, std::int32_t& status) {
  std::int32_t object = 0, name = NONEPT(), description = NONEPT(), kind = 0, role = 0;
  std::int32_t parent = NONEPT(), segments = NONEPT(), joints = NONEPT(), nel = 0, nnod = 0;
  std::int32_t attributes = NONEPT(), nattr = 0, elements = NONEPT(), nodes = NONEPT();
  GETSCO(c, object, name, description, kind, role, parent, segments, joints, nel, nnod, attributes,
         nattr, elements, nodes);
  std::int32_t segment_slot = 0, element_slot = 0, st = 0;
  FIXARR(kVirtualArrayType, segments, segment_slot, st);
  if (st != 0) {
    status = st;
    return false;
  }
  FIXARR(kVirtualArrayType, elements, element_slot, st);
  if (st != 0) {
    RELARR(segments, segment_slot, st);
    status = st;
    return false;
  }
  std::int32_t last_node = NONEPT();
  for (std::int32_t i = 1; i <= nel; ++i) {
    std::int32_t element = NONEPT(), segment = NONEPT();
    GEPARR(element_slot, i, element);
    GEPARR(segment_slot, i, segment);
    if (element == NONEPT()) continue;
    if (nel > 1) CLRALI(element);
    DELSCO(segment);
    std::array<std::int32_t, 20> ends{};
    std::int32_t count = 0;
    GELBIP(element, 20, ends.data(), count);
    DELELM(element, status);
    if (count >= 1) DNODE(ends[0], status);
    last_node = count >= 2 ? ends[1] : NONEPT();
  }
  std::int32_t st1 = 0, st2 = 0;
  RELARR(segments, segment_slot, st1);
  RELARR(elements, element_slot, st2);
  if (st1 != 0 || st2 != 0) {
    status = st1 != 0 ? st1 : st2;
    return false;
  }
  if (last_node != NONEPT()) DNODE(last_node, status);
  if (r.kind == kSoilMember) {
    // The joint clean-up of the concept query does not cover the joints of
    // a soil-profile member.
    std::int32_t slot = 0;
    FIXARR(kVirtualArrayType, joints, slot, st);
    if (st != 0) {
      status = st;
      return false;
    }
    for (std::int32_t j = 1; j <= nnod; ++j) {
      std::int32_t joint = NONEPT();
      GEPARR(slot, j, joint);
      DELSCO(joint);
    }
    RELARR(joints, slot, st);
    if (st != 0) {
      status = st;
      return false;
    }
  }
  DELSCO(c);
  ++r.removed;
  return true;
}

// ALL, and the soil-profile display: the first wanted concept in storage
// order is removed and the walk starts again, until a walk meets none.
bool remove_all(Removal& r, std::int32_t& status) {
  if (concept_count() < 1) return true;
  for (;;) {
    std::int32_t c = GPTNXT(kConceptType, 1);
    while (c != NONEPT() && !wanted(r, c)) c = GPTNXT(kConceptType, c);
    if (c == NONEPT()) return true;
    if (!remove(r, c, status)) return false;
  }
}

// BY-ELEMENT: every wanted pile holding a selected element.
bool remove_by_element(Removal& r, std::int32_t& status) {
  std::int32_t selected = 0, mode = 0, st = 0;
  std::array<std::int32_t, 3> nodes = {NONEPT(), NONEPT(), NONEPT()};
  SELELM(1, selected, mode, nodes, st);
  if (aborted() || st != 1 || selected < 1) {
    status = -2;
    return false;
  }
  std::int32_t element = NONEPT();
  GELFST(element);
  while (element != NONEPT()) {
    std::int32_t mark = 0;
    GELTG(element, 1, mark);
    if (mark == 1) {
      std::int32_t segment = NONEPT(), owner = NONEPT();
      std::array<std::int32_t, 3> counts{};
      CONELM(element, 2, segment, owner, counts, st);
      if (owner != NONEPT() && wanted(r, owner)) {
        if (!remove(r, owner, status)) return false;
        GELFST(element);
        continue;
      }
    }
    GELNXT(element, element);
  }
  return true;
}

enum class ByName { Done, Reselect, Stop };

// BY-NAME: piles named one after the other until NO or an empty name. A
// name that is no concept name sends the user back to the select option.
ByName remove_by_name(Removal& r, std::int32_t& status) {
  std::int32_t list = -309;
  for (;;) {
    std::string name(8, ' ');
    std::int32_t length = 0, flag = 0;
    INPCNM(list, 1, name, length, flag);
    if (aborted()) {
      status = -2;
      return ByName::Stop;
    }
    if (length <= 0) return ByName::Done;
    const std::string shown = name.substr(0, name.find_last_not_of(' ') + 1);
    if (length > 8) {
      piles::say("Name limited to 8 characters", 1);
      NEWTRY(1);
      continue;
    }
    std::int32_t pointer = NONEPT(), k = 0;
    GPENAM(name, length, pointer, k);
    if (pointer == NONEPT()) {
      piles::say_name("The name $$$$$$$$ is undefined. Please give a new name", shown, 1);
      NEWTRY(1);
      continue;
    }
    std::int32_t c = NONEPT();
    FNDSCN(pointer, c);
    if (c == NONEPT()) {
      piles::say_name("The name $$$$$$$$ is not a concept name", shown, 1);
      // The select option is asked again: the first name goes back with
      // it; after piles removed by name the name stays in the log.
      if (list == -309) NEWTRY(2);
      return ByName::Reselect;
    }
    if (wanted(r, c) && !remove(r, c, status)) return ByName::Stop;
    list = -308;
  }
}

// DELETE PILE: the pile type, then the piles by name, by element or all.
void delete_piles(Removal& r, std::int32_t& status) {
  static constexpr std::int32_t kSubkinds[4] = {kAllPiles, 7, 9, 10};
  const piles::Choice types = piles::choice(-205);
  const std::int32_t type = piles::ask(types, types.deflt);
  if (aborted()) return;
  if (type < 1 || type > 4) {
    status = -1;
    return;
  }
  r.subkind = kSubkinds[type - 1];
  const piles::Choice options = piles::choice(-172);
  bool done = false;
  while (!done) {
    const std::int32_t option = piles::ask(options, options.deflt);
    if (aborted()) return;
    switch (option) {
      case 1: {
        const ByName result = remove_by_name(r, status);
        if (result == ByName::Stop) return;
        done = result == ByName::Done;
        break;
      }
      case 2:
        if (!remove_by_element(r, status)) return;
        done = true;
        break;
      case 3:
        if (!remove_all(r, status)) return;
        done = true;
        break;
      default:
        status = -1;
        return;
    }
  }
  if (r.removed > 0 && status >= 0) {
    piles::say("$$$$$$$$ concepts deleted", r.removed, 0);
    std::int32_t found = NONEPT(), related = NONEPT(), st = 0;
    std::array<std::int32_t, 3> counts{};
    CONELM(NONEPT(), 4, found, related, counts, st);
    piles::redisplay();
  }
}

}  // namespace

void DPILE(std::int32_t mode, std::int32_t& status) {
  status = 0;
  Removal r;
  if (mode != 1) {
    delete_piles(r, status);
    return;
  }
  r.kind = kSoilMember;
  if (!remove_all(r, status)) return;
  if (r.removed > 0 && status >= 0) {
    piles::say("Soil profile (nodes+elements) deleted", 0);
    piles::redisplay();
  }
}

void DSOIL(std::int32_t& status) {
  const piles::Choice options = piles::choice(-214);
  for (;;) {
    const std::int32_t option = piles::ask(options, options.deflt);
    if (aborted()) return;
    switch (option) {
      case 1:
        DPILE(1, status);
        break;
      case 2:
        SOIDAT(0, 1, status);
        break;
      case 3:
        SOIPRP(1, 0, status);
        break;
      default:
        return;
    }
    if (aborted() || status != 0) return;
  }
}

}  // namespace blm
