// Test support for the node commands: a new model with the terminal lines
// given, small model builders and readers, and the command log's lines.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm::node_test {

using program_test::has_line;

class NodeTest : public program_test::ProgramTest {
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

  static std::int32_t element(std::int32_t type, std::int32_t number, std::int32_t n1,
                              std::int32_t n2) {
    const std::int32_t nodes[2] = {n1, n2};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWELB(type, number, 1, nodes, 2, pointer, status);
    EXPECT_EQ(status, 0) << "element " << number;
    return pointer;
  }

  // Pointer of node NUMBER, or null.
  static std::int32_t node_of(std::int32_t number) {
    std::int32_t pointer = NONEPT();
    GIPNOD(number, pointer);
    return pointer;
  }

  static std::array<float, 3> at(std::int32_t number) {
    std::array<float, 3> xyz{};
    const std::int32_t pointer = node_of(number);
    EXPECT_NE(pointer, NONEPT()) << "node " << number;
    if (pointer != NONEPT()) GNODXZ(pointer, xyz);
    return xyz;
  }

  static std::int32_t node_count() {
    std::int32_t nodes = 0;
    std::int32_t entries = 0;
    NUMNOD(nodes, entries);
    return nodes;
  }

  // Lines written to the message window.
  std::vector<std::string> messages() { return out_lines(); }
  bool said(std::string_view text) { return has_line(out_lines(), text); }
  // How many lines hold TEXT.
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

}  // namespace blm::node_test
