// Small helpers of the reader's record handlers: values of the current
// record by their number (from 1, as the record layouts count them) and the
// shapes of the reader's messages that the handlers issue most.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "exchange/reader/reader_frame.h"
#include "runtime/messages/messages.h"

namespace blm::reader {

// Value K (from 1) of the record; 0.0 past the end of DATA.
inline float value(std::span<const float> data, std::size_t k) {
  return k >= 1 && k <= data.size() ? data[k - 1] : 0.0f;
}

// Nearest integer of value K.
inline std::int32_t ivalue(std::span<const float> data, std::size_t k) {
  return nearest_int(value(data, k));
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

// Reader message I with one integer field.
inline void report(std::int32_t i, std::int32_t number, std::int32_t severity) {
  REAMSG(i);
  MSGINT(number);
  MSGUSE(severity);
}

// Message -18 "ILLEGAL VALUE OF: <what> = <number>".
inline void illegal_value(std::string_view what, std::int32_t number, std::int32_t severity) {
  REAMSG(-18);
  MSGTXT(what);
  MSGINT(number);
  MSGUSE(severity);
}

// Message -33 "<what> NUMBER <number> DOES NOT EXSIST".
inline void missing(std::string_view what, std::int32_t number, std::int32_t severity) {
  REAMSG(-33);
  MSGTXT(what);
  MSGINT(number);
  MSGUSE(severity);
}

}  // namespace blm::reader
