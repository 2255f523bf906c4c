// The PostScript driver's numbers: points of a path kept to a tenth of a
// unit, and reals as text with N decimals (1..3), trailing zero decimals and
// a bare point dropped, a blank behind.
//
// The value is whatever the float steps below give, and every file depends
// on them: the magnitude gets half a unit of the last decimal added in float,
// its whole part is kept (capped near 9e18, far off any page), and each
// decimal is taken off the fraction by a float multiplication by 10. Only
// the writing of the characters is free to change, never those steps.
#pragma once

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace blm::ps {

// Below this many tenths, the product with 0.1 in double rounds to the same
// float as the division by 10: the tests try every one of them. Points
// beyond it, far off any page, keep the division.
inline constexpr float kExactTenths = 0x1p26f;

// V to a tenth of a unit as the path buffer keeps it: 10 V + 0.5 cut toward
// zero, over 10; a value far off the page (or not a number) as it is.
inline float snap_tenth(float v) {
  if (!(std::fabs(v) < 1e15f)) return v;
  const auto tenths = static_cast<float>(static_cast<std::int64_t>(10 * v + 0.5f));
  // The product does not hold up the points behind it as a division does.
  if (std::fabs(tenths) < kExactTenths) return static_cast<float>(static_cast<double>(tenths) * 0.1);
  return tenths / 10;
}

// snap_tenth of X and of Y. Where both lie within a million units of the
// origin, as on any page, the two go together as a pair of vector lanes:
// there the tenths fit 32 bits and the product in double holds, so each
// lane takes the steps of snap_tenth.
inline void snap_pair(float& x, float& y) {
  if (!(std::fabs(x) < 1e6f && std::fabs(y) < 1e6f)) {
    x = snap_tenth(x);
    y = snap_tenth(y);
    return;
  }
  using Floats2 = float __attribute__((vector_size(8)));
  using Ints2 = std::int32_t __attribute__((vector_size(8)));
  using Doubles2 = double __attribute__((vector_size(16)));
  const Floats2 v = {x, y};
  const Floats2 tenths = __builtin_convertvector(__builtin_convertvector(10.0f * v + 0.5f, Ints2), Floats2);
  const Floats2 r = __builtin_convertvector(__builtin_convertvector(tenths, Doubles2) * 0.1, Floats2);
  x = r[0];
  y = r[1];
}

// Within this many units of the origin a snap keeps its count of tenths
// beside it: the count is below kStepTenths in size (and kExactTenths), so
// steps and points go out from counts alone.
inline constexpr float kCountedUnits = 50000.0f;

// snap_pair of X and Y, which also puts their counts of tenths (the T of
// each snap, the float nearest T / 10) at T[0] and T[1] where both lie
// within kCountedUnits of the origin; false, with T untouched, where either
// does not.
inline bool snap_counts(float& x, float& y, std::int32_t* t) {
  if (!(std::fabs(x) < kCountedUnits && std::fabs(y) < kCountedUnits)) {
    snap_pair(x, y);
    return false;
  }
  using Floats2 = float __attribute__((vector_size(8)));
  using Ints2 = std::int32_t __attribute__((vector_size(8)));
  using Doubles2 = double __attribute__((vector_size(16)));
  const Floats2 v = {x, y};
  const Ints2 tenths = __builtin_convertvector(10.0f * v + 0.5f, Ints2);
  const Floats2 r = __builtin_convertvector(__builtin_convertvector(tenths, Doubles2) * 0.1, Floats2);
  x = r[0];
  y = r[1];
  std::memcpy(t, &tenths, sizeof tenths);
  return true;
}

// Room format_real may use behind P.
inline constexpr std::size_t kRealRoom = 32;

namespace numbers_detail {

// "00" to "99", two characters in one number each (the first in its
// lowest byte).
inline constexpr std::array<std::uint16_t, 100> kPairs = [] {
  std::array<std::uint16_t, 100> t{};
  for (int i = 0; i < 100; ++i) t[i] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
  return t;
}();

// What follows the whole part for a tenth D: a blank, or point, digit and
// blank.
struct Tail {
  std::uint32_t chars;
  int length;
};
inline constexpr std::array<Tail, 10> kTails = [] {
  std::array<Tail, 10> t{};
  t[0] = {' ', 1};
  for (int d = 1; d < 10; ++d) t[d] = {static_cast<std::uint32_t>('.' | ('0' + d) << 8 | ' ' << 16), 3};
  return t;
}();

// The digits of each whole part below 10,000 without leading zeros, the
// first in the lowest byte, and their count in the byte above the four.
inline constexpr int kWholeParts = 10000;
inline const std::array<std::uint64_t, kWholeParts>& whole_digits() {
  static constexpr std::array<std::uint64_t, kWholeParts> t = [] {
    std::array<std::uint64_t, kWholeParts> d{};
    for (int w = 0; w < kWholeParts; ++w) {
      const std::uint32_t four = kPairs[static_cast<std::size_t>(w / 100)] |
                                 std::uint32_t{kPairs[static_cast<std::size_t>(w % 100)]} << 16;  // "0042"
      // Leading zero digits are zero bytes once the '0's are taken off; the
      // last digit always stays.
      const int zeros = std::countr_zero((four ^ 0x30303030u) | 0x01000000u) / 8;
      d[static_cast<std::size_t>(w)] = (four >> (8 * zeros)) | std::uint64_t(4 - zeros) << 32;
    }
    return d;
  }();
  return t;
}

// WHOLE below 10,000 and one decimal D (0..9), the case of nearly every
// coordinate: the characters are put together in one word (the first in its
// lowest byte) and stored at once, without a branch on the digits, which
// follow no pattern a branch predictor could learn.
inline char* whole_and_tenth(char* p, std::uint32_t whole, int d) {
  const std::uint64_t digits = whole_digits()[whole];
  const auto count = static_cast<int>(digits >> 32);
  const Tail& tail = kTails[static_cast<std::size_t>(d)];
  const std::uint64_t word = (digits & 0xffffffffu) | std::uint64_t{tail.chars} << (8 * count);
  std::memcpy(p, &word, sizeof word);
  return p + count + tail.length;
}

// Any whole part and N decimals: the decimals go out behind a point at once,
// and the blank then lands after the last non-zero one, or on the point.
inline char* any(char* p, std::uint64_t whole, float f, int n) {
  p = std::to_chars(p, p + 20, whole).ptr;
  char* blank = p;
  *p++ = '.';
  for (int i = 0; i < n; ++i) {
    f *= 10;
    const int d = static_cast<int>(f);
    *p++ = static_cast<char>('0' + d);
    f -= static_cast<float>(d);
    if (d != 0) blank = p;
  }
  *blank = ' ';
  return blank + 1;
}

}  // namespace numbers_detail

// Writes V with N decimals from P on; returns the end.
inline char* format_real(char* p, float v, int n) {
  static constexpr float kHalf[4] = {0.0f, 0.05f, 0.005f, 0.0005f};
  float a = std::fabs(v) + kHalf[n];
  if (!(a < 9e18f)) a = 9e18f;
  const auto whole = static_cast<std::int64_t>(a);
  const float f = a - static_cast<float>(whole);  // exact: the fraction of a float is a float
  *p = '-';
  p += v < 0 ? 1 : 0;
  if (std::endian::native == std::endian::little && n == 1 && whole < 10000) {
    const int d = static_cast<int>(f * 10);
    if (d < 10) return numbers_detail::whole_and_tenth(p, static_cast<std::uint32_t>(whole), d);
  }
  return numbers_detail::any(p, static_cast<std::uint64_t>(whole), f, n);
}

namespace numbers_detail {

using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));

// split_tenths for one value.
inline void split_one(float v, std::int32_t& whole, std::int32_t& tenth) {
  const float a = std::fabs(v) + 0.05f;
  whole = -1;
  tenth = 0;
  if (!(a < 10000.0f)) return;
  const auto w = static_cast<std::int32_t>(a);
  const float f = a - static_cast<float>(w);
  tenth = static_cast<std::int32_t>(f * 10);
  if (tenth < 10) whole = w;
}

}  // namespace numbers_detail

// The float steps of format_real with one decimal for the values V[0..N-1]
// at once, four to a vector: the whole part and the tenth of each value
// whose whole part is below 10,000 (WHOLE[i] -1 for any other, which takes
// format_real). The operations and their order are those of format_real, so
// each value rounds as it would there.
inline void split_tenths(const float* v, std::size_t n, std::int32_t* whole, std::int32_t* tenth) {
  using numbers_detail::Floats;
  using numbers_detail::Ints;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Floats x;
    std::memcpy(&x, v + i, sizeof x);
    const Floats a = reinterpret_cast<Floats>(reinterpret_cast<Ints>(x) & 0x7fffffff) + 0.05f;
    const Ints quick = a < 10000.0f;  // all ones where it is, and never for a NaN
    // Lanes that are not quick convert a zero instead: no conversion is out
    // of range.
    const Ints w = __builtin_convertvector(reinterpret_cast<Floats>(reinterpret_cast<Ints>(a) & quick), Ints);
    const Floats f = a - __builtin_convertvector(w, Floats);
    const Ints d = __builtin_convertvector(reinterpret_cast<Floats>(reinterpret_cast<Ints>(f * 10.0f) & quick), Ints);
    const Ints keep = quick & (d < 10);
    const Ints out = (w & keep) | ~keep;
    std::memcpy(whole + i, &out, sizeof out);
    std::memcpy(tenth + i, &d, sizeof d);
  }
  for (; i < n; ++i) numbers_detail::split_one(v[i], whole[i], tenth[i]);
}

// Writes V with one decimal from P on, as format_real(p, v, 1) does, given
// what split_tenths found for it.
inline char* put_tenths(char* p, float v, std::int32_t whole, std::int32_t tenth) {
  if (std::endian::native != std::endian::little || whole < 0) return format_real(p, v, 1);
  *p = '-';
  p += v < 0 ? 1 : 0;
  return numbers_detail::whole_and_tenth(p, static_cast<std::uint32_t>(whole), tenth);
}


// --- steps between points of the path buffer --------------------------------
//
// A point of the path buffer is, nearly always, the snap of a whole number T
// of tenths: the float nearest T / 10. Between two such points with T below
// kStepTenths in size, the step format_real writes with one decimal is that
// of the difference D of the two counts: a point is then below 2^16 and
// within 2^-9 of its T / 10, their float difference within 2^-7 of D / 10,
// and adding 0.05 in float keeps the sum within 0.012 of |D| / 10 + 0.05, far
// from the next tenth. Its whole part and first decimal are those of
// |D| / 10, its sign that of D (for D 0 the points are equal and their
// difference zero). So the steps of a chunk can go out from the counts,
// without the float steps of format_real.

inline constexpr std::int32_t kStepTenths = std::int32_t{1} << 19;
static_assert(kCountedUnits * 10 + 1 < kStepTenths && kCountedUnits * 10 + 1 < kExactTenths);

// The same holds for a point itself, the step from the origin: a snap of T
// tenths, T below kStepTenths in size, is written by format_real with one
// decimal as put_step(T) writes it.

namespace numbers_detail {

// The text of each step of D tenths, |D| below kStepWords, "-999.9 " to
// "-0.1 ", "0 ", "0.1 " to "999.9 ", at D + kStepWords - 1: the first
// character in the lowest byte and the count in the highest.
inline constexpr int kStepWords = 10000;
inline const std::array<std::uint64_t, 2 * kStepWords - 1>& step_words() {
  static constexpr std::array<std::uint64_t, 2 * kStepWords - 1> t = [] {
    std::array<std::uint64_t, 2 * kStepWords - 1> s{};
    for (int d = 1 - kStepWords; d < kStepWords; ++d) {
      char text[8] = {};
      int n = 0;
      if (d < 0) text[n++] = '-';
      const int u = d < 0 ? -d : d;
      char digits[4] = {};
      int k = 0;
      for (int w = u / 10; k == 0 || w != 0; w /= 10) digits[k++] = static_cast<char>('0' + w % 10);
      while (k > 0) text[n++] = digits[--k];
      if (u % 10 != 0) {
        text[n++] = '.';
        text[n++] = static_cast<char>('0' + u % 10);
      }
      text[n++] = ' ';
      std::uint64_t word = std::uint64_t(n) << 56;
      for (int i = 0; i < n; ++i) word |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
      s[static_cast<std::size_t>(d + kStepWords - 1)] = word;
    }
    return s;
  }();
  return t;
}

// put_step beyond the table.
[[gnu::noinline]] inline char* long_step(char* p, std::int32_t d) {
  if (d < 0) *p++ = '-';
  const auto u = static_cast<std::uint32_t>(d < 0 ? -d : d);
  p = std::to_chars(p, p + 10, u / 10).ptr;
  if (u % 10 != 0) {
    *p++ = '.';
    *p++ = static_cast<char>('0' + u % 10);
  }
  *p++ = ' ';
  return p;
}

}  // namespace numbers_detail

// Writes a step of D tenths, |D| below 2 kStepTenths, from P on, as
// format_real(p, v, 1) writes the float difference V of two snapped points
// whose counts differ by D; returns the end. Needs 8 characters of room
// behind the text.
inline char* put_step(char* p, std::int32_t d) {
  using numbers_detail::kStepWords;
  const auto i = static_cast<std::uint32_t>(d + (kStepWords - 1));
  if (std::endian::native == std::endian::little && i < 2 * kStepWords - 1) {
    const std::uint64_t word = numbers_detail::step_words()[i];
    std::memcpy(p, &word, sizeof word);
    return p + (word >> 56);
  }
  return numbers_detail::long_step(p, d);
}

// The steps of a path chunk from its counts T (of point k at 2k and 2k + 1)
// as indices into the table of put_step, four at a time: of the step from
// point k - 1 to k at 2k and 2k + 1 of INDEX, for k = 3..N (the step to
// point 2, from where a path is taken up again, is the one likely to be
// long, and is left out). False, with INDEX of no use, where any of them is
// beyond the table or the table is not used.
inline bool step_indices(const std::int32_t* t, std::int32_t n, std::uint32_t* index) {
  using numbers_detail::Ints;
  using numbers_detail::kStepWords;
  if (std::endian::native != std::endian::little) return false;
  constexpr std::int32_t kLast = 2 * kStepWords - 2;
  Ints out = {};
  std::size_t i = 6;
  const auto end = static_cast<std::size_t>(2 * n + 2);
  for (; i + 4 <= end; i += 4) {
    Ints to, from;
    std::memcpy(&to, t + i, sizeof to);
    std::memcpy(&from, t + i - 2, sizeof from);
    const Ints k = to - from + (kStepWords - 1);
    out |= k | (kLast - k);  // the sign set where K is outside 0..kLast
    std::memcpy(index + i, &k, sizeof k);
  }
  std::int32_t tail = 0;
  for (; i < end; ++i) {
    const std::int32_t k = t[i] - t[i - 2] + (kStepWords - 1);
    tail |= k | (kLast - k);
    index[i] = static_cast<std::uint32_t>(k);
  }
  return (out[0] | out[1] | out[2] | out[3] | tail) >= 0;
}

// put_step for the step at INDEX of its table, as step_indices gives it.
inline char* put_step_at(char* p, std::uint32_t index) {
  const std::uint64_t word = numbers_detail::step_words()[index];
  std::memcpy(p, &word, sizeof word);
  return p + (word >> 56);
}

// The counts T[i] of tenths of the values V[0..N-1], four at a time, when
// each value is the snap of its count (the float nearest T[i] / 10) and the
// count is below kStepTenths in size; false, with T in no useful state, when
// any value is not.
inline bool snapped_tenths(const float* v, std::size_t n, std::int32_t* t) {
  using numbers_detail::Floats;
  using numbers_detail::Ints;
  constexpr float kLimit = static_cast<float>(kStepTenths);
  Ints ok = {-1, -1, -1, -1};
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Floats x;
    std::memcpy(&x, v + i, sizeof x);
    const Floats ten = x * 10.0f;
    const Ints bits = reinterpret_cast<Ints>(ten);
    const Floats size = reinterpret_cast<Floats>(bits & 0x7fffffff);
    // Below the limit less a half, the count rounds to below the limit.
    const Ints in = size < kLimit - 0.5f;  // never for a NaN
    // Half a unit with the sign of the value, and zero for a lane out of
    // range, so that no conversion is out of range.
    const Floats half = reinterpret_cast<Floats>((bits & static_cast<std::int32_t>(0x80000000u)) | 0x3f000000);
    const Floats rounded = reinterpret_cast<Floats>(reinterpret_cast<Ints>(ten + half) & in);
    const Ints count = __builtin_convertvector(rounded, Ints);
    const Floats back = __builtin_convertvector(count, Floats) / 10.0f;
    ok &= in & (back == x);
    std::memcpy(t + i, &count, sizeof count);
  }
  bool all = (ok[0] & ok[1] & ok[2] & ok[3]) != 0;
  for (; i < n; ++i) {
    const float ten = v[i] * 10.0f;
    if (!(std::fabs(ten) < kLimit - 0.5f)) return false;
    const auto count = static_cast<std::int32_t>(ten + (ten < 0 ? -0.5f : 0.5f));
    if (static_cast<float>(count) / 10.0f != v[i]) return false;
    t[i] = count;
  }
  return all;
}

}  // namespace blm::ps
