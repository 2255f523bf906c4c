// Device windows: the kernel checks what it can, sends each request to the
// driver as a class-2 instruction, turns the driver's answer into an error,
// and remembers per device slot which window is current (stored segments
// record the window they were drawn in).
#include <array>
#include <initializer_list>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/input/input.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/area.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

struct Check {
  std::int32_t value, lowest, highest, argument;
};

// The entry check, the argument checks and the request itself; true when
// the driver accepted it. A failed check sends nothing.
bool DWICHK(std::int32_t routine, std::int32_t w, std::int32_t sub, std::initializer_list<std::int32_t> operands,
            std::initializer_list<Check> checks) {
  if (ENTCHK(routine, 2) == 0) return false;
  for (const Check& c : checks) {
    if (c.value < c.lowest || c.value > c.highest) {
      set_argument_number(c.argument);
      gerrep_recovered(error_code(11, 3), c.value);
      return false;
    }
  }
  GraxState& g = grax_state();
  g.op.count = 1 + static_cast<std::int32_t>(operands.size());
  g.op.word[1] = instruction_word(2, sub, w);
  std::int32_t k = 2;
  for (std::int32_t v : operands) g.op.word[k++] = v;
  const std::int32_t second = g.op.word[3];
  SNDINS();
  g.ir.p[1] = 0;
  SNDCTL(1, 67);
  const std::int32_t e = g.ir.p[1];
  if (e == 0) return true;
  if (e / 10 == 107) {
    set_argument_number(3);
    gerrep(e, second);
  } else {
    set_argument_number(1);
    gerrep(e, w);
  }
  return false;
}

void set_current_window(std::int32_t w) {
  GraxState& g = grax_state();
  if (g.dev.current_slot > 0) g.dev.slot[g.dev.current_slot].device_window = w;
}

}  // namespace

void NITDWI(std::int32_t w, std::int32_t kind, std::int32_t parent) {
  if (!DWICHK(400, w, 0, {kind, parent}, {{kind, 1, 4, 2}})) return;
  set_current_window(w);
  clear_device_options();
}

void SELDWI(std::int32_t w) {
  if (DWICHK(403, w, 3, {}, {})) set_current_window(w);
}

void CLRDWI(std::int32_t w) {
  if (!DWICHK(402, w, 2, {}, {})) return;
  const std::array<std::int32_t, 2> list{w, 0};
  DWISEG(list);
}

void VISDWI(std::int32_t w, std::int32_t flag) { DWICHK(404, w, 4, {flag}, {{flag, 0, 1, 2}}); }

void MOVDWI(std::int32_t w, std::int32_t a, std::int32_t b, std::int32_t unit, std::int32_t anchor) {
  DWICHK(407, w, 7, {a, b, unit, anchor}, {{unit, 0, 1, 4}, {anchor, 1, 4, 5}});
}

void RSZDWI(std::int32_t w, std::int32_t a, std::int32_t b, std::int32_t unit) {
  DWICHK(408, w, 8, {a, b, unit}, {{unit, 0, 1, 4}});
}

void RDRDWI(std::int32_t w) {
  if (ENTCHK(405, 2) == 0) return;
  GraxState& g = grax_state();
  g.op.count = 1;
  g.op.word[1] = instruction_word(2, 5, w);
  g.op.status = 0;
  const std::int32_t slot = g.dev.current_slot;
  if (slot > 0 && g.dev.slot[slot].storage_kind == 4)
    PICSTO(2);
  else
    SNDINS();
  SNDCTL(0, 71);
}

void INPDWI(std::int32_t w, std::int32_t flag) {
  if (ENTCHK(412, 1) == 0) return;
  std::array<std::int32_t, 2> data{w, flag};
  TOLREQ(73, 0, 802, data, 2, {}, 0);
}

void DWISEG(std::span<const std::int32_t> windows) {
  GraxState& g = grax_state();
  const std::int32_t slot = g.dev.current_slot;
  if (slot <= 0) return;
  const std::int32_t kind = g.dev.slot[slot].storage_kind;
  if (!(kind == 1 || (g.seg.chain_head != 0 && (kind == 3 || kind == 4)))) return;
  const auto listed = [&](std::int32_t w) {
    for (std::int32_t n : windows) {
      if (n <= 0) return false;
      if (n == w) return true;
    }
    return false;
  };
  // A dropped record leaves the index, and the walk goes on by key from
  // where it stands: every segment is looked at once.
  std::int32_t segment = 0, area = 0, record = 0;
  bool first = true;
  while (next_segment(slot, segment, area, record, first)) {
    first = false;
    Area a(area);
    if (listed(a[record + 2])) drop_record(area, record);
  }
}

}  // namespace blm
