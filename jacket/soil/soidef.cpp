// DEFINE SOIL: the soil profile of soil ID 1 (kind 11) and the soil
// parameter record (kind 12, ID 1) with the mudline level, ZONINF and RFTZ.
// Nothing is written until a dialogue is complete, except that an abort in
// the parameter dialogue still writes the parameters answered before it.
#include <algorithm>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "jacket/piles/piles.h"
#include "jacket/soil/soil.h"
#include "jacket/soil/soil_dialog.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using soil::kNotNegative;

constexpr soil::Refusal kAboveZero{"Number must be greater than 0"};

// The profile is built in 200 values: 1.0, the count, 3 per division.
constexpr std::int32_t kMaxDivisions = (kSoilCapacity - 2) / 3;

enum class Next { Menu, End };

// The soil ID, which must be 1; false after an abort.
bool ask_soil_id() {
  for (;;) {
    std::int32_t id = 0;
    NXTINT(id, 1, soil::prompt("SOIL ID"));
    if (soil::aborted()) return false;
    if (id == 1) return true;
    soil::refuse({"Currently only SOIL ID no 1 allowable"});
  }
}

// The number of divisions: 0 when refused (the dialogue then starts again
// at the soil ID, so both answers are taken back), -1 after an abort.
std::int32_t ask_divisions(const soil::Found& old) {
  std::int32_t d = 0;
  NXTINT(d, old.exists() ? soil::nearest(old.value(2, 1.0f)) : 1,
         soil::prompt("NUMBER OF SOIL DIVISIONS"));
  if (soil::aborted()) return -1;
  if (d > 0 && d <= kMaxDivisions) return d;
  if (d <= 0) {
    MSGPUT(kAboveZero.text);
  } else {
    MSGPUT("At most $$ soil divisions allowed");
    MSGINT(kMaxDivisions);
  }
  MSGUSE(-1);
  NEWTRY(2);
  return 0;
}

// Division K's bottom, asked until it lies below PREVIOUS; false after an abort.
bool ask_bottom(std::int32_t k, float deflt, float previous, float& z) {
  const std::string text = soil::numbered("Z LEVEL AT BOTTOM OF SOIL DIVISION $$", k);
  for (;;) {
    NXTREA(z, deflt, text);
    if (soil::aborted()) return false;
    if (z < previous) break;
    soil::refuse({"Must give Z-levels for increasing depths"});
  }
  if (z > 0.0f) soil::say({"NOTE: Value normally less than 0.0"}, 0);
  return true;
}

Next profile_dialogue() {
  soil::Found old;
  std::int32_t d = 0;
  while (d == 0) {
    if (!ask_soil_id()) return Next::End;
    old = soil::find_by_key(kSoilProfileKind, 1);
    d = ask_divisions(old);
    if (d < 0) return Next::End;
  }
  std::vector<float> v(static_cast<std::size_t>(2 + 3 * d), 0.0f);
  v[0] = 1.0f;
  v[1] = static_cast<float>(d);
  // Defaults of the divisions the stored profile holds.
  const auto stored = [&](std::size_t i, float fallback) {
    return i <= old.values.size() ? old.values[i - 1] : fallback;
  };
  float previous = 1000.0f;
  for (std::int32_t k = 1; k <= d; ++k) {
    const auto i = static_cast<std::size_t>(3 * k);
    float z = 0.0f;
    if (!ask_bottom(k, stored(i, 0.0f), previous, z)) return Next::End;
    previous = z;
    std::int32_t layers = 0;
    if (!soil::ask_int(layers, soil::nearest(stored(i + 1, 1.0f)),
                       soil::numbered("NUMBER OF LAYERS IN SOIL DIVISION $$", k), 1, kAboveZero))
      return Next::End;
    std::int32_t type = 0;
    if (!soil::ask_int(type, soil::nearest(stored(i + 2, 1.0f)),
                       soil::numbered("SOIL TYPE IN SOIL DIVISION $$", k), 1, kAboveZero))
      return Next::End;
    v[i - 1] = z;
    v[i] = static_cast<float>(layers);
    v[i + 1] = static_cast<float>(type);
  }
  std::int32_t status = 0;
  if (!soil::replace_record(old.record, kSoilProfileKind, v, "SOIDEF", status)) return Next::End;
  // A display model of the old profile would no longer match it.
  DPILE(1, status);
  if (status != 0) {
    soil::say({"An error has occured when deleting soil profile."}, 0);
    return Next::End;
  }
  return Next::Menu;
}

// ANSWERED tells whether any parameter was answered in this command.
Next parameter_dialogue(bool& answered) {
  float w[4] = {1.0f, kUndefinedMudline, 10.0f, 0.9f};
  const soil::Found old = soil::find_by_key(kSoilParameterKind, 1);
  if (old.exists())
    for (std::size_t i = 2; i <= 4; ++i) w[i - 1] = old.value(i, w[i - 1]);
  bool terminated = false;
  for (;;) {
    const std::int32_t choice = soil::ask_list(-211);
    if (soil::aborted()) {
      terminated = true;
      break;
    }
    // The value being asked is kept only once it has been answered.
    float value = 0.0f;
    bool ok = true;
    if (choice == 1) {
      ok = soil::ask_real(value, old.exists() ? w[1] : 0.0f, "Z LEVEL AT MUDLINE");
      if (ok && value > 0.0001f) soil::say({"NOTE: Value normally less or equal to 0.0"}, 0);
    } else if (choice == 2) {
      ok = soil::ask_real(value, w[2], "ZONE OF INFL./PILE RADIUS RATIO, ZONINF", 0.0f,
                          kNotNegative);
    } else if (choice == 3) {
      ok = soil::ask_real(value, w[3], "T-Z CURVE SHAPE FACTOR, RFTZ", 0.0f, kNotNegative);
    } else {
      break;
    }
    if (!ok) {
      terminated = true;
      break;
    }
    w[choice] = value;
    answered = true;
  }
  if (!answered) return Next::End;
  std::int32_t status = 0;
  if (!soil::replace_record(old.record, kSoilParameterKind, w, "SOIDEF", status)) return Next::End;
  return terminated ? Next::End : Next::Menu;
}

}  // namespace

void SOIDEF(std::int32_t /*unused*/) {
  bool answered = false;
  for (;;) {
    WRILOG();
    const std::int32_t choice = soil::ask_list(-210);
    if (soil::aborted()) return;
    Next next = Next::End;
    if (choice == 1) {
      next = profile_dialogue();
    } else if (choice == 2) {
      next = parameter_dialogue(answered);
    }
    if (next == Next::End) return;
  }
}

}  // namespace blm
