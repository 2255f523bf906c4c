// Element splitting (ESPLIT) and the deletion of an element with its loads
// (DELELL).
//
// ESPLIT replaces one two-node element by a chain of new ones on the same
// line. It checks the new numbers before it deletes anything, so a split
// either happens or leaves the model as it was; only a failure of the
// model database after the old element is gone leaves the chain
// incomplete (the status says so).
//
// What the chain takes over from the old element: the section at node 1 and
// the material (through the default section and material, which are put
// back afterwards), the attribute 211 of a beam, the end eccentricities,
// hinges and alignment links at the outer ends, and the local z-vector.
// Inner nodes get eccentricities interpolated between the two ends.
#include <array>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/elements/element_commands.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/nodes/nodes.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using namespace concepts;

constexpr std::int32_t kMaxParts = 500;

// What an element end hands over to the chain.
struct EndLinks {
  std::int32_t eccentricity = -1;
  std::int32_t hinge = -1;
  std::int32_t partner = -1;
  std::int32_t kind = 0;
  std::int32_t line = 0;
  std::array<float, 3> offset{0.0f, 0.0f, 0.0f};  // global
};

EndLinks read_end(std::int32_t element, std::int32_t end) {
  EndLinks e;
  GELIP(element, end, 9, e.eccentricity);
  GELIP(element, end, 10, e.hinge);
  GELXTR(element, end, e.partner, e.kind, e.line);
  GLOECC(e.eccentricity, CORTOL(), e.offset);
  return e;
}

// The new numbers must be free (and the old element's own number is free
// once it is gone).
std::int32_t check_numbers(std::span<const std::int32_t> nodes,
                           std::span<const std::int32_t> elements) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    std::int32_t node = NONEPT();
    if (CHNDNO(nodes[i], 0, 0, node) != 0) return kPgDuplicateNode;
    for (std::size_t j = 0; j < i; ++j)
      if (nodes[j] == nodes[i]) return kPgDuplicateNode;
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (CHELNO(elements[i], 0, 0) != 0) return kPgDuplicateElement;
    for (std::size_t j = 0; j < i; ++j)
      if (elements[j] == elements[i]) return kPgDuplicateElement;
  }
  return 0;
}

// DELELL with the status of its boundary upkeep.
std::int32_t delete_with_loads(std::int32_t element) {
  std::int32_t head = NONEPT();
  GELIP(element, 0, 54, head);
  elemcmd::delete_owner_loads(head);
  std::int32_t type = 0, count = 0;
  GELIDT(element, 207, type);
  GELIDT(element, 209, count);
  for (std::int32_t k = 1; k <= count; ++k) {
    std::int32_t node = NONEPT();
    GELIP(element, k, 5, node);
    if (node == NONEPT()) continue;
    std::int32_t flag = 0, status = 0;
    UPDNBC(node, type, 1, flag, status);
    if (status != 0) return status;
  }
  std::int32_t status = 0;
  DELEL(element, status);
  if (status == 0) REMALS(element, 20);
  return status;
}

// Step 7: the neighbour that was aligned with the old element at NODE now
// points at the new end element END_ELEMENT (end END), and back.
void relink(std::int32_t old, std::int32_t node, std::int32_t end_element, std::int32_t end) {
  std::int32_t connected = 0;
  GNODID(node, 202, connected);
  for (std::int32_t i = 1; i <= connected; ++i) {
    std::int32_t neighbour = NONEPT();
    GNODIP(node, i, 22, neighbour);
    if (neighbour == NONEPT() || neighbour == end_element) continue;
    const std::int32_t its_end = element_ends(neighbour).first == node ? 1 : 2;
    std::int32_t partner = NONEPT(), kind = 0, line = 0;
    GELXTR(neighbour, its_end, partner, kind, line);
    if (partner != old) continue;
    PELXTR(neighbour, its_end, end_element, kind, line);
    PELXTR(end_element, end, neighbour, kind, line);
    return;
  }
}

// An end record in the axes of the old element follows to the new end
// element, whose axes point the same way.
void hand_over(std::int32_t old, const EndLinks& e, std::int32_t element, std::int32_t end) {
  if (e.eccentricity != NONEPT()) {
    PELIP(element, end, 9, e.eccentricity);
    std::int32_t number = 0, kind = 0, link = NONEPT(), transformation = NONEPT();
    std::array<float, 6> values{};
    GECCP(e.eccentricity, number, kind, link, transformation, values);
    if (kind == 2 && link == old) PECCP(e.eccentricity, number, kind, element, transformation, values);
  }
  if (e.hinge != NONEPT()) PELIP(element, end, 10, e.hinge);
}

std::int32_t highest_eccentricity_number() {
  std::int32_t count = 0;
  NUMECC(count);
  if (count == 0) return 0;
  std::int32_t last = NONEPT(), number = 0, kind = 0, link1 = NONEPT(), link2 = NONEPT();
  std::array<float, 6> values{};
  GSQECC(count, last);
  GECCP(last, number, kind, link1, link2, values);
  return number;
}

// Step 9: two records per inner node with the interpolated offset.
std::int32_t inner_eccentricities(const EndLinks& first, const EndLinks& last,
                                  std::span<const float> distances, float total,
                                  std::span<const std::int32_t> elements) {
  std::int32_t number = highest_eccentricity_number();
  float s = 0.0f;
  for (std::size_t k = 0; k + 1 < elements.size(); ++k) {
    s = s + distances[k];
    const float t = s / total;
    std::array<float, 6> v{};
    for (std::size_t i = 0; i < 3; ++i) {
      const float d = last.offset[i] - first.offset[i];
      const float step = d * t;
      v[i] = first.offset[i] + step;
    }
    for (std::int32_t side = 0; side < 2; ++side) {
      std::int32_t record = NONEPT(), status = 0;
      NEWECC(++number, 1, NONEPT(), NONEPT(), v, record, status);
      if (status < 0) {
        MSGPUT("CANNOT CREATE ECCENTRICITY RECORD");
        MSGSYS("ESPLIT");
      }
      if (status > 0) return status;
      if (side == 0)
        PELIP(elements[k], 2, 9, record);
      else
        PELIP(elements[k + 1], 1, 9, record);
    }
  }
  return 0;
}

}  // namespace

void DELELL(std::int32_t element) { delete_with_loads(element); }

void ESPLIT(std::int32_t type, std::int32_t nonstructural, std::int32_t element,
            std::int32_t parts, std::span<const float> distances, float total,
            std::span<const std::int32_t> node_numbers,
            std::span<const std::int32_t> element_numbers, std::int32_t redisplay,
            std::span<std::int32_t> elements, std::span<std::int32_t> chain,
            std::int32_t& status) {
  status = 0;
  const auto n = static_cast<std::size_t>(parts);
  if (parts < 2 || parts > kMaxParts || distances.size() < n - 1 || node_numbers.size() < n - 1 ||
      element_numbers.size() < n - 1 || elements.size() < n || chain.size() < n + 1 ||
      element == NONEPT()) {
    MSGPUT("ILLEGAL NUMBER OF PARTS OR TOO SHORT LISTS");
    MSGSYS("ESPLIT");
  }
  status = check_numbers(node_numbers.first(n - 1), element_numbers.first(n - 1));
  if (status != 0) return;

  // Step 1: the old element's section and material become the defaults.
  std::int32_t saved_section = NONEPT(), saved_material = NONEPT();
  GETI(ctl::kDefaultSection, saved_section);
  GETI(ctl::kDefaultMaterial, saved_material);
  const Ends ends = element_ends(element);
  std::int32_t section = NONEPT(), material = NONEPT();
  GELIP(element, 1, 8, section);
  GELIP(element, 0, 7, material);
  PUTI(ctl::kDefaultSection, section);
  PUTI(ctl::kDefaultMaterial, material);

  // Steps 2-3.
  std::vector<std::int32_t> numbers{element_number(element)};
  numbers.insert(numbers.end(), element_numbers.begin(), element_numbers.begin() + (parts - 1));
  const EndLinks end1 = read_end(element, 1);
  const EndLinks end2 = read_end(element, 2);
  std::array<float, 3> zvector{};
  GELZVC(element, 1, zvector);

  auto finish = [&]() {
    PUTI(ctl::kDefaultSection, saved_section);
    PUTI(ctl::kDefaultMaterial, saved_material);
  };

  // Steps 4-6.
  status = delete_with_loads(element);
  if (status != 0) return finish();
  GENLND(ends.first, ends.second, parts - 1, node_numbers, distances, total, 0, chain, status);
  if (status != 0) return finish();
  GENBEA(type, nonstructural, parts, chain.first(n + 1), numbers, elements, status);
  if (status != 0) return finish();
  if (zvector[0] != 0.0f || zvector[1] != 0.0f || zvector[2] != 0.0f)
    for (std::size_t i = 0; i < n; ++i) {
      PELZVC(elements[i], 1, zvector);
      PELZVC(elements[i], 2, zvector);
    }

  // Step 7.
  if (end1.line != 0) relink(element, ends.first, elements[0], 1);
  if (end2.line != 0) relink(element, ends.second, elements[n - 1], 2);
  if (end1.line != 0 || end2.line != 0)
    for (std::size_t i = 0; i + 1 < n; ++i) CMDALI(elements[i], elements[i + 1], 2);

  // Steps 8-9.
  hand_over(element, end1, elements[0], 1);
  hand_over(element, end2, elements[n - 1], 2);
  if (end1.eccentricity != NONEPT() || end2.eccentricity != NONEPT())
    status = inner_eccentricities(end1, end2, distances, total, elements.first(n));

  // Steps 10-11.
  if (redisplay != 0) concepts::redisplay();
  finish();
}

}  // namespace blm
