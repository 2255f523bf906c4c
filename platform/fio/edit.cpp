// Editing of single values: exact decimal expansion, one rounding, field
// layout by the rules of the I, F, E, D, G and A edit descriptors.
#include "platform/fio/edit.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/fio/fio.h"

namespace blm::fio::detail {
namespace {

// |value| = 0.d[0] d[1] ... d[n-1] x 10^exp10 exactly; n == 0 for zero. No
// trailing zero digits are kept.
struct Decimal {
  std::array<char, 1100> d;
  int n = 0;
  int exp10 = 0;
  bool neg = false;
  char at(int i) const { return i >= 0 && i < n ? d[static_cast<std::size_t>(i)] : '0'; }
};

// The exact expansion: a double with lowest set bit 2^-p has exactly p
// decimal fraction digits, so fixed notation with precision p is exact.
void expand(double value, Decimal& x) {
  x.neg = std::signbit(value);
  x.n = 0;
  x.exp10 = 0;
  const double a = std::fabs(value);
  if (a == 0.0) return;
  int e = 0;
  const double f = std::frexp(a, &e);
  const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
  const int e2 = e - 53 + std::countr_zero(m);
  const int prec = e2 < 0 ? -e2 : 0;
  char buf[1200];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, prec);
  bool frac = false;
  bool seen = false;
  int int_digits = 0;
  int lead_zeros = 0;
  for (const char* p = buf; p != r.ptr; ++p) {
    const char c = *p;
    if (c == '.') {
      frac = true;
      continue;
    }
    if (!seen && c == '0') {
      if (frac) ++lead_zeros;
      continue;
    }
    seen = true;
    x.d[static_cast<std::size_t>(x.n++)] = c;
    if (!frac) ++int_digits;
  }
  x.exp10 = int_digits > 0 ? int_digits : -lead_zeros;
  while (x.n > 0 && x.d[static_cast<std::size_t>(x.n - 1)] == '0') --x.n;
}

// Keeps KEEP significant digits, rounding to nearest, halfway to even.
void round_sig(Decimal& x, int keep) {
  if (x.n == 0 || keep >= x.n) return;
  if (keep < 0) {
    x.n = 0;
    return;
  }
  const char r = x.d[static_cast<std::size_t>(keep)];
  const bool rest = keep + 1 < x.n;
  const bool odd = keep > 0 && ((x.d[static_cast<std::size_t>(keep - 1)] - '0') % 2 == 1);
  const bool up = r > '5' || (r == '5' && (rest || odd));
  x.n = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && x.d[static_cast<std::size_t>(i)] == '9') --i;
    if (i < 0) {
      x.d[0] = '1';
      x.n = 1;
      x.exp10 += 1;
    } else {
      ++x.d[static_cast<std::size_t>(i)];
      x.n = i + 1;
    }
  }
  while (x.n > 0 && x.d[static_cast<std::size_t>(x.n - 1)] == '0') --x.n;
}

// Keeps FRAC digits after the decimal point.
void round_frac(Decimal& x, int frac) {
  if (x.n == 0) return;
  round_sig(x, x.exp10 + frac);
}

void stars(std::string& out, std::int32_t w) { out.append(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// Right-justifies BODY (with SIGN and an optional leading zero) in W
// columns; W == 0 means the minimal width.
void place(std::string& out, std::int32_t w, char sign, bool optional_zero, std::string_view body) {
  std::size_t len = body.size() + (sign ? 1 : 0);
  const bool zero = optional_zero && w > 0 && len + 1 <= static_cast<std::size_t>(w);
  if (zero) ++len;
  if (w > 0 && len > static_cast<std::size_t>(w)) {
    stars(out, w);
    return;
  }
  if (w > 0) out.append(static_cast<std::size_t>(w) - len, ' ');
  if (sign) out.push_back(sign);
  if (zero) out.push_back('0');
  out.append(body);
}

char sign_of(bool neg, const EditMode& mode) { return neg ? '-' : (mode.plus ? '+' : '\0'); }

void edit_special(std::string& out, double value, std::int32_t w, const EditMode& mode) {
  std::string_view body;
  char sign = '\0';
  if (std::isnan(value)) {
    body = "NaN";
  } else {
    sign = sign_of(value < 0, mode);
    const std::int32_t room = w - (sign ? 1 : 0);
    body = (w == 0 || room >= 8) ? "Infinity" : "Inf";
  }
  place(out, w, sign, false, body);
}

// Fw.d with scale factor K (the value is multiplied by 10^K).
void edit_f(std::string& out, double value, std::int32_t w, std::int32_t d, std::int32_t k,
            const EditMode& mode) {
  Decimal x;
  expand(value, x);
  round_frac(x, d + k);
  const int e10 = x.n == 0 ? 0 : x.exp10 + k;
  std::array<char, 1400> buf;
  std::size_t len = 0;
  const auto put = [&](char c) {
    if (len < buf.size()) buf[len++] = c;
  };
  for (int i = 0; i < e10; ++i) put(x.at(i));
  // The zero before the point may be left out for want of room, unless
  // the field would then hold no digit at all.
  const bool no_int = e10 <= 0;
  if (no_int && d == 0) put('0');
  put('.');
  for (int j = 0; j < d; ++j) put(x.at(e10 + j));
  if (len >= buf.size()) {
    stars(out, w);
    return;
  }
  place(out, w, sign_of(x.neg, mode), no_int && d > 0, std::string_view(buf.data(), len));
}

// Ew.d[Ee] and Dw.d with scale factor K.
std::int32_t edit_e(std::string& out, double value, const Desc& desc, char letter, const EditMode& mode) {
  const std::int32_t w = desc.w;
  const std::int32_t d = desc.d;
  const std::int32_t k = mode.scale;
  if (k <= -d || k >= d + 2) return kOutputConversion;
  const int nsig = k > 0 ? d + 1 : d + k;
  Decimal x;
  expand(value, x);
  round_sig(x, nsig);
  const int exp = x.n == 0 ? 0 : x.exp10 - k;
  std::array<char, 160> buf;
  std::size_t len = 0;
  const auto put = [&](char c) {
    if (len < buf.size()) buf[len++] = c;
  };
  if (k > 0) {
    for (int i = 0; i < k; ++i) put(x.at(i));
    put('.');
    for (int i = k; i < nsig; ++i) put(x.at(i));
  } else {
    put('.');
    for (int i = 0; i < -k; ++i) put('0');
    for (int i = 0; i < nsig; ++i) put(x.at(i));
  }
  const int ae = std::abs(exp);
  const char esign = exp < 0 ? '-' : '+';
  int edigits = 2;
  if (desc.e > 0) {
    edigits = desc.e;
    int limit = 1;
    for (int i = 0; i < edigits && limit <= ae; ++i) limit *= 10;
    if (ae >= limit) {
      stars(out, w);
      return kOk;
    }
    put(letter);
  } else if (ae <= 99) {
    put(letter);
  } else if (ae <= 999) {
    edigits = 3;
  } else {
    stars(out, w);
    return kOk;
  }
  put(esign);
  char digits[16];
  int nd = 0;
  for (int v = ae, i = 0; i < edigits; ++i, v /= 10) digits[nd++] = static_cast<char>('0' + v % 10);
  while (nd > 0) put(digits[--nd]);
  if (len >= buf.size()) return kOutputConversion;
  place(out, w, sign_of(x.neg, mode), k <= 0, std::string_view(buf.data(), len));
  return kOk;
}

// 10^n formed by repeated multiplication in T, as the reference run time
// forms it.
template <typename T>
T power_of_ten(int n) {
  T r = 1;
  for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
  return n >= 0 ? r : T(1) / r;
}

// Gw.d[Ee]. The choice between fixed and exponent form, and the number of
// decimals of the fixed form, are made by comparing the value with the
// bounds 10^s (1 - 0.5 / 10^d) computed in the item's own precision: a
// 32-bit 99.95 (just below 99.95) with G10.3 is "  100.    ", not
// "  99.9    ", because the bound 99.95 rounds to the same float. The
// fixed form is Fw-n.(d-s) followed by n blanks (n = 4, or e + 2).
template <typename T>
std::int32_t edit_g(std::string& out, T value, const Desc& desc, const EditMode& mode) {
  const std::int32_t d = desc.d;
  const std::int32_t w = desc.w;
  const T m = std::fabs(value);
  const T exp_d = power_of_ten<T>(d);
  const T r = T(0.5);
  const T r_sc = T(1) - r / exp_d;
  volatile T temp = static_cast<T>(0.1 * static_cast<double>(r_sc));
  if ((m > 0 && (m < temp || r >= exp_d - m)) || d == 0) return edit_e(out, value, desc, 'E', mode);
  int mid = 0;
  int low = 0;
  int high = d + 1;
  int lbound = 0;
  int ubound = d + 1;
  while (low <= high) {
    mid = (low + high) / 2;
    temp = power_of_ten<T>(mid - 1) * r_sc;
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  std::int32_t npad = desc.e > 0 ? desc.e + 2 : 4;
  if (npad >= w) npad = w - 1;
  const std::int32_t decimals = m == 0 ? d - 1 : -(mid - d - 1);
  EditMode fixed = mode;
  fixed.scale = 0;
  const std::size_t at = out.size();
  edit_f(out, static_cast<double>(value), w - npad, decimals, 0, fixed);
  if (out.size() > at && out[at] == '*') {
    out.resize(at);
    stars(out, w);
    return kOk;
  }
  out.append(static_cast<std::size_t>(npad), ' ');
  return kOk;
}

// Blanks of an input field by BN/BZ: leading blanks never count; later
// blanks are dropped (BN) or read as zeros (BZ).
std::size_t squeeze(std::string_view field, const EditMode& mode, char* out, std::size_t cap) {
  std::size_t n = 0;
  bool lead = true;
  for (char c : field) {
    if (c == ' ' || c == '\t') {
      if (lead || !mode.blank_zero) continue;
      c = '0';
    }
    lead = false;
    if (n == cap) return cap + 1;
    out[n++] = c;
  }
  return n;
}

// Parses a real field into sign, mantissa digits and a decimal exponent:
// the value is MANT x 10^EXP10.
template <typename T>
std::int32_t read_real(std::string_view field, const Desc& desc, const EditMode& mode, T& value) {
  char s[512];
  const std::size_t n = squeeze(field, mode, s, sizeof s);
  if (n > sizeof s) return kInputConversion;
  if (n == 0) {
    value = T(0);
    return kOk;
  }
  std::size_t i = 0;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  char mant[520];
  std::size_t nm = 0;
  if (neg) mant[nm++] = '-';
  std::size_t ndigits = 0;
  std::size_t significant = 0;
  long frac_digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      mant[nm++] = c;
      ++ndigits;
      if (c != '0' || significant > 0) ++significant;
      if (point) ++frac_digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (ndigits == 0) {
    // A sign or point alone reads as zero; an exponent without a mantissa
    // is refused rather than read as zero.
    if (i != n) return kInputConversion;
    value = T(0);
    return kOk;
  }
  long exp = 0;
  bool has_exp = false;
  if (i < n) {
    const char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') ++i;
    else if (c != '+' && c != '-') return kInputConversion;
    bool eneg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    std::size_t ed = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++ed) {
      if (exp < 100000) exp = exp * 10 + (s[i] - '0');
    }
    if (ed == 0 || i != n) return kInputConversion;
    if (eneg) exp = -exp;
    has_exp = true;
  }
  long exp10 = exp - frac_digits;
  if (!point) exp10 -= desc.d;
  if (!has_exp) exp10 -= mode.scale;
  char text[560];
  std::size_t nt = 0;
  for (std::size_t j = 0; j < nm; ++j) text[nt++] = mant[j];
  text[nt++] = 'e';
  const auto r = std::to_chars(text + nt, text + sizeof text, exp10);
  nt = static_cast<std::size_t>(r.ptr - text);
  T v{};
  const auto res = std::from_chars(text, text + nt, v);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large is refused (not read as infinity, which would spread
    // through every computation); too small reads as zero.
    if (significant == 0) {
      value = neg ? -T(0) : T(0);
      return kOk;
    }
    const long magnitude = static_cast<long>(ndigits) + exp10;
    if (magnitude > 0) return kInputConversion;
    value = neg ? -T(0) : T(0);
    return kOk;
  }
  if (res.ec != std::errc() || res.ptr != text + nt) return kInputConversion;
  value = v;
  return kOk;
}

}  // namespace

std::int32_t edit_integer(std::string& out, std::int32_t value, const Desc& desc, const EditMode& mode) {
  if (desc.letter == 'F' || desc.letter == 'E' || desc.letter == 'D' || desc.letter == 'A')
    return kFormatTypeMismatch;
  const std::int64_t v = value;
  const std::uint64_t a = static_cast<std::uint64_t>(v < 0 ? -v : v);
  char digits[24];
  int nd = 0;
  if (!(desc.m == 0 && a == 0)) {
    std::uint64_t t = a;
    do {
      digits[nd++] = static_cast<char>('0' + t % 10);
      t /= 10;
    } while (t != 0);
  }
  char body[64];
  std::size_t len = 0;
  const int zeros = desc.m > nd ? std::min(desc.m, 50) - nd : 0;
  for (int i = 0; i < zeros; ++i) body[len++] = '0';
  while (nd > 0) body[len++] = digits[--nd];
  const char sign = len == 0 ? '\0' : sign_of(v < 0, mode);
  place(out, desc.w, sign, false, std::string_view(body, len));
  return kOk;
}

std::int32_t edit_real(std::string& out, double value, bool single, const Desc& desc, const EditMode& mode) {
  if (desc.letter == 'I' || desc.letter == 'A') return kFormatTypeMismatch;
  if (!std::isfinite(value)) {
    edit_special(out, value, desc.w, mode);
    return kOk;
  }
  switch (desc.letter) {
    case 'F':
      edit_f(out, value, desc.w, desc.d, mode.scale, mode);
      return kOk;
    case 'E':
      return edit_e(out, value, desc, 'E', mode);
    case 'D':
      return edit_e(out, value, desc, 'D', mode);
    default:
      break;
  }
  if (single) return edit_g(out, static_cast<float>(value), desc, mode);
  return edit_g(out, value, desc, mode);
}

std::int32_t edit_text(std::string& out, std::string_view text, const Desc& desc) {
  if (desc.letter != 'A' && desc.letter != 'G') return kFormatTypeMismatch;
  if (desc.w < 0 || (desc.letter == 'G' && desc.w == 0)) {
    out.append(text);
  } else if (static_cast<std::size_t>(desc.w) > text.size()) {
    out.append(static_cast<std::size_t>(desc.w) - text.size(), ' ');
    out.append(text);
  } else {
    out.append(text.substr(0, static_cast<std::size_t>(desc.w)));
  }
  return kOk;
}

std::int32_t read_integer(std::string_view field, const EditMode& mode, std::int32_t& value) {
  char s[256];
  const std::size_t n = squeeze(field, mode, s, sizeof s);
  if (n > sizeof s) return kInputConversion;
  std::size_t i = 0;
  bool neg = false;
  if (n > 0 && (s[0] == '+' || s[0] == '-')) neg = s[i++] == '-';
  if (i == n) {
    value = 0;
    return kOk;
  }
  std::int64_t v = 0;
  for (; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return kInputConversion;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return kInputConversion;
  }
  if (neg) v = -v;
  if (v > 2147483647LL) return kInputConversion;
  value = static_cast<std::int32_t>(v);
  return kOk;
}

std::int32_t read_double(std::string_view field, const Desc& desc, const EditMode& mode, double& value) {
  return read_real(field, desc, mode, value);
}

std::int32_t read_float(std::string_view field, const Desc& desc, const EditMode& mode, float& value) {
  return read_real(field, desc, mode, value);
}

void read_text(std::string_view field, std::string& text) {
  const std::size_t len = text.size();
  if (field.size() >= len) {
    text.assign(field.substr(field.size() - len));
  } else {
    text.assign(field);
    text.append(len - field.size(), ' ');
  }
}

}  // namespace blm::fio::detail
