// Lines between existing nodes: the questions for end nodes, divisions and
// spacings, and the creation of the nodes and beams along a line.
//
// Spacings are cumulative from end 1: node i of a line lies at
// (spacing 1 + ... + spacing i) / length of the way from end 1 to end 2, so
// the last spacing never places a node.
#include <algorithm>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/nodes.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace nd = node_dialog;

namespace {

// Asks how a line between existing nodes is to be divided, and creates the nodes and beams along
// it. INPLSP supplies the end nodes, INPDIV the number of divisions, and INPSPC the spacings with
// the length they are measured against. GENLND turns these into inner nodes and fills a chain
// running from end to end, which GENBEA reads in neighbouring pairs to make the elements. The
// question routines repeat after a refused answer, and on an abort they return without a complete
// result, so the abort state must be checked before the outputs are used.
constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

void INPLSP(std::int32_t lines, std::int32_t& n1, std::int32_t& n2, std::int32_t& n3,
            std::int32_t& n4, std::span<float, 3> crossing, std::int32_t& end) {
  end = 0;
  // Set before any question, so these outputs are defined even when the dialog is left early.
  if (lines == 1) {
    std::fill(crossing.begin(), crossing.end(), 0.0f);
    n3 = NONEPT();
    n4 = NONEPT();
  }
  const std::int32_t total = lines == 1 ? 2 : 4;
  for (;;) {
    nd::node_picking(true);
    std::int32_t nodes[4] = {NONEPT(), NONEPT(), NONEPT(), NONEPT()};
    nd::Point points[4];
    bool again = false;
    // J moves on only when a node is accepted, so an unknown number repeats the same question. A
    // node given twice starts the whole set again.
    for (std::int32_t j = 0; j < total && !again;) {
      const std::int32_t k = j % 2 + 1;
      const std::string title = lines == 1 ? nd::prompt(k == 1 ? -6509 : -6517)
                                           : nd::filled(nd::prompt(-6512), k, j / 2 + 1);
      std::int32_t number = 0;
      const nd::Answer answer = nd::number_or_end(title, nd::kNoDefault, number);
      if (answer == nd::Answer::Abort) return;
      if (answer == nd::Answer::End) {
        end = 1;
        return;
      }
      std::int32_t node = NONEPT();
      GIPNOD(number, node);
      if (node != NONEPT() && std::find(nodes, nodes + j, node) != nodes + j) {
        // The accepted answers are taken back with the repeated one, so a duplicate at j = 2
        // refuses three.
        nd::refuse(-118, j + 1);
        again = true;
      } else if (node == NONEPT()) {
        nd::refuse_number(-105, number, 1);
      } else {
        nodes[j] = node;
        points[j] = nd::coordinates(node);
        ++j;
      }
    }
    if (again) continue;
    nd::node_picking(false);
    if (lines == 1) {
      n1 = nodes[0];
      n2 = nodes[1];
      return;
    }
    float angle = 0.0f;
    float tolerance = 0.0f;
    GETR(ctl::kAngleTolerance, angle);
    GETR(ctl::kCoordinateTolerance, tolerance);
    float q1[3];
    float q2[3];
    float distance = 0.0f;
    std::int32_t inside = 0;
    std::int32_t status = -1;
    LLCLO0(points[0].x, points[1].x, points[2].x, points[3].x, 3, angle * kDegreesToRadians, q1, q2,
           distance, inside, status);
    // The lines need not meet exactly: a gap up to the coordinate tolerance is accepted. If one
    // condition fails, all four nodes are refused and asked for again.
    if (status == 0 && inside == 1 && distance <= tolerance) {
      n1 = nodes[0];
      n2 = nodes[1];
      n3 = nodes[2];
      n4 = nodes[3];
      std::copy(q1, q1 + 3, crossing.begin());
      return;
    }
    nd::refuse(-113, 4);
  }
}

// MAXIMUM must be at least 2, otherwise no answer fits and only an abort leaves the loop. An abort
// leaves DIVISIONS unchanged.
void INPDIV(std::int32_t maximum, std::int32_t& divisions) {
  for (;;) {
    std::int32_t answer = 0;
    NXTINT(answer, 2, nd::prompt(-6508));
    if (nd::aborted()) return;
    if (answer >= 2 && answer <= maximum) {
      divisions = answer;
      return;
    }
    nd::refuse_number(-106, maximum, 1);
  }
}

// SPACINGS must hold at least DIVISIONS values. When all are typed, LENGTH is their sum and not
// the distance between the nodes, so they act as proportions: 1, 1, 2 on a line of 8 give length 4
// and put nodes at 2 and 4.
void INPSPC(std::int32_t n1, std::int32_t n2, std::int32_t divisions, std::span<float> spacings,
            float& length) {
  std::string title(80, ' ');
  std::vector<std::string> alts(1, std::string(40, ' '));
  std::int32_t own = 0;
  std::int32_t nalt = 0;
  BLMNXA(-1006, 1, own, title, alts, nalt);
  const auto n = static_cast<std::size_t>(divisions);
  for (;;) {
    // Cleared on each round, so that spacings of a refused line do not linger.
    std::fill(spacings.begin(), spacings.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
    std::size_t given = 0;
    float sum = 0.0f;
    bool even = false;
    while (given < n && !even) {
      ALTREA();
      std::int32_t choice = -1;
      NXTALT(choice, own, nd::filled(title, static_cast<std::int32_t>(n - given)), alts, nalt);
      if (nd::aborted()) return;
      // Any choice but 0 is the EVEN answer and ends the typing; 0 means a number was typed, which
      // GETREA fetches.
      if (choice != 0) {
        even = true;
        continue;
      }
      const float spacing = GETREA();
      if (spacing <= 0.0f) {
        nd::refuse(-108, 1);
        continue;
      }
      spacings[given++] = spacing;
      sum = sum + spacing;
    }
    length = sum;
    if (given == n) return;
    const nd::Point p1 = nd::coordinates(n1);
    const nd::Point p2 = nd::coordinates(n2);
    // With spacings left open, the typed ones are real distances, so the true length replaces the
    // sum.
    length = VECDST(3, p1.x, p2.x);
    if (sum > length) {
      // The EVEN answer goes with the spacings, so that the log keeps none
      // of the refused line.
      nd::refuse(-109, static_cast<std::int32_t>(given) + 1);
      continue;
    }
    const std::size_t remaining = n - given;
    // On a length of 10 with four divisions and 4 typed first, the other three get (10 - 4) / 3 =
    // 2 each. A single open spacing is the last one and stays 0.
    if (remaining >= 2) {
      const float each = (length - sum) / static_cast<float>(remaining);
      std::fill(spacings.begin() + static_cast<std::ptrdiff_t>(given),
                spacings.begin() + static_cast<std::ptrdiff_t>(n), each);
    }
    return;
  }
}

// COUNT is the number of inner nodes. CHAIN needs COUNT + 2 entries, both ends included, and
// LENGTH must not be zero. When NEWNDN fails, the nodes made before it stay and CHAIN is filled
// only up to them.
void GENLND(std::int32_t n1, std::int32_t n2, std::int32_t count,
            std::span<const std::int32_t> numbers, std::span<const float> spacings, float length,
            std::int32_t redisplay, std::span<std::int32_t> chain, std::int32_t& status) {
  status = 0;
  const auto m = static_cast<std::size_t>(count);
  chain[0] = n1;
  chain[m + 1] = n2;
  const nd::Point p1 = nd::coordinates(n1);
  const nd::Point p2 = nd::coordinates(n2);
  float along = 0.0f;
  for (std::size_t i = 0; i < m; ++i) {
    along = along + spacings[i];
    // Spacings 4, 2, 2 on a length of 10 give the fractions 0.4, 0.6 and 0.8.
    const float f = along / length;
    float xyz[3];
    for (int c = 0; c < 3; ++c) xyz[c] = p1.x[c] + f * (p2.x[c] - p1.x[c]);
    std::int32_t node = NONEPT();
    NEWNDN(numbers[i], xyz, node, status);
    if (status != 0) return;
    chain[i + 1] = node;
    nd::raise_next_node(numbers[i]);
    nd::highlight_node(node);
    if (redisplay != 0) nd::redisplay();
  }
}

// COUNT is the number of elements, so CHAIN must hold COUNT + 1 nodes. Inner nodes serve two
// elements, as the second end of one and the first of the next.
void GENBEA(std::int32_t type, std::int32_t nonstructural, std::int32_t count,
            std::span<const std::int32_t> chain, std::span<const std::int32_t> numbers,
            std::span<std::int32_t> elements, std::int32_t& status) {
  status = 0;
  std::int32_t section = NONEPT();
  std::int32_t material = NONEPT();
  std::int32_t automatic_alignment = 0;
  GETI(ctl::kDefaultSection, section);
  GETI(ctl::kDefaultMaterial, material);
  GETI(ctl::kAutomaticAlignment, automatic_alignment);
  const auto e = static_cast<std::size_t>(count);
  for (std::size_t i = 0; i < e; ++i) {
    std::int32_t flag = 0;
    // Both ends pass UPDNBC before the element is created, so a refusal leaves no element between
    // this pair.
    for (std::size_t end = i; end <= i + 1; ++end) {
      UPDNBC(chain[end], type, 0, flag, status);
      if (status != 0 || flag != 0) return;
    }
    const std::int32_t nodes[2] = {chain[i], chain[i + 1]};
    std::int32_t element = NONEPT();
    NEWELB(type, numbers[i], 1, nodes, 2, element, status);
    if (status != 0) return;
    elements[i] = element;
    std::int32_t node_count = 0;
    GELIDT(element, 209, node_count);
    // The section is stored once per node of the element, counted from 1, the material once for
    // the whole element.
    for (std::int32_t k = 1; k <= node_count; ++k) PELIP(element, k, 8, section);
    PELIP(element, 0, 7, material);
    if (type == 15) PELIDT(element, 211, nonstructural);
    CommandState& state = command_state();
    // The next free number is only ever raised: element 12 moves it to 13, and a higher value
    // stays.
    if (state.next_element < numbers[i] + 1) state.next_element = numbers[i] + 1;
    upper_seam().HILELM(element);
  }
  // Alignment works on neighbouring pairs, so it waits until all elements exist; three beams give
  // two calls.
  if (automatic_alignment != 0 && e >= 2 && (type == 15 || type == 10)) {
    for (std::size_t i = 0; i + 1 < e; ++i) CMDALI(elements[i], elements[i + 1], 1);
  }
}

}  // namespace blm
