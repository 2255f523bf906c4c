// Test oracle of the hidden-line module: a plain z-buffer at high
// resolution over the grid square 0..1000, and the comparison of what the
// module drew with it.
//
// Polygons are taken as the module stored them (so that back faces, edge-on
// faces and snapped edges are the same on both sides). A pixel is judged
// only where the answer is clear: away from every projected edge (by BAND
// grid units) and where the two nearest surfaces are more than EPS apart in
// depth. Line samples likewise.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "graphics/kernel/hidden/state.h"

namespace blm::hidden_test {

struct OraclePolygon {
  std::vector<std::array<double, 3>> v;
  double a = 0, b = 0, c = 1, d = 0;
  std::int32_t id = 0;

  double z(double x, double y) const { return -(a * x + b * y + d) / c; }
  // How fast the depth changes across the projection.
  double slope() const { return std::hypot(a, b) / std::fabs(c); }
};

// The stored polygons, numbered from 0 in the order collected.
inline std::vector<OraclePolygon> stored_polygons() {
  const hidden::HiddenState& s = hidden::state();
  std::vector<OraclePolygon> out;
  for (std::size_t p = 0; p < s.polygons.size(); ++p) {
    const hidden::Polygon& pg = s.polygons[p];
    OraclePolygon o;
    o.id = static_cast<std::int32_t>(p);
    for (std::int32_t i = 0; i < pg.count; ++i) {
      const hidden::Vertex& v = s.vertices[static_cast<std::size_t>(pg.first + i)];
      o.v.push_back({v.x, v.y, v.z});
    }
    // Newell's plane in double, through the mean of the vertices.
    double a = 0, b = 0, c = 0, mx = 0, my = 0, mz = 0;
    const std::size_t n = o.v.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto& p0 = o.v[i];
      const auto& p1 = o.v[(i + 1) % n];
      a += (p0[1] - p1[1]) * (p0[2] + p1[2]);
      b += (p0[2] - p1[2]) * (p0[0] + p1[0]);
      c += (p0[0] - p1[0]) * (p0[1] + p1[1]);
      mx += p0[0];
      my += p0[1];
      mz += p0[2];
    }
    o.a = a;
    o.b = b;
    o.c = c;
    o.d = -(a * mx + b * my + c * mz) / static_cast<double>(n);
    out.push_back(o);
  }
  return out;
}

// A square raster over 0..EXTENT in x and y; pixel (i, j) has its centre at
// ((i + 0.5) * cell, (j + 0.5) * cell).
class Raster {
 public:
  explicit Raster(int size, double extent = 1000) : n_(size), cell_(extent / size) {}
  int size() const { return n_; }
  double cell() const { return cell_; }
  double centre(int i) const { return (i + 0.5) * cell_; }
  int index(double g) const { return static_cast<int>(std::floor(g / cell_)); }

  // Calls F(i, j) for every pixel whose centre lies inside the outline
  // (even-odd, edges half-open).
  template <class V, class F>
  void fill(const std::vector<V>& v, F f) const {
    const std::size_t m = v.size();
    if (m < 3) return;
    double ylo = v[0][1], yhi = ylo;
    for (const auto& p : v) {
      ylo = std::min(ylo, static_cast<double>(p[1]));
      yhi = std::max(yhi, static_cast<double>(p[1]));
    }
    const int j0 = std::max(0, static_cast<int>(std::floor(ylo / cell_ - 0.5)));
    const int j1 = std::min(n_ - 1, static_cast<int>(std::ceil(yhi / cell_ - 0.5)));
    std::vector<double> xs;
    for (int j = j0; j <= j1; ++j) {
      const double yc = centre(j);
      xs.clear();
      for (std::size_t k = 0; k < m; ++k) {
        const double x1 = v[k][0], y1 = v[k][1];
        const double x2 = v[(k + 1) % m][0], y2 = v[(k + 1) % m][1];
        if ((y1 <= yc) != (y2 <= yc)) xs.push_back(x1 + (yc - y1) * (x2 - x1) / (y2 - y1));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        const int i0 = std::max(0, static_cast<int>(std::ceil(xs[k] / cell_ - 0.5)));
        const int i1 = std::min(n_ - 1, static_cast<int>(std::ceil(xs[k + 1] / cell_ - 0.5)) - 1);
        for (int i = i0; i <= i1; ++i) f(i, j);
      }
    }
  }

  // Calls F(i, j) for every pixel whose centre lies within R of the segment.
  template <class F>
  void near_segment(double x1, double y1, double x2, double y2, double r, F f) const {
    const int i0 = std::max(0, index(std::min(x1, x2) - r) - 1), i1 = std::min(n_ - 1, index(std::max(x1, x2) + r) + 1);
    const int j0 = std::max(0, index(std::min(y1, y2) - r) - 1), j1 = std::min(n_ - 1, index(std::max(y1, y2) + r) + 1);
    const double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        const double px = centre(i), py = centre(j);
        double t = l2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / l2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = x1 + t * dx - px, ey = y1 + t * dy - py;
        if (ex * ex + ey * ey <= r * r) f(i, j);
      }
    }
  }

 private:
  int n_;
  double cell_;
};

// The nearest surface per pixel (the later collected wins a tie), and the
// depth of the next nearest.
class ZBuffer {
 public:
  ZBuffer(int size, const std::vector<OraclePolygon>& polys)
      : raster_(size),
        id_(static_cast<std::size_t>(size) * size, -1),
        depth_(id_.size(), -1e30),
        second_(id_.size(), -1e30),
        second_id_(id_.size(), -1) {
    for (const OraclePolygon& p : polys) {
      raster_.fill(p.v, [&](int i, int j) {
        const std::size_t k = at(i, j);
        const double z = p.z(raster_.centre(i), raster_.centre(j));
        if (id_[k] < 0 || z >= depth_[k]) {
          second_[k] = depth_[k];
          second_id_[k] = id_[k];
          depth_[k] = z;
          id_[k] = p.id;
        } else if (z > second_[k]) {
          second_[k] = z;
          second_id_[k] = p.id;
        }
      });
    }
  }
  const Raster& raster() const { return raster_; }
  std::size_t at(int i, int j) const { return static_cast<std::size_t>(j) * static_cast<std::size_t>(raster_.size()) + static_cast<std::size_t>(i); }
  std::int32_t id(std::size_t k) const { return id_[k]; }
  double depth(std::size_t k) const { return depth_[k]; }
  double second(std::size_t k) const { return second_[k]; }
  std::int32_t second_id(std::size_t k) const { return second_id_[k]; }

 private:
  Raster raster_;
  std::vector<std::int32_t> id_;
  std::vector<double> depth_, second_;
  std::vector<std::int32_t> second_id_;
};

// The module works to 0.05 grid units in the projection: where two depths
// are this near, or could swap within that distance, the answer is open.
inline constexpr double kShift = 0.1;

inline bool close_depths(double d1, double g1, double d2, double g2, double eps) {
  return std::fabs(d1 - d2) <= eps + (g1 + g2) * kShift;
}

// Pixels too near a projected polygon edge to judge.
inline std::vector<char> edge_band(const Raster& r, const std::vector<OraclePolygon>& polys, double band) {
  std::vector<char> mask(static_cast<std::size_t>(r.size()) * r.size(), 0);
  for (const OraclePolygon& p : polys) {
    for (std::size_t k = 0; k < p.v.size(); ++k) {
      const auto& a = p.v[k];
      const auto& b = p.v[(k + 1) % p.v.size()];
      r.near_segment(a[0], a[1], b[0], b[1], band, [&](int i, int j) {
        mask[static_cast<std::size_t>(j) * static_cast<std::size_t>(r.size()) + static_cast<std::size_t>(i)] = 1;
      });
    }
  }
  return mask;
}

struct Comparison {
  long judged = 0;
  long wrong = 0;    // a different polygon, or none where one is seen
  long overlap = 0;  // two pieces drawn over one pixel
};

// Compares drawn pieces (outline, source polygon id) with the z-buffer.
template <class Pieces>
Comparison compare_pieces(const ZBuffer& zb, const std::vector<char>& band, const std::vector<OraclePolygon>& polys,
                          const Pieces& pieces, double eps) {
  const Raster& r = zb.raster();
  std::vector<std::int32_t> drawn(band.size(), -1);
  Comparison c;
  std::vector<char> twice(band.size(), 0);
  for (const auto& [outline, id] : pieces) {
    r.fill(outline, [&](int i, int j) {
      const std::size_t k = zb.at(i, j);
      if (drawn[k] >= 0) twice[k] = 1;
      drawn[k] = id;
    });
  }
  for (std::size_t k = 0; k < band.size(); ++k) {
    if (band[k]) continue;
    if (zb.id(k) >= 0 && zb.second_id(k) >= 0 &&
        close_depths(zb.depth(k), polys[static_cast<std::size_t>(zb.id(k))].slope(), zb.second(k),
                     polys[static_cast<std::size_t>(zb.second_id(k))].slope(), eps))
      continue;
    ++c.judged;
    if (twice[k]) ++c.overlap;
    if (drawn[k] != zb.id(k)) ++c.wrong;
  }
  return c;
}

// A stored line and the parameter intervals along it that were drawn.
struct OracleLine {
  std::array<double, 3> a, b;
  std::vector<std::array<double, 2>> drawn;
};

// Whether (X, Y) lies inside the outline (even-odd).
inline bool inside(const OraclePolygon& p, double x, double y) {
  bool in = false;
  const std::size_t m = p.v.size();
  for (std::size_t k = 0; k < m; ++k) {
    const auto& a = p.v[k];
    const auto& b = p.v[(k + 1) % m];
    if ((a[1] <= y) != (b[1] <= y) && x < a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1])) in = !in;
  }
  return in;
}

// Samples of a line (parameter along it) where it is clearly seen or
// clearly hidden: no polygon, or one, covers the sample nearer than the
// line. Samples near an edge (by the band) or within EPS in depth of a
// surface, or where the two nearest surfaces meet, are left out.
struct LineTruth {
  std::vector<double> t;
  std::vector<char> seen;
};

inline std::vector<LineTruth> line_truth(const ZBuffer& zb, const std::vector<char>& band,
                                         const std::vector<OraclePolygon>& polys,
                                         const std::vector<OracleLine>& lines, double eps, double step = 1) {
  const Raster& r = zb.raster();
  std::vector<LineTruth> out(lines.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const OracleLine& l = lines[n];
    const double dx = l.b[0] - l.a[0], dy = l.b[1] - l.a[1], dz = l.b[2] - l.a[2];
    const double len = std::sqrt(dx * dx + dy * dy);
    const double line_slope = len > 0 ? std::fabs(dz) / len : 1e30;
    const int samples = std::max(1, static_cast<int>(len / step));
    for (int s = 0; s < samples; ++s) {
      const double t = (s + 0.5) / samples;
      const double x = l.a[0] + t * dx, y = l.a[1] + t * dy, z = l.a[2] + t * dz;
      const int i = r.index(x), j = r.index(y);
      if (i < 0 || j < 0 || i >= r.size() || j >= r.size()) continue;
      if (band[zb.at(i, j)]) continue;
      double first = -1e30, second = -1e30, g1 = 0, g2 = 0;
      for (const OraclePolygon& p : polys) {
        if (!inside(p, x, y)) continue;
        const double d = p.z(x, y);
        if (d > first) {
          second = first;
          g2 = g1;
          first = d;
          g1 = p.slope();
        } else if (d > second) {
          second = d;
          g2 = p.slope();
        }
      }
      if (first > -1e29 && close_depths(first, g1, z, line_slope, eps)) continue;
      if (second > -1e29 && close_depths(first, g1, second, g2, eps)) continue;
      out[n].t.push_back(t);
      out[n].seen.push_back(first < z ? 1 : 0);
    }
  }
  return out;
}

// Compares whether each judged sample was drawn with whether it is seen.
inline Comparison compare_lines(const std::vector<LineTruth>& truth, const std::vector<OracleLine>& lines) {
  Comparison c;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const OracleLine& l = lines[n];
    const double len = std::hypot(l.b[0] - l.a[0], l.b[1] - l.a[1]);
    const double tol = len > 0 ? 0.05 / len : 1;
    for (std::size_t k = 0; k < truth[n].t.size(); ++k) {
      const double t = truth[n].t[k];
      bool drawn = false;
      for (const auto& iv : l.drawn) drawn = drawn || (t >= iv[0] - tol && t <= iv[1] + tol);
      ++c.judged;
      if (drawn != (truth[n].seen[k] != 0)) ++c.wrong;
    }
  }
  return c;
}

}  // namespace blm::hidden_test
