// Tests of the load records, field by field: gravity and rigid-body
// motion, the node accelerations of a rotation, node loads with their
// degrees of freedom, complex values and transformations, the element
// loads of every kind with a point load spread over a hundredth of the
// beam, the loads that do not fit their beam, and the closing counts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/writer/load_records.h"
#include "exchange/writer/loads_sets_test_support.h"

namespace blm::wrl_test {
namespace {

class LoadRecordsTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    model_lines({});
  }
  void write_gravity(std::int32_t dimension = 3) {
    next_file();
    std::int32_t cards = 0;
    WGRAV(values_, 599, dimension, kUnit, 2, index_, 1, cards, status_);
    records_ = written_records();
  }
  void write_node_loads(std::int32_t dimension = 3) {
    next_file();
    WNLOAD(values_, 599, 0.001f, dimension, kUnit, 2, index_, 1, status_);
    records_ = written_records();
  }
  void write_element_loads(std::int32_t dimension = 3) {
    next_file();
    WELOAD(values_, 599, 0.001f, dimension, kUnit, 2, index_, 1, unconnected_, status_);
    records_ = written_records();
  }
  // Each write into a file of its own.
  void next_file() { open_file("", "T" + std::to_string(++files_) + ".FEM"); }
  // A beam of length 10 along x between nodes 1 and 2.
  std::int32_t ten_metre_beam() {
    node(1, 0, 0, 0);
    node(2, 10, 0, 0);
    return element(15, 31, 1, 2);
  }
  std::vector<float> values_ = std::vector<float>(599, 0.0f);
  std::vector<std::int32_t> index_ = std::vector<std::int32_t>(2, 0);
  std::int32_t status_ = -9;
  std::int32_t unconnected_ = 0;
  std::vector<Record> records_;
  int files_ = 0;
};

// "BGRAV": case, 0, 0, the load's integer 2, the gravity vector.
TEST_F(LoadRecordsTest, GravityRecord) {
  add_load(4, 1, NONEPT(), 1, {0, 1}, {0.0f, 0.0f, -9.81f});
  write_gravity();
  EXPECT_EQ(status_, 0);
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].name, "BGRAV");
  EXPECT_EQ(records_[0].values, (std::vector<float>{4, 0, 0, 1, 0, 0, -9.81f, 0}));
}

// Rigid-body acceleration and velocity: the last three reals, 0.0, then
// reals 1-6, and reals 7-12 for real and imaginary parts.
TEST_F(LoadRecordsTest, RigidBodyMotionRecords) {
  std::vector<float> nine, fifteen;
  for (int k = 1; k <= 9; ++k) nine.push_back(static_cast<float>(k));
  for (int k = 1; k <= 15; ++k) fifteen.push_back(static_cast<float>(k));
  add_load(1, 1, NONEPT(), 2, {0, 0}, nine);
  add_load(2, 1, NONEPT(), 3, {1, 0}, fifteen);
  write_gravity();
  ASSERT_EQ(records_.size(), 2u);
  EXPECT_EQ(records_[0].name, "BRIGAC");
  EXPECT_EQ(records_[0].values, (std::vector<float>{1, 0, 0, 0, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 0, 0}));
  EXPECT_EQ(records_[1].name, "BRIGVE");
  EXPECT_EQ(records_[1].values, (std::vector<float>{2, 0, 1, 0, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6,
                                                    7, 8, 9, 10, 11, 12}));
}

// A rotation about the global z axis with w = 2 and a = 1: the node at
// (3, 0, 5) is 3 from the axis, r = (-3, 0, 0), h = (0, 1, 0); acceleration
// w^2 r + a d h = (-12, 3, 0). A node on the axis gets no record.
TEST_F(LoadRecordsTest, RotationGivesNodeAccelerationsOffTheAxis) {
  node(1, 0, 0, 7);
  node(2, 3, 0, 5);
  add_load(6, 1, NONEPT(), 4, {0, 0}, {0, 0, 0, 0, 0, 1, 2, 1});
  write_gravity();
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].name, "BNACCLO");
  EXPECT_TRUE(near(records_[0].values, {6, 0, 0, 0, 2, 6, -12, 3, 0, 0, 0, 0}));

  // A plane model: degrees of freedom 1, 3 and 5; without the angular
  // acceleration (7 reals) the part along h drops out.
  model_lines({});
  node(1, 3, 0, 5);
  add_load(6, 1, NONEPT(), 4, {0, 0}, {0, 0, 0, 0, 0, 1, 2});
  write_gravity(2);
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_TRUE(near(records_[0].values, {6, 0, 0, 0, 1, 3, -12, 0, 0, 0, 0, 0}));
}

// "BNLOAD": case, 0, complex flag, 0, node, n, the values of the existing
// degrees of freedom. A plane model keeps 1, 3 and 5.
TEST_F(LoadRecordsTest, NodeForcesOfTheExistingDegreesOfFreedom) {
  node(1, 0, 0, 0);
  node(2, 1, 0, 0);
  boundary(node_of(2), {0, -1, 0, 0, 0, -1});
  add_load(3, 2, node_of(1), 3, {0}, {1, 2, 3, 4, 5, 6});
  add_load(3, 2, node_of(2), 3, {0}, {1, 2, 3, 4, 5, 6});
  // The heads in the order of their chain: the newest first.
  write_node_loads();
  ASSERT_EQ(records_.size(), 2u);
  EXPECT_EQ(records_[0].name, "BNLOAD");
  EXPECT_EQ(records_[0].values, (std::vector<float>{3, 0, 0, 0, 2, 4, 1, 3, 4, 5, 0, 0}));
  EXPECT_EQ(records_[1].values, (std::vector<float>{3, 0, 0, 0, 1, 6, 1, 2, 3, 4, 5, 6}));

  write_node_loads(2);
  EXPECT_EQ(records_[1].values, (std::vector<float>{3, 0, 0, 0, 1, 3, 1, 3, 5, 0, 0, 0}));
}

// A node force in the axes of a beam whose ends have come to coincide
// cannot be turned into global values: the beam is named, nothing is
// written for the load and the write fails.
TEST_F(LoadRecordsTest, LoadInAxesThatCannotBeFormedFailsTheWrite) {
  node(1, 0, 0, 0);
  node(2, 0, 0, 0);
  const std::int32_t beam = element(15, 31, 1, 2);
  set_load_system(add_load(3, 2, node_of(1), 3, {0}, {1, 2, 3, 4, 5, 6}), 2, beam, NONEPT());
  write_node_loads();
  EXPECT_EQ(status_, -1);
  EXPECT_TRUE(records_.empty());
  EXPECT_TRUE(said("ELEMENT       31 - LOCAL COORDINATE SYSTEM ERROR"));
  EXPECT_TRUE(said("A LOAD IN ITS AXES CAN NOT BE WRITTEN"));
}

// Amplitude 10 and phase 90 degrees: the real part 10 cos(pi / 2), nearly
// 0, and the imaginary part 10; field 3 is 1.
TEST_F(LoadRecordsTest, AmplitudeAndPhaseBecomeRealAndImaginaryParts) {
  node(1, 0, 0, 0);
  add_load(1, 2, node_of(1), 3, {2}, {10, 0, 0, 0, 0, 0, 90, 0, 0, 0, 0, 0});
  write_node_loads();
  ASSERT_EQ(records_.size(), 1u);
  const std::vector<float>& v = records_[0].values;
  ASSERT_EQ(v.size(), 20u);
  EXPECT_EQ(v[2], 1.0f);
  EXPECT_EQ(v[5], 6.0f);
  EXPECT_NEAR(v[6], 0.0f, 1e-5f);
  EXPECT_NEAR(v[12], 10.0f, 1e-5f);
}

// At a node with a transformation, a prescribed displacement goes out in
// global values (the row vector (1, 2, 3) times the quarter turn: (2, -1,
// 3)); a force at the same node stays as it is. The other integer of the
// displacement is written in field 2.
TEST_F(LoadRecordsTest, PrescribedDisplacementAtATransformedNode) {
  node(1, 0, 0, 0);
  PNODIP(node_of(1), 0, 3, quarter_turn(5));
  add_load(2, 2, node_of(1), 1, {0, 3}, {1, 2, 3, 0, 0, 1});
  add_load(2, 2, node_of(1), 3, {0}, {1, 2, 3, 0, 0, 1});
  write_node_loads();
  ASSERT_EQ(records_.size(), 2u);
  EXPECT_EQ(records_[0].name, "BNDISPL");
  EXPECT_EQ(records_[0].values, (std::vector<float>{2, 3, 0, 0, 1, 6, 2, -1, 3, 0, 0, 1}));
  EXPECT_EQ(records_[1].values, (std::vector<float>{2, 0, 0, 0, 1, 6, 1, 2, 3, 0, 0, 1}));
}

// The element loads by kind: fields 1 to 5 and the integers of each
// record's own fields, then the values.
TEST_F(LoadRecordsTest, ElementLoadsOfEveryKind) {
  const std::int32_t beam = ten_metre_beam();
  // Real loads: the M values of a part (integer 3), then M zeros; a
  // temperature its values, then M zeros.
  add_load(1, 4, beam, 1, {0, 21, 3, 24, 25, 26}, {1, 2, 3, 0, 0, 0});
  add_load(1, 4, beam, 2, {0, 21, 2, 24, 25, 26, 27}, {1, 2, 0, 0});
  add_load(1, 4, beam, 3, {0, 21, 3, 24}, {1, 2, 3, 0, 0, 0});
  add_load(1, 4, beam, 5, {0, 2, 1, 24, 1}, {7, 0});
  add_load(1, 4, beam, 5, {0, 2, 2, 24, 2}, {7, 8, 9, 10, 0, 0});
  write_element_loads();
  EXPECT_EQ(status_, 0);
  ASSERT_EQ(records_.size(), 5u);
  EXPECT_EQ(records_[0].name, "BEUSLO");
  EXPECT_EQ(records_[0].values, (std::vector<float>{1, 21, 0, 25, 1, 3, 24, 26, 1, 2, 3, 0}));
  EXPECT_EQ(records_[1].name, "BELLO2");
  EXPECT_EQ(records_[1].values, (std::vector<float>{1, 21, 0, 27, 1, 2, 24, 25, 26, 1, 2, 0}));
  EXPECT_EQ(records_[2].name, "BEUVLO");
  // A volume load holds four integers: field 4, integer 5, is 0.
  EXPECT_EQ(records_[2].values, (std::vector<float>{1, 21, 0, 0, 1, 3, 24, 1, 2, 3, 0, 0}));
  EXPECT_EQ(records_[3].name, "BEISTE");
  EXPECT_EQ(records_[3].values, (std::vector<float>{1, 2, 0, 1, 1, 1, 24, 7}));
  EXPECT_EQ(records_[4].values, (std::vector<float>{1, 2, 0, 2, 1, 2, 24, 7, 8, 9, 10, 0}));
  EXPECT_TRUE(said("     1 LOAD CASES WRITTEN"));
}

// A point load of (0, 0, -100) at 5 on a beam of 10 becomes a uniform
// load over 0.1 from a = 4.95 to b = 4.95 with intensity -1000 at both
// ends; a distributed load keeps its distances.
TEST_F(LoadRecordsTest, BeamLoadsWithTheirDistances) {
  const std::int32_t beam = ten_metre_beam();
  add_load(2, 4, beam, 4, {0, 2, 6, 0, 0, 0, 2}, {5, 0, 0, 0, -100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  add_load(2, 4, beam, 4, {0, 1, 6, 9, 0, 0, 2}, {1, 2, 0, 0, -5, 0, 0, -7, 0, 0, 0, 0, 0, 0});
  write_element_loads();
  ASSERT_EQ(records_.size(), 2u);
  EXPECT_EQ(records_[0].name, "BELOAD1");
  EXPECT_TRUE(near(records_[0].values, {2, 2, 0, 2, 1, 4.95f, 4.95f, 6, 0, 0, 0, -1000, 0, 0, -1000, 0}));
  EXPECT_EQ(records_[1].values, (std::vector<float>{2, 1, 0, 2, 1, 1, 2, 6, 9, 0, 0, -5, 0, 0, -7, 0}));

  // A plane model keeps the first and third of every triple.
  write_element_loads(2);
  EXPECT_EQ(records_[1].values, (std::vector<float>{2, 1, 0, 2, 1, 1, 2, 4, 9, 0, -5, 0, -7, 0, 0, 0}));
}

// A point load closer to an end than half the loaded part, or distances
// longer than the beam: the load has no record, so the file cannot be
// made whole. The load is named, the flag set, and the writer fails there:
// the load after it is not reached.
class BeamLoadMisfitTest : public LoadRecordsTest {
 protected:
  void expect_write_fails(std::int32_t form, const std::vector<float>& reals, const char* message) {
    const std::int32_t beam = ten_metre_beam();
    add_load(3, 4, beam, 4, {0, form, 6, 0, 0, 0, 2}, reals);
    add_load(3, 4, beam, 4, {0, 1, 6, 0, 0, 0, 2}, {1, 2, 0, 0, -5, 0, 0, -5, 0, 0, 0, 0, 0, 0});
    write_element_loads();
    EXPECT_TRUE(records_.empty());
    EXPECT_EQ(unconnected_, 1);
    EXPECT_NE(status_, 0);
    EXPECT_TRUE(said(message));
    EXPECT_EQ(times_said("LOADCASE:      3, ELEMENT:     31, INDEX:      1"), 1);
    EXPECT_FALSE(said("LOAD CASES WRITTEN"));
  }
};

TEST_F(BeamLoadMisfitTest, PointLoadAtAnEndFailsTheWrite) {
  expect_write_fails(2, {0.04f, 0, 0, 0, -100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "ILLEGAL POINT LOAD DATA");
}

TEST_F(BeamLoadMisfitTest, DistancesLongerThanTheBeamFailTheWrite) {
  expect_write_fails(1, {6, 5, 0, 0, -5, 0, 0, -5, 0, 0, 0, 0, 0, 0}, "ILLEGAL DISTRIBUTED LOAD DATA");
}

// LOAD takes a point load from 0.005 L to 0.995 L, worked out in 32 bits;
// there the loaded part touches the beam's end, a rounding error beyond it
// in double precision. Beam of 4: a part of 0.04 and intensity -7 / 0.04
// = -175, from a = 0 to b = 3.96 and from a = 3.96 to b = 0.
TEST_F(LoadRecordsTest, PointLoadsAtTheEndsOfTheRangeLoadTakesAreWritten) {
  node(1, 0, 0, 0);
  node(2, 4, 0, 0);
  const std::int32_t beam = element(15, 31, 1, 2);
  const float length = 4.0f;
  add_load(1, 4, beam, 4, {0, 2, 6, 0, 0, 0, 2}, {0.995f * length, 0, 0, 0, -7, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  add_load(1, 4, beam, 4, {0, 2, 6, 0, 0, 0, 2}, {0.005f * length, 0, 0, 0, -7, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  write_element_loads();
  EXPECT_FALSE(said("ILLEGAL POINT LOAD DATA"));
  EXPECT_EQ(unconnected_, 0);
  ASSERT_EQ(records_.size(), 2u);
  for (const Record& r : records_) {
    ASSERT_EQ(r.values.size(), 16u);
    EXPECT_GE(r.values[5], 0.0f);
    EXPECT_GE(r.values[6], 0.0f);
    EXPECT_NEAR(r.values[5] + r.values[6], 3.96f, 1e-6f);
    EXPECT_FLOAT_EQ(r.values[11], -175.0f);
  }
  EXPECT_EQ(std::min(records_[0].values[5], records_[0].values[6]), 0.0f);
  EXPECT_EQ(std::min(records_[1].values[5], records_[1].values[6]), 0.0f);
}

TEST_F(LoadRecordsTest, NoLoadCasesAtAll) {
  write_element_loads();
  EXPECT_TRUE(said("     0 LOAD CASES WRITTEN"));
  EXPECT_TRUE(said("THERE ARE NO LOAD CASES"));
}

// Point load and short uniform load, both ways; values computed in double
// precision.
TEST_F(LoadRecordsTest, PointLoadConversionBothWays) {
  float length = 10.0f, position = 5.0f;
  std::array<float, 3> p = {0, 0, -100};
  std::array<float, 2> ab{};
  std::array<float, 6> q{};
  std::int32_t status = -9;
  CNVPTL(1, 0.01f, length, position, p, ab, q, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(ab[0], 4.95f, 1e-6f);
  EXPECT_NEAR(ab[1], 4.95f, 1e-6f);
  EXPECT_NEAR(q[2], -1000.0f, 1e-3f);
  EXPECT_NEAR(q[5], -1000.0f, 1e-3f);

  float back_length = 0, back_position = 0;
  std::array<float, 3> back{};
  CNVPTL(2, 0.01f, back_length, back_position, back, ab, q, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(back_length, 10.0f, 1e-5f);
  EXPECT_NEAR(back_position, 5.0f, 1e-5f);
  EXPECT_NEAR(back[2], -100.0f, 1e-3f);

  position = 0.04f;
  CNVPTL(1, 0.01f, length, position, p, ab, q, status);
  EXPECT_EQ(status, -1);
  CNVPTL(1, 1.0f, length, position, p, ab, q, status);
  EXPECT_EQ(status, -2);
  length = 0.0f;
  CNVPTL(1, 0.01f, length, position, p, ab, q, status);
  EXPECT_EQ(status, -2);
}

// A point load turned into its record and back, on the element's own
// length, must give the same record again (and so the same load ever
// after). The case of a beam of 10 with -100 at its middle: a = b = 4.95,
// intensity -1000, and back exactly -100 at 5.
TEST_F(LoadRecordsTest, PointLoadRecordReadBackIsWrittenAlike) {
  struct Loaded {
    float length, position;
    std::array<float, 3> load;
    std::array<float, 2> ab;
    std::array<float, 6> q;
  };
  const auto to_record = [](float length, float position, std::array<float, 3> p) {
    Loaded r{length, position, p, {}, {}};
    std::int32_t status = -9;
    CNVPTL(1, 0.01f, r.length, r.position, r.load, r.ab, r.q, status);
    EXPECT_EQ(status, 0) << length << " " << position;
    return r;
  };
  const auto back = [](const Loaded& r, float known) {
    Loaded b = r;
    b.length = known;
    std::int32_t status = -9;
    CNVPTL(2, 0.01f, b.length, b.position, b.load, b.ab, b.q, status);
    EXPECT_EQ(status, 0);
    return b;
  };

  const Loaded middle = to_record(10.0f, 5.0f, {0, 0, -100});
  for (float known : {10.0f, 0.0f}) {  // the element's length, or none
    const Loaded b = back(middle, known);
    EXPECT_EQ(b.length, 10.0f) << known;
    EXPECT_EQ(b.position, 5.0f) << known;
    EXPECT_EQ(b.load, (std::array<float, 3>{0, 0, -100})) << known;
  }

  // Lengths, positions and loads of every size: written again, the record
  // is the same to the bit.
  std::uint32_t seed = 12345;
  const auto uniform = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
  };
  int differing = 0;
  for (int i = 0; i < 5000; ++i) {
    const auto length = static_cast<float>(0.5 + 200.0 * uniform());
    const auto position = static_cast<float>(length * (0.005 + 0.99 * uniform()));
    const auto force = static_cast<float>((uniform() - 0.5) * std::pow(10.0, 6.0 * uniform() - 1.0));
    const Loaded first = to_record(length, position, {force, -force, 0.5f * force});
    const Loaded read = back(first, length);
    EXPECT_EQ(read.position, position);
    const Loaded again = to_record(length, read.position, read.load);
    if (again.ab != first.ab || again.q != first.q) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace blm::wrl_test
