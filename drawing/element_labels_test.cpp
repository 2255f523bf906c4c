// Element, section and material numbers at the element centroids, on a
// small model in a real model file drawn through the picture module into a
// recording kernel (flat view: model x, y are surface x, y).
#include "drawing/element_labels.h"

#include <gtest/gtest.h>

#include "drawing/drawing_test_support.h"
#include "drawing/model_file_test_support.h"
#include "drawing/options.h"
#include "modeldb/putget/testing.h"

namespace blm {
namespace {

using picture_test::Call;
using picture_test::fake;

class ElementLabelsTest : public drawing_test::ModelFileTest {
 protected:
  void SetUp() override {
    ModelFileTest::SetUp();
    testing_messages::start();
    record_flat_screen();
    fake().calls.clear();
  }
  void TearDown() override {
    testing_messages::stop();
    ModelFileTest::TearDown();
  }

  // Beam 15 from (0, 0) to (2, 0) with section 3 and material 4 when
  // PROPERTIES; beam 16 from (2, 0) to (2, 2) without either.
  static void two_beams(bool properties) {
    std::array<std::int32_t, 3> n{};
    const float xyz[3][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
      std::int32_t status = 0;
      NEWNDN(static_cast<std::int32_t>(i) + 1, std::span<const float, 3>(xyz[i], 3), n[i], status);
    }
    std::int32_t b15 = -1, b16 = -1, status = 0;
    const std::int32_t first[2] = {n[0], n[1]}, second[2] = {n[1], n[2]};
    NEWELB(15, 15, 1, first, 2, b15, status);
    NEWELB(15, 16, 1, second, 2, b16, status);
    if (!properties) return;
    std::vector<float> v(14, 1.0f);
    std::int32_t section = -1, material = -1;
    NEWSCT(3, 1, 0, v.data(), static_cast<std::int32_t>(v.size()), section, status);
    const float m[5] = {2.1e11f, 0.3f, 7850.0f, 0.0f, 0.0f};
    NEWMAT(4, 1, m, 5, material, status);
    PELIP(b15, 1, 8, section);
    PELIP(b15, 0, 7, material);
  }

  // Each label: where it starts and what it writes.
  static std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const Call& c : fake().calls) {
      if (c.name == "CHARI")
        out.push_back(std::to_string(static_cast<int>(c.v[0])) + "/" +
                      std::to_string(static_cast<int>(c.v[1])));
      if (c.name == "CHARA: ") out.push_back("_");
    }
    return out;
  }
  static std::vector<std::array<float, 2>> moves() {
    std::vector<std::array<float, 2>> out;
    for (const Call& c : fake().calls)
      if ((c.name == "LINE" || c.name == "LINE3") && c.v.back() == 0.0f) out.push_back({c.v[0], c.v[1]});
    return out;
  }
};

TEST_F(ElementLabelsTest, NumbersSectionsAndMaterialsAtTheCentroids) {
  two_beams(true);
  DRWESY(unit_transform(), 0, 0, 2, 2.0f, 1, 2.0f, 1, 2.0f, 0);
  // Beam 15: its number in two digits, then a blank and section 3, a blank
  // and material 4; beam 16 has no properties.
  EXPECT_EQ(labels(), (std::vector<std::string>{"15/2", "_", "3/1", "_", "4/1", "16/2"}));
  const auto at = moves();
  ASSERT_FALSE(at.empty());
  EXPECT_NEAR(at.front()[0], 1.0f, 1e-6f);
  EXPECT_NEAR(at.front()[1], 0.0f, 1e-6f);
  // The second beam's number starts at its centroid (2, 1).
  bool found = false;
  for (const auto& p : at)
    if (std::fabs(p[0] - 2.0f) < 1e-6f && std::fabs(p[1] - 1.0f) < 1e-6f) found = true;
  EXPECT_TRUE(found);
}

TEST_F(ElementLabelsTest, MaterialsAloneFollowTheSectionFlagAndTheFilter) {
  two_beams(true);
  PELTG(GPTNXT(20, 1), 2, 1);
  DRWESY(unit_transform(), 2, 1, 0, 2.0f, 0, 2.0f, 1, 2.0f, 0);
  // Only beam 15 is marked; no blank before its material when nothing came
  // before it.
  EXPECT_EQ(labels(), (std::vector<std::string>{"4/1"}));
}

TEST_F(ElementLabelsTest, MaterialLabelsOfAModelWithoutMaterialsDrawNothing) {
  two_beams(false);
  DRWESY(unit_transform(), 0, 0, 0, 2.0f, 0, 2.0f, 1, 2.0f, 0);
  EXPECT_TRUE(fake().calls.empty());
}

TEST_F(ElementLabelsTest, AskingForNothingEndsTheRun) {
  two_beams(false);
  EXPECT_TRUE(picture_test::ends_in_system_error(
      [] { DRWESY(unit_transform(), 0, 0, 0, 2.0f, 0, 2.0f, 0, 2.0f, 0); }, "DRWESY"));
}

}  // namespace
}  // namespace blm
