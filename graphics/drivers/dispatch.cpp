// The dispatch table: the entry of each driver number 1..64. Driver numbers
// outside the table reach the user-memory driver (driver 1).
#include <array>

#include "graphics/drivers/contract.h"
#include "graphics/drivers/drivers.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

constexpr std::array<DriverEntry, 65> built_in() {
  std::array<DriverEntry, 65> e{};
  e.fill(DRSTUB);
  e[1] = DRUMEM;
  e[2] = DRNULL;
  e[5] = DRPL05;
  e[7] = DRWPRT;
  e[9] = DRJRNL;
  e[10] = DRPL10;
  e[14] = DRPLTF;
  e[18] = DRPL18;
  e[44] = DRPL44;
  e[47] = DRPL47;
  e[56] = DRCGMF;
  e[57] = DRWSCR;
  e[58] = DRPOST;
  e[63] = DRHPG2;
  return e;
}

constexpr std::array<DrawEntry, 65> built_in_draws() {
  std::array<DrawEntry, 65> e{};
  e[56] = cgm_draws;
  e[58] = post_draws;
  return e;
}

}  // namespace

std::array<DriverEntry, 65> detail::driver_entries = built_in();
std::array<DrawEntry, 65> detail::draw_entries = built_in_draws();

namespace {
std::array<DriverEntry, 65>& g_entries = detail::driver_entries;
}  // namespace

void DRNULL(std::int32_t&) {}

DriverEntry set_driver_entry(std::int32_t k, DriverEntry entry) {
  if (k < 1 || k > 64) return nullptr;
  hand_over_draws();  // the draws held back belong to the entry they were meant for
  detail::draw_entries[static_cast<std::size_t>(k)] = nullptr;
  const DriverEntry old = g_entries[static_cast<std::size_t>(k)];
  g_entries[static_cast<std::size_t>(k)] = entry != nullptr ? entry : DRSTUB;
  return old;
}

void reset_driver_entries() {
  // A table reset starts afresh: draws still held back go nowhere.
  grax_state().batch.n = 0;
  g_entries = built_in();
  detail::draw_entries = built_in_draws();
}

bool common_control(std::int32_t& error, void (*initialise)()) {
  GraxState& g = grax_state();
  const std::int32_t code = g.ir.code();
  if (code == 64) {
    initialise();
    return true;
  }
  if (code == 67) {
    g.ir.p[1] = error;
    error = 0;
    return true;
  }
  return false;
}

}  // namespace blm
