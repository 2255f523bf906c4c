// DELETE LOAD.
#include <vector>

#include "modelling/boundary/boundary_test_support.h"

namespace blm {
namespace {

using bnd_test::ConditionTest;

// Load kinds and node load type codes.
constexpr std::int32_t kStructure = 1;
// Kinds 2 and 4 are the ones whose heads DELOAD walks by owner, through load case attributes 52
// and 54 (50 + kind).
constexpr std::int32_t kNodeKind = 2;
constexpr std::int32_t kElementKind = 4;

// A load as the walk sees it: load type code, subtype, position and the
// first real (a tag the test gives each load).
struct Seen {
  std::int32_t code;
  std::int32_t subtype;
  std::int32_t position;
  float tag;
  // Lets EXPECT_EQ compare whole vectors of loads; the exact float comparison holds because the
  // tags are small whole numbers.
  bool operator==(const Seen&) const = default;
};

// Deletion renumbers positions, so a load can't be recognised afterwards by its index. Each test
// gives its loads distinct tags and checks which tags are left. Loads and elements must be added
// after model(), which starts a new model, and before DELOAD().
class DeleteLoadTest : public ConditionTest {
 protected:
  // A load of CODE and SUBTYPE on OWNER (kind KIND) in load case LC, in the
  // form LOAD gives its kind, tagged with TAG (its first real).
  static void add(std::int32_t lc, std::int32_t kind, std::int32_t owner, std::int32_t code,
                  std::int32_t subtype, float tag) {
    // The subtype goes into the second integer because that is where subtype_of in deload.cpp
    // reads it.
    std::vector<std::int32_t> ints = {0, subtype};
    std::size_t nr = code == 4 ? 8 : 3;  // rotation, gravity
    if (kind == kNodeKind) {
      // A force carries one integer and so stores no subtype; SUBTYPE is dropped here. DELOAD
      // matches forces by code alone.
      if (code == 3) ints = {0};
      nr = 12;
    } else if (kind == kElementKind) {
      // The code 4 form, 7 integers and 14 reals, fills exactly the arrays that subtype_of reads
      // into.
      ints = code == 4 ? std::vector<std::int32_t>{0, subtype, 6, 0, 0, 0, 0}
                       : std::vector<std::int32_t>{0, subtype, 2, 0, 1};
      nr = code == 4 ? 14 : 4;
    }
    // The position is left at 0 for the put/get layer to number: three forces added in turn can
    // then be addressed as load index 1, 2 and 3.
    const std::int32_t index[2] = {code, 0};
    const auto ni = static_cast<std::int32_t>(ints.size());
    std::int32_t load = -1, status = 0;
    NEWLOD(lc, kind, owner, 2, index, ni, static_cast<std::int32_t>(nr), load, status);
    ASSERT_EQ(status, 0);
    std::vector<float> reals(nr, 0.0f);
    reals[0] = tag;
    PLODAR(load, ni, ints.data(), static_cast<std::int32_t>(nr), reals.data());
  }

  static void node_load(std::int32_t lc, std::int32_t n, std::int32_t code, std::int32_t subtype,
                        float tag) {
    add(lc, kNodeKind, node(n), code, subtype, tag);
  }

  // Returns the element's pointer, not its number, since a load head names its owner by pointer.
  // Both nodes must already exist.
  static std::int32_t element(std::int32_t number, std::int32_t n1, std::int32_t n2) {
    const std::int32_t nodes[2] = {node(n1), node(n2)};
    std::int32_t p = -1, status = 0;
    NEWELB(15, number, 1, nodes, 2, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  // The loads of OWNER (kind KIND) in load case LC, in chain order.
  static std::vector<Seen> loads(std::int32_t lc, std::int32_t kind, std::int32_t owner) {
    std::vector<Seen> out;
    std::int32_t lcp = -1, head = -1;
    GIPLCA(lc, lcp);
    // A load case or head that lost its last load is dropped, so a missing one counts as an empty
    // list and not as an error.
    if (lcp == -1) return out;
    GIPLHH(lcp, kind, owner, head);
    if (head == -1) return out;
    std::int32_t load = -1;
    // Nothing is deleted during this walk, so the next load can be fetched after the visit;
    // delete_loads has to fetch it before.
    for (GIPLDF(head, load); load != -1; GLODNX(load, load)) {
      std::int32_t index[2] = {0, 0};
      GLODIX(load, 2, index);
      // The zeros stay for a load with a single integer, which is why a force reads back with
      // subtype 0.
      std::int32_t ints[2] = {0, 0};
      float reals[3] = {0, 0, 0};
      std::int32_t ni = 2, nr = 3;
      GLODAR(load, ni, ints, nr, reals);
      out.push_back({index[0], ints[1], index[1], reals[0]});
    }
    return out;
  }

  // The tags of the owner's loads, in ascending order.
  static std::vector<float> tags(std::int32_t lc, std::int32_t kind, std::int32_t owner) {
    std::vector<float> t;
    for (const Seen& s : loads(lc, kind, owner)) t.push_back(s.tag);
    // Sorted so that the expected lists don't depend on the order of the chain.
    std::sort(t.begin(), t.end());
    return t;
  }

  static std::vector<float> node_tags(std::int32_t lc, std::int32_t n) {
    return tags(lc, kNodeKind, node(n));
  }

  static bool load_case_exists(std::int32_t lc) {
    std::int32_t p = -1;
    GIPLCA(lc, p);
    return p != -1;
  }
};

// Index 2 removes tag 2, and tag 3 then moves from position 3 to 2. The walk in delete_loads has
// to stop after that one deletion: going on, it would find tag 3 at position 2 and delete it as
// well.
TEST_F(DeleteLoadTest, AGivenLoadIndexDeletesThatLoadOnlyAndTheOthersMoveUp) {
  // NO ends the node selection and 2 is the load index. The three ENDs leave the subtype, load
  // type and load case questions in turn, as load case 7 still has loads.
  model({"7 NODE FORCE 1 NO 2", "END END END"}, {1});
  for (float tag : {1.0f, 2.0f, 3.0f}) node_load(7, 1, 3, 0, tag);
  DELOAD();
  EXPECT_EQ(loads(7, kNodeKind, node(1)),
            (std::vector<Seen>{{3, 0, 1, 1.0f}, {3, 0, 2, 3.0f}}));
  const auto& w = window();
  const auto at = std::find(w.begin(), w.end(), "         1 LOADS DELETED");
  ASSERT_NE(at, w.end());
  ASSERT_LT(at + 2, w.end());
  EXPECT_EQ(*(at + 2), "      LOAD INDEX MAY HAVE BEEN CHANGED");
}

// Both prescribed kinds share code 1 and differ only in subtype: PRESCRIBED-ACCELERATION gives
// code 1 with subtype 3, so only tag 4 goes. FORCE accepts any subtype of code 3 and takes tags 1
// and 2.
TEST_F(DeleteLoadTest, NodeSubtypesSelectByLoadTypeCodeAndSubtype) {
  struct Case {
    const char* subtype;
    std::vector<float> left;
  };
  // Tags: 1 force, 2 force of another subtype, 3 prescribed displacement,
  // 4 prescribed acceleration.
  const Case cases[] = {{"FORCE", {3, 4}},
                        {"PRESCRIBED-DISPLACEMENT", {1, 2, 4}},
                        {"PRESCRIBED-ACCELERATION", {1, 2, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtype);
    // The first ALL answers the node selection, the second the load index, and YES confirms the
    // deletion of every index.
    model({std::string("3 NODE ") + c.subtype + " ALL ALL YES", "END END END"}, {1});
    node_load(3, 1, 3, 0, 1);
    node_load(3, 1, 3, 1, 2);
    node_load(3, 1, 1, 1, 3);
    node_load(3, 1, 1, 3, 4);
    DELOAD();
    EXPECT_EQ(node_tags(3, 1), c.left);
  }
}

TEST_F(DeleteLoadTest, OnlyTheSelectedNodesLose) {
  model({"3 NODE FORCE 2 NO ALL YES", "END END END"}, {1, 2});
  node_load(3, 1, 3, 0, 1);
  node_load(3, 2, 3, 0, 2);
  node_load(3, 2, 3, 0, 3);
  DELOAD();
  EXPECT_EQ(node_tags(3, 1), std::vector<float>{1});
  EXPECT_EQ(node_tags(3, 2), std::vector<float>{});
  // The leading blanks keep a count such as 12 from matching.
  EXPECT_EQ(lines_with("   2 LOADS DELETED"), 1);
}

// After NO, neither nodes nor index are asked, so the next word is again a subtype. After ALL YES,
// the last ALL selects the nodes and no index is asked; code and subtype are not compared.
TEST_F(DeleteLoadTest, AllAnsweredNoDeletesNothingAndAsksTheSubtypeAgain) {
  // The second ALL, confirmed, empties the load case: the dialogue goes
  // back to the load case.
  model({"3 NODE ALL NO", "ALL YES ALL", "END END"}, {1, 2});
  node_load(3, 1, 3, 0, 1);
  node_load(3, 2, 1, 3, 2);
  DELOAD();
  EXPECT_FALSE(load_case_exists(3));
  EXPECT_EQ(lines_with("   2 LOADS DELETED"), 1);
}

// The only force has position 1, so index 4 matches nothing. That is reported with severity 0,
// without the ** of a refused answer, and the dialogue goes on.
TEST_F(DeleteLoadTest, AnIndexThatNoLoadHasDeletesNothing) {
  model({"3 NODE FORCE 1 NO 4", "END END END"}, {1});
  node_load(3, 1, 3, 0, 1);
  DELOAD();
  EXPECT_EQ(node_tags(3, 1), std::vector<float>{1});
  EXPECT_EQ(lines_holding("NO LOADS DELETED"), std::vector<std::string>{"      NO LOADS DELETED"});
}

// POINT means code 4 subtype 2, DISTRIBUTED code 4 subtype 1, and the temperature code 5 subtype
// 1. Tag 4, with code 5 and subtype 2, fits none of them and has to survive each case.
TEST_F(DeleteLoadTest, ElementSubtypesCompareTheSubtypeForEveryCode) {
  struct Case {
    const char* subtype;
    std::vector<float> left;
  };
  // Tags: 1 point, 2 distributed, 3 temperature, 4 a code-5 load of
  // another subtype.
  const Case cases[] = {{"POINT", {2, 3, 4}},
                        {"DISTRIBUTED", {1, 3, 4}},
                        {"CONSTANT-TEMPEPRATURE-ACROSS-THICKNESS", {1, 2, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subtype);
    model({std::string("3 ELEMENT ") + c.subtype + " 10 NO ALL YES", "END END END"}, {1, 2});
    const std::int32_t e = element(10, 1, 2);
    add(3, kElementKind, e, 4, 2, 1);
    add(3, kElementKind, e, 4, 1, 2);
    add(3, kElementKind, e, 5, 1, 3);
    add(3, kElementKind, e, 5, 2, 4);
    DELOAD();
    EXPECT_EQ(tags(3, kElementKind, e), c.left);
  }
}

TEST_F(DeleteLoadTest, NoNodesOrNoElementsAreReportedAndTheLoadTypeAskedAgain) {
  model({"3 ELEMENT", "END END"}, {1});
  // This load only makes load case 3 exist; without it the number would be refused before the load
  // type is asked.
  add(3, kStructure, -1, 1, 0, 1);
  DELOAD();
  EXPECT_EQ(lines_holding("NO ELEMENTS DEFINED"),
            std::vector<std::string>{"   ** NO ELEMENTS DEFINED"});
  EXPECT_TRUE(load_case_exists(3));
}

// Deleting the only load also removes load case 3, so the dialogue returns straight to the load
// case question and a single END is enough.
TEST_F(DeleteLoadTest, AnUnknownLoadCaseIsAskedAgain) {
  model({"4", "3 GRAVITY", "END"}, {1});
  add(3, kStructure, -1, 1, 0, 1);
  DELOAD();
  EXPECT_EQ(lines_holding("DOES NOT EXIST"),
            std::vector<std::string>{"   ** LOADCASE      4 DOES NOT EXIST"});
  EXPECT_FALSE(load_case_exists(3));
}

// Both a structure load and a node load may have code 1; only the kind of the head keeps the
// prescribed load out of GRAVITY.
TEST_F(DeleteLoadTest, GravityIsTheFirstStructureLoadOfCodeOne) {
  model({"3 GRAVITY", "END END"}, {1});
  add(3, kStructure, -1, 4, 0, 5);  // a rotation, not gravity
  node_load(3, 1, 1, 1, 1);         // prescribed, code 1 too, but a node's
  add(3, kStructure, -1, 1, 0, 2);
  DELOAD();
  EXPECT_EQ(tags(3, kStructure, -1), std::vector<float>{5});
  EXPECT_EQ(node_tags(3, 1), std::vector<float>{1});
  EXPECT_EQ(lines_with("   1 LOADS DELETED"), 1);
}

TEST_F(DeleteLoadTest, MissingGravityAsksTheLoadTypeAgain) {
  model({"3 GRAVITY", "END END"}, {1});
  // Keeps load case 3 in existence, so that the missing gravity and not the load case is what gets
  // refused.
  node_load(3, 1, 3, 0, 1);
  DELOAD();
  EXPECT_EQ(lines_holding("GRAVITY IS NOT DEFINED"),
            std::vector<std::string>{"   ** GRAVITY IS NOT DEFINED FOR THIS LOADCASE"});
  EXPECT_EQ(node_tags(3, 1), std::vector<float>{1});
}

// The structure's load and the node loads are counted and reported separately, hence one line with
// 1 and one with 2. Gravity and the force keep the load case alive for the second
// ROTATION-OF-STRUCTURE.
TEST_F(DeleteLoadTest, RotationGoesWithTheRotationLoadsOfEveryNode) {
  model({"3 ROTATION-OF-STRUCTURE", "ROTATION-OF-STRUCTURE", "END END"}, {1, 2, 3});
  add(3, kStructure, -1, 4, 0, 9);
  add(3, kStructure, -1, 1, 0, 8);  // gravity stays
  node_load(3, 1, 4, 0, 1);
  node_load(3, 2, 4, 0, 2);
  node_load(3, 2, 3, 0, 3);  // a force stays
  DELOAD();
  EXPECT_EQ(tags(3, kStructure, -1), std::vector<float>{8});
  EXPECT_EQ(node_tags(3, 1), std::vector<float>{});
  EXPECT_EQ(node_tags(3, 2), std::vector<float>{3});
  EXPECT_EQ(lines_with("   1 LOADS DELETED"), 1);
  EXPECT_EQ(lines_with("   2 LOADS DELETED"), 1);
  // The second time there is nothing left to delete.
  EXPECT_EQ(lines_holding("CENTREPETAL"),
            std::vector<std::string>{"   ** CENTREPETAL ACCELERATION IS NOT DEFINED FOR THIS LOADCASE"});
}

// The abort comes once at the node selection and once at the load index. Had the dialogue gone on
// to the load type, the second line would delete both loads, so their survival shows that the
// command ended.
TEST_F(DeleteLoadTest, AnAbortOrAnIncompleteSelectionEndsTheCommand) {
  for (const char* answers : {"3 NODE FORCE ..", "3 NODE FORCE 1 NO .."}) {
    SCOPED_TRACE(answers);
    model({answers, "NODE ALL YES ALL", "END END"}, {1});
    node_load(3, 1, 3, 0, 1);
    node_load(3, 1, 3, 0, 2);
    DELOAD();
    EXPECT_EQ(node_tags(3, 1), (std::vector<float>{1, 2}));
  }
}

// No load is stored with another type code: the model file is damaged.
TEST_F(DeleteLoadTest, AnUnknownLoadTypeCodeInAMatchedHeadIsDamage) {
  model({"3 NODE FORCE ALL ALL YES"}, {1});
  // Code 7 lies above the highest code, 5. The check is made on loads of selected owners when a
  // subtype is given; ALL skips it.
  node_load(3, 1, 7, 0, 1);
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        DELOAD();
      },
      ::testing::ExitedWithCode(1), "THE MODEL FILE IS DAMAGED");
}

}  // namespace
}  // namespace blm
