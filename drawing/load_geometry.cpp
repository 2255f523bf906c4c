// Load heads, node-load sums and pictures, element-load collectors,
// finders, extractors and the largest element load.
//
// Value layouts (n nodes on the side, real parts first, the imaginary
// block after them):
//   beam loads      d1, d2, then node i at 3i..3i+2 (from 1), imag 3n+3i..
//   edge/face vectors  node i at 3i-2..3i, imag 3n+3i-2..
//   face pressures  node i at i, imag n+i
#include "drawing/load_geometry.h"

#include <algorithm>
#include <cmath>

#include "drawing/symbols.h"
#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/loads.h"
#include "modeldb/putget/nodes.h"
#include "picture/colours.h"
#include "picture/primitives.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

// Decides which way line loads are read: for this element type they are looked up under code 4,
// through the finders and beam_collect, while ELDMAX sends other types through edge_collect, which
// reads code 2.
constexpr std::int32_t kBeam = 15;

// One load record as walk reads it. The integers tell the takers what the values mean: the first
// marks a complex load, the second is the subtype, and edge loads name their edge in ints[4], face
// loads their side code in ints[5].
struct Load {
  std::array<std::int32_t, 7> ints{};
  std::array<float, 99> values{};
  std::int32_t ni = 0, nr = 0;
  std::int32_t position = 0;
  bool complex() const { return ints[0] == 1; }
  std::int32_t subtype() const { return ints[1]; }
  // Value K (from 1); 0 beyond what the record holds.
  float value(std::int32_t k) const {
    // The limit on nr lets the collectors ask for a whole block, imaginary part included, even
    // when the record is shorter: the absent values add nothing.
    return k >= 1 && k <= nr && k <= 99 ? values[static_cast<std::size_t>(k - 1)] : 0.0f;
  }
};

// Walks the loads of CODE in HEAD from INDEX; TAKE(load) says whether the
// load was taken. Returns the number taken; LOAD_INDEX as the walk defines.
template <class Take>
std::int32_t walk(std::int32_t head, std::int32_t code, std::int32_t index, std::int32_t& load_index, Take take) {
  std::int32_t count = 0;
  // The loop increments before it reads, so index 3 starts at position 3, and an index of 0 or
  // less starts at position 1.
  std::int32_t p = index >= 1 ? index - 1 : 0;
  for (;;) {
    ++p;
    const std::array<std::int32_t, 2> key = {code, p};
    std::int32_t pointer = NONEPT();
    GIPLDI(head, 2, key.data(), pointer);
    // Positions are expected to run without gaps: the first one that is missing ends the walk,
    // even if later ones exist.
    if (pointer == NONEPT()) break;
    Load load;
    load.ni = 7;
    // Both counts go in as the room in the arrays and are used afterwards as the record's length,
    // so they must be set again for each load.
    load.nr = 99;
    GLODAR(pointer, load.ni, load.ints.data(), load.nr, load.values.data());
    load.position = p;
    if (take(load)) {
      ++count;
      load_index = p;
      // A non-zero index asks for a single load, the first one taken from there on. With loads 1
      // to 3 of which 2 is rejected, index 2 gives load_index 3 and a count of 1, and passing
      // load_index + 1 next time continues the search.
      if (index != 0) break;
    }
  }
  // An index of 0 visits the whole list, and load_index then holds how many loads were taken, not
  // a position. When nothing is taken load_index keeps the caller's value, so callers must test
  // the count or status first.
  if (count > 0 && index == 0) load_index = count;
  return count;
}

// The node sum of the loads of CODE passing FILTER.
template <class Filter>
void node_sum(std::int32_t lc, std::int32_t node, std::int32_t code, std::int32_t index, Filter filter,
              std::int32_t& load_index, std::int32_t& complex, std::span<float, 12> values, std::int32_t& status) {
  // The outputs are cleared before the early return, so a node without loads gives zeros with
  // status -1. Status becomes 0 when at least one load has been taken.
  status = -1;
  complex = 0;
  std::fill(values.begin(), values.end(), 0.0f);
  std::int32_t head = NONEPT();
  GLDHED(lc, 10, node, head);
  if (head == NONEPT()) return;
  const std::int32_t count = walk(head, code, index, load_index, [&](const Load& l) {
    if (!filter(l)) return false;
    for (std::int32_t k = 1; k <= 6; ++k) values[static_cast<std::size_t>(k - 1)] += l.value(k);
    if (l.complex()) {
      // Real loads leave places 7 to 12 alone, so real and complex loads can be mixed in one sum.
      // One complex load is enough to set the flag.
      for (std::int32_t k = 7; k <= 12; ++k) values[static_cast<std::size_t>(k - 1)] += l.value(k);
      complex = 1;
    }
    return true;
  });
  if (count > 0) status = 0;
}

float norm(const std::array<float, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void refuse(std::string_view what, std::int32_t side, std::int32_t nodes) {
  MSGPUT("LOAD ON $$$$$$ $$$$$$ WITH $$$$$$ NODES IS BEYOND THE LOAD TABLES: NOT DRAWN");
  MSGTXT(what);
  MSGINT(side);
  MSGINT(nodes);
  MSGUSE(3);
}

// Adds the vectors of the N nodes of LOAD (first at value FIRST, the
// imaginary block IMAG_OFFSET further) to side SIDE of TABLE.
void add_vectors(EdgeLoads& t, std::int32_t side, std::int32_t n, const Load& l, std::int32_t first,
                 std::int32_t imag_offset, std::int32_t& complex) {
  // Side numbers start at 1 and the table at 0. The caller must have passed the side and node
  // count through edge_nodes, because nothing is checked here before the table is indexed.
  const auto s = static_cast<std::size_t>(side - 1);
  ++t.count[s];
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t c = 0; c < 3; ++c) {
      const auto u = static_cast<std::size_t>(i), k = static_cast<std::size_t>(c);
      // With n = 2, a beam load (first 3, offset 6) has its real vectors at values 3 to 8 and its
      // imaginary ones at 9 to 14. An edge load (first 1, offset 6) has them at 1 to 6 and 7 to
      // 12.
      t.re[s][u][k] += l.value(first + 3 * i + c);
      if (l.complex()) t.im[s][u][k] += l.value(first + imag_offset + 3 * i + c);
    }
  if (l.complex()) complex = 1;
}

// An edge of TYPE with its node count, refused beyond the table.
bool edge_nodes(std::int32_t type, std::int32_t edge, std::int32_t& n) {
  std::int32_t status = 0;
  n = 0;
  ELBNSB(type, edge, n, status);
  if (status != 0) return false;
  // The tables have fixed sizes, so a larger edge number or node count has to be turned away here,
  // before add_vectors indexes with it.
  if (edge < 1 || edge > EdgeLoads::kSides || n > EdgeLoads::kNodes) {
    refuse("EDGE", edge, n);
    return false;
  }
  return true;
}

// The face of a face load and its node count, refused beyond the table.
bool face_nodes(std::int32_t type, std::int32_t side_code, std::int32_t& face, std::int32_t& n) {
  std::array<std::int32_t, 6> faces{};
  std::int32_t count = 0, status = 0;
  ELBNEX(type, side_code, count, faces, status);
  if (status != 0 || count < 1) return false;
  // The side code may resolve to several faces; the load is entered on the first of them.
  face = faces[0];
  n = 0;
  ELBNSA(type, face, n, status);
  if (status != 0) return false;
  // These limits match the six faces and nine nodes that the face tables and their readers are
  // indexed by. A refused load is reported and not counted as taken.
  if (face < 1 || face > 6 || n > 9) {
    refuse("FACE", face, n);
    return false;
  }
  return true;
}

std::int32_t element_head(std::int32_t lc, std::int32_t elem) {
  // Owner type 20 is translated to header kind 4 by LDHKND. The result stays NONEPT when the load
  // case or the element's load list is absent, which callers test before walking.
  std::int32_t head = NONEPT();
  GLDHED(lc, 20, elem, head);
  return head;
}

void require_beam(std::int32_t type, std::string_view routine) {
  if (type == kBeam) return;
  MSGPUT("ELEMENT TYPE $$$$$$ IS NOT A BEAM");
  MSGINT(type);
  MSGSYS(routine);
}

// The beam edge collectors: loads of code 4 that TAKE accepts.
template <class Take>
void beam_collect(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, Take take,
                  std::int32_t& load_index, std::int32_t& complex, EdgeLoads& table, std::int32_t& status) {
  require_beam(type, "CINLIL");
  status = -1;
  complex = 0;
  // The table is emptied before any return, so a caller that goes on after status -1 does not see
  // sums from an earlier call.
  table = EdgeLoads{};
  const std::int32_t head = element_head(lc, elem);
  if (head == NONEPT()) return;
  std::int32_t n = 0;
  // The node count is asked for once, since beam loads all go to edge 1 of the table.
  if (!edge_nodes(type, 1, n)) return;
  const std::int32_t count = walk(head, 4, index, load_index, [&](const Load& l) {
    if (!take(l)) return false;
    // Values 1 and 2 hold the load's distances, so the vectors start at value 3.
    add_vectors(table, 1, n, l, 3, 3 * n, complex);
    return true;
  });
  if (count > 0) status = 0;
}

// Edge line loads of other elements (code 2) whose subtype passes WANT.
template <class Want, class Seen>
void edge_collect(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, Want want, Seen seen,
                  std::int32_t& load_index, std::int32_t& complex, EdgeLoads& table, std::int32_t& status) {
  status = -1;
  complex = 0;
  table = EdgeLoads{};
  const std::int32_t head = element_head(lc, elem);
  if (head == NONEPT()) return;
  const std::int32_t count = walk(head, 2, index, load_index, [&](const Load& l) {
    seen(l);
    if (!want(l.subtype())) return false;
    const std::int32_t edge = l.ints[4];
    std::int32_t n = 0;
    // A load on an edge that cannot be tabulated is passed over and the walk goes on, so the
    // remaining loads are still summed.
    if (!edge_nodes(type, edge, n)) return false;
    add_vectors(table, edge, n, l, 1, 3 * n, complex);
    return true;
  });
  if (count > 0) status = 0;
}

bool surfaces(std::int32_t type) {
  std::int32_t dim = 0, status = 0;
  ELBDIM(type, dim, status);
  // A failed dimension lookup counts as having no surface, and the face collectors then return
  // status -1 with an empty table.
  return status == 0 && dim >= 2;
}

}  // namespace

// An owner type outside the table leaves kind as it was, so the caller has to set a default first,
// as GLDHED does with 0.
void LDHKND(std::int32_t owner, std::int32_t& kind) {
  static constexpr std::array<std::array<std::int32_t, 2>, 6> kTable = {
      {{10, 2}, {20, 4}, {120, 10}, {130, 12}, {140, 13}, {150, 14}}};
  for (const auto& [code, k] : kTable)
    if (code == owner) kind = k;
}

void GLDHED(std::int32_t lc, std::int32_t owner_type, std::int32_t owner, std::int32_t& head) {
  head = NONEPT();
  std::int32_t lcp = NONEPT();
  GIPLCA(lc, lcp);
  // Without the load case or the owner there is nothing to look up, and head stays NONEPT, the one
  // sign of failure callers get.
  if (lcp == NONEPT() || owner == NONEPT()) return;
  std::int32_t kind = 0;
  LDHKND(owner_type, kind);
  if (kind == 0) return;
  GIPLHH(lcp, kind, owner, head);
}

void NLDSUM(std::int32_t lc, std::int32_t node, std::int32_t index, std::int32_t, std::int32_t& load_index,
            std::int32_t& complex, std::span<float, 12> values, std::int32_t& status) {
  // Takes the node's loads of code 3 whatever their subtype, so the unnamed argument has no
  // effect.
  node_sum(lc, node, 3, index, [](const Load&) { return true; }, load_index, complex, values, status);
}

void NPDSUM(std::int32_t lc, std::int32_t node, std::int32_t index, std::int32_t subtype, std::int32_t& load_index,
            std::int32_t& complex, std::span<float, 12> values, std::int32_t& status) {
  // Loads of code 1 come in several subtypes; keeping to one stops different quantities from being
  // added together.
  node_sum(lc, node, 1, index, [&](const Load& l) { return l.subtype() == subtype; }, load_index, complex, values,
           status);
}

namespace {

// The node sum of node-load KIND (1..4); false for another kind.
bool sum_of_kind(std::int32_t node, std::int32_t kind, std::int32_t lc, NodeLoadSum& s) {
  // Kind 1 reads subtype 1 and kind 2 subtype 3. Kinds 3 and 4 share the same sum, and NLDPIC
  // picks the part it needs: the first three components for 3, the next three for 4.
  if (kind == 1 || kind == 2)
    NPDSUM(lc, node, 0, kind == 1 ? 1 : 3, s.load_index, s.complex, s.values, s.status);
  else if (kind == 3 || kind == 4)
    NLDSUM(lc, node, 0, 0, s.load_index, s.complex, s.values, s.status);
  else
    return false;
  return true;
}

}  // namespace

void NLDMAG(std::int32_t node, std::int32_t kind, std::int32_t lc, std::int32_t, float& magnitude) {
  magnitude = 0.0f;
  // A kind outside 1 to 9 is treated as kind 1, while kinds 4 to 9 return with a magnitude of 0.
  if (kind < 1 || kind > 9) kind = 1;
  if (kind >= 4) return;
  NodeLoadSum s;
  sum_of_kind(node, kind, lc, s);
  // Uses the real part of the first three components; the imaginary block at places 7 to 9 is not
  // included.
  if (s.status == 0) magnitude = norm({s.values[0], s.values[1], s.values[2]});
}

void NLDPIC(std::int32_t node, std::int32_t mode, std::int32_t kind, std::int32_t lc, float largest,
            float largest_arrow, std::int32_t label1, std::int32_t label2) {
  Point3 p{};
  GNODXZ(node, p);
  NodeLoadSum s;
  // The kind is tested first, because for an unknown one no sum has been made and the status says
  // nothing. A node without loads draws nothing.
  if (!sum_of_kind(node, kind, lc, s) || s.status != 0) return;
  // Kind 4 shows components 4 to 6 of the sum, the other kinds components 1 to 3.
  const std::size_t first = kind == 4 ? 3 : 0;
  const Point3 v = {s.values[first], s.values[first + 1], s.values[first + 2]};
  const float m = norm(v);
  if (mode == 1) {
    const std::array<float, 1> value = {m};
    DRWVAL(p, value, 1, 0.1f, 0.1f, 0.1f, label1, label2, 1.0f);
    return;
  }
  // With no largest load there is no scale: every load of the picture is 0.
  if (mode != 2 || !(largest > 0.0f)) return;
  // Scales linearly so that the largest load gets the largest arrow: with m = 5, largest = 20 and
  // largest_arrow = 8 the size is 2.
  const float size = m * largest_arrow / largest;
  VALCOL(m);
  if (kind == 1 || kind == 2) {
    DRWLAR(p, v, size, -1);
  } else if (kind == 3) {
    // Kind 3 is drawn with its vector reversed and the last argument at 1 instead of -1; the two
    // go together and should be changed together.
    DRWLAR(p, {-v[0], -v[1], -v[2]}, size, 1);
  } else {
    const std::array<Point3, 1> at = {p};
    const std::array<Point3, 1> d = {v};
    const std::array<float, 1> w = {size};
    DRWARS(at, d, w, 1, -1, 2);
  }
}

void FPRCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            std::int32_t& complex, FacePressures& table, std::int32_t& status) {
  status = -1;
  complex = 0;
  table = FacePressures{};
  if (!surfaces(type)) return;
  const std::int32_t head = element_head(lc, elem);
  if (head == NONEPT()) return;
  const std::int32_t count = walk(head, 1, index, load_index, [&](const Load& l) {
    // Code 1 holds pressures, vectors and signs side by side. This collector takes subtype 1,
    // FVCCOL subtype 2 and FSGCOL subtype 3.
    if (l.subtype() != 1) return false;
    std::int32_t face = 0, n = 0;
    if (!face_nodes(type, l.ints[5], face, n)) return false;
    const auto f = static_cast<std::size_t>(face - 1);
    // Counts the loads on the face, which lets face_largest pass over faces without any.
    ++table.count[f];
    for (std::int32_t i = 1; i <= n; ++i) {
      auto& pair = table.value[f][static_cast<std::size_t>(i - 1)];
      pair[0] += l.value(i);
      // For a face of four nodes the real pressures are values 1 to 4 and the imaginary ones 5 to
      // 8.
      if (l.complex()) pair[1] += l.value(n + i);
    }
    if (l.complex()) complex = 1;
    return true;
  });
  if (count > 0) status = 0;
}

void FVCCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            std::int32_t& complex, FaceVectors& table, std::int32_t& status) {
  status = -1;
  complex = 0;
  table = FaceVectors{};
  if (!surfaces(type)) return;
  const std::int32_t head = element_head(lc, elem);
  if (head == NONEPT()) return;
  const std::int32_t count = walk(head, 1, index, load_index, [&](const Load& l) {
    if (l.subtype() != 2) return false;
    std::int32_t face = 0, n = 0;
    if (!face_nodes(type, l.ints[5], face, n)) return false;
    const auto f = static_cast<std::size_t>(face - 1);
    ++table.count[f];
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t c = 0; c < 3; ++c) {
        const auto u = static_cast<std::size_t>(i), k = static_cast<std::size_t>(c);
        // For a face of four nodes the real vectors fill values 1 to 12 and the imaginary ones 13
        // to 24; node 2 (i = 1) has its real x at value 4.
        table.re[f][u][k] += l.value(1 + 3 * i + c);
        if (l.complex()) table.im[f][u][k] += l.value(1 + 3 * n + 3 * i + c);
      }
    if (l.complex()) complex = 1;
    return true;
  });
  if (count > 0) status = 0;
}

void FSGCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            FaceSigns& table, std::int32_t& status) {
  status = -1;
  table = FaceSigns{};
  if (!surfaces(type)) return;
  const std::int32_t head = element_head(lc, elem);
  if (head == NONEPT()) return;
  const std::int32_t count = walk(head, 1, index, load_index, [&](const Load& l) {
    if (l.subtype() != 3) return false;
    std::int32_t face = 0, n = 0;
    if (!face_nodes(type, l.ints[5], face, n)) return false;
    const auto f = static_cast<std::size_t>(face - 1);
    // Signs are set, not added, so with several loads on a face the last one walked decides. A
    // value of 0 counts as positive, which keeps 0 in the table free to mean no load.
    table.sign[f] = l.value(1) >= 0.0f ? 1 : -1;
    // Keeps the side code as the load gave it, because the face number alone does not tell which
    // code led there.
    table.side[f] = l.ints[5];
    return true;
  });
  if (count > 0) status = 0;
}

void CINLPL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float position,
            std::int32_t& load_index, std::int32_t& complex, EdgeLoads& table, std::int32_t& status) {
  // Positions are compared within a tolerance, so loads placed at the same point but differing by
  // rounding are summed together.
  const float eps = EPSREA();
  beam_collect(
      lc, elem, type, index,
      [&](const Load& l) {
        return l.subtype() == 2 && position - eps <= l.value(1) && l.value(1) <= position + eps;
      },
      load_index, complex, table, status);
}

void CINLIL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float a, float b,
            std::int32_t& load_index, std::int32_t& complex, EdgeLoads& table, std::int32_t& status) {
  beam_collect(
      lc, elem, type, index,
      [&](const Load& l) { return l.subtype() == 1 && l.value(1) <= a && l.value(2) <= b; }, load_index,
      complex, table, status);
}

void ELNCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            std::int32_t& complex, EdgeLoads& table, std::int32_t& status) {
  // Subtype 3 is the one EDLCOL leaves out, so between them the two split the code 2 loads with no
  // overlap.
  edge_collect(
      lc, elem, type, index, [](std::int32_t s) { return s == 3; }, [](const Load&) {}, load_index, complex, table,
      status);
}

void EDLCOL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, std::int32_t& load_index,
            std::int32_t& complex, EdgeLoads& table, std::int32_t& status, std::int32_t int_capacity,
            std::span<std::int32_t> ints, std::int32_t value_capacity, std::span<float> values) {
  const auto copy = [&](const Load& l) {
    // The copy is held to the smallest of the caller's capacity, the record's length and the
    // span's size. The clamp also turns a negative capacity into 0, and with capacities of 0 and
    // empty spans nothing is written.
    const auto ni = static_cast<std::size_t>(std::clamp(std::min(int_capacity, l.ni), 0, 7));
    std::copy_n(l.ints.begin(), std::min(ni, ints.size()), ints.begin());
    const auto nr = static_cast<std::size_t>(std::clamp(std::min(value_capacity, l.nr), 0, 99));
    std::copy_n(l.values.begin(), std::min(nr, values.size()), values.begin());
  };
  edge_collect(
      lc, elem, type, index, [](std::int32_t s) { return s != 3; }, copy, load_index, complex, table, status);
}

void FNLLPL(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float& position,
            std::int32_t& found) {
  require_beam(type, "FNLLPL");
  found = 0;
  const std::int32_t head = element_head(lc, elem);
  if (head == NONEPT()) return;
  const float eps = EPSREA();
  // The starting position is kept apart and position is written at the end, so each load is
  // compared with the same start whatever order the list is in.
  const float from = position;
  float best = 0.0f;
  std::int32_t unused = 0;
  walk(head, 4, index, unused, [&](const Load& l) {
    if (l.subtype() != 2 || l.ints[3] == 3) return false;
    const float d = l.value(1);
    // Looks for the smallest distance strictly beyond the start, or the smallest of all when the
    // start is negative. With loads at 4, 1 and 2.5, a start of -1 gives 1, then 2.5, then 4, and
    // after that found is 0. Loads sharing a position are met once.
    if ((from < -eps || d > from) && (found == 0 || d < best)) {
      best = d;
      found = 1;
    }
    return true;
  });
  // When nothing further is found the caller's position is left unchanged.
  if (found == 1) position = best;
}

void FNLL2L(std::int32_t lc, std::int32_t elem, std::int32_t type, std::int32_t index, float& a, float& b,
            std::int32_t& found) {
  require_beam(type, "FNLL2L");
  found = 0;
  const std::int32_t head = element_head(lc, elem);
  if (head == NONEPT()) return;
  const float eps = EPSREA();
  // Either distance being negative starts the search at the first interval, so callers begin with
  // a and b at -1.
  const bool from_start = a < -eps || b < -eps;
  // Interval order: by start (d1 up), then by end (d2 down).
  const auto before = [](float d1, float d2, float e1, float e2) { return d1 < e1 || (d1 == e1 && d2 > e2); };
  float va = 0.0f, vb = 0.0f;
  std::int32_t unused = 0;
  walk(head, 4, index, unused, [&](const Load& l) {
    if (l.subtype() != 1 || l.ints[3] == 3) return false;
    const float d1 = l.value(1), d2 = l.value(2);
    if ((from_start || before(a, b, d1, d2)) && (found == 0 || before(d1, d2, va, vb))) {
      va = d1;
      vb = d2;
      found = 1;
    }
    return true;
  });
  // a and b are replaced together after the walk, since the comparisons inside it still need the
  // old pair.
  if (found == 1) {
    a = va;
    b = vb;
  }
}

void FNLL34(std::int32_t, std::int32_t, std::int32_t type, std::int32_t, float&, float&, std::int32_t& found) {
  require_beam(type, "FNLL2L");
  found = 0;
}

void FPRGET(std::span<float> out, const FacePressures& t, std::int32_t n, std::int32_t part, std::int32_t face) {
  // A face number out of range leaves the output as it was, so the caller sees old contents, not
  // zeros.
  if (face < 1 || face > 6) return;
  for (std::int32_t i = 0; i < n && i < 9 && static_cast<std::size_t>(i) < out.size(); ++i)
    out[static_cast<std::size_t>(i)] =
        t.value[static_cast<std::size_t>(face - 1)][static_cast<std::size_t>(i)][part == 2 ? 1 : 0];
}

void FVCGET(std::span<float> out, const FaceVectors& t, std::int32_t n, std::int32_t part, std::int32_t face) {
  if (face < 1 || face > 6) return;
  const auto& v = part == 2 ? t.im[static_cast<std::size_t>(face - 1)] : t.re[static_cast<std::size_t>(face - 1)];
  for (std::int32_t i = 0; i < n && i < 9; ++i)
    for (std::size_t c = 0; c < 3 && static_cast<std::size_t>(3 * i) + c < out.size(); ++c)
      out[static_cast<std::size_t>(3 * i) + c] = v[static_cast<std::size_t>(i)][c];
}

void EVCGET(std::span<float> out, const EdgeLoads& t, std::int32_t n, std::int32_t part, std::int32_t edge) {
  // Same contract as FVCGET, but held to the sides and nodes of the edge table.
  if (edge < 1 || edge > EdgeLoads::kSides) return;
  const auto& v = part == 2 ? t.im[static_cast<std::size_t>(edge - 1)] : t.re[static_cast<std::size_t>(edge - 1)];
  for (std::int32_t i = 0; i < n && i < EdgeLoads::kNodes; ++i)
    for (std::size_t c = 0; c < 3 && static_cast<std::size_t>(3 * i) + c < out.size(); ++c)
      out[static_cast<std::size_t>(3 * i) + c] = v[static_cast<std::size_t>(i)][c];
}

void ETMGET(std::int32_t lc, std::int32_t elem, std::int32_t, std::int32_t index, std::int32_t,
            std::int32_t& load_index, std::span<std::int32_t, 7> ints, std::span<float, 99> values,
            std::int32_t& status) {
  status = -1;
  const std::int32_t head = element_head(lc, elem);
  if (head == NONEPT()) return;
  const std::int32_t count = walk(head, 5, index, load_index, [&](const Load& l) {
    // Records are copied over each other, not added, so with index 0 the last one walked is what
    // remains. Without a load both outputs keep their old contents.
    std::copy(l.ints.begin(), l.ints.end(), ints.begin());
    std::copy(l.values.begin(), l.values.end(), values.begin());
    return true;
  });
  if (count > 0) status = 0;
}

namespace {

// Largest real vector length over the edges with loads.
float edge_largest(std::int32_t type, const EdgeLoads& t) {
  std::int32_t edges = 0, status = 0;
  ELBNED(type, edges, status);
  float largest = 0.0f;
  for (std::int32_t e = 1; e <= edges && e <= EdgeLoads::kSides; ++e) {
    // The count written by add_vectors tells loaded edges apart, so the node lookup is spared for
    // the others.
    if (t.count[static_cast<std::size_t>(e - 1)] <= 0) continue;
    std::int32_t n = 0;
    ELBNSB(type, e, n, status);
    for (std::int32_t i = 0; i < n && i < EdgeLoads::kNodes; ++i)
      largest = std::max(largest, norm(t.re[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(i)]));
  }
  return largest;
}

template <class Face>
float face_largest(std::int32_t type, const std::array<std::int32_t, 6>& count, Face value) {
  std::int32_t faces = 0, status = 0;
  ELBNFA(type, faces, status);
  float largest = 0.0f;
  for (std::int32_t f = 1; f <= faces && f <= 6; ++f) {
    if (count[static_cast<std::size_t>(f - 1)] == 0) continue;
    std::int32_t n = 0;
    std::array<std::int32_t, 9> nodes{};
    ELBSNA(type, f, n, nodes, status);
    // The callback takes face and node counted from 0, although f itself runs from 1.
    for (std::int32_t i = 0; i < n && i < 9; ++i) largest = std::max(largest, value(f - 1, i));
  }
  return largest;
}

}  // namespace

void ELDMAX(std::int32_t elem, std::int32_t kind, std::int32_t lc, std::int32_t, float& largest) {
  largest = 0.0f;
  std::int32_t type = 0;
  GELIDT(elem, 207, type);
  std::int32_t load_index = 0, complex = 0, status = 0;
  // The same fallback to kind 1 as in NLDMAG. Kinds 2 and 3 have no case below and give 0.
  if (kind < 1 || kind > 9) kind = 1;
  switch (kind) {
    case 1: {
      FacePressures t;
      FPRCOL(lc, elem, type, 0, load_index, complex, t, status);
      if (status == 0)
        largest = face_largest(type, t.count, [&](std::int32_t f, std::int32_t i) {
          // The absolute value is needed because pressures carry a sign, and a strong negative one
          // must still set the scale.
          return std::fabs(t.value[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)][0]);
        });
      return;
    }
    case 4:
    case 7:
    case 9: {
      EdgeLoads t;
      if (type != kBeam) {
        // Kind 4 is a load at a point along a beam, so other element types give 0.
        if (kind == 4) return;
        kind == 7 ? ELNCOL(lc, elem, type, 0, load_index, complex, t, status)
                  : EDLCOL(lc, elem, type, 0, load_index, complex, t, status, 0, {}, 0, {});
        if (status == 0) largest = edge_largest(type, t);
        return;
      }
      // Negative distances tell the finders to begin with the first load.
      float a = -1.0f, b = -1.0f;
      // Alternates finder and collector: the finder moves a (and b) to the next load place, the
      // collector sums what acts there, and the largest vector over those places is kept. From a
      // distance of zero or more each step goes strictly forward, so the loop ends when the loads
      // run out.
      for (;;) {
        std::int32_t found = 0;
        if (kind == 4)
          FNLLPL(lc, elem, type, 0, a, found);
        else
          (kind == 7 ? FNLL34 : FNLL2L)(lc, elem, type, 0, a, b, found);
        if (found == 0) return;
        if (kind == 4)
          CINLPL(lc, elem, type, 0, a, load_index, complex, t, status);
        else
          CINLIL(lc, elem, type, 0, a, b, load_index, complex, t, status);
        if (status != 0) return;
        largest = std::max(largest, edge_largest(type, t));
      }
    }
    case 5: {
      std::int32_t n = 0;
      ELBNNO(type, n, status);
      if (status != 0) return;
      std::array<std::int32_t, 7> ints{};
      std::array<float, 99> values{};
      ETMGET(lc, elem, 0, 0, 0, load_index, ints, values, status);
      if (status != 0) return;
      // How many leading values count depends on the record: one when ints[4] is 1, one per node
      // when ints[1] is 1, otherwise two per node. An element of 8 nodes in the last form has 16
      // values examined.
      const std::int32_t m = ints[4] == 1 ? 1 : ints[1] == 1 ? n : 2 * n;
      for (std::int32_t i = 0; i < m && i < 99; ++i)
        largest = std::max(largest, std::fabs(values[static_cast<std::size_t>(i)]));
      return;
    }
    case 6: {
      FaceVectors t;
      FVCCOL(lc, elem, type, 0, load_index, complex, t, status);
      if (status == 0)
        largest = face_largest(type, t.count, [&](std::int32_t f, std::int32_t i) {
          return norm(t.re[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)]);
        });
      return;
    }
    case 8: {
      FaceSigns t;
      FSGCOL(lc, elem, type, 0, load_index, t, status);
      // The face count gets its own status so that the lookup cannot overwrite the one from
      // FSGCOL, which is tested next.
      std::int32_t faces = 0, st = 0;
      ELBNFA(type, faces, st);
      if (status == 0)
        for (std::int32_t f = 0; f < faces && f < 6; ++f)
          if (t.sign[static_cast<std::size_t>(f)] != 0) largest = 1.0f;
      return;
    }
    default:
      return;
  }
}

}  // namespace blm
