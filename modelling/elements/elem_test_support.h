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
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/upper_seam.h"

namespace blm::elem_test {

using program_test::has_line;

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

class ElementTest : public program_test::ProgramTest {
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
    program_test::ProgramTest::TearDown();
  }

  // A new model M whose terminal gives LINES.
  void begin(std::vector<std::string> lines) {
    type(std::move(lines));
    start("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
  }

  // A new program run in a new folder, for one case of a table.
  void rerun() {
    TearDown();
    SetUp();
  }

  // A new model M in a new program run.
  void fresh(std::vector<std::string> lines) {
    rerun();
    begin(std::move(lines));
  }

  // A new model M whose terminal gives LINES (begin under a name that reads
  // well next to the model builders).
  void model_lines(std::vector<std::string> lines) { begin(std::move(lines)); }

  static std::int32_t node(std::int32_t number, float x, float y, float z) {
    const float xyz[3] = {x, y, z};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWNDN(number, xyz, pointer, status);
    EXPECT_EQ(status, 0) << "node " << number;
    return pointer;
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

  static std::int32_t node_of(std::int32_t number) {
    std::int32_t pointer = NONEPT();
    GIPNOD(number, pointer);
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

  static std::int32_t node_count() {
    std::int32_t nodes = 0;
    std::int32_t entries = 0;
    NUMNOD(nodes, entries);
    return nodes;
  }

  static std::array<float, 3> at(std::int32_t number) {
    std::array<float, 3> xyz{};
    const std::int32_t pointer = node_of(number);
    EXPECT_NE(pointer, NONEPT()) << "node " << number;
    if (pointer != NONEPT()) GNODXZ(pointer, xyz);
    return xyz;
  }

  static std::int32_t section(std::int32_t number) {
    const float values[14] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWSCT(number, 1, 0, values, 14, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  static std::int32_t material(std::int32_t number, std::int32_t kind,
                               std::vector<float> values) {
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWMAT(number, kind, values.data(), static_cast<std::int32_t>(values.size()), pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Reads the first line as the command level does before a handler: an
  // integer answer (what ELEMENT reads as the element number or node 1).
  static std::int32_t command_level() {
    std::int32_t value = 0;
    NXTINT(value, 0, "ELEMENT NUMBER OR ALTERNATIVE");
    TRMNAT();
    return value;
  }

  // The message lines shown so far (the message log goes to standard output).
  bool said(std::string_view text) { return has_line(out_lines(), text); }
  int times_said(std::string_view text) {
    int n = 0;
    for (const std::string& line : out_lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  // The command lines of the command log (message comments left out).
  std::vector<std::string> journal() {
    std::vector<std::string> commands;
    for (const std::string& line : file_lines("M.JNL"))
      if (!line.empty() && line[0] == ' ') commands.push_back(line);
    return commands;
  }
};

// Records what the picture calls of the element commands did.
struct Highlights {
  std::vector<std::int32_t> elements;
  std::vector<std::int32_t> nodes;
};
inline Highlights& highlights() {
  static Highlights h;
  return h;
}
inline void record_highlights() {
  highlights() = Highlights{};
  UpperSeam hooks;
  hooks.HILELM = [](std::int32_t e) { highlights().elements.push_back(e); };
  hooks.HILNOD = [](std::int32_t n, float) { highlights().nodes.push_back(n); };
  install_upper_seam(hooks);
}

}  // namespace blm::elem_test
