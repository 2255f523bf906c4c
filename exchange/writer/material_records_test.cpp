// Tests of the material records: the record of each kind with its count
// and type value, the general spring with its inverted matrix, a layered
// material with its layers, the transformation of an orthotropic solid,
// the materials reported and skipped, the name record before each, and a
// count that does not fit the kind.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "exchange/writer/material_records.h"
#include "exchange/writer/writer_test_support.h"

namespace blm::writer_test {
namespace {

class MaterialRecordsTest : public WriterTest {
 protected:
  // Material NUMBER of KIND with COUNT reals 1, 2, 3, ... (then OVERRIDES
  // at their positions from 1).
  static std::int32_t stored(std::int32_t number, std::int32_t kind, std::int32_t count,
                             std::vector<std::pair<int, float>> overrides = {}) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k + 1);
    for (auto [at, value] : overrides) v[static_cast<std::size_t>(at - 1)] = value;
    // COUNT values exactly: a test may store a count the kind does not.
    std::int32_t pointer = NONEPT(), status = 0;
    NEWMAT(number, kind, v.data(), count, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  void write_materials() {
    write([&] { WMAT(values_, 599, kUnit, 1, "BELMOKAR", 8, cards_, status_); });
  }
  // The number followed by reals FIRST..LAST of the stored 1, 2, 3, ...
  static std::vector<double> reals(double number, int first, int last) {
    std::vector<double> v = {number};
    for (int k = first; k <= last; ++k) v.push_back(k);
    return v;
  }
};

// Kinds whose record holds the first E stored reals as they are.
TEST_F(MaterialRecordsTest, FixedCountKinds) {
  struct Case {
    std::int32_t kind;
    const char* record;
    int count;
  };
  const Case cases[] = {
      {1, "MISOSEL", 5},  {29, "MISOPL", 14}, {30, "MISOPL", 16},  {7, "MISOHL", 5},
      {8, "MISOHNL", 6},  {9, "MISOEML", 1},  {10, "MISOAL", 7},   {13, "MAXSPR", 1},
      {14, "MAXDMP", 1},  {17, "MISTEL", 9},  {24, "MORSMEL", 16}, {26, "MORSSEL", 5},
      {33, "MCNT", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    model_lines({});
    stored(4, c.kind, c.count);
    write_materials();
    EXPECT_EQ(status_, 0);
    EXPECT_EQ(lines_, record(c.record, reals(4, 1, c.count)));
  }
}

// Plastic kinds 2 to 5: 2A + 8 reals with A = real 8, field 2 the type
// value.
TEST_F(MaterialRecordsTest, PlasticMaterialTakesItsCurveLength) {
  stored(6, 3, 12, {{8, 2.0f}});
  write_materials();
  // 12 reals: field 2 is 2.0 in place of real 1, then reals 2..12.
  EXPECT_EQ(lines_, record("MISOPL", {6, 2, 2, 3, 4, 5, 6, 7, 2, 9, 10, 11, 12}));
}

// Non-linear tension kinds 18 to 22: 2A + 13 with A = real 12, type value
// 1 to 5; the temperature curve: 2A + 1 with A = real 1.
TEST_F(MaterialRecordsTest, CurveLengthsOfTensionAndTemperatureMaterials) {
  stored(1, 19, 15, {{12, 1.0f}});
  write_materials();
  EXPECT_EQ(lines_, record("MTENONL", {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 13, 14, 15}));

  model_lines({});
  stored(2, 23, 5, {{1, 2.0f}});
  write_materials();
  EXPECT_EQ(lines_, record("MTEMP", {2, 2, 2, 3, 4, 5}));
}

// A general spring given as a flexibility (real 1 above 0) goes out as its
// stiffness: triangle 2, 0, 4 of order 2 becomes 0.5, 0, 0.25. Real 1 is
// not written; the record carries N and the triangle.
TEST_F(MaterialRecordsTest, GeneralSpringMatrixIsInvertedWhenAskedFor) {
  std::vector<float> v(23, 0.0f);
  v[0] = 1.0f;
  v[1] = 2.0f;
  v[2] = 2.0f;
  v[3] = 0.0f;
  v[4] = 4.0f;
  material(3, 15, v);
  v[0] = 0.0f;
  material(4, 15, v);
  material(5, 16, v);
  write_materials();
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        card("MGSPRNG", {3, 2, 0.5, 0}), card("", {0.25, 0, 0, 0}),
                        card("MGSPRNG", {4, 2, 2, 0}), card("", {4, 0, 0, 0}),
                        card("MGDAMP", {5, 2, 2, 0}), card("", {4, 0, 0, 0}),
                    }));
}

// Out-of-range orders are reported and the material gets no record.
TEST_F(MaterialRecordsTest, SpringsOfIllegalOrderAreReportedAndSkipped) {
  std::vector<float> spring(23, 0.0f);
  spring[1] = 7.0f;
  material(1, 15, spring);
  std::vector<float> two_node(81, 0.0f);
  two_node[1] = 6.0f;
  two_node[2] = 7.0f;
  material(2, 31, two_node);
  two_node[1] = 1.0f;
  two_node[2] = 0.0f;
  material(3, 36, two_node);
  two_node[2] = 1.0f;  // M = 2: E = 6
  material(4, 35, two_node);
  write_materials();
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"MGLMASS"}));
  EXPECT_EQ(lines_, record("MGLMASS", {4, 0, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(said("MATERIAL TYPE MATGNS WITH        7"));
  EXPECT_TRUE(said("MATERIAL TYPE TWO NODE SPRING"));
  EXPECT_TRUE(said("WITH TOTALLY       13 DEGREES OF FREEDOM"));
  EXPECT_TRUE(said("MATERIAL TYPE TWO NODE DAMPER"));
  EXPECT_TRUE(said("WITH TOTALLY        1 DEGREES OF FREEDOM"));
}

// A layered material with two layers: the named card with the number and
// reals 1 to 3, then reals 4 and 5 and the 21 reals of each layer, 44
// values on 11 continuation cards.
TEST_F(MaterialRecordsTest, LayeredMaterialCarriesItsLayers) {
  const std::int32_t top = stored(8, 26, 5);
  std::vector<float> layer(21);
  for (std::size_t k = 0; k < layer.size(); ++k) layer[k] = 100.0f + static_cast<float>(k);
  const std::int32_t first = material(0, 28, layer);
  for (float& x : layer) x += 100.0f;
  const std::int32_t second = material(0, 28, layer);
  PMATIP(top, 116, first);
  PMATIP(first, 116, second);
  write_materials();
  std::vector<double> v = {8, 1, 2, 3, 4, 5};
  for (int k = 0; k < 21; ++k) v.push_back(100 + k);
  for (int k = 0; k < 21; ++k) v.push_back(200 + k);
  EXPECT_EQ(lines_, record("MORSSEL", v));
  EXPECT_EQ(lines_.size(), 12u);
  // A chain that goes round is a damaged model file.
  PMATIP(second, 116, first);
  EXPECT_EXIT(write_materials(), ::testing::ExitedWithCode(1),
              ::testing::AllOf(::testing::HasSubstr("CHAIN OF LAYERS GOES ROUND"),
                               ::testing::HasSubstr("ROUTINE: WMAT, STATUS: -15"),
                               ::testing::HasSubstr("THE MODEL FILE IS DAMAGED")));
}

// The orthotropic solid ends with its transformation's number, 0.0
// without one.
TEST_F(MaterialRecordsTest, OrthotropicSolidEndsWithItsTransformation) {
  stored(1, 27, 28);
  const std::int32_t turned = stored(2, 27, 28);
  PMATIP(turned, 3, transformation(6, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  write_materials();
  std::vector<double> plain = reals(1, 1, 28), with = reals(2, 1, 28);
  plain.push_back(0);
  with.push_back(6);
  std::vector<std::string> expected = record("MORSSOL", plain);
  for (const std::string& line : record("MORSSOL", with)) expected.push_back(line);
  EXPECT_EQ(lines_, expected);
}

// The name record comes before the material's own record, also for a
// material that gets none.
TEST_F(MaterialRecordsTest, NameRecordComesFirst) {
  std::vector<float> spring(23, 0.0f);
  spring[1] = 9.0f;
  const std::int32_t skipped = material(2, 15, spring);
  const std::int32_t steel = stored(5, 1, 5);
  for (auto [m, text] : {std::pair{skipped, "SOFT"}, std::pair{steel, "STEEL"}}) {
    std::int32_t name = NONEPT(), k = 0, status = 0;
    NEWNAM(text, static_cast<std::int32_t>(std::string_view(text).size()), name, k, status);
    PMATIP(m, 115, name);
  }
  write_materials();
  EXPECT_EQ(names(), (std::vector<std::string>{"TDMATER", "TDMATER", "MISOSEL"}));
  EXPECT_EQ(lines_[0], card("TDMATER", {4, 2, 104, 0}));
  EXPECT_EQ(lines_[2], card("TDMATER", {4, 5, 105, 0}));
}

// A stored count that does not fit the kind is a damaged model file, as
// are the points of a curve that its count does not hold, and a value a
// kind fixes the range of out of it: named, never a system error.
TEST_F(MaterialRecordsTest, CountThatDoesNotFitTheKindIsDamage) {
  const auto damaged = [](const std::string& named) {
    return ::testing::AllOf(::testing::HasSubstr("THE MODEL FILE IS DAMAGED"),
                            ::testing::Not(::testing::HasSubstr("SYSTEM ERROR")), ::testing::ContainsRegex(named));
  };
  const auto write = [this] {
    open_file();
    program_test::output_to_stderr();
    WMAT(values_, 599, kUnit, 1, "BELMOKAR", 8, cards_, status_);
  };
  EXPECT_EXIT((stored(1, 1, 4), write()), ::testing::ExitedWithCode(1), damaged("MATKD *= *1 <> NVAL *= *4"));
  // A plastic curve of 14 values (3 points) whose eighth value says 5.
  EXPECT_EXIT((stored(2, 3, 14, {{8, 5.0f}}), write()), ::testing::ExitedWithCode(1),
              damaged("NVAL *= *14 <> NPOINT *= *5"));
  // Kinematic hardening (a tension curve of 13 values, no points) whose
  // ninth value, a fraction, is 2.
  EXPECT_EXIT((stored(3, 21, 13, {{12, 0.0f}, {9, 2.0f}}), write()), ::testing::ExitedWithCode(1),
              damaged("ISOTROPIC AND KINEMATIC HARDENING"));
}

}  // namespace
}  // namespace blm::writer_test
