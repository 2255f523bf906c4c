// Fixed, exponent and integer number fields. The real is normalised to
// 1 <= v < 10 in double precision and rounded once at its last decimal, so
// that 9.999 with two decimals becomes 10.00 and -123.456 in nine positions
// with three decimals becomes -.123E+03.
#include "graphics/kernel/attributes/numbers.h"

#include <algorithm>
#include <cstdlib>

namespace blm {

namespace {

// The single-precision 0.1 the scaling uses.
constexpr double kTenth = static_cast<double>(0.1f);

}  // namespace

// The value is held as v times ten to the power e with v in 1..10. All layout work then comes down
// to counting positions from e, m and the sign before a character is written.
std::int32_t FMTREA(float x, char form, std::int32_t m, std::string& field) {
  const auto n = static_cast<std::int32_t>(field.size());
  std::fill(field.begin(), field.end(), ' ');
  if (m < 0) m = 0;
  double v = x < 0 ? -static_cast<double>(x) : static_cast<double>(x);
  const bool negative = x < 0;
  std::int32_t e = 0;
  const bool fixed = form != 'E';
  // Zero and magnitudes up to 1e-30 skip the scaling, because the second loop would never bring a
  // zero up to 1.
  if (v > 1e-30) {
    while (v >= 10) v *= kTenth, ++e;
    while (v < 1) v *= 10, --e;
    // k is the number of decimals of v that will be printed. It can be negative: 0.06 with one
    // decimal has e = -2 and k = -1, so r is 5, v becomes about 11, and the carry below yields
    // 0.1.
    std::int32_t k = fixed ? m + e : m;
    double r = 0.5000001192092896;
    for (; k > 0; --k) r *= kTenth;
    for (; k < 0; ++k) r *= 10;
    v += r;
    if (v >= 10) v *= kTenth, ++e;
  }
  const std::int32_t s = negative ? 1 : 0;
  std::int32_t blanks = 0, whole = 0, zeros = 0, decimals = m;
  bool lead_zero = false;
  if (fixed) {
    if (v < 1e-30) e = -1;
    if (e >= 0) {
      blanks = n - m - e - s - 2;
      whole = e + 1;
    } else {
      // The zero before the point is optional: 0.25 with two decimals gives .25 in three positions
      // and 0.25 in four.
      blanks = n - m - s - 1;
      if (blanks != 0) {
        --blanks;
        lead_zero = true;
      }
      zeros = e + m < 0 ? m : std::min(m, -1 - e);
      decimals = m - zeros;
    }
  } else {
    // Six positions go to the digit, the point and the four exponent characters. A negative number
    // that is one position short gives up its leading digit and raises e instead.
    blanks = n - m - s - 6;
    whole = 1;
    if (blanks + s < 0) {
      blanks = -1;  // does not fit
    } else if (blanks < 0) {
      blanks = 0;
      ++e;
      whole = 0;
    }
  }
  if (blanks < 0) {
    std::fill(field.begin(), field.end(), '*');
    return -1;
  }
  std::int32_t p = blanks;
  auto put = [&](char c) {
    if (p < n) field[p++] = c;
  };
  auto digit = [&] {
    const int d = std::clamp(static_cast<int>(v), 0, 9);
    v = (v - d) * 10;
    put(static_cast<char>('0' + d));
  };
  if (negative) put('-');
  if (lead_zero) put('0');
  for (std::int32_t i = 0; i < whole; ++i) digit();
  put('.');
  for (std::int32_t i = 0; i < zeros; ++i) put('0');
  for (std::int32_t i = 0; i < decimals; ++i) digit();
  if (!fixed) {
    put('E');
    if (e >= 0) {
      put('+');
    } else {
      put('-');
      e = -e;
    }
    put(static_cast<char>('0' + (e / 10) % 10));
    put(static_cast<char>('0' + e % 10));
  }
  return blanks;
}

std::int32_t FMTINT(std::int32_t i, std::int32_t r, std::string& field) {
  const auto n = static_cast<std::int32_t>(field.size());
  std::fill(field.begin(), field.end(), ' ');
  if (r < 2) r = 10;
  std::string digits;
  std::int32_t v = i;
  // Digits are collected lowest first and the sign last, so the copy below runs from the right
  // end. Taking abs of each remainder, not of i, also handles the most negative integer.
  do {
    const std::int32_t d = std::abs(v % r);
    digits.push_back(static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
    v /= r;
  } while (v != 0);
  if (i < 0) digits.push_back('-');
  const auto used = static_cast<std::int32_t>(digits.size());
  if (used > n) {
    std::fill(field.begin(), field.end(), '*');
    return -1;
  }
  for (std::int32_t k = 0; k < used; ++k) field[n - 1 - k] = digits[k];
  return n - used;
}

}  // namespace blm
