// Handlers of the node records: nodes and their internal numbers, degrees
// of freedom and boundary codes, transformations, node transformations,
// masses and initial conditions.
#include "exchange/reader/reader_test_support.h"

namespace blm::reader_test {
namespace {

using NodeRecords = ReaderTest;

// Value 1 is the external number, value 2 the internal one. The record with 5 takes the counter to
// 4 and back to 3, so the next record, with 4, fits. That one is refused for its degrees of
// freedom but keeps 4 used, so the last record has to carry 5.
TEST_F(NodeRecords, InternalNumbersMustFollowInFileOrder) {
  // 5 where 4 is expected is refused and gives its number back; 7 degrees
  // of freedom are refused and use their number up.
  read_records(file_of({{"GNODE", {1, 1, 6, 123456}},
                        {"GNODE", {2, 2, 6, 123456}},
                        {"GNODE", {3, 3, 6, 123456}},
                        {"GNODE", {5, 5, 6, 123456}},
                        {"GNODE", {4, 4, 7, 123456}},
                        {"GNODE", {6, 5, 6, 123456}}}));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NODENO  =               5"));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NDOF    =               7"));
  // External nodes 1, 2, 3 and 6 remain: six records less the two refused.
  EXPECT_EQ(node_count(), 4);
  EXPECT_NE(node_of(6), NONEPT());
  EXPECT_EQ(node_of(5), NONEPT());
  EXPECT_EQ(complete_, 0);
}

// One EXPECTED runs through the direct calls, as it would through a file. Code 135 gives degrees
// of freedom 1, 3 and 5, so 2, 4 and 6 are marked -1; 123456 leaves none to mark, and no boundary
// record is made.
TEST_F(NodeRecords, DigitsOfTheCodeNameTheDegreesOfFreedomANodeHas) {
  std::int32_t expected = 0, ok = -1, status = -1;
  Data d = {7, 1, 3, 135};
  RGNODE(2, 1, expected, d.span(), d.count, ok, status);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(boundary_codes(node_number(1)), (std::array<std::int32_t, 6>{0, -1, 0, -1, 0, -1}));
  Data all = {8, 2, 6, 123456};
  RGNODE(2, 1, expected, all.span(), all.count, ok, status);
  EXPECT_EQ(boundary_codes(node_number(2))[0], 9) << "no boundary record";
  // A digit naming no degree of freedom, or one named twice.
  for (float code : {105.0f, 133.0f}) {
    // Both numbers are built from EXPECTED, so they fit whether or not the refused record before
    // used its number up; the first bad record is external 11, internal 3. Three digits agree with
    // the count of 3, which leaves the digits themselves as the reason for refusal.
    Data bad = {float(9 + expected), float(expected + 1), 3, code};
    RGNODE(2, 1, expected, bad.span(), bad.count, ok, status);
    EXPECT_EQ(ok, 0) << code;
  }
}

TEST_F(NodeRecords, ExternalNumberInUseStopsTheReading) {
  std::int32_t expected = 0, ok = -1, status = -1;
  Data first = {7, 1, 6, 123456}, second = {7, 2, 6, 123456};
  RGNODE(2, 1, expected, first.span(), first.count, ok, status);
  // Internal number 2 is the one expected here, so the external number 7 is the only clash.
  RGNODE(2, 1, expected, second.span(), second.count, ok, status);
  EXPECT_TRUE(said("EXTERNAL NODE NUMBER ALLREADY EXIST"));
  EXPECT_EQ(ok, 0);
  EXPECT_NE(status, 0);
}

TEST_F(NodeRecords, TransformationsMustBeNewAndOrthonormal) {
  struct Case {
    Data data;
    std::int32_t ok;
    const char* message;
  };
  // The cases share one database and depend on their order: the first creates transformation 3,
  // which the second finds in use. The third has a first row of length 2, the fourth the number 0.
  Case cases[] = {
      {{3, 1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, ""},
      {{3, 1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, "TRANSFORMATION         3 ALLREADY EXISTS"},
      {{4, 2, 0, 0, 0, 1, 0, 0, 0, 1}, 0, "TRANSFORMATION MATRIX IS NOT ORTHONORMAL"},
      {{0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, "ILLEGAL VALUE OF: ITRANS"},
  };
  for (Case& c : cases) {
    std::int32_t ok = -1, status = 0;
    RBNTRC(2, kTolerance, c.data.span(), c.data.count, ok, status);
    EXPECT_EQ(ok, c.ok) << c.message;
    if (*c.message != '\0') {
      EXPECT_TRUE(said(c.message)) << c.message;
    }
  }
  // Rows of the file, columns of the model.
  Data turned = {5, 0, 1, 0, -1, 0, 0, 0, 0, 1};
  std::int32_t ok = -1, status = 0;
  RBNTRC(2, kTolerance, turned.span(), turned.count, ok, status);
  std::int32_t t = NONEPT(), number = 0;
  GIPTRN(5, t);
  std::array<float, 12> m{};
  GTRNP(t, number, m);
  // The model holds the matrix column by column, so row r, column c is m[3 * (c - 1) + r - 1]. The
  // two values differ in sign, so a matrix stored row by row would fail both checks.
  EXPECT_EQ(m[3], 1.0f) << "row 1 column 2";
  EXPECT_EQ(m[1], -1.0f) << "row 2 column 1";
}

// A record gives the internal node number, the count of degrees of freedom and one code for each.
// Node 2 has 1, 3 and 5, so its codes 1, 4, 3 land there and the -1 of the missing ones stays.
TEST_F(NodeRecords, BoundaryCodesGoToTheDegreesOfFreedomTheNodeHas) {
  read_records(file_of({{"GNODE", {10, 1, 6, 123456}},
                        {"GNODE", {20, 2, 3, 135}},
                        {"GNODE", {30, 3, 6, 123456}},
                        {"BNBCD", {1, 6, 1, 1, 1, 0, 0, 2}},
                        {"BNBCD", {2, 3, 1, 4, 3}},
                        {"BNBCD", {3, 5, 1, 1, 1, 1, 1}}}));
  EXPECT_EQ(boundary_codes(node_number(1)), (std::array<std::int32_t, 6>{1, 1, 1, 0, 0, 2}));
  EXPECT_EQ(boundary_codes(node_number(2)), (std::array<std::int32_t, 6>{1, -1, 4, -1, 3, -1}));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NDOF    =               5"));
  // 9 stands for a node without a boundary record: the refused record has left node 3 as it was.
  EXPECT_EQ(boundary_codes(node_number(3))[0], 9);
}

TEST_F(NodeRecords, BoundaryCodeTheModelDoesNotKnowIsRefused) {
  read_records(file_of({{"GNODE", {10, 1, 6, 123456}}, {"BNBCD", {1, 6, 1, 1, 7, 0, 0, 0}}}));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: IBOUND  =               7"));
  EXPECT_EQ(complete_, 0);
  // The two valid codes ahead of the 7 must not be stored either; a partly applied record would
  // show 1 here.
  EXPECT_EQ(boundary_codes(node_number(1))[0], 9);
}

TEST_F(NodeRecords, NodeTransformationComesFromTheTranslationalField) {
  read_records(file_of({{"GNODE", {10, 1, 6, 123456}},
                        {"GNODE", {20, 2, 6, 123456}},
                        {"GCOORD", {1, 0, 0, 0}},
                        {"GCOORD", {2, 1, 0, 0}},
                        {"BNTRCOS", {3, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
                        {"BNDOF", {1, 3, 0}},
                        {"BNDOF", {2, 3, 4}}}));
  std::int32_t t = NONEPT(), three = NONEPT();
  GNODIP(node_number(1), 0, 3, t);
  GIPTRN(3, three);
  // The node holds a pointer to the transformation, not its number 3, so the comparison needs the
  // pointer that GIPTRN finds.
  EXPECT_EQ(t, three);
  EXPECT_TRUE(said("ILLEGAL COMBINATION OF TRANSNOD AND TRANSNOR"));
  EXPECT_EQ(complete_, 1) << "passed over, not refused";
  GNODIP(node_number(2), 0, 3, t);
  EXPECT_EQ(t, NONEPT());
}

// The four node records build on each other. Naming the missing transformation 8 must leave node 1
// free, so that the next record can tie it to 3; only then is the third record a repeat.
TEST_F(NodeRecords, NodeTransformationMustExistAndBeTheOnlyOne) {
  read_records(file_of({{"GNODE", {10, 1, 6, 123456}},
                        {"BNTRCOS", {3, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
                        {"BNDOF", {1, 8, 8}},
                        {"BNDOF", {1, 3, 3}},
                        {"BNDOF", {1, 3, 3}},
                        {"BNDOF", {9, 3, 3}}}));
  EXPECT_TRUE(said("TRANSFORMATION         8 DO NOT EXIST"));
  EXPECT_TRUE(said("NODE ALLREADY GOT A TRANSFORMATION"));
  EXPECT_TRUE(said("NODE WITH NODENO=       9 DOES NOT EXIST"));
  EXPECT_EQ(times_said("NEAR LINE"), 3);
}

// The masses 5, 6, 7 of node 1 go to degrees of freedom 1, 3 and 5, with 0.0 between them. Node 2
// gives five masses for six, and the sixth reads as 0.0, as in spread_node_values.
TEST_F(NodeRecords, MassesSpreadOverTheDegreesOfFreedom) {
  read_records(file_of({{"GNODE", {10, 1, 3, 135}},
                        {"GNODE", {20, 2, 6, 123456}},
                        {"BNMASS", {1, 3, 5, 6, 7}},
                        {"BNMASS", {2, 5, 1, 2, 3, 4, 5}},
                        {"BNMASS", {3, 6, 1, 1, 1, 1, 1, 1}}}));
  std::array<float, 6> m{};
  GNODXR(node_number(1), m);
  EXPECT_EQ(m, (std::array<float, 6>{5, 0, 6, 0, 7, 0}));
  // Stored, then refused for its count: five masses for six degrees of
  // freedom.
  GNODXR(node_number(2), m);
  EXPECT_EQ(m, (std::array<float, 6>{1, 2, 3, 4, 5, 0}));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NDOF    =               5"));
  EXPECT_TRUE(said("NODE WITH NODENO=       3 DOES NOT EXIST"));
  EXPECT_EQ(complete_, 0);
}

// Value 2 is the kind, value 5 the node and value 6 the count of values that follow. Records 1 and
// 2 are stored; 3 repeats a displacement, 4 has an unknown kind and 5 announces six values but
// brings none.
TEST_F(NodeRecords, InitialConditionsOfEachKindOncePerNode) {
  read_records(file_of({{"GNODE", {10, 1, 3, 135}},
                        {"BNINCO", {1, 1, 0, 0, 1, 3, 1, 2, 3}},
                        {"BNINCO", {2, 2, 0, 0, 1, 3, 4, 5, 6}},
                        {"BNINCO", {3, 1, 0, 0, 1, 3, 7, 8, 9}},
                        {"BNINCO", {4, 3, 0, 0, 1, 3, 7, 8, 9}},
                        {"BNINCO", {5, 1, 0, 0, 1, 6}}}));
  std::int32_t displacement = NONEPT(), velocity = NONEPT();
  // Here 135 and 136 select the node's pointers to its displacement and velocity conditions; this
  // 135 is not the digit code of the node record.
  GNODIP(node_number(1), 0, 135, displacement);
  GNODIP(node_number(1), 0, 136, velocity);
  ASSERT_NE(displacement, NONEPT());
  ASSERT_NE(velocity, NONEPT());
  std::int32_t number = 0, kind = 0;
  std::array<float, 6> v{};
  GICOP(velocity, number, kind, v);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(v, (std::array<float, 6>{4, 0, 5, 0, 6, 0}));
  EXPECT_TRUE(said("NODE        1 INITIAL DISPLACEMENT ALREADY DEFINED"));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: KIND    =               3"));
  EXPECT_TRUE(said("NOT ENOUGH DATA ON CARD"));
  EXPECT_EQ(times_said("NEAR LINE"), 3);
}

}  // namespace
}  // namespace blm::reader_test
