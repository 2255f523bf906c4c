// The LOAD command (LOAD and CHANGE LOAD): load case, load type, and the
// node, element, gravity and rotation loads.
//
// Dialogue:
//
//   load case --END/abort--> return
//      |
//   load type --END--> load case
//      |
//   NODE / ELEMENT: subtype --END--> load type
//                     |
//                   selection, coordinate system, values, store
//                     |  (end of the command line)
//                   subtype again (previous one as default)
//   GRAVITY, ROTATION-OF-STRUCTURE, TO-MASSES: one load, then load type.
//
// Every load is stored in global coordinates. A refused value is reported
// (severity -1) and asked again, and a command file stops at it: a load
// type the load case or the model cannot take, a load index that no
// selected item has, a load of zeros, a distance that an element the load
// goes on cannot take. A selection may hold nodes and elements that cannot
// take the load at all (a truss under a point load, an item without the
// load to change): those are named and passed over, the others loaded. A
// load creation that fails ends the command; the loads stored before stay.
#include <algorithm>
#include <array>
#include <cmath>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "modelling/loads/load_support.h"
#include "modelling/loads/loads.h"
#include "modelling/sets/sets.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using namespace loads;

constexpr std::int32_t kNone = NONEPT();
constexpr std::string_view kAxis[3] = {"X", "Y", "Z"};
constexpr std::string_view kPoint[2] = {"1", "2"};

// What the handler remembers between calls: the subtypes last used.
struct LoadCommandState {
  std::int32_t node_subtype = 1;     // FORCE
  std::int32_t element_subtype = 1;  // POINT
};

LoadCommandState& command_memory() {
  static LoadCommandState s;
  return s;
}

// Where a branch goes next: back to the list that led to it, or out of the
// handler.
enum class Next { Back, Stop };

// --- selections -----------------------------------------------------------------------

// A node (element) selection into tag digit 1. False when it did not end
// normally or the command was aborted; COUNT the number chosen.
bool select_nodes(std::int32_t& count) {
  std::int32_t mode = 0, status = 0;
  std::array<std::int32_t, 3> ends = {kNone, kNone, kNone};
  SELNOD(1, count, mode, ends, status);
  return status == 1 && !aborted();
}

bool select_elements(std::int32_t preset, std::int32_t& count, std::array<std::int32_t, 3>& ends) {
  std::int32_t mode = preset, status = 0;
  ends = {kNone, kNone, kNone};
  SELELM(1, count, mode, ends, status);
  return status == 1 && !aborted();
}

// Calls F(owner) for every selected node (owner KIND 2) or element (KIND 4)
// in sequence order; false when F stopped the walk by returning false.
template <class F>
bool each_selected(std::int32_t kind, F&& f) {
  std::int32_t count = 0, entries = 0;
  if (kind == 2) {
    NUMNOD(count, entries);
  } else {
    NUMEL(count);
  }
  for (std::int32_t k = 1; k <= count; ++k) {
    std::int32_t owner = kNone;
    if (kind == 2) {
      GSQNOD(k, owner);
    } else {
      GSQEL(k, owner);
    }
    if (owner != kNone && is_selected(kind, owner) && !f(owner)) return false;
  }
  return true;
}

// The load (CODE, INDEX, SUB) in load case LCASE of the first selected
// owner of KIND that holds one.
std::int32_t first_selected_load(std::int32_t lcase, std::int32_t kind, std::int32_t code,
                                 std::int32_t index, std::int32_t sub) {
  std::int32_t found = kNone;
  each_selected(kind, [&](std::int32_t owner) {
    found = find_load(owner_head(lcase, kind, owner), code, index, sub);
    return found == kNone;
  });
  return found;
}

// Asks "LOAD INDEX" (default 1); false on abort.
bool ask_load_index(std::int32_t& index) { return ask_int(prompt(-7022), 1, true, index); }

// The coordinate system of list CODE (1 GLOBAL, then LOCAL or
// TRANSFORMATION); for TRANSFORMATION also its pointer and axes.
struct Coordinates {
  std::int32_t system = 1;
  bool transformation = false;
  std::int32_t pointer = kNone;
  std::array<float, 9> axes{};
};

bool ask_coordinates(std::int32_t code, Coordinates& c) {
  c = Coordinates{};
  if (!ask_list(code, c.system)) return false;
  const std::int32_t last = code == -2005 ? 2 : 3;
  c.transformation = c.system == last;
  return !c.transformation || ask_transformation(c.pointer, c.axes);
}

void report_count(bool change, std::int32_t count) {
  say_int(change ? -7005 : -7004, count, 0);
}

// The component triples of a node or element load given along AXES, from
// V on: the two real triples and, unless they are phase angles, the two of
// the second part six places further on.
void turn_load(const std::array<float, 9>& axes, float* v, std::int32_t cplx) {
  to_global(axes, v);
  to_global(axes, v + 3);
  if (cplx == 2) return;
  to_global(axes, v + 6);
  to_global(axes, v + 9);
}

// Writes a load of OWNER: a change rewrites TARGET, a new load (owner kind
// KIND, type code CODE) is appended. False when it cannot be created.
bool store_load(bool change, std::int32_t target, std::int32_t lcase, std::int32_t kind,
                std::int32_t owner, std::int32_t code, std::span<const std::int32_t> ints,
                std::span<const float> reals) {
  if (change) {
    rewrite_load(target, ints, reals);
    return true;
  }
  const std::int32_t key[2] = {code, 0};
  const auto ni = static_cast<std::int32_t>(ints.size());
  const auto nr = static_cast<std::int32_t>(reals.size());
  std::int32_t status = 0;
  NEWLOD(lcase, kind, owner, 2, key, ni, nr, target, status);
  if (status != 0) return false;
  PLODAR(target, ni, ints.data(), nr, reals.data());
  return true;
}

// What steps 4 and 5 of node and element loads gather: the coordinate
// system, the load index (a change) and the values with their complex form.
struct Given {
  Coordinates cs;
  std::int32_t index = 1;
  std::int32_t cplx = 0;
  std::array<float, 14> values{};
};

// The owner's load to be rewritten by a change, or null after a message
// naming the owner.
std::int32_t change_target(std::int32_t lcase, std::int32_t kind, std::int32_t owner,
                           std::int32_t code, std::int32_t index, std::int32_t sub) {
  const std::int32_t target = find_load(owner_head(lcase, kind, owner), code, index, sub);
  if (target != kNone) return target;
  if (kind == 2) {
    say_int(-7003, node_number(owner), -1);
  } else {
    say_int(-7007, element_number(owner), -1);
  }
  return kNone;
}

// Ready with the values, Stop when the handler ends.
enum class Step { Ready, Stop };

// Steps 4 and 5 for the selected owners of KIND (2 nodes, 4 elements):
// coordinate system from list SYSTEMS (none when 0), then for a change the
// load index, whose first load on the selection gives the defaults, then
// the values of FORM (NR of them), their distances passing CHECK. An index
// that no selected owner has, and a new load of zeros, are refused answers:
// asked again (a command file stops there), so that nothing is made of
// them unseen.
Step ask_given(bool change, std::int32_t lcase, std::int32_t kind, std::int32_t systems,
               std::int32_t code, std::int32_t sub, std::int32_t form, std::int32_t nr,
               const DistanceCheck& check, Given& given) {
  given = Given{};
  if (systems != 0 && !ask_coordinates(systems, given.cs)) return Step::Stop;
  if (change) {
    std::int32_t found = kNone;
    for (;;) {
      if (!ask_load_index(given.index)) return Step::Stop;
      found = first_selected_load(lcase, kind, code, given.index, sub);
      if (found != kNone) break;
      say(kind == 2 ? -7002 : -7006, -1);
      NEWTRY(1);
    }
    const LoadArrays stored = read_load(found);
    std::copy_n(stored.reals.begin(), std::min(stored.nr, nr), given.values.begin());
    given.cplx = stored.ints[0];
  }
  for (;;) {
    std::int32_t zero = 0, answers = 0;
    load_values(change ? 1 : 0, form, given.cplx, nr, given.values, zero, check, answers);
    if (aborted()) return Step::Stop;
    if (change || zero == 0) return Step::Ready;
    say(-7012, -1);
    NEWTRY(std::max(answers, 1));
  }
}

// --- load case ------------------------------------------------------------------------

// Step 1 of the frame; false on END or abort.
bool ask_load_case(bool change, std::int32_t& lcase) {
  for (;;) {
    std::int32_t choice = 0, number = 0;
    if (!ask_list_or_int(-2001, lcase, choice, number)) return false;
    if (choice != 0) return false;
    std::int32_t lc = kNone;
    if (change) {
      GIPLCA(number, lc);
      if (lc == kNone) {
        say_int(-7001, number, -1);
        NEWTRY(1);
        continue;
      }
    } else {
      if (number < 1 || number > int_item(ctl::kLargestNumber)) {
        say_int(-7026, number, -1);
        NEWTRY(1);
        continue;
      }
      GIPLCA(number, lc);
      std::int32_t below = kNone;
      if (lc == kNone && number >= 2) GIPLCA(number - 1, below);
      if (lc == kNone && number >= 2 && below == kNone) say(-7027, 1);
    }
    lcase = number;
    return true;
  }
}

// --- node loads -------------------------------------------------------------------------

// Subtypes of list -2003: LODINP form, load type code, second integer
// (prescribed kind) and number of integers.
struct NodeSubtype {
  std::int32_t form;
  std::int32_t code;
  std::int32_t sub;
  std::int32_t ni;
};
constexpr NodeSubtype kNodeSubtypes[3] = {{1, 3, 0, 1}, {2, 1, 1, 2}, {3, 1, 3, 2}};

// Prescribed loads need a prescribed degree of freedom wherever the load
// has a component: the node's own coordinate system decides which.
bool prescription_fits(std::int32_t node, const std::array<float, 14>& global,
                       const std::array<float, 14>& given, std::int32_t load_system,
                       std::int32_t cplx) {
  std::array<std::int32_t, 6> codes{};
  std::int32_t bnd = kNone;
  GNODIP(node, 0, 2, bnd);
  if (bnd != kNone) {
    std::int32_t number = 0, link = kNone;
    GBNDP(bnd, number, codes, link);
  }
  std::int32_t node_system = kNone;
  GNODIP(node, 0, 3, node_system);
  std::array<float, 14> local = global;
  if (node_system != kNone && node_system == load_system) {
    local = given;
  } else if (node_system != kNone) {
    const std::array<float, 9> m = transformation_axes(node_system);
    for (std::size_t k = 0; k < 12; k += 3) to_axes(m, &local[k]);
  }
  const float tol = real_item(ctl::kUnitVectorTolerance);
  const std::size_t checked = cplx == 1 ? 12 : 6;
  for (std::size_t k = 0; k < checked; ++k)
    if (codes[k % 6] != 2 && std::fabs(local[k]) >= tol) return false;
  return true;
}

// Steps 4 to 7 of node loads on the current selection.
Next node_values(bool change, std::int32_t lcase, const NodeSubtype& sub) {
  Given given;
  if (ask_given(change, lcase, 2, -2005, sub.code, sub.sub, sub.form, 12, {}, given) == Step::Stop)
    return Next::Stop;

  std::int32_t count = 0;
  const std::array<std::int32_t, 2> ints = {given.cplx, sub.sub};
  const bool stored_all = each_selected(2, [&](std::int32_t node) {
    std::int32_t target = kNone;
    if (change) {
      target = change_target(lcase, 2, node, sub.code, given.index, sub.sub);
      if (target == kNone) return true;
    }
    std::array<float, 14> global = given.values;
    if (given.cs.transformation) turn_load(given.cs.axes, global.data(), given.cplx);
    if (sub.code == 1 &&
        !prescription_fits(node, global, given.values, given.cs.pointer, given.cplx)) {
      say_int(-7011, node_number(node), -1);
      return true;
    }
    if (!store_load(change, target, lcase, 2, node, sub.code,
                    std::span(ints).first(static_cast<std::size_t>(sub.ni)),
                    std::span(global).first(12)))
      return false;
    ++count;
    return true;
  });
  if (!stored_all) return Next::Stop;
  report_count(change, count);
  return Next::Back;
}

Next node_loads(bool change, std::int32_t lcase) {
  LoadCommandState& memory = command_memory();
  for (;;) {
    std::int32_t nodes = 0, entries = 0;
    NUMNOD(nodes, entries);
    if (nodes == 0) {
      say(-206, -1);
      NEWTRY(1);
      return Next::Back;
    }
    std::int32_t choice = 0;
    if (!ask_list(-2003, choice, memory.node_subtype)) return Next::Stop;
    if (choice < 1 || choice > 3) return Next::Back;
    memory.node_subtype = choice;
    std::int32_t count = 0;
    if (!select_nodes(count)) return Next::Stop;
    if (count > 0 && node_values(change, lcase, kNodeSubtypes[choice - 1]) == Next::Stop)
      return Next::Stop;
    CMDEND();
  }
}

// --- element loads ------------------------------------------------------------------------

enum class ElementKind { Point, Distributed, Line, TemperatureSame, TemperatureDifferent };

// LODINP form, load type code, second integer, integers and reals stored.
struct ElementSubtype {
  std::int32_t form;
  std::int32_t code;
  std::int32_t sub;
  std::int32_t ni;
  std::int32_t nr;
};

ElementSubtype element_subtype(ElementKind kind) {
  switch (kind) {
    case ElementKind::Point: return {5, 4, 2, 7, 14};
    case ElementKind::Distributed: return {4, 4, 1, 7, 14};
    case ElementKind::Line: return {9, 4, 1, 7, 14};
    case ElementKind::TemperatureSame: return {6, 5, 1, 5, 4};
    case ElementKind::TemperatureDifferent: return {7, 5, 1, 5, 4};
  }
  MSGSYS("LOAD  ");
}

bool is_temperature(ElementKind kind) {
  return kind == ElementKind::TemperatureSame || kind == ElementKind::TemperatureDifferent;
}

// The integers of an element load.
std::array<std::int32_t, 7> element_ints(ElementKind kind, std::int32_t cplx, std::int32_t mode) {
  if (is_temperature(kind))
    return {0, 1, 2, 0, kind == ElementKind::TemperatureSame ? 1 : 2, 0, 0};
  return {cplx, kind == ElementKind::Point ? 2 : 1, 6, 0, 0, 0, mode};
}

// The line of a LINE-LOAD: its end values at A and at B.
struct LineValues {
  std::array<float, 3> a{};
  std::array<float, 3> b{};
  std::array<float, 6> first{};  // forces and second part at A
  std::array<float, 6> delta{};  // at B less at A
};

LineValues line_values(const std::array<std::int32_t, 3>& ends, const std::array<float, 14>& v) {
  if (ends[0] == kNone || ends[1] == kNone) MSGSYS("LOAD  ");
  LineValues line;
  GNODXZ(ends[0], line.a);
  GNODXZ(ends[1], line.b);
  for (std::size_t j = 0; j < 3; ++j) {
    line.first[j] = v[2 + j];
    line.first[3 + j] = v[8 + j];
    line.delta[j] = v[5 + j] - v[2 + j];
    line.delta[3 + j] = v[11 + j] - v[8 + j];
  }
  return line;
}

// The element's end values of a line load, by the projections of its nodes.
void interpolate_line(std::int32_t element, const LineValues& line, std::array<float, 14>& v) {
  std::int32_t nodes[2] = {kNone, kNone}, count = 0;
  GELBIP(element, 2, nodes, count);
  v[0] = 0.0f;
  v[1] = 0.0f;
  for (std::size_t k = 0; k < 2; ++k) {
    std::array<float, 3> xyz{}, foot{};
    float distance = 0.0f, t = 0.0f;
    GNODXZ(nodes[k], xyz);
    PRJLIN(xyz.data(), line.a.data(), line.b.data(), 3, foot.data(), distance, t);
    for (std::size_t j = 0; j < 3; ++j) {
      v[2 + 3 * k + j] = line.first[j] + t * line.delta[j];
      v[8 + 3 * k + j] = line.first[3 + j] + t * line.delta[3 + j];
    }
  }
}

// Whether the distance of point P (0 or 1) in V fits ELEMENT: a point load
// within 1/200 to 199/200 of the length, a distributed load within the
// length of a beam and without distances on a truss; false after the
// message naming the element. An element without a length takes no load
// and refuses nothing.
bool distance_fits(std::int32_t element, ElementKind kind, std::int32_t mode, std::int32_t p,
                   std::span<const float> v) {
  float length = 0.0f;
  std::int32_t status = 0, type = 0;
  ELFLEN(element, mode, length, status);
  if (status != 0) return true;
  GELIDT(element, 207, type);
  if (kind == ElementKind::Point) {
    if (v[0] < 0.005f * length || v[0] > 0.995f * length) {
      say_int(-7010, element_number(element), -1);
      return false;
    }
  } else if (kind == ElementKind::Distributed && type == 15) {
    if (p == 1 && v[0] + v[1] > length) {
      say_int(-7009, element_number(element), -1);
      return false;
    }
  } else if (kind == ElementKind::Distributed && v[static_cast<std::size_t>(p)] != 0.0f) {
    say_int(-7008, element_number(element), -1);
    return false;
  }
  return true;
}

// Whether the element has a length for the distance mode (sub-step 3);
// one without is passed over without a message.
bool has_length(std::int32_t element, std::int32_t mode) {
  float length = 0.0f;
  std::int32_t status = 0;
  ELFLEN(element, mode, length, status);
  return status == 0;
}

// Element types a new load of KIND may go on.
bool type_allowed(std::int32_t element, ElementKind kind) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  return kind == ElementKind::Point ? type == 15 : type == 10 || type == 15;
}

// Steps 4 to 8 of element loads on the current selection.
Next element_values(bool change, std::int32_t lcase, ElementKind kind,
                    const std::array<std::int32_t, 3>& ends) {
  const ElementSubtype sub = element_subtype(kind);
  const std::int32_t mode = int_item(ctl::kElementLoadDistance);
  Given given;
  // A distance that an element the load goes on cannot take is a refused
  // answer, whichever other elements could: each such element is named.
  const DistanceCheck fits = [&](std::int32_t p, std::span<const float> v) {
    bool all = true;
    each_selected(4, [&](std::int32_t element) {
      const bool loaded =
          change ? find_load(owner_head(lcase, 4, element), sub.code, given.index, sub.sub) != kNone
                 : type_allowed(element, kind);
      if (loaded && !distance_fits(element, kind, mode, p, v)) all = false;
      return true;
    });
    return all;
  };
  if (ask_given(change, lcase, 4, is_temperature(kind) ? 0 : -2013, sub.code, sub.sub, sub.form,
                sub.nr, fits, given) == Step::Stop)
    return Next::Stop;
  LineValues line;
  if (kind == ElementKind::Line) line = line_values(ends, given.values);

  const std::array<std::int32_t, 7> ints = element_ints(kind, given.cplx, mode);
  std::int32_t count = 0;
  const bool stored_all = each_selected(4, [&](std::int32_t element) {
    std::int32_t target = kNone;
    if (change) {
      target = change_target(lcase, 4, element, sub.code, given.index, sub.sub);
      if (target == kNone) return true;
    } else if (!type_allowed(element, kind)) {
      say_int(-7008, element_number(element), -1);
      return true;
    }
    std::array<float, 14> v = given.values;
    if (!is_temperature(kind)) {
      if (!has_length(element, mode)) return true;
      if (kind == ElementKind::Line) interpolate_line(element, line, v);
      if (given.cs.system != 1) {
        std::array<float, 9> axes = given.cs.axes;
        if (!given.cs.transformation) {
          std::int32_t deflt = 0, status = 0;
          ELAXLD(element, real_item(ctl::kUnitVectorTolerance), axes, deflt, status);
          if (status != 0) MSGSYS("LOAD  ");
        }
        turn_load(axes, &v[2], given.cplx);
      }
    }
    if (!store_load(change, target, lcase, 4, element, sub.code,
                    std::span(ints).first(static_cast<std::size_t>(sub.ni)),
                    std::span(v).first(static_cast<std::size_t>(sub.nr))))
      return false;
    ++count;
    return true;
  });
  if (!stored_all) return Next::Stop;
  report_count(change, count);
  return Next::Back;
}

// The subtype of list -2004 (and -2016 for temperatures) into KIND: END of
// the subtype goes back to the load type list, END of the temperature
// option asks the subtype again.
enum class Pick { Kind, Back, Again, Stop };

Pick ask_element_kind(ElementKind& kind) {
  LoadCommandState& memory = command_memory();
  std::int32_t choice = 0;
  if (!ask_list(-2004, choice, memory.element_subtype)) return Pick::Stop;
  if (choice < 1 || choice > 4) return Pick::Back;
  memory.element_subtype = choice;
  if (choice == 1) kind = ElementKind::Point;
  if (choice == 2) kind = ElementKind::Distributed;
  if (choice == 3) kind = ElementKind::Line;
  if (choice != 4) return Pick::Kind;
  std::int32_t option = 0;
  if (!ask_list(-2016, option)) return Pick::Stop;
  if (option == 1) kind = ElementKind::TemperatureSame;
  if (option == 2) kind = ElementKind::TemperatureDifferent;
  return option == 1 || option == 2 ? Pick::Kind : Pick::Again;
}

Next element_loads(bool change, std::int32_t lcase) {
  for (;;) {
    std::int32_t elements = 0;
    NUMEL(elements);
    if (elements == 0) {
      say(-302, -1);
      NEWTRY(1);
      return Next::Back;
    }
    ElementKind kind = ElementKind::Point;
    const Pick pick = ask_element_kind(kind);
    if (pick == Pick::Stop) return Next::Stop;
    if (pick == Pick::Back) return Next::Back;
    if (pick == Pick::Again) continue;
    const std::int32_t preset = kind == ElementKind::Line ? 3 : 0;
    std::int32_t count = 0;
    std::array<std::int32_t, 3> ends{};
    if (!select_elements(preset, count, ends)) return Next::Stop;
    if (count > 0 && element_values(change, lcase, kind, ends) == Next::Stop)
      return Next::Stop;
    CMDEND();
  }
}

// --- loads of the structure ------------------------------------------------------------------

Next gravity(bool change, std::int32_t lcase) {
  std::int32_t load = structure_load(lcase, 1);
  if (change == (load == kNone)) {
    say(change ? -7017 : -7016, -1);
    NEWTRY(1);
    return Next::Back;
  }
  std::array<float, 3> g = {0.0f, 0.0f, -9.81f};
  std::array<std::int32_t, 2> ints = {0, 0};
  if (change) {
    const LoadArrays stored = read_load(load);
    std::copy_n(stored.reals.begin(), 3, g.begin());
    ints = {stored.ints[0], stored.ints[1]};
  }
  std::int32_t answer = 0;
  // The stored answer is 0 or 1, but a damaged word may hold any value.
  if (!ask_list(-2012, answer, change && ints[1] >= 1 ? 2 : 1)) return Next::Stop;
  ints[1] = answer - 1;
  // No gravity at all is a refused answer: the three are asked again.
  const std::array<float, 3> deflt = g;
  for (;;) {
    for (std::size_t j = 0; j < 3; ++j)
      if (!ask_real(prompt_with(-7021, {kAxis[j]}), deflt[j], true, g[j])) return Next::Stop;
    if (change || g[0] != 0.0f || g[1] != 0.0f || g[2] != 0.0f) break;
    say(-7012, -1);
    NEWTRY(3);
  }
  if (!store_load(change, load, lcase, 1, kNone, 1, ints, g)) return Next::Stop;
  report_count(change, 1);
  CMDEND();
  return Next::Back;
}

// The two axis points; asked again while they are too close to give an axis.
bool ask_axis(const std::array<float, 8>& deflt, std::array<float, 8>& v) {
  for (;;) {
    for (std::size_t p = 0; p < 2; ++p)
      for (std::size_t j = 0; j < 3; ++j)
        if (!ask_real(prompt_with(-7031, {kPoint[p], kAxis[j]}), deflt[3 * p + j], true,
                      v[3 * p + j]))
          return false;
    const float distance = VECDST(3, &v[0], &v[3]);
    if (distance >= CORTOL() && distance > 0.0f) return true;
    BLMMSG(-7028);
    MSGPRE(distance);
    MSGUSE(-1);
    NEWTRY(6);
  }
}

Next rotation(bool change, std::int32_t lcase) {
  std::int32_t load = structure_load(lcase, 4);
  if (change == (load == kNone)) {
    say(change ? -7030 : -7029, -1);
    NEWTRY(1);
    return Next::Back;
  }
  std::array<float, 8> deflt{};
  std::int32_t stored_count = 8;
  if (change) {
    const LoadArrays stored = read_load(load);
    stored_count = std::min(stored.nr, 8);
    std::copy_n(stored.reals.begin(), stored_count, deflt.begin());
  }
  std::array<float, 8> v = deflt;
  if (!ask_axis(deflt, v)) return Next::Stop;
  for (;;) {
    if (!ask_real(prompt(-7032), deflt[6], change, v[6])) return Next::Stop;
    if ((!change || stored_count >= 8) && !ask_real(prompt(-7033), deflt[7], change, v[7]))
      return Next::Stop;
    if (change || v[6] != 0.0f || v[7] != 0.0f) break;
    say(-7012, -1);
    NEWTRY(2);
  }
  // A change keeps the stored integers; a new load's second integer is 0.
  const std::array<std::int32_t, 2> ints = {0, 0};
  const std::span<const std::int32_t> stored_ints =
      change ? std::span<const std::int32_t>() : std::span<const std::int32_t>(ints);
  if (!store_load(change, load, lcase, 1, kNone, 4, stored_ints,
                  std::span(v).first(static_cast<std::size_t>(stored_count))))
    return Next::Stop;
  report_count(change, 1);
  CMDEND();
  return Next::Back;
}

// --- frame ----------------------------------------------------------------------------------

enum class LoadType { Node, Element, Gravity, ToMasses, Rotation, End };

// Step 2 and the branches; returns when END is answered (back to the load
// case) or the handler ends.
Next load_types(bool change, std::int32_t lcase) {
  static constexpr LoadType kLoadList[] = {LoadType::Node, LoadType::Element, LoadType::Gravity,
                                           LoadType::Rotation, LoadType::End};
  static constexpr LoadType kChangeList[] = {LoadType::Node, LoadType::Element, LoadType::Gravity,
                                             LoadType::ToMasses, LoadType::Rotation, LoadType::End};
  for (;;) {
    std::int32_t choice = 0;
    if (!ask_list(change ? -2007 : -2002, choice)) return Next::Stop;
    const std::span<const LoadType> types =
        change ? std::span<const LoadType>(kChangeList) : std::span<const LoadType>(kLoadList);
    if (choice < 1 || choice > static_cast<std::int32_t>(types.size())) return Next::Back;
    Next next = Next::Back;
    switch (types[static_cast<std::size_t>(choice - 1)]) {
      case LoadType::Node: next = node_loads(change, lcase); break;
      case LoadType::Element: next = element_loads(change, lcase); break;
      case LoadType::Gravity: next = gravity(change, lcase); break;
      case LoadType::ToMasses: next = to_masses(lcase) ? Next::Back : Next::Stop; break;
      case LoadType::Rotation: next = rotation(change, lcase); break;
      case LoadType::End: return Next::Back;
    }
    if (next == Next::Stop) return Next::Stop;
  }
}

}  // namespace

void LOAD(std::int32_t CHANGE, std::int32_t& LCASE) {
  const bool change = CHANGE != 0;
  while (ask_load_case(change, LCASE))
    if (load_types(change, LCASE) == Next::Stop) return;
}

void reset_load_command() { command_memory() = LoadCommandState{}; }

}  // namespace blm
