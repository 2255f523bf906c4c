// The neighbour rows, derived from the faces.
//
// Each face is walked around its boundary (corner, midside node, corner, ...
// for quadratic faces). Per node the row names the nodes that span the
// surface there, oriented so that u x v follows the face's circulation:
//   corner of a linear face     code 1: next node, previous node;
//   corner of a quadratic face  code 3: next midside, next corner, previous
//                               midside, previous corner;
//   midside node                code 2: the corners of its edge (one row for
//                               all faces, the edge is the same on each);
//   face centre (GHEX)          code 4: the opposite midside nodes;
//   collapsed edge of a
//   transition face             code 4: the node itself and the opposite
//                               midside node, then the two other midside
//                               nodes, as at the centre of an edge of the
//                               uncollapsed face;
//   corner between two faces
//   collapsed to lines (its
//   two edges are in line)      code 6: the next edge, then the node itself
//                               and the opposite corner.
// Corners of solids get one row per face through them; surface types use
// face 0 (any face), since their own faces share the nodes' rows.
#include <algorithm>
#include <utility>

#include "modeldb/elemtypes/tables.h"

namespace blm::elemtypes {
namespace {

// Surface types that have neighbour rows.
constexpr std::int32_t kSurfacesWithRows[] = {3, 6, 8, 9, 24, 25, 26, 27, 28, 29, 34, 35,
                                              41, 42, 43, 44, 56, 57, 58};

using Line = std::array<std::int32_t, 3>;

class Builder {
 public:
  explicit Builder(std::vector<NeighbourRow>& rows) : rows_(rows), first_(rows.size()) {}

  void add(std::int32_t node, std::int32_t face, std::array<std::int32_t, 4> nb, std::int32_t code) {
    for (std::size_t i = first_; i < rows_.size(); ++i) {
      if (rows_[i].node == node && rows_[i].face == face) return;
    }
    rows_.push_back({node, face, nb, code});
  }

  // One face boundary L of N nodes; corners get rows for CORNER_FACE.
  void face(const std::int32_t* list, std::int32_t n, std::int32_t corner_face,
            const std::vector<Line>& lines) {
    const bool quadratic = n >= 6;
    for (std::int32_t p = 0; p < n; ++p) {
      auto at = [&](std::int32_t k) { return list[((p + k) % n + n) % n]; };
      const std::int32_t node = at(0);
      if (!quadratic) {
        add(node, corner_face, {at(1), at(-1), 0, 0}, 1);
      } else if (p % 2 == 1) {
        if (at(-1) == node && at(1) == node) {
          add(node, corner_face, {node, at(4), at(2), at(-2)}, 4);
        } else {
          add(node, 0, {at(-1), at(1), 0, 0}, 2);
        }
      } else if (at(1) != node && at(-1) != node) {
        if (in_line(lines, node, at(1), at(2)) && in_line(lines, node, at(-1), at(-2))) {
          add(node, corner_face, {at(1), at(2), node, at(4)}, 6);
        } else {
          add(node, corner_face, {at(1), at(2), at(-1), at(-2)}, 3);
        }
      }
    }
  }

  std::pair<std::int32_t, std::int32_t> range() const {
    return {static_cast<std::int32_t>(first_), static_cast<std::int32_t>(rows_.size() - first_)};
  }

 private:
  static bool in_line(const std::vector<Line>& lines, std::int32_t a, std::int32_t m, std::int32_t b) {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
      return l[1] == m && ((l[0] == a && l[2] == b) || (l[0] == b && l[2] == a));
    });
  }

  std::vector<NeighbourRow>& rows_;
  std::size_t first_;
};

// Faces that collapsed to a line a-m-b (rows a a a m b b b m).
std::vector<Line> collapsed_faces(const TypeInfo& t) {
  std::vector<Line> lines;
  for (const NodeRow& r : t.face_rows) {
    const auto& n = r.nodes;
    if (r.count == 8 && n[0] == n[1] && n[1] == n[2] && n[4] == n[5] && n[5] == n[6] && n[3] == n[7]) {
      lines.push_back({n[0], n[3], n[4]});
    }
  }
  return lines;
}

struct Table {
  std::vector<NeighbourRow> rows;
  std::array<std::pair<std::int32_t, std::int32_t>, kGhexIndex + 1> range{};
};

Table build() {
  Table table;
  for (std::int32_t index : kSurfacesWithRows) {
    Builder b(table.rows);
    const std::int32_t sides = type_info(index).faces == 2 && index >= 56 ? 2 : 1;
    for (std::int32_t side = 1; side <= sides; ++side) {
      std::array<std::int32_t, 9> list{};
      const std::int32_t n = surface_side(index, side, list);
      b.face(list.data(), n, 0, {});
      if (index == 58) {
        // The centre of a nine-node face: the mean of two opposite corners.
        b.add(list[0] + 8, 0, {list[0], list[4], 0, 0}, 2);
      }
    }
    table.range[static_cast<std::size_t>(index)] = b.range();
  }
  for (std::int32_t index = 1; index <= kGhexIndex; ++index) {
    const TypeInfo& t = type_info(index);
    if (!t.defined || t.dim != 3 || t.face_rows.empty()) continue;
    Builder b(table.rows);
    const std::vector<Line> lines = collapsed_faces(t);
    std::int32_t face = 0;
    for (const NodeRow& r : t.face_rows) {
      ++face;
      const std::int32_t boundary = r.count == 9 ? 8 : r.count;
      b.face(r.nodes.data(), boundary, face, lines);
      if (r.count == 9) {
        const auto& n = r.nodes;
        b.add(n[8], face, {n[1], n[5], n[3], n[7]}, 4);
      }
    }
    table.range[static_cast<std::size_t>(index)] = b.range();
  }
  return table;
}

}  // namespace

std::span<const NeighbourRow> neighbour_rows(std::int32_t index) {
  static const Table table = build();
  const auto [first, count] = table.range[static_cast<std::size_t>(index)];
  return std::span<const NeighbourRow>(table.rows).subspan(static_cast<std::size_t>(first),
                                                           static_cast<std::size_t>(count));
}

}  // namespace blm::elemtypes
