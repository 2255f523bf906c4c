// Test support for the node-condition handlers: a new model with numbered
// nodes, the answers the terminal gives, and readers of what the handlers
// left in the model and in the message window.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/program_test_support.h"
#include "control/main/roads.h"
#include "modeldb/putget/putget.h"
#include "modelling/boundary/boundary.h"

namespace blm::bnd_test {

using Codes = std::array<std::int32_t, 6>;
using Six = std::array<float, 6>;

class ConditionTest : public program_test::ProgramTest {
 protected:
  // A new model whose terminal gives LINES, with node n at (n, 0, 0) for
  // every n of NODES. A further call starts another run (the next case of
  // a table).
  void model(std::vector<std::string> lines, std::initializer_list<std::int32_t> nodes) {
    type(std::move(lines));
    if (started_) {
      restart("/STATUS=NEW /NAME=M");
    } else {
      start("/STATUS=NEW /NAME=M");
    }
    started_ = true;
    ASSERT_EQ(open_model(), 0);
    for (std::int32_t n : nodes) add_node(n, static_cast<float>(n), 0.0f, 0.0f);
    cmdin_test::window().lines.clear();
  }

  // Runs the command loop on the rest of the terminal's lines with the
  // handlers of this folder in its table; the journalled command, its words
  // one blank apart.
  std::string run_loop() {
    CommandHandlers& h = edit_command_handlers();
    h.MASSCM = MASSCM;
    h.INICCM = INICCM;
    h.LDEPCM = LDEPCM;
    h.BOUND = BOUND;
    h.DELOAD = DELOAD;
    h.DBOUND = DBOUND;
    h.DLDEP = DLDEP;
    h.DINICO = DINICO;
    MS5048(1);
    std::string words;
    for (const std::string& line : file_lines("M.JNL")) {
      if (line.empty() || line[0] != ' ') continue;
      std::size_t at = 0;
      while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (!words.empty()) words += ' ';
        words += line.substr(at, end - at);
        at = end;
      }
    }
    return words;
  }

  static std::int32_t add_node(std::int32_t n, float x, float y, float z) {
    const std::array<float, 3> xyz{x, y, z};
    std::int32_t p = -1, status = 0;
    NEWNDN(n, xyz, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  static std::int32_t node(std::int32_t n) {
    std::int32_t p = -1;
    GIPNOD(n, p);
    EXPECT_NE(p, -1) << "node " << n;
    return p;
  }

  static std::int32_t attribute(std::int32_t n, std::int32_t code) {
    std::int32_t p = -1;
    GNODIP(node(n), 0, code, p);
    return p;
  }

  // --- boundary records -------------------------------------------------------

  static std::int32_t boundary(std::int32_t n) { return attribute(n, 2); }
  static std::int32_t transformation(std::int32_t n) { return attribute(n, 3); }

  // The codes of node N's record (all 0 without one).
  static Codes codes(std::int32_t n) {
    Codes c{};
    std::int32_t number = 0, link = -1;
    const std::int32_t p = boundary(n);
    if (p != -1) GBNDP(p, number, c, link);
    return c;
  }

  static std::int32_t chain(std::int32_t n) {
    Codes c{};
    std::int32_t number = 0, link = -1;
    const std::int32_t p = boundary(n);
    if (p != -1) GBNDP(p, number, c, link);
    return link;
  }

  // Gives node N a record with CODES (and dependency chain LINK).
  static void set_codes(std::int32_t n, const Codes& c, std::int32_t link = -1) {
    std::int32_t p = -1, status = 0;
    NEWBND(0, c, link, p, status);
    ASSERT_EQ(status, 0);
    PNODIP(node(n), 0, 2, p);
  }

  static std::int32_t new_transformation(std::int32_t number) {
    const std::array<float, 12> unit{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::int32_t p = -1, status = 0;
    NEWTRN(number, unit, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  // --- linear dependencies --------------------------------------------------------

  // The factors of the pair (dependent DEP, independent IND), all 0.0 when
  // there is no record; FOUND tells whether there is.
  static std::array<float, 36> factors(std::int32_t dep, std::int32_t ind, bool* found = nullptr) {
    std::array<float, 36> f{};
    std::int32_t record = -1;
    const std::int32_t ten = 10;
    const std::int32_t indp = node(ind);
    FNDDEP(chain(dep), 1, node(dep), 10, &indp, &ten, 1, record);
    if (found != nullptr) *found = record != -1;
    if (record == -1) return f;
    std::int32_t pf = 0, id2 = 0, tp = 0, ti = 0, id1 = 0, count = 1, tally = 0;
    GDEPP(record, pf, id2, &tp, &ti, id1, f, count, tally);
    return f;
  }

  // Factor of dependent freedom D on independent freedom J (1..6).
  static float factor(std::int32_t dep, std::int32_t ind, std::int32_t d, std::int32_t j) {
    return factors(dep, ind)[static_cast<std::size_t>(d - 1 + 6 * (j - 1))];
  }

  static std::int32_t records_in_model() {
    std::int32_t n = 0;
    for (std::int32_t p = GPTNXT(kTypeDependency, 1); p != -1; p = GPTNXT(kTypeDependency, p)) ++n;
    return n;
  }

  // --- masses and initial conditions --------------------------------------------

  static Six masses(std::int32_t n) {
    Six m{};
    GNODXR(node(n), m);
    return m;
  }

  static void set_masses(std::int32_t n, const Six& m) { PNODXR(node(n), m); }

  // --- message window ------------------------------------------------------------

  static const std::vector<std::string>& window() { return cmdin_test::window().lines; }

  // Number of window lines holding TEXT.
  static std::int32_t lines_with(std::string_view text) {
    const auto& lines = window();
    return static_cast<std::int32_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  bool started_ = false;

  // The window lines holding TEXT, in order.
  static std::vector<std::string> lines_holding(std::string_view text) {
    std::vector<std::string> out;
    for (const std::string& l : window())
      if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
  }
};

}  // namespace blm::bnd_test
