// The character stream of the HP-GL drivers.
#include "graphics/drivers/plotter/hpgl.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "graphics/kernel/sysif.h"

namespace blm::hpgl {

std::string_view real_text(float v, std::array<char, 32>& b) {
  std::size_t n = 0;
  if (v < 0) b[n++] = '-';
  double a = std::fabs(static_cast<double>(v)) + 0.0005;
  if (!(a < 1e9)) a = 1e9;  // no plotter value comes near this
  const auto whole = static_cast<std::int64_t>(a);
  const auto frac = static_cast<std::int32_t>((a - static_cast<double>(whole)) * 1000);
  if (whole > 0) {
    char digits[24];
    int k = 0;
    for (std::int64_t w = whole; w > 0; w /= 10) digits[k++] = static_cast<char>('0' + w % 10);
    while (k > 0) b[n++] = digits[--k];
  }
  const int d1 = frac / 100, d2 = frac / 10 % 10, d3 = frac % 10;
  b[n++] = '.';
  b[n++] = static_cast<char>('0' + d1);
  if (d2 != 0 || d3 != 0) b[n++] = static_cast<char>('0' + d2);
  if (d3 != 0) b[n++] = static_cast<char>('0' + d3);
  return {b.data(), n};
}

void Stream::put_int(std::int32_t v) {
  char digits[12];
  int k = 0;
  auto u = static_cast<std::uint32_t>(v < 0 ? -static_cast<std::int64_t>(v) : v);
  do {
    digits[k++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) put('-');
  while (k > 0) put(digits[--k]);
}

void Stream::put_real(float v) {
  std::array<char, 32> b{};
  put(real_text(v, b));
}

void Stream::flush() {
  if (count_ == 0) return;
  const std::span<const std::int32_t> chars(words_.data(), static_cast<std::size_t>(count_));
  if (!failed_ && WriteCharWords(fd_, chars) != count_) failed_ = true;
  count_ = 0;
}

void put_size(Stream& out, Lettering& sent, float w, float h, float tolerance) {
  if (std::fabs(w - sent.si_w) > tolerance || std::fabs(h - sent.si_h) > tolerance) {
    out.put("SI");
    out.put_real(w);
    out.put(',');
    out.put_real(h);
    sent.si_w = w, sent.si_h = h;
  }
}

void put_lettering(Stream& out, Lettering& sent, float w, float h, float dx, float dy, float tolerance) {
  put_size(out, sent, w, h, tolerance);
  float run = dx, rise = dy;
  const float larger = std::max(std::fabs(run), std::fabs(rise));
  if (larger > 127) run = run * 127 / larger, rise = rise * 127 / larger;
  if (std::fabs(run - sent.di_run) > 1 || std::fabs(rise - sent.di_rise) > 1) {
    out.put("DI");
    out.put_real(run);
    out.put(',');
    out.put_real(rise);
    sent.di_run = run, sent.di_rise = rise;
  }
}

}  // namespace blm::hpgl
