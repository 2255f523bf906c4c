// Transformation printout: the six-line blocks, one given transformation,
// blocks kept whole on a window page, and the empty table.
#include "reports/tables/transformation_printout.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"

namespace blm {
namespace {

using report_test::Row;

class TransformationPrintoutTest : public report_test::ReportTest {
 protected:
  static std::int32_t transformation(std::int32_t number, std::array<float, 12> m) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWTRN(number, m, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  static constexpr std::array<float, 12> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

  static std::vector<std::string> block(std::string_view number,
                                        std::array<std::array<std::string_view, 4>, 3> rows) {
    std::vector<std::string> lines = {"", Row().put(1, " Transformation number:").right(30, 40, number)};
    for (std::size_t r = 0; r < 3; ++r) {
      Row row;
      if (r == 0) row.put(5, "T:");
      row.right(20, 31, rows[r][0]).right(33, 44, rows[r][1]).right(46, 57, rows[r][2])
          .right(59, 70, rows[r][3]);
      lines.push_back(row);
    }
    lines.push_back("");
    return lines;
  }

  static void all(std::int32_t screen) { PRITRN(2, screen, 24, "F", 3, 0.001f, 0.001f, NONEPT(), 0); }
};

TEST_F(TransformationPrintoutTest, BlocksOfAllTransformations) {
  model_lines({});
  transformation(5, kIdentity);
  // Rotation of 90 degrees about Z, moved by (1, 2, -3): stored column by
  // column, the translation last.
  transformation(7, {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, -3});
  const auto lines = to_window([] { all(1); });
  std::vector<std::string> expected =
      block("5", {{{"1.000", "0.000", "0.000", "0.000"},
                   {"0.000", "1.000", "0.000", "0.000"},
                   {"0.000", "0.000", "1.000", "0.000"}}});
  const auto second = block("7", {{{"0.000", "-1.000", "0.000", "1.000"},
                                   {"1.000", "0.000", "0.000", "2.000"},
                                   {"0.000", "0.000", "1.000", "-3.000"}}});
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(lines, expected);
}

TEST_F(TransformationPrintoutTest, OneGivenTransformation) {
  model_lines({});
  transformation(5, kIdentity);
  const std::int32_t seven = transformation(7, kIdentity);
  const auto lines = to_window([seven] { PRITRN(2, 1, 24, "F", 3, 0.001f, 0.001f, seven, 0); });
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], std::string(Row().put(1, " Transformation number:").right(30, 40, "7")));
}

TEST_F(TransformationPrintoutTest, BlockIsNotSplitByTheWindowPrompt) {
  // Three blocks fill 18 of the 22 lines of a window page: the fourth asks
  // first, and END leaves the table with three whole blocks.
  model_lines({"END"});
  for (std::int32_t n = 1; n <= 4; ++n) transformation(n, kIdentity);
  const auto lines = to_window([] { all(1); });
  EXPECT_EQ(lines.size(), 18u);
}

TEST_F(TransformationPrintoutTest, EmptyTableAndPrintFilePage) {
  model_lines({});
  EXPECT_TRUE(to_window([] { all(1); }).empty());
  EXPECT_TRUE(said("TRANSFORMATION               TABLE IS EMPTY"));
  EXPECT_TRUE(to_print_file([] { all(0); }).empty());
  transformation(3, kIdentity);
  const auto lines = to_print_file([] { all(0); });
  // Page start, main heading, the sub heading, then the block.
  ASSERT_EQ(lines.size(), 5u + 6u);
  EXPECT_EQ(lines[3].substr(35), " TRANSFORMATIONS");
  EXPECT_EQ(lines[6], " " + std::string(Row().put(1, " Transformation number:").right(30, 40, "3")));
}

}  // namespace
}  // namespace blm
