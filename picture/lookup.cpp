// Picked-item lookup and highlighting. The registry's record table may
// hold two entries for one record number; a lookup takes the last one
// written, which is the complete one.
#include "picture/lookup.h"

#include <algorithm>
#include <array>
#include <vector>

#include "picture/classes.h"
#include "picture/kernel_port.h"
#include "picture/services.h"
#include "picture/state.h"
#include "runtime/memory/memory.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// Follows a pick through the registry tables to a text, a segment or a colour. Table 1 turns
// segment and name into a record number, table 0 does so for an item's two keys, and table 2 holds
// the record's words. PCKTXT picks the routine by class kind, and the text routines go through
// PCKREC and then record_words. A step that finds nothing gives 0 or a blank, which the next step
// accepts. SEGPRI works apart from this, on a table of raised segments in the window state.
constexpr std::int32_t kRecordWords = 11;

// False for a record number of 0 or less, a table not yet made, or no entry, so callers can pass
// on the result of PCKREC or HILREC unchecked.
bool record_words(std::int32_t r, std::array<std::int32_t, kRecordWords>& words) {
  const std::int32_t table = registry_tables()[2];
  if (r <= 0 || table == 0) return false;
  const std::array<std::int32_t, 1> key = {r};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  MBTGET(table, key, seq, words, found);
  return found == 1;
}

// Keeps the length, because the caller's string size is the field width that put writes into.
void blank(std::string& text) { text.assign(text.size(), ' '); }

// Overwrites in place and cuts what does not fit: "ABCD" put at 4 into a text of 6 leaves "AB"
// there.
void put(std::string& text, std::size_t at, std::string_view part) {
  if (at >= text.size()) return;
  text.replace(at, std::min(part.size(), text.size() - at), part.substr(0, text.size() - at));
}

}  // namespace

void PCKTXT(std::span<const std::int32_t> pick, std::string& text) {
  // A pick too short to hold a class index counts as kind 0 and gives a blank.
  const std::int32_t kind = pick.size() > 1 ? class_at(pick[1]).kind : 0;
  switch (kind) {
    case 1: PCKNUM(pick, pick.size() > 2 ? pick[2] : 0, text); break;
    case 2: PCKNAM(pick, text); break;
    default: PCKBLK(text); break;
  }
}

void PCKNUM(std::span<const std::int32_t> pick, std::int32_t name, std::string& text) {
  blank(text);
  std::int32_t r = 0;
  PCKREC(pick.empty() ? 0 : pick[0], name, r);
  std::array<std::int32_t, kRecordWords> w{};
  if (!record_words(r, w)) return;
  std::string number(24, ' ');
  std::int32_t length = 0;
  INTTXT(w[5], "Left", number, 24, length);
  std::string out = number.substr(0, static_cast<std::size_t>(length));
  // A value kind of 3 means three numbers, in words 5 to 7, joined by single blanks as in "4 -12
  // 300".
  if (w[10] == 3) {
    for (std::size_t k = 6; k <= 7; ++k) {
      INTTXT(w[k], "Left", number, 24, length);
      out += ' ';
      out += number.substr(0, static_cast<std::size_t>(length));
    }
  }
  put(text, 0, out);
}

void PCKNAM(std::span<const std::int32_t> pick, std::string& text) {
  blank(text);
  std::int32_t r = 0;
  PCKREC(pick.empty() ? 0 : pick[0], pick.size() > 2 ? pick[2] : 0, r);
  std::array<std::int32_t, kRecordWords> w{};
  if (r == 0 || !record_words(r, w)) return;
  // The name is packed four characters to a word: "LEGS" and "-A1 " fill columns 0 to 7.
  std::string four(4, ' ');
  INTCH4(w[5], four);
  put(text, 0, four);
  INTCH4(w[6], four);
  put(text, 4, four);
}

void PCKBLK(std::string& text) { blank(text); }

void PCKREC(std::int32_t seg, std::int32_t name, std::int32_t& r) {
  r = 0;
  const std::int32_t table = registry_tables()[1];
  if (table == 0) return;
  const std::array<std::int32_t, 2> key = {seg, name};
  std::array<std::int32_t, 1> data{};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  MBTGET(table, key, seq, data, found);
  if (found == 1) r = data[0];
}

void HILREC(std::int32_t k1, std::int32_t k2, std::int32_t& r) {
  r = 0;
  const std::int32_t table = registry_tables()[0];
  if (table == 0) return;
  const std::array<std::int32_t, 2> key = {k1, k2};
  std::array<std::int32_t, 1> data{};
  std::int32_t found = 0;
  // Asks with sequence 1 first and falls back to 0 if that finds nothing.
  std::int32_t seq = 1;
  MBTGET(table, key, seq, data, found);
  if (found == 0) {
    seq = 0;
    MBTGET(table, key, seq, data, found);
  }
  if (found == 1) r = data[0];
}

void PCKHSG(std::int32_t seg, std::int32_t name, std::int32_t& hseg) {
  hseg = 0;
  std::int32_t r = 0;
  PCKREC(seg, name, r);
  std::array<std::int32_t, kRecordWords> w{};
  if (!record_words(r, w)) return;
  std::int32_t owner = 0;
  // Words 8 and 9 of the pick's record are the keys of the owning item. They are used before the
  // next call overwrites w with the owner's record, whose word 3 is the highlight segment.
  HILREC(w[8], w[9], owner);
  if (!record_words(owner, w)) return;
  hseg = w[3];
}

void HILSEG(std::int32_t hseg) {
  const KernelPort& k = grax();
  k.VISPIC(hseg, 1);
  std::int32_t r = 0;
  // The colours come from the record under pick name 1 of the segment. Without one, colour 23
  // serves for both redraws.
  PCKREC(hseg, 1, r);
  std::array<std::int32_t, kRecordWords> w{};
  std::int32_t first = 0, second = 0;
  if (record_words(r, w)) {
    COLIDX(w[1], first);
    COLIDX(w[2], second);
  } else {
    COLIDX(23, first);
    second = first;
  }
  k.HGHPIC(hseg, first);
  k.HGHPIC(hseg, second);
}

void make_raised_table() {
  InteractionState& l = picture_state().window.loop;
  // The handle is replaced here, so a copy taken earlier must not be used afterwards.
  MBTDEL(l.raised_table);
  MBTNEW(l.raised_table, 1, 1, 1);
}

void SEGPRI(std::int32_t seg, std::int32_t prio) {
  InteractionState& l = picture_state().window.loop;
  if (seg > 0) {
    grax().PRIPIC(seg, prio);
    if (l.raised_table == 0) make_raised_table();
    const std::array<std::int32_t, 1> key = {seg};
    const std::array<std::int32_t, 1> data = {prio};
    std::int32_t inserted = 0;
    MBTINS(l.raised_table, key, data, inserted);
    return;
  }
  // Segment 0 and negative numbers other than -1 do nothing.
  if (seg != -1 || l.raised_table == 0) return;
  std::vector<std::int32_t> raised;
  std::array<std::int32_t, 1> key{};
  std::array<std::int32_t, 1> data{};
  std::int32_t seq = 0;
  std::int32_t found = 0;
  for (MBTFST(l.raised_table, key, seq, data, found); found == 1;
       MBTNXT(l.raised_table, key, seq, data, found))
    raised.push_back(key[0]);
  for (std::int32_t s : raised) grax().PRIPIC(s, prio);
  // Starting a new table forgets the raised segments, so a second call with -1 changes no
  // priority.
  make_raised_table();
}

void COLIDX(std::int32_t n, std::int32_t& idx) {
  const PictureState& s = picture_state();
  const auto& map = s.device_index;
  const std::int32_t limit = s.slot[static_cast<std::size_t>(s.current)].colour_count;
  if (n >= 0 && n < PictureState::kMapSize && map[static_cast<std::size_t>(n)] >= 0) {
    idx = map[static_cast<std::size_t>(n)];
    return;
  }
  if (s.last_allocated < limit) {
    idx = s.last_allocated + 1;
    return;
  }
  // With the device table full, a shade from the same group of three stands in. Colour 5 gives
  // first = 4, so 4 to 6 are tried; if none is allocated, the limit is the answer.
  const std::int32_t first = 3 * ((n - 1) / 3) + 1;
  for (std::int32_t k = first; k < first + 3; ++k) {
    if (k >= 0 && k < PictureState::kMapSize && map[static_cast<std::size_t>(k)] >= 0) {
      idx = map[static_cast<std::size_t>(k)];
      return;
    }
  }
  idx = limit;
}

}  // namespace blm
