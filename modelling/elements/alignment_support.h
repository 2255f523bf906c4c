// Small helpers shared by the alignment, ALIGN and eccentricity routines
// (not for other callers): element ends, alignment links, coordinates.
#pragma once

#include <array>
#include <cstdint>

#include "control/main/ctlblock.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/eccentricity.h"
#include "runtime/maths/maths.h"

namespace blm::align {

using Vec = std::array<float, 3>;

// The alignment link of one element end.
struct Link {
  std::int32_t partner = NONEPT();
  std::int32_t kind = 0;
  std::int32_t line = 0;
};

inline Link get_link(std::int32_t element, std::int32_t end) {
  Link link;
  GELXTR(element, end, link.partner, link.kind, link.line);
  return link;
}

// Partner 0 (written while a re-alignment runs) and null both mean none.
inline bool has_partner(std::int32_t partner) { return partner != NONEPT() && partner != 0; }

// Node count of ELEMENT; its first two nodes into N1, N2 (null when absent).
inline std::int32_t end_nodes(std::int32_t element, std::int32_t& n1, std::int32_t& n2) {
  std::array<std::int32_t, 20> nodes{};
  std::int32_t nnod = 0;
  GELBIP(element, 20, nodes.data(), nnod);
  n1 = nnod >= 1 ? nodes[0] : NONEPT();
  n2 = nnod >= 2 ? nodes[1] : NONEPT();
  return nnod;
}

// The end (1 or 2) of ELEMENT at NODE, 0 when neither of its first two nodes
// is NODE.
inline std::int32_t end_at(std::int32_t element, std::int32_t node) {
  std::int32_t n1 = NONEPT(), n2 = NONEPT();
  end_nodes(element, n1, n2);
  return n1 == node ? 1 : n2 == node ? 2 : 0;
}

// Beams (15) and trusses (10) are the elements that are aligned.
inline bool takes_part(std::int32_t element) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  return type == 15 || type == 10;
}

inline Vec coords(std::int32_t node) {
  Vec p{};
  GNODXZ(node, p);
  return p;
}

inline Vec plus(const Vec& a, const Vec& b) {
  Vec c{};
  VECADD(a.data(), b.data(), 3, c.data());
  return c;
}

inline Vec minus(const Vec& a, const Vec& b) {
  Vec c{};
  VECSUB(a.data(), b.data(), 3, c.data());
  return c;
}

// Global offset of END of ELEMENT (zero without an eccentricity there).
inline Vec end_offset(std::int32_t element, std::int32_t end, float tol) {
  std::int32_t ecc = NONEPT();
  GELIP(element, end, 9, ecc);
  Vec v{};
  GLOECC(ecc, tol, v);
  return v;
}

// The re-alignment tolerance: the coordinate tolerance / 100.
inline float realign_tolerance() { return CORTOL() / 100.0f; }

}  // namespace blm::align
