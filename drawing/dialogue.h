// Dialogue steps the display commands share: alternative lists and prompts
// of the program's tables, refusals, and the two label dialogues that LABEL
// and PLOT both ask (concept attributes, soil labels).
//
// Protocol: after every question the caller tests aborted(); an abort ends
// the command without drawing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm::display {

bool aborted();

// An alternative list of the program's tables.
struct List {
  std::string title = std::string(70, ' ');
  std::vector<std::string> alts = std::vector<std::string>(16, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
};
List fetch(std::int32_t code);
// The answer to LIST with DEFLT (the list's own default when negative): the
// position of the alternative, 0 for an integer answer that ALTINT allowed.
std::int32_t ask(const List& list, std::int32_t deflt = -1);
std::int32_t ask(std::int32_t code, std::int32_t deflt = -1);

// Prompt CODE of the program's tables, 40 characters; "$" replaced by
// FIELD when given.
std::string prompt(std::int32_t code, std::string_view field = {});

// Numbered message CODE issued at SEVERITY.
void message(std::int32_t code, std::int32_t severity = -1);
// A message line issued at SEVERITY (its "$" fields filled with NUMBER
// when given).
void say(std::string_view line, std::int32_t severity = -1);
void say(std::string_view line, std::int32_t number, std::int32_t severity);
// Numbered message CODE and a new try at the last answer.
void refuse(std::int32_t code);

// Text TEXT without its trailing blanks.
std::string_view trimmed(std::string_view text);

// What a label sub-dialogue ended with.
enum class Ended { Chosen, End, Abort };

// Concept attributes: the attribute code of the path through lists -519,
// -170, -175, -522 and the axis lists. END of a sub-list goes back to
// -519; END of -519 is Ended::End.
Ended ask_attribute(std::int32_t& code);
// Soil labels: the soil code (10 soil types, 1 levels) of list -523 and the
// soil ID, which must be 1 (refused and asked again otherwise; END of the
// ID goes back to -523). END of -523 is Ended::End.
Ended ask_soil(std::int32_t& code, std::int32_t& id);

}  // namespace blm::display
