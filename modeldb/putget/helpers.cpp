// Shared helpers of the put/get files: record access, the reports that end
// in a system error, directory switching and small text and tag rules.
#include <algorithm>

#include "modeldb/putget/internal.h"

namespace blm::pg {

// Writes the same value into N consecutive fields, FIELD to FIELD + N - 1; an N of zero or less
// writes nothing.
void Rec::fill(std::int32_t field, std::int32_t n, std::int32_t value) const {
  for (std::int32_t k = 0; k < n; ++k) PUI4VA(off, field + k, len, value);
}

// Reported under the shared name PUTGET, since the accessors that detect a short record are not
// told which routine called them.
void short_record(std::int32_t length) { damaged(-4, "PUTGET", {length}); }

void not_a_number(std::int32_t word) { damaged_value("REAL", word, "PUTGET"); }

// FIELD counts from 0 at the node's first data word, whose place AVLLEN returns in FIRST. With
// FIRST 6 and LEN 8, fields 0 and 1 can be read; field 2 gives 8 >= 8 and is reported as a short
// record.
std::int32_t avl_data(std::int32_t type, std::int32_t node, std::int32_t field) {
  std::int32_t off = 0, first = 0, len = 0, v = 0;
  AVLLEN(type, node, off, first, len);
  if (first + field >= len) short_record(len);
  GEI4VA(off, first + field, len, v);
  return v;
}

void set_avl_data(std::int32_t type, std::int32_t node, std::int32_t field, std::int32_t value) {
  std::int32_t off = 0, first = 0, len = 0;
  AVLLEN(type, node, off, first, len);
  if (first + field >= len) short_record(len);
  PUI4VA(off, first + field, len, value);
}

// While the numbers are dense, entry n of key index 1 is number n: the
// highest-numbered instance and POINTER trade entries in place first, so
// that POINTER's entry is the last live one and its deletion shifts
// nothing. Otherwise the highest one is re-keyed after the deletion.
void delete_renumbered(std::int32_t type, std::int32_t pointer, std::int32_t number,
                       std::int32_t field) {
  std::int32_t total = 0, pos = 0;
  ANTDAT(type, total);
  const std::int32_t highest = GPTKEY(type, 1, total, pos);
  // No holder of the number TOTAL, or POINTER being that holder, leaves no gap to fill, so a plain
  // deletion is enough.
  if (highest == kNone || highest == pointer) return DELDAT(type, pointer);
  std::int32_t at_number = 0, at_total = 0;
  // Both entries must sit at the position equal to their key; one mismatch sends the work to the
  // slower branch. With five instances and number 2 going, entry 2 must be POINTER and entry 5 the
  // highest one, which then becomes number 2.
  const bool dense = GPTSEQ(type, 1, number, at_number) == pointer && at_number == number &&
                     GPTSEQ(type, 1, total, at_total) == highest && at_total == total;
  if (dense) {
    UPDKEY(type, highest, 1, number, 0);
    UPDKEY(type, pointer, 1, total, 0);
    DELDAT(type, pointer);
  } else {
    // Deleting first frees NUMBER in the key index before the highest instance takes it.
    DELDAT(type, pointer);
    CNGKEY(type, highest, 1, number);
  }
  // The number is also stored in the record itself, so it has to follow the key in both branches.
  put_i(type, highest, field, number);
}

Rec sized(std::int32_t type, std::int32_t pointer, std::string_view routine) {
  Rec rec(type, pointer);
  // Every sized record type is defined with a length word; the file's
  // type entry says otherwise.
  if (rec.len < 0) damaged(-10, routine);
  return rec;
}

std::int32_t get_i(std::int32_t type, std::int32_t pointer, std::int32_t field) {
  return Rec(type, pointer).i(field);
}

void put_i(std::int32_t type, std::int32_t pointer, std::int32_t field, std::int32_t value) {
  Rec(type, pointer).set(field, value);
}

// SPGMSG selects the message, the next calls fill in its name and then its value, and MSGSYS must
// come last because it ends in the system error.
void illegal(std::string_view name, std::int32_t value, std::string_view routine) {
  SPGMSG(-12);
  MSGTXT(name);
  MSGINT(value);
  MSGSYS(routine);
}

void illegal21(std::string_view name, std::int32_t value, std::string_view routine) {
  SPGMSG(-21);
  MSGTXT(name);
  MSGINT(value);
  MSGSYS(routine);
}

void mismatch(std::string_view n1, std::int32_t v1, std::string_view n2, std::int32_t v2,
              std::string_view routine) {
  SPGMSG(-15);
  MSGTXT(n1);
  MSGINT(v1);
  MSGTXT(n2);
  MSGINT(v2);
  MSGSYS(routine);
}

void fatal(std::int32_t n, std::string_view routine, std::initializer_list<std::int32_t> fields) {
  SPGMSG(n);
  for (std::int32_t v : fields) MSGINT(v);
  MSGSYS(routine);
}

// Counterpart of fatal for contradictions found in the file's own data: it ends in damaged_file,
// which also receives the message number.
void damaged(std::int32_t n, std::string_view routine, std::initializer_list<std::int32_t> fields) {
  SPGMSG(n);
  for (std::int32_t v : fields) MSGINT(v);
  damaged_file(routine, n);
}

void damaged_value(std::string_view name, std::int32_t value, std::string_view routine) {
  SPGMSG(-12);
  MSGTXT(name);
  MSGINT(value);
  damaged_file(routine, -12);
}

void damaged_mismatch(std::string_view n1, std::int32_t v1, std::string_view n2, std::int32_t v2,
                      std::string_view routine) {
  SPGMSG(-15);
  MSGTXT(n1);
  MSGINT(v1);
  MSGTXT(n2);
  MSGINT(v2);
  damaged_file(routine, -15);
}

// Callers must test STATUS or the result: a failed NEWDAT is passed to PGSTAT and kNone comes
// back.
std::int32_t create(std::int32_t type, std::int32_t n, std::int32_t& status,
                    std::string_view routine) {
  status = 0;
  const std::int32_t p = NEWDAT(type, n, status);
  if (status != 0) PGSTAT(status, routine);
  return status == 0 ? p : kNone;
}

std::int32_t make_current(std::int32_t record, std::string_view routine) {
  PutGetState& s = putget_state();
  std::int32_t value = 0, previous = 0, next = 0, status = 0;
  CURDIR(s.unit, s.backup, record, value, previous, next, status);
  if (status != 0) {
    PGSTAT(status, routine);
    return status;
  }
  // Set only once CURDIR has succeeded, so after a failure the state still names the previous
  // directory.
  s.current_dir = record;
  return 0;
}

std::int32_t enter_main(std::string_view routine) { return make_current(1, routine); }

// The directory to return to is worked out from the state, not remembered by enter_main. A value
// of -1 means unset; aux_directory wins over se_directory, and with neither set record 1 stays
// current.
std::int32_t leave_main(std::string_view routine) {
  const PutGetState& s = putget_state();
  std::int32_t home = 1;
  if (s.aux_directory != -1)
    home = s.aux_directory;
  else if (s.se_directory != -1)
    home = s.se_directory;
  return make_current(home, routine);
}

// Looks at no more than the first N characters; a zero or negative N, or an empty text, gives
// true.
bool is_7bit(std::string_view text, std::int32_t n) {
  const auto count = std::min<std::size_t>(text.size(), n > 0 ? static_cast<std::size_t>(n) : 0);
  // The cast matters where char is signed: bytes above 127 would be negative there and pass the
  // comparison.
  for (std::size_t k = 0; k < count; ++k)
    if (static_cast<unsigned char>(text[k]) > 127) return false;
  return true;
}

// Digit 1 is the units place: for 401, digit 3 divides by 100 and gives 4.
std::int32_t tag_digit(std::int32_t v, std::int32_t d) {
  std::int32_t div = 1;
  for (std::int32_t k = 1; k < d; ++k) div *= 10;
  return (v / div) % 10;
}

// Replaces digit D and keeps those below it. Putting 4 at digit 3 of 1 gives 0 + 400 + 1 = 401.
// For D of 4 or more nothing above the digit is kept, so 9 at digit 4 of 401 gives 9401.
std::int32_t with_tag_digit(std::int32_t v, std::int32_t d, std::int32_t x) {
  std::int32_t div = 1;
  for (std::int32_t k = 1; k < d; ++k) div *= 10;
  const std::int32_t low = v % div;
  const std::int32_t high = d >= 4 ? 0 : v / (div * 10) * (div * 10);
  return high + x * div + low;
}

std::int32_t read_tag_digit(std::int32_t type, std::int32_t pointer, std::int32_t field,
                            std::int32_t digit, std::int32_t digits, std::string_view routine) {
  if (digit < 1 || digit > digits) illegal21("ITAGNO", digit, routine);
  return tag_digit(get_i(type, pointer, field), digit);
}

void write_tag_digit(std::int32_t type, std::int32_t pointer, std::int32_t field,
                     std::int32_t digit, std::int32_t value, std::int32_t digits,
                     std::string_view value_name, std::string_view routine) {
  // with_tag_digit does not check its digit, and a value of 12 at digit 1 would carry into digit
  // 2.
  if (value < 0 || value > 9) illegal21(value_name, value, routine);
  if (digit < 1 || digit > digits) illegal21("ITAGNO", digit, routine);
  const Rec r(type, pointer);
  r.set(field, with_tag_digit(r.i(field), digit, value));
}

// Leaves the open sets and the directory fields alone; reset_open_sets handles the sets
// separately.
void forget_caches() {
  putget_state().load_tail.clear();
  putget_state().node_entry.clear();
  putget_state().loads_checked.clear();
  putget_state().concepts_checked.clear();
  putget_state().sets_checked.clear();
}

void reset_open_sets() { putget_state().sets = {}; }

}  // namespace blm::pg
