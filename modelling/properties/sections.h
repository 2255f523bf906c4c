// PROPERTY SECTION and CHANGE SECTION: beam cross-sections defined one after
// the other until END, or the values of existing sections changed. A
// section's kind never changes; CHANGE rewrites the stored count of values.
#pragma once

#include <cstdint>

namespace blm {

// MODE 0 PROPERTY SECTION, non-zero CHANGE SECTION. Returns on END, on an
// abort, or when creating a section record fails.
void SECTCM(std::int32_t& mode);

}  // namespace blm
