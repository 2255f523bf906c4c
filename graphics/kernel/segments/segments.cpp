// Opening and closing picture segments.
//
// Segment: closed (open segment 0, condition flag -1) -> open (BGNPIC:
// number > 0, flag 0) -> closed (ENDPIC, or a level-2/3 routine).
#include "graphics/kernel/segments/segments.h"

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/hooks.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// True when the current device keeps the open segment in the store.
bool stores_segments(const GraxState& g) {
  const std::int32_t slot = g.dev.current_slot;
  if (slot <= 0) return false;
  const std::int32_t kind = g.dev.slot[slot].storage_kind;
  return kind == 1 || ((kind == 3 || kind == 4) && g.seg.retain == 1);
}

void send_six(std::int32_t sub, const std::array<float, 6>& v) {
  GraxState& g = grax_state();
  g.op.count = 7;
  g.op.word[1] = instruction_word(4, sub, 6);
  for (int i = 0; i < 6; ++i) g.op.set_real(2 + i, v[i]);
  SNDINS();
}

void clear_register() {
  InstructionRegister& ir = grax_state().ir;
  for (int i = 1; i <= 6; ++i) ir.p[i] = 0;
}

}  // namespace

void BGNPIC(std::int32_t segment) {
  if (ENTCHK(60, 2) == 0) return;
  GraxState& g = grax_state();
  set_argument_number(1);
  segment = CHKARG(segment, 1, 268435455);
  g.open_segment = segment;
  bool sent = false;
  if (g.geo.viewport_dim > 0) {
    send_six(9, g.geo.viewport);
    sent = true;
  }
  if (g.geo.window_dim > 0) {
    send_six(11, g.geo.window);
    sent = true;
  }
  if (sent && g.hidden != 0) kernel_hooks().HIDMAP();
  clear_register();
  const std::int32_t slot = g.dev.current_slot;
  const std::int32_t kind = slot > 0 ? g.dev.slot[slot].storage_kind : 0;
  if (stores_segments(g)) {
    if (g.seg.storage_mode == 1) {
      std::int32_t arg = segment;
      kernel_hooks().BUFOPR(1, arg);
    } else {
      gerrep(error_code(5, 3), segment);
    }
  } else if (kind == 2 && g.seg.retain == 1) {
    g.ir.p[4] = 2;
  }
  SNDCTL(6, 66);
  SNDSHT(10, segment);
  if (kind == 2 && g.seg.retain == 1) {
    g.ir.p[1] = 0;
    SNDCTL(1, 67);
    if (g.ir.p[1] != 0) gerrep(g.ir.p[1], segment);
  }
  g.colour.index = 1;
  g.colour.width = 10;
  g.text.sizes_flag = g.text.just_flag = g.text.langfont_flag = 1;
  reset_line_state();
  g.segment_flag = 0;
  kernel_hooks().hidden_picture();
}

void end_segment() {
  GraxState& g = grax_state();
  if (g.seg.name_depth > 0) {
    gerrep(error_code(16, 1), g.seg.name_depth);
    for (; g.seg.name_depth > 0; --g.seg.name_depth) SNDSHT(3, 0);
  }
  SNDSHT(10, 0);
  if (stores_segments(g)) {
    g.ir.p[1] = 0;
    SNDCTL(1, 69);
    std::int32_t words = g.ir.p[1];
    if (g.seg.storage_mode == 1) kernel_hooks().BUFOPR(2, words);
  }
  g.seg.detectable = 1;
  g.open_segment = 0;
  g.seg.open_record = 0;
  clear_register();
  g.segment_flag = -1;
  SNDCTL(6, 66);
}

void ENDPIC() {
  if (ENTCHK(61, 0) == 0) return;
  end_segment();
}

}  // namespace blm
