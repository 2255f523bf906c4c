// Warnings of the maths library. The routines report through status
// arguments; the few that have none (TRFINV without status, ELSNRM) warn
// through the message buffer instead of failing silently.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// Issues LINE1 (and LINE2 when not empty) as one warning of severity 3.
// Fields "$" of LINE1 are filled with the values given, in order.
void maths_warning(std::string_view line1, std::string_view line2);
void maths_warning(std::string_view line1, std::int32_t value1, std::int32_t value2);

}  // namespace blm
