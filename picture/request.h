// The input request the command input has open, recorded for the picture
// window: its prompt and default for the prompt line, and, when the request
// is read from the terminal while the window is open for interaction, its
// alternatives or its value kind for the alternatives menu. Nothing here
// reports an error or changes anything but the record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// The terminal unit; only requests read from it are recorded as menus.
void PMNUNI(std::int32_t unit);
// Prompt := TEXT without trailing blanks and NULs, then SUFFIX, cut to 50;
// default text := DEFLT (72 characters). Always recorded.
void PMNPRM(std::string_view text, std::string_view suffix, std::string_view deflt);
// An integer, real or text request: its default written as text ("?" when
// none), DEFFLAG 0 with a default or -1 without, KIND "Integer", "Real" or
// "Text".
void PMNVAL(std::int32_t unit, std::string_view request, std::int32_t defflag,
            std::string_view kind);
// An alternatives request built entry by entry: PMNALB, then PMNALT per
// alternative and PMNALD with the default's position. A positive DEFLT is
// not taken at the start: only PMNALD gives it.
void PMNALB(std::int32_t unit, std::string_view title, std::int32_t deflt, std::int32_t show_title,
            std::int32_t sort);
void PMNALT(std::string_view text, std::int32_t state);
void PMNALD(std::int32_t index);
// Informational entries shown in place of the request's heading; not gated.
void PMNXCL();
void PMNXAD(std::string_view text);
// A whole list of COUNT alternatives (at most 100 are kept).
void PMNLST(std::int32_t unit, std::span<const std::string> alternatives, std::int32_t count,
            std::string_view title, std::int32_t deflt, std::int32_t show_title, std::int32_t sort);
// Called when the command input has taken an answer.
void PMNRST();

// The recorded prompt without trailing blanks.
std::string_view recorded_prompt();
// True when the command input asks for a new command (the prompt begins
// with "#").
bool command_prompt();

}  // namespace blm
