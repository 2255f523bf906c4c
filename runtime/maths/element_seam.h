// The element-type tables that the surface normals (ELSNRM) read belong to
// the model database, a higher layer. The maths library therefore reaches
// them through this table, which the element-type library fills at start-up
// (install_element_tables() of modeldb/elemtypes). Until then every element
// type counts as undefined.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

struct ElementTypeSeam {
  // Topological dimension of a type; status -1 for an undefined type.
  void (*ELBDIM)(std::int32_t type, std::int32_t& dim, std::int32_t& status) = nullptr;
  // Number of nodes of a type.
  void (*ELBNNO)(std::int32_t type, std::int32_t& nodes, std::int32_t& status) = nullptr;
  // Node list of face FACE: COUNT nodes into NODES (at most NODES.size()).
  void (*ELBSNA)(std::int32_t type, std::int32_t face, std::int32_t& count,
                 std::span<std::int32_t> nodes, std::int32_t& status) = nullptr;
  // Scheme code and four neighbour nodes of NODE on face FACE; status 1
  // when the tables hold no row for it.
  void (*ELBSNC)(std::int32_t type, std::int32_t face, std::int32_t node,
                 std::span<std::int32_t, 4> neighbours, std::int32_t& code,
                 std::int32_t& status) = nullptr;
};

// The hooks in force; every member is always callable.
const ElementTypeSeam& element_type_seam();

// Replaces the non-null members of HOOKS.
void install_element_type_seam(const ElementTypeSeam& hooks);

// Back to the defaults, in which every type is undefined (for tests).
void reset_element_type_seam();

}  // namespace blm
