// The picture window's fixed buttons, the two routines the window calls
// back (the program's redraw and pick information, registered by name with
// the call interface), and the learn recording, which keeps the command
// lines given while it is on and turns them into a new command button.
#pragma once

#include <cstdint>
#include <string_view>

#include "control/main/program_seam.h"

namespace blm {

// Registers CALLBACK as "IMAJ-REDRAW" and adds the view buttons PAN,
// ROTATE, X-AXIS, Y-AXIS, Z-AXIS, DEFAULT, ZOOM IN, ZOOM FR, REFRESH, then
// the LEARN and built-in command buttons.
void RDWBUT(void (*callback)());
// Registers CALLBACK as "IMAJ-PRINT" (called with an item's text, its pick
// class id and 1, or 2 with shift) and adds the INFO button.
void PRTBUT(PickInfoRoutine callback);
void ACTBUT(std::string_view label, std::int32_t id);
// LEARN and the command buttons ";", ".." and "//".
void LRNBUT();

// Draws the buttons of pick id ID pressed (ON) or released.
void press_buttons(std::int32_t id, bool on);

// --- learn recording -------------------------------------------------------------
bool learning();
// Starts a recording into a button called NAME (its first 8 characters).
void learn_start(std::string_view name);
// A new learned line (the command input asks for a new command).
void learn_new_line();
// Appends LINE without trailing blanks to the learned lines. Text that
// would need a line past the twentieth is refused with a message.
void learn_append(std::string_view line);
// Ends the recording; its lines become a command button when there are any.
void learn_end();

}  // namespace blm
