// Text routines on blank-padded texts: lengths, case and justification,
// numbers to and from text, keyword lookup, quoting, packing, shortening and
// hashing. No routine writes beyond the size of the text it is given.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/fio/fio.h"
#include "runtime/text/text.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using Size = std::size_t;

char upper(char c) { return UPCHAR(c); }
// Shifts the ASCII capitals A to Z by 32, so 'A' (65) becomes 'a' (97); accented letters, digits
// and signs pass through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// First and last significant position (0-based, last exclusive) of TEXT;
// first == last when it is all blank.
struct Span {
  Size first;
  Size last;
};
Span significant(std::string_view text) {
  const Size last = static_cast<Size>(TXTLEN(text));
  if (last == 0) return {0, 0};
  // FSTNBL counts from 1, hence the minus one. The early return above keeps out the blank text,
  // for which FSTNBL would point past the end.
  return {static_cast<Size>(FSTNBL(text)) - 1, last};
}

// TEXT := blanks holding PIECE from column AT (0-based); the rest of PIECE
// that does not fit is cut.
void place(std::string& text, std::ptrdiff_t at, std::string_view piece) {
  // The whole text is blanked before PIECE is read, so PIECE must not be a view into TEXT. Callers
  // that move a part of the text within itself pass a copy.
  text.assign(text.size(), ' ');
  for (Size i = 0; i < piece.size(); ++i) {
    // Columns are signed so that a start left of the text drops the characters before column 0
    // instead of wrapping to a huge index.
    const std::ptrdiff_t col = at + static_cast<std::ptrdiff_t>(i);
    if (col >= 0 && col < static_cast<std::ptrdiff_t>(text.size())) text[col] = piece[i];
  }
}

// The justification of a code: its first character, if C, R or Z.
char justification(std::string_view code) {
  // An empty code and every other character, lower case 'c', 'r' and 'z' included, mean left
  // justification.
  if (code.empty()) return 'L';
  const char c = code[0];
  return (c == 'C' || c == 'R' || c == 'Z') ? c : 'L';
}

// Places the N characters of PIECE in TEXT by the justification J within
// WIDTH and returns the length used. A width outside N..size is brought into
// that range; a piece longer than the text gives asterisks.
std::int32_t justify(std::string_view piece, char j, std::string& text, std::int32_t width) {
  const auto size = static_cast<std::int32_t>(text.size());
  const auto n = static_cast<std::int32_t>(piece.size());
  if (n > size) {
    text.assign(text.size(), '*');
    return size;
  }
  // Left justification ignores WIDTH and reports just the piece's own length; the other kinds
  // report the clamped width.
  if (j == 'L') {
    place(text, 0, piece);
    return n;
  }
  // With 3 characters, width 8 and a text of 10, centring starts at column (8 - 3) / 2 = 2 and
  // right justification at column 5; both return 8.
  const std::int32_t w = std::clamp(width, n, size);
  if (j == 'C') {
    place(text, (w - n) / 2, piece);
  } else {
    place(text, w - n, piece);
  }
  return w;
}

std::string decimal(std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of room
  // and its error code needs no test.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// Returns the 1-based position of an exact match or of the single keyword that WORD abbreviates, 0
// for no match, and minus the number of candidates when several fit. Letter case is ignored. A
// blank WORD runs out at once and so counts as an abbreviation of each non-blank keyword.
template <class Text>
std::int32_t abblok(std::string_view word, std::span<const Text> list) {
  const Size lw = static_cast<Size>(TXTLEN(word));
  std::int32_t matches = 0;
  std::int32_t last_match = 0;
  for (Size k = 0; k < list.size(); ++k) {
    const std::string_view key = list[k];
    const Size lk = static_cast<Size>(TXTLEN(key));
    Size i = 0, j = 0;
    bool agree = true;
    while (i < lw && j < lk) {
      if (upper(word[i]) == upper(key[j])) {
        ++i;
        ++j;
        continue;
      }
      // A hyphen in WORD skips the rest of the current part of the keyword: "R-T" fits "REAL-TIME"
      // because the scan jumps from 'E' to the hyphen and then compares the T's. A blank in the
      // keyword stops the jump, and the keyword is rejected.
      if (word[i] == '-') {
        while (j < lk && key[j] != '-' && key[j] != ' ') ++j;
        if (j < lk && key[j] == '-') {
          ++i;
          ++j;
          continue;
        }
      }
      agree = false;
      break;
    }
    if (!agree) continue;
    // An exact match wins at once, even if earlier keywords already counted as abbreviations.
    // Equal lengths rule out a hyphen jump, since a jump uses up more of the keyword than of WORD.
    if (i == lw && j == lk && lw == lk) return static_cast<std::int32_t>(k + 1);
    // A word with characters left over is longer than the keyword: no match.
    if (i < lw) continue;
    ++matches;
    last_match = static_cast<std::int32_t>(k + 1);
  }
  if (matches == 1) return last_match;
  return matches == 0 ? 0 : -matches;
}

// The real-to-text conversion in the "Pretty" style into WORK (24 columns);
// returns the length, or -1 when the write failed.
std::int32_t pretty(float value, std::int32_t ndig, Size field_length, std::string& work) {
  // Zero digits asks for the default of 6.
  std::int32_t d = ndig == 0 ? 6 : std::min(ndig, 35);
  const double a = std::fabs(static_cast<double>(value));
  const auto len = static_cast<std::int32_t>(field_length);
  const bool negative = value < 0.0f;
  std::int32_t w = 0;
  // Exponent form must fit the field itself, so the digits are cut to what is left after 6
  // columns, or 7 with a minus sign.
  auto exponent_form = [&] {
    w = std::min(len, 24);
    d = std::min(d, w - (negative ? 7 : 6));
  };
  // Zero stays out of exponent form through the a > 0 test; otherwise values below 0.1 or above 10
  // to the power D take it.
  if (a > 0.0 && (a < 0.1 || a > std::pow(10.0, d))) {
    exponent_form();
  } else {
    // Fortran G editing puts four blanks after a number it writes without exponent. The width
    // therefore goes beyond the field by 4, or 5 for a negative value, and the tidying below drops
    // those blanks.
    const std::int32_t r = negative ? 5 : 4;
    w = std::min(len + r, 24);
    // Fewer digits lower the limit for plain form, so it is tested again. With NDIG 10 and a field
    // of 6, W is 10 and D drops to 6; 1234567 then exceeds 10**6 and switches to exponent form.
    if (d > w - r) {
      d = w - r;
      if (a > std::pow(10.0, d)) exponent_form();
    }
  }
  // Short fields can drive D below zero: a field of 4 in exponent form gives 4 - 6 = -2.
  d = std::max(d, 0);
  char fmt[32];
  // The clamps keep both numbers within the two columns of %2d. Width 14 with 6 digits gives
  // "(1PG14. 6)".
  std::snprintf(fmt, sizeof fmt, "(1PG%2d.%2d)", std::clamp(w, -9, 99), std::clamp(d, 0, 99));
  work.assign(24, ' ');
  if (fio::write_internal(work, fmt, {value}) != fio::kOk) return -1;

  // Tidy: mantissa without trailing fraction zeros (one digit stays behind
  // the point), then the exponent unless it is E+00.
  const Size start = work.find_first_not_of(' ');
  if (start == std::string::npos) {
    work.assign(24, ' ');
    return 0;
  }
  // A failed find yields npos, the largest Size, so min picks whichever mark exists; with neither,
  // the mantissa runs to the end of WORK.
  const Size mant_end = std::min(work.find('E', start), work.find(' ', start));
  std::string mantissa = work.substr(start, mant_end - start);
  std::string exponent;
  if (mant_end < work.size() && work[mant_end] == 'E') {
    const Size exp_end = std::min(work.find(' ', mant_end), work.size());
    exponent = work.substr(mant_end, exp_end - mant_end);
    if (exponent == "E+00") exponent.clear();
  }
  const Size point = mantissa.find('.');
  // "1.500000" becomes "1.5" and "2.000000" becomes "2.0". Without a point the zeros are part of
  // the number's size and must stay.
  if (point != std::string::npos) {
    Size keep = mantissa.find_last_not_of('0') + 1;
    keep = std::max(keep, point + 2);
    mantissa.resize(std::min(keep, mantissa.size()));
  }
  const std::string result = mantissa + exponent;
  work.assign(24, ' ');
  work.replace(0, std::min<Size>(result.size(), 24), result.substr(0, 24));
  const Size blank = work.find(' ');
  return static_cast<std::int32_t>(blank == std::string::npos ? work.size() : blank);
}

}  // namespace

std::int32_t TXTLEN(std::string_view text) { return LENTRM(text); }

// Returns a 1-based position. A negative result from FNBLNK becomes size + 1, so a blank text of 5
// gives 6; callers must rule out that case before indexing.
std::int32_t FSTNBL(std::string_view text) {
  const std::int32_t p = FNBLNK(text);
  return p < 0 ? static_cast<std::int32_t>(text.size()) + 1 : p;
}

// The first one or two characters of OPTION, in either case, select the action; an unknown option
// leaves the text as it is. The span is taken before any change, and the moving options hand place
// a copy because it blanks the text first.
void CASCNV(std::string& text, std::string_view option) {
  const char o1 = option.size() > 0 ? upper(option[0]) : ' ';
  const char o2 = option.size() > 1 ? upper(option[1]) : ' ';
  const Span s = significant(text);
  if (o1 == 'U') {
    UPCTXT(text);
  } else if (o1 == 'L' && o2 == 'O') {
    for (char& c : text) c = lower(c);
  } else if (o1 == 'I') {
    CAPWRD(text);
  } else if (o1 == 'L' && o2 == 'E') {
    place(text, 0, std::string(text.substr(s.first, s.last - s.first)));
  } else if (o1 == 'R') {
    const Size n = s.last - s.first;
    place(text, static_cast<std::ptrdiff_t>(text.size() - n), std::string(text.substr(s.first, n)));
  } else if (o1 == 'C') {
    const Size n = s.last - s.first;
    const Size spare = text.size() - n;
    Size at = spare / 2;
    // An odd number of spare columns normally leaves the extra blank on the right; an L as seventh
    // character of OPTION moves it to the left. With 5 spare columns the start is 2, or 3 with the
    // L.
    if (option.size() > 6 && (option[6] == 'L' || option[6] == 'l') && spare % 2 == 1) ++at;
    place(text, static_cast<std::ptrdiff_t>(at), std::string(text.substr(s.first, n)));
  } else if (o1 == '+' && o2 == 'H') {
    // The bounds leave the first and last significant characters alone, and for a blank text the
    // loop does not run.
    for (Size i = s.first + 1; i + 1 < s.last; ++i) {
      if (text[i] == ' ') text[i] = '-';
    }
  } else if (o1 == '-' && o2 == 'H') {
    for (Size i = s.first + 1; i + 1 < s.last; ++i) {
      if (text[i] == '-') text[i] = ' ';
    }
  } else if (o1 == 'X' && o2 == ':') {
    // The characters after "X:" are compared exactly, with case. What is kept closes up to the
    // left and blanks fill the end.
    const std::string_view remove = option.substr(2);
    std::string kept;
    for (char c : text) {
      if (remove.find(c) == std::string_view::npos) kept += c;
    }
    place(text, 0, kept);
  } else if (o1 == '-' && o2 == 'T') {
    for (Size i = s.first; i < s.last; ++i) {
      if (text[i] == '\t') text[i] = ' ';
    }
  }
}

// STATUS is 0 for a good number and also for a blank text, which counts as 0.0; -3 means no digit
// at all, and other values come from the format check or the read. A failure returns 0.0.
double TXTDBL(std::string_view text, std::int32_t& status) {
  const std::int32_t l = TXTLEN(text);
  status = 0;
  if (l == 0) return 0.0;
  const std::string_view used = text.substr(0, static_cast<Size>(l));
  if (std::none_of(used.begin(), used.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    status = -3;
    return 0.0;
  }
  if (l >= 100) {  // the length does not fit the two columns of the format
    status = fio::kFormatSyntax;
    return 0.0;
  }
  char fmt[32];
  // The field spans the whole used text, so "12.5" is read with "(D 4.0)". Zero decimals keep
  // Fortran input from assuming a point in digits written without one.
  std::snprintf(fmt, sizeof fmt, "(D%2d.0)", l);
  double value = 0.0;
  status = fio::read_internal(used, fmt, {value});
  return status == 0 ? value : 0.0;
}

std::int32_t TXTINT(std::string_view text, std::int32_t& status) {
  const double d = TXTDBL(text, status);
  if (status != 0) return 0;
  // The range is symmetric, so -2147483648 also counts as overflow and returns -2147483647 with
  // status -1. The test must come before the cast, which is undefined for values out of range.
  if (std::fabs(d) > 2147483647.0) {
    status = -1;
    return d < 0 ? -2147483647 : 2147483647;
  }
  const double whole = std::trunc(d);
  // A fraction is cut towards zero but still returned: "3.7" gives 3 with status -2.
  status = whole != d ? -2 : 0;
  return static_cast<std::int32_t>(whole);
}

void INTTXT(std::int32_t value, std::string_view code, std::string& text, std::int32_t width,
            std::int32_t& length) {
  const std::string digits = decimal(value);
  const char j = justification(code);
  // Zero filling starts from a right-justified number, and the blanks in front are replaced
  // afterwards.
  length = justify(digits, j == 'Z' ? 'R' : j, text, width);
  // Digits that do not fit have already become asterisks, which must not be overwritten.
  if (j != 'Z' || digits.size() > text.size()) return;
  // Zeros in front of the digits; a minus sign moves to column 1.
  const Size end = static_cast<Size>(length);
  // For -42 in width 6, END is 6 and the first digit sits at 6 - 3 + 1 = 4. Columns 0 to 3 become
  // zeros, covering the old minus sign, and the sign then goes to column 0: "-00042".
  const Size first_digit = end - digits.size() + (value < 0 ? 1 : 0);
  for (Size i = 0; i < first_digit; ++i) text[i] = '0';
  if (value < 0) text[0] = '-';
}

void ADDINT(std::string& text, std::int32_t nblank, std::int32_t value) {
  const Size start = static_cast<Size>(TXTLEN(text)) + static_cast<Size>(std::max(nblank, 0));
  if (start >= text.size()) return;
  const std::string digits = decimal(value);
  // As many characters go in as come out, which keeps the text's size. "AB" in a text of 6, with
  // one blank and 12345, becomes "AB 123".
  text.replace(start, std::min(digits.size(), text.size() - start),
               digits.substr(0, text.size() - start));
}

void REATXT(float value, std::string_view code, std::string_view style, std::int32_t ndig,
            std::string& text, std::int32_t width, std::int32_t& length) {
  std::string work(24, ' ');
  std::int32_t n = -1;
  if (!style.empty() && style[0] == 'P') {
    n = pretty(value, ndig, text.size(), work);
  } else if (!style.empty() && style[0] == '(') {
    if (fio::write_internal(work, style, {value}) == fio::kOk) {
      const Span s = significant(work);
      // Moves the number to the left edge and puts the removed blanks behind it, so WORK keeps its
      // 24 columns.
      work = work.substr(s.first) + std::string(s.first, ' ');
      n = static_cast<std::int32_t>(s.last - s.first);
    }
  }
  if (n < 0) {  // no style, or the format or the write failed
    length = std::clamp(width, 0, static_cast<std::int32_t>(text.size()));
    text.assign(text.size(), ' ');
    std::fill_n(text.begin(), length, '*');
    return;
  }
  char j = justification(code);
  // Zero filling is not offered for reals; 'Z' falls back to left.
  if (j == 'Z') j = 'L';
  length = justify(std::string_view(work).substr(0, static_cast<Size>(n)), j, text, width);
}

// POS is the number of columns already used. It moves on by NBLANK + WORDLEN even when part of the
// word falls outside the line, so it can end up beyond the line's size. From 3, one blank and a
// length of 4 fill columns 4 to 7 and leave POS at 8.
void ADDWRD(std::string& line, std::int32_t& pos, std::int32_t nblank, std::string_view word,
            std::int32_t wordlen) {
  const auto size = static_cast<std::int32_t>(line.size());
  for (std::int32_t col = std::max(pos, 0); col < size; ++col) line[col] = ' ';
  for (std::int32_t i = 0; i < wordlen; ++i) {
    const std::int32_t col = pos + nblank + i;
    if (col < 0 || col >= size) continue;
    // A WORDLEN greater than the word pads with blanks.
    line[col] = i < static_cast<std::int32_t>(word.size()) ? word[i] : ' ';
  }
  pos += nblank + wordlen;
}

std::int32_t ABBLOK(std::string_view word, std::span<const std::string_view> list) {
  return abblok(word, list);
}

// A span of strings does not convert to a span of views, so each list type has its own entry to
// the shared template.
std::int32_t ABBLOK(std::string_view word, std::span<const std::string> list) {
  return abblok(word, list);
}

void TXTQUO(std::string_view text, std::string& result) {
  const Size l = static_cast<Size>(TXTLEN(text));
  const Size first = static_cast<Size>(FSTNBL(text)) - 1;
  const std::string_view used = text.substr(0, l);
  std::string out;
  // The length test must come first, because FIRST lies past the end for a blank text. Quotes are
  // added just when the used part holds a blank and does not already start with a quote.
  if (l == 0 || text[first] == '\'' || used.find(' ') == std::string_view::npos) {
    out = std::string(text);
  } else {
    out = "'";
    // Inner quotes are doubled: it's me becomes 'it''s me'. RESULT needs room for these and the
    // two outer quotes, or place cuts the end.
    for (char c : used) {
      out += c;
      if (c == '\'') out += '\'';
    }
    out += '\'';
  }
  place(result, 0, out);
}

std::int32_t CH4INT(std::string_view four) {
  std::uint32_t v = 0;
  for (Size i = 0; i < 4; ++i) {
    // Going through unsigned char keeps codes above 127 from spreading sign bits over the other
    // bytes. The first character lands in the highest byte, so "AB" gives hex 41422020.
    const auto byte = static_cast<unsigned char>(i < four.size() ? four[i] : ' ');
    v = (v << 8) | byte;
  }
  return static_cast<std::int32_t>(v);
}

void INTCH4(std::int32_t value, std::string& four) {
  const auto v = static_cast<std::uint32_t>(value);
  for (Size i = 0; i < four.size(); ++i) {
    // Undoes CH4INT, highest byte first. The i < 4 test also keeps the unsigned 3 - i from
    // wrapping.
    four[i] = i < 4 ? static_cast<char>((v >> (8 * (3 - i))) & 0xFFu) : ' ';
  }
}

// Shortens the longest words first, cutting from their ends and never below 4 characters, until
// the used length is at most MAXLEN. A text of one word, or one whose words are all down to 4, can
// remain longer than that.
void TXTSHR(std::string& text, std::int32_t maxlen) {
  Size l = static_cast<Size>(TXTLEN(text));
  const Size m = static_cast<Size>(std::max(maxlen, 0));
  if (l <= m) return;
  auto separator = [](char c) { return c == ' ' || c == '-'; };
  struct Word {
    Size start;
    Size length;  // original
    Size keep;    // after shortening
  };
  std::vector<Word> words;
  Size total_words = 0;
  for (Size i = 0; i < l;) {
    while (i < l && separator(text[i])) ++i;
    if (i >= l) break;
    Size e = i;
    while (e < l && !separator(text[e])) ++e;
    ++total_words;
    if (words.size() == 9) e = l;  // the tenth word runs to the end
    if (words.size() < 10) words.push_back({i, e - i, e - i});
    i = e;
  }
  if (total_words < 2) return;

  // Words longer than 4, longest first; equal lengths keep their order.
  std::vector<Size> ranked;
  for (Size k = 0; k < words.size(); ++k) {
    if (words[k].length > 4) ranked.push_back(k);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [&](Size a, Size b) { return words[a].length > words[b].length; });
  // Each pass takes the G words sharing the greatest length T and lowers them to the next length
  // U. For lengths 8 and 6 with 15 used and 12 wanted, the first pass cuts 8 to 6, leaving 13; the
  // second finds two words of 6 and one character to remove.
  while (!ranked.empty() && l > m) {
    const Size t = words[ranked[0]].keep;
    Size g = 0;
    while (g < ranked.size() && words[ranked[g]].keep == t) ++g;
    const Size u = std::max<Size>(g < ranked.size() ? words[ranked[g]].keep : 4, 4);
    const Size missing = l - m;
    if (t > u && g * (t - u) >= missing) {
      const Size q = missing / g;
      const Size r = missing % g;
      // The remainder comes off the last words of the group, so in that example the lengths end as
      // 6 and 5.
      for (Size k = 0; k < g; ++k) words[ranked[k]].keep = t - q - (k >= g - r ? 1 : 0);
      break;
    }
    if (t <= u) break;
    for (Size k = 0; k < g; ++k) words[ranked[k]].keep = u;
    l -= g * (t - u);
  }

  std::string out(text.substr(0, words[0].start));
  for (Size k = 0; k < words.size(); ++k) {
    // Between words just the separator directly before the next word survives, so a run of them
    // shrinks to one. TEXT must stay untouched until place, as it is still being read here.
    if (k > 0) out += text[words[k].start - 1];
    out += text.substr(words[k].start, words[k].keep);
  }
  place(text, 0, out);
}

// Exclusive-ors the text's four-character groups, upper-cased and blank-padded, each rotated left
// by its group number modulo 32 so that order matters. "ABCDE" with N = 5 combines hex 41424344
// with 45202020 rotated by one, 8A404040, into CB020304. N of zero or less gives 0.
void TXTHSH(std::string_view text, std::int32_t n, std::int32_t& hash) {
  std::uint32_t h = 0;
  const std::int32_t groups = n > 0 ? (n + 3) / 4 : 0;
  for (std::int32_t g = 0; g < groups; ++g) {
    char four[4];
    for (std::int32_t i = 0; i < 4; ++i) {
      const std::int32_t p = 4 * g + i;
      const bool inside = p < n && p < static_cast<std::int32_t>(text.size());
      four[i] = upper(inside ? text[static_cast<Size>(p)] : ' ');
    }
    const auto v = static_cast<std::uint32_t>(CH4INT(std::string_view(four, 4)));
    const unsigned s = static_cast<unsigned>(g % 32);
    // Rotation by 0 needs its own case, since shifting a 32-bit value by 32 is undefined.
    h ^= s == 0 ? v : (v << s) | (v >> (32 - s));
  }
  hash = static_cast<std::int32_t>(h);
}

void WRDIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  fill_identification({"WORDEX", "Text handling routines", "2.5-01", " ", " ", "10-FEB-2004"},
                      tag, description, version, field4, field5, date);
}

}  // namespace blm
