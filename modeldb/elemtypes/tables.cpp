// The element-type tables as data: the columns of every type, and its face,
// edge-line and side rows. The neighbour rows are derived from the faces
// (neighbours.cpp).
#include <algorithm>
#include <cstdio>

#include "modeldb/elemtypes/tables.h"

namespace blm::elemtypes {
namespace {

using R = NodeRow;

// Faces of the surface types: one row of all nodes in order.
constexpr R kAll3[] = {{1, 2, 3}};
constexpr R kAll4[] = {{1, 2, 3, 4}};
// Plain node order, not a walk round the boundary. In the types that use it, nodes 4 to 6 are
// midside nodes, as kEdgesTri6 shows, and surface_side has to interleave them with the corners.
constexpr R kAll6[] = {{1, 2, 3, 4, 5, 6}};
// Two numberings share this row. For IQQE nodes 1 to 4 are the corners and 5 to 8 the midside
// nodes; for the types with kEdgesQuad8 corners and midside nodes alternate, so a node's position
// here does not tell its role.
constexpr R kAll8[] = {{1, 2, 3, 4, 5, 6, 7, 8}};
constexpr R kAll9[] = {{1, 2, 3, 4, 5, 6, 7, 8, 9}};
// The two-faced types: the two halves.
constexpr R kHalves8[] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
constexpr R kHalves16[] = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
// Nodes 9 and 18 are the centres of the two halves. They belong to the face rows, but surface_side
// leaves them out.
constexpr R kHalves18[] = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16, 17, 18}};

// Sides of the solid types in drawing order; for IHEX, LHEX, IPRI, ITET,
// TPRI and TETR they are also the face rows.
constexpr R kIhexSides[] = {
    {7, 8, 1, 9, 13, 20, 19, 12},   {5, 11, 17, 16, 15, 10, 3, 4},  {1, 2, 3, 10, 15, 14, 13, 9},
    {7, 12, 19, 18, 17, 11, 5, 6},  {7, 6, 5, 4, 3, 2, 1, 8},       {19, 20, 13, 14, 15, 16, 17, 18},
};
// Each edge is run through in opposite directions by the two sides that share it: 1 to 2 in {1, 2,
// 6, 5}, but 2 to 1 where {1, 4, 3, 2} closes. Reversing one row would break that common
// orientation.
constexpr R kLhexSides[] = {{5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6},
                            {3, 4, 8, 7}, {4, 1, 5, 8}, {1, 4, 3, 2}};
constexpr R kIpriSides[] = {
    {3, 4, 5, 9, 14, 13, 12, 8}, {5, 6, 1, 7, 10, 15, 14, 9}, {1, 2, 3, 8, 12, 11, 10, 7},
    {1, 6, 5, 4, 3, 2},          {10, 11, 12, 13, 14, 15},
};
constexpr R kItetSides[] = {{3, 4, 5, 9, 10, 8}, {5, 6, 1, 7, 10, 9}, {1, 2, 3, 8, 10, 7}, {1, 6, 5, 4, 3, 2}};
constexpr R kTpriSides[] = {{2, 3, 6, 5}, {3, 1, 4, 6}, {1, 2, 5, 4}, {1, 3, 2}, {6, 4, 5}};
// Side k is the one that leaves out node k, so the order of the rows carries meaning.
constexpr R kTetrSides[] = {{3, 2, 4}, {1, 3, 4}, {2, 1, 4}, {1, 2, 3}};
constexpr R kTrs1Sides[] = {
    {1, 8, 12, 18, 17, 11, 6, 7}, {4, 10, 15, 14, 9, 3},          {1, 2, 9, 13, 12, 8},
    {4, 5, 6, 11, 17, 16, 15, 10}, {1, 7, 6, 5, 4, 3, 9, 2},      {9, 14, 15, 16, 17, 18, 12, 13},
};
constexpr R kTrs2Sides[] = {
    {1, 6, 11, 15, 14, 10, 4, 5}, {11, 12, 7, 8, 9, 13, 14, 15}, {1, 2, 7, 12, 11, 6},
    {4, 10, 14, 13, 9, 3},        {4, 3, 9, 8, 7, 2, 1, 5},
};
// Four rows only, since faces 2 and 4 of kTrs3Faces are collapsed to lines. Side 2 corresponds to
// face 5 and side 4 to face 6.
constexpr R kTrs3Sides[] = {
    {1, 4, 10, 12, 9, 3}, {5, 2, 1, 3, 9, 8, 7, 6}, {1, 2, 5, 11, 10, 4}, {10, 11, 5, 6, 7, 8, 9, 12},
};

// Faces of the transition types: 8 entries each, a collapsed edge repeating
// its node three times.
constexpr R kTrs1Faces[] = {
    {6, 7, 1, 8, 12, 18, 17, 11}, {4, 10, 15, 14, 9, 9, 9, 3}, {1, 2, 9, 9, 9, 13, 12, 8},
    {6, 11, 17, 16, 15, 10, 4, 5}, {6, 5, 4, 3, 9, 2, 1, 7},   {17, 18, 12, 13, 9, 14, 15, 16},
};
// The repeats keep corners at entries 1, 3, 5 and 7 of each row. Face 2 is collapsed altogether:
// its corners are 9, 9, 7, 7, with node 8 between them on the way out and on the way back.
constexpr R kTrs2Faces[] = {
    {4, 5, 1, 6, 11, 15, 14, 10}, {9, 9, 9, 8, 7, 7, 7, 8}, {1, 2, 7, 7, 7, 12, 11, 6},
    {4, 10, 14, 13, 9, 9, 9, 3},  {4, 3, 9, 8, 7, 2, 1, 5}, {14, 15, 11, 12, 7, 8, 9, 13},
};
// In the first row the collapsed edge wraps round the end: entries 7, 8 and 1 are all node 9.
constexpr R kTrs3Faces[] = {
    {9, 3, 1, 4, 10, 12, 9, 9}, {7, 7, 7, 6, 5, 5, 5, 6}, {1, 2, 5, 5, 5, 11, 10, 4},
    {9, 9, 9, 8, 7, 7, 7, 8},   {9, 8, 7, 6, 5, 2, 1, 3}, {9, 12, 10, 11, 5, 6, 7, 8},
};
// GHEX faces: the IHEX side and the face's centre node (27-node numbering).
constexpr R kGhexFaces[] = {
    {7, 8, 1, 9, 13, 20, 19, 12, 21},  {5, 11, 17, 16, 15, 10, 3, 4, 22}, {1, 2, 3, 10, 15, 14, 13, 9, 23},
    {7, 12, 19, 18, 17, 11, 5, 6, 24}, {7, 6, 5, 4, 3, 2, 1, 8, 25},      {19, 20, 13, 14, 15, 16, 17, 18, 26},
};

// Edge lines: the edges, then for types with midside nodes the lines
// through the faces.
constexpr R kEdgesTri[] = {{2, 3}, {1, 3}, {1, 2}};
constexpr R kEdgesQuad[] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}};
constexpr R kEdgesLine[] = {{1, 2}};
constexpr R kEdgesSecb[] = {{1, 2, 3}};
constexpr R kEdgesTri6[] = {{2, 5, 3}, {1, 6, 3}, {1, 4, 2}};
// Corners are 1 to 4 here, so {1, 5, 2} is an edge, while {5, 7} and {8, 6} join opposite midside
// nodes across the face.
constexpr R kEdgesIqqe[] = {{2, 6, 3}, {5, 7}, {1, 8, 4}, {1, 5, 2}, {8, 6}, {4, 7, 3}};
constexpr R kEdgesQuad8[] = {{3, 4, 5}, {2, 6}, {1, 8, 7}, {7, 6, 5}, {8, 4}, {1, 2, 3}};
// The same lines as kEdgesQuad8, except that the two crossing the face pass through the centre
// node 9.
constexpr R kEdgesHcqs[] = {{3, 4, 5}, {2, 9, 6}, {1, 8, 7}, {7, 6, 5}, {8, 9, 4}, {1, 2, 3}};
constexpr R kEdgesIhex[] = {
    {1, 2, 3},    {3, 4, 5},    {5, 6, 7},    {7, 8, 1},    {1, 9, 13},   {3, 10, 15},
    {5, 11, 17},  {7, 12, 19},  {13, 14, 15}, {15, 16, 17}, {17, 18, 19}, {19, 20, 13},
    {8, 4},       {6, 2},       {9, 10},      {2, 14},      {10, 11},     {4, 16},
    {11, 12},     {6, 18},      {12, 9},      {8, 20},      {20, 16},     {14, 18},
};
// The first twelve rows equal those of kEdgesIhex; the last twelve add the face's centre node, so
// {8, 4} becomes {8, 25, 4}. Node 27 lies on no edge line and on no face.
constexpr R kEdgesGhex[] = {
    {1, 2, 3},    {3, 4, 5},    {5, 6, 7},    {7, 8, 1},    {1, 9, 13},   {3, 10, 15},
    {5, 11, 17},  {7, 12, 19},  {13, 14, 15}, {15, 16, 17}, {17, 18, 19}, {19, 20, 13},
    {8, 25, 4},   {6, 25, 2},   {9, 23, 10},  {2, 23, 14},  {10, 22, 11}, {4, 22, 16},
    {11, 24, 12}, {6, 24, 18},  {12, 21, 9},  {8, 21, 20},  {20, 26, 16}, {14, 26, 18},
};
constexpr R kEdgesLhex[] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {2, 6},
                            {3, 7}, {4, 8}, {5, 6}, {6, 7}, {7, 8}, {8, 5}};
// Nine edges, then two lines across each of the three eight-node sides. The triangular sides get
// none.
constexpr R kEdgesIpri[] = {
    {1, 2, 3},    {3, 4, 5},    {5, 6, 1},    {1, 7, 10}, {3, 8, 12}, {5, 9, 14}, {10, 11, 12}, {12, 13, 14},
    {14, 15, 10}, {7, 8},       {2, 11},      {8, 9},     {4, 13},    {9, 7},     {6, 15},
};
// The edge from corner 5 to the apex 10 runs through its midside node 9.
constexpr R kEdgesItet[] = {{1, 2, 3}, {3, 4, 5}, {5, 6, 1}, {1, 7, 10}, {3, 8, 10}, {5, 9, 10}};
constexpr R kEdgesTpri[] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 5}, {3, 6}, {4, 5}, {5, 6}, {6, 4}};
constexpr R kEdgesTetr[] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};
// The first twelve rows follow the edge order of kEdgesIhex. Its sixth edge {3, 10, 15} has shrunk
// to node 9 here, and {9, 9, 9} keeps its place so that the later rows do not shift.
constexpr R kEdgesTrs1[] = {
    {1, 2, 9},    {9, 3, 4},    {4, 5, 6},   {6, 7, 1},   {1, 8, 12}, {9, 9, 9},  {4, 10, 15}, {6, 11, 17},
    {12, 13, 9},  {9, 14, 15},  {15, 16, 17}, {17, 18, 12}, {7, 3},    {5, 2},     {8, 9},      {2, 13},
    {9, 7},       {3, 14},      {10, 11},    {5, 16},     {11, 8},    {7, 18},    {18, 14},    {13, 16},
};
// {7, 8, 9} stands twice because two edges of the brick shape, rows 2 and 10, have merged into
// one. {8, 8} is the line across the collapsed face between them.
constexpr R kEdgesTrs2[] = {
    {1, 2, 7},    {7, 8, 9},    {9, 3, 4},   {4, 5, 1},   {1, 6, 11}, {7, 7, 7},  {9, 9, 9},   {4, 10, 14},
    {11, 12, 7},  {7, 8, 9},    {9, 13, 14}, {14, 15, 11}, {5, 8},    {3, 2},     {6, 7},      {2, 12},
    {7, 9},       {8, 8},       {9, 10},     {3, 13},     {10, 6},    {5, 15},    {15, 8},     {12, 13},
};
constexpr R kEdgesTrs3[] = {
    {1, 2, 5},    {5, 6, 7},    {7, 8, 9},   {9, 3, 1},   {1, 4, 10}, {5, 5, 5},  {7, 7, 7},   {9, 9, 9},
    {10, 11, 5},  {5, 6, 7},    {7, 8, 9},   {9, 12, 10}, {3, 6},     {8, 2},     {4, 5},      {2, 11},
    {5, 7},       {6, 6},       {7, 9},      {8, 8},      {9, 4},     {3, 12},    {12, 6},     {11, 8},
};

// One row of kDefs, filled by position. Five neighbouring members have the same integer type, so
// swapped values would still compile. The edges value equals the number of edge_rows, lines
// through faces included; faces equals the number of face_rows unless one_row_all_faces is set.
// Nothing checks these counts, so change them together with the rows.
struct Def {
  std::int32_t index;
  const char* name;
  std::int32_t dim, nodes, faces, edges, category;
  std::span<const NodeRow> face_rows;
  bool one_row_all_faces;
  std::span<const NodeRow> edge_rows;
  std::span<const NodeRow> side_rows;
};

// The defined types (GHEX under its internal index 71). Types without a
// name (22) carry a null name.
const Def kDefs[] = {
    {2, "BEPS", 1, 2, 0, 0, 0, {}, false, {}, {}},
    {3, "CSTA", 2, 3, 1, 3, 1, kAll3, false, kEdgesTri, {}},
    {5, "RPBQ", 2, 4, 0, 0, 0, {}, false, {}, {}},
    {6, "ILST", 2, 6, 1, 3, 1, kAll6, false, kEdgesTri6, {}},
    {8, "IQQE", 2, 8, 1, 6, 1, kAll8, false, kEdgesIqqe, {}},
    {9, "LQUA", 2, 4, 1, 4, 1, kAll4, false, kEdgesQuad, {}},
    {10, "TESS", 1, 2, 0, 1, 8, {}, false, kEdgesLine, {}},
    {11, "GMAS", 0, 1, 0, 0, 10, {}, false, {}, {}},
    {12, "GLMA", 1, 2, 0, 0, 10, {}, false, {}, {}},
    {13, "GLDA", 1, 2, 0, 0, 12, {}, false, {}, {}},
    {15, "BEAS", 1, 2, 0, 1, 9, {}, false, kEdgesLine, {}},
    {16, "AXIS", 1, 2, 0, 1, 0, {}, false, kEdgesLine, {}},
    {17, "AXDA", 1, 2, 0, 1, 0, {}, false, kEdgesLine, {}},
    {18, "GSPR", 0, 1, 0, 0, 11, {}, false, {}, {}},
    {19, "GDAM", 0, 1, 0, 0, 12, {}, false, {}, {}},
    {20, "IHEX", 3, 20, 6, 24, 5, kIhexSides, false, kEdgesIhex, kIhexSides},
    {21, "LHEX", 3, 8, 6, 12, 5, kLhexSides, false, kEdgesLhex, kLhexSides},
    {22, nullptr, 3, 0, 0, 0, 0, {}, false, {}, {}},
    {23, "SECB", 1, 3, 0, 1, 9, {}, false, kEdgesSecb, {}},
    {24, "FQUS", 2, 4, 3, 4, 2, kAll4, true, kEdgesQuad, {}},
    {25, "FTRS", 2, 3, 3, 3, 2, kAll3, true, kEdgesTri, {}},
    {26, "SCTS", 2, 6, 3, 3, 2, kAll6, true, kEdgesTri6, {}},
    {27, "MCTS", 2, 6, 3, 3, 3, kAll6, true, kEdgesTri6, {}},
    {28, "SCQS", 2, 8, 3, 6, 2, kAll8, true, kEdgesQuad8, {}},
    {29, "MCQS", 2, 8, 3, 6, 3, kAll8, true, kEdgesQuad8, {}},
    {30, "IPRI", 3, 15, 5, 15, 5, kIpriSides, false, kEdgesIpri, kIpriSides},
    {31, "ITET", 3, 10, 4, 6, 5, kItetSides, false, kEdgesItet, kItetSides},
    {32, "TPRI", 3, 6, 5, 9, 5, kTpriSides, false, kEdgesTpri, kTpriSides},
    {33, "TETR", 3, 4, 4, 6, 5, kTetrSides, false, kEdgesTetr, kTetrSides},
    {34, "LCTS", 2, 6, 3, 3, 13, kAll6, true, kEdgesTri6, {}},
    {35, "LCQS", 2, 8, 3, 6, 13, kAll8, true, kEdgesQuad8, {}},
    {36, "TRS1", 3, 18, 6, 24, 4, kTrs1Faces, false, kEdgesTrs1, kTrs1Sides},
    {37, "TRS2", 3, 15, 6, 24, 4, kTrs2Faces, false, kEdgesTrs2, kTrs2Sides},
    {38, "TRS3", 3, 12, 6, 24, 4, kTrs3Faces, false, kEdgesTrs3, kTrs3Sides},
    {40, "GLSH", 1, 2, 0, 0, 11, {}, false, {}, {}},
    {41, "AXCS", 2, 3, 0, 0, 7, {}, false, {}, {}},
    {42, "AXLQ", 2, 4, 0, 0, 7, {}, false, {}, {}},
    {43, "AXLS", 2, 6, 0, 0, 7, {}, false, {}, {}},
    {44, "AXQQ", 2, 8, 0, 0, 7, {}, false, {}, {}},
    {45, "PILS", 1, 1, 0, 0, 0, {}, false, {}, {}},
    {46, "PCAB", 1, 2, 0, 0, 0, {}, false, {}, {}},
    {47, "PSPR", 1, 1, 0, 0, 0, {}, false, {}, {}},
    {51, "CTPL", 1, 2, 0, 0, 0, {}, false, {}, {}},
    {52, "CTLL", 1, 4, 0, 0, 0, {}, false, {}, {}},
    {55, "CTAQ", 1, 6, 0, 0, 6, {}, false, {}, {}},
    {56, "CTLQ", 2, 8, 2, 0, 6, kHalves8, false, {}, {}},
    {57, "CTCQ", 2, 16, 2, 0, 6, kHalves16, false, {}, {}},
    {58, "CTMQ", 2, 18, 2, 0, 6, kHalves18, false, {}, {}},
    {59, "FTAS", 2, 3, 3, 3, 2, kAll3, true, kEdgesTri, {}},
    {60, "FQAS", 2, 4, 3, 4, 2, kAll4, true, kEdgesQuad, {}},
    {61, "HCQS", 2, 9, 3, 6, 2, kAll9, true, kEdgesHcqs, {}},
    {70, "MATR", -1, -1, 0, 0, 14, {}, false, {}, {}},
    {kGhexIndex, "GHEX", 3, 27, 6, 24, 5, kGhexFaces, false, kEdgesGhex, kIhexSides},
};

std::array<TypeInfo, kGhexIndex + 1> build() {
  // Entry 0 keeps its defaults, undefined with a blank name, because numbering starts at 1.
  std::array<TypeInfo, kGhexIndex + 1> table{};
  // Every entry first carries its number as text, right-justified: the
  // name of the types that have none.
  for (std::int32_t i = 1; i <= kGhexIndex; ++i) {
    // The remainder keeps the number within four digits, so four characters and the terminating
    // null fit. Index 22 gives two blanks and "22".
    char text[8];
    std::snprintf(text, sizeof text, "%4d", static_cast<int>(i % 10000));
    // Only the four characters are copied, not the null: the name is a fixed field and must not be
    // read as a C string.
    std::copy(text, text + 4, table[static_cast<std::size_t>(i)].name.begin());
  }
  // Rows are placed by their index, not by their position in kDefs, so gaps such as 4 or 7 stay
  // undefined. A repeated index would silently overwrite the earlier row.
  for (const Def& d : kDefs) {
    TypeInfo& t = table[static_cast<std::size_t>(d.index)];
    t.defined = true;
    // Reads exactly four characters, so a name in kDefs must not be shorter. Type 22 keeps its
    // number as name yet counts as defined.
    if (d.name != nullptr) std::copy(d.name, d.name + 4, t.name.begin());
    t.dim = d.dim;
    t.nodes = d.nodes;
    t.faces = d.faces;
    t.edges = d.edges;
    t.category = d.category;
    // The spans only refer to the constant arrays above; these live as long as the program, so
    // returning the table by value leaves the spans valid.
    t.face_rows = d.face_rows;
    // When set, there is a single row for several faces: FQUS has 3 faces and one row, so a reader
    // must not index face_rows by face number.
    t.one_row_all_faces = d.one_row_all_faces;
    t.edge_rows = d.edge_rows;
    t.side_rows = d.side_rows;
  }
  return table;
}

}  // namespace

const TypeInfo& type_info(std::int32_t index) {
  // Built on the first call and kept until the program ends, so references handed out stay valid.
  static const std::array<TypeInfo, kGhexIndex + 1> table = build();
  // The index is not checked here; callers must stay within the table. type_index yields a usable
  // index, with 0 leading to the undefined entry.
  return table[static_cast<std::size_t>(index)];
}

std::int32_t type_index(std::int32_t type) {
  // The upper bound is exclusive: 71 is only an internal index and, given as a type number, yields
  // 0.
  if (type >= 1 && type < kGhexIndex) return type_info(type).defined ? type : 0;
  if (type >= kGhexFirst && type <= kGhexLast) return kGhexIndex;
  return 0;
}

// The return value is the full node count even when OUT is shorter, so an empty span can be used
// to ask for the size. SIDE matters only for types 56 to 58.
std::int32_t surface_side(std::int32_t base, std::int32_t side, std::span<std::int32_t> out) {
  const TypeInfo& t = type_info(base);
  // Type 61 loses its centre node 9, which is not on the boundary: 9 - 1 = 8.
  std::int32_t count = base == 61 ? t.nodes - 1 : t.nodes;
  auto put = [&](std::int32_t k, std::int32_t node) {
    if (static_cast<std::size_t>(k) < out.size()) out[static_cast<std::size_t>(k)] = node;
  };
  switch (base) {
    case 56:
    case 57:
    case 58: {
      // Two faces of h nodes each; a centre node closes each face of 58.
      const std::int32_t h = count / 2;
      // Any SIDE other than 1 selects the second half. For type 57, h is 16 / 2 = 8, so side 2
      // starts at node 9 and ends at 16.
      const std::int32_t first = side == 1 ? 1 : h + 1;
      // For type 58, h is 9 and 8 nodes are listed: side 2 gives 10 to 17 and omits the centre 18.
      count = base == 58 ? h - 1 : h;
      for (std::int32_t k = 0; k < count; ++k) put(k, first + k);
      return count;
    }
    // These types are numbered round the boundary already, so drawing order is node order.
    case 3: case 9: case 24: case 25: case 28: case 29: case 35: case 41: case 42:
    case 59: case 60: case 61:
      for (std::int32_t k = 0; k < count; ++k) put(k, k + 1);
      return count;
    case 6: case 8: case 26: case 27: case 34: case 43: case 44: {
      // Corners first in the numbering: corner, midside node, corner, ...
      const std::int32_t h = count / 2;
      // With 6 nodes h is 3 and the result is 1, 4, 2, 5, 3, 6; with 8 nodes it is 1, 5, 2, 6, 3,
      // 7, 4, 8.
      for (std::int32_t k = 0; k < h; ++k) {
        put(2 * k, k + 1);
        put(2 * k + 1, h + k + 1);
      }
      return count;
    }
    default:
      // Solid types end here too; their sides are in side_rows. OUT is left untouched.
      return -1;
  }
}

}  // namespace blm::elemtypes
