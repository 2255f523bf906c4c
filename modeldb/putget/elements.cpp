// Elements of the current super element (type 20), their attribute records
// (type 21) and the node-element links (type 13).
//
// Invariants:
//  - key 1 of the element type is the dense internal number 1..E, key 2 the
//    external number minus the element-number limit (negative for every
//    element made here);
//  - with switch S2, each non-null node pointer of an element has exactly
//    one link record on that node's list (two when the node is used twice),
//    and a node's link count is the number of such records.
// Kind-1 elements (read from other programs' files) keep their nodes as AVL
// nodes of type 21 under the root in the attribute-list field.
#include <algorithm>
#include <array>
#include <vector>

#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/putget/internal.h"
#include "modeldb/putget/nodes.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using pg::kNone;
using pg::Rec;

constexpr std::int32_t kEl = kTypeElement;
constexpr std::int32_t kAttr = kTypeElementAttr;
constexpr std::int32_t kLink = kTypeNodeLink;

const ElementLayout& E() { return putget_state().element; }
const NodeLayout& N() { return putget_state().node; }
std::int32_t P() { return putget_state().p; }
bool linked() { return putget_state().sw[2]; }

std::int32_t node_slot(std::int32_t k) { return E().fixed + (k - 1) * P(); }

// Field of element attribute CODE at position 0 for an element of KIND, or
// -1 when the code has none.
std::int32_t element_field(std::int32_t kind, std::int32_t code) {
  const ElementLayout& e = E();
  if (code == 6) return e.link6;
  if (kind == 1) return code == 59 ? e.value211 : -1;
  switch (code) {
    case 3: return e.transformation;
    case 7: return e.material;
    case 31: return e.link31;
    case 138: return e.link138;
    case 54: return e.link54;
    case 57: return e.link57;
    case 58: return e.link58;
    case 76: return e.link76;
    default: return -1;
  }
}

// The kind and node count of ELEMENT, whose record is R, checked against
// what repeats them: NEWELB makes a kind-2 record of the fixed part and one
// pointer per node, keyed (key 2) by its external number less the limit,
// which is negative; a kind-1 record holds at least its transformation and
// is keyed by its super element's type, which is not. A kind or count that
// these contradict is damage. (Kind-1 elements are rare: their key is read
// only for them.)
struct Head {
  std::int32_t kind = 0;
  std::int32_t nnod = 0;
};

Head element_head(std::int32_t element, const Rec& r, std::string_view routine) {
  const ElementLayout& e = E();
  const Head h{r.i(e.kind), r.i(e.nnod)};
  if (h.kind == 2) {
    if (h.nnod < 0 || e.fixed + static_cast<std::int64_t>(h.nnod) * P() != r.len)
      pg::damaged_mismatch("NNOD", h.nnod, "LENGTH", r.len, routine);
  } else if (h.kind == 1) {
    if (r.len < e.kind1_end) pg::damaged_mismatch("IELKD", h.kind, "LENGTH", r.len, routine);
    std::int32_t key = 0;
    GVAKEY(kEl, element, 2, key);
    if (key < 0) pg::damaged_mismatch("IELKD", h.kind, "KEY", key, routine);
  } else {
    pg::damaged_value("IELKD", h.kind, routine);
  }
  return h;
}

// The element numbers of a kind-2 element are repeated elsewhere: the
// internal number is key 1, the external number less the limit key 2; and
// its type is one of the types known (no other is ever made or read).
// VALUE, read for data CODE, must agree.
void check_data(std::int32_t element, const Head& h, std::int32_t code, std::int32_t value,
                std::string_view routine) {
  std::int32_t key = 0;
  if (code == 208) {
    GVAKEY(kEl, element, 1, key);
    if (value != key) pg::damaged_mismatch("IELNO", value, "KEY", key, routine);
  } else if (code == 206 && h.kind == 2) {
    GVAKEY(kEl, element, 2, key);
    if (static_cast<std::int64_t>(value) - E().limit != key)
      pg::damaged_mismatch("IELNX", value, "KEY", key, routine);
  } else if (code == 207 && h.kind == 2) {
    std::int32_t index = 0, status = 0;
    ELBCHK(value, index, status);
    if (status != 0) pg::damaged_value("ITYPE", value, routine);
  }
}

// Field of GELIDT's data CODE for an element of KIND, or -1 when it has none.
std::int32_t data_field(std::int32_t kind, std::int32_t code) {
  const ElementLayout& e = E();
  switch (code) {
    case 203: return e.kind;
    case 208: return e.internal;
    case 209: return e.nnod;
    case 210: return e.tag;
    case 206: return kind == 2 ? e.external : -1;
    case 207: return kind == 2 ? e.eltype : -1;
    case 211: return kind == 2 ? e.value211 : -1;
    case 204: return kind == 1 ? e.external : -1;
    case 205: return kind == 1 ? e.eltype : -1;
    default: return -1;
  }
}

// Link records ---------------------------------------------------------------

std::int32_t new_link(std::int32_t node, std::int32_t element) {
  const NodeLayout& n = N();
  std::int32_t status = 0;
  const std::int32_t rec = NEWDAT(kLink, n.link_length, status);
  if (status != 0) return status;
  {
    const Rec rec_words(kLink, rec);
    pg::RecFields l(rec_words);
    l.set(n.link_next, kNone);
    l.set(n.link_prev, kNone);
    l.set(n.link_element, element);
    l.write();
  }
  std::int32_t head = kNone;
  {
    const Rec r(kTypeNode, node);
    head = r.i(n.link_list);
    r.set(n.link_count, r.i(n.link_count) + 1);
  }
  const std::int32_t last = pg::get_i(kLink, head, n.link_prev);
  INSTWL(kLink, n.link_next, n.link_prev, last, rec);
  return 0;
}

void link_or_stop(std::int32_t node, std::int32_t element, std::string_view routine) {
  const std::int32_t status = new_link(node, element);
  if (status != 0) {
    PGSTAT(status, routine);
    MSGSYS(routine);
  }
}

// Moves the link of a node position from OLD to NEW (nulls skipped).
void relink(std::int32_t old_node, std::int32_t new_node, std::int32_t element,
            std::string_view routine) {
  if (!linked() || old_node == new_node) return;
  if (old_node != kNone) DELNEL(old_node, element);
  if (new_node != kNone) link_or_stop(new_node, element, routine);
}

// Attribute records -------------------------------------------------------------

std::int32_t attr_length(std::int32_t code, std::int32_t nnod) {
  const PutGetState& s = putget_state();
  return 2 * s.p + nnod * s.p + (code == 8 ? 3 * s.r * nnod : 0);
}

// Code of the attribute record in R: one of 8..12, in a record of the
// length NEWELX gives that code for NNOD nodes (or, NNOD < 0 when the
// element is not known, for some count). Anything else is damage.
std::int32_t attr_code(const Rec& r, std::int32_t nnod, std::string_view routine) {
  const std::int32_t code = r.i(E().attr_code);
  if (code < 8 || code > 12) pg::damaged_value("LIP", code, routine);
  const std::int64_t per_node = P() + (code == 8 ? 3 * putget_state().r : 0);
  const std::int64_t nodes = r.len - 2 * P();
  if (nnod >= 0 ? nodes != nnod * per_node : nodes < 0 || nodes % per_node != 0)
    pg::damaged_mismatch("LIP", code, "LENGTH", r.len, routine);
  return code;
}

// GELXRC for an element of NNOD nodes (-1: not known).
void walk_attrs(std::int32_t first, std::int32_t code, std::int32_t nnod, std::int32_t& found,
                std::int32_t& record, std::string_view routine) {
  found = 0;
  record = kNone;
  pg::StepLimit limit(kAttr);
  for (std::int32_t x = first; x != kNone;) {
    if (!limit.step()) pg::damaged_value("IPATR", x, "GELXRC");
    record = x;
    const Rec r(kAttr, x);
    if (attr_code(r, nnod, routine) == code) {
      found = 1;
      return;
    }
    x = r.i(E().attr_next);
  }
}

// The attribute record of CODE on the list from FIRST of the kind-2
// element ELEMENT of NNOD nodes, walked as GELXRC walks it and made at the
// list's end when absent: PUT is called with its Rec.
template <class Put>
void put_attr(std::int32_t element, std::int32_t nnod, std::int32_t first, std::int32_t code,
              std::string_view routine, Put put) {
  std::int32_t last = kNone;
  pg::StepLimit limit(kAttr);
  for (std::int32_t x = first; x != kNone;) {
    if (!limit.step()) pg::damaged_value("IPATR", x, "GELXRC");
    last = x;
    const Rec r(kAttr, x);
    if (attr_code(r, nnod, routine) == code) {
      put(r);
      return;
    }
    x = r.i(E().attr_next);
  }
  std::int32_t previous = last;
  std::int32_t made = kNone;
  NEWELX(previous, code, nnod, made);
  if (first == kNone) pg::put_i(kEl, element, E().attr_list, made);
  put(Rec(kAttr, made));
}

// Kind-1 node tree: the AVL node of local index K.
std::int32_t kind1_node(std::int32_t element, std::int32_t k, std::string_view routine) {
  const std::int32_t root = pg::get_i(kEl, element, E().attr_list);
  std::int32_t parent = kNone, node = kNone;
  AVLSRC(kAttr, &k, 1, parent, node, root);
  if (node == kNone) pg::damaged(-14, routine);
  return node;
}

std::int32_t kind1_data(std::int32_t node) { return pg::avl_data(kAttr, node, 0); }

void set_kind1_data(std::int32_t node, std::int32_t value) {
  pg::set_avl_data(kAttr, node, 0, value);
}

// The attribute record of CODE on the list from FIRST of an element of
// NNOD nodes, walked as GELXRC walks it; READ is called with the record's
// Rec when found. False when the list has no such record.
template <class Read>
bool find_attr(std::int32_t first, std::int32_t code, std::int32_t nnod, std::string_view routine,
               Read read) {
  pg::StepLimit limit(kAttr);
  for (std::int32_t x = first; x != kNone;) {
    if (!limit.step()) pg::damaged_value("IPATR", x, "GELXRC");
    const Rec r(kAttr, x);
    if (attr_code(r, nnod, routine) == code) {
      read(r);
      return true;
    }
    x = r.i(E().attr_next);
  }
  return false;
}

// Shared reader and writer of GELIP / PELIP / SELIP. A reader runs once per
// record written to the interface file, so the element's own fields come
// from one read of its record and the attribute list is walked once.
void read_attribute(std::int32_t element, std::int32_t k, std::int32_t code,
                    std::int32_t& pointer) {
  std::int32_t kind = 0, first = kNone, nnod = 0;
  {
    const Rec r(kEl, element);
    const Head h = element_head(element, r, "GELIP");
    kind = h.kind;
    nnod = h.nnod;
    if (k == 0) {
      const std::int32_t field = element_field(kind, code);
      if (field < 0) pg::illegal("LIP", code, "GELIP");
      pointer = r.i(field);
      return;
    }
    if (kind != 1) {
      if (k < 1 || k > nnod) pg::illegal("IXNOD", k, "GELIP");
      if (code == 5) {
        pointer = r.i(node_slot(k));
        return;
      }
      if (code < 8 || code > 12) pg::illegal("LIP", code, "GELIP");
      first = r.i(E().attr_list);
    }
  }
  if (kind == 1) {
    if (code != 5) pg::illegal("LIP", code, "GELIP");
    pointer = kind1_data(kind1_node(element, k, "GELIP"));
    return;
  }
  pointer = kNone;
  find_attr(first, code, nnod, "GELIP",
            [&](const Rec& r) { pointer = r.i(E().attr_nodes + (k - 1) * P()); });
}

void write_attribute(std::int32_t element, std::int32_t k, std::int32_t code,
                     std::int32_t pointer, std::string_view routine) {
  // The record of a kind-2 element stays at hand until the next engine
  // call; element_head reads a kind-1 element's key, so R is used for
  // kind 2 only.
  const Rec r(kEl, element);
  const Head h = element_head(element, r, routine);
  const std::int32_t kind = h.kind;
  if (k == 0) {
    const std::int32_t field = element_field(kind, code);
    if (field < 0) pg::illegal("LIP", code, routine);
    if (kind == 2)
      r.set(field, pointer);
    else
      pg::put_i(kEl, element, field, pointer);
    return;
  }
  if (kind == 1) {
    if (code != 5) pg::illegal("LIP", code, routine);
    const std::int32_t node = kind1_node(element, k, routine);
    const std::int32_t old = kind1_data(node);
    relink(old, pointer, element, routine);
    set_kind1_data(kind1_node(element, k, routine), pointer);
    return;
  }
  const std::int32_t nnod = h.nnod;
  if (k < 1 || k > nnod) pg::illegal("IXNOD", k, routine);
  if (code == 5) {
    const std::int32_t old = pg::get_i(kEl, element, node_slot(k));
    relink(old, pointer, element, routine);
    pg::put_i(kEl, element, node_slot(k), pointer);
  } else if (code >= 8 && code <= 12) {
    put_attr(element, nnod, r.i(E().attr_list), code, routine,
             [&](const Rec& a) { a.set(E().attr_nodes + (k - 1) * P(), pointer); });
  } else {
    pg::illegal("LIP", code, routine);
  }
}

}  // namespace

// ===========================================================================
// Creation and deletion
// ===========================================================================

void NEWELB(std::int32_t eltype, std::int32_t extno, std::int32_t given,
            const std::int32_t* nodes, std::int32_t nnod, std::int32_t& element,
            std::int32_t& status) {
  const ElementLayout& e = E();
  element = kNone;
  status = 0;
  if (extno < 0 || extno >= e.limit) pg::illegal("IELNX", extno, "NEWELB");
  std::int32_t pos = 0;
  if (GPTKEY(kEl, 2, extno - e.limit, pos) != kNone) {
    status = kPgDuplicateElement;
    return;
  }
  const std::int32_t rec = pg::create(kEl, e.fixed + nnod * P(), status, "NEWELB");
  if (status != 0) return;
  CNGKEY(kEl, rec, 2, extno - e.limit);
  std::int32_t number = 0;
  GVAKEY(kEl, rec, 1, number);
  {
    const Rec rec_words(kEl, rec);
    pg::RecFields r(rec_words);
    r.set(e.kind, 2);
    r.set(e.internal, number);
    r.set(e.nnod, nnod);
    r.set(e.attr_list, kNone);
    r.set(e.link6, kNone);
    r.set(e.tag, 0);
    r.set(e.external, extno);
    r.set(e.eltype, eltype);
    r.set(e.value211, 0);
    for (std::int32_t f : {e.material, e.link138, e.transformation, e.link31, e.link54, e.link57,
                           e.link58, e.link76, e.s6_ptr})
      if (f >= 0) r.set(f, kNone);
    if (e.s6_int >= 0) r.set(e.s6_int, 0);
    if (e.end_ptr >= 0) {
      r.set(e.end_ptr, kNone);
      r.set(e.end_ptr + P(), kNone);
      r.fill(e.end_a, 2, 0);
      r.fill(e.end_b, 2, 0);
    }
    for (std::int32_t k = 1; k <= nnod; ++k)
      r.set(node_slot(k), given != 0 ? nodes[k - 1] : kNone);
    r.write();
  }
  if (linked() && given != 0) {
    for (std::int32_t k = 0; k < nnod; ++k) {
      if (nodes[k] == kNone) continue;
      status = new_link(nodes[k], rec);
      if (status != 0) {
        // Nothing of a failed creation stays behind.
        for (std::int32_t j = 0; j < k; ++j)
          if (nodes[j] != kNone) DELNEL(nodes[j], rec);
        DELDAT(kEl, rec);
        return PGSTAT(status, "NEWELB");
      }
    }
  }
  element = rec;
}

void DELEL(std::int32_t element, std::int32_t& status) {
  const ElementLayout& e = E();
  status = 0;
  if (element == kNone) return;
  Head h;
  std::int32_t number = 0;
  {
    const Rec r(kEl, element);
    h = element_head(element, r, "DELEL");
    number = r.i(e.internal);
  }
  check_data(element, h, 208, number, "DELEL");
  const std::int32_t kind = h.kind;
  // Nothing may keep pointing at the element: its loads go first.
  if (kind == 1) {
    pg::delete_owner_loads(element, 59, GELIP);
  } else {
    for (std::int32_t code : {54, 57, 58, 76}) pg::delete_owner_loads(element, code, GELIP);
  }
  std::int32_t attrs = kNone, nnod = 0;
  std::vector<std::int32_t> nodes;
  {
    const Rec r(kEl, element);
    attrs = r.i(e.attr_list);
    nnod = r.i(e.nnod);
    if (kind == 2) {
      nodes.resize(static_cast<std::size_t>(std::max(nnod, 0)));
      r.geti(e.fixed, nodes.data(), nnod);
    }
  }
  if (kind == 1) {
    if (attrs != kNone) {
      if (linked()) {
        std::int32_t x = kNone;
        AVLFST(kAttr, x, attrs);
        for (; x != kNone; AVLNXT(kAttr, x, x)) nodes.push_back(kind1_data(x));
        for (std::int32_t node : nodes)
          if (node != kNone) DELNEL(node, element);
      }
      AVLDTR(kAttr, attrs);
    }
  } else {
    if (linked())
      for (std::int32_t node : nodes)
        if (node != kNone) DELNEL(node, element);
    for (std::int32_t x = attrs; x != kNone;) {
      const std::int32_t next = pg::get_i(kAttr, x, e.attr_next);
      DELDAT(kAttr, x);
      x = next;
    }
  }
  // The element with the highest number takes over this element's number.
  pg::delete_renumbered(kEl, element, number, e.internal);
}

// ===========================================================================
// Attributes
// ===========================================================================

void GELIP(std::int32_t element, std::int32_t k, std::int32_t code, std::int32_t& pointer) {
  const std::int32_t timer = k == 0 ? 65 : 66;
  TIMBGN(timer, "GELIP");
  read_attribute(element, k, code, pointer);
  TIMEND(timer, "GELIP");
}

void element_node_pointers(std::int32_t element, std::int32_t first_code, std::int32_t last_code,
                           std::int32_t maximum, std::int32_t* pointers, std::int32_t& nnod,
                           float* z_vectors) {
  if (z_vectors != nullptr && first_code != 8) pg::illegal("LIP", first_code, "GELZVC");
  if (first_code < 8 || first_code > 12) pg::illegal("LIP", first_code, "GELIP");
  if (last_code < first_code || last_code > 12) pg::illegal("LIP", last_code, "GELIP");
  std::int32_t first = kNone;
  {
    const Rec r(kEl, element);
    const Head h = element_head(element, r, "GELIP");
    if (h.kind != 2) pg::damaged_value("IELKD", h.kind, "GELIP");
    nnod = h.nnod;
    first = r.i(E().attr_list);
  }
  const std::int32_t codes = last_code - first_code + 1;
  const std::int32_t n = std::clamp(nnod, 0, maximum);
  std::fill_n(pointers, static_cast<std::size_t>(codes * n), kNone);
  if (z_vectors != nullptr) std::fill_n(z_vectors, static_cast<std::size_t>(3 * n), 0.0f);
  // As GELXRC: the first record of a code holds, and the walk stops once
  // every code asked for is found.
  std::int32_t missing = codes;
  std::array<bool, 5> seen{};
  pg::StepLimit limit(kAttr);
  for (std::int32_t x = first; x != kNone && missing > 0;) {
    if (!limit.step()) pg::damaged_value("IPATR", x, "GELXRC");
    const Rec r(kAttr, x);
    const std::int32_t c = attr_code(r, nnod, "GELIP") - first_code;
    if (c >= 0 && c < codes && !seen[static_cast<std::size_t>(c)]) {
      seen[static_cast<std::size_t>(c)] = true;
      --missing;
      for (std::int32_t k = 1; k <= n; ++k)
        pointers[codes * (k - 1) + c] = r.i(E().attr_nodes + (k - 1) * P());
      if (c == 0 && z_vectors != nullptr)
        for (std::int32_t k = 1; k <= n; ++k)
          r.getr(2 * P() + nnod * P() + 3 * putget_state().r * (k - 1), z_vectors + 3 * (k - 1), 3);
    }
    x = r.i(E().attr_next);
  }
}

void PELIP(std::int32_t element, std::int32_t k, std::int32_t code, std::int32_t pointer) {
  TIMBGN(67, "PELIP");
  if (k == 0 && (code == 54 || code == 57 || code == 58 || code == 59 || code == 76))
    pg::illegal("LIP", code, "PELIP");
  write_attribute(element, k, code, pointer, "PELIP");
  TIMEND(67, "PELIP");
}

void SELIP(std::int32_t element, std::int32_t k, std::int32_t code, std::int32_t pointer) {
  write_attribute(element, k, code, pointer, "SELIP");
}

void GELBIP(std::int32_t element, std::int32_t maximum, std::int32_t* nodes, std::int32_t& nnod) {
  const Rec r(kEl, element);
  const Head h = element_head(element, r, "GELBIP");
  if (h.kind != 2) pg::damaged_value("IELKD", h.kind, "GELBIP");
  nnod = h.nnod;
  r.geti(E().fixed, nodes, std::min(maximum, nnod));
}

void PELBIP(std::int32_t element, std::int32_t, const std::int32_t* nodes, std::int32_t nnod) {
  std::vector<std::int32_t> old;
  {
    const Rec r(kEl, element);
    const Head h = element_head(element, r, "PELBIP");
    if (h.kind != 2) pg::damaged_value("IELKD", h.kind, "PELBIP");
    if (nnod != h.nnod) pg::illegal("NNOD", nnod, "PELBIP");
    old.resize(static_cast<std::size_t>(nnod));
    r.geti(E().fixed, old.data(), nnod);
  }
  for (std::int32_t k = 0; k < nnod; ++k) {
    if (old[static_cast<std::size_t>(k)] == nodes[k]) continue;
    relink(old[static_cast<std::size_t>(k)], nodes[k], element, "PELBIP");
    pg::put_i(kEl, element, node_slot(k + 1), nodes[k]);
  }
}

void GELIDT(std::int32_t element, std::int32_t code, std::int32_t& value) {
  Head h;
  {
    const Rec r(kEl, element);
    h = element_head(element, r, "GELIDT");
    const std::int32_t field = data_field(h.kind, code);
    if (field < 0) pg::illegal("LIDATA", code, "GELIDT");
    value = r.i(field);
  }
  check_data(element, h, code, value, "GELIDT");
}

std::int32_t element_data(std::int32_t element, std::span<const std::int32_t> codes,
                          std::span<std::int32_t> values) {
  return element_data(element, codes, values, {}, {});
}

std::int32_t element_data(std::int32_t element, std::span<const std::int32_t> codes,
                          std::span<std::int32_t> values,
                          std::span<const std::int32_t> pointer_codes,
                          std::span<std::int32_t> pointers) {
  Head h;
  {
    const Rec r(kEl, element);
    h = element_head(element, r, "GELIDT");
    for (std::size_t c = 0; c < codes.size() && c < values.size(); ++c) {
      const std::int32_t field = data_field(h.kind, codes[c]);
      values[c] = field < 0 ? 0 : r.i(field);
    }
    for (std::size_t c = 0; c < pointer_codes.size() && c < pointers.size(); ++c) {
      const std::int32_t field = element_field(h.kind, pointer_codes[c]);
      if (field < 0) pg::illegal("LIP", pointer_codes[c], "GELIP");
      pointers[c] = r.i(field);
    }
  }
  for (std::size_t c = 0; c < codes.size() && c < values.size(); ++c)
    check_data(element, h, codes[c], values[c], "GELIDT");
  return h.kind;
}

void PELIDT(std::int32_t element, std::int32_t code, std::int32_t value) {
  const ElementLayout& e = E();
  const std::int32_t kind = pg::get_i(kEl, element, e.kind);
  std::int32_t field = -1;
  switch (code) {
    case 210: field = e.tag; break;
    case 206: field = kind == 2 ? e.external : -1; break;
    case 207: field = kind == 2 ? e.eltype : -1; break;
    case 211: field = kind == 2 ? e.value211 : -1; break;
    default: break;
  }
  if (field < 0) pg::illegal("LIDATA", code, "PELIDT");
  if (code == 206) {
    // The key must stay an external number's key.
    if (value < 0 || value >= e.limit) pg::illegal("IELNX", value, "PELIDT");
    CNGKEY(kEl, element, 2, value - e.limit);
  }
  pg::put_i(kEl, element, field, value);
}

void GELTG(std::int32_t element, std::int32_t digit, std::int32_t& value) {
  value = pg::read_tag_digit(kEl, element, E().tag, digit, 4, "GELTG");
}

void PELTG(std::int32_t element, std::int32_t digit, std::int32_t value) {
  pg::write_tag_digit(kEl, element, E().tag, digit, value, 4, "ITAGE", "PELTG");
}

void GELXTR(std::int32_t element, std::int32_t end, std::int32_t& pointer, std::int32_t& a,
            std::int32_t& b) {
  const ElementLayout& e = E();
  if ((end != 1 && end != 2) || e.end_ptr < 0) return;
  const Rec r(kEl, element);
  pointer = r.i(e.end_ptr + (end - 1) * P());
  a = r.i(e.end_a + end - 1);
  b = r.i(e.end_b + end - 1);
}

void PELXTR(std::int32_t element, std::int32_t end, std::int32_t pointer, std::int32_t a,
            std::int32_t b) {
  const ElementLayout& e = E();
  if ((end != 1 && end != 2) || e.end_ptr < 0) return;
  const Rec r(kEl, element);
  r.set(e.end_ptr + (end - 1) * P(), pointer);
  r.set(e.end_a + end - 1, a);
  r.set(e.end_b + end - 1, b);
}

void GELZVC(std::int32_t element, std::int32_t k, std::span<float, 3> vector) {
  std::int32_t nnod = 0, first = kNone;
  {
    const Rec r(kEl, element);
    nnod = element_head(element, r, "GELZVC").nnod;
    if (k < 1 || k > nnod) pg::illegal("IXNOD", k, "GELZVC");
    first = r.i(E().attr_list);
  }
  std::fill(vector.begin(), vector.end(), 0.0f);
  const std::int32_t field = 2 * P() + nnod * P() + 3 * putget_state().r * (k - 1);
  find_attr(first, 8, nnod, "GELZVC", [&](const Rec& r) { r.getr(field, vector.data(), 3); });
}

void PELZVC(std::int32_t element, std::int32_t k, std::span<const float, 3> vector) {
  const Rec r(kEl, element);
  const Head h = element_head(element, r, "PELZVC");
  const std::int32_t nnod = h.nnod;
  if (k < 1 || k > nnod) pg::illegal("IXNOD", k, "PELZVC");
  std::int32_t first = kNone;
  if (h.kind == 2) {
    // Nothing was read since R: the record is at hand.
    first = r.i(E().attr_list);
  } else {
    const Rec again(kEl, element);
    element_head(element, again, "PELZVC");
    first = again.i(E().attr_list);
  }
  const std::int32_t field = 2 * P() + nnod * P() + 3 * putget_state().r * (k - 1);
  put_attr(element, nnod, first, 8, "PELZVC", [&](const Rec& a) { a.setr(field, vector.data(), 3); });
}

void GELTMT(std::int32_t element, std::span<float, 12> values) {
  const Rec r(kEl, element);
  const std::int32_t kind = element_head(element, r, "GELTMT").kind;
  if (kind != 1) pg::damaged_value("IELKD", kind, "GELTMT");
  r.getr(E().kind1_transform, values.data(), 12);
}

void GELFST(std::int32_t& element) { element = GPTNXT(kEl, 1); }

void GELNXT(std::int32_t element, std::int32_t& next) { next = GPTNXT(kEl, element); }

void NUMEL(std::int32_t& count) { ANTDAT(kEl, count); }

void GIPELB(std::int32_t extno, std::int32_t& element) {
  if (extno < 0 || extno >= E().limit) pg::illegal("IELNX", extno, "GIPELB");
  std::int32_t pos = 0;
  element = GPTKEY(kEl, 2, extno - E().limit, pos);
}

void GSQEL(std::int32_t n, std::int32_t& element) {
  std::int32_t value = 0;
  element = GPTSEQ(kEl, 1, n, value);
}

void GIPEL2(std::int32_t position, std::int32_t& a, std::int32_t& b, std::int32_t& extno,
            std::int32_t& element) {
  std::int32_t value = 0;
  element = GPTSEQ(kEl, 2, position, value);
  a = b = extno = 0;
  if (element == kNone) return;
  if (value >= 0) {
    a = value;
    b = pg::get_i(kEl, element, E().eltype);
  } else {
    extno = value + E().limit;
  }
}

void GELXRC(std::int32_t first, std::int32_t code, std::int32_t& found, std::int32_t& record) {
  walk_attrs(first, code, -1, found, record, "GELXRC");
}

void GELXRP(std::int32_t record, std::int32_t k, std::int32_t& pointer) {
  pointer = pg::get_i(kAttr, record, E().attr_nodes + (k - 1) * P());
}

void PELXRP(std::int32_t record, std::int32_t k, std::int32_t pointer) {
  pg::put_i(kAttr, record, E().attr_nodes + (k - 1) * P(), pointer);
}

void NEWELX(std::int32_t& previous, std::int32_t code, std::int32_t nnod, std::int32_t& record) {
  const std::int32_t length = attr_length(code, nnod);
  std::int32_t status = 0;
  record = pg::create(kAttr, length, status, "NEWELX");
  if (status != 0) MSGSYS("NEWELX");
  {
    const Rec rec_words(kAttr, record);
    pg::RecFields r(rec_words);
    r.set(E().attr_code, code);
    r.set(E().attr_next, kNone);
    for (std::int32_t k = 1; k <= nnod; ++k) r.set(E().attr_nodes + (k - 1) * P(), kNone);
    r.write();
  }
  if (previous != kNone)
    pg::put_i(kAttr, previous, E().attr_next, record);
  else
    previous = record;
}

// ===========================================================================
// Node-element links
// ===========================================================================

void NEWNEL(std::int32_t node, std::int32_t element) {
  TIMBGN(56, "NEWNEL");
  link_or_stop(node, element, "NEWNEL");
  TIMEND(56, "NEWNEL");
}

void DELNEL(std::int32_t node, std::int32_t element) {
  const NodeLayout& n = N();
  std::int32_t head = kNone, count = 0;
  {
    const Rec r(kTypeNode, node);
    head = r.i(n.link_list);
    count = r.i(n.link_count);
  }
  // The walk checks the count on its way: the record found must be one the
  // count includes.
  std::int32_t place = 0;
  for (std::int32_t x = pg::get_i(kLink, head, n.link_next), from = head; x != head;) {
    const Rec l(kLink, x);
    // Each link points back at the one before it, so the walk cannot
    // circle without coming back to the head.
    if (l.i(n.link_prev) != from) pg::damaged_value("IPLNK", x, "DELNEL");
    from = x;
    if (++place > count) pg::damaged_mismatch("NLINK", count, "K", place, "DELNEL");
    if (l.i(n.link_element) == element) {
      REMTWL(kLink, n.link_next, n.link_prev, x);
      DELDAT(kLink, x);
      pg::put_i(kTypeNode, node, n.link_count, count - 1);
      return;
    }
    x = l.i(n.link_next);
  }
  pg::damaged_value("IPEL", element, "DELNEL");
}

}  // namespace blm
