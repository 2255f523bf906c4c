// Save points, saving and closing the model file.
//
// A save point (SAVFIL) makes the model file as it stands the one a run
// that dies leaves behind; each is tagged with the command log's length
// (log_length), synced first, so the log always holds every command the
// model file holds. The close writes the control values and settles the
// counts of abnormal closings: a normal save (EXIT, end of input, a
// termination request's road) clears both, a save by the windup takes
// back this run's opening and keeps the windup it counted.
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile.h"
#include "control/main/modelfile_state.h"
#include "modeldb/engine/engine.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

namespace mf {

// The model file's unit closed and its pages dropped from the pool.
void close_model_unit() {
  const std::int32_t unit = int_item(ctl::kModelFileUnit);
  CLSFIL(unit, -1);
  std::int32_t status = 0;
  CLSIFV(unit, status);
  PUTI(ctl::kModelFileUnit, unit);
}

void close_log(std::int32_t trailer) {
  std::int32_t status = trailer;
  CLSJNL(int_item(ctl::kCommandLogUnit), status);
  // The closing lines and what was still buffered are written here.
  if (status != 0 && trailer == -1) report_log_failure(status);
}

// The tag of a save point: the length of the command log with everything
// journalled so far, and whether the log then ends inside a command (the
// start of the command in hand written, its end not yet). Asked just
// before the save point is made, so the log is synced first: after a crash
// the log still holds every command the model file holds. A log that could
// not be written gives none (minus the status): it lacks lines of commands
// that the model holds.
std::int64_t log_length() {
  const std::int32_t unit = int_item(ctl::kCommandLogUnit);
  sync_command_log();
  fio::flush(unit);
  if (const std::int32_t failed = fio::write_failure(unit); failed != fio::kOk) return -std::int64_t{failed};
  std::int64_t bytes = 0;
  if (fio::file_length(unit, bytes) != fio::kOk) return 0;
  return log_inside_command() ? bytes | kInsideCommand : bytes;
}

}  // namespace mf

using namespace mf;

namespace {

// SAVCTL; NORMAL: the run ends as at EXIT.
void save_and_close(bool normal) {
  ModelFileState& st = state();
  st.save_status = 0;
  if (!st.open) return;
  SlotWriter w;
  write_control_values(w);
  SAVFIL();
  WRILOG();
  // A normal save clears both counts; a save by the windup only takes
  // back this run's opening and keeps the windup it counted.
  if (normal) {
    w.integer(1, 0);
    w.integer(2, 0);
  } else if (w.status == 0) {
    SlotReader r;
    const std::int32_t open_count = r.integer(1);
    w.status = r.status;
    w.integer(1, open_count - 1);
  }
  if (w.status != 0) {
    MSGPUT("CONTROL VALUES NOT SAVED IN THE MODEL FILE, STATUS: $$$$$$$$$$");
    MSGINT(w.status);
    if (const std::string file = model_file_path(); !file.empty()) MSGPUT("FILE: " + file);
    MSGUSE(-1);
    st.save_status = w.status;
  }
  SAVFIL();
  close_model_unit();
  st.open = false;
  LOGOFF();
  close_log(-1);
  if (int_item(ctl::kCommandFileOpen) == 1) {
    std::int32_t status = 0;
    CLSJNL(int_item(ctl::kCommandFileUnit), status);
    PUTI(ctl::kCommandFileOpen, 0);
  }
}

}  // namespace

void SAVCTL() {
  std::int32_t wip = 0;
  GETWIP(wip);
  save_and_close(wip == 0);
}

void close_model_as_at_exit() { save_and_close(true); }

void finish_new_model() {
  if (!state().open) return;
  SAVFIL();
  drop_mark(true);
}

void discard_model() {
  ModelFileState& st = state();
  if (!st.open || st.new_model.empty()) return;
  LOGOFF();
  close_model_unit();
  close_log(-1);
  st.open = false;
  undo_new_files();
}

void abandon_model_file() {
  ModelFileState& st = state();
  // Also while it is being opened: its opening reads it.
  const std::int32_t unit = int_item(ctl::kModelFileUnit);
  if (!st.open && !fio::is_open(unit)) return;
  const bool refused = !st.open;
  st.open = false;
  // A file that could not be written is left as a killed run leaves it, so
  // that the next opening says what was rolled back and fits the command
  // log to it; one found damaged, or refused at its opening, goes back as
  // it was given.
  if (!refused && model_file_unwritable()) {
    abandon_file(unit);
  } else {
    discard_file(unit);
  }
  std::int32_t status = 0;
  CLSIFV(unit, status);
  LOGOFF();
  if (fio::is_open(int_item(ctl::kCommandLogUnit))) close_log(-1);
  if (int_item(ctl::kCommandFileOpen) == 1) {
    CLSJNL(int_item(ctl::kCommandFileUnit), status);
    PUTI(ctl::kCommandFileOpen, 0);
  }
  // A model refused at its opening: what the opening made goes again.
  if (refused) undo_new_files();
}

void save_point_if_due() {
  if (!state().open) return;
  if (save_point_due() || (INTACT() == 1 && fio::read_would_wait(int_item(ctl::kTerminalInputUnit)))) {
    flush_logs();
    SAVFIL();
  }
}

}  // namespace blm
