// The hidden-line module's one state block: the line, polygon and vertex
// stores that collection fills, the sort results of the preparation, and
// the work areas of a pass.
//
// Invariants of the stores:
// - every stored polygon is counter-clockwise as the viewer sees it, with
//   plane coefficient c > 0 (z towards the viewer), at least 3 distinct
//   vertices, and the closing copy of its first vertex stored after them;
// - each vertex entry carries the edge that starts at it: edge code 1..8
//   (negated: not to be drawn), and for slanted (even) codes the slope and
//   intercept of its line. Pieces cut from a polygon keep the code, slope
//   and intercept of the line each of their edges lies on, so that edges on
//   one line are recognised as such exactly, however they were cut;
// - a stored line piece starts at its smaller x and lies in one cell.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace blm::hidden {

inline constexpr std::int32_t kMaxLines = 25000;
inline constexpr std::int32_t kMaxPolygons = 25000;
inline constexpr std::int32_t kMaxVertices = 275000;
inline constexpr std::int32_t kMaxPolygonVertices = 100;
inline constexpr int kCells = 8;
inline constexpr std::int32_t kMemoNodes = 25023;
// Intersection records of two outlines, and crossings of a line or a plane.
inline constexpr int kMaxRecords = 40;
// Work areas of a pass: a piece, and the pending-piece stack.
inline constexpr std::int32_t kMaxPieceVertices = 2000;
inline constexpr std::int32_t kMaxPending = 25000;
inline constexpr std::int32_t kMaxPendingVertices = 275000;

struct Vertex {
  float x = 0, y = 0, z = 0;
  std::int32_t code = 0;
  float slope = 0, icpt = 0;
};

struct Box {
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
};

// a x + b y + c z + d = 0, c > 0.
struct Plane {
  float a = 0, b = 0, c = 1, d = 0;
};

struct Polygon {
  std::int32_t first = 0;  // index of its first vertex in the vertex store
  std::int32_t count = 0;  // distinct vertices (the closing copy follows)
  Plane plane;
  Box box;
  std::int32_t fill = 0;
  std::int32_t fill_colour = 0;
  std::int32_t edge_colour = -1;
  float spacing = 0;  // hatch spacing, grid units
};

struct LinePiece {
  float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  std::int32_t colour = 0;
  std::int32_t mode = 0;
  std::int32_t next = -1;  // next piece of the same cell, -1 ends
};

// Per axis: p * scale + offset.
struct AxisMap {
  std::array<float, 3> scale{1, 1, 1};
  std::array<float, 3> offset{0, 0, 0};
};

// A polygon or a piece of one: N distinct vertices at V, the closing copy
// of the first at V[N].
struct Outline {
  Vertex* v = nullptr;
  std::int32_t n = 0;
  Plane plane;
  Box box;
};

// Sort results of the preparation, by polygon index (0-based); positions
// and counts are 1-based as in the sorted orders.
struct Orders {
  std::vector<std::int32_t> depth_order, depth_pos, depth_reach;
  std::vector<std::int32_t> xmin_pos, xmax_pos, xmax_order, xlower, xupper;
  std::vector<std::int32_t> ymin_pos, ymax_pos, ymax_order, ylower, yupper;
  // 0 nothing known, -1 entirely hidden, above 0 first memo node.
  std::vector<std::int32_t> state;
  std::vector<std::int32_t> mark;
};

// Memo lists: node k holds a polygon index and the next node (0 ends).
struct Memo {
  std::vector<std::int32_t> polygon, next;
  std::int32_t free_head = 0;
};

struct PendingPiece {
  std::int32_t first = 0;  // into the pending vertex area
  std::int32_t n = 0;      // distinct vertices (2 for a line piece)
  Box box;
  std::int32_t position = 0;  // the candidate position at which it goes on
  std::int32_t skip = 0;      // front pieces of that candidate already applied
};

// A candidate that may hide a polygon: the overlap area of their boxes and
// the order in which the search found it.
struct Candidate {
  double area = 0;
  std::int32_t rank = 0;
  std::int32_t polygon = 0;
};

struct HiddenState {
  std::int32_t backface = 1;  // 1: back faces are dropped
  AxisMap grid;               // window -> grid units
  AxisMap window;             // grid units -> window
  float cell_w = 125, cell_h = 125;

  // HIDLIN's own current point, window coordinates.
  float cur_x = 0, cur_y = 0, cur_z = 0;

  std::vector<LinePiece> lines;
  std::array<std::int32_t, kCells * kCells> cell_first{}, cell_last{};

  std::vector<Polygon> polygons;
  std::vector<Vertex> vertices;
  bool new_polygons = false;

  // Pass options.
  std::int32_t order = 1;  // 1 nearest first
  std::int32_t edge_flag = 0;
  std::int32_t cut_flag = 0;
  std::int32_t colour_mode = 0;

  Orders orders;
  Memo memo;

  // Errors 91..96 already reported in this picture.
  std::array<bool, 6> reported{};

  // Work areas of a pass: the current piece in W1 or W2, a piece of a
  // split hider in W3, a piece being built, the pending-piece stack, the
  // window coordinates of a piece being drawn, and scratch of the pair test.
  std::vector<Vertex> w1, w2, w3, piece_buf;
  std::vector<Vertex> pending_v;
  std::vector<PendingPiece> pending;
  std::vector<Vertex> staged_v;  // the pieces of one cut, before they are taken
  std::vector<PendingPiece> staged;
  std::vector<float> out_x, out_y, out_z;
  std::vector<char> touch;
  std::vector<int> c_edges, q_edges;
  std::vector<std::int32_t> candidates;
  std::vector<Candidate> kept;
};

HiddenState& state();

// Column or row (0..7) of a grid value, with the tolerance added.
int cell_of(float g, float tol, float size);

// Reports error NUMBER with SEVERITY and VALUE; errors 91..96 only once in
// a picture.
void report(std::int32_t number, std::int32_t severity, std::int32_t value);

// Empties the line store.
void clear_lines();

// Edge code, slope and intercept of the edge from S to E into S. When the
// quantised direction is axis-parallel, E is moved onto S's x or y.
void edge_code(Vertex& s, Vertex& e);

// Box of the N distinct vertices at V.
Box box_of(const Vertex* v, std::int32_t n);

// The outline of stored polygon P (0-based).
Outline outline_of(std::int32_t p);

}  // namespace blm::hidden
