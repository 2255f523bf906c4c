// The run's model-file state and the helpers that the model-file files
// share (not for callers outside control/main: they use modelfile.h).
//
// The files, one concern each:
//   modelfile.cpp          the state itself, the open model's name
//   model_open.cpp         OPNMOD, reopen_model: opening and refusing
//   model_log_choice.cpp   where a model keeps its command log
//   model_claims.cpp       holding a run's files against other runs
//   model_leftovers.cpp    marks and files of runs that did not end
//   model_controls.cpp     the control values' slots: written, read, checked
//   model_save.cpp         save points, saving and closing
//   log_mend.cpp           the command log fitted to a rolled-back model
//
// A model file is open (state().open) from the end of a successful OPNMOD
// to the SAVCTL that closes it; WINDUP and SAVCTL touch the file only while
// one is open. first_opening is 0 until the first successful opening of
// the run.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/program_seam.h"
#include "modeldb/putget/modelfile.h"
#include "platform/fio/fio.h"
#include "runtime/util/util.h"

namespace blm::mf {

// What the last rollback did to the command log: the lines before its save
// point, the command lines after it (not in the model, kept as comment
// lines) and whether a command unfinished at it was marked abandoned.
struct MendedLog {
  std::int64_t line = 0;
  std::vector<std::string> commands;
  bool abandoned = false;
};

// The model as the last command or item that ended left it (marked by
// save_point_if_due): a wait for input before the model changes again
// makes a save point of it there, when it holds what no save point holds
// yet. The change count only moves on, and every opening changes the
// file, so a mark never matches another opening.
struct WaitPoint {
  bool marked = false;
  // The mark's model or settings differ from the last save point's.
  bool pending = false;
  std::uint64_t changes = 0;
  std::int32_t device = 0;
  // Where the command log ended at the mark.
  std::int64_t log_end = 0;
  // The settings the model file keeps, as they stood at the mark: a
  // command in hand may change one before it asks again (SET DEFAULT, SET
  // COLOUR). Copied only when they moved since the last copy.
  std::uint64_t control_changes = 0;
  std::shared_ptr<const ControlBlockCopy> controls;
  PictureParameters picture;
  // What the last save point made at a mark or a wait held, and where the
  // command log then ended (a command ended since then moves it, even one
  // that leaves the model and the settings as they were).
  bool saved = false;
  std::uint64_t saved_changes = 0;
  std::uint64_t saved_controls = 0;
  PictureParameters saved_picture;
  std::int64_t saved_log_end = -1;
  bool saved_inside = false;
};

// A new model's files: the names they are to take and their private
// names until they have them.
struct NewFiles {
  std::string model, log;
  std::string private_model, private_log;
  bool model_existed = false, log_existed = false;
  bool by_read = false;
  bool named = false;
};

struct HeldMark {
  std::string path;
  int fd = -1;
};

struct ModelFileState {
  std::int32_t first_opening = 0;
  bool open = false;
  std::int32_t save_status = 0;
  // The command log the last opening made new (a new model's, or an old
  // model's whose log had gone): it holds nothing of the model, and a
  // refused opening of an old model takes it away again.
  std::string new_log;
  // The files of a closed model that this run keeps held (keep_model_files).
  std::vector<fio::FileId> kept;
  // The new model of the last opening, under private names until it is
  // whole (see model_leftovers.cpp).
  NewFiles made;
  // The mark of the new model being made, then the marks of this run's
  // new models that replaced files, held until the run ends.
  HeldMark making;
  std::vector<HeldMark> marks;
  // The folders whose left temporary files this run has looked for.
  std::vector<std::string> swept;
  MendedLog mended;
  WaitPoint wait;
  // A model file that a run which did not end left is being judged before
  // a new model takes its name: damage found ends the run with the new
  // model refused, and neither file written further.
  bool judging = false;
};

ModelFileState& state();

inline std::string_view trimmed(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(LENTRM(text)));
}

inline PictureParameters& picture() { return program_seam().params(); }

// ---- model_claims.cpp

// "MODEL FILE IN USE ..." or "COMMAND LOG IN USE ..." for KIND (MODEL, LOG).
std::string in_use_text(std::string_view kind);
// The model's prefix and name as the start-up options give them, the
// settings' values where they are not given; true when PREFIX, NAME or
// STATUS is given (without any of them the names are asked for).
bool start_up_model(std::string& prefix, std::string& name);

// ---- model_log_choice.cpp

// Where model PREFIX NAME keeps its command log (see choose_log); REFUSAL
// non-empty when it can have none.
struct LogChoice {
  std::string stem;
  std::string file;     // prefix, stem and extension
  bool moved = false;   // NAME_LOG
  std::string command;  // the command file NAME's log name is taken by, if any
  std::vector<std::string> refusal;
};
LogChoice choose_log(std::string_view prefix, std::string_view name);
// The log's name said when it is not the model's name, as at each opening.
void tell_log_name(const LogChoice& choice);
// The lines of a refused log as a message of severity SEVERITY, with LAST
// after them when given.
void tell_refusal(const LogChoice& choice, std::int32_t severity, std::string_view last = {});

// ---- model_leftovers.cpp

// The marks beside MODEL, at every opening before anything else: a new
// model's log left under its private name is put in place; with REPLACING
// (a new model or READ's), a mark of a live run, one that cannot be read,
// or an ended NEW MADE mark whose .bak is still there refuses the name
// (said, false), and NEW MADE marks that keep nothing go. A mark of an
// earlier version's unfinished model refuses any opening (said, false).
bool settle_marks(const std::string& model, bool replacing);
// MODEL opened: the ended marks of new models that made it go.
void end_made_marks(const std::string& model);
// The mark of a new model (READ's: BY_READ) made before any of its files:
// false when it could not be made, or when a live run has a mark of MODEL
// (told; nothing is left).
bool mark_making(const std::string& model, bool by_read);
// That mark said NEW MADE for FILES, before any of their names is given;
// false when it could not be written (told).
bool mark_new_made(const NewFiles& files);
// The mark of the new model being made removed (its files have their
// names and replaced nothing, or the opening gave up).
void drop_making_mark();
// The mark just made removed (the new model gave up before its names).
void drop_last_mark();
// At the end of the run: with WELL (exit code 0) the run's marks are
// removed, else left as a killed run leaves them. False when one could not
// be removed (told).
bool drop_marks_at_end(bool well);
// The temporary files such runs left in the current folder and in that of
// the model file MODEL (the marks' own among them), removed, and named;
// those it may not remove named with the reason.
void remove_left_temporaries(std::string_view model);
// ---- model_new_files.cpp

// Makes the new model file and its command log under private names in the
// model's folder and opens them on UNIT and LOG_UNIT (FILES: the names they
// are to take). The status of the failure when one could not be made
// (told; nothing is left), else 0.
std::int32_t make_new_files(NewFiles& files, std::int32_t unit, std::int32_t log_unit);
// The new model, whole and at a save point, takes its names: what it
// replaces kept as .bak under its mark, then the model with its rollback
// file, then the log. False when that could not be done (told); what
// stands at the names is then whole.
bool give_new_names();
// Removes what the last opening made under private names (its units
// closed), and an old model's new log.
void undo_new_files();

// ---- model_controls.cpp

// Writes slot values in a row, stopping at the first failure; STATUS keeps
// the first failing status. With CHANGED_ONLY a slot is written only where
// the file holds another value (bit for bit), so that writing settings
// that did not change leaves the header record untouched.
struct SlotWriter {
  std::int32_t status = 0;
  bool changed_only = false;
  void integer(std::int32_t slot, std::int32_t value) {
    if (status != 0) return;
    if (changed_only) {
      std::int32_t held = 0;
      float unused = 0.0f;
      GDBVDT(held, slot, unused, 0, status);
      if (status != 0 || held == value) return;
    }
    PDBVDT(value, slot, 0.0f, 0, status);
  }
  void real(std::int32_t slot, float value) {
    if (status != 0) return;
    if (changed_only) {
      std::int32_t unused = 0;
      float held = 0.0f;
      GDBVDT(unused, 0, held, slot, status);
      if (status != 0 || std::bit_cast<std::uint32_t>(held) == std::bit_cast<std::uint32_t>(value)) return;
    }
    PDBVDT(0, 0, value, slot, status);
  }
};

struct SlotReader {
  std::int32_t status = 0;
  std::int32_t integer(std::int32_t slot) {
    std::int32_t value = 0;
    float unused = 0.0f;
    if (status == 0) GDBVDT(value, slot, unused, 0, status);
    return value;
  }
  float real(std::int32_t slot) {
    std::int32_t unused = 0;
    float value = 0.0f;
    if (status == 0) GDBVDT(unused, 0, value, slot, status);
    return value;
  }
};

// The current display device named in message -609, when the picture
// module can name one.
void report_device();
// Every control value but the two counts into its slot.
void write_control_values(SlotWriter& w);
// The settings as they stand into the slots where the file holds others
// (the two counts left alone), for a save point. 0 or the failing status.
std::int32_t keep_control_values();
// A new model's first control values; an old model's taken over. 0 or the
// failing status.
std::int32_t start_control_values();
std::int32_t restore_control_values(std::int32_t& open_count, std::int32_t& windup_count);
// An old model's control values read and checked as an opening checks
// them, nothing taken over; its default section and material out. 0 or the
// status of a slot that could not be read.
std::int32_t check_control_values(std::int32_t& default_section, std::int32_t& default_material);

// ---- model_save.cpp

// A save point's tag: the log's length, with this bit when the log then
// ends inside a command.
inline constexpr std::int64_t kInsideCommand = std::int64_t{1} << 62;
// The save point tag source.
std::int64_t log_length();
// The command log's file name, empty when none is open.
std::string command_log_file();
// A save point of the model file with the settings of this moment in it:
// every road that makes one while a model is open or being opened takes
// this one.
void save_point();
// The model file's unit closed and its pages dropped from the pool.
void close_model_unit();
// The command log closed; TRAILER -1 writes its closing lines.
void close_log(std::int32_t trailer);

// ---- log_mend.cpp

// The rollback hook: the log fitted to the save point TAG.
void mend_log(std::int64_t tag);
// What the last rollback did, said at the opening; LAST, when given, ends
// the message.
void report_rollback(std::string_view last = {});

}  // namespace blm::mf
