// Exact 2-D operations on outlines in the x-y projection, in grid units:
// directions of edges, point in polygon, an interior point, the crossings
// of two outlines, subtracting one polygon from another and cutting a hole.
//
// C is the polygon or piece being cut, Q the polygon that hides it; both
// are counter-clockwise. Every piece built here gets its edges' data and
// its box, and the plane of C.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/kernel/hidden/state.h"

namespace blm::hidden {

// The direction of an edge: its code (sign dropped) and, for slanted
// codes, its slope. Directions are ordered by angle from the +x axis,
// counter-clockwise: code first, then slope within a slanted code.
struct Dir {
  int code = 1;
  float slope = 0;
};

Dir dir_of(const Vertex& v);
Dir reversed(Dir d);
bool same_dir(Dir a, Dir b);
// +1 when E2 turns left of E1, -1 right, 0 along the same line.
int turn(Dir e1, Dir e2);
// Whether U lies strictly inside the counter-clockwise sector FROM..TO.
bool in_sector(Dir u, Dir from, Dir to);
// An edge from vertex S to vertex E.
struct EdgeRef {
  const Vertex* s = nullptr;
  const Vertex* e = nullptr;
};
inline EdgeRef edge_of(const Outline& o, int k) { return EdgeRef{&o.v[k], &o.v[k + 1]}; }
// +1 when E lies along F's line (by direction, or within 0.01 at both its
// ends) running the same way, -1 running the other way, else 0.
int runs_along(EdgeRef e, EdgeRef f);

// The code of an edge reversed and its drawing mark flipped: an edge of Q
// that a piece of C takes over.
std::int32_t taken_over(std::int32_t code);

enum class Where { outside, on, inside };

// Point in polygon with tolerance 0.05.
Where point_in(double x, double y, const Outline& o);

// A point inside O, stepped off the midpoint of an edge to its left.
bool interior_point(const Outline& o, double& x, double& y);

// Where the edge A0..A1 meets the edge B0..B1, by their codes, slopes and
// intercepts; the parameters along each, and whether the point is at a
// vertex of either (within 0.01).
struct EdgeHit {
  double x = 0, y = 0;
  double t = 0, s = 0;  // along A and along B
  int at_a = 0;         // 0 interior, 1 start vertex, 2 end vertex
  int at_b = 0;
};
bool edge_hit(const Vertex& a0, const Vertex& a1, const Vertex& b0, const Vertex& b1, EdgeHit& h);

// One place where the outlines of C and Q meet. At a vertex of C the edge
// is that vertex's index and T is 0; likewise for Q.
struct Record {
  int ce = 0;
  double t = 0;
  bool cv = false;
  int qe = 0;
  double s = 0;
  bool qv = false;
  double x = 0, y = 0;
  int sense = 0;  // +1 C enters Q here, -1 C leaves Q, 0 they only touch
};

struct Records {
  std::array<Record, kMaxRecords> r{};
  int count = 0;
  // Crossing records (sense not 0): along C and along Q.
  std::array<int, kMaxRecords> along_c{}, along_q{};
  int crossings = 0;
};

enum class Meet { none, crossing, overflow, inconsistent };

// The crossings of C and Q over their edge lists (edge indices). TOUCH gets
// 1 for each vertex of C on Q's outline (C.n entries). Overflow: more than
// kMaxRecords places; inconsistent: the crossings do not alternate.
Meet outline_meet(const Outline& c, std::span<const int> c_edges, const Outline& q,
                  std::span<const int> q_edges, Records& rec, std::span<char> touch);

// Receives the pieces of a cut, in order; false stops the cut.
class PieceSink {
 public:
  virtual bool take(const Outline& piece) = 0;

 protected:
  ~PieceSink() {}
};

enum class Cut { done, overflow, inconsistent };

// The pieces of C outside Q, when their outlines cross (after outline_meet).
// Pieces with fewer than 3 distinct vertices are not handed on.
Cut subtract(const Outline& c, const Outline& q, const Records& rec, PieceSink& sink);

// Q lies inside C: the two pieces of C around it, joined to the hole by
// horizontal bridges at Q's leftmost and rightmost vertices. False when no
// edge of C could be bridged to (C is then entirely hidden).
Cut cut_hole(const Outline& c, const Outline& q, PieceSink& sink, bool& bridged);

// Builds one piece: vertices are appended with their edge data; a vertex
// within 0.03 of the one before it is dropped.
class PieceBuilder {
 public:
  explicit PieceBuilder(std::vector<Vertex>& buf) : buf_(buf) {}
  void start(const Plane& plane) {
    n_ = 0;
    plane_ = plane;
    overflow_ = false;
  }
  // A vertex at (X, Y) on the plane, with the edge that starts there.
  void add(double x, double y, std::int32_t code, float slope, float icpt);
  void add(const Vertex& v);
  // Closes the piece, merges consecutive hidden edges along one line and
  // removes their spikes. False when fewer than 3 distinct vertices remain.
  bool finish(Outline& out);
  bool overflow() const { return overflow_; }
  std::int32_t size() const { return n_; }

 private:
  std::vector<Vertex>& buf_;
  std::int32_t n_ = 0;
  Plane plane_;
  bool overflow_ = false;
};

// Area of the outline as seen (positive counter-clockwise) and its length.
double signed_area(const Outline& o);
double perimeter(const Outline& o);

// z of the plane at (x, y).
inline double plane_z(const Plane& p, double x, double y) {
  return -(static_cast<double>(p.a) * x + static_cast<double>(p.b) * y + p.d) / p.c;
}

}  // namespace blm::hidden
