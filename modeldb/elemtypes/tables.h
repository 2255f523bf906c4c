// Internal view of the element-type tables: one entry per internal index
// (1..70 the fixed types, 71 GHEX) with its columns and its face, edge-line,
// side and neighbour rows.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace blm::elemtypes {

constexpr std::int32_t kGhexIndex = 71;
constexpr std::int32_t kGhexFirst = 100;
constexpr std::int32_t kGhexLast = 163;

// A list of up to 9 local node numbers.
struct NodeRow {
  std::int32_t count = 0;
  std::array<std::int32_t, 9> nodes{};

  constexpr NodeRow() = default;
  constexpr NodeRow(std::initializer_list<std::int32_t> list) {
    for (std::int32_t n : list) nodes[static_cast<std::size_t>(count++)] = n;
  }
};

// One row of the neighbour table: on face FACE (0: every face), node NODE
// has the neighbours NB and the scheme code CODE.
struct NeighbourRow {
  std::int32_t node = 0;
  std::int32_t face = 0;
  std::array<std::int32_t, 4> nb{};
  std::int32_t code = 0;
};

struct TypeInfo {
  bool defined = false;
  std::array<char, 4> name{' ', ' ', ' ', ' '};
  std::int32_t dim = 0;
  std::int32_t nodes = 0;  // -1: variable; GHEX: 27 (all nodes present)
  std::int32_t faces = 0;
  std::int32_t edges = 0;
  std::int32_t category = 0;
  std::span<const NodeRow> face_rows;
  bool one_row_all_faces = false;
  std::span<const NodeRow> edge_rows;
  std::span<const NodeRow> side_rows;  // fixed side lists of the solid types
};

// The entry of internal index 1..71.
const TypeInfo& type_info(std::int32_t index);
// Internal index of a type number, 0 when undefined.
std::int32_t type_index(std::int32_t type);

// Side SIDE of a surface type in drawing order (corner, then midside node,
// around the boundary) into OUT; the node count, or -1 when the type has no
// such lists.
std::int32_t surface_side(std::int32_t base, std::int32_t side, std::span<std::int32_t> out);

// The neighbour rows of internal index INDEX, derived from the faces.
std::span<const NeighbourRow> neighbour_rows(std::int32_t index);

}  // namespace blm::elemtypes
