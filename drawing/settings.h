// SET GRAPHICS and SET PLOT: how pictures are made (eye direction, element
// lines, shrink factor, symbol sizes, characters, display device, hidden
// lines, presentation, picking input, automatic drawing, colours) and what
// PLOT writes (plot file, format, colour, orientation, page size). Both are
// loops: after each option the option list is asked again until END or an
// abort.
#pragma once

#include <cstdint>

namespace blm {

// SET GRAPHICS. EYE_CHANGED (out) is 1 after an eye direction that changed
// a component; PICTURE_CURRENT (in/out) becomes 1 with INPUT ON and AUTO ON.
void BLMSEG(std::int32_t& eye_changed, std::int32_t& picture_current);
// SET PLOT.
void BLMSPL();
// The presentation sub-dialogue of SET GRAPHICS.
void PRSSET();
// The plot-file dialogue (SET PLOT FILE, SET GRAPHICS PLOT-FILE): a new
// prefix or name closes an open plot file, so that the next PLOT opens the
// new one.
void PLFSET();

}  // namespace blm
