// Test support for the printouts: a small model in a new run (the element
// commands' fixture), the print window recorded line by line, and the print
// file opened, written and read back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modelling/elements/elem_test_support.h"
#include "reports/page_frame.h"
#include "runtime/print/print.h"
#include "runtime/util/seam.h"
#include "runtime/util/units.h"

namespace blm::report_test {

// Lines written to the print window since the fixture started the run.
inline std::vector<std::string>& window() {
  static std::vector<std::string> lines;
  return lines;
}

// TEXT cut or blank-padded to N characters (a row as the tables build it).
inline std::string padded(std::string_view text, std::size_t n = 79) {
  std::string s(text.substr(0, std::min(text.size(), n)));
  s.resize(n, ' ');
  return s;
}

// TEXT without trailing blanks.
inline std::string trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// An expected row built field by field, columns from 1 as in the tables.
class Row {
 public:
  // TEXT from column COL.
  Row& put(std::size_t col, std::string_view text) {
    if (line_.size() < col - 1 + text.size()) line_.resize(col - 1 + text.size(), ' ');
    line_.replace(col - 1, text.size(), text);
    return *this;
  }
  // TEXT right-justified in columns FIRST..LAST.
  Row& right(std::size_t first, std::size_t last, std::string_view text) {
    return put(last + 1 - text.size(), text);
  }
  // The row without trailing blanks, as the window shows it.
  operator std::string() const { return trimmed(line_); }

 private:
  std::string line_;
};

class ReportTest : public elem_test::ElementTest {
 protected:
  void install_hooks() override {
    elem_test::ElementTest::install_hooks();
    window().clear();
    ControlSeam hooks;
    hooks.WritePrintWin = [](std::string_view text) { window().emplace_back(text); };
    hooks.HavePrintWin = [](std::int32_t& flag) { return flag = 1; };
    install_control_seam(hooks);
  }

  void TearDown() override {
    reset_reports_state();
    elem_test::ElementTest::TearDown();
  }

  // The super-element line of the new model, as the tables show it.
  std::string superelement_row() const {
    const auto right = [](std::int32_t v) {
      const std::string s = std::to_string(v);
      return std::string(8 - s.size(), ' ') + s;
    };
    return "SUPER ELEMENT TYPE: " + right(supno_) + "  LEVEL: " + right(1);
  }

  // Runs BODY with the output going to a new print file "P.LIS" (page
  // layout of the print file) and returns the file's lines, trailing
  // blanks removed.
  std::vector<std::string> to_print_file(const std::function<void()>& body) {
    std::int32_t unit = 0, status = 0;
    GETI(ctl::kPrintFileUnit, unit);
    OPNPRT(unit, "", "P", ".LIS", "NEW", status);
    EXPECT_EQ(status, 0);
    PRTHDG(0);
    body();
    CLSPRT(unit, status);
    std::vector<std::string> lines;
    for (const std::string& line : file_lines("P.LIS")) lines.push_back(trimmed(line));
    return lines;
  }

  // Window lines with trailing blanks removed.
  static std::vector<std::string> window_lines() {
    std::vector<std::string> lines;
    for (const std::string& line : window()) lines.push_back(trimmed(line));
    return lines;
  }

  // Runs BODY with the page layout of the print window and returns what it
  // wrote there.
  static std::vector<std::string> to_window(const std::function<void()>& body) {
    window().clear();
    PRTHDG(1);
    body();
    return window_lines();
  }
};

}  // namespace blm::report_test
