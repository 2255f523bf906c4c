// Where a model keeps its command log. The choice is found the same way in
// every run from the files as they stand, so that one log replays the
// model: a command file a person wrote is only read, never written, moved
// or replaced, and a log is never the command-input file of the run that
// writes it. A model that can have no log is not opened at all.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile.h"
#include "control/main/modelfile_state.h"
#include "platform/fio/read_only.h"
#include "runtime/options/options.h"
#include "runtime/messages/messages.h"
#include "runtime/util/msglog.h"
#include "runtime/util/units.h"

namespace blm {

namespace mf {

namespace {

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

}  // namespace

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
LogChoice choose_log(std::string_view prefix, std::string_view name) {
  const std::string extension = text_item(ctl::kJournalExtension, 10);
  const std::string stem(trimmed(name));
  const auto full = [&](const std::string& s) {
    std::string f(prefix.size() + s.size() + extension.size(), ' ');
    BLDFNM(prefix, s, extension, f);
    return std::string(mf::trimmed(f));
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

void tell_refusal(const LogChoice& choice, std::int32_t severity, std::string_view last) {
  for (const std::string& line : choice.refusal) MSGPUT(line);
  if (!last.empty()) MSGPUT(last);
  MSGUSE(severity);
}

}  // namespace mf

namespace {

// A file the run writes, moves or replaces, and what it is to the run.
struct RunFile {
  std::string what;
  std::string file;
};

// The files of the run of PROGRAM known before anything is opened: its
// message log, and the model's files the options name.
std::vector<RunFile> start_up_run_files(std::string_view program) {
  std::vector<RunFile> files;
  const auto with_backup = [&files](const std::string& what, const std::string& file, bool backup) {
    if (file.empty()) return;
    files.push_back({what, file});
    if (backup) files.push_back({"THE BACKUP OF " + what, file + ".bak"});
  };
  with_backup("THE MESSAGE LOG", message_log_name(program), true);

  std::string prefix, name;
  mf::start_up_model(prefix, name);
  std::string status(9, ' ');
  std::int32_t found = 0;
  // The store keeps a keyword as its list writes it: NEW.
  GETARC("STATUS", status, found);
  const bool is_new = found == 0 && mf::trimmed(status) == "NEW";
  const auto full = [&](std::string_view stem, std::int32_t extension) {
    std::string f(prefix.size() + stem.size() + 10, ' ');
    BLDFNM(prefix, stem, text_item(extension, 10), f);
    return std::string(mf::trimmed(f));
  };
  const std::string model = full(name, ctl::kModelExtension);
  with_backup("THE MODEL FILE", model, is_new);
  files.push_back({"THE ROLLBACK FILE OF THE MODEL FILE", model + ".RBK"});
  const mf::LogChoice log = mf::choose_log(prefix, name);
  if (log.refusal.empty()) with_backup("THE COMMAND LOG", log.file, is_new);

  std::int32_t supno = 0;
  GETARI("WRITE-SUPERELEMENT", supno, found);
  if (found == 0) {
    const std::string stem = std::string(mf::trimmed(text_item(ctl::kInterfaceStem, 40))) + std::to_string(supno);
    with_backup("THE INTERFACE FILE WRITTEN AT EXIT", full(stem, ctl::kInterfaceExtension), true);
  }
  return files;
}

}  // namespace

bool start_up_input_free(std::string_view program) {
  const std::vector<StartUpInputFile> inputs = start_up_input_files(text_item(ctl::kJournalExtension, 10));
  if (inputs.empty()) return true;
  // One file named as both would be run twice over, which is not what its
  // user means.
  if (inputs.size() == 2 && fio::same_file(inputs[0].path, inputs[1].path)) {
    MSGPUT("THE " + inputs[1].kind + " " + inputs[1].path + " IS THE " + inputs[0].kind + ":");
    MSGPUT("THE " + inputs[0].kind + " " + inputs[0].path);
    MSGPUT("IT WOULD BE RUN TWICE: GIVE IT ONCE, AS COMMAND FILE OR AS INPUT FILE");
    MSGPUT("NOTHING HAS BEEN OPENED OR CHANGED");
    MSGUSE(2);
    return false;
  }
  const std::vector<RunFile> run_files = start_up_run_files(program);
  for (const StartUpInputFile& input : inputs) {
    for (const RunFile& run_file : run_files) {
      if (!fio::same_file(input.path, run_file.file)) continue;
      MSGPUT("THE " + input.kind + " " + input.path + " IS A FILE THIS RUN WRITES:");
      MSGPUT(run_file.what + " " + run_file.file);
      MSGPUT("A COMMAND FILE IS ONLY READ, NEVER WRITTEN, MOVED OR REPLACED: RUN A COPY OF IT");
      MSGPUT("NOTHING HAS BEEN OPENED OR CHANGED");
      MSGUSE(2);
      return false;
    }
  }
  for (const StartUpInputFile& input : inputs) fio::keep_read_only(input.path);
  return true;
}

bool start_up_log_free() {
  std::string prefix, name;
  mf::start_up_model(prefix, name);
  const mf::LogChoice choice = mf::choose_log(prefix, name);
  if (choice.refusal.empty()) return true;
  mf::tell_refusal(choice, 2, "NOTHING HAS BEEN OPENED OR CHANGED");
  return false;
}

}  // namespace blm
