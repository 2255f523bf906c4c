// CREATE: a member along a line of elements (MEMBER), one member per
// selected element (MEMBER-FROM-ELEMENT, MEMELM), and the member that
// ASSIGN CAN, STUB or CONE needs around an element it has just split.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "jacket/concepts/concept_support.h"
#include "jacket/concepts/concepts.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/sets/sets.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

using namespace concepts;

enum class Ended { Done, ByUser };

// NUMBER as left-justified text in 8 characters and its length.
std::string number_name(std::int32_t number, std::int32_t& length) {
  std::string text(8, ' ');
  INTTXT(number, "Left", text, 8, length);
  return text;
}

// Step 1 of MEMBER: the default name.
std::string default_name(bool from_assign, std::int32_t number) {
  if (from_assign) {
    std::int32_t length = 0;
    std::string text = number_name(number, length);
    return text.substr(0, static_cast<std::size_t>(length));
  }
  std::array<std::int32_t, 3> counts{};
  std::int32_t found = NONEPT(), related = NONEPT(), status = 0;
  CONELM(NONEPT(), 0, found, related, counts, status);
  std::string text = "M       ";
  ADDINT(text, 0, counts[2] + 1);
  return text.substr(0, static_cast<std::size_t>(TXTLEN(text)));
}

// Step 2 of MEMBER: a free name of at most 8 characters; false when the
// answer was empty or the command aborted.
bool ask_member_name(std::string_view deflt, std::string& name, std::int32_t& length) {
  const std::string prompt = prompt_text(-5007);
  for (;;) {
    name.assign(8, ' ');
    NXTTXT(name, length, deflt, prompt);
    if (aborted() || length <= 0) return false;
    if (length > 8) {
      say("MEMBER name limited to 8 characters", 1);
      NEWTRY(1);
      continue;
    }
    // A name the model cannot keep would make the member fail unseen.
    if (!plain_name(std::string_view(name).substr(0, static_cast<std::size_t>(length)))) {
      NEWTRY(1);
      continue;
    }
    std::int32_t existing = NONEPT(), k = 0;
    GPENAM(name, length, existing, k);
    if (existing == NONEPT()) return true;
    say_text("The name $$$$$$$$ is used. Please give a new name",
             std::string_view(name).substr(0, static_cast<std::size_t>(length)), 1);
    NEWTRY(1);
  }
}

// Steps 3 and 4 of MEMBER: the elements on a line between two end nodes,
// marked in tag digit 3 and listed in storage order; ENDS in: the nodes
// offered (FROM_ASSIGN), out: the nodes given. MERGE: some already belong
// to a concept. False, STATUS -1, when nothing was selected.
bool elements_on_line(bool from_assign, std::span<std::int32_t, 3> ends,
                      std::vector<std::int32_t>& list, bool& merge, std::int32_t& status) {
  std::array<std::int32_t, 3> nodes{ends[0], ends[1], from_assign ? -1 : 0};
  std::int32_t nsel = 0, mode = 3, istat = 0;
  SELELM(3, nsel, mode, nodes, istat);
  if (aborted() || istat == 2 || nsel <= 0) {
    status = -1;
    return false;
  }
  ends[0] = nodes[0];
  ends[1] = nodes[1];
  list.clear();
  merge = false;
  std::int32_t element = NONEPT();
  for (GELFST(element); element != NONEPT(); GELNXT(element, element)) {
    std::int32_t mark = 0;
    GELTG(element, 3, mark);
    if (mark != 1) continue;
    list.push_back(element);
    if (in_concept(element)) merge = true;
  }
  return true;
}

// Step 5: LIST in a new array put in chain order from end node FROM to
// TO. False, with "Not able to create member concept" or STATUS -1 after a
// list failure, when they do not chain; no array is left then.
bool chained(const std::vector<std::int32_t>& list, std::int32_t from, std::int32_t to,
             std::int32_t& elements, std::int32_t& status) {
  status = make_array(list, elements);
  if (status != 0) {
    status = -1;
    return false;
  }
  std::int32_t position = 0, broken = 0;
  ELCHAI(elements, static_cast<std::int32_t>(list.size()), from, to, NONEPT(), position, broken);
  if (broken == 0) return true;
  DELVAR(kVirtualArrayType, elements);
  elements = NONEPT();
  say("Not able to create member concept", 1);
  status = 0;
  return false;
}

// Steps 6 to 8: the member of the chained ELEMENTS (an array now owned by
// the member, or deleted) between ENDS.
void make_member(std::string_view name, std::int32_t length, std::int32_t elements,
                 std::int32_t count, std::array<std::int32_t, 2> ends, bool merge,
                 std::int32_t special, std::int32_t kind, std::int32_t& status) {
  std::int32_t node_list = NONEPT();
  status = make_array({ends[0], ends[1]}, node_list);
  if (status != 0) {
    DELVAR(kVirtualArrayType, elements);
    status = -1;
    return;
  }
  const std::int32_t role = kind >= 1 && kind <= 4 ? kind : 0;
  std::int32_t created = NONEPT();
  MEMBCO(name, length, kMember, 0, count, 2, elements, node_list, merge, special, role, created,
         status);
  if (created == NONEPT()) {
    // The lists went into no record.
    DELVAR(kVirtualArrayType, elements);
    DELVAR(kVirtualArrayType, node_list);
  }
  // A refused merge has said why; a failure of the model file must not
  // pass unseen either.
  if (status != 0 && status != 1) say("Not able to create member concept", 1);
}

// MEMBER from the command loop. Returns Ended::ByUser when the user ended
// the dialogue; STATUS as CREACM gives it.
Ended member(std::span<std::int32_t, 3> ends, std::int32_t& status) {
  std::string name;
  std::int32_t length = 0;
  if (!ask_member_name(default_name(false, 0), name, length)) return Ended::ByUser;
  std::vector<std::int32_t> list;
  bool merge = false;
  if (!elements_on_line(false, ends, list, merge, status)) return Ended::ByUser;
  std::int32_t elements = NONEPT();
  if (!chained(list, ends[0], ends[1], elements, status)) return status == 0 ? Ended::ByUser : Ended::Done;
  const std::int32_t count = static_cast<std::int32_t>(list.size());
  make_member(name, length, elements, count, {ends[0], ends[1]}, merge, NONEPT(), -1, status);
  if (status == 0) say_number("$$$$$$$$ Elements included in member concept", count, 0);
  return Ended::Done;
}

// MEMBER-FROM-ELEMENT. False when CREACM ends.
bool members_from_elements(std::int32_t& status) {
  std::vector<std::int32_t> selected;
  if (!selected_elements(selected)) {
    status = -1;
    return false;
  }
  std::int32_t created = 0;
  for (const std::int32_t element : selected) {
    const std::int32_t type = element_type(element);
    if (type != 15 && type != 10) continue;
    if (in_concept(element)) continue;
    std::int32_t made = NONEPT();
    MEMELM(element, made, status);
    if (status < 0) {
      status = -1;
      return false;
    }
    if (status == 0) ++created;
    status = 0;
  }
  say_number("$$$$$$$$ Member concepts created", created, 0);
  return true;
}

}  // namespace

bool plan_assign_member(std::int32_t element, std::int32_t number, std::span<std::int32_t, 3> ends,
                        PlannedMember& plan, std::int32_t& status) {
  plan = PlannedMember{};
  status = 0;
  if (!ask_member_name(default_name(true, number), plan.name, plan.length)) return false;
  if (!elements_on_line(true, ends, plan.elements, plan.merge, status)) return false;
  plan.ends = {ends[0], ends[1]};
  std::int32_t elements = NONEPT();
  if (!chained(plan.elements, ends[0], ends[1], elements, status)) return false;
  const std::int32_t count = static_cast<std::int32_t>(plan.elements.size());
  const std::vector<std::int32_t> in_order = array_entries(elements, count);
  DELVAR(kVirtualArrayType, elements);
  // A merge that MEMBCO would refuse is refused now, with its reasons.
  if (plan.merge && !chain_merges(in_order, false)) {
    chain_merges(in_order, true);
    status = 1;
    return false;
  }
  for (std::size_t k = 0; k < plan.elements.size(); ++k)
    if (plan.elements[k] == element) plan.split = static_cast<std::int32_t>(k);
  // A line that misses the element gives no member around it.
  if (element != NONEPT() && plan.split < 0) {
    say("Not able to create member concept", 1);
    return false;
  }
  return true;
}

void make_assign_member(const PlannedMember& plan, std::span<const std::int32_t, 2> parts,
                        std::int32_t special, std::int32_t kind, std::int32_t& status) {
  std::vector<std::int32_t> list = plan.elements;
  if (plan.split >= 0) {
    const auto at = list.begin() + plan.split;
    *at = parts[0];
    list.insert(at + 1, parts[1]);
  }
  std::int32_t elements = NONEPT();
  if (!chained(list, plan.ends[0], plan.ends[1], elements, status)) {
    if (status == 0) status = -1;
    return;
  }
  make_member(plan.name, plan.length, elements, static_cast<std::int32_t>(list.size()), plan.ends,
              plan.merge, special, kind, status);
}

void CREACM(std::int32_t from_assign, std::int32_t special, std::int32_t number,
            std::int32_t kind, std::span<std::int32_t, 3> ends, std::int32_t& status) {
  status = 0;
  if (from_assign != 0) {
    PlannedMember plan;
    if (!plan_assign_member(NONEPT(), number, ends, plan, status)) return;
    make_assign_member(plan, std::array<std::int32_t, 2>{NONEPT(), NONEPT()}, special, kind, status);
    return;
  }
  const AltList options = fetch_list(-163);
  for (;;) {
    const std::int32_t choice = ask_list(options);
    if (aborted()) return;
    switch (choice) {
      case 1: {
        std::array<std::int32_t, 3> line{NONEPT(), NONEPT(), 0};
        if (member(line, status) == Ended::ByUser || status != 0) return;
        break;
      }
      case 2:
        say("Command not included yet !", 1);
        break;
      case 3:
        if (!members_from_elements(status)) return;
        break;
      default:
        return;
    }
  }
}

void MEMELM(std::int32_t element, std::int32_t& member, std::int32_t& status) {
  member = NONEPT();
  status = 0;
  std::int32_t length = 0;
  const std::string name = number_name(element_number(element), length);
  // One name record never names two concepts: an element whose number is
  // already a name gets no member.
  std::int32_t existing = NONEPT(), k = 0;
  GPENAM(name, length, existing, k);
  if (existing != NONEPT()) {
    say_text("The name $$$$$$$$ is used. No member concept created for the element",
             std::string_view(name).substr(0, static_cast<std::size_t>(length)), 1);
    status = 1;
    return;
  }
  const Ends ends = element_ends(element);
  std::int32_t elements = NONEPT(), nodes = NONEPT();
  if (make_array({element}, elements) != 0 ||
      make_array({ends.first, ends.second}, nodes) != 0) {
    DELVAR(kVirtualArrayType, elements);
    status = -1;
    return;
  }
  MEMBCO(name, length, kMember, 0, 1, 2, elements, nodes, false, NONEPT(), 0, member, status);
  if (member == NONEPT()) {
    DELVAR(kVirtualArrayType, elements);
    DELVAR(kVirtualArrayType, nodes);
  }
  if (status != 0) status = -1;
}

}  // namespace blm
