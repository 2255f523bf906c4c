// The PRINT command: destinations, print-file naming and banner, the
// dialogues of its answers and the arguments its printouts receive.
#include "reports/print_command.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"

namespace blm {
namespace {

using report_test::Row;

// Calls of the other printouts, each as its name and arguments.
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

template <class... Args>
void record(std::string_view name, const Args&... args) {
  std::string line(name);
  ((line += " ", line += [](const auto& a) {
     if constexpr (std::is_convertible_v<decltype(a), std::string_view>)
       return std::string(a);
     else if constexpr (std::is_same_v<std::decay_t<decltype(a)>, float>)
       return std::to_string(a).substr(0, 5);
     else
       return std::to_string(a);
   }(args)), ...);
  calls().push_back(line);
}

[[maybe_unused]] void install_fakes() {
  Printouts& p = edit_printouts();
  p.PRISTA = [](std::int32_t m, std::int32_t s, std::int32_t, std::string_view l, std::int32_t d,
                std::int32_t g, std::int32_t k) { record("PRISTA", m, s, l, d, g, k); };
  p.PRIEMA = [](std::int32_t m, std::int32_t s, std::int32_t, std::string_view l, std::int32_t d,
                std::int32_t g, std::int32_t k) { record("PRIEMA", m, s, l, d, g, k); };
  p.PRITRN = [](std::int32_t m, std::int32_t s, std::int32_t, std::string_view l, std::int32_t d,
                float t1, float t2, std::int32_t ptr, std::int32_t f) {
    record("PRITRN", m, s, l, d, t1, t2, ptr == NONEPT() ? "ALL" : "ONE", f);
  };
  p.PRIMAT = [](std::int32_t s, std::int32_t, std::string_view l, std::int32_t d, std::int32_t ptr,
                std::int32_t f, std::int32_t o) {
    record("PRIMAT", s, l, d, ptr == NONEPT() ? "ALL" : "ONE", f, o);
  };
  p.PRILGR = [](std::int32_t m, std::int32_t s, std::int32_t, std::string_view l, std::int32_t d,
                std::int32_t z, std::int32_t k, std::int32_t f, std::int32_t v) {
    record("PRILGR", m, s, l, d, z, k, f, v);
  };
  p.PRILND = [](std::int32_t m, std::int32_t s, std::int32_t r, std::int32_t, std::string_view l,
                std::int32_t d, std::int32_t z, std::int32_t k, std::int32_t g, std::int32_t mk,
                std::int32_t f, std::int32_t v, std::int32_t cap, std::span<std::int32_t> h,
                std::span<std::int32_t> ks) {
    record("PRILND", m, s, r, l, d, z, k, g, mk, f, v, cap == static_cast<std::int32_t>(h.size()) &&
                                                            h.size() == ks.size() && cap >= 500);
  };
  p.PRILEL = [](std::int32_t m, std::int32_t s, std::int32_t r, std::int32_t, std::string_view l,
                std::int32_t d, std::int32_t z, std::int32_t k, std::int32_t g, std::int32_t mk,
                std::int32_t f, std::int32_t v, std::int32_t, std::span<std::int32_t>,
                std::span<std::int32_t>) { record("PRILEL", m, s, r, l, d, z, k, g, mk, f, v); };
  p.PRILOV = [](std::int32_t m, std::int32_t s, std::int32_t, std::int32_t z, std::int32_t f,
                std::int32_t v) { record("PRILOV", m, s, z, f, v); };
  p.PRILSM = [](std::int32_t m, std::int32_t s, std::int32_t r, std::int32_t, std::string_view l,
                std::int32_t d, std::int32_t z, std::int32_t f, std::int32_t v, std::int32_t&) {
    record("PRILSM", m, s, r, l, d, z, f, v);
  };
  p.PRISCO = [](std::int32_t s, std::int32_t, std::string_view a, std::int32_t da,
                std::string_view b, std::int32_t db) { record("PRISCO", s, a, da, b, db); };
  p.PRICAT = [](std::int32_t s, std::int32_t, std::string_view a, std::int32_t da,
                std::string_view b, std::int32_t db) { record("PRICAT", s, a, da, b, db); };
  p.PRISOI = [](std::int32_t s, std::int32_t, std::string_view a, std::int32_t da,
                std::string_view b, std::int32_t db) { record("PRISOI", s, a, da, b, db); };
  p.PRICKB = [](std::int32_t m, std::int32_t s, std::int32_t, std::string_view a, std::int32_t n,
                std::string_view l, std::int32_t d) { record("PRICKB", m, s, a, n, l, d); };
  p.PRICKN = [](std::int32_t m, std::int32_t s, std::int32_t, std::string_view l, std::int32_t d,
                std::int32_t last) { record("PRICKN", m, s, l, d, last); };
}

class PrintCommandTest : public report_test::ReportTest {
 protected:
  void SetUp() override {
    report_test::ReportTest::SetUp();
    calls().clear();
    reset_printouts();
  }
  void TearDown() override {
    reset_printouts();
    report_test::ReportTest::TearDown();
  }

  // A model with nodes 1 (0, 0, 0) and 2 (5, 0, 0) and beam 10 between
  // them, the terminal giving LINES.
  void small_model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    node(1, 0, 0, 0);
    node(2, 5, 0, 0);
    element(15, 10, 1, 2);
  }

  // Runs PRINT and returns the print window's lines.
  static std::vector<std::string> print() {
    report_test::window().clear();
    PRINT();
    return window_lines();
  }

  std::vector<std::string> list_file(std::string_view name) {
    std::vector<std::string> lines;
    for (const std::string& line : file_lines(name)) lines.push_back(report_test::trimmed(line));
    return lines;
  }
};

TEST_F(PrintCommandTest, NodeCoordinatesOfAllNodesToTheWindow) {
  small_model({"NODE", "COORDINATE", "ALL", "END", "END"});
  const auto lines = print();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], std::string(Row().right(1, 7, "1").right(9, 15, "1").right(18, 30, "0.000000")
                                      .right(32, 45, "0.000000").right(47, 60, "0.000000")
                                      .right(66, 67, "6")));
  EXPECT_FALSE(std::filesystem::exists(path("M.LIS")));
}

}  // namespace
}  // namespace blm
