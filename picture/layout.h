// Picture window layout table: the rules that place the device windows of
// the picture window (1 the window itself, 2 prompt line, 3 drawing area,
// 4 panel column with its halves 6 and 7, 5 alternatives menu). Each window
// hangs with one corner on a corner of a reference window (or of its
// container); its width and height are fixed sizes, percentages of the
// room left, or equal to the other dimension.
#pragma once

#include <cstdint>

namespace blm {

// Enters the rule of window I. A reference must lie in the same container
// and be defined first; the size modes of a placed window (2 and above) must
// be 1, 2 or 3 and not both 2. A rule that breaks this ends the run.
void PWDDEF(std::int32_t i, std::int32_t container, std::int32_t reference, std::int32_t anchor,
            std::int32_t refcorner, std::int32_t colour, std::int32_t unit, std::int32_t wmode,
            std::int32_t hmode, std::int32_t width, std::int32_t height, std::int32_t xoff,
            std::int32_t yoff);
// TYPE 72 with the display current and open: every window but 1 becomes
// undefined and the display is released (its slot current, not open).
void RLSDSP(std::int32_t type);
// Creates device windows 2.. of the table on the display.
void PWDNIT();
// Places device windows 2.. of the table from their rules.
void PWDSIZ();

}  // namespace blm
