// NODE and CHANGE NODE with a node number: one node per item, each item one
// line of the command log.
//
// Under automatic numbering the NODE list's answer is the X coordinate of a
// node that takes the next free number; the logged line is rewritten to
// carry that number before the X value, so that it replays without
// automatic numbering.
#include <algorithm>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/numbering.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/nodes.h"
#include "modelling/upper_seam.h"
#include "runtime/text/text.h"

namespace blm {

namespace nd = node_dialog;

namespace {

// The X value of the next automatically numbered node, or END. False after
// END or an abort.
bool next_x_value(std::int32_t deflt, float& xvalue) {
  std::string title(80, ' ');
  std::vector<std::string> alts(1, std::string(40, ' '));
  std::int32_t own = 0;
  std::int32_t nalt = 0;
  BLMNXA(-146, 1, own, title, alts, nalt);
  PUTINT(deflt);
  ALTREA();
  DEFOFF();
  std::int32_t choice = -1;
  NXTALT(choice, 0, title, alts, nalt);
  if (nd::aborted() || choice != 0) return false;
  xvalue = GETREA();
  return true;
}

// The three coordinates of the item: the defaults are the last node's; X
// is the value handed in under automatic numbering. False after an abort.
bool ask_coordinates(bool automatic, std::int32_t number, float xvalue, float (&xyz)[3]) {
  const CommandState& state = command_state();
  for (int k = 0; k < 3; ++k) {
    if (automatic && k == 0) {
      VOKRLG(nd::number_text(number), 1);
      INSTXT(exact_real_text(xvalue));
      xyz[0] = xvalue;
    } else {
      const std::string letter(1, nd::axis_letter(k));
      NXTREA(xyz[k], state.last_node[k], nd::filled_text(nd::prompt(-6502), letter));
    }
    if (nd::aborted()) return false;
  }
  return true;
}

// Creates or moves the node of the item. False when the creation failed.
bool store(std::int32_t mode, std::int32_t number, std::int32_t& node, const float (&xyz)[3]) {
  if (mode == 0) {
    std::int32_t status = 0;
    NEWNDN(number, xyz, node, status);
    return status == 0;
  }
  float old[3];
  GNODXZ(node, old);
  PNODXZ(node, xyz);
  ALINOD(node, old);
  UPDALI(NONEPT(), 0);
  return true;
}

}  // namespace

void NODECM(std::int32_t& number, float& xvalue, std::int32_t& mode) {
  std::int32_t automatic = 0;
  if (mode == 0) AUTNUM(automatic);
  CommandState& state = command_state();
  bool accepted = false;
  std::int32_t last_accepted = 0;
  for (;;) {
    std::int32_t node = NONEPT();
    if (CHNDNO(number, mode, 1, node) == 0) {
      if (mode != 0) GNODXZ(node, state.last_node);
      float xyz[3];
      if (!ask_coordinates(automatic != 0, number, xvalue, xyz)) break;
      if (!store(mode, number, node, xyz)) break;
      upper_seam().SETPKD(1);
      nd::highlight_node(node);
      nd::raise_next_node(number);
      std::copy(xyz, xyz + 3, state.last_node);
      if (INTACT() != 0) nd::redisplay();
      if (automatic != 0) WRILOG();
      CMDEND();
      accepted = true;
      last_accepted = number;
    }
    // The next number: one above the last node of this call when that is
    // free, else the next free node number.
    const std::int32_t candidate = accepted ? last_accepted + 1 : state.next_node;
    std::int32_t unused = NONEPT();
    const std::int32_t deflt = NDFREE(candidate, unused) ? candidate : state.next_node;
    if (automatic != 0) {
      if (!next_x_value(deflt, xvalue)) break;
      number = deflt;
      continue;
    }
    if (mode != 0) nd::node_picking(true);
    const nd::Answer answer =
        nd::number_or_end(nd::prompt(-6501), mode == 0 ? deflt : nd::kNoDefault, number);
    if (mode != 0) nd::node_picking(false);
    if (answer != nd::Answer::Number) break;
  }
  nd::node_picking(false);
}

}  // namespace blm
