// ELEMENT ... GROUP and ELEMENT ... LINE.
//
// A group is checked whole before anything is made: its numbers (free and in
// range), its nodes (all present) and its lengths; then its elements are
// created in one go. A line collects every node on the segment between its
// end nodes (within the coordinate tolerance, at most 101), orders them
// along it and makes one element between each pair of neighbours.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
#include "modelling/sets/sets.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace {

using namespace elemcmd;

constexpr std::int32_t kMaxLineNodes = 101;

// An integer or END through list -142 with TITLE as its prompt; DEFAULT
// below 0 means no default. False on END or an abort.
bool ask_number_or_end(std::int32_t title, std::int32_t deflt, std::int32_t& value) {
  AltList list = fetch_list(-142);
  list.title = prompt_text(title);
  ALTINT();
  if (deflt < 0) {
    DEFOFF();
  } else {
    PUTINT(deflt);
  }
  const std::int32_t answer = ask_list(list);
  if (aborted() || answer != 0) return false;
  value = GETINT();
  return true;
}

// Boundary-record upkeep of both nodes of a new element of TYPE.
bool upkeep_new(std::int32_t type, const std::int32_t* nodes) {
  for (std::int32_t k = 0; k < 2; ++k) {
    std::int32_t flag = 0;
    std::int32_t status = 0;
    UPDNBC(nodes[k], type, 0, flag, status);
    if (flag != 0 || status != 0) return false;
  }
  return true;
}

// The node of NUMBER (a 64-bit value, since node steps may carry it out of
// range), -1 when none.
std::int32_t node_of(std::int64_t number) {
  if (number < 1 || number > highest_number()) return NONEPT();
  std::int32_t node = NONEPT();
  GIPNOD(static_cast<std::int32_t>(number), node);
  return node;
}

std::int32_t clipped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

struct Group {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::int32_t step = 1;
  std::int32_t count() const { return (last - first + step) / step; }
};

// FIRST, LAST and STEP of a group whose numbers are all free. False on END
// or an abort.
bool ask_group_numbers(Group& g) {
  for (;;) {
    if (!ask_number_or_end(-6607, command_state().next_element, g.first)) return false;
    if (!ask_number_or_end(-6609, -1, g.last)) return false;
    if (g.last > highest_element_number()) {
      refuse(-208, g.last);
      NEWTRY(2);
      continue;
    }
    NXTINT(g.step, 1, prompt_text(-6608));
    if (aborted()) return false;
    if (GRPCHK(g.first, g.last, g.step) == 0) {
      refuse(-102);
      NEWTRY(3);
      continue;
    }
    std::int32_t taken = 0;
    std::int32_t element = NONEPT();
    for (GELFST(element); element != NONEPT(); GELNXT(element, element)) {
      const std::int32_t n = element_number(element);
      if (n >= g.first && n <= g.last && (n - g.first) % g.step == 0) {
        taken = n;
        break;
      }
    }
    if (taken == 0) return true;
    refuse(-204, taken);
    NEWTRY(3);
  }
}

// The node pairs of a group: node ends and node step asked until every node
// exists and every element is long enough (type 40 may have zero length and
// asks its coordinate system instead). False on an abort.
bool ask_group_nodes(std::int32_t type, const Group& g, std::vector<std::array<std::int32_t, 2>>& pairs,
                     std::int32_t& system) {
  const float tol = real_parameter(ctl::kCoordinateTolerance);
  const std::string end_prompt = prompt_text(-6610);
  for (;;) {
    std::int32_t ends[2] = {0, 0};
    pick(10, 1);
    for (std::int32_t k = 0; k < 2; ++k) {
      DEFOFF();
      NXTINT(ends[k], 0, filled(end_prompt, k + 1));
      if (aborted()) {
        pick(10, 0);
        return false;
      }
    }
    pick(10, 0);
    std::int32_t node_step = 1;
    NXTINT(node_step, 1, prompt_text(-6504));
    if (aborted()) return false;

    const std::int32_t count = g.count();
    pairs.assign(static_cast<std::size_t>(count), {NONEPT(), NONEPT()});
    bool refused = false;
    for (std::int32_t k = 0; k < count && !refused; ++k) {
      for (std::int32_t j = 0; j < 2 && !refused; ++j) {
        const std::int64_t number = std::int64_t{ends[j]} + std::int64_t{k} * node_step;
        pairs[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = node_of(number);
        if (pairs[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] == NONEPT()) {
          refuse(-105, clipped(number));
          refused = true;
        }
      }
    }
    for (std::int32_t k = 0; k < count && !refused; ++k) {
      const auto& pair = pairs[static_cast<std::size_t>(k)];
      float a[3];
      float b[3];
      node_xyz(pair[0], a);
      node_xyz(pair[1], b);
      // An element from a node to itself is never made, not even for type 40.
      if (pair[0] == pair[1] || (type != 40 && VECDST(3, a, b) <= tol)) {
        refuse(-212, g.first + k * g.step);
        refused = true;
      }
    }
    if (refused) {
      NEWTRY(3);
      continue;
    }
    system = NONEPT();
    if (type == 40) {
      INPECS(system);
      if (aborted()) return false;
    }
    return true;
  }
}

// Line working tables: the collected nodes and their line parameters.
struct LineNode {
  std::int32_t node = NONEPT();
  float t = 0.0f;
};

enum class Collect { Ok, Refused, End };

// Steps 3 to 6 of a line: the nodes on the segment ENDS[0]-ENDS[1], ordered
// along it. Refused: a new try has been made and the ends are asked again.
Collect collect_line(const std::int32_t* ends, std::vector<LineNode>& line) {
  const float tol = real_parameter(ctl::kCoordinateTolerance);
  float p1[3];
  float p2[3];
  node_xyz(ends[0], p1);
  node_xyz(ends[1], p2);
  const float length = VECDST(3, p1, p2);
  if (length <= tol) {
    refuse(-203);
    NEWTRY(2);
    return Collect::Refused;
  }
  const float r = tol / length;
  line.clear();
  std::int32_t node = NONEPT();
  for (GNDFST(node); node != NONEPT(); GNDNXT(node, node)) {
    float x[3];
    float foot[3];
    float d = 0.0f;
    float t = 0.0f;
    node_xyz(node, x);
    PRJLIN(x, p1, p2, 3, foot, d, t);
    if (d > tol || t < -r || t > 1.0f + r) continue;
    if (static_cast<std::int32_t>(line.size()) == kMaxLineNodes) {
      refuse(-205);
      return Collect::End;
    }
    line.push_back({node, t});
  }
  if (line.size() < 2) {
    refuse(-206);
    return Collect::End;
  }
  // Selection sort: each pass takes the first occurrence of the smallest t.
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    std::size_t smallest = i;
    for (std::size_t j = i + 1; j < line.size(); ++j)
      if (line[j].t < line[smallest].t) smallest = j;
    std::swap(line[i], line[smallest]);
  }
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    float a[3];
    float b[3];
    node_xyz(line[i].node, a);
    node_xyz(line[i + 1].node, b);
    if (VECDST(3, a, b) <= tol) {
      refuse(-209);
      NEWTRY(2);
      return Collect::Refused;
    }
  }
  return Collect::Ok;
}

// How the elements of a line get their numbers.
enum class Numbering { Given, Automatic, Pile };

struct LineRun {
  std::int32_t type = 15;
  std::int32_t nonstructural = 0;
  std::int32_t section = NONEPT();
  std::int32_t material = NONEPT();
  std::int32_t align = 0;
  std::int32_t system = NONEPT();
  Numbering numbering = Numbering::Given;
  std::vector<std::int32_t> numbers;  // Given
  std::int32_t pile_first = 0;        // Pile: the number of element 1
  std::int32_t slot = 0;              // open virtual array (0: none)
  std::int32_t made = 0;
  bool array_failed = false;
};

// Creates element K (0-based) of the line between NODES; false when the
// line must end.
bool make_line_element(LineRun& run, std::int32_t k, const std::int32_t* nodes,
                       std::int32_t& previous) {
  const std::int32_t highest = highest_element_number();
  std::int32_t number = 0;
  switch (run.numbering) {
    case Numbering::Given:
      number = run.numbers[static_cast<std::size_t>(k)];
      break;
    case Numbering::Automatic:
      number = command_state().next_element;
      break;
    case Numbering::Pile:
      number = run.pile_first + 100 * k;
      if (!ELFREE(number)) ++number;
      break;
  }
  if (!upkeep_new(run.type, nodes)) return false;
  std::int32_t element = NONEPT();
  std::int32_t status = 0;
  for (;;) {
    if (number < 1 || number > highest) return false;
    NEWELB(run.type, number, 1, nodes, 2, element, status);
    // Automatic and pile numbers skip numbers taken in the meantime.
    if (status == -1001 && run.numbering != Numbering::Given) {
      ++number;
      continue;
    }
    break;
  }
  if (status != 0) return false;
  give_defaults(element, 2, run.section, run.material);
  if (run.type == 15) PELIDT(element, 211, run.nonstructural);
  if (run.type == 40 && run.system != NONEPT()) PELIP(element, 0, 3, run.system);
  raise_next_element(number);
  if (run.align == 1 && k >= 1 && (run.type == 15 || run.type == 10)) CMDALI(previous, element, 1);
  upper_seam().HILELM(element);
  previous = element;
  if (run.slot != 0) {
    ++run.made;
    PUPARR(run.slot, run.made, element, status);
    if (status != 0) {
      run.array_failed = true;
      return false;
    }
  }
  return true;
}

// Numbers of a line whose end nodes the caller gave: pile numbers from BASE
// or the next free numbers, after the range check of the last one. False
// (after the range message) when they would leave the legal range.
bool caller_numbering(LineRun& run, std::int32_t base, std::int32_t n) {
  const std::int64_t highest = highest_element_number();
  std::int64_t last = 0;
  if (base > 0) {
    run.numbering = Numbering::Pile;
    run.pile_first = clipped(std::int64_t{base} + command_state().number_offset);
    last = std::int64_t{run.pile_first} + 100 * std::int64_t{n - 1} + 1;
  } else {
    run.numbering = Numbering::Automatic;
    advance_next_element(command_state().next_element - 1);
    last = std::int64_t{command_state().next_element} + n - 1;
  }
  if (last >= 1 && last <= highest) return true;
  // Nothing is asked of a caller's line: the line ends here.
  refuse(-208, clipped(last));
  return false;
}

}  // namespace

std::int32_t GRPCHK(std::int32_t first, std::int32_t last, std::int32_t step) {
  return CHKGRP(first, last, step) ? 1 : 0;
}

void ELEGRP(std::int32_t type, std::int32_t nonstructural) {
  for (;;) {
    Group g;
    if (!ask_group_numbers(g)) return;
    std::vector<std::array<std::int32_t, 2>> pairs;
    std::int32_t system = NONEPT();
    if (!ask_group_nodes(type, g, pairs, system)) return;
    for (std::int32_t k = 0; k < g.count(); ++k) {
      const std::int32_t number = g.first + k * g.step;
      const std::int32_t* nodes = pairs[static_cast<std::size_t>(k)].data();
      if (!upkeep_new(type, nodes)) return;
      std::int32_t element = NONEPT();
      std::int32_t status = 0;
      NEWELB(type, number, 1, nodes, 2, element, status);
      if (status != 0) return;
      if (type == 15) PELIDT(element, 211, nonstructural);
      if (type == 40 && system != NONEPT()) PELIP(element, 0, 3, system);
      upper_seam().HILELM(element);
      raise_next_element(number);
    }
    CMDEND();
  }
}

void ELEM2N(std::int32_t type, std::int32_t nonstructural, std::int32_t node1, std::int32_t node2,
            std::int32_t base, std::int32_t& elements, std::int32_t& count) {
  elements = NONEPT();
  count = 0;
  LineRun run;
  run.type = type;
  run.nonstructural = nonstructural;
  GETI(ctl::kDefaultSection, run.section);
  GETI(ctl::kDefaultMaterial, run.material);
  run.align = int_parameter(ctl::kAutomaticAlignment);
  bool given = node1 != NONEPT() && node2 != NONEPT();
  std::vector<LineNode> line;
  for (;;) {
    std::int32_t ends[2] = {node1, node2};
    if (!given) {
      for (std::int32_t k = 0; k < 2; ++k) {
        for (;;) {
          pick(10, 1);
          std::int32_t number = 0;
          const bool answered = ask_number_or_end(k == 0 ? -6604 : -6605, -1, number);
          pick(10, 0);
          if (!answered) return;
          GIPNOD(number, ends[k]);
          if (ends[k] != NONEPT()) break;
          refuse(-105, number);
          NEWTRY(1);
        }
      }
    }
    const Collect collected = collect_line(ends, line);
    if (collected == Collect::End) return;
    if (collected == Collect::Refused) {
      // A caller's line that is refused goes on as an interactive one.
      given = false;
      continue;
    }
    const std::int32_t n = static_cast<std::int32_t>(line.size()) - 1;
    run.made = 0;
    run.slot = 0;
    run.array_failed = false;
    if (given) {
      if (!caller_numbering(run, base, n)) return;
    } else {
      run.numbering = Numbering::Given;
      run.numbers.assign(static_cast<std::size_t>(n), 0);
      INPENO(n, run.numbers);
      if (aborted()) return;
    }
    run.system = NONEPT();
    if (type == 40) {
      INPECS(run.system);
      if (aborted()) return;
    }
    if (given) {
      std::int32_t status = 0;
      FIXARR(kVirtualArrayType, NONEPT(), run.slot, status);
      if (status != 0) return;
    }
    std::int32_t previous = NONEPT();
    bool complete = true;
    for (std::int32_t k = 0; k < n && complete; ++k) {
      const std::int32_t nodes[2] = {line[static_cast<std::size_t>(k)].node,
                                     line[static_cast<std::size_t>(k) + 1].node};
      complete = make_line_element(run, k, nodes, previous);
    }
    if (given) {
      // A partial line keeps the elements made; an array whose put failed
      // is not handed on, nor kept in the model.
      std::int32_t status = 0;
      std::int32_t root = NONEPT();
      if (!run.array_failed) RELARR(root, run.slot, status);
      if (run.array_failed || status != 0) {
        std::int32_t scratch = NONEPT();
        DELARR(run.slot, status);
        RELARR(scratch, run.slot, status);
        return;
      }
      elements = root;
      count = run.made;
      return;
    }
    if (!complete) return;
    CMDEND();
  }
}

}  // namespace blm
