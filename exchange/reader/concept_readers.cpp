// Record handlers of the structure concepts: empty concepts in pass 1
// ("SCONCEPT"), their type, parent and concept lists and their property
// records in pass 3, and their node or element and their property lists in
// pass 4. Concepts and property records are found by their numbers in the
// file.
//
// A concept reference that names no concept of the file, and a mesh that
// names no node or element, are damage: a segment belongs to its member or
// pile, a joint holds its node and a segment its element, and the lists of
// a member or pile name its parts, so the record is refused (a property
// reference that names nothing is null). Every joint and segment gets its
// mesh: one that no "SCONMESH" gives is named with its "SCONCEPT" when the
// reading ends. Counts that the file gives are checked against the record
// before a list is built, and every virtual array opened here is released
// (or deleted) again on every path, so a damaged record can never use up
// the model's array handles.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "exchange/reader/element_readers.h"
#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/reader/reader_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm {

namespace {

using reader::illegal_value;
using reader::ivalue;
using reader::report;
using reader::value;

constexpr std::int32_t kSelectionKind = 1;  // "SPROSELE"
constexpr std::int32_t kPileKind = 9;
constexpr float kNodeCode = 901.0f;
constexpr float kSoilMark = 1000.0f;

struct Concept {
  std::int32_t object = 0, name = NONEPT(), description = NONEPT(), type = 0, role = 0;
  std::int32_t parent = NONEPT(), list1 = NONEPT(), list2 = NONEPT(), count1 = 0, count2 = 0;
  std::int32_t properties = NONEPT(), property_count = 0, elements = NONEPT(), nodes = NONEPT();
};

Concept read_concept(std::int32_t record) {
  Concept c;
  GETSCO(record, c.object, c.name, c.description, c.type, c.role, c.parent, c.list1, c.list2,
         c.count1, c.count2, c.properties, c.property_count, c.elements, c.nodes);
  return c;
}

// A new virtual array holding ENTRIES; its reference, or null with STATUS
// set when the model could not take it (the array is then gone again).
std::int32_t new_array(std::span<const std::int32_t> entries, std::int32_t& status) {
  std::int32_t slot = 0;
  FIXARR(kVirtualArrayType, NONEPT(), slot, status);
  if (status != 0) return NONEPT();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    PUPARR(slot, static_cast<std::int32_t>(k + 1), entries[k], status);
    if (status != 0) {
      std::int32_t root = NONEPT(), st = 0;
      RELARR(root, slot, st);
      return NONEPT();
    }
  }
  std::int32_t root = NONEPT();
  RELARR(root, slot, status);
  if (status != 0) {
    std::int32_t st = 0;
    DELARR(slot, st);
    return NONEPT();
  }
  return root;
}

// Concepts numbered by values FIRST to FIRST + N - 1 into OUT; false after
// message -33 when a number names no concept.
bool concepts_of(std::span<const float> data, std::size_t first, std::int32_t n,
                 std::vector<std::int32_t>& out) {
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t number = ivalue(data, first + static_cast<std::size_t>(k));
    out.push_back(reader::concept_numbered(number));
    if (out.back() == NONEPT()) {
      reader::missing("CONCEPT", number, 2);
      return false;
    }
  }
  return true;
}

}  // namespace

void RSCON1(std::int32_t, std::span<float> data, std::int32_t, std::int32_t, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  const std::int32_t number = ivalue(data, 2);
  std::int32_t record = NONEPT();
  NEWSCO(number, NONEPT(), 0, 0, NONEPT(), NONEPT(), NONEPT(), 0, 0, NONEPT(), NONEPT(), record,
         status);
  if (status == 0) reader::remember(reader::reader_cache().concepts, number, record);
}

void RSCON3(std::int32_t, std::span<float> data, std::int32_t count, std::int32_t line,
            std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  const std::int32_t number = ivalue(data, 2);
  const std::int32_t record = reader::concept_numbered(number);
  if (record == NONEPT()) return;
  // The type selects the record's layout: another value is damage, not a
  // concept to leave out.
  std::int32_t type = 0;
  if (!reader::selector(data, 3, "TYPE", [](std::int32_t t) { return t >= 1 && t <= 6; }, type)) {
    ok = 0;
    return;
  }
  const std::int32_t role = ivalue(data, 4);
  switch (type) {
    case 1:
    case 4:
      PDSCO2(record, type, 0, NONEPT(), 0, 1);
      reader::reader_cache().meshless.try_emplace(number, line);
      return;
    case 2:
    case 5: {
      const std::int32_t p = ivalue(data, 5);
      const std::int32_t parent = reader::concept_numbered(p);
      if (parent == NONEPT()) {
        reader::missing("CONCEPT", p, 2);
        ok = 0;
        return;
      }
      PDSCO2(record, type, role, parent, 1, 0);
      reader::reader_cache().meshless.try_emplace(number, line);
      return;
    }
    case 3:
    case 6: {
      const std::int32_t n1 = ivalue(data, 6), n2 = ivalue(data, 7);
      if (n1 < 0 || n2 < 0 || std::int64_t{7} + n1 + n2 > count) {
        report(-14, 1);
        ok = 0;
        return;
      }
      const std::int32_t p = ivalue(data, 5);
      const std::int32_t parent = p == 0 ? NONEPT() : reader::concept_numbered(p);
      if (parent == NONEPT() && p != 0) {
        reader::missing("CONCEPT", p, 2);
        ok = 0;
        return;
      }
      std::vector<std::int32_t> first, second;
      if (!concepts_of(data, 8, n1, first) || !concepts_of(data, 8 + static_cast<std::size_t>(n1), n2, second)) {
        ok = 0;
        return;
      }
      PDSCO2(record, type, role, parent, n1, n2);
      const std::int32_t a1 = n1 > 0 ? new_array(first, status) : NONEPT();
      if (status != 0) return;
      const std::int32_t a2 = n2 > 0 ? new_array(second, status) : NONEPT();
      PDSCO1(record, a1, a2);
      return;
    }
    default:
      MSGSYS("RSCON3");
  }
}

void RSPRO(std::int32_t, std::span<float> data, std::int32_t count, std::int32_t,
           std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  const std::int32_t number = ivalue(data, 2);
  std::int32_t kind = 0;
  std::int64_t first = 0, n = 0;
  if (value(data, 4) == kSoilMark) {
    first = 5;
    n = std::int64_t{ivalue(data, 1)} - 4;
    if (!reader::selector(data, 3, "KIND", [](std::int32_t k) { return k >= 10 && k <= 15; }, kind, 1)) {
      ok = 0;
      return;
    }
  } else {
    const std::int32_t pairs = ivalue(data, 3);
    first = 4;
    n = 2 * std::int64_t{pairs};
    // The first code selects the kind of the attribute.
    std::int32_t code = 0;
    if (pairs > 0 &&
        !reader::selector(data, 4, "CODE", [](std::int32_t c) { return c >= 0 && c < 1000; }, code, 1)) {
      ok = 0;
      return;
    }
    kind = code < 200 ? 1 : (code < 900 ? code / 100 : 9);
  }
  if (n < 0 || first + n - 1 > count) {
    report(-14, 1);
    ok = 0;
    return;
  }
  std::vector<float> values(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) values[static_cast<std::size_t>(k)] = value(data, static_cast<std::size_t>(first + k));
  const auto at = [&](std::size_t k) { return static_cast<std::size_t>(first) + k; };
  if (kind == kPileKind) {
    // The value after a node code is a node, kept as its reference.
    for (std::size_t k = 1; k < values.size(); ++k) {
      if (values[k - 1] != kNodeCode) continue;
      std::int32_t node = NONEPT();
      GSQNOD(ivalue(data, at(k)), node);
      values[k] = static_cast<float>(node);
    }
  }
  // A property selection's values are integers, kinds and numbers of
  // properties, taken as such when a concept takes its list (RSCPLS).
  if (kind == kSelectionKind)
    for (std::size_t k = 0; k < values.size(); ++k) ivalue(data, at(k));
  std::int32_t record = NONEPT();
  NEWSCA(number, NONEPT(), kind, values.data(), static_cast<std::int32_t>(n), record, status);
  if (status == 0) reader::remember(reader::reader_cache().attributes, std::pair{kind, number}, record);
}

void RSCMSH(std::int32_t, std::span<float> data, std::int32_t, std::int32_t, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  // Value 4: 1 a node, 2 an element.
  std::int32_t member_kind = 0;
  if (!reader::selector(data, 4, "MESH", [](std::int32_t m) { return m == 1 || m == 2; },
                        member_kind)) {
    ok = 0;
    return;
  }
  const std::int32_t record = reader::concept_numbered(ivalue(data, 2));
  if (record == NONEPT()) return;
  const Concept c = read_concept(record);
  const std::int32_t number = ivalue(data, 6);
  std::int32_t member = NONEPT();
  const bool joint = c.type == 1 || c.type == 4, segment = c.type == 2 || c.type == 5;
  if (!joint && !segment) {
    PDSCO6(record, NONEPT(), NONEPT());
    return;
  }
  if (joint)
    GSQNOD(number, member);
  else
    GSQEL(number, member);
  if (member == NONEPT()) {
    reader::missing(joint ? "NODE" : "ELEMENT", number, 2);
    ok = 0;
    return;
  }
  const std::int32_t list = new_array(std::span(&member, 1), status);
  if (status != 0) return;
  if (joint)
    PDSCO6(record, NONEPT(), list);
  else
    PDSCO6(record, list, NONEPT());
  reader::reader_cache().meshless.erase(ivalue(data, 2));
}

void RSCPLS(std::int32_t, std::span<float> data, std::int32_t, std::int32_t, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  const std::int32_t record = reader::concept_numbered(ivalue(data, 2));
  const std::int32_t selection = reader::attribute_numbered(kSelectionKind, ivalue(data, 5));
  if (record == NONEPT() || selection == NONEPT()) return;
  std::int32_t object = 0, name = NONEPT(), description = NONEPT(), kind = 0, count = 0;
  GETSCA(selection, object, name, description, kind, {}, count);
  std::vector<float> pairs(static_cast<std::size_t>(std::max(count, 0)));
  GETSCA(selection, object, name, description, kind, pairs, count);
  const std::size_t n = pairs.size() / 2;
  std::vector<std::int32_t> properties(n);
  for (std::size_t k = 0; k < n; ++k)
    properties[k] = reader::attribute_numbered(nearest_int(pairs[2 * k]), nearest_int(pairs[2 * k + 1]));
  const std::int32_t array = new_array(properties, status);
  if (status == 0) PDSCO5(record, array, static_cast<std::int32_t>(n));
}

bool concepts_meshed() {
  const auto& meshless = reader::reader_cache().meshless;
  for (const auto& [number, line] : meshless) {
    reader::missing("MESH OF CONCEPT", number, 2);
    REAMSG(-10);
    MSGINT(line);
    MSGTXT("SCONCEPT");
    issue_with_copy(0);
  }
  return meshless.empty();
}

}  // namespace blm
