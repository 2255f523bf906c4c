// Picture segments: every picture is drawn between BGNPIC and ENDPIC. Where
// the current device asks for stored segments (its segment-storage kind and
// the retain switch), the segment record is begun and ended through the
// picture-buffer hook; on a kind 0 device every instruction goes straight to
// the driver.
#pragma once

#include <cstdint>

namespace blm {

void BGNPIC(std::int32_t segment);
void ENDPIC();

// The worker of ENDPIC, also run by the entry check when a routine of level
// 2 or 3 finds a segment open.
void end_segment();

}  // namespace blm
