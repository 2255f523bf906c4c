// Opening the model file with its command log: OPNMOD (at start-up, SET
// MODEL-FILE and READ) and reopen_model (a command giving back the model it
// closed).
//
// Where the log goes is settled before anything is opened. A refused file
// is closed again before the names are asked anew; its pages are dropped
// from the database's buffer pool (CLSFIL) so that no page of one file is
// ever taken for a page of the next one on the same unit, and what the
// refused opening made new goes again (model_leftovers.cpp). A model file
// counts as open only from the end of a successful opening, after its
// control values are taken over and its first save point made.
#include "control/main/modelfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile_state.h"
#include "control/main/modelnumbers.h"
#include "control/main/program_seam.h"
#include "control/main/startup.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

using namespace mf;

namespace {

// The program's identification heads every run's part of the command log.
void write_identification(std::int32_t log) {
  std::string tag(10, ' '), description(100, ' '), version(10, ' '), f4(10, ' '), f5(100, ' '),
      date(11, ' ');
  BLMIDN(tag, description, version, f4, f5, date);
  std::int32_t ignored = 0;
  WRIIDH(log, tag, version, date, ignored);
}

// The file FULL, of kind KIND (MODEL or LOG), is held by another run.
void report_in_use(std::string_view kind, std::string_view full) {
  MSGPUT(in_use_text(kind));
  MSGPUT(full);
  MSGUSE(2);
}

// Message -5 for the file KIND (MODEL, LOG, INTERFACE) built from PREFIX,
// NAME and EXTENSION, with the run time's text of STATUS; severity -1. A
// file that another run holds is named as in use.
void report_open_failure(std::string_view kind, std::string_view prefix, std::string_view name,
                         std::string_view extension, std::int32_t status) {
  std::string full(90, ' ');
  BLDFNM(prefix, name, extension, full);
  if (status == fio::kLockedAgainstWriting) {
    report_in_use(kind, trimmed(full));
    return;
  }
  BLMMSG(-5);
  MSGTXT(kind);
  MSGTXT(trimmed(full));
  MSGOPR(status);
  MSGUSE(-1);
}

bool file_exists(const std::string& name) {
  bool exists = false, opened = false;
  std::int32_t unit = -1;
  fio::inquire_file(name, exists, opened, unit);
  return exists;
}

// The name of a new model for READ: asked with no default, and refused
// while a model file of that name exists, so that the model just closed,
// or any other, is never replaced; refused too when it is no name the
// program can use whole, or when the model could have no command log.
// False after an abort.
bool ask_new_model_name(std::string_view prefix, std::string& name) {
  const std::string extension = text_item(ctl::kModelExtension, 10);
  for (;;) {
    std::string answer(name.size(), ' ');
    std::int32_t length = 0;
    DEFOFF();
    NXTTXT(answer, length, "", "Database File Name");
    if (TRMNAT() == 1) return false;
    std::string full(90, ' ');
    BLDFNM(prefix, answer, extension, full);
    if (length <= 0) {
      NEWTRY(1);
      continue;
    }
    const std::string_view typed = std::string_view(answer).substr(0, static_cast<std::size_t>(length));
    if (!UsableFileName(typed)) {
      MSGPUT("NO MODEL NAME: A BLANK AT EITHER END OR A CONTROL CHARACTER");
      MSGPUT("'" + std::string(typed) + "'");
      MSGUSE(-1);
    } else if (file_exists(std::string(trimmed(full)))) {
      // Named as in use when another run has it open.
      report_open_failure("MODEL", prefix, answer, extension,
                          fio::held_elsewhere(trimmed(full)) ? fio::kLockedAgainstWriting
                                                             : fio::kFileAlreadyExists);
    } else if (const LogChoice log = choose_log(prefix, answer); !log.refusal.empty()) {
      tell_refusal(log, -1);
    } else if (!settle_marks(std::string(trimmed(full)), true)) {
      // Said: a name another run is making a model of, or whose replaced
      // model is still kept.
    } else {
      name = answer;
      return true;
    }
    NEWTRY(1);
  }
}

// The command log of a model file that settle_old_model rolls back: its
// prefix and stem, and whether it is open.
struct KeptLog {
  std::string prefix, stem;
  bool opened = false;
};
KeptLog& kept_log() {
  static KeptLog log;
  return log;
}

// That log found writable before anything of the model is written (and
// without writing it): a log this run may not write refuses the new model
// with the files as they were. True when it can be written, or when there
// is none (a model without its log has nothing to fit).
bool kept_log_writable() {
  const KeptLog& kept = kept_log();
  std::string log_name(90, ' ');
  BLDFNM(kept.prefix, kept.stem, text_item(ctl::kJournalExtension, 10), log_name);
  const std::string file(trimmed(log_name));
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno == ENOENT) return true;
  report_open_failure("LOG", kept.prefix, kept.stem, text_item(ctl::kJournalExtension, 10),
                      fio::open_status(errno));
  return false;
}

// The fit of that log to the rolled-back file, as at an opening (the log
// is opened only now: a model judged damaged leaves it as it was); false
// when the log could not be opened or written.
bool fit_kept_log(std::int64_t tag) {
  KeptLog& kept = kept_log();
  const std::string log_ext = text_item(ctl::kJournalExtension, 10);
  std::string log_name(90, ' ');
  BLDFNM(kept.prefix, kept.stem, log_ext, log_name);
  if (!file_exists(std::string(trimmed(log_name)))) return true;
  std::int32_t io = 0;
  OPNJNL(int_item(ctl::kCommandLogUnit), kept.prefix, kept.stem, log_ext, "APPEND", io);
  if (io != 0) {
    report_open_failure("LOG", kept.prefix, kept.stem, log_ext, io);
    return false;
  }
  kept.opened = true;
  LOGSET(int_item(ctl::kCommandLogUnit));
  // The log is that of the old model, which the fit writes.
  state().new_log.clear();
  mend_log(tag);
  return command_log_failure() == 0;
}

std::int32_t check_super_element(std::int32_t supno, std::int32_t instance);

// The rolled-back model judged as its opening would judge it (its records
// walked, its settings, its super element, its default section and
// material): a file that opening would call damaged ends the run there.
// Rolled back, it is then closed as a run that ends closes it, its counts
// of openings cleared, so that the kept file opens as one closed well.
bool judge_kept_model(bool rolled_back) {
  ModelFileState& st = state();
  st.judging = true;
  const std::int32_t unit = int_item(ctl::kModelFileUnit);
  std::string owner(10, ' ');
  std::int32_t version = 0, status = 0;
  NPGFIL(unit, int_item(ctl::kBackupFileUnit), 0, owner, version, status);
  if (status == 0 &&
      (owner != text_item(ctl::kProgramId, 10) || version != int_item(ctl::kModelFileVersion)))
    status = -8;
  std::int32_t supno = 0, instance = 0, section = NONEPT(), material = NONEPT();
  if (status == 0) status = check_control_values(section, material);
  if (status == 0) GSELNO(1, supno, instance, status);
  if (status == 0) CURSEL(supno, instance, status);
  if (status == 0) status = check_super_element(supno, instance);
  if (status == 0 && section != NONEPT()) {
    std::int32_t number = 0, kind = 0, extra = 0, count = 0;
    GSCTP(section, number, kind, extra, nullptr, count);
  }
  if (status == 0 && material != NONEPT()) {
    std::int32_t number = 0, kind = 0, count = 0;
    GMATP(material, number, kind, nullptr, count);
  }
  if (status == 0 && rolled_back) {
    PDBVDT(0, 1, 0.0f, 0, status);
    if (status == 0) PDBVDT(0, 2, 0.0f, 0, status);
    if (status == 0) SAVFIL();
  }
  st.judging = false;
  if (status != 0) {
    MSGPUT("THE MODEL FILE CANNOT BE OPENED AS A MODEL, STATUS: $$$$$$$$$$");
    MSGINT(status);
    MSGUSE(-1);
  }
  return status == 0;
}

// The refusal of a new model over a model file that a run which did not
// end left, which cannot be settled; FILE names it.
void refuse_new_over(const std::string& model) {
  MSGPUT("THE MODEL FILE, LEFT BY A RUN THAT DID NOT END, COULD NOT BE ROLLED BACK");
  MSGPUT("TO ITS LAST SAVE POINT: NO NEW MODEL IS MADE IN ITS PLACE");
  MSGPUT("FILE: " + model);
  MSGUSE(-1);
}

// A model file MODEL that a run which did not end left with its rollback
// file is rolled back to its last save point, judged as its next opening
// would judge it, and its command log (the one LOG_CHOICE names) fitted to
// it, before a new model of its name makes it step aside as .bak: what is
// kept then opens as a sound model without the rollback file, which the
// new model's takes the place of. Said when done. False when it cannot be
// done (said): nothing may then be moved, and the rollback file stays, so
// that every later opening finds the same.
bool settle_old_model(std::string_view prefix, std::string_view name, const LogChoice& log_choice,
                      const std::string& model) {
  if (!file_exists(rollback_name(model))) return true;
  const std::string model_ext = text_item(ctl::kModelExtension, 10);
  const std::int32_t unit = int_item(ctl::kModelFileUnit);
  std::int32_t io = 0;
  OPNDIR(unit, prefix, name, model_ext, fitted_text("OLD", 9), int_item(ctl::kRecordLength), io);
  if (io != 0) {
    report_open_failure("MODEL", prefix, name, model_ext, io);
    return false;
  }
  KeptLog& kept = kept_log();
  kept = KeptLog{std::string(prefix), log_choice.stem, false};
  const std::int32_t status = kept_log_writable() ? settle_rollback(unit, fit_kept_log, judge_kept_model) : -1;
  // Both stay held by this run until the new files have their names.
  if (status == 0) {
    fio::claim(model);
    std::string log_name(90, ' ');
    BLDFNM(prefix, log_choice.stem, text_item(ctl::kJournalExtension, 10), log_name);
    if (kept.opened) fio::claim(trimmed(log_name));
  }
  if (kept.opened) {
    LOGOFF();
    close_log(-1);
  }
  std::int32_t ignored = 0;
  CLSIFV(unit, ignored);
  if (status != 0) {
    refuse_new_over(model);
    return false;
  }
  if (last_rollback().rolled_back) report_rollback("FILE: " + model + ", LEFT BY A RUN THAT DID NOT END");
  return true;
}

// What a new model's files replaced, kept as .bak.
void tell_kept(const NewFiles& made) {
  if (!made.model_existed && !made.log_existed) return;
  if (made.model_existed) MSGPUT("THE MODEL FILE THAT WAS THERE IS KEPT: " + made.model + ".bak");
  if (made.log_existed) MSGPUT("THE COMMAND LOG THAT WAS THERE IS KEPT: " + made.log + ".bak");
  MSGUSE(0);
}

// An old model's files opened: the model file, and its command log
// appended to (one that has gone is begun anew, and taken away again by a
// refusal of the model). False when one could not be opened (told).
bool open_old_files(std::string_view prefix, std::string_view name, const LogChoice& log_choice,
                    std::int32_t& io) {
  ModelFileState& st = state();
  const std::int32_t unit = int_item(ctl::kModelFileUnit);
  const std::string model_ext = text_item(ctl::kModelExtension, 10);
  OPNDIR(unit, prefix, name, model_ext, fitted_text("OLD", 9), int_item(ctl::kRecordLength), io);
  if (io != 0) {
    report_open_failure("MODEL", prefix, name, model_ext, io);
    return false;
  }
  const std::string log_ext = text_item(ctl::kJournalExtension, 10);
  std::string log_name(90, ' ');
  BLDFNM(prefix, log_choice.stem, log_ext, log_name);
  const bool log_exists = file_exists(std::string(trimmed(log_name)));
  OPNJNL(int_item(ctl::kCommandLogUnit), prefix, log_choice.stem, log_ext, log_exists ? "APPEND" : "NEW", io);
  if (io != 0) {
    report_open_failure("LOG", prefix, log_choice.stem, log_ext, io);
    close_model_unit();
    return false;
  }
  if (!log_exists) st.new_log = std::string(trimmed(log_name));
  return true;
}

// The model file on UNIT as NPGFIL finds it: one of this program and of
// its version, else refused (said) with the status.
std::int32_t check_model_file(std::int32_t unit, bool is_new, const std::string& file) {
  std::string owner(10, ' ');
  std::int32_t file_version = 0, db = 0;
  NPGFIL(unit, int_item(ctl::kBackupFileUnit), is_new ? 1 : 0, owner, file_version, db);
  // Each refusal names the file it refuses.
  const std::string file_line = "FILE: " + file;
  if (db != 0) {
    BLMMSG(-6);
    MSGPUT(file_line);
    MSGUSE(-1);
  } else if (owner != text_item(ctl::kProgramId, 10)) {
    BLMMSG(-8);
    MSGTXT(trimmed(owner));
    MSGPUT(file_line);
    MSGUSE(-1);
    db = -8;
  } else if (file_version != int_item(ctl::kModelFileVersion)) {
    BLMMSG(-9);
    MSGINT(int_item(ctl::kModelFileVersion));
    MSGINT(file_version);
    MSGPUT(file_line);
    MSGUSE(-1);
    db = -9;
  }
  return db;
}

// An opening given up once its files are open: nothing of it is left but
// what already has its name.
void undo_opening() {
  LOGOFF();
  close_model_unit();
  close_log(0);
  undo_new_files();
}

// A new model: its first control values, then its super element.
std::int32_t start_new_model(std::int32_t supno) {
  if (const std::int32_t status = start_control_values(); status != 0) return status;
  report_device();
  std::int32_t status = 0;
  NEWSEL(supno, 1, status);
  if (status == 0) CURSEL(supno, 1, status);
  std::int32_t instance = 0;
  if (status == 0) NEWASU(0, supno, instance, status);
  return status;
}

// A model of this program holds one super element, instance 1, and one
// actual super element of it, its prototype, hung alone under the root of
// the tree: the printouts and WRITE read the tree for the super element
// they work in and would leave out what it does not give. Anything else
// is a damaged file.
std::int32_t check_super_element(std::int32_t supno, std::int32_t instance) {
  std::int32_t status = 0, record = NONEPT();
  GIPASU(supno, 1, record, status);
  if (status != 0) return status;
  std::int32_t type = -1, index = -1, position = -1, height = -1, first = 0, next = 0;
  if (record != NONEPT()) {
    GASUDT(record, 204, type, status);
    if (status == 0) GASUDT(record, 205, index, status);
    if (status == 0) GASUDT(record, 311, position, status);
    if (status == 0) GASUDT(record, 312, height, status);
    if (status == 0) GASUIP(record, 302, first, status);
    if (status == 0) GASUIP(record, 303, next, status);
    if (status != 0) return status;
  }
  if (instance == 1 && type == supno && index == 1 && position == 1 && height == 1 &&
      first == NONEPT() && next == NONEPT())
    return 0;
  MSGPUT("THE SUPER ELEMENT $$$$$$$$ OF THE MODEL FILE IS NOT IN ITS TREE AS MADE");
  MSGINT(supno);
  damaged_file("OPNMOD", -108);
}

// An old model: its control values restored, its first super element made
// current, the next free numbers computed, abnormal closings reported.
std::int32_t restore_old_model(std::int32_t& supno) {
  std::int32_t open_count = 0, windup_count = 0;
  if (const std::int32_t status = restore_control_values(open_count, windup_count); status != 0)
    return status;
  std::int32_t status = 0;
  std::int32_t instance = 0;
  GSELNO(1, supno, instance, status);
  if (status == 0) CURSEL(supno, instance, status);
  if (status != 0) return status;
  if ((status = check_super_element(supno, instance)) != 0) return status;
  // The default section and material are records of the super element
  // (reaching one that is none reports the damage).
  if (const std::int32_t section = int_item(ctl::kDefaultSection); section != NONEPT()) {
    std::int32_t number = 0, kind = 0, extra = 0, count = 0;
    GSCTP(section, number, kind, extra, nullptr, count);
  }
  if (const std::int32_t material = int_item(ctl::kDefaultMaterial); material != NONEPT()) {
    std::int32_t number = 0, kind = 0, count = 0;
    GMATP(material, number, kind, nullptr, count);
  }
  NUMNXT();
  if (open_count != 0 || windup_count != 0) {
    BLMMSG(-17);
    MSGINT(open_count);
    MSGINT(windup_count);
    MSGUSE(-1);
  }
  report_rollback();
  return 0;
}

// The super-element number of a new model: from the option
// WRITE-SUPERELEMENT at start-up, or asked in READ mode. False when the
// opening gives up; ABORTED when the question was abandoned.
bool new_super_element(std::int32_t mode, std::int32_t& supno, bool& aborted) {
  const std::int32_t bound = int_item(ctl::kLargestNumber);
  aborted = false;
  if (mode == 1) {
    std::int32_t value = 0;
    std::int32_t status = 0;
    GETARI("WRITE-SUPERELEMENT", value, status);
    if (status != 0) {
      supno = 1;
      MSGPUT("Default super element number is $ (not given on command line)");
      MSGINT(supno);
      MSGUSE(0);
      return true;
    }
    MSGPUT("Super element number given on the command line : $$$$$$$$$$$");
    MSGINT(value);
    MSGUSE(0);
    if (value < 1 || value > bound) {
      MSGPUT("must be between 1 and $$$$$$$$$$$");
      MSGINT(bound);
      MSGUSE(2);
      return false;
    }
    supno = value;
    return true;
  }
  std::string prompt(40, ' ');
  BLMNXT(-5004, prompt);
  for (;;) {
    std::int32_t value = 0;
    NXTINT(value, 1, prompt);
    if (TRMNAT() == 1) {
      aborted = true;
      return false;
    }
    if (value >= 1 && value <= bound) {
      supno = value;
      return true;
    }
    BLMMSG(-10);
    MSGUSE(-1);
    CMDEND();
  }
}

// The name of the interface file of super element SUPNO: item 7 with the
// number appended directly behind its last non-blank character.
std::string interface_name(std::int32_t supno) {
  std::string name(trimmed(text_item(ctl::kInterfaceStem, 40)));
  name += std::to_string(supno);
  return name;
}

void set_eye_direction() {
  std::array<float, 3> eye = {0.5f, -1.0f, 0.5f};
  float x = 0.0f;
  std::int32_t status = 0;
  GETARR("EYEDIR-X", x, status);
  if (status == 0) {
    eye = {x, 0.0f, 0.0f};
    GETARR("EYEDIR-Y", eye[1], status);
    GETARR("EYEDIR-Z", eye[2], status);
  }
  program_seam().DEFEYE(eye);
  program_seam().VIEINI(eye, 3, 1);
}

}  // namespace

void set_up_record_layouts(bool data_types) {
  const std::string program = text_item(ctl::kProgramId, 9);
  NCMINI(program, int_item(ctl::kModelFileVersion), 100, 100, int_item(ctl::kLayoutFirst),
         int_item(ctl::kLayoutSecond), int_item(ctl::kIntBytes));
  if (!data_types) return;
  const std::int32_t p131 = int_item(ctl::kLayoutFirst);
  const std::int32_t p132 = int_item(ctl::kLayoutSecond);
  NCMBND(program, p131, p132);
  NCMDEP(program, p131, p132);
  NCMECC(program, p131, p132);
  NCMEL(program, p131, p132, int_item(ctl::kLargestNumber));
  NCMHNG(program, p131, p132);
  NCMLOD(program, p131, p132);
  NCMMAT(program, p131, p132);
  NCMNOD(program, p131, p132);
  NCMSCT(program, p131, p132);
  NCMTRN(program, p131, p132);
  NCMSEQ(program, p131, p132);
  NCMICO(program, p131, p132);
  NCMSET(program, p131, p132);
  NCMARR(program, p131, p132);
  NCMSCO(program, p131, p132);
  NCMSCA(program, p131, p132);
  program_seam().NCMBSC(program, p131, p132);
  program_seam().NCMBSP(program, p131, p132);
}

void OPNMOD(std::int32_t MODE, std::int32_t& SUPNO, std::int32_t& IFFORM, std::int32_t& IERR) {
  ModelFileState& st = state();
  IERR = 0;
  for (;;) {
    std::string status = fitted_text(MODE == 1 ? "OLD" : "NO-PROMPT", 9);
    std::string prefix = text_item(ctl::kFilePrefix, 40);
    // READ's new model is named below, with no default.
    std::string name = MODE == 0 ? fitted_text("_NOT_ASK_", 40) : text_item(ctl::kModelFileName, 40);
    std::int32_t given = 0;
    std::int32_t prompt_status = 0;
    DBFPRM(std::string(20, ' '), prefix, name, status, given, prompt_status);
    if (TRMNAT() == 1 || (MODE == 0 && !ask_new_model_name(prefix, name))) {
      IERR = -1;
      return;
    }
    if (MODE == 0) status = fitted_text("NEW", 9);
    // A new file named by the start-up options is made once: opened again
    // in the same run it is the model just saved, not a file to replace.
    if (MODE == 1 && given == 1 && st.first_opening == 1 && trimmed(status) == "NEW")
      status = fitted_text("OLD", 9);
    const bool is_new = trimmed(status) == "NEW";
    // A refusal of the names: asked again, or given up when they came from
    // options. READ's name was judged when it was asked: what fails now is
    // a file that could not be made, and READ fails with it.
    auto refused = [&](std::int32_t failure) {
      if (MODE == 0 || given == 1) {
        IERR = failure != 0 ? failure : -1;
        return false;
      }
      CMDEND();
      return true;
    };

    PUTC(ctl::kFilePrefix, prefix);
    PUTC(ctl::kPlotFilePrefix, prefix);
    PUTC(ctl::kModelFileName, name);
    PUTC(ctl::kPrintFileName, name);
    PUTC(ctl::kPlotFileName, name);

    // Where the log goes is settled before anything is opened: a model
    // that could have no log is not opened at all.
    const LogChoice log_choice = choose_log(prefix, name);
    if (!log_choice.refusal.empty()) {
      tell_refusal(log_choice, -1);
      if (refused(-1)) continue;
      return;
    }
    tell_log_name(log_choice);

    const std::int32_t unit = int_item(ctl::kModelFileUnit);
    const std::int32_t log = int_item(ctl::kCommandLogUnit);
    std::string model_name(90, ' ');
    BLDFNM(prefix, name, text_item(ctl::kModelExtension, 10), model_name);
    const std::string model(trimmed(model_name));
    st.new_log.clear();
    st.made = NewFiles{};
    // The marks before the sweep: a log a new model left under its private
    // name is put in place first.
    const bool marks_settled = settle_marks(model, is_new);
    remove_left_temporaries(model);
    if (!marks_settled) {
      if (refused(-1)) continue;
      return;
    }
    const bool model_existed = file_exists(model);
    if (is_new && model_existed && !settle_old_model(prefix, name, log_choice, model)) {
      if (refused(-1)) continue;
      return;
    }
    std::int32_t io = 0;
    if (is_new) {
      st.made.model = model;
      st.made.log = log_choice.file;
      st.made.model_existed = model_existed;
      st.made.log_existed = file_exists(log_choice.file);
      st.made.by_read = MODE == 0;
      if ((io = make_new_files(st.made, unit, log)) != 0) {
        st.made = NewFiles{};
        if (refused(io)) continue;
        return;
      }
    } else if (!open_old_files(prefix, name, log_choice, io)) {
      if (refused(io)) continue;
      return;
    }
    PUTI(ctl::kModelFileUnit, unit);
    write_identification(log);
    LOGSET(log);

    set_save_point_tag(log_length);
    set_save_point_tag_file(command_log_file);
    set_rollback_hook(mend_log);
    if (const std::int32_t db = check_model_file(unit, is_new, model); db != 0) {
      undo_opening();
      if (refused(db)) continue;
      return;
    }

    if (is_new) {
      bool aborted = false;
      bool have_number = false;
      std::int32_t unreadable = 0;
      for (;;) {
        have_number = new_super_element(MODE, SUPNO, aborted);
        if (!have_number || MODE == 1) break;
        const std::int32_t iunit = int_item(ctl::kReadInterfaceUnit);
        OPNOLD(iunit, text_item(ctl::kFilePrefix, 40), interface_name(SUPNO),
               text_item(ctl::kInterfaceExtension, 10), "OLD", "FORMATTED", io);
        if (io == 0) break;
        report_open_failure("INTERFACE", text_item(ctl::kFilePrefix, 40), interface_name(SUPNO),
                            text_item(ctl::kInterfaceExtension, 10), io);
        // At the terminal another number is asked; a command file has
        // named a file that cannot be read, and READ fails.
        if (INTACT() == 0) {
          unreadable = io;
          break;
        }
        NEWTRY(1);
      }
      if (aborted || !have_number || unreadable != 0) {
        // Nothing is left of a model that did not come into being.
        undo_opening();
        IERR = unreadable != 0 ? unreadable : aborted ? -1 : -10;
        return;
      }
    }
    // The input named at start-up is read once: a later opening (SET
    // MODEL-FILE) must not start it again from its first line.
    if (MODE == 1 && st.first_opening == 0)
      CMDFIL(int_item(ctl::kCommandFileUnit), text_item(ctl::kJournalExtension, 10));
    IFFORM = 1;

    std::int32_t failure = is_new ? start_new_model(SUPNO) : restore_old_model(SUPNO);
    SlotReader r;
    const std::int32_t open_count = failure == 0 ? r.integer(1) : 0;
    if (failure == 0) failure = r.status;
    if (failure == 0) PDBVDT(open_count + 1, 1, 0.0f, 0, failure);
    if (failure != 0) {
      MSGPUT("CONTROL VALUES OF THE MODEL FILE NOT ACCESSIBLE, STATUS: $$$$$$$$$$");
      MSGINT(failure);
      MSGUSE(-1);
      IERR = failure;
      undo_opening();
      return;
    }
    // A run that ends on a damaged model before its next save point leaves
    // the file as given, without this opening's count.
    if (!is_new) save_point_marks_opening(unit);
    if (is_new) sys::kill_point("new-model-begun");
    save_point();
    // NEW's model is whole at its first save point and takes its names;
    // READ's when it has been read.
    if (is_new && MODE == 1 && !give_new_names()) {
      IERR = -1;
      undo_opening();
      return;
    }
    if (!is_new) end_made_marks(model);
    if (is_new && MODE == 1) tell_kept(st.made);
    set_eye_direction();
    IERR = 0;
    st.first_opening = 1;
    st.open = true;
    return;
  }
}

void reopen_model(std::string_view prefix, std::string_view name, std::int32_t& status) {
  ModelFileState& st = state();
  status = 0;
  st.new_log.clear();
  st.made = NewFiles{};
  PUTC(ctl::kFilePrefix, prefix);
  PUTC(ctl::kPlotFilePrefix, prefix);
  PUTC(ctl::kModelFileName, name);
  PUTC(ctl::kPrintFileName, name);
  PUTC(ctl::kPlotFileName, name);
  const std::string model_ext = text_item(ctl::kModelExtension, 10);
  const std::string log_ext = text_item(ctl::kJournalExtension, 10);
  const LogChoice log_choice = choose_log(prefix, name);
  if (!log_choice.refusal.empty()) {
    tell_refusal(log_choice, -1);
    status = -1;
    return;
  }
  tell_log_name(log_choice);
  std::int32_t unit = int_item(ctl::kModelFileUnit);
  OPNDIR(unit, prefix, name, model_ext, fitted_text("OLD", 9), int_item(ctl::kRecordLength),
         status);
  if (status != 0) {
    report_open_failure("MODEL", prefix, name, model_ext, status);
    return;
  }
  PUTI(ctl::kModelFileUnit, unit);
  const std::int32_t log = int_item(ctl::kCommandLogUnit);
  const std::string& stem = log_choice.stem;
  // A log that has gone is begun anew; one that cannot be written is not
  // replaced.
  std::string log_name(90, ' ');
  BLDFNM(prefix, stem, log_ext, log_name);
  OPNJNL(log, prefix, stem, log_ext, file_exists(std::string(trimmed(log_name))) ? "APPEND" : "NEW",
         status);
  if (status != 0) {
    report_open_failure("LOG", prefix, stem, log_ext, status);
    close_model_unit();
    return;
  }
  write_identification(log);
  LOGSET(log);
  std::string owner(10, ' ');
  std::int32_t file_version = 0, supno = 0;
  set_save_point_tag(log_length);
  set_save_point_tag_file(command_log_file);
  NPGFIL(unit, int_item(ctl::kBackupFileUnit), 0, owner, file_version, status);
  if (status == 0 && (owner != text_item(ctl::kProgramId, 10) ||
                      file_version != int_item(ctl::kModelFileVersion)))
    status = -8;
  if (status == 0) status = restore_old_model(supno);
  SlotReader r;
  const std::int32_t open_count = status == 0 ? r.integer(1) : 0;
  if (status == 0) status = r.status;
  if (status == 0) PDBVDT(open_count + 1, 1, 0.0f, 0, status);
  if (status != 0) {
    BLMMSG(-6);
    std::string full(prefix.size() + name.size() + model_ext.size(), ' ');
    BLDFNM(prefix, name, model_ext, full);
    MSGPUT("FILE: " + std::string(trimmed(full)));
    MSGUSE(-1);
    LOGOFF();
    close_model_unit();
    close_log(0);
    return;
  }
  save_point_marks_opening(unit);
  save_point();
  set_eye_direction();
  st.open = true;
}

}  // namespace blm
