// Section input dialogs: one per section type, each asking its values with
// the prompts of the section group, refusing illegal ones ("ILLEGAL INPUT
// VALUE", the value given and the rule it breaks, and a new try of the same
// value), and leaving the complete section parameter vector in the caller's
// buffer of 36 reals (VALUES[0] is value 1). Dimensions whose properties do
// not fit the 32-bit real are refused, naming the property, and all asked
// again.
//
// MODE 0: a new section; values without a default of their own are asked
// without one. MODE non-zero: a change (or a proposal, as ASSIGN makes it):
// VALUES holds the values and each is offered as its prompt's default.
// STATUS 1 when all values were given, -1 after an abort. The profile
// dialogs keep the answers to themselves until the end, so an abort leaves
// VALUES as it was; GENINP writes each accepted value at once.
//
// What the dialogs store: GENINP values 1-14; the profile dialogs values
// 1-14 (PIPINP) or 1-16 from the calculator, the dimensions from value 25
// on and 0 behind the last dimension up to value 36.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Number of reals in a section dialog's buffer.
inline constexpr std::int32_t kSectionValues = 36;

void GENINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);
void PIPINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);
void IORINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);
void USIINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);
void CHNINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);
void BOXINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);
void BARINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);
void LSCINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);
void DOBINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status);

// The same dialogs under the names the SECTION command also knows them by.
inline void IBMINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  IORINP(values, mode, status);
}
inline void UNIINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  USIINP(values, mode, status);
}
inline void DBTINP(std::span<float, 36> values, std::int32_t mode, std::int32_t& status) {
  DOBINP(values, mode, status);
}

}  // namespace blm
