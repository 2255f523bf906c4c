// The PRINT command.
//
// One question loop over list -111. Each answer first settles where its
// output goes (the print window per control parameter 142, ALL always the
// print file), opens the print file at the first answer that needs it (once
// per command, closed when the command ends, whatever the reason), sets the
// page layout and, once per print file, writes the program banner. Then the
// answer runs its own little dialogue and its printouts. An abort anywhere
// ends the whole command.
#include "reports/print_command.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/mainloop.h"
#include "control/main/startup.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/sets.h"
#include "platform/fio/fio.h"
#include "platform/fio/rawfile.h"
#include "reports/page_frame.h"
#include "reports/summaries/summaries.h"
#include "reports/tables/concept_printouts.h"
#include "reports/tables/element_tables.h"
#include "reports/tables/material_printout.h"
#include "reports/tables/node_tables.h"
#include "reports/tables/sections.h"
#include "reports/tables/soil_printout.h"
#include "reports/tables/transformation_printout.h"
#include "runtime/messages/messages.h"
#include "runtime/print/print.h"
#include "runtime/util/banner.h"
#include "runtime/util/padtext.h"
#include "runtime/util/seam.h"
#include "runtime/util/startstop.h"
#include "runtime/util/units.h"

namespace blm {

namespace {

// Answers of list -111.
enum Answer : std::int32_t {
  kAll = 1,
  kStatus,
  kNode,
  kTransformation,
  kElement,
  kSection,
  kMaterial,
  kLocal,
  kEccentricity,
  kHinge,
  kLoads,
  kConcept,
  kAttributes,
  kSoil,
  kMassOfElements,
  kDataCheck,
  kEnd,
};

// What follows an answer: CMDEND and the question again, the question
// again without CMDEND, or the end of the command.
enum class Next { Again, Ask, Stop };

std::int32_t int_item(std::int32_t code) {
  std::int32_t v = 0;
  GETI(code, v);
  return v;
}

float real_item(std::int32_t code) {
  float v = 0.0f;
  GETR(code, v);
  return v;
}

std::string char_item(std::int32_t code, std::size_t length) {
  std::string text(length, ' ');
  GETC(code, text);
  return text;
}

bool aborted() { return TRMNAT() != 0; }

// Asks alternative list LIST; with NUMBER an integer answer is allowed and
// gives 0. The caller runs the abort test.
std::int32_t ask(std::int32_t list, std::int32_t capacity, bool number = false) {
  stop_after_failed_printout();
  std::string title(60, ' ');
  std::vector<std::string> alternatives(static_cast<std::size_t>(capacity), std::string(40, ' '));
  std::int32_t deflt = 0, count = 0;
  BLMNXA(list, capacity, deflt, title, alternatives, count);
  if (number) ALTINT();
  std::int32_t answer = 0;
  NXTALT(answer, deflt, title, alternatives, count);
  return answer;
}

// A number that names nothing: program message MESSAGE with the number,
// and the number asked again.
void refuse_number(std::int32_t message, std::int32_t number) {
  BLMMSG(message);
  MSGINT(number);
  MSGUSE(-1);
  NEWTRY(1);
}

// The state of one PRINT command.
struct Command {
  std::int32_t screen = 1;
  std::int32_t page = 24;
  bool file_open = false;
  // The print file proper is written under a temporary name and takes its
  // name when the command ends (see open_print_file); a line printer is
  // written in place.
  bool staged = false;
  bool appended = false;
  PrintPosition position;  // where the print file stood before this command
  std::int32_t unit = 4;
  std::string file;  // the print file's full name once opened
  float tol202 = 0.001f;
  float tol204 = 0.001f;
  std::string letter = "F";
  std::int32_t d1 = 6, d2 = 4, d3 = 3;
  std::vector<std::int32_t> heads, keys;
  std::int32_t work = 0;
};

void set_decimals(Command& c) {
  c.letter = char_item(ctl::kNumberFormat, 1);
  const bool fixed = c.letter == "F";
  c.d1 = fixed ? 6 : 7;
  c.d2 = fixed ? 4 : 7;
  c.d3 = fixed ? 3 : 2;
}

// Opens the print file; false after reporting a failure.
//
// The print file grows a PRINT command at a time, and only by the whole of
// one: the command's pages go to a temporary file beside it (a copy of the
// print file when they are to follow the pages of earlier commands, else a
// new file) that takes the print file's name when the command ends. A
// print file that could not be written whole thus stays as it was before
// the command, and a run killed in the middle of one leaves only the
// temporary file, for the next run to remove. A print file started anew
// keeps the one it replaces as .bak; one to be continued that is no longer
// there is started anew.
bool open_print_file(Command& c) {
  c.unit = int_item(ctl::kPrintFileUnit);
  std::string prefix, name, extension;
  std::int32_t status = 0;
  std::string full(90, ' ');
  if (int_item(ctl::kPrintFileKind) == 0) {
    name = char_item(ctl::kLinePrinterFile, 40);
    FILHOK("PUT-IDENT", "BELMOKAR-PRINT", prefix, name);
    OPNPRT(c.unit, prefix, name, extension, "UNKNOWN", status);
    BLDFNM(prefix, name, extension, full);
    c.staged = false;
  } else {
    prefix = char_item(ctl::kFilePrefix, 40);
    name = char_item(ctl::kPrintFileName, 40);
    extension = char_item(ctl::kPrintExtension, 10);
    BLDFNM(prefix, name, extension, full);
    if (!fio::file_exists(std::string(pad::trimmed(full)))) command_state().print_file_started = 0;
    c.appended = command_state().print_file_started != 0;
    FILHOK("PUT-IDENT", "BELMOKAR-PRINT", prefix, name);
    open_staged(c.unit, prefix, name, extension, "FORMATTED", status, c.appended);
    c.staged = true;
  }
  c.file = std::string(pad::trimmed(full));
  if (status == 0) {
    c.file_open = true;
    c.position = print_position();
    return true;
  }
  BLMMSG(-5);
  MSGTXT("PRINT");
  MSGTXT(c.file);
  MSGOPR(status);
  MSGUSE(-1);
  note_failed_output();
  return false;
}

// Closes the print file; a page that did not reach it (a failed write, or
// a close that lost the last of the buffer) is said with the file's name
// and the system's reason, and fails the run. The print file is then as
// it was before the command, and the next pages take the numbers of the
// lost ones.
void close_print_file(const Command& c) {
  const std::int32_t lost = fio::write_failure(c.unit);
  std::int32_t status = 0;
  if (c.staged)
    close_staged(c.unit, true, status, !c.appended);
  else
    CLSPRT(c.unit, status);
  if (lost == 0 && status == 0) return;
  MSGPUT((lost != 0 ? "ERROR WHEN WRITING PRINT FILE " : "ERROR WHEN CLOSING PRINT FILE ") + c.file);
  MSGOPR(lost != 0 ? lost : status);
  if (c.staged) {
    MSGPUT("THE PRINT FILE IS AS IT WAS BEFORE THIS PRINT COMMAND");
    set_print_position(c.position);
    if (!c.appended) command_state().print_file_started = 0;
  }
  MSGUSE(2);
  note_failed_output();
}

// Where no print window exists (an unattended run) the window's pages go
// to the print file, which asks nothing between pages; said once a run.
bool print_window_exists() {
  std::int32_t flag = 0;
  return control_seam().HavePrintWin(flag) != 0;
}

void tell_print_file_instead(const Command& c) {
  ReportsState& s = reports_state();
  if (s.told_no_print_window) return;
  s.told_no_print_window = true;
  MSGPUT("NO PRINT WINDOW IN THIS RUN: THE PRINTOUT GOES TO THE PRINT FILE");
  MSGPUT(c.file);
  MSGUSE(0);
}

void write_banner(const Command& c) {
  std::string tag(8, ' '), description(40, ' '), version(7, ' '), text4(1, ' '), text5(1, ' '),
      date(11, ' ');
  BLMIDN(tag, description, version, text4, text5, date);
  PRGBAN(int_item(ctl::kPrintFileUnit), tag, description, version, text4, text5, date, " ");
  command_state().print_file_started = 1;
}

// Selection of nodes (SELNOD) or elements (SELELM) into tag digit 1: Stop
// after an abort or a failed dialogue, Again when nothing was chosen, Ask
// when the selection stands.
Next select(bool nodes) {
  stop_after_failed_printout();
  std::int32_t count = 0, mode = 0, status = 0;
  std::array<std::int32_t, 3> ends{};
  if (nodes)
    SELNOD(1, count, mode, ends, status);
  else
    SELELM(1, count, mode, ends, status);
  if (status != 1 || aborted()) return Next::Stop;
  if (count == 0) return Next::Again;
  return Next::Ask;
}

// Every load case gets mark 1 when it is CHOSEN, else 0.
void mark_load_case(std::int32_t chosen) {
  std::int32_t lc = NONEPT();
  for (GLCFST(lc); lc != NONEPT(); GLCNXT(lc, lc)) PLCADT(lc, 217, lc == chosen ? 1 : 0);
}

// Page check between two load tables: false when the user ended there.
bool between_tables(const Command& c) {
  std::int32_t endflg = 0;
  PRIPAG(c.screen, 0, endflg);
  return endflg != -1 && !aborted();
}

// Node and element loads of KIND (0 all) of the owners whose tag digit
// DIGIT is 1 (0: all owners), of the marked load cases when FLAG is 1.
void node_loads(Command& c, std::int32_t kind, std::int32_t digit, std::int32_t flag) {
  PRILND(1, c.screen, 0, c.page, c.letter, c.d2, 0, kind, digit, digit, flag, flag,
         static_cast<std::int32_t>(c.heads.size()), c.heads, c.keys);
}

void element_loads(Command& c, std::int32_t kind, std::int32_t digit, std::int32_t flag) {
  PRILEL(1, c.screen, 0, c.page, c.letter, c.d2, 0, kind, digit, digit, flag, flag,
         static_cast<std::int32_t>(c.heads.size()), c.heads, c.keys);
}

void inertia_loads(Command& c, std::int32_t kind, std::int32_t flag) {
  PRILGR(1, c.screen, c.page, c.letter, c.d2, 0, kind, flag, flag);
}

// Inertia, node and element loads of all or of the marked load cases, with
// the page check between the tables.
Next all_load_tables(Command& c, std::int32_t flag) {
  inertia_loads(c, 0, flag);
  if (aborted() || !between_tables(c)) return Next::Stop;
  node_loads(c, 0, 0, flag);
  if (aborted() || !between_tables(c)) return Next::Stop;
  element_loads(c, 0, 0, flag);
  return aborted() ? Next::Stop : Next::Again;
}

// ---- the answers ---------------------------------------------------------------

Next print_all(Command& c) {
  CPYFIL(c.unit, int_item(ctl::kTextFileUnit), char_item(ctl::kTextFileDirectory, 8),
         char_item(ctl::kProgramName, 8), char_item(ctl::kTextFileExtension, 4));
  const std::array<float, 12> frame{};
  PRISTA(2, 0, c.page, c.letter, c.d2, 0, 0);
  if (aborted()) return Next::Stop;
  PRINDC(3, 0, c.page, c.letter, c.d1, 0, 0, 0, frame);
  if (aborted()) return Next::Stop;
  PRINDM(3, 0, c.page, c.letter, c.d1, 0, 0);
  if (aborted()) return Next::Stop;
  PRINDB(int_item(ctl::kBoundaryTableForm), 0, c.page, 0, 0);
  if (aborted()) return Next::Stop;
  PRINDL(3, 0, c.page, "F", 3, 0, 0);
  if (aborted()) return Next::Stop;
  PRIIC2(3, 0, c.page, c.letter, c.d1, 0, 0);
  if (aborted()) return Next::Stop;
  PRITRN(2, 0, c.page, "F", 3, c.tol202, c.tol204, NONEPT(), 0);
  if (aborted()) return Next::Stop;
  PRIELB(3, 0, c.page, "F", 2, c.letter, c.d1, 0, 0);
  if (aborted()) return Next::Stop;
  PRIELL(1, 0, c.page, "F", 3, 0, 0, c.tol202);
  if (aborted()) return Next::Stop;
  PRIELE(1, 0, c.page, c.letter, c.d3, 0, 0);
  if (aborted()) return Next::Stop;
  PRIELH(1, 0, c.page, c.letter, c.d3, 0, 0);
  if (aborted()) return Next::Stop;
  PRISCT(1, 0, c.page, c.letter, c.d1, NONEPT(), 0, 1);
  if (aborted()) return Next::Stop;
  PRISCT(2, 0, c.page, c.letter, c.d1, NONEPT(), 0, 0);
  if (aborted()) return Next::Stop;
  for (std::int32_t overview : {1, 0}) {
    PRIMAT(0, c.page, "E", 4, NONEPT(), 0, overview);
    if (aborted()) return Next::Stop;
  }
  for (std::int32_t mode : {1, 4, 2, 3}) {
    PRILOV(mode, 0, c.page, 0, 0, 0);
    if (aborted()) return Next::Stop;
  }
  inertia_loads(c, 0, 0);
  if (aborted()) return Next::Stop;
  node_loads(c, 0, 0, 0);
  if (aborted()) return Next::Stop;
  element_loads(c, 0, 0, 0);
  if (aborted()) return Next::Stop;
  PRILSM(2, 0, 0, c.page, c.letter, c.d2, 0, 0, 0, c.work);
  return aborted() ? Next::Stop : Next::Again;
}

Next print_status(Command& c) {
  const std::int32_t answer = ask(-130, 2);
  if (aborted()) return Next::Stop;
  PRISTA(answer == 1 ? 2 : 1, c.screen, c.page, c.letter, c.d2, 0, 0);
  return aborted() ? Next::Stop : Next::Again;
}

Next print_nodes(Command& c) {
  const std::array<float, 12> frame{};
  for (;;) {
    const std::int32_t answer = ask(-112, 6);
    if (aborted()) return Next::Stop;
    if (answer == 6) return Next::Ask;
    const Next chosen = select(true);
    if (chosen == Next::Stop) return Next::Stop;
    if (chosen == Next::Again) {
      CMDEND();
      continue;
    }
    switch (answer) {
      case 1: PRINDC(3, c.screen, c.page, c.letter, c.d1, 1, 1, 0, frame); break;
      case 2: PRINDM(3, c.screen, c.page, c.letter, c.d1, 1, 1); break;
      case 3:
        PRINDB(int_item(ctl::kBoundaryTableForm), c.screen, c.page, 1, 1);
        break;
      case 4: PRINDL(3, c.screen, c.page, "F", 3, 1, 1); break;
      case 5: PRIIC2(3, c.screen, c.page, c.letter, c.d1, 1, 1); break;
      default: MSGSYS("PRINT ");
    }
    if (aborted()) return Next::Stop;
    CMDEND();
  }
}

Next print_transformations(Command& c) {
  for (;;) {
    const std::int32_t answer = ask(-126, 2, true);
    if (aborted()) return Next::Stop;
    if (answer == 2) return Next::Ask;
    std::int32_t pointer = NONEPT();
    if (answer == 0) {
      const std::int32_t number = GETINT();
      GIPTRN(number, pointer);
      if (pointer == NONEPT()) {
        refuse_number(-7024, number);
        continue;
      }
    }
    PRITRN(2, c.screen, c.page, "F", 3, c.tol202, c.tol204, pointer, 0);
    if (aborted()) return Next::Stop;
    CMDEND();
  }
}

// SECTION and MATERIAL: ALL, OVERVIEW or a number, asked until END.
Next print_properties(Command& c, bool sections) {
  for (;;) {
    const std::int32_t answer = ask(sections ? -113 : -115, 3, true);
    if (aborted()) return Next::Stop;
    if (answer == 3) return Next::Ask;
    std::int32_t pointer = NONEPT();
    if (answer == 0) {
      const std::int32_t number = GETINT();
      if (sections)
        GIPSCT(number, pointer);
      else
        GIPMAT(number, pointer);
      if (pointer == NONEPT()) {
        refuse_number(sections ? -708 : -706, number);
        continue;
      }
    }
    const std::int32_t overview = answer == 2 ? 1 : 0;
    if (sections) {
      std::int32_t detail = 1;
      if (overview == 0) {
        detail = ask(-114, 2) == 1 ? 2 : 1;
        if (aborted()) return Next::Stop;
      }
      PRISCT(detail, c.screen, c.page, c.letter, c.d1, pointer, 0, overview);
    } else {
      PRIMAT(c.screen, c.page, "E", 4, pointer, 0, overview);
    }
    if (aborted()) return Next::Stop;
    CMDEND();
  }
}

Next print_data_checks(Command& c) {
  for (;;) {
    const std::int32_t answer = ask(-180, 3);
    if (aborted()) return Next::Stop;
    if (answer == 3) return Next::Ask;
    std::int32_t mode = answer == 1 ? 2 : 3, last = 4;
    if (answer == 1)
      PRICKB(mode, c.screen, c.page, "F", 2, c.letter, c.d1);
    else
      PRICKN(mode, c.screen, c.page, c.letter, c.d1, last);
    if (aborted()) return Next::Stop;
    CMDEND();
  }
}

// Load-case step: all load cases (FLAG 0) or one chosen by number and
// marked (FLAG 1); Ask when the user answered END, Stop after an abort.
Next choose_load_case(std::int32_t& flag) {
  for (;;) {
    const std::int32_t answer = ask(-119, 2, true);
    if (aborted()) return Next::Stop;
    if (answer == 2) return Next::Ask;
    if (answer == 1) {
      flag = 0;
      return Next::Again;
    }
    const std::int32_t number = GETINT();
    std::int32_t lc = NONEPT();
    GIPLCA(number, lc);
    if (lc == NONEPT()) {
      refuse_number(-7001, number);
      continue;
    }
    mark_load_case(lc);
    flag = 1;
    return Next::Again;
  }
}

// Load types of one marked load case, asked until END.
Next print_load_types(Command& c) {
  for (;;) {
    const std::int32_t answer = ask(-117, 8);
    if (aborted()) return Next::Stop;
    if (answer == 8) return Next::Ask;
    switch (answer) {
      case 1:
        if (all_load_tables(c, 1) == Next::Stop) return Next::Stop;
        break;
      case 2:
      case 3:
        inertia_loads(c, answer == 2 ? 1 : 4, 1);
        break;
      case 4:
      case 5:
      case 6:
      case 7: {
        const bool nodes = answer <= 5;
        const Next chosen = select(nodes);
        if (chosen == Next::Stop) return Next::Stop;
        if (chosen == Next::Again) {
          CMDEND();
          continue;
        }
        const std::int32_t kind = answer == 4 ? 3 : answer == 5 ? 1 : answer == 6 ? 4 : 5;
        if (nodes)
          node_loads(c, kind, 1, 1);
        else
          element_loads(c, kind, 1, 1);
        break;
      }
      default:
        MSGSYS("PRINT ");
    }
    if (aborted()) return Next::Stop;
    CMDEND();
  }
}

Next print_loads(Command& c) {
  for (;;) {
    const std::int32_t answer = ask(-116, 4, true);
    if (aborted()) return Next::Stop;
    if (answer == 4) return Next::Ask;
    if (answer == 1) {
      if (all_load_tables(c, 0) == Next::Stop) return Next::Stop;
      CMDEND();
      continue;
    }
    if (answer == 2) {
      // OVERVIEW: the view, then the load cases; back to the main question.
      for (;;) {
        const std::int32_t view = ask(-118, 5);
        if (aborted()) return Next::Stop;
        if (view == 5) break;
        if (view < 1 || view > 4) MSGSYS("PRINT ");
        constexpr std::array<std::int32_t, 4> kModes = {1, 4, 2, 3};
        std::int32_t flag = 0;
        const Next step = choose_load_case(flag);
        if (step == Next::Stop) return Next::Stop;
        if (step == Next::Ask) continue;
        PRILOV(kModes[static_cast<std::size_t>(view - 1)], c.screen, c.page, 0, flag, flag);
        return aborted() ? Next::Stop : Next::Again;
      }
      continue;
    }
    if (answer == 3) {
      const std::int32_t mode = ask(-131, 2) == 1 ? 2 : 1;
      if (aborted()) return Next::Stop;
      std::int32_t flag = 0;
      const Next step = choose_load_case(flag);
      if (step == Next::Stop) return Next::Stop;
      if (step == Next::Ask) continue;
      PRILSM(mode, c.screen, 0, c.page, c.letter, c.d2, 0, flag, flag, c.work);
      return aborted() ? Next::Stop : Next::Again;
    }
    // A load-case number.
    const std::int32_t number = GETINT();
    std::int32_t lc = NONEPT();
    GIPLCA(number, lc);
    if (lc == NONEPT()) {
      refuse_number(-7001, number);
      continue;
    }
    mark_load_case(lc);
    if (print_load_types(c) == Next::Stop) return Next::Stop;
  }
}

// The printout of an answer that prints selected elements.
void element_table(Command& c, std::int32_t answer) {
  switch (answer) {
    case kElement: PRIELB(3, c.screen, c.page, "F", 2, c.letter, c.d1, 1, 1); break;
    case kLocal: PRIELL(1, c.screen, c.page, "F", 3, 1, 1, c.tol202); break;
    case kEccentricity: PRIELE(1, c.screen, c.page, c.letter, c.d3, 1, 1); break;
    case kHinge: PRIELH(1, c.screen, c.page, c.letter, c.d3, 1, 1); break;
    default: PRIEMA(2, c.screen, c.page, c.letter, c.d2, 1, 1);
  }
}

Next carry_out(Command& c, std::int32_t answer) {
  switch (answer) {
    case kAll: return print_all(c);
    case kStatus: return print_status(c);
    case kNode: return print_nodes(c);
    case kTransformation: return print_transformations(c);
    case kSection: return print_properties(c, true);
    case kMaterial: return print_properties(c, false);
    case kLoads: return print_loads(c);
    case kConcept: PRISCO(c.screen, c.page, "F", 2, c.letter, c.d1); break;
    case kAttributes: PRICAT(c.screen, c.page, "F", 2, c.letter, c.d1); break;
    case kSoil: PRISOI(c.screen, c.page, "F", 2, c.letter, c.d1); break;
    case kDataCheck: return print_data_checks(c);
    default: element_table(c, answer); break;
  }
  return aborted() ? Next::Stop : Next::Again;
}

bool prints_selected_elements(std::int32_t answer) {
  return answer == kElement || answer == kLocal || answer == kEccentricity || answer == kHinge ||
         answer == kMassOfElements;
}

}  // namespace

void PRINT() {
  const PrintCommandScope scope;
  std::int32_t picture = 0;
  PICSTA(picture);
  Command c;
  c.tol202 = real_item(ctl::kUnitVectorTolerance);
  c.tol204 = real_item(ctl::kAngleTolerance);
  std::int32_t elements = 0, nodes = 0, entries = 0;
  NUMEL(elements);
  NUMNOD(nodes, entries);
  const auto work = static_cast<std::size_t>(std::max({elements, nodes, 500}));
  c.heads.assign(work, 0);
  c.keys.assign(work, 0);

  for (;;) {
    const std::int32_t answer = ask(-111, 17);
    if (aborted() || answer == kEnd) break;
    const bool to_window = int_item(ctl::kPrintDestination) != 0 && answer != kAll;
    c.screen = to_window && print_window_exists() ? 1 : 0;
    c.page = int_item(c.screen != 0 ? ctl::kScreenPageLength : ctl::kFilePageLength);
    if (c.screen == 0 && !c.file_open && !open_print_file(c)) {
      CMDEND();
      continue;
    }
    if (to_window && c.screen == 0) tell_print_file_instead(c);
    PRTHDG(c.screen);
    if (c.screen == 0 && command_state().print_file_started == 0) write_banner(c);
    if (prints_selected_elements(answer)) {
      const Next chosen = select(false);
      if (chosen == Next::Stop) break;
      if (chosen == Next::Again) {
        CMDEND();
        continue;
      }
    }
    set_decimals(c);
    const bool hook = picture != 0 && answer != kAll;
    if (hook) NULWIN(1);
    const Next next = carry_out(c, answer);
    if (hook) NULWIN(0);
    if (next == Next::Stop) break;
    if (next == Next::Again) CMDEND();
  }

  if (c.file_open) close_print_file(c);
}

}  // namespace blm
