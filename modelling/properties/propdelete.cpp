// DELETE TRANSFORMATION, SECTION, MATERIAL, HINGE and ECCENTRICITY.
//
// Invariant kept: no record is deleted while anything still points at it.
// Transformations, sections and materials are refused while an element or
// node uses them (and the default section or material is cleared with its
// record). Hinge and eccentricity records may be shared by several element
// ends, so an end is unlinked first and its record deleted only when no
// other end refers to it.
#include "modelling/properties/propdelete.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kTransformationCode = 3;
constexpr std::int32_t kMaterialCode = 7;
constexpr std::int32_t kSectionCode = 8;
constexpr std::int32_t kEccentricityCode = 9;
constexpr std::int32_t kHingeCode = 10;
constexpr std::int32_t kNamed = 5;  // refused elements named one by one

bool aborted() { return TRMNAT() == 1; }

std::int32_t element_number(std::int32_t element) {
  std::int32_t n = 0;
  GELIDT(element, 206, n);
  return n;
}

std::int32_t node_count(std::int32_t element) {
  std::int32_t n = 0;
  GELIDT(element, 209, n);
  return n;
}

std::int32_t node_number(std::int32_t node) {
  std::array<std::int32_t, 3> key{};
  GNODKY(node, key);
  return key[2];
}

// Issues message CODE with the integers filled in, as a refusal.
void report(std::int32_t code, std::initializer_list<std::int32_t> values) {
  BLMMSG(code);
  for (std::int32_t v : values) MSGINT(v);
  MSGUSE(-1);
}

// Calls F(element) for every element in element order.
template <class F>
void each_element(F f) {
  std::int32_t element = NONEPT();
  GELFST(element);
  while (element != NONEPT()) {
    f(element);
    GELNXT(element, element);
  }
}

// The first element (in element order) for which USES(element) holds, or
// the null pointer.
template <class Uses>
std::int32_t first_element(Uses uses) {
  std::int32_t element = NONEPT();
  GELFST(element);
  while (element != NONEPT() && !uses(element)) GELNXT(element, element);
  return element;
}

// True when some end of ELEMENT holds POINTER in attribute CODE.
bool end_refers(std::int32_t element, std::int32_t code, std::int32_t pointer) {
  const std::int32_t n = node_count(element);
  for (std::int32_t k = 1; k <= n; ++k) {
    std::int32_t p = NONEPT();
    GELIP(element, k, code, p);
    if (p == pointer) return true;
  }
  return false;
}

// --- DELETE TRANSFORMATION, SECTION and MATERIAL -------------------------------------

// What differs between the three deletions by number.
struct ByNumber {
  std::int32_t prompt;
  std::int32_t undefined_message;
  void (*find)(std::int32_t number, std::int32_t& pointer);
  // Reports the first user of POINTER (number N) and returns true, or
  // returns false when nothing uses it.
  bool (*in_use)(std::int32_t pointer, std::int32_t n);
  void (*remove)(std::int32_t pointer);
};

// A transformation is used by the elements' coordinate systems, by the
// eccentricity and hinge records of their ends given in it, by the nodes'
// boundary transformations and by an orthotropic solid's axes: deleted
// under any of them, it would leave a link to nothing.
bool transformation_in_use(std::int32_t trn, std::int32_t n) {
  const std::int32_t element = first_element([&](std::int32_t e) {
    std::int32_t p = NONEPT();
    GELIP(e, 0, kTransformationCode, p);
    if (p == trn) return true;
    const std::int32_t nodes = node_count(e);
    for (std::int32_t k = 1; k <= nodes; ++k) {
      std::int32_t ecc = NONEPT();
      GELIP(e, k, kEccentricityCode, ecc);
      if (ecc != NONEPT()) {
        std::int32_t number = 0, kind = 0, link1 = NONEPT(), link2 = NONEPT();
        std::array<float, 6> v{};
        GECCP(ecc, number, kind, link1, link2, v);
        if (kind == 3 && link2 == trn) return true;
      }
      std::int32_t hng = NONEPT();
      GELIP(e, k, kHingeCode, hng);
      if (hng != NONEPT()) {
        std::int32_t number = 0, option = 0, kind = 0, link = NONEPT();
        std::array<float, 6> v{};
        GHNGP(hng, number, option, kind, link, v);
        if (kind == 3 && link == trn) return true;
      }
    }
    return false;
  });
  if (element != NONEPT()) {
    report(-736, {n, element_number(element)});
    return true;
  }
  std::int32_t node = NONEPT();
  GNDFST(node);
  while (node != NONEPT()) {
    std::int32_t p = NONEPT();
    GNODIP(node, 0, kTransformationCode, p);
    if (p == trn) {
      report(-735, {n, node_number(node)});
      return true;
    }
    GNDNXT(node, node);
  }
  std::int32_t materials = 0;
  NUMMAT(materials);
  std::int32_t mat = NONEPT();
  if (materials > 0) GSQMAT(1, mat);
  for (; mat != NONEPT(); GNXMAT(mat, mat)) {
    std::int32_t link = NONEPT();
    GMATIP(mat, kTransformationCode, link);
    if (link != trn) continue;
    std::int32_t number = 0, kind = 0, values = 0;
    GMATP(mat, number, kind, nullptr, values);
    MSGPUT("TRANSFORMATION $$$$$$ USED BY MATERIAL $$$$$$");
    MSGINT(n);
    MSGINT(number);
    MSGUSE(-1);
    return true;
  }
  return false;
}

// A section is used at any end of an element (not only its first node:
// a tapered member holds different sections at its ends).
bool section_in_use(std::int32_t sct, std::int32_t n) {
  const std::int32_t element =
      first_element([&](std::int32_t e) { return end_refers(e, kSectionCode, sct); });
  if (element == NONEPT()) return false;
  report(-733, {n, element_number(element)});
  return true;
}

bool material_in_use(std::int32_t mat, std::int32_t n) {
  const std::int32_t element = first_element([&](std::int32_t e) {
    std::int32_t p = NONEPT();
    GELIP(e, 0, kMaterialCode, p);
    return p == mat;
  });
  if (element == NONEPT()) return false;
  report(-734, {n, element_number(element)});
  return true;
}

// The default section (material) given to new elements must not outlive
// its record.
void forget_default(std::int32_t item, std::int32_t pointer) {
  std::int32_t deflt = NONEPT();
  GETI(item, deflt);
  if (deflt == pointer) PUTI(item, NONEPT());
}

void remove_section(std::int32_t sct) {
  forget_default(ctl::kDefaultSection, sct);
  DELSCT(sct);
}

void remove_material(std::int32_t mat) {
  forget_default(ctl::kDefaultMaterial, mat);
  DELMAT(mat);
}

// Asks the number until an object that nothing uses is named (and deleted)
// or the command is aborted.
void delete_by_number(const ByNumber& what) {
  std::string prompt(40, ' ');
  BLMNXT(what.prompt, prompt);
  for (;;) {
    DEFOFF();
    std::int32_t n = 0;
    NXTINT(n, 0, prompt);
    if (aborted()) return;
    std::int32_t pointer = NONEPT();
    what.find(n, pointer);
    if (pointer == NONEPT()) {
      report(what.undefined_message, {n});
    } else if (!what.in_use(pointer, n)) {
      what.remove(pointer);
      return;
    }
    NEWTRY(1);
  }
}

// --- DELETE HINGE and ECCENTRICITY ----------------------------------------------------

// The hinge or eccentricity records (attribute CODE) of element ends, with
// the number of ends that refer to each, so that a record shared by several
// ends goes only with the last of them.
class EndRecords {
 public:
  EndRecords(std::int32_t code, void (*remove)(std::int32_t)) : code_(code), remove_(remove) {
    each_element([&](std::int32_t e) {
      const std::int32_t n = node_count(e);
      for (std::int32_t k = 1; k <= n; ++k) {
        std::int32_t p = NONEPT();
        GELIP(e, k, code_, p);
        if (p != NONEPT()) ++refs_[p];
      }
    });
  }

  // Unlinks the record of end K of ELEMENT; true when the end had one.
  bool unlink(std::int32_t element, std::int32_t k) {
    std::int32_t p = NONEPT();
    GELIP(element, k, code_, p);
    if (p == NONEPT()) return false;
    PELIP(element, k, code_, NONEPT());
    if (--refs_[p] == 0) remove_(p);
    return true;
  }

  // Unlinks ends FIRST..LAST (those the element has); true when any had one.
  bool unlink_ends(std::int32_t element, std::int32_t first, std::int32_t last) {
    const std::int32_t n = std::min(last, node_count(element));
    bool any = false;
    for (std::int32_t k = first; k <= n; ++k) any = unlink(element, k) || any;
    return any;
  }

 private:
  std::int32_t code_;
  void (*remove_)(std::int32_t);
  std::unordered_map<std::int32_t, std::int32_t> refs_;
};

// The element selection of the command handlers (tag digit 1); false when
// nothing is to be done.
bool select_elements() {
  std::array<std::int32_t, 3> nodes{NONEPT(), NONEPT(), NONEPT()};
  std::int32_t count = 0, mode = 0, status = 0;
  SELELM(1, count, mode, nodes, status);
  return !aborted() && status == 1 && count > 0;
}

bool selected(std::int32_t element) {
  std::int32_t mark = 0;
  GELTG(element, 1, mark);
  return mark == 1;
}

// Counts an element refused for want of a record; the first few by name.
class Refusals {
 public:
  Refusals(std::int32_t one, std::int32_t many) : one_(one), many_(many) {}
  void add(std::int32_t element) {
    if (++count_ <= kNamed) report(one_, {element_number(element)});
  }
  void close() const {
    if (count_ > kNamed) report(many_, {count_});
  }

 private:
  std::int32_t one_, many_, count_ = 0;
};

// The aligned neighbour of ELEMENT that is not PREVIOUS, or the null pointer.
std::int32_t next_in_chain(std::int32_t element, std::int32_t previous) {
  for (std::int32_t end = 1; end <= 2; ++end) {
    std::int32_t partner = NONEPT(), kind = 0, line = 0;
    GELXTR(element, end, partner, kind, line);
    // Partner 0 is written while a re-alignment runs: no partner either.
    if (partner != NONEPT() && partner != 0 && partner != previous) return partner;
  }
  return NONEPT();
}

void update_z_vector(std::int32_t element) {
  std::int32_t cursor = element, status = 0;
  ZVECUP(cursor, status);
}

void remove_hinge(std::int32_t p) { DELHNG(p); }
void remove_eccentricity(std::int32_t p) { DELECC(p); }

}  // namespace

void DTRANS() {
  delete_by_number({-7023, -7018, GIPTRN, transformation_in_use, DELTRN});
}

void DSECT() { delete_by_number({-6733, -708, GIPSCT, section_in_use, remove_section}); }

void DMATER() { delete_by_number({-6802, -706, GIPMAT, material_in_use, remove_material}); }

void DHINGE() {
  if (!select_elements()) return;
  EndRecords hinges(kHingeCode, remove_hinge);
  Refusals undefined(-219, -221);
  each_element([&](std::int32_t e) {
    if (selected(e) && !hinges.unlink_ends(e, 1, node_count(e))) undefined.add(e);
  });
  undefined.close();
}

void DECC() {
  if (!select_elements()) return;
  EndRecords eccentricities(kEccentricityCode, remove_eccentricity);
  Refusals undefined(-406, -408);
  std::int32_t elements = 0;
  NUMEL(elements);
  each_element([&](std::int32_t e) {
    if (!selected(e)) return;
    std::int32_t end_element = NONEPT(), end_node = NONEPT(), flag = 0;
    ALIEND(e, end_element, end_node, flag);
    if (flag == -1) return;  // inside a chain: its ends go with the chain's ends
    const bool had = eccentricities.unlink_ends(e, 1, node_count(e));
    if (had) {
      update_z_vector(e);
    } else {
      undefined.add(e);
    }
    if (flag != 0) return;
    // The element ends a chain: the whole chain to its other end. A chain
    // visits each element once; the step count guards against links that
    // loop.
    std::int32_t previous = NONEPT(), current = e;
    for (std::int32_t steps = 0; current != end_element && steps < elements; ++steps) {
      const std::int32_t next = next_in_chain(current, previous);
      if (next == NONEPT()) break;
      previous = current;
      current = next;
      // Any element whose flexible part changed needs its z-vector squared
      // again, whether or not the first one had an eccentricity.
      if (eccentricities.unlink_ends(current, 1, 2) || had) update_z_vector(current);
    }
  });
  undefined.close();
}

}  // namespace blm
