// A run of REAL values by address, as the B-spline library's numeric
// routines take them: either a float array of the caller or record words of
// the model database's buffer pool (32-bit words holding the bit patterns of
// REAL values). Values are copied in and out by their bytes, so the same
// routine works in place on both kinds of storage without reading an
// integer word through a float pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace blm {

class RealWords {
 public:
  RealWords() = default;
  RealWords(float* values) : p_(reinterpret_cast<unsigned char*>(values)) {}  // NOLINT
  RealWords(std::int32_t* words) : p_(reinterpret_cast<unsigned char*>(words)) {}  // NOLINT

  // Value I, counted from 0.
  float get(std::ptrdiff_t i) const {
    float v;
    std::memcpy(&v, p_ + 4 * i, 4);
    return v;
  }
  void put(std::ptrdiff_t i, float v) const { std::memcpy(p_ + 4 * i, &v, 4); }

  // The run that starts I values further on.
  RealWords from(std::ptrdiff_t i) const {
    RealWords r;
    r.p_ = p_ + 4 * i;
    return r;
  }
  bool valid() const { return p_ != nullptr; }

 private:
  unsigned char* p_ = nullptr;
};

static_assert(sizeof(float) == 4 && sizeof(std::int32_t) == 4);

}  // namespace blm
