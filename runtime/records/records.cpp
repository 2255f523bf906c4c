// Interface-file record input and output.
//
// Values are written as the shortest decimal that reads back to the same
// 32-bit real, edited as E16.8: -0.0025f expanded in full would show as
// -2.49999994E-03, but its shortest decimal -0.0025 shows as -2.50000000E-03
// and still reads back to the identical float.
//
// Reader invariants: nothing is stored beyond min(CAPACITY, VALUES.size())
// values or min(TEXT_CAPACITY, TEXTS.size()) text lines, whatever the
// counts in the file say; counts read from the file are clamped before use.
#include "runtime/records/records.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/fio/fio.h"
#include "runtime/util/batch.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// Status of a record that holds more values than the caller has room for.
constexpr std::int32_t kRecordTooLong = 22;
constexpr std::size_t kLine = 72;
constexpr std::size_t kTdText = 64;
const std::string kBlankName(8, ' ');

// A card's name columns, blank-padded.
using CardName = std::array<char, 8>;
constexpr CardName kBlankCard = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

struct ReadAhead {
  CardName name = kBlankCard;
  std::array<float, 4> values{1.0f, 1.0f, 1.0f, 1.0f};
  CardValues use = CardValues::Convert;  // what is done with the record's values
  std::int64_t offset = -1;              // where its first card begins
};

ReadAhead g_ahead;
RecordFilter g_filter = nullptr;

// What the last failed REACRD was reading: the record's name and the
// value (from 1) that did not convert, 0 when the failure is not one value.
struct Failure {
  std::string name = kBlankName;
  std::int32_t field = 0;
};
Failure g_failure;
// Whether g_failure may hold anything but the blank name and 0 (it is put
// back at the start of each REACRD only then).
bool g_failure_set = false;
// The card of a failed read_card: its name columns and the field (1 to 4)
// that did not convert, 0 for a failure of the line itself. The name is
// only looked at when the field is set, and is set with it.
Failure g_card_failure;

// Nearest integer, halves away from zero, clamped to the 32-bit range.
std::int64_t nint(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return std::lround(v);
}

enum class Kind { Plain, Text, Td, Bewalo1, Bnwalo };

// Blanks (or NULs) only: the name field of a continuation card.
bool blank_name(std::string_view name) {
  for (const char c : name)
    if (c != ' ' && c != '\0') return false;
  return true;
}

// The same of the eight characters at P: a continuation card has eight
// blanks, which one comparison tells.
bool blank_name8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w == 0x2020202020202020u || blank_name(std::string_view(p, 8));
}

[[gnu::noinline]] Kind kind_of_named(std::string_view name) {
  const std::string_view n = pad::trimmed(name);
  if (n == "TEXT" || n == "DATE") return Kind::Text;
  if (n == "BEWALO1") return Kind::Bewalo1;
  if (n == "BNWALO") return Kind::Bnwalo;
  if (n.substr(0, 2) == "TD") return Kind::Td;
  return Kind::Plain;
}

inline Kind kind_of(std::string_view name) {
  // Only a few names are not plain; they start with one of these.
  if (name.empty() || (name[0] != 'T' && name[0] != 'D' && name[0] != 'B')) return Kind::Plain;
  return kind_of_named(name);
}

// Lines and characters of a "TD" line-group code 100 * lines + characters.
struct Group {
  std::int64_t lines = 0;
  std::int64_t chars = 0;
};
Group group_of(float code) {
  const std::int64_t c = nint(code);
  return {c / 100, c - 100 * (c / 100)};
}

// The fewest significant digits that read back to V (scientific form: the
// plain form would spell out large integers digit by digit).
double shortest(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  double d = v;
  std::from_chars(buf, r.ptr, d);
  return d;
}

// The card field of V, E16.8 with one digit before the point, edited from
// V's shortest decimal straight into OUT (16 characters). A 32-bit real
// has at most nine significant digits in that decimal and an exponent of
// two digits, so the field shows the decimal exactly, padded with zeros,
// as the general edit of the formatted-output library does; only values
// without a decimal (infinities, NaN) are left to that path (false).
bool edit_field(float v, char* out) {
  if (!std::isfinite(v)) return false;
  char digits[9];
  std::size_t n = 0;
  int exponent = 0;
  const bool negative = std::signbit(v);
  if (std::fabs(v) < 16777216.0f && v == std::trunc(v)) {
    // A whole number below 2^24 is held exactly, and no decimal of fewer
    // digits reads back to it: its shortest decimal is its own digits.
    auto u = static_cast<std::uint32_t>(std::fabs(v));
    char reversed[9];
    do {
      reversed[n++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    for (std::size_t k = 0; k < n; ++k) digits[k] = reversed[n - 1 - k];
    exponent = v == 0.0f ? 0 : static_cast<int>(n) - 1;
  } else {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const char* p = buf + (negative ? 1 : 0);
    for (; p < r.ptr && *p != 'e'; ++p)
      if (*p != '.') {
        if (n == sizeof digits) return false;
        digits[n++] = *p;
      }
    if (p == r.ptr) return false;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, exponent);
  }
  if (exponent <= -100 || exponent >= 100) return false;
  std::memset(out, ' ', 16);
  out[1] = negative ? '-' : ' ';
  out[2] = digits[0];
  out[3] = '.';
  for (std::size_t k = 1; k < 9; ++k) out[3 + k] = k < n ? digits[k] : '0';
  out[12] = 'E';
  out[13] = exponent < 0 ? '-' : '+';
  const int e = exponent < 0 ? -exponent : exponent;
  out[14] = static_cast<char>('0' + e / 10);
  out[15] = static_cast<char>('0' + e % 10);
  return true;
}

// NAME cut or blank-padded to 8 characters into OUT.
void put_name(std::string_view name, char* out) {
  const std::size_t k = std::min<std::size_t>(name.size(), 8);
  std::memcpy(out, name.data(), k);
  std::memset(out + k, ' ', 8 - k);
}

std::int32_t write_card(std::int32_t unit, std::int32_t form, std::string_view name,
                        const float* v) {
  if (form != 0) {
    char card[8 + 4 * 16];
    put_name(name, card);
    if (edit_field(v[0], card + 8) && edit_field(v[1], card + 24) &&
        edit_field(v[2], card + 40) && edit_field(v[3], card + 56))
      return fio::write_record(unit, std::string_view(card, sizeof card));
    const std::string name8 = pad::fitted(name, 8);
    if (std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]))
      return fio::write(unit, "(A8,1P,4E16.8)",
                        {name8, shortest(v[0]), shortest(v[1]), shortest(v[2]), shortest(v[3])});
    return fio::write(unit, "(A8,1P,4E16.8)", {name8, v[0], v[1], v[2], v[3]});
  }
  std::array<std::byte, 24> buf;
  char name8[8];
  put_name(name, name8);
  std::memcpy(buf.data(), name8, 8);
  std::memcpy(buf.data() + 8, v, 16);
  return fio::write_unformatted(unit, buf);
}

std::int32_t write_bytes(std::int32_t unit, std::string_view text) {
  return fio::write_unformatted(unit, std::as_bytes(std::span<const char>(text.data(), text.size())));
}

// One E16.8 field as the card writer writes it: blanks, an optional minus,
// digits with a decimal point and an optional E exponent, blanks. False for
// anything else, which the general reader then edits (with the meaning the
// edit descriptor gives such fields, e.g. an implied decimal point).
//
// Most values of a model file have few significant digits (numbers, counts,
// round coordinates): M x 10^K with M below 2^24 and K within 10 is one
// correctly rounded operation on exact 32-bit reals, so it gives the
// correctly rounded value directly; other fields go to from_chars.
constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

bool plain_field(std::string_view field, float& v) {
  std::size_t b = 0, e = field.size();
  while (b < e && field[b] == ' ') ++b;
  while (e > b && field[e - 1] == ' ') --e;
  if (b == e) {
    v = 0.0f;
    return true;
  }
  const std::string_view token = field.substr(b, e - b);
  std::size_t i = 0;
  const bool negative = token[0] == '-';
  if (negative) ++i;
  std::uint64_t m = 0;
  int digits = 0, scale = 0, zeros = 0;
  bool point = false, any = false;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      any = true;
      if (point) --scale;
      if (c == '0' && (m != 0 || digits == 0)) {
        // Zeros are counted and put in only before a later non-zero digit.
        if (m != 0) ++zeros;
        continue;
      }
      for (; zeros > 0; --zeros, ++digits) m *= 10;
      if (++digits > 18) return false;
      m = m * 10 + static_cast<std::uint64_t>(c - '0');
    } else {
      break;
    }
  }
  if (!point || !any) return false;
  scale += zeros;
  if (i < token.size()) {
    if (token[i] != 'E' && token[i] != 'e') return false;
    ++i;
    bool eneg = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) eneg = token[i++] == '-';
    if (i == token.size()) return false;
    int exponent = 0;
    for (; i < token.size(); ++i) {
      if (token[i] < '0' || token[i] > '9' || exponent > 1000) return false;
      exponent = exponent * 10 + (token[i] - '0');
    }
    scale += eneg ? -exponent : exponent;
  }
  if (m <= (std::uint64_t{1} << 24) && scale >= -10 && scale <= 10) {
    const float f = static_cast<float>(m);
    v = scale >= 0 ? f * kPowers[scale] : f / kPowers[-scale];
    if (negative) v = -v;
    return true;
  }
  const auto r = std::from_chars(token.data(), token.data() + token.size(), v);
  return r.ec == std::errc() && r.ptr == token.data() + token.size();
}

// The eight bytes at P as one word, the first byte the lowest.
std::uint64_t eight_bytes(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

#if !defined(__SSE2__)
// Each byte of W that is a decimal digit as 0x33, every other byte as
// something else. (A carry out of a byte of 0xFA or more changes only the
// judgement of the next byte, and only to "not a digit".)
std::uint64_t digit_marks(std::uint64_t w) {
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u;
  return (w & kHigh) | (((w + 0x0606060606060606u) & kHigh) >> 4);
}
#endif

// The number the eight digits of W spell, the first byte the most
// significant digit.
std::uint32_t eight_digit_value(std::uint64_t w) {
  w -= 0x3030303030303030u;
  w = w * 10 + (w >> 8);
  w = (((w & 0x000000FF000000FFu) * (100 + (std::uint64_t{1000000} << 32))) +
       (((w >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t{10000} << 32)))) >>
      32;
  return static_cast<std::uint32_t>(w);
}

// The sixteen characters at F exactly as the card writer writes a field: a
// blank, a blank or a minus, a digit, the point, eight digits, "E", a sign
// and two digits. LOW and HIGH: its two halves as words. The digits are
// judged eight bytes at a time, which takes the first byte as the lowest:
// elsewhere no field has the shape.
[[gnu::always_inline]] inline bool written_shape(const char* f, std::uint64_t& low,
                                                 std::uint64_t& high) {
  if constexpr (std::endian::native != std::endian::little) return false;
#if defined(__SSE2__)
  // All sixteen columns at once: the digit columns, and the others against
  // the two sets of characters they may hold.
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
  const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
  const __m128i plus =
      _mm_cmpeq_epi8(x, _mm_setr_epi8(' ', ' ', 0, '.', 0, 0, 0, 0, 0, 0, 0, 0, 'E', '+', 0, 0));
  const __m128i minus =
      _mm_cmpeq_epi8(x, _mm_setr_epi8(' ', '-', 0, '.', 0, 0, 0, 0, 0, 0, 0, 0, 'E', '-', 0, 0));
  constexpr int kDigitColumns = 0xCFF4;  // columns 3, 5 to 12, 15, 16
  constexpr int kOtherColumns = 0x300B;  // columns 1, 2, 4, 13, 14
  const int digits = _mm_movemask_epi8(digit);
  const int others = _mm_movemask_epi8(_mm_or_si128(plus, minus));
  if (((digits & kDigitColumns) | (others & kOtherColumns)) != 0xFFFF) return false;
  low = eight_bytes(f);
  high = eight_bytes(f + 8);
  return true;
#else
  low = eight_bytes(f);
  high = eight_bytes(f + 8);
  constexpr std::uint64_t kDigits = 0x3333333333333333u;
  constexpr std::uint64_t kLowDigits = 0xFFFFFFFF00FF0000u;   // columns 3 and 5 to 8
  constexpr std::uint64_t kHighDigits = 0xFFFF0000FFFFFFFFu;  // columns 9 to 12, 15, 16
  return (digit_marks(low) & kLowDigits) == (kDigits & kLowDigits) &&
         (digit_marks(high) & kHighDigits) == (kDigits & kHighDigits) &&
         (low & 0xFF0000FFu) == 0x2E000020u && (f[1] == ' ' || f[1] == '-') && f[12] == 'E' &&
         (f[13] == '+' || f[13] == '-');
#endif
}

// The value of the sixteen characters at F, a field of the written shape
// whose value plain_field takes by one exact operation (most fields): the
// same value, worked out from the fixed columns. False for every other
// field.
[[gnu::always_inline]] inline bool written_field(const char* f, float& v) {
  std::uint64_t low = 0, high = 0;
  if (!written_shape(f, low, high)) return false;
  static constexpr std::uint32_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
  // Columns 5 to 12.
  const std::uint64_t decimals = (low >> 32) | (high << 32);
  const std::uint32_t first = static_cast<std::uint32_t>(f[2] - '0');
  const bool negative = f[1] == '-';
  // The decimals' trailing zeros are their last bytes that are '0'.
  const std::uint64_t nonzero = decimals ^ 0x3030303030303030u;
  const int zeros = nonzero == 0 ? 8 : std::countl_zero(nonzero) / 8;
  if (first == 0 && zeros == 8) {
    v = negative ? -0.0f : 0.0f;
    return true;
  }
  // The significant digits M, the power of ten of the last one SCALE.
  const std::uint32_t m = zeros == 8 ? first
                                     : (first * 100000000u + eight_digit_value(decimals)) / kTens[zeros];
  int scale = 10 * (f[14] - '0') + (f[15] - '0');
  if (f[13] == '-') scale = -scale;
  scale += zeros - 8;
  if (m > (std::uint32_t{1} << 24) || scale < -10 || scale > 10) return false;
  const float x = static_cast<float>(m);
  v = scale >= 0 ? x * kPowers[scale] : x / kPowers[-scale];
  if (negative) v = -v;
  return true;
}

bool written_field(std::string_view f, float& v) { return f.size() == 16 && written_field(f.data(), v); }

// OUT := SRC cut or blank-padded to OUT's size, in place.
void fill_name(std::string& out, std::string_view src) {
  if (out.size() == 8 && src.size() == 8) {
    std::memcpy(out.data(), src.data(), 8);
    return;
  }
  const std::size_t k = std::min(out.size(), src.size());
  // An empty view may hold no pointer at all, which memmove must not get.
  if (k > 0) std::memmove(out.data(), src.data(), k);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(k), out.end(), ' ');
}

// OUT := SRC cut or blank-padded to eight characters.
void fill_name(CardName& out, std::string_view src) {
  const std::size_t k = std::min<std::size_t>(8, src.size());
  out = kBlankCard;
  if (k > 0) std::memcpy(out.data(), src.data(), k);
}

// What is done with the values of the record named NAME.
CardValues values_of(std::string_view name) {
  if (g_filter == nullptr || kind_of(name) != Kind::Plain) return CardValues::Convert;
  return g_filter(name);
}

// A card whose fields do not all have the written shape, or that is not a
// whole card: column by column, fields of another form by the general
// reader.
std::int32_t convert_any_card(std::string_view line, CardName& name, std::array<float, 4>& v) {
  const auto column = [&](std::size_t from, std::size_t width) {
    return from < line.size() ? line.substr(from, std::min(width, line.size() - from)) : std::string_view();
  };
  fill_name(name, column(0, 8));
  bool plain = true;
  for (std::size_t k = 0; plain && k < 4; ++k) {
    const std::string_view f = column(8 + 16 * k, 16);
    plain = written_field(f, v[k]) || plain_field(f, v[k]);
  }
  if (plain) return fio::kOk;
  std::string name8(name.data(), name.size());
  const std::int32_t st =
      fio::read_internal(pad::fitted(line, kLine), "(A8,4E16.8)", {name8, v[0], v[1], v[2], v[3]});
  fill_name(name, name8);
  if (st != fio::kOk) {
    // Which of the four fields it was, for the reader's message.
    pad::fill(g_card_failure.name, column(0, 8));
    g_card_failure.field = 0;
    for (std::size_t k = 0; k < 4 && g_card_failure.field == 0; ++k) {
      float one = 0.0f;
      const std::string_view field = column(8 + 16 * k, 16);
      if (!plain_field(field, one) &&
          fio::read_internal(pad::fitted(field, 16), "(E16.8)", {one}) != fio::kOk)
        g_card_failure.field = static_cast<std::int32_t>(k + 1);
    }
  }
  return st;
}

// A card of the layout (A8,4E16.8), read without the general edit machinery
// when its fields are plain (every card the writer writes is); otherwise by
// the general reader. A whole card whose four fields have the written shape
// (nearly every card) is taken where it lies, field by field.
std::int32_t convert_card(std::string_view line, CardName& name, std::array<float, 4>& v) {
  if (line.size() >= kLine) {
    const char* p = line.data();
    if (written_field(p + 8, v[0]) && written_field(p + 24, v[1]) && written_field(p + 40, v[2]) &&
        written_field(p + 56, v[3])) {
      std::memcpy(name.data(), p, 8);
      return fio::kOk;
    }
  }
  return convert_any_card(line, name, v);
}

// Whether a field that does not convert may be among the four of LINE: no
// when each has the written shape with an exponent that keeps it inside
// the range of normal 32-bit reals.
bool may_fail(std::string_view line) {
  std::uint64_t low = 0, high = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t from = 8 + 16 * k;
    if (from + 16 > line.size()) return true;
    const char* f = line.data() + from;
    if (!written_shape(f, low, high) || 10 * (f[14] - '0') + (f[15] - '0') > 37) return true;
  }
  return false;
}

// A card as the filter has it taken. USE: what is done with the values of
// the current record; a card that starts a record sets it for its own.
std::int32_t edit_card(std::string_view line, CardName& name, std::array<float, 4>& v, CardValues& use) {
  const std::string_view field = line.substr(0, std::min<std::size_t>(8, line.size()));
  if (!(field.size() == 8 ? blank_name8(field.data()) : blank_name(field)))
    use = values_of(field);
  else if (g_filter == nullptr)
    use = CardValues::Convert;
  if (use == CardValues::Convert) return convert_card(line, name, v);
  fill_name(name, field);
  v.fill(0.0f);
  if (use == CardValues::Skip || !may_fail(line)) return fio::kOk;
  std::array<float, 4> checked{};
  return convert_card(line, name, checked);
}

std::int32_t read_card(std::int32_t unit, std::int32_t form, CardName& name,
                       std::array<float, 4>& v, CardValues& use, std::int64_t& start) {
  start = -1;
  g_card_failure.field = 0;
  if (form != 0) {
    // Cards are read by the hundred thousand: each is looked at where the
    // unit holds it.
    std::string_view line;
    const std::int32_t st = fio::read_record_view(unit, line, start);
    if (st != fio::kOk) {
      name = kBlankCard;
      return st;
    }
    return edit_card(line, name, v, use);
  }
  name = kBlankCard;
  std::array<std::byte, 24> buf{};
  const std::int32_t st = fio::read_unformatted(unit, buf);
  if (st != fio::kOk) return st;
  std::memcpy(name.data(), buf.data(), 8);
  std::memcpy(v.data(), buf.data() + 8, 16);
  return fio::kOk;
}

// One text line: card images give columns FROM+1..FROM+WIDTH of the line,
// the unformatted form a record of BYTES characters.
std::int32_t read_line(std::int32_t unit, std::int32_t form, std::size_t from, std::size_t width,
                       std::int64_t bytes, std::string& out) {
  if (form != 0) {
    std::string line;
    const std::int32_t st = fio::read_record(unit, line);
    if (st == fio::kOk) out = pad::fitted(line, kLine).substr(from, width);
    return st;
  }
  std::string buf(static_cast<std::size_t>(std::clamp<std::int64_t>(bytes, 0, kLine)), ' ');
  const std::int32_t st =
      fio::read_unformatted(unit, std::as_writable_bytes(std::span<char>(buf.data(), buf.size())));
  if (st == fio::kOk) out = buf;
  return st;
}

}  // namespace

void WRICRD(std::int32_t unit, std::int32_t form, std::string_view name,
            std::span<float> values, std::int32_t count, std::span<const std::string> texts,
            std::int32_t& lines, std::int32_t& status) {
  status = fio::kOk;
  const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  const std::size_t padded = (n + 3) / 4 * 4;
  for (std::size_t i = n; i < std::min(padded, values.size()); ++i) values[i] = 0.0f;
  // Value I of the padded record: the caller's up to COUNT, zeros after.
  const auto value = [&](std::size_t i) { return i < n && i < values.size() ? values[i] : 0.0f; };
  const auto card_at = [&](std::size_t k, std::array<float, 4>& c) {
    for (std::size_t j = 0; j < 4; ++j) c[j] = value(k + j);
    return c.data();
  };
  auto text = [&](std::int64_t k) {  // line K (from 1), blank when missing
    return k >= 1 && static_cast<std::size_t>(k) <= texts.size() ? pad::fitted(texts[static_cast<std::size_t>(k - 1)], kLine)
                                                                 : std::string(kLine, ' ');
  };

  std::array<float, 4> card{};
  status = write_card(unit, form, name, card_at(0, card));
  ++lines;
  if (status != fio::kOk) return;
  const float v2 = value(2), v3 = value(3);

  const Kind kind = kind_of(name);
  if (form == 0 && (kind == Kind::Bewalo1 || kind == Kind::Bnwalo)) {
    if (n > 4) {
      std::vector<float> rest(n - 4);
      for (std::size_t i = 4; i < n; ++i) rest[i - 4] = value(i);
      status = fio::write_unformatted(unit, std::as_bytes(std::span<const float>(rest)));
    }
    return;
  }
  for (std::size_t k = 4; k < padded; k += 4) {
    status = write_card(unit, form, kBlankName, card_at(k, card));
    ++lines;
    if (status != fio::kOk) return;
  }

  if (kind == Kind::Text) {
    const std::int64_t m = nint(v2);
    const auto last_chars = static_cast<std::size_t>(std::clamp<std::int64_t>(nint(v3), 0, kLine));
    for (std::int64_t k = 1; k <= m; ++k) {
      std::string line = text(k);
      if (k == m) line = pad::fitted(std::string_view(line).substr(0, last_chars), kLine);
      status = form != 0 ? fio::write_record(unit, line) : write_bytes(unit, line);
      ++lines;
      if (status != fio::kOk) return;
    }
  } else if (kind == Kind::Td) {
    const Group g1 = group_of(v2), g2 = group_of(v3);
    auto put = [&](std::int64_t k, std::int64_t chars) {
      const std::string line = text(k);
      status = form != 0 ? fio::write_record(unit, kBlankName + line.substr(0, kTdText))
                         : write_bytes(unit, std::string_view(line).substr(
                                                 0, static_cast<std::size_t>(std::clamp<std::int64_t>(chars, 0, kTdText))));
      ++lines;
      return status == fio::kOk;
    };
    if (g1.lines > 0 && !put(1, g1.chars)) return;
    for (std::int64_t k = g1.lines + 1; k <= g1.lines + g2.lines; ++k)
      if (!put(k, g2.chars)) return;
  }
}

void REACRD(std::int32_t unit, std::int32_t form, std::string& name, std::span<float> values,
            std::int32_t capacity, std::int32_t& count, std::span<std::string> texts,
            std::int32_t text_capacity, std::int32_t& end, std::int32_t& complete,
            std::int32_t& lines, std::int32_t& status) {
  end = 0;
  complete = 1;
  status = fio::kOk;
  if (g_failure_set) {
    g_failure = Failure{};
    g_failure_set = false;
  }
  const std::size_t room = std::min(static_cast<std::size_t>(std::max(capacity, 0)), values.size());
  const std::size_t cap = room / 4 * 4;
  const std::size_t text_room = std::min(static_cast<std::size_t>(std::max(text_capacity, 0)), texts.size());

  // The card read ahead starts this record; the next record's first card
  // takes its place.
  struct First {
    CardName name_chars;
    std::array<float, 4> values;
    CardValues use;
    std::string_view name() const { return {name_chars.data(), 8}; }
  } first{g_ahead.name, g_ahead.values, g_ahead.use};
  fill_name(name, first.name());
  std::size_t k = std::min<std::size_t>(4, room);
  std::copy_n(first.values.begin(), k, values.begin());

  auto finish = [&] { count = static_cast<std::int32_t>(k); };
  auto at_end = [&] {
    end = 1;
    status = fio::kOk;
    complete = 1;
    g_ahead.name = kBlankCard;
    g_ahead.offset = -1;
    finish();
  };
  auto fail = [&](std::int32_t code) {
    status = code;
    complete = 1;
    g_failure.name.assign(first.name());
    g_failure_set = true;
    name.assign(name.size(), ' ');
    g_ahead.name = kBlankCard;
    g_ahead.offset = -1;
    finish();
  };
  // A read that met the end of the file is not counted; a failed one is.
  auto outcome = [&](std::int32_t st) {
    if (st == fio::kEndOfFile) {
      at_end();
      return false;
    }
    ++lines;
    if (st != fio::kOk) {
      fail(st);
      return false;
    }
    return true;
  };

  const Kind kind = kind_of(first.name());
  if (kind == Kind::Text) {
    const std::int64_t m = nint(first.values[2]);
    const auto last_chars = static_cast<std::size_t>(std::clamp<std::int64_t>(nint(first.values[3]), 0, kLine));
    for (std::int64_t i = 1; i <= m; ++i) {
      std::string line;
      if (!outcome(read_line(unit, form, 0, kLine, kLine, line))) return;
      if (static_cast<std::size_t>(i) < text_room)
        pad::fill(texts[static_cast<std::size_t>(i - 1)], line);
      else if (static_cast<std::size_t>(i) == text_room)
        pad::fill(texts[static_cast<std::size_t>(i - 1)], std::string_view(line).substr(0, last_chars));
    }
  } else if (kind == Kind::Td) {
    const Group g1 = group_of(first.values[2]), g2 = group_of(first.values[3]);
    const std::int64_t m1 = std::max<std::int64_t>(g1.lines, 0), m2 = std::max<std::int64_t>(g2.lines, 0);
    for (std::int64_t i = 1; i <= m1 + m2; ++i) {
      std::string line;
      if (!outcome(read_line(unit, form, 8, kTdText, i <= m1 ? g1.chars : g2.chars, line))) return;
      if (static_cast<std::size_t>(i) <= text_room) pad::fill(texts[static_cast<std::size_t>(i - 1)], line);
    }
  } else if (form == 0 && (kind == Kind::Bewalo1 || kind == Kind::Bnwalo)) {
    // The count comes from the file: worked out in double precision so that
    // no product can overflow, and a record larger than the caller's room is
    // refused, never stored past it.
    const double a = static_cast<double>(nint(first.values[2]));
    const double b = static_cast<double>(nint(first.values[3]));
    const double count_in_file = kind == Kind::Bewalo1 ? (3 * a + 4) * b + 5 : (a + 1) * b + 4;
    if (count_in_file > static_cast<double>(cap)) {
      fail(kRecordTooLong);
      return;
    }
    const auto n = static_cast<std::int64_t>(count_in_file);
    if (n > 4) {
      const auto extra = static_cast<std::size_t>(n - 4);
      const std::int32_t st =
          fio::read_unformatted(unit, std::as_writable_bytes(values.subspan(4, extra)));
      if (st == fio::kEndOfFile) {
        at_end();
        return;
      }
      if (st != fio::kOk) {
        fail(st);
        return;
      }
      k = static_cast<std::size_t>(n);
    }
  }

  const std::int64_t cards = std::max<std::int64_t>((static_cast<std::int64_t>(cap) - static_cast<std::int64_t>(k) + 3) / 4, 0);
  std::array<float, 4> v{};
  // The record's own cards are taken as its first was; the card that
  // starts the next record decides for that one.
  CardValues use = first.use;
  std::int64_t start = -1;
  // A card that failed names its value: one of this record's, or of the
  // record whose first card it is.
  const auto failed_card = [&] {
    if (g_card_failure.field == 0) return;
    g_failure_set = true;
    if (pad::is_blank(g_card_failure.name)) {
      g_failure.field = static_cast<std::int32_t>(k) + g_card_failure.field;
    } else {
      g_failure = g_card_failure;
    }
  };
  for (std::int64_t c = 0; c < cards; ++c) {
    if (!outcome(read_card(unit, form, g_ahead.name, v, use, start))) {
      failed_card();
      return;
    }
    if (!blank_name8(g_ahead.name.data())) {
      g_ahead.values = v;
      g_ahead.use = use;
      g_ahead.offset = start;
      finish();
      return;
    }
    if (k + 4 > cap) {
      fail(kRecordTooLong);
      return;
    }
    std::copy(v.begin(), v.end(), values.begin() + static_cast<std::ptrdiff_t>(k));
    k += 4;
  }
  // Capacity reached: one more card tells whether the record goes on.
  if (!outcome(read_card(unit, form, g_ahead.name, v, use, start))) {
    failed_card();
    return;
  }
  g_ahead.values = v;
  g_ahead.use = use;
  g_ahead.offset = start;
  complete = blank_name8(g_ahead.name.data()) ? 0 : 1;
  finish();
}

void read_failure(std::string& name, std::int32_t& field) {
  name = g_failure.name;
  field = g_failure.field;
}

void WRIDAT(std::int32_t unit, std::int32_t form, std::string_view name,
            std::string_view version, std::string_view date, std::int32_t& lines,
            std::int32_t& status) {
  std::array<std::string, 4> block;
  block.fill(std::string(kLine, ' '));
  BLDIDB(name, version, date, 4, block);
  std::array<float, 4> values{1.0f, 0.0f, 4.0f, 72.0f};
  WRICRD(unit, form, "DATE", values, 4, block, lines, status);
}

void set_record_filter(RecordFilter filter) { g_filter = filter; }

std::int64_t next_record_offset() { return g_ahead.offset; }

void resume_records(std::int32_t unit, std::int64_t offset, std::int32_t& lines,
                    std::int32_t& status) {
  g_ahead = ReadAhead{};
  status = fio::seek(unit, offset);
  if (status != fio::kOk) return;
  std::array<float, 4> v{};
  CardValues use = CardValues::Convert;
  std::int64_t start = -1;
  status = read_card(unit, 1, g_ahead.name, v, use, start);
  if (status == fio::kEndOfFile) {
    g_ahead = ReadAhead{};
    return;
  }
  ++lines;
  if (status != fio::kOk) {
    g_ahead = ReadAhead{};
    return;
  }
  g_ahead.values = v;
  g_ahead.use = use;
  g_ahead.offset = start;
}

void reset_record_reader() { g_ahead = ReadAhead{}; }

}  // namespace blm
