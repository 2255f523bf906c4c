// Shared by PELECC and the ECCENTRICITY command (not for other callers).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Writes VECTOR into the eccentricity record at END of ELEMENT, keeping the
// record's number, kind and references; an end without a record gets a new
// kind-1 record numbered after the highest, linked to the end. Returns 0, or
// the creation status (nothing linked) when the record could not be made.
std::int32_t store_end_eccentricity(std::int32_t element, std::int32_t end,
                                    std::span<const float, 6> vector);

}  // namespace blm
