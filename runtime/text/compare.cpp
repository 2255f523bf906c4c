// Comparison, search, the abbreviation rule for typed words, wildcards,
// natural order, and arrays of strings.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "runtime/text/text.h"

namespace blm {

namespace {

char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upper_copy(std::string_view v) {
  std::string out(v);
  std::transform(out.begin(), out.end(), out.begin(), up);
  return out;
}

bool same(char a, char b, bool case_sensitive) {
  return case_sensitive ? a == b : up(a) == up(b);
}

// The string widened so that its final digit run ends at LENGTH.
std::string widen(std::string_view s, std::size_t length) {
  std::size_t d = s.size();
  while (d > 0 && s[d - 1] >= '0' && s[d - 1] <= '9') --d;
  return std::string(s.substr(0, d)) + std::string(length - s.size(), ' ') +
         std::string(s.substr(d));
}

bool ends_in_digit(std::string_view s) { return !s.empty() && s.back() >= '0' && s.back() <= '9'; }

template <class Keywords>
std::int32_t abbrev_find(const Keywords& keywords, StrArg typed) {
  if (!typed) return -2;
  std::int32_t exact = -2;
  std::int32_t abbrev = -2;
  std::int32_t abbrevs = 0;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    const std::int32_t r = AbbrevCompare(keywords[i], typed);
    if (r == -1) {
      if (exact >= 0) return -1;  // two exact matches
      exact = static_cast<std::int32_t>(i);
    } else if (r > 0) {
      ++abbrevs;
      abbrev = static_cast<std::int32_t>(i);
    }
  }
  if (exact >= 0) return exact;
  if (abbrevs == 1) return abbrev;
  return abbrevs == 0 ? -2 : -1;
}

void clear(std::span<std::int32_t> flags) { std::fill(flags.begin(), flags.end(), 0); }

template <class T, class Convert>
std::int32_t list_equal(StrArg text, std::span<const NulStr> array, std::span<std::int32_t> flags,
                        Convert convert) {
  clear(flags);
  T value{};
  if (!convert(text, value)) return 0;
  std::int32_t count = 0;
  for (std::size_t i = 0; i < array.size() && i < flags.size(); ++i) {
    T entry{};
    if (convert(array[i], entry) && entry == value) {
      flags[i] = 1;
      ++count;
    }
  }
  return count;
}

}  // namespace

std::int32_t StrEqual(StrArg a, StrArg b) { return a && b && a.view() == b.view() ? 1 : 0; }

std::int32_t StrNEqual(StrArg a, StrArg b, std::int32_t n) {
  if (!a || !b) return 0;
  const std::string_view x = a.view(), y = b.view();
  for (std::int32_t i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const unsigned char cx = u < x.size() ? static_cast<unsigned char>(x[u]) : 0;
    const unsigned char cy = u < y.size() ? static_cast<unsigned char>(y[u]) : 0;
    if (cx != cy) return 0;
    if (cx == 0) break;
  }
  return 1;
}

std::int32_t StrEqualNoCase(StrArg a, StrArg b) {
  if (!a || !b || a.view().size() != b.view().size()) return 0;
  return StrNEqualNoCase(a, b, static_cast<std::int32_t>(a.view().size()));
}

std::int32_t StrNEqualNoCase(StrArg a, StrArg b, std::int32_t n) {
  if (!a || !b) return 0;
  const std::string_view x = a.view(), y = b.view();
  for (std::int32_t i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const bool xe = u >= x.size(), ye = u >= y.size();
    if (xe || ye) return xe && ye ? 1 : 0;
    if (up(x[u]) != up(y[u])) return 0;
  }
  return 1;
}

std::int32_t StrFind(StrArg needle, StrArg haystack) {
  if (!needle || !haystack) return -1;
  const std::size_t p = haystack.view().find(needle.view());
  return p == std::string_view::npos ? -1 : static_cast<std::int32_t>(p);
}

std::int32_t StrFindNoCase(StrArg needle, StrArg haystack) {
  if (!needle || !haystack) return -1;
  return StrFind(upper_copy(needle.view()), upper_copy(haystack.view()));
}

std::int32_t NaturalCompare(StrArg a, StrArg b) {
  if (!a || !b) return (!a && !b) ? 0 : (!a ? -1 : 1);
  std::string x(a.view()), y(b.view());
  if (x.size() != y.size() && ends_in_digit(x) && ends_in_digit(y)) {
    const std::size_t length = std::max(x.size(), y.size());
    x = widen(x, length);
    y = widen(y, length);
  }
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto cx = static_cast<signed char>(up(x[i]));
    const auto cy = static_cast<signed char>(up(y[i]));
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

void SortStrings(std::span<NulStr> array) {
  const auto n = static_cast<std::ptrdiff_t>(array.size());
  if (n < 2) return;
  const int t = static_cast<int>(std::log2(static_cast<double>(n)) + 0.00001) + 2;
  for (std::ptrdiff_t gap = ((std::ptrdiff_t{1} << t) - 2) / 2; gap >= 1; gap /= 2) {
    for (std::ptrdiff_t i = gap; i < n; ++i) {
      for (std::ptrdiff_t j = i; j >= gap && NaturalCompare(array[j], array[j - gap]) < 0;
           j -= gap) {
        std::swap(array[j], array[j - gap]);
      }
    }
  }
}

std::int32_t HasWildcard(StrArg s) {
  return s.view().find_first_of("*&") != std::string_view::npos ? 1 : 0;
}

std::int32_t WildMatch(StrArg pattern, StrArg text, std::int32_t case_sensitive) {
  if (!pattern || !text) return 0;
  const std::string_view p = pattern.view(), t = text.view();
  const bool cs = case_sensitive != 0;
  // Greedy walk with a return point at the last "*".
  std::size_t i = 0, j = 0;
  std::size_t star = std::string_view::npos, star_j = 0;
  while (j < t.size()) {
    if (i < p.size() && p[i] == '*') {
      star = i++;
      star_j = j;
    } else if (i < p.size() && (p[i] == '&' || same(p[i], t[j], cs))) {
      ++i;
      ++j;
    } else if (star != std::string_view::npos) {
      i = star + 1;
      j = ++star_j;
    } else {
      return 0;
    }
  }
  while (i < p.size() && p[i] == '*') ++i;
  return i == p.size() ? 1 : 0;
}

std::int32_t AbbrevCompare(StrArg keyword, StrArg typed) {
  if (!keyword || !typed || typed.view().empty()) return 0;
  const std::string k = upper_copy(keyword.view());
  const std::string_view t = typed.view();
  const bool k_has_blank = k.find(' ') != std::string::npos;
  std::size_t i = 0, j = 0;
  while (i < k.size() && j < t.size()) {
    if (k[i] == up(t[j])) {
      ++i;
      ++j;
      continue;
    }
    if (t[j] != '-' || j == 0 || k_has_blank) return 0;
    i = k.find('-', i);
    if (i == std::string::npos) return 0;
    ++i;
    ++j;
  }
  if (j < t.size()) return 0;
  if (t.size() == k.size()) return -1;
  if (k == "EXIT") return 0;
  return static_cast<std::int32_t>(k.size());
}

std::int32_t KeyMatch(StrArg keyword, StrArg typed) {
  if (!keyword || !typed) return 0;
  if (HasWildcard(typed)) return WildMatch(typed, keyword, 0);
  return AbbrevCompare(keyword, typed) != 0 ? 1 : 0;
}

std::int32_t AbbrevFind(std::span<const NulStr> keywords, StrArg typed) {
  return abbrev_find(keywords, typed);
}

std::int32_t AbbrevFind(std::span<const std::string_view> keywords, StrArg typed) {
  return abbrev_find(keywords, typed);
}

StrArray AllocZeroed(std::int32_t n) {
  return n < 1 ? StrArray{} : StrArray(static_cast<std::size_t>(n));
}

void FreeStrArray(StrArray& array) {
  array.clear();
  array.shrink_to_fit();
}

StrArray CopyStrArray(std::span<const NulStr> array) {
  return StrArray(array.begin(), array.end());
}

std::int32_t MaxStrLen(std::span<const NulStr> array) {
  std::int32_t longest = 0;
  for (const NulStr& s : array) longest = std::max(longest, StrLen(s));
  return longest;
}

std::int32_t IndexOfExact(StrArg s, std::span<const NulStr> array) {
  if (!s) return -1;
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (StrEqual(s, array[i])) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t IndexOfNoCase(StrArg s, std::span<const NulStr> array) {
  if (!s) return -1;
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (StrEqualNoCase(s, array[i])) return static_cast<std::int32_t>(i);
  }
  return -1;
}

std::int32_t WildCountArray(StrArg pattern, std::span<const NulStr> array,
                            std::span<std::int32_t> flags, std::int32_t case_sensitive) {
  clear(flags);
  if (!pattern) return 0;
  std::int32_t count = 0;
  for (std::size_t i = 0; i < array.size() && i < flags.size(); ++i) {
    flags[i] = WildMatch(pattern, array[i], case_sensitive);
    count += flags[i];
  }
  return count;
}

std::int32_t DoubleListEqual(StrArg text, std::span<const NulStr> array,
                             std::span<std::int32_t> flags) {
  return list_equal<double>(text, array, flags,
                            [](StrArg s, double& v) { return StrToDouble(s, v) == 1; });
}

std::int32_t FloatListEqual(StrArg text, std::span<const NulStr> array,
                            std::span<std::int32_t> flags) {
  return list_equal<float>(text, array, flags,
                           [](StrArg s, float& v) { return StrToFloat(s, v) == 1; });
}

StrArray SplitFixed(StrArg text, std::int32_t n, std::span<const std::int32_t> widths,
                    std::int32_t gap) {
  if (!text || n < 1) return {};
  const std::size_t count = std::min(static_cast<std::size_t>(n), widths.size());
  const std::size_t g = static_cast<std::size_t>(std::max(gap, 0));
  std::size_t total = count * g;
  for (std::size_t i = 0; i < count; ++i) total += static_cast<std::size_t>(std::max(widths[i], 0));
  std::string padded(text.view().substr(0, total));
  padded.resize(total, ' ');
  StrArray out;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const auto w = static_cast<std::size_t>(std::max(widths[i], 0));
    out.emplace_back(padded.substr(at, w));
    at += w + g;
  }
  return out;
}

NulStr JoinFixed(std::span<const NulStr> array, std::int32_t n,
                 std::span<const std::int32_t> widths, std::int32_t gap) {
  if (n < 1) return std::nullopt;
  const std::size_t count = std::min({static_cast<std::size_t>(n), widths.size()});
  const std::size_t g = static_cast<std::size_t>(std::max(gap, 0));
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out.append(g, ' ');
    const auto w = static_cast<std::size_t>(std::max(widths[i], 0));
    std::string field(w, ' ');
    // An entry longer than its field is cut to the field's width.
    if (i < array.size() && array[i]) field.replace(0, std::min(w, array[i]->size()), array[i]->substr(0, w));
    out += field;
  }
  return out;
}

}  // namespace blm
