// Save points, saving and closing the model file.
//
// A save point (save_point: the settings, then SAVFIL) makes the model file
// as it stands, with the settings of that moment, the one a run that dies
// leaves behind; each is tagged with the command log's length
// (log_length), synced first, so the log always holds every command the
// model file holds. The close writes the control values and settles the
// counts of abnormal closings: a normal save (EXIT, end of input, a
// termination request's road) clears both, a save by the windup takes
// back this run's opening and keeps the windup it counted.
#include <cstring>
#include <memory>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile.h"
#include "control/main/modelfile_state.h"
#include "control/main/windup.h"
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
  // Its name taken while the unit still has it: the close takes it away.
  const std::string log = command_log_file();
  std::int32_t status = trailer;
  CLSJNL(int_item(ctl::kCommandLogUnit), status);
  // The closing lines and what was still buffered are written here.
  if (status != 0 && trailer == -1) report_log_failure(status, log);
}

// The tag of a save point: the length of the command log with everything
// journalled so far, and whether the log then ends inside a command (the
// start of the command in hand written, its end not yet). Asked just
// before the save point is made, so the log is synced first: after a crash
// the log still holds every command the model file holds. A log that could
// not be written gives none (minus the status): it lacks lines of commands
// that the model holds.
std::string command_log_file() {
  bool opened = false;
  std::string name;
  fio::inquire_unit(int_item(ctl::kCommandLogUnit), opened, name);
  return opened ? name : std::string();
}

std::int64_t log_length() {
  const std::int32_t unit = int_item(ctl::kCommandLogUnit);
  sync_command_log();
  fio::flush(unit);
  if (const std::int32_t failed = fio::write_failure(unit); failed != fio::kOk) return -std::int64_t{failed};
  // Also a failure that the unit did not keep (a line refused before it
  // reached the file, a mend that could not be written).
  if (const std::int32_t failed = command_log_failure(); failed != 0) return -std::int64_t{failed};
  std::int64_t bytes = 0;
  if (fio::file_length(unit, bytes) != fio::kOk) return 0;
  return log_inside_command() ? bytes | kInsideCommand : bytes;
}

namespace {

void report_controls_not_saved(std::int32_t status) {
  MSGPUT("CONTROL VALUES NOT SAVED IN THE MODEL FILE, STATUS: $$$$$$$$$$");
  MSGINT(status);
  if (const std::string file = model_file_path(); !file.empty()) MSGPUT("FILE: " + file);
  MSGUSE(-1);
}

}  // namespace

void save_point() {
  // The settings go in first: a model rolled back to this save point comes
  // with the settings under which its commands were done.
  if (const std::int32_t status = keep_control_values(); status != 0) report_controls_not_saved(status);
  SAVFIL();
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
    report_controls_not_saved(w.status);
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

bool finish_new_model() {
  if (!state().open) return true;
  save_point();
  return give_new_names();
}

void discard_model() {
  ModelFileState& st = state();
  if (!st.open || st.made.model.empty() || st.made.named) return;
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
  bool connected = false;
  std::string model;
  fio::inquire_unit(unit, connected, model);
  std::int32_t status = 0;
  CLSIFV(unit, status);
  LOGOFF();
  // The log of a model judged for a new one is left as it was.
  if (fio::is_open(int_item(ctl::kCommandLogUnit))) close_log(st.judging ? 0 : -1);
  if (int_item(ctl::kCommandFileOpen) == 1) {
    CLSJNL(int_item(ctl::kCommandFileUnit), status);
    PUTI(ctl::kCommandFileOpen, 0);
  }
  // A model refused at its opening: what the opening made goes again.
  if (refused) undo_new_files();
  if (st.judging) {
    st.judging = false;
    MSGPUT("THE MODEL FILE, LEFT BY A RUN THAT DID NOT END, IS DAMAGED:");
    MSGPUT("NO NEW MODEL IS MADE IN ITS PLACE");
    MSGPUT("FILE: " + model);
    MSGUSE(-1);
  }
}

namespace {

std::int64_t log_position() { return fio::write_position(int_item(ctl::kCommandLogUnit)); }

// The settings the model file keeps as they stood at the mark (nothing
// compared but integers and the picture block's bytes).
bool settings_as_marked(const WaitPoint& w) {
  return control_block_changes() == w.control_changes &&
         std::memcmp(&picture(), &w.picture, sizeof(PictureParameters)) == 0;
}

// A save point made at the end of an item or at a wait: what it holds noted
// (model change count, the settings as of the change count CONTROLS and
// PICTURE, where the log ended), for the waits after it.
void note_save_point(std::uint64_t controls, const PictureParameters& shown) {
  WaitPoint& w = state().wait;
  w.saved = true;
  w.pending = false;
  w.saved_changes = model_changes();
  w.saved_controls = controls;
  w.saved_picture = shown;
  w.saved_log_end = log_position();
  w.saved_inside = log_inside_command();
}

}  // namespace

void save_point_if_due() {
  ModelFileState& st = state();
  if (!st.open) return;
  WaitPoint& w = st.wait;
  // Before the next line is waited for, at the terminal, a pipe or a FIFO
  // (also one named as the command file): made here, before the next
  // question shows, rather than by the wait itself.
  if (save_point_due() || input_would_wait()) {
    flush_logs();
    save_point();
    note_save_point(control_block_changes(), picture());
  }
  w.marked = true;
  w.changes = model_changes();
  w.device = program_seam().IGDEV();
  w.log_end = log_position();
  if (!w.controls || !settings_as_marked(w)) {
    w.controls = copy_control_block();
    w.control_changes = control_block_changes();
    w.picture = picture();
  }
  // A command that ended after the last save point, taken at one of its
  // questions, is pending too: the log now holds its end, and a rollback to
  // that save point would call its last lines not in the model.
  w.pending = !w.saved || w.changes != w.saved_changes || w.control_changes != w.saved_controls ||
              std::memcmp(&w.picture, &w.saved_picture, sizeof(PictureParameters)) != 0 ||
              w.log_end != w.saved_log_end || log_inside_command() != w.saved_inside;
}

namespace {

// A save point of the model as the last item that ended left it, when it
// holds what no save point holds yet and the command in hand has not
// changed the model since.
void save_point_at_mark() {
  ModelFileState& st = state();
  WaitPoint& w = st.wait;
  // A command that has changed the model since its last item ended cannot
  // be saved where it waits: the log does not yet hold what changed it.
  if (st.open && w.marked && w.pending && model_changes() == w.changes &&
      program_seam().IGDEV() == w.device) {
    // The save point before the question shows (the logs are written out
    // after it), with the settings of the last item that ended, which the
    // log up to here replays to: those the command in hand changed are put
    // back for it. Unless the log already holds a part of that command (a
    // message or a comment line in the middle of it), whose replay ended by
    // the abort characters may keep them: then no save point here.
    if (settings_as_marked(w)) {
      save_point();
      note_save_point(w.control_changes, w.picture);
    } else if (log_position() == w.log_end) {
      const std::shared_ptr<const ControlBlockCopy> now = copy_control_block();
      const PictureParameters shown = picture();
      restore_control_block(*w.controls);
      picture() = w.picture;
      save_point();
      restore_control_block(*now);
      picture() = shown;
      note_save_point(w.control_changes, w.picture);
    }
  }
}

}  // namespace

void save_point_at_wait() {
  save_point_at_mark();
  flush_logs();
}

void save_point_before_selection() {
  // Input that may keep the selection waiting at its questions: what ended
  // before the command is saved before its marks change the model (a kill
  // at those questions then loses the command in hand only). A file read
  // from the disk never waits.
  if (input_can_wait()) save_point_at_mark();
}

}  // namespace blm
