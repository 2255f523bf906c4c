// The senders of the instruction stream. An instruction goes to the driver
// at once unless the segment store records the open segment; a store that
// answers "medium full" gets an extension area and the instruction again.
#include "graphics/kernel/instr.h"

#include <algorithm>

#include "graphics/drivers/contract.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/library.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

bool have_device(GraxState& g) {
  if (g.dev.current_slot > 0) return true;
  if (g.dev.current_slot == 0) {
    g.dev.current_slot = -1;
    gerrep(error_code(4, 3), 0);
  }
  return false;
}

// No room for the open record: reported once per segment; storing stops and
// the record will be ended with its length and tag only.
void buffer_full() {
  GraxState& g = grax_state();
  if (g.segment_flag != 1) {
    g.segment_flag = 1;
    gerrep(error_code(1, 3), g.open_segment);
  }
  InstructionRegister& ir = g.ir;
  ir.p[1] = ir.p[2] = ir.p[4] = 0;
  ir.p[3] = 2;
  SNDCTL(6, 66);
}

// CALDRV for an instruction, inline.
inline void call_driver(const GraxState& g) {
  std::int32_t op = 2;
  driver_entry(g.dev.current_driver)(op);
}

// Hands the operand block to the driver, or first to the segment store
// while a segment is recorded. Returns the reply status.
std::int32_t deliver(GraxState& g) {
  g.op.status = 0;
  if (g.seg.record == 0 && g.seg.record_and_send == 0) {
    call_driver(g);
  } else {
    PICSTO(2);
    if (g.op.status == 0 && (g.seg.draw_while_recording == 1 || g.seg.record_and_send == 1)) call_driver(g);
  }
  return g.op.status;
}

// After a reply status other than 0: a failure is reported (false); a full
// store is given room, and the instruction is to go again (true).
bool room_made(GraxState& g, std::int32_t status) {
  if (status != 1 || g.seg.storage_mode == 0) {
    gerrep(error_code(23, 3), status);
    return false;
  }
  if (g.seg.storage_mode == 2) {  // the staging array of a library file is full
    G1LIB(4, 0);
    return true;
  }
  std::int32_t result = -1;
  if (g.seg.buffer_system == 2) BUFOPR(6, result);
  if (result != 0) {
    buffer_full();
    return false;
  }
  return true;
}

// SNDINS for a sender that holds the state already.
inline void send(GraxState& g) {
  hand_over_pending();
  if (!have_device(g)) return;
  while (deliver(g) != 0 && room_made(g, g.op.status)) {
  }
}

// A held-back draw sent as the instruction it stands for.
void send_draw(GraxState& g, const DrawPoint& p) {
  g.op.count = 4;
  g.op.word[1] = instruction_word(5, 3, 0);
  g.op.set_real(2, p.x);
  g.op.set_real(3, p.y);
  g.op.set_real(4, p.z);
  send(g);
}

// The report of a held-back draw that failed: under the call and routine
// numbers it was drawn with, and leaving the request being sent, and the
// error block of the routine now running, as they were.
void report_draw(GraxState& g, std::size_t i, std::int32_t status) {
  const OperandBlock op = g.op;
  const InstructionRegister ir = g.ir;
  const ErrorBlock block = g.err.block;
  g.err.block.call = g.batch.call[i];
  g.err.block.routine = g.batch.routine[i];
  g.err.block.argument = 0;
  g.err.block.number = 0;
  g.op.status = status;
  const bool again = room_made(g, status);
  g.op = op;
  g.ir = ir;
  g.err.block = block;
  // A driver that asks for the draw again gets it as an instruction.
  if (again) {
    send_draw(g, g.batch.point[i]);
    g.op = op;
  }
}

}  // namespace

void hand_over_draws() {
  GraxState& g = grax_state();
  DrawBatch& b = g.batch;
  if (b.n == 0 || b.handing_over) return;
  b.handing_over = true;
  b.close_road();
  // The report of a failure goes to the device the draws were made on.
  DeviceState& d = g.dev;
  const std::int32_t driver = d.current_driver, slot = d.current_slot, code = d.current_code;
  d.current_driver = b.driver, d.current_slot = b.slot, d.current_code = b.code;
  const DrawEntry entry = draw_entry(b.driver);
  if (entry != nullptr) {
    for (std::int32_t i = 0; i < b.n;) {
      std::int32_t status = 0;
      i += std::max(entry(b.point.data() + i, b.n - i, status), 1);
      if (status != 0) report_draw(g, static_cast<std::size_t>(i - 1), status);
    }
  } else {
    // The driver lost its draw entry: the draws go as instructions.
    const OperandBlock op = g.op;
    for (std::int32_t i = 0; i < b.n; ++i) send_draw(g, b.point[static_cast<std::size_t>(i)]);
    g.op = op;
  }
  d.current_driver = driver, d.current_slot = slot, d.current_code = code;
  b.n = 0;
  b.handing_over = false;
}

void begin_draws(float x, float y, float z) {
  GraxState& g = grax_state();
  const std::int32_t k = g.dev.current_driver;
  if (g.dev.current_slot <= 0 || g.seg.record != 0 || g.seg.record_and_send != 0 || draw_entry(k) == nullptr)
    return send_point(3, x, y, z);
  hand_over_pending();
  DrawBatch& b = g.batch;
  b.driver = k;
  b.slot = g.dev.current_slot;
  b.code = g.dev.current_code;
  b.n = 1;
  b.point[0] = {x, y, z};
  b.call[0] = g.err.block.call;
  b.routine[0] = g.err.block.routine;
}

void SNDINS() { send(grax_state()); }

void SNDSHT(std::int32_t cls, std::int32_t v) {
  GraxState& g = grax_state();
  g.op.count = 1;
  g.op.word[1] = cls + 16 * v;
  send(g);
}

void SNDVAL(std::int32_t cls, std::int32_t sub, std::int32_t value) {
  GraxState& g = grax_state();
  g.op.count = 1;
  g.op.word[1] = instruction_word(cls, sub, value);
  send(g);
}

void resend(std::int32_t status) {
  GraxState& g = grax_state();
  if (room_made(g, status)) send(g);
}

void SNDCTL(std::int32_t count, std::int32_t code) {
  GraxState& g = grax_state();
  hand_over_pending();
  g.ir.control = count * 256 + code;
  if (g.dev.current_slot > 0) {
    if (g.seg.background == 0 && code >= 66 && code <= 69) PICSTO(4);
    CALDRV(4);
    return;
  }
  if (g.dev.current_slot == 0) {
    g.dev.current_slot = -1;
    gerrep(error_code(4, 3), 0);
  }
}

}  // namespace blm
