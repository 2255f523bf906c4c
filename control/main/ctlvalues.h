// Control parameters as values: the accessors of the control parameter
// block with the item returned rather than passed out, for the routines of
// program control that read many items in a row.
#pragma once

#include <cstdint>
#include <string>

#include "control/main/ctlblock.h"

namespace blm {

inline std::int32_t int_item(std::int32_t code) {
  std::int32_t value = 0;
  GETI(code, value);
  return value;
}

inline float real_item(std::int32_t code) {
  float value = 0.0f;
  GETR(code, value);
  return value;
}

// Character item CODE cut or blank-padded to LENGTH.
inline std::string text_item(std::int32_t code, std::size_t length) {
  std::string text(length, ' ');
  GETC(code, text);
  return text;
}

}  // namespace blm
