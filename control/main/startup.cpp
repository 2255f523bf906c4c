// Program start-up: the entry, the identification routines, the option
// string and the one-time set-up of every library.
//
// On a terminal-less host the program is headless: without a terminal on
// standard input, or without a picture window in the build, the interface
// defaults to LINE instead of PICK (a user option still overrides it).
#include "control/main/startup.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/mainloop.h"
#include "control/main/modelfile.h"
#include "control/main/modelfile_state.h"
#include "control/main/program_seam.h"
#include "control/main/windup.h"
#include "control/shell/shell.h"
#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/callif/callif.h"
#include "runtime/maths/maths.h"
#include "runtime/memory/memory.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/print/print.h"
#include "runtime/text/text.h"
#include "runtime/util/seam.h"
#include "runtime/util/startstop.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

constexpr std::string_view kProgramName = "BELMOKAR";

// Stand-in identification of a library that is not in this build.
void absent_library(std::string& tag, std::string& description, std::string& version,
                    std::string& field4, std::string& field5, std::string& date) {
  fill_text(tag, "NONE");
  fill_text(description, "NOT IN THIS BUILD");
  fill_text(version, " ");
  fill_text(field4, " ");
  fill_text(field5, " ");
  fill_text(date, " ");
}

// TEXT written whole on descriptor FD: 0, or the system's error number.
int write_text(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The usage on standard output; one that did not reach its reader is no
// success, and standard error says why.
[[noreturn]] void print_usage() {
  const int why = write_text(STDOUT_FILENO, UsageText());
  if (why != 0) {
    write_text(STDERR_FILENO, std::string("belmokar: the usage could not be written to standard output: ") +
                                  std::strerror(why) + "\n");
  }
  ENDRUN(why == 0 ? 0 : 1);
}

// A command line refused: the reason and the usage on standard error.
[[noreturn]] void refuse_command_line(std::string_view complaint) {
  write_text(STDERR_FILENO, "belmokar: " + VisibleText(complaint) + "\n\n");
  write_text(STDERR_FILENO, UsageText());
  ENDRUN(kExitUsage);
}

// The exit code the process ends with, settled once; a new model's mark
// goes exactly when that is 0, the run having done all it was asked: a
// retry after any other end must not replace what the model replaced.
std::int32_t final_exit_code(std::int32_t code) {
  code = settle_exit_code(code);
  if (!mf::drop_marks_at_end(code == 0) && code == 0) code = 1;
  return code;
}

IdentRoutine or_absent(IdentRoutine routine) { return routine != nullptr ? routine : absent_library; }

// The value of a text option upper-cased in 30 characters; false when the
// option is absent.
bool plot_option(std::string_view name, std::string& value) {
  value.assign(30, ' ');
  std::int32_t status = 0;
  GETARC(name, value, status);
  if (status != 0 && status != -4) return false;  // absent, or given without a value
  CASCNV(value, "Upper");
  return true;
}

void report_illegal(std::string_view line, std::string_view value) {
  MSGPUT(line);
  MSGTXT(value);
  MSGUSE(1);
}

// Index (from 0) of VALUE among the first COUNT NAMES, compared over all
// 30 characters; -1 when none.
std::int32_t match_name(std::string_view value, std::span<const std::string> names, std::int32_t count) {
  for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(names.size()); ++i)
    if (fitted_text(names[static_cast<std::size_t>(i)], 30) == fitted_text(value, 30)) return i;
  return -1;
}

void plot_format(const ProgramSeam& seam) {
  std::string value;
  if (!plot_option("PLOT-FORMAT", value)) return;
  std::vector<std::string> names(8, std::string(30, ' '));
  std::vector<std::int32_t> codes(8, 0);
  std::int32_t count = 0;
  std::int32_t status = 0;
  seam.DEVLST("HARDCOPY-LIST", names, codes, 8, count, status);
  const std::int32_t hit = status == 0 ? match_name(value, names, count) : -1;
  if (hit < 0) {
    report_illegal("Illegal plot device specified $$$$$$$$$$$$", value);
    return;
  }
  std::vector<std::string> name = {names[static_cast<std::size_t>(hit)]};
  std::vector<std::int32_t> code = {codes[static_cast<std::size_t>(hit)]};
  std::int32_t one = 0;
  seam.DEVLST("HARDCOPY-DEFAULT", name, code, 1, one, status);
  PUTI(ctl::kHardcopyDevice, codes[static_cast<std::size_t>(hit)]);
}

void plot_colour(const ProgramSeam& seam) {
  std::string value;
  if (!plot_option("PLOT-COLOUR", value)) return;
  const std::string_view word = std::string_view(value).substr(0, static_cast<std::size_t>(LENTRM(value)));
  if (word == "ON") {
    PUTI(ctl::kPlotColour, 1);
    seam.HCPCOL(1);
  } else if (word == "OFF") {
    PUTI(ctl::kPlotColour, 0);
    seam.HCPCOL(0);
  }
}

void paper_option(std::string_view option, bool size, std::string_view illegal,
                  void (*list)(std::span<std::string>, std::int32_t&, std::int32_t&),
                  const ProgramSeam& seam) {
  std::string value;
  if (!plot_option(option, value)) return;
  std::vector<std::string> names(8, std::string(30, ' '));
  std::int32_t count = 0;
  std::int32_t deflt = 0;
  list(names, count, deflt);
  const std::int32_t hit = match_name(value, names, count);
  if (hit < 0) {
    report_illegal(illegal, value);
    return;
  }
  const std::string& name = names[static_cast<std::size_t>(hit)];
  if (size)
    seam.PAPSET(" ", name);
  else
    seam.PAPSET(name, " ");
}

// The picture start values handed to the picture module.
void start_picture_module(const ProgramSeam& seam) {
  static constexpr std::array<std::int32_t, 25> kColours = {
      8, 19, 8, 17, 19, 19, 2, 11, 8, 5, 5, 5, 8, 5, 19, 16, 19, 0, 0, 0, 0, 19, 8, 17, 21};
  std::array<float, 25> reals{};
  reals[0] = real_item(ctl::kNodeSymbolSize);
  reals[1] = real_item(ctl::kBoundarySymbolSize);
  reals[2] = real_item(ctl::kOneNodeSymbolSize);
  reals[3] = real_item(ctl::kOriginSymbolSize);
  reals[4] = 4.0f;
  reals[5] = 10.0f;
  reals[6] = real_item(ctl::kLocalAxesSymbolSize);
  reals[7] = real_item(ctl::kNodeNumberSize);
  reals[8] = real_item(ctl::kElementNumberSize);
  reals[9] = real_item(ctl::kSectionNumberSize);
  reals[10] = real_item(ctl::kMaterialNumberSize);
  std::array<float, 24> view{};
  view[0] = 0.5f;
  view[1] = -1.0f;
  view[2] = 0.5f;
  view[23] = 1.0f;
  std::array<std::int32_t, 10> flags;
  flags.fill(1);
  seam.PICINI(int_item(ctl::kDisplayDevice), view, kColours, flags, 3, reals, 1);
}

// ---- The command line's check -------------------------------------------

// Texts the program takes into fields of a fixed size: a longer value
// would be dropped, and the run would go on with the default.
struct FieldSize {
  std::string_view option;
  std::size_t size;
};
constexpr FieldSize kFileOptions[] = {
    {"NAME", 40}, {"PREFIX", 40}, {"COMMAND-FILE", 255}, {"INPUT-FILE", 255}};

// What is wrong with file-name option OPTION given TEXT; empty when
// nothing is. The names are kept in blank-padded fields, so a blank at
// either end would be lost or taken for another name; a control character
// would reach the terminal and the logs in every message naming the file.
std::string file_option_complaint(std::string_view option, std::string_view text) {
  std::string why = "/";
  why += option;
  for (const FieldSize& field : kFileOptions) {
    if (field.option != option) continue;
    if (text.size() > field.size) {
      why += " is longer than ";
      why += std::to_string(field.size);
      why += " characters";
      return why;
    }
    if (option == "NAME" && text.empty()) return why + " is empty: a model needs a name";
    if (text.empty() || UsableFileName(text)) return {};
    return why + " begins or ends with a blank or holds a control character: \"" + VisibleText(text) + "\"";
  }
  return {};
}

// Integer options the program takes only within a range: a value outside
// would be taken as the nearest bound without a word.
struct IntegerRange {
  std::string_view option;
  std::int32_t low;
  std::int32_t high;
};
// The super element's number is checked here too, with the other options,
// so that a wrong one stops the run before its message log is opened.
constexpr IntegerRange kIntegerRanges[] = {{"WINDOW-SIZE", 40, 100},
                                           {"WRITE-SUPERELEMENT", 1, ctl::kLargestNumberValue}};

std::string range_complaint(std::string_view option, std::string_view text) {
  for (const IntegerRange& range : kIntegerRanges) {
    if (range.option != option) continue;
    std::int32_t value = 0;
    if (StrToInt(text, value) == 1 && value >= range.low && value <= range.high) return {};
    return "/" + std::string(option) + "=" + VisibleText(text) + " is outside " + std::to_string(range.low) +
           " to " + std::to_string(range.high);
  }
  return {};
}

// Options that name a file or the model and mean nothing without a value:
// /COMMAND-FILE alone would pass over the commands, /NAME alone would open
// the model of the default name.
constexpr std::string_view kValueNeeded[] = {"NAME", "PREFIX", "COMMAND-FILE", "INPUT-FILE", "ARGFILE"};

// The first value among GIVEN the program cannot use; empty when none.
std::string given_complaint(const std::vector<ArgCheck::Given>& given) {
  for (const ArgCheck::Given& option : given) {
    if (!option.text) {
      if (option.negated) continue;
      for (std::string_view name : kValueNeeded)
        if (option.name == name) return "/" + option.name + " has no value";
      continue;
    }
    std::string complaint = file_option_complaint(option.name, *option.text);
    if (complaint.empty()) complaint = range_complaint(option.name, *option.text);
    if (!complaint.empty()) return complaint;
  }
  return {};
}

// The argument file the line names (the last ARGFILE given, none after a
// NOARGFILE); empty when none.
std::string named_arg_file(const std::vector<ArgCheck::Given>& given) {
  std::string file;
  for (const ArgCheck::Given& option : given)
    if (option.name == "ARGFILE") file = option.text.value_or("");
  return file;
}

// The usage's list of options, one to a line (continued lines indented).
constexpr std::string_view kUsage =
    "Usage: belmokar [option ...]\n"
    "\n"
    "Options (a later option of the same name wins; names may be abbreviated as\n"
    "long as they stay unique; NO before a name marked * switches it off):\n"
    "\n"
    "The model and its files:\n"
    "  /NAME=name            the model: model file name.MOD, command log name.JNL\n"
    "                        (name_LOG.JNL when name.JNL is a command file, and in\n"
    "                        every run after), print file name.LIS, plot file name\n"
    "                        and the plot format's extension; at most 40\n"
    "                        characters, not empty, no blank at either end, no\n"
    "                        control character; default BELMOKAR\n"
    "  /STATUS=OLD|NEW       reopen the model (OLD, the default; UNKNOWN is taken as\n"
    "                        OLD) or start a new one (an existing file is kept .bak)\n"
    "  /PREFIX=folder/       put in front of the names of the model file, the logs,\n"
    "                        the print, plot, interface and template files; at most\n"
    "                        40 characters\n"
    "  /WRITE-SUPERELEMENT=n *  super-element number n (1 to 10000000) of a new\n"
    "                        model; at EXIT the interface file T<n>.FEM is written,\n"
    "                        renumbered for bandwidth\n"
    "\n"
    "Where commands come from:\n"
    "  /COMMAND-FILE=file *  read this command file first, then go on at the\n"
    "                        terminal; .JNL is added to a name without extension\n"
    "                        that is no pipe, socket or device (/dev/null)\n"
    "  /INPUT-FILE=file *    read the commands from this file instead of the\n"
    "                        terminal (after the command file); it stops at the\n"
    "                        first refused answer, as a command file does, and\n"
    "                        its end ends the run\n"
    "  /FORCED-EXIT *        when the command file ends, stop as if EXIT had been\n"
    "                        typed, whatever standard input holds; without a\n"
    "                        command file, when standard input ends; with an\n"
    "                        input file, nothing\n"
    "  /INTERFACE=LINE       read commands as lines (the default without a terminal;\n"
    "                        WINDOWS and COMMAND read lines too)\n"
    "  /INTERFACE=PICK       ask in the picture window (the default at a terminal)\n"
    "  -L, -LINE             the same as /INTERFACE=LINE\n"
    "  /HEADER=NONE|SHORT *  no start banner, or the short one (the default)\n"
    "  /ARGFILE=file *       more options from the sections [BELMOKAR] and [KUVRA]\n"
    "                        of this file, one or more to a line, with or without\n"
    "                        the /; any option but /ARGFILE, -L and help, checked\n"
    "                        as on the command line; the command line wins, then\n"
    "                        the file's first line, then the program's defaults;\n"
    "                        a file that cannot be opened is passed over\n"
    "  /ARGINFO=NONE|ERROR|ALL *  what the reading of options reports on standard\n"
    "                        output: nothing, its errors (the default), or also\n"
    "                        every option in force and where it came from\n"
    "\n"
    "Pictures and print:\n"
    "  /PLOT-FORMAT=f        the first plot format: KUVRA-NEUTRAL (the default),\n"
    "                        POSTSCRIPT, HPGL-7550, HPGL-2, CGM-BINARY or\n"
    "                        WINDOWS-PRINTER (HPGL-7470 and LN03-PLUS are not in\n"
    "                        this build: the run warns and keeps the default)\n"
    "  /PLOT-COLOUR=ON|OFF   plots in colour or not (GREYSCALE changes nothing)\n"
    "  /PLOT-PAGE-SIZE=A0..A5  the plot page, one the plot format offers\n"
    "  /PLOT-ORIENTATION=PORTRAIT|LANDSCAPE  the plot page's orientation\n"
    "  /EYEDIR-X=x /EYEDIR-Y=y /EYEDIR-Z=z  the eye direction of the first view\n"
    "                        (read when EYEDIR-X is given; the others default to 0)\n"
    "  /WINDOW-SIZE=n        the picture window's size, 40 to 100 (per cent); a\n"
    "                        value outside is refused\n"
    "  /PRINT-FORMFEED=ASCII|FORTRAN  a printed page begins with a form feed (the\n"
    "                        default) or with the carriage-control character 1\n"
    "  /RUN-MODE=BATCH       a message log the run cannot open is told on standard\n"
    "                        error rather than in a message box\n"
    "\n"
    "Taken and checked, but without effect in this program (for the suite's\n"
    "launcher): /COMPANY-NAME=text *, /DISPLAY-DEVICE=device,\n"
    "/DISPLAY-COLOUR=ON|OFF, /MENUFILE=file *, /HELPFILE=file *,\n"
    "/STRUCTURE-TYPE=text, /PROGRAM=text *, /VERSION=text *, /MODE=text *,\n"
    "/PARENT-NETADDR=n, /PARENT-NODE=text, /NETDEBUG *, /READ-SUPERELEMENT=n *,\n"
    "/NO-PROMPT, /EXECUTABLE=file, /PRINT-PAGESIZE=n (every report sets its own\n"
    "page length).\n"
    "\n"
    "  -h, --help, /HELP, /?  print this text and stop\n"
    "\n"
    "Exit codes: 0 every command was run and the model saved; 1 a command failed\n"
    "(a file could not be opened, read or written, a value overflowed), the model\n"
    "is in use by another run or could not be saved, or the run was terminated;\n"
    "2 the commands of a command file, an input file or a pipe were not run to\n"
    "their end (the model is saved), or the command line is wrong.\n";

}  // namespace

bool UsableFileName(std::string_view text) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

CommandLineVerdict CheckCommandLine(std::string_view t, std::string& complaint) {
  const ArgCheck check = CheckArgString(t);
  complaint = check.complaint;
  if (check.help) return CommandLineVerdict::Help;
  if (complaint.empty()) complaint = given_complaint(check.given);
  if (const std::string file = named_arg_file(check.given); complaint.empty() && !file.empty()) {
    const ArgCheck in_file = CheckArgFile(file, kProgramName);
    complaint = in_file.complaint;
    if (complaint.empty()) {
      complaint = given_complaint(in_file.given);
      if (!complaint.empty()) complaint = "argument file " + file + ": " + complaint;
    }
  }
  return complaint.empty() ? CommandLineVerdict::Run : CommandLineVerdict::Refused;
}

std::string_view UsageText() { return kUsage; }

void BLMIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  fill_identification({kProgramName, "Preprocessor for Frame Structures", "7.0-04", " ", " ", "18-JAN-2011"},
                      tag, description, version, field4, field5, date);
}

void REGVER() {
  CLRWIP();
  const ProgramSeam& seam = program_seam();
  const IdentRoutine routines[] = {
      BLMIDN,
      VOKIDN,
      or_absent(seam.intersection_ident),
      or_absent(seam.reports_ident),
      or_absent(seam.picture_ident),
      or_absent(seam.bspline_ident),
      PGIDNT,
      ARCIDN,
      LSTIDN,
      MSGIDN,
      NUMIDN,
      STOIDN,
      UTLIDN,
      WRDIDN,
      INVIDN,
      SCHIDN,
      or_absent(seam.graxdum_ident),
  };
  for (IdentRoutine routine : routines) ADDVRS(routine);
}

void BLMINI() {
  const ProgramSeam& seam = program_seam();
  CTLDEF();

  std::int32_t nstars = int_item(ctl::kMessageNstars);
  std::int32_t mstaru = int_item(ctl::kMessageMstaru);
  NOTIKA(int_item(ctl::kOutputUnit), nstars, mstaru);
  MSGDSU(int_item(ctl::kMessageLevel));
  MSGPOP(1, -1);

  INIPRM();
  VOKINI(int_item(ctl::kMaxTries), int_item(ctl::kLargestNumber), int_item(ctl::kTerminalInputUnit),
         int_item(ctl::kOutputUnit));
  ARCHON(int_item(ctl::kIntBytes), int_item(ctl::kInt2Bytes), int_item(ctl::kInt4Bytes),
         int_item(ctl::kRealBytes), int_item(ctl::kReal4Bytes), int_item(ctl::kReal8Bytes));
  set_up_record_layouts(true);
  // Every model file of the program keeps a token: a rollback file that
  // shows none is not known to be its.
  require_file_token(true);
  // The maths library's surface normals read the element types through a seam.
  install_element_tables();

  seam.BSPTOL();
  seam.BSPSCL(CORTOL());
  seam.INITCC();
  seam.GRAX();
  start_picture_module(seam);

  // The message log is not open yet: its unit is still the terminal, which
  // the message window writes already, so a warning would be shown twice.
  const std::int32_t log_unit = set_message_log_unit(0);
  plot_format(seam);
  plot_colour(seam);
  paper_option("PLOT-PAGE-SIZE", true, "Illegal plot size specified $$$$$$$$$$$$", seam.RVISIZ, seam);
  paper_option("PLOT-ORIENTATION", false, "Illegal plot orientation specified $$$$$$$$$$$$",
               seam.RVIORI, seam);
  set_message_log_unit(log_unit);
}

std::string BuildOptionString(std::string_view interface, std::string_view program,
                              std::string_view command_line) {
  std::string options = "/INTERFACE=";
  options += interface;
  options += " /STATUS=OLD /NAME=";
  options += program;
  options += command_line;
  return options;
}

std::string JoinCommandLine(int argc, const char* const argv[]) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view word = argv[i];
    if (!line.empty()) line += ' ';
    // A value holding white space or a "/" (a path) is quoted, so that the
    // argument store takes it whole (and the check sees what it holds).
    const std::size_t eq = word.find('=');
    const bool has_blank = word.find_first_of(" \t\r\n\v\f") != std::string_view::npos;
    const bool path_value = eq != std::string_view::npos && word.find('/', eq) != std::string_view::npos;
    if (!has_blank && !path_value) {
      line += word;
      continue;
    }
    // The store knows no escape: a value holding double quotes goes in
    // single ones.
    const std::size_t from = eq == std::string_view::npos ? 0 : eq + 1;
    const char quote = word.find('"', from) != std::string_view::npos ? '\'' : '"';
    line += word.substr(0, from);
    line += quote;
    line += word.substr(from);
    line += quote;
  }
  return line;
}

std::int32_t ProgramEntry(std::intptr_t instance, std::intptr_t previous,
                          std::string_view command_line, std::int32_t show) {
  const NulStr name = StrDup(kProgramName);
  if (previous != 0) return 1;
  std::string complaint;
  switch (CheckCommandLine(command_line, complaint)) {
    case CommandLineVerdict::Help:
      print_usage();
    case CommandLineVerdict::Refused:
      refuse_command_line(complaint);
    case CommandLineVerdict::Run:
      break;
  }
  install_termination_handlers();
  ControlSeam hooks;
  hooks.WINDUP = WINDUP;
  hooks.ExitCode = final_exit_code;
  install_control_seam(hooks);
  REGVER();

  const bool pick = ::isatty(STDIN_FILENO) == 1 && program_seam().picture_window;
  // A blank ends the built-in name, so that a first word of the user's
  // (-L) does not run on into it.
  std::string line = " ";
  line += command_line;
  // The defaults in front are the program's, not the user's: an argument
  // file may change them.
  const std::string defaults = BuildOptionString(pick ? "PICK" : "LINE", *name, "");
  const std::string options = defaults + line;
  SetArgDefaults(defaults);
  std::int32_t code = 0;
  if (StartShell(instance, *name, options, 0) == 0) {
    BLMINI();
    code = BLMMAI();
  }
  // A log that could not be written is work lost: the run did not do all
  // it was asked.
  if (code == 0 && output_failed()) code = 1;
  ENDRUN(code);
}

}  // namespace blm
