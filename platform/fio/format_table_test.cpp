// The formatter against the reference table made with gfortran
// (tools/fortran/fio_table.f90): every row must agree character for
// character (writes) or bit for bit (reads).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"

namespace blm::fio {
namespace {

// Rows whose first field is "W" are writes with four fields, those with "R" are reads with five;
// both tests pass over any other row. The 1-based line is kept so that a failure can name its
// place in the table.
struct Row {
  int line = 0;
  std::vector<std::string> fields;
};

std::vector<Row> load_table() {
  std::ifstream in(std::string(BLM_TESTDATA) + "/fio_table.tsv");
  std::vector<Row> rows;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    Row r;
    r.line = line;
    std::size_t start = 0;
    // Empty fields are kept, a last one too, so the field counts checked below hold for a row
    // without items. A blank line gives one empty field, which makes fields[0] valid for every
    // row.
    for (;;) {
      const std::size_t tab = text.find('\t', start);
      r.fields.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

// Empty text gives no parts, where the loop alone would give one empty part: a write row without
// items then passes an empty item list.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  if (s.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t k = s.find(sep, start);
    parts.push_back(s.substr(start, k == std::string::npos ? std::string::npos : k - start));
    if (k == std::string::npos) return parts;
    start = k + 1;
  }
}

// Values travel as their bits, so no decimal conversion blurs the comparison: 3F800000 gives 1.0f.
float float_of(const std::string& hex) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
}

double double_of(const std::string& hex) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(hex, nullptr, 16)));
}

std::string hex_of(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", std::bit_cast<std::uint32_t>(v));
  return buf;
}

std::string hex_of(double v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
  return buf;
}

TEST(FormatTable, TableIsPresentAndLarge) {
  const auto rows = load_table();
  // A table that cannot be opened loads as no rows, not as an error, so its absence has to be
  // caught by the count.
  ASSERT_GT(rows.size(), 2000u);
}

TEST(FormatTable, EveryWriteRowAgrees) {
  int checked = 0;
  for (const Row& r : load_table()) {
    if (r.fields[0] != "W") continue;
    ASSERT_EQ(r.fields.size(), 4u) << "line " << r.line;
    const std::string& fmt = r.fields[1];
    std::vector<std::string> texts;
    std::vector<Item> items;
    const auto parts = split(r.fields[2], ';');
    // Each text item is made from a view into a string of this vector. Without the room reserved,
    // a later push_back could move the strings and leave earlier views dangling.
    texts.reserve(parts.size());
    for (const std::string& p : parts) {
      // The value starts after the kind letter and one separator, so "i:42" gives 42.
      const std::string v = p.substr(2);
      switch (p[0]) {
        case 'i': items.emplace_back(static_cast<std::int32_t>(std::stol(v))); break;
        case 'r': items.emplace_back(float_of(v)); break;
        case 'd': items.emplace_back(double_of(v)); break;
        default:
          texts.push_back(v);
          items.emplace_back(std::string_view(texts.back()));
      }
    }
    std::int32_t st = 0;
    std::string got = format(fmt, std::span<const Item>(items), &st);
    const std::string& want = r.fields[3];
    if (want == "!ERR") {
      EXPECT_NE(st, 0) << "line " << r.line << ": " << fmt << " " << r.fields[2] << " gave [" << got << "]";
    } else {
      // A table row is one line, so it shows a record break as '|': the result "A\nB" is compared
      // as "A|B".
      for (char& c : got) if (c == '\n') c = '|';
      EXPECT_EQ(st, 0) << "line " << r.line << ": " << fmt << " " << r.fields[2];
      EXPECT_EQ(got, want) << "line " << r.line << ": " << fmt << " " << r.fields[2];
    }
    ++checked;
  }
  // Rows skipped by the filter compare nothing, so the count proves that the loop did its work.
  EXPECT_GT(checked, 2000);
}

// Reads where this run time deliberately refuses what the reference
// accepts: a number too large for its kind (the reference gives infinity)
// and fields that are no number at all (the reference gives zero).
bool refused_on_purpose(const std::string& input) {
  static const char* const inputs[] = {"1E39", "3.4028236E38", "1D400", "E5", "--1"};
  for (const char* s : inputs)
    if (input == s) return true;
  return false;
}

TEST(FormatTable, EveryReadRowAgrees) {
  int checked = 0;
  int refused = 0;
  for (const Row& r : load_table()) {
    if (r.fields[0] != "R") continue;
    ASSERT_EQ(r.fields.size(), 5u) << "line " << r.line;
    const std::string& fmt = r.fields[1];
    // One delimiter is dropped at each end, so blanks at the edges of the input survive in the
    // table.
    const std::string input = r.fields[2].substr(1, r.fields[2].size() - 2);
    const std::string& kind = r.fields[3];
    const std::string& want = r.fields[4];
    std::int32_t st = 0;
    std::string got;
    if (kind == "r") {
      // The starting value shows up in the comparison when a read reports success but stores
      // nothing.
      float v = -999.0f;
      st = read_internal(input, fmt, {v});
      got = "r:" + hex_of(v);
    } else if (kind == "d") {
      double v = -999.0;
      st = read_internal(input, fmt, {v});
      got = "d:" + hex_of(v);
    } else if (kind == "i") {
      std::int32_t v = -999;
      st = read_internal(input, fmt, {v});
      got = "i:" + std::to_string(v);
    } else {
      // The string is five characters long before the read, and any '#' left in place would show
      // in the comparison.
      std::string v(5, '#');
      st = read_internal(input, fmt, {v});
      got = "a:[" + v + "]";
    }
    // This is asked before the table's answer is looked at, because the reference accepts these
    // inputs. The status must be this very one, not just any failure.
    if (refused_on_purpose(input)) {
      EXPECT_EQ(st, kInputConversion) << "line " << r.line << ": " << fmt << " [" << input << "]";
      ++refused;
    } else if (want == "!ERR") {
      EXPECT_NE(st, 0) << "line " << r.line << ": " << fmt << " [" << input << "]";
    } else {
      EXPECT_EQ(st, 0) << "line " << r.line << ": " << fmt << " [" << input << "]";
      EXPECT_EQ(got, want) << "line " << r.line << ": " << fmt << " [" << input << "]";
    }
    ++checked;
  }
  // Counts rows, not distinct inputs: a new table row using one of the listed inputs changes this
  // number.
  EXPECT_EQ(refused, 5);
  EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace blm::fio
