// Pile nodes along the soil profile (PILE-FROM-SOIL), the pile node
// numbers, and the count of super nodes.
//
// The level list runs from the mudline down: the layer boundaries of each
// soil division, its bottom, and finally the pile tip, which cuts the list
// short. A pile node sits at the middle of every level interval below the
// pile's first node, except the last interval, whose place the tip node
// takes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "jacket/piles/pile_work.h"
#include "jacket/piles/piles.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/nodes.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::size_t kMaxLevels = 102;  // mudline, at most 100 inner levels, tip
constexpr std::int32_t kMaxPileNodes = 101;

std::int32_t nearest(float value) { return static_cast<std::int32_t>(std::lround(value)); }

// The level list of the profile VALUES (its record) from MUDLINE down to
// TIP. False when it would hold more than kMaxLevels levels.
bool level_list(float mudline, std::span<const float> profile, float tip,
                std::vector<float>& levels) {
  levels.assign(1, mudline);
  const auto append = [&](float z) {
    if (levels.size() >= kMaxLevels) return false;
    levels.push_back(z);
    return true;
  };
  const std::int32_t divisions = nearest(profile[1]);
  float top = mudline;
  for (std::int32_t k = 1; k <= divisions; ++k) {
    const std::size_t at = static_cast<std::size_t>(3 * k - 1);
    if (at + 1 >= profile.size()) break;
    const float bottom = profile[at];
    const std::int32_t layers = nearest(profile[at + 1]);
    if (layers > 1) {
      const float step = (bottom - top) / static_cast<float>(layers);
      float z = top;
      for (std::int32_t j = 1; j < layers; ++j) {
        z = z + step;
        if (z < tip) return append(tip);
        if (!append(z)) return false;
      }
    }
    if (bottom < tip) return append(tip);
    if (!append(bottom)) return false;
    top = bottom;
  }
  return true;
}

// Creates the next pile node at P: number from PNODNO, highlighted. The
// creation's status (1 when no number is left).
std::int32_t new_pile_node(std::int32_t base, std::int32_t& counter,
                           std::span<const float, 3> p, std::int32_t& node) {
  std::int32_t number = 0;
  PNODNO(base, counter, number);
  if (number == 0) return 1;
  std::int32_t status = 0;
  NEWNDN(number, p, node, status);
  if (status != 0) return status;
  piles::highlight(node);
  return 0;
}

}  // namespace

void PNODNO(std::int32_t base, std::int32_t& counter, std::int32_t& number) {
  number = 100 * counter + command_state().number_offset + base;
  ++counter;
  // A number beyond the legal range can never become free: CHNDNO reports
  // it once and the search ends there.
  for (;;) {
    std::int32_t node = NONEPT();
    if (CHNDNO(number, 0, 0, node) == 0) return;
    std::int32_t highest = 0;
    GETI(ctl::kLargestNumber, highest);
    if (number < 1 || number > highest) {
      number = 0;
      return;
    }
    ++number;
  }
}

void CNTSUP(std::int32_t& count) {
  count = 0;
  std::int32_t node = NONEPT();
  GNDFST(node);
  while (node != NONEPT()) {
    std::int32_t record = NONEPT();
    GNODIP(node, 0, 2, record);
    if (record != NONEPT()) {
      std::int32_t number = 0, link = 0;
      std::array<std::int32_t, 6> codes{};
      GBNDP(record, number, codes, link);
      if (std::all_of(codes.begin(), codes.end(), [](std::int32_t c) { return c == 4; })) ++count;
    }
    GNDNXT(node, node);
  }
}

void SOIPND(std::span<const float, 3> a, std::span<const float, 3> b, std::int32_t base,
            float tip, std::int32_t flag, std::int32_t soil_id, float diameter,
            std::int32_t& status) {
  status = 0;
  float told = 0.0f, tola = 0.0f;
  GETR(ctl::kCoordinateTolerance, told);
  GETR(ctl::kAngleTolerance, tola);

  float mudline = 0.0f;
  if (!soil_mudline(mudline)) {
    piles::say("Mudline level not defined !", 2);
    status = 1;
    return;
  }
  std::vector<float> profile(kSoilCapacity, 0.0f);
  std::vector<std::int32_t> list(kSoilCapacity, 0);
  std::int32_t record = NONEPT(), count = 0;
  FNDSOI(1, kSoilProfileKind, soil_id, record, kSoilCapacity, profile, list, count);
  if (record == NONEPT()) {
    piles::say("SOIL ID $$$$ is not defined !", soil_id, 2);
    status = 1;
    return;
  }
  profile.resize(static_cast<std::size_t>(std::max(count, 2)));
  if (profile.size() > 2 && mudline < profile[2]) {
    piles::say("Mudline is defined below 1st ZBOTM level", 2);
    status = 1;
    return;
  }
  std::vector<float> levels;
  if (!level_list(mudline, profile, tip, levels)) {
    piles::say("Allowable maximum number of pile nodes ( $$$ ) exceeded", kMaxPileNodes, 2);
    status = -1;
    return;
  }

  std::array<float, 3> u{};
  VECSUB(b.data(), a.data(), 3, u.data());
  VECNRM(u.data(), 3, u.data());
  const float offset = diameter / 100.0f;
  std::array<float, 3> head{};
  for (int i = 0; i < 3; ++i) head[i] = b[i] + offset * u[i];
  const float z0 = head[2];

  piles::PileData& data = piles::pile_data();
  data.inner_count = 0;
  std::int32_t counter = 0;
  std::int32_t node = NONEPT();
  status = new_pile_node(base, counter, head, node);
  if (status != 0) return;
  data.ends[0] = node;
  std::int32_t last = node;

  const std::size_t n = levels.size();
  for (std::size_t l = 1; l <= n; ++l) {
    if (!(levels[l - 1] < z0) || l + 1 == n) continue;
    const float z = l == n ? levels[n - 1] : (levels[l - 1] + levels[l]) / 2.0f;
    const float p1[3] = {1000.0f, 0.0f, z};
    const float p2[3] = {0.0f, 1000.0f, z};
    const float p3[3] = {0.0f, 0.0f, z};
    std::array<float, 4> plane{};
    std::int32_t found = 0;
    PLN3PT(p1, p2, p3, told, tola, found, plane.data());
    std::array<float, 3> point{};
    float t = 0.0f;
    if (found == 1) LINPLN(plane.data(), a.data(), b.data(), told, tola, found, point.data(), t);
    if (found != 1) {
      BLMMSG(-113);
      MSGUSE(-1);
      status = 1;
      return;
    }
    status = new_pile_node(base, counter, point, node);
    if (status != 0) return;
    data.inner[static_cast<std::size_t>(data.inner_count++)] = node;
    last = node;
  }
  data.ends[1] = last;
}

}  // namespace blm
