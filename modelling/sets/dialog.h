// Small dialogue helpers shared by the selection, set and RENUMBER
// routines: prompt texts, alternative lists, numbered messages and the
// set-name lookup. Each read is followed by the abort test; a helper that
// reads returns false after an abort.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm::sel {

// Prompt text CODE (negative), 40 characters.
std::string prompt_text(std::int32_t code);
// Prompt CODE with its "$" field filled with N.
std::string prompt_with(std::int32_t code, std::int32_t n);

// True when the current command has been aborted.
bool aborted();

// Asks list CODE; TITLE replaces the list's title when not empty; DEFLT 0
// switches the default off, -1 keeps the list's own. CHOICE: the index, 0
// for an integer or text answer allowed just before.
bool ask_list(std::int32_t code, std::int32_t& choice, std::int32_t deflt = -1,
              std::string_view title = {});

// Asks an integer with PROMPT and no default.
bool ask_int(std::string_view prompt, std::int32_t& value);

// Issues catalogue message CODE with its "$" field filled with N, at
// severity -1.
void report(std::int32_t code, std::int32_t n);
void report(std::int32_t code);
// The same, then the last value read is asked again.
void refuse(std::int32_t code, std::int32_t n);

// Issues TEXT (one line) with its "$" field filled with NAME at SEVERITY.
void report_text(std::string_view text, std::string_view name, std::int32_t severity);

// Reads the name of an existing set with list CODE (INPSNM). Unknown names
// and names longer than 8 characters are reported and asked again. False
// after END or an abort (TRMNAT tells which); else SET, NAME (8 characters)
// and LEN.
bool ask_existing_set(std::int32_t code, std::int32_t& set, std::string& name, std::int32_t& len);

}  // namespace blm::sel
