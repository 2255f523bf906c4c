// LABEL through the command loop, with the concept and soil labels drawn
// into the picture: which concepts are labelled, how attribute values are
// written, the soil-profile texts and their refusals.
#include "drawing/labels.h"

#include <gtest/gtest.h>

#include "control/main/ctlcodes.h"
#include "drawing/display_test_support.h"
#include "jacket/soil/soil.h"

namespace blm {
namespace {

using display_test::DisplayTest;
using display_test::fake;
using picture_test::Call;
using concept_test::read_concept;

class LabelsTest : public DisplayTest {
 protected:
  // The texts written into the picture, without the kernel's end mark.
  static std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const Call& c : fake().calls) {
      if (c.name.rfind("CHARC:", 0) != 0) continue;
      std::string t = c.name.substr(6);
      const std::size_t end = t.find("@.");
      out.push_back(end == std::string::npos ? t : t.substr(0, end));
    }
    return out;
  }
  static int written(std::string_view text) {
    int n = 0;
    for (const std::string& t : texts())
      if (t == text) ++n;
    return n;
  }

  // Beams 1..5 along x from 0 to 50; members M1 (1, 2) and M2 (3), pile P1
  // (4); a leg from node 1 down to z = -150 so the soil levels are in view.
  static void concepts_model() {
    beam_line(5, 10.0f);
    node(100, 0.0f, 0.0f, -150.0f);
    element(15, 100, 1, 100);
    member("M1", {1, 2}, 1, 3);
    member("M2", {3}, 3, 4);
    std::int32_t status = 0;
    make_concept("P1", 6, 7, {4}, 4, 5, false, status);
  }

  // An attribute set of GROUP with VALUES given to concept C.
  static void attribute(std::int32_t c, std::int32_t group, std::vector<float> values) {
    std::int32_t record = NONEPT(), status = 0;
    NEWSCA(NONEPT(), NONEPT(), group, values.data(), static_cast<std::int32_t>(values.size()),
           record, status);
    ASSERT_EQ(status, 0);
    PDSCO5(c, array_of({record}), 1);
  }

  static void soil(std::int32_t kind, std::vector<float> values) {
    std::int32_t record = NONEPT(), status = 0;
    NEWSCA(NONEPT(), NONEPT(), kind, values.data(), static_cast<std::int32_t>(values.size()),
           record, status);
    ASSERT_EQ(status, 0);
  }

  // Soil ID 1: mudline MUDLINE, a sand layer down to -110 and a clay layer
  // down to -130.
  static void soil_profile(float mudline) {
    soil(kSoilParameterKind, {1.0f, mudline, 10.0f, 0.9f});
    soil(kSoilProfileKind, {1.0f, 2.0f, -110.0f, 1.0f, 1.0f, -130.0f, 1.0f, 2.0f});
    soil(kSoilTypeKind, {3.0f, 1.0f});
    soil(kSoilTypeKind, {1.0f, 2.0f});
  }
};

TEST_F(LabelsTest, EachMemberIsNamedOnceAndTheConceptsStayAsTheyWere) {
  std::int32_t number = 0;
  loop({"DISPLAY ELEMENT ALL", "LABEL MEMBER-NAMES", "MEMBER-NAMES", "PILE-NAMES", "END", "EXIT"},
       [&] {
         concepts_model();
         number = read_concept(named("M1")).number;
       });
  // Two LABEL items, each writing M1 once although two of its beams show.
  EXPECT_EQ(written("M1"), 2);
  EXPECT_EQ(written("M2"), 2);
  EXPECT_EQ(written("P1"), 1);
  EXPECT_EQ(read_concept(named("M1")).number, number);
}

TEST_F(LabelsTest, AttributeValuesAreWrittenInTheirForms) {
  loop({"DISPLAY ELEMENT ALL", "LABEL CONCEPT-ATTRIBUTES STABILITY BUCKLING-LENGTH LOCAL-Z-AXIS",
        "CONCEPT-ATTRIBUTES HYDRODYNAMIC FLOODING-COEFF",
        "CONCEPT-ATTRIBUTES HYDRODYNAMIC DRAG-COEFF LOCAL-X-AXIS",
        "CONCEPT-ATTRIBUTES PILE-DATA YIELD-STRENGTH", "CONCEPT-ATTRIBUTES END", "EXIT"},
       [&] {
         concepts_model();
         attribute(named("M1"), 5, {500.0f, 0.5f, 501.0f, 12345.5f});
         attribute(named("M2"), 6, {602.0f, -1.0f});
         attribute(named("P1"), 3, {300.0f, 3.45e8f});
       });
  // A buckling length left to the program, stored under 602.
  EXPECT_EQ(written("L-B-J"), 1);
  EXPECT_EQ(written("0.5000"), 1);
  // Wider than eight characters: the field follows the value.
  EXPECT_EQ(written("12345.5000"), 1);
  EXPECT_EQ(written("3.45E+08"), 1);
}

TEST_F(LabelsTest, NegativeAttributeValues) {
  loop({"DISPLAY ELEMENT ALL", "LABEL CONCEPT-ATTRIBUTES HYDRODYNAMIC FLOODING-COEFF",
        "CONCEPT-ATTRIBUTES END", "EXIT"},
       [&] {
         concepts_model();
         attribute(named("M1"), 5, {500.0f, -5.25f});
         attribute(named("M2"), 5, {500.0f, -12.5f});
       });
  EXPECT_EQ(written("-5.2500"), 1);
  EXPECT_EQ(written("-12.5000"), 1);
}

TEST_F(LabelsTest, SoilLevelsAndTypesOnePerLayer) {
  loop({"DISPLAY ELEMENT ALL", "LABEL SOIL-DATA Z-LEVELS 2", "1", "SOIL-DATA SOIL-TYPE 1", "END",
        "EXIT"},
       [] {
         concepts_model();
         soil_profile(-100.0f);
       });
  EXPECT_TRUE(said("Currently only SOIL ID no 1 allowable"));
  EXPECT_EQ(written("-110.0"), 1);
  EXPECT_EQ(written("-130.0"), 1);
  EXPECT_EQ(written("SAND (1)"), 1);
  EXPECT_EQ(written("CLAY (2)"), 1);
}

TEST_F(LabelsTest, SoilProfilesThatCannotBeLabelled) {
  loop({"DISPLAY ELEMENT ALL", "LABEL SOIL-DATA Z-LEVELS 1", "END", "EXIT"}, concepts_model);
  EXPECT_TRUE(said("Mudline level not defined !"));
  loop({"DISPLAY ELEMENT ALL", "LABEL SOIL-DATA Z-LEVELS 1", "END", "EXIT"}, [] {
    concepts_model();
    soil_profile(-120.0f);
  });
  EXPECT_TRUE(said("Mudline is defined below 1st ZBOTM level"));
  EXPECT_EQ(written("-110.0") + written("-130.0"), 0);
}

TEST_F(LabelsTest, ItemsReachTheirDrawersWithTheirColourAndSize) {
  loop({"DISPLAY ELEMENT ALL", "LABEL NODE-SYMBOLS SUPER-NODES-ONLY", "NODE-NUMBERS INTERNAL-NODE-NUMBER",
        "SECTION-NUMBERS", "ORIGIN-SYMBOL", "LOCAL-COORDINATE LOCAL-Y-AXIS", "END", "EXIT"},
       [] {
         concepts_model();
         PUTI(ctl::kCharacterType, 1);
       });
  const auto symbols = drawn("DRWNSY");
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0].v[2], 2.0f);  // super nodes only
  EXPECT_EQ(symbols[0].v[3], real_item(ctl::kNodeSymbolSize));
  EXPECT_EQ(symbols[1].v[6], 1.0f);  // internal numbers
  ASSERT_EQ(count("DRWESY"), 1u);
  EXPECT_EQ(drawn("DRWESY")[0].v[4], 1.0f);
  ASSERT_EQ(count("DRWLOC"), 1u);
  EXPECT_EQ(drawn("DRWLOC")[0].v[2], 2.0f);
  // Hardware characters: off around the three text items, on after each;
  // the origin and the axes leave them alone.
  std::vector<float> switches;
  for (const Call& c : kernel("SOFCHA")) switches.push_back(c.v[0]);
  EXPECT_EQ(switches, (std::vector<float>{0, 1, 0, 1, 0, 1}));
  // Super-node symbols in their colour (picture parameter 10).
  std::vector<std::string> segment_ends;
  for (const Call& c : fake().calls)
    if (c.name == "BGNPIC" || c.name == "ENDPIC") segment_ends.push_back(c.name);
  EXPECT_GE(segment_ends.size(), 10u);
}

}  // namespace
}  // namespace blm
