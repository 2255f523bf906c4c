// Test support for the material, hinge, connect and local-coordinate
// handlers: the element commands' fixture (a new model with the terminal
// lines given, builders, the lines shown) with builders of elements on any
// nodes and of sections of any kind, and readers of materials and prompts.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_test_support.h"

namespace blm::mat_test {

// A material record as read back.
struct Material {
  std::int32_t number = 0;
  std::int32_t kind = 0;
  std::int32_t count = 0;
  std::vector<float> values;
};

class MatTest : public elem_test::ElementTest {
 protected:
  using ElementTest::element;
  using ElementTest::section;

  // An element of TYPE on the node pointers NODES.
  static std::int32_t element(std::int32_t type, std::int32_t number,
                              std::vector<std::int32_t> nodes) {
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWELB(type, number, 1, nodes.data(), static_cast<std::int32_t>(nodes.size()), pointer,
           status);
    EXPECT_EQ(status, 0) << "element " << number;
    return pointer;
  }

  // A section of KIND with the values of its kind, all 1.
  static std::int32_t section(std::int32_t number, std::int32_t kind) {
    std::vector<float> values(36, 1.0f);
    values.resize(static_cast<std::size_t>(section_values(kind) > 0 ? section_values(kind) : values.size()), 0.0f);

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

  // The prompts shown that hold CONTAINING, in order, each from there up to
  // its "?".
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
