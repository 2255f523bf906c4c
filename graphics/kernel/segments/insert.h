// Inserting stored segments: a segment recorded on the user-memory device
// is fed back through the kernel into the open segment, so that its
// coordinates pass the current transformation, clipping and hidden-line
// hooks as if they were drawn now. The inserted segment starts from defined
// attributes; the caller's attributes and current point are in force again
// afterwards, each sent only where it differs from what is in effect.
#pragma once

#include <cstdint>

namespace blm {

// Inserts segment SEGMENT of device slot SLOT (the user-memory device) into
// the open segment.
void INSWRK(std::int32_t segment, std::int32_t slot);

}  // namespace blm
