// Small pieces of dialogue that the node commands share: prompt texts with
// their "$" fields filled, the question that takes a number or END, a
// refusal with its message, the NODE pick item, and the booking of a new
// node (highlight, next free number, redraw).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm::node_dialog {

// Prompt text CODE (negative), 40 characters.
std::string prompt(std::int32_t code);
// TEXT with its "$" fields filled in order by the integers given (through
// the message buffer, so the fields get its right-aligned widths).
std::string filled(std::string_view text, std::int32_t a);
std::string filled(std::string_view text, std::int32_t a, std::int32_t b);
// The same with a field holding a text.
std::string filled_text(std::string_view text, std::string_view value);

enum class Answer { Number, End, Abort };

// List -142 ("END" only) with TITLE as its title and an integer answer
// allowed; DEFLT is offered as the default, none when NO_DEFAULT.
inline constexpr std::int32_t kNoDefault = -2147483647 - 1;
Answer number_or_end(std::string_view title, std::int32_t deflt, std::int32_t& number);

// Issues message CODE (negative), severity -1, then backs the input up by
// NTRY answers when NTRY > 0. REFUSE_NUMBER first fills the message's field
// with VALUE.
void refuse(std::int32_t code, std::int32_t ntry);
void refuse_number(std::int32_t code, std::int32_t value, std::int32_t ntry);

// True when the current command has been aborted.
bool aborted();

// NODE pick item (pick class 10) on or off.
void node_picking(bool on);

// Redraws the current picture when automatic redraw is on (nothing while no
// drawing subsystem is installed).
void redisplay();

// Highlights NODE with the node-highlight size (real control parameter 211).
void highlight_node(std::int32_t node);

// The next free node number becomes at least NUMBER + 1.
void raise_next_node(std::int32_t number);

// The three coordinates of the node of pointer NODE.
struct Point {
  float x[3] = {0.0f, 0.0f, 0.0f};
};
Point coordinates(std::int32_t node);

// NUMBER as left-justified text of 24 characters, the form in which a
// number the handler chose itself goes into the command log.
std::string number_text(std::int32_t number);

// Axis letter of axis K (0, 1, 2).
char axis_letter(int k);

}  // namespace blm::node_dialog
