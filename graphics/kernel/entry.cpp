// Entry check and start-up defaults of the graphics kernel.
//
// Library: not started -> started (first entry check) -> shut down (GSHUTD,
// started flag 0 again, so the next call starts it afresh).
#include "graphics/kernel/entry.h"

#include <numbers>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace detail {
GraxState grax_block;
}  // namespace detail

namespace {

GraxState& g_state = detail::grax_block;

// Built-in hatch angles of indices 3..10.
constexpr double kPi = std::numbers::pi;
// In degrees these are 135, 90, 45, 0, 157.5, 112.5, 67.5 and 22.5.
constexpr float kHatchAngles[8] = {
    static_cast<float>(3 * kPi / 4), static_cast<float>(kPi / 2), static_cast<float>(kPi / 4), 0.0f,
    static_cast<float>(7 * kPi / 8), static_cast<float>(5 * kPi / 8), static_cast<float>(3 * kPi / 8),
    static_cast<float>(kPi / 8)};

struct BuiltInPattern {
  std::int32_t width, height;
  std::int32_t cells[8][2];  // (cell, colour index), cell 0 ends
};

// Cells count from 1, up to 4 in a 2 by 2 pattern and 16 in a 4 by 4 one; entries left out are
// zero, and fill_defaults skips them.
constexpr BuiltInPattern kPatterns[8] = {
    {2, 2, {{2, 1}, {3, 1}}},
    {2, 2, {{2, 1}, {4, 1}}},
    {2, 2, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    {4, 4, {{1, 1}, {6, 1}, {8, 1}, {11, 1}}},
    {4, 4, {{1, 1}, {6, 1}, {11, 1}, {14, 1}}},
    {4, 4, {{3, 1}, {7, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {15, 1}}},
    {4, 4, {{1, 1}, {11, 1}}},
    {4, 4, {{6, 1}, {9, 1}, {10, 1}, {11, 1}, {14, 1}}},
};

void fill_defaults(FillState& f) {
  for (auto* v : {&f.cx, &f.cy, &f.cz}) v->assign(FillState::kClipRoom, 0.0f);
  for (auto* v : {&f.kx, &f.ky, &f.kz}) v->assign(FillState::kClipRoom, 0.0f);
  for (int i = 0; i < 8; ++i) {
    f.hatch_angle[3 + i] = kHatchAngles[i];
    Pattern& p = f.pattern[3 + i];
    p.width = kPatterns[i].width;
    p.height = kPatterns[i].height;
    for (const auto& c : kPatterns[i].cells)
      if (c[0] > 0) p.cell[c[0]] = c[1];
  }
}

}  // namespace

void set_argument_number(std::int32_t n) { g_state.err.block.argument = n; }

void GDEFLT() {
  const std::int32_t started = g_state.started;
  // started and first_use outlive the reset. ENTCHK sets started before it calls here, and losing
  // it would make the next entry check wipe the state again.
  const auto first_use = g_state.first_use;
  g_state = GraxState{};
  g_state.started = started;
  g_state.first_use = first_use;
  for (int k = 0; k < 128; ++k) g_state.char_code[k] = k;
  fill_defaults(g_state.fill);
  clear_device_options();
  TRNIDN(g_state.geo.m);
  DRVTAB();
}

// Returns 1 if the routine may go on and 0 if it must leave at once. Level -1 checks nothing, 0
// needs an open segment, 1 a current device, 2 a device and no open segment, 3 just no open
// segment. For levels 2 and 3 an open segment is reported and ended, and the routine goes on.
std::int32_t ENTCHK(std::int32_t routine, std::int32_t level) {
  GraxState& g = g_state;
  g.batch.close_road();  // the routine may change what LINE's draw road rests on
  if (g.started == 0) {
    g.started = 1;
    GDEFLT();
  }
  ErrorBlock& b = g.err.block;
  ++b.call;
  b.routine = routine;
  b.argument = 0;
  b.number = 0;
  if (level < 0) return 1;
  if (level == 0) {
    if (g.open_segment > 0) return 1;
    // segment_flag keeps the report from repeating while it stays 1.
    if (g.segment_flag != 1) gerrep(error_code(8, 2), 0);
    g.segment_flag = 1;
    return 0;
  }
  if (level != 3 && g.dev.current_slot <= 0) {
    if (g.dev.current_slot == 0) {
      // -1 also means no device, but one already reported; a later successful SETDEV replaces it.
      g.dev.current_slot = -1;
      gerrep(error_code(4, 3), 0);
    }
    return 0;
  }
  if (g.open_segment != 0 && level != 1) {
    gerrep(error_code(7, 2), g.open_segment);
    end_segment();
  }
  return 1;
}

void GRAX() {
  g_state.started = 0;
  // GDEFLT keeps first_use, so a fresh start has to clear it here.
  g_state.first_use.fill(0);
  ENTCHK(17, -1);
}

}  // namespace blm
