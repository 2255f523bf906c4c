// Number formatting for the number texts: a field of exactly N characters,
// right-justified, blank-padded on the left, all asterisks when the number
// does not fit.
#pragma once

#include <cstdint>
#include <string>

namespace blm {

// X in fixed form (FORM 'F') or exponent form ('E') with M decimals into
// FIELD (its size is N). Returns the number of leading blanks, or -1 when
// the field was filled with asterisks.
std::int32_t FMTREA(float x, char form, std::int32_t m, std::string& field);
// I in radix R into FIELD; the same result.
std::int32_t FMTINT(std::int32_t i, std::int32_t r, std::string& field);

}  // namespace blm
