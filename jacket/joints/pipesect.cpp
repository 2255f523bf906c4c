// PIPE sections for can, stub and cone segments: the question that picks
// one by number, and the search for an existing one equal to new values,
// so that no duplicate is made.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_dialog.h"
#include "runtime/messages/messages.h"

namespace blm {

void INPPIP(std::int32_t& section, std::int32_t& status) {
  status = 1;
  const std::int32_t current = joint::section_number(section);
  const elemcmd::AltList list = elemcmd::fetch_list(-142);
  const std::string prompt = elemcmd::prompt_text(-6810);
  for (;;) {
    ALTINT();
    std::int32_t offered = list.count;
    std::int32_t end_default = 1;
    if (current >= 1) {
      // A current section is the default answer, and END is not offered.
      PUTINT(current);
      offered = 0;
      end_default = 0;
    }
    std::int32_t answer = -1;
    NXTALT(answer, end_default, prompt, list.alts, offered);
    if (TRMNAT() != 0 || answer != 0) {
      status = -1;
      return;
    }
    const std::int32_t number = GETINT();
    std::int32_t chosen = NONEPT();
    GIPSCT(number, chosen);
    if (chosen == NONEPT()) {
      BLMMSG(-708);
      MSGINT(number);
      MSGUSE(-1);
      NEWTRY(1);
      continue;
    }
    if (!joint::read_section(chosen).pipe) {
      joint::say("Given section is not a PIPE section", -1);
      NEWTRY(1);
      continue;
    }
    section = chosen;
    return;
  }
}

void FNDPIP(std::span<const float> parameters, std::int32_t& section) {
  section = NONEPT();
  if (parameters.size() < 29) MSGSYS("FNDPIP");
  std::int32_t s = NONEPT();
  GNXSCT(1, s);
  for (; s != NONEPT(); GNXSCT(s, s)) {
    const joint::MemberSection found = joint::read_section(s);
    if (!found.pipe) continue;
    bool equal = true;
    for (std::size_t k = 25; k < 29; ++k)
      if (!(std::fabs(found.p[k] - parameters[k]) < 0.0001f)) equal = false;
    if (equal) {
      section = s;
      return;
    }
  }
}

}  // namespace blm
