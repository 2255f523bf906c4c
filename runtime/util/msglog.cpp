// Message log and input file of the program, opened at the very start of a
// run; a file that cannot be opened ends the run.
//
// Runs in one folder share the log's name but never its file: a run holds
// its log (an exclusive unit) while it writes it, and the log of a run
// that still holds it is neither moved to .bak nor replaced. Such a run
// writes a log of its own, NAME-<process number>.EXT, instead. So .bak is
// only ever the log of a run that has ended.
#include "runtime/util/msglog.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/fio/fio.h"
#include "runtime/util/batch.h"
#include "runtime/util/padtext.h"
#include "runtime/util/seam.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Reports a file that could not be opened and ends the run. A batch run has
// nobody to close a message box, so there the two lines are printed on the
// standard error stream instead.
[[noreturn]] void open_failed(const std::string& full, std::int32_t status) {
  const std::string first = "Error opening " + full;
  std::string text(72, ' ');
  IOSTXT(status, text);
  if (ISBTCH()) {
    std::fprintf(stderr, "%s\n%s\n", first.c_str(), std::string(pad::trimmed(text)).c_str());
    std::fflush(stderr);
  } else {
    control_seam().ShowMsgBox(102, first);
    control_seam().ShowMsgBox(102, text);
  }
  ENDRUN(1);
}

std::string named_value(std::string_view name) {
  std::string value(90, ' ');
  NAMVAL("GET", name, value);
  return value;
}

// How many names of its own a run tries when earlier runs of the same
// process number left logs under them.
constexpr int kOwnNameAttempts = 100;

// FULL with "-<pid>" (and "-<k>" from the second try) before the
// extension of its last part.
std::string own_name(const std::string& full, int k) {
  const std::size_t slash = full.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = full.rfind('.');
  if (dot == std::string::npos || dot <= start) dot = full.size();
  std::string tag = "-" + std::to_string(::getpid());
  if (k > 0) tag += "-" + std::to_string(k);
  return full.substr(0, dot) + tag + full.substr(dot);
}

// Opens a new log of this run's own on UNIT, never one that is there
// already; FULL gets its name.
std::int32_t open_own(std::int32_t unit, std::string& full) {
  const std::string usual = full;
  std::int32_t status = fio::kFileAlreadyExists;
  for (int k = 0; k < kOwnNameAttempts && status == fio::kFileAlreadyExists; ++k) {
    full = own_name(usual, k);
    fio::OpenSpec spec;
    spec.file = full;
    spec.status = "NEW";
    spec.form = "FORMATTED";
    spec.exclusive = true;
    status = fio::open(unit, spec);
  }
  return status;
}

// Opens the message log FULL on UNIT; when another run writes it, opens a
// log of this run's own and notes both names for the start to tell.
std::int32_t open_log(std::int32_t unit, std::string& full) {
  std::int32_t status = 0;
  open_held_print(unit, full, status);
  // Held, or made by another run between the move to .bak and this open.
  if (status != fio::kLockedAgainstWriting && status != fio::kFileAlreadyExists) return status;
  const std::string usual = full;
  status = open_own(unit, full);
  if (status == fio::kOk) {
    util_state().message_log = usual;
    util_state().own_message_log = full;
  }
  return status;
}

}  // namespace

bool own_message_log(std::string& usual, std::string& own) {
  usual = util_state().message_log;
  own = util_state().own_message_log;
  return !own.empty();
}

std::string message_log_name(std::string_view program) {
  const std::string value = named_value("OUTNAME");
  std::string full(255, ' ');
  if (pad::is_blank(value)) {
    BLDFNM("", program, ".MLG", full);
  } else if (pad::same(value, "NOOPEN")) {
    return {};
  } else {
    pad::fill(full, value);
    bool exists = false, opened = false;
    std::int32_t on_unit = -1;
    fio::inquire_file(value, exists, opened, on_unit);
    if (opened) return {};
  }
  return std::string(pad::trimmed(full));
}

void OPNMLG(std::string_view program, std::int32_t unit) {
  std::string full = message_log_name(program);
  if (full.empty()) return;
  const std::int32_t status = open_log(unit, full);
  if (status != 0) open_failed(full, status);
}

void OPNINP(std::string_view, std::int32_t unit) {
  const std::string value = named_value("INPNAME");
  if (pad::is_blank(value)) return;
  std::int32_t status = 0;
  OPNFIL(unit, "", value, "", "READ", "FORMATTED", status);
  if (status != 0) open_failed(std::string(pad::trimmed(value)), status);
}

}  // namespace blm
