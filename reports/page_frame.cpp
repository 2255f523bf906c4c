// Page frame of the printouts.
//
// Destinations: the print window (24 lines of 79 characters, no main or sub
// heading; the last two lines of a page stay free for the "CONTINUE or END"
// prompt) and the print file (60 lines of 131 characters, one main heading
// line). PRTHDG re-applies the layout before each table but never resets the
// page number, so page numbers run on over a whole run.
#include "reports/page_frame.h"

#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/mainloop.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/print/print.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Built at first use and shared by every routine here, so a flag set by one printout step is seen
// by the next until it is cleared or reset.
ReportsState& state_block() {
  static ReportsState s;
  return s;
}

std::int32_t int_item(std::int32_t code) {
  std::int32_t value = 0;
  GETI(code, value);
  return value;
}

std::string char_item(std::int32_t code, std::size_t length) {
  std::string text(length, ' ');
  GETC(code, text);
  return text;
}

// Main heading line of the print file: suite, program, version and date
// over the placeholders of the template.
std::string main_heading_line() {
  // Columns count from 1: the suite fills 10-17, the program 19-26, the version 28-34 and the date
  // 36-46. A change to the template must move these positions with it.
  std::string line = "PROGRAM: SSSSSSSS PPPPPPPP VV.V-VV DD-MMM-YYYY";
  pad::put_at(line, 10, char_item(ctl::kSuiteName, 8));
  pad::put_at(line, 19, char_item(ctl::kProgramName, 8));
  pad::put_at(line, 28, char_item(ctl::kProgramVersion, 7));
  pad::put_at(line, 36, char_item(ctl::kProgramDate, 11));
  return line;
}

// A message of one line leaves the second empty, and PRIMSG skips it.
struct Message {
  std::int32_t number;
  std::array<std::string_view, 2> lines;
};

// The printouts' catalogue; numbers without an entry are illegal uses.
constexpr std::array<Message, 29> kMessages = {{
    {1, {"UNKNOWN LOAD KIND / TYPE", {}}},
    {11, {"IASET IS NOT NEGATIVE, IASET = $$$$$$$$", {}}},
    {12, {"NO ALTERNATIVE SET CORRESPONDING TO", "IASET = $$$$$$$$"}},
    {13, {"ILLEGAL COMBINATION OF NALT AND MALT", "NALT = $$$$$$$$  MALT = $$$$$$$$"}},
    {14, {"ILLEGAL COMBINATION OF NALT AND IDFLA", "NALT = $$$$$$$$  IDFLA = $$$$$$$$"}},
    {501, {"ERROR WHEN DECODING TRANSFORMATION MATRIX", " IERR = $$$$$"}},
    {502, {"ASSEMBLY TABLE OF LOWER LEVEL SUPER ELEMENTS IS EMPTY", {}}},
    {503, {"LOAD CASE COMBINATION TABLE IS EMPTY", {}}},
    {504, {"SUPERELEMENT TYPE=$$$$$$$$ INDEX= $$$$$$$$", "             DOES NOT EXIST"}},
    {505, {"BASIC ELEMENT TABLE IS EMPTY", {}}},
    {506, {"MATERIAL TABLE IS EMPTY", {}}},
    {507, {"ILLEGAL VALUE OF MATTYP = $$$$$$$$", {}}},
    {508, {"$$$$$$$$$$$$$$$$$$$$$$$$$$$$ TABLE IS EMPTY", {}}},
    {509, {"ILLEGAL VALUE OF $$$$$$$$$ = $$$$$$$$", {}}},
    {510, {"NODE COORDINATE TABLE IS EMPTY", {}}},
    {511, {"LOCAL COORDINATE SYSTEM TABLE IS EMPTY", {}}},
    {512, {"ECCENTRICITY TABLE IS EMPTY", {}}},
    {513, {"ERROR WHEN DECODING TRANSFORMATION MATRIX", {}}},
    {514, {"SECTION TABLE IS EMPTY", {}}},
    {515, {"NODE MASS TABLE IS EMPTY", {}}},
    {516, {"NO LOADCASES TO BE PRINTED", {}}},
    {517, {"NO INERTIA LOADS TO BE PRINTED", {}}},
    {518, {"OUTPUT IS NOT COMPLETELY SORTED", {}}},
    {519, {"NO NODE LOADS TO BE PRINTED", {}}},
    {520, {"NO ELEMENT LOADS TO BE PRINTED", {}}},
    {521, {"HINGE TABLE IS EMPTY", {}}},
    {522, {"NODE INITIAL CONDITION TABLE IS EMPTY", {}}},
    {523, {"RIGID-BODY-ACCELERATION      TABLE IS EMPTY", {}}},
    {524, {"RIGID-BODY-VELOCITY          TABLE IS EMPTY", {}}},
}};

// The result points into the constant table and stays valid for the whole run; it is null for a
// number not listed, such as 15.
const Message* find_message(std::int32_t number) {
  for (const Message& m : kMessages)
    if (m.number == number) return &m;
  return nullptr;
}

}  // namespace

ReportsState& reports_state() { return state_block(); }
void reset_reports_state() { state_block() = ReportsState{}; }

// Inside a PRINT command the failure is only marked, to be passed on later by
// stop_after_failed_printout; outside one it is passed on at once.
void note_failed_printout() {
  ReportsState& s = state_block();
  if (s.in_print) {
    s.printout_failed = true;
    return;
  }
  note_failed_output();
}

// The mark is cleared before the failure is passed on, so several failed writes in a row count
// once and a second call does nothing.
void stop_after_failed_printout() {
  ReportsState& s = state_block();
  if (!s.printout_failed) return;
  s.printout_failed = false;
  note_failed_output();
}

// Clears a mark left from before, so this command answers only for its own output. The scope is a
// plain flag, not a count: the end of a nested scope would also end the outer one.
PrintCommandScope::PrintCommandScope() {
  state_block().in_print = true;
  state_block().printout_failed = false;
}

// Passes on a failure still marked, whichever way the command leaves its block.
PrintCommandScope::~PrintCommandScope() {
  stop_after_failed_printout();
  state_block().in_print = false;
}

void PRTHDG(std::int32_t screen) {
  if (screen != 0) {
    INIPAG(int_item(ctl::kScreenPageLength), int_item(ctl::kScreenLineWidth), 1, 0);
    INIUNI(int_item(ctl::kOutputUnit));
    MAIHDG({}, 0, 0);
    return;
  }
  INIPAG(int_item(ctl::kFilePageLength), int_item(ctl::kFileLineWidth), 1, 0);
  INIUNI(int_item(ctl::kPrintFileUnit));
  const std::string heading[1] = {main_heading_line()};
  MAIHDG(heading, 1, 0);
}

// Makes room for LINES more lines. For the file, CHGPAG does this alone and ENDFLG stays 0. On the
// screen, LINES of 0 asks the question at once.
void PRIPAG(std::int32_t screen, std::int32_t lines, std::int32_t& endflg) {
  endflg = 0;
  if (screen == 0) {
    CHGPAG(lines);
    return;
  }
  if (lines != 0 && CURLIN() + lines <= PAGLEN() - 2) return;
  static const std::string kAnswers[2] = {"CONTINUE", "END     "};
  std::int32_t answer = 0;
  // A failure marked so far is passed on before the user is asked to continue.
  stop_after_failed_printout();
  NXTALT(answer, 1, "CONTINUE or END", kAnswers, 2);
  state_block().last_page_answer = answer;
  // ENDFLG is still 0 here, so a caller must check TRMNAT as well, as room_for does.
  if (TRMNAT() != 0) return;
  if (answer == 2) {
    endflg = -1;
    return;
  }
  CHGSCR(0);
}

// The message number comes in negated: -510 prints message 510. Any other sign is reported as
// illegal, and then the last message printed is tried again.
void PRIMSG(std::int32_t i) {
  ReportsState& s = state_block();
  std::int32_t number = s.last_message;
  if (i < 0) {
    number = -i;
  } else {
    MSGILL("PRIMSG", "\"I\" MUST BE NEGATIVE, I=", i);
  }
  const Message* m = find_message(number);
  if (m == nullptr) {
    // An unknown number leaves last_message alone, so it keeps naming a message that was really
    // printed.
    MSGILL("PRIMSG", "NO ERRROR MESSAGE CORRESPONDING TO I=", i);
    return;
  }
  for (std::string_view line : m->lines)
    if (!line.empty()) MSGPUT(line);
  s.last_message = number;
}

namespace reports {
// install_reports puts this into the program seam as reports_ident, so its parameters must keep to
// the type of that seam.
void STOIDN(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date) {
  fill_identification({"STOAP", "KUVRA PUT/GET application routines", "7.5-02", "", "", "14-JUN-2007"},
                      tag, description, version, text4, text5, date);
}
}  // namespace reports

// ---- steps of the table skeleton ---------------------------------------------

std::string blank_row() { return std::string(kRowWidth, ' '); }

void put_text(std::string& line, std::int32_t col, std::string_view text) { pad::put_at(line, col, text); }

// The screen gets no sub heading. For the file, a negative RULE underlines the title at its
// trimmed length: "NODES" with -1 gets five "=" signs, while a RULE of 0 leaves that line blank.
void table_sub_heading(std::int32_t screen, std::string_view title, std::int32_t width,
                       std::int32_t rule) {
  if (screen != 0) {
    SUBHDG({}, 0, 0);
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  const std::string_view shown = pad::trimmed(title);
  const std::size_t rule_length = rule < 0 ? shown.size() : static_cast<std::size_t>(rule);
  const std::string lines[3] = {std::string(w, ' '), pad::fitted(shown, w),
                                pad::fitted(std::string(rule_length, '='), w)};
  SUBHDG(lines, 3, 1);
}

// LINE is written only after every lookup has succeeded, so on false it is as the caller passed
// it.
bool superelement_line(std::string& line) {
  std::int32_t type = 0, index = 0, status = 0;
  WHCSEL(type, index, status);
  if (status != 0 || type < 0) return false;
  // Starts as the "no record" value, so a lookup that reports success without finding a record is
  // still caught below.
  std::int32_t record = NONEPT();
  GIPASU(type, 1, record, status);
  if (status != 0 || record == NONEPT()) return false;
  std::int32_t level = 0;
  GASUDT(record, 312, level, status);
  if (status != 0) return false;
  pad::put_at(line, 1, "SUPER ELEMENT TYPE: $$$$$$$$  LEVEL: $$$$$$$$");
  INTFLD(line, 21, 28, type);
  INTFLD(line, 38, 45, level);
  return true;
}

void table_heading(std::span<const std::string> lines) {
  TABHDG(lines, static_cast<std::int32_t>(lines.size()));
}

bool table_heading_with_superelement(std::span<const std::string_view> columns) {
  std::vector<std::string> lines(2 + columns.size(), blank_row());
  if (!superelement_line(lines[1])) return false;
  for (std::size_t k = 0; k < columns.size(); ++k) pad::put_at(lines[2 + k], 1, columns[k]);
  table_heading(lines);
  return true;
}

// Moves to a new page without asking, unlike room_for.
void start_table(std::int32_t screen) {
  if (screen != 0)
    CHGSCR(0);
  else
    CHGPAG(0);
}

// Call before writing LINES rows; on false the table must stop. For the file only TRMNAT can cause
// that, as no question is asked.
bool room_for(std::int32_t screen, std::int32_t lines) {
  std::int32_t endflg = 0;
  PRIPAG(screen, lines, endflg);
  return TRMNAT() == 0 && endflg != -1;
}

void write_row(std::int32_t screen, std::string& line) {
  if (screen != 0)
    WRSCR(line);
  else
    WRLINE(line);
  // Blanked at the same length, so the caller can fill the next row in the same string without
  // traces of this one.
  line.assign(line.size(), ' ');
}

// An empty table is reported on the screen only; the file gets nothing. MESSAGE is the positive
// catalogue number, negated here as PRIMSG requires.
void report_empty_table(std::int32_t screen, std::int32_t message) {
  if (screen == 0) return;
  PRIMSG(-message);
  MSGUSE(0);
}

}  // namespace blm
