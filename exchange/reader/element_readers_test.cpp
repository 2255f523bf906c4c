// Handlers of the element records: basic elements with their nodes and
// numbers, unit vectors and their removal, and the element references
// (material, sections, fixations, eccentricities, local axes), a 0 in a
// fixation or eccentricity list being a node without one.
#include <cstdio>
#include <string>
#include <vector>

#include "exchange/reader/reader_test_support.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/elements/geometry.h"

namespace blm::reader_test {
namespace {

using Elements = ReaderTest;

std::vector<Rec> with_nodes(std::int32_t n, std::vector<Rec> more) {
  std::vector<Rec> body = nodes_records(n);
  body.insert(body.end(), more.begin(), more.end());
  return file_of(body);
}

TEST_F(Elements, ElementTakesItsNodesAndTypeAdditionTrailingZerosBeingPadding) {
  read_records(with_nodes(3, {{"GELMNT1", {100, 1, 15, 1, 1, 2}},
                              {"GELMNT1", {101, 2, 23, 0, 1, 2, 3}}}));
  EXPECT_EQ(complete_, 1);
  EXPECT_EQ(nodes_of(100), (std::vector<std::int32_t>{10, 20}));
  EXPECT_EQ(attribute(100, 211), 1);
  EXPECT_EQ(nodes_of(101), (std::vector<std::int32_t>{10, 20, 30}));
}

TEST_F(Elements, ElementIsRefusedBeforeAnythingIsMade) {
  struct Case {
    std::vector<float> values;
    const char* message;
  };
  const Case cases[] = {
      {{200, 1, 15, 0, 1, 2}, "ELEMENT         1 INTERNAL ALREADY EXISTS"},
      {{100, 2, 15, 0, 1, 2}, "ELEMENT       100 EXTERNAL ALREADY EXISTS"},
      {{300, 3, 15, 0, 1, 9}, "NODE WITH NODENO=       9 DOES NOT EXIST"},
      {{301, 4, 15, 0, 0, 2}, "NODE WITH NODENO=       0 DOES NOT EXIST"},
      {{302, 5, 15, 0, 1, 2, 3}, "ILLEGAL NUMBER OF NODES,   3 ON ELEMENT TYPE  15"},
      {{-5, 6, 15, 0, 1, 2}, "ILLEGAL VALUE OF: IELNO   =              -5"},
  };
  std::vector<Rec> body = {{"GELMNT1", {100, 1, 15, 0, 1, 2}}};
  for (const Case& c : cases) body.push_back({"GELMNT1", c.values});
  read_records(with_nodes(3, body));
  for (const Case& c : cases) EXPECT_TRUE(said(c.message)) << c.message;
  EXPECT_EQ(element_count(), 1);
  EXPECT_EQ(times_said("NEAR LINE"), 6);
}

TEST_F(Elements, TooManyNodesAreRefused) {
  Data d = {100, 1, 15, 0};
  for (std::size_t k = 4; k < 4 + 1000; ++k) d.area[k] = 1.0f;
  d.count = 1004;
  std::int32_t ok = -1, status = 0;
  read_records(with_nodes(1, {}));
  RGELM1(2, d.span(), d.count, ok, status);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(said("TOO MANY NODES ON A ELEMENT"));
}

TEST_F(Elements, UnknownOrUnhandledTypeStopsTheReading) {
  read_records(with_nodes(2, {{"GELMNT1", {100, 1, 70, 0, 1, 2}}}));
  EXPECT_EQ(abort_, 1);
  EXPECT_TRUE(said("Element type 70 not handled, ref."));
  Data unknown = {101, 1, 99, 0, 1, 2};
  std::int32_t ok = -1, status = 0;
  RGELM1(2, unknown.span(), unknown.count, ok, status);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(said("ELEMENT TYPE 99 IS NOT IMPLEMENTED."));
  EXPECT_EQ(element_count(), 0);
}

TEST_F(Elements, UnitVectorsAreGoneWhenTheReadingEndsAndOtherAttributesStay) {
  read_records(with_nodes(2, {{"GELMNT1", {100, 1, 15, 0, 1, 2}},
                              {"GUNIVEC", {1, 0, 0, 1}},
                              {"GUNIVEC", {1, 0, 1, 0}},
                              {"SPROSECT", {7, 12, 2, 201, 0.5f, 202, 1}},
                              {"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}}));
  // The first unit vector of the number is the one taken.
  std::array<float, 3> z{};
  GELZVC(element_of(100), 1, z);
  EXPECT_EQ(z, (std::array<float, 3>{0, 0, 1}));
  std::vector<std::int32_t> kinds;
  for (std::int32_t r = GPTNXT(kTypeSca, 1); r != NONEPT(); r = GPTNXT(kTypeSca, r)) {
    std::int32_t object = 0, name = 0, description = 0, kind = 0, n = 0;
    GETSCA(r, object, name, description, kind, {}, n);
    kinds.push_back(kind);
  }
  EXPECT_EQ(kinds, (std::vector<std::int32_t>{2}));
}

TEST_F(Elements, ReferencesAreStoredEvenWhenOneIsMissing) {
  read_records(with_nodes(2, {{"GELMNT1", {100, 1, 15, 0, 1, 2}},
                              general_beam(4),
                              {"BELFIX", {5, 1, -1, 0, 1, 1, 1, 0, 0, 0}},
                              {"GECCEN", {5, 0, 0, 0.1f}},
                              {"GELREF1", {1, 9, 0, 0, 0, 0, 0, 0, 4, 5, 5, 0}}}));
  // A refusal (two stars), not a warning.
  EXPECT_TRUE(said(" ** MATERIAL        NUMBER       9 DOES NOT EXSIST"));
  EXPECT_EQ(complete_, 0);
  std::int32_t s4 = NONEPT(), h5 = NONEPT(), e5 = NONEPT();
  GIPSCT(4, s4);
  GIPHNG(5, h5);
  GIPECC(5, e5);
  EXPECT_EQ(link(100, 1, 8), s4);
  EXPECT_EQ(link(100, 2, 8), NONEPT()) << "one section: node 1 only";
  EXPECT_EQ(link(100, 1, 10), h5);
  EXPECT_EQ(link(100, 2, 10), h5) << "one fixation: every node";
  EXPECT_EQ(link(100, 1, 9), e5);
  EXPECT_EQ(link(100, 2, 9), e5) << "one eccentricity: every node";
}

TEST_F(Elements, ZerosOfFixationAndEccentricityListsAreNodesWithoutOne) {
  read_records(with_nodes(2, {{"GELMNT1", {100, 1, 15, 0, 1, 2}},
                              {"BELFIX", {3, 1, -1, 0, 1, 1, 1, 0, 0, 0}},
                              {"GECCEN", {3, 0, 0, 0.2f}},
                              // fixations (0, 3), eccentricities (0, 3)
                              {"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, 3, 0, 3}}}));
  EXPECT_EQ(complete_, 1);
  std::int32_t h3 = NONEPT(), e3 = NONEPT();
  GIPHNG(3, h3);
  GIPECC(3, e3);
  EXPECT_EQ(link(100, 1, 10), NONEPT());
  EXPECT_EQ(link(100, 2, 10), h3);
  EXPECT_EQ(link(100, 1, 9), NONEPT());
  EXPECT_EQ(link(100, 2, 9), e3);
  // No record stands in for the zeros.
  std::int32_t hinges = 0, eccentricities = 0;
  NUMHNG(hinges);
  NUMECC(eccentricities);
  EXPECT_EQ(hinges, 1);
  EXPECT_EQ(eccentricities, 1);
}

TEST_F(Elements, UnitVectorListFollowsTheOtherLists) {
  // Sections, no fixations, eccentricities, then the unit vectors at
  // values 17 and 18.
  read_records(with_nodes(2, {{"GELMNT1", {100, 1, 15, 0, 1, 2}},
                              general_beam(4),
                              {"GECCEN", {1, 0, 0, 0.1f}},
                              {"GUNIVEC", {7, 0, 0, 1}},
                              {"GUNIVEC", {8, 0, 1, 0}},
                              {"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, -1, 0, -1, -1, 4, 4, 1, 1, 7, 8}}}));
  EXPECT_EQ(complete_, 1);
  std::array<float, 3> z1{}, z2{};
  GELZVC(element_of(100), 1, z1);
  GELZVC(element_of(100), 2, z2);
  EXPECT_EQ(z1, (std::array<float, 3>{0, 0, 1}));
  EXPECT_EQ(z2, (std::array<float, 3>{0, 1, 0}));
}

TEST_F(Elements, LocalAxesWhereTheTypeHasNone) {
  read_records(with_nodes(2, {{"GELMNT1", {100, 1, 10, 0, 1, 2}},
                              {"GELMNT1", {101, 2, 15, 0, 1, 2}},
                              {"GELMNT1", {102, 3, 40, 0, 1, 2}},
                              {"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}},
                              {"GELREF1", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
                              {"GELREF1", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}},
                              {"GELREF1", {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}));
  EXPECT_TRUE(said("ELEMENT DOES NOT REQUIRE LOCAL COORDINATE SYSTEM"));
  EXPECT_TRUE(said("Warning: GUNIVEC missing, IELNO =      2"));
  EXPECT_TRUE(said("More than one transformations per element"));
  EXPECT_TRUE(said("ELEMENT         NUMBER       9 DOES NOT EXSIST"));
  // Types 10 and 40 and the element that does not exist; the missing unit
  // vector is a warning only.
  EXPECT_EQ(times_said("NEAR LINE"), 3);
}

TEST_F(Elements, BeamWithAnEccentricityOfTheSecondRecordHasLocalAxes) {
  // "GECC" makes the one kind of eccentricity that only READ makes.
  read_records(with_nodes(2, {{"GELMNT1", {100, 1, 15, 0, 1, 2}},
                              {"GECC", {1, 1, 0.5f}},
                              {"GUNIVEC", {1, 0, 1, 0}},
                              {"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}}}));
  ASSERT_EQ(complete_, 1);
  std::int32_t walk = NONEPT(), status = 0;
  ZVECUP(walk, status);
  std::array<float, 27> axes{};
  std::int32_t nsys = 0, deflt = 0;
  GLCELM(element_of(100), kTolerance, std::array<float, 3>{}, 0, axes, nsys, deflt, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nsys, 1);
  EXPECT_EQ(axes[0], 1.0f) << "along the nodes: that kind has no global offset";
  EXPECT_EQ(axes[7], 1.0f) << "the unit vector as local z";
}

// Every list of a GELREF1 holds record numbers (0 for a node without a
// fixation or eccentricity): a negative or fractional entry, or one beyond
// every number, is none that any record holds. It is refused naming the
// field the list stands for, the value as the file gives it and its place,
// never taken as none or as the nearest number. Lines: the nodes 2-5, the
// beam 6-7, its section 8-11, hinge 12-14, eccentricity 15, unit vectors
// 16-17, and the GELREF1 18-23 with all four lists: sections (4, 4) at
// values 13 and 14, fixations (3, 0), eccentricities (0, 3), unit vectors
// (7, 8, 9: three, the last for no node of a two-node beam).
TEST_F(Elements, NegativeOrFractionalListEntryIsRefusedNamingItAndItsPlace) {
  const std::vector<Rec> whole = {
      {"GELMNT1", {100, 1, 15, 0, 1, 2}},
      general_beam(4),
      {"BELFIX", {3, 1, -1, 0, 1, 1, 1, 0, 0, 0}},
      {"GECCEN", {3, 0, 0, 0.2f}},
      {"GUNIVEC", {7, 0, 0, 1}},
      {"GUNIVEC", {8, 0, 1, 0}},
      {"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, 4, 4, 3, 0, 0, 3, 7, 8, 9}}};
  read_records(with_nodes(2, whole));
  ASSERT_EQ(complete_, 1);
  EXPECT_FALSE(said("GUNIVEC missing")) << "the third unit vector serves no node";
  struct Case {
    std::size_t value;
    float v;
    const char* said;
  };
  const Case cases[] = {
      {13, -2, "GEONO   =              -2"},
      {14, 4.5f, "GEONO   =  4.50000000E+00"},
      {15, 1.5f, "FIXNO   =  1.50000000E+00"},
      {16, -2, "FIXNO   =              -2"},
      {16, 3.0e7f, "FIXNO   =  3.00000000E+07"},
      {17, -1, "ECCNO   =              -1"},
      {18, 2.5f, "ECCNO   =  2.50000000E+00"},
      {19, -7, "TRANSNO =              -7"},
      {20, 7.5f, "TRANSNO =  7.50000000E+00"},
      {21, -3, "TRANSNO =              -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    model_lines({});
    reader::reset_reader_cache();
    std::vector<Rec> records = whole;
    records.back().values[c.value - 1] = c.v;
    read_records(with_nodes(2, records));
    EXPECT_EQ(complete_, 0);
    EXPECT_TRUE(said(std::string(" ** ILLEGAL VALUE OF: ") + c.said));
    char place[40];
    std::snprintf(place, sizeof place, "IN VALUE %3zu OF THE RECORD", c.value);
    EXPECT_TRUE(said(place));
    EXPECT_TRUE(said("NEAR LINE       23, CARD : GELREF1"));
    EXPECT_EQ(times_said("NEAR LINE"), 1);
    EXPECT_FALSE(said("DOES NOT EXSIST"));
  }
}

// The fixation list of the beam's two nodes would be values 13 and 14.
TEST_F(Elements, ListRunningPastItsRecordIsRefused) {
  read_records(with_nodes(2, {{"GELMNT1", {100, 1, 15, 0, 1, 2}},
                              {"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0}}}));
  EXPECT_TRUE(said("NOT ENOUGH DATA ON CARD: 12 VALUES IN 3 LINES"));
  EXPECT_TRUE(said("VALUES 9 TO 12 AND THE ELEMENT'S NODES CALL FOR 14 VALUES IN 4 LINES"));
  EXPECT_EQ(complete_, 0);
}

}  // namespace
}  // namespace blm::reader_test
