// The SET command: a loop over the SET list; each option asks its own
// questions through the command input and writes control parameters.
//
// Reading protocol: every question is followed by the abort test; an abort
// returns from SETCM at once and keeps what was already set. A refused value
// is reported with a catalogue message (severity -1), backed up with
// NEWTRY (1) and asked again with the same default.
#include "control/main/setcmd.h"

#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/mainloop.h"
#include "control/main/modelfile.h"
#include "control/main/numbering.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "platform/fio/read_only.h"
#include "runtime/messages/messages.h"
#include "runtime/print/print.h"
#include "runtime/util/units.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Alternatives of the SET list, in list order.
enum SetOption : std::int32_t {
  // The values are the 1-based positions in list -401, and SETCM switches on the answer without
  // translating it, so the order here must follow the list. kEnd comes to 22, which is also the
  // number of alternatives ask_list has room for.
  kPrint = 1,
  kGraphics,
  kCoordinateTolerance,
  kAngleTolerance,
  kUnitVectorTolerance,
  kCommandInputFile,
  kModelFile,
  kElementLoadDistanceMode,
  kWriteMode,
  kLegalGap,
  kDisplayGap,
  kZeroGap,
  kPlot,
  kNumberingAutomatic,
  kDefault,
  kCanStubLengths,
  kJournalling,
  kAlignmentAutomatic,
  kLinearDependencyMode,
  kSoilProfileXY,
  kAssignOptions,
  kEnd,
};

std::string prompt_text(std::int32_t code) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  return text;
}

bool aborted() { return TRMNAT() == 1; }

// Asks list CODE with its own default, or with DEFLT when DEFLT >= 0. The
// answer's index goes to CHOICE; false after an abort.
bool ask_list(std::int32_t code, std::int32_t& choice, std::int32_t deflt = -1) {
  // Title and alternatives are blank fields of fixed width that BLMNXA fills in. The 22 entries
  // are the capacity passed to it, just enough for the SET list, so a longer list needs a larger
  // vector here.
  std::string title(80, ' ');
  std::vector<std::string> alts(22, std::string(40, ' '));
  std::int32_t own = 0;
  std::int32_t count = 0;
  BLMNXA(code, static_cast<std::int32_t>(alts.size()), own, title, alts, count);
  // DEFLT of -1 means the list's own default. Callers whose default depends on the current state
  // pass 1 or 2.
  NXTALT(choice, deflt >= 0 ? deflt : own, title, alts, count);
  return !aborted();
}

// Only for messages without fields to fill. Where a name or number belongs in the text, the
// callers write the sequence out, because MSGTXT and MSGINT must come between BLMMSG and MSGUSE.
void reject(std::int32_t message) {
  BLMMSG(message);
  MSGUSE(-1);
  NEWTRY(1);
}

// A real with the current value as default, asked until LEGAL accepts it
// (refusals reported with MESSAGE); false after an abort.
template <class Legal>
bool ask_real(std::string_view prompt, float deflt, std::int32_t message, Legal legal, float& value) {
  for (;;) {
    float answer = 0.0f;
    NXTREA(answer, deflt, prompt);
    // Tested before LEGAL, so an abort is never reported as an illegal value. VALUE is written
    // only on acceptance and keeps the caller's value after an abort.
    if (aborted()) return false;
    if (legal(answer)) {
      value = answer;
      return true;
    }
    reject(message);
  }
}

// A real control parameter asked with prompt PROMPT, stored once legal,
// then the end of the item.
template <class Legal>
bool set_real(std::int32_t prompt, std::int32_t item, std::int32_t message, Legal legal) {
  float value = 0.0f;
  if (!ask_real(prompt_text(prompt), real_item(item), message, legal, value)) return false;
  PUTR(item, value);
  CMDEND();
  return true;
}

// ON/OFF with the opposite of the current state as default; ON is written
// to the command log at once.
bool toggle(std::int32_t list, std::int32_t item) {
  std::int32_t choice = 0;
  // A state of 1 offers choice 2 (OFF), anything else offers choice 1 (ON), so an empty answer
  // flips the setting.
  if (!ask_list(list, choice, int_item(item) == 1 ? 2 : 1)) return false;
  if (choice == 1) {
    WRILOG();
    PUTI(item, 1);
  } else if (choice == 2) {
    PUTI(item, 0);
  }
  return true;
}

bool ask_page_size(std::int32_t item) {
  std::int32_t lines = 0;
  NXTINT(lines, int_item(item), prompt_text(-5302));
  if (aborted()) return false;
  // A negative length is not refused but stored as 0: PAGESIZE SCREEN -5 gives 0.
  PUTI(item, lines < 0 ? 0 : lines);
  CMDEND();
  return true;
}

// Runs its own loop on list -402, so several print settings can follow one PRINT. Each is stored
// as soon as it is answered; true means END and goes back to the SET list, false means an abort
// and ends SET.
bool set_print() {
  for (;;) {
    std::int32_t choice = 0;
    if (!ask_list(-402, choice)) return false;
    std::int32_t sub = 0;
    switch (choice) {
      case 1:  // DESTINATION
        if (!ask_list(-403, sub)) return false;
        if (sub == 1) PUTI(ctl::kPrintDestination, 1);
        if (sub == 2) PUTI(ctl::kPrintDestination, 0);
        CMDEND();
        break;
      case 2:  // FILE
        if (!ask_list(-404, sub)) return false;
        if (sub == 1) {
          std::string name(40, ' ');
          std::int32_t length = 0;
          NXTTXT(name, length, text_item(ctl::kPrintFileName, 40), prompt_text(-5303));
          if (aborted()) return false;
          PUTC(ctl::kPrintFileName, name);
          PUTI(ctl::kPrintFileKind, 1);
          // Cleared once the new name and kind are stored and before MAIHDG is called, so that the
          // call finds the state of a print file not yet started rather than that of the previous
          // one.
          command_state().print_file_started = 0;
          MAIHDG({}, 0, 1);
        } else if (sub == 2) {
          PUTI(ctl::kPrintFileKind, 0);
        }
        CMDEND();
        break;
      case 3: {  // FORMAT
        // ask_list keeps the alternative texts to itself, but here the text is the value: the
        // first letter of the chosen alternative is stored, so FORMAT G stores "G". Hence the
        // direct calls of BLMNXA and NXTALT.
        std::string title(80, ' ');
        std::vector<std::string> alts(3, std::string(40, ' '));
        std::int32_t own = 0;
        std::int32_t count = 0;
        BLMNXA(-405, 3, own, title, alts, count);
        NXTALT(sub, own, title, alts, count);
        if (aborted()) return false;
        // SUB becomes an index into ALTS, so an answer outside 1 to COUNT must store nothing.
        if (sub >= 1 && sub <= count)
          PUTC(ctl::kNumberFormat, alts[static_cast<std::size_t>(sub - 1)].substr(0, 1));
        break;
      }
      case 4:  // TABLE
        if (!ask_list(-406, sub)) return false;
        // The second answer overwrites the first in SUB, and it alone decides the form: 1 stores
        // 5, 2 stores 6.
        if (!ask_list(-408, sub)) return false;
        if (sub == 1) PUTI(ctl::kBoundaryTableForm, 5);
        if (sub == 2) PUTI(ctl::kBoundaryTableForm, 6);
        CMDEND();
        break;
      case 5:  // PAGESIZE
        if (!ask_list(-407, sub)) return false;
        // No CMDEND in this case, as ask_page_size calls it after storing. Another answer, such as
        // END, changes nothing and returns to the PRINT list.
        if (sub == 1 && !ask_page_size(ctl::kScreenPageLength)) return false;
        if (sub == 2 && !ask_page_size(ctl::kFilePageLength)) return false;
        break;
      default:  // END
        return true;
    }
  }
}

bool set_command_input_file() {
  const std::string prefix = text_item(ctl::kFilePrefix, 40);
  // Read before the loop, because PUTC below stores each new name before its file is opened. A
  // later pass therefore still hands NXTTXT the name that was in force when the command began.
  const std::string current = text_item(ctl::kCommandFileName, 40);
  const std::string model = text_item(ctl::kModelFileName, 40);
  const std::int32_t unit = int_item(ctl::kCommandFileUnit);
  for (;;) {
    std::string name(40, ' ');
    std::int32_t length = 0;
    DEFOFF();
    NXTTXT(name, length, current, prompt_text(-5303));
    if (aborted()) return false;
    // Comes after the question, so that a run without interactive input still reads the name off
    // its command line, but then changes nothing and goes on with SET.
    if (INTACT() == 0) return true;
    // The command log bears the model's name and takes the same extension, so this name would open
    // the log as input. Both texts are 40-character fields, so the padding does not disturb the
    // comparison.
    if (name == model) {
      reject(-28);
      continue;
    }
    PUTC(ctl::kCommandFileName, name);
    CMDEND();
    // The old file has to be closed before its unit is opened again. The flag is cleared with it,
    // so that a failed opening below leaves no file marked as open.
    if (int_item(ctl::kCommandFileOpen) == 1) {
      std::int32_t status = 0;
      CLSJNL(unit, status);
      PUTI(ctl::kCommandFileOpen, 0);
    }
    std::int32_t status = 0;
    // The extension is passed apart from the name: CMDS is opened as CMDS.JNL. BLDFNM then puts
    // together the same full name from the same parts, for fio and for the error message.
    OPNJNL(unit, prefix, name, text_item(ctl::kJournalExtension, 10), "OLD", status);
    std::string full(90, ' ');
    BLDFNM(prefix, name, text_item(ctl::kJournalExtension, 10), full);
    if (status == 0) {
      // FULL is a 90-character blank-padded field; LENTRM cuts it so that the padding does not
      // become part of the file name.
      fio::keep_read_only(std::string_view(full).substr(0, static_cast<std::size_t>(LENTRM(full))));
      PUTI(ctl::kCommandFileOpen, 1);
      return true;
    }
    // The message's fields are filled in order: the kind of file, its full name, then the status
    // of the opening. Because of them reject() cannot be used, though the retry is the same.
    BLMMSG(-5);
    MSGTXT("INPUT");
    MSGTXT(std::string_view(full).substr(0, static_cast<std::size_t>(LENTRM(full))));
    MSGOPR(status);
    MSGUSE(-1);
    NEWTRY(1);
  }
}

// SET MODEL-FILE: the model saved and closed, the defaults set anew, and a
// model file opened again. When none could be opened that is said here;
// the command loop then ends the run.
bool set_model_file(std::int32_t& model_file) {
  // Without interactive input, as inside a command-input file, the model is left open and
  // untouched. The false result ends SET as an abort would, with MODEL_FILE still 0.
  if (INTACT() == 0) return false;
  // Opened again, the same model was never free for another run.
  keep_model_files();
  // SAVCTL must come before CTLDEF: the parameters go into the model file first and only then give
  // way to the defaults. In the other order the user's settings would be lost; as it is, a
  // COORDINATE-TOLERANCE of 0.5 is back after the reopening.
  SAVCTL();
  CTLDEF();
  set_up_record_layouts(false);
  std::int32_t supno = 0;
  std::int32_t formatted = 0;
  std::int32_t status = 0;
  OPNMOD(1, supno, formatted, status);
  // Placed before every return below, so that the hold taken by keep_model_files ends whether the
  // opening worked or not.
  release_model_files();
  // The abort is noted at once but acted on only after the check for an open model, so that an
  // abort which leaves no model is still reported.
  const bool stop = aborted();
  if (!model_file_open()) {
    MSGPUT("SET MODEL-FILE: NO MODEL FILE COULD BE OPENED, THE PROGRAM STOPS");
    MSGUSE(-1);
    return false;
  }
  if (stop) return false;
  model_file = 1;
  return true;
}

bool set_numbering() {
  std::int32_t on = 0;
  AUTNUM(on);
  std::int32_t choice = 0;
  // The default is the opposite of the state AUTNUM returns, as in toggle(). The list has two more
  // alternatives, so toggle() itself does not fit.
  if (!ask_list(-414, choice, on == 1 ? 2 : 1)) return false;
  switch (choice) {
    case 1:  // ON, journalled as OFF
      VOKRLG(fitted_text("OFF", 24), 1);
      WRILOG();
      SETAUT(1);
      break;
    case 2:
      SETAUT(0);
      break;
    // Choices 3 and 4 are OLD-SYSTEM and NEW-SYSTEM. They select the numbering system only and do
    // not call SETAUT.
    case 3:
      PUTI(ctl::kNextFreeNumbers, 0);
      break;
    case 4:
      PUTI(ctl::kNextFreeNumbers, 1);
      break;
    default:
      break;
  }
  return true;
}

// A default section (ITEM 160) or material (ITEM 161): NONE or the number
// of an existing one.
struct DefaultKind {
  // This control parameter holds the record's pointer, or NONEPT() for no default, not the number
  // the user types.
  std::int32_t item;
  std::int32_t list;
  std::int32_t undefined;  // message for a number with no record
  // Turns the stored pointer into the number offered as default; called only when the pointer is
  // not NONEPT().
  std::int32_t (*number_of)(std::int32_t pointer);
  // The way back for a typed number; NONEPT() as the result means there is no such record, and the
  // answer is refused.
  std::int32_t (*pointer_of)(std::int32_t number);
};

std::int32_t section_number(std::int32_t pointer) {
  std::int32_t number = 0, kind = 0, extra = 0, count = 0;
  GSCTP(pointer, number, kind, extra, nullptr, count);
  return number;
}
std::int32_t section_pointer(std::int32_t number) {
  // Preset so that a number without a record can come back as NONEPT(), the value set_default_one
  // tests for.
  std::int32_t pointer = NONEPT();
  GIPSCT(number, pointer);
  return pointer;
}
std::int32_t material_number(std::int32_t pointer) {
  std::int32_t number = 0, kind = 0, count = 0;
  GMATP(pointer, number, kind, nullptr, count);
  return number;
}
std::int32_t material_pointer(std::int32_t number) {
  std::int32_t pointer = NONEPT();
  GIPMAT(number, pointer);
  return pointer;
}

constexpr DefaultKind kDefaultSection = {ctl::kDefaultSection, -416, -708, section_number,
                                         section_pointer};
constexpr DefaultKind kDefaultMaterial = {ctl::kDefaultMaterial, -417, -706, material_number,
                                          material_pointer};

bool set_default_one(const DefaultKind& kind) {
  for (;;) {
    const std::int32_t current = int_item(kind.item);
    std::int32_t number = 0;
    if (current == NONEPT())
      DEFOFF();
    else
      number = kind.number_of(current);
    // These two calls prepare the list question for an integer beside its fixed alternative, so
    // they must precede ask_list. NUMBER is the current default's number, or 0 after DEFOFF when
    // there is none.
    PUTINT(number);
    ALTINT();
    std::int32_t choice = 0;
    if (!ask_list(kind.list, choice)) return false;
    if (choice == 1) {
      PUTI(kind.item, NONEPT());
      return true;
    }
    // Any choice but 1 (NONE) is taken as a typed number, which GETINT fetches.
    const std::int32_t wanted = GETINT();
    const std::int32_t pointer = kind.pointer_of(wanted);
    if (pointer != NONEPT()) {
      PUTI(kind.item, pointer);
      return true;
    }
    BLMMSG(kind.undefined);
    MSGINT(wanted);
    MSGUSE(-1);
    NEWTRY(1);
  }
}

// Loops until another answer such as END, so DEFAULT SECTION 5 needs an END of its own before the
// one that ends SET.
bool set_default() {
  for (;;) {
    std::int32_t choice = 0;
    if (!ask_list(-415, choice)) return false;
    if (choice == 1) {
      if (!set_default_one(kDefaultSection)) return false;
    } else if (choice == 2) {
      if (!set_default_one(kDefaultMaterial)) return false;
    } else {
      return true;
    }
  }
}

bool set_can_stub() {
  static constexpr std::int32_t kPrompts[4] = {-5308, -5309, -5310, -5311};
  for (std::int32_t i = 0; i < 4; ++i) {
    // The four parameters must have consecutive item numbers from kCanLengthFactor on, in the
    // order of kPrompts: can length factor, minimum can length, stub length factor, minimum stub
    // length.
    const std::int32_t item = ctl::kCanLengthFactor + i;
    float value = 0.0f;
    if (!ask_real(prompt_text(kPrompts[i]), real_item(item), -215, [](float v) { return v >= 0.0f; }, value))
      return false;
    // Stored one by one, so a refusal or abort at the second value keeps the first. CMDEND waits
    // until after the loop, which lets all four stand on one line.
    PUTR(item, value);
  }
  CMDEND();
  return true;
}

bool set_journalling() {
  std::int32_t choice = 0;
  if (!ask_list(-418, choice)) return false;
  if (choice == 1) return toggle(-419, ctl::kJournalGraphics);
  if (choice == 2) return toggle(-419, ctl::kJournalPrint);
  return true;
}

bool set_linear_dependency_mode() {
  std::int32_t choice = 0;
  // toggle() cannot serve here, as the stored values run the other way: choice 1 stores 0 and
  // choice 2 stores 1. The default is still the opposite of the current state.
  if (!ask_list(-421, choice, int_item(ctl::kLinearDependencyMode) == 0 ? 2 : 1)) return false;
  if (choice == 1) {
    WRILOG();
    PUTI(ctl::kLinearDependencyMode, 0);
  } else if (choice == 2) {
    PUTI(ctl::kLinearDependencyMode, 1);
  }
  return true;
}

bool set_soil_profile() {
  float x = 0.0f;
  NXTREA(x, real_item(ctl::kSoilProfileX), fitted_text("X-COORDINATE", 70));
  if (aborted()) return false;
  // X is stored before Y is asked, so an abort at the second question leaves the new X with the
  // old Y. Any value is accepted, negative ones too.
  PUTR(ctl::kSoilProfileX, x);
  float y = 0.0f;
  NXTREA(y, real_item(ctl::kSoilProfileY), fitted_text("Y-COORDINATE", 70));
  if (aborted()) return false;
  PUTR(ctl::kSoilProfileY, y);
  return true;
}

bool set_assign_options() {
  std::int32_t choice = 0;
  if (!ask_list(-422, choice)) return false;
  if (choice == 1) return toggle(-423, ctl::kAssignManualNumbering);
  if (choice == 2) return toggle(-423, ctl::kAssignSectionNumbers);
  return true;
}

// The display dialogues belong to the drawing subsystem.
bool hand_over(void (*dialogue)(), std::string_view name) {
  if (dialogue != nullptr)
    dialogue();
  else
    report_unavailable(name);
  return !aborted();
}

}  // namespace

void SETCM(std::int32_t& MODEL_FILE, std::int32_t& DISPLAY, std::int32_t& PICTURE_SHOWN) {
  // Both are cleared before the first question, so they are defined even after an immediate abort.
  // PICTURE_SHOWN is not touched here, since it carries a value in.
  MODEL_FILE = 0;
  DISPLAY = 0;
  const ProgramSeam& seam = program_seam();
  for (;;) {
    std::int32_t choice = 0;
    if (!ask_list(-401, choice)) return;
    bool go_on = true;
    switch (choice) {
      case kPrint:
        go_on = set_print();
        break;
      case kGraphics:
        // BLMSEG takes arguments, so it does not fit hand_over(), and the same null check is
        // written out here.
        if (seam.BLMSEG != nullptr)
          seam.BLMSEG(DISPLAY, PICTURE_SHOWN);
        else
          report_unavailable("SET GRAPHICS");
        go_on = !aborted();
        break;
      case kCoordinateTolerance:
        go_on = set_real(-5301, ctl::kCoordinateTolerance, -18, [](float v) { return v >= 0.0f; });
        break;
      case kAngleTolerance:
        // The upper bound is excluded: 44.9 is accepted, 45 is refused with message -18 and asked
        // again.
        go_on = set_real(-5301, ctl::kAngleTolerance, -18,
                         [](float v) { return v >= 0.0f && v < 45.0f; });
        break;
      case kUnitVectorTolerance:
        go_on = set_real(-5301, ctl::kUnitVectorTolerance, -18,
                         [](float v) { return v >= 0.0f && v < 0.5f; });
        break;
      case kCommandInputFile:
        go_on = set_command_input_file();
        break;
      case kModelFile:
        go_on = set_model_file(MODEL_FILE);
        break;
      case kElementLoadDistanceMode: {
        std::int32_t mode = 0;
        // Unlike toggle(), this offers the current mode as default, so an empty answer changes
        // nothing. WRITE-MODE below does the same.
        go_on = ask_list(-409, mode, int_item(ctl::kElementLoadDistance) == 1 ? 1 : 2);
        if (go_on && mode == 1) PUTI(ctl::kElementLoadDistance, 1);
        if (go_on && mode == 2) PUTI(ctl::kElementLoadDistance, 0);
        break;
      }
      case kWriteMode: {
        std::int32_t mode = 0;
        go_on = ask_list(-411, mode, int_item(ctl::kWriteMode) == 2 ? 2 : 1);
        // The stored values are 0 and 2, not the list positions 1 and 2; a current value other
        // than 2 offers choice 1.
        if (go_on && mode == 1) PUTI(ctl::kWriteMode, 0);
        if (go_on && mode == 2) PUTI(ctl::kWriteMode, 2);
        break;
      }
      case kLegalGap: {
        float gap = 0.0f;
        go_on = ask_real(
            prompt_text(-5305), real_item(ctl::kLegalGap), -18, [](float v) { return v >= 0.0f; },
            gap);
        if (go_on) {
          PUTR(ctl::kLegalGap, gap);
          // The other two limits follow the legal gap: 0.1 gives a display limit of 0.2 and a zero
          // gap of 0.001. Values given by DISPLAY-GAP or ZERO-GAP must therefore come after
          // LEGAL-GAP, or they are overwritten.
          PUTR(ctl::kGapDisplayLimit, 2.0f * gap);
          // A legal gap of 0 would make the zero gap 0, which ZERO-GAP itself refuses, so the old
          // value stays.
          if (gap > 0.0f) PUTR(ctl::kZeroGap, 0.01f * gap);
          CMDEND();
        }
        break;
      }
      case kDisplayGap:
        go_on = set_real(-5306, ctl::kGapDisplayLimit, -18, [](float v) { return v >= 0.0f; });
        break;
      case kZeroGap:
        go_on = set_real(-5307, ctl::kZeroGap, -18, [](float v) { return v > 0.0f; });
        break;
      case kPlot:
        go_on = hand_over(seam.BLMSPL, "SET PLOT");
        break;
      case kNumberingAutomatic:
        go_on = set_numbering();
        break;
      case kDefault:
        go_on = set_default();
        break;
      case kCanStubLengths:
        go_on = set_can_stub();
        break;
      case kJournalling:
        go_on = set_journalling();
        break;
      case kAlignmentAutomatic:
        go_on = toggle(-420, ctl::kAutomaticAlignment);
        break;
      case kLinearDependencyMode:
        go_on = set_linear_dependency_mode();
        break;
      case kSoilProfileXY:
        go_on = set_soil_profile();
        break;
      case kAssignOptions:
        go_on = set_assign_options();
        break;
      default:  // END
        return;
    }
    // False comes from an abort, and also from MODEL-FILE when it did nothing or could open no
    // model; in each case the rest of the SET list is not asked.
    if (!go_on) return;
  }
}

}  // namespace blm
