// Message log and input file of the program, opened at the very start of a
// run; a file that cannot be opened ends the run.
#include "runtime/util/msglog.h"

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

}  // namespace

void OPNMLG(std::string_view program, std::int32_t unit) {
  const std::string value = named_value("OUTNAME");
  std::string full(255, ' ');
  std::int32_t status = 0;
  if (pad::is_blank(value)) {
    BLDFNM("", program, ".MLG", full);
    OPNPRT(unit, "", program, ".MLG", "NEW", status);
  } else if (pad::same(value, "NOOPEN")) {
    return;
  } else {
    pad::fill(full, value);
    bool exists = false, opened = false;
    std::int32_t on_unit = -1;
    fio::inquire_file(value, exists, opened, on_unit);
    if (opened) return;
    OPNPRT(unit, "", value, "", "NEW", status);
  }
  if (status != 0) open_failed(std::string(pad::trimmed(full)), status);
}

void OPNINP(std::string_view, std::int32_t unit) {
  const std::string value = named_value("INPNAME");
  if (pad::is_blank(value)) return;
  std::int32_t status = 0;
  OPNFIL(unit, "", value, "", "READ", "FORMATTED", status);
  if (status != 0) open_failed(std::string(pad::trimmed(value)), status);
}

}  // namespace blm
