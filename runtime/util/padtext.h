// Small helpers on blank-padded texts shared by the file, banner, print and
// record routines: every out-text keeps the size its caller gave it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/util/util.h"

namespace blm::pad {

// SRC cut or blank-padded to N characters.
inline std::string fitted(std::string_view src, std::size_t n) { return fitted_text(src, n); }

// OUT := SRC cut or blank-padded to OUT's current size.
inline void fill(std::string& out, std::string_view src) { fill_text(out, src); }

// SRC without trailing blanks and NULs.
inline std::string_view trimmed(std::string_view src) {
  return src.substr(0, static_cast<std::size_t>(LENTRM(src)));
}

// Writes SRC into LINE from column COL (from 1), cut at the end of LINE.
inline void put_at(std::string& line, std::int64_t col, std::string_view src) {
  if (col < 1) return;
  const auto start = static_cast<std::size_t>(col - 1);
  if (start >= line.size()) return;
  line.replace(start, std::min(src.size(), line.size() - start), src.substr(0, line.size() - start));
}

inline bool is_blank(std::string_view s) { return LENTRM(s) == 0; }

// Blank-padded comparison: equal apart from trailing blanks.
inline bool same(std::string_view a, std::string_view b) {
  const auto la = a.find_last_not_of(' ');
  const auto lb = b.find_last_not_of(' ');
  return a.substr(0, la == std::string_view::npos ? 0 : la + 1) ==
         b.substr(0, lb == std::string_view::npos ? 0 : lb + 1);
}

}  // namespace blm::pad
