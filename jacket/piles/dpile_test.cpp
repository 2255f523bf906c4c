// DELETE PILE, the removal of the soil-profile display model, and DELETE
// SOIL.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jacket/piles/pile_test_support.h"

namespace blm::pile_test {
namespace {

// Runs DPILE and DSOIL against small models and checks what survives. A scenario hands its answers
// to model, builds concepts over vertical chains of elements, makes the call, then looks at the
// messages and the remaining nodes, elements and concepts. Chains use separate number ranges, so
// one can be shown gone while its neighbour is intact. For DELETE PILE the answers must follow the
// dialogue: pile type, select option, then names or elements.
class DpileTest : public PileTest {
 protected:
  // A concept NAME of KIND and ROLE over a vertical chain of N elements
  // numbered from FIRST_ELEMENT, on nodes numbered from FIRST_NODE at X.
  static void chain(std::string_view name, std::int32_t kind, std::int32_t role, float x,
                    std::int32_t first_node, std::int32_t first_element, std::int32_t n) {
    // N elements need N + 1 nodes: first_node 10 and n 2 give nodes 10, 11 and 12 at heights 0, -1
    // and -2, with node 11 shared by both elements.
    for (std::int32_t k = 0; k <= n; ++k) node(first_node + k, x, 0.0f, -static_cast<float>(k));
    std::vector<std::int32_t> elements;
    for (std::int32_t i = 0; i < n; ++i) {
      element(15, first_element + i, first_node + i, first_node + i + 1);
      elements.push_back(first_element + i);
    }
    make_concept(name, kind, role, elements, first_node, first_node + n);
  }
  static void pile(std::string_view name, std::int32_t role, float x, std::int32_t first_node,
                   std::int32_t first_element, std::int32_t n) {
    chain(name, 6, role, x, first_node, first_element, n);
  }

  // True when none of the nodes FIRST..FIRST+N and elements from
  // FIRST_ELEMENT (N of them) is left.
  static bool gone(std::int32_t first_node, std::int32_t first_element, std::int32_t n) {
    // The bound is inclusive because the last element's second node is deleted separately, after
    // the element loop in remove.
    for (std::int32_t k = 0; k <= n; ++k)
      if (node_of(first_node + k) != NONEPT()) return false;
    for (std::int32_t i = 0; i < n; ++i)
      if (element_of(first_element + i) != NONEPT()) return false;
    return true;
  }

  std::int32_t status_ = 99;
};

TEST_F(DpileTest, AllPilesOfOneTypeGoWithTheirElementsNodesSegmentsAndJoints) {
  model({"MAIN", "ALL"});
  pile("PA", 7, 0.0f, 10, 10, 2);
  pile("PB", 7, 5.0f, 20, 20, 1);  // a pile of one element
  pile("PC", 9, 10.0f, 30, 30, 1);
  DPILE(2, status_);

  EXPECT_EQ(status_, 0);
  EXPECT_TRUE(said("       2 concepts deleted"));
  EXPECT_EQ(concept_named("PA").pointer, NONEPT());
  EXPECT_EQ(concept_named("PB").pointer, NONEPT());
  EXPECT_TRUE(gone(10, 10, 2));
  EXPECT_TRUE(gone(20, 20, 1));
  // The conductor stays whole.
  EXPECT_EQ(concept_named("PC").elements, (std::vector<std::int32_t>{30}));
  // PC keeps nodes 30 and 31, hence two nodes here, and its one segment and two joints below.
  EXPECT_EQ(node_count(), 2);
  EXPECT_EQ(concepts(5).size(), 1u);
  EXPECT_EQ(concepts(4).size(), 2u);
  EXPECT_EQ(picture().redisplays, 1);
}

TEST_F(DpileTest, ByNameRemovesOnlyPilesAndRefusesOtherNames) {
  // XX is undefined, so the name is asked again at once; SETA exists but names no concept, so the
  // option question returns and needs the second BY-NAME. M1 is a concept of another kind and is
  // passed over without a message, P1 is removed, and NO ends the list.
  model({"ALL", "BY-NAME", "XX", "SETA", "BY-NAME", "M1", "P1", "NO"});
  chain("M1", 3, 0, 0.0f, 10, 10, 2);
  pile("P1", 7, 5.0f, 20, 20, 2);
  make_set("SETA", {}, {});
  DPILE(2, status_);

  EXPECT_EQ(status_, 0);
  EXPECT_TRUE(said("The name XX       is undefined. Please give a new name"));
  EXPECT_TRUE(said("The name SETA     is not a concept name"));
  EXPECT_TRUE(said("More names"));
  EXPECT_TRUE(said("       1 concepts deleted"));
  EXPECT_EQ(concept_named("M1").elements, (std::vector<std::int32_t>{10, 11}));
  EXPECT_EQ(concept_named("P1").pointer, NONEPT());
  EXPECT_TRUE(gone(20, 20, 2));
}

TEST_F(DpileTest, ByElementRemovesEveryPileHoldingASelectedElement) {
  // Element 11 is only the second of P1's two elements, yet the whole pile goes. The walk then
  // restarts from the first element and finds 20, still marked, in P2.
  model({"ALL", "BY-ELEMENT", "11", "20", "NO"});
  pile("P1", 7, 0.0f, 10, 10, 2);
  pile("P2", 10, 5.0f, 20, 20, 1);
  chain("M1", 3, 0, 10.0f, 30, 30, 1);
  DPILE(2, status_);

  EXPECT_EQ(status_, 0);
  EXPECT_TRUE(said("       2 concepts deleted"));
  EXPECT_TRUE(gone(10, 10, 2));
  EXPECT_TRUE(gone(20, 20, 1));
  EXPECT_EQ(concepts(6).size(), 0u);
  EXPECT_EQ(concepts(3).size(), 1u);
}

TEST_F(DpileTest, EndAtTheQuestionsRemovesNothing) {
  // The first END answers the pile type and the second the select option; both give status -1
  // before a concept is touched.
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"END"}, std::vector<std::string>{"ALL", "END"}}) {
    model(lines);
    pile("P1", 7, 0.0f, 10, 10, 1);
    DPILE(2, status_);
    EXPECT_EQ(status_, -1);
    EXPECT_EQ(concepts(6).size(), 1u);
    EXPECT_FALSE(said("concepts deleted"));
  }
}

TEST_F(DpileTest, SoilProfileDisplayModelGoesWithoutAQuestion) {
  // Without soil-profile members: nothing asked, said or redrawn.
  model({});
  // The pile makes the concept count non-zero, so the walk does run and has to pass over a concept
  // of the wrong kind.
  pile("P1", 7, 0.0f, 10, 10, 1);
  DPILE(1, status_);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(concepts(6).size(), 1u);
  EXPECT_FALSE(said("Soil profile"));
  EXPECT_EQ(picture().redisplays, 0);

  // Two soil-profile members go with their segments and joints; piles stay.
  model({});
  pile("P1", 7, 0.0f, 10, 10, 1);
  chain("SOIL1", 7, 0, 5.0f, 800000, 800000, 3);
  chain("SOIL2", 7, 0, 10.0f, 800100, 800100, 2);
  DPILE(1, status_);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(times_said("Soil profile (nodes+elements) deleted"), 1);
  EXPECT_TRUE(gone(800000, 800000, 3));
  EXPECT_TRUE(gone(800100, 800100, 2));
  EXPECT_EQ(concepts(7).size(), 0u);
  EXPECT_EQ(concepts(0).size(), 0u);
  EXPECT_EQ(concepts(6).size(), 1u);
  EXPECT_EQ(picture().redisplays, 1);
}

TEST_F(DpileTest, DeleteSoilRunsItsFormsUntilEnd) {
  // DISPLAY runs DPILE(1), TYPE takes the 3 as the soil to delete, and END leaves the loop. Each
  // further round depends on the previous one ending with status 0.
  model({"DISPLAY", "TYPE", "3", "END"});
  chain("SOIL1", 7, 0, 5.0f, 800000, 800000, 2);
  soil_record(kSoilTypeKind, {3.0f, 3.0f, 19.5f, 38.0f, 0, 0, 0, 1.0f, 0, 0, 1.0f, 0.005f});
  soil_record(kSoilTypeKind, {1.0f, 4.0f, 19.5f, 0, 100, 100, 0.01f, 1.0f, 0.5f, 0, 1.0f, 0.005f});
  DSOIL(status_);
  EXPECT_EQ(status_, 0);
  EXPECT_TRUE(said("Soil profile (nodes+elements) deleted"));
  EXPECT_TRUE(gone(800000, 800000, 2));
  EXPECT_TRUE(said("Soil number / type      3 deleted"));
  std::vector<float> values(200, 0.0f);
  std::vector<std::int32_t> list(200, 0);
  std::int32_t record = NONEPT(), count = 0;
  FNDSOI(1, kSoilTypeKind, 3, record, 200, values, list, count);
  EXPECT_EQ(record, NONEPT());
  FNDSOI(1, kSoilTypeKind, 4, record, 200, values, list, count);
  EXPECT_NE(record, NONEPT());
}

TEST_F(DpileTest, AfterDeletionTheNameServesANewPile) {
  model({"ALL", "BY-NAME", "P101", "NO",
         "MAIN", "ONE-BY-ONE", "101", "1", "1", "10", "1", "1", "1", "", "END", "END"});
  node(1, 0.0f, 0.0f, 10.0f);
  node(101, 0.0f, 0.0f, 0.0f);
  reference(1, 1, 101);
  pipe(1, 2.0f);
  steel(1);
  pile("P101", 7, 5.0f, 10, 10, 1);
  DPILE(2, status_);
  EXPECT_EQ(concept_named("P101").pointer, NONEPT());
  GENPIL(15, 0, 1);
  // The deleted pile held element 10, so 900101 can only come from the new one.
  EXPECT_EQ(concept_named("P101").elements, (std::vector<std::int32_t>{900101}));
}

}  // namespace
}  // namespace blm::pile_test
