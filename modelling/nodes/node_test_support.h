// Test support for the node commands: a new model with the terminal lines
// given, small model builders and readers, and the command log's lines.
#pragma once

#include <array>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlcodes.h"
#include "control/main/program_test_support.h"
#include "control/main/roads.h"
#include "modelling/nodes/nodes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm::node_test {

using program_test::has_line;

class NodeTest : public program_test::ProgramTest {
 protected:
  // A new model M whose terminal gives LINES (a fresh run each time).
  void begin(std::vector<std::string> lines) {
    type(std::move(lines));
    if (started_) {
      reset_command_handlers();
      restart("/STATUS=NEW /NAME=M");
    } else {
      start("/STATUS=NEW /NAME=M");
    }
    started_ = true;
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

  // A new model M with the node handlers in the command loop's table;
  // BEFORE builds the model, then the loop runs on LINES (ending with EXIT).
  template <class Before>
  void run(std::vector<std::string> lines, Before before) {
    begin(std::move(lines));
    CommandHandlers& t = edit_command_handlers();
    t.NODECM = [](std::int32_t number, float first, std::int32_t& item) {
      NODECM(number, first, item);
    };
    t.NODGRP = NODGRP;
    t.NODLIN = NODLIN;
    t.NODINT = NODINT;
    t.NODREL = NODREL;
    t.NODEXP = NODEXP;
    t.NODMOV = [](std::int32_t kind) { NODMOV(kind); };
    t.CHNDNO = CHNDNO;
    t.TRANCM = TRANCM;
    before();
    MS5048(1);
  }
  void run(std::vector<std::string> lines) {
    run(std::move(lines), [] {});
  }

  void TearDown() override {
    // A failing test shows the dialogue it had.
    if (HasFailure() && started_)
      for (const std::string& line : out_lines()) std::cerr << line << "\n";
    reset_command_handlers();
    program_test::ProgramTest::TearDown();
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

  // The command loop leaves the next free numbers as the test sets them.
  static void keep_next_numbers() { PUTI(ctl::kNextFreeNumbers, 0); }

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

 private:
  bool started_ = false;
};

}  // namespace blm::node_test
