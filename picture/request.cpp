// Input request recording.
//
// Invariant: a request that does not pass the gate (window open for
// interaction, alternatives menu on, read from the terminal unit) never
// marks the record as holding alternatives, so nothing read from a
// command-input file shows up in the window.
#include "picture/request.h"

#include <algorithm>

#include "picture/state.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

// The one record that the functions here fill and the prompt line and menu are drawn from. Its
// alternatives and value flags tell which kind of request is open; the other fields keep old
// contents when a flag is cleared.
InputRequest& request() { return picture_state().window.request; }

// PMNUNI must have set the terminal unit before a request can pass.
bool gate(std::int32_t unit) {
  const PictureState& s = picture_state();
  return s.interaction_on != 0 && s.window.alt_menu.menu_switch != 0 &&
         unit == s.window.request.terminal_unit;
}

// The result points into the caller's text and lives no longer than it.
std::string_view trimmed(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(TXTLEN(text)));
}

}  // namespace

void PMNUNI(std::int32_t unit) { request().terminal_unit = unit; }

void PMNPRM(std::string_view text, std::string_view suffix, std::string_view deflt) {
  InputRequest& r = request();
  std::string prompt(trimmed(text));
  prompt += suffix;
  set_field(r.prompt, prompt);
  set_field(r.default_text, deflt);
}

void PMNVAL(std::int32_t unit, std::string_view request_text, std::int32_t defflag,
            std::string_view kind) {
  // The gate comes before any change, so a refused value request leaves the previous record whole.
  // The list functions differ: they clear the alternatives flag first.
  if (!gate(unit)) return;
  InputRequest& r = request();
  r.value = 1;
  r.alternatives = 0;
  set_field(r.kind_text, kind);
  r.deflt = defflag;
  set_field(r.request_text, request_text);
}

void PMNALB(std::int32_t unit, std::string_view title, std::int32_t deflt, std::int32_t show_title,
            std::int32_t sort) {
  InputRequest& r = request();
  // Cleared ahead of the gate so that a refused list also hides the one recorded before it, and
  // the PMNALT and PMNALD calls that follow do nothing.
  r.alternatives = 0;
  if (!gate(unit)) return;
  r.show_title = show_title;
  r.sort = sort;
  r.value = 0;
  r.alternatives = 1;
  set_field(r.title, title);
  // A positive default counts as 0 until PMNALD: 4 is stored as 0, while -1 stays -1.
  r.deflt = deflt <= 0 ? deflt : 0;
  r.count = 0;
}

void PMNALT(std::string_view text, std::int32_t state) {
  InputRequest& r = request();
  if (r.alternatives == 0 || r.count >= InputRequest::kAlternatives) return;
  const auto i = static_cast<std::size_t>(r.count++);
  set_field(r.alt[i], text);
  r.state[i] = state;
}

void PMNALD(std::int32_t index) {
  InputRequest& r = request();
  if (r.alternatives != 0) r.deflt = index;
}

void PMNXCL() {
  InputRequest& r = request();
  r.extra_present = 0;
  r.extra_count = 0;
}

void PMNXAD(std::string_view text) {
  InputRequest& r = request();
  // An eleventh entry is dropped. Entries outlast later requests until PMNXCL clears them.
  if (r.extra_count >= InputRequest::kExtras) return;
  set_field(r.extra[static_cast<std::size_t>(r.extra_count++)], text);
  r.extra_present = 1;
}

void PMNLST(std::int32_t unit, std::span<const std::string> alternatives, std::int32_t count,
            std::string_view title, std::int32_t deflt, std::int32_t show_title, std::int32_t sort) {
  InputRequest& r = request();
  r.alternatives = 0;
  if (!gate(unit)) return;
  r.show_title = show_title;
  r.sort = sort;
  r.value = 0;
  r.alternatives = 1;
  set_field(r.title, title);
  r.deflt = deflt;
  // Takes the smaller of COUNT and the list's size, then limits it to 0 to 100: 105 names give
  // 100, a negative COUNT gives 0.
  const std::int32_t n =
      std::clamp<std::int32_t>(std::min<std::int32_t>(count, static_cast<std::int32_t>(alternatives.size())),
                               0, InputRequest::kAlternatives);
  r.count = n;
  for (std::int32_t i = 0; i < n; ++i) {
    set_field(r.alt[static_cast<std::size_t>(i)], alternatives[static_cast<std::size_t>(i)]);
    // Resets what an earlier PMNALT may have left in this place.
    r.state[static_cast<std::size_t>(i)] = 0;
  }
}

void PMNRST() {}

// The view points into the record, so the next PMNPRM changes what it shows.
std::string_view recorded_prompt() { return trimmed(field_view(request().prompt)); }

// PMNPRM trims only the end of the text, so a prompt with a blank before the "#" does not count.
bool command_prompt() { return request().prompt[0] == '#'; }

}  // namespace blm
