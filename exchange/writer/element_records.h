// Interface-file writer: element connectivity. "GELMNT2" for each contained
// super element, "GELMNT1" for each basic element, elements in their
// sequence order (the place in the sequence is the internal element
// number, super elements included). Arguments as for every record writer
// (writer_frame.h).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// The element type of a plane model that stands for TYPE; -1 when there is
// none (also for types outside 0..49).
std::int32_t plane_type(std::int32_t type);

// TRANSFORM non-zero writes the super elements' transformations inverted.
// COUNT: the number of records written.
void WGELM2(std::span<float> values, std::int32_t length, std::int32_t unit,
            std::int32_t transform, std::int32_t form, std::int32_t& count,
            std::int32_t& status);

// OPTION 2: the first value is the user's element number. In a plane model
// (DIMENSION 2) the plane types are written and elements without one are
// left out and reported. UNCONNECTED is set to 1 when nodes used by no
// element were found (checked only when every element is basic; the
// nodes' tags are left as they are). COUNT: the number of records written.
void WGELM1(std::span<float> values, std::int32_t length, std::int32_t option,
            std::int32_t dimension, std::int32_t unit, std::int32_t form,
            std::int32_t& unconnected, std::int32_t& count, std::int32_t& status);

}  // namespace blm
