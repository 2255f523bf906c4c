// NODE / CHANGE NODE INTERSECTION, and CHANGE NODE TRANSLATE and ROTATE.
#include <algorithm>
#include <array>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/node_numbers.h"
#include "modelling/nodes/nodes.h"
#include "modelling/sets/sets.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace nd = node_dialog;

namespace {

// The angle tolerance is read in degrees, while LLCLO0 is handed radians.
constexpr float kDegreesToRadians = 0.017453292f;

// The four line nodes (NODE k LINE l), each an existing node. False after
// END or an abort.
bool ask_two_lines(std::array<nd::Point, 4>& points) {
  nd::node_picking(true);
  // j moves on only when a node is accepted, so an undefined number repeats the same question and
  // keeps the earlier answers.
  for (int j = 0; j < 4;) {
    std::int32_t number = 0;
    const std::string title = nd::filled(nd::prompt(-6512), j % 2 + 1, j / 2 + 1);
    if (nd::number_or_end(title, nd::kNoDefault, number) != nd::Answer::Number) return false;
    std::int32_t node = NONEPT();
    GIPNOD(number, node);
    if (node == NONEPT()) {
      nd::refuse_number(-105, number, 1);
      continue;
    }
    points[static_cast<std::size_t>(j++)] = nd::coordinates(node);
  }
  nd::node_picking(false);
  return true;
}

}  // namespace

// Each pass takes two lines, finds their closest approach, and creates a node there (mode 0) or
// moves an existing one to it. Lines that do not meet send the user back to the first line node.
void NODINT(std::int32_t& mode) {
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  float distance_tolerance = 0.0f;
  float angle = 0.0f;
  GETR(ctl::kCoordinateTolerance, distance_tolerance);
  GETR(ctl::kAngleTolerance, angle);
  for (;;) {
    std::array<nd::Point, 4> p;
    if (!ask_two_lines(p)) break;
    float q1[3];
    float q2[3];
    float d = 0.0f;
    std::int32_t inside = 0;
    std::int32_t status = -1;
    LLCLO0(p[0].x, p[1].x, p[2].x, p[3].x, 3, angle * kDegreesToRadians, q1, q2, d, inside, status);
    // A gap below the tolerance counts as meeting even outside the given segments; a gap exactly
    // equal to it counts only when inside is 1.
    const bool meet = status == 0 && (d < distance_tolerance || (d == distance_tolerance && inside == 1));
    if (!meet) {
      nd::refuse(-113, 4);
      continue;
    }
    std::int32_t number = 0;
    // The number is settled only after the lines are known to meet, so a refused pair uses up no
    // automatic number.
    if (!node_numbers::single_node_number(mode, automatic, number)) break;
    std::int32_t node = NONEPT();
    if (mode == 0) {
      std::int32_t created = 0;
      NEWNDN(number, q1, node, created);
      if (created != 0) break;
    } else {
      GIPNOD(number, node);
      float old[3];
      // The old position must be read before PNODXZ overwrites it, because ALINOD needs it.
      GNODXZ(node, old);
      PNODXZ(node, q1);
      ALINOD(node, old);
    }
    nd::raise_next_node(number);
    CMDEND();
    nd::highlight_node(node);
    nd::redisplay();
  }
  // ask_two_lines returns with picking still on after END or an abort, so it is switched off here
  // for every way out of the loop.
  nd::node_picking(false);
}

// Kind 1 adds a delta vector; any other kind applies the axes of a stored transformation. All
// questions and the node selection come before the first change, so leaving early keeps the model
// as it was.
void NODMOV(std::int32_t& kind) {
  float tolerance = 0.0f;
  GETR(ctl::kCoordinateTolerance, tolerance);
  float delta[3] = {0.0f, 0.0f, 0.0f};
  float axes[12] = {};
  if (kind == 1) {
    for (;;) {
      for (int k = 0; k < 3; ++k) {
        NXTREA(delta[k], 0.0f,
               nd::filled_text(nd::prompt(-6507), std::string(1, nd::axis_letter(k))));
        if (nd::aborted()) return;
      }
      // The length must exceed the tolerance; an equal length is refused, and all three components
      // are asked again.
      if (VECLEN(3, delta) > tolerance) break;
      nd::refuse(-104, 3);
    }
  } else {
    BLMMSG(-117);
    MSGUSE(1);
    for (;;) {
      std::int32_t number = 0;
      DEFOFF();
      NXTINT(number, 0, nd::prompt(-7023));
      if (nd::aborted()) return;
      std::int32_t transformation = NONEPT();
      GIPTRN(number, transformation);
      if (transformation != NONEPT()) {
        GTRNP(transformation, number, axes);
        break;
      }
      nd::refuse_number(-7018, number, 1);
    }
  }
  std::int32_t selected = 0;
  std::int32_t selection_mode = 0;
  std::array<std::int32_t, 3> line_nodes{};
  std::int32_t status = 0;
  SELNOD(1, selected, selection_mode, line_nodes, status);
  if (status != 1 || nd::aborted() || selected <= 0) return;
  std::int32_t node = NONEPT();
  // The walk covers every node in the model, and the mark picks out the selected ones. Each new
  // position depends only on that node's own old one, so the order of the walk does not affect the
  // coordinates.
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
    std::int32_t mark = 0;
    GNODTG(node, 1, mark);
    if (mark != 1) continue;
    float old[3];
    float moved[3];
    GNODXZ(node, old);
    if (kind == 1) {
      VECADD(old, delta, 3, moved);
    } else {
      // new_j = old . e_j: the row vector times the matrix of the axes.
      MATMUL(old, axes, moved, 1, 3, 3);
    }
    PNODXZ(node, moved);
    ALINOD(node, old);
  }
  // The picture is renewed once after all the moves, not once per node as in NODINT.
  nd::redisplay();
}

}  // namespace blm
