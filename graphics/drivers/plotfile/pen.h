// The pen-plot primitives of the plot file and their record layer. The
// stream is a sequence of (x, y, code) items of 32-bit reals written end to
// end into unformatted sequential records of 200 reals on a unit the caller
// opened; an item may run on from one record into the next.
//
// After an end of plot the file holds two trailer records (-1 .. -200) and
// stands before the second, so that further items replace it: a finished
// file ends with two trailer records, and one separates each plot from the
// next.
#pragma once

#include <cstdint>

namespace blm {

// Starts the stream on UNIT with the item (0, unit, 6). A stream already
// open on the same unit is left as it is; on another unit the old plot is
// ended first, with a message.
void PENOPN(std::int32_t unit);
// Select pen: (pen, 0, 12).
void PENSEL(std::int32_t pen);
// Frame advance: (0, 0, 16).
void PENPAG();
// Appends (x, y, code); a code of 32 or more ends the plot.
void PENPLT(float x, float y, float code);
// Record layer: appends the first N words of the item area; pads the last
// record of a plot; writes the trailer records; writes the buffer as one
// record.
void PENPUT(std::int32_t n);
void PENPAD();
void PENEND();
void PENWRT();

// The stream is no longer open: the next PENOPN starts a new one (the
// caller closes the file when the device is released).
void pen_stream_close();
// The first failed record write since the last call, as an input/output
// status (0 none); clears it.
std::int32_t pen_write_status();
// Back to the state at program start (for tests).
void pen_reset();

}  // namespace blm
