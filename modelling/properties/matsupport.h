// Dialogue pieces shared by the material, hinge, PROPERTY CONNECT and
// PROPERTY LOCAL-COORDINATE handlers: lists and prompts from the program's
// tables, prompts with their "$" fields filled, refusals, and the external
// numbers that messages name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace blm::matcmd {

// An alternative list of the program's tables (BLMNXA).
struct AltList {
  std::string title = std::string(80, ' ');
  std::vector<std::string> alts = std::vector<std::string>(20, std::string(40, ' '));
  std::int32_t count = 0;
  std::int32_t deflt = 0;  // position of the list's own default, 0 none
};
AltList alt_list(std::int32_t code);

// Prompt text CODE (negative), 40 characters.
std::string prompt(std::int32_t code);

// TEXT with its "$" fields filled in order (through the message buffer, so
// that each field gets the message library's width and alignment).
std::string filled(std::string_view text, std::int32_t a);
std::string filled(std::string_view text, std::int32_t a, std::int32_t b);
std::string filled(std::string_view text, std::int32_t a, std::string_view b);
std::string filled(std::string_view text, std::string_view a);

// Message CODE (negative) with severity -1; REFUSE_NUMBER first fills its
// field with VALUE. Then NEWTRY(NTRY) when NTRY > 0.
void refuse(std::int32_t code, std::int32_t ntry);
void refuse_number(std::int32_t code, std::int32_t value, std::int32_t ntry);

// Message CODE (negative) with its one field filled with VALUE, issued with
// SEVERITY.
void report(std::int32_t code, std::int32_t value, std::int32_t severity);

// True when the current command has been aborted.
bool aborted();

// The external number of an element (attribute 206) and of a node (through
// its node-index entry).
std::int32_t element_number(std::int32_t element);
std::int32_t node_number(std::int32_t node);

// Reports the first five of a run of refused elements one by one: message
// CODE with the element's number while COUNT (already raised) is at most 5.
void name_refused(std::int32_t code, std::int32_t count, std::int32_t element);
// The closing count of such a run: message CODE with COUNT when it is above
// 5.
void total_refused(std::int32_t code, std::int32_t count);

}  // namespace blm::matcmd
