// Puts the display commands into program control: DISPLAY, ADD-DISPLAY,
// RE-DISPLAY, LABEL, ROTATE, ZOOM and PLOT into the command loop's handler
// table, SET GRAPHICS, SET PLOT, the redraw and the program's icon into the
// program seam.
#pragma once

namespace blm {

void install_display_commands();

}  // namespace blm
