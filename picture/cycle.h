// The picture cycle: drawing-mode codes of a new picture (PICMOD); with
// hidden lines, the geometry collected by the kernel's hidden-line module
// first (HIDPIC) and passed through it into picture segment 1 once the
// device is ready (NEWPIC); the wiping of a picture (CLRPIC); and the
// position of the picture's text line (PICLIN).
//
// With hidden lines: PICMOD, HIDPIC(1), drawing, NEWPIC(code, 1), HIDPIC
// again for the next picture; without, the drawing goes straight to the
// device.
#pragma once

#include <array>
#include <cstdint>

namespace blm {

// MODE 0..5 and IMODE 1 or 3 from the hidden-line flag, the presentation
// mode and the caller's THIRD switch.
void PICMOD(std::int32_t hidden, std::int32_t presentation, std::int32_t third, std::int32_t& mode,
            std::int32_t& imode);
void HIDPIC(std::int32_t flag);
void NEWPIC(std::int32_t code, std::int32_t flag);
void CLRPIC();
// POSITION (x, y) of the text line: x = -1 asks for the top left; N > 0
// moves it down by 1/N of slot 1's window height. Only with input tools.
void PICLIN(std::array<float, 2>& position, std::int32_t n);

}  // namespace blm
