// Tests of the node records, column by column: degrees of freedom of a
// node in space and plane models, "GNODE", "GCOORD", "BNMASS", "BNINCO",
// "BNBCD" with the rotation warning, "BNTRCOS", "BNDOF" and "BLDEP".
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/writer/node_records.h"
#include "exchange/writer/writer_test_support.h"

namespace blm::writer_test {
namespace {

using Codes = std::array<std::int32_t, 6>;

class NodeRecordsTest : public WriterTest {
 protected:
  // Nodes 11, 12, 13 at x = 1, 2, 3 (internal numbers 1, 2, 3).
  void three_nodes() {
    node(11, 1.0f, 0.5f, -2.0f);
    node(12, 2.0f, 0.0f, 0.25f);
    node(13, 3.0f, 0.0f, 0.0f);
  }
  static void masses(std::int32_t number, std::array<float, 6> m) { PNODXR(node_of(number), m); }
  static void condition(std::int32_t number, std::int32_t code, std::int32_t first,
                        std::int32_t kind, std::array<float, 6> v) {
    std::int32_t record = NONEPT(), status = 0;
    NEWICO(first, kind, v, record, status);
    ASSERT_EQ(status, 0);
    PNODIP(node_of(number), 0, code, record);
  }
};

// Codes as the records carry them: stored codes of 100 and above count as
// 4; a plane model has degrees of freedom 1, 3 and 5 only.
TEST_F(NodeRecordsTest, DegreesOfFreedomOfANode) {
  struct Case {
    const char* what;
    bool with_boundary;
    Codes stored;
    std::int32_t dimension;
    Codes codes;
    std::int32_t count;
  };
  const Case cases[] = {
      {"no record, space", false, {}, 3, {0, 0, 0, 0, 0, 0}, 6},
      {"no record, plane", false, {}, 2, {0, -1, 0, -1, 0, -1}, 3},
      {"record, space", true, {1, 0, 3, 104, -1, 2}, 3, {1, 0, 3, 4, -1, 2}, 5},
      {"record, plane", true, {1, 1, 4, 1, -1, 0}, 2, {1, -1, 4, -1, -1, -1}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_lines({});
    node(1, 0, 0, 0);
    std::int32_t expected_boundary = NONEPT();
    if (c.with_boundary) expected_boundary = boundary(node_of(1), c.stored);
    std::int32_t got_boundary = -5, dependency = -5, count = -5;
    Codes codes{};
    WNDDOF(node_of(1), c.dimension, got_boundary, codes, dependency, count);
    EXPECT_EQ(got_boundary, expected_boundary);
    EXPECT_EQ(dependency, NONEPT());
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(count, c.count);
  }
}

// "GNODE": user number, internal number, number of degrees of freedom and
// their digits; "GCOORD": internal number and x, y, z.
TEST_F(NodeRecordsTest, NodeNumbersAndCoordinates) {
  three_nodes();
  boundary(node_of(12), {1, 1, 1, -1, -1, -1});
  write([&] {
    WGNODE(values_, 599, 2, 3, kUnit, 1, cards_, status_);
    WGCOOR(values_, 599, 3, kUnit, 1, cards_, status_);
  });
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        card("GNODE", {11, 1, 6, 123456}),
                        card("GNODE", {12, 2, 3, 123}),
                        card("GNODE", {13, 3, 6, 123456}),
                        card("GCOORD", {1, 1.0, 0.5, -2.0}),
                        card("GCOORD", {2, 2.0, 0.0, 0.25}),
                        card("GCOORD", {3, 3.0, 0.0, 0.0}),
                    }));
  EXPECT_EQ(cards_, 6);
  EXPECT_TRUE(said("     3 NODES WRITTEN"));
}

TEST_F(NodeRecordsTest, PlaneModelNodesHaveThreeDegreesOfFreedom) {
  node(5, 0, 0, 0);
  write([&] { WGNODE(values_, 599, 2, 2, kUnit, 1, cards_, status_); });
  EXPECT_EQ(lines_, (std::vector<std::string>{card("GNODE", {5, 1, 3, 135})}));
}

// Masses of the existing degrees of freedom; a node whose values are all
// zero gets none, rotational masses alone are enough.
TEST_F(NodeRecordsTest, MassRecordsOfNodesWithMass) {
  three_nodes();
  masses(11, {0, 0, 0, 0.5f, 0, 0.25f});
  masses(13, {2, 2, 2, 0, 0, 0});
  boundary(node_of(13), {0, -1, 0, 0, 0, -1});
  write([&] { WBNMAS(values_, 599, 3, kUnit, 1, cards_, status_); });
  EXPECT_EQ(records_of("BNMASS"),
            (std::vector<std::string>{
                card("BNMASS", {1, 6, 0, 0}), card("", {0, 0.5, 0, 0.25}),
                // node 13: TY and RZ absent, four values
                card("BNMASS", {3, 4, 2, 2}), card("", {0, 0, 0, 0}),
            }));
}

// Initial conditions: first the displacement (item 135), then the velocity
// (136), each with the values of the existing degrees of freedom.
TEST_F(NodeRecordsTest, InitialConditionsOfANode) {
  three_nodes();
  condition(12, 136, 7, 2, {1, 2, 3, 4, 5, 6});
  condition(12, 135, 4, 1, {0.5f, 0, 0, 0, 0, 0.125f});
  write([&] { WBNINC(values_, 599, 2, kUnit, 1, cards_, status_); });
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        card("BNINCO", {4, 1, 0, 0}), card("", {2, 3, 0.5, 0}),
                        card("", {0, 0, 0, 0}),
                        card("BNINCO", {7, 2, 0, 0}), card("", {2, 3, 1, 3}),
                        card("", {5, 0, 0, 0}),
                    }));
}

// "BNBCD" only where a code is neither -1 nor 0; the codes of the existing
// degrees of freedom.
TEST_F(NodeRecordsTest, BoundaryRecordsOfConstrainedNodes) {
  three_nodes();
  boundary(node_of(11), {0, 0, 0, 0, 0, 0});
  boundary(node_of(12), {1, 0, 2, -1, 3, 0});
  boundary(node_of(13), {0, -1, 0, -1, 0, -1});
  write([&] { WBNBCD(values_, 599, 3, kUnit, 1, cards_, status_); });
  EXPECT_EQ(lines_, (std::vector<std::string>{card("BNBCD", {2, 5, 1, 0}), card("", {2, 3, 0, 0})}));
  EXPECT_FALSE(said("CAN NOT BE ROTATED"));
}

TEST_F(NodeRecordsTest, PlaneBoundaryRecordHasThreeCodes) {
  node(1, 0, 0, 0);
  boundary(node_of(1), {1, 1, 0, 1, 1, 1});
  write([&] { WBNBCD(values_, 599, 2, kUnit, 1, cards_, status_); });
  EXPECT_EQ(lines_, (std::vector<std::string>{card("BNBCD", {1, 3, 1, 0}), card("", {1, 0, 0, 0})}));
}

// Super degrees of freedom on one or two of the translations (or
// rotations) of a node keep the super element from being rotated.
TEST_F(NodeRecordsTest, PartlySuperNodesGiveTheRotationWarning) {
  struct Case {
    Codes codes;
    bool warned;
  };
  const Case cases[] = {
      {{4, 4, 4, 4, 4, 4}, false},
      {{4, 4, 4, 0, 0, 0}, false},
      {{4, 0, 0, 0, 0, 0}, true},
      {{0, 0, 0, 4, 104, 0}, true},
  };
  for (const Case& c : cases) {
    model_lines({});
    node(1, 0, 0, 0);
    boundary(node_of(1), c.codes);
    write([&] { WBNBCD(values_, 599, 3, kUnit, 1, cards_, status_); });
    EXPECT_EQ(said("SUPER ELEMENT CAN NOT BE ROTATED OR MIRRORED DUE"), c.warned)
        << c.codes[0] << c.codes[3] << c.codes[4];
  }
}

// "BNTRCOS": the stored direction matrix (by columns) written by rows;
// "BNDOF": the transformation's number for translations and rotations
// where the node has them.
TEST_F(NodeRecordsTest, TransformationsAndTheNodesThatUseThem) {
  three_nodes();
  const std::int32_t t = transformation(9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  PNODIP(node_of(12), 0, 3, t);
  PNODIP(node_of(13), 0, 3, t);
  boundary(node_of(13), {0, 0, 0, -1, -1, -1});
  write([&] {
    WBNTRC(values_, 599, 3, kUnit, 1, cards_, status_);
    WBNDOF(values_, 599, 3, kUnit, 1, cards_, status_);
  });
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        card("BNTRCOS", {9, 1, 4, 7}), card("", {2, 5, 8, 3}),
                        card("", {6, 9, 0, 0}),
                        card("BNDOF", {2, 9, 9, 0}),
                        card("BNDOF", {3, 9, 0, 0}),
                    }));
}

// A dependency record per entry of the chain: the terms of the dependent
// degrees of freedom (code 3) towards the master's existing ones, with a
// non-zero coefficient, in the order dependent 1..6, master 1..6.
TEST_F(NodeRecordsTest, LinearDependencyTerms) {
  three_nodes();
  const std::int32_t dependent = node_of(13), master = node_of(11);
  boundary(master, {0, 0, 0, 0, -1, 0});
  const std::int32_t b = boundary(dependent, {3, 0, 3, 0, 0, 0});
  std::int32_t number = 0, chain = NONEPT();
  Codes codes{};
  GBNDP(b, number, codes, chain);
  const std::int32_t ten = 10;
  auto term = [&](float factor, std::int32_t d, std::int32_t m) {
    std::int32_t status = 0;
    std::int32_t independent = master;
    NEWDEP(chain, 1, dependent, 10, &independent, &ten, 1, factor, d, m, status);
    ASSERT_EQ(status, 0);
  };
  term(1.0f, 1, 1);
  term(-0.5f, 1, 6);
  term(2.0f, 3, 3);
  term(9.0f, 3, 5);  // the master has no RY: left out
  PBNDP(b, number, codes, chain);
  write([&] { WBLDEP(values_, 599, 3, kUnit, 1, cards_, status_); });
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        card("BLDEP", {3, 1, 2, 3}),
                        card("", {1, 1, 1, 0}),
                        card("", {1, 6, -0.5, 0}),
                        card("", {3, 3, 2, 0}),
                    }));
}

// A write failure is reported and stops the writer.
TEST_F(NodeRecordsTest, WriteFailureIsReported) {
  three_nodes();
  open_file();
  std::int32_t status = 0;
  CLSIFL(kUnit, status);
  WGCOOR(values_, 599, 3, kUnit, 1, cards_, status_);
  EXPECT_NE(status_, 0);
  EXPECT_TRUE(said("FAILED TO EXPAND INTERFACE FILE"));
}

}  // namespace
}  // namespace blm::writer_test
