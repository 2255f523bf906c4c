// DEFINE MOSKET-DATA: the control data of the soil-data generator, one
// soil-analysis section record per section (kind 12, IDs 2 to 6; value 1 the
// ID). Each section is written once its last value has been answered.
#include <array>
#include <string_view>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "jacket/soil/soil.h"
#include "jacket/soil/soil_dialog.h"

namespace blm {

namespace {

// A blank keyword marks value 2 of SOIL-SURFACE: always 0.0, never asked.
constexpr std::string_view kNotAsked = "";

struct Question {
  std::string_view keyword;  // also the prompt
  float deflt;
  bool mudline = false;      // built-in default: the mudline level (0.0 while undefined)
};

// Values 2 to n of each section, in the order asked; n = 1 + the count.
struct Section {
  std::int32_t id;
  std::vector<Question> questions;
};

const std::array<Section, 5>& sections() {
  static const std::array<Section, 5> table = {{
      {2,
       {{"CONFRC", 1.0f},
        {"CONLTH", 1.0f},
        {"GAMMAW", 9.81f},
        {"ATMPRS", 101.3f},
        {"ZCYCL", 0.0f, true},
        {"SUSTIF", 101.0f}}},
      {3, {{"SFTPHI", 1.0f}, {"SFSU", 1.0f}, {"SFSKF", 1.0f}, {"SFSIGT", 1.0f}}},
      {4, {{"ESOL0", 10000.0f}, {"ESOL1", 1200.0f}, {"POSAVR", 0.5f}}},
      {5,
       {{kNotAsked, 0.0f},
        {"SCRGEN", 2.0f},
        {"SCRLOC", 4.0f},
        {"SLOPE", 20.0f},
        {"ZGRWT", 0.0f, true},
        {"GAMPWP", 9.81f}}},
      {6,
       {{"SIGSRF", 0.0f},
        {"DPEMB", 0.0f},
        {"AEMB", 0.0f},
        {"BEMB", 0.0f},
        {"DPCIRC", 0.0f},
        {"RADIUS", 0.0f}}},
  }};
  return table;
}

// Asks one section and stores it; false when the command is to end.
bool define_section(const Section& section, float mudline) {
  const soil::Found old = soil::find_by_key(kSoilParameterKind, section.id);
  std::vector<float> v(section.questions.size() + 1, 0.0f);
  v[0] = static_cast<float>(section.id);
  for (std::size_t i = 0; i < section.questions.size(); ++i) {
    const Question& q = section.questions[i];
    if (q.keyword.empty()) continue;  // stays 0.0 whatever was stored
    const float builtin = q.mudline ? mudline : q.deflt;
    if (!soil::ask_real(v[i + 1], old.value(i + 2, builtin), q.keyword)) return false;
  }
  std::int32_t status = 0;
  return soil::replace_record(old.record, kSoilParameterKind, v, "SOIMKT", status);
}

}  // namespace

void SOIMKT(std::int32_t /*unused*/) {
  float mudline = 0.0f;
  if (!soil_mudline(mudline)) mudline = 0.0f;
  for (;;) {
    WRILOG();
    const std::int32_t choice = soil::ask_list(-216);
    if (soil::aborted() || choice < 1 || choice > 5) return;
    if (!define_section(sections()[static_cast<std::size_t>(choice - 1)], mudline)) return;
  }
}

}  // namespace blm
