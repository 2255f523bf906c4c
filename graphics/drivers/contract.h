// The driver contract. A driver is one entry routine that the kernel's
// dispatch CALDRV calls with an operation:
//   1 initialise (before control request 64), 2 execute the instruction in
//   the operand block, 3 release, 4 control request in the instruction
//   register (code = control word mod 64 + 64).
// The driver reads and answers in grax_state().op and grax_state().ir, keeps
// its own state in one record of its own, and never ends the run for a
// device problem: it keeps a pending error code (error * 10 + severity) that
// it answers and clears on control request 67, or sets the reply status.
// Operation 2 with instruction word 0 is the presence probe: a driver that
// is present leaves operand word 1 at 0.
//
// A driver may also have a draw entry beside its entry: the kernel then
// hands it a run of draws (class 5 sub-code 3) in one call instead of one
// operation 2 each. It draws them in order exactly as those instructions
// would be drawn, and stops after the first one whose reply status would not
// be 0, answering that status; it reads and writes neither the operand block
// nor the instruction register. Drivers without one get every draw as an
// instruction.
//
// A new driver plugs in by putting its entry (and its draw entry, if any)
// into its row of the dispatch table (dispatch.cpp); tests may swap an entry
// with set_driver_entry(), which leaves that row without a draw entry.
#pragma once

#include <array>
#include <cstdint>

namespace blm {

using DriverEntry = void (*)(std::int32_t& operation);

// The end point of a draw, as the operand words 2..4 of the instruction.
struct DrawPoint {
  float x = 0, y = 0, z = 0;
};
// Draws P[0..N-1] (N at least 1); returns how many it took (at least 1),
// with STATUS set when it stopped at a draw that failed.
using DrawEntry = std::int32_t (*)(const DrawPoint* p, std::int32_t n, std::int32_t& status);

// Driver numbers 1..64 with the device code each serves.
inline constexpr std::int32_t kDriverCodes[65] = {
    -1,  // no driver 0
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22,
    31, 33, 40, 41, 51, 52, 53, 54, 55, 57, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68, 69, 80,
    81, 82, 83, 84, 85, 86, 87, 70, 88, 71, 89, 35, 72, 90, 74, 92, 91, 34, 93, 46};

namespace detail {
// The dispatch table (dispatch.cpp), row 0 unused.
extern std::array<DriverEntry, 65> driver_entries;
extern std::array<DrawEntry, 65> draw_entries;
}  // namespace detail

// Entry of driver number K; the user-memory driver's for a number outside
// 1..64. Inline: every instruction goes through it.
inline DriverEntry driver_entry(std::int32_t k) {
  if (k < 1 || k > 64) k = 1;
  return detail::driver_entries[static_cast<std::size_t>(k)];
}
// Draw entry of driver number K; none (null) for a driver that takes its
// draws one instruction at a time.
inline DrawEntry draw_entry(std::int32_t k) {
  if (k < 1 || k > 64) return nullptr;
  return detail::draw_entries[static_cast<std::size_t>(k)];
}
// Replaces the entry of driver K (1..64), which then takes its draws one
// instruction at a time; returns the one it had.
DriverEntry set_driver_entry(std::int32_t k, DriverEntry entry);
// Every entry back to the built-in table (for tests); draws still held back
// are dropped.
void reset_driver_entries();

// The control requests every driver answers alike: 64 initialises through
// INITIALISE; 67 answers the pending ERROR in P1 and clears it. True when
// the request in the instruction register was one of these.
bool common_control(std::int32_t& error, void (*initialise)());

// Driver error code of the contract.
constexpr std::int32_t driver_error(std::int32_t number, std::int32_t severity) {
  return number * 10 + severity;
}

}  // namespace blm
