// PROPERTY and CHANGE ECCENTRICITY: the dialogue, the records written, the
// elements refused and the messages about them.
#include <string>
#include <vector>

#include "modelling/elements/eccentricity.h"
#include "modelling/elements/geometry_test_support.h"

namespace blm {
namespace {

using geomtest::near;
using geomtest::said;
using geomtest::times_said;
using geomtest::Vec;
using V6 = std::array<float, 6>;

class EccCommandTest : public geomtest::ModelTest {
 protected:
  // Nodes 1..4 on the X axis at 0, 10, 20, 30; node 5 at (0,10,0).
  void model(std::vector<std::string> lines) {
    open(std::move(lines));
    for (std::int32_t k = 1; k <= 4; ++k) n_.push_back(node(k, 10.0f * (k - 1), 0, 0));
    n_.push_back(node(5, 0, 10, 0));
  }

  static void run(std::int32_t mode) { ECC(mode); }

  static std::int32_t kind_of(std::int32_t ecc) {
    std::int32_t number = 0, kind = 0, l1 = 0, l2 = 0;
    V6 v{};
    GECCP(ecc, number, kind, l1, l2, v);
    return kind;
  }

  std::vector<std::int32_t> n_;
};

// GLOBAL offsets (0,0,0.5) and (0,0,-0.5) go to both ends of every selected
// beam and truss as new kind-1 records; a spring is reported and left alone.
TEST_F(EccCommandTest, GlobalOffsetsOnBeamsAndTrusses) {
  model({"ALL", "GLOBAL 0 0 0.5", "GLOBAL 0 0 -0.5"});
  const std::int32_t beam = element(1, {n_[0], n_[1]});
  const std::int32_t truss = element(2, {n_[1], n_[2]}, geomtest::kTruss);
  const std::int32_t spring = element(3, {n_[2], n_[3]}, 13);
  run(0);
  for (const std::int32_t e : {beam, truss}) {
    ASSERT_NE(ecc_at(e, 1), NONEPT());
    ASSERT_NE(ecc_at(e, 2), NONEPT());
    EXPECT_EQ(kind_of(ecc_at(e, 1)), 1);
    EXPECT_TRUE(near(ecc_vector(ecc_at(e, 1)), V6{0, 0, 0.5f, 0, 0, 0}));
    EXPECT_TRUE(near(ecc_vector(ecc_at(e, 2)), V6{0, 0, -0.5f, 0, 0, 0}));
  }
  EXPECT_EQ(ecc_at(spring, 1), NONEPT());
  EXPECT_TRUE(said("ELEMENT      3 MAY NOT HAVE ECCENTRICITY"));
  std::int32_t count = 0;
  NUMECC(count);
  EXPECT_EQ(count, 4);
}

// Reference beam 50 from (0,0,0) to (0,10,0): x = +Y, y = -X, z = +Z. The
// components are taken along those axes: (0.2,0,0) is (0,0.2,0) globally,
// (0,0.3,0) is (-0.3,0,0).
TEST_F(EccCommandTest, LocalComponentsTurnedByTheReferenceAxes) {
  model({"1 NO", "LOCAL 50 0.2 0 0", "LOCAL 50 0 0.3 0"});
  const std::int32_t beam = element(1, {n_[0], n_[1]});
  element(50, {n_[0], n_[4]});
  run(0);
  EXPECT_TRUE(near(ecc_vector(ecc_at(beam, 1)), V6{0, 0.2f, 0, 0, 0, 0}));
  EXPECT_TRUE(near(ecc_vector(ecc_at(beam, 2)), V6{-0.3f, 0, 0, 0, 0, 0}));
}

TEST_F(EccCommandTest, TransformationComponents) {
  model({"1 NO", "TRANSFORMATION 8", "7 1 0 0", "GLOBAL 0 0 0"});
  const std::int32_t beam = element(1, {n_[0], n_[1]});
  const std::array<float, 12> t{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};
  std::int32_t trn = NONEPT(), status = -99;
  NEWTRN(7, t, trn, status);
  ASSERT_EQ(status, 0);
  run(0);
  EXPECT_TRUE(said("TRANSFORMATION      8 UNDEFINED"));
  EXPECT_TRUE(near(ecc_vector(ecc_at(beam, 1)), V6{0, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(near(ecc_vector(ecc_at(beam, 2)), V6{}));
}

// An undefined reference element and one without local axes are refused
// and asked again; END at end 2 ends the command with nothing written.
TEST_F(EccCommandTest, ReferenceElementRefusalsAndEnd) {
  model({"1 NO", "LOCAL 99", "60", "50 1 0 0", "LOCAL END"});
  const std::int32_t beam = element(1, {n_[0], n_[1]});
  element(50, {n_[0], n_[4]});
  element(60, {n_[3]}, geomtest::kSpring);
  run(0);
  EXPECT_TRUE(said("ELEMENT     99 UNDEFINED"));
  EXPECT_TRUE(said("ELEMENT     60 HAS NO LOCAL COORDINATE SYSTEM"));
  EXPECT_EQ(ecc_at(beam, 1), NONEPT());
  EXPECT_EQ(geomtest::element_pick(), 0);
  EXPECT_EQ(TRMNAT(), 0);
}

// Individual messages stop after five; more give one line with the count.
struct RefusalCase {
  std::int32_t springs;
  bool summary;
};

class EccRefusalTest : public EccCommandTest,
                       public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EccRefusalTest, RefusedElementsAreNamedUpToFive) {
  const RefusalCase c = GetParam();
  model({"ALL", "GLOBAL 0 0 1", "GLOBAL 0 0 1"});
  for (std::int32_t k = 1; k <= c.springs; ++k) element(k, {n_[0], n_[1]}, 13);
  run(0);
  EXPECT_EQ(times_said("MAY NOT HAVE ECCENTRICITY"), c.summary ? 6u : 5u);
  EXPECT_EQ(said("     7 ELEMENTS MAY NOT HAVE ECCENTRICITY"), c.summary);
  EXPECT_FALSE(said("ELEMENT      6 MAY NOT"));
}

INSTANTIATE_TEST_SUITE_P(SevenAndFive, EccRefusalTest,
                         ::testing::Values(RefusalCase{7, true}, RefusalCase{5, false}));

// CHANGE rewrites the record at end 1 and makes one for end 2; an element
// without any eccentricity is reported and skipped.
TEST_F(EccCommandTest, ChangeEccentricity) {
  model({"ALL", "GLOBAL 1 0 0", "GLOBAL 0 1 0"});
  const std::int32_t with = element(1, {n_[0], n_[1]});
  const std::int32_t without = element(2, {n_[1], n_[2]});
  const std::int32_t shared = eccentricity(4, 1, {0, 0, 9}, with, 1);
  std::int32_t mode = 1;
  ECC(mode);
  EXPECT_EQ(ecc_at(with, 1), shared);
  EXPECT_TRUE(near(ecc_vector(shared), V6{1, 0, 0, 0, 0, 0}));
  ASSERT_NE(ecc_at(with, 2), NONEPT());
  EXPECT_TRUE(near(ecc_vector(ecc_at(with, 2)), V6{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(ecc_at(without, 1), NONEPT());
  EXPECT_TRUE(said("ELEMENT      2 HAVE ECCENTRICITY UNDEFINED"));
}

// An element aligned at both ends lies inside a chain and is skipped.
TEST_F(EccCommandTest, ElementInsideAnAlignedChainIsSkipped) {
  model({"2 NO", "GLOBAL 0 0 1", "GLOBAL 0 0 1"});
  const std::int32_t e1 = element(1, {n_[0], n_[1]}), e2 = element(2, {n_[1], n_[2]});
  const std::int32_t e3 = element(3, {n_[2], n_[3]});
  pair(e1, 2, e2, 1);
  pair(e2, 2, e3, 1);
  run(0);
  EXPECT_TRUE(said("ELEMENT        2 IS NOT AT THE END OF ALIGNED ELEMENTS"));
  EXPECT_EQ(ecc_at(e2, 1), NONEPT());
}

}  // namespace
}  // namespace blm
