// ALIGN (automatic, element by element, along a line), the chain ordering
// of an element list and DELETE ALIGNMENT.
#include <vector>

#include "modelling/elements/alignment.h"
#include "modelling/elements/geometry_test_support.h"

namespace blm {
namespace {

using geomtest::element_pick;
using geomtest::near3;
using geomtest::said;

using geomtest::kNoLink;
using geomtest::LinkValues;

class AlignCommandTest : public geomtest::ModelTest {
 protected:
  // Six beams 1..6 from nodes 2..7 around node 1 to node 1 (end 2 there).
  std::vector<std::int32_t> star() {
    const std::int32_t b = node(1, 0, 0, 0);
    std::vector<std::int32_t> e;
    for (std::int32_t k = 0; k < 6; ++k) {
      const float angle = 0.5f * static_cast<float>(k);
      e.push_back(element(k + 1, {node(k + 2, std::cos(angle), std::sin(angle), 0), b}));
    }
    return e;
  }

  // An element list (virtual array) holding ELEMENTS.
  static std::int32_t list_of(const std::vector<std::int32_t>& elements) {
    std::int32_t slot = 0, status = 0, root = NONEPT();
    FIXARR(kVirtualArrayType, NONEPT(), slot, status);
    EXPECT_EQ(status, 0);
    for (std::size_t k = 0; k < elements.size(); ++k)
      PUPARR(slot, static_cast<std::int32_t>(k + 1), elements[k], status);
    RELARR(root, slot, status);
    return root;
  }

  static std::vector<std::int32_t> read_list(std::int32_t root, std::int32_t n) {
    std::int32_t slot = 0, status = 0;
    FIXARR(kVirtualArrayType, root, slot, status);
    std::vector<std::int32_t> out;
    for (std::int32_t k = 1; k <= n; ++k) {
      std::int32_t p = NONEPT();
      GEPARR(slot, k, p);
      out.push_back(p);
    }
    RELARR(root, slot, status);
    return out;
  }
};

// --- automatic mode -------------------------------------------------------------------

TEST_F(AlignCommandTest, AutomaticPairsAtTheirCommonNode) {
  open();
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 20, 0, 0);
  const std::int32_t e1 = element(1, {a, b}), e2 = element(2, {b, c});
  CMDALI(e1, e2, 1);
  EXPECT_EQ(link(e1, 2), (LinkValues{e2, 1, 1}));
  EXPECT_EQ(link(e2, 1), (LinkValues{e1, 1, 1}));
  EXPECT_EQ(link(e1, 1), kNoLink);
  EXPECT_TRUE(near3(coords(b), {10, 0, 0}));  // no node moves

  // Elements that meet with their second nodes are linked at end 2 of both.
  const std::int32_t d = node(4, 30, 0, 0);
  const std::int32_t e3 = element(3, {c, d}, geomtest::kTruss), e4 = element(4, {node(5, 40, 0, 0), d});
  CMDALI(e3, e4, 2);
  EXPECT_EQ(link(e3, 2), (LinkValues{e4, 1, 1}));
  EXPECT_EQ(link(e4, 2), (LinkValues{e3, 1, 1}));
}

// At B pair (e1, e2) holds line 1: a new pair takes line 2; with both lines
// taken a third pair is refused and nothing is written.
TEST_F(AlignCommandTest, AutomaticSecondLineAndTooMany) {
  open();
  const std::vector<std::int32_t> e = star();
  pair(e[0], 2, e[1], 2, 1);
  CMDALI(e[2], e[3], 1);
  EXPECT_EQ(link(e[2], 2), (LinkValues{e[3], 1, 2}));
  EXPECT_EQ(link(e[3], 2), (LinkValues{e[2], 1, 2}));
  CMDALI(e[4], e[5], 1);
  EXPECT_TRUE(said("Too many alignments at the same node"));
  EXPECT_EQ(link(e[4], 2), kNoLink);
  EXPECT_EQ(link(e[5], 2), kNoLink);
}

TEST_F(AlignCommandTest, AutomaticWithoutCommonNodeWritesNothing) {
  open();
  const std::int32_t e1 = element(1, {node(1, 0, 0, 0), node(2, 1, 0, 0)});
  const std::int32_t e2 = element(2, {node(3, 2, 0, 0), node(4, 3, 0, 0)});
  CMDALI(e1, e2, 1);
  EXPECT_TRUE(said("Elements does not have common node"));
  for (const std::int32_t e : {e1, e2})
    for (const std::int32_t end : {1, 2}) EXPECT_EQ(link(e, end), kNoLink);
}

// --- ALIGN element by element ---------------------------------------------------------

// Elements 5 (A-B) and 6 (B-C) share node 10 = B at (10,1,0): after ALIGN
// they are linked on line 1 at B and B lies on the line from A to C, at the
// fraction it had between them (one half).
TEST_F(AlignCommandTest, AlignedWithMovesTheCommonNodeOntoTheLine) {
  open({"5 ALIGNED-WITH 6", "5 ALIGNED-WITH 6", "END"});
  const std::int32_t a = node(1, 0, 0, 0), b = node(10, 10, 1, 0), c = node(3, 20, 0, 0);
  const std::int32_t e5 = element(5, {a, b}), e6 = element(6, {b, c});
  CMDALI(NONEPT(), NONEPT(), 0);
  EXPECT_EQ(TRMNAT(), 0);
  EXPECT_EQ(link(e5, 2), (LinkValues{e6, 1, 1}));
  EXPECT_EQ(link(e6, 1), (LinkValues{e5, 1, 1}));
  EXPECT_TRUE(near3(coords(b), {10, 0, 0}));
  EXPECT_EQ(element_pick(), 0);
}

// A node that holds two aligned pairs refuses a third, and the ALIGN command
// asks again from its first question.
TEST_F(AlignCommandTest, ThirdPairAtANodeIsRefused) {
  open({"5 ALIGNED-WITH 6", "END"});
  const std::vector<std::int32_t> e = star();
  pair(e[0], 2, e[1], 2, 1);
  pair(e[2], 2, e[3], 2, 2);
  CMDALI(NONEPT(), NONEPT(), 0);
  EXPECT_TRUE(said("Too many alignments at the same node"));
  EXPECT_EQ(link(e[4], 2), kNoLink);
  EXPECT_EQ(link(e[5], 2), kNoLink);
  EXPECT_EQ(TRMNAT(), 0);
}

TEST_F(AlignCommandTest, UnknownOrSameElementIsAskedAgain) {
  open({"99", "1 ALIGNED-WITH 1", "77", "2", "END"});
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 20, 0, 0);
  const std::int32_t e1 = element(1, {a, b}), e2 = element(2, {b, c});
  CMDALI(NONEPT(), NONEPT(), 0);
  EXPECT_TRUE(said("ELEMENT     99 UNDEFINED"));
  EXPECT_TRUE(said("An element cannot be aligned with itself"));
  EXPECT_TRUE(said("ELEMENT     77 UNDEFINED"));
  EXPECT_EQ(link(e1, 2), (LinkValues{e2, 1, 1}));
}

TEST_F(AlignCommandTest, ElementsWithoutCommonNodeAreAskedAgain) {
  open({"1 ALIGNED-WITH 2", "END"});
  const std::int32_t e1 = element(1, {node(1, 0, 0, 0), node(2, 1, 0, 0)});
  element(2, {node(3, 2, 0, 0), node(4, 3, 0, 0)});
  CMDALI(NONEPT(), NONEPT(), 0);
  EXPECT_TRUE(said("Elements does not have common node"));
  EXPECT_EQ(link(e1, 2), kNoLink);
  EXPECT_EQ(TRMNAT(), 0);
}

TEST_F(AlignCommandTest, AbortEndsTheCommand) {
  open({"1 ALIGNED-WITH .."});
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 20, 0, 0);
  const std::int32_t e1 = element(1, {a, b});
  element(2, {b, c});
  CMDALI(NONEPT(), NONEPT(), 0);
  EXPECT_NE(TRMNAT(), 0);
  EXPECT_EQ(link(e1, 2), kNoLink);
  EXPECT_EQ(element_pick(), 0);
}

// --- ALIGN LINE -------------------------------------------------------------------------

// Nodes 1..5 on the X axis and elements 101..104 between them, made out of
// chain order. A line holding one element is refused; over all four the
// pairs are linked in chain order.
TEST_F(AlignCommandTest, LineLinksTheChainPairByPair) {
  open({"LINE 1 2", "1 5", "END"});
  std::vector<std::int32_t> n;
  for (std::int32_t k = 1; k <= 5; ++k) n.push_back(node(k, static_cast<float>(k - 1), 0, 0));
  const std::int32_t e103 = element(103, {n[2], n[3]});
  const std::int32_t e101 = element(101, {n[0], n[1]});
  const std::int32_t e104 = element(104, {n[3], n[4]});
  const std::int32_t e102 = element(102, {n[1], n[2]});
  CMDALI(NONEPT(), NONEPT(), 0);
  EXPECT_TRUE(said("Only one element in selection"));
  EXPECT_TRUE(said("       4 Elements aligned"));
  EXPECT_EQ(link(e101, 1), kNoLink);
  EXPECT_EQ(link(e101, 2), (LinkValues{e102, 1, 1}));
  EXPECT_EQ(link(e102, 1), (LinkValues{e101, 1, 1}));
  EXPECT_EQ(link(e102, 2), (LinkValues{e103, 1, 1}));
  EXPECT_EQ(link(e103, 1), (LinkValues{e102, 1, 1}));
  EXPECT_EQ(link(e103, 2), (LinkValues{e104, 1, 1}));
  EXPECT_EQ(link(e104, 1), (LinkValues{e103, 1, 1}));
  EXPECT_EQ(link(e104, 2), kNoLink);
  EXPECT_EQ(TRMNAT(), 0);
}

// Two separate pieces on the line form no chain from its first end.
TEST_F(AlignCommandTest, LineWithAGapIsNotAligned) {
  open({"LINE 1 4"});
  std::vector<std::int32_t> n;
  for (std::int32_t k = 1; k <= 4; ++k) n.push_back(node(k, static_cast<float>(k - 1), 0, 0));
  const std::int32_t e1 = element(1, {n[0], n[1]});
  element(2, {n[2], n[3]});
  CMDALI(NONEPT(), NONEPT(), 0);
  EXPECT_TRUE(said("Not able to align elements"));
  EXPECT_EQ(link(e1, 2), kNoLink);
}

// --- ELCHAI -----------------------------------------------------------------------------

TEST_F(AlignCommandTest, ChainOrdering) {
  open();
  std::vector<std::int32_t> n;
  for (std::int32_t k = 1; k <= 5; ++k) n.push_back(node(k, static_cast<float>(k - 1), 0, 0));
  const std::int32_t ea = element(1, {n[0], n[1]}), eb = element(2, {n[2], n[1]});
  const std::int32_t ec = element(3, {n[2], n[3]}), ed = element(4, {n[3], n[4]});
  struct Case {
    const char* what;
    std::vector<std::int32_t> in;
    std::int32_t from, to, elem;
    std::int32_t ierr, pos;
    std::vector<std::int32_t> out;  // checked when IERR is 0
  };
  const Case cases[] = {
      {"shuffled", {ec, ea, ed, eb}, n[0], n[4], eb, 0, 2, {ea, eb, ec, ed}},
      {"from the other end", {ea, eb, ec}, n[3], n[0], ea, 0, 3, {ec, eb, ea}},
      {"element absent", {ea, eb}, n[0], n[2], ed, 0, 0, {ea, eb}},
      {"touches a middle node", {ea, eb}, n[0], n[1], NONEPT(), 0, 0, {ea, eb}},
      {"never touches the second node", {ea, eb}, n[0], n[4], NONEPT(), -1, 0, {}},
      {"a gap", {ea, ec}, n[0], n[3], NONEPT(), -1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t root = list_of(c.in);
    const std::int32_t count = static_cast<std::int32_t>(c.in.size());
    std::int32_t pos = -9, ierr = -9;
    ELCHAI(root, count, c.from, c.to, c.elem, pos, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(pos, c.pos);
    if (c.ierr == 0) {
      EXPECT_EQ(read_list(root, count), c.out);
    }
  }
}

// --- DELETE ALIGNMENT -------------------------------------------------------------------

TEST_F(AlignCommandTest, DeleteAlignmentClearsBothElementsOfAPair) {
  open({"1 NO"});
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 10, 0, 0), c = node(3, 20, 0, 0);
  const std::int32_t d = node(4, 30, 0, 0);
  const std::int32_t e1 = element(1, {a, b}), e2 = element(2, {b, c}), e3 = element(3, {c, d});
  pair(e1, 2, e2, 1, 1);
  pair(e2, 2, e3, 1, 1);
  DALIGN();
  EXPECT_EQ(link(e1, 2), kNoLink);
  EXPECT_EQ(link(e2, 1), kNoLink);
  EXPECT_EQ(link(e2, 2), (LinkValues{e3, 1, 1}));
  EXPECT_EQ(link(e3, 1), (LinkValues{e2, 1, 1}));
}

}  // namespace
}  // namespace blm
