// Error reporter, error display and argument check of the graphics kernel.
//
// The display prints each error number's short block on its first
// occurrence in the run. Severity 3 and 4 end the run through the windup
// (message box, WINDUP, walkback, ENDRUN 1), except where the caller has
// already recovered (an argument clamped, a device refused): those are
// shown and the run goes on. Errors 23, 91, 92, 93 and 96 are kept as the
// last special error for the picture module; error 23 (a driver that failed)
// is also shown once per device, so a failing device is never silent, and
// the hidden-line module's errors 91..96 are shown each time it reports
// them (it does so once in a picture).
#include "graphics/kernel/errors.h"

#include <string>

#include "graphics/kernel/devices.h"
#include "graphics/kernel/errtext.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/library.h"
#include "platform/fio/fio.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

std::int32_t output_unit() {
  std::int32_t in = 0, out = 0;
  STDUNT(2, in, out);
  return out;
}

// VALUE right-justified in WIDTH characters (wider when it needs more).
std::string right(std::int32_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

bool is_special(std::int32_t number) {
  return number == 23 || number == 91 || number == 92 || number == 93 || number == 96;
}

// The hidden-line module reports its store overflows and complexity errors
// once in a picture itself; each report is shown.
bool hidden_line_error(std::int32_t number) { return number >= 91 && number <= 96; }

void end_run() {
  control_seam().ShowMsgBox(102, "GRAX error, see .MSG file");
  control_seam().WINDUP();
  WALK();
  ENDRUN(1);
}

}  // namespace

void GERREP(std::int32_t code, std::int32_t& value) {
  GraxState& g = grax_state();
  ErrorBlock& b = g.err.block;
  b.value = value;
  b.number = code / 10;
  b.severity = code % 10;
  std::int32_t s = b.severity;
  if (g.open_segment > 0 && g.dev.current_slot > 0) SNDCTL(0, 71);
  const bool recovered = g.err.recoverable;
  GERDSP(b);
  g.err.recoverable = false;
  if (b.severity > s) s = b.severity;
  if (!recovered && (s == 4 || (s == 3 && b.severity >= 3))) {
    GSHUTD();
    ENDRUN(1);
  }
  if (s == 3) value = b.value;
}

void gerrep(std::int32_t code, std::int32_t value) { GERREP(code, value); }

void gerrep_recovered(std::int32_t code, std::int32_t value) {
  grax_state().err.recoverable = true;
  GERREP(code, value);
}

std::int32_t CHKARG(std::int32_t value, std::int32_t lower, std::int32_t upper) {
  if (value >= lower && value <= upper) return value;
  gerrep_recovered(error_code(11, 3), value);
  return value < lower ? lower : upper;
}

void GERDSP(ErrorBlock& block) {
  GraxState& g = grax_state();
  if (is_special(block.number)) {
    g.err.last_special = block;
    g.err.last_special.version = block.version;
    if (block.severity <= 3) block.severity = 1;
    if (block.number == 23) {
      // A failing device is shown once, whatever the other devices did.
      // (A device refused at its initialisation has no slot any more.)
      const std::int32_t slot = g.dev.current_slot;
      if (slot <= 0 || g.err.recoverable) {
        GERBLK(block);
      } else if (g.dev.slot[slot].driver_error_reported == 0) {
        g.dev.slot[slot].driver_error_reported = 1;
        GERBLK(block);
      }
    } else {
      GERBLK(block);
    }
  } else if (hidden_line_error(block.number)) {
    GERBLK(block);
  } else if (block.number >= 0 && block.number <= 200) {
    if (g.err.occurrences[block.number] == 0) GERBLK(block);
    ++g.err.occurrences[block.number];
  } else {
    GERBLK(block);
  }
  if (g.err.recoverable && block.severity >= 3) block.severity = 2;
  if (block.severity >= 3) end_run();
}

void GERBLK(const ErrorBlock& block) {
  GraxState& g = grax_state();
  if (g.err.message_level == 1) {
    std::int32_t status = 0;
    GERLNG(block, status);
    if (status == 0) return;
    g.err.message_level = 0;
  }
  GMSGIV("**GRAX ERROR   ", block.number, 4);
  GMSGIV("* SEVERITY     ", block.severity, 4);
  GMSGIV("* CALL NO.     ", block.call, 4);
  GMSGIV("* ROUTINE NO.  ", block.routine, 4);
  GMSGIV("* ARGUMENT NO. ", block.argument, 4);
  GMSGIV("* VALUE        ", block.value, 4);
  GMSGIV("**GRAX VERSION ", block.version, 4);
}

void GMSGIV(std::string_view text, std::int32_t value, std::int32_t) {
  std::string line = " ";
  line += text;
  line += ' ';
  line += right(value, 10);
  fio::write_record(output_unit(), line);
}

std::int32_t GLTRIM(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : static_cast<std::int32_t>(last + 1);
}

void GERWRT(std::string_view text, std::int32_t value, std::int32_t width) {
  std::string line = " ";
  line += text;
  if (width >= 1) line += right(value, width);
  fio::write_record(output_unit(), line);
}

void GERLNG(const ErrorBlock& block, std::int32_t& status) {
  status = 0;
  const auto records = error_text_records();
  const std::string number = (block.number >= 0 && block.number <= 999)
                                 ? std::string(3 - std::to_string(block.number).size(), '0') +
                                       std::to_string(block.number)
                                 : std::string();
  std::size_t k = 0;
  while (k < records.size() && (number.empty() || records[k].substr(0, 3) != number)) ++k;
  if (k == records.size()) {
    status = -1;
    return;
  }
  GERWRT("", 0, 0);
  GERWRT("  ****************************", 0, 0);
  GERWRT("  *** GRAX-F Error message ***", 0, 0);
  GERWRT("  ****************************", 0, 0);
  GERWRT("", 0, 0);
  auto text_of = [](std::string_view r) { return r.size() > 4 ? r.substr(4, 59) : std::string_view(); };
  GERWRT(std::string("  ** ") + std::string(text_of(records[k])), 0, 0);
  while (records[k].size() > 3 && records[k][3] == '+' && k + 1 < records.size()) {
    ++k;
    GERWRT(std::string("     ") + std::string(text_of(records[k])), 0, 0);
  }
  const std::string_view name = routine_name(block.routine);
  if (name.empty()) {
    status = -1;
    return;
  }
  GERWRT(std::string("  * Routine giving error : ") + std::string(name), 0, 0);
  GERWRT("  * Severity code        :", block.severity, 7);
  GERWRT("  * Call no.             :", block.call, 7);
  switch (block.number) {
    case 9: case 10: case 11: case 13: case 22: case 30: case 31: case 41: case 44: case 45:
      GERWRT("  * Argument no.         :", block.argument, 7);
      GERWRT("  * Value of argument    :", block.value, 7);
      break;
    default:
      break;
  }
  GERWRT("  * GRAX-F version       :", block.version, 7);
  GERWRT("", 0, 0);
}

void GSHUTD() {
  GraxState& g = grax_state();
  if (g.started == 0) return;
  if (g.open_segment != 0) {
    // The store is dropped with the buffers: the end of the segment goes
    // to the driver alone.
    g.seg.record = g.seg.record_and_send = 0;
    SNDSHT(10, 0);
    g.open_segment = 0;
  }
  for (std::int32_t s = 1; s <= DeviceState::kSlots; ++s) {
    if (g.dev.slot[s].driver == 0) continue;
    g.dev.current_driver = g.dev.slot[s].driver;
    g.dev.current_slot = s;
    g.dev.current_code = g.dev.driver_code[g.dev.slot[s].driver];
    SNDVAL(8, 4, 255);
    CALDRV(3);
    g.dev.slot[s].driver = 0;
  }
  g.dev.current_code = -1;
  g.dev.current_slot = 0;
  g.dev.current_driver = 0;
  if (g.seg.buffer_system == 2) release_buffers();
  G1LIB(5, 0);
  g.started = 0;
  g.seg.chain_head = 0;
}

}  // namespace blm
