// Reading a concept name (INPCNM) for the commands that pick concepts by
// name.
#include <algorithm>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Only the wild cards can be refused: letters and digits are always
// allowed, and characters outside the name alphabet are not checked.
constexpr std::string_view kWildCards = "*&";

// Shows TEXT with a "^" under its character at POSITION (from 0).
void show_illegal(std::string_view text, std::size_t position) {
  const std::string_view lead = "Illegal character in ";
  MSGPUT(std::string(lead) + std::string(text.substr(0, 39)));
  MSGPUT(std::string(lead.size() + position, ' ') + "^");
  MSGUSE(1);
}

}  // namespace

void INPCNM(std::int32_t list, std::int32_t mode, std::string& name, std::int32_t& length,
            std::int32_t& flag) {
  flag = 0;
  concepts::AltList l = concepts::fetch_list(list);
  l.title.resize(60, ' ');
  for (std::string& alt : l.alts) alt.resize(30, ' ');
  for (;;) {
    name.assign(name.size(), ' ');
    length = 0;
    flag = 0;
    ALTTXT();
    const std::int32_t choice = concepts::ask_list(l);
    if (concepts::aborted() || choice != 0) return;
    std::string typed(80, ' ');
    std::int32_t typed_length = 0;
    GETTXT(typed, typed_length);
    const std::string_view text(typed.data(), static_cast<std::size_t>(
                                                  std::min<std::int32_t>(typed_length, 80)));
    std::size_t bad = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (kWildCards.find(text[i]) == std::string_view::npos) continue;
      if (mode != 2) {
        bad = i;
        break;
      }
      flag = 1;
    }
    if (bad != std::string_view::npos) {
      show_illegal(text, bad);
      NEWTRY(1);
      continue;
    }
    for (std::size_t i = 0; i < name.size(); ++i) name[i] = i < text.size() ? text[i] : ' ';
    length = typed_length;
    return;
  }
}

}  // namespace blm
