// Word matching and prompt lines of the command-input library.
//
// The abbreviation rule: a typed word matches a keyword part by part, each
// hyphen-separated part of the keyword may be shortened, the hyphens being
// typed; the skip to the keyword's next hyphen never crosses a blank of the
// keyword. A word that runs past a keyword whose characters all agree
// ("NODES" against "NODE") is a "long" match: it wins only when nothing
// better matches.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "platform/fio/fio.h"

namespace blm {

namespace {

char upper_char(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Character I (1-based) of TEXT in upper case, a blank beyond LEN.
char upper_at(std::string_view text, std::int32_t i, std::int32_t len) {
  return i > len ? ' ' : upper_char(text[static_cast<std::size_t>(i - 1)]);
}

}  // namespace

std::int32_t ABBMAT(std::string_view word, std::string_view key) {
  const std::int32_t lw = trimmed_len(word);
  const std::int32_t lk = trimmed_len(key);
  std::int32_t i = 0;
  std::int32_t j = 0;
  for (;;) {
    char a = ' ';
    bool eq = false;
    do {
      ++i;
      ++j;
      a = upper_at(word, i, lw);
      eq = a == upper_at(key, j, lk);
    } while (eq && i < lw && j < lk);
    if (a != '-' || eq) return eq ? 1 : 0;
    // The word has a hyphen where the key goes on: skip to the key's next
    // hyphen within the same blank-free stretch.
    while (j <= lk && key[static_cast<std::size_t>(j - 1)] != '-' &&
           key[static_cast<std::size_t>(j - 1)] != ' ')
      ++j;
    if (j > lk || key[static_cast<std::size_t>(j - 1)] != '-') return 0;
  }
}

std::int32_t ABBLST(std::string_view word, std::span<const std::string> keys, std::int32_t n) {
  const std::int32_t lw = trimmed_len(word);
  std::int32_t matches = 0;
  std::int32_t longs = 0;
  std::int32_t last_long = 0;
  std::int32_t last_normal = 0;
  const std::int32_t count = std::min<std::int32_t>(n, static_cast<std::int32_t>(keys.size()));
  for (std::int32_t k = 1; k <= count; ++k) {
    const std::string& key = keys[static_cast<std::size_t>(k - 1)];
    if (ABBMAT(word, key) != 1) continue;
    const std::int32_t lk = trimmed_len(key);
    if (lk == lw) return k;
    ++matches;
    if (lk < lw) {
      ++longs;
      last_long = k;
    } else {
      last_normal = k;
    }
  }
  if (matches == 1) return last_normal > 0 ? last_normal : last_long;
  if (matches > 1 && longs == matches - 1) return last_normal;
  return -matches;
}

// Numbers are read with the run time's D editing of the whole text (no
// implied decimals), so what the user types means what a formatted read of
// it means.
double CNVDBL(std::string_view text, std::int32_t& status) {
  status = 0;
  // Only blanks end the number: a NUL after it is a character that cannot
  // be in a number, as any other.
  const std::size_t end = text.find_last_not_of(' ');
  const auto last = static_cast<std::int32_t>(end == std::string_view::npos ? 0 : end + 1);
  if (last == 0) return 0.0;
  const std::string_view field = text.substr(0, static_cast<std::size_t>(last));
  if (field.find_last_of("0123456789") == std::string_view::npos) {
    status = -3;
    return 0.0;
  }
  // The width is written in two columns: a text of 100 characters or more
  // gives no valid format and is refused as a read error.
  const std::string format = "(D" + fio::format("(I2)", {last}) + ".0)";
  double value = 0.0;
  status = fio::read_internal(field, format, {value});
  if (status != fio::kOk) {
    if (status < 0) status = fio::kInputConversion;
    return 0.0;
  }
  return value;
}

std::int32_t CNVINT(std::string_view text, std::int32_t& status) {
  const double v = CNVDBL(text, status);
  if (status != 0) return 0;
  const double limit = static_cast<double>(cmdin_state().MAXINT);
  if (std::fabs(v) > limit) {
    status = -1;
    return static_cast<std::int32_t>(std::copysign(limit, v));
  }
  const double whole = std::trunc(v);
  status = v - whole != 0.0 ? -2 : 0;
  return static_cast<std::int32_t>(whole);
}

float CNVREA(std::string_view text, std::int32_t& status) {
  const double value = CNVDBL(text, status);
  const auto single = static_cast<float>(value);
  // A magnitude beyond the 32-bit range is no real of the model.
  if (status == 0 && std::isinf(single)) {
    status = fio::kInputConversion;
    return 0.0f;
  }
  return single;
}

namespace {

// VALUE in the general form with DIGITS significant digits, then cut down:
// integer part, point and first decimal always; further decimals up to the
// last that is not 0; the exponent unless it is E+00.
std::string compact_form(float value, int digits) {
  std::string w(24, ' ');
  fio::write_internal(w, "(G24." + std::to_string(digits) + ")", {value});
  const std::int32_t f = std::max(first_nonblank(w), 1);
  std::int32_t e = 25;
  std::int32_t p = 23;
  for (std::int32_t i = f; i <= 24; ++i) {
    const char c = at1(w, i);
    if (c == 'E' || c == ' ') {
      e = i;
      break;
    }
    if (c == '.') p = i;
  }
  if (e <= 21 && w.compare(static_cast<std::size_t>(e - 1), 4, "E+00") == 0)
    w.replace(static_cast<std::size_t>(e - 1), 4, "    ");
  std::string out = w.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(p + 1 - f + 1));
  std::int32_t last_digit = p + 1;
  for (std::int32_t i = p + 2; i <= e - 1; ++i)
    if (at1(w, i) != '0') last_digit = i;
  for (std::int32_t i = p + 2; i <= last_digit; ++i) out += at1(w, i);
  if (e <= 24) out += w.substr(static_cast<std::size_t>(e - 1));
  return fit(out, 24);
}

bool reads_back(std::string_view text, float value) {
  std::int32_t status = 0;
  const float back = CNVREA(text, status);
  return status == 0 && std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(value);
}

}  // namespace

std::string REAFMT(float value) { return compact_form(value, 7); }

// Nine significant digits tell every 32-bit real apart; most values need
// no more than the seven of the compact form.
std::string exact_real_text(float value) {
  for (int digits = 7; digits < 9; ++digits) {
    std::string text = compact_form(value, digits);
    if (reads_back(text, value)) return text;
  }
  return compact_form(value, 9);
}

void PRMBLD(std::string& line, std::int32_t& used, std::string_view prompt, std::string_view deflt,
            std::int32_t hasdef) {
  const std::int32_t l = trimmed_len(prompt);
  std::int32_t d1 = 1;
  std::int32_t d2 = 0;
  if (hasdef != 0) {
    d2 = trimmed_len(deflt);
    d1 = d2 > 0 ? first_nonblank(deflt) : 1;
  }
  used = hasdef != 0 ? l + (d2 - d1 + 1) + 5 : l + 2;
  const auto size = static_cast<std::int32_t>(line.size());
  if (used <= size) {
    std::string built(prompt.substr(0, static_cast<std::size_t>(l)));
    if (hasdef != 0) {
      built += "? /";
      built += deflt.substr(static_cast<std::size_t>(d1 - 1), static_cast<std::size_t>(d2 - d1 + 1));
      built += "/ ";
    } else {
      built += "? ";
    }
    line = fit(built, line.size());
    return;
  }
  used = size;
  const std::int32_t k = std::clamp(size - 3, 1, 5);
  for (std::int32_t p = k; p <= size; ++p) at1(line, p) = '*';
}

}  // namespace blm
