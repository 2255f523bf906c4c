// Soil data printout: the four tables with their formats and rounding,
// several tables in one call, and models without soil data.
#include "reports/tables/soil_printout.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"

namespace blm {
namespace {

using report_test::Row;

class SoilPrintoutTest : public report_test::ReportTest {
 protected:
  static void record(std::int32_t kind, std::vector<float> values) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCA(0, NONEPT(), kind, values.data(), static_cast<std::int32_t>(values.size()), pointer,
           status);
    EXPECT_EQ(status, 0);
  }
  static void soil(std::int32_t screen) { PRISOI(screen, 24, "F", 2, "F", 6); }

  std::vector<std::string> file_body_of(const std::function<void()>& body) {
    return to_print_file(body);
  }
  // Pages begin with a form feed.
  static int pages_of(const std::vector<std::string>& lines) {
    int n = 0;
    for (const std::string& line : lines) n += line.find('\f') != std::string::npos ? 1 : 0;
    return n;
  }
  static int count_of(const std::vector<std::string>& lines, std::string_view text) {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  static bool contains(const std::vector<std::string>& lines, std::string_view text) {
    return count_of(lines, text) > 0;
  }
};

TEST_F(SoilPrintoutTest, SoilTypesAndCodes) {
  model_lines({"TYPE", "PY-TZ-QZ-CODE", "END"});
  record(10, {0, 2.5f, 19000, 30, 5000, 25000, 0.02f, 1, 0.5f, 1, 0.9f, 0.004f});
  record(13, {-12.5f, 283.6f, 2, 3});
  record(11, {1, 2, 3});
  const auto lines = to_window([] { soil(1); });
  ASSERT_EQ(lines.size(), 7u + 7u);
  EXPECT_EQ(lines[3], "SOI   TOTAL     FRICT   UNDRAINED SHEAR AT          OVER        GAP TRES/ TZZ");
  EXPECT_EQ(lines[4], "TYP UNIT WEIGHT ANGLE   Z = 0.0   Z = 100.0   EPSC  CONS. API-J VAL TMAX  RES");
  // A soil type 2.5 is type 3.
  EXPECT_EQ(lines[6], std::string(Row().right(1, 3, "3").right(5, 15, "1.9000E+04").right(17, 21, "30.00")
                                      .right(23, 33, "5.0000E+03").right(35, 45, "2.5000E+04")
                                      .right(47, 51, "0.02").right(53, 57, "1.00").right(59, 63, "0.50")
                                      .right(65, 67, "1").right(69, 73, "0.90").right(75, 79, "0.004")));
  EXPECT_EQ(lines[11], "Z LEVEL    PY-CODE   TZ-CODE   QZ-CODE");
  // A code held as 283.6 is 284.
  EXPECT_EQ(lines[13], std::string(Row().right(1, 10, "-12.50").right(12, 20, "284").right(22, 30, "2")
                                       .right(32, 40, "3")));
}

TEST_F(SoilPrintoutTest, SkinFrictionAndTipResistanceShareTheirColumns) {
  model_lines({"SKIN-FRICTION", "TIP-RESISTANCE", "END"});
  record(14, {-5, 1000, 500, 2e6f, 0.01f, 0, 0.3f, 0.1f});
  record(15, {-40, 0, 0, 0, 0, 3e6f, 0.35f, 0.1f});
  const auto lines = file_body_of([] { soil(0); });
  // Each table on its own page with its own title.
  ASSERT_EQ(pages_of(lines), 2);
  EXPECT_TRUE(contains(lines, "  SKIN FRICTION"));
  EXPECT_TRUE(contains(lines, "  TIP RESISTANCE"));
  EXPECT_TRUE(contains(lines, " " + std::string(Row().right(1, 10, "-5.00").right(12, 22, "1.0000E+03")
                                                      .right(24, 34, "5.0000E+02").right(36, 46, "2.0000E+06")
                                                      .right(48, 53, "0.01").right(55, 65, "0.0000E+00")
                                                      .right(67, 72, "0.30").right(74, 79, "0.10"))));
  EXPECT_EQ(count_of(lines, "PEAK SKIN FRICTION IN"), 2);
}

TEST_F(SoilPrintoutTest, ModelsWithoutSoilData) {
  // No attribute record at all: the message and the end of the command.
  model_lines({"TYPE", "TYPE"});
  EXPECT_TRUE(to_window([] { soil(1); }).empty());
  EXPECT_TRUE(said("SOIL DATA TABLE IS EMPTY"));
  // Concept attributes but no soil data: each table empty, no message,
  // the list again until END.
  model_lines({"TYPE", "SKIN-FRICTION", "END"});
  record(5, {500, 1});
  const auto lines = to_window([] { soil(1); });
  EXPECT_EQ(lines.size(), 0u);
  EXPECT_FALSE(said("SOIL DATA TABLE IS EMPTY"));
}

}  // namespace
}  // namespace blm
