// Handlers of the node and element load records: values spread over the
// degrees of freedom a node has, the integers and reals of each element
// load, point loads written as short uniform loads, and counts that do not
// fit their record.
#include <cmath>
#include <vector>

#include "exchange/reader/reader_test_support.h"

namespace blm::reader_test {
namespace {

using Loads = ReaderTest;

struct Load {
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  std::int32_t kind = 0;
};

// The first load of case LC on node or element OWNER (list CODE 52 nodes,
// 54 elements).
Load first_load(std::int32_t lc_number, std::int32_t code) {
  Load l;
  std::int32_t lc = NONEPT(), head = NONEPT(), load = NONEPT();
  GIPLCA(lc_number, lc);
  if (lc == NONEPT()) return l;
  GLCAIP(lc, code, head);
  if (head == NONEPT()) return l;
  GIPLDF(head, load);
  std::int32_t ni = 7, nr = 40;
  l.ints.resize(7);
  l.reals.resize(40);
  GLODAR(load, ni, l.ints.data(), nr, l.reals.data());
  l.ints.resize(static_cast<std::size_t>(ni));
  l.reals.resize(static_cast<std::size_t>(nr));
  std::array<std::int32_t, 2> index{};
  GLODIX(load, 2, index.data());
  l.kind = index[0];
  return l;
}

TEST_F(Loads, NodeLoadValuesGoToTheDegreesOfFreedomTheNodeHas) {
  read_records(file_of({{"GNODE", {10, 1, 3, 123}},
                        {"GCOORD", {1, 0, 0, 0}},
                        {"BNLOAD", {7, 0, 0, 0, 1, 3, 10, 20, 30}}}));
  EXPECT_EQ(complete_, 1);
  const Load l = first_load(7, 52);
  EXPECT_EQ(l.kind, 3);
  EXPECT_EQ(l.ints, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(l.reals, (std::vector<float>{10, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Loads, ComplexNodeLoadKeepsItsImaginaryPartsAndSecondValue) {
  read_records(file_of({{"GNODE", {10, 1, 3, 135}},
                        {"BNDISPL", {2, 1, 1, 0, 1, 3, 1, 2, 3, 4, 5, 6}}}));
  const Load l = first_load(2, 52);
  EXPECT_EQ(l.kind, 1);
  EXPECT_EQ(l.ints, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(l.reals, (std::vector<float>{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}));
}

TEST_F(Loads, NodeLoadThatDoesNotFitItsNodeOrRecordIsRefused) {
  read_records(file_of({{"GNODE", {10, 1, 3, 123}},
                        {"BNLOAD", {7, 0, 0, 0, 1, 6, 1, 2, 3, 4, 5, 6}},
                        {"BNLOAD", {7, 0, 0, 0, 2, 3, 1, 2, 3}},
                        {"BNLOAD", {7, 0, 2, 0, 1, 3, 1, 2, 3}},
                        {"BNLOAD", {7, 0, 1, 0, 1, 3, 1, 2}},
                        {"BNLOAX", {7, 0, 0, 0, 9, 3, 1, 2, 3}}}));
  EXPECT_TRUE(said("ILLEGAL NUMBER,       6,OF DEGREES OF FREEDOM"));
  EXPECT_TRUE(said("NODE WITH NODENO=       2 DOES NOT EXIST"));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: ICOMPL  =               2"));
  EXPECT_TRUE(said("NOT ENOUGH DATA ON CARD"));
  EXPECT_EQ(times_said("NEAR LINE"), 4);
  EXPECT_EQ(first_load(7, 52).kind, 0) << "no load made";
}

TEST_F(Loads, ElementLoadIntegersAndRealsByRecord) {
  std::vector<Rec> body = nodes_records(2);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  body.push_back({"BEUSLO", {3, 1, 0, 4, 1, 3, 7, 8, 10, 20, 30}});
  body.push_back({"BEISTE", {4, 2, 1, 2, 1, 1, 9, 5, 6}});
  body.push_back({"BELLAX", {5, 0, 0, 0, 99, 0}});
  read_records(file_of(body));
  EXPECT_EQ(complete_, 1);
  const Load uniform = first_load(3, 54);
  EXPECT_EQ(uniform.kind, 1);
  EXPECT_EQ(uniform.ints, (std::vector<std::int32_t>{0, 1, 3, 7, 0, 8}));
  EXPECT_EQ(uniform.reals, (std::vector<float>{10, 20, 30, 0, 0, 0}));
  // Temperatures at two nodes (value 4 = 2): value 6 x value 2 values.
  const Load temperature = first_load(4, 54);
  EXPECT_EQ(temperature.kind, 5);
  EXPECT_EQ(temperature.ints, (std::vector<std::int32_t>{0, 2, 1, 9, 2}));
  EXPECT_EQ(temperature.reals, (std::vector<float>{5, 6, 0}));
}

TEST_F(Loads, PointLoadWrittenAsAShortUniformLoadComesBackToItsPoint) {
  std::vector<Rec> body = nodes_records(2);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  // Element length 1: a = b = 0.495, stretch 0.01, start intensities 100.
  body.push_back({"BELOAD1", {6, 2, 0, 0, 1, 0.495f, 0.495f, 6, 0, 100, 200, 300, 100, 200, 300}});
  body.push_back({"BELOAD1", {6, 3, 0, 0, 1, 0.1f, 0.2f, 6, 0, 1, 1, 1, 1, 1, 1}});
  body.push_back({"BELOAD1", {6, 2, 0, 0, 1, -0.1f, 0.2f, 6, 0, 1, 1, 1, 1, 1, 1}});
  read_records(file_of(body));
  const Load l = first_load(6, 54);
  EXPECT_EQ(l.kind, 4);
  EXPECT_EQ(l.ints, (std::vector<std::int32_t>{0, 2, 6, 0, 0, 0, 0}));
  ASSERT_EQ(l.reals.size(), 14u);
  EXPECT_NEAR(l.reals[0], 0.5f, 1e-6f);
  EXPECT_EQ(l.reals[1], 0.0f);
  EXPECT_NEAR(l.reals[2], 1.0f, 1e-5f);
  EXPECT_NEAR(l.reals[4], 3.0f, 1e-5f);
  EXPECT_EQ(l.reals[5], 100.0f) << "end intensities as they stand";
  EXPECT_TRUE(said("POINT/DISTRIBUTED LOAD NOT IDENTIFIED ON LOCAL"));
  EXPECT_TRUE(said("ILLEGAL POINT DISTRIBUTED LOAD DATA IN"));
  EXPECT_EQ(times_said("NEAR LINE"), 2);
}

// The record WRITE makes of -100 at the middle of a beam from (100, 0, 0)
// to (110, 0, 0): a = b = 4.95 and intensity -1000 over a tenth. Read on
// the beam's own length of 10, it is -100 at 5 again, to the bit; distances
// that do not agree with the beam are read on their own length.
TEST_F(Loads, PointLoadComesBackExactlyOnItsBeamsLength) {
  std::vector<Rec> body = {{"GNODE", {10, 1, 6, 123456}}, {"GNODE", {20, 2, 6, 123456}},
                           {"GCOORD", {1, 100, 0, 0}},    {"GCOORD", {2, 110, 0, 0}},
                           {"GELMNT1", {100, 1, 15, 0, 1, 2}}};
  body.push_back({"BELOAD1", {1, 2, 0, 0, 1, 4.95f, 4.95f, 6, 0, 0, 0, -1000, 0, 0, -1000}});
  // a + b = 19.8: a length of 20, the point at 9.9 + 0.1.
  body.push_back({"BELOAD1", {2, 2, 0, 0, 1, 9.9f, 9.9f, 6, 0, 0, 0, -1000, 0, 0, -1000}});
  read_records(file_of(body));
  EXPECT_EQ(complete_, 1);
  const Load l = first_load(1, 54);
  ASSERT_EQ(l.reals.size(), 14u);
  EXPECT_EQ(l.reals[0], 5.0f);
  EXPECT_EQ(l.reals[4], -100.0f);
  const Load other = first_load(2, 54);
  ASSERT_EQ(other.reals.size(), 14u);
  EXPECT_FLOAT_EQ(other.reals[0], 10.0f);
  EXPECT_FLOAT_EQ(other.reals[4], -200.0f);
}

TEST_F(Loads, ElementLoadCountsMustFitTheRecord) {
  std::vector<Rec> body = nodes_records(2);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  body.push_back({"BEUSLO", {3, 1, 0, 4, 1, 2000000, 7, 8, 10, 20, 30}});
  body.push_back({"BEUVLO", {3, 1, 0, 4, 1, -3, 7, 10, 20, 30}});
  body.push_back({"BEISTE", {3, 1, 0, 3, 1, 1, 9, 5}});
  body.push_back({"BEUSLO", {3, 1, 0, 4, 9, 3, 7, 8, 10, 20, 30}});
  read_records(file_of(body));
  EXPECT_EQ(times_said("NEAR LINE"), 4);
  EXPECT_TRUE(said("ELEMENT         NUMBER       9 DOES NOT EXSIST"));
  EXPECT_EQ(first_load(3, 54).kind, 0);
}

}  // namespace
}  // namespace blm::reader_test
