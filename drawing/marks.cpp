// Selection marks, highlights, node symbols, origin and local axes, and
// the element drawing of PLOT.
#include "drawing/marks.h"

#include <cmath>
#include <vector>

#include "drawing/elements.h"
#include "drawing/options.h"
#include "drawing/state.h"
#include "drawing/symbols.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/nodes.h"
#include "modeldb/putget/properties.h"
#include "modelling/elements/geometry.h"
#include "picture/colours.h"
#include "picture/picking.h"
#include "picture/primitives.h"
#include "picture/setup.h"
#include "picture/zoom.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Class codes that HILBGN and PBNAMN are given for an item. They match the owner type codes of the
// load heads, 10 for a node and 20 for an element.
constexpr std::int32_t kNodeClass = 10;
constexpr std::int32_t kElementClass = 20;

// Symbol kind by boundary class (rows 1..3) and symbol mode (1..8).
constexpr std::int32_t kNodeSymbol[3][8] = {
    {4, 0, 0, 4, 3, 0, 0, 3}, {6, 0, 6, 0, 6, 0, 6, 0}, {5, 5, 0, 0, 2, 2, 0, 0}};

// Colour of a node symbol by its kind, read from picture parameters for kinds 2 to 6. Those are
// all the kinds that kNodeSymbol holds, so the fixed colour 19 is a fallback for kinds outside the
// table.
std::int32_t symbol_colour(std::int32_t kind) {
  if (kind == 2 || kind == 5) return GETIPP(10);
  if (kind == 3 || kind == 4) return GETIPP(8);
  if (kind == 6) return GETIPP(12);
  return 19;
}

// Walks the nodes in database order. The next node is looked up from the current one after F
// returns, so F may change tags but must leave the node itself in place.
template <class F>
void each_node(F f) {
  std::int32_t node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) f(node);
}

// The same walk over the elements, with the same condition on F. It cannot be broken off: a return
// inside F ends the work on one element and the walk goes on, which is why DRWSEL carries a stop
// flag.
template <class F>
void each_element(F f) {
  std::int32_t e = NONEPT();
  for (GELFST(e); e != NONEPT(); GELNXT(e, e)) f(e);
}

// A digit below 1 means no selection, so the node passes without its tags being read.
bool node_passes(std::int32_t node, std::int32_t digit, std::int32_t value) {
  if (digit < 1) return true;
  std::int32_t tag = 0;
  GNODTG(node, digit, tag);
  return tag == value;
}

// Boundary class of a record's codes: 1 ordinary, 2 prescribed, 3 super;
// 0 when every code is -1.
std::int32_t boundary_class(const std::array<std::int32_t, 6>& codes) {
  std::int32_t c = 0;
  for (std::int32_t code : codes) {
    // Every code above 99 counts as 4. One such code makes the whole record class 3 at once,
    // whatever the others are; otherwise the highest class wins, so {-1, 1, 3, 0, -1, -1} gives 2.
    if (code > 99) code = 4;
    if (code == 4) return 3;
    if (code == 3)
      c = std::max(c, 2);
    else if (code != -1)
      c = std::max(c, 1);
  }
  return c;
}

// The node's index entries: the first passing the key filters (FOUND), or
// the first entry when none passes.
struct KeptEntry {
  std::array<std::int32_t, 3> key{};
  bool found = false;
  // Counts all entries of the node, passing or not; number modes 3 and 8 test this count, while
  // modes 6 and 7 write the passing list.
  std::int32_t entries = 0;
  std::vector<std::array<std::int32_t, 3>> passing;
};

// Follows the node's chain of index entries to its end. A filter of 0 accepts any value, and the
// third key number is never filtered. With F1 = 2, F2 = 0 and entries (1,1,5), (2,1,7), (2,3,9),
// the key becomes (2,1,7), two entries are passing and the count is 3.
KeptEntry node_entries(std::int32_t node, std::int32_t f1, std::int32_t f2) {
  KeptEntry k;
  std::int32_t entry = NONEPT();
  GNODIP(node, 0, 1, entry);
  bool first = true;
  while (entry != NONEPT()) {
    std::array<std::int32_t, 3> key{};
    GNPKEY(entry, key);
    ++k.entries;
    // The first entry is held as a stand-by for naming and messages; the first passing entry
    // replaces it below, and later ones leave the key alone.
    if (first) k.key = key;
    first = false;
    if ((f1 == 0 || key[0] == f1) && (f2 == 0 || key[1] == f2)) {
      if (!k.found) k.key = key;
      k.found = true;
      k.passing.push_back(key);
    }
    GNPTIP(entry, 23, entry);
  }
  // Without any entry the key still needs a value, since the pick name and the boundary message
  // use it even when nothing was found.
  if (k.entries == 0) k.key = node_key(node);
  return k;
}

// EXTRA widens the field beyond the characters the number needs, a minus sign included: 12 with
// EXTRA 1 is written in a field of 3.
void write_number(std::int32_t n, std::int32_t extra) { DRWNUM(n, number_width(n) + extra); }

void write_label(char c) {
  const std::array<std::int32_t, 1> text = {c};
  DRWLBL(text, 1);
}

void write_key(const std::array<std::int32_t, 3>& key) {
  write_number(key[0], 0);
  write_label('.');
  write_number(key[1], 0);
  write_label('.');
  write_number(key[2], 0);
}

// Settings of one run over the nodes, plus the boundary record read last. Neighbouring nodes that
// share a record reuse its codes and class instead of reading it again, so one NodeRun has to be
// passed by reference through the whole walk.
struct NodeRun {
  std::span<const float, 12> t;
  std::int32_t symbol_mode;
  float symbol_size;
  std::int32_t boundary;
  float boundary_size;
  std::int32_t number_mode;
  float number_size;
  std::int32_t filter1, filter2;
  std::int32_t previous_record = -2;
  // Class 1 and zero codes are also what a node without a boundary record gets, so the initial
  // values hold for such a node even before any record has been read.
  std::int32_t previous_class = 1;
  std::array<std::int32_t, 6> codes{};
};

void numbers(std::int32_t node, const Point3& pos, const KeptEntry& kept, NodeRun& r) {
  SETCOL(GETIPP(9));
  MOVDRW(pos, 0);
  MOVDRW(pos, 1);
  SETCHS(r.number_size);
  std::int32_t v = 0;
  switch (r.number_mode) {
    case 1:
      GNODID(node, 201, v);
      write_number(v, 1);
      break;
    case 2:
    case 9:
    case 10:
      GNODID(node, 202, v);
      // Three modes share the value 202: mode 2 writes it whatever it is, mode 9 when it is 1, and
      // mode 10 when it is above 1. In mode 10 a node with a value of 1 or less gets an N instead
      // if its tag digit 5 is 1.
      if (r.number_mode == 2 || (r.number_mode == 9 && v == 1) || (r.number_mode == 10 && v > 1)) {
        write_number(v, 1);
      } else if (r.number_mode == 10) {
        std::int32_t tag = 0;
        GNODTG(node, 5, tag);
        if (tag == 1) write_label('N');
      }
      break;
    case 3:
      if (kept.entries > 1) write_number(kept.entries, 1);
      break;
    case 8:
      if (kept.entries == 1) write_number(kept.entries, 1);
      break;
    case 4:
      // The key may be the stand-by entry that failed the filters, so FOUND is tested before it is
      // written as a number.
      if (kept.found) write_number(kept.key[2], 0);
      break;
    case 5:
      if (kept.found) write_key(kept.key);
      break;
    case 6:
    case 7:
      // Writes every passing entry, parted by slashes: passing keys (2,1,7) and (2,3,9) give 7/9
      // in mode 6 and 2.1.7/2.3.9 in mode 7.
      for (std::size_t i = 0; i < kept.passing.size(); ++i) {
        if (i > 0) write_label('/');
        r.number_mode == 6 ? write_number(kept.passing[i][2], 0) : write_key(kept.passing[i]);
      }
      break;
    default:
      break;
  }
}

// Symbol, boundary symbols and numbers of NODE at POS. False when the
// node's boundary record holds no code (reported, nothing drawn).
bool node_figure(std::int32_t node, const Point3& pos, const KeptEntry& kept, NodeRun& r) {
  std::int32_t cls = 1;
  std::int32_t record = NONEPT();
  // The record is needed for the symbol's row and for the boundary symbols. When numbers alone are
  // asked for it is not read, so a record without codes does not keep the numbers from being
  // drawn.
  if (r.symbol_mode > 0 || r.boundary == 1) {
    GNODIP(node, 0, 2, record);
    if (record != r.previous_record) {
      // Codes and class are reset before the read, so a node without a record does not inherit
      // those of the node before it.
      r.codes = {};
      r.previous_class = 1;
      if (record != NONEPT()) {
        std::int32_t number = 0, link = 0;
        GBNDP(record, number, r.codes, link);
        r.previous_class = boundary_class(r.codes);
      }
      r.previous_record = record;
    }
    cls = r.previous_class;
    // Class 0 has no row in kNodeSymbol; going on would index row -1. The class is kept with the
    // record, so each further node that shares the record is reported too.
    if (cls == 0) {
      MSGPUT("BOUNDARY CONDITION OF NODE $$$$$$ HAS NO CODE: NOT DRAWN");
      MSGINT(kept.key[2]);
      MSGUSE(3);
      return false;
    }
  }
  if (r.symbol_mode > 0) {
    // Class and mode count from 1, the table from 0: class 2 with mode 3 gives kind 6, drawn in
    // the colour of parameter 12. Kind 0 means no symbol for that combination.
    const std::int32_t kind = kNodeSymbol[cls - 1][r.symbol_mode - 1];
    if (kind > 0) {
      SETCOL(symbol_colour(kind));
      NDSYMB(kind, r.symbol_size, pos);
    }
  }
  if (r.boundary == 1 && record != NONEPT()) {
    SETCOL(GETIPP(12));
    // The boundary directions are the global axes unless the node has a transformation of its own,
    // whose axes then replace them.
    std::array<float, 12> axes = unit_transform();
    std::int32_t trn = NONEPT();
    GNODIP(node, 0, 3, trn);
    if (trn != NONEPT()) {
      std::int32_t number = 0;
      GTRNP(trn, number, axes);
    }
    for (std::int32_t i = 1; i <= 6; ++i) {
      // Code 1 alone gets a symbol here. Codes 1 to 3 and 4 to 6 run over the same three axes, the
      // first group with symbol 101 and the second with 102: for i = 5 the offset is 3 * (4 % 3) =
      // 3, the second axis.
      if (r.codes[static_cast<std::size_t>(i - 1)] != 1) continue;
      const auto c = static_cast<std::size_t>(3 * ((i - 1) % 3));
      const Point3 column = {axes[c], axes[c + 1], axes[c + 2]};
      Point3 d{};
      turn_vector(r.t, column, d);
      DISYMB(i <= 3 ? 101 : 102, r.boundary_size, 0.0f, pos, d);
    }
  }
  if (r.number_mode > 0) numbers(node, pos, kept, r);
  return true;
}

void node_symbols(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, std::int32_t symbol_mode,
                  float symbol_size, std::int32_t boundary, float boundary_size, std::int32_t number_mode,
                  float number_size, std::int32_t filter1, std::int32_t filter2, std::int32_t coord_mode,
                  std::int32_t number_limit, const std::int32_t* colour, std::string_view routine) {
  // At least one of symbols, boundary symbols and numbers must be asked for. The highest number
  // mode comes from the caller: 8 for DRWNSY, 10 for DWNNSY.
  if (symbol_mode < 0 || symbol_mode > 8 || boundary < 0 || boundary > 1 || number_mode < 0 ||
      number_mode > number_limit || (symbol_mode == 0 && boundary == 0 && number_mode == 0) ||
      (coord_mode != 0 && coord_mode != 1)) {
    MSGPUT("NOTHING OR AN ILLEGAL MODE ASKED: $$$$$$ $$$$$$ $$$$$$ $$$$$$");
    MSGINT(symbol_mode);
    MSGINT(boundary);
    MSGINT(number_mode);
    MSGINT(coord_mode);
    MSGSYS(routine);
  }
  NodeRun r{t, symbol_mode, symbol_size, boundary, boundary_size, number_mode, number_size, filter1, filter2};
  const std::int32_t names = drawing_option(13);
  each_node([&](std::int32_t node) {
    // The selection is tested before a segment or a pick name is opened, so leaving here needs no
    // closing call. From here on the lambda runs through to PBNEND and HILEND, even when
    // node_figure draws nothing.
    if (!node_passes(node, digit, value)) return;
    const KeptEntry kept = node_entries(node, filter1, filter2);
    if (colour != nullptr) {
      HILBGN(kNodeClass, node, 1, *colour, 3);
      SETCOL(*colour);
    }
    if (names == 1)
      PBNAMN(kNodeClass, node, std::span<const std::int32_t>(kept.key).subspan(2, 1), 1);
    else if (names == 3)
      PBNAMN(kNodeClass, node, kept.key, 3);
    if (coord_mode == 0) {
      Point3 x{}, p{};
      GNODXZ(node, x);
      apply_transform(t, x, p);
      node_figure(node, p, kept, r);
    } else {
      std::array<float, 2> d{};
      GNODXD(node, 1, d);
      // A node on the seam has a second developed position and its figure is repeated there. The
      // repeat depends on the first call succeeding, so a record without codes is not reported
      // twice for one node.
      if (node_figure(node, {d[0], d[1], 0.0f}, kept, r)) {
        std::int32_t seam = 0;
        GNODID(node, 220, seam);
        if (seam == 1) {
          GNODXD(node, 2, d);
          node_figure(node, {d[0], d[1], 0.0f}, kept, r);
        }
      }
    }
    if (names != 0) PBNEND();
    if (colour != nullptr) HILEND();
  });
}

// Whether a picture is there to highlight in.
bool highlighting() {
  std::int32_t on = 0;
  PICFLG(2, on);
  return on != 0 && DSPACT() != 0;
}

}  // namespace

// The 0.5 keeps 0 away from log10(0) and leaves the other digit counts unchanged: 0 gives
// log10(0.5) = -0.3, truncated to 0, so 1; 9 gives 1 and 10 gives 2. A minus sign takes one more,
// so -12 gives 3. The absolute value is taken as a double because that of the lowest integer does
// not fit in 32 bits.
std::int32_t number_width(std::int32_t n) {
  const double a = std::fabs(static_cast<double>(n));
  return static_cast<std::int32_t>(std::trunc(std::log10(a + 0.5))) + 1 + (n < 0 ? 1 : 0);
}

void SNODEL(std::int32_t kind, std::int32_t nd, std::int32_t nv, std::int32_t ed, std::int32_t ev) {
  if (kind == 1) {
    // Digit ED is cleared on every element first, so those that fail the test below end at 0 and
    // nothing is left of an earlier selection.
    each_element([&](std::int32_t e) { PELTG(e, ed, 0); });
    each_element([&](std::int32_t e) {
      if (!element_selected(e, 0, 0)) return;
      if (nd != 0) {
        std::array<std::int32_t, kMaxElementNodes> nodes{};
        std::int32_t n = 0;
        GELBIP(e, kMaxElementNodes, nodes.data(), n);
        for (std::int32_t i = 0; i < std::min(n, kMaxElementNodes); ++i)
          if (!node_passes(nodes[static_cast<std::size_t>(i)], nd, nv)) return;
      }
      PELTG(e, ed, ev);
    });
  } else if (kind == 2) {
    // Clearing needs a pass of its own before the marking. Elements share nodes, so clearing while
    // walking the elements would wipe marks set by a neighbour.
    each_node([&](std::int32_t node) { PNODTG(node, nd, 0); });
    each_element([&](std::int32_t e) {
      if (!element_selected(e, ed, ev)) return;
      std::array<std::int32_t, kMaxElementNodes> nodes{};
      std::int32_t n = 0;
      GELBIP(e, kMaxElementNodes, nodes.data(), n);
      for (std::int32_t i = 0; i < std::min(n, kMaxElementNodes); ++i)
        PNODTG(nodes[static_cast<std::size_t>(i)], nd, nv);
    });
  } else {
    MSGPUT("SELECTION KIND $$$$$$ IS NOT 1 OR 2");
    MSGINT(kind);
    MSGSYS("SNODEL");
  }
}

void NODBOX(std::int32_t digit, std::int32_t value, std::array<float, 6>& box) {
  box = {};
  bool first = true;
  each_node([&](std::int32_t node) {
    if (!node_passes(node, digit, value)) return;
    Point3 p{};
    GNODXZ(node, p);
    for (std::size_t c = 0; c < 3; ++c) {
      // The first passing node sets both corners. Starting from the zeros would pull the origin
      // into the box: nodes at x = 10 and 20 would give a low x of 0 instead of 10.
      box[c] = first ? p[c] : std::min(box[c], p[c]);
      box[3 + c] = first ? p[c] : std::max(box[3 + c], p[c]);
    }
    first = false;
  });
}

void HILELM(std::int32_t element) {
  // The empty pointer is tested first, so element_selected is not called with it.
  if (element == NONEPT() || !highlighting() || !element_selected(element, 0, 0)) return;
  const std::int32_t colour = GETIPP(4);
  HILBGN(kElementClass, element, 1, colour, 3);
  SETCOL(colour);
  const bool named = drawing_option(14) == 1;
  if (named) {
    std::int32_t number = 0;
    GELIDT(element, 206, number);
    const std::array<std::int32_t, 1> words = {number};
    PBNAMN(kElementClass, element, words, 1);
  }
  DWEELB(element, 1);
  if (named) PBNEND();
  HILEND();
  PCKOPT(1);
  // Options 1 and 2 hold the tag digit and value of the displayed selection. Setting them lets
  // later drawing by that digit include the element; with a digit below 1 there is no selection to
  // join.
  if (drawing_option(1) >= 1) PELTG(element, drawing_option(1), drawing_option(2));
}

void HILNOD(std::int32_t node, float size) {
  if (node == NONEPT() || !highlighting()) return;
  const std::int32_t colour = GETIPP(8);
  HILBGN(kNodeClass, node, 1, colour, 3);
  SETCOL(colour);
  const std::int32_t names = drawing_option(13);
  const std::array<std::int32_t, 3> key = node_key(node);
  if (names == 1)
    PBNAMN(kNodeClass, node, std::span<const std::int32_t>(key).subspan(2, 1), 1);
  else if (names == 3)
    PBNAMN(kNodeClass, node, key, 3);
  Point3 p{};
  GNODXZ(node, p);
  // The position goes in untransformed model coordinates, unlike in node_symbols, which applies T
  // first.
  NDSYMB(4, size, p);
  if (names != 0) PBNEND();
  HILEND();
  PCKOPT(1);
  if (drawing_option(1) >= 1) PNODTG(node, drawing_option(1), drawing_option(2));
}

void DRWNSY(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, std::int32_t symbol_mode,
            float symbol_size, std::int32_t boundary, float boundary_size, std::int32_t number_mode,
            float number_size, std::int32_t filter1, std::int32_t filter2, std::int32_t coord_mode) {
  node_symbols(t, digit, value, symbol_mode, symbol_size, boundary, boundary_size, number_mode, number_size,
               filter1, filter2, coord_mode, 8, nullptr, "DRWNSY");
}

void DWNNSY(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, std::int32_t symbol_mode,
            float symbol_size, std::int32_t boundary, float boundary_size, std::int32_t number_mode,
            float number_size, std::int32_t filter1, std::int32_t filter2, std::int32_t coord_mode,
            std::int32_t colour) {
  node_symbols(t, digit, value, symbol_mode, symbol_size, boundary, boundary_size, number_mode, number_size,
               filter1, filter2, coord_mode, 10, &colour, "DWNNSY");
}

void DRWORI(std::int32_t mode, float size) {
  const Point3 origin{};
  DISYMB(109, size, 0.0f, origin, {1, 0, 0});
  DISYMB(109, size, 0.0f, origin, {0, 1, 0});
  DISYMB(109, size, 0.0f, origin, {0, 0, 1});
  SETCHS(size);
  const auto label = [](std::string_view text) {
    // Eight codes are enough for the longest text here, " ORIGIN" with 7 characters; a longer
    // label needs a larger array.
    std::array<std::int32_t, 8> codes{};
    for (std::size_t i = 0; i < text.size(); ++i) codes[i] = text[i];
    DRWLBL(codes, static_cast<std::int32_t>(text.size()));
  };
  if (mode == 2) {
    label(" O");
  } else if (mode == 3) {
    label(" ORIGIN");
  } else if (mode != 1) {
    MSGPUT("ORIGIN MODE $$$$$$ IS NOT 1, 2 OR 3");
    MSGINT(mode);
    MSGSYS("DRWORI");
  }
}

void DRWLOC(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, std::int32_t axis, float size,
            float tol) {
  if (axis != 1 && axis != 2) return;
  // Columns x, y, z of a 3 x 3 system: axis 1 the local z, 2 the local y.
  const std::size_t column = axis == 1 ? 6 : 3;
  // The point a fraction S of the way from A to B, put through T. For a beam from x = 0 to x = 10,
  // S = 0.2 gives x = 2 before the transformation.
  const auto at_fifth = [&](const Point3& a, const Point3& b, float s) {
    Point3 m{}, q{};
    for (std::size_t c = 0; c < 3; ++c) m[c] = a[c] + s * (b[c] - a[c]);
    apply_transform(t, m, q);
    return q;
  };
  each_element([&](std::int32_t e) {
    if (!element_selected(e, digit, value)) return;
    std::int32_t type = 0;
    GELIDT(e, 207, type);
    if (type != 15 && type != 23 && type != 40) return;
    std::array<std::int32_t, 3> nodes{};
    std::int32_t n = 0;
    GELBIP(e, 3, nodes.data(), n);
    std::array<Point3, 3> p{};
    for (std::int32_t i = 0; i < std::min(n, 3); ++i) {
      const auto u = static_cast<std::size_t>(i);
      GNODXZ(nodes[u], p[u]);
      // Type 40 stays on its nodes; the other two types are moved by their eccentricities, so the
      // symbols sit on the beam's real axis. Element nodes count from 1 in node_eccentricity.
      if (type != 40) {
        const Point3 ecc = node_eccentricity(e, i + 1);
        for (std::size_t c = 0; c < 3; ++c) p[u][c] += ecc[c];
      }
    }
    const auto symbol = [&](const Point3& at, std::span<const float> sys) {
      const Point3 local = {sys[column], sys[column + 1], sys[column + 2]};
      Point3 d{};
      turn_vector(t, local, d);
      DISYMB(111, size, 0.0f, at, d);
    };
    // Type 40 takes its axes from its own transformation, or the global axes when it has none, and
    // does not go through GLCELM.
    if (type == 40) {
      std::array<float, 12> m = unit_transform();
      std::int32_t trn = NONEPT();
      GELIP(e, 0, 3, trn);
      if (trn != NONEPT()) {
        std::int32_t number = 0;
        GTRNP(trn, number, m);
      }
      symbol(at_fifth(p[0], p[1], 0.2f), m);
      return;
    }
    std::array<float, 27> axes{};
    std::int32_t nsys = 0, deflt = 0, status = 0;
    const std::array<float, 3> ref{};
    GLCELM(e, tol, ref, 0, axes, nsys, deflt, status);
    if (status != 0) return;
    const std::span<const float> sys(axes);
    if (nsys == 1) {
      symbol(at_fifth(p[0], p[1], 0.2f), sys.first(9));
    } else if (nsys == 3) {
      symbol(at_fifth(p[0], p[1], 0.2f), sys.subspan(0, 9));
      symbol(at_fifth(p[1], p[1], 0.0f), sys.subspan(9, 9));
      symbol(at_fifth(p[1], p[2], 0.8f), sys.subspan(18, 9));
    } else {
      MSGPUT("$$$$$$ LOCAL SYSTEMS, 1 OR 3 EXPECTED");
      MSGINT(nsys);
      MSGSYS("DRWLOC");
    }
  });
}

void DRWSEL(std::span<const float, 12> t, std::int32_t digit, std::int32_t value, float shrink,
            std::int32_t line_mode, std::int32_t poly_style, std::int32_t line_colour, std::int32_t fill_colour,
            std::int32_t fill_mode, std::int32_t coord_mode, float symbol_size) {
  if (coord_mode != 0 && coord_mode != 1) {
    MSGPUT("COORDINATE MODE $$$$$$ IS NOT 0 OR 1");
    MSGINT(coord_mode);
    MSGSYS("DRWSEL");
  }
  // A negative determinant of the 3 x 3 part means that T mirrors the model and reverses the
  // turning sense of its faces; draw_element is told so through its last argument. A mirror in z,
  // with diagonal (1, 1, -1), gives -1 and passes 1.
  const std::array<float, 9> m = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]};
  std::array<float, 9> work{};
  std::array<std::int32_t, 3> pivots{};
  float det = 0.0f;
  MATDET(m.data(), 3, work.data(), pivots.data(), det);
  ElementStyle style;
  style.pen = line_mode;
  style.poly_style = poly_style;
  style.line_colour = line_colour;
  style.fill_colour = fill_colour;
  style.fill_mode = fill_mode;
  style.hidden = 0;
  style.coord_mode = coord_mode;
  style.shrink = shrink;
  style.symbol_size = symbol_size;
  style.eccentricities = false;
  std::copy(t.begin(), t.end(), style.transform.begin());
  style.unknown_severity = 0;
  style.short_unknown = true;
  bool stop = false;
  each_element([&](std::int32_t e) {
    if (stop || !element_selected(e, digit, value)) return;
    OPNSEG();
    SETCOL(line_colour);
    const ElementDrawn drawn = draw_element(e, style, det < 0.0f ? 1 : 0);
    CLSSEG();
    // After a graphics error the remaining elements are passed over. The flag is set after CLSSEG,
    // so the segment of the failing element is closed as well.
    if (drawn == ElementDrawn::kGraphicsError) stop = true;
  });
}

}  // namespace blm
