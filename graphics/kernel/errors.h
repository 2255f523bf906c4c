// Error reporting of the graphics kernel and its drivers. An error code is
// error number * 10 + severity (1 warning, 2 error, 3 severe, 4 fatal).
// Every error reaches GERREP, which flushes the device, hands the error
// state block to the display GERDSP, and ends the run through the windup
// for the errors the display leaves severe.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/kernel/state.h"

namespace blm {

constexpr std::int32_t error_code(std::int32_t number, std::int32_t severity) {
  return number * 10 + severity;
}

// Reports CODE about VALUE. Returns only when the error is not fatal; for
// severity 3 VALUE is given back (the display may have corrected it).
void GERREP(std::int32_t code, std::int32_t& value);
// The same for a value the caller does not need back.
void gerrep(std::int32_t code, std::int32_t value);
// Reports CODE for a condition the caller has already recovered from (an
// argument clamped, a device refused): shown like any error, never fatal.
void gerrep_recovered(std::int32_t code, std::int32_t value);

// VALUE when it lies in LOWER..UPPER. Otherwise error 11 is reported once
// (it is not fatal) and the nearer bound is returned.
std::int32_t CHKARG(std::int32_t value, std::int32_t lower, std::int32_t upper);

// The error display of this system: prints the block on its first
// occurrence, keeps errors 23, 91, 92, 93, 96 as the last special error, and
// ends the run (message box, windup, walkback) for what stays severe.
void GERDSP(ErrorBlock& block);
// Prints BLOCK in the form of the message level.
void GERBLK(const ErrorBlock& block);
// One line on the standard output unit: a blank, TEXT, a blank and VALUE
// right-justified in 10 characters.
void GMSGIV(std::string_view text, std::int32_t value, std::int32_t width);
// Length of TEXT without trailing blanks.
std::int32_t GLTRIM(std::string_view text);
// The long report form; STATUS -1 when the error has no text or the routine
// no name.
void GERLNG(const ErrorBlock& block, std::int32_t& status);
// One line of the long form: a blank, TEXT and, for WIDTH >= 1, VALUE
// right-justified in WIDTH characters.
void GERWRT(std::string_view text, std::int32_t value, std::int32_t width);

// Library shutdown: ends the open segment, releases every device, frees the
// picture buffers, clears the started flag.
void GSHUTD();

// Name of routine NUMBER in the routine-name table (six characters,
// right-justified); empty when it has none.
std::string_view routine_name(std::int32_t number);

}  // namespace blm
