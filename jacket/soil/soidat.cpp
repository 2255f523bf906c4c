// ASSIGN SOIL-DATA and DELETE SOIL DATA: the soil data sets by level (P-Y,
// T-Z and Q-Z codes, skin friction, tip resistance). A level is given
// directly or through a node's Z; given through a node, the command log is
// rewritten to hold the level, so that a replay does not depend on the node.
#include <array>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "jacket/soil/soil.h"
#include "jacket/soil/soil_dialog.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_dialog.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {

namespace {

using soil::kNotNegative;

constexpr soil::Refusal kNotNegativeNumber{"Number must be greater or equal 0.0"};
constexpr soil::Refusal kNotNegativeCode{"Number must be greater or equal 0"};

enum class Level { Given, End, Abort };

void node_picking(std::int32_t state) { program_seam().PCKSTA(10, state); }

// "Z-LEVEL": the level typed.
Level level_typed(float& level) {
  if (!soil::ask_real(level, 0.0f, "UPPER Z LEVEL FOR DATA TO BE ACTIVE")) return Level::Abort;
  if (level > 0.0001f) soil::say({"NOTE: Value normally less or equal to 0.0"}, 0);
  return Level::Given;
}

// "NODE": the Z of a node; END ends the node question.
Level level_of_node(float& level) {
  for (;;) {
    node_picking(1);
    std::int32_t number = 0;
    const auto answer = node_dialog::number_or_end("REFERENCE NODE FOR UPPER Z LEVEL",
                                                   node_dialog::kNoDefault, number);
    if (answer == node_dialog::Answer::Abort) return Level::Abort;
    if (answer == node_dialog::Answer::End) {
      node_picking(0);
      return Level::End;
    }
    std::int32_t node = NONEPT();
    GIPNOD(number, node);
    if (node == NONEPT()) {
      node_dialog::refuse_number(-105, number, 1);
      continue;
    }
    float xyz[3] = {0.0f, 0.0f, 0.0f};
    GNODXZ(node, xyz);
    level = xyz[2];
    if (level > 0.0001f) soil::say({"NOTE: Z value normally less or equal to 0.0"}, 0);
    return Level::Given;
  }
}

// The command log reads "Z-LEVEL" and the level in place of NODE and its
// number, unless NODE is in the log already (a comment line came between
// them): then the node, which a replay has too, stays.
void log_as_level(float level) {
  // The node's level to the last bit, so that a replay finds the same set.
  if (VOKRLG("Z-LEVEL", 2)) INSTXT(exact_real_text(level));
}

// The questions of a P-Y/T-Z/Q-Z code set into V; false after an abort.
bool ask_codes(const soil::Found& old, std::array<float, 8>& v) {
  static constexpr std::array<std::string_view, 3> kPrompts = {"P-Y CODE", "T-Z CODE", "Q-Z CODE"};
  static constexpr std::array<float, 3> kDefaults = {287.0f, 293.0f, 293.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    std::int32_t code = 0;
    if (!soil::ask_int(code, soil::nearest(old.value(i + 2, kDefaults[i])), kPrompts[i], 0,
                       kNotNegativeCode))
      return false;
    v[i + 1] = static_cast<float>(code);
  }
  return true;
}

// The questions of a skin friction (TIP false) or tip resistance set.
bool ask_friction(bool tip, const soil::Found& old, std::array<float, 8>& v) {
  struct Question {
    std::string_view prompt;
    float skin, tip;
    const soil::Refusal* refusal;  // null: unchecked
  };
  static constexpr std::array<Question, 7> kQuestions = {{
      {"PEAK SKIN FRICTION IN COMPR., SKIN-CMP", 5.0f, 120.0f, &kNotNegativeNumber},
      {"PEAK SKIN FRICTION IN TENS., SKIN-TNS", 3.0f, 120.0f, &kNotNegativeNumber},
      {"SOIL SHEAR MODULUS INIT. VALUE, G0-SOIL", -1.0f, -1.0f, nullptr},
      {"DISPL. AT MAX SKIN FRICT. / PILE DIAM.", 0.01f, 0.01f, &kNotNegative},
      {"PEAK TIP STRESS AT PILE TIP, SIG-TIP", 0.0f, 13350.0f, &kNotNegativeNumber},
      {"SOIL POISSONS RATIO, POIS", 0.5f, 0.5f, &kNotNegative},
      {"DISPL. AT MAX TIP STRESS / PILE DIAM.", 0.05f, 0.05f, &kNotNegative},
  }};
  for (std::size_t i = 0; i < kQuestions.size(); ++i) {
    const Question& q = kQuestions[i];
    float& value = v[i + 1];
    // A skin friction set has no tip stress.
    if (!tip && i == 4) {
      value = 0.0f;
      continue;
    }
    const float deflt = old.value(i + 2, tip ? q.tip : q.skin);
    const bool ok = q.refusal == nullptr
                        ? soil::ask_real(value, deflt, q.prompt)
                        : soil::ask_real(value, deflt, q.prompt, 0.0f, *q.refusal);
    if (!ok) return false;
  }
  return true;
}

// Step 8: the questions of the set, then the set replaced. False when the
// call is to end (an abort, or a failed creation with STATUS set).
bool define_set(std::int32_t kind, float level, const soil::Found& old, std::int32_t& status) {
  std::array<float, 8> v{};
  v[0] = level;
  const bool ok = kind == kSoilCodeSetKind ? ask_codes(old, v)
                                           : ask_friction(kind == kTipResistanceKind, old, v);
  if (!ok) return false;
  const std::size_t n = kind == kSoilCodeSetKind ? 4 : 8;
  return soil::replace_record(old.record, kind, std::span<const float>(v.data(), n), "SOIDAT",
                              status);
}

// The levels of one kind until END (true) or the end of the call (false).
bool levels(bool define, std::int32_t kind, std::int32_t& status) {
  for (;;) {
    WRILOG();
    const std::int32_t how = soil::ask_list(-213);
    if (soil::aborted()) return false;
    if (how == 3) return true;
    float level = 0.0f;
    const bool by_node = how != 2;
    const Level got = by_node ? level_of_node(level) : level_typed(level);
    if (got == Level::Abort) return false;
    if (got == Level::End) continue;
    const soil::Found old = soil::find_by_level(kind, level);
    if (define && old.exists()) {
      soil::say({"Data set already defined for given Z-level", "Data set will be overwritten"}, 0);
    } else if (!define && old.exists()) {
      DELSCA(old.record);
      soil::say({"Data set deleted"}, 0);
    } else if (!define) {
      soil::say({"Data set does not exist"}, 0);
    }
    if (by_node) log_as_level(level);
    if (define && !define_set(kind, level, old, status)) return false;
  }
}

}  // namespace

void SOIDAT(std::int32_t /*unused*/, std::int32_t mode, std::int32_t& status) {
  status = 0;
  for (;;) {
    WRILOG();
    const std::int32_t choice = soil::ask_list(-212);
    if (soil::aborted() || choice < 1 || choice > 3) return;
    if (!levels(mode == 0, kSoilParameterKind + choice, status)) return;
  }
}

}  // namespace blm
