// Names (type 190) found case-blind through the name tree (type 191, key:
// the hash of the upper-cased name, data: the name record), descriptions
// (type 192), and the names of sets.
//
// Texts are stored four characters to a word as 7-bit characters; a text
// holding any other character is refused (kPgNot7Bit) rather than stored
// changed, so that what is found again is what was given.
#include <algorithm>
#include <string>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/sets.h"
#include "runtime/text/text.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using pg::kNone;

constexpr std::int32_t kName = kTypeName;
constexpr std::int32_t kDesc = kTypeDescription;
constexpr std::int32_t kLength = 0, kKind = 1, kObject = 2, kDescription = 3, kHash = 4,
                       kText = 5;
constexpr std::int32_t kDescNext = 1, kDescText = 2;

std::int32_t name_tree() {
  const std::int32_t root = GPTNXT(kTypeNameTree, 1);
  if (root == kNone) pg::damaged(-13, "GPENAM");
  return root;
}

// Words of N characters, four to a word; no N overflows it.
std::int32_t words_for(std::int32_t n) { return n > 0 ? n / 4 + (n % 4 != 0 ? 1 : 0) : 0; }

// The first N characters of TEXT, blank-padded to N.
std::string first_chars(std::string_view text, std::int32_t n) {
  std::string out(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(n, 0)))));
  out.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
  return out;
}

// Unpacks COUNT characters stored from field FIELD into TEXT (blanked
// first; at most its size).
void unpack(const pg::Rec& r, std::int32_t field, std::string& text, std::int32_t count) {
  const std::size_t size = text.size();
  text.assign(size, ' ');
  if (count <= 0 || size == 0) return;
  std::string chars(static_cast<std::size_t>(count), ' ');
  r.getc(field, chars, count);
  text.replace(0, std::min(size, chars.size()), chars.substr(0, std::min(size, chars.size())));
}

// A name record as read: its length word fits its record, which holds
// exactly the words of the text, and its hash word is the hash of the text
// (the text is never changed in place). Anything else is damage.
pg::Rec checked_name(std::int32_t name, std::string_view routine) {
  const pg::Rec r = pg::sized(kName, name, routine);
  const std::int32_t n = r.i(kLength);
  if (n < 0 || r.len != kText + words_for(n)) pg::damaged_mismatch("NCHAR", n, "LENGTH", r.len, routine);
  const std::int32_t stored = r.i(kHash);
  std::string text(static_cast<std::size_t>(n), ' ');
  if (n > 0) r.getc(kText, text, n);
  std::int32_t hash = 0;
  TXTHSH(text, n, hash);
  if (hash != stored) pg::damaged_mismatch("HASH", stored, "TEXT", hash, routine);
  return pg::Rec(kName, name);
}

bool same_name(const pg::Rec& r, std::string_view wanted) {
  const auto n = static_cast<std::int32_t>(wanted.size());
  if (r.i(kLength) != n) return false;
  std::string stored(wanted.size(), ' ');
  if (n > 0) r.getc(kText, stored, n);
  for (std::size_t k = 0; k < wanted.size(); ++k)
    if (UPCHAR(stored[k]) != UPCHAR(wanted[k])) return false;
  return true;
}

// Each (serial, record) of the tree entries with HASH, highest serial
// first, until FN returns true; returns the serial FN stopped at, or 0.
template <class Fn>
std::int32_t each_with_hash(std::int32_t hash, Fn fn) {
  const std::int32_t root = name_tree();
  std::int32_t serial = 0, data = kNone, found = 0;
  SRCBTR(kTypeNameTree, root, &hash, serial, &data, nullptr, found);
  if (found == 0) return 0;
  for (std::int32_t s = serial; s >= 1; --s) {
    std::int32_t at = s, hit = 0;
    SRCBTR(kTypeNameTree, root, &hash, at, &data, nullptr, hit);
    if (hit != 0 && fn(data)) return s;
  }
  return 0;
}

// A new record of kind TYPE holding TEXT at FIELD; a negative engine status
// other than a full directory is message -4 and a system error.
std::int32_t text_record(std::int32_t type, std::int32_t field, std::string_view text,
                         std::int32_t& status, std::string_view routine) {
  const auto n = static_cast<std::int32_t>(text.size());
  const std::int32_t length = field + words_for(n);
  status = 0;
  const std::int32_t rec = NEWDAT(type, length, status);
  if (status > 0) return rec;
  if (status < 0) pg::fatal(-4, routine, {length});
  const pg::Rec r = pg::sized(type, rec, routine);
  r.set(kLength, n);
  if (n > 0) PUCHVA(r.off, field, r.len, text, n);
  return rec;
}

}  // namespace

// ===========================================================================
// Names
// ===========================================================================

void GPENAM(std::string_view text, std::int32_t n, std::int32_t& name, std::int32_t& k) {
  k = 0;
  name = kNone;
  if (!pg::is_7bit(text, n)) return;  // no stored name can hold it
  const std::string wanted = first_chars(text, n);
  std::int32_t hash = 0;
  TXTHSH(wanted, n, hash);
  each_with_hash(hash, [&](std::int32_t rec) {
    if (!same_name(pg::sized(kName, rec, "GPENAM"), wanted)) return false;
    name = rec;
    return true;
  });
}

void NEWNAM(std::string_view text, std::int32_t n, std::int32_t& name, std::int32_t& k,
            std::int32_t& status) {
  k = 0;
  status = 0;
  name = kNone;
  if (!pg::is_7bit(text, n)) {
    status = kPgNot7Bit;
    return;
  }
  GPENAM(text, n, name, k);
  if (name != kNone) return;
  const std::string chars = first_chars(text, n);
  std::int32_t hash = 0;
  TXTHSH(chars, n, hash);
  const std::int32_t rec = text_record(kName, kText, chars, status, "NEWNAM");
  if (status != 0) {
    name = rec;
    return;
  }
  {
    const pg::Rec r(kName, rec);
    r.set(kKind, -1);
    r.set(kObject, kNone);
    r.set(kDescription, kNone);
    r.set(kHash, hash);
  }
  PUTBTR(kTypeNameTree, name_tree(), &hash, &rec, nullptr, status);
  if (status != 0) {
    // Not in the tree, the record could never be found: it goes again.
    DELDAT(kName, rec);
    return PGSTAT(status, "NEWNAM");
  }
  name = rec;
}

void DELNAM(std::int32_t name) {
  const std::int32_t hash = pg::sized(kName, name, "DELNAM").i(kHash);
  const std::int32_t serial = each_with_hash(hash, [&](std::int32_t rec) { return rec == name; });
  if (serial == 0) pg::damaged(-14, "DELNAM");
  RMVBTR(kTypeNameTree, name_tree(), &hash, serial);
  DELDAT(kName, name);
}

void GNAMP(std::int32_t name, std::int32_t& kind, std::int32_t& object) {
  const pg::Rec r = pg::sized(kName, name, "GNAMP");
  kind = r.i(kKind);
  object = r.i(kObject);
}

void PNAMP(std::int32_t name, std::int32_t kind, std::int32_t object) {
  const pg::Rec r = pg::sized(kName, name, "PNAMP");
  r.set(kKind, kind);
  r.set(kObject, object);
}

void GNAMDS(std::int32_t name, std::int32_t& description) {
  description = pg::sized(kName, name, "GNAMDS").i(kDescription);
}

void PNAMDS(std::int32_t name, std::int32_t description) {
  pg::sized(kName, name, "PNAMDS").set(kDescription, description);
}

void GDANAM(std::int32_t name, std::string& text, std::int32_t& count) {
  const pg::Rec r = checked_name(name, "GDANAM");
  count = std::min({count, r.i(kLength), static_cast<std::int32_t>(text.size())});
  count = std::max(count, 0);
  unpack(r, kText, text, count);
}

// ===========================================================================
// Descriptions
// ===========================================================================

void NEWDES(std::string_view text, std::int32_t n, std::int32_t& description,
            std::int32_t& status) {
  description = kNone;
  status = 0;
  if (!pg::is_7bit(text, n)) {
    status = kPgNot7Bit;
    return;
  }
  description = text_record(kDesc, kDescText, first_chars(text, n), status, "NEWDES");
  if (status != 0) return;
  pg::sized(kDesc, description, "NEWDES").set(kDescNext, kNone);
}

void PNXDES(std::int32_t description, std::int32_t next) {
  pg::sized(kDesc, description, "PNXDES").set(kDescNext, next);
}

void GDADES(std::int32_t description, std::string& text, std::int32_t& count,
            std::int32_t& next) {
  text.assign(text.size(), ' ');
  next = kNone;
  if (description == kNone) {
    count = 0;
    return;
  }
  const pg::Rec r = pg::sized(kDesc, description, "GDADES");
  // The record holds exactly the words of its text.
  const std::int32_t n = r.i(kLength);
  if (n < 0 || r.len != kDescText + words_for(n)) pg::damaged_mismatch("NCHAR", n, "LENGTH", r.len, "GDADES");
  count = std::max(std::min({count, r.i(kLength), static_cast<std::int32_t>(text.size())}), 0);
  unpack(r, kDescText, text, count);
  next = r.i(kDescNext);
}

void DELDES(std::int32_t description) {
  if (description != kNone) DELDAT(kDesc, description);
}

// ===========================================================================
// Names of sets
// ===========================================================================

void DMGNAM(std::int32_t set, std::string& text, std::int32_t& count) {
  const std::int32_t name = pg::sized(kTypeSet, set, "DMGNAM").i(0);
  if (name == kNone) {
    text.assign(text.size(), ' ');
    count = 0;
    return;
  }
  // A set's name names the set back and is found by its text (what writes
  // it out looks it up so).
  std::int32_t kind = 0, object = kNone, hash = 0;
  {
    const pg::Rec r = checked_name(name, "DMGNAM");
    kind = r.i(kKind);
    object = r.i(kObject);
    hash = r.i(kHash);
  }
  if (kind != kTypeSet || object != set) pg::damaged_mismatch("ISET", set, "IPOBJ", object, "DMGNAM");
  if (each_with_hash(hash, [&](std::int32_t rec) { return rec == name; }) == 0) pg::damaged(-14, "DMGNAM");
  count = static_cast<std::int32_t>(text.size());
  GDANAM(name, text, count);
}

void DMPNAM(std::int32_t set, std::string_view text, std::int32_t n, std::int32_t& status) {
  status = 0;
  // A name that cannot be stored leaves the set as it was.
  if (n != 0 && !pg::is_7bit(text, n)) {
    status = kPgNot7Bit;
    return;
  }
  const std::int32_t old = pg::sized(kTypeSet, set, "DMPNAM").i(0);
  if (old != kNone) DELNAM(old);
  std::int32_t name = kNone;
  if (n != 0) {
    std::int32_t k = 0;
    NEWNAM(text, n, name, k, status);
    if (status != 0) name = kNone;  // the old name is gone: no pointer to it stays
    else PNAMP(name, kTypeSet, set);
  }
  pg::sized(kTypeSet, set, "DMPNAM").set(0, name);
}

void DMPNAM(std::int32_t set, std::string_view text, std::int32_t n) {
  std::int32_t status = 0;
  DMPNAM(set, text, n, status);
}

}  // namespace blm
