// PROPERTY HINGE and CHANGE HINGE. The user selects elements and describes
// end 1 and end 2 once; every selected beam then gets that description at
// both ends. Everything is asked before anything is stored, so an abort
// during the questions leaves the model as it was.
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/properties/hinges.h"
#include "modelling/properties/matsupport.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using matcmd::aborted;
using matcmd::filled;
using matcmd::refuse;

constexpr std::int32_t kBeam = 15;
constexpr std::int32_t kHingeCode = 10;

// What one end is to get.
struct EndHinge {
  std::int32_t kind = 1;    // 1 fixation, 2 inter-element spring stiffness
  std::int32_t system = 2;  // 2 local, 1 global
  std::array<float, 6> values{};
};

std::string_view dof_name(std::size_t d) {
  constexpr std::string_view kLetters = "TXTYTZRXRYRZ";
  return kLetters.substr(2 * d, 2);
}

// A degree of fixation, 0.0 to 1.0, default 1.0.
bool ask_fixation(std::string_view text, float& value) {
  for (;;) {
    NXTREA(value, 1.0f, text);
    if (aborted()) return false;
    if (value >= 0.0f && value <= 1.0f) return true;
    refuse(-214, 1);
  }
}

// A spring stiffness, at least 0.0 (default 0.0), or INFINITY (-1.0).
bool ask_stiffness(const matcmd::AltList& list, std::string_view title, float& value) {
  for (;;) {
    ALTREA();
    PUTREA(0.0f);
    std::int32_t choice = -1;
    NXTALT(choice, 0, title, list.alts, list.count);
    if (aborted()) return false;
    if (choice != 0) {
      value = -1.0f;
      return true;
    }
    value = GETREA();
    if (value >= 0.0f) return true;
    refuse(-215, 1);
  }
}

// The description of end END; false on abort.
bool ask_end(std::int32_t end, EndHinge& hinge) {
  const matcmd::AltList systems = matcmd::alt_list(-129);
  std::int32_t choice = 0;
  NXTALT(choice, systems.deflt, systems.title, systems.alts, systems.count);
  if (aborted()) return false;
  hinge.system = choice == 1 ? 2 : 1;

  const matcmd::AltList kinds = matcmd::alt_list(-127);
  NXTALT(choice, kinds.deflt, kinds.title, kinds.alts, kinds.count);
  if (aborted()) return false;
  hinge.kind = choice == 2 ? 2 : 1;

  const std::string fixation = matcmd::prompt(-6619);
  const matcmd::AltList stiffness = matcmd::alt_list(-128);
  for (std::size_t d = 0; d < hinge.values.size(); ++d) {
    const bool given =
        hinge.kind == 1 ? ask_fixation(filled(fixation, end, dof_name(d)), hinge.values[d])
                        : ask_stiffness(stiffness, filled(stiffness.title, end, dof_name(d)),
                                        hinge.values[d]);
    if (!given) return false;
  }
  return true;
}

// The number of the last hinge in number order plus 1; 1 when there is none.
std::int32_t next_hinge_number() {
  std::int32_t count = 0;
  NUMHNG(count);
  if (count == 0) return 1;
  std::int32_t last = NONEPT();
  GSQHNG(count, last);
  std::int32_t number = 0, kind = 0, system = 0, link = NONEPT();
  std::array<float, 6> values{};
  GHNGP(last, number, kind, system, link, values);
  return number + 1;
}

// Gives one end of BEAM its hinge: a new record for an end without one, the
// kind, system and values rewritten for an end with one. False when a new
// record could not be made (its status in STATUS).
bool put_end(std::int32_t beam, std::int32_t end, const EndHinge& hinge, std::int32_t& status) {
  std::int32_t pointer = NONEPT();
  GELIP(beam, end, kHingeCode, pointer);
  if (pointer == NONEPT()) {
    NEWHNG(next_hinge_number(), hinge.kind, hinge.system, NONEPT(), hinge.values, pointer, status);
    if (status != 0) return false;
    PELIP(beam, end, kHingeCode, pointer);
    return true;
  }
  std::int32_t number = 0, kind = 0, system = 0, link = NONEPT();
  std::array<float, 6> old{};
  GHNGP(pointer, number, kind, system, link, old);
  PHNGP(pointer, number, hinge.kind, hinge.system, link, hinge.values);
  return true;
}

}  // namespace

void HINGCM(std::int32_t& CHANGE, std::int32_t& STATUS) {
  const bool change = CHANGE != 0;
  STATUS = 1;
  std::int32_t count = 0;
  std::int32_t mode = 0;
  std::array<std::int32_t, 3> nodes = {NONEPT(), NONEPT(), NONEPT()};
  SELELM(1, count, mode, nodes, STATUS);
  if (aborted() || STATUS != 1 || count <= 0) return;

  std::array<EndHinge, 2> ends;
  for (std::int32_t end = 1; end <= 2; ++end)
    if (!ask_end(end, ends[static_cast<std::size_t>(end - 1)])) return;

  std::int32_t wrong_type = 0;
  std::int32_t wrong_state = 0;  // PROPERTY: hinge there already; CHANGE: none there
  bool failed = false;
  matcmd::each_selected([&](std::int32_t element, std::int32_t type) {
    if (failed) return;
    std::int32_t hinge1 = NONEPT(), hinge2 = NONEPT();
    if (type == kBeam) {
      GELIP(element, 1, kHingeCode, hinge1);
      GELIP(element, 2, kHingeCode, hinge2);
    }
    const bool has_any = hinge1 != NONEPT() || hinge2 != NONEPT();
    if (type != kBeam) {
      matcmd::name_refused(-216, ++wrong_type, element);
    } else if (!change && has_any) {
      matcmd::name_refused(-218, ++wrong_state, element);
    } else if (change && !has_any) {
      matcmd::name_refused(-219, ++wrong_state, element);
    } else {
      for (std::int32_t end = 1; end <= 2 && !failed; ++end)
        failed = !put_end(element, end, ends[static_cast<std::size_t>(end - 1)], STATUS);
    }
  });
  if (failed) return;
  matcmd::total_refused(change ? -221 : -220, wrong_state);
  matcmd::total_refused(-217, wrong_type);
}

}  // namespace blm
