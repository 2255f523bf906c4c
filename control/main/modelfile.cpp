// Opening the model file with its command log, and saving the control values
// into it and closing it.
//
// The run's model-file state: a first-opening flag (0 until the first
// successful opening of the run) and whether a model file is open now. A
// model file is open from the end of a successful OPNMOD to the SAVCTL that
// closes it; WINDUP and SAVCTL touch the file only while one is open.
//
// A refused file is closed again before the names are asked anew; its pages
// are dropped from the database's buffer pool (CLSFIL) so that no page of
// one file is ever taken for a page of the next one on the same unit.
#include "control/main/modelfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelnumbers.h"
#include "control/main/program_seam.h"
#include "control/main/startup.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/fio.h"
#include "platform/fio/runfiles.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// The program's identification heads every run's part of the command log.
void write_identification(std::int32_t log) {
  std::string tag(10, ' '), description(100, ' '), version(10, ' '), f4(10, ' '), f5(100, ' '),
      date(11, ' ');
  BLMIDN(tag, description, version, f4, f5, date);
  std::int32_t ignored = 0;
  WRIIDH(log, tag, version, date, ignored);
}

// What the last rollback did to the command log: the lines before its save
// point, the command lines after it (not in the model, kept as comment
// lines) and whether a command unfinished at it was marked abandoned.
struct MendedLog {
  std::int64_t line = 0;
  std::vector<std::string> commands;
  bool abandoned = false;
};

struct ModelFileState {
  std::int32_t first_opening = 0;
  bool open = false;
  std::int32_t save_status = 0;
  // The files the last opening made new, and whether each replaced an
  // existing file (kept as NAME.bak).
  std::string new_model, new_log;
  bool model_existed = false, log_existed = false;
  // The files of a closed model that this run keeps held (keep_model_files).
  std::vector<fio::FileId> kept;
  // The mark of a new model that READ is filling (see mark_unfinished):
  // its name and descriptor, -1 when there is none.
  std::string unfinished_mark;
  int unfinished_fd = -1;
  // The folders whose left temporary files this run has looked for.
  std::vector<std::string> swept;
  MendedLog mended;
};

ModelFileState& state() {
  static ModelFileState s;
  return s;
}

std::string_view trimmed(std::string_view text) {
  return text.substr(0, static_cast<std::size_t>(LENTRM(text)));
}

PictureParameters& picture() { return program_seam().params(); }

std::string in_use_text(std::string_view kind) {
  return std::string(kind == "LOG" ? "COMMAND LOG" : "MODEL FILE") + " IN USE: ANOTHER RUN HAS IT OPEN";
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

bool file_exists(const std::string& name) {
  bool exists = false, opened = false;
  std::int32_t unit = -1;
  fio::inquire_file(name, exists, opened, unit);
  return exists;
}

// ---- What runs that did not end left behind ------------------------------
//
// A new model file that READ fills is marked unfinished, from before it is
// made until it is whole and saved, by a run file beside it (runfiles.h)
// named MODEL.<pid>.READ. Its first line says whether the model is
// unfinished, the next two name the command log the READ began and whether
// it replaced one (kept as .bak). A run killed while READ filled the file
// leaves the mark behind, unlocked; the next opening of that name, or a
// READ asked to make it, removes the model file, its rollback file and the
// log begun with it (the replaced log put back), and says so. So an
// unfinished model is never opened as a model, nor does it bar its name.

constexpr std::string_view kUnfinishedTail = ".READ";
constexpr std::string_view kUnfinished = "UNFINISHED READ";
constexpr std::string_view kFinished = "FINISHED READ";

void write_mark(int fd, std::string_view text) {
  if (::ftruncate(fd, 0) != 0) return;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Marks MODEL, about to be made by READ, unfinished. Without a mark (a
// folder that takes no new file) the model file cannot be made either, and
// its opening says why.
void mark_unfinished(const std::string& model) {
  ModelFileState& st = state();
  std::string path;
  const int fd = fio::make_run_file(model, fio::RunFileStyle::Beside, kUnfinishedTail, O_WRONLY, path);
  if (fd < 0) return;
  st.unfinished_fd = fd;
  st.unfinished_mark = path;
  write_mark(fd, std::string(kUnfinished) + "\n");
}

// The command log LOG, which the READ began (replacing one when EXISTED).
void mark_log(const std::string& log, bool existed) {
  const ModelFileState& st = state();
  if (st.unfinished_fd < 0) return;
  write_mark(st.unfinished_fd, std::string(kUnfinished) + "\n" + log + "\n" + (existed ? "1" : "0") + "\n");
}

// The mark goes: the model is whole, or gone. A mark that cannot be removed
// says that the model is finished.
void drop_mark(bool finished) {
  ModelFileState& st = state();
  if (st.unfinished_fd < 0) return;
  if (::unlink(st.unfinished_mark.c_str()) != 0 && finished)
    write_mark(st.unfinished_fd, std::string(kFinished) + "\n");
  ::close(st.unfinished_fd);
  st.unfinished_fd = -1;
  st.unfinished_mark.clear();
}

// Removes what a READ that did not end left of the model file MODEL (see
// above); true when there was such a model.
bool remove_unfinished(const std::string& model) {
  bool removed_model = false;
  for (const std::string& mark : fio::run_files_of(model, kUnfinishedTail)) {
    if (!fio::left_by_ended_run(mark, kUnfinishedTail)) continue;
    std::ifstream in(mark);
    std::string first, log, existed;
    std::getline(in, first);
    std::getline(in, log);
    std::getline(in, existed);
    in.close();
    if (first == kUnfinished) {
      std::remove(model.c_str());
      std::remove(rollback_name(model).c_str());
      if (!log.empty()) {
        std::remove(log.c_str());
        std::int32_t status = 0;
        if (existed == "1") RENBAK(log + ".bak", log, status);
      }
      removed_model = true;
    }
    std::remove(mark.c_str());
  }
  if (removed_model) {
    MSGPUT("THE MODEL FILE " + model + " WAS LEFT UNFINISHED");
    MSGPUT("BY A READ THAT DID NOT END: IT HELD NO MODEL AND HAS BEEN REMOVED");
    MSGUSE(0);
  }
  return removed_model;
}

// The folder part of PREFIX (empty: the current folder).
std::string folder_of(std::string_view prefix) {
  const std::string_view p = trimmed(prefix);
  const std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(p.substr(0, slash + 1));
}

// Removes, once a run for each folder, the temporary files that runs which
// did not end left in the current folder and in the folder of PREFIX, and
// names them.
void remove_left_temporaries(std::string_view prefix) {
  ModelFileState& st = state();
  for (const std::string& folder : {std::string(), folder_of(prefix)}) {
    if (std::find(st.swept.begin(), st.swept.end(), folder) != st.swept.end()) continue;
    st.swept.push_back(folder);
    const std::vector<std::string> removed = fio::remove_left_temporaries(folder);
    if (removed.empty()) continue;
    MSGPUT("REMOVED, LEFT BY A RUN THAT DID NOT END:");
    for (const std::string& name : removed) MSGPUT(folder + name);
    MSGUSE(0);
  }
}

// Removes the (closed) files that the last opening made new and puts back
// the files they replaced.
void undo_new_files() {
  ModelFileState& st = state();
  const std::pair<const std::string*, bool> files[] = {{&st.new_model, st.model_existed},
                                                      {&st.new_log, st.log_existed}};
  for (const auto& [name, existed] : files) {
    if (name->empty()) continue;
    std::remove(name->c_str());
    std::int32_t status = 0;
    if (existed) RENBAK(*name + ".bak", *name, status);
  }
  st.new_model.clear();
  st.new_log.clear();
  // Last: a mark stands as long as any of its model does.
  drop_mark(false);
}

// What a file of a command log's name holds.
enum class LogFileKind {
  Absent,
  Empty,
  Log,      // a command log of this program: "%%", then "%% OPENED DATE: "
  Command,  // anything else: a command file a person wrote, or no file at all
};

LogFileKind log_file_kind(const std::string& name) {
  std::error_code error;
  const auto status = std::filesystem::status(name, error);
  if (status.type() == std::filesystem::file_type::not_found) return LogFileKind::Absent;
  if (error || status.type() != std::filesystem::file_type::regular) return LogFileKind::Command;
  std::ifstream in(name);
  std::string first, second;
  if (!in || !std::getline(in, first)) return in.eof() ? LogFileKind::Empty : LogFileKind::Command;
  std::getline(in, second);
  return first == "%%" && second.rfind("%% OPENED DATE: ", 0) == 0 ? LogFileKind::Log
                                                                     : LogFileKind::Command;
}

// Where model PREFIX NAME keeps its command log, found the same way in
// every run so that one log replays the model:
//   1. NAME_LOG when that file is a log: the model keeps its log there (it
//      went there while NAME's log name was taken by a command file).
//   2. NAME when that file is free (absent, or empty and not read by this
//      run) or is a log.
//   3. NAME_LOG when NAME is a command file and NAME_LOG is free: a command
//      file is only read, never written, moved or replaced.
// A log that is the command-input file of this run is not written while it
// is read, and a model whose two names are taken by command files has no
// log: REFUSAL then says why, in message lines.
struct LogChoice {
  std::string stem;
  std::string file;     // prefix, stem and extension
  bool moved = false;   // NAME_LOG
  std::string command;  // the command file NAME's log name is taken by, if any
  std::vector<std::string> refusal;
};

LogChoice choose_log(std::string_view prefix, std::string_view name) {
  const std::string extension = text_item(ctl::kJournalExtension, 10);
  const std::string stem(trimmed(name));
  const auto full = [&](const std::string& s) {
    std::string f(prefix.size() + s.size() + extension.size(), ' ');
    BLDFNM(prefix, s, extension, f);
    return std::string(trimmed(f));
  };
  struct Candidate {
    std::string stem, file;
    LogFileKind kind;
    bool input;
  };
  const auto candidate = [&](const std::string& s) {
    const std::string file = full(s);
    return Candidate{s, file, log_file_kind(file), is_start_up_input(extension, file)};
  };
  const Candidate own = candidate(stem);
  const Candidate other = candidate(stem + "_LOG");
  const auto chosen = [&](const Candidate& c) {
    LogChoice choice{c.stem, c.file, &c == &other, {}, {}};
    if (choice.moved && own.kind != LogFileKind::Absent) choice.command = own.file;
    return choice;
  };
  const auto read_as_command_file = [&](const Candidate& c) {
    LogChoice choice;
    choice.refusal = {"THE COMMAND FILE " + c.file + " IS THE COMMAND LOG OF MODEL " + stem,
                      "A MODEL'S LOG IS NOT READ AS ITS COMMAND FILE: RUN A COPY OF IT"};
    return choice;
  };
  if (other.kind == LogFileKind::Log) return other.input ? read_as_command_file(other) : chosen(other);
  if (own.kind == LogFileKind::Absent || (own.kind == LogFileKind::Empty && !own.input)) return chosen(own);
  if (own.kind == LogFileKind::Log) return own.input ? read_as_command_file(own) : chosen(own);
  if (other.kind == LogFileKind::Absent || (other.kind == LogFileKind::Empty && !other.input))
    return chosen(other);
  LogChoice choice;
  choice.refusal = {"THE COMMAND LOG OF MODEL " + stem + " HAS NO NAME LEFT:",
                    own.file + " AND " + other.file + " ARE COMMAND FILES, WHICH ARE ONLY READ"};
  return choice;
}

// The log's name said when it is not the model's name, as at each opening.
void tell_log_name(const LogChoice& choice) {
  if (!choice.moved) return;
  if (choice.command.empty()) {
    MSGPUT("THE COMMAND LOG OF THIS MODEL IS " + choice.file);
  } else {
    MSGPUT("THE COMMAND LOG OF THIS MODEL IS " + choice.file + ":");
    MSGPUT(choice.command + " IS A COMMAND FILE, WHICH IS ONLY READ");
  }
  MSGUSE(0);
}

// The lines of a refused log as a message of severity SEVERITY, with LAST
// after them when given.
void tell_refusal(const LogChoice& choice, std::int32_t severity, std::string_view last = {}) {
  for (const std::string& line : choice.refusal) MSGPUT(line);
  if (!last.empty()) MSGPUT(last);
  MSGUSE(severity);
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
    remove_unfinished(std::string(trimmed(full)));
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
    } else {
      name = answer;
      return true;
    }
    NEWTRY(1);
  }
}

// The current display device named in message -609, when the picture
// module can name one.
void report_device() {
  std::vector<std::string> name = {std::string(30, ' ')};
  std::vector<std::int32_t> code = {0};
  std::int32_t count = 0;
  std::int32_t status = 0;
  program_seam().DEVLST("DISPLAY-DEFAULT", name, code, 1, count, status);
  if (status != 0 || count < 1) return;
  BLMMSG(-609);
  MSGTXT(trimmed(name[0]));
  MSGUSE(0);
}

// Writes slot values in a row, stopping at the first failure; STATUS keeps
// the first failing status.
struct SlotWriter {
  std::int32_t status = 0;
  void integer(std::int32_t slot, std::int32_t value) {
    if (status == 0) PDBVDT(value, slot, 0.0f, 0, status);
  }
  void real(std::int32_t slot, float value) {
    if (status == 0) PDBVDT(0, 0, value, slot, status);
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

// The control values of a reopened model must be ones the program can have
// written: counts, modes, colours, tolerances, gaps and sizes outside what
// they can be come from a damaged file, which ends the run untouched.
constexpr std::int32_t kMaxCount = 1000000000;
constexpr std::int32_t kLogicalColours = 128;
constexpr float kHuge = 3.0e38f;
constexpr float kSmallest = 1.0e-37f;

struct ControlValueCheck {
  [[noreturn]] static void damaged(std::string_view kind, std::int32_t slot, std::int32_t word) {
    MSGPUT("CONTROL VALUE OF THE MODEL FILE OUT OF RANGE: $$$$$$$ SLOT $$$, WORD $$$$$$$$$$$");
    MSGTXT(kind);
    MSGINT(slot);
    MSGINT(word);
    damaged_file("OPNMOD", -12);
  }
  void integer(std::int32_t slot, std::int32_t value, std::int32_t low, std::int32_t high) const {
    if (value < low || value > high) damaged("INTEGER", slot, value);
  }
  void choice(std::int32_t slot, std::int32_t value, std::initializer_list<std::int32_t> allowed) const {
    for (std::int32_t a : allowed)
      if (value == a) return;
    damaged("INTEGER", slot, value);
  }
  // A finite value from LOW (at least) up to HIGH (below it).
  void real(std::int32_t slot, float value, float low, float high = kHuge) const {
    if (!std::isfinite(value) || value < low || value >= high)
      damaged("REAL", slot, std::bit_cast<std::int32_t>(value));
  }
};

// Integer items kept in slots 35 to 39, and real items with their slots.
constexpr std::array<std::int32_t, 5> kSavedIntegers = {ctl::kDefaultSection, ctl::kDefaultMaterial,
                                                        ctl::kNumbering, ctl::kLinearDependencyMode,
                                                        ctl::kNextFreeNumbers};
constexpr std::array<std::int32_t, 4> kToleranceItems = {
    ctl::kCoordinateTolerance, ctl::kUnitVectorTolerance, ctl::kFootprintTolerance,
    ctl::kAngleTolerance};
constexpr std::array<std::int32_t, 5> kGapItems = {
    ctl::kZeroGap, ctl::kLegalGap, ctl::kGapDisplayLimit, ctl::kModelKeptReal, ctl::kTubeTolerance};
constexpr std::array<std::int32_t, 4> kCanStubItems = {ctl::kCanLengthFactor, ctl::kMinCanLength,
                                                       ctl::kStubLengthFactor, ctl::kMinStubLength};
// Real items that follow picture reals 1, 8, 9, 10 and 11.
constexpr std::array<std::array<std::int32_t, 2>, 5> kPictureSizes = {
    {{1, ctl::kNodeSymbolSize},
     {8, ctl::kNodeNumberSize},
     {9, ctl::kElementNumberSize},
     {10, ctl::kSectionNumberSize},
     {11, ctl::kMaterialNumberSize}}};

// Every control value a model file keeps, except the two counts, into its
// slots: what SAVCTL writes at the end of a run and a new file receives
// at its opening.
void write_control_values(SlotWriter& w) {
  w.integer(3, int_item(ctl::kElementLoadDistance));
  w.integer(4, int_item(ctl::kModelKeptInteger));
  w.integer(5, int_item(ctl::kWriteMode));
  w.integer(6, program_seam().IGDEV());
  for (std::int32_t i = 0; i < 25; ++i) w.integer(10 + i, picture().ints[static_cast<std::size_t>(i)]);
  for (std::size_t i = 0; i < kSavedIntegers.size(); ++i)
    w.integer(35 + static_cast<std::int32_t>(i), int_item(kSavedIntegers[i]));
  for (std::size_t i = 0; i < kToleranceItems.size(); ++i)
    w.real(1 + static_cast<std::int32_t>(i), real_item(kToleranceItems[i]));
  for (std::int32_t i = 0; i < 25; ++i) w.real(5 + i, picture().reals[static_cast<std::size_t>(i)]);
  for (std::size_t i = 0; i < kGapItems.size(); ++i)
    w.real(30 + static_cast<std::int32_t>(i), real_item(kGapItems[i]));
  for (std::size_t i = 0; i < kCanStubItems.size(); ++i)
    w.real(35 + static_cast<std::int32_t>(i), real_item(kCanStubItems[i]));
}

// A new model: counts 0, no default section or material, manual numbering,
// the picture sizes taken from the real items, then every control value.
std::int32_t start_new_model(std::int32_t supno) {
  const std::int32_t none = NONEPT();
  PUTI(ctl::kDefaultSection, none);
  PUTI(ctl::kDefaultMaterial, none);
  PUTI(ctl::kNumbering, 1);
  for (const auto& [picture_real, item] : kPictureSizes)
    picture().reals[static_cast<std::size_t>(picture_real - 1)] = real_item(item);
  SlotWriter w;
  w.integer(1, 0);
  w.integer(2, 0);
  write_control_values(w);
  if (w.status != 0) return w.status;
  report_device();
  std::int32_t status = 0;
  NEWSEL(supno, 1, status);
  if (status == 0) CURSEL(supno, 1, status);
  std::int32_t instance = 0;
  if (status == 0) NEWASU(0, supno, instance, status);
  return status;
}

// The tag of a save point: the length of the command log with everything
// journalled so far, and whether the log then ends inside a command (the
// start of the command in hand written, its end not yet). Asked just
// before the save point is made, so the log is synced first: after a crash
// the log still holds every command the model file holds.
constexpr std::int64_t kInsideCommand = std::int64_t{1} << 62;

std::int64_t log_length() {
  const std::int32_t unit = int_item(ctl::kCommandLogUnit);
  sync_command_log();
  fio::flush(unit);
  std::int64_t bytes = 0;
  if (fio::file_length(unit, bytes) != fio::kOk) return 0;
  return log_inside_command() ? bytes | kInsideCommand : bytes;
}

// Writes C at each of OFFSETS of the file NAME and makes it durable; 0 or
// the status of the failure.
std::int32_t overwrite_bytes(const std::string& name, const std::vector<std::int64_t>& offsets, char c) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return fio::open_status(errno);
  int error = 0;
  for (const std::int64_t at : offsets) {
    ssize_t n = 0;
    do {
      n = ::pwrite(fd, &c, 1, static_cast<off_t>(at));
    } while (n < 0 && errno == EINTR);
    if (n != 1) {
      error = n < 0 ? errno : EIO;
      break;
    }
  }
  if (error == 0 && !offsets.empty() && ::fdatasync(fd) != 0) error = errno;
  ::close(fd);
  return error == 0 ? 0 : fio::write_status(error);
}

// After a run that died the model file is back at its last save point
// (TAG), and the command log is made to replay to it. Each command line
// after the save point (not in the model) becomes a comment line, "%" in
// place of its leading blank (a line of the full length has none: its
// first character goes, as a longer line would not be read back): it
// stays readable where it stood, and a replay passes over it. A command that the log held the start of at the
// save point is then marked abandoned, with the abort characters on a line
// of their own as Ctrl+C marks one, so that a replay ends it there. Done
// again after a run that died while it was done, it leaves a log that
// replays the same. A log this opening made has nothing of the model.
void mend_log(std::int64_t tag) {
  ModelFileState& st = state();
  st.mended = MendedLog{};
  const std::int32_t unit = int_item(ctl::kCommandLogUnit);
  bool opened = false;
  std::string name;
  fio::inquire_unit(unit, opened, name);
  if (!opened || !st.new_log.empty()) return;
  fio::flush(unit);
  std::ifstream in(name, std::ios::binary);
  if (!in) return;
  const std::int64_t length = tag & ~kInsideCommand;
  std::vector<std::int64_t> commands;
  std::int64_t at = 0;
  for (std::string line; std::getline(in, line); at += static_cast<std::int64_t>(line.size()) + 1) {
    if (at < length) {
      ++st.mended.line;
      continue;
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (line.empty() || (first != std::string::npos && line[first] == '%')) continue;
    commands.push_back(at);
    if (first != std::string::npos) st.mended.commands.push_back(line.substr(first));
  }
  in.close();
  // The log ends short of the save point: it is not the log of this model
  // file.
  if (at < length) return;
  const bool inside = (tag & kInsideCommand) != 0;
  if (commands.empty() && !inside) return;
  if (const std::int32_t status = overwrite_bytes(name, commands, '%')) {
    report_log_failure(status);
    LOGOFF();
    return;
  }
  log_note("MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT, AT LINE " + std::to_string(st.mended.line) +
           " OF THIS LOG");
  if (!commands.empty()) log_note("THE COMMAND LINES AFTER IT ARE NOT IN THE MODEL: EACH NOW BEGINS WITH %");
  if (inside) {
    log_note("THE COMMAND UNFINISHED THERE IS ABANDONED");
    log_abandon_mark();
    st.mended.abandoned = true;
  }
  sync_command_log();
}

// After a run that died: the file is back at its last save point, and the
// commands the log holds after it are not in the model.
void report_rollback() {
  const RollbackReport r = last_rollback();
  if (!r.rolled_back) return;
  const MendedLog& tail = state().mended;
  MSGPUT("MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT, AT LINE $$$$$$$$ OF THE LOG");
  MSGINT(static_cast<std::int32_t>(tail.line));
  MSGPUT("COMMAND LINES OF THE LOG AFTER IT, NOT IN THE MODEL: $$$$$$$$");
  MSGINT(static_cast<std::int32_t>(tail.commands.size()));
  constexpr std::size_t kShown = 10;
  for (std::size_t i = 0; i < tail.commands.size() && i < kShown; ++i) {
    std::string line(3, ' ');
    line.append(tail.commands[i], 0, 70);
    MSGPUT(line);
  }
  if (tail.commands.size() > kShown) {
    MSGPUT("   ... AND $$$$$$$$ MORE");
    MSGINT(static_cast<std::int32_t>(tail.commands.size() - kShown));
  }
  if (!tail.commands.empty()) MSGPUT("THE LOG KEEPS THEM AS COMMENT LINES: EACH NOW BEGINS WITH %");
  if (tail.abandoned) MSGPUT("THE COMMAND UNFINISHED AT THE SAVE POINT IS MARKED ABANDONED IN THE LOG");
  MSGUSE(-1);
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
  SlotReader r;
  const std::int32_t open_count = r.integer(1);
  const std::int32_t windup_count = r.integer(2);
  const std::int32_t items[3] = {r.integer(3), r.integer(4), r.integer(5)};
  const std::int32_t device = r.integer(6);
  std::array<std::int32_t, 25> ints{};
  for (std::int32_t i = 0; i < 25; ++i) ints[static_cast<std::size_t>(i)] = r.integer(10 + i);
  std::array<std::int32_t, 5> saved{};
  for (std::size_t i = 0; i < saved.size(); ++i) saved[i] = r.integer(35 + static_cast<std::int32_t>(i));
  std::array<float, 4> tolerances{};
  for (std::size_t i = 0; i < 4; ++i) tolerances[i] = r.real(1 + static_cast<std::int32_t>(i));
  std::array<float, 25> reals{};
  for (std::int32_t i = 0; i < 25; ++i) reals[static_cast<std::size_t>(i)] = r.real(5 + i);
  std::array<float, 5> gaps{};
  for (std::size_t i = 0; i < 5; ++i) gaps[i] = r.real(30 + static_cast<std::int32_t>(i));
  std::array<float, 4> can_stub{};
  for (std::size_t i = 0; i < 4; ++i) can_stub[i] = r.real(35 + static_cast<std::int32_t>(i));
  if (r.status != 0) return r.status;
  {
    ControlValueCheck check;
    check.integer(1, open_count, 0, kMaxCount);
    check.integer(2, windup_count, 0, kMaxCount);
    check.choice(3, items[0], {0, 1});
    check.choice(5, items[2], {0, 2});
    for (std::int32_t i = 0; i < 25; ++i)
      check.integer(10 + i, ints[static_cast<std::size_t>(i)], 0, kLogicalColours - 1);
    check.choice(37, saved[2], {1, 2});
    check.choice(38, saved[3], {0, 1});
    check.choice(39, saved[4], {0, 1});
    check.real(1, tolerances[0], 0.0f);
    check.real(2, tolerances[1], 0.0f, 0.5f);
    check.real(3, tolerances[2], 0.0f);
    check.real(4, tolerances[3], 0.0f, 45.0f);
    for (std::int32_t i = 0; i < 25; ++i) {
      const bool size = (i >= 0 && i <= 3) || (i >= 6 && i <= 12);
      check.real(5 + i, reals[static_cast<std::size_t>(i)], size ? 0.0f : -kHuge);
    }
    check.real(30, gaps[0], kSmallest);
    check.real(31, gaps[1], 0.0f);
    check.real(32, gaps[2], 0.0f);
    check.real(34, gaps[4], 0.0f);
    for (std::size_t i = 0; i < 4; ++i) check.real(35 + static_cast<std::int32_t>(i), can_stub[i], 0.0f);
  }

  // Nothing is taken over unless every slot could be read.
  PUTI(ctl::kElementLoadDistance, items[0]);
  PUTI(ctl::kModelKeptInteger, items[1]);
  PUTI(ctl::kWriteMode, items[2]);
  if (state().first_opening == 0) {
    program_seam().ACTDEV(device);
  } else {
    std::int32_t status = 0;
    PDBVDT(program_seam().IGDEV(), 6, 0.0f, 0, status);
    if (status != 0) return status;
  }
  report_device();
  picture().ints = ints;
  for (std::size_t i = 0; i < saved.size(); ++i) PUTI(kSavedIntegers[i], saved[i]);
  for (std::size_t i = 0; i < 4; ++i) PUTR(kToleranceItems[i], tolerances[i]);
  picture().reals = reals;
  for (std::size_t i = 0; i < 5; ++i) PUTR(kGapItems[i], gaps[i]);
  for (std::size_t i = 0; i < 4; ++i) PUTR(kCanStubItems[i], can_stub[i]);
  for (const auto& [picture_real, item] : kPictureSizes)
    PUTR(item, picture().reals[static_cast<std::size_t>(picture_real - 1)]);

  std::int32_t status = 0;
  std::int32_t instance = 0;
  GSELNO(1, supno, instance, status);
  if (status == 0) CURSEL(supno, instance, status);
  if (status != 0) return status;
  if ((status = check_super_element(supno, instance)) != 0) return status;
  // The default section and material are records of the super element
  // (reaching one that is none reports the damage).
  if (saved[0] != NONEPT()) {
    std::int32_t number = 0, kind = 0, extra = 0, count = 0;
    GSCTP(saved[0], number, kind, extra, nullptr, count);
  }
  if (saved[1] != NONEPT()) {
    std::int32_t number = 0, kind = 0, count = 0;
    GMATP(saved[1], number, kind, nullptr, count);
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
    // To ask again, or to give up when the names came from options.
    auto retry_or_give_up = [&](std::int32_t failure) {
      if (given == 1) {
        IERR = failure != 0 ? failure : -1;
        return false;
      }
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
      CMDEND();
      if (retry_or_give_up(-1)) continue;
      return;
    }
    tell_log_name(log_choice);

    std::int32_t unit = int_item(ctl::kModelFileUnit);
    std::int32_t io = 0;
    st.new_model.clear();
    st.new_log.clear();
    std::string model_name(90, ' ');
    BLDFNM(prefix, name, text_item(ctl::kModelExtension, 10), model_name);
    remove_left_temporaries(prefix);
    remove_unfinished(std::string(trimmed(model_name)));
    const bool model_existed = file_exists(std::string(trimmed(model_name)));
    if (MODE == 0) mark_unfinished(std::string(trimmed(model_name)));
    OPNDIR(unit, prefix, name, text_item(ctl::kModelExtension, 10), status,
           int_item(ctl::kRecordLength), io);
    if (io != 0) {
      drop_mark(false);
      report_open_failure("MODEL", prefix, name, text_item(ctl::kModelExtension, 10), io);
      CMDEND();
      if (retry_or_give_up(io)) continue;
      return;
    }
    PUTI(ctl::kModelFileUnit, unit);
    if (is_new) {
      st.new_model = std::string(trimmed(model_name));
      st.model_existed = model_existed;
    }

    // The log of an old model is appended to; a model whose log has gone
    // gets a new one rather than being refused.
    const std::int32_t log = int_item(ctl::kCommandLogUnit);
    const std::string& stem = log_choice.stem;
    std::string log_name(90, ' ');
    BLDFNM(prefix, stem, text_item(ctl::kJournalExtension, 10), log_name);
    bool log_exists = false, log_opened = false;
    std::int32_t log_unit = -1;
    fio::inquire_file(log_name, log_exists, log_opened, log_unit);
    OPNJNL(log, prefix, stem, text_item(ctl::kJournalExtension, 10),
           is_new || !log_exists ? "NEW" : "APPEND", io);
    // An old model whose log has gone gets one new, which a refusal of the
    // model takes away again.
    if (io == 0 && (is_new || !log_exists)) {
      st.new_log = std::string(trimmed(log_name));
      st.log_existed = log_exists;
    }
    if (is_new && io == 0) mark_log(st.new_log, log_exists);
    if (io != 0) {
      report_open_failure("LOG", prefix, stem, text_item(ctl::kJournalExtension, 10), io);
      close_model_unit();
      // A new model without its log does not come into being: the file it
      // would have replaced is back.
      undo_new_files();
      CMDEND();
      if (retry_or_give_up(io)) continue;
      return;
    }
    write_identification(log);
    LOGSET(log);

    std::string owner(10, ' ');
    std::int32_t file_version = 0;
    std::int32_t db = 0;
    set_save_point_tag(log_length);
    set_rollback_hook(mend_log);
    NPGFIL(unit, int_item(ctl::kBackupFileUnit), is_new ? 1 : 0, owner, file_version, db);
    // Each refusal names the file it refuses.
    const std::string file_line = "FILE: " + std::string(trimmed(model_name));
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
    if (db != 0) {
      LOGOFF();
      close_model_unit();
      close_log(0);
      undo_new_files();
      CMDEND();
      if (retry_or_give_up(db)) continue;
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
        LOGOFF();
        close_model_unit();
        close_log(0);
        undo_new_files();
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
      LOGOFF();
      close_model_unit();
      close_log(0);
      undo_new_files();
      return;
    }
    // A run that ends on a damaged model before its next save point leaves
    // the file as given, without this opening's count.
    if (!is_new) save_point_marks_opening(unit);
    SAVFIL();
    set_eye_direction();
    IERR = 0;
    st.first_opening = 1;
    st.open = true;
    return;
  }
}

namespace {

// The model's prefix and name as the start-up options give them, the
// settings' values where they are not given; true when PREFIX, NAME or
// STATUS is given (without any of them the names are asked for).
bool start_up_model(std::string& prefix, std::string& name) {
  prefix = text_item(ctl::kFilePrefix, 40);
  name = text_item(ctl::kModelFileName, 40);
  bool given = false;
  const auto option = [&given](std::string_view option_name, std::string& field) {
    std::string value(field.size(), ' ');
    std::int32_t status = 0;
    GETARC(option_name, value, status);
    if (status != 0) return;
    field = value;
    given = true;
  };
  std::string status_word(9, ' ');
  option("PREFIX", prefix);
  option("NAME", name);
  option("STATUS", status_word);
  return given;
}

}  // namespace

bool start_up_log_free() {
  std::string prefix, name;
  start_up_model(prefix, name);
  const LogChoice choice = choose_log(prefix, name);
  if (choice.refusal.empty()) return true;
  tell_refusal(choice, 2, "NOTHING HAS BEEN OPENED OR CHANGED");
  return false;
}

bool claim_start_up_files() {
  ModelFileState& st = state();
  std::string prefix, name;
  // Without the options the opening holds the files it is given.
  if (!start_up_model(prefix, name)) return true;
  std::string model(90, ' '), log(90, ' ');
  BLDFNM(prefix, name, text_item(ctl::kModelExtension, 10), model);
  // A model that could have no log was refused before (start_up_log_free).
  const LogChoice log_choice = choose_log(prefix, name);
  if (!log_choice.refusal.empty()) return true;
  BLDFNM(prefix, log_choice.stem, text_item(ctl::kJournalExtension, 10), log);
  for (const auto& [kind, file] : {std::pair{"MODEL", &model}, std::pair{"LOG", &log}}) {
    fio::FileId id;
    if (fio::claim(trimmed(*file), &id) == fio::kLockedAgainstWriting) {
      // Said on standard error alone, as a refused command line is: the
      // message log is the other run's until this run has its files.
      std::fprintf(stderr, "   ** %s\n      %.*s\n      NOTHING HAS BEEN OPENED OR CHANGED\n",
                   in_use_text(kind).c_str(), static_cast<int>(trimmed(*file).size()), trimmed(*file).data());
      std::fflush(stderr);
      release_model_files();
      return false;
    }
    if (id != fio::FileId{}) st.kept.push_back(id);
  }
  return true;
}

std::string model_file_path() {
  bool opened = false;
  std::string name;
  fio::inquire_unit(int_item(ctl::kModelFileUnit), opened, name);
  return opened ? name : std::string();
}

void keep_model_files() {
  ModelFileState& st = state();
  if (!st.open) return;
  for (const std::int32_t unit : {int_item(ctl::kModelFileUnit), int_item(ctl::kCommandLogUnit)}) {
    bool opened = false;
    std::string name;
    fio::inquire_unit(unit, opened, name);
    fio::FileId id;
    if (opened && !name.empty() && fio::claim(name, &id) == fio::kOk && id != fio::FileId{})
      st.kept.push_back(id);
  }
}

void release_model_files() {
  for (const fio::FileId& id : state().kept) fio::release_claim(id);
  state().kept.clear();
}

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

void reopen_model(std::string_view prefix, std::string_view name, std::int32_t& status) {
  ModelFileState& st = state();
  status = 0;
  st.new_model.clear();
  st.new_log.clear();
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
  OPNJNL(log, prefix, stem, log_ext, "APPEND", status);
  if (status != 0) OPNJNL(log, prefix, stem, log_ext, "NEW", status);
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
  SAVFIL();
  set_eye_direction();
  st.open = true;
}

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
  discard_file(unit);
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

bool model_file_open() { return state().open; }

std::int32_t last_save_status() { return state().save_status; }

void reset_model_file_state() {
  release_model_files();
  state() = ModelFileState{};
}

}  // namespace blm
