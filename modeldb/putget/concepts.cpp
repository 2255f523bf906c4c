// Member concepts (type 700, 14 fields) and SCA records (type 701: name,
// object, description, an integer and N reals). A concept owns its name
// and description records and its five virtual arrays; an SCA record owns
// its name and description records.
#include <algorithm>

#include "modeldb/putget/concepts.h"
#include "modeldb/putget/internal.h"
#include "modeldb/putget/sets.h"

namespace blm {

namespace {

using pg::kNone;

constexpr std::int32_t kCo = kTypeConcept;
constexpr std::int32_t kSca = kTypeSca;
constexpr std::int32_t kName = 0, kObject = 1, kDesc = 2;
// Concept fields.
constexpr std::int32_t kI3 = 3, kI4 = 4, kP5 = 5, kA6 = 6, kA7 = 7, kI8 = 8, kI9 = 9, kA10 = 10,
                       kI11 = 11, kA12 = 12, kA13 = 13, kConceptLength = 14;
// SCA fields.
constexpr std::int32_t kScaInt = 3, kScaCount = 4, kScaValues = 5;

void check_concepts(std::string_view routine);

void put_fields(std::int32_t rec, std::string_view routine,
                std::initializer_list<std::pair<std::int32_t, std::int32_t>> fields) {
  check_concepts(routine);
  const pg::Rec r = pg::sized(kCo, rec, routine);
  for (const auto& [field, value] : fields) r.set(field, value);
}

// The first record of TYPE in storage order whose FIELD equals VALUE (and,
// with FIELD2 >= 0, whose FIELD2 equals VALUE2).
std::int32_t find_first(std::int32_t type, std::int32_t field, std::int32_t value,
                        std::int32_t field2, std::int32_t value2, std::string_view routine) {
  for (std::int32_t p = GPTNXT(type, 1); p != kNone; p = GPTNXT(type, p)) {
    const pg::Rec r = pg::sized(type, p, routine);
    if (r.i(field) == value && (field2 < 0 || r.i(field2) == value2)) return p;
  }
  return kNone;
}

// A concept record as read: its kind is one the commands and READ make (0
// to 7), its counts are not negative, and a joint (1, 4) holds one node and
// a segment or pile element (2, 5) one element and belongs to its member or
// pile, as every such concept is made. A part of kind 0 holding one element
// is a segment of a soil profile (7), its parent; READ makes kind 0 only
// without parts. Lists go with their counts (below). Anything else is
// damage.
pg::Rec checked_concept(std::int32_t rec, std::string_view routine) {
  std::int32_t kind = 0, n = 0, m = 0, parent = kNone, a6 = kNone, a7 = kNone, a10 = kNone, i11 = 0;
  {
    const pg::Rec r = pg::sized(kCo, rec, routine);
    kind = r.i(kI3);
    n = r.i(kI8);
    m = r.i(kI9);
    parent = r.i(kP5);
    a6 = r.i(kA6);
    a7 = r.i(kA7);
    a10 = r.i(kA10);
    i11 = r.i(kI11);
  }
  if (kind < 0 || kind > 7) pg::damaged_value("KIND", kind, routine);
  if (n < 0 || m < 0) pg::damaged_mismatch("N", n, "M", m, routine);
  // A list is made for a count of one or more: the attribute list of any
  // concept (and only then), the part lists of a member, pile or soil
  // profile (which are hung on it after its counts are set).
  if (i11 < -1 || (a10 != kNone) != (i11 >= 1)) pg::damaged_mismatch("NATTR", i11, "IPATTR", a10, routine);
  if ((kind == 3 || kind == 6 || kind == 7) && ((a6 != kNone && n < 1) || (a7 != kNone && m < 1)))
    pg::damaged_mismatch("N", n, "M", m, routine);
  const bool joint = kind == 1 || kind == 4, segment = kind == 2 || kind == 5;
  if ((joint && (n != 0 || m != 1)) || (segment && (n != 1 || m != 0)))
    pg::damaged_mismatch("KIND", kind, "N", n, routine);
  if (segment && parent == kNone) pg::damaged_mismatch("KIND", kind, "PARENT", parent, routine);
  if (kind == 0 && n == 1 && m == 0) {
    const std::int32_t above = parent == kNone ? -1 : pg::sized(kCo, parent, routine).i(kI3);
    if (above != 7) pg::damaged_mismatch("KIND", kind, "PARENT", above, routine);
  }
  return pg::Rec(kCo, rec);
}

// A list a concept keeps a count of (its parts, its attributes) holds
// exactly that many entries: room for them, and none after them. Parts
// (PARTS) are listed every one, so the entries before the count name one
// each; an attribute may be unset.
void check_list(std::int32_t list, std::int32_t count, std::string_view name, bool parts,
                std::string_view routine) {
  if (list == kNone) return;
  std::int32_t slot = 0, status = 0, capacity = 0, after = kNone, held = 0;
  FIXARR(kTypeArray, list, slot, status);
  if (status != 0) PGSTAT(status, routine);
  CAPARR(slot, capacity);
  if (count >= 0 && count < capacity) GEPARR(slot, count + 1, after);
  // The parts listed, to the first entry that names none.
  if (parts)
    for (std::int32_t entry = kNone; held < capacity; ++held) {
      GEPARR(slot, held + 1, entry);
      if (entry == kNone) break;
    }
  RELARR(list, slot, status);
  if (parts && held != count) pg::damaged_mismatch(name, count, "NENTRY", held, routine);
  if (count > capacity || after != kNone) pg::damaged_mismatch(name, count, "NENTRY", capacity, routine);
}

// The concepts of a directory as read, checked whole by the first road
// that reaches them: each concept as checked_concept checks it, with its
// lists as long as its counts (a count beyond its list would be walked
// into what is not there, one short of it would drop parts), no
// description (no road gives a concept one) and a parent that is a
// concept; and a named concept and its name point at each other: the
// name's owner is the concept, and the concept holds the name. A concept
// that lost its name, or holds another's, would drop its name from what
// is written without a word. Every concept routine comes here first, so
// the routines, which keep all this so, change nothing before the walk.
void check_concepts(std::string_view routine) {
  PutGetState& s = putget_state();
  auto& checked = s.concepts_checked;
  if (std::find(checked.begin(), checked.end(), s.current_dir) != checked.end()) return;
  std::int32_t absent = 1, keys = 0, split = 0;
  bool f0 = false, f1 = false, f2 = false, f3 = false;
  ATTTYP(kCo, absent, f0, f1, f2, f3, keys, split);
  if (absent == 0) {
    for (std::int32_t c = GPTNXT(kCo, 1); c != kNone; c = GPTNXT(kCo, c)) {
      std::int32_t name = kNone, description = kNone, kind = 0, parent = kNone, a6 = kNone, a7 = kNone,
                   n = 0, m = 0, a10 = kNone, i11 = 0;
      {
        const pg::Rec r = checked_concept(c, routine);
        name = r.i(kName);
        description = r.i(kDesc);
        kind = r.i(kI3);
        parent = r.i(kP5);
        a6 = r.i(kA6);
        a7 = r.i(kA7);
        n = r.i(kI8);
        m = r.i(kI9);
        a10 = r.i(kA10);
        i11 = r.i(kI11);
      }
      if (description != kNone) pg::damaged_value("IPDESC", description, routine);
      if (parent != kNone) pg::sized(kCo, parent, routine);
      // Only a member, pile or soil profile lists parts.
      if (kind != 3 && kind != 6 && kind != 7 && (a6 != kNone || a7 != kNone))
        pg::damaged_mismatch("KIND", kind, "IPLIST", a6 != kNone ? a6 : a7, routine);
      // A member's or pile's parts are written from its lists: a count
      // without its list would be lost with them.
      if ((kind == 3 || kind == 6) && a6 == kNone && n > 0) pg::damaged_mismatch("N", n, "IPLIST", a6, routine);
      if ((kind == 3 || kind == 6) && a7 == kNone && m > 0) pg::damaged_mismatch("M", m, "IPLIST", a7, routine);
      check_list(a6, n, "N", true, routine);
      check_list(a7, m, "M", true, routine);
      check_list(a10, i11, "NATTR", false, routine);
      if (name == kNone) continue;
      std::int32_t name_kind = 0, owner = kNone;
      GNAMP(name, name_kind, owner);
      if (name_kind != kCo || owner != c) pg::damaged_mismatch("IPNAME", name, "IPOWN", owner, routine);
    }
    ATTTYP(kTypeName, absent, f0, f1, f2, f3, keys, split);
    const std::int32_t first = absent == 0 ? GPTNXT(kTypeName, 1) : kNone;
    for (std::int32_t n = first; n != kNone; n = GPTNXT(kTypeName, n)) {
      std::int32_t kind = 0, owner = kNone;
      GNAMP(n, kind, owner);
      if (kind == kCo && pg::sized(kCo, owner, routine).i(kName) != n)
        pg::damaged_mismatch("IPNAME", n, "IPOWN", owner, routine);
    }
  }
  checked.push_back(s.current_dir);
}

}  // namespace

// ===========================================================================
// Concepts
// ===========================================================================

void NEWSCO(std::int32_t object, std::int32_t name, std::int32_t i3, std::int32_t i4,
            std::int32_t p5, std::int32_t a6, std::int32_t a7, std::int32_t i8, std::int32_t i9,
            std::int32_t a13, std::int32_t a12, std::int32_t& concept_record,
            std::int32_t& status) {
  check_concepts("NEWSCO");
  concept_record = pg::create(kCo, kConceptLength, status, "NEWSCO");
  if (status != 0) return;
  put_fields(concept_record, "NEWSCO",
             {{kName, name}, {kObject, object}, {kDesc, kNone}, {kI3, i3}, {kI4, i4}, {kP5, p5},
              {kA6, a6}, {kA7, a7}, {kI8, i8}, {kI9, i9}, {kA10, kNone}, {kI11, -1},
              {kA12, a12}, {kA13, a13}});
}

void GETSCO(std::int32_t concept_record, std::int32_t& object, std::int32_t& name,
            std::int32_t& description, std::int32_t& i3, std::int32_t& i4, std::int32_t& p5,
            std::int32_t& a6, std::int32_t& a7, std::int32_t& i8, std::int32_t& i9,
            std::int32_t& a10, std::int32_t& i11, std::int32_t& a13, std::int32_t& a12) {
  check_concepts("GETSCO");
  const pg::Rec r = checked_concept(concept_record, "GETSCO");
  object = r.i(kObject);
  name = r.i(kName);
  description = r.i(kDesc);
  i3 = r.i(kI3);
  i4 = r.i(kI4);
  p5 = r.i(kP5);
  a6 = r.i(kA6);
  a7 = r.i(kA7);
  i8 = r.i(kI8);
  i9 = r.i(kI9);
  a10 = r.i(kA10);
  i11 = r.i(kI11);
  a13 = r.i(kA13);
  a12 = r.i(kA12);
}

void PDISCO(std::int32_t c, std::int32_t object) { put_fields(c, "PDISCO", {{kObject, object}}); }
void PDSCO1(std::int32_t c, std::int32_t a6, std::int32_t a7) {
  put_fields(c, "PDSCO1", {{kA6, a6}, {kA7, a7}});
}
void PDSCO2(std::int32_t c, std::int32_t i3, std::int32_t i4, std::int32_t p5, std::int32_t i8,
            std::int32_t i9) {
  put_fields(c, "PDSCO2", {{kI3, i3}, {kI4, i4}, {kP5, p5}, {kI8, i8}, {kI9, i9}});
}
void PDSCO3(std::int32_t c, std::int32_t i8, std::int32_t i9) {
  put_fields(c, "PDSCO3", {{kI8, i8}, {kI9, i9}});
}
void PDSCO4(std::int32_t c, std::int32_t name) { put_fields(c, "PDSCO4", {{kName, name}}); }
void PDSCO5(std::int32_t c, std::int32_t a10, std::int32_t i11) {
  put_fields(c, "PDSCO5", {{kA10, a10}, {kI11, i11}});
}
void PDSCO6(std::int32_t c, std::int32_t a13, std::int32_t a12) {
  put_fields(c, "PDSCO6", {{kA13, a13}, {kA12, a12}});
}
void PDSCO7(std::int32_t c, std::int32_t p5) { put_fields(c, "PDSCO7", {{kP5, p5}}); }

void GESCOP(std::int32_t c, std::int32_t& object) {
  check_concepts("GESCOP");
  object = pg::sized(kCo, c, "GESCOP").i(kObject);
}
void GESCON(std::int32_t c, std::int32_t& name) {
  check_concepts("GESCON");
  name = pg::sized(kCo, c, "GESCON").i(kName);
}
void GSCOTR(std::int32_t c, std::int32_t& i3, std::int32_t& i4) {
  check_concepts("GSCOTR");
  const pg::Rec r = checked_concept(c, "GSCOTR");
  i3 = r.i(kI3);
  i4 = r.i(kI4);
}
void GDSCO1(std::int32_t c, std::int32_t& a13, std::int32_t& a12) {
  check_concepts("GDSCO1");
  const pg::Rec r = pg::sized(kCo, c, "GDSCO1");
  a13 = r.i(kA13);
  a12 = r.i(kA12);
}

void NUMSCO(std::int32_t& n) { ANTDAT(kCo, n); }

void FNDSCN(std::int32_t name, std::int32_t& concept_record) {
  check_concepts("FNDSCN");
  concept_record = find_first(kCo, kName, name, -1, 0, "FNDSCN");
}

void FNDSCP(std::int32_t object, std::int32_t& concept_record) {
  check_concepts("FNDSCP");
  concept_record = find_first(kCo, kObject, object, -1, 0, "FNDSCP");
}

void DELSCO(std::int32_t concept_record) {
  if (concept_record == kNone) return;
  check_concepts("DELSCO");
  std::int32_t name = kNone, desc = kNone;
  std::int32_t arrays[5] = {};
  {
    const pg::Rec r = pg::sized(kCo, concept_record, "DELSCO");
    name = r.i(kName);
    desc = r.i(kDesc);
    const std::int32_t fields[5] = {kA6, kA7, kA10, kA12, kA13};
    for (int k = 0; k < 5; ++k) arrays[k] = r.i(fields[k]);
  }
  if (name != kNone) DELNAM(name);
  DELDES(desc);
  for (std::int32_t a : arrays)
    if (a != kNone) DELVAR(kTypeArray, a);
  DELDAT(kCo, concept_record);
}

// ===========================================================================
// SCA records
// ===========================================================================

void NEWSCA(std::int32_t object, std::int32_t name, std::int32_t ivalue, const float* values,
            std::int32_t n, std::int32_t& record, std::int32_t& status) {
  record = pg::create(kSca, kScaValues + n * putget_state().r, status, "NEWSCA");
  if (status != 0) return;
  const pg::Rec r = pg::sized(kSca, record, "NEWSCA");
  r.set(kName, name);
  r.set(kObject, object);
  r.set(kDesc, kNone);
  r.set(kScaInt, ivalue);
  r.set(kScaCount, n);
  r.setr(kScaValues, values, n);
}

void GETSCA(std::int32_t record, std::int32_t& object, std::int32_t& name,
            std::int32_t& description, std::int32_t& ivalue, std::span<float> values,
            std::int32_t& n) {
  const pg::Rec r = pg::sized(kSca, record, "GETSCA");
  object = r.i(kObject);
  name = r.i(kName);
  description = r.i(kDesc);
  ivalue = r.i(kScaInt);
  n = r.i(kScaCount);
  // Never more than the caller's array holds.
  r.getr(kScaValues, values.data(), std::min(n, static_cast<std::int32_t>(values.size())));
}

void PDISCA(std::int32_t record, std::int32_t object) {
  pg::sized(kSca, record, "PDISCA").set(kObject, object);
}

void FNDSCA(std::int32_t object, std::int32_t ivalue, std::int32_t& record) {
  record = find_first(kSca, kObject, object, kScaInt, ivalue, "FNDSCA");
}

void DELSCA(std::int32_t record) {
  if (record == kNone) return;
  std::int32_t name = kNone, desc = kNone;
  {
    const pg::Rec r = pg::sized(kSca, record, "DELSCA");
    name = r.i(kName);
    desc = r.i(kDesc);
  }
  if (name != kNone) DELNAM(name);
  DELDES(desc);
  DELDAT(kSca, record);
}

}  // namespace blm
