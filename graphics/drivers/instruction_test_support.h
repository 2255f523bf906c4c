// Test support of the output drivers: instructions sent straight to the
// current device, reals going as the bit patterns of their operand words.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "graphics/kernel/instr.h"
#include "graphics/kernel/state.h"

namespace blm::driver_test {

inline std::int32_t bits(float v) { return std::bit_cast<std::int32_t>(v); }

// Sends one instruction of the given words straight to the device.
inline void send(const std::vector<std::int32_t>& words) {
  GraxState& g = grax_state();
  g.op.count = static_cast<std::int32_t>(words.size());
  for (std::size_t k = 0; k < words.size(); ++k) g.op.word[k + 1] = words[k];
  SNDINS();
}

// A point instruction of subclass SUB at (X, Y).
inline void point(std::int32_t sub, float x, float y) { send({5 + 16 * sub, bits(x), bits(y), bits(0)}); }

// A window in which incoming coordinates are plotter units, for a plot
// size of S units.
inline void plotter_units(float S) {
  send({4 + 16 * 11 + 256 * 6, bits(S), bits(S / 2), bits(S), bits(S / 2), bits(1), bits(0.5f)});
}

}  // namespace blm::driver_test
