// The model of the WRITE and READ benchmarks: a square grid of nodes made
// in a scrambled order, beams along both grid directions and X-braces in
// every other panel, with pipe, box and I sections and a material, three
// load cases (node forces, beam loads, gravity) and two named sets. Built
// in the model open at the time.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "modeldb/putget/putget.h"

namespace blm::bench {

inline constexpr std::int32_t kNoPointer = -1;

// The grid of SIDE x SIDE nodes and its beams, node (i, j) numbered
// 1 + i + SIDE j but made in a scrambled order, so that the node chain
// (the order before renumbering) is far from a narrow one.
struct Grid {
  std::int32_t side = 0;
  std::int32_t nodes = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> beams;  // node numbers
};

inline Grid make_grid(std::int32_t wanted_nodes) {
  Grid g;
  g.side = static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<double>(wanted_nodes))));
  g.nodes = g.side * g.side;
  std::vector<std::int32_t> order(static_cast<std::size_t>(g.nodes));
  std::iota(order.begin(), order.end(), 1);
  std::shuffle(order.begin(), order.end(), std::mt19937(2024));
  for (std::int32_t number : order) {
    const std::int32_t i = (number - 1) % g.side, j = (number - 1) / g.side;
    const std::array<float, 3> xyz{static_cast<float>(i) * 2.5f, static_cast<float>(j) * 2.5f, 0.0f};
    std::int32_t p = kNoPointer, status = 0;
    NEWNDN(number, xyz, p, status);
    if (status != 0) std::abort();
  }
  for (std::int32_t j = 0; j < g.side; ++j)
    for (std::int32_t i = 0; i < g.side; ++i) {
      const std::int32_t a = 1 + i + g.side * j;
      if (i + 1 < g.side) g.beams.emplace_back(a, a + 1);
      if (j + 1 < g.side) g.beams.emplace_back(a, a + g.side);
      // X-bracing in every other panel, as a jacket face has it.
      if (i + 1 < g.side && j + 1 < g.side && (i + j) % 2 == 0) {
        g.beams.emplace_back(a, a + g.side + 1);
        g.beams.emplace_back(a + 1, a + g.side);
      }
    }
  return g;
}

inline std::int32_t node_of(std::int32_t n) {
  std::int32_t p = kNoPointer;
  GIPNOD(n, p);
  return p;
}

inline void add_load(std::int32_t lcase, std::int32_t klass, std::int32_t owner, std::int32_t code,
              std::vector<std::int32_t> ints, std::vector<float> reals) {
  const std::int32_t index[2] = {code, 0};
  std::int32_t load = kNoPointer, status = 0;
  NEWLOD(lcase, klass, owner, 2, index, static_cast<std::int32_t>(ints.size()),
         static_cast<std::int32_t>(reals.size()), load, status);
  if (status != 0) std::abort();
  PLODAR(load, static_cast<std::int32_t>(ints.size()), ints.data(),
         static_cast<std::int32_t>(reals.size()), reals.data());
}

// Beams with sections and a material, loads and sets on the grid.
inline void make_grid_model(const Grid& g) {
  std::int32_t status = 0, material = kNoPointer;
  const float steel[5] = {2.1e11f, 0.3f, 7850.0f, 0.0f, 1.2e-5f};
  NEWMAT(1, 1, steel, 5, material, status);
  // Pipe, box and I sections: 23 + n parameters, dimensions from 25 on.
  std::array<std::int32_t, 3> sections{};
  const std::int32_t kinds[3] = {2, 6, 3};
  const std::int32_t counts[3] = {6, 8, 9};
  for (std::size_t s = 0; s < 3; ++s) {
    std::vector<float> p(static_cast<std::size_t>(23 + counts[s]), 0.0f);
    for (std::size_t k = 0; k < 14; ++k) p[k] = 0.01f * static_cast<float>(k + 1) + static_cast<float>(s);
    for (std::size_t k = 24; k < p.size(); ++k) p[k] = 0.05f * static_cast<float>(k - 23);
    NEWSCT(static_cast<std::int32_t>(s + 1), kinds[s], 0, p.data(), static_cast<std::int32_t>(p.size()),
           sections[s], status);
  }
  std::vector<std::int32_t> elements;
  std::int32_t number = 0;
  for (auto [a, b] : g.beams) {
    const std::int32_t nodes[2] = {node_of(a), node_of(b)};
    std::int32_t el = kNoPointer;
    NEWELB(15, ++number, 1, nodes, 2, el, status);
    if (status != 0) std::abort();
    const std::int32_t section = sections[static_cast<std::size_t>(number % 3)];
    PELIP(el, 0, 7, material);
    PELIP(el, 1, 8, section);
    PELIP(el, 2, 8, section);
    elements.push_back(el);
  }
  // Load case 1: forces at every tenth node; 2: distributed loads on every
  // tenth beam; 3: gravity.
  for (std::int32_t n = 1; n <= g.nodes; n += 10)
    add_load(1, 2, node_of(n), 3, {0}, {0.0f, 0.0f, -1000.0f - static_cast<float>(n), 0.0f, 0.0f, 0.0f});
  for (std::size_t e = 0; e < elements.size(); e += 10)
    add_load(2, 4, elements[e], 4, {0, 1, 6, 0, 0, 0, 2},
             {0.0f, 0.0f, 0.0f, 0.0f, -50.0f, 0.0f, 0.0f, -50.0f, 0, 0, 0, 0, 0, 0});
  add_load(3, 1, kNoPointer, 1, {0, 2}, {0.0f, 0.0f, -9.81f});
  // Sets: every fifth node, every fifth beam.
  std::int32_t isutp = 0, isuin = 0;
  WHCSEL(isutp, isuin, status);
  for (std::int32_t kind : {10, 20}) {
    std::int32_t set = kNoPointer;
    NEWSET(set);
    TYPSET(set, isutp, isuin, kind);
    OPNSET(set);
    if (kind == 10) {
      for (std::int32_t n = 1; n <= g.nodes; n += 5) ADDSET(set, isutp, isuin, 10, node_of(n));
    } else {
      for (std::size_t e = 0; e < elements.size(); e += 5) ADDSET(set, isutp, isuin, 20, elements[e]);
    }
    CLSSET(set);
    const std::string name = kind == 10 ? "NODES5" : "BEAMS5";
    DMPNAM(set, name, static_cast<std::int32_t>(name.size()));
  }
}

}  // namespace blm::bench
