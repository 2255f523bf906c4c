// Test support for the material, hinge, connect and local-coordinate
// handlers: a new model with the terminal lines given, model builders and
// readers, and what the terminal showed.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm::mat_test {

using program_test::has_line;

// A material record as read back.
struct Material {
  std::int32_t number = 0;
  std::int32_t kind = 0;
  std::int32_t count = 0;
  std::vector<float> values;
};

class MatTest : public program_test::ProgramTest {
 protected:
  // A new model M whose terminal gives LINES.
  void begin(std::vector<std::string> lines) {
    type(std::move(lines));
    start("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
  }

  static std::int32_t node(std::int32_t number, float x, float y, float z) {
    const float xyz[3] = {x, y, z};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWNDN(number, xyz, pointer, status);
    EXPECT_EQ(status, 0) << "node " << number;
    return pointer;
  }

  static std::int32_t element(std::int32_t type, std::int32_t number,
                              std::vector<std::int32_t> nodes) {
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWELB(type, number, 1, nodes.data(), static_cast<std::int32_t>(nodes.size()), pointer,
           status);
    EXPECT_EQ(status, 0) << "element " << number;
    return pointer;
  }

  static std::int32_t material(std::int32_t number, std::int32_t kind,
                               std::vector<float> values) {
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWMAT(number, kind, values.data(), static_cast<std::int32_t>(values.size()), pointer, status);
    EXPECT_EQ(status, 0) << "material " << number;
    return pointer;
  }

  static std::int32_t section(std::int32_t number, std::int32_t kind) {
    std::vector<float> values(36, 1.0f);
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWSCT(number, kind, 0, values.data(), static_cast<std::int32_t>(values.size()), pointer,
           status);
    EXPECT_EQ(status, 0) << "section " << number;
    return pointer;
  }

  // Material NUMBER as stored; number 0 when there is none.
  static Material stored(std::int32_t number) {
    Material m;
    std::int32_t pointer = NONEPT();
    GIPMAT(number, pointer);
    if (pointer == NONEPT()) return m;
    m.values.assign(200, 0.0f);
    m.count = 200;
    GMATP(pointer, m.number, m.kind, m.values.data(), m.count);
    m.values.resize(static_cast<std::size_t>(m.count));
    return m;
  }

  static std::int32_t material_count() {
    std::int32_t n = 0;
    NUMMAT(n);
    return n;
  }

  // What the terminal showed (prompts, answers echoed, messages).
  std::vector<std::string> shown() { return out_lines(); }
  bool said(std::string_view text) { return has_line(out_lines(), text); }
  int times_said(std::string_view text) {
    const std::vector<std::string> lines = out_lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }
  // The prompts that were shown, in order, each up to its "?".
  std::vector<std::string> prompts(std::string_view containing) {
    std::vector<std::string> found;
    for (const std::string& line : out_lines()) {
      const std::size_t at = line.find(containing);
      if (at == std::string::npos) continue;
      const std::size_t q = line.find('?', at);
      found.push_back(line.substr(at, q == std::string::npos ? std::string::npos : q - at));
    }
    return found;
  }
};

}  // namespace blm::mat_test
