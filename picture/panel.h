// Panel drawing primitives: the bevelled box, the labelled row and the
// engraved separator that give the menu panel, the alternatives menu, the
// pick list windows and the prompt line one look. They draw into the open
// segment of the selected device window, in its own coordinates (0..W by
// 0..H, window and viewport set so by the caller).
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// Box with corners (X1, Y1) upper left and (X2, Y2) lower right. MODE 1
// raised, 2 sunken, 3 raised and filled, 4 sunken and filled, 5 filled
// without edges; C1 the fill, C2 the light and C3 the dark edge colour.
void BEVBOX(float x1, float x2, float y1, float y2, std::int32_t mode, std::int32_t c1,
            std::int32_t c2, std::int32_t c3);
// Row ROW (from the top; negative: the box reaches down to the bottom of
// the window and no text is drawn) with TEXT(1:LEN) in STYLE: base 1
// default (framed, slanted text), 2 raised button, 3 pressed button, 4 no
// box; + 10 the text exactly as given; + 32 dim text. HROW the row height,
// OFF the vertical offset of the window's rows.
void MNUROW(std::int32_t row, std::string_view text, std::int32_t len, std::int32_t style, float hrow,
            float off);
// An engraved line under row ROW; OFF goes down by five raster steps, so
// every later row of the window lies lower.
void MNUSEP(std::int32_t row, float hrow, float& off);

// The text a row shows for TEXT(1:LEN): trimmed, at most 50 characters,
// shortened to 18, initial capitals and, unless EXACT, hyphens past the
// first position as blanks.
std::string row_text(std::string_view text, std::int32_t len, bool exact);

}  // namespace blm
