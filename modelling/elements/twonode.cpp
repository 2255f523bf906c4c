// ELEMENT with an element number, CHANGE ELEMENT, and the element-number
// check CHELNO.
//
// ELELIN is an item loop over one state: the number in hand. An item either
// creates (or changes) one element or is refused with a new try; both go
// back to the item prompt, which ends the loop on END or an abort. Under
// automatic numbering the user types node numbers where element numbers
// would stand: the command log is rewritten so that it reads as if the
// element number had been typed, and replays without automatic numbering.
#include <array>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/elements/element_commands.h"
#include "modelling/nodes/nodes.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

using namespace elemcmd;

// Nodes per element type: the ground elements and the pile-soil element have
// one.
std::int32_t nodes_of_type(std::int32_t type) {
  return (type == 18 || type == 19 || type == 45) ? 1 : 2;
}

// What became of one item.
enum class Item { Done, Refused, End };

// Asks node K (0 or 1) of an element until a node answers: its pointer and
// number, or false after an abort. DEFAULT_NUMBER 0 means no default.
bool ask_node(std::int32_t k, std::int32_t default_number, std::int32_t& node,
              std::int32_t& number) {
  const std::string prompt = prompt_text(k == 0 ? -6602 : -6603);
  for (;;) {
    if (default_number == 0) DEFOFF();
    NXTINT(number, default_number, prompt);
    if (aborted()) return false;
    GIPNOD(number, node);
    if (node != NONEPT()) return true;
    refuse(-105, number);
    NEWTRY(1);
  }
}

// The checks shared by ELEMENT and CHANGE ELEMENT: two different nodes, and
// a length above the coordinate tolerance except for shim and general
// springs (type 40). On a refusal the element number and both nodes are
// asked again.
bool nodes_acceptable(std::int32_t type, std::int32_t nnodes, const std::int32_t* nodes) {
  if (nnodes < 2) return true;
  if (nodes[0] == nodes[1]) {
    refuse(-202);
    NEWTRY(3);
    return false;
  }
  if (type == 40) return true;
  float a[3];
  float b[3];
  node_xyz(nodes[0], a);
  node_xyz(nodes[1], b);
  if (VECDST(3, a, b) <= real_parameter(ctl::kCoordinateTolerance)) {
    refuse(-201);
    NEWTRY(3);
    return false;
  }
  return true;
}

// Boundary-record upkeep for every node of a new (MODE 0) or removed (MODE
// 1) element of TYPE; false when it failed.
bool upkeep(std::int32_t type, std::int32_t mode, std::int32_t nnodes, const std::int32_t* nodes) {
  for (std::int32_t k = 0; k < nnodes; ++k) {
    std::int32_t flag = 0;
    std::int32_t status = 0;
    UPDNBC(nodes[k], type, mode, flag, status);
    if (flag != 0 || status != 0) return false;
  }
  return true;
}

struct Session {
  std::int32_t type = 0;
  std::int32_t nonstructural = 0;
  std::int32_t automatic = 0;
  std::int32_t section = NONEPT();
  std::int32_t material = NONEPT();
};

// Steps 3 to 11 of one new element: nodes, checks, creation. FIRST_NODE is
// node 1's number under automatic numbering.
Item create_element(const Session& s, std::int32_t number, std::int32_t first_node) {
  const std::int32_t nnodes = nodes_of_type(s.type);
  std::int32_t nodes[2] = {NONEPT(), NONEPT()};
  pick(10, 1);
  for (std::int32_t k = 0; k < nnodes; ++k) {
    std::int32_t typed = 0;
    if (s.automatic != 0 && k == 0) {
      // The log reads as if the element number had been typed, node 1 after.
      std::string text(24, ' ');
      std::int32_t len = 0;
      INTTXT(number, "L", text, 24, len);
      VOKRLG(text, 1);
      INTTXT(first_node, "L", text, 24, len);
      INSTXT(text);
      GIPNOD(first_node, nodes[0]);
      continue;
    }
    if (!ask_node(k, 0, nodes[k], typed)) {
      pick(10, 0);
      return Item::End;
    }
  }
  pick(10, 0);
  if (!nodes_acceptable(s.type, nnodes, nodes)) return Item::Refused;
  if (!upkeep(s.type, 0, nnodes, nodes)) return Item::End;
  std::int32_t element = NONEPT();
  std::int32_t status = 0;
  NEWELB(s.type, number, 1, nodes, nnodes, element, status);
  if (status != 0) return Item::End;
  if (s.type == 15) PELIDT(element, 211, s.nonstructural);
  give_defaults(element, nnodes, s.section, s.material);
  if (s.type == 40) {
    std::int32_t system = NONEPT();
    INPECS(system);
    if (aborted()) return Item::End;
    if (system != NONEPT()) PELIP(element, 0, 3, system);
  }
  advance_next_element(number);
  CMDEND();
  upper_seam().HILELM(element);
  if (s.automatic != 0) WRILOG();
  return Item::Done;
}

// CHANGE ELEMENT, one element: new nodes for the element with NUMBER. The
// old nodes' records are brought up to date only once the new nodes pass
// their checks, so a refused or aborted change leaves the element and its
// nodes as they were.
Item change_element(std::int32_t number, std::int32_t& type) {
  if (CHELNO(number, 1, 1) != 0) return Item::Refused;
  const std::int32_t element = element_by_number(number);
  type = element_type(element);
  std::int32_t old_nodes[2] = {NONEPT(), NONEPT()};
  std::int32_t nnodes = 0;
  GELBIP(element, 2, old_nodes, nnodes);
  std::int32_t nodes[2] = {NONEPT(), NONEPT()};
  pick(10, 1);
  for (std::int32_t k = 0; k < nnodes; ++k) {
    std::int32_t typed = 0;
    if (!ask_node(k, node_number(old_nodes[k]), nodes[k], typed)) {
      pick(10, 0);
      return Item::End;
    }
  }
  pick(10, 0);
  if (!nodes_acceptable(type, nnodes, nodes)) return Item::Refused;
  if (!upkeep(type, 1, nnodes, old_nodes)) return Item::End;
  if (!upkeep(type, 0, nnodes, nodes)) return Item::End;
  const bool moved = nodes[0] != old_nodes[0] || (nnodes == 2 && nodes[1] != old_nodes[1]);
  if (moved && (type == 10 || type == 15)) {
    std::int32_t status = 0;
    upper_seam().DMEMCO(element, status);
    if (status != 0) return Item::End;
    CLRALI(element);
  }
  PELBIP(element, 2, nodes, nnodes);
  CMDEND();
  upper_seam().HILELM(element);
  return Item::Done;
}

// The next free element number, stepped past numbers in use.
std::int32_t next_free_element() {
  advance_next_element(command_state().next_element - 1);
  return command_state().next_element;
}

// The item prompt: the next element number (node 1 under automatic
// numbering, then NUMBER becomes the next free element number). False on END
// or an abort, with both pick items off.
bool item_prompt(const Session& s, bool change, std::int32_t& number, std::int32_t& first_node) {
  for (;;) {
    AltList list = fetch_list(-142);
    if (s.automatic != 0 && !change) {
      DEFOFF();
      pick(10, 1);
      list.title = prompt_text(-6602);
    } else {
      if (change) {
        DEFOFF();
      } else {
        const bool free_in_hand = element_by_number(number) == NONEPT() && number >= 1 &&
                                  number <= highest_element_number();
        PUTINT(free_in_hand ? number : command_state().next_element);
      }
      pick(20, 1);
      list.title = prompt_text(-6601);
    }
    ALTINT();
    const std::int32_t answer = ask_list(list);
    if (aborted() || answer != 0) {
      pick(10, 0);
      pick(20, 0);
      return false;
    }
    const std::int32_t typed = GETINT();
    if (s.automatic == 0 || change) {
      pick(20, 0);
      number = typed;
      return true;
    }
    pick(10, 0);
    std::int32_t node = NONEPT();
    GIPNOD(typed, node);
    if (node == NONEPT()) {
      refuse(-105, typed);
      NEWTRY(1);
      continue;
    }
    first_node = typed;
    number = next_free_element();
    return true;
  }
}

}  // namespace

std::int32_t CHELNO(std::int32_t number, std::int32_t mode, std::int32_t ntry) {
  if (number < 1 || number > highest_element_number()) {
    refuse(-211, number);
    if (ntry != 0) NEWTRY(ntry);
    return 1;
  }
  const bool free = ELFREE(number);
  if (mode == 0) {
    if (free) return 0;
    if (ntry != 0) {
      refuse(-204, number);
      NEWTRY(ntry);
    }
    return 1;
  }
  if (!free) return 0;
  refuse(-301, number);
  if (ntry != 0) NEWTRY(ntry);
  return mode;
}

void advance_next_element(std::int32_t used) {
  raise_next_element(used);
  std::int32_t& next = command_state().next_element;
  // Silent probes only: the search stops at the highest legal number, where
  // the range check of the next use reports that the numbers are exhausted.
  const std::int32_t highest = highest_element_number();
  while (next >= 1 && next <= highest && !ELFREE(next)) ++next;
}

void ELELIN(std::int32_t& number, std::int32_t& type, std::int32_t& nonstructural,
            std::int32_t& node1, std::int32_t& change) {
  Session s;
  s.type = type;
  s.nonstructural = nonstructural;
  if (change != 0) {
    for (;;) {
      if (!item_prompt(s, true, number, node1)) return;
      if (change_element(number, type) == Item::End) return;
    }
  }
  AUTNUM(s.automatic);
  GETI(ctl::kDefaultSection, s.section);
  GETI(ctl::kDefaultMaterial, s.material);
  // Under automatic numbering the number is the next free one, which may
  // have fallen behind numbers taken since it was last stepped.
  if (s.automatic != 0 && number == command_state().next_element) number = next_free_element();
  for (;;) {
    if (CHELNO(number, 0, 1) == 0 && create_element(s, number, node1) == Item::End) return;
    if (!item_prompt(s, false, number, node1)) return;
  }
}

}  // namespace blm
