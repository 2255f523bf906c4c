// Editing of single values for the formatted transfers: numbers to the
// characters of one field and the characters of one field back to numbers.
// Internal to the run time.
//
// Output digits come from the exact decimal expansion of the binary value
// (every float and double has a finite one), rounded once to the position
// the edit descriptor asks for, halfway cases to even. So a value is never
// rounded twice and a float is edited from its own value, not from a
// widened approximation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm::fio::detail {

// Settings that persist through a format: scale factor (kP), sign (SP/SS),
// blanks in numeric input (BN/BZ).
struct EditMode {
  std::int32_t scale = 0;
  bool plus = false;
  bool blank_zero = false;
};

// One data edit descriptor. For I: w and m (m < 0: none). For F, E, D, G:
// w, d and e (e < 0: default exponent). For A: w (w < 0: the item's length).
struct Desc {
  char letter = 'I';
  std::int32_t w = 0;
  std::int32_t d = 0;
  std::int32_t m = -1;
  std::int32_t e = -1;
};

// Each appends exactly one field to OUT (asterisks when the value does not
// fit) and returns 0, or a status for a descriptor that cannot edit it.
std::int32_t edit_integer(std::string& out, std::int32_t value, const Desc& desc, const EditMode& mode);
// SINGLE: the value is a 32-bit real (G editing decides in its precision).
std::int32_t edit_real(std::string& out, double value, bool single, const Desc& desc, const EditMode& mode);
std::int32_t edit_text(std::string& out, std::string_view text, const Desc& desc);

// FIELD is the characters of one input field (already padded with blanks to
// the descriptor's width). Return 0 or kInputConversion.
std::int32_t read_integer(std::string_view field, const EditMode& mode, std::int32_t& value);
std::int32_t read_double(std::string_view field, const Desc& desc, const EditMode& mode, double& value);
std::int32_t read_float(std::string_view field, const Desc& desc, const EditMode& mode, float& value);

// A (or Aw) input into a text of TEXT.size() characters.
void read_text(std::string_view field, std::string& text);

}  // namespace blm::fio::detail
