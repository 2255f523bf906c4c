// NODE / CHANGE NODE GROUP and LINE: many nodes in one item.
//
// Both ask everything of an item first and change the model only at the
// end of it, so an abort or END during the questions leaves the item
// without effect. Nodes are made (or moved) in order, which lets a group
// copy itself: a reference node may be an earlier node of the same group.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/element_commands.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/node_numbers.h"
#include "modelling/nodes/nodes.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace nd = node_dialog;

namespace {

float coordinate_tolerance() {
  float value = 0.0f;
  GETR(ctl::kCoordinateTolerance, value);
  return value;
}

// A number of node NUMBER or END, checked with CHNDNO in MODE; asked again
// until accepted. False after END or an abort.
bool checked_node(std::int32_t mode, std::string_view title, std::int32_t deflt,
                  std::int32_t& number) {
  for (;;) {
    if (nd::number_or_end(title, deflt, number) != nd::Answer::Number) return false;
    std::int32_t node = NONEPT();
    if (CHNDNO(number, mode, 1, node) == 0) return true;
  }
}

// The delta vector, longer than the coordinate tolerance. False after an
// abort.
bool ask_delta(float (&delta)[3]) {
  for (;;) {
    for (int k = 0; k < 3; ++k) {
      NXTREA(delta[k], 0.0f, nd::filled_text(nd::prompt(-6507), std::string(1, nd::axis_letter(k))));
      if (nd::aborted()) return false;
    }
    if (VECLEN(3, delta) > coordinate_tolerance()) return true;
    nd::refuse(-104, 3);
  }
}

// Creates node NUMBER at XYZ (MODE 0) or moves it there and re-checks the
// alignment at it; then books it (SKIP: a new node's next free number is
// moved past numbers in use). False when the creation failed.
bool place_node(std::int32_t mode, std::int32_t number, const float (&xyz)[3], bool skip) {
  std::int32_t node = NONEPT();
  if (mode == 0) {
    std::int32_t status = 0;
    NEWNDN(number, xyz, node, status);
    if (status != 0) return false;
  } else {
    GIPNOD(number, node);
    float old[3];
    GNODXZ(node, old);
    PNODXZ(node, xyz);
    ALINOD(node, old);
  }
  nd::raise_next_node(number);
  if (mode == 0 && skip) command_state().next_node = skip_used_node_numbers(command_state().next_node);
  nd::highlight_node(node);
  return true;
}

// --- GROUP -------------------------------------------------------------------------

struct Group {
  std::int32_t first = 0;
  std::int32_t step = 1;
  std::int32_t count = 0;
  std::int32_t ref_first = 0;
  std::int32_t ref_step = 1;

  std::int32_t number(std::int32_t i) const { return first + i * step; }
  std::int64_t reference(std::int32_t i) const {
    return ref_first + static_cast<std::int64_t>(i) * ref_step;
  }
};

enum class Step { Done, Again, Stop };

// First node, last node and step of the group. Stop after END or an abort.
Step ask_group_numbers(std::int32_t mode, Group& g) {
  nd::node_picking(true);
  std::int32_t last = 0;
  const std::int32_t deflt = mode == 0 ? command_state().next_node : nd::kNoDefault;
  if (!checked_node(mode, nd::prompt(-6510), deflt, g.first)) return Step::Stop;
  if (!checked_node(mode, nd::prompt(-6503), nd::kNoDefault, last)) return Step::Stop;
  nd::node_picking(false);
  NXTINT(g.step, 1, nd::prompt(-6504));
  if (nd::aborted()) return Step::Stop;
  if (GRPCHK(g.first, last, g.step) == 0) {
    nd::refuse(-102, 3);
    return Step::Again;
  }
  g.count = (last - g.first) / g.step + 1;
  for (std::int32_t i = 0; i < g.count; ++i) {
    std::int32_t node = NONEPT();
    const bool free = NDFREE(g.number(i), node);
    if (mode == 0 && !free) {
      nd::refuse_number(-101, g.number(i), 3);
      return Step::Again;
    }
    if (mode != 0 && free) {
      nd::refuse_number(-105, g.number(i), 3);
      return Step::Again;
    }
  }
  return Step::Done;
}

// Reference node I exists, or is a node of the group made before node I.
bool reference_known(std::int32_t mode, const Group& g, std::int32_t i) {
  const std::int64_t ref = g.reference(i);
  if (!node_numbers::in_range(static_cast<double>(ref))) return false;
  std::int32_t node = NONEPT();
  if (!NDFREE(static_cast<std::int32_t>(ref), node)) return true;
  if (mode != 0) return false;
  for (std::int32_t j = 0; j < i; ++j)
    if (g.number(j) == ref) return true;
  return false;
}

bool ask_references(std::int32_t mode, Group& g) {
  for (;;) {
    DEFOFF();
    NXTINT(g.ref_first, 0, nd::prompt(-6505));
    if (nd::aborted()) return false;
    NXTINT(g.ref_step, 1, nd::prompt(-6506));
    if (nd::aborted()) return false;
    std::int32_t unknown = -1;
    for (std::int32_t i = 0; i < g.count && unknown < 0; ++i)
      if (!reference_known(mode, g, i)) unknown = i;
    if (unknown < 0) return true;
    const std::int64_t ref = g.reference(unknown);
    nd::refuse_number(-103, static_cast<std::int32_t>(std::clamp<std::int64_t>(ref, INT32_MIN, INT32_MAX)), 2);
  }
}

}  // namespace

void NODGRP(std::int32_t& mode) {
  for (;;) {
    Group g;
    const Step numbers = ask_group_numbers(mode, g);
    if (numbers == Step::Stop) break;
    if (numbers == Step::Again) continue;
    if (!ask_references(mode, g)) break;
    float delta[3];
    if (!ask_delta(delta)) break;
    bool failed = false;
    for (std::int32_t i = 0; i < g.count && !failed; ++i) {
      std::int32_t reference = NONEPT();
      GIPNOD(static_cast<std::int32_t>(g.reference(i)), reference);
      const nd::Point from = nd::coordinates(reference);
      float xyz[3];
      for (int c = 0; c < 3; ++c) xyz[c] = from.x[c] + delta[c];
      failed = !place_node(mode, g.number(i), xyz, false);
      if (!failed) nd::redisplay();
    }
    if (failed) break;
    CMDEND();
  }
  nd::node_picking(false);
}

// --- LINE --------------------------------------------------------------------------

namespace {

enum Numbering : std::int32_t { kList = 0, kStep = 1, kAuto = 2 };

// The two end nodes, different and farther apart than the coordinate
// tolerance. Stop after END or an abort.
Step ask_line_ends(std::int32_t (&ends)[2]) {
  nd::node_picking(true);
  std::int32_t numbers[2] = {0, 0};
  for (int k = 0; k < 2;) {
    if (nd::number_or_end(nd::prompt(k == 0 ? -6509 : -6517), nd::kNoDefault, numbers[k]) !=
        nd::Answer::Number)
      return Step::Stop;
    GIPNOD(numbers[k], ends[k]);
    if (ends[k] == NONEPT()) {
      nd::refuse_number(-105, numbers[k], 1);
      continue;
    }
    ++k;
  }
  nd::node_picking(false);
  if (numbers[0] == numbers[1]) {
    nd::refuse(-111, 2);
    return Step::Again;
  }
  const nd::Point p1 = nd::coordinates(ends[0]);
  const nd::Point p2 = nd::coordinates(ends[1]);
  if (VECDST(3, p1.x, p2.x) <= coordinate_tolerance()) {
    nd::refuse(-112, 2);
    return Step::Again;
  }
  return Step::Done;
}

// How the COUNT new nodes are numbered; NUMBERS filled for a list or a
// series. False after an abort (or a refused automatic AUTO).
bool ask_line_numbering(std::int32_t mode, std::int32_t automatic, std::int32_t count,
                        std::vector<std::int32_t>& numbers, std::int32_t& kind) {
  CommandState& state = command_state();
  for (;;) {
    if (mode == 0 && automatic != 0) {
      INSTXT("AUTO");
      WRILOG();
      kind = kAuto;
    } else {
      if (mode == 0) state.next_node = skip_used_node_numbers(state.next_node);
      std::string title(80, ' ');
      std::vector<std::string> alts(2, std::string(40, ' '));
      std::int32_t own = 0;
      std::int32_t nalt = 0;
      BLMNXA(-1001, 2, own, title, alts, nalt);
      if (mode != 0) nalt = 1;  // STEP only: existing nodes are moved
      ALTINT();
      DEFOFF();
      PUTINT(state.next_node);
      kind = -1;
      NXTALT(kind, 0, nd::filled(title, count), alts, nalt);
      if (nd::aborted()) return false;
    }
    if (kind == kList) return node_numbers::number_list(mode, count, numbers, GETINT());
    if (kind == kStep) return node_numbers::number_series(mode, count, numbers, false);
    if (node_numbers::auto_numbers_fit(count, automatic)) return true;
    if (automatic != 0) return false;
  }
}

}  // namespace

void NODLIN(std::int32_t& mode) {
  std::int32_t automatic = 0;
  if (mode == 0) AUTNUM(automatic);
  for (;;) {
    std::int32_t ends[2] = {NONEPT(), NONEPT()};
    const Step line = ask_line_ends(ends);
    if (line == Step::Stop) break;
    if (line == Step::Again) continue;
    std::int32_t divisions = 0;
    INPDIV(500, divisions);
    if (nd::aborted()) break;
    const std::int32_t count = divisions - 1;
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(count), 0);
    std::int32_t kind = kAuto;
    if (!ask_line_numbering(mode, automatic, count, numbers, kind)) break;
    std::vector<float> spacings(static_cast<std::size_t>(divisions), 0.0f);
    float length = 0.0f;
    INPSPC(ends[0], ends[1], divisions, spacings, length);
    if (nd::aborted()) break;
    const nd::Point p1 = nd::coordinates(ends[0]);
    const nd::Point p2 = nd::coordinates(ends[1]);
    float along = 0.0f;
    bool failed = false;
    for (std::int32_t i = 0; i < count && !failed; ++i) {
      std::int32_t number = numbers[static_cast<std::size_t>(i)];
      if (kind == kAuto) number = skip_used_node_numbers(command_state().next_node);
      along = along + spacings[static_cast<std::size_t>(i)];
      const float t = along / length;
      float xyz[3];
      for (int c = 0; c < 3; ++c) xyz[c] = p1.x[c] + t * (p2.x[c] - p1.x[c]);
      failed = !place_node(mode, number, xyz, true);
    }
    if (failed) break;
    nd::redisplay();
    CMDEND();
  }
  nd::node_picking(false);
}

}  // namespace blm
