// ADD-DISPLAY SOIL-PROFILE: the soil profile shown as model items. A
// vertical line of nodes at (X, Y) = real control parameters 232 and 233,
// one at the mudline, one at every division bottom (both SUPER in all six
// degrees of freedom) and one at each inner layer boundary, joined by beams
// and held by one soil-profile concept "SOIL<id>" (kind 7), which is how
// DPILE mode 1 finds the model again to drop it.
//
// The items are numbered from the soil-profile start number of the command
// state area under automatic numbering; the user's next free numbers and
// numbering mode are put back at the end whatever happens. When no concept
// can be made, the nodes and beams of this run are removed again: outside a
// concept nothing would ever drop them.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "jacket/concepts/concepts.h"
#include "jacket/piles/piles.h"
#include "jacket/soil/soil.h"
#include "jacket/soil/soil_dialog.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/delete.h"
#include "modelling/elements/element_commands.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/nodes.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

constexpr std::int32_t kSoilProfileConcept = 7;
constexpr std::int32_t kBeam = 15;
constexpr std::array<std::int32_t, 6> kSuper = {4, 4, 4, 4, 4, 4};

// One node of the display line: its level and whether it is SUPER.
struct Point {
  float z = 0.0f;
  bool super = false;
};

// The soil ID, 1 only; false after END or an abort.
bool ask_soil_id(std::int32_t& id) {
  for (;;) {
    if (node_dialog::number_or_end("SOIL ID", 1, id) != node_dialog::Answer::Number) return false;
    if (id == 1) return true;
    soil::refuse({"Currently only SOIL ID no 1 allowable"});
  }
}

std::string concept_name(std::int32_t id) {
  std::string name(8, ' ');
  name.replace(0, 4, "SOIL");
  ADDINT(name, 0, id);
  return name;
}

// Step 4: the soil data, read into POINTS from the mudline down. False (a
// message issued) when they cannot be shown.
bool profile_points(std::int32_t id, std::vector<Point>& points) {
  float mudline = 0.0f;
  if (!soil_mudline(mudline)) {
    soil::say({"Mudline level not defined !"}, 2);
    return false;
  }
  const soil::Found profile = soil::find_by_key(kSoilProfileKind, id);
  // Divisions the record really holds; a profile without any defines nothing.
  std::int32_t d = profile.exists() ? soil::nearest(profile.value(2, 0.0f)) : 0;
  d = std::min<std::int32_t>(d, (static_cast<std::int32_t>(profile.values.size()) - 2) / 3);
  if (d < 1) {
    soil::say("SOIL ID $$$$ is not defined !", id, 2);
    return false;
  }
  if (!(mudline > profile.value(3, 0.0f))) {
    soil::say({"Mudline is defined below 1st ZBOTM level"}, 2);
    return false;
  }
  // A name taken by a set or another concept is not taken over.
  const std::string name = concept_name(id);
  std::int32_t taken = NONEPT(), k = 0;
  GPENAM(name, TXTLEN(name), taken, k);
  if (taken != NONEPT()) {
    MSGPUT("The name $$$$$$$$ is already in use");
    MSGTXT(name.substr(0, static_cast<std::size_t>(TXTLEN(name))));
    MSGUSE(2);
    return false;
  }
  points.push_back({mudline, true});
  float top = mudline;
  for (std::int32_t k = 1; k <= d; ++k) {
    const auto i = static_cast<std::size_t>(3 * k);
    const float bottom = profile.value(i, 0.0f);
    const std::int32_t layers = soil::nearest(profile.value(i + 1, 1.0f));
    points.push_back({bottom, true});
    // Inner boundaries come after their division's bottom node.
    for (std::int32_t j = 1; j < layers; ++j) {
      const float step = static_cast<float>(j) * (bottom - top) / static_cast<float>(layers);
      points.push_back({top + step, false});
    }
    top = bottom;
  }
  return true;
}

// Step 5: one node; false (STATUS set) when it could not be made.
bool make_node(const Point& p, float x, float y, float size, std::int32_t& node,
               std::int32_t& status) {
  std::array<std::int32_t, 1> number{0};
  INPNNO(1, number);
  if (soil::aborted()) {
    status = 1;
    return false;
  }
  const float xyz[3] = {x, y, p.z};
  NEWNDN(number[0], xyz, node, status);
  if (status != 0) return false;
  upper_seam().HILNOD(node, size);
  if (!p.super) return true;
  std::int32_t boundary = NONEPT();
  NEWBND(0, kSuper, NONEPT(), boundary, status);
  if (status != 0) return false;
  PNODIP(node, 0, 2, boundary);
  return true;
}

// Step 7.1: the array of the two end nodes; NONE (STATUS set) on failure.
std::int32_t end_nodes(std::int32_t first, std::int32_t last, std::int32_t& status) {
  std::int32_t slot = 0, array = NONEPT();
  FIXARR(kVirtualArrayType, NONEPT(), slot, status);
  if (status != 0) return NONEPT();
  PUPARR(slot, 1, first, status);
  if (status == 0) PUPARR(slot, 2, last, status);
  if (status != 0) {
    std::int32_t ignored = 0;
    RELARR(array, slot, ignored);
    return NONEPT();
  }
  RELARR(array, slot, status);
  if (status != 0) {
    std::int32_t ignored = 0;
    DELARR(slot, ignored);
    RELARR(array, slot, ignored);
    return NONEPT();
  }
  return array;
}

// Removes what this run made when it ended without a concept.
void discard(std::int32_t elements, std::int32_t count, const std::vector<std::int32_t>& nodes) {
  std::int32_t status = 0;
  if (elements != NONEPT()) {
    std::int32_t slot = 0;
    FIXARR(kVirtualArrayType, elements, slot, status);
    if (status == 0) {
      for (std::int32_t i = 1; i <= count; ++i) {
        std::int32_t element = NONEPT();
        GEPARR(slot, i, element);
        if (element != NONEPT()) DELELM(element, status);
      }
      DELARR(slot, status);
    }
  }
  for (const std::int32_t node : nodes) {
    // Deleting a node leaves its boundary record; it goes first.
    std::int32_t boundary = NONEPT();
    GNODIP(node, 0, 2, boundary);
    if (boundary != NONEPT()) {
      PNODIP(node, 0, 2, NONEPT());
      DELBND(boundary);
    }
    DNODE(node, status);
  }
}

// Steps 4 to 7 for soil ID ID.
void build(std::int32_t id, std::int32_t& status) {
  std::vector<Point> points;
  if (!profile_points(id, points)) {
    status = 1;
    return;
  }
  float size = 0.0f, x = 0.0f, y = 0.0f;
  GETR(ctl::kNodeSymbolSize, size);
  GETR(ctl::kSoilProfileX, x);
  GETR(ctl::kSoilProfileY, y);
  std::vector<std::int32_t> nodes;
  std::int32_t deepest = NONEPT();
  for (const Point& p : points) {
    std::int32_t node = NONEPT();
    if (!make_node(p, x, y, size, node, status)) {
      if (node != NONEPT()) nodes.push_back(node);
      discard(NONEPT(), 0, nodes);
      return;
    }
    nodes.push_back(node);
    if (p.super) deepest = node;
  }
  std::int32_t elements = NONEPT(), count = 0;
  ELEM2N(kBeam, 1, nodes.front(), deepest, 0, elements, count);
  if (elements == NONEPT() || count < 1) {
    // ELEM2N has said why.
    status = 1;
    discard(elements, count, nodes);
    return;
  }
  const std::int32_t ends = end_nodes(nodes.front(), deepest, status);
  std::int32_t created = NONEPT();
  if (ends != NONEPT()) {
    const std::string name = concept_name(id);
    MEMBCO(name, TXTLEN(name), kSoilProfileConcept, 0, count, 2, elements, ends, false, NONEPT(),
           0, created, status);
  }
  if (created == NONEPT()) discard(elements, count, nodes);
}

}  // namespace

void ADDSOI(std::int32_t& status) {
  CommandState& state = command_state();
  const std::int32_t next_node = state.next_node;
  const std::int32_t next_element = state.next_element;
  state.next_node = state.soil_base;
  state.next_element = state.soil_base;
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  if (automatic == 0) SETAUT(1);

  std::int32_t id = 0;
  if (ask_soil_id(id)) {
    // The command is logged as typed so far; the numbering answers of the
    // node creation stay out of the log.
    const JournalPause pause;
    DPILE(1, status);
    if (status != 0) {
      soil::say({"An error has occured when deleting soil profile."}, 0);
    } else {
      build(id, status);
    }
  }

  node_dialog::redisplay();
  if (automatic == 0) SETAUT(0);
  state.next_node = next_node;
  state.next_element = next_element;
}

}  // namespace blm
