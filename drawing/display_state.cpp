// State of the display commands.
#include "drawing/display_state.h"

namespace blm {

namespace {

DisplayCommandsState g_state;

}  // namespace

DisplayCommandsState& display_commands_state() { return g_state; }

void reset_display_commands() { g_state = DisplayCommandsState{}; }

}  // namespace blm
