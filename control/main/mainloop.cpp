// Main program and command loop.
//
// The loop's one rule for every command: read the word, test the abort,
// decide the journal, apply the picture rule, renew the next free numbers,
// run the road, then write the journal line, act on an abort that waited
// for the command to be complete, and turn the NODE and ELEMENT pick
// classes off (end step E; E' ends the item first). An aborted command is
// finished the same way.
//
// A termination request (windup.h) is acted on only between commands: the
// abort test has already abandoned the running command (also one whose
// word was just read) and the read has reported the end of input, so the
// loop returns and the main program takes the windup road with no command
// half done.
#include "control/main/mainloop.h"

#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/cmdinput/input_seam.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/modelfile.h"
#include "control/main/modelnumbers.h"
#include "control/main/program_seam.h"
#include "control/main/quickcmd.h"
#include "control/main/roads.h"
#include "control/main/setcmd.h"
#include "control/main/startup.h"
#include "control/main/windup.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/record_wait.h"
#include "platform/gui/gui.h"
#include "platform/sys/sys.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/text/text.h"
#include "runtime/util/msglog.h"
#include "runtime/util/startstop.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Journal rule of a command: always, never, or when the integer control
// parameter of that code is 1.
constexpr std::int32_t kAlways = 1;
constexpr std::int32_t kNever = 0;

struct CommandInfo {
  std::string_view word;
  std::int32_t journal;  // kAlways, kNever, 164 or 165
  std::int32_t picture;  // 0 none, 1 changes the model, 2 draws a new picture
};

constexpr std::array<CommandInfo, kCommandCount> kCommands = {{
    {"NODE", kAlways, 1},
    {"MASS-ON-NODE", kAlways, 0},
    {"INITIAL-CONDITION", kAlways, 0},
    {"ELEMENT", kAlways, 1},
    {"DEFINE", kAlways, 1},
    {"GENERATE", kAlways, 1},
    {"PROPERTY", kAlways, 0},
    {"TRANSFORMATION", kAlways, 0},
    {"BOUNDARY", kAlways, 0},
    {"LINEAR-DEPENDENCY", kAlways, 0},
    {"LOAD", kAlways, 0},
    {"COPY", kAlways, 1},
    {"CHANGE", kAlways, 1},
    {"RENUMBER", kAlways, 0},
    {"PRINT", ctl::kJournalPrint, 0},
    {"DISPLAY", ctl::kJournalGraphics, 2},
    {"LABEL", ctl::kJournalGraphics, 0},
    {"ROTATE", ctl::kJournalGraphics, 0},
    {"ZOOM", ctl::kJournalGraphics, 0},
    {"PLOT", ctl::kJournalGraphics, 0},
    {"READ", kNever, 1},
    {"WRITE", kNever, 0},
    {"SET", kAlways, 0},
    {"ALIGN", kAlways, 0},
    {"RE-DISPLAY", ctl::kJournalGraphics, 0},
    {"ADD-DISPLAY", ctl::kJournalGraphics, 0},
    {"SPLIT", kAlways, 1},
    {"CREATE", kAlways, 1},
    {"ASSIGN", kAlways, 1},
    {"DELETE", kAlways, 1},
    {"#", kNever, 0},
    {"EXIT", kNever, 0},
}};

bool journalled(std::int32_t index) {
  const std::int32_t rule = kCommands[static_cast<std::size_t>(index - 1)].journal;
  if (rule == kAlways || rule == kNever) return rule == kAlways;
  return int_item(rule) == 1;
}

RoadEnd set_road(LoopState& loop) {
  std::int32_t model_file = 0;
  std::int32_t display = 0;
  SETCM(model_file, display, loop.picture_shown);
  if (model_file != 0) loop.picture_shown = 0;
  if (display != 0 || model_file != 0) loop.labels = 0;
  // SET MODEL-FILE that could not open a model file has said so; with no
  // model there is nothing left to work on.
  if (!model_file_open()) loop.stop = 1;
  return RoadEnd::E;
}

RoadEnd hash_road(LoopState&) {
  DONEXT(int_item(ctl::kCommandFileUnit));
  return RoadEnd::E;
}

// Roads of the commands 1..31 (index 0 unused).
using RoadTable = std::array<CommandRoad, kCommandHash + 1>;

// The loop's own road of a command: its lists and item loops, with the
// handlers the higher subsystems have put in (roads.h).
RoadEnd standard_road(LoopState& loop) { return command_road(loop.index, loop); }

RoadTable start_roads() {
  RoadTable roads{};
  roads.fill(standard_road);
  roads[kCommandSet] = set_road;
  roads[kCommandHash] = hash_road;
  return roads;
}

RoadTable& roads() {
  static RoadTable table = start_roads();
  return table;
}

// EXIT: journalling back on for what follows, and the interface file
// written unattended when WRITE-SUPERELEMENT asks for it.
void exit_steps() {
  WRILOG();
  JOURON();
  std::int32_t supno = 0;
  std::int32_t status = 0;
  GETARI("WRITE-SUPERELEMENT", supno, status);
  if (status != 0) return;
  if (program_seam().WRITCM != nullptr)
    program_seam().WRITCM(1);
  else
    report_unavailable("WRITE (WRITE-SUPERELEMENT AT EXIT)");
}

void reset_display_state() {
  DisplayState& d = command_state().display;
  d.kind = 1;
  d.joint_node = NONEPT();
  d.saved_eye[0] = d.saved_eye[1] = d.saved_eye[2] = 0.0f;
  d.saved_eye_set = 0;
}

// Set when a file the run was asked for could not be written.
bool& failed_output() {
  static bool failed = false;
  return failed;
}

// A run whose message log is another run's writes its own: said first
// thing, since the usual name does not find it.
void tell_message_log_name() {
  std::string usual, own;
  if (!own_message_log(usual, own)) return;
  MSGPUT("THE MESSAGE LOG OF THIS RUN IS " + own + ":");
  MSGPUT(usual + " IS WRITTEN BY ANOTHER RUN");
  MSGUSE(0);
}

bool pick_interface() {
  std::string value(14, ' ');
  std::int32_t status = 0;
  GETARC("INTERFACE", value, status);
  CASCNV(value, "Upper");
  return std::string_view(value).substr(0, static_cast<std::size_t>(LENTRM(value))) == "PICK";
}

}  // namespace

std::string_view command_word(std::int32_t index) {
  if (index < 1 || index > kCommandCount) return {};
  return kCommands[static_cast<std::size_t>(index - 1)].word;
}

void install_command_road(std::int32_t index, CommandRoad road) {
  if (index < 1 || index >= kCommandHash || index == kCommandSet) {
    MSGPUT("NO COMMAND ROAD FOR INDEX $$$$$$$$");
    MSGINT(index);
    MSGSYS("MS5048");
  }
  roads()[static_cast<std::size_t>(index)] = road != nullptr ? road : standard_road;
}

void reset_command_roads() { roads() = start_roads(); }

void report_unavailable(std::string_view function) {
  MSGPUT("NOT AVAILABLE IN THIS BUILD: $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
  MSGTXT(function);
  MSGPUT("NOTHING HAS BEEN CHANGED");
  MSGUSE(-1);
}

RoadEnd unavailable_road(LoopState& loop) {
  // Not journalled: a replay by a build that has the command must not
  // find a bare command word without its parameters.
  JOUROF();
  report_unavailable(command_word(loop.index));
  return RoadEnd::E;
}

void MS5048(std::int32_t FLAG) {
  if (FLAG == 0) MSGSYS("MS5048");
  reset_display_state();
  LoopState loop;
  std::vector<std::string> words;
  for (const CommandInfo& c : kCommands) words.push_back(fitted_text(c.word, 20));
  CMDINI(4);
  InputSeam hooks;
  hooks.ItemEnded = save_point_if_due;
  hooks.SelectionStarts = save_point_before_selection;
  hooks.ModelChanges = model_changes;
  install_input_seam(hooks);
  fio::set_wait_hook(save_point_at_wait);
  if (pick_interface()) {
    if (!program_seam().picture_window) {
      MSGPUT("INTERFACE=PICK: NO PICTURE WINDOW IN THIS BUILD, COMMANDS ARE READ AS LINES");
      MSGUSE(1);
    } else if (!gui::window_system().takes_input()) {
      // Without a display (and without an event script) the picture window
      // would ask where nobody can see it.
      MSGPUT("INTERFACE=PICK: NO DISPLAY, THE PROGRAM RUNS WITHOUT WINDOWS");
      MSGPUT("COMMANDS ARE READ AS LINES");
      MSGUSE(1);
    } else {
      PCKSET();
      loop.picture_shown = 1;
    }
  }
  const ProgramSeam& seam = program_seam();
  for (;;) {
    // A termination request has abandoned the command in hand and said
    // so; no further line is read.
    if (termination_requested() != 0) return;
    loop.item_flag = 0;
    std::int32_t index = 0;
    NXTCOM(index, "#", words, kCommandCount);
    if (index == -1) return;
    // A request that came while the word was read abandons the command
    // here, as the abort key does: the word is journalled with the abort
    // characters, and a command file says where it stopped.
    if (TRMNAT() == 1) continue;
    if (index < 1 || index > kCommandCount) index = 1;
    loop.index = index;
    if (journalled(index))
      JOURON();
    else
      JOUROF();
    const std::int32_t picture_rule = kCommands[static_cast<std::size_t>(index - 1)].picture;
    if (picture_rule == 1) {
      std::int32_t redraws = 0;
      seam.PICFLG(2, redraws);
      if (redraws == 0) loop.picture_shown = 0;
    } else if (picture_rule == 2) {
      loop.picture_shown = 1;
    }
    if (int_item(ctl::kNextFreeNumbers) == 1) NUMUPD();
    if (index == kCommandExit) {
      exit_steps();
      return;
    }
    // A command that the log may leave out (journalled by a setting) is
    // taken to leave the model alone but for the marks of its selections:
    // an abort ends its work at once.
    const std::int32_t rule = kCommands[static_cast<std::size_t>(index - 1)].journal;
    begin_command(rule != kAlways && rule != kNever);
    const RoadEnd end = roads()[static_cast<std::size_t>(index)](loop);
    if (end == RoadEnd::EndItem) CMDEND();
    WRILOG();
    // An abort that came while the command changed the model stops, now
    // that the command is whole in the log, what follows it.
    end_command();
    // The logs are written a command at a time.
    flush_logs();
    save_point_if_due();
    seam.PCKSTA(20, 0);
    seam.PCKSTA(10, 0);
    if (loop.stop != 0) return;
  }
}

void PCKSET() {
  const ProgramSeam& seam = program_seam();
  PICWIN(1);
  std::vector<std::string> ident = {std::string(10, ' '),  std::string(100, ' '),
                                    std::string(10, ' '),  std::string(10, ' '),
                                    std::string(100, ' '), std::string(11, ' ')};
  BLMIDN(ident[0], ident[1], ident[2], ident[3], ident[4], ident[5]);
  std::array<float, 4> rect{};
  seam.BANPIC(ident, 1, rect);
  seam.PCKICN(rect, 0, 1, 1);
  const PictureParameters& p = seam.params();
  seam.PCKCLS(10, "NODE", p.ints[8], 1);
  seam.PCKCLS(20, "ELEMENT", p.ints[10], 1);
  seam.PCKCLS(170, "SET", p.ints[10], 1);
  seam.PLSDEF("SET", 8, 170);
  std::int32_t set = NONEPT();
  for (GSETNX(set); set != NONEPT(); GSETNX(set)) {
    std::string name(8, ' ');
    std::int32_t count = 0;
    DMGNAM(set, name, count);
    if (LENTRM(name) > 0) seam.PLSADD("SET", name, LENTRM(name));
  }
  TRMNAT();
  std::int32_t on = 1;
  seam.PICFLG(1, on);
  seam.DWESIN(1, 2);
  seam.DWESIN(2, 1);
}

void RDWCBK() {
  if (program_seam().REDISP != nullptr) program_seam().REDISP(1);
}

void note_failed_output() {
  failed_output() = true;
  stop_command_file("A COMMAND FAILED");
}

std::int32_t BLMMAI() {
  const ProgramSeam& seam = program_seam();
  failed_output() = false;
  std::string tag(10, ' '), description(100, ' '), version(10, ' '), field4(10, ' '),
      field5(100, ' '), date(11, ' ');
  BLMIDN(tag, description, version, field4, field5, date);
  std::string header(5, ' ');
  std::int32_t status = 0;
  GETARC("HEADER", header, status);
  CASCNV(header, "Upper");
  if (LENTRM(header) == 0) header = "SHORT";
  // A run whose commands cannot be read, or whose model could keep no
  // command log where every run finds it, does nothing: no model file is
  // made, opened or pushed aside for it, and the message log of the run
  // before stays as it is. Its unit is still the terminal, which the
  // message window writes.
  const std::int32_t log_unit = set_message_log_unit(0);
  if (!start_up_input_readable(text_item(ctl::kJournalExtension, 10))) return 1;
  if (!start_up_log_free()) return kExitUsage;
  if (!start_up_input_free(tag)) return kExitUsage;
  set_message_log_unit(log_unit);
  // A model in use by another run is refused before the message log is
  // moved aside or anything else is touched.
  if (!claim_start_up_files()) return 1;
  std::int32_t started = 0;
  PRGSTA(tag, description, version, field4, field5, date, header, started);
  tell_message_log_name();

  CPYFIL(int_item(ctl::kOutputUnit), int_item(ctl::kTextFileUnit),
         text_item(ctl::kTextFileDirectory, 8), text_item(ctl::kProgramName, 10),
         text_item(ctl::kTextFileExtension, 4));
  seam.PWDHND(text_item(ctl::kProgramName, 10), version);
  seam.RDWBUT(RDWCBK);
  seam.PRTBUT(seam.PICKIN);
  QCKCMD();

  std::int32_t supno = 0;
  std::int32_t formatted = 0;
  OPNMOD(1, supno, formatted, status);
  release_model_files();
  if (termination_requested() != 0) terminate_on_request();
  // An abort right after a successful opening skips the commands only: the
  // model file is still saved and closed.
  const bool aborted = TRMNAT() == 1;
  if (status == 0 && !aborted) MS5048(1);
  if (termination_requested() != 0) terminate_on_request();
  report_lost_display();

  std::int32_t code = 1;
  if (model_file_open()) {
    SAVCTL();
    sys::signal_point("exit-saved");
    seam.RELDEV(0);
    code = last_save_status() == 0 ? 0 : 1;
  }
  // Pictures asked for were not shown, or the windows' input ended early.
  if (code == 0 && (failed_output() || gui::display_lost())) code = 1;
  // A rollback file left beside its model file (said when it was closed).
  if (code == 0 && rollback_left_status() != 0) code = 1;
  // The model is saved; the code tells a script that not all of the
  // command-input file was run.
  if (code == 0 && command_file_cut_short()) code = kExitCommandFileCutShort;
  // A request to end the run that came during the windup: the model stays
  // saved, and the run ends as a terminated one, said while the message
  // log is still open.
  code = exit_code_after_request(code);
  // A failure to write out the message log's last lines is told and
  // counted (output_failed) before the log is closed.
  flush_logs();
  PRGSTP(text_item(ctl::kProgramName, 8));
  return code;
}

}  // namespace blm
