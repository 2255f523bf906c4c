// Loads of the current super element: load cases (110), load heads (111),
// the load index (AVL nodes of type 112) and loads (113).
//
// Every creation, link and unlink rule here keeps the four types
// consistent (see loads.h). NEWLOD appends a load at the end of its entry's
// chain; the chain has no end pointer in the file, so the last load of each
// entry is remembered in the library's state (load_tail), kept by NEWLOD and
// DELLOD and checked against the load's own fields before it is used. A
// chain end that is not known (a reopened file) is found once by walking.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/loads.h"
#include "modeldb/putget/modelfile.h"
#include "modeldb/putget/nodes.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using pg::kNone;
using pg::Rec;

constexpr std::int32_t kCase = kTypeLoadCase;
constexpr std::int32_t kHead = kTypeLoadHead;
constexpr std::int32_t kIdx = kTypeLoadIndex;
constexpr std::int32_t kLoad = kTypeLoad;

const LoadLayout& L() { return putget_state().load; }
std::int32_t P() { return putget_state().p; }

// --- kinds, codes and owners ---------------------------------------------------

// The load-case field and owner attribute code of a load kind; -1 for a
// kind outside the table.
std::int32_t code_of(std::int32_t kind) {
  if ((kind >= 1 && kind <= 18) || (kind >= 20 && kind <= 24)) return 50 + kind;
  if (kind == 30) return 75;
  if (kind == 31) return 76;
  return -1;
}

// Field of load-case pointer CODE, -1 when none.
std::int32_t case_field(std::int32_t code) {
  std::int32_t slot = -1;
  if (code >= 51 && code <= 68) slot = code - 51;
  if (code >= 70 && code <= 76) slot = code - 52;
  if (code == 14) slot = 25;
  return slot < 0 ? -1 : L().case_heads + slot * P();
}

enum class Owner { None, Node, Element, Point, Line, Surface, Body, Tube, Patch, BsplineOwner, Aux, Illegal };

Owner owner_of(std::int32_t kind) {
  switch (kind) {
    case 2: case 3: case 5: case 6: return Owner::Node;
    case 4: case 7: case 8: case 9: case 31: return Owner::Element;
    case 10: case 11: return Owner::Point;
    case 12: return Owner::Line;
    case 13: return Owner::Surface;
    case 14: return Owner::Body;
    case 15: return Owner::Tube;
    case 16: return Owner::Patch;
    case 17: return Owner::BsplineOwner;
    case 18: return Owner::Aux;
    default: return kind >= 19 && kind <= 29 ? Owner::Illegal : Owner::None;
  }
}

std::int32_t owner_count(Owner o) {
  std::int32_t n = 0, m = 0;
  switch (o) {
    case Owner::Node: NUMNOD(n, m); break;
    case Owner::Element: NUMEL(n); break;
    case Owner::Point: CNTPNT(n); break;
    case Owner::Line: CNTLIN(n); break;
    case Owner::Surface: CNTSUR(n); break;
    case Owner::Body: CNTBOD(n); break;
    case Owner::Tube: NUMTUB(n); break;
    case Owner::Patch: NUMPCH(n); break;
    case Owner::BsplineOwner: NUMPBS(n); break;
    case Owner::Aux: NUMAUX(n); break;
    default: break;
  }
  return n;
}

std::int32_t owner_head(Owner o, std::int32_t owner, std::int32_t code) {
  std::int32_t head = kNone;
  switch (o) {
    case Owner::Node: GNODIP(owner, 0, code, head); break;
    case Owner::Element: GELIP(owner, 0, code, head); break;
    case Owner::Point: GPNTIP(owner, code, head); break;
    case Owner::Line: GLINIP(owner, code, head); break;
    case Owner::Surface: GSURIP(owner, code, head); break;
    case Owner::Body: GBODIP(owner, code, head); break;
    case Owner::Tube: GTUBIP(owner, code, head); break;
    case Owner::Patch: GPCHIP(owner, code, head); break;
    case Owner::BsplineOwner: GPBSIP(owner, code, head); break;
    case Owner::Aux: GAUXLH(owner, code, head); break;
    default: break;
  }
  return head;
}

void set_owner_head(Owner o, std::int32_t owner, std::int32_t code, std::int32_t head) {
  switch (o) {
    case Owner::Node: SNODIP(owner, 0, code, head); break;
    case Owner::Element: SELIP(owner, 0, code, head); break;
    case Owner::Point: SPNTIP(owner, code, head); break;
    case Owner::Line: SLINIP(owner, code, head); break;
    case Owner::Surface: SSURIP(owner, code, head); break;
    case Owner::Body: SBODIP(owner, code, head); break;
    case Owner::Tube: STUBIP(owner, code, head); break;
    case Owner::Patch: SPCHIP(owner, code, head); break;
    case Owner::BsplineOwner: SPBSIP(owner, code, head); break;
    case Owner::Aux: PAUXLH(owner, code, head); break;
    default: break;
  }
}

bool has_owner(Owner o) { return o != Owner::None && o != Owner::Illegal; }

// --- index entries ----------------------------------------------------------------

std::int32_t node_data(std::int32_t node) { return pg::avl_data(kIdx, node, 0); }

void set_node_data(std::int32_t node, std::int32_t value) {
  pg::set_avl_data(kIdx, node, 0, value);
}

// The first load of an entry: the head's field (NIDX 1) or the node's data.
std::int32_t entry_first(std::int32_t head, std::int32_t node) {
  return node == kNone ? pg::get_i(kHead, head, L().head_first) : node_data(node);
}

void set_entry_first(std::int32_t head, std::int32_t node, std::int32_t load) {
  if (node == kNone)
    pg::put_i(kHead, head, L().head_first, load);
  else
    set_node_data(node, load);
}

std::uint64_t tail_key(std::int32_t head, std::int32_t node) {
  const auto dir = static_cast<std::uint64_t>(static_cast<std::uint32_t>(putget_state().current_dir));
  const std::uint64_t entry = node == kNone ? static_cast<std::uint32_t>(head)
                                            : (std::uint64_t{1} << 31) | static_cast<std::uint32_t>(node);
  return (dir << 32) | entry;
}

// The last load of an entry whose first load is FIRST.
std::int32_t entry_last(std::int32_t head, std::int32_t node, std::int32_t first) {
  const LoadLayout& l = L();
  auto& tails = putget_state().load_tail;
  const auto it = tails.find(tail_key(head, node));
  if (it != tails.end()) {
    const Rec r(kLoad, it->second);
    if (r.i(l.load_head) == head && r.i(l.load_node) == node && r.i(l.load_next) == kNone)
      return it->second;
  }
  std::int32_t last = first;
  pg::StepLimit limit(kLoad);
  for (std::int32_t x = first; x != kNone; x = pg::get_i(kLoad, x, l.load_next)) {
    if (!limit.step()) pg::damaged_value("IPNXT", x, "NEWLOD");
    last = x;
  }
  return last;
}

// --- heads ---------------------------------------------------------------------------

// Takes a head out of its load case's list and its owner's list and deletes
// it; a load case left without any head goes too.
void remove_head(std::int32_t head, std::string_view routine) {
  const LoadLayout& l = L();
  std::int32_t kind = 0, lc = kNone, next_kind = kNone, prev_kind = kNone, next_owner = kNone,
               prev_owner = kNone, owner = kNone;
  {
    const Rec h(kHead, head);
    kind = h.i(l.head_kind);
    lc = h.i(l.head_case);
    next_kind = h.i(l.head_next_kind);
    prev_kind = h.i(l.head_prev_kind);
    next_owner = h.i(l.head_next_owner);
    prev_owner = h.i(l.head_prev_owner);
    owner = h.i(l.head_owner);
  }
  const std::int32_t code = code_of(kind);
  const Owner o = owner_of(kind);
  if (code < 0 || o == Owner::Illegal) pg::damaged_value("LODKD", kind, routine);
  if (prev_kind != kNone) {
    pg::put_i(kHead, prev_kind, l.head_next_kind, next_kind);
    if (next_kind != kNone) pg::put_i(kHead, next_kind, l.head_prev_kind, prev_kind);
  } else {
    pg::put_i(kCase, lc, case_field(code), next_kind);
    if (next_kind != kNone) {
      pg::put_i(kHead, next_kind, l.head_prev_kind, kNone);
    } else {
      std::array<std::int32_t, 26> fields{};
      Rec(kCase, lc).geti(l.case_heads, fields.data(), 26);
      bool empty = true;
      for (std::int32_t f : fields) empty = empty && f == kNone;
      if (empty) DELDAT(kCase, lc);
    }
  }
  if (prev_owner != kNone) {
    pg::put_i(kHead, prev_owner, l.head_next_owner, next_owner);
    if (next_owner != kNone) pg::put_i(kHead, next_owner, l.head_prev_owner, prev_owner);
  } else if (has_owner(o)) {
    set_owner_head(o, owner, code, next_owner);
    if (next_owner != kNone) pg::put_i(kHead, next_owner, l.head_prev_owner, kNone);
  }
  DELDAT(kHead, head);
}

[[noreturn]] void missing(std::string_view routine) {
  SPGMSG(-116);
  MSGSYS(routine);
}

void check_all_loads(std::string_view routine);

}  // namespace

// ===========================================================================
// Load cases
// ===========================================================================

void GIPLCA(std::int32_t number, std::int32_t& lc) {
  std::int32_t pos = 0;
  lc = GPTKEY(kCase, 1, number, pos);
}

void GSQLCA(std::int32_t n, std::int32_t& lc) {
  std::int32_t value = 0;
  lc = GPTSEQ(kCase, 1, n, value);
}

void GLCFST(std::int32_t& lc) { lc = GPTNXT(kCase, 1); }

void GLCNXT(std::int32_t lc, std::int32_t& next) { next = GPTNXT(kCase, lc); }

void GLCADT(std::int32_t lc, std::int32_t code, std::int32_t& value) {
  if (code == 218)
    value = pg::get_i(kCase, lc, L().case_number);
  else if (code == 217)
    value = pg::get_i(kCase, lc, L().case_attr);
  else
    pg::illegal("LIDATA", code, "GLCADT");
}

void PLCADT(std::int32_t lc, std::int32_t code, std::int32_t value) {
  if (code == 218) {
    pg::put_i(kCase, lc, L().case_number, value);
    CNGKEY(kCase, lc, 1, value);
  } else if (code == 217) {
    pg::put_i(kCase, lc, L().case_attr, value);
  } else {
    pg::illegal("LIDATA", code, "PLCADT");
  }
}

void GLCAIP(std::int32_t lc, std::int32_t code, std::int32_t& pointer) {
  check_all_loads("GLCAIP");
  const std::int32_t field = case_field(code);
  if (field < 0) pg::illegal("LIP", code, "GLCAIP");
  pointer = pg::get_i(kCase, lc, field);
}

// ===========================================================================
// Load heads
// ===========================================================================

void GLHDIP(std::int32_t head, std::int32_t code, std::int32_t& pointer) {
  check_all_loads("GLHDIP");
  const LoadLayout& l = L();
  std::int32_t field = -1;
  switch (code) {
    case 15: field = l.head_case; break;
    case 16: field = l.head_next_kind; break;
    case 17: field = l.head_prev_kind; break;
    case 18: field = l.head_next_owner; break;
    case 19: field = l.head_prev_owner; break;
    case 20: field = l.head_owner; break;
    default: pg::illegal("LIP", code, "GLHDIP");
  }
  pointer = pg::get_i(kHead, head, field);
}

void GIPLHH(std::int32_t lc, std::int32_t kind, std::int32_t owner, std::int32_t& head) {
  check_all_loads("GIPLHH");
  const LoadLayout& l = L();
  const Owner o = owner_of(kind);
  if (o == Owner::Illegal) pg::illegal("LODKD", kind, "GIPLHH");
  std::int32_t owners = 0;
  if (has_owner(o)) {
    owners = owner_count(o);
  } else if (owner != kNone) {
    pg::illegal("IPNOE", owner, "GIPLHH");
  }
  head = kNone;
  const std::int32_t code = code_of(kind);
  if (code < 0) return;
  const std::int32_t first_of_case = pg::get_i(kCase, lc, case_field(code));
  if (kind == 1 || kind == 30) {
    head = first_of_case;
    return;
  }
  std::int32_t cases = 0;
  ANTDAT(kCase, cases);
  if (owners <= cases) {
    pg::StepLimit limit(kHead);
    for (std::int32_t h = first_of_case; h != kNone;) {
      if (!limit.step()) pg::damaged_value("IPHNX", h, "GIPLHH");
      const Rec r(kHead, h);
      if (r.i(l.head_owner) == owner) {
        head = h;
        return;
      }
      h = r.i(l.head_next_kind);
    }
  } else {
    pg::StepLimit limit(kHead);
    for (std::int32_t h = owner_head(o, owner, code); h != kNone;) {
      if (!limit.step()) pg::damaged_value("IPHNX", h, "GIPLHH");
      const Rec r(kHead, h);
      // The owner's list holds its own heads of the kind only.
      if (r.i(l.head_owner) != owner || r.i(l.head_kind) != kind)
        pg::damaged_mismatch("IPHEAD", h, "IPOWN", r.i(l.head_owner), "GIPLHH");
      if (r.i(l.head_case) == lc) {
        head = h;
        return;
      }
      h = r.i(l.head_next_owner);
    }
  }
}

namespace {

// --- what a load's kind fixes ----------------------------------------------------
//
// Every load of the structure (owner kind 1), a node (2) or an element (4)
// has index depth 2, its type code the first index value, and one of the
// shapes below, those LOAD and READ make and the complex inertia the
// printouts read: the code fixes the number of integers, and the code or
// its integers fix the number of reals and the integers that choose among
// forms (integer 1 the complex code, integer 3 the values of one part of
// an element load). A load of another shape was damaged in the file; the
// roads that read it would take words for what they are not.

constexpr std::int32_t kMostInts = 7;
constexpr std::int32_t kMostLayers = 1024;

// A word of a load that its kind does not allow, and its value.
struct Misfit {
  std::string_view word;
  std::int32_t value = 0;
};

// Complex code: 0 real, 1 real and imaginary parts, 2 and 3 amplitude and
// phase (degrees, radians); loads without a second part hold 0.
std::optional<Misfit> complex_code(std::int32_t c, bool second_part) {
  if (c >= 0 && c <= (second_part ? 3 : 0)) return std::nullopt;
  return Misfit{"ICOMPL", c};
}

// Gravity (code 1), rigid-body acceleration and velocity (2, 3: the reals
// of one part or two, then three), rotation (4: axis, velocity and, but
// for old loads, acceleration), complex inertia (5: a centre, two parts of
// six values and one spare real, or not).
std::optional<Misfit> structure_misfit(std::int32_t code, std::int32_t ni, std::int32_t nr,
                                       const std::int32_t* i) {
  bool fits = false;
  switch (code) {
    case 1: fits = nr == 3; break;
    case 2:
    case 3: fits = nr == (i[0] == 1 ? 15 : 9); break;
    case 4: fits = nr == 7 || nr == 8; break;
    case 5: fits = nr == 16 || nr == 17; break;
    default: return Misfit{"LOADTP", code};
  }
  if (ni != 2) return Misfit{"NI", ni};
  if (!fits) return Misfit{"NR", nr};
  if (code == 1 || code == 4) return complex_code(i[0], false);
  if (code == 5) return complex_code(i[0], true);
  return std::nullopt;
}

// Prescribed displacement (code 1), force (3), centripetal acceleration
// (4), temperature (5): six values of each part. The second integer of a
// prescribed load is what it prescribes, 1 the displacement or 3 the
// acceleration; of a temperature, 1 the value, 2 or 3 its first or second
// derivative: all that LOAD makes and the printouts know.
std::optional<Misfit> node_misfit(std::int32_t code, std::int32_t ni, std::int32_t nr,
                                  const std::int32_t* i) {
  if (code != 1 && code != 3 && code != 4 && code != 5) return Misfit{"LOADTP", code};
  if (ni != (code == 3 ? 1 : 2)) return Misfit{"NI", ni};
  if (nr != 6 && nr != 12) return Misfit{"NR", nr};
  if (code == 1 && i[1] != 1 && i[1] != 3) return Misfit{"IPRESC", i[1]};
  if (code == 5 && (i[1] < 1 || i[1] > 3)) return Misfit{"ITEMP", i[1]};
  return complex_code(i[0], true);
}

// Uniform (code 1), line (2), volume (3) and beam loads (4: two distances
// first; form 1 distributed or 2 point, as LOAD and READ make them and the
// printouts know them) hold the M values of each of two parts, the second
// imaginary or zeros; temperatures (5) M values (their form 1, one value,
// or 2, M times integer 2 of them) and M zeros.
std::optional<Misfit> element_misfit(std::int32_t code, std::int32_t ni, std::int32_t nr,
                                     const std::int32_t* i) {
  static constexpr std::int32_t kInts[5][2] = {{6, 6}, {6, 7}, {4, 4}, {7, 7}, {5, 5}};
  if (code < 1 || code > 5) return Misfit{"LOADTP", code};
  const auto [low, high] = kInts[code - 1];
  if (ni < low || ni > high) return Misfit{"NI", ni};
  const std::int32_t m = i[2];
  if (m < 0) return Misfit{"NDATA", m};
  if (code == 5) {
    if (auto c = complex_code(i[0], false)) return c;
    const std::int32_t form = i[4];
    if (form != 1 && form != 2) return Misfit{"IOPT", form};
    // Integer 2, the layers, is what the temperature commands select a
    // temperature by: LOAD makes 1, READ up to 1,024 (what one of its
    // records carries).
    if (i[1] < 0 || i[1] > kMostLayers) return Misfit{"NLAY", i[1]};
    const std::int64_t values = form == 1 ? 1 : std::int64_t{m} * i[1];
    if (m + values > nr) return Misfit{"NDATA", m};
    return std::nullopt;
  }
  if (auto c = complex_code(i[0], true)) return c;
  if (code == 4 && i[1] != 1 && i[1] != 2) return Misfit{"IOPT", i[1]};
  if (nr != (code == 4 ? 2 : 0) + 2 * std::int64_t{m}) return Misfit{"NDATA", m};
  return std::nullopt;
}

// A load's reference system: 2 the axes of the element it names, 3 the
// transformation it names, any other value global. A reference without
// its system, or a system without its reference, is damage, and so is a
// reference to no element or transformation.
void check_reference(std::int32_t system, std::int32_t axes, std::int32_t transformation,
                     std::string_view routine) {
  if ((axes != kNone) != (system == 2))
    pg::damaged_mismatch("ISYS", system, "IPELM", axes, routine);
  if ((transformation != kNone) != (system == 3))
    pg::damaged_mismatch("ISYS", system, "IPTRN", transformation, routine);
  if (axes != kNone) pg::sized(kTypeElement, axes, routine);
  if (transformation != kNone) pg::sized(kTypeTransformation, transformation, routine);
}

// The load's counts fill its record exactly, its reference is whole, and
// its shape is one its kind allows; otherwise the file is damaged, and the
// run ends naming ROUTINE.
void check_load(std::int32_t load, std::string_view routine) {
  const LoadLayout& l = L();
  std::int32_t head = kNone, node = kNone, ni = 0, nr = 0, system = 0, axes = kNone,
               transformation = kNone;
  {
    const Rec r = pg::sized(kLoad, load, routine);
    head = r.i(l.load_head);
    node = r.i(l.load_node);
    ni = r.i(l.load_ni);
    nr = r.i(l.load_nr);
    system = r.i(l.load_int);
    axes = r.i(l.load_ptr1);
    transformation = r.i(l.load_ptr2);
    if (ni < 0 || nr < 0 ||
        static_cast<std::int64_t>(l.load_values) + ni + static_cast<std::int64_t>(nr) * putget_state().r != r.len)
      pg::damaged_mismatch("NI", ni, "NR", nr, routine);
  }
  check_reference(system, axes, transformation, routine);
  std::int32_t kind = 0, nidx = 0;
  {
    const Rec h(kHead, head);
    kind = h.i(l.head_kind);
    nidx = h.i(l.head_nidx);
  }
  if (nidx != 2 || (kind != 1 && kind != 2 && kind != 4)) return;
  std::int32_t code = 0, n = 1;
  AVLKEY(kIdx, node, &code, n);
  std::array<std::int32_t, kMostInts> ints{};
  if (ni <= kMostInts) Rec(kLoad, load).geti(l.load_values, ints.data(), ni);
  const std::optional<Misfit> m = ni > kMostInts ? Misfit{"NI", ni}
                                  : kind == 1    ? structure_misfit(code, ni, nr, ints.data())
                                  : kind == 2    ? node_misfit(code, ni, nr, ints.data())
                                                 : element_misfit(code, ni, nr, ints.data());
  if (m) pg::damaged_value(m->word, m->value, routine);
}

// A chain of loads read from the file ends (at NONE) within as many steps
// as there are loads: checked before a walk along it starts, so that the
// walk, one GLODNX at a time, ends.
void check_chain(std::int32_t first, std::string_view routine) {
  pg::StepLimit limit(kLoad);
  for (std::int32_t x = first; x != kNone; x = pg::get_i(kLoad, x, L().load_next))
    if (!limit.step()) pg::damaged_value("IPNXT", x, routine);
}

// --- the loads of a directory, walked whole ---------------------------------------
//
// Nothing in the file counts the loads of an entry, a head or a load case:
// a link that ends a chain early, or an index entry or head list that
// leads elsewhere, hides loads from every road alike. So the first road
// that reaches the loads of a directory walks them all, as the routines
// here link them, and the file must hold exactly the heads, index records
// and loads reached; every load reached is checked as check_load checks
// it. The routines keep this so, and a directory is walked once while it
// stays current.

// The kind whose heads load-case field SLOT lists; 0 for the field of
// code 14, which no kind has.
std::int32_t kind_of_slot(std::int32_t slot) {
  if (slot < 18) return slot + 1;
  if (slot < 23) return slot + 2;
  if (slot == 23) return 30;
  if (slot == 24) return 31;
  return 0;
}

struct Reached {
  std::int64_t heads = 0, index = 0, loads = 0;
};

// The chain of an entry (index node NODE, or none) of HEAD in load case
// LC, from FIRST: there is a first load, and each load names the case, the
// head, the entry and the load before it.
void walk_entry(std::int32_t lc, std::int32_t head, std::int32_t node, std::int32_t first,
                Reached& reached, std::string_view routine) {
  const LoadLayout& l = L();
  if (first == kNone) pg::damaged_value(node == kNone ? "IPLOD" : "IPIDX", first, routine);
  pg::StepLimit limit(kLoad);
  for (std::int32_t x = first, prev = kNone; x != kNone;) {
    if (!limit.step()) pg::damaged_value("IPNXT", x, routine);
    std::int32_t next = kNone;
    {
      const Rec r = pg::sized(kLoad, x, routine);
      const auto expect = [&](std::int32_t field, std::int32_t value, std::string_view name) {
        if (r.i(field) != value) pg::damaged_mismatch("IPLOD", x, name, r.i(field), routine);
      };
      expect(l.load_head, head, "IPHEAD");
      expect(l.load_node, node, "IPIDX");
      expect(l.load_case, lc, "IPLC");
      expect(l.load_prev, prev, "IPPRV");
      next = r.i(l.load_next);
    }
    check_load(x, routine);
    ++reached.loads;
    prev = x;
    x = next;
  }
}

// HEAD, reached from load case LC's list of KIND (code CODE) after PREV:
// it says so, its owner's list of the kind leads to it, and its entries
// hold its loads.
void walk_head(std::int32_t lc, std::int32_t kind, std::int32_t code, std::int32_t head,
               std::int32_t prev, Reached& reached, std::string_view routine) {
  const LoadLayout& l = L();
  std::int32_t nidx = 0, first = kNone, owner = kNone, prev_owner = kNone, next_owner = kNone;
  {
    const Rec h = pg::sized(kHead, head, routine);
    if (h.i(l.head_kind) != kind)
      pg::damaged_mismatch("LODKD", h.i(l.head_kind), "LODKD2", kind, routine);
    if (h.i(l.head_case) != lc)
      pg::damaged_mismatch("IPHEAD", head, "IPLC", h.i(l.head_case), routine);
    if (h.i(l.head_prev_kind) != prev)
      pg::damaged_mismatch("IPHEAD", head, "IPHPR", h.i(l.head_prev_kind), routine);
    nidx = h.i(l.head_nidx);
    first = h.i(l.head_first);
    owner = h.i(l.head_owner);
    prev_owner = h.i(l.head_prev_owner);
    next_owner = h.i(l.head_next_owner);
  }
  ++reached.heads;
  if (nidx < 1 || nidx > 10 || (kind == 30 && nidx != 1)) pg::damaged_value("NIDX", nidx, routine);
  const Owner o = owner_of(kind);
  if (o == Owner::Node || o == Owner::Element) {
    const std::int32_t before = prev_owner == kNone
                                    ? owner_head(o, owner, code)
                                    : pg::get_i(kHead, prev_owner, l.head_next_owner);
    if (before != head) pg::damaged_mismatch("IPHEAD", head, "IPOWN", owner, routine);
    if (next_owner != kNone && pg::get_i(kHead, next_owner, l.head_prev_owner) != head)
      pg::damaged_mismatch("IPHEAD", head, "IPONX", next_owner, routine);
  } else if (o == Owner::None && (owner != kNone || prev_owner != kNone || next_owner != kNone)) {
    pg::damaged_value("IPNOE", owner, routine);
  }
  if (nidx == 1) {
    walk_entry(lc, head, kNone, first, reached, routine);
    return;
  }
  ++reached.index;  // the tree's own record
  std::int32_t node = kNone;
  AVLFST(kIdx, node, first);
  if (node == kNone) pg::damaged_value("IPIDX", node, routine);
  for (; node != kNone; AVLNXT(kIdx, node, node)) {
    ++reached.index;
    walk_entry(lc, head, node, node_data(node), reached, routine);
  }
}

void check_all_loads(std::string_view routine) {
  PutGetState& s = putget_state();
  auto& checked = s.loads_checked;
  if (std::find(checked.begin(), checked.end(), s.current_dir) != checked.end()) return;
  // A directory without loads (the main one) has nothing to walk.
  std::int32_t absent = 1, keys = 0, split = 0;
  bool f0 = false, f1 = false, f2 = false, f3 = false;
  ATTTYP(kLoad, absent, f0, f1, f2, f3, keys, split);
  if (absent != 0) return;
  const LoadLayout& l = L();
  Reached reached;
  for (std::int32_t lc = GPTNXT(kCase, 1); lc != kNone; lc = GPTNXT(kCase, lc)) {
    std::array<std::int32_t, 26> fields{};
    pg::sized(kCase, lc, routine).geti(l.case_heads, fields.data(), 26);
    for (std::int32_t slot = 0; slot < 26; ++slot) {
      const std::int32_t kind = kind_of_slot(slot);
      std::int32_t head = fields[static_cast<std::size_t>(slot)], prev = kNone;
      if (head != kNone && (kind == 0 || owner_of(kind) == Owner::Illegal))
        pg::damaged_value("IPHEAD", head, routine);
      pg::StepLimit limit(kHead);
      while (head != kNone) {
        if (!limit.step()) pg::damaged_value("IPHNX", head, routine);
        walk_head(lc, kind, code_of(kind), head, prev, reached, routine);
        prev = head;
        head = pg::get_i(kHead, head, l.head_next_kind);
      }
    }
  }
  std::int32_t heads = 0, index = 0, loads = 0;
  ANTDAT(kHead, heads);
  ANTDAT(kIdx, index);
  ANTDAT(kLoad, loads);
  const auto counted = [&](std::int64_t n, std::int32_t held, std::string_view name,
                           std::string_view name2) {
    if (n != held) pg::damaged_mismatch(name, static_cast<std::int32_t>(n), name2, held, routine);
  };
  counted(reached.loads, loads, "NLOAD", "NLOAD2");
  counted(reached.heads, heads, "NHEAD", "NHEAD2");
  counted(reached.index, index, "NIDX", "NIDX2");
  checked.push_back(s.current_dir);
}

}  // namespace

void GIPLDF(std::int32_t head, std::int32_t& load) {
  check_all_loads("GIPLDF");
  TIMBGN(74, "GIPLDF");
  const LoadLayout& l = L();
  std::int32_t nidx = 0, first = kNone;
  {
    const Rec r(kHead, head);
    nidx = r.i(l.head_nidx);
    first = r.i(l.head_first);
  }
  if (nidx < 1 || nidx > 10) pg::damaged_value("NIDX", nidx, "GIPLDF");
  if (nidx == 1) {
    load = first;
  } else {
    std::int32_t node = kNone;
    AVLFST(kIdx, node, first);
    load = node == kNone ? kNone : node_data(node);
  }
  check_chain(load, "GIPLDF");
  TIMEND(74, "GIPLDF");
}

// ===========================================================================
// Loads
// ===========================================================================

void NEWLOD(std::int32_t lcnum, std::int32_t kind, std::int32_t owner, std::int32_t nidx,
            const std::int32_t* index, std::int32_t ni, std::int32_t nr, std::int32_t& load,
            std::int32_t& status) {
  check_all_loads("NEWLOD");
  const LoadLayout& l = L();
  load = kNone;
  status = 0;
  if (nidx < 1 || nidx > 10 || (kind == 30 && nidx != 1)) pg::illegal("NIDX", nidx, "NEWLOD");
  const Owner o = owner_of(kind);
  if (o == Owner::Illegal) pg::illegal("LODKD", kind, "GIPLHH");
  const std::int32_t code = code_of(kind);
  if (code < 0 || (kind >= 20 && kind <= 24)) pg::illegal("LODKD", kind, "NEWLOD");

  // Owners are checked before anything is made.
  if (has_owner(o)) {
    if (o != Owner::Node && o != Owner::Element && o != Owner::Aux) owner_count(o);
    if (owner == kNone) pg::illegal("IPNOE", owner, "NEWLOD");
  } else if (owner != kNone) {
    pg::illegal("IPNOE", owner, "GIPLHH");
  }

  // What this call makes, so that a failure can take it all back.
  std::int32_t lc = kNone, head = kNone, node = kNone;
  std::int32_t made_case = kNone, made_head = kNone, made_node = kNone;
  auto undo = [&]() {
    if (made_node != kNone) {
      AVLREM(kIdx, made_node, pg::get_i(kHead, head, l.head_first));
      AVLDEL(kIdx, made_node);
    }
    if (made_head != kNone) {
      if (nidx > 1) {
        std::int32_t tree = pg::get_i(kHead, made_head, l.head_first);
        if (tree != kNone) AVLDTR(kIdx, tree);
      }
      remove_head(made_head, "NEWLOD");  // also drops a load case left empty
    } else if (made_case != kNone) {
      DELDAT(kCase, made_case);
    }
    PGSTAT(status, "NEWLOD");
  };

  GIPLCA(lcnum, lc);
  if (lc == kNone) {
    lc = NEWDAT(kCase, l.case_length, status);
    if (status != 0) return PGSTAT(status, "NEWLOD");
    made_case = lc;
    const Rec r(kCase, lc);
    r.set(l.case_number, lcnum);
    r.set(l.case_attr, 0);
    r.fill(l.case_heads, 26, kNone);
    CNGKEY(kCase, lc, 1, lcnum);
  }

  GIPLHH(lc, kind, owner, head);
  if (head == kNone) {
    head = NEWDAT(kHead, l.head_length, status);
    if (status != 0) return undo();
    std::int32_t tree = kNone;
    if (nidx > 1) {
      AVLTRE(kIdx, tree, status);
      if (status != 0) {
        DELDAT(kHead, head);
        return undo();
      }
    }
    {
      const Rec h(kHead, head);
      h.set(l.head_kind, kind);
      h.set(l.head_nidx, nidx);
      h.set(l.head_case, lc);
      h.set(l.head_next_kind, kNone);
      h.set(l.head_prev_kind, kNone);
      h.set(l.head_next_owner, kNone);
      h.set(l.head_prev_owner, kNone);
      h.set(l.head_owner, owner);
      h.set(l.head_first, tree);
    }
    const std::int32_t old_first = pg::get_i(kCase, lc, case_field(code));
    pg::put_i(kHead, head, l.head_next_kind, old_first);
    if (old_first != kNone) pg::put_i(kHead, old_first, l.head_prev_kind, head);
    pg::put_i(kCase, lc, case_field(code), head);
    if (has_owner(o)) {
      const std::int32_t old_owner_first = owner_head(o, owner, code);
      pg::put_i(kHead, head, l.head_next_owner, old_owner_first);
      if (old_owner_first != kNone) pg::put_i(kHead, old_owner_first, l.head_prev_owner, head);
      set_owner_head(o, owner, code, head);
    }
    made_head = head;
  }
  const std::int32_t head_nidx = pg::get_i(kHead, head, l.head_nidx);
  if (head_nidx != nidx) pg::illegal("NIDX", nidx, "NEWLOD");

  if (nidx > 1) {
    const std::int32_t tree = pg::get_i(kHead, head, l.head_first);
    std::int32_t parent = kNone;
    AVLSRC(kIdx, index, nidx - 1, parent, node, tree);
    if (node == kNone) {
      AVLNEW(kIdx, index, nidx - 1, 1, node, status);
      if (status != 0) {
        node = kNone;
        return undo();
      }
      std::int32_t st = 0;
      AVLINI(kIdx, node, tree, st);
      if (st != 0) MSGSYS("NEWLOD");
      set_node_data(node, kNone);
      made_node = node;
    }
  }

  const std::int32_t rec = NEWDAT(kLoad, l.load_values + ni + nr * putget_state().r, status);
  if (status != 0) return undo();
  {
    const Rec r(kLoad, rec);
    r.set(l.load_case, lc);
    r.set(l.load_head, head);
    r.set(l.load_node, node);
    r.set(l.load_next, kNone);
    r.set(l.load_prev, kNone);
    r.set(l.load_int, 0);
    r.set(l.load_ptr1, kNone);
    r.set(l.load_ptr2, kNone);
    r.set(l.load_ni, ni);
    r.set(l.load_int2, 0);
    r.set(l.load_nr, nr);
  }
  const std::int32_t first = entry_first(head, node);
  if (first == kNone) {
    set_entry_first(head, node, rec);
  } else {
    const std::int32_t last = entry_last(head, node, first);
    pg::put_i(kLoad, last, l.load_next, rec);
    pg::put_i(kLoad, rec, l.load_prev, last);
  }
  putget_state().load_tail[tail_key(head, node)] = rec;
  load = rec;
}

void DELLOD(std::int32_t load) {
  check_all_loads("DELLOD");
  const LoadLayout& l = L();
  check_load(load, "DELLOD");
  std::int32_t next = kNone, prev = kNone, node = kNone, head = kNone;
  {
    const Rec r(kLoad, load);
    next = r.i(l.load_next);
    prev = r.i(l.load_prev);
    node = r.i(l.load_node);
    head = r.i(l.load_head);
  }
  const std::int32_t nidx = pg::get_i(kHead, head, l.head_nidx);
  DELDAT(kLoad, load);
  auto& tails = putget_state().load_tail;
  const std::uint64_t key = tail_key(head, node);
  if (const auto it = tails.find(key); it != tails.end() && it->second == load) {
    if (prev != kNone)
      it->second = prev;
    else
      tails.erase(it);
  }
  if (prev != kNone) {
    pg::put_i(kLoad, prev, l.load_next, next);
    if (next != kNone) pg::put_i(kLoad, next, l.load_prev, prev);
    return;
  }
  if (next != kNone) {
    pg::put_i(kLoad, next, l.load_prev, kNone);
    set_entry_first(head, node, next);
    return;
  }
  tails.erase(key);
  if (nidx > 1) {
    std::int32_t tree = pg::get_i(kHead, head, l.head_first);
    AVLREM(kIdx, node, tree);
    AVLDEL(kIdx, node);
    std::int32_t first = kNone;
    AVLFST(kIdx, first, tree);
    if (first != kNone) return;
    AVLDTR(kIdx, tree);
  }
  remove_head(head, "DELLOD");
}

void GIPLDI(std::int32_t head, std::int32_t nidx, const std::int32_t* index, std::int32_t& load) {
  check_all_loads("GIPLDI");
  const std::int32_t stored = pg::get_i(kHead, head, L().head_nidx);
  // The head of the load holds the number its kind gives.
  if (nidx != stored) pg::damaged_mismatch("NIDX", nidx, "NIDX2", stored, "GIPLDI");
  if (nidx < 1 || nidx > 10) pg::damaged_value("NIDX", nidx, "GIPLDI");
  std::int32_t first = kNone;
  if (nidx == 1) {
    first = pg::get_i(kHead, head, L().head_first);
  } else {
    std::int32_t parent = kNone, node = kNone;
    AVLSRC(kIdx, index, nidx - 1, parent, node, pg::get_i(kHead, head, L().head_first));
    first = node == kNone ? kNone : node_data(node);
  }
  check_chain(first, "GIPLDI");
  load = first;
  for (std::int32_t step = 1; step < index[nidx - 1] && load != kNone; ++step)
    load = pg::get_i(kLoad, load, L().load_next);
}

void GLODIX(std::int32_t load, std::int32_t nidx, std::int32_t* index) {
  check_all_loads("GLODIX");
  const LoadLayout& l = L();
  check_load(load, "GLODIX");
  std::int32_t head = kNone, node = kNone;
  {
    const Rec r(kLoad, load);
    head = r.i(l.load_head);
    node = r.i(l.load_node);
  }
  const std::int32_t stored = pg::get_i(kHead, head, l.head_nidx);
  // The head of the load holds the number its kind gives.
  if (nidx != stored) pg::damaged_mismatch("NIDX", nidx, "NIDX2", stored, "GLODIX");
  if (nidx < 1 || nidx > 10) pg::damaged_value("NIDX", nidx, "GLODIX");
  if (nidx > 1) {
    std::int32_t n = nidx - 1;
    AVLKEY(kIdx, node, index, n);
  }
  std::int32_t position = 1;
  std::int32_t x = entry_first(head, nidx > 1 ? node : kNone);
  pg::StepLimit limit(kLoad);
  while (x != load) {
    if (x == kNone || !limit.step()) pg::damaged_value("IPNXT", load, "GLODIX");
    x = pg::get_i(kLoad, x, l.load_next);
    ++position;
  }
  index[nidx - 1] = position;
}

void GLODNX(std::int32_t load, std::int32_t& next) {
  check_all_loads("GLODNX");
  const LoadLayout& l = L();
  std::int32_t node = kNone, head = kNone;
  {
    const Rec r(kLoad, load);
    next = r.i(l.load_next);
    node = r.i(l.load_node);
    head = r.i(l.load_head);
  }
  if (next != kNone || pg::get_i(kHead, head, l.head_nidx) <= 1) return;
  std::int32_t successor = kNone;
  AVLNXT(kIdx, node, successor);
  next = successor == kNone ? kNone : node_data(successor);
  check_chain(next, "GLODNX");
}

void GLODIT(std::int32_t load, std::int32_t& ivalue, std::int32_t& pointer1,
            std::int32_t& pointer2) {
  check_all_loads("GLODIT");
  check_load(load, "GLODIT");
  const Rec r(kLoad, load);
  ivalue = r.i(L().load_int);
  pointer1 = r.i(L().load_ptr1);
  pointer2 = r.i(L().load_ptr2);
}

void GLODAR(std::int32_t load, std::int32_t& ni, std::int32_t* ints, std::int32_t& nr,
            float* reals) {
  check_all_loads("GLODAR");
  const LoadLayout& l = L();
  check_load(load, "GLODAR");
  const Rec r(kLoad, load);
  const std::int32_t sni = r.i(l.load_ni), snr = r.i(l.load_nr);
  r.geti(l.load_values, ints, std::min(ni, sni));
  r.getr(l.load_values + sni, reals, std::min(nr, snr));
  ni = sni;
  nr = snr;
}

void PLODAR(std::int32_t load, std::int32_t ni, const std::int32_t* ints, std::int32_t nr,
            const float* reals) {
  check_all_loads("PLODAR");
  const LoadLayout& l = L();
  // A load just made holds no values yet: only its reference is checked
  // here; a change reads the load, and so checks it, first.
  {
    const Rec r = pg::sized(kLoad, load, "PLODAR");
    const std::int32_t system = r.i(l.load_int), axes = r.i(l.load_ptr1), trn = r.i(l.load_ptr2);
    check_reference(system, axes, trn, "PLODAR");
  }
  const Rec r(kLoad, load);
  const std::int32_t sni = r.i(l.load_ni), snr = r.i(l.load_nr);
  if (ni != sni) pg::mismatch("NI", ni, "NI2", sni, "PLODAR");
  if (nr != snr) pg::mismatch("NR", nr, "NR2", snr, "PLODAR");
  r.seti(l.load_values, ints, ni);
  r.setr(l.load_values + ni, reals, nr);
}

void CNTLOD(std::int32_t code, std::int32_t& n) {
  switch (code) {
    case 213: ANTDAT(kCase, n); break;
    case 214: ANTDAT(kHead, n); break;
    case 215: ANTDAT(kIdx, n); break;
    case 216: ANTDAT(kLoad, n); break;
    default: pg::illegal("LN", code, "CNTLOD");
  }
}

// ===========================================================================
// Owners of load kinds 10 to 17: not in this program
// ===========================================================================

void SPNTIP(std::int32_t, std::int32_t, std::int32_t) { missing("SPNTIP"); }
void GPNTIP(std::int32_t, std::int32_t, std::int32_t&) { missing("GPNTIP"); }
void CNTPNT(std::int32_t&) { missing("CNTPNT"); }
void SLINIP(std::int32_t, std::int32_t, std::int32_t) { missing("SLINIP"); }
void GLINIP(std::int32_t, std::int32_t, std::int32_t&) { missing("GLINIP"); }
void CNTLIN(std::int32_t&) { missing("CNTLIN"); }
void SSURIP(std::int32_t, std::int32_t, std::int32_t) { missing("SSURIP"); }
void GSURIP(std::int32_t, std::int32_t, std::int32_t&) { missing("GSURIP"); }
void CNTSUR(std::int32_t&) { missing("CNTSUR"); }
void SBODIP(std::int32_t, std::int32_t, std::int32_t) { missing("SBODIP"); }
void GBODIP(std::int32_t, std::int32_t, std::int32_t&) { missing("GBODIP"); }
void CNTBOD(std::int32_t&) { missing("CNTBOD"); }
void STUBIP(std::int32_t, std::int32_t, std::int32_t) { missing("STUBIP"); }
void GTUBIP(std::int32_t, std::int32_t, std::int32_t&) { missing("GTUBIP"); }
void NUMTUB(std::int32_t&) { missing("NUMTUB"); }
void SPCHIP(std::int32_t, std::int32_t, std::int32_t) { missing("SPCHIP"); }
void GPCHIP(std::int32_t, std::int32_t, std::int32_t&) { missing("GPCHIP"); }
void NUMPCH(std::int32_t&) { missing("NUMPCH"); }
void SPBSIP(std::int32_t, std::int32_t, std::int32_t) { missing("SPBSIP"); }
void GPBSIP(std::int32_t, std::int32_t, std::int32_t&) { missing("GPBSIP"); }
void NUMPBS(std::int32_t&) { missing("NUMPBS"); }

// ===========================================================================
// Loads of an owner that goes
// ===========================================================================

namespace pg {

void delete_owner_loads(std::int32_t owner, std::int32_t code,
                        void (*get)(std::int32_t, std::int32_t, std::int32_t, std::int32_t&)) {
  check_all_loads("DELLOD");
  while (true) {
    std::int32_t head = kNone;
    get(owner, 0, code, head);
    if (head == kNone) return;
    if (pg::get_i(kHead, head, L().head_owner) != owner)
      pg::damaged_mismatch("IPHEAD", head, "IPOWN", owner, "DELLOD");
    std::vector<std::int32_t> loads;
    std::int32_t x = kNone;
    for (GIPLDF(head, x); x != kNone; GLODNX(x, x)) loads.push_back(x);
    if (loads.empty()) {
      // A head without loads (never left by these routines): unlink it.
      if (pg::get_i(kHead, head, L().head_nidx) > 1) {
        std::int32_t tree = pg::get_i(kHead, head, L().head_first);
        if (tree != kNone) AVLDTR(kIdx, tree);
      }
      remove_head(head, "DELLOD");
      continue;
    }
    for (std::int32_t ld : loads) DELLOD(ld);
  }
}

}  // namespace pg

}  // namespace blm
