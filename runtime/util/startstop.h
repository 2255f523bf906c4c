// Start and stop of the program: standard units, program name, message log,
// input file, start banner and installation text; closing the standard
// files at the end. Also the text-file copy and the utility library's
// identification routine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// Start routine, run once before anything else of the main program. The six
// texts are the program's identification; STYLE the banner style (option
// HEADER). DONE is set to 1.
void PRGSTA(std::string_view name, std::string_view description, std::string_view version,
            std::string_view fourth, std::string_view fifth, std::string_view date,
            std::string_view style, std::int32_t& done);

// Stop routine: closes the standard output unit (message log) and, when the
// named value "INPFILE" is not blank, the standard input unit. Does not end
// the process.
void PRGSTP(std::string_view name);

// Copies the text file PREFIX+NAME+EXTENSION (read on IN_UNIT) to OUT_UNIT,
// each record as a blank and 80 characters, upper-cased when the letter-case
// setting is UPPER. A file that cannot be opened copies nothing, silently.
void CPYFIL(std::int32_t out_unit, std::int32_t in_unit, std::string_view prefix,
            std::string_view name, std::string_view extension);

// Identification of the utility library: "UTILON", "Utility module",
// "8.2-02", blank, blank, " 3-NOV-2010"; each cut or padded to its size.
void UTLIDN(std::string& tag, std::string& description, std::string& version,
            std::string& fourth, std::string& fifth, std::string& date);

}  // namespace blm
