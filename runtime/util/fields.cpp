// Number fields, date and time texts and small utilities.
#include "runtime/util/fields.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/fio/fio.h"
#include "runtime/util/idlist.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// A number as the format text writes it: two characters, a leading blank
// below 10; false when it needs more than two.
bool two_chars(std::int32_t v, std::string& out) {
  if (v < -9 || v > 99) return false;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%2d", v);
  out = buf;
  return true;
}

// Writes VALUE through FORMAT into a field of WIDTH characters; true and
// FIELD set when the run time accepted it.
bool edit(std::string_view format, std::int32_t width, const fio::Item& value, std::string& field) {
  std::string out(static_cast<std::size_t>(width), ' ');
  const fio::Item items[] = {value};
  if (fio::write_internal(out, format, std::span<const fio::Item>(items)) != fio::kOk) return false;
  field = out;
  return true;
}

bool field_in_range(const std::string& text, std::int32_t i1, std::int32_t i2) {
  return i1 >= 1 && i2 >= i1 && static_cast<std::size_t>(i2) <= text.size();
}

void put_field(std::string& text, std::int32_t i1, const std::string& field) {
  text.replace(static_cast<std::size_t>(i1 - 1), field.size(), field);
}

void stars(std::string& text, std::int32_t i1, std::int32_t i2) {
  put_field(text, i1, std::string(static_cast<std::size_t>(i2 - i1 + 1), '*'));
}

}  // namespace

void INTFLD(std::string& text, std::int32_t i1, std::int32_t i2, std::int32_t value) {
  if (!field_in_range(text, i1, i2)) return;
  const std::int32_t w = i2 - i1 + 1;
  std::string ws, field;
  if (two_chars(w, ws) && edit("(I" + ws + ")", w, fio::Item(value), field)) {
    put_field(text, i1, field);
    return;
  }
  stars(text, i1, i2);
}

void REAFLD(std::string& text, std::int32_t i1, std::int32_t i2, std::string_view letter,
            std::int32_t decimals, float value) {
  if (!field_in_range(text, i1, i2)) return;
  const std::int32_t w = i2 - i1 + 1;
  const char l = letter.empty() ? ' ' : letter[0];
  std::string ws, ds, field;
  const bool numbers = two_chars(w, ws) && two_chars(decimals, ds);
  if (l == 'F') {
    // A value too wide for the F field is read far better in E form than
    // as asterisks: it falls back like the other letters.
    if (numbers && edit("(F" + ws + "." + ds + ")", w, fio::Item(value), field) &&
        field.find('*') == std::string::npos) {
      put_field(text, i1, field);
      return;
    }
  } else if (numbers && edit("(1P" + std::string(1, l) + ws + "." + ds + ")", w, fio::Item(value),
                             field) &&
             field[0] != '*') {
    put_field(text, i1, field);
    return;
  }
  if (w >= 7 && two_chars(w - 7, ds) && edit("(1PE" + ws + "." + ds + ")", w, fio::Item(value), field)) {
    put_field(text, i1, field);
    return;
  }
  stars(text, i1, i2);
}

void DATTXT(std::string& text) {
  text.assign(text.size(), ' ');
  std::string date(8, ' ');
  DATEAT(date);
  if (text.size() >= 11) DATFMT(date, text);
}

void TIMTXT(std::string& text) {
  text.assign(text.size(), ' ');
  if (text.size() < 8) return;
  std::string date, time;
  fio::date_and_time(date, time);
  time.resize(6, '0');
  pad::put_at(text, 1, time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 2));
}

bool EQLWRD(std::string_view a, std::string_view b) {
  auto word = [](std::string_view s) {
    s = s.substr(0, 150);
    const auto start = s.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::string();
    auto end = s.find(' ', start);
    if (end == std::string_view::npos) end = s.size();
    std::string w(s.substr(start, end - start));
    UPCTXT(w);
    return w;
  };
  return word(a) == word(b);
}

float SMLREA() {
  return std::nextafter(std::numeric_limits<float>::min(), 1.0f);
}

float EPSREA() { return std::ldexp(1.0f, -24); }

void SRTINT(std::span<std::int32_t> keys, std::span<std::int32_t> companion, std::int32_t n,
            std::int32_t order, std::int32_t compsw) {
  std::size_t count = n > 0 ? std::min(static_cast<std::size_t>(n), keys.size()) : 0;
  if (compsw != 0) count = std::min(count, companion.size());
  for (std::size_t i = 1; i < count; ++i) {
    const std::int32_t v = keys[i];
    const std::int32_t c = compsw != 0 ? companion[i] : 0;
    std::size_t j = i;
    // Descending (order 0) passes over smaller keys, ascending over greater.
    while (j > 0 && (order == 0 ? keys[j - 1] < v : keys[j - 1] > v)) {
      keys[j] = keys[j - 1];
      if (compsw != 0) companion[j] = companion[j - 1];
      --j;
    }
    keys[j] = v;
    if (compsw != 0) companion[j] = c;
  }
}

}  // namespace blm
