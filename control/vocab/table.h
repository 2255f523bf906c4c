// Helpers shared by the three vocabulary tables: lookup of a row by its
// code in a table sorted by code, and copying a text into a caller's
// blank-padded field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm::vocab {

// Row of TABLE whose code is CODE, or nullptr. TABLE is sorted by code
// (each table checks that at compile time).
template <class Row>
const Row* find_row(std::span<const Row> table, std::int64_t code) {
  auto it = std::lower_bound(table.begin(), table.end(), code,
                             [](const Row& r, std::int64_t c) { return r.code < c; });
  return (it != table.end() && it->code == code) ? &*it : nullptr;
}

template <class Row>
constexpr bool sorted_by_code(std::span<const Row> table) {
  for (std::size_t i = 1; i < table.size(); ++i)
    if (!(table[i - 1].code < table[i].code)) return false;
  return true;
}

// TEXT into FIELD, keeping FIELD's size: cut when longer, blank-padded when
// shorter.
inline void fill_field(std::string& field, std::string_view text) {
  const std::size_t n = field.size();
  field.assign(text.substr(0, n));
  field.resize(n, ' ');
}

}  // namespace blm::vocab
