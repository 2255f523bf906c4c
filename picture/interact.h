// The interaction loop of the picture window. Each time the command input
// needs a line from the terminal it calls PICLOP, which answers with a line
// typed into the prompt line, the text of a picked model item, a panel
// button's command lines, a learned sequence or a picked alternative; in
// between it serves hover labels, highlights, view buttons and redraws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// RESULT 1: LINE (LENGTH characters) holds a line; 0: no interactive input
// for UNIT (interaction off, not the terminal unit, or the input ended
// before a line was typed), read it from the unit; -1: the picture window
// was closed, input ends.
void PICLOP(std::int32_t unit, std::string& line, std::int32_t length, std::int32_t& result);
// 1 opens the picture window for interaction, anything else closes it.
void WINSIZ(std::int32_t flag);
// The two 10-character handle texts the display driver is given.
void PWDHND(std::string_view window, std::string_view instance);

}  // namespace blm
