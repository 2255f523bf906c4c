// Redraw and background drawing: bringing the current device's picture up
// to date with the stored segments, through the picture update state.
//
// Update states of a device slot: 0 every change is shown at once; 1 draws
// are shown, erases deferred; 2 every change is deferred; 3 deferred changes
// are pending. Going to 0 from 2 or 3 redraws the whole picture.
#pragma once

#include <cstdint>

namespace blm {

void REDRAW();
void BACDRW();

// Sets the picture update state of the current device: on a device whose
// segments the kernel stores and replays the instruction goes to the
// segment store, otherwise to the driver; 0 is followed by a flush.
void UPDSTA(std::int32_t v);

}  // namespace blm
