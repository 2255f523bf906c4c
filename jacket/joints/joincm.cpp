// CHANGE JOINT: the plane-wise gap spacing and the can and stub lengths at
// the joint nodes the user selects, option after option until END.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "jacket/joints/joint_commands.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/sets/sets.h"

namespace blm {

namespace {

enum Option { kGapPlanewise = 1, kCanStubLength = 2 };

// Hands every node whose tag digit 1 is set to WORK; the next node is taken
// before WORK may change the current one.
template <class Work>
void walk_selected(Work work) {
  std::int32_t node = NONEPT();
  GNDFST(node);
  while (node != NONEPT()) {
    std::int32_t next = NONEPT();
    GNDNXT(node, next);
    std::int32_t mark = 0;
    GNODTG(node, 1, mark);
    if (mark == 1) work(node);
    node = next;
  }
}

}  // namespace

void JOINCM() {
  const float default_gap = joint::real_item(ctl::kLegalGap);
  std::int32_t selected = 0, mode = 0, istat = 0;
  std::array<std::int32_t, 3> nodes{NONEPT(), NONEPT(), NONEPT()};
  SELNOD(1, selected, mode, nodes, istat);
  if (TRMNAT() != 0 || istat != 1 || selected == 0) return;

  const elemcmd::AltList options = elemcmd::fetch_list(-176);
  const std::string prompt = elemcmd::prompt_text(-6562);
  for (;;) {
    const std::int32_t answer = elemcmd::ask_list(options);
    if (TRMNAT() != 0) return;
    if (answer == kGapPlanewise) {
      float gap = 0.0f;
      NXTREA(gap, default_gap, prompt);
      if (TRMNAT() != 0) return;
      for (int pass = 0; pass < 2; ++pass)
        walk_selected([gap](std::int32_t node) {
          float eccmax = 0.0f;
          std::int32_t status = 0;
          GAPPLN(node, gap, eccmax, status);
        });
      UPDALI(NONEPT(), 1);
    } else if (answer == kCanStubLength) {
      walk_selected([](std::int32_t node) {
        std::int32_t status = 0;
        CHKNOD(node, NONEPT(), 0.0f, status);
      });
    } else {
      return;
    }
    joint::redisplay();
  }
}

}  // namespace blm
