// Command-input files and the model-file name prompt: where commands come
// from at start-up (INPUT-FILE replaces the terminal, COMMAND-FILE is read
// first), the forced exit of unattended runs, and the prefix, name and
// status of the model file from options or answers.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/state.h"
#include "platform/fio/fio.h"
#include "platform/fio/read_only.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/text/text.h"
#include "runtime/util/units.h"

namespace blm {

namespace {

std::string trimmed(std::string_view text) {
  return std::string(text.substr(0, static_cast<std::size_t>(trimmed_len(text))));
}

// The option's value in a field of LENGTH characters; true when it is given
// with a value that fits.
bool option_value(std::string_view name, std::size_t length, std::string& value) {
  value.assign(length, ' ');
  std::int32_t status = 0;
  GETARC(name, value, status);
  return status == 0;
}

// The prompt of one DBFPRM question: the fixed text, or LABEL and a word.
std::string label_prompt(std::string_view label, std::string_view fixed, std::string_view word) {
  if (trimmed_len(label) == 0) return std::string(fixed);
  return trimmed(label) + " " + std::string(word);
}

// Asks one text of DBFPRM with its current value as default; false when the
// command was terminated.
bool ask_text(std::string& value, std::string_view prompt) {
  const std::string deflt = value;
  std::string answer(value.size(), ' ');
  std::int32_t len = 0;
  NXTTXT(answer, len, deflt, prompt);
  if (TRMNAT() == 1) return false;
  value = answer;
  return true;
}

// True when the last part of path NAME has an extension: a dot after its
// first character (".cmds" is a name without one).
bool has_extension(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
  return file.size() > 1 && file.find('.', 1) != std::string_view::npos;
}

// The command-input file named by the option COMMAND-FILE: its name and
// the extension to add (EXT, to a name without an extension of its own
// that names no pipe: /dev/fd/63 of a shell's "<(...)" is read as it
// stands); false when the option is not given.
bool command_file_option(std::string_view ext, std::string& name, std::string& extension) {
  std::string file;
  if (!option_value("COMMAND-FILE", 255, file) || trimmed_len(file) == 0) return false;
  name = trimmed(file);
  const bool own_name = has_extension(name) || fio::names_unpositioned_file(name);
  extension = own_name ? std::string() : trimmed(ext);
  return true;
}

// The files the run reads its commands from at start-up, in the order they
// are read: the command file, then the input file in place of the
// terminal.
std::vector<StartUpInputFile> start_up_inputs(std::string_view ext) {
  std::vector<StartUpInputFile> inputs;
  std::string name, extension;
  if (command_file_option(ext, name, extension)) inputs.push_back({name + extension, "COMMAND INPUT FILE"});
  std::string input;
  option_value("INPUT", 255, input);
  if (trimmed_len(input) > 0) inputs.push_back({trimmed(input), "INPUT FILE"});
  return inputs;
}

}  // namespace

void CMDFIL(std::int32_t unit, std::string_view ext) {
  CmdInputState& s = cmdin_state();
  std::string input;
  option_value("INPUT", 255, input);
  const bool input_file = trimmed_len(input) > 0;
  if (input_file) {
    std::int32_t status = 0;
    OPNFIL(s.TRMUNI, "", input, "", "READ", "FORMATTED", status);
    if (status == 0) fio::keep_read_only(trimmed(input));
    MSGPUT(status == 0 ? "INPUT FILE FOUND:" : "INPUT FILE NOT FOUND:");
    MSGAPT(1, input);
    if (status == 0) {
      MSGUSE(0);
      s.TRMFIL = 1;
      // The input ends with the input file, after the command file.
      FRCEXT("OFF");
      PICWIN(0);
    } else {
      MSGUSE(2);
    }
  }
  std::string name, extension;
  if (!command_file_option(ext, name, extension)) {
    // A forced exit without a command file: the commands on standard input
    // are run to their end first, not passed over.
    if (!input_file && FRCEXT(" ") == 1) {
      FRCEXT("OFF");
      s.FRCSTD = 1;
    }
    return;
  }
  std::int32_t status = 0;
  OPNJNL(unit, "", name, extension, "OLD", status);
  if (status == 0) {
    fio::keep_read_only(name + extension);
    SETINP(unit, 100000000);
    MSGPUT("READING COMMAND INPUT FILE:");
  } else {
    MSGPUT("COMMAND INPUT FILE NOT FOUND:");
  }
  MSGAPT(1, name);
  MSGAPT(0, extension);
  MSGUSE(status == 0 ? 0 : 2);
}

bool start_up_input_readable(std::string_view ext) {
  for (const StartUpInputFile& input : start_up_inputs(ext)) {
    std::error_code error;
    const bool folder = std::filesystem::is_directory(input.path, error);
    if (!folder && ::access(input.path.c_str(), R_OK) == 0) continue;
    const int why = folder ? EISDIR : errno;
    MSGPUT(input.kind + (why == ENOENT ? " NOT FOUND: " : " CANNOT BE READ: ") + input.path);
    if (why != ENOENT) MSGPUT(upper(std::strerror(why)));
    MSGPUT("NOTHING HAS BEEN OPENED OR CHANGED");
    MSGUSE(2);
    return false;
  }
  return true;
}

bool is_start_up_input(std::string_view ext, std::string_view path) {
  for (const StartUpInputFile& input : start_up_inputs(ext))
    if (fio::same_file(input.path, path)) return true;
  return false;
}

std::vector<StartUpInputFile> start_up_input_files(std::string_view ext) { return start_up_inputs(ext); }

void stop_command_file(std::string_view why) {
  CmdInputState& s = cmdin_state();
  if (!reading_from_file()) return;
  leave_command_file(why);
  // As after an answer a file gave that was not accepted: what the command
  // still asks for reads the abort characters, so it is abandoned.
  s.SEPCHR = ',';
  s.LINBUF = fit(s.ABTCMD, kLineLen);
  s.LINPOS = 0;
  s.CMDSTA = 0;
}

bool terminal_input_is_file() {
  const CmdInputState& s = cmdin_state();
  // Questions asked in the picture window are answered by a person.
  std::int32_t window = 0;
  PICSTA(window);
  if (window == 1) return false;
  if (s.TRMFIL == 1) return true;
  bool opened = false;
  std::string name;
  // Standard input in its own connection: a pipe, a here-document or a
  // file put there by the shell is read as a file is.
  const bool terminal = s.stdin_terminal >= 0 ? s.stdin_terminal == 1 : fio::console_is_interactive();
  return s.TRMUNI == fio::kStdIn && fio::inquire_unit(s.TRMUNI, opened, name) == fio::kOk &&
         name.empty() && !terminal;
}

bool reading_from_file() {
  const CmdInputState& s = cmdin_state();
  if (s.CMDLFT >= 0) return true;
  // An unattended run does not read its terminal input at all.
  return s.TRMSTP == 0 && FRCEXT(" ") == 0 && terminal_input_is_file();
}

namespace {

// TEXT without its trailing blanks, cut to a line of the message window.
std::string shown_input(std::string_view text) {
  constexpr std::size_t kShown = 100;
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  if (text.size() <= kShown) return std::string(text);
  return std::string(text.substr(0, kShown)) + " ...";
}

// The report of leave_command_file; with REFUSED the line and the question
// of the answer not accepted follow.
void leave_file(std::string_view why, bool refused) {
  CmdInputState& s = cmdin_state();
  const bool terminal = s.CMDLFT < 0;
  bool opened = false;
  std::string name;
  fio::inquire_unit(s.CURUNI, opened, name);
  std::int32_t before = 0, after = 0;
  std::string where;
  if (fio::count_records(s.CURUNI, before, after) == fio::kOk) {
    where = "LINE " + std::to_string(before) + "; ";
    where += after == 0   ? std::string("NO LINE AFTER IT")
             : after == 1 ? std::string("1 LINE AFTER IT NOT READ")
                          : std::to_string(after) + " LINES AFTER IT NOT READ";
  } else {
    // Standard input or a pipe cannot be counted ahead: what follows is
    // not read.
    std::int64_t lines = s.terminal_lines;
    bool at_end = s.terminal_at_end;
    if (s.CURUNI != s.TRMUNI) fio::records_read(s.CURUNI, lines, at_end);
    where = "LINE " + std::to_string(lines) + (at_end ? "; NO LINE AFTER IT" : "; WHAT FOLLOWS IT NOT READ");
  }
  if (name.empty()) {
    const bool keyboard = s.stdin_terminal >= 0 ? s.stdin_terminal == 1 : s.terminal_at_setup;
    name = keyboard ? "THE TERMINAL" : "STANDARD INPUT";
  }
  MSGPUT("READING OF COMMAND INPUT FILE STOPPED: " + std::string(why));
  MSGPUT("FILE: " + name);
  MSGPUT(where);
  MSGUSE(2);
  if (refused) {
    // Shown, not journalled: the refused answer stays out of the command
    // log, as its refusal does.
    const std::string line = shown_input(s.line_given);
    const std::string asked = s.asked.empty() ? std::string("COMMAND") : shown_input(s.asked);
    show_refusal("      LINE GIVEN: " + line);
    show_refusal("      QUESTION: " + asked);
  }
  s.FILSTP = 1;
  // An input file in place of the terminal is no person who could take
  // over: it is not read after a command file that stopped.
  const bool input_behind = !terminal && s.TRMFIL == 1 && s.TRMSTP == 0;
  if (terminal || s.TRMFIL == 1) s.TRMSTP = 1;
  INPTRM();
  if (input_behind) {
    std::string input;
    fio::inquire_unit(s.TRMUNI, opened, input);
    MSGPUT("INPUT FILE NOT READ: " + input);
    MSGUSE(2);
  }
}

}  // namespace

void leave_command_file(std::string_view why) { leave_file(why, false); }

void leave_command_file_at_refusal() { leave_file("AN ANSWER WAS NOT ACCEPTED", true); }

bool command_file_cut_short() { return cmdin_state().FILSTP == 1; }

bool command_file_stopped_by_abort() { return cmdin_state().stopped_by_abort; }

std::int32_t FRCEXT(std::string_view setting) {
  CmdInputState& s = cmdin_state();
  if (s.FRCFST == 1) {
    s.FRCFST = 0;
    std::string value;
    const bool given = option_value("FORCED-EXIT", 3, value);
    s.FRCSET = given && upper(value) == "ON " ? 1 : 0;
  }
  const std::string word = upper(trimmed(setting));
  if (word == "ON") s.FRCSET = 1;
  if (word == "OFF") s.FRCSET = 0;
  return s.FRCSET;
}

void DBFPRM(std::string_view label, std::string& prefix, std::string& name, std::string& status,
            std::int32_t& given, std::int32_t& ierr) {
  given = 0;
  ierr = 0;
  std::string prefix_option;
  std::string name_option;
  std::string status_option;
  const bool prefix_given = option_value("PREFIX", prefix.size(), prefix_option);
  const bool name_given = option_value("NAME", name.size(), name_option);
  const bool status_given = option_value("STATUS", status.size(), status_option);
  if (prefix_given || name_given || status_given) given = 1;
  const bool no_status = upper(trimmed(status)) == "NO-PROMPT";
  if (no_status) given = 0;

  // Prefix and name: from the option, or asked with the current value (or,
  // without a status, the option's value) as default.
  const auto take = [&](std::string& value, bool option_given, const std::string& option,
                        std::string_view fixed, std::string_view word) {
    if (trimmed(value) == "_NOT_ASK_") return true;
    if (given == 1) {
      if (option_given) value = option;
      return true;
    }
    if (no_status && option_given) value = option;
    return ask_text(value, label_prompt(label, fixed, word));
  };
  if (!take(prefix, prefix_given, prefix_option, "Database File Prefix", "Prefix")) return;
  if (!take(name, name_given, name_option, "Database File Name", "Name")) return;
  if (no_status) return;
  if (trimmed(status) == "_NOT_ASK_") return;

  const std::vector<std::string> choices = {"OLD", "NEW"};
  std::int32_t index = upper(trimmed(status)) == "NEW" ? 2 : 1;
  if (given == 1) {
    if (status_given) {
      const std::int32_t r = ABBLOK(trimmed(status_option), choices);
      if (r > 0) index = r;
    }
  } else {
    std::int32_t answer = 0;
    NXTALT(answer, index, label_prompt(label, "Database File Status", "Status"), choices, 2);
    if (TRMNAT() == 1) return;
    index = answer;
  }
  status = fit(index == 2 ? "NEW" : "OLD", status.size());
}

}  // namespace blm
