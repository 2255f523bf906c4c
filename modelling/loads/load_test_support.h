// Test support for the LOAD command: a new model with nodes and elements
// made through the put/get routines, the answers the terminal gives, and
// readers of the loads, masses and messages the command left.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "modeldb/putget/putget.h"
#include "modelling/loads/loads.h"

namespace blm::load_test {

using Six = std::array<float, 6>;

// A stored load's arrays.
struct Stored {
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
};

class LoadTest : public program_test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    reset_load_command();
  }

  // A new model whose terminal gives LINES. A further call starts another
  // run (the next case of a table) with an empty model.
  void model(std::vector<std::string> lines) {
    type(std::move(lines));
    if (started_) {
      restart("/STATUS=NEW /NAME=M");
    } else {
      start("/STATUS=NEW /NAME=M");
    }
    started_ = true;
    reset_load_command();
    ASSERT_EQ(open_model(), 0);
    cmdin_test::window().lines.clear();
  }

  static std::int32_t add_node(std::int32_t n, float x, float y, float z) {
    const std::array<float, 3> xyz{x, y, z};
    std::int32_t p = -1, status = 0;
    NEWNDN(n, xyz, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  // Element N of TYPE from node N1 to node N2.
  static std::int32_t add_element(std::int32_t n, std::int32_t type, std::int32_t n1,
                                  std::int32_t n2) {
    const std::int32_t nodes[2] = {node(n1), node(n2)};
    std::int32_t p = -1, status = 0;
    NEWELB(type, n, 1, nodes, 2, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  static std::int32_t node(std::int32_t n) {
    std::int32_t p = -1;
    GIPNOD(n, p);
    EXPECT_NE(p, -1) << "node " << n;
    return p;
  }

  static std::int32_t element(std::int32_t n) {
    std::int32_t p = -1;
    GIPELB(n, p);
    EXPECT_NE(p, -1) << "element " << n;
    return p;
  }

  // A transformation whose axes are the columns of AXES (by columns).
  static std::int32_t add_transformation(std::int32_t number, const std::array<float, 9>& axes) {
    std::array<float, 12> values{};
    for (std::size_t k = 0; k < 9; ++k) values[k] = axes[k];
    std::int32_t p = -1, status = 0;
    NEWTRN(number, values, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  // Node N's boundary-condition codes and its transformation.
  static void set_codes(std::int32_t n, const std::array<std::int32_t, 6>& codes) {
    std::int32_t p = -1, status = 0;
    NEWBND(0, codes, -1, p, status);
    ASSERT_EQ(status, 0);
    PNODIP(node(n), 0, 2, p);
  }
  static void set_node_system(std::int32_t n, std::int32_t transformation) {
    PNODIP(node(n), 0, 3, transformation);
  }

  // --- loads -----------------------------------------------------------------------

  static Stored arrays(std::int32_t load) {
    Stored s;
    std::int32_t ni = 32, nr = 64;
    std::vector<std::int32_t> ints(32);
    std::vector<float> reals(64);
    GLODAR(load, ni, ints.data(), nr, reals.data());
    s.ints.assign(ints.begin(), ints.begin() + ni);
    s.reals.assign(reals.begin(), reals.begin() + nr);
    return s;
  }

  // The load of owner kind KIND (2 node, 4 element) of OWNER in load case
  // LCASE with type code CODE at load index INDEX.
  static std::int32_t load_of(std::int32_t lcase, std::int32_t kind, std::int32_t owner,
                              std::int32_t code, std::int32_t index) {
    std::int32_t lc = -1, head = -1, load = -1;
    GIPLCA(lcase, lc);
    if (lc == -1) return -1;
    GIPLHH(lc, kind, owner, head);
    if (head == -1) return -1;
    const std::int32_t key[2] = {code, index};
    GIPLDI(head, 2, key, load);
    return load;
  }

  static std::optional<Stored> node_load(std::int32_t lcase, std::int32_t n, std::int32_t code,
                                         std::int32_t index = 1) {
    const std::int32_t load = load_of(lcase, 2, node(n), code, index);
    if (load == -1) return std::nullopt;
    return arrays(load);
  }

  static std::optional<Stored> element_load(std::int32_t lcase, std::int32_t n, std::int32_t code,
                                            std::int32_t index = 1) {
    const std::int32_t load = load_of(lcase, 4, element(n), code, index);
    if (load == -1) return std::nullopt;
    return arrays(load);
  }

  static std::optional<Stored> case_load(std::int32_t lcase, std::int32_t code) {
    const std::int32_t load = load_of(lcase, 1, -1, code, 1);
    if (load == -1) return std::nullopt;
    return arrays(load);
  }

  // Creates a load directly (what another program or an older command left).
  static std::int32_t put_load(std::int32_t lcase, std::int32_t kind, std::int32_t owner,
                               std::int32_t code, std::vector<std::int32_t> ints,
                               std::vector<float> reals) {
    const std::int32_t key[2] = {code, 0};
    std::int32_t p = -1, status = 0;
    NEWLOD(lcase, kind, owner, 2, key, static_cast<std::int32_t>(ints.size()),
           static_cast<std::int32_t>(reals.size()), p, status);
    EXPECT_EQ(status, 0);
    PLODAR(p, static_cast<std::int32_t>(ints.size()), ints.data(),
           static_cast<std::int32_t>(reals.size()), reals.data());
    return p;
  }

  // Value K of a load's reals, NaN when there is no such load.
  static float real_at(const std::optional<Stored>& load, std::size_t k) {
    return load && k < load->reals.size() ? load->reals[k] : std::nanf("");
  }
  static std::vector<float> reals_of(const std::optional<Stored>& load) {
    return load ? load->reals : std::vector<float>{};
  }
  static std::vector<std::int32_t> ints_of(const std::optional<Stored>& load) {
    return load ? load->ints : std::vector<std::int32_t>{};
  }

  static std::int32_t loads_in_model() {
    std::int32_t n = 0;
    CNTLOD(216, n);
    return n;
  }

  static Six masses(std::int32_t n) {
    Six m{};
    GNODXR(node(n), m);
    return m;
  }

  // --- dialogue ----------------------------------------------------------------------

  // Message-window lines that hold TEXT.
  static std::vector<std::string> lines_holding(std::string_view text) {
    std::vector<std::string> found;
    for (const std::string& line : cmdin_test::window().lines)
      if (line.find(text) != std::string::npos) found.push_back(trimmed(line));
    return found;
  }

  static std::size_t lines_with(std::string_view text) { return lines_holding(text).size(); }

  // Standard-output lines (prompts) that hold TEXT, in order.
  std::vector<std::string> prompts_holding(std::string_view text) {
    std::vector<std::string> found;
    for (const std::string& line : out_lines())
      if (line.find(text) != std::string::npos) found.push_back(trimmed(line));
    return found;
  }

  static std::string trimmed(std::string line) {
    const auto end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
    return line;
  }

 private:
  bool started_ = false;
};

}  // namespace blm::load_test
