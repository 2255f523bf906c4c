// Small dialogue and model helpers shared by the element commands (ELEMENT,
// GENERATE LINE, COPY, DELETE): alternative lists, prompt texts, numbered
// messages with one number, pick items, and a few model look-ups. Private
// to those commands.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm::elemcmd {

// True when the current command was aborted (TRMNAT).
bool aborted();

// An alternative list as BLMNXA gives it; TITLE may be replaced before it is
// asked.
struct AltList {
  std::string title = std::string(80, ' ');
  std::vector<std::string> alts = std::vector<std::string>(20, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
};
AltList fetch_list(std::int32_t code);
// NXTALT on LIST with its own default: the alternative, 0 for an allowed
// integer or real answer.
std::int32_t ask_list(const AltList& list);

// Prompt text CODE, 40 characters.
std::string prompt_text(std::int32_t code);
// TEXT with its "$" fields filled by VALUES in order (through the message
// buffer), 40 characters.
std::string filled(std::string_view text, std::span<const std::int32_t> values);
std::string filled(std::string_view text, std::int32_t value);

// Numbered message CODE issued at severity -1, its field filled with VALUE.
void refuse(std::int32_t code);
void refuse(std::int32_t code, std::int32_t value);
// A text message with one number field, at SEVERITY.
void say(std::string_view text, std::int32_t value, std::int32_t severity);

// Pick item CLS (10 nodes, 20 elements, 170 sets) on (1) or off (0).
void pick(std::int32_t cls, std::int32_t state);

// Integer control parameter 118, the highest legal node and element number.
std::int32_t highest_number();
// The highest element number that can be stored: integer control parameter
// 118, but below the model database's element-number limit, whose keys run
// from 0 to the limit less one.
std::int32_t highest_element_number();
float real_parameter(std::int32_t code);
std::int32_t int_parameter(std::int32_t code);

// The node's coordinates, external number, and number of degrees of freedom
// (6 without a boundary record, else the codes that are not -1).
void node_xyz(std::int32_t node, float* xyz);
std::int32_t node_number(std::int32_t node);
std::int32_t node_dofs(std::int32_t node);
// The element's external number, type and node count.
std::int32_t element_number(std::int32_t element);
std::int32_t element_type(std::int32_t element);
// The element with NUMBER, -1 when none or NUMBER is outside the legal range
// of element numbers (where the model database would not look).
std::int32_t element_by_number(std::int32_t number);

// Raises the next free element number to NUMBER + 1 when it is lower.
void raise_next_element(std::int32_t number);

// The default section at every node index of ELEMENT (1..NNODES) and the
// default material, each only when one is set (not the null pointer).
void give_defaults(std::int32_t element, std::int32_t nnodes, std::int32_t section,
                   std::int32_t material);

// Every load of the load heads chained from FIRST (heads of one owner, next
// head by code 18), load by load.
void delete_owner_loads(std::int32_t first_head);

}  // namespace blm::elemcmd
