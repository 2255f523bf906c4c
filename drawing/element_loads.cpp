// The loads of one element drawn along it: beam point loads as single
// arrows at their positions, distributed and line loads as arrows at the
// ends of each loaded interval with their tails joined, or their values.
// Each position and each interval is visited once, in order along the beam.
#include <algorithm>
#include <cmath>

#include "drawing/elements.h"
#include "drawing/load_geometry.h"
#include "drawing/symbols.h"
#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/nodes.h"
#include "modelling/elements/geometry.h"
#include "picture/colours.h"
#include "picture/primitives.h"

namespace blm {

namespace {

// Turns the loads of one element in one load case into arrows or written values. DRWELD first
// collects the node positions, then fetches load tables: one for each position or interval found
// along a beam, a single one for the line loads of other types. Each table goes through
// loaded_edges, which hands the loaded edges one by one to a callback that places and draws them.
// Arrow lengths are scaled by the largest load given by the caller, so drawings made with the same
// largest load and arrow length compare directly.
constexpr std::int32_t kBeam = 15;

// The arguments of DRWELD that moved and draw_set need. A load of size largest gets an arrow of
// length arrow.
struct Setting {
  std::int32_t drawing;
  float largest, arrow;
  float ecc_scale;
  std::int32_t ecc_switch;
  std::int32_t precision, format;
  float tolerance;
};

// S is a fraction of D, not a distance; a negative S runs backwards from X.
Point3 along(const Point3& x, float s, const Point3& d) { return {x[0] + s * d[0], x[1] + s * d[1], x[2] + s * d[2]}; }

// Point P of node NODE (1-based in the element) moved by its eccentricity
// when the setting asks for it.
Point3 moved(std::int32_t elem, std::int32_t node, Point3 p, const Setting& s) {
  if (s.ecc_switch == 0) return p;
  const Point3 e = node_eccentricity(elem, node);
  for (std::size_t c = 0; c < 3; ++c) p[c] += s.ecc_scale * e[c];
  return p;
}

// The edge's loads at points P with vectors Q (C of them): labels, or the
// joined arrows.
void draw_set(std::span<const Point3> p, std::span<const Point3> q, std::int32_t c, const Setting& s) {
  // The arrays hold three points, so C must not exceed 3; loaded_edges caps the edge's node count
  // at that.
  std::array<float, 3> v{};
  std::array<float, 9> flat{};
  std::array<Point3, 3> minus{};
  std::array<float, 3> w{};
  for (std::int32_t j = 0; j < c; ++j) {
    const auto u = static_cast<std::size_t>(j);
    v[u] = std::sqrt(q[u][0] * q[u][0] + q[u][1] * q[u][1] + q[u][2] * q[u][2]);
    minus[u] = {-q[u][0], -q[u][1], -q[u][2]};
    std::copy(p[u].begin(), p[u].end(), flat.begin() + 3 * j);
    // With arrow 2 and largest 10, a load of 5 gets length 1. The test keeps a largest load of 0
    // from dividing.
    w[u] = s.largest > 0.0f ? s.arrow * v[u] / s.largest : 0.0f;
  }
  // Drawing 1 writes the values and 4 draws the arrows along the reversed load vectors; other
  // numbers draw nothing.
  if (s.drawing == 1) {
    DRWVAL(std::span<const float>(flat).first(static_cast<std::size_t>(3 * c)), v, c, 0, 0, 0, s.precision,
           s.format, s.tolerance);
  } else if (s.drawing == 4 && s.largest > 0.0f) {
    DRWARS(p.first(static_cast<std::size_t>(c)), minus, w, c, 1, 5);
  }
}

// The nodes are numbered from 1 within the element, and q holds one load vector for each of the
// first n of them.
struct Edge {
  std::int32_t n = 0;
  std::array<std::int32_t, 3> nodes{};
  std::array<Point3, 3> q{};
};

// The edges of TYPE that carry loads in TABLE.
template <class F>
void loaded_edges(std::int32_t type, const EdgeLoads& table, F draw) {
  std::int32_t edges = 0, status = 0;
  ELBNED(type, edges, status);
  // The second bound keeps the index inside table.count, whatever number of edges the type has.
  for (std::int32_t e = 1; e <= edges && e <= EdgeLoads::kSides; ++e) {
    if (table.count[static_cast<std::size_t>(e - 1)] <= 0) continue;
    Edge edge;
    std::array<std::int32_t, 27> nodes{};
    ELBSNB(type, e, edge.n, nodes, status);
    if (status != 0) continue;
    // Edge has room for three nodes, so a longer edge is cut to its first three.
    edge.n = std::min(edge.n, 3);
    std::copy_n(nodes.begin(), 3, edge.nodes.begin());
    std::array<float, 9> q{};
    EVCGET(q, table, edge.n, 1, e);
    // EVCGET delivers the vectors packed, three components per node: node i starts at 3 * i.
    for (std::size_t i = 0; i < 3; ++i) edge.q[i] = {q[3 * i], q[3 * i + 1], q[3 * i + 2]};
    draw(edge);
  }
}

}  // namespace

void DRWELD(std::int32_t elem, std::int32_t drawing, std::int32_t kind, std::int32_t lc, float largest,
            float arrow, float shrink, float ecc_scale, std::int32_t ecc_switch, std::int32_t,
            std::int32_t precision, std::int32_t format, float tolerance) {
  const Setting s{drawing, largest, arrow, ecc_scale, ecc_switch, precision, format, tolerance};
  std::int32_t type = 0;
  GELIDT(elem, 207, type);
  std::array<std::int32_t, kMaxElementNodes> nodes{};
  std::int32_t n = 0;
  GELBIP(elem, kMaxElementNodes, nodes.data(), n);
  n = std::min(n, kMaxElementNodes);
  std::array<Point3, kMaxElementNodes> x{};
  for (std::int32_t i = 0; i < n; ++i) GNODXZ(nodes[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)]);
  // A factor outside the open range 0 to 1 leaves the points as they are.
  if (shrink > 0.0f && shrink < 1.0f) SHRPTS(x, n, shrink);
  // Values are pulled in further, on top of any shrink above. At the nodes themselves,
  // neighbouring elements would write their values over each other.
  if (drawing == 1) SHRPTS(x, n, 0.7f);
  // Takes a node number counted from 1 and forces it into 1 to n, which needs n of at least 1.
  const auto X = [&](std::int32_t node) { return x[static_cast<std::size_t>(std::clamp(node, 1, n) - 1)]; };

  std::int32_t load_index = 0, complex = 0, status = 0;
  EdgeLoads table;
  if (kind == 4 || (kind == 9 && type == kBeam)) {
    if (type != kBeam || n < 2) return;
    Point3 e1 = X(1), e2 = X(2);
    // For point loads the direction and length run between the eccentric ends. The starting point
    // still comes from X, and moved adds the eccentricity to it only when the switch asks for it.
    if (kind == 4) {
      std::int32_t ecc1 = NONEPT(), ecc2 = NONEPT();
      std::array<float, 6> v1{}, v2{};
      GELECC(elem, ecc1, v1, ecc2, v2);
      for (std::size_t c = 0; c < 3; ++c) {
        e1[c] += v1[c];
        e2[c] += v2[c];
      }
    }
    const Point3 d = {e2[0] - e1[0], e2[1] - e1[1], e2[2] - e1[2]};
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A beam of length 0 has no positions along it.
    if (!(len > 0.0f)) return;
    // The search starts from -1, and each pass hands the position of the one before to the next
    // find call.
    float a = -1.0f, b = -1.0f;
    for (;;) {
      std::int32_t found = 0;
      if (kind == 4) {
        FNLLPL(lc, elem, type, 0, a, found);
        if (found == 0) return;
        CINLPL(lc, elem, type, 0, a, load_index, complex, table, status);
      } else {
        FNLL2L(lc, elem, type, 0, a, b, found);
        if (found == 0) return;
        CINLIL(lc, elem, type, 0, a, b, load_index, complex, table, status);
      }
      if (status != 0) return;
      loaded_edges(type, table, [&](const Edge& edge) {
        if (kind == 4) {
          const Point3& q = edge.q[0];
          const float v = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
          // Dividing by len turns the distance into a fraction: a = 1.5 on a length of 6 goes a
          // quarter of the way along d.
          const Point3 p = moved(elem, edge.nodes[0], along(X(edge.nodes[0]), a / len, d), s);
          if (drawing == 1) {
            const std::array<float, 1> value = {v};
            DRWVAL(p, value, 1, 0, 0, 0, precision, format, tolerance);
          } else if (drawing == 4 && largest > 0.0f) {
            VALCOL(v);
            DRWLAR(p, {-q[0], -q[1], -q[2]}, arrow * v / largest, 1);
          }
          return;
        }
        std::array<Point3, 3> p{};
        p[0] = moved(elem, edge.nodes[0], along(X(edge.nodes[0]), a / len, d), s);
        // a counts from the first node and b back from the second, hence the minus sign. With a =
        // 1, b = 2 and length 10, the interval runs from 0.1 to 0.8 of the beam.
        p[1] = moved(elem, edge.nodes[1], along(X(edge.nodes[1]), -b / len, d), s);
        draw_set(p, edge.q, std::min(edge.n, 2), s);
      });
    }
  }
  // The beam loop above leaves only by returning, so what follows serves kind 9 on types other
  // than beams.
  if (kind != 9) return;
  std::array<std::int32_t, 7> ints{};
  std::array<float, 14> values{};
  EDLCOL(lc, elem, type, 0, load_index, complex, table, status, 7, ints, 14, values);
  if (status != 0) return;
  loaded_edges(type, table, [&](const Edge& edge) {
    std::array<Point3, 3> p{};
    // These points are the nodes, shrunk where asked; the eccentricity switch has no effect on
    // them.
    for (std::int32_t j = 0; j < edge.n; ++j) p[static_cast<std::size_t>(j)] = X(edge.nodes[static_cast<std::size_t>(j)]);
    draw_set(p, edge.q, edge.n, s);
  });
}

}  // namespace blm
