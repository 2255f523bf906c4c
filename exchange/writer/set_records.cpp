// Set and concept records of the interface file.
//
// Sets: each named set with members gets a number in the file (1, 2, ...
// in set order; a set whose name is empty keeps its number unused), its
// name record and its members by internal number, elements before nodes,
// in logical records of at most 1019 members.
//
// Concepts: the concepts and attributes are renumbered in database order
// first, so that every number a record refers to (parent, listed concepts,
// attributes) is the one written in that concept's or attribute's own
// record.
#include "exchange/writer/set_records.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <string>
#include <vector>

#include "exchange/writer/loads_sets_common.h"
#include "exchange/writer/section_records.h"
#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/concepts.h"
#include "modeldb/putget/modelfile.h"
#include "modeldb/putget/nodes.h"
#include "modeldb/putget/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kNone = NONEPT();
constexpr std::int32_t kTextLength = 64;
constexpr std::int32_t kMembersPerRecord = 1019;
constexpr std::int32_t kHeaderValues = 5;
constexpr std::int32_t kDescriptionLines = 4;

// --- sets ----------------------------------------------------------------------------------------

// Internal number of an element member: its place in the element
// sequence, found from the number it carries and checked there.
std::int32_t element_position(std::int32_t element, std::int32_t elements) {
  std::int32_t position = 0, found = kNone;
  GELIDT(element, 208, position);
  if (position >= 1 && position <= elements) GSQEL(position, found);
  if (found == element) return position;
  for (std::int32_t i = 1; i <= elements; ++i) {
    GSQEL(i, found);
    if (found == element) return i;
  }
  MSGSYS("WSET");
}

// The internal numbers of the set's members of data type DTYPE (20
// elements, 10 nodes).
std::vector<float> set_members(std::int32_t set, std::int32_t dtype, std::int32_t elements) {
  std::vector<float> numbers;
  OPNSET(set);
  SELSET(set, dtype);
  for (;;) {
    std::int32_t isutp = 0, isuin = 0, type = 0, member = kNone;
    GNXSEL(set, isutp, isuin, type, member);
    if (member == kNone) break;
    std::int32_t number = 0;
    if (dtype == 20)
      number = element_position(member, elements);
    else
      GNODID(member, 201, number);
    numbers.push_back(static_cast<float>(number));
  }
  CLSSET(set);
  return numbers;
}

// "GSETMEMB" records of one member type (MEMBER_KIND 2 elements, 1
// nodes): logical records of at most 1019 members after five header
// values, each handed to the card writer in chunks of the buffer limit,
// the later chunks under a blank name so that they continue the record.
bool write_members(const std::vector<float>& members, std::int32_t set_number,
                   std::int32_t member_kind, std::span<float> values, std::int32_t limit,
                   std::int32_t unit, std::int32_t form, std::int32_t& cards,
                   std::int32_t& status) {
  const auto total = static_cast<std::int32_t>(members.size());
  std::vector<float> record;
  std::int32_t done = 0;
  for (std::int32_t serial = 1; done < total; ++serial) {
    const std::int32_t left = total - done;
    const std::int32_t here = std::min(left, kMembersPerRecord);
    record.assign({static_cast<float>(std::min(left + kHeaderValues, kMembersPerRecord + kHeaderValues)),
                   static_cast<float>(set_number), static_cast<float>(serial),
                   static_cast<float>(member_kind), 0.0f});
    record.insert(record.end(), members.begin() + done, members.begin() + done + here);
    done += here;
    const auto size = static_cast<std::int32_t>(record.size());
    for (std::int32_t from = 0; from < size; from += limit) {
      const std::int32_t n = std::min(limit, size - from);
      std::copy_n(record.begin() + from, n, values.begin());
      if (!wrl::put_record(from == 0 ? "GSETMEMB" : "        ", values, n, unit, form, cards,
                           status))
        return false;
    }
  }
  return true;
}

constexpr const char* kSetKindText[] = {": ELEMENTS AND NODES", ": NODES ONLY",
                                        ": ELEMENTS ONLY"};

}  // namespace

void WSET(std::int32_t super, std::span<float> values, std::int32_t length,
          std::int32_t dimension, std::int32_t unit, std::int32_t form,
          std::string_view program, std::int32_t program_length, std::int32_t& cards,
          std::int32_t& status) {
  std::int32_t isutp = 0, isuin = 0, st = 0;
  WHCSEL(isutp, isuin, st);
  if (st != 0) return;
  std::int32_t elements = 0;
  NUMEL(elements);
  const std::int32_t limit = std::min<std::int32_t>(length, static_cast<std::int32_t>(values.size())) / 4 * 4;
  if (limit < 4) MSGSYS("WSET");

  std::int32_t number = 0;
  std::int32_t set = kNone;
  for (GSETNX(set); set != kNone; GSETNX(set)) {
    std::int32_t kind = -1;
    GSETLK(set, kind);
    if (kind < 0 || kind > 2) continue;
    const bool with_elements = kind != 1, with_nodes = kind != 2;
    std::vector<float> element_members, node_members;
    if (with_elements) element_members = set_members(set, 20, elements);
    if (with_nodes) node_members = set_members(set, 10, elements);
    if (element_members.empty() && node_members.empty()) continue;
    ++number;

    std::vector<std::string> texts(kDescriptionLines + 1, std::string(kTextLength, ' '));
    std::int32_t name_length = 0;
    DMGNAM(set, texts[0], name_length);
    if (name_length <= 0) continue;
    const std::string name = texts[0].substr(0, static_cast<std::size_t>(name_length));
    WTDNAM(super, program, program_length, texts, kTextLength, name_length, number, 170, values,
           length, unit, form, cards, status);
    if (status != 0) return;

    if (!write_members(element_members, number, 2, values, limit, unit, form, cards, status) ||
        !write_members(node_members, number, 1, values, limit, unit, form, cards, status))
      return;
    WRIMSG(-37);
    MSGTXT(name);
    MSGTXT(kSetKindText[kind]);
    MSGUSE(0);
  }
}

// --- concepts -------------------------------------------------------------------------------------

namespace {

// Entries 1..COUNT of a virtual pointer array (null beyond its end). False
// with STATUS set when the array cannot be opened or released. A list
// whose count its record keeps (COUNTED) is made with exactly the entries
// the count says: a count beyond what the array can hold, or short of an
// entry it holds, is a damaged model file. A list of a concept's parts
// (PARTS: its segments or joints, the node of a joint, the element of a
// segment) is made with every part in it, so a list that is not there or
// an entry that names nothing is damage too.
bool array_entries(std::int32_t root, std::int32_t count, std::vector<std::int32_t>& entries,
                   std::int32_t& status, bool counted = true, bool parts = false) {
  entries.clear();
  std::int32_t slot = 0;
  FIXARR(kVirtualArrayType, root, slot, status);
  if (status != 0) return false;
  std::int32_t capacity = 0, after = kNone;
  CAPARR(slot, capacity);
  if (counted && count >= 0 && count < capacity) GEPARR(slot, count + 1, after);
  if (counted && (count < 0 || count > capacity || after != kNone)) {
    RELARR(root, slot, status);
    MSGPUT("A CONCEPT'S LIST AND ITS COUNT DISAGREE");
    damaged_file("WSCONC", -15);
  }
  for (std::int32_t k = 1; k <= count; ++k) {
    std::int32_t pointer = kNone;
    GEPARR(slot, k, pointer);
    if (parts && pointer == kNone) {
      RELARR(root, slot, status);
      MSGPUT("A CONCEPT'S LIST OF ITS PARTS NAMES NONE AT ENTRY $$$$$$$$");
      MSGINT(k);
      damaged_file("WSCONC", -15);
    }
    entries.push_back(pointer);
  }
  RELARR(root, slot, status);
  return status == 0;
}

float concept_number(std::int32_t concept_record) {
  if (concept_record == kNone) return 0.0f;
  std::int32_t number = 0;
  GESCOP(concept_record, number);
  return static_cast<float>(number);
}

float node_number(std::int32_t node) {
  if (node == kNone) return 0.0f;
  std::int32_t number = 0;
  GNODID(node, 201, number);
  return static_cast<float>(number);
}

float element_number(std::int32_t element) {
  if (element == kNone) return 0.0f;
  std::int32_t number = 0;
  GELIDT(element, 208, number);
  return static_cast<float>(number);
}

// An attribute record's number, kind and reals.
struct Attribute {
  std::int32_t number = 0;
  std::int32_t kind = 0;
  std::vector<float> reals;
};

Attribute read_attribute(std::int32_t record, bool with_reals) {
  Attribute a;
  std::int32_t name = kNone, description = kNone, n = 0;
  GETSCA(record, a.number, name, description, a.kind, a.reals, n);
  if (with_reals && n > 0) {
    a.reals.assign(static_cast<std::size_t>(n), 0.0f);
    GETSCA(record, a.number, name, description, a.kind, a.reals, n);
  }
  return a;
}

// The number an attribute of KIND gets: kinds 2 to 9 count on their own,
// the soil kinds 10 to 15 share one count, other kinds get -1.
std::int32_t next_attribute_number(std::int32_t kind, std::array<std::int32_t, 11>& counts) {
  if (kind >= 2 && kind <= 9) return ++counts[static_cast<std::size_t>(kind)];
  if (kind >= 10 && kind <= 15) return ++counts[10];
  return -1;
}

// The record of one attribute; false when its kind is not written.
bool attribute_record(const Attribute& a, std::vector<float>& v, const char*& name) {
  static constexpr const char* kNames[] = {"SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR",
                                           "SPROCODE", "SPROORIE", "SPROECCE", "SPROPILE"};
  const auto r = static_cast<std::int32_t>(a.reals.size());
  if (a.kind >= 2 && a.kind <= 9) {
    name = kNames[a.kind - 2];
    v = {static_cast<float>(r + 3), static_cast<float>(a.number), static_cast<float>(r / 2)};
    v.insert(v.end(), a.reals.begin(), a.reals.end());
    if (a.kind == 9) {
      // A value after 901.0 refers to a node: written as its internal number.
      for (std::size_t k = 3; k + 1 < v.size(); ++k)
        if (v[k] == 901.0f) {
          v[k + 1] = node_number(static_cast<std::int32_t>(std::lround(v[k + 1])));
          ++k;
        }
    }
    return true;
  }
  if (a.kind >= 10 && a.kind <= 15) {
    name = "SPROSOIL";
    v = {static_cast<float>(r + 4), static_cast<float>(a.number), static_cast<float>(a.kind),
         1000.0f};
    v.insert(v.end(), a.reals.begin(), a.reals.end());
    return true;
  }
  return false;
}

// "TDSCONC": the concept's name and up to four description lines of its
// name record.
bool write_concept_name(std::int32_t number, std::int32_t name_record, std::int32_t unit,
                        std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  std::vector<std::string> texts(kDescriptionLines + 1, std::string(kTextLength, ' '));
  std::int32_t length = kTextLength;
  GDANAM(name_record, texts[0], length);
  std::int32_t lines = 0, description = kNone;
  GNAMDS(name_record, description);
  while (description != kNone && lines < kDescriptionLines) {
    std::int32_t used = kTextLength, next = kNone;
    GDADES(description, texts[static_cast<std::size_t>(lines + 1)], used, next);
    ++lines;
    description = next;
  }
  std::vector<float> v = {4.0f, static_cast<float>(number), static_cast<float>(100 + length),
                          lines > 0 ? static_cast<float>(100 * lines + kTextLength) : 0.0f};
  return wrl::put_record("TDSCONC", v, 4, unit, form, cards, status, texts);
}

// Concepts written, by kind, for the closing messages.
struct ConceptCounts {
  std::int32_t members = 0;
  std::int32_t member_joints = 0;
  std::int32_t piles = 0;
  std::int32_t pile_joints = 0;
  std::int32_t attributes = 0;
};

void report_counts(const ConceptCounts& c) {
  if (c.members > 0) {
    MSGPUT("$$$$$$ MEMBER CONCEPTS WRITTEN");
    MSGINT(c.members);
    MSGPUT("$$$$$$ MEMBER JOINT CONCEPTS WRITTEN");
    MSGINT(c.member_joints);
    MSGUSE(0);
  }
  if (c.piles > 0) {
    MSGPUT("$$$$$$ PILE CONCEPTS WRITTEN");
    MSGINT(c.piles);
    MSGPUT("$$$$$$ PILE JOINT CONCEPTS WRITTEN");
    MSGINT(c.pile_joints);
    MSGUSE(0);
  }
  if (c.attributes > 0) {
    MSGPUT("$$$$$$ CONCEPT ATTRIBUTES WRITTEN");
    MSGINT(c.attributes);
    MSGUSE(0);
  }
}

// One concept record as GETSCO gives it.
struct Concept {
  std::int32_t number = 0, name = kNone, description = kNone, type = 0, role = 0;
  std::int32_t parent = kNone, list1 = kNone, list2 = kNone, count1 = 0, count2 = 0;
  std::int32_t attributes = kNone, attribute_count = 0, elements = kNone, nodes = kNone;
};

Concept read_concept(std::int32_t record) {
  Concept c;
  GETSCO(record, c.number, c.name, c.description, c.type, c.role, c.parent, c.list1, c.list2,
         c.count1, c.count2, c.attributes, c.attribute_count, c.elements, c.nodes);
  return c;
}

// The records of one concept by its type; false after a failure (STATUS set).
bool write_concept(const Concept& c, std::int32_t& list_number, ConceptCounts& counts,
                   std::int32_t unit, std::int32_t form, std::int32_t& cards,
                   std::int32_t& status) {
  const auto number = static_cast<float>(c.number);
  const auto type = static_cast<float>(c.type);
  std::vector<std::int32_t> entries;
  std::vector<float> v;
  switch (c.type) {
    case 1:
    case 4:
    case 2:
    case 5: {
      const bool joint = c.type == 1 || c.type == 4;
      if (joint)
        v = {3.0f, number, type};
      else
        v = {5.0f, number, type, static_cast<float>(c.role), concept_number(c.parent)};
      if (!wrl::put_record("SCONCEPT", v, static_cast<std::int32_t>(v.size()), unit, form, cards,
                           status))
        return false;
      if (!array_entries(joint ? c.nodes : c.elements, 1, entries, status, false, true)) return false;
      v = {6.0f, number, 1.0f, joint ? 1.0f : 2.0f, 1.0f,
           joint ? node_number(entries[0]) : element_number(entries[0])};
      if (!wrl::put_record("SCONMESH", v, 6, unit, form, cards, status)) return false;
      if (c.type == 1) ++counts.member_joints;
      if (c.type == 4) ++counts.pile_joints;
      break;
    }
    case 3:
    case 6: {
      if (c.name != kNone && !write_concept_name(c.number, c.name, unit, form, cards, status))
        return false;
      v = {static_cast<float>(7 + c.count1 + c.count2), number, type,
           static_cast<float>(c.role), 0.0f, static_cast<float>(c.count1),
           static_cast<float>(c.count2)};
      for (const auto& [root, count] : {std::pair{c.list1, c.count1}, std::pair{c.list2, c.count2}}) {
        if (!array_entries(root, count, entries, status, true, true)) return false;
        for (std::int32_t listed : entries) v.push_back(concept_number(listed));
      }
      if (!wrl::put_record("SCONCEPT", v, static_cast<std::int32_t>(v.size()), unit, form, cards,
                           status))
        return false;
      if (c.type == 3) ++counts.members;
      if (c.type == 6) ++counts.piles;
      break;
    }
    default:
      break;
  }

  if (c.attribute_count <= 0) return true;
  ++list_number;
  v = {5.0f, number, 1.0f, 1.0f, static_cast<float>(list_number)};
  if (!wrl::put_record("SCONPLIS", v, 5, unit, form, cards, status)) return false;
  if (!array_entries(c.attributes, c.attribute_count, entries, status)) return false;
  v = {static_cast<float>(2 * c.attribute_count + 3), static_cast<float>(list_number),
       static_cast<float>(c.attribute_count)};
  for (std::int32_t record : entries) {
    Attribute a;
    if (record != kNone) a = read_attribute(record, false);
    v.push_back(static_cast<float>(a.kind));
    v.push_back(static_cast<float>(a.number));
  }
  return wrl::put_record("SPROSELE", v, static_cast<std::int32_t>(v.size()), unit, form, cards,
                         status);
}

}  // namespace

void number_concepts() {
  std::int32_t number = 0;
  for (std::int32_t c = GPTNXT(700, 1); c != kNone; c = GPTNXT(700, c)) PDISCO(c, ++number);
  std::array<std::int32_t, 11> attribute_counts{};
  for (std::int32_t a = GPTNXT(701, 1); a != kNone; a = GPTNXT(701, a))
    PDISCA(a, next_attribute_number(read_attribute(a, false).kind, attribute_counts));
}

void WSCONC(std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  number_concepts();

  ConceptCounts counts;
  std::int32_t list_number = 0;
  for (std::int32_t c = GPTNXT(700, 1); c != kNone; c = GPTNXT(700, c))
    if (!write_concept(read_concept(c), list_number, counts, unit, form, cards, status)) return;

  std::vector<float> v;
  for (std::int32_t a = GPTNXT(701, 1); a != kNone; a = GPTNXT(701, a)) {
    const char* name = nullptr;
    if (!attribute_record(read_attribute(a, true), v, name)) continue;
    if (!wrl::put_record(name, v, static_cast<std::int32_t>(v.size()), unit, form, cards, status))
      return;
    ++counts.attributes;
  }
  report_counts(counts);
}

}  // namespace blm
