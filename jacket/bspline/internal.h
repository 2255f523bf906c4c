// Helpers shared by the B-spline library's own files.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// A record brought into the buffer pool: offset of its first data word and
// its length in words (the bound of the field routines).
struct Record {
  std::int32_t offset = 0;
  std::int32_t length = 0;
};
Record bring_in(std::int32_t type, std::int32_t pointer);

// Message MESSAGE of the library, then the system-error reporter for ROUTINE.
[[noreturn]] void bspline_fault(std::int32_t message, std::string_view routine);

}  // namespace blm
