/*
 * Checks the element-type lookup routines against literal expected values: type properties, node
 * lists of faces and edges, sides for drawing, side codes and GHEX node numbers. Most list checks
 * go through list(), which calls a routine with the shared signature and turns its count and
 * buffer into a vector that can be compared whole. Outputs are mostly preset to values the routine
 * should not give, so an argument left unwritten shows up. In the list lookups status -1 means an
 * undefined type, -2 a type without such items and -3 a number out of range.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "modeldb/elemtypes/elemtypes.h"
#include "runtime/maths/testing_messages.h"

namespace blm {
namespace {

using ListRoutine = void (*)(std::int32_t, std::int32_t, std::int32_t&, std::span<std::int32_t>,
                             std::int32_t&);

// The node list that ROUTINE gives for row N of TYPE.
std::vector<std::int32_t> list(ListRoutine routine, std::int32_t type, std::int32_t n,
                               std::int32_t* status) {
  // Nine entries hold the longest list, an eight-node boundary plus the face centre.
  std::array<std::int32_t, 9> nodes{};
  std::int32_t count = -1, st = 9;
  routine(type, n, count, nodes, st);
  if (status) *status = st;
  // A count still at -1 gives an empty vector instead of an end before the beginning.
  return {nodes.begin(), nodes.begin() + std::max(count, 0)};
}

std::vector<std::int32_t> face(std::int32_t type, std::int32_t n, std::int32_t* status = nullptr) {
  return list(ELBSNA, type, n, status);
}
std::vector<std::int32_t> edge(std::int32_t type, std::int32_t n, std::int32_t* status = nullptr) {
  return list(ELBSNB, type, n, status);
}
// Sides are numbered for drawing, so side N need not be face N: collapsed faces are left out and
// centre nodes dropped.
std::vector<std::int32_t> side(std::int32_t type, std::int32_t n, std::int32_t* status = nullptr) {
  return list(ELBNSD, type, n, status);
}

TEST(ElementTypeTest, ColumnsOfEveryDefinedType) {
  struct Row {
    std::int32_t type;
    const char* name;
    std::int32_t dim, nodes, faces, edges, category;
  };
  // Type 22 is defined but has no nodes, faces or edges, and MATR has -1 for dimension and nodes.
  // Both still answer with status 0 to the name lookup, unlike an undefined number.
  const Row rows[] = {
      {2, "BEPS", 1, 2, 0, 0, 0},    {3, "CSTA", 2, 3, 1, 3, 1},    {5, "RPBQ", 2, 4, 0, 0, 0},
      {6, "ILST", 2, 6, 1, 3, 1},    {8, "IQQE", 2, 8, 1, 6, 1},    {9, "LQUA", 2, 4, 1, 4, 1},
      {10, "TESS", 1, 2, 0, 1, 8},   {11, "GMAS", 0, 1, 0, 0, 10},  {12, "GLMA", 1, 2, 0, 0, 10},
      {13, "GLDA", 1, 2, 0, 0, 12},  {15, "BEAS", 1, 2, 0, 1, 9},   {16, "AXIS", 1, 2, 0, 1, 0},
      {17, "AXDA", 1, 2, 0, 1, 0},   {18, "GSPR", 0, 1, 0, 0, 11},  {19, "GDAM", 0, 1, 0, 0, 12},
      {20, "IHEX", 3, 20, 6, 24, 5}, {21, "LHEX", 3, 8, 6, 12, 5},  {22, "  22", 3, 0, 0, 0, 0},
      {23, "SECB", 1, 3, 0, 1, 9},   {24, "FQUS", 2, 4, 3, 4, 2},   {25, "FTRS", 2, 3, 3, 3, 2},
      {26, "SCTS", 2, 6, 3, 3, 2},   {27, "MCTS", 2, 6, 3, 3, 3},   {28, "SCQS", 2, 8, 3, 6, 2},
      {29, "MCQS", 2, 8, 3, 6, 3},   {30, "IPRI", 3, 15, 5, 15, 5}, {31, "ITET", 3, 10, 4, 6, 5},
      {32, "TPRI", 3, 6, 5, 9, 5},   {33, "TETR", 3, 4, 4, 6, 5},   {34, "LCTS", 2, 6, 3, 3, 13},
      {35, "LCQS", 2, 8, 3, 6, 13},  {36, "TRS1", 3, 18, 6, 24, 4}, {37, "TRS2", 3, 15, 6, 24, 4},
      {38, "TRS3", 3, 12, 6, 24, 4}, {40, "GLSH", 1, 2, 0, 0, 11},  {41, "AXCS", 2, 3, 0, 0, 7},
      {42, "AXLQ", 2, 4, 0, 0, 7},   {43, "AXLS", 2, 6, 0, 0, 7},   {44, "AXQQ", 2, 8, 0, 0, 7},
      {45, "PILS", 1, 1, 0, 0, 0},   {46, "PCAB", 1, 2, 0, 0, 0},   {47, "PSPR", 1, 1, 0, 0, 0},
      {51, "CTPL", 1, 2, 0, 0, 0},   {52, "CTLL", 1, 4, 0, 0, 0},   {55, "CTAQ", 1, 6, 0, 0, 6},
      {56, "CTLQ", 2, 8, 2, 0, 6},   {57, "CTCQ", 2, 16, 2, 0, 6},  {58, "CTMQ", 2, 18, 2, 0, 6},
      {59, "FTAS", 2, 3, 3, 3, 2},   {60, "FQAS", 2, 4, 3, 4, 2},   {61, "HCQS", 2, 9, 3, 6, 2},
      {70, "MATR", -1, -1, 0, 0, 14}, {163, "GHEX", 3, 27, 6, 24, 5},
  };
  for (const Row& r : rows) {
    std::string name(4, ' ');
    std::int32_t v = 0, status = 9;
    ELBNAM(r.type, name, status);
    EXPECT_EQ(name, r.name) << r.type;
    EXPECT_EQ(status, 0) << r.type;
    ELBDIM(r.type, v, status);
    EXPECT_EQ(v, r.dim) << r.type;
    ELBNNO(r.type, v, status);
    EXPECT_EQ(v, r.nodes) << r.type;
    ELBNFA(r.type, v, status);
    EXPECT_EQ(v, r.faces) << r.type;
    // Zero faces is reported as -2, although the type is defined and the count is valid; edges
    // follow the same rule below.
    EXPECT_EQ(status, r.faces > 0 ? 0 : -2) << r.type;
    ELBNED(r.type, v, status);
    EXPECT_EQ(v, r.edges) << r.type;
    EXPECT_EQ(status, r.edges > 0 ? 0 : -2) << r.type;
    ELBCAT(r.type, v, status);
    EXPECT_EQ(v, r.category) << r.type;
    EXPECT_EQ(status, 0);
  }
}

TEST(ElementTypeTest, UndefinedNumbers) {
  // 71 is the table index shared by the GHEX types, not a type number itself. 99 and 164 lie just
  // outside the GHEX range 100 to 163.
  const std::int32_t undefined[] = {-3, 0, 1, 4, 7, 14, 39, 48, 49, 50, 53, 54, 62, 65, 69, 71, 99, 164, 1000};
  for (std::int32_t type : undefined) {
    // Six characters wide, two more than a type name, to show that the rest is filled with blanks.
    std::string name(6, 'x');
    std::int32_t v = 5, status = 0;
    ELBNAM(type, name, status);
    EXPECT_EQ(name, "NONE  ") << type;
    EXPECT_EQ(status, -1) << type;
    ELBDIM(type, v, status);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(status, -1);
    ELBCHK(type, v, status);
    EXPECT_EQ(status, -1);
    std::int32_t st = 0;
    EXPECT_TRUE(face(type, 1, &st).empty());
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(edge(type, 1, &st).empty());
    EXPECT_EQ(st, -1);
  }
}

TEST(ElementTypeTest, IndexAndBaseType) {
  std::int32_t index = 0, status = 9, base = -7;
  ELBCHK(20, index, status);
  EXPECT_EQ(index, 20);
  EXPECT_EQ(status, 0);
  // GHEX numbers share one index, 71, and one base type, 100, whatever face centres they have.
  ELBCHK(150, index, status);
  EXPECT_EQ(index, 71);
  ELBBAS(20, base);
  EXPECT_EQ(base, 20);
  ELBBAS(150, base);
  EXPECT_EQ(base, 100);
  ELBBAS(200, base);
  EXPECT_EQ(base, 100);  // unchanged
}

TEST(ElementTypeTest, GeneralHexahedronNodes) {
  struct Case {
    std::int32_t type, nodes;
  };
  // A GHEX has 20 edge nodes, a body centre and one node per bit set in type - 100. For 105 that
  // is 5 = binary 101, two bits, so 20 + 1 + 2 = 23.
  for (const Case& c : {Case{163, 27}, Case{100, 21}, Case{105, 23}, Case{132, 22}}) {
    std::int32_t n = 0, status = 9;
    ELBNNO(c.type, n, status);
    EXPECT_EQ(n, c.nodes) << c.type;
  }
  // 105: bits 0 and 2, centres of faces 1 and 3.
  std::array<std::int32_t, 6> nodes = {20, 21, 22, 23, 27, 26};
  std::int32_t count = 6, status = 9;
  // Input uses the full 27-node numbering, and count goes in as the list length and comes back as
  // the number kept. Type 105 lacks the centres of faces 2 and 6, so 22 and 26 drop out; 23
  // becomes 22 and the body centre 27 becomes 23.
  ELBGHX(105, count, nodes, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(count, 4);
  EXPECT_EQ((std::vector<std::int32_t>(nodes.begin(), nodes.begin() + 4)), (std::vector<std::int32_t>{20, 21, 22, 23}));
  // 28 is beyond the full numbering, which rejects the whole list, including the valid 5.
  std::array<std::int32_t, 2> bad = {5, 28};
  count = 2;
  ELBGHX(105, count, bad, status);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(count, 0);
  std::array<std::int32_t, 2> plain = {5, 25};
  count = 2;
  // Types other than GHEX pass through untouched, even node 25, which IHEX does not have.
  ELBGHX(20, count, plain, status);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(plain[1], 25);
}

TEST(ElementTypeTest, FaceLists) {
  const std::vector<std::int32_t> ihex1 = {7, 8, 1, 9, 13, 20, 19, 12};
  EXPECT_EQ(face(100, 1), ihex1);
  std::vector<std::int32_t> with_centre = ihex1;
  with_centre.push_back(21);
  EXPECT_EQ(face(101, 1), with_centre);
  // Bit 1 alone is set, so the centre of face 2 takes the first free number, 21, not 22.
  EXPECT_EQ(face(102, 2), (std::vector<std::int32_t>{5, 11, 17, 16, 15, 10, 3, 4, 21}));
  EXPECT_EQ(face(20, 1), ihex1);
  EXPECT_EQ(face(37, 2), (std::vector<std::int32_t>{9, 9, 9, 8, 7, 7, 7, 8}));
  EXPECT_EQ(face(58, 2), (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(face(24, 3), (std::vector<std::int32_t>{1, 2, 3, 4}));  // one row for every face
  EXPECT_EQ(face(8, 1), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::int32_t status = 0;
  EXPECT_TRUE(face(3, 2, &status).empty());
  EXPECT_EQ(status, -3);
  EXPECT_TRUE(face(20, 0, &status).empty());
  EXPECT_EQ(status, -3);
  EXPECT_TRUE(face(15, 1, &status).empty());
  EXPECT_EQ(status, -2);
  std::int32_t count = 0;
  ELBNSA(100, 1, count, status);
  EXPECT_EQ(count, 8);
  ELBNSA(163, 6, count, status);
  EXPECT_EQ(count, 9);
  // Too small an output: the count tells, nothing is written beyond it.
  std::array<std::int32_t, 3> small{};
  // The returned count is the full length, not the number written, so a caller must compare it
  // with its buffer size.
  ELBSNA(20, 1, count, small, status);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(small, (std::array<std::int32_t, 3>{7, 8, 1}));
}

TEST(ElementTypeTest, EdgeLines) {
  EXPECT_EQ(edge(31, 6), (std::vector<std::int32_t>{5, 9, 10}));
  // Besides outlines, edges include lines across a face: here nodes 5 and 7 are opposite midside
  // nodes.
  EXPECT_EQ(edge(8, 2), (std::vector<std::int32_t>{5, 7}));
  // With no centre on face 5 the line joins 8 and 4 directly; type 116 = 100 + 16 puts node 21
  // between them.
  EXPECT_EQ(edge(100, 13), (std::vector<std::int32_t>{8, 4}));
  EXPECT_EQ(edge(116, 13), (std::vector<std::int32_t>{8, 21, 4}));  // bit 4: centre of face 5
  EXPECT_EQ(edge(163, 24), (std::vector<std::int32_t>{14, 26, 18}));
  EXPECT_EQ(edge(15, 1), (std::vector<std::int32_t>{1, 2}));
  std::int32_t status = 0, count = 0;
  EXPECT_TRUE(edge(15, 2, &status).empty());
  EXPECT_EQ(status, -3);
  EXPECT_TRUE(edge(41, 1, &status).empty());
  EXPECT_EQ(status, -2);
  ELBNSB(100, 24, count, status);
  EXPECT_EQ(count, 2);
  ELBNSB(101, 21, count, status);
  EXPECT_EQ(count, 3);
}

TEST(ElementTypeTest, FacesForDrawing) {
  struct Case {
    std::int32_t type, faces;
  };
  // Collapsed faces are not counted: TRS3 has two and gives 6 - 2 = 4, TRS2 has one and gives 5.
  // AXCS gives 1 although its face count is 0, and undefined type 14 gives 0.
  for (const Case& c : {Case{38, 4}, Case{37, 5}, Case{36, 6}, Case{20, 6}, Case{30, 5}, Case{57, 2},
                        Case{3, 1}, Case{41, 1}, Case{15, 0}, Case{14, 0}, Case{140, 6}}) {
    std::int32_t f = -1;
    ELBNTF(c.type, f);
    EXPECT_EQ(f, c.faces) << c.type;
  }
  std::int32_t f = 0, status = 0;
  ELBNFA(38, f, status);
  EXPECT_EQ(f, 6);
}

TEST(ElementTypeTest, SidesInDrawingOrder) {
  // Corners and midside nodes alternate here, while face(8, 1) lists the corners first. The walk
  // in Builder::face() needs this alternating order.
  EXPECT_EQ(side(8, 1), (std::vector<std::int32_t>{1, 5, 2, 6, 3, 7, 4, 8}));
  // ILST has a single face, yet side 3 returns its outline: the side number is not range-checked
  // here.
  EXPECT_EQ(side(6, 3), (std::vector<std::int32_t>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(side(58, 2), (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15, 16, 17}));
  EXPECT_EQ(side(58, 1), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(side(57, 2), (std::vector<std::int32_t>{9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(side(61, 1), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(side(28, 1), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // 150 - 100 = 50 has bit 4 set, so face 5 has a centre node, but the side lists only the eight
  // boundary nodes.
  EXPECT_EQ(side(150, 5), (std::vector<std::int32_t>{7, 6, 5, 4, 3, 2, 1, 8}));
  // Face 2 is the collapsed one, so side 2 is a different face from face(37, 2).
  EXPECT_EQ(side(37, 2), (std::vector<std::int32_t>{11, 12, 7, 8, 9, 13, 14, 15}));
  EXPECT_EQ(side(33, 4), (std::vector<std::int32_t>{1, 2, 3}));
  std::int32_t status = 9;
  EXPECT_TRUE(side(15, 1, &status).empty());
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(side(70, 1, &status).empty());
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(side(14, 1, &status).empty());
  EXPECT_EQ(status, -1);
}

TEST(ElementTypeTest, SideBeyondTheListsOfASolidIsFatal) {
  // Runs in the child process of EXPECT_EXIT, so messages must go to stderr for the pattern to be
  // matched. In those patterns " +" means one or more spaces, not a plus sign.
  auto fatal = [](std::int32_t type, std::int32_t n) {
    testing_messages::start();
    testing_messages::to_stderr();
    side(type, n);
  };
  EXPECT_EXIT(fatal(21, 7), ::testing::ExitedWithCode(1), "SCHEMO INCONSISTENT - ELEMENT TYPE +21");
  // The limit is the drawing count: TRS3 has six faces but only four sides, so 5 is already too
  // far.
  EXPECT_EXIT(fatal(38, 5), ::testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: ELBNSD");
  EXPECT_EXIT(fatal(22, 1), ::testing::ExitedWithCode(1), "ELEMENT TYPE +22");
  EXPECT_EXIT(fatal(20, 0), ::testing::ExitedWithCode(1), "ELEMENT TYPE +20");
}

TEST(ElementTypeTest, SideCodes) {
  testing_messages::start();
  std::array<std::int32_t, 6> sides{};
  std::int32_t count = 0, status = 9;
  // The code is read as decimal digits, one per face, with the last digit for the last face. For
  // six faces 100001 picks 1 and 6, and 10 is read as 000010, which picks 5.
  ELBNEX(20, 100001, count, sides, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(sides[0], 1);
  EXPECT_EQ(sides[1], 6);
  EXPECT_NE(testing_messages::text().find("ELBNEX MORE THAN ONE SIDE SPECIFIED"), std::string::npos);
  // Cleared so that the emptiness check further down covers only the two rejected codes and the
  // single-side code.
  testing_messages::lines().clear();
  ELBNEX(20, 1000000, count, sides, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(count, 0);
  ELBNEX(20, -1, count, sides, status);
  EXPECT_EQ(status, -2);
  ELBNEX(20, 10, count, sides, status);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(sides[0], 5);
  EXPECT_TRUE(testing_messages::lines().empty());
  // ITET has four faces: the last four digits count; digits other than 0 and
  // 1 are passed over.
  ELBNEX(31, 101021, count, sides, status);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(sides[0], 1);
  EXPECT_EQ(sides[1], 4);
  // For a surface type the value is the side number itself, returned as given, even 7 for a
  // three-node triangle.
  ELBNEX(3, 7, count, sides, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(sides[0], 7);
  ELBNEX(14, 1, count, sides, status);
  EXPECT_EQ(status, -1);
  testing_messages::stop();
}

TEST(ElementTypeTest, Identification) {
  // The strings are preset to x at full field width, so a field that is not blank-padded to its
  // end would leave an x behind.
  std::string tag(8, 'x'), desc(24, 'x'), version(6, 'x'), f4(1, 'x'), f5(1, 'x'), date(11, 'x');
  SCHIDN(tag, desc, version, f4, f5, date);
  EXPECT_EQ(tag, "SCHEMO  ");
  EXPECT_EQ(desc, "KUVRA data definitions  ");
  EXPECT_EQ(version, "5.5-03");
  EXPECT_EQ(f4, " ");
  EXPECT_EQ(f5, " ");
  EXPECT_EQ(date, "10-FEB-2004");
}

}  // namespace
}  // namespace blm
