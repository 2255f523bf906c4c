// DELETE ELEMENT, DELETE NODE and DELETE UNCONNECTED-NODES.
//
// Order of removal, for an element: its loads; the boundary-record upkeep of
// its nodes while it still exists (so their element counts include it);
// its member concept and alignment links; the record; its set memberships.
// For a node: its initial conditions; its loads; the record; its set
// memberships. Walks fetch the next record before the current one may go.
#include <array>
#include <set>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/delete.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/nodes/nodes.h"
#include "modelling/sets/sets.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using namespace elemcmd;

// How an element goes: DELETE ELEMENT keeps its nodes' boundary records and
// removes concepts of beams and trusses only; DELETE NODE, which deletes the
// nodes as well, skips the upkeep and removes the concepts of every element.
struct ElementRemoval {
  bool node_upkeep = true;
  bool concepts_of_all_types = false;
};

void delete_one_element(std::int32_t element, const ElementRemoval& how, std::int32_t& status) {
  status = 0;
  std::int32_t head = NONEPT();
  GELIP(element, 0, 54, head);
  delete_owner_loads(head);
  const std::int32_t type = element_type(element);
  std::int32_t nnodes = 0;
  GELIDT(element, 209, nnodes);
  if (how.node_upkeep) {
    for (std::int32_t k = 1; k <= nnodes; ++k) {
      std::int32_t node = NONEPT();
      GELIP(element, k, 5, node);
      if (node == NONEPT()) continue;
      std::int32_t flag = 0;
      UPDNBC(node, type, 1, flag, status);
      if (status == 0) status = flag;
      if (status != 0) return;
    }
  }
  if (how.concepts_of_all_types || type == 15 || type == 10) {
    upper_seam().DMEMCO(element, status);
    if (status != 0) return;
    CLRALI(element);
  }
  DELEL(element, status);
  if (status != 0) return;
  REMALS(element, 20);
}

// True when the selection dialogue left something to delete.
bool selected(std::int32_t nsel, std::int32_t istat) { return nsel >= 1 && !aborted() && istat == 1; }

}  // namespace

void DELELM(std::int32_t element, std::int32_t& status) {
  status = 0;
  const bool single = element != NONEPT();
  if (!single) {
    std::int32_t nsel = 0;
    std::int32_t mode = 0;
    std::int32_t istat = 0;
    std::array<std::int32_t, 3> nodes = {NONEPT(), NONEPT(), NONEPT()};
    SELELM(1, nsel, mode, nodes, istat);
    if (!selected(nsel, istat)) return;
    GELFST(element);
  }
  const ElementRemoval how;
  while (element != NONEPT()) {
    std::int32_t next = NONEPT();
    if (!single) GELNXT(element, next);
    std::int32_t mark = 1;
    if (!single) GELTG(element, 1, mark);
    if (mark == 1) {
      delete_one_element(element, how, status);
      if (status != 0) return;
    }
    element = next;
  }
}

void DNODE(std::int32_t node, std::int32_t& status) {
  status = 0;
  const bool single = node != NONEPT();
  if (!single) {
    std::int32_t nsel = 0;
    std::int32_t mode = 0;
    std::int32_t istat = 0;
    std::array<std::int32_t, 3> nodes = {NONEPT(), NONEPT(), NONEPT()};
    SELNOD(1, nsel, mode, nodes, istat);
    if (!selected(nsel, istat)) return;
    // The elements at selected nodes go first, so that no element is left
    // referring to a deleted node.
    ElementRemoval how;
    how.node_upkeep = false;
    how.concepts_of_all_types = true;
    std::int32_t element = NONEPT();
    GELFST(element);
    while (element != NONEPT()) {
      std::int32_t next = NONEPT();
      GELNXT(element, next);
      std::array<std::int32_t, 20> ends{};
      std::int32_t nnodes = 0;
      GELBIP(element, 20, ends.data(), nnodes);
      bool hit = false;
      for (std::int32_t k = 0; k < nnodes && !hit; ++k) {
        std::int32_t mark = 0;
        if (ends[static_cast<std::size_t>(k)] == NONEPT()) continue;
        GNODTG(ends[static_cast<std::size_t>(k)], 1, mark);
        hit = mark != 0;
      }
      if (hit) {
        delete_one_element(element, how, status);
        if (status != 0) return;
      }
      element = next;
    }
    GNDFST(node);
  }
  while (node != NONEPT()) {
    std::int32_t next = NONEPT();
    if (!single) GNDNXT(node, next);
    std::int32_t mark = 1;
    if (!single) GNODTG(node, 1, mark);
    if (mark == 1) {
      for (std::int32_t code : {135, 136}) {
        std::int32_t condition = NONEPT();
        GNODIP(node, 0, code, condition);
        if (condition == NONEPT()) continue;
        DELICO(condition);
        PNODIP(node, 0, code, NONEPT());
      }
      for (std::int32_t code : {52, 53}) {
        std::int32_t head = NONEPT();
        GNODIP(node, 0, code, head);
        delete_owner_loads(head);
      }
      DELNOD(node, status);
      if (status == 0) REMALS(node, 10);
    }
    node = next;
  }
}

void DUNCON(std::int32_t& status) {
  status = 0;
  // Deleting a node without elements changes no other node's element count,
  // so the nodes to delete are known from one walk of the node index.
  std::vector<std::int32_t> loose;
  std::set<std::int32_t> seen;
  std::int32_t entry = NONEPT();
  // Both walks ask the abort test at every node: an abort ends the first,
  // which changes nothing; in the second it waits for the end of the
  // command (the abort test does not end a command that changed the model).
  for (GIPNDF(entry); entry != NONEPT(); GIPNPN(entry)) {
    if (aborted()) return;
    std::int32_t node = NONEPT();
    GNPTIP(entry, 5, node);
    std::int32_t connected = 0;
    GNODID(node, 202, connected);
    if (connected < 1 && seen.insert(node).second) loose.push_back(node);
  }
  std::int32_t deleted = 0;
  for (std::int32_t node : loose) {
    if (aborted()) break;
    DNODE(node, status);
    if (status != 0) return;
    ++deleted;
  }
  if (deleted == 0) {
    MSGPUT("Nothing to delete");
    MSGUSE(1);
  } else {
    say("$$$$$$ nodes deleted", deleted, 1);
  }
}

}  // namespace blm
