// Record handlers of sets, names and descriptions: the sets are made in
// pass 3 (one per set number of the "GSETMEMB" records) and filled and named
// in pass 4; "TDSECT", "TDMATER" and "TDSCONC" name sections, materials and
// concepts in pass 4. A name without members is an empty set, passed over;
// members without a name make a set without one, which is said, since
// nothing writes it out again.
//
// Names and descriptions come from the reader's text area, whose lines hold
// the 64 characters of a text line of the file; lengths the file gives are
// cut to that, and to the lines the text area holds.
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "exchange/reader/element_readers.h"
#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/memory/memory.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using reader::ivalue;
using reader::RecordCursor;

constexpr std::int32_t kTextChars = 64;
constexpr std::int32_t kNodeMembers = 1;
constexpr std::int32_t kElementMembers = 2;

// The set of number NUMBER in the reader's set table, or null.
std::int32_t set_numbered(std::int32_t sets, std::int32_t number) {
  const std::array<std::int32_t, 1> key = {number};
  std::array<std::int32_t, 1> data = {NONEPT()};
  std::int32_t seq = 0, found = 0;
  MBTGET(sets, key, seq, data, found);
  return found != 0 ? data[0] : NONEPT();
}

// Value 2 of a set record, its set number, into NUMBER; whether it can
// name a set: a whole number from 1, as the file numbers its sets.
bool names_a_set(std::span<const float> data, std::int32_t& number) {
  const float v = reader::value(data, 2);
  number = nearest_int(v);
  return v >= 1.0f && v <= reader::kLargestNumber && static_cast<float>(number) == v;
}

// The same; a value that cannot name a set refuses the record (ISREF as
// the file gives it, OK set to 0).
bool set_number(std::span<const float> data, std::int32_t& number, std::int32_t& ok) {
  if (names_a_set(data, number)) return true;
  reader::illegal_number("ISREF", reader::value(data, 2), 2, 2);
  ok = 0;
  return false;
}

// The first N characters of text line K (from 1); N cut to the line.
std::string_view text_line(std::span<const std::string> text, std::size_t k, std::int32_t n) {
  if (k < 1 || k > text.size()) return {};
  const std::string& line = text[k - 1];
  const auto chars = static_cast<std::size_t>(std::clamp(n, 0, kTextChars));
  return std::string_view(line).substr(0, std::min(chars, line.size()));
}

// Name length of a TD record: value 3 modulo 100 (none when negative).
std::int32_t name_length(std::span<const float> data) {
  return std::clamp(ivalue(data, 3) % 100, 0, kTextChars);
}

// A name or description that the model cannot store (not 7-bit text).
void unstorable_text(std::string_view text, std::int32_t& ok) {
  MSGPUT("TEXT CANNOT BE STORED (NOT 7-BIT CHARACTERS):");
  MSGPUT(text);
  MSGUSE(-1);
  ok = 0;
}

// Whether the name TEXT may be given to OWNER of data type TYPE. A name
// record holds one owner; sets and concepts delete their name record with
// them, so a record they share with another owner would be left dangling.
// Sections and materials keep their names for good and may share one name
// among owners of their own type. A record without an owner is free.
bool name_free(std::string_view text, std::int32_t type, std::int32_t owner) {
  std::int32_t name = NONEPT(), k = 0;
  GPENAM(text, static_cast<std::int32_t>(text.size()), name, k);
  if (name == NONEPT()) return true;
  std::int32_t kind = 0, object = NONEPT();
  GNAMP(name, kind, object);
  if (object == NONEPT()) return true;
  if (kind != type) return false;
  return type == kTypeSection || type == kTypeMaterial || object == owner;
}

// A name that another owner holds: the record is refused.
void name_in_use(std::string_view text, std::int32_t& ok) {
  MSGPUT("NAME IS USED BY ANOTHER OWNER:");
  MSGPUT(text);
  MSGUSE(-1);
  ok = 0;
}

// The description lines of a TD record (value 4: 100 x lines + length),
// chained behind the name record NAME found again by its TEXT.
void attach_descriptions(std::span<const float> data, std::span<const std::string> text,
                         std::string_view name_text, std::int32_t& ok, std::int32_t& status) {
  const std::int32_t code = ivalue(data, 4);
  const std::int32_t lines =
      std::clamp(code / 100, 0, static_cast<std::int32_t>(text.size()) - 1);
  if (lines <= 0) return;
  const std::int32_t length = std::clamp(code % 100, 0, kTextChars);
  std::int32_t name = NONEPT(), k = 0;
  GPENAM(name_text, static_cast<std::int32_t>(name_text.size()), name, k);
  if (name == NONEPT()) return;
  std::int32_t previous = NONEPT();
  for (std::int32_t i = 1; i <= lines; ++i) {
    const std::string_view line = text_line(text, static_cast<std::size_t>(1 + i), length);
    std::int32_t description = NONEPT(), st = 0;
    NEWDES(line, static_cast<std::int32_t>(line.size()), description, st);
    if (st == kPgNot7Bit) return unstorable_text(line, ok);
    if (st != 0) {
      status = st;
      return;
    }
    if (previous == NONEPT())
      PNAMDS(name, description);
    else
      PNXDES(previous, description);
    previous = description;
  }
}

// The family of TDSECT, TDMATER and TDSCONC: the owner numbered by value 2
// gets the name of text line 1 and its descriptions.
struct NamedOwner {
  std::int32_t data_type;
  void (*find)(std::int32_t number, std::int32_t& owner);
  void (*store)(std::int32_t owner, std::int32_t name);
  bool find_before_name;  // the owner is looked up before the name is made
};

void name_owner(const NamedOwner& kind, std::span<const float> data,
                std::span<const std::string> text, std::int32_t& ok, std::int32_t& status) {
  const std::int32_t number = ivalue(data, 2);
  const std::string_view name_text = text_line(text, 1, name_length(data));
  if (name_text.empty()) return;
  std::int32_t owner = NONEPT();
  if (kind.find_before_name) {
    kind.find(number, owner);
    if (owner == NONEPT()) return;
  }
  if (!name_free(name_text, kind.data_type, owner)) return name_in_use(name_text, ok);
  std::int32_t name = NONEPT(), k = 0, st = 0;
  NEWNAM(name_text, static_cast<std::int32_t>(name_text.size()), name, k, st);
  if (st == kPgNot7Bit) return unstorable_text(name_text, ok);
  if (st != 0) {
    status = st;
    return;
  }
  if (!kind.find_before_name) kind.find(number, owner);
  if (owner == NONEPT()) return;
  PNAMP(name, kind.data_type, owner);
  kind.store(owner, name);
  attach_descriptions(data, text, name_text, ok, status);
}

void find_concept(std::int32_t number, std::int32_t& concept_record) {
  concept_record = reader::concept_numbered(number);
}

constexpr NamedOwner kSectionName = {
    kTypeSection, GIPSCT, [](std::int32_t s, std::int32_t n) { PSCTIP(s, 115, n); }, false};
constexpr NamedOwner kMaterialName = {
    kTypeMaterial, GIPMAT, [](std::int32_t m, std::int32_t n) { PMATIP(m, 115, n); }, false};
constexpr NamedOwner kConceptName = {kTypeConcept, find_concept, PDSCO4, true};

}  // namespace

void RSETNW(std::int32_t, std::span<float> data, std::int32_t, std::int32_t sets) {
  std::int32_t number = 0;
  // Refused when the record is taken; a set name may be missing for it.
  if (!names_a_set(data, number)) {
    reader::reader_cache().set_members_lost = true;
    return;
  }
  if (set_numbered(sets, number) != NONEPT()) return;
  std::int32_t set = NONEPT();
  NEWSET(set);
  const std::array<std::int32_t, 1> key = {number};
  const std::array<std::int32_t, 1> value = {set};
  std::int32_t inserted = 0;
  MBTINS(sets, key, value, inserted);
}

void RSETMB(std::int32_t, std::span<float> data, std::int32_t, std::int32_t sets,
            std::int32_t unit, std::int32_t& count, std::int32_t form, std::int32_t& end,
            std::int32_t& next_header, std::int32_t& line, std::int32_t& ok,
            std::int32_t& status) {
  std::int32_t number = 0;
  if (!set_number(data, number, ok)) return;
  const std::int32_t set = set_numbered(sets, number);
  if (set == NONEPT()) {
    reader::missing("SET", number, 2);
    ok = 0;
    return;
  }
  const std::int32_t members = ivalue(data, 1) - 5;
  const std::int32_t index = ivalue(data, 3);
  std::int32_t type = 0;
  if (!reader::selector(
          data, 4, "ISTYPE",
          [](std::int32_t t) { return t == kNodeMembers || t == kElementMembers; }, type)) {
    ok = 0;
    return;
  }
  const std::int32_t dtype = type == kNodeMembers ? kTypeNode : kTypeElement;
  // Members go to the current super element as the set commands put them.
  std::int32_t isutp = 0, isuin = 0, st = 0;
  WHCSEL(isutp, isuin, st);

  // Declared once: a record of a later index met first has declared the
  // type with its first member already.
  std::set<std::pair<std::int32_t, std::int32_t>>& typed = reader::reader_cache().typed_sets;
  const std::pair<std::int32_t, std::int32_t> set_type = {number, type};
  OPNSET(set);
  if (index == 1 && typed.insert(set_type).second) TYPSET(set, isutp, isuin, dtype);
  RecordCursor cursor(data, count, 5, unit, form, end, next_header, line, status);
  for (std::int32_t k = 1; k <= members; ++k) {
    std::int32_t number = 0;
    if (!cursor.next(number)) {
      ok = 0;
      break;
    }
    std::int32_t member = NONEPT();
    if (type == kNodeMembers)
      GSQNOD(number, member);
    else
      GSQEL(number, member);
    // A member the file does not have would leave the set short of it.
    if (member == NONEPT()) {
      reader::missing(type == kNodeMembers ? "NODE" : "ELEMENT", number, 2);
      ok = 0;
      break;
    }
    ADDSET(set, isutp, isuin, dtype, member);
    if (k == 1) typed.insert(set_type);
  }
  CLSSET(set);
}

void RTDSET(std::int32_t, std::span<float> data, std::int32_t, std::span<const std::string> text,
            std::int32_t sets, std::int32_t, std::int32_t&, std::int32_t, std::int32_t&,
            std::int32_t&, std::int32_t&, std::int32_t& ok, std::int32_t& status) {
  const std::string_view name = text_line(text, 1, name_length(data));
  std::int32_t number = 0;
  if (!set_number(data, number, ok)) return;
  const std::int32_t set = set_numbered(sets, number);
  if (set == NONEPT()) {
    // A refused "GSETMEMB" may have been its members: the read is refused
    // already, and the set is not empty.
    if (reader::reader_cache().set_members_lost) {
      reader::reader_cache().untold = true;
      ok = 0;
      return;
    }
    MSGPUT("Empty set skipped:");
    if (!name.empty()) MSGPUT(name);
    MSGUSE(1);
    return;
  }
  if (!name_free(name, kTypeSet, set)) return name_in_use(name, ok);
  std::int32_t st = 0;
  DMPNAM(set, name, static_cast<std::int32_t>(name.size()), st);
  if (st == kPgNot7Bit) return unstorable_text(name, ok);
  if (name.empty()) {
    reader::reader_cache().sets_named_empty.insert(number);
    return;
  }
  attach_descriptions(data, text, name, ok, status);
}

void sets_without_name(std::int32_t sets) {
  std::array<std::int32_t, 1> number = {0};
  std::array<std::int32_t, 1> set = {NONEPT()};
  std::int32_t seq = 0, found = 0;
  for (MBTFST(sets, number, seq, set, found); found != 0; MBTNXT(sets, number, seq, set, found)) {
    std::string name(kTextChars, ' ');
    std::int32_t length = 0;
    DMGNAM(set[0], name, length);
    if (length > 0) continue;
    MSGPUT(reader::reader_cache().sets_named_empty.count(number[0]) != 0
               ? "SET NUMBER $$$$$$$$ HAS AN EMPTY NAME IN ITS TDSETNAM: READ WITHOUT ONE,"
               : "SET NUMBER $$$$$$$$ HAS NO NAME (NO TDSETNAM): READ WITHOUT ONE,");
    MSGINT(number[0]);
    MSGPUT("IT WILL NOT BE WRITTEN");
    MSGUSE(1);
  }
}

void RTDSCT(std::int32_t, std::span<float> data, std::int32_t, std::span<const std::string> text,
            std::int32_t, std::int32_t&, std::int32_t, std::int32_t&, std::int32_t&,
            std::int32_t&, std::int32_t& ok, std::int32_t& status) {
  name_owner(kSectionName, data, text, ok, status);
}

void RTDMAT(std::int32_t, std::span<float> data, std::int32_t, std::span<const std::string> text,
            std::int32_t, std::int32_t&, std::int32_t, std::int32_t&, std::int32_t&,
            std::int32_t&, std::int32_t& ok, std::int32_t& status) {
  name_owner(kMaterialName, data, text, ok, status);
}

void RTDSCO(std::int32_t, std::span<float> data, std::int32_t, std::span<const std::string> text,
            std::int32_t, std::int32_t&, std::int32_t, std::int32_t&, std::int32_t&,
            std::int32_t&, std::int32_t& ok, std::int32_t& status) {
  // The name of a concept the file does not have would be lost.
  const std::int32_t number = ivalue(data, 2);
  if (reader::concept_numbered(number) == NONEPT()) {
    reader::missing("CONCEPT", number, 2);
    ok = 0;
    return;
  }
  name_owner(kConceptName, data, text, ok, status);
}

}  // namespace blm
