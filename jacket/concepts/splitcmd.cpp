// SPLIT: divides beams and trusses that belong to no concept, either into
// pieces of given lengths (ELEMENT-WISE) or at a distance from one of its
// nodes (NODE-WISE). Elements of members and piles are split by ASSIGN,
// which also repairs the concept.
#include <array>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/nodes.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace {

using namespace concepts;

// Asks for elements and cutting places and passes each split to ESPLIT. SPLTCM repeats the choice
// between element_wise, which gives lengths, and node_wise, which gives one cut as a fraction;
// both get their element from ask_element. Each split is made as soon as its numbers are known, so
// an abort later on does not undo earlier ones. The limit here must not exceed the one in ESPLIT,
// also 500, which treats more parts as an error.
constexpr std::int32_t kMaxParts = 500;

// Next means the answer can be used, Back goes up one question after END, and Abort unwinds
// through all levels out of the command.
enum class Step { Next, Back, Abort };

// The element to split: asked with element picking on until it may be
// split. Back after END.
Step ask_element(std::int32_t node, std::int32_t& element) {
  for (;;) {
    pick(20, 1);
    std::int32_t number = 0;
    const Answer a = number_or_end(-124, prompt_text(-6553), number);
    if (a == Answer::Abort) return Step::Abort;
    if (a == Answer::End) {
      pick(20, 0);
      return Step::Back;
    }
    element = element_by_number(number);
    // This test comes first because the later ones read the element's record.
    if (element == NONEPT()) {
      refuse(-303);
    } else if (in_concept(element)) {
      say("Element already part of concept, use command ASSIGN !", 0);
    } else if (const std::int32_t type = element_type(element); type != 15 && type != 10) {
      refuse(-727, number);
    } else if (node != NONEPT() && !ends_at(element, node)) {
      refuse(-246);
    } else {
      pick(20, 0);
      return Step::Next;
    }
    NEWTRY(1);
  }
}

std::int32_t nonstructural_of(std::int32_t element) {
  std::int32_t value = 0;
  GELIDT(element, 211, value);
  return value;
}

void split(std::int32_t element, std::int32_t parts, std::span<const float> distances,
           float total, std::span<const std::int32_t> nodes,
           std::span<const std::int32_t> numbers) {
  std::vector<std::int32_t> made(static_cast<std::size_t>(parts));
  std::vector<std::int32_t> chain(static_cast<std::size_t>(parts) + 1);
  std::int32_t status = 0;
  // Type and attribute 211 are read while the arguments are built, before ESPLIT deletes the
  // element. The 1 asks for a redisplay.
  ESPLIT(element_type(element), nonstructural_of(element), element, parts, distances, total,
         nodes, numbers, 1, made, chain, status);
}

Step element_wise() {
  for (;;) {
    std::int32_t element = NONEPT();
    const Step s = ask_element(NONEPT(), element);
    if (s != Step::Next) return s;
    std::int32_t parts = 0;
    INPDIV(kMaxParts, parts);
    if (aborted()) return Step::Abort;
    const Ends ends = element_ends(element);
    std::vector<float> lengths(static_cast<std::size_t>(parts));
    float total = 0.0f;
    INPSPC(ends.first, ends.second, parts, lengths, total);
    if (aborted()) return Step::Abort;
    // Each cut needs one new node and one new element, since the first part keeps the old number:
    // three parts take two of each.
    std::vector<std::int32_t> nodes(static_cast<std::size_t>(parts) - 1);
    std::vector<std::int32_t> numbers(static_cast<std::size_t>(parts) - 1);
    INPNNO(parts - 1, nodes);
    if (aborted()) return Step::Abort;
    INPENO(parts - 1, numbers);
    if (aborted()) return Step::Abort;
    split(element, parts, lengths, total, nodes, numbers);
  }
}

// Distance from NODE along ELEMENT (length LENGTH): at least the
// tolerance from both ends. False after an abort.
bool ask_distance(std::int32_t node, std::int32_t element, float length, float tol,
                  float& distance) {
  float deflt = 0.0f;
  std::int32_t status = 0;
  CSLENG(node, element, deflt, status);
  // Without a usable proposal the default is 0, which the range check below refuses if it is
  // simply accepted.
  if (status != 0) deflt = 0.0f;
  const std::string prompt = prompt_text(-6551);
  // Repeats until the distance is in range: with a length of 6 and a tolerance of 0.1, from about
  // 0.1 to 5.9.
  for (;;) {
    NXTREA(distance, deflt, prompt);
    if (aborted()) return false;
    // A cut on an end node would leave an element of no length, also
    // with a zero tolerance.
    if (distance < tol || distance <= 0.0f) {
      refuse(-247);
    } else if (distance > length - tol || distance >= length) {
      refuse(-248);
    } else {
      return true;
    }
    NEWTRY(1);
  }
}

Step node_wise(float tol) {
  const std::string prompt = prompt_text(-6552);
  for (;;) {
    std::int32_t node = NONEPT();
    const Answer a = ask_node(prompt, node);
    if (a == Answer::Abort) return Step::Abort;
    if (a == Answer::End) return Step::Back;
    // Stays at the same node for one element after another. END at the element question leaves
    // only this loop, and the next node is asked for.
    for (;;) {
      std::int32_t element = NONEPT();
      const Step s = ask_element(node, element);
      if (s == Step::Abort) return s;
      if (s == Step::Back) break;
      const Ends ends = element_ends(element);
      std::array<float, 3> x1{}, x2{};
      GNODXZ(ends.first, x1);
      GNODXZ(ends.second, x2);
      const float length = VECDST(3, x1.data(), x2.data());
      float distance = 0.0f;
      if (!ask_distance(node, element, length, tol, distance)) return Step::Abort;
      std::array<std::int32_t, 1> nodes{}, numbers{};
      INPNNO(1, nodes);
      if (aborted()) return Step::Abort;
      INPENO(1, numbers);
      if (aborted()) return Step::Abort;
      const float relative = distance / length;
      // ESPLIT measures from the element's first node, so a distance from the second is turned
      // round: 1.5 of 6 gives 0.25 and becomes 0.75.
      const std::array<float, 1> position{node == ends.first ? relative : 1.0f - relative};
      split(element, 2, position, 1.0f, nodes, numbers);
    }
  }
}

}  // namespace

void SPLTCM() {
  float tol = 0.0f;
  GETR(ctl::kCoordinateTolerance, tol);
  const AltList options = fetch_list(-162);
  for (;;) {
    const std::int32_t choice = ask_list(options);
    if (aborted()) return;
    Step s = Step::Back;
    if (choice == 1)
      s = element_wise();
    else if (choice == 2)
      s = node_wise(tol);
    else
      return;
    // Back falls through to the choice between the two ways.
    if (s == Step::Abort) return;
  }
}

}  // namespace blm
