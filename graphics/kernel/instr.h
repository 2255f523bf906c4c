// Sending the device-independent instruction stream. Output instructions
// are built in the operand block (state.h) and go to the driver with
// operation 2, or to the segment store while a segment is recorded; control
// requests are built in the instruction register and go with operation 4.
//
// Instruction word W = class + 16 * sub-code + 256 * U (classes 3, 9, 10, 14
// and 15 carry a 28-bit value V = W >> 4 instead).
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "graphics/drivers/contract.h"
#include "graphics/kernel/state.h"

namespace blm {

constexpr std::int32_t instruction_word(std::int32_t cls, std::int32_t sub, std::int32_t value) {
  return cls + 16 * sub + 256 * value;
}

// Sends the instruction of the operand block (count and words filled).
void SNDINS();
// One-word instruction W = class + 16 * V.
void SNDSHT(std::int32_t cls, std::int32_t v);
// One-word instruction W = class + 16 * sub-code + 256 * value.
void SNDVAL(std::int32_t cls, std::int32_t sub, std::int32_t value);
// Control request CODE with P1..P(COUNT) already filled.
void SNDCTL(std::int32_t count, std::int32_t code);

// After the driver answered the instruction of the operand block with
// STATUS (not 0): a failure is reported; a full segment store is given room
// and the instruction goes again.
void resend(std::int32_t status);

// Hands the draws held back (DrawBatch) to their driver; nothing when none
// are held. Every sender and every driver call does this first, so that a
// driver sees its instructions in the order they were sent.
void hand_over_draws();
inline void hand_over_pending() {
  if (grax_state().batch.n != 0) hand_over_draws();
}

// Point instruction of class 5 with sub-code SUB and three real operands.
// Inline, as the line pipeline sends one a point: straight to the driver
// while no segment is recorded, else as SNDINS sends.
inline void send_point(std::int32_t sub, float x, float y, float z) {
  GraxState& g = grax_state();
  hand_over_pending();
  g.op.count = 4;
  g.op.word[1] = 5 + 16 * sub;
  // x and y in one store: drivers read the pair as one, and a read that
  // spans two separate stores waits for both to reach the cache.
  using Pair = float __attribute__((vector_size(8)));
  const Pair xy = {x, y};
  std::memcpy(&g.op.word[2], &xy, sizeof xy);
  g.op.set_real(4, z);
  if (g.dev.current_slot > 0 && g.seg.record == 0 && g.seg.record_and_send == 0) {
    g.op.status = 0;
    std::int32_t operation = 2;
    driver_entry(g.dev.current_driver)(operation);
    if (g.op.status != 0) resend(g.op.status);
    return;
  }
  SNDINS();
}

// Takes the first draw of a batch, or one for another device than the
// draws held back: out of line, as send_draw is inlined into every point.
void begin_draws(float x, float y, float z);

// The lanes of a point: x, y, z, w.
using PointLanes = float __attribute__((vector_size(16)));
static_assert(sizeof(DrawPoint) == 3 * sizeof(float) && std::is_trivially_copyable_v<DrawPoint>);

// A draw added to the batch of the current device with nothing checked:
// the road of DrawBatch::road_mode. The point is stored from its lanes, x
// and y in one store and z from its lane, not through memory.
inline void add_draw(DrawBatch& b, PointLanes p, const ErrorBlock& block) {
  const auto i = static_cast<std::size_t>(b.n++);
  using Pair = float __attribute__((vector_size(8)));
  const Pair xy = __builtin_shufflevector(p, p, 0, 1);
  std::memcpy(static_cast<void*>(&b.point[i]), &xy, sizeof xy);  // trivially copyable
  b.point[i].z = p[2];
  b.call[i] = block.call;
  b.routine[i] = block.routine;
  if (b.n == DrawBatch::kPoints) hand_over_draws();
}

// A draw (sub-code 3) to x, y, z of P: held back for a driver with a draw
// entry while no segment is recorded, else sent as send_point sends.
inline void send_draw(PointLanes p) {
  GraxState& g = grax_state();
  DrawBatch& b = g.batch;
  if (b.n == 0 || b.driver != g.dev.current_driver || g.seg.record != 0 || g.seg.record_and_send != 0)
    return begin_draws(p[0], p[1], p[2]);
  add_draw(b, p, g.err.block);
}

inline void send_draw(float x, float y, float z) { send_draw(PointLanes{x, y, z, 0.0f}); }

}  // namespace blm
