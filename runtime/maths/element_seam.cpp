/*
 * Keeps one table of element-type hooks for the whole program, built on first use from defaults
 * that report failure. Readers get a reference to that same table, so later installs and resets
 * show through it.
 */
#include "runtime/maths/element_seam.h"

namespace blm {
namespace {

void no_dimension(std::int32_t, std::int32_t& dim, std::int32_t& status) {
  dim = 0;
  status = -1;
}

void no_nodes(std::int32_t, std::int32_t& nodes, std::int32_t& status) {
  nodes = 0;
  status = -1;
}

void no_face(std::int32_t, std::int32_t, std::int32_t& count,
             std::span<std::int32_t>, std::int32_t& status) {
  count = 0;
  status = -1;
}

// Status 1 means no table row; the neighbours and the code stay unwritten.
void no_neighbours(std::int32_t, std::int32_t, std::int32_t,
                   std::span<std::int32_t, 4>, std::int32_t&,
                   std::int32_t& status) {
  status = 1;
}

ElementTypeSeam defaults() {
  ElementTypeSeam s;
  s.ELBDIM = no_dimension;
  s.ELBNNO = no_nodes;
  s.ELBSNA = no_face;
  s.ELBSNC = no_neighbours;
  return s;
}

ElementTypeSeam& seam() {
  static ElementTypeSeam s = defaults();
  return s;
}

}  // namespace

const ElementTypeSeam& element_type_seam() { return seam(); }

void install_element_type_seam(const ElementTypeSeam& hooks) {
  ElementTypeSeam& s = seam();
  // A null hook keeps the one in force, so no member becomes null.
  if (hooks.ELBDIM) s.ELBDIM = hooks.ELBDIM;
  if (hooks.ELBNNO) s.ELBNNO = hooks.ELBNNO;
  if (hooks.ELBSNA) s.ELBSNA = hooks.ELBSNA;
  if (hooks.ELBSNC) s.ELBSNC = hooks.ELBSNC;
}

void reset_element_type_seam() { seam() = defaults(); }

}  // namespace blm
