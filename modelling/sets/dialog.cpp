// Dialogue helpers of the selection, set and RENUMBER routines.
#include "modelling/sets/dialog.h"

#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm::sel {

namespace {

constexpr std::int32_t kSetType = 170;
constexpr std::int32_t kNameLength = 8;
constexpr std::int32_t kWarning = 1;

}  // namespace

std::string prompt_text(std::int32_t code) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  return text;
}

std::string prompt_with(std::int32_t code, std::int32_t n) {
  MSGPUT(prompt_text(code));
  MSGINT(n);
  std::string text(40, ' ');
  std::int32_t len = 0;
  MSGGET(text, len);
  return text;
}

bool aborted() { return TRMNAT() != 0; }

bool ask_list(std::int32_t code, std::int32_t& choice, std::int32_t deflt, std::string_view title) {
  std::string own_title(80, ' ');
  std::vector<std::string> alts(12, std::string(40, ' '));
  std::int32_t own = 0, count = 0;
  BLMNXA(code, static_cast<std::int32_t>(alts.size()), own, own_title, alts, count);
  if (deflt == 0) DEFOFF();
  NXTALT(choice, deflt < 0 ? own : deflt, title.empty() ? std::string_view(own_title) : title, alts,
         count);
  return !aborted();
}

bool ask_int(std::string_view prompt, std::int32_t& value) {
  DEFOFF();
  NXTINT(value, 0, prompt);
  return !aborted();
}

void report(std::int32_t code, std::int32_t n) {
  BLMMSG(code);
  MSGINT(n);
  MSGUSE(-1);
}

void report(std::int32_t code) {
  BLMMSG(code);
  MSGUSE(-1);
}

void refuse(std::int32_t code, std::int32_t n) {
  report(code, n);
  NEWTRY(1);
}

void report_text(std::string_view text, std::string_view name, std::int32_t severity) {
  MSGPUT(text);
  MSGTXT(name);
  MSGUSE(severity);
}

bool ask_existing_set(std::int32_t code, std::int32_t& set, std::string& name, std::int32_t& len) {
  for (;;) {
    std::int32_t flag = 0;
    INPSNM(code, 1, name, len, flag);
    if (aborted() || len == 0) return false;
    if (len > kNameLength) {
      MSGPUT("SET name limited to 8 characters");
      MSGUSE(kWarning);
      NEWTRY(1);
      continue;
    }
    std::int32_t record = NONEPT(), unused = 0, kind = 0;
    GPENAM(name, len, record, unused);
    set = NONEPT();
    if (record != NONEPT()) GNAMP(record, kind, set);
    if (record != NONEPT() && kind == kSetType && set != NONEPT()) return true;
    report_text("SET $$$$$$$$ does not exist. Please give a new name",
                std::string_view(name).substr(0, static_cast<std::size_t>(len)), kWarning);
    NEWTRY(1);
  }
}

}  // namespace blm::sel
