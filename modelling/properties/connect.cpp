// PROPERTY CONNECT: one cycle after another of SECTION or MATERIAL, its
// number, an element selection, and the connection of that property to
// every selected element whose type can take it.
//
// Between cycles only two things are kept: the number proposed next (the
// one after the property connected last, in database order) and whether END
// is the default of the next question.
#include <array>
#include <cmath>
#include <optional>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/properties/connect.h"
#include "modelling/properties/matsupport.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using matcmd::aborted;

constexpr std::int32_t kThickness = 8;   // section type taken by no element
constexpr std::int32_t kShimElement = 40;

enum class Property { Section = 1, Material = 2 };

bool takes_section(std::int32_t type) {
  return type == 10 || type == 15 || type == 23 || type == 45;
}

// Element types that take a material of a kind, apart from the shim
// element (which also needs matching degrees of freedom).
bool takes_material(std::int32_t kind, std::int32_t type) {
  switch (kind) {
    case 1: return takes_section(type);
    case 13: return type == 16;
    case 14: return type == 17;
    case 15: return type == 18;
    case 16: return type == 19;
    default: return false;
  }
}

// What the chosen property is.
struct Chosen {
  Property property = Property::Section;
  std::int32_t pointer = -1;
  std::int32_t type = 0;              // section or material type
  std::array<float, 4> head{};        // a material's first four values
};

struct Dialogue {
  std::optional<std::int32_t> proposed = 1;  // none: END is the default
  bool end_default = false;
};

enum class Step { Go, Again, Leave };

// The number of the property at POINTER.
std::int32_t property_number(Property property, std::int32_t pointer) {
  std::int32_t number = 0, type = 0;
  if (property == Property::Section) {
    std::array<float, 36> values{};
    std::int32_t extra = 0, count = static_cast<std::int32_t>(values.size());
    GSCTP(pointer, number, type, extra, values.data(), count);
  } else {
    std::array<float, 4> values{};
    std::int32_t count = static_cast<std::int32_t>(values.size());
    GMATP(pointer, number, type, values.data(), count);
  }
  return number;
}

// Step 4: the property's type (and a material's first four values), and
// the number to propose next.
void read_property(Chosen& chosen, Dialogue& dialogue) {
  std::int32_t number = 0, next = NONEPT();
  if (chosen.property == Property::Section) {
    std::array<float, 36> values{};
    std::int32_t extra = 0, count = static_cast<std::int32_t>(values.size());
    GSCTP(chosen.pointer, number, chosen.type, extra, values.data(), count);
    GNXSCT(chosen.pointer, next);
  } else {
    std::int32_t count = static_cast<std::int32_t>(chosen.head.size());
    GMATP(chosen.pointer, number, chosen.type, chosen.head.data(), count);
    GNXMAT(chosen.pointer, next);
  }
  if (next == NONEPT()) {
    dialogue.proposed.reset();
  } else {
    dialogue.proposed = property_number(chosen.property, next);
  }
}

// Steps 1 to 3: SECTION or MATERIAL, then its number. Leave on END or an
// abort; Again when the cycle starts over.
Step choose_property(Dialogue& dialogue, Chosen& chosen) {
  const matcmd::AltList what = matcmd::alt_list(-801);
  if (!dialogue.end_default) DEFOFF();
  std::int32_t choice = 0;
  NXTALT(choice, dialogue.end_default ? 3 : 0, what.title, what.alts, what.count);
  if (aborted() || (choice != 1 && choice != 2)) return Step::Leave;
  chosen.property = static_cast<Property>(choice);
  const bool section = chosen.property == Property::Section;

  std::int32_t defined = 0;
  if (section) {
    NUMSCT(defined);
  } else {
    NUMMAT(defined);
  }
  if (defined == 0) {
    matcmd::refuse(section ? -743 : -744, 1);
    dialogue.end_default = true;
    return Step::Again;
  }

  const matcmd::AltList end_only = matcmd::alt_list(-142);
  const std::string title = matcmd::prompt(section ? -6810 : -6811);
  for (;;) {
    ALTINT();
    if (dialogue.proposed) PUTINT(*dialogue.proposed);
    NXTALT(choice, dialogue.proposed ? 0 : 1, title, end_only.alts, end_only.count);
    if (aborted()) return Step::Leave;
    if (choice != 0) {
      CMDEND();
      dialogue.end_default = true;
      return Step::Again;
    }
    const std::int32_t number = GETINT();
    if (section) {
      GIPSCT(number, chosen.pointer);
    } else {
      GIPMAT(number, chosen.pointer);
    }
    if (chosen.pointer != NONEPT()) break;
    matcmd::refuse_number(section ? -708 : -706, number, 1);
  }
  read_property(chosen, dialogue);
  return Step::Go;
}

// A shim or general-spring material suits a shim element when both nodes
// have the degrees of freedom the material counts; the first node that
// does not is named.
bool dof_match(const Chosen& chosen, std::int32_t element) {
  for (std::int32_t k = 1; k <= 2; ++k) {
    std::int32_t node = NONEPT();
    GELIP(element, k, 5, node);
    const auto wanted = static_cast<std::int32_t>(std::lround(chosen.head[static_cast<std::size_t>(k)]));
    if (node != NONEPT() && matcmd::node_dofs(node) == wanted) continue;
    BLMMSG(-742);
    MSGINT(node == NONEPT() ? 0 : matcmd::node_number(node));
    MSGINT(matcmd::element_number(element));
    MSGUSE(1);
    return false;
  }
  return true;
}

// Step 7: the section at node index 1; an element whose section varied
// along it (a section at node index 2) loses the others.
bool connect_section(const Chosen& chosen, std::int32_t element, std::int32_t type) {
  if (chosen.type == kThickness || !takes_section(type)) return false;
  std::int32_t nodes = 0;
  GELIDT(element, 209, nodes);
  std::int32_t second = NONEPT();
  if (nodes >= 2) GELIP(element, 2, 8, second);
  PELIP(element, 1, 8, chosen.pointer);
  if (second != NONEPT())
    for (std::int32_t k = 2; k <= nodes; ++k) PELIP(element, k, 8, NONEPT());
  return true;
}

// Step 8: false when the element's type cannot take the material at all.
bool connect_material(const Chosen& chosen, std::int32_t element, std::int32_t type) {
  if (takes_material(chosen.type, type)) {
    PELIP(element, 0, 7, chosen.pointer);
    return true;
  }
  if (type != kShimElement || (chosen.type != 31 && chosen.type != 32)) return false;
  if (dof_match(chosen, element)) PELIP(element, 0, 7, chosen.pointer);
  return true;
}

// Steps 6 to 9: every selected element.
void connect_selected(const Chosen& chosen) {
  const bool section = chosen.property == Property::Section;
  std::int32_t refused = 0;
  matcmd::each_selected([&](std::int32_t element, std::int32_t type) {
    const bool taken = section ? connect_section(chosen, element, type)
                               : connect_material(chosen, element, type);
    if (!taken) matcmd::name_refused(section ? -729 : -727, ++refused, element);
  });
  matcmd::total_refused(section ? -730 : -728, refused);
}

}  // namespace

void CONNCM(std::int32_t& STATUS) {
  Dialogue dialogue;
  for (;;) {
    Chosen chosen;
    const Step step = choose_property(dialogue, chosen);
    if (step == Step::Leave) break;
    if (step == Step::Again) continue;
    dialogue.end_default = false;

    std::int32_t count = 0;
    std::int32_t mode = 0;
    std::array<std::int32_t, 3> nodes = {NONEPT(), NONEPT(), NONEPT()};
    SELELM(1, count, mode, nodes, STATUS);
    if (aborted() || STATUS == 2) break;
    if (count > 0) connect_selected(chosen);
    CMDEND();
  }
  STATUS = -1;
}

}  // namespace blm
