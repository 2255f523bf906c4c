// Small helpers of the reader's record handlers: values of the current
// record by their number (from 1, as the record layouts count them) and the
// shapes of the reader's messages that the handlers issue most.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "exchange/reader/reader_frame.h"
#include "runtime/messages/messages.h"

namespace blm::reader {

// Value K (from 1) of the record; 0.0 past the end of DATA.
inline float value(std::span<const float> data, std::size_t k) {
  return k >= 1 && k <= data.size() ? data[k - 1] : 0.0f;
}

// V, value K of the record in hand, as the integer field it is: its nearest
// integer. A value outside the 32-bit range (or no number) comes back
// clamped and is noted, the first of a record only, so that the reader
// refuses the record naming the field once its handler is done.
std::int32_t integer_field_beyond(float v, std::size_t k);  // the noting road
inline std::int32_t integer_field(float v, std::size_t k) {
  // The 32-bit integers are the reals from -2^31 up to the largest below
  // 2^31 (2^31 - 128): a real holds no integer between.
  if (v >= -2147483648.0f && v < 2147483648.0f) [[likely]]
    return nearest_int(v);
  return integer_field_beyond(v, k);
}

// Nearest integer of value K, an integer field.
inline std::int32_t ivalue(std::span<const float> data, std::size_t k) {
  return integer_field(value(data, k), k);
}

// The values from value K on (empty past the end of DATA).
inline std::span<const float> from_value(std::span<const float> data, std::size_t k) {
  return k >= 1 && k <= data.size() ? data.subspan(k - 1) : std::span<const float>();
}

// Reader message I issued at SEVERITY, without fields.
inline void report(std::int32_t i, std::int32_t severity) {
  REAMSG(i);
  MSGUSE(severity);
}

// Whether NUMBER, an integer field of the record in hand, may be shown:
// not when it is the clamped value of a field out of the 32-bit range, a
// value the file does not hold (the reader names that field as the file
// gives it once the handler is done).
bool shown(std::int32_t number);

// Whether a reference of the record in hand to WHAT numbered NUMBER that
// names nothing is told: not when a refused record of the read would have
// made it. The record is then passed over in silence (the read is refused
// already), so that every message names a record at fault. WHAT is the
// word of message -33 ("MATERIAL", "SECTION", ...).
bool reference_told(std::string_view what, std::int32_t number);

// Whether a node record whose internal number is out of step is told:
// not once a node record of the read has been refused, which put every
// later number out of step. The record is passed over in silence as above.
bool numbering_told();

// Reader message I with one integer field.
inline void report(std::int32_t i, std::int32_t number, std::int32_t severity) {
  if (!shown(number)) return;
  REAMSG(i);
  MSGINT(number);
  MSGUSE(severity);
}

// Message -15 "NODE WITH NODENO=<number> DOES NOT EXIST": a node reference
// that names nothing.
inline void missing_node(std::int32_t number, std::int32_t severity) {
  report(-15, number, severity);
}

// Message -24 "TRANSFORMATION <number> DO NOT EXIST".
inline void missing_transformation(std::int32_t number, std::int32_t severity) {
  if (reference_told("TRANSFORMATION", number)) report(-24, number, severity);
}

// Message -18 "ILLEGAL VALUE OF: <what> = <number>".
inline void illegal_value(std::string_view what, std::int32_t number, std::int32_t severity) {
  if (!shown(number)) return;
  REAMSG(-18);
  MSGTXT(what);
  MSGINT(number);
  MSGUSE(severity);
}

// A record name as a message can show it: characters that cannot be
// printed become "?".
std::string printable(std::string_view name);

// Walks the values of a record one by one from the value after POSITION,
// reading the record's continuation into DATA (through read_record_rest)
// when the walk passes the data count. Used by the handlers of records
// whose lists can be longer than the data area.
class RecordCursor {
 public:
  RecordCursor(std::span<float> data, std::int32_t& count, std::int32_t position,
               std::int32_t unit, std::int32_t form, std::int32_t& end,
               std::int32_t& next_header, std::int32_t& line, std::int32_t& status)
      : data_(data), count_(count), position_(position), unit_(unit), form_(form), end_(end),
        next_header_(next_header), line_(line), status_(status) {}

  // The next value into V. False when the record or the file ends before
  // it, or its continuation cannot be read (each reported; the status then
  // stays non-zero).
  bool next(float& v);
  // The next value as its nearest integer.
  bool next(std::int32_t& v);
  // The place in the record (from 1) of the value the last next gave.
  std::size_t place() const { return static_cast<std::size_t>(before_ + position_); }

 private:
  std::span<float> data_;
  std::int32_t& count_;
  std::int32_t position_;
  std::int32_t unit_;
  std::int32_t form_;
  std::int32_t& end_;
  std::int32_t& next_header_;
  std::int32_t& line_;
  std::int32_t& status_;
  std::int64_t before_ = 0;  // values of the record in portions read before DATA's
};

// Numbers that name a record are whole numbers that a 32-bit real holds
// exactly: at most 2^24 in size. A larger one is no number a writer wrote,
// and the model database cannot take numbers near the 32-bit limit.
inline constexpr float kLargestNumber = 16777216.0f;

// Message -18 for value K of the record holding V: "ILLEGAL VALUE OF:
// <what> = <V as the file gives it>" and the value's place.
void illegal_number(std::string_view what, float v, std::size_t k, std::int32_t severity);

// Value K as such a number into N; false after message -18 naming WHAT (at
// SEVERITY) when it is not one.
inline bool record_number(std::span<const float> data, std::size_t k, std::string_view what,
                          std::int32_t severity, std::int32_t& n) {
  const float v = value(data, k);
  n = nearest_int(v);
  if (v >= -kLargestNumber && v <= kLargestNumber) return true;
  illegal_number(what, v, k, severity);
  return false;
}

// Message -18 for the integer field noted by integer_field: "ILLEGAL VALUE
// OF: INTEGER = <V as the file gives it>" and the value's place.
void illegal_integer(float v, std::size_t k, std::int32_t severity);

// Message -18 for value K of the record, a field that selects what the
// record is, holding V: "ILLEGAL VALUE OF: <what> = <V as the file gives
// it>" and the value's place. The reader then names the record and its
// line.
void illegal_selector(std::string_view what, float v, std::size_t k, std::int32_t severity);

// Value K of the record as a field that selects what the record is (a
// type, a kind, an option code) into N: a whole number that LEGAL accepts.
// Anything else (a fraction, a number out of range, a value that overflowed)
// is a damaged record: message -18 as above at SEVERITY, and false.
template <class Legal>
bool selector(std::span<const float> data, std::size_t k, std::string_view what, Legal legal,
              std::int32_t& n, std::int32_t severity = 2) {
  const float v = value(data, k);
  n = nearest_int(v);
  if (v >= -kLargestNumber && v <= kLargestNumber && static_cast<float>(n) == v && legal(n))
    return true;
  illegal_selector(what, v, k, severity);
  return false;
}

// Message -33 "<what> NUMBER <number> DOES NOT EXSIST": a reference that
// names nothing (see reference_told).
inline void missing(std::string_view what, std::int32_t number, std::int32_t severity) {
  if (!reference_told(what, number) || !shown(number)) return;
  REAMSG(-33);
  MSGTXT(what);
  MSGINT(number);
  MSGUSE(severity);
}

}  // namespace blm::reader
