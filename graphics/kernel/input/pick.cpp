// Picking: which stored primitive the user pointed at, by its segment
// number and the pick names open around it. The pick is taken through tool
// 3; a device that cannot name the hit itself answers -1 with the pick
// position and aperture, and the segment store's hit test names it.
#include <algorithm>
#include <array>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/input/input.h"
#include "graphics/kernel/segments/store.h"
#include "graphics/kernel/state.h"

namespace blm {

namespace {

// HITS := the words of a hit record up to its first 0, at most N.
std::int32_t copy_hits(const std::int32_t* record, std::int32_t n, std::span<std::int32_t> hits) {
  std::int32_t k = 0;
  while (k < n && static_cast<std::size_t>(k) < hits.size() && record[k] != 0) {
    hits[static_cast<std::size_t>(k)] = record[k];
    ++k;
  }
  return k;
}

std::int32_t checked_count(std::int32_t n) {
  set_argument_number(0);
  return CHKARG(n, 1, 10);
}

}  // namespace

void SMPHIT(std::int32_t tool, std::int32_t n, std::span<std::int32_t> hits, std::int32_t& nhit) {
  if (INPCHK(226, tool) == 0) return;
  GraxState& g = grax_state();
  n = checked_count(n);
  std::array<std::int32_t, 1> sample{-2};
  TOLREQ(73, 0, 3, sample, 1, {}, 0);
  std::array<std::int32_t, 10> buffer{};
  std::array<float, 4> reals{};
  TOLREQ(72, 0, 3, buffer, 10, reals, 4);
  if (buffer[0] == -1) {
    g.op.word[1] = g.input.last_window;
    for (int r = 1; r <= 4; ++r) g.op.set_reply(r, reals[static_cast<std::size_t>(r - 1)]);
    PICSTO(5);
    for (int i = 0; i < 10; ++i) buffer[static_cast<std::size_t>(i)] = g.op.word[i + 1];
  }
  nhit = copy_hits(buffer.data(), n, hits);
}

void NXTHIT(std::int32_t n, std::span<std::int32_t> hits, std::int32_t& nhit) {
  if (ENTCHK(219, 1) == 0) return;
  GraxState& g = grax_state();
  n = checked_count(n);
  const std::int32_t remembered = g.dev.current_code;
  g.op.word[1] = -1;
  PICSTO(7);
  if (g.op.word[1] == -1) {
    nhit = -1;
  } else {
    std::array<std::int32_t, 10> record{};
    for (int i = 0; i < 10; ++i) record[static_cast<std::size_t>(i)] = g.op.word[i + 1];
    nhit = copy_hits(record.data(), n, hits);
  }
  if (g.dev.current_code != remembered && remembered >= 0) SETDEV(remembered);
}

void HITPOL(std::span<const float> x, std::span<const float> y, std::int32_t n) {
  if (ENTCHK(218, 1) == 0) return;
  GraxState& g = grax_state();
  set_argument_number(0);
  if (n < 3 || n > 10000) {
    gerrep_recovered(error_code(11, 3), n);
    return;
  }
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(std::min(x.size(), y.size())));
  constexpr std::int32_t kPortion = 58;
  for (std::int32_t first = 0; first < n; first += kPortion) {
    const std::int32_t count = std::min(kPortion, n - first);
    const bool more = first + count < n;
    g.op.word[3] = first + 1;
    g.op.word[4] = more ? -count : count;
    for (std::int32_t k = 0; k < count; ++k) {
      g.op.set_real(5 + 2 * k, x[static_cast<std::size_t>(first + k)]);
      g.op.set_real(6 + 2 * k, y[static_cast<std::size_t>(first + k)]);
    }
    std::array<std::int32_t, 1> define{-3};
    TOLREQ(73, 0, 3, define, 1, {}, 0);
    PICSTO(9);
  }
}

}  // namespace blm
