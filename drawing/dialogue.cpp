// Dialogue steps of the display commands.
#include "drawing/dialogue.h"

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm::display {

namespace {

// Attribute codes by axis: local z first, then local y.
constexpr std::int32_t kBucklingFactor[2] = {604, 603};
constexpr std::int32_t kBucklingLength[2] = {601, 600};
constexpr std::int32_t kDrag[3] = {501, 502, 503};
constexpr std::int32_t kInertia[3] = {504, 505, 506};
constexpr std::int32_t kPileData[4] = {900, 901, 300, 206};

// STABILITY: Chosen with CODE, or End back to the attribute list.
Ended stability(std::int32_t& code) {
  for (;;) {
    const std::int32_t option = ask(-170);
    if (aborted()) return Ended::Abort;
    if (option != 1 && option != 2) return Ended::End;
    const std::int32_t axis = ask(-515);
    if (aborted()) return Ended::Abort;
    if (axis != 1 && axis != 2) continue;
    // Axis 1 is local z: option 2 with axis 1 gives kBucklingLength[0], which is 601.
    code = (option == 1 ? kBucklingFactor : kBucklingLength)[axis - 1];
    return Ended::Chosen;
  }
}

// Option 1 needs no axis. Options 2 and 3 pick by axis, so option 3 with axis 2 gives 505; leaving
// the axis list returns to -175.
Ended hydrodynamic(std::int32_t& code) {
  for (;;) {
    const std::int32_t option = ask(-175);
    if (aborted()) return Ended::Abort;
    if (option == 1) {
      code = 500;
      return Ended::Chosen;
    }
    if (option != 2 && option != 3) return Ended::End;
    const std::int32_t axis = ask(-520);
    if (aborted()) return Ended::Abort;
    if (axis < 1 || axis > 3) continue;
    code = (option == 2 ? kDrag : kInertia)[axis - 1];
    return Ended::Chosen;
  }
}

// There is no second question, hence no loop; End makes ask_attribute ask -519 again.
Ended pile_data(std::int32_t& code) {
  const std::int32_t option = ask(-522);
  if (aborted()) return Ended::Abort;
  if (option < 1 || option > 4) return Ended::End;
  code = kPileData[option - 1];
  return Ended::Chosen;
}

}  // namespace

bool aborted() { return TRMNAT() != 0; }

// The list offers room for 16 alternatives, and a longer one ends the run in BLMNXA. The caller
// owns the result and may change its title before asking.
List fetch(std::int32_t code) {
  List list;
  BLMNXA(code, static_cast<std::int32_t>(list.alts.size()), list.deflt, list.title, list.alts,
         list.count);
  return list;
}

// Only a negative DEFLT selects the list's own default; 0 is passed on as given, which the integer
// questions rely on.
std::int32_t ask(const List& list, std::int32_t deflt) {
  std::int32_t answer = 0;
  NXTALT(answer, deflt < 0 ? list.deflt : deflt, list.title, list.alts, list.count);
  return answer;
}

std::int32_t ask(std::int32_t code, std::int32_t deflt) { return ask(fetch(code), deflt); }

// The text is cut to 40 characters before the replacement, so a long FIELD can make the result
// longer. Only the first "$" is replaced: code -6502 with X gives "X COORDINATE".
std::string prompt(std::int32_t code, std::string_view field) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  if (!field.empty()) {
    const std::size_t at = text.find('$');
    if (at != std::string::npos) text.replace(at, 1, field);
  }
  return std::string(trimmed(text));
}

// CODE is given as a positive number: 607 issues message -607.
void message(std::int32_t code, std::int32_t severity) {
  BLMMSG(-code);
  MSGUSE(severity);
}

void say(std::string_view line, std::int32_t severity) {
  MSGPUT(line);
  MSGUSE(severity);
}

// With two arguments the integer is taken as the severity, so a number needs all three.
void say(std::string_view line, std::int32_t number, std::int32_t severity) {
  MSGPUT(line);
  MSGINT(number);
  MSGUSE(severity);
}

void refuse(std::int32_t code) {
  message(code);
  NEWTRY(1);
}

// The result is a view into TEXT and must not outlive it.
std::string_view trimmed(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(LENTRM(text)));
}

Ended ask_attribute(std::int32_t& code) {
  for (;;) {
    const std::int32_t group = ask(-519);
    if (aborted()) return Ended::Abort;
    Ended sub = Ended::End;
    if (group == 1)
      sub = stability(code);
    else if (group == 2)
      sub = hydrodynamic(code);
    else if (group == 3)
      sub = pile_data(code);
    else
      return Ended::End;
    // Chosen and Abort go straight to the caller; only End repeats the group question.
    if (sub != Ended::End) return sub;
  }
}

Ended ask_soil(std::int32_t& code, std::int32_t& id) {
  for (;;) {
    const std::int32_t option = ask(-523);
    if (aborted()) return Ended::Abort;
    if (option != 1 && option != 2) return Ended::End;
    code = option == 1 ? 10 : 1;
    for (;;) {
      // The list is fetched and the integer answer allowed anew for each try. Answer 0 means a
      // number was typed, which GETINT then returns.
      List list = fetch(-142);
      fill_text(list.title, "SOIL ID");
      ALTINT();
      PUTINT(1);
      const std::int32_t answer = ask(list, 0);
      if (aborted()) return Ended::Abort;
      if (answer != 0) break;  // END: back to the soil options
      id = GETINT();
      // ID is already written when a number is refused, so it counts only with Chosen.
      if (id == 1) return Ended::Chosen;
      say("Currently only SOIL ID no 1 allowable");
      NEWTRY(1);
    }
  }
}

}  // namespace blm::display
