// Test support for the element commands: a new model whose terminal gives
// the lines of the test, small builders of nodes, elements and properties,
// readers of what the commands made, and the message and log lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/program_seam.h"
#include "control/main/program_test_support.h"
#include "control/main/roads.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_test_support.h"
#include "modelling/upper_seam.h"

namespace blm::elem_test {


// Last state set for the pick items NODE (10), ELEMENT (20) and SET (170).
struct Picks {
  std::int32_t node = 0;
  std::int32_t element = 0;
  std::int32_t set = 0;
};
inline Picks& picks() {
  static Picks p;
  return p;
}

// On the node commands' fixture: begin() (a new run on every call), node(),
// node_of(), at(), node_count(), said(), times_said() and journal().
class ElementTest : public node_test::NodeTest {
 protected:
  void install_hooks() override {
    picks() = Picks{};
    ProgramSeam hooks;
    hooks.PCKSTA = [](std::int32_t id, std::int32_t state) {
      if (id == 10) picks().node = state;
      if (id == 20) picks().element = state;
      if (id == 170) picks().set = state;
    };
    install_program_seam(hooks);
  }

  void TearDown() override {
    reset_upper_seam();
    node_test::NodeTest::TearDown();
  }

  // A new model M in a new run whose terminal gives LINES (begin() under a
  // name that reads well next to the model builders).
  void model_lines(std::vector<std::string> lines) {
    reset_upper_seam();
    begin(std::move(lines));
  }

  // A two-node element of TYPE between the nodes numbered A and B.
  static std::int32_t element(std::int32_t type, std::int32_t number, std::int32_t a,
                              std::int32_t b) {
    const std::int32_t nodes[2] = {node_of(a), node_of(b)};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWELB(type, number, 1, nodes, 2, pointer, status);
    EXPECT_EQ(status, 0) << "element " << number;
    return pointer;
  }

  static std::int32_t element_of(std::int32_t number) {
    std::int32_t pointer = NONEPT();
    GIPELB(number, pointer);
    return pointer;
  }

  // The node numbers of element NUMBER in order (empty when it is missing).
  static std::vector<std::int32_t> nodes_of(std::int32_t number) {
    std::vector<std::int32_t> numbers;
    const std::int32_t e = element_of(number);
    if (e == NONEPT()) return numbers;
    std::array<std::int32_t, 20> nodes{};
    std::int32_t count = 0;
    GELBIP(e, 20, nodes.data(), count);
    for (std::int32_t k = 0; k < count; ++k) numbers.push_back(number_of_node(nodes[static_cast<std::size_t>(k)]));
    return numbers;
  }

  static std::int32_t number_of_node(std::int32_t pointer) {
    std::array<std::int32_t, 3> key{};
    GNODKY(pointer, key);
    return key[2];
  }

  static std::int32_t attribute(std::int32_t number, std::int32_t code) {
    std::int32_t value = 0;
    GELIDT(element_of(number), code, value);
    return value;
  }

  static std::int32_t link(std::int32_t number, std::int32_t k, std::int32_t code) {
    std::int32_t pointer = NONEPT();
    GELIP(element_of(number), k, code, pointer);
    return pointer;
  }

  static std::int32_t element_count() {
    std::int32_t n = 0;
    NUMEL(n);
    return n;
  }

  static std::int32_t section(std::int32_t number) {
    const float values[14] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWSCT(number, 1, 0, values, 14, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Material NUMBER of KIND: VALUES, then zeros up to its kind's count.
  static std::int32_t material(std::int32_t number, std::int32_t kind,
                               std::vector<float> values) {
    if (material_values(kind) > 0) values.resize(static_cast<std::size_t>(material_values(kind)), 0.0f);
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWMAT(number, kind, values.data(), static_cast<std::int32_t>(values.size()), pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // A set named NAME (no name when empty) of the given node and element
  // pointers, member types nodes and elements of the current super element.
  static std::int32_t make_set(std::string_view name, std::vector<std::int32_t> nodes,
                               std::vector<std::int32_t> elements) {
    std::int32_t set = NONEPT();
    NEWSET(set);
    std::int32_t isutp = 0, isuin = 0, status = 0;
    WHCSEL(isutp, isuin, status);
    TYPSET(set, isutp, isuin, 10);
    TYPSET(set, isutp, isuin, 20);
    OPNSET(set);
    for (std::int32_t n : nodes) ADDSET(set, isutp, isuin, 10, n);
    for (std::int32_t e : elements) ADDSET(set, isutp, isuin, 20, e);
    CLSSET(set);
    if (!name.empty()) DMPNAM(set, name, static_cast<std::int32_t>(name.size()));
    return set;
  }

  // Reads the first line as the command level does before a handler: an
  // integer answer (what ELEMENT reads as the element number or node 1).
  static std::int32_t command_level() {
    std::int32_t value = 0;
    NXTINT(value, 0, "ELEMENT NUMBER OR ALTERNATIVE");
    TRMNAT();
    return value;
  }

};

}  // namespace blm::elem_test
