// Redraw and background drawing.
#include "graphics/kernel/segments/redraw.h"

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/state.h"

namespace blm {

void UPDSTA(std::int32_t v) {
  GraxState& g = grax_state();
  const std::int32_t slot = g.dev.current_slot;
  if (slot > 0 && g.dev.slot[slot].storage_kind == 4) {
    g.op.count = 1;
    g.op.word[1] = instruction_word(8, 10, v);
    PICSTO(2);
  } else {
    SNDVAL(8, 10, v);
  }
  if (v == 0) SNDCTL(0, 71);
}

void REDRAW() {
  if (ENTCHK(18, 1) == 0) return;
  UPDSTA(2);
  UPDSTA(0);
  if (grax_state().store.default_update == 1) UPDSTA(1);
  SNDCTL(0, 71);
}

// Background drawing replays the stored segments on a background device;
// this system has no routine that selects one, so the device is always
// missing.
void BACDRW() {
  if (ENTCHK(172, 2) == 0) return;
  if (grax_state().dev.background_code == -1) {
    gerrep(error_code(14, 2), 0);
    return;
  }
  PICSTO(6);
}

}  // namespace blm
