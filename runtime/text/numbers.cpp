// Strict text-to-number conversions, number-to-text in a tidy form, and
// dates with month names.
#include <algorithm>
#include <array>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "runtime/text/text.h"

namespace blm {

namespace {

bool white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Both default formats have 14 significant digits: the 32-bit value is
// shown as the double it converts to.
constexpr const char* kDefaultFormat = "%.14g";

struct NumberFormats {
  std::string float_format = kDefaultFormat;
  std::string double_format = kDefaultFormat;
};
// Shared by the whole process and not locked, so formats should be set before several threads
// convert numbers. The slots change only through set_format, which keeps them fit for format_real.
NumberFormats g_formats;

// Decimal conversion independent of the process locale.
double c_strtod(const char* s, char** end) {
  // Created once on first use and kept for the life of the process. With a process locale that has
  // a decimal comma, plain strtod would stop at the point and read "1.5" as 1.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(s, end, c_locale);
}

// True when FORMAT holds exactly one conversion of a real ("%%" aside), so
// that it can be given to the formatter with one double and nothing else.
bool single_real_conversion(std::string_view format) {
  // For example "%8.3f" and "%g %%" pass, while "%d", "%g %g" and plain text without a conversion
  // are refused.
  int conversions = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    if (i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) ++i;
    while (i < format.size() && digit(format[i])) ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      while (i < format.size() && digit(format[i])) ++i;
    }
    // A "*" width or a length modifier such as "L" also ends here, because it would make the
    // formatter read an argument other than the one double. A lone "%" at the end is refused too.
    if (i >= format.size() || std::string_view("eEfFgGaA").find(format[i]) == std::string_view::npos) {
      return false;
    }
    ++conversions;
  }
  return conversions == 1;
}

// FORMAT must have passed single_real_conversion, since it reaches snprintf unchecked.
std::string format_real(const std::string& format, double value) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, format.c_str(), value);
  if (n < 0) return {};
  // snprintf returns the length the full text would need, which can exceed the buffer, so the
  // length is capped at the 511 characters really stored.
  return std::string(buf, static_cast<std::size_t>(std::min(n, static_cast<int>(sizeof buf) - 1)));
}

void set_format(std::string& slot, StrArg format) {
  if (!format) {
    slot = kDefaultFormat;
  } else if (single_real_conversion(format.view())) {
    slot = std::string(format.view());
  }
}

struct MonthName {
  std::string_view name;
  std::int32_t month;
};
// ParseDate takes the first entry that starts with the typed letters, so the order settles short
// forms: "MA" gives March, "JU" June and "J" January. Names must be in upper case, as the typed
// field is.
constexpr MonthName kMonthNames[] = {
    {"JANUARY", 1},  {"FEBRUARY", 2}, {"MARCH", 3},     {"MARTS", 3},    {"APRIL", 4},
    {"MAY", 5},      {"MAJ", 5},      {"JUNE", 6},      {"JUNI", 6},     {"JULY", 7},
    {"JULI", 7},     {"AUGUST", 8},   {"SEPTEMBER", 9}, {"OCTOBER", 10}, {"OKTOBER", 10},
    {"NOVEMBER", 11}, {"DECEMBER", 12},
};
constexpr std::string_view kMonthAbbrev[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// MONTH must be 1 to 12, as it indexes the table. 2000 is a leap year by the 400 rule, 1900 is
// not.
std::int32_t days_in_month(std::int32_t month, std::int32_t year) {
  static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// VALUE stays untouched when the text is refused by its first character, but may be changed by a
// later failure: "12abc" returns 0 with VALUE 12.
std::int32_t StrToDouble(StrArg text, double& value) {
  const std::string_view v = text.view();
  if (v.empty() || StrIsBlank(text)) return 0;
  // Leading blanks are refused here, as are words such as "inf" and "nan" that strtod would
  // accept.
  if (std::string_view("0123456789.+-").find(v[0]) == std::string_view::npos) return 0;
  std::string copy(v);
  for (char& c : copy) {
    // Exponents may be written with D, so "1D3" is read as "1e3", which is 1000.
    if (c == 'D' || c == 'd') c = 'e';
  }
  // Hexadecimal forms are not decimal numbers: convert only up to the "x".
  const std::size_t x = copy.find_first_of("xX");
  std::string number = copy.substr(0, x);
  char* end = nullptr;
  value = c_strtod(number.c_str(), &end);
  const std::size_t used = static_cast<std::size_t>(end - number.c_str());
  if (used == 0) value = 0.0;
  // The check runs over the full copy and not the part cut at the "x", so "0x10" converts to 0 but
  // is refused at the "x". Only white space may follow the number.
  for (std::size_t i = used; i < copy.size(); ++i) {
    if (!white(copy[i])) return 0;
  }
  // An overflow comes back from strtod as an infinity and fails this test, as does a NaN from text
  // such as "+nan".
  return (value > -DBL_MAX && value < DBL_MAX) ? 1 : 0;
}

// VALUE is left alone only when the number is out of range. Refused text still stores what was
// converted so far, 0 if nothing was, so callers must look at the result.
std::int32_t StrToFloat(StrArg text, float& value) {
  double d = 0.0;
  const std::int32_t ok = StrToDouble(text, d);
  constexpr double kLimit = 3.4028234663852886e38;
  if (!(d > -kLimit && d < kLimit)) return 0;
  value = static_cast<float>(d);
  return ok;
}

std::int32_t StrToInt(StrArg text, std::int32_t& value) {
  double d = 0.0;
  if (!StrToDouble(text, d)) return 0;
  // The range is tested before the cast, because casting a double that does not fit an integer is
  // undefined. Text such as "1e3" or "5.0" is accepted, "5.5" is not; on failure VALUE is
  // unchanged.
  if (d != std::trunc(d) || !(d > -2147483647.0 && d < 2147483647.0)) return 0;
  value = static_cast<std::int32_t>(d);
  return 1;
}

std::string IntToText(std::int32_t value) { return std::to_string(value); }

std::string FloatToText(double value) {
  // The dereference is valid because TidyNumber gives none only for an absent text, and a
  // std::string is always present.
  return *TidyNumber(format_real(g_formats.float_format, value));
}

std::string DoubleToText(double value) {
  return *TidyNumber(format_real(g_formats.double_format, value));
}

void SetFloatFormat(StrArg format) { set_format(g_formats.float_format, format); }
void SetDoubleFormat(StrArg format) { set_format(g_formats.double_format, format); }

// Makes the text show that it is a real: "3" becomes "3.0", "2.500e+00" becomes "2.5" and "1e+20"
// becomes "1.0e+20".
NulStr TidyNumber(StrArg s) {
  if (!s) return std::nullopt;
  const std::string_view v = s.view();
  std::size_t e = v.find('e');
  if (e == std::string_view::npos) e = v.find('E');
  std::string mantissa(v.substr(0, e));
  std::string exponent;
  if (e != std::string_view::npos) {
    const std::string_view part = v.substr(e);
    const std::size_t first_digit = part.find_first_of("0123456789");
    // The exponent is kept, sign and all, only if it has a digit other than 0; "e+00" is dropped.
    if (first_digit != std::string_view::npos &&
        part.find_first_not_of('0', first_digit) != std::string_view::npos) {
      exponent = std::string(part);
    }
  }
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    // The point stops the removal of zeros, so the mantissa cannot be empty here: "5.000" is cut
    // to "5." and ends as "5.0".
    if (mantissa.back() == '.') mantissa += '0';
  } else {
    mantissa += ".0";
  }
  return mantissa + exponent;
}

// Reads day, month and year in that order, as in "3-MAY-2024" or "3.5.2024". The three results are
// written only on success.
std::int32_t ParseDate(StrArg text, std::int32_t& day, std::int32_t& month, std::int32_t& year) {
  NulStr trimmed = StrTrimNew(text);
  // Upper case is needed to match kMonthNames. A text with nothing left after trimming also gives
  // 0 here, which protects the dereference below.
  if (StrSetCase(trimmed, 'U') == 0) return 0;
  const std::string& t = *trimmed;
  std::size_t p = 0;
  while (p < t.size() && digit(t[p])) ++p;
  if (p == 0 || p >= t.size()) return 0;
  std::int32_t d = 0;
  // A day too large for an integer becomes 0 and is refused by the day check at the end.
  if (!StrToInt(t.substr(0, p), d)) d = 0;

  const std::size_t month_start = p + 1;  // one separator of any kind
  std::size_t q = month_start;
  while (q < t.size() && (digit(t[q]) || (t[q] >= 'A' && t[q] <= 'Z'))) ++q;
  if (q == month_start || q >= t.size()) return 0;
  const std::string field = t.substr(month_start, q - month_start);
  std::int32_t m = 0;
  // A field that is no number is looked up as a name or the beginning of one.
  if (StrToInt(field, m)) {
    if (m < 1 || m > 12) return 0;
  } else {
    m = 0;
    for (const MonthName& name : kMonthNames) {
      if (name.name.starts_with(field)) {
        m = name.month;
        break;
      }
    }
    if (m == 0) return 0;
  }

  const std::size_t year_start = q + 1;
  std::size_t r = year_start;
  while (r < t.size() && digit(t[r])) ++r;
  if (r == year_start) return 0;
  std::int32_t y = 0;
  if (!StrToInt(t.substr(year_start, r - year_start), y)) return 0;
  // The day must exist in that month.
  if (d < 1 || d > days_in_month(m, y)) return 0;
  day = d;
  month = m;
  year = y;
  return 1;
}

NulStr FormatDate(std::int32_t day, std::int32_t month, std::int32_t year) {
  // The month must be in range before it indexes kMonthAbbrev.
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1) return std::nullopt;
  char buf[32];
  // Passing data() to "%s" works because each abbreviation views a whole literal, which ends in a
  // NUL. 3, 5, 2024 gives "03-MAY-2024", which ParseDate can read back.
  std::snprintf(buf, sizeof buf, "%02d-%s-%d", day, kMonthAbbrev[month - 1].data(), year);
  return std::string(buf);
}

}  // namespace blm
