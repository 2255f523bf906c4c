// Test support for the interface-file writer: a new model (element-command
// fixture), an interface file opened on the writer's unit in the test's
// folder, the cards expected in it, and the messages issued.
#pragma once

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/upper_seam.h"
#include "modelling/elements/elem_test_support.h"
#include "runtime/util/units.h"

namespace blm::writer_test {

inline constexpr std::int32_t kUnit = 11;

// One card as the writer writes it: the name in columns 1-8, then four
// values in the form (1P,E16.8). Only for values whose shortest decimal has
// at most nine digits (integers, binary fractions), where that is the
// printf form of the value.
inline std::string card(std::string_view name, std::initializer_list<double> values) {
  std::string line(name);
  line.resize(8, ' ');
  std::size_t n = 0;
  for (double v : values) {
    char field[32];
    std::snprintf(field, sizeof field, "%16.8E", v);
    line += field;
    ++n;
  }
  for (; n < 4; ++n) line += "  0.00000000E+00";
  return line;
}

// The cards of one record: NAME on the first, blank names on the others,
// values padded with zeros to whole cards.
inline std::vector<std::string> record(std::string_view name, std::vector<double> values) {
  std::vector<std::string> cards;
  if (values.empty()) values.push_back(0.0);
  for (std::size_t k = 0; k < values.size(); k += 4) {
    std::vector<double> four(values.begin() + static_cast<std::ptrdiff_t>(k),
                             values.begin() + static_cast<std::ptrdiff_t>(std::min(k + 4, values.size())));
    four.resize(4, 0.0);
    cards.push_back(card(k == 0 ? name : "", {four[0], four[1], four[2], four[3]}));
  }
  return cards;
}

class WriterTest : public elem_test::ElementTest {
 protected:
  void SetUp() override {
    elem_test::ElementTest::SetUp();
    model_lines({});
  }
  void TearDown() override {
    reset_exchange_upper_seam();
    elem_test::ElementTest::TearDown();
  }

  // The interface file out.fem on the writer's unit.
  void open_file() {
    std::int32_t status = -1;
    OPNFIL(kUnit, "", "out", ".fem", "NEW", "FORMATTED", status);
    ASSERT_EQ(status, 0);
  }
  // Closes it and gives its lines.
  std::vector<std::string> lines() {
    std::int32_t status = 0;
    CLSIFL(kUnit, status);
    return file_lines("out.fem");
  }
  // The cards of the records named NAME (with their continuation cards).
  std::vector<std::string> records_of(std::string_view name) {
    std::vector<std::string> out;
    bool inside = false;
    std::string padded(name);
    padded.resize(8, ' ');
    for (const std::string& line : lines_) {
      const std::string head = line.substr(0, 8);
      if (head != "        ") inside = head == padded;
      if (inside) out.push_back(line);
    }
    return out;
  }
  // The record names of the file in order, one per record.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const std::string& line : lines_) {
      const std::string head = line.substr(0, 8);
      const auto end = head.find_last_not_of(' ');
      if (end != std::string::npos) out.push_back(head.substr(0, end + 1));
    }
    return out;
  }

  // Runs WRITE over a fresh file and keeps its lines.
  template <class Write>
  void write(Write w) {
    open_file();
    values_.fill(0.0f);
    cards_ = 0;
    status_ = -99;
    w();
    lines_ = lines();
  }

  // Small model builders.
  static std::int32_t boundary(std::int32_t node, std::array<std::int32_t, 6> codes) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWBND(0, codes, NONEPT(), pointer, status);
    EXPECT_EQ(status, 0);
    PNODIP(node, 0, 2, pointer);
    return pointer;
  }
  static std::int32_t transformation(std::int32_t number, std::array<float, 12> matrix) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWTRN(number, matrix, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  std::array<float, 599> values_{};
  std::int32_t cards_ = 0;
  std::int32_t status_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace blm::writer_test
