// Lookup of the soil records among the model's SCA records. The walk reads
// every SCA record in database order; records of other kinds belong to the
// concept attributes and are passed over.
#include <algorithm>
#include <cmath>
#include <vector>

#include "jacket/soil/soil.h"
#include "jacket/soil/soil_dialog.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm {

namespace {

bool is_level_set(std::int32_t kind) {
  return kind == kSoilCodeSetKind || kind == kSkinFrictionKind || kind == kTipResistanceKind;
}

// The values of record P whole (its stored count may exceed any fixed room);
// returns the record kind.
std::int32_t read_whole(std::int32_t p, std::vector<float>& values) {
  std::int32_t object = NONEPT(), name = NONEPT(), description = NONEPT(), kind = 0, n = 0;
  GETSCA(p, object, name, description, kind, values, n);
  if (n > static_cast<std::int32_t>(values.size())) {
    values.resize(static_cast<std::size_t>(n));
    GETSCA(p, object, name, description, kind, values, n);
  }
  values.resize(static_cast<std::size_t>(std::max(n, 0)));
  return kind;
}

float value_at(const std::vector<float>& values, std::size_t i) {
  return i < values.size() ? values[i] : 0.0f;
}

// The key a mode-1 search compares: value 2 for soil types, else value 1.
std::int32_t key_of(std::int32_t kind, const std::vector<float>& values) {
  return soil::nearest(value_at(values, kind == kSoilTypeKind ? 1 : 0));
}

struct Entry {
  std::int32_t item = 0;
  float value = 0.0f;
};

}  // namespace

namespace soil {

std::int32_t nearest(float value) {
  // Out-of-range values saturate instead of overflowing.
  if (!(value > -2147483520.0f)) return value != value ? 0 : -2147483647 - 1;
  if (!(value < 2147483520.0f)) return 2147483647;
  return static_cast<std::int32_t>(std::lround(value));
}

}  // namespace soil

void FNDSOI(std::int32_t mode, std::int32_t kind, std::int32_t identifier, std::int32_t& record,
            std::int32_t capacity, std::span<float> values, std::span<std::int32_t> list,
            std::int32_t& count) {
  const float level = (mode == 3 && !values.empty()) ? values[0] : 0.0f;
  record = NONEPT();
  count = 0;
  const std::size_t room_values =
      std::min(values.size(), static_cast<std::size_t>(std::max(capacity, 0)));
  const std::size_t room_list = std::min(list.size(), room_values);

  std::vector<float> buffer(kSoilCapacity);
  std::vector<Entry> entries;
  for (std::int32_t p = GPTNXT(kTypeSca, 1); p != NONEPT(); p = GPTNXT(kTypeSca, p)) {
    buffer.resize(kSoilCapacity);
    if (read_whole(p, buffer) != kind) continue;
    bool found = false;
    if (mode == 1) {
      found = key_of(kind, buffer) == identifier;
    } else if (mode == 3) {
      found = std::fabs(value_at(buffer, 0) - level) < 1.0e-4f;
    } else if (mode == 2) {
      Entry e;
      const bool pointer_kind = kind == kSoilTypeKind || kind == kSoilProfileKind || is_level_set(kind);
      e.item = pointer_kind ? p : soil::nearest(value_at(buffer, 0));
      e.value = value_at(buffer, is_level_set(kind) ? 0 : 1);
      entries.push_back(e);
    }
    if (found) {
      record = p;
      const std::size_t n = std::min(buffer.size(), room_values);
      std::copy_n(buffer.begin(), n, values.begin());
      count = static_cast<std::int32_t>(n);
      return;
    }
  }
  if (mode != 2) return;
  // Level sets from the top down; equal levels keep the order found.
  if (is_level_set(kind))
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.value > b.value; });
  const std::size_t n = std::min(entries.size(), room_list);
  for (std::size_t i = 0; i < n; ++i) {
    list[i] = entries[i].item;
    values[i] = entries[i].value;
  }
  count = static_cast<std::int32_t>(n);
}

bool soil_mudline(float& level) {
  std::vector<float> values(kSoilCapacity);
  std::int32_t record = NONEPT(), count = 0;
  FNDSOI(1, kSoilParameterKind, 1, record, kSoilCapacity, values, {}, count);
  if (record == NONEPT() || count < 2) return false;
  if (std::fabs(values[1] - kUndefinedMudline) < 1.0e-4f) return false;
  level = values[1];
  return true;
}

}  // namespace blm
