// Helpers shared by the B-spline library's own files.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string_view>

#include "jacket/bspline/realwords.h"

namespace blm {

// Views of the 1-based arrays of the formulas: value I of a vector, element
// (I, J) of a column-major matrix with leading dimension LD.
struct Vec {
  RealWords w;
  float operator()(std::int32_t i) const { return w.get(i - 1); }
  void set(std::int32_t i, float v) const { w.put(i - 1, v); }
};
struct Mat {
  RealWords w;
  std::int32_t ld;
  float operator()(std::int32_t i, std::int32_t j) const {
    return w.get((i - 1) + static_cast<std::ptrdiff_t>(ld) * (j - 1));
  }
  void set(std::int32_t i, std::int32_t j, float v) const {
    w.put((i - 1) + static_cast<std::ptrdiff_t>(ld) * (j - 1), v);
  }
};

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
