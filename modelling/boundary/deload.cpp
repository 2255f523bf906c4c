// DELETE LOAD: loads of one load case chosen by load type, subtype, owner
// (a node or element selection) and load index.
//
// A load's place in its head is given by its load type code (key) and its
// position among the head's loads of that code, counted from 1 (the load
// index the user gives); its subtype is the second of its integers.
// Deleting a load moves the later loads of its code up one position, and
// the put/get layer drops a head, and then a load case, that becomes empty:
// walks therefore take the next head and load before deleting, and the load
// case is looked up by number again after every deletion.
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "modeldb/putget/putget.h"
#include "modelling/boundary/boundary.h"
#include "modelling/boundary/dialog.h"
#include "modelling/loads/load_support.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using bnd::kNone;

// First-head attributes of the load kinds in the load case (50 + kind).
constexpr std::int32_t kNodeHeads = 52;
constexpr std::int32_t kElementHeads = 54;
// Load-head attributes.
constexpr std::int32_t kNextHeadOfKind = 16;
constexpr std::int32_t kOwner = 20;

// Load type codes.
constexpr std::int32_t kPrescribedCode = 1;
constexpr std::int32_t kGravityCode = 1;
constexpr std::int32_t kRotationCode = 4;
constexpr std::int32_t kHighestCode = 5;

constexpr std::int32_t kAnySubtype = -1;
constexpr std::int32_t kAllIndices = 0;

// Which loads of a treated head go.
struct Match {
  bool all = false;             // every load, whatever its code
  std::int32_t code = 0;
  std::int32_t subtype = kAnySubtype;
  std::int32_t index = kAllIndices;  // position, or every position
};

// How the dialogue goes on after a load type.
enum class Next { LoadType, LoadCase, Stop };

std::int32_t load_case(std::int32_t number) {
  std::int32_t lc = kNone;
  GIPLCA(number, lc);
  return lc;
}

std::int32_t subtype_of(std::int32_t load) {
  std::array<std::int32_t, 7> ints{};
  std::array<float, 14> reals{};
  std::int32_t ni = 7, nr = 14;
  GLODAR(load, ni, ints.data(), nr, reals.data());
  return ni >= 2 ? ints[1] : 0;
}

bool matches(std::int32_t load, const Match& m) {
  if (m.all) return true;
  std::int32_t index[2] = {0, 0};
  GLODIX(load, 2, index);
  if (index[0] < 1 || index[0] > kHighestCode) MSGSYS("DELOAD");
  if (index[0] != m.code) return false;
  if (m.subtype != kAnySubtype && subtype_of(load) != m.subtype) return false;
  return m.index == kAllIndices || index[1] == m.index;
}

// Deletes the matching loads of the heads of the load case's kind (first
// head attribute HEADS) whose owner passes OWNED; their number.
template <class Owned>
std::int32_t delete_loads(std::int32_t lcnum, std::int32_t heads, const Match& m, Owned owned) {
  const std::int32_t lc = load_case(lcnum);
  if (lc == kNone) return 0;
  std::int32_t deleted = 0;
  std::int32_t head = kNone, next_head = kNone;
  GLCAIP(lc, heads, head);
  for (; head != kNone; head = next_head) {
    GLHDIP(head, kNextHeadOfKind, next_head);
    std::int32_t owner = kNone;
    GLHDIP(head, kOwner, owner);
    if (!owned(owner)) continue;
    std::int32_t load = kNone, next = kNone;
    for (GIPLDF(head, load); load != kNone; load = next) {
      GLODNX(load, next);
      if (!matches(load, m)) continue;
      DELLOD(load);
      ++deleted;
      // With one index given, one load per head.
      if (m.index != kAllIndices) break;
    }
  }
  return deleted;
}

void report_deleted(std::int32_t count) {
  if (count == 0) {
    bnd::report(-7015, 0);
  } else {
    bnd::report(-7014, count, 0);
  }
}

// "CONFIRM DELETION": false after an abort; YES sets CONFIRMED.
bool confirm(bool& confirmed) {
  const bnd::Alternatives list = bnd::alternatives(-2010);
  std::int32_t answer = 0;
  if (!bnd::choose(list, list.deflt, answer)) return false;
  confirmed = answer == 1;
  return true;
}

// What differs between node and element loads.
struct Owners {
  std::int32_t subtypes;  // list of subtypes
  std::int32_t heads;     // first-head attribute
  std::int32_t none;      // message when the model has none
  std::int32_t (*count)();
  bool (*select)(std::int32_t& count, std::int32_t& status);  // the user's
  bool (*marked)(std::int32_t owner);
  // Load type code and subtype of subtype alternative 2, 3, 4.
  std::array<std::int32_t, 3> codes;
  std::array<std::int32_t, 3> subtypes_of;
};

std::int32_t node_count() {
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  return nodes;
}

std::int32_t element_count() {
  std::int32_t n = 0;
  NUMEL(n);
  return n;
}

bool element_marked(std::int32_t element) {
  std::int32_t digit = 0;
  GELTG(element, 1, digit);
  return digit == 1;
}

const Owners kNodeOwners{-2008, kNodeHeads, -206, node_count, bnd::select_nodes, bnd::selected,
                         {3, kPrescribedCode, kPrescribedCode}, {kAnySubtype, 1, 3}};
const Owners kElementOwners{-2009, kElementHeads, -302, element_count, bnd::select_elements,
                            element_marked, {4, 4, 5}, {2, 1, 1}};

// NODE and ELEMENT: subtype, owners and index, item after item.
Next owner_loads(std::int32_t lcnum, const Owners& o) {
  if (o.count() == 0) {
    bnd::report(o.none, -1);
    NEWTRY(1);
    return Next::LoadType;
  }
  const bnd::Alternatives subtypes = bnd::alternatives(o.subtypes);
  const bnd::Alternatives indices = bnd::alternatives(-2011);
  for (;;) {
    DEFOFF();
    std::int32_t choice = 0;
    if (!bnd::choose(subtypes, 0, choice)) return Next::Stop;
    if (choice == subtypes.count) return Next::LoadType;
    Match m;
    bool go = true;
    if (choice == 1) {
      if (!confirm(go)) return Next::Stop;
      m.all = true;
    } else {
      const std::size_t k = static_cast<std::size_t>(choice - 2);
      m.code = o.codes[k];
      m.subtype = o.subtypes_of[k];
    }
    std::int32_t count = 0, status = 0;
    if (go) {
      o.select(count, status);
      if (status != 1 || TRMNAT() != 0) return Next::Stop;
    }
    if (go && count > 0 && !m.all) {
      ALTINT();
      DEFOFF();
      std::int32_t answer = 0;
      if (!bnd::choose(indices, 0, answer)) return Next::Stop;
      if (answer == 0) {
        m.index = GETINT();
      } else if (!confirm(go)) {
        return Next::Stop;
      }
    }
    if (go) {
      const std::int32_t deleted =
          count > 0 ? delete_loads(lcnum, o.heads, m, o.marked) : 0;
      report_deleted(deleted);
    }
    CMDEND();
  }
}

bool anyone(std::int32_t) { return true; }

Next gravity(std::int32_t lcnum) {
  const std::int32_t load = loads::structure_load(lcnum, kGravityCode);
  if (load == kNone) {
    bnd::report(-7017, -1);
    NEWTRY(1);
    return Next::LoadType;
  }
  DELLOD(load);
  report_deleted(1);
  CMDEND();
  return Next::LoadType;
}

Next rotation(std::int32_t lcnum) {
  std::int32_t deleted = 0;
  const std::int32_t load = loads::structure_load(lcnum, kRotationCode);
  if (load != kNone) {
    DELLOD(load);
    deleted = 1;
    report_deleted(deleted);
  }
  // The rotation also gave every node a load of its own.
  Match m;
  m.code = kRotationCode;
  const std::int32_t node_loads = delete_loads(lcnum, kNodeHeads, m, anyone);
  if (node_loads != 0) report_deleted(node_loads);
  // Nothing to delete is a refused answer, as for GRAVITY.
  if (deleted == 0 && node_loads == 0) {
    bnd::report(-7030, -1);
    NEWTRY(1);
    return Next::LoadType;
  }
  CMDEND();
  return Next::LoadType;
}

}  // namespace

void DELOAD() {
  const bnd::Alternatives cases = bnd::alternatives(-2001);
  const bnd::Alternatives types = bnd::alternatives(-2002);
  for (;;) {
    ALTINT();
    std::int32_t answer = 0;
    if (!bnd::choose(cases, cases.deflt, answer) || answer != 0) return;
    const std::int32_t lcnum = GETINT();
    if (load_case(lcnum) == kNone) {
      bnd::report(-7001, lcnum, -1);
      NEWTRY(1);
      continue;
    }
    for (;;) {
      DEFOFF();
      std::int32_t type = 0;
      if (!bnd::choose(types, 0, type)) return;
      Next next = Next::LoadCase;
      switch (type) {
        case 1: next = owner_loads(lcnum, kNodeOwners); break;
        case 2: next = owner_loads(lcnum, kElementOwners); break;
        case 3: next = gravity(lcnum); break;
        case 4: next = rotation(lcnum); break;
        default: break;
      }
      if (next == Next::Stop) return;
      if (next == Next::LoadCase || load_case(lcnum) == kNone) break;
    }
  }
}

}  // namespace blm
