// Tests of the element property reference records: eccentricities in
// global values ("GECCEN") and in their own form ("GECC"), hinges
// ("BELFIX"), the local z axes of beams ("GUNIVEC") and the per-element
// reference record ("GELREF1") with its per-node lists and the reports of
// elements without section, thickness, material or sandwich.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/writer/property_refs.h"
#include "exchange/writer/writer_test_support.h"
#include "modelling/elements/geometry.h"

namespace blm::writer_test {
namespace {

using Six = std::array<float, 6>;

class PropertyRefsTest : public WriterTest {
 protected:
  static std::int32_t eccentricity(std::int32_t number, std::int32_t kind, std::int32_t element,
                                   std::int32_t trans, Six v) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWECC(number, kind, element, trans, v, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  static std::int32_t hinge(std::int32_t number, std::int32_t option, std::int32_t kind,
                            std::int32_t trans, Six v) {
    std::int32_t pointer = NONEPT(), status = 0;
    NEWHNG(number, option, kind, trans, v, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  static std::int32_t element_of_type(std::int32_t type, std::int32_t number,
                                      std::vector<std::int32_t> nodes) {
    std::vector<std::int32_t> pointers;
    for (std::int32_t n : nodes) pointers.push_back(node_of(n));
    std::int32_t pointer = NONEPT(), status = 0;
    NEWELB(type, number, 1, pointers.data(), static_cast<std::int32_t>(pointers.size()), pointer,
           status);
    EXPECT_EQ(status, 0);
    return pointer;
  }
  // A beam of NUMBER from node A to node B with its z vector along global z.
  static std::int32_t beam(std::int32_t number, std::int32_t a, std::int32_t b) {
    const std::int32_t e = element(15, number, a, b);
    PELZVC(e, 1, std::array<float, 3>{0.0f, 0.0f, 1.0f});
    return e;
  }
  void write_eccentricities(std::int32_t dimension = 3) {
    write([&] { WGECCE(values_, 599, 0.001f, dimension, kUnit, 1, unconnected_, status_); });
  }
  void write_references(std::int32_t option = 2, std::int32_t dimension = 3) {
    write([&] {
      WGELR1(values_, 599, option, dimension, 0.001f, kUnit, 1, unconnected_, status_);
    });
  }
  std::int32_t unconnected_ = 0;
};

// Kind 1 as stored; kind 2 the stored vector in the axes of its element
// (a beam along global y: x = (0, 1, 0), y = z x x = (-1, 0, 0)); kind 3 in
// the axes of its transformation (columns (0, 1, 0), (-1, 0, 0), (0, 0, 1)).
// (1, 2, 3) gives (2, -1, 3) for both.
TEST_F(PropertyRefsTest, EccentricitiesInGlobalValues) {
  node(1, 0, 0, 0);
  node(2, 0, 2, 0);
  const std::int32_t e = beam(1, 1, 2);
  const std::int32_t t = transformation(4, {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0});
  eccentricity(1, 1, NONEPT(), NONEPT(), {0.5f, -0.25f, 1.0f, 0, 0, 0});
  eccentricity(2, 2, e, NONEPT(), {1, 2, 3, 0, 0, 0});
  eccentricity(3, 3, NONEPT(), t, {1, 2, 3, 0, 0, 0});
  write_eccentricities();
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(unconnected_, 0);
  EXPECT_EQ(lines_, (std::vector<std::string>{card("GECCEN", {1, 0.5, -0.25, 1}),
                                              card("GECCEN", {2, 2, -1, 3}),
                                              card("GECCEN", {3, 2, -1, 3})}));
}

// An eccentricity in the axes of a beam whose ends coincide cannot be
// turned into global values: the beam and the eccentricity are named and
// the write fails.
TEST_F(PropertyRefsTest, EccentricityInAxesThatCannotBeFormedFailsTheWrite) {
  node(1, 1, 1, 1);
  node(2, 1, 1, 1);
  const std::int32_t e = beam(5, 1, 2);
  eccentricity(3, 2, e, NONEPT(), {1, 2, 3, 0, 0, 0});
  write_eccentricities();
  EXPECT_EQ(status_, -1);
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(said("ELEMENT        5 - LOCAL COORDINATE SYSTEM ERROR"));
  EXPECT_TRUE(said("ECCENTRICITY        3 IN ITS AXES CAN NOT BE WRITTEN"));
}

// The form of its own: 1.0 and the third component when the first two are
// exactly zero, else 2.0 and all three.
TEST_F(PropertyRefsTest, EccentricitiesOfTheirOwnForm) {
  eccentricity(5, 4, NONEPT(), NONEPT(), {0, 0, 0.05f, 0, 0, 0});
  eccentricity(6, 4, NONEPT(), NONEPT(), {0.01f, 0, 0.05f, 0, 0, 0});
  write_eccentricities();
  EXPECT_EQ(lines_, (std::vector<std::string>{card("GECC", {5, 1, 0.05, 0}),
                                              card("GECC", {6, 2, 0.01, 0}),
                                              card("", {0.05, 0, 0, 0})}));
}

TEST_F(PropertyRefsTest, EccentricityWithoutItsElementOrTransformationIsLeftOut) {
  eccentricity(7, 2, NONEPT(), NONEPT(), {1, 0, 0, 0, 0, 0});
  eccentricity(8, 3, NONEPT(), NONEPT(), {1, 0, 0, 0, 0, 0});
  eccentricity(9, 1, NONEPT(), NONEPT(), {1, 0, 0, 0, 0, 0});
  write_eccentricities();
  EXPECT_EQ(unconnected_, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"GECCEN"}));
  EXPECT_TRUE(said("ECCENTRICITY NUMBER        7 REFERS"));
  EXPECT_TRUE(said("NON-EXSISTING ELEMENT"));
  EXPECT_TRUE(said("ECCENTRICITY NUMBER        8 REFERS"));
  EXPECT_TRUE(said("NON-EXSISTING TRANSFORMATION"));
}

// Number, option, -1.0 / 0.0 / the transformation's number by kind, 0.0,
// the six values; a plane model writes 0.0 for degrees of freedom 2, 4, 6.
TEST_F(PropertyRefsTest, HingeRecords) {
  const std::int32_t t = transformation(12, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  hinge(1, 1, 1, NONEPT(), {1, 2, 3, 4, 5, 6});
  hinge(2, 2, 2, NONEPT(), {0, 0, 0, 0, 1, 1});
  hinge(3, 1, 3, t, {0, 0, 0, 0, 0, 1});
  for (std::int32_t dimension : {3, 2}) {
    write([&] { WBELFI(values_, 599, dimension, kUnit, 1, cards_, status_); });
    const bool plane = dimension == 2;
    EXPECT_EQ(lines_, (std::vector<std::string>{
                          card("BELFIX", {1, 1, -1, 0}), card("", {1, plane ? 0.0 : 2, 3, plane ? 0.0 : 4}),
                          card("", {5, plane ? 0.0 : 6, 0, 0}),
                          card("BELFIX", {2, 2, 0, 0}), card("", {0, 0, 0, 0}),
                          card("", {1, plane ? 0.0 : 1, 0, 0}),
                          card("BELFIX", {3, 1, 12, 0}), card("", {0, 0, 0, 0}),
                          card("", {0, plane ? 0.0 : 1, 0, 0}),
                      }))
        << dimension;
  }
}

// One z axis per beam; the elements in between that are no beams keep
// their place in the numbering.
TEST_F(PropertyRefsTest, LocalZAxesOfBeams) {
  node(1, 0, 0, 0);
  node(2, 3, 0, 0);
  node(3, 3, 4, 0);
  beam(1, 1, 2);
  element(10, 2, 2, 3);
  const std::int32_t tilted = beam(3, 2, 3);
  PELZVC(tilted, 1, std::array<float, 3>{1.0f, 0.0f, 0.0f});
  write([&] { WGUNIV(values_, 599, 0.001f, 3, kUnit, 1, cards_, status_); });
  EXPECT_EQ(lines_, (std::vector<std::string>{card("GUNIVEC", {1, 0, 0, 1}),
                                              card("GUNIVEC", {3, 1, 0, 0})}));
  EXPECT_FALSE(said("GIVEN DEFAULT"));
}

// A beam without a stored z vector gets the default system and is counted;
// one whose nodes coincide has none: every such beam is named by its own
// number, and the write fails.
TEST_F(PropertyRefsTest, DefaultAndMissingLocalSystems) {
  node(1, 0, 0, 0);
  node(2, 3, 0, 0);
  node(3, 3, 0, 0);
  element(15, 21, 1, 2);
  element(15, 22, 2, 1);
  beam(23, 2, 3);
  beam(24, 3, 2);
  write([&] { WGUNIV(values_, 599, 0.001f, 3, kUnit, 1, cards_, status_); });
  EXPECT_EQ(lines_, (std::vector<std::string>{card("GUNIVEC", {1, 0, 0, 1}),
                                              card("GUNIVEC", {2, 0, 0, 1})}));
  EXPECT_TRUE(said("     2 BEAM ELEMENTS GIVEN DEFAULT"));
  EXPECT_TRUE(said("ELEMENT       23 - LOCAL COORDINATE SYSTEM ERROR"));
  EXPECT_TRUE(said("ELEMENT       24 - LOCAL COORDINATE SYSTEM ERROR"));
  EXPECT_TRUE(said("     2 BEAM ELEMENTS CAN NOT BE WRITTEN: NO LOCAL COORDINATE SYSTEM"));
  EXPECT_EQ(status_, -1);
}

// A beam whose system cannot be made stops the records of the beams after
// it (the file is lost anyway), and the write fails.
TEST_F(PropertyRefsTest, MissingLocalSystemFailsTheWrite) {
  node(1, 0, 0, 0);
  node(2, 3, 0, 0);
  beam(1, 1, 1);
  beam(2, 1, 2);
  write([&] { WGUNIV(values_, 599, 0.001f, 3, kUnit, 1, cards_, status_); });
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(said("ELEMENT        1 - LOCAL COORDINATE SYSTEM ERROR"));
  EXPECT_EQ(status_, -1);
}

// A curved three-node beam has three systems, numbered i, i + E, i + 2E;
// its reference record names them in a list.
TEST_F(PropertyRefsTest, CurvedBeamHasThreeSystems) {
  node(1, 0, 0, 0);
  node(2, 1, 1, 0);
  node(3, 2, 0, 0);
  node(4, 5, 0, 0);
  beam(1, 3, 4);
  const std::int32_t curved = element_of_type(23, 2, {1, 2, 3});
  std::array<float, 27> axes{};
  std::int32_t count = 0, deflt = 0, status = 0;
  GLCELM(curved, 0.001f, std::array<float, 3>{}, 0, axes, count, deflt, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(count, 3);
  write([&] {
    WGUNIV(values_, 599, 0.001f, 3, kUnit, 1, cards_, status_);
    WGELR1(values_, 599, 2, 3, 0.001f, kUnit, 1, unconnected_, status_);
  });
  // E = 2: the curved beam's systems are 2, 4 and 6.
  const std::vector<std::string> univec(lines_.begin() + 1, lines_.begin() + 4);
  std::vector<std::string> expected;
  for (int k = 0; k < 3; ++k)
    expected.push_back(card("GUNIVEC", {2.0 + 2 * k, axes[9 * k + 6], axes[9 * k + 7], axes[9 * k + 8]}));
  EXPECT_EQ(univec, expected);
  EXPECT_EQ(records_of("GELREF1").back(), card("", {2, 4, 6, 0}));
  EXPECT_EQ(records_of("GELREF1")[5], card("", {0, 0, 0, -1}));
}

// Field by field: element, material, six zeros, section, hinge,
// eccentricity, local axes. One number in the hinge or eccentricity field
// stands for every node: a reference at one node only, or different ones,
// give -1 and the list per node (0 for a node without one); a section at
// node 2 too gives the section list.
TEST_F(PropertyRefsTest, ReferenceRecordsOfBeams) {
  node(1, 0, 0, 0);
  node(2, 2, 0, 0);
  node(3, 4, 0, 0);
  node(4, 6, 0, 0);
  const std::int32_t plain = beam(11, 1, 2);
  const std::int32_t both = beam(12, 2, 3);
  const std::int32_t same = beam(13, 3, 4);
  const std::int32_t steel = material(7, 1, {2.1e11f, 0.3f, 7850, 0, 0});
  const std::int32_t s1 = section(5), s2 = section(6);
  const std::int32_t h = hinge(3, 1, 1, NONEPT(), {0, 0, 0, 0, 0, 1});
  const std::int32_t h2 = hinge(4, 1, 1, NONEPT(), {0, 0, 0, 1, 0, 0});
  const std::int32_t c1 = eccentricity(8, 1, NONEPT(), NONEPT(), {0, 0.1f, 0, 0, 0, 0});
  const std::int32_t c2 = eccentricity(9, 1, NONEPT(), NONEPT(), {0, 0.1f, 0, 0, 0, 0});
  PELIP(plain, 0, 7, steel);
  PELIP(plain, 1, 8, s1);
  PELIP(plain, 2, 10, h);
  PELIP(plain, 1, 9, c2);
  PELIP(both, 0, 7, steel);
  PELIP(both, 1, 8, s1);
  PELIP(both, 2, 8, s2);
  PELIP(both, 1, 10, h);
  PELIP(both, 2, 10, h2);
  PELIP(both, 1, 9, c1);
  PELIP(both, 2, 9, c2);
  PELIP(same, 0, 7, steel);
  PELIP(same, 1, 8, s2);
  for (std::int32_t k : {1, 2}) {
    PELIP(same, k, 10, h2);
    PELIP(same, k, 9, c1);
  }
  write_references();
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(unconnected_, 0);
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        // hinge 3 at node 2, eccentricity 9 at node 1
                        card("GELREF1", {1, 7, 0, 0}), card("", {0, 0, 0, 0}),
                        card("", {5, -1, -1, 1}), card("", {0, 3, 9, 0}),
                        card("GELREF1", {2, 7, 0, 0}), card("", {0, 0, 0, 0}),
                        card("", {-1, -1, -1, 2}), card("", {5, 6, 3, 4}),
                        card("", {8, 9, 0, 0}),
                        // the same hinge 4 and eccentricity 8 at both nodes
                        card("GELREF1", {3, 7, 0, 0}), card("", {0, 0, 0, 0}),
                        card("", {6, 4, 8, 3}),
                    }));
}

// Elements other than beams refer to their transformation; a spring gets
// the material check only.
TEST_F(PropertyRefsTest, OtherElementsReferToTheirTransformation) {
  node(1, 0, 0, 0);
  const std::int32_t spring = element_of_type(18, 1, {1});
  PELIP(spring, 0, 3, transformation(2, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  write_references();
  EXPECT_EQ(lines_, (std::vector<std::string>{card("GELREF1", {1, 0, 0, 0}), card("", {0, 0, 0, 0}),
                                              card("", {0, 0, 0, 2})}));
  EXPECT_EQ(unconnected_, 1);
  EXPECT_TRUE(said("ELEMENT        1 HAS NO MATERIAL"));
  EXPECT_FALSE(said("HAS NO SECTION"));
}

// Surface elements without a section are without thickness: the first five
// by number, then the count; beams without one are without section.
TEST_F(PropertyRefsTest, ElementsWithoutPropertiesAreReported) {
  for (std::int32_t n = 1; n <= 4; ++n) node(n, static_cast<float>(n % 2), static_cast<float>(n / 3), 0);
  for (std::int32_t e = 1; e <= 6; ++e) element_of_type(24, 100 + e, {1, 2, 4, 3});
  const std::int32_t b = beam(200, 1, 2);
  PELIP(b, 0, 7, material(1, 1, {1, 0.3f, 1, 0, 0}));
  write_references(2);
  EXPECT_EQ(unconnected_, 1);
  EXPECT_EQ(names().size(), 7u);
  EXPECT_EQ(times_said("HAS NO THICKNESS"), 5);
  EXPECT_TRUE(said("ELEMENT      105 HAS NO THICKNESS"));
  EXPECT_TRUE(said("     6 ELEMENTS HAVE NO THICKNESS"));
  EXPECT_TRUE(said("ELEMENT      200 HAS NO SECTION"));
  EXPECT_FALSE(said("ELEMENTS HAVE NO SECTION"));
  EXPECT_TRUE(said("     6 ELEMENTS HAVE NO MATERIAL"));

  // Option 1 names them by internal number; five give no count.
  model_lines({});
  for (std::int32_t n = 1; n <= 4; ++n) node(n, static_cast<float>(n % 2), static_cast<float>(n / 3), 0);
  for (std::int32_t e = 1; e <= 5; ++e) element_of_type(24, 100 + e, {1, 2, 4, 3});
  write_references(1);
  EXPECT_TRUE(said("ELEMENT        5 HAS NO THICKNESS"));
  EXPECT_FALSE(said("ELEMENTS HAVE NO THICKNESS"));
}

// Layered shells refer to their sandwich by number in field 9; one without
// a sandwich is reported as without material.
TEST_F(PropertyRefsTest, LayeredShellsReferToTheirSandwich) {
  for (std::int32_t n = 1; n <= 6; ++n) node(n, static_cast<float>(n), static_cast<float>(n % 2), 0);
  const std::int32_t shell = element_of_type(34, 1, {1, 2, 3, 4, 5, 6});
  element_of_type(34, 2, {1, 2, 3, 4, 5, 6});
  const std::int32_t layers[2] = {1, 2};
  std::int32_t status = 0, sandwich = NONEPT();
  NGSGSW(2, 44, 0, layers, 2, 100, status);
  ASSERT_EQ(status, 0);
  GIPGSW(44, sandwich);
  PELIP(shell, 0, 138, sandwich);
  write_references();
  EXPECT_EQ(records_of("GELREF1")[2], card("", {44, 0, 0, 0}));
  EXPECT_TRUE(said("ELEMENT        2 HAS NO MATERIAL"));
  EXPECT_FALSE(said("ELEMENT        1 HAS NO MATERIAL"));
}

// A plane model writes no record for an element without a plane type.
TEST_F(PropertyRefsTest, PlaneModelLeavesOutElementsWithoutPlaneType) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  element(16, 1, 1, 2);
  beam(2, 1, 2);
  write_references(2, 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"GELREF1"}));
  EXPECT_EQ(lines_.front(), card("GELREF1", {2, 0, 0, 0}));
}

// Element types that a file read in may hold but that no reference record
// serves: the write stops at the element with its number and type and a
// failing status, after the records of the elements before it. In a plane
// model the plane types themselves (2, 46, 47) are such types; a beam
// written there as type 2 is not (its own type is a beam).
TEST_F(PropertyRefsTest, ElementTypeWithoutReferenceRecordEndsTheWrite) {
  struct Case {
    std::int32_t type;
    std::int32_t nodes;
    std::int32_t dimension;
  };
  const Case cases[] = {{2, 2, 3},  {5, 4, 3},  {22, 2, 3}, {46, 2, 3}, {47, 1, 3},
                        {51, 2, 3}, {52, 4, 3}, {2, 2, 2},  {46, 2, 2}, {47, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " dimension " + std::to_string(c.dimension));
    model_lines({});
    for (std::int32_t k = 1; k <= 4; ++k) node(k, static_cast<float>(k), 0, 0);
    beam(7, 1, 2);
    std::vector<std::int32_t> nodes;
    for (std::int32_t k = 1; k <= c.nodes; ++k) nodes.push_back(k);
    element_of_type(c.type, 100, nodes);
    write([&] {
      status_ = 0;
      WGELR1(values_, 599, 2, c.dimension, 0.001f, kUnit, 1, unconnected_, status_);
    });
    EXPECT_NE(status_, 0);
    char type_line[64];
    std::snprintf(type_line, sizeof type_line, "ELEMENT TYPE %6d IS NOT IMPLEMENTED", c.type);
    EXPECT_TRUE(said(type_line));
    EXPECT_TRUE(said("ELEMENT      100 CAN NOT BE WRITTEN"));
    EXPECT_EQ(records_of("GELREF1"), (std::vector<std::string>{card("GELREF1", {1, 0, 0, 0}),
                                                               card("", {0, 0, 0, 0}),
                                                               card("", {0, 0, 0, 1})}));
  }
}

// Option 1 names the element by its internal number.
TEST_F(PropertyRefsTest, ElementWithoutReferenceRecordNamedByInternalNumberUnderOption1) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  beam(7, 1, 2);
  element(2, 100, 1, 2);
  write([&] {
    status_ = 0;
    WGELR1(values_, 599, 1, 3, 0.001f, kUnit, 1, unconnected_, status_);
  });
  EXPECT_NE(status_, 0);
  EXPECT_TRUE(said("ELEMENT        2 CAN NOT BE WRITTEN"));
}

}  // namespace
}  // namespace blm::writer_test
