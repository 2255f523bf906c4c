// DEFINE MOSKET-DATA: the soil-analysis section records.
#include <gtest/gtest.h>

#include "jacket/soil/soil.h"
#include "jacket/soil/soil_test_support.h"

namespace blm {
namespace {

using soil_test::SoilTest;

// Fixture that feeds typed answers to SOIMKT and reads the outcome back from the stored records,
// with value 1 telling which section a record belongs to.
class MosketDataTest : public SoilTest {
 protected:
  template <class Setup>
  void run(std::vector<std::string> lines, Setup setup) {
    // The setup runs after begin and before SOIMKT, so the records it makes are in place when the
    // defaults are looked up.
    begin(std::move(lines));
    setup();
    SOIMKT(0);
  }
  void run(std::vector<std::string> lines) {
    run(std::move(lines), [] {});
  }

  // The section record of ID, empty when there is none.
  static std::vector<float> section(std::int32_t id) {
    // Comparing floats with == is exact here, since the IDs are small whole numbers.
    for (const auto& s : records(kSoilParameterKind))
      if (s.values.at(0) == static_cast<float>(id)) return s.values;
    return {};
  }
};

TEST_F(MosketDataTest, ControlOnANewModelTakesTheBuiltInDefaults) {
  // Six empty lines accept the six defaults of section 2; END then answers the next section
  // question and ends the command.
  run({"CONTROL", "", "", "", "", "", "", "END"});
  EXPECT_EQ(section(2), (std::vector<float>{2.0f, 1.0f, 1.0f, 9.81f, 101.3f, 0.0f, 101.0f}));
  EXPECT_EQ(offered("GAMMAW"), (std::vector<float>{9.81f}));
  EXPECT_EQ(offered("ZCYCL"), (std::vector<float>{0.0f}));
}

TEST_F(MosketDataTest, LevelDefaultsAreTheMudlineOnlyWhenItIsDefined) {
  struct Case {
    float mudline;
    float offered;
  } cases[] = {{-85.0f, -85.0f}, {kUndefinedMudline, 0.0f}};
  for (const Case& c : cases) {
    // CONTROL takes six answers but SOIL-SURFACE only five, as its value 2 is not asked.
    run({"CONTROL", "", "", "", "", "", "", "SOIL-SURFACE", "", "", "", "", "", "END"},
        [&] { record(kSoilParameterKind, {1.0f, c.mudline, 10.0f, 0.9f}); });
    EXPECT_EQ(offered("ZCYCL"), (std::vector<float>{c.offered})) << c.mudline;
    EXPECT_EQ(offered("ZGRWT"), (std::vector<float>{c.offered})) << c.mudline;
    EXPECT_EQ(section(5), (std::vector<float>{5.0f, 0.0f, 2.0f, 4.0f, 20.0f, c.offered, 9.81f}));
    // The soil parameter record (ID 1) is a record of its own.
    EXPECT_EQ(section(1), (std::vector<float>{1.0f, c.mudline, 10.0f, 0.9f}));
  }
}

TEST_F(MosketDataTest, AStoredSectionIsOfferedAndItsUnaskedValueWrittenAsZero) {
  // The stored 7.0 is value 2. The first question, SCRGEN, is value 3 and so offers 3.0.
  run({"SOIL-SURFACE", "", "", "", "", "", "END"},
      [] { record(kSoilParameterKind, {5.0f, 7.0f, 3.0f, 6.0f, 25.0f, -70.0f, 10.0f}); });
  EXPECT_EQ(offered("SCRGEN"), (std::vector<float>{3.0f}));
  EXPECT_EQ(offered("GAMPWP"), (std::vector<float>{10.0f}));
  // One record before and one after: the section was replaced, not added a second time.
  EXPECT_EQ(records(kSoilParameterKind).size(), 1u);
  EXPECT_EQ(section(5), (std::vector<float>{5.0f, 0.0f, 3.0f, 6.0f, 25.0f, -70.0f, 10.0f}));
}

TEST_F(MosketDataTest, ValuesAreStoredAsGivenWithoutRangeChecks) {
  // The third choice maps to ID 4, whose three questions take the three numbers.
  run({"PILE-DIAMETERS", "-500", "-3", "7", "END"});
  EXPECT_EQ(section(4), (std::vector<float>{4.0f, -500.0f, -3.0f, 7.0f}));
}

TEST_F(MosketDataTest, AnAbortKeepsTheSectionBeingAskedAndThoseCompletedBefore) {
  const std::vector<float> material = {3.0f, 1.1f, 1.2f, 1.3f, 1.4f};
  // The input ends at SFSKF.
  run({"CONTROL", "2", "", "", "", "", "", "MATERIAL-COEFFICIENT", "2", "3"},
      [&] { record(kSoilParameterKind, material); });
  // The answers 2 and 3 were held only in the local vector, which is dropped when the question for
  // SFSKF fails.
  EXPECT_EQ(section(3), material);
  EXPECT_EQ(section(2), (std::vector<float>{2.0f, 2.0f, 1.0f, 9.81f, 101.3f, 0.0f, 101.0f}));
}

TEST_F(MosketDataTest, TheCommandLoopRunsItUnderDefine) {
  loop({"DEFINE MOSKET-DATA LOADS-AT-SOIL-SURFACE 1 2 3 4 5 6 END", "EXIT"});
  EXPECT_EQ(section(6), (std::vector<float>{6.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}));
}

}  // namespace
}  // namespace blm
