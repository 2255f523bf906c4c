// Test support for the load, general-sandwich, set and concept record
// writers: a new model on the element commands' fixture, an interface file
// opened on unit 11 in the test's folder, the cards it holds read back
// (lines and records), expected cards in the file's format, and builders
// of loads.
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_test_support.h"
#include "platform/fio/fio.h"

namespace blm::wrl_test {

// One value as the card writer puts it: E16.8 of the shortest decimal
// that reads back to the 32-bit value.
inline std::string field(float v) {
  char shortest[32];
  const auto end = std::to_chars(shortest, shortest + sizeof shortest, v).ptr;
  const double d = std::strtod(std::string(shortest, end).c_str(), nullptr);
  char out[40];
  std::snprintf(out, sizeof out, "%16.8E", d);
  return out;
}

// The cards of record NAME with VALUES (padded with 0.0 to a multiple of
// four): the name card, then continuation cards with a blank name.
inline std::vector<std::string> cards(std::string_view name, std::vector<float> values) {
  if (values.empty()) values.push_back(0.0f);
  while (values.size() % 4 != 0) values.push_back(0.0f);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < values.size(); k += 4) {
    std::string line = k == 0 ? std::string(name) : std::string();
    line.resize(8, ' ');
    for (std::size_t j = 0; j < 4; ++j) line += field(values[k + j]);
    lines.push_back(line);
  }
  return lines;
}

// A record read back: its name (blanks dropped) and values.
struct Record {
  std::string name;
  std::vector<float> values;
};

// The records of card LINES (a line with a name starts a record); text
// lines of names beginning "TD" are skipped as their values announce
// (value 3 div 100 name lines, value 4 div 100 description lines).
inline std::vector<Record> records_of(const std::vector<std::string>& lines) {
  std::vector<Record> out;
  std::size_t skip = 0;
  for (const std::string& line : lines) {
    if (skip > 0) {
      --skip;
      continue;
    }
    std::string name = line.substr(0, std::min<std::size_t>(8, line.size()));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty() || out.empty()) out.push_back({name, {}});
    for (std::size_t j = 0; j < 4 && 8 + 16 * j < line.size(); ++j)
      out.back().values.push_back(std::strtof(line.substr(8 + 16 * j, 16).c_str(), nullptr));
    if (out.back().name.rfind("TD", 0) == 0 && out.back().values.size() == 4) {
      const auto& v = out.back().values;
      skip = static_cast<std::size_t>(std::lround(v[2]) / 100 + std::lround(v[3]) / 100);
    }
  }
  return out;
}

// The first COUNT values of a record (padding left out).
inline std::vector<float> first(const Record& r, std::size_t count) {
  return std::vector<float>(r.values.begin(),
                            r.values.begin() + static_cast<std::ptrdiff_t>(std::min(count, r.values.size())));
}

class WriterTest : public elem_test::ElementTest {
 protected:
  static constexpr std::int32_t kUnit = 11;

  // Opens FILE on the unit as a new formatted file (ACTION "READ" opens an
  // existing file for reading only, so that every write fails).
  void open_file(std::string_view action = "", std::string_view file = "T1.FEM") {
    file_ = std::string(file);
    const std::string name = path(file_).string();
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = action.empty() ? "NEW" : "OLD";
    spec.form = "FORMATTED";
    spec.action = action;
    ASSERT_EQ(fio::open(kUnit, spec), fio::kOk);
  }

  // Closes the unit and gives the file's lines.
  std::vector<std::string> written() {
    fio::close(kUnit);
    return file_lines(file_);
  }
  std::vector<Record> written_records() { return records_of(written()); }

  // A load of owner class KLASS (1 structure, 2 node, 4 element) with the
  // index (CODE, 0) in load case LCNUM.
  static std::int32_t add_load(std::int32_t lcnum, std::int32_t klass, std::int32_t owner,
                               std::int32_t code, std::vector<std::int32_t> ints,
                               std::vector<float> reals) {
    const std::int32_t index[2] = {code, 0};
    std::int32_t load = NONEPT(), status = 0;
    NEWLOD(lcnum, klass, owner, 2, index, static_cast<std::int32_t>(ints.size()),
           static_cast<std::int32_t>(reals.size()), load, status);
    EXPECT_EQ(status, 0);
    PLODAR(load, static_cast<std::int32_t>(ints.size()), ints.data(),
           static_cast<std::int32_t>(reals.size()), reals.data());
    return load;
  }

  // Gives LOAD a reference system (2 an element's axes, 3 a
  // transformation's) with its references. The load command stores every
  // load in global values, so the record's fields are set directly.
  static void set_load_system(std::int32_t load, std::int32_t system, std::int32_t element,
                              std::int32_t transformation) {
    const auto& l = pg_layout().load;
    std::int32_t off = 0, len = 0;
    BUFDAT(kTypeLoad, load, off, len);
    PUI4VA(off, l.load_int, len, system);
    PUI4VA(off, l.load_ptr1, len, element);
    PUI4VA(off, l.load_ptr2, len, transformation);
  }

  // A transformation whose axes are the columns x' = (0, 1, 0), y' =
  // (-1, 0, 0), z' = (0, 0, 1): a row vector (x, y, z) times it gives
  // (y, -x, z).
  static std::int32_t quarter_turn(std::int32_t number) {
    const std::array<float, 12> t = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
    std::int32_t pointer = NONEPT(), status = 0;
    NEWTRN(number, t, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // A boundary record with CODES given to NODE.
  static void boundary(std::int32_t node, std::array<std::int32_t, 6> codes) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWBND(0, codes, NONEPT(), pointer, status);
    EXPECT_EQ(status, 0);
    PNODIP(node, 0, 2, pointer);
  }

 private:
  std::string file_;
};

// Whether A and B agree value by value within a relative TOL (absolute
// near 0).
inline ::testing::AssertionResult near(const std::vector<float>& a, const std::vector<float>& b,
                                       float tol = 1e-6f) {
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
  for (std::size_t k = 0; k < a.size(); ++k) {
    const float scale = std::max({1.0f, std::fabs(a[k]), std::fabs(b[k])});
    if (std::fabs(a[k] - b[k]) > tol * scale)
      return ::testing::AssertionFailure() << "value " << k + 1 << ": " << a[k] << " and " << b[k];
  }
  return ::testing::AssertionSuccess();
}

}  // namespace blm::wrl_test
