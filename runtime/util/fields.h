// Number fields, date and time texts, first-word comparison, machine
// constants of the 32-bit real and a stable insertion sort. The printed
// tables build their lines field by field with INTFLD and REAFLD.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Writes VALUE right-justified into columns I1..I2 (from 1) of TEXT with
// integer editing of width I2-I1+1; asterisks when it does not fit or the
// width needs three digits. A width of 0 or less, or a range outside TEXT,
// leaves TEXT unchanged.
void INTFLD(std::string& text, std::int32_t i1, std::int32_t i2, std::int32_t value);

// Writes VALUE into columns I1..I2: LETTER "F" gives F editing with DECIMALS,
// any other letter 1P editing with that letter; a failure or a value that
// does not fit (asterisks) falls back to 1PE with width-7 decimals (width
// >= 7), else the field is filled with asterisks.
void REAFLD(std::string& text, std::int32_t i1, std::int32_t i2, std::string_view letter,
            std::int32_t decimals, float value);

// Current date "dd-MMM-yyyy" into the first 11 characters of TEXT, the rest
// blank; a TEXT shorter than 11 characters is only blanked.
void DATTXT(std::string& text);

// Current time "hh:mm:ss" into the first 8 characters of TEXT, the rest
// blank (fractions of a second dropped). TEXT shorter than 8: left blank.
void TIMTXT(std::string& text);

// True when the first words (up to the first blank after leading blanks,
// within the first 150 characters, letters a-z taken as A-Z) are equal;
// two empty words are equal.
bool EQLWRD(std::string_view a, std::string_view b);

// Smallest normalised positive 32-bit real plus one unit in the last place.
float SMLREA();
// Unit round-off of the 32-bit real, 2**-24.
float EPSREA();

// Stable straight insertion sort of KEYS(1..N): ORDER 0 descending, any
// other ascending. With COMPSW non-zero COMPANION moves with the keys.
// N is cut to the spans' sizes.
void SRTINT(std::span<std::int32_t> keys, std::span<std::int32_t> companion, std::int32_t n,
            std::int32_t order, std::int32_t compsw);

}  // namespace blm
