// PROPERTY SOIL and DELETE SOIL TYPE: soil types of class SAND or CLAY,
// kept as soil type records (kind 10, 12 values, key value 2 the soil
// number). A redefined type keeps its old record until the last question
// has been answered.
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "jacket/soil/soil.h"
#include "jacket/soil/soil_dialog.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using soil::kNotNegative;

constexpr soil::Refusal kNumberFrom1{"Number must be greater or equal 1"};
constexpr std::string_view kNumberPrompt = "SOIL NUMBER (TYPE)";

// Values 1 to 12 of a new soil type before any question.
constexpr std::array<float, 12> kDefaults = {0.0f,  0.0f,   19.5f, 38.0f, 100.0f, 100.0f,
                                             0.01f, 1.0f,   0.5f,  0.0f,  1.0f,   0.005f};

constexpr float kSand = 3.0f;
constexpr float kClay = 1.0f;

// Questions of one soil type after its number; false after an abort.
bool ask_properties(bool sand, const soil::Found& old, std::array<float, 12>& v) {
  const auto deflt = [&](std::size_t i) { return old.value(i, kDefaults[i - 1]); };
  if (!soil::ask_real(v[2], deflt(3), "TOTAL UNIT WEIGHT, (GAMTOT)", 0.0f, kNotNegative))
    return false;
  if (sand &&
      !soil::ask_real(v[3], deflt(4), "ANGLE OF INTERNAL FRICTION, PHI (DEG)", 0.0f, kNotNegative))
    return false;
  if (!sand) {
    if (!soil::ask_real(v[4], deflt(5), "UNDRAINED SHEAR STRENGTH AT Z=0")) return false;
    if (!soil::ask_real(v[5], deflt(6), "UNDRAINED SHEAR STRENGTH AT Z=100")) return false;
    if (!soil::ask_real(v[6], deflt(7), "STRAIN AT HALF OF MAX STRESS, EPSC", 0.0f, kNotNegative))
      return false;
  }
  if (!soil::ask_real(v[7], deflt(8), "OVER-CONSOLIDATION RATIO, OCR", 0.0f, kNotNegative))
    return false;
  if (!sand &&
      !soil::ask_real(v[8], deflt(9), "J FACTOR FOR API CODE, API-J", 0.0f, kNotNegative))
    return false;
  std::int32_t open = 0;
  for (;;) {
    NXTINT(open, soil::nearest(deflt(10)), soil::prompt("CODE FOR OPEN GAP, OPEN"));
    if (soil::aborted()) return false;
    if (open == 0 || open == 1) break;
    soil::refuse({"Code must be 0 or 1"});
  }
  v[9] = static_cast<float>(open);
  return soil::ask_real(v[10], deflt(11), "RESIDUAL / MAX SKIN FRICTION RATIO", 0.0f,
                        kNotNegative) &&
         soil::ask_real(v[11], deflt(12), "T-Z CURVE Z DISPLACEMENT, TZZRES", 0.0f, kNotNegative);
}

void define_types(std::int32_t& status) {
  std::int32_t asked = 0;
  for (;;) {
    // Each soil type on a log line of its own.
    WRILOG();
    const std::int32_t choice = soil::ask_list(-209);
    if (soil::aborted() || (choice != 1 && choice != 2)) return;
    const bool sand = choice == 1;
    ++asked;
    std::int32_t number = 0;
    if (!soil::ask_int(number, asked, kNumberPrompt, 1, kNumberFrom1)) return;
    const soil::Found old = soil::find_by_key(kSoilTypeKind, number);
    if (old.exists()) {
      MSGPUT("Soil number / type $$$$$$ already defined");
      MSGINT(number);
      MSGPUT("Data set will be overwritten");
      MSGUSE(0);
    }
    // Questions a class does not ask leave their value at 0.0.
    std::array<float, 12> v{};
    v[0] = sand ? kSand : kClay;
    v[1] = static_cast<float>(number);
    if (!ask_properties(sand, old, v)) return;
    if (!soil::replace_record(old.record, kSoilTypeKind, v, "SOIPRP", status)) return;
  }
}

void delete_type() {
  std::int32_t number = 0;
  if (!soil::ask_int(number, 1, kNumberPrompt, 1, kNumberFrom1)) return;
  const soil::Found old = soil::find_by_key(kSoilTypeKind, number);
  if (!old.exists()) {
    soil::say({"Soil number / type does not exist"}, 0);
    return;
  }
  soil::say("Soil number / type $$$$$$ deleted", number, 0);
  DELSCA(old.record);
}

}  // namespace

void SOIPRP(std::int32_t mode, std::int32_t /*unused*/, std::int32_t& status) {
  status = 0;
  if (mode == 0) {
    define_types(status);
  } else {
    delete_type();
  }
}

}  // namespace blm
