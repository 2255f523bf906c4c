// Lookup routines of the element-type tables. An undefined type never reads
// outside the tables: every routine goes through the index lookup first.
#include <algorithm>
#include <bit>

#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/elemtypes/tables.h"
#include "runtime/maths/element_seam.h"
#include "runtime/messages/messages.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

using elemtypes::kGhexFirst;
using elemtypes::kGhexIndex;
using elemtypes::NodeRow;
using elemtypes::type_index;
using elemtypes::type_info;
using elemtypes::TypeInfo;

namespace {

// Row N of ROWS (or the one row that serves every face): status -2 when the
// type has no rows, -3 when N lies beyond them.
const NodeRow* row_of(std::span<const NodeRow> rows, bool all_faces, std::int32_t n,
                      std::int32_t& status) {
  if (rows.empty()) {
    status = -2;
    return nullptr;
  }
  // The single row answers for whatever N is passed, so face numbers of such types are not
  // range-checked.
  if (all_faces) return &rows[0];
  if (n < 1 || static_cast<std::size_t>(n) > rows.size()) {
    status = -3;
    return nullptr;
  }
  return &rows[static_cast<std::size_t>(n - 1)];
}

// Node list of row N of a face (FACES true) or edge-line table, mapped for
// GHEX; COUNT 0 on failure.
void list_row(std::int32_t type, bool faces, std::int32_t n, std::int32_t& count,
              std::span<std::int32_t> nodes, std::int32_t& status) {
  count = 0;
  status = 0;
  const std::int32_t index = type_index(type);
  if (index == 0) {
    status = -1;
    return;
  }
  const TypeInfo& t = type_info(index);
  const NodeRow* row = faces ? row_of(t.face_rows, t.one_row_all_faces, n, status)
                             : row_of(t.edge_rows, false, n, status);
  if (row == nullptr) return;
  // ELBGHX renumbers in place, so it gets a copy and the constant table stays as it is.
  std::array<std::int32_t, 9> buffer = row->nodes;
  std::int32_t k = row->count;
  std::int32_t st = 0;
  ELBGHX(type, k, buffer, st);
  if (st != 0) return;
  // COUNT is the full length of the row even when NODES is shorter; only the copy is clipped. With
  // 8 nodes and room for 4, COUNT is 8 and four numbers are written.
  count = k;
  std::copy_n(buffer.begin(), std::min<std::size_t>(static_cast<std::size_t>(k), nodes.size()),
              nodes.begin());
}

// Node NODE of a GHEX type in its own numbering, 0 when absent.
std::int32_t ghex_node(std::int32_t type, std::int32_t node) {
  // A list of one node is mapped: an absent centre comes back with count 0 and a number outside
  // 1..27 with a status, and both end as 0. For type 101 (mask 1) node 21 stays 21, node 22 gives
  // 0 and node 27 gives 22.
  std::int32_t count = 1;
  std::array<std::int32_t, 1> one{node};
  std::int32_t status = 0;
  ELBGHX(type, count, one, status);
  return status == 0 && count == 1 ? one[0] : 0;
}

// A count column (faces, edge lines): status -1 undefined, -2 none.
void count_column(std::int32_t type, std::int32_t TypeInfo::*column, std::int32_t& value,
                  std::int32_t& status) {
  const std::int32_t index = type_index(type);
  value = 0;
  status = -1;
  if (index == 0) return;
  value = type_info(index).*column;
  status = value > 0 ? 0 : -2;
}

void report_inconsistent(std::int32_t type) {
  MSGPUT("SCHEMO INCONSISTENT - ELEMENT TYPE $$$$$$");
  MSGINT(type);
  MSGSYS("ELBNSD");
}

}  // namespace

void SCHIDN(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date) {
  fill_identification({"SCHEMO", "KUVRA data definitions", "5.5-03", "", "", "10-FEB-2004"},
                      tag, description, version, text4, text5, date);
}

void ELBCHK(std::int32_t type, std::int32_t& index, std::int32_t& status) {
  index = type_index(type);
  status = index == 0 ? -1 : 0;
}

void ELBNAM(std::int32_t type, std::string& name, std::int32_t& status) {
  const std::int32_t index = type_index(type);
  if (index == 0) {
    pad::fill(name, "NONE");
    status = -1;
    return;
  }
  const auto& n = type_info(index).name;
  pad::fill(name, std::string_view(n.data(), n.size()));
  status = 0;
}

void ELBDIM(std::int32_t type, std::int32_t& dim, std::int32_t& status) {
  const std::int32_t index = type_index(type);
  status = index == 0 ? -1 : 0;
  // A dimension of 0 is also what an undefined type gets, so only the status tells the two apart.
  dim = index == 0 ? 0 : type_info(index).dim;
}

void ELBNNO(std::int32_t type, std::int32_t& nodes, std::int32_t& status) {
  const std::int32_t index = type_index(type);
  status = index == 0 ? -1 : 0;
  if (index == 0) {
    nodes = 0;
  } else if (index == kGhexIndex) {
    // The 21 are nodes 1..20 and the body centre, which exist whatever the mask. Type 105 has mask
    // 5, two bits set, hence 23 nodes; type 163 has all six and 27 nodes.
    nodes = 21 + std::popcount(static_cast<std::uint32_t>(type - kGhexFirst));
  } else {
    nodes = type_info(index).nodes;
  }
}

void ELBNFA(std::int32_t type, std::int32_t& faces, std::int32_t& status) {
  count_column(type, &TypeInfo::faces, faces, status);
}

void ELBNTF(std::int32_t type, std::int32_t& faces) {
  std::int32_t dim = 0;
  std::int32_t status = 0;
  ELBDIM(type, dim, status);
  // A variable dimension (-1) also falls below 2 and so yields no faces.
  if (status != 0 || dim < 2) {
    faces = 0;
  } else if (dim == 2) {
    faces = type >= 56 && type <= 58 ? 2 : 1;
  } else if (type >= 36 && type <= 38) {
    // The transition types: faces collapsed to a line are not drawn.
    faces = type == 36 ? 6 : type == 37 ? 5 : 4;
  } else {
    faces = type_info(type_index(type)).faces;
  }
}

void ELBNED(std::int32_t type, std::int32_t& edges, std::int32_t& status) {
  count_column(type, &TypeInfo::edges, edges, status);
}

void ELBCAT(std::int32_t type, std::int32_t& category, std::int32_t& status) {
  const std::int32_t index = type_index(type);
  status = index == 0 ? -1 : 0;
  category = index == 0 ? 0 : type_info(index).category;
}

void ELBBAS(std::int32_t type, std::int32_t& base) {
  // The bound is the GHEX table index, one above the last fixed type. Numbers 71..99 and those
  // above 163 match neither branch, so the caller must set BASE beforehand, as ELBNSD does.
  if (type < kGhexIndex) {
    base = type;
  } else if (type >= kGhexFirst && type <= elemtypes::kGhexLast) {
    base = kGhexFirst;
  }
}

void ELBSNA(std::int32_t type, std::int32_t face, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status) {
  list_row(type, true, face, count, nodes, status);
}

void ELBSNB(std::int32_t type, std::int32_t edge, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status) {
  list_row(type, false, edge, count, nodes, status);
}

void ELBNSA(std::int32_t type, std::int32_t face, std::int32_t& count, std::int32_t& status) {
  // Nine places hold a whole row. The count is taken after the GHEX mapping, so a nine-node row
  // whose centre is absent counts 8.
  std::array<std::int32_t, 9> nodes{};
  list_row(type, true, face, count, nodes, status);
}

void ELBNSB(std::int32_t type, std::int32_t edge, std::int32_t& count, std::int32_t& status) {
  std::array<std::int32_t, 9> nodes{};
  list_row(type, false, edge, count, nodes, status);
}

void ELBSNC(std::int32_t type, std::int32_t face, std::int32_t node,
            std::span<std::int32_t, 4> neighbours, std::int32_t& code, std::int32_t& status) {
  status = 0;
  std::int32_t dim = 0;
  ELBDIM(type, dim, status);
  if (status != 0) return;
  // NEIGHBOURS and CODE are left untouched here although the status is 0, so the caller has to
  // preset them if such types can occur.
  if (dim < 2) return;
  const std::int32_t index = type_index(type);
  for (const elemtypes::NeighbourRow& r : elemtypes::neighbour_rows(index)) {
    // A GHEX row of an absent centre node is passed over: rows of the
    // centres present behind it still count.
    const std::int32_t own = index == kGhexIndex ? ghex_node(type, r.node) : r.node;
    // Row face 0 stands for any face, and the first matching row wins, so table order matters. For
    // type 102 (mask 2) the row of node 22 answers for the element's own node 21. The test for 0
    // keeps a caller's node 0 from matching an absent centre.
    if (own == 0 || own != node || (r.face != 0 && r.face != face)) continue;
    std::copy(r.nb.begin(), r.nb.end(), neighbours.begin());
    code = r.code;
    return;
  }
  status = 1;
}

void ELBNSD(std::int32_t type, std::int32_t side, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status) {
  // All GHEX types share the side rows of type 100, and those lists go out without the mapping
  // that ELBSNA applies.
  std::int32_t base = type;
  ELBBAS(type, base);
  std::int32_t dim = 0;
  ELBDIM(base, dim, status);
  count = 0;
  if (status < 0 || base == 70) return;
  const std::int32_t index = type_index(base);
  if (dim < 3) {
    // A negative result means there is no side list; zero is accepted as an empty one.
    const std::int32_t n = elemtypes::surface_side(index, side, nodes);
    if (n < 0) {
      status = 1;
      return;
    }
    count = n;
    return;
  }
  const auto sides = type_info(index).side_rows;
  if (side < 1 || static_cast<std::size_t>(side) > sides.size()) {
    // The type is reported as the caller passed it, not as the base used for the lookup.
    report_inconsistent(type);
    return;
  }
  const NodeRow& r = sides[static_cast<std::size_t>(side - 1)];
  count = r.count;
  std::copy_n(r.nodes.begin(), std::min<std::size_t>(static_cast<std::size_t>(r.count), nodes.size()),
              nodes.begin());
}

void ELBNEX(std::int32_t type, std::int32_t code, std::int32_t& count,
            std::span<std::int32_t> sides, std::int32_t& status) {
  count = 0;
  std::int32_t dim = 0;
  ELBDIM(type, dim, status);
  if (status != 0) return;
  // COUNT goes on rising when SIDES is full, so it can exceed the number of sides stored.
  auto put = [&](std::int32_t side) {
    if (static_cast<std::size_t>(count) < sides.size()) sides[static_cast<std::size_t>(count)] = side;
    ++count;
  };
  if (dim < 3) {
    put(code);
    return;
  }
  if (code < 0 || code > 111111) {
    status = -2;
    return;
  }
  const std::int32_t faces = type_info(type_index(type)).faces;
  // Digit j (from the most significant of the last FACES digits) names face j.
  std::int32_t divisor = 1;
  // The divisor starts at the digit of face 1. With 5 faces it is 10000, so code 10010 names faces
  // 1 and 4. Digits ahead of the last five are ignored, as are digits other than 1.
  for (std::int32_t j = 1; j < faces; ++j) divisor *= 10;
  for (std::int32_t j = 1; j <= faces; ++j, divisor /= 10) {
    if ((code / divisor) % 10 != 1) continue;
    put(j);
    // Testing for exactly 2 gives the warning once, however many more faces follow; they are all
    // still returned.
    if (count == 2) {
      MSGPUT("ELBNEX MORE THAN ONE SIDE SPECIFIED");
      MSGUSE(3);
    }
  }
}

void ELBGHX(std::int32_t type, std::int32_t& count, std::span<std::int32_t> nodes,
            std::int32_t& status) {
  status = 0;
  const std::int32_t index = type_index(type);
  if (index == 0) {
    status = -1;
    return;
  }
  if (index != kGhexIndex) return;
  const auto mask = static_cast<std::uint32_t>(type - kGhexFirst);
  const std::int32_t n = std::min<std::int32_t>(count, static_cast<std::int32_t>(nodes.size()));
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t node = nodes[static_cast<std::size_t>(i)];
    std::int32_t own = node;
    if (node < 1 || node > 27) {
      // Entries before this one may already be renumbered or moved up, so NODES is of no use after
      // a failure and COUNT 0 says so.
      status = -3;
      count = 0;
      return;
    }
    if (node >= 21 && node <= 26) {
      const std::uint32_t bit = 1u << (node - 21);
      if ((mask & bit) == 0) continue;  // absent centre node
      // The mask bits below this one count the present centres that come earlier. For type 105
      // (mask 5) node 22 is dropped, node 23 has one centre before it and becomes 22, and node 27
      // becomes 23.
      own = 21 + std::popcount(mask & (bit - 1));
    } else if (node == 27) {
      own = 21 + std::popcount(mask);
    }
    // The write position never passes the read position, so closing the gaps in place overwrites
    // no entry still to be read.
    nodes[static_cast<std::size_t>(kept++)] = own;
  }
  count = kept;
}

void install_element_tables() {
  ElementTypeSeam hooks;
  hooks.ELBDIM = &ELBDIM;
  hooks.ELBNNO = &ELBNNO;
  hooks.ELBSNA = &ELBSNA;
  hooks.ELBSNC = &ELBSNC;
  install_element_type_seam(hooks);
}

}  // namespace blm
