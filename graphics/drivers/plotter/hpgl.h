// The character stream of the HP-GL drivers (the pen-plotter family and
// HP-GL/2): up to 228 characters collect and go out together; integers in
// decimal, reals with at most three decimals and no superfluous zeros.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace blm::hpgl {

class Stream {
 public:
  static constexpr std::int32_t kWords = 228;

  void reset(std::int32_t fd) {
    fd_ = fd;
    count_ = 0;
    failed_ = false;
  }
  std::int32_t fd() const { return fd_; }
  std::int32_t count() const { return count_; }
  // True once a write failed.
  bool failed() const { return failed_; }

  void put(std::int32_t c) {
    if (count_ == kWords) flush();
    words_[static_cast<std::size_t>(count_++)] = c & 255;
  }
  void put(std::string_view text) {
    for (char c : text) put(static_cast<unsigned char>(c));
  }
  // A minus sign for negative values, then the digits.
  void put_int(std::int32_t v);
  // A minus sign for negative values, the whole part when above 0, then
  // "." and one to three decimals (2.0, .5, 1.25, 1.005).
  void put_real(float v);
  // Writes the collected characters.
  void flush();

 private:
  std::int32_t fd_ = -1;
  std::array<std::int32_t, kWords> words_{};
  std::int32_t count_ = 0;
  bool failed_ = false;
};

// The character size (SI, cm) and direction (DI) last sent, so that only a
// change goes out again; a fresh record makes the first of each go out.
struct Lettering {
  float si_w = 0, si_h = 0;
  float di_run = -1, di_rise = -1;
};

// "SI" with width W and height H when either differs from the last sent by
// more than TOLERANCE (each driver has its own).
void put_size(Stream& out, Lettering& sent, float w, float h, float tolerance);
// put_size, then "DI" for the baseline (DX, DY), scaled down so that neither
// part exceeds 127, when either part differs from the last sent by more
// than 1.
void put_lettering(Stream& out, Lettering& sent, float w, float h, float dx, float dy, float tolerance);

// The text put_real writes for V (for tests).
std::string_view real_text(float v, std::array<char, 32>& buffer);

}  // namespace blm::hpgl
