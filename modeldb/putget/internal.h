// Helpers shared by the put/get implementation files (not for callers
// outside modeldb/putget).
//
// A Rec is one record brought into a buffer by BUFDAT. Its offset stays
// valid only until the next engine call that may need a buffer (another
// BUFDAT, NEWDAT, DELDAT, a key or tree routine ...): read what is needed
// into locals, or make a new Rec after such a call. The field routines
// themselves never move pages.
#pragma once

#include <cstdint>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/schema.h"
#include "runtime/messages/messages.h"

namespace blm::pg {

inline constexpr std::int32_t kNone = -1;

// A record of the file shorter than the fields its layout gives it: the
// file is damaged (message -4 with the record's length).
[[noreturn]] void short_record(std::int32_t length);
// A real of the file that is not a number (its bits WORD): no command and
// no reader stores one, so the file is damaged.
[[noreturn]] void not_a_number(std::int32_t word);
inline void check_reals(const float* values, std::int32_t n) {
  for (std::int32_t k = 0; k < n; ++k)
    if (std::isnan(values[k])) [[unlikely]]
      not_a_number(std::bit_cast<std::int32_t>(values[k]));
}

struct Rec {
  std::int32_t off = 0;
  std::int32_t len = 0;
  Rec(std::int32_t type, std::int32_t pointer) { BUFDAT(type, pointer, off, len); }
  // Fields come from the layouts, lengths from the file: a record too short
  // for what is read from it, or not reaching the first field written, is
  // damaged. (How many values a caller writes is the caller's; the engine
  // checks that.)
  void need(std::int32_t field, std::int32_t n) const {
    if (n > 0 && static_cast<std::int64_t>(field) + n > len) short_record(len);
  }
  void need_start(std::int32_t field, std::int32_t n) const {
    if (n > 0 && field >= len) short_record(len);
  }
  // Getters read the words in place when the field lies inside the record,
  // and take the engine's checked road (which reports) otherwise.
  std::int32_t i(std::int32_t field) const {
    if (field >= 0 && field < len) [[likely]]
      return read_word(off + field);
    need(field, 1);
    std::int32_t v = 0;
    GEI4VA(off, field, len, v);
    return v;
  }
  void set(std::int32_t field, std::int32_t value) const {
    need_start(field, 1);
    PUI4VA(off, field, len, value);
  }
  // Reals are numbers: a NaN read is damage.
  float r(std::int32_t field) const {
    float v = 0;
    if (field >= 0 && field < len) [[likely]] {
      v = std::bit_cast<float>(read_word(off + field));
    } else {
      need(field, 1);
      GEREVA(off, field, len, v);
    }
    check_reals(&v, 1);
    return v;
  }
  void setr(std::int32_t field, float value) const {
    need_start(field, 1);
    PUREVA(off, field, len, value);
  }
  void geti(std::int32_t field, std::int32_t* values, std::int32_t n) const {
    if (n > 0 && field >= 0 && static_cast<std::int64_t>(field) + n <= len) [[likely]] {
      std::memcpy(values, pool_words() + off + field, sizeof(std::int32_t) * static_cast<std::size_t>(n));
      return;
    }
    need(field, n);
    if (n > 0) GEI4AR(off, field, len, values, n);
  }
  void seti(std::int32_t field, const std::int32_t* values, std::int32_t n) const {
    need_start(field, n);
    if (n > 0) PUI4AR(off, field, len, values, n);
  }
  void getr(std::int32_t field, float* values, std::int32_t n) const {
    if (n > 0 && field >= 0 && static_cast<std::int64_t>(field) + n <= len) [[likely]] {
      std::memcpy(values, pool_words() + off + field, sizeof(float) * static_cast<std::size_t>(n));
    } else {
      need(field, n);
      if (n > 0) GEREAR(off, field, len, values, n);
    }
    check_reals(values, n);
  }
  void setr(std::int32_t field, const float* values, std::int32_t n) const {
    need_start(field, n);
    if (n > 0) PUREAR(off, field, len, values, n);
  }
  // The first C characters stored from FIELD into TEXT (at most its size);
  // the words they take must lie inside the record.
  void getc(std::int32_t field, std::string& text, std::int32_t c) const {
    const auto size = static_cast<std::int32_t>(text.size());
    const std::int32_t span = std::min(std::max(c - 1, 0), size - 1);
    need(field, span / 4 + 1);
    GECHVA(off, field, len, text, c);
  }
  // Sets N consecutive fields from FIELD to VALUE.
  void fill(std::int32_t field, std::int32_t n, std::int32_t value) const;
};

// The fields of a record made anew, put in one piece: set() writes each
// straight into the record's words and write() marks them changed by one
// CNGBUF, instead of one field routine a field. A field outside the record
// is set as Rec::set sets it (which reports it), after what was set before
// is marked. Nothing else may reach the engine in between.
class RecFields {
 public:
  explicit RecFields(const Rec& r) : r_(r) {}
  RecFields(const RecFields&) = delete;
  RecFields& operator=(const RecFields&) = delete;
  void set(std::int32_t field, std::int32_t value) {
    if (field >= 0 && field < r_.len) [[likely]] {
      pool_words()[r_.off + field] = value;
      low_ = std::min(low_, field);
      high_ = std::max(high_, field);
      return;
    }
    write();
    r_.set(field, value);
  }
  // Sets N consecutive fields from FIELD to VALUE.
  void fill(std::int32_t field, std::int32_t n, std::int32_t value) {
    for (std::int32_t k = 0; k < n; ++k) set(field + k, value);
  }
  void write() {
    if (low_ > high_) return;
    CNGBUF(r_.off + low_, high_ - low_ + 1);
    low_ = std::numeric_limits<std::int32_t>::max();
    high_ = -1;
  }

 private:
  const Rec& r_;
  std::int32_t low_ = std::numeric_limits<std::int32_t>::max(), high_ = -1;
};

// A Rec whose instance must carry a length word: otherwise message -10
// ("UNKOWN SIZE OF DATA INSTANCE") and a system error naming ROUTINE.
Rec sized(std::int32_t type, std::int32_t pointer, std::string_view routine);

// Single-field shortcuts (one BUFDAT each).
std::int32_t get_i(std::int32_t type, std::int32_t pointer, std::int32_t field);
void put_i(std::int32_t type, std::int32_t pointer, std::int32_t field, std::int32_t value);

// --- reports -----------------------------------------------------------------

// Message -12 "ILLEGAL VALUE OF <name> = <value>", then a system error.
[[noreturn]] void illegal(std::string_view name, std::int32_t value, std::string_view routine);
// Message -21 "ILLEGAL VALUE OF <name> = <value>", then a system error.
[[noreturn]] void illegal21(std::string_view name, std::int32_t value, std::string_view routine);
// Message -15 "<n1> = <v1> <> <n2> = <v2>", then a system error.
[[noreturn]] void mismatch(std::string_view n1, std::int32_t v1, std::string_view n2,
                           std::int32_t v2, std::string_view routine);
// Catalogue message N with integer fields, then a system error.
[[noreturn]] void fatal(std::int32_t n, std::string_view routine,
                        std::initializer_list<std::int32_t> fields = {});
// The same three reports for a value or record read from the model file
// that cannot be: the file is damaged, and the run ends through the
// model-file failure road instead of a system error.
[[noreturn]] void damaged(std::int32_t n, std::string_view routine,
                          std::initializer_list<std::int32_t> fields = {});
[[noreturn]] void damaged_value(std::string_view name, std::int32_t value, std::string_view routine);
[[noreturn]] void damaged_mismatch(std::string_view n1, std::int32_t v1, std::string_view n2,
                                   std::int32_t v2, std::string_view routine);
// A walk along links read from the file takes at most as many steps as
// TYPE has instances; step() is false beyond that (the links go round).
class StepLimit {
 public:
  explicit StepLimit(std::int32_t type) {
    std::int32_t n = 0;
    ANTDAT(type, n);
    left_ = static_cast<std::int64_t>(n) + 1;
  }
  bool step() { return --left_ >= 0; }

 private:
  std::int64_t left_;
};

// A record creation through PGSTAT: -12 and positive statuses come back,
// every other negative one is a system error naming ROUTINE.
std::int32_t create(std::int32_t type, std::int32_t n, std::int32_t& status,
                    std::string_view routine);

// Data word FIELD of AVL node (handle) NODE of TYPE, and its setter.
std::int32_t avl_data(std::int32_t type, std::int32_t node, std::int32_t field);
void set_avl_data(std::int32_t type, std::int32_t node, std::int32_t field, std::int32_t value);

// Deletes POINTER of TYPE, whose key 1 is its dense number NUMBER (1..N,
// also kept in field FIELD): the instance numbered N takes over NUMBER.
void delete_renumbered(std::int32_t type, std::int32_t pointer, std::int32_t number,
                       std::int32_t field);

// --- directories ---------------------------------------------------------------

// Makes directory RECORD of the model file current; the status goes
// through PGSTAT with ROUTINE (so only -12 / positive come back).
std::int32_t make_current(std::int32_t record, std::string_view routine);
// Makes the main directory current.
std::int32_t enter_main(std::string_view routine);
// Back to the directory the caller works in: that of the super element or
// auxiliary data set selected last, else the main directory.
std::int32_t leave_main(std::string_view routine);

// --- texts ------------------------------------------------------------------------

// True when the first N characters of TEXT are all 7-bit.
bool is_7bit(std::string_view text, std::int32_t n);

// --- tag digits --------------------------------------------------------------------

// Digit D (1 = units) of V.
std::int32_t tag_digit(std::int32_t v, std::int32_t d);
// V with digit D replaced by X; writing digit 4 or 5 drops the digits above.
std::int32_t with_tag_digit(std::int32_t v, std::int32_t d, std::int32_t x);
// Digit DIGIT (1..DIGITS) of the tag in field FIELD of a record, read or
// written; a digit or value out of range is message -21 (naming ITAGNO or
// VALUE_NAME) and a system error of ROUTINE.
std::int32_t read_tag_digit(std::int32_t type, std::int32_t pointer, std::int32_t field,
                            std::int32_t digit, std::int32_t digits, std::string_view routine);
void write_tag_digit(std::int32_t type, std::int32_t pointer, std::int32_t field,
                     std::int32_t digit, std::int32_t value, std::int32_t digits,
                     std::string_view value_name, std::string_view routine);

// --- loads ---------------------------------------------------------------------------

// Deletes every load hung on OWNER under load-owner attribute CODE (52,
// 53, 54, ...) through GET and that attribute's reader.
void delete_owner_loads(std::int32_t owner, std::int32_t code,
                        void (*get)(std::int32_t, std::int32_t, std::int32_t, std::int32_t&));
// Forgets the remembered chain ends and node-index entries (a directory
// or file changed).
void forget_caches();

// --- sets ------------------------------------------------------------------------------

// Frees the open-set table (the set records are not touched).
void reset_open_sets();

}  // namespace blm::pg
