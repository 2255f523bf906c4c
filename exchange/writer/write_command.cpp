// The WRITE command. The number asked for is the super-element type number
// that names the file and stands in its "IDENT" record; the super element
// written is always the current one.
#include "exchange/writer/write_command.h"

#include <array>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "control/main/mainloop.h"
#include "control/vocab/vocab.h"
#include "exchange/renumber/renumber.h"
#include "exchange/writer/set_records.h"
#include "exchange/writer/writer_frame.h"
#include "jacket/piles/piles.h"
#include "jacket/templates/templates.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/eccentricity.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"
#include "runtime/options/options.h"
#include "runtime/util/padtext.h"
#include "runtime/util/units.h"

namespace blm {

namespace {

enum Option : std::int32_t {
  kNumber = 0,  // an integer answered at the option prompt
  kBandwidth = 1,
  kProfile = 2,
  kNoOptimisation = 3,
  kTemplates = 4,
  kEndCut = 5,
  kEnd = 6,
};

// What the soil template leaves for the pile/soil template: kept from one
// WRITE to the next for the whole run.
struct TemplateState {
  float confrc = 0.0f;
  float conlth = 0.0f;
  float zscour = 0.0f;
  std::int32_t layers = 0;
};

TemplateState& template_state() {
  static TemplateState s;
  return s;
}

// A file the command was to write has not been written as asked: the run
// is to end with a failing exit code.
void say_failed(std::string_view text, std::int32_t severity) {
  MSGPUT(text);
  MSGUSE(severity);
  note_failed_output();
}

// A text file that could not be closed (its last lines are lost), with
// the input/output status.
void say_close_failed(std::string_view text, std::int32_t closed) {
  MSGPUT(text);
  MSGOPR(closed);
  MSGUSE(2);
  note_failed_output();
}

void say(std::string_view text, std::int32_t severity) {
  MSGPUT(text);
  MSGUSE(severity);
}

void say_number(std::string_view text, std::int32_t value, std::int32_t severity) {
  MSGPUT(text);
  MSGINT(value);
  MSGUSE(severity);
}

// The current super element as the write needs it.
struct Current {
  std::int32_t type = 0;
  std::int32_t level = 0;
};

bool find_current(Current& c) {
  std::int32_t index = 0, status = 0, record = NONEPT();
  WHCSEL(c.type, index, status);
  if (status != 0) return false;
  GIPASU(c.type, 1, record, status);
  if (status != 0 || record == NONEPT()) return false;
  GASUDT(record, 312, c.level, status);
  if (status != 0) return false;
  PASUTG(record, 4, 0, status);
  return status == 0;
}

// An integer through list -142 with TITLE as its prompt and DEFLT as its
// default; false after END or an abort.
bool ask_number(std::string_view title, std::int32_t deflt, std::int32_t& value) {
  std::string list_title(80, ' ');
  std::vector<std::string> alts(1, std::string(40, ' '));
  std::int32_t own = 0, count = 0;
  BLMNXA(-142, 1, own, list_title, alts, count);
  ALTINT();
  PUTINT(deflt);
  std::int32_t choice = -1;
  NXTALT(choice, 0, title, alts, count);
  if (TRMNAT() != 0 || choice != 0) return false;
  value = GETINT();
  return true;
}

// A number of 0 or more; a negative answer is refused and asked again with
// the default REFUSED_DEFAULT gives for it.
template <class Again>
bool ask_not_negative(std::string_view title, std::int32_t deflt, std::int32_t& value,
                      Again again_default) {
  for (;;) {
    if (!ask_number(title, deflt, value)) return false;
    if (value >= 0) return true;
    say("Negative numbers not accepted", -1);
    NEWTRY(1);
    deflt = again_default(value);
  }
}

// The command goes into the log once it has written something, so that a
// replay of the log writes it again (the loop does not journal WRITE).
void journal() {
  JOURON();
  WRILOG();
}

// Opens the plain-text file PREFIX + NAME + ".INP" as a new file, under a
// temporary name until it is whole; reports and gives false on failure.
bool open_text(std::int32_t unit, std::string_view prefix, std::string_view name) {
  std::int32_t status = 0;
  open_staged(unit, prefix, name, ".INP", "FORMATTED", status);
  if (status == 0) return true;
  MSGPUT(std::string("Error occured when opening new ") + std::string(prefix) +
         std::string(name) + ".INP");
  MSGOPR(status);
  MSGUSE(2);
  note_failed_output();
  return false;
}

// Ends the text file FILE that a writer with status WRITTEN (0: all of it)
// wrote on UNIT: it gets its name when whole, else it goes. False, with
// the failure said (the file's name and the system's reason for a failed
// write or close), when it did not get its name.
bool close_text(std::int32_t unit, std::string_view file, std::int32_t written) {
  const std::int32_t lost = fio::write_failure(unit);
  std::int32_t closed = 0;
  close_staged(unit, written == 0, closed);
  if (lost != 0) {
    MSGPUT("Error occured when writing " + std::string(file));
    MSGOPR(lost);
    say_failed("Unable to write template files", 2);
    return false;
  }
  if (written != 0) {
    say_failed("Unable to write template files", 2);
    return false;
  }
  if (closed != 0) {
    say_close_failed("Error occured when closing " + std::string(file), closed);
    return false;
  }
  return true;
}

void write_end_cut() {
  const std::int32_t unit = int_item(ctl::kWriteInterfaceUnit);
  if (!open_text(unit, "END", "CUT")) return;
  std::int32_t status = 0;
  WENDCT(unit, status);
  journal();
  if (close_text(unit, "ENDCUT.INP", status > 0 ? status : 0))
    say("Endcut data successfully written", 0);
}

void write_templates() {
  TemplateState& t = template_state();
  const std::int32_t unit = int_item(ctl::kWriteInterfaceUnit);
  std::int32_t soil = 1;
  for (;;) {
    if (!ask_number("SOIL ID", 1, soil)) return;
    if (soil == 0 || soil == 1) break;
    say("Currently only SOIL ID no 1 allowable", -1);
    NEWTRY(1);
  }
  if (soil == 0) t.layers = 0;
  std::int32_t cases = 0, vectors = 0, top = 0;
  CNTLOD(213, cases);
  if (!ask_not_negative("NUMBER OF LOAD VECTORS IN FENTAR", cases, vectors,
                        [](std::int32_t typed) { return typed; }))
    return;
  if (!ask_not_negative("TOP LEVEL SUPERELEMENT", 21, top, [](std::int32_t) { return 21; }))
    return;

  bool journalled = false;
  if (soil == 1) {
    if (!open_text(unit, "MOS", "KET")) return;
    std::int32_t status = 0;
    TPLSOI(unit, t.confrc, t.conlth, t.zscour, soil, t.layers, vectors, top, status);
    journal();
    journalled = true;
    if (!close_text(unit, "MOSKET.INP", status)) {
      say("Cannot create FENTAR.INP", 2);
      return;
    }
    say("Template for MOSKET successfully written", 0);
  }

  if (!open_text(unit, "FEN", "TAR")) return;
  std::int32_t status = 0;
  TPLPIL(unit, t.confrc, t.conlth, t.zscour, soil, t.layers, vectors, top, status);
  // The command goes into the log also when only the pile/soil template
  // is written, so that the log replays it.
  if (!journalled) journal();
  if (close_text(unit, "FENTAR.INP", status)) say("Template for FENTAR successfully written", 0);
}

// The file's super-element number: 1 up to the highest allowed.
bool acceptable(std::int32_t number, std::int32_t highest) {
  return number >= 1 && number <= highest;
}

void refuse_number() {
  BLMMSG(-10);
  MSGUSE(-1);
  NEWTRY(1);
}

// The option dialogue of WRITE. False when the command ends here (END, an
// abort, or a template or end-cut branch that has run).
bool ask_option(std::int32_t given, std::int32_t highest, const Current& current,
                std::int32_t& option, std::int32_t& number) {
  std::string title(80, ' ');
  std::vector<std::string> alts(6, std::string(40, ' '));
  std::int32_t deflt = 0, count = 0;
  BLMNXA(-201, static_cast<std::int32_t>(alts.size()), deflt, title, alts, count);
  for (;;) {
    ALTINT();
    NXTALT(option, deflt, title, alts, count);
    if (TRMNAT() != 0 || option == kEnd) return false;
    if (option != kNumber) break;
    number = GETINT();
    if (acceptable(number, highest)) return true;
    refuse_number();
  }
  if (option == kTemplates) {
    write_templates();
    return false;
  }
  if (option == kEndCut) {
    write_end_cut();
    return false;
  }
  std::string prompt(40, ' ');
  BLMNXT(-5004, prompt);
  for (;;) {
    NXTINT(number, given != 0 ? given : current.type, pad::trimmed(prompt));
    if (TRMNAT() != 0) return false;
    if (acceptable(number, highest)) return true;
    refuse_number();
  }
}

std::int32_t dimension_code() {
  switch (int_item(ctl::kWriteMode)) {
    case 0: return 3;
    case 2: return 2;
    default: MSGSYS("WRITCM");
  }
}

// Renumbers the nodes for OPTION (bandwidth or profile), in a work space
// sized for the model; false when the model has no nodes. A renumbering
// that fails is reported: the file then goes out in the stored order.
bool renumber(std::int32_t option) {
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  if (nodes == 0) {
    MSGPUT("Can not optimize superelement with no nodes.");
    say_failed("No superelement written ", 1);
    return false;
  }
  std::array<std::int32_t, 13> result{};
  std::int32_t band_before = 0, band_after = 0, profile_before = 0, profile_after = 0;
  std::int32_t status = -3;
  const std::int64_t needed = renumber_work_length();
  std::vector<std::int32_t> work;
  bool room = needed <= std::numeric_limits<std::int32_t>::max();
  if (room) {
    try {
      work.assign(static_cast<std::size_t>(needed), 0);
    } catch (const std::bad_alloc&) {
      room = false;
    }
  }
  if (room) {
    RENOPT(option == kBandwidth ? 0 : 1, 13, result, 1, static_cast<std::int32_t>(needed), work,
           band_before, band_after, profile_before, profile_after, status);
  } else {
    MSGPUT("OPTIMIZATION FAILED:");
    MSGPUT("  NO ROOM FOR $$$$$$$$$$$$$ INTEGER WORDS OF WORK SPACE");
    MSGINT(static_cast<std::int32_t>(std::min<std::int64_t>(needed, std::numeric_limits<std::int32_t>::max())));
    MSGUSE(-1);
  }
  if (status != 0) {
    MSGPUT("NODES NOT RENUMBERED: THE INTERFACE FILE IS WRITTEN");
    MSGPUT("WITH THE NODES IN THEIR STORED ORDER");
    MSGUSE(2);
  }
  return true;
}

void write_interface_file(std::int32_t mode, std::int32_t option, std::int32_t number,
                          const Current& current) {
  std::int32_t status = 0;
  DPILE(1, status);
  if (status != 0) {
    MSGPUT("An error has occured when deleting soil profile.");
    say_failed("No KUVRA Interface File written", 0);
    return;
  }
  if (mode == 0) {
    journal();
    say_number("Writing super element number : $$$$$$$$$$$", number, 0);
  }
  const bool optimise = option == kBandwidth || option == kProfile;
  if (optimise && !renumber(option)) return;
  const std::int32_t dimension = dimension_code();

  const std::int32_t unit = int_item(ctl::kWriteInterfaceUnit);
  const std::string prefix = text_item(ctl::kFilePrefix, 40);
  const std::string name =
      std::string(pad::trimmed(text_item(ctl::kInterfaceStem, 40))) + std::to_string(number);
  const std::string extension = text_item(ctl::kInterfaceExtension, 10);
  const std::string form = text_item(ctl::kInterfaceForm, 11);
  std::string full(90, ' ');
  BLDFNM(prefix, name, extension, full);
  full = std::string(pad::trimmed(full));
  const float tolerance = real_item(ctl::kUnitVectorTolerance);
  const std::string program = text_item(ctl::kProgramName, 10);
  const std::string version = text_item(ctl::kProgramVersion, 10);
  const std::string date = text_item(ctl::kProgramDate, 11);
  // Every change the write makes to the model (the local axes brought up
  // to date, the concepts numbered as the file numbers them) is made before
  // the file is begun: a write that then fails or is abandoned (no room, a
  // record that cannot be made, Ctrl+C) leaves the model as the journalled
  // command leaves it, so that a replay of the log, whose write succeeds,
  // gives the same model.
  std::int32_t all = NONEPT(), updated = 0;
  ZVECUP(all, updated);
  if (pad::same(program, "BELMOKAR")) number_concepts();
  // Writing the file only reads the model now, and an abort ends the
  // writing at once.
  reads_model_only();
  FILHOK("PUT-IDENT", "FEM-FILES", prefix, name);
  open_staged(unit, prefix, name, extension, form, status);
  if (status != 0) {
    BLMMSG(-5);
    MSGTXT("INTERFACE");
    MSGTXT(full);
    MSGOPR(status);
    MSGUSE(-1);
    note_failed_output();
    return;
  }
  WRISUP(2, tolerance, number, current.level, dimension, program, version, date, unit, 1, status);
  // The writer has reported its own failure; an abort leaves the file cut
  // short; a file that cannot be closed may have lost its last cards. None
  // of them gets the file's name.
  const bool aborted = TRMNAT() != 0;
  const bool written = status == 0 && !aborted;
  std::int32_t closed = 0;
  close_staged(unit, written, closed);
  if (written && closed != 0) {
    MSGPUT("Error occured when closing the interface file " + full);
    MSGOPR(closed);
    MSGUSE(2);
  }
  if (!written || closed != 0) {
    if (aborted) WRIMSG(-2);
    MSGPUT("No KUVRA Interface File written: " + full);
    MSGUSE(2);
    // An abort that the user asked for at a WRITE command is no failure of
    // the run; the write at EXIT that was asked for by option is.
    if (!aborted || mode == 1) note_failed_output();
  }
  if (!optimise) {
    BLMMSG(-30);
    MSGUSE(0);
  }
  std::int32_t supers = 0;
  CNTSUP(supers);
  if (supers > 0) say_number("$$$$$$ SUPER-NODES (6*SUPER) IN MODEL", supers, 0);
  if (supers > 999) say("WARNING: MORE THAN 999 SUPER-NODES (6*SUPER) IN MODEL", -1);
}

}  // namespace

void WRITCM(std::int32_t mode) {
  const std::int32_t highest = int_item(ctl::kLargestNumber);
  Current current;
  if (!find_current(current)) {
    // Nothing to write from: the write at EXIT that was asked for fails.
    if (mode == 1) note_failed_output();
    return;
  }

  std::int32_t given = 0, status = 0;
  GETARI("WRITE-SUPERELEMENT", given, status);
  if (status == 0) {
    say_number("Super element number given on the command line : $$$$$$$$$$$", given, 0);
    if (!acceptable(given, highest)) {
      say_number("must be between 1 and $$$$$$$$$$$", highest, 2);
      given = 0;
      if (mode == 1) {
        note_failed_output();
        return;
      }
    }
  } else {
    given = 0;
  }
  if (mode == 1 && given == 0) return;  // nothing names the file

  std::int32_t option = kBandwidth;
  std::int32_t number = given;
  if (mode != 1 && !ask_option(given, highest, current, option, number)) return;
  write_interface_file(mode, option, number, current);
}

void reset_write_command_state() { template_state() = TemplateState{}; }

}  // namespace blm
