// ELEMENT SPRING-TO-GROUND and DAMPER-TO-GROUND: one node, a coordinate
// system and a material taken from the dialogue (never the defaults), one
// element per item.
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/elements/element_commands.h"
#include "modelling/elements/geometry.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using namespace elemcmd;

// An integer with no default; false after an abort.
bool ask_integer(std::int32_t prompt, std::int32_t& value) {
  DEFOFF();
  NXTINT(value, 0, prompt_text(prompt));
  return !aborted();
}

// The node by number from the node index; false after an abort.
bool ask_ground_node(std::int32_t& node, std::int32_t& number) {
  for (;;) {
    pick(10, 1);
    const bool answered = ask_integer(-6501, number);
    pick(10, 0);
    if (!answered) return false;
    std::int32_t entry = NONEPT();
    GNPTOP(number, entry);
    if (entry != NONEPT()) {
      GNPTIP(entry, 5, node);
      return true;
    }
    refuse(-105, number);
    NEWTRY(1);
  }
}

// LOCAL: a new transformation from the local axes of a two-node element,
// under a number that is still free. False after an abort or when the
// transformation cannot be made.
bool local_system(std::int32_t& system) {
  std::array<float, 12> matrix{};
  for (;;) {
    std::int32_t number = 0;
    pick(20, 1);
    const bool answered = ask_integer(-6601, number);
    pick(20, 0);
    if (!answered) return false;
    const std::int32_t element = element_by_number(number);
    if (element == NONEPT()) {
      refuse(-301, number);
      NEWTRY(1);
      continue;
    }
    std::int32_t deflt = 0;
    std::int32_t status = 0;
    TRMELM(element, real_parameter(ctl::kUnitVectorTolerance),
           std::span<float, 9>(matrix.data(), 9), deflt, status);
    if (status == 0) break;
    refuse(-213, number);
    NEWTRY(1);
  }
  for (std::int32_t k = 9; k < 12; ++k) matrix[static_cast<std::size_t>(k)] = 0.0f;
  for (;;) {
    std::int32_t number = 0;
    if (!ask_integer(-7023, number)) return false;
    std::int32_t existing = NONEPT();
    GIPTRN(number, existing);
    if (existing == NONEPT()) {
      std::int32_t status = 0;
      NEWTRN(number, matrix, system, status);
      return status == 0;
    }
    refuse(-7020, number);
    NEWTRY(1);
  }
}

// The coordinate system of list -125: null for GLOBAL (or any other
// answer), a new one for LOCAL, an existing one for TRANSFORMATION. False
// after an abort or a failed creation.
bool ask_system(std::int32_t& system) {
  system = NONEPT();
  const std::int32_t answer = ask_list(fetch_list(-125));
  if (aborted()) return false;
  if (answer == 2) return local_system(system);
  if (answer != 3) return true;
  for (;;) {
    std::int32_t number = 0;
    if (!ask_integer(-7023, number)) return false;
    GIPTRN(number, system);
    if (system != NONEPT()) return true;
    refuse(-7018, number);
    NEWTRY(1);
  }
}

// A material of the ground kind of TYPE whose degrees of freedom (its second
// value, rounded halves away from zero) equal those of NODE.
bool ask_material(std::int32_t type, std::int32_t node, std::int32_t node_no,
                  std::int32_t& material) {
  const std::int32_t kind_wanted = type == 18 ? 15 : 16;
  const std::int32_t dofs = node_dofs(node);
  for (;;) {
    std::int32_t number = 0;
    if (!ask_integer(-6811, number)) return false;
    GIPMAT(number, material);
    if (material == NONEPT()) {
      refuse(-706, number);
      NEWTRY(1);
      continue;
    }
    std::int32_t stored = 0;
    std::int32_t kind = 0;
    float values[2] = {0.0f, 0.0f};
    std::int32_t count = 2;
    GMATP(material, stored, kind, values, count);
    if (kind != kind_wanted) {
      refuse(-731, number);
      NEWTRY(1);
      continue;
    }
    if (count >= 2 && std::lround(values[1]) == dofs) return true;
    BLMMSG(-732);
    MSGINT(number);
    MSGINT(node_no);
    MSGUSE(-1);
    NEWTRY(1);
  }
}

}  // namespace

void ELEM1N(std::int32_t& type) {
  for (;;) {
    ALTINT();
    const std::int32_t answer = ask_list(fetch_list(-124));
    if (aborted() || answer != 0) {
      pick(10, 0);
      return;
    }
    const std::int32_t number = GETINT();
    if (number < 1 || number > highest_element_number()) {
      refuse(-208, number);
      NEWTRY(1);
      continue;
    }
    if (element_by_number(number) != NONEPT()) {
      refuse(-204, number);
      NEWTRY(1);
      continue;
    }
    std::int32_t node = NONEPT();
    std::int32_t node_no = 0;
    std::int32_t system = NONEPT();
    std::int32_t material = NONEPT();
    if (!ask_ground_node(node, node_no)) return;
    if (!ask_system(system)) return;
    if (!ask_material(type, node, node_no, material)) return;
    std::int32_t element = NONEPT();
    std::int32_t status = 0;
    NEWELB(type, number, 1, &node, 1, element, status);
    if (status != 0) return;
    if (system != NONEPT()) PELIP(element, 0, 3, system);
    PELIP(element, 0, 7, material);
    CMDEND();
    upper_seam().HILELM(element);
  }
}

}  // namespace blm
