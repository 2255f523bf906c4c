// State of the display commands kept between commands: the position of the
// text line that ZOOM moves down the picture, back at the top whenever a
// picture is started anew, and the viewing matrices the picture was last
// drawn with (a view changed since then, as by ROTATE without automatic
// drawing, no longer matches the picture). What is displayed (kind, joint
// node, load case, saved eye direction) is program control's display state.
#pragma once

#include <array>

#include "picture/state.h"

namespace blm {

struct DisplayCommandsState {
  std::array<float, 2> zoom_line{0.0f, 1.0f};
  bool drawn = false;
  std::array<PicMatrix, 11> drawn_views{};  // slots 1..10
};

DisplayCommandsState& display_commands_state();
// The start values (at start-up and for tests).
void reset_display_commands();

}  // namespace blm
