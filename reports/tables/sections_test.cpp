// Section printout: the short table, the detailed blocks per kind with and
// without the computed properties, one section, the empty table, faults.
#include "reports/tables/sections.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/report_test_support.h"

namespace blm {
namespace {

using report_test::Row;

// Each test builds a small model with make() or thickness(), runs PRISCT to the window or to the
// print file, and compares the captured lines with expected ones built column by column.
// model_lines() comes first in the tests and also supplies the answers for the page prompt. The
// helpers block_start(), value_line() and property_lines() compose the expected detailed block,
// and append() joins the pieces. file_body() strips page and heading lines, so print-file tests
// compare blocks only, while window tests compare the lines directly.
class SectionsTest : public report_test::ReportTest {
 protected:
  // Section NUMBER of KIND: properties 1..16 hold 1.0 .. 16.0, then the
  // type parameters from element 25 in their order.
  static std::int32_t make(std::int32_t number, std::int32_t kind, std::vector<float> parameters) {
    // The 24 leading values are elements 1 to 24, so the inserted parameters start at index 24,
    // which is element 25. Elements 17 to 24 stay 0.
    std::vector<float> values(24, 0.0f);
    for (std::size_t k = 0; k < 16; ++k) values[k] = static_cast<float>(k + 1);
    values.insert(values.end(), parameters.begin(), parameters.end());
    // A kind with a positive section_values() gets exactly that many values: short parameter lists
    // are filled with zeros and longer ones are cut. For other kinds the size stays at 24 plus the
    // parameters given.
    values.resize(static_cast<std::size_t>(section_values(kind) > 0 ? section_values(kind) : values.size()), 0.0f);
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(number, kind, 0, values.data(), static_cast<std::int32_t>(values.size()), pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // A section of kind 8 is stored with its thickness as the only value, without the property
  // elements, so make() with its 24 leading values does not suit it.
  static std::int32_t thickness(std::int32_t number, float t) {
    const float value = t;
    std::int32_t pointer = NONEPT(), status = 0;
    NEWSCT(number, 8, 0, &value, 1, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // The label starts in column 1 and the value ends in column 78, so the expected value must
  // already carry the decimals that the test passes to PRISCT.
  static std::string value_line(std::string_view label, std::string_view value) {
    return Row().put(1, label).right(60, 78, value);
  }

  static std::vector<std::string> block_start(std::string_view number, std::string_view type) {
    return {"", "", Row().put(1, "SECTION NUMBER :").right(20, 30, number),
            Row().put(1, "SECTION TYPE   :").put(20, type), ""};
  }

  // The property lines AREA .. (COUNT lines) with the values 1.0 .. COUNT.
  static std::vector<std::string> property_lines(std::size_t count) {
    // The order is that of elements 1 to 16, because line k is expected to show the value k that
    // make() stored there. COUNT must not exceed 16. The tests ask for 14, so the two centroid
    // location lines are expected to be absent from the blocks.
    static const std::array<std::string_view, 16> labels = {
        "AREA    CROSS SECTION AREA",
        "IX      TORSIONAL MOMENT OF INERTIA ABOUT SHEAR CENTRE",
        "IY      MOMENT OF INERTIA ABOUT Y AXIS",
        "IZ      MOMENT OF INERTIA ABOUT Z AXIS",
        "IYZ     PRODUCT OF INERTIA ABOUT Y AND Z AXES",
        "WXMIN   MIN. TORSIONAL SECTION MODULUS ABOUT SHEAR CENTRE",
        "WYMIN   MIN. SECTION MODULUS ABOUT Y AXIS",
        "WZMIN   MIN. SECTION MODULUS ABOUT Z AXIS",
        "SHARY   SHEAR AREA IN THE DIRECTION OF Y AXIS",
        "SHARZ   SHEAR AREA IN THE DIRECTION OF Z AXIS",
        "SHCENY  SHEAR CENTRE LOCATION FROM CENTROID Y COMPONENT",
        "SHCENZ  SHEAR CENTRE LOCATION FROM CENTROID Z COMPONENT",
        "SY      STATIC AREA MOMENT ABOUT Y AXIS",
        "SZ      STATIC AREA MOMENT ABOUT Z AXIS",
        "CY      CENTROID LOC. FROM BOTTOM RIGHT CORNER Y COMPONENT",
        "CZ      CENTROID LOC. FROM BOTTOM RIGHT CORNER Z COMPONENT"};
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < count; ++k)
      lines.push_back(value_line(labels[k], std::to_string(k + 1) + ".000000"));
    return lines;
  }

  // The body lines of a detailed printout on the print file: after the page
  // start, the main heading and the three sub-heading lines, without the
  // carriage-control column.
  std::vector<std::string> file_body(const std::function<void()>& body) {
    // Five lines go before the body: page start, main heading and three sub-heading lines. The
    // test for empty lines is needed because substr(1) throws on an empty string.
    std::vector<std::string> lines = to_print_file(body);
    std::vector<std::string> rows;
    for (std::size_t k = 5; k < lines.size(); ++k) rows.push_back(lines[k].empty() ? "" : lines[k].substr(1));
    return rows;
  }

  static void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }
};

TEST_F(SectionsTest, ShortTableShowsTheMainDimension) {
  model_lines({});
  make(7, 1, {});
  make(8, 2, {0.46f, 0.5f, 0.02f, 1.0f, 1.0f});
  thickness(9, 0.025f);
  make(10, 3, {0.8f, 0.01f, 0.3f, 0.02f, 0.3f, 0.02f, 1.0f, 1.0f});
  const auto lines = to_window([] { PRISCT(1, 1, 24, "F", 6, NONEPT(), 0, 1); });
  const std::vector<std::string> expected = {
      "",
      Row().put(2, "SECTION NO").put(20, "SECTION TYPE").put(37, "DIAM. / HEIGHT / TH."),
      Row().put(1, std::string(16, '-')).put(19, std::string(16, '-')).put(37, std::string(20, '-')),
      Row().right(1, 16, "7").put(19, "GENERAL"),
      Row().right(1, 16, "8").put(19, "PIPE").right(37, 56, "0.500000"),
      Row().right(1, 16, "9").put(19, "THICKNESS").right(37, 56, "0.025000"),
      Row().right(1, 16, "10").put(19, "I").right(37, 56, "0.800000"),
  };
  EXPECT_EQ(lines, expected);
}

// The count of 25 is 5 opening lines, 4 parameters, a blank line, 14 properties and a closing
// blank line. The first parameter, 0.46, has no line of its own, which shows that printing starts
// at element 26.
TEST_F(SectionsTest, PipeBlockWithProperties) {
  model_lines({});
  make(8, 2, {0.46f, 0.5f, 0.02f, 1.0f, 1.0f});
  const auto lines = file_body([] { PRISCT(2, 0, 60, "F", 6, NONEPT(), 0, 0); });
  std::vector<std::string> expected = block_start("8", "PIPE");
  append(expected, {value_line("DY      OUTER DIAMETER", "0.500000"),
                    value_line("T       WALL THICKNESS", "0.020000"),
                    value_line("SFY     SHEAR FACTOR Y-DIRECTION", "1.000000"),
                    value_line("SFZ     SHEAR FACTOR Z-DIRECTION", "1.000000"), ""});
  append(expected, property_lines(14));
  expected.push_back("");
  EXPECT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines, expected);
}

// Detail 2 adds 14 property lines to the GENERAL block but none to the thickness block, which has
// 8 lines at either level: 5 to open, the value and two blank lines. At detail 1 the GENERAL block
// shrinks to the 5 opening lines and one blank line.
TEST_F(SectionsTest, GeneralAndThicknessBlocks) {
  model_lines({});
  make(7, 1, {});
  thickness(9, 0.025f);
  const auto lines = file_body([] { PRISCT(2, 0, 60, "F", 6, NONEPT(), 0, 0); });
  std::vector<std::string> expected = block_start("7", "GENERAL");
  append(expected, property_lines(14));
  expected.push_back("");
  append(expected, block_start("9", "THICKNESS"));
  append(expected, {value_line("TH      THICKNESS", "0.025000"), "", ""});
  EXPECT_EQ(lines, expected);
  // Without properties a GENERAL block has six lines.
  EXPECT_EQ(file_body([] { PRISCT(1, 0, 60, "F", 6, NONEPT(), 0, 0); }).size(), 6u + 8u);
}

TEST_F(SectionsTest, WebLocationTexts) {
  struct Case {
    std::int32_t kind;
    float side;
    std::string_view text;
  };
  // The values sit around the rounding limits. 0.4 and -0.4 count as 0 and give NEGATIVE, 0.6 and
  // 1.49 count as 1 and give POSITIVE, and 2.0 matches neither. -0.5 must count as -1, so a half
  // is rounded away from zero; rounding to even would give 0 and the wrong text.
  const Case cases[] = {{5, 0.4f, "NEGATIVE"}, {5, 0.6f, "POSITIVE"}, {5, 2.0f, "????????"},
                        {10, -0.4f, "NEGATIVE"}, {10, 1.49f, "POSITIVE"}, {10, -0.5f, "????????"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    // Section number 1 is made anew in each round, and the 14 lines asserted below are one block,
    // so each round relies on a model that holds no section from the round before.
    model_lines({});
    // CHANNEL: seven parameters, the side in element 32; L-SECTION: six,
    // the side in element 31.
    std::vector<float> parameters = {1, 2, 3, 4, 5, 6};
    // The extra 0 moves the side of a channel from element 31 to element 32. Without it the two
    // kinds would test the same element.
    if (c.kind == 5) parameters.push_back(0.0f);
    parameters.push_back(c.side);
    make(1, c.kind, parameters);
    const auto lines = to_window([] { PRISCT(1, 1, 24, "F", 6, NONEPT(), 0, 0); });
    // Both kinds give 14 lines: 5 to open, 6 numeric parameters, the web location and two blank
    // lines. The web location therefore has index 11 in either case.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[11], std::string(Row().put(1, "K       WEB LOCATION IN LOCAL Y-DIRECTION").put(60, c.text)));
  }
}

// Print order differs from storage order. The web thickness 0.01 is stored second but printed
// fourth, after the flange width 0.1 and the flange thickness 0.015. The seventh parameter, 0.0,
// has no line, and the eighth, 1.0, gives POSITIVE.
TEST_F(SectionsTest, ChannelParametersInPrintOrder) {
  model_lines({});
  make(3, 5, {0.3f, 0.01f, 0.1f, 0.015f, 1.0f, 2.0f, 0.0f, 1.0f});
  const auto lines = to_window([] { PRISCT(1, 1, 24, "F", 3, NONEPT(), 0, 0); });
  std::vector<std::string> expected = block_start("3", "CHANNEL");
  append(expected, {value_line("HZI     HEIGHT AT END", "0.300"),
                    value_line("BY      FLANGE WIDTH", "0.100"),
                    value_line("TZ      FLANGE THICKNESS", "0.015"),
                    value_line("TY      WEB THICKNESS", "0.010"),
                    value_line("SFY     SHEAR FACTOR Y DIRECTION", "1.000"),
                    value_line("SFZ     SHEAR FACTOR Z DIRECTION", "2.000"),
                    Row().put(1, "K       WEB LOCATION IN LOCAL Y-DIRECTION").put(60, "POSITIVE"),
                    "", ""});
  EXPECT_EQ(lines, expected);
}

// Four lines are three heading lines and one row, so section 7 must not appear although it comes
// first in the model.
TEST_F(SectionsTest, OneGivenSection) {
  model_lines({});
  make(7, 1, {});
  const std::int32_t pipe = make(8, 2, {0.46f, 0.5f, 0.02f, 1.0f, 1.0f});
  const auto lines = to_window([&] { PRISCT(1, 1, 24, "F", 6, pipe, 0, 1); });
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], std::string(Row().right(1, 16, "8").put(19, "PIPE").right(37, 56, "0.500000")));
}

TEST_F(SectionsTest, BlockIsKeptTogetherOnAWindowPage) {
  // Two 20-line blocks on 22 usable lines: the prompt comes between them.
  model_lines({"END"});
  make(1, 1, {});
  make(2, 1, {});
  // A GENERAL block at detail 2 has 5 opening lines, 14 properties and a blank line, 20 in all.
  // Two such blocks cannot share the 22 lines, and END at the prompt leaves just the first one.
  EXPECT_EQ(to_window([] { PRISCT(2, 1, 24, "F", 6, NONEPT(), 0, 0); }).size(), 20u);
  EXPECT_TRUE(said("CONTINUE or END"));
  model_lines({"CONTINUE"});
  make(1, 1, {});
  make(2, 1, {});
  const auto lines = to_window([] { PRISCT(2, 1, 24, "F", 6, NONEPT(), 0, 0); });
  ASSERT_EQ(lines.size(), 40u);
  // The second block starts at index 20 with its two blank lines, so its number line is at index
  // 22.
  EXPECT_EQ(lines[22], std::string(Row().put(1, "SECTION NUMBER :").right(20, 30, "2")));
}

TEST_F(SectionsTest, PrintFilePageAndEmptyModel) {
  model_lines({});
  // An empty model writes nothing on either output, not even a heading, but the message is
  // expected on the window only. The print-file call runs first so that the check for no message
  // is not met by the window's message.
  EXPECT_TRUE(to_print_file([] { PRISCT(1, 0, 60, "F", 6, NONEPT(), 0, 1); }).empty());
  EXPECT_FALSE(said("SECTION TABLE IS EMPTY"));
  EXPECT_TRUE(to_window([] { PRISCT(1, 1, 24, "F", 6, NONEPT(), 0, 1); }).empty());
  EXPECT_TRUE(said("SECTION TABLE IS EMPTY"));
  make(7, 1, {});
  const auto lines = to_print_file([] { PRISCT(1, 0, 60, "F", 6, NONEPT(), 0, 1); });
  // Page start, main heading, sub heading, three table-heading lines, row.
  ASSERT_EQ(lines.size(), 9u);
  // Index 35 is the blank before the title. The next two checks pin the underline to nine signs
  // followed by blanks, one sign more than the eight letters of SECTIONS.
  EXPECT_EQ(lines[3].substr(35), " SECTIONS");
  EXPECT_EQ(lines[4].substr(35, 10), " =========");
  EXPECT_EQ(lines[4].substr(45, 2), "  ");
  EXPECT_EQ(lines[8], " " + std::string(Row().right(1, 16, "7").put(19, "GENERAL")));
}

// A section of a kind no road makes is a damaged model file, the kind
// named, never a system error of the printout.
TEST_F(SectionsTest, UnknownKindIsDamage) {
  model_lines({});
  make(4, 12, {1.0f});
  // EXPECT_EXIT runs the statement in a child process, because the fault ends the program. Its
  // matchers see only what the child writes to stderr, so the program's output is directed there
  // before anything is printed.
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        PRTHDG(1);
        PRISCT(1, 1, 24, "F", 6, NONEPT(), 0, 1);
      },
      ::testing::ExitedWithCode(1),
      ::testing::AllOf(::testing::HasSubstr("THE MODEL FILE IS DAMAGED"), ::testing::HasSubstr("SCTKD  =         12"),
                       ::testing::Not(::testing::HasSubstr("SYSTEM ERROR"))));
}

}  // namespace
}  // namespace blm
