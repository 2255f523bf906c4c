// Material printout: the short table, the blocks of the plain kinds with
// their optional lines, curves, matrices, contact and layered shells, and
// the empty table.
#include "reports/tables/material_printout.h"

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

// Runs PRIMAT on small models and compares the captured rows with rows put together column by
// column, so a shifted field fails a test just as a wrong number does. A test first calls
// model_lines, then adds materials with make, then captures the output through blocks, to_window
// or to_print_file. The order of the make calls matters, since the printout follows the material
// sequence. Pointers from make are kept where layers are chained or one material is asked for. The
// tests for damaged models use exit assertions, because the printout ends the program there.
class MaterialPrintoutTest : public report_test::ReportTest {
 protected:
  static std::int32_t make(std::int32_t number, std::int32_t kind, std::vector<float> values) {
    // The list is padded with zeros or cut to the length material_values gives for the kind, so a
    // test can write the leading values alone. A result of 0 or less leaves the list as written.
    if (material_values(kind) > 0) values.resize(static_cast<std::size_t>(material_values(kind)), 0.0f);
    std::int32_t pointer = NONEPT(), status = 0;
    NEWMAT(number, kind, values.data(), static_cast<std::int32_t>(values.size()), pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Detailed blocks on the print file, without the page start, the main
  // heading, the sub heading and the carriage-control column.
  std::vector<std::string> blocks(std::string_view letter = "E", std::int32_t decimals = 4) {
    const std::string l(letter);
    const auto lines =
        to_print_file([&] { PRIMAT(0, 60, l, decimals, NONEPT(), 0, 0); });
    std::vector<std::string> rows;
    // The first five captured lines are the page start and the headings. An empty row is passed on
    // as it is, because substr(1) on an empty string throws.
    for (std::size_t k = 5; k < lines.size(); ++k)
      rows.push_back(lines[k].empty() ? "" : lines[k].substr(1));
    return rows;
  }

  static std::vector<std::string> head(std::string_view number, std::string_view type) {
    return {"", Row().put(1, "MATERIAL NUMBER :").right(20, 30, number),
            Row().put(1, "MATERIAL TYPE   :").put(20, type), ""};
  }
  static std::string value(std::string_view label, std::string_view v) {
    return Row().put(1, label).right(52, 70, v);
  }
  static void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }
};

TEST_F(MaterialPrintoutTest, IsotropicWithoutOptionalValues) {
  model_lines({});
  make(1, 1, {2.1e11f, 0.3f, 0.0f, 0.0f, 0.0f});
  make(2, 1, {2.0e11f, 0.25f, -7850.0f, 0.02f, 1.2e-5f});
  std::vector<std::string> expected = head("1", "Linear isotropic elastic, structural analysis");
  append(expected, {value("Young's modulus", "2.1000E+11"), value("Poisson's ratio", "3.0000E-01"), ""});
  // A negative density is left out as well.
  append(expected, head("2", "Linear isotropic elastic, structural analysis"));
  append(expected, {value("Young's modulus", "2.0000E+11"), value("Poisson's ratio", "2.5000E-01"),
                    value("Specific damping", "2.0000E-02"),
                    value("Thermal expansion coefficient", "1.2000E-05"), ""});
  EXPECT_EQ(blocks(), expected);
}

TEST_F(MaterialPrintoutTest, ShortTableLeavesLayersOut) {
  model_lines({});
  make(3, 13, {5.0f});
  // The layer stands between two springs and dampers in the sequence, so a skip that ended the
  // loop early would lose material 5.
  make(4, 28, std::vector<float>(21, 1.0f));
  make(5, 14, {6.0f});
  const auto lines = to_window([] { PRIMAT(1, 24, "E", 4, NONEPT(), 0, 1); });
  const std::vector<std::string> expected = {
      "",
      Row().put(2, "MATERIAL NO").put(20, "MATERIAL TYPE"),
      Row().put(1, std::string(16, '-')).put(19, std::string(16, '-')),
      Row().right(3, 13, "3").put(20, "Axial spring"),
      Row().right(3, 13, "5").put(20, "Axial damper"),
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(MaterialPrintoutTest, KindWithoutText) {
  model_lines({});
  // A kinematic hardening curve of no points: eight values, the eighth 0.
  make(1, 3, std::vector<float>(8, 0.0f));
  const auto lines = blocks("F", 1);
  std::vector<std::string> expected = head("1", "Nonlinear isotropic hyper elastic");
  // The heading still names the kind; only the parameters are replaced by the note, with a blank
  // row on each side.
  append(expected, {"", " Text for this material not implemented", ""});
  EXPECT_EQ(lines, expected);
}

// A material of a kind no road makes (concrete, an orthotropic shell, a
// code beyond the kinds) is a damaged model file, its kind named, not a
// block of unknown type.
TEST_F(MaterialPrintoutTest, AKindNoRoadMakesIsDamage) {
  for (const std::int32_t kind : {6, 12, 40}) {
    SCOPED_TRACE(kind);
    // The model is built inside the statement under test, so each kind gets its own model in the
    // child process and the parent's is left alone.
    EXPECT_EXIT(
        {
          model_lines({});
          make(1, kind, std::vector<float>(15, 1.0f));
          blocks("F", 1);
        },
        ::testing::ExitedWithCode(1),
        ::testing::AllOf(::testing::HasSubstr("THE MODEL FILE IS DAMAGED"),
                         ::testing::ContainsRegex("MATKD *= *" + std::to_string(kind) + "\\b"),
                         ::testing::Not(::testing::HasSubstr("SYSTEM ERROR"))));
  }
}

TEST_F(MaterialPrintoutTest, StressStrainCurve) {
  model_lines({});
  // Hardening 0 leaves line 9 out; three points.
  make(5, 5, {2.1e11f, 0.3f, 7850.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 100, 0.001f, 200, 0.01f, 250, 0.1f});
  const auto lines = blocks("F", 3);
  std::vector<std::string> expected =
      head("5", "Nonlinear isotropic isotropic/kinematic hardening");
  // The columns repeat those of the curve block: stress in 8 to 26 and strain in 39 to 58.
  const auto point = [](std::string_view stress, std::string_view strain) {
    return std::string(Row().put(1, "Stress").right(8, 26, stress).put(32, "Strain").right(39, 58, strain));
  };
  // Elements 4 to 6 are 0, so damping, expansion and hardening are missing while the density of
  // 7850 stays.
  append(expected, {value("Poisson's ratio", "0.300"), value("Density", "7850.000"),
                    Row().put(1, "Number of stress-strain points").right(52, 70, "3"),
                    point("100.000", "0.001"), point("200.000", "0.010"), point("250.000", "0.100"), ""});
  EXPECT_EQ(lines, expected);
}

TEST_F(MaterialPrintoutTest, OneNodeMatricesInEFormat) {
  model_lines({});
  // Mass with 3 degrees of freedom: column order 11, 21, 31, 22, 32, 33.
  make(1, 34, {0.0f, 3.0f, 1, 2, 3, 4, 5, 6});
  // Materials 2 and 3 differ in their first element alone: 0 gives STIFFNESS and 1 gives
  // FLEXIBILITY.
  make(2, 15, {0.0f, 1.0f, 7.0f});
  make(3, 15, {1.0f, 1.0f, 7.0f});
  // The caller asks for F with 2 decimals, yet the expected matrix values are in E format with 4,
  // which shows that these matrices ignore the caller's format.
  const auto lines = blocks("F", 2);
  std::vector<std::string> expected = head("1", "Mass One Node");
  append(expected, {Row().put(1, "Matrix type").put(52, "MASS"),
                    Row().put(1, "No. of degrees of freedom").right(52, 70, "3"),
                    Row().right(1, 11, "1.0000E+00"),
                    Row().right(1, 11, "2.0000E+00").right(14, 24, "4.0000E+00"),
                    Row().right(1, 11, "3.0000E+00").right(14, 24, "5.0000E+00").right(27, 37, "6.0000E+00"),
                    ""});
  append(expected, head("2", "Spring to ground matrix"));
  append(expected, {Row().put(1, "Matrix type").put(52, "STIFFNESS"),
                    Row().put(1, "No. of degrees of freedom").right(52, 70, "1"),
                    Row().right(1, 11, "7.0000E+00"), ""});
  append(expected, head("3", "Spring to ground matrix"));
  append(expected, {Row().put(1, "Matrix type").put(52, "FLEXIBILITY"),
                    Row().put(1, "No. of degrees of freedom").right(52, 70, "1"),
                    Row().right(1, 11, "7.0000E+00"), ""});
  EXPECT_EQ(lines, expected);
}

TEST_F(MaterialPrintoutTest, TwoNodeDamperInTwoBands) {
  model_lines({});
  // 6 + 6 degrees of freedom: 78 values, value k = k.
  std::vector<float> values = {0.0f, 6.0f, 6.0f};
  // Each value equals its place in the stored triangle, so a printed number tells directly which
  // element was read. With the three leading values the list reaches 81, the full capacity of a
  // Material.
  for (int k = 1; k <= 78; ++k) values.push_back(static_cast<float>(k));
  make(1, 36, values);
  const auto lines = blocks();
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[4], std::string(Row().put(1, "Matrix type").put(52, "Damping")));
  EXPECT_EQ(lines[7], "");
  // Row 1: column 1 is value 1. Row 12, first band: columns 1..6 are the
  // values 12, 23, 33, 42, 50, 57 (column c starts at 1 + sum of 12..14-c).
  EXPECT_EQ(lines[8], std::string(Row().right(1, 11, "1.0000E+00")));
  EXPECT_EQ(lines[19], std::string(Row().right(1, 11, "1.2000E+01").right(14, 24, "2.3000E+01")
                                       .right(27, 37, "3.3000E+01").right(40, 50, "4.2000E+01")
                                       .right(53, 63, "5.0000E+01").right(66, 76, "5.7000E+01")));
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "");
  // Second band: row 7 holds column 7 (value 58); row 12 columns 7..12
  // (values 63, 68, 72, 75, 77, 78).
  EXPECT_EQ(lines[22], std::string(Row().right(1, 11, "5.8000E+01")));
  EXPECT_EQ(lines[27], std::string(Row().right(1, 11, "6.3000E+01").right(14, 24, "6.8000E+01")
                                       .right(27, 37, "7.2000E+01").right(40, 50, "7.5000E+01")
                                       .right(53, 63, "7.7000E+01").right(66, 76, "7.8000E+01")));
  EXPECT_EQ(lines[28], "");
}

TEST_F(MaterialPrintoutTest, ContactMaterial) {
  model_lines({});
  // The friction coefficient is stored here too, but model 2 must not print it; the second
  // material has the same values with model 3 and does.
  make(1, 33, {2.0f, 3.0f, 4.0f, 5.0f});
  make(2, 33, {3.0f, 3.0f, 4.0f, 5.0f});
  const auto lines = blocks("F", 1);
  std::vector<std::string> expected = head("1", "Contact material");
  append(expected, {"Perfect Sticking", value("Young's modulus", "3.0"),
                    value("Stress magnification factor", "4.0"), ""});
  append(expected, head("2", "Contact material"));
  append(expected, {"Linear Friction", value("Young's modulus", "3.0"),
                    value("Stress magnification factor", "4.0"),
                    value("Friction coefficient", "5.0"), ""});
  EXPECT_EQ(lines, expected);
}

TEST_F(MaterialPrintoutTest, LayeredShellWithTwoLayers) {
  model_lines({});
  const std::int32_t shell = make(1, 26, {0, 0, 1, 7850, 2});
  std::vector<float> layer(21, 0.0f);
  layer[0] = 60.0f;
  const std::int32_t first = make(2, 28, layer);
  // The vector can be reused because make takes its list by value, so the first layer keeps its
  // 60.
  layer[0] = 40.0f;
  const std::int32_t second = make(3, 28, layer);
  // Field 116 is the link write_layers follows. The shell points to the first layer and that one
  // to the second, whose own link is left unset and ends the chain.
  PMATIP(shell, 116, first);
  PMATIP(first, 116, second);
  const auto lines = blocks("F", 1);
  // The shell has 9 lines without a closing blank, the first layer 12, and the last layer 13 with
  // the blank.
  ASSERT_EQ(lines.size(), 9u + 12u + 13u);
  EXPECT_EQ(lines[8], value("Number of Layers", "2.0"));
  EXPECT_EQ(lines[9], value("Layer is % of Thickness of Shell", "60.0"));
  EXPECT_EQ(lines[21], value("Layer is % of Thickness of Shell", "40.0"));
  EXPECT_EQ(lines[33], "");
  // One given layered material prints its layers too.
  const auto one = to_print_file([shell] { PRIMAT(0, 60, "F", 1, shell, 0, 0); });
  // The capture here is not cut as in blocks(), so the five leading lines are counted in front of
  // the same 9 + 12 + 13 = 34 rows.
  EXPECT_EQ(one.size(), 5u + 34u);
}

// A chain of layers that goes round is a damaged model file, not a
// printout cut short.
TEST_F(MaterialPrintoutTest, AChainOfLayersThatGoesRoundIsDamage) {
  model_lines({});
  const std::int32_t shell = make(1, 26, {0, 0, 1, 7850, 2});
  const std::vector<float> layer(21, 50.0f);
  const std::int32_t first = make(2, 28, layer), second = make(3, 28, layer);
  PMATIP(shell, 116, first);
  PMATIP(first, 116, second);
  // The second layer points back to the first. The model has 3 materials, so the third step of the
  // walk still finds a successor and the printout stops there.
  PMATIP(second, 116, first);
  EXPECT_EXIT(PRIMAT(0, 60, "F", 1, shell, 0, 0), ::testing::ExitedWithCode(1),
              ::testing::AllOf(::testing::HasSubstr("CHAIN OF LAYERS GOES ROUND"),
                               ::testing::HasSubstr("THE MODEL FILE IS DAMAGED")));
}

TEST_F(MaterialPrintoutTest, EmptyTable) {
  model_lines({});
  // Neither the headings nor any row may reach the window; the message is checked apart from the
  // rows.
  EXPECT_TRUE(to_window([] { PRIMAT(1, 24, "E", 4, NONEPT(), 0, 0); }).empty());
  EXPECT_TRUE(said("MATERIAL TABLE IS EMPTY"));
  // The short table has a column heading of its own, and on the print file it must stay out as
  // well when there is no material.
  EXPECT_TRUE(to_print_file([] { PRIMAT(0, 60, "E", 4, NONEPT(), 0, 1); }).empty());
}

}  // namespace
}  // namespace blm
