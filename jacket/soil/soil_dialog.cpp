// Shared dialogue pieces of the soil handlers.
#include "jacket/soil/soil_dialog.h"

#include <algorithm>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_dialog.h"
#include "runtime/messages/messages.h"

namespace blm::soil {

bool aborted() { return TRMNAT() != 0; }

// BLMNXA fills in the title, the alternatives, their count and the default, which NXTALT then
// uses; the buffers give it room for ten alternatives of 40 characters.
std::int32_t ask_list(std::int32_t code, std::string_view title) {
  std::string own_title(40, ' ');
  std::vector<std::string> alts(10, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
  BLMNXA(code, static_cast<std::int32_t>(alts.size()), deflt, own_title, alts, count);
  std::int32_t choice = 0;
  NXTALT(choice, deflt, title.empty() ? std::string_view(own_title) : title, alts, count);
  return choice;
}

std::string prompt(std::string_view text) {
  std::string line(text.substr(0, std::min<std::size_t>(text.size(), 40)));
  line.resize(40, ' ');
  return line;
}

// The number is filled in before the text is padded or cut, so the 40-character limit applies to
// the finished prompt.
std::string numbered(std::string_view text, std::int32_t value) {
  return prompt(node_dialog::filled(text, value));
}

// MSGPUT only gathers the lines; the single MSGUSE after the loop issues them together.
void say(std::initializer_list<std::string_view> lines, std::int32_t severity) {
  for (std::string_view line : lines) MSGPUT(line);
  MSGUSE(severity);
}

void say(std::string_view line, std::int32_t value, std::int32_t severity) {
  MSGPUT(line);
  MSGINT(value);
  MSGUSE(severity);
}

// NEWTRY(1) takes back one answer, so the caller must ask exactly one question again. A dialogue
// that goes back further needs its own count.
void refuse(const Refusal& refusal) {
  if (refusal.code < 0) {
    BLMMSG(refusal.code);
  } else {
    MSGPUT(refusal.text);
  }
  MSGUSE(-1);
  NEWTRY(1);
}

bool ask_real(float& value, float deflt, std::string_view text) {
  NXTREA(value, deflt, prompt(text));
  return !aborted();
}

bool ask_real(float& value, float deflt, std::string_view text, float minimum,
              const Refusal& refusal) {
  for (;;) {
    if (!ask_real(value, deflt, text)) return false;
    // A value equal to the minimum is accepted.
    if (!(value < minimum)) return true;
    refuse(refusal);
  }
}

bool ask_int(std::int32_t& value, std::int32_t deflt, std::string_view text, std::int32_t minimum,
             const Refusal& refusal) {
  for (;;) {
    NXTINT(value, deflt, prompt(text));
    if (aborted()) return false;
    if (value >= minimum) return true;
    refuse(refusal);
  }
}

float Found::value(std::size_t i, float fallback) const {
  return i >= 1 && i <= values.size() ? values[i - 1] : fallback;
}

namespace {

Found find(std::int32_t mode, std::int32_t kind, std::int32_t identifier, float level) {
  Found found;
  std::vector<float> values(kSoilCapacity, 0.0f);
  // In mode 3 FNDSOI reads the level from here. It leaves the array untouched when nothing is
  // found, so the values are copied only for a record that exists.
  values[0] = level;
  std::int32_t count = 0;
  FNDSOI(mode, kind, identifier, found.record, kSoilCapacity, values, {}, count);
  if (found.exists()) found.values.assign(values.begin(), values.begin() + count);
  return found;
}

}  // namespace

Found find_by_key(std::int32_t kind, std::int32_t identifier) {
  return find(1, kind, identifier, 0.0f);
}

Found find_by_level(std::int32_t kind, float level) { return find(3, kind, 0, level); }

// Call this only after the last question: the old record is deleted first, which keeps one record
// per key, and a failed creation does not bring it back.
bool replace_record(std::int32_t old, std::int32_t kind, std::span<const float> values,
                    std::string_view routine, std::int32_t& status) {
  if (old != NONEPT()) DELSCA(old);
  std::int32_t record = NONEPT();
  NEWSCA(NONEPT(), NONEPT(), kind, values.data(), static_cast<std::int32_t>(values.size()), record,
         status);
  if (status == 0) return true;
  say({"Error in routine " + std::string(routine), "Error when creating data instance"}, 2);
  return false;
}

}  // namespace blm::soil
