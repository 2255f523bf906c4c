// PROPERTY MATERIAL and CHANGE MATERIAL with their input dialogs.
#include "modelling/properties/materials.h"

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "modelling/properties/mat_test_support.h"
#include "modelling/upper_seam.h"

namespace blm {
namespace {

using mat_test::Material;
using mat_test::MatTest;

class MaterialTest : public MatTest {
 protected:
  void TearDown() override {
    reset_upper_seam();
    MatTest::TearDown();
  }

  // The handler on a model prepared by SETUP, with LINES typed.
  template <class Setup>
  void run(std::int32_t change, std::vector<std::string> lines, Setup setup) {
    begin(std::move(lines));
    setup();
    MATECM(change, status_);
  }
  void property(std::vector<std::string> lines) { run(0, std::move(lines), [] {}); }

  std::int32_t status_ = -99;
};

// Position of M(row, column) of a symmetric matrix of order N in the lower
// triangle held column by column, counted by walking it.
std::size_t packed(int n, int row, int column) {
  if (row < column) std::swap(row, column);
  std::size_t k = 0;
  for (int c = 1; c <= n; ++c)
    for (int r = c; r <= n; ++r, ++k)
      if (r == row && c == column) return k;
  return k;
}

TEST_F(MaterialTest, LinearElasticTakesEveryDefaultAndTheNextFreeNumber) {
  property({"", "", "", "", "", "", "", "END"});
  const Material m = stored(1);
  EXPECT_EQ(m.number, 1);
  EXPECT_EQ(m.kind, 1);
  ASSERT_EQ(m.count, 5);
  EXPECT_FLOAT_EQ(m.values[0], 2.1e11f);
  EXPECT_FLOAT_EQ(m.values[1], 0.3f);
  EXPECT_FLOAT_EQ(m.values[2], 7850.0f);
  EXPECT_FLOAT_EQ(m.values[3], 0.0f);
  EXPECT_FLOAT_EQ(m.values[4], 1.2e-5f);
  EXPECT_EQ(command_state().next_material, 2);
  EXPECT_EQ(status_, 0);
}

TEST_F(MaterialTest, NewMaterialNumberRaisesTheNextFreeNumberOnlyUpwards) {
  run(0, {"", "", "", "", "", "", "", "3", "", "", "", "", "", "", "END"},
      [] { command_state().next_material = 7; });
  EXPECT_EQ(stored(7).kind, 1);
  EXPECT_EQ(stored(3).kind, 1);
  EXPECT_EQ(command_state().next_material, 8);
}

TEST_F(MaterialTest, ElasticValuesOutsideTheirRangeAreAskedAgain) {
  struct Case {
    std::vector<std::string> values;  // the answers from Young's modulus on
    bool refused;
    std::array<float, 5> expected;
  };
  const Case cases[] = {
      {{"0", "1e9", "", "", "", ""}, true, {1e9f, 0.3f, 7850.0f, 0.0f, 1.2e-5f}},
      {{"", "0.0", "0.25", "", "", ""}, true, {2.1e11f, 0.25f, 7850.0f, 0.0f, 1.2e-5f}},
      {{"", "", "-1", "1000", "", ""}, true, {2.1e11f, 0.3f, 1000.0f, 0.0f, 1.2e-5f}},
      {{"", "", "", "-0.01", "0.02", ""}, true, {2.1e11f, 0.3f, 7850.0f, 0.02f, 1.2e-5f}},
      {{"", "", "", "0", "-3e-6"}, false, {2.1e11f, 0.3f, 7850.0f, 0.0f, -3e-6f}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"1", "LINEAR"};
    lines.insert(lines.end(), c.values.begin(), c.values.end());
    lines.push_back("END");
    type(lines);
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    std::int32_t change = 0;
    MATECM(change, status_);
    const Material m = stored(1);
    ASSERT_EQ(m.count, 5) << c.values[0];
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(m.values[i], c.expected[i]) << i;
    EXPECT_EQ(times_said("ILLEGAL INPUT VALUE"), c.refused ? 1 : 0);
  }
}

}  // namespace
}  // namespace blm
