// The page frame shared by every printout of the model reports: the page
// layout of the two destinations (print window, print file), the page-room
// check with its "CONTINUE or END" prompt, the printouts' numbered messages,
// and the small steps of the table skeleton that the printouts repeat.
//
// Screen flag: non-zero sends a printout to the print window, 0 to the print
// file. Rows are 79-character lines; the page counters belong to the print
// module and run on over all tables of a run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Page size, line width, unit and main heading of the destination; never
// resets the page number.
void PRTHDG(std::int32_t screen);

// Room for LINES more lines (0: always a new page / always the prompt).
// ENDFLG is -1 when the user answered END at the window prompt, else 0.
void PRIPAG(std::int32_t screen, std::int32_t lines, std::int32_t& endflg);

// Puts the lines of printout message -I into the message buffer; the caller
// fills the "$" fields and issues it. A non-negative or unknown number is an
// illegal use (MSGILL "PRIMSG").
void PRIMSG(std::int32_t i);

namespace reports {
// Identification of the library holding the printouts: "STOAP", "KUVRA
// PUT/GET application routines", "7.5-02", two blank texts, "14-JUN-2007";
// each filled to its field's size. (A name of its own namespace: the word
// memory library has an identification routine of the same name.)
void STOIDN(std::string& tag, std::string& description, std::string& version,
            std::string& text4, std::string& text5, std::string& date);
}  // namespace reports

// ---- steps of the table skeleton ---------------------------------------------

// Width of every row and table-heading line.
inline constexpr std::int32_t kRowWidth = 79;

// A blank row line.
std::string blank_row();

// Sub heading: on the print file three lines of WIDTH characters (blank,
// TITLE, a rule of RULE "=" characters; RULE < 0: as long as the trimmed
// title), sub-page count restarted; in the print window none.
void table_sub_heading(std::int32_t screen, std::string_view title, std::int32_t width,
                       std::int32_t rule = -1);

// The super-element line "SUPER ELEMENT TYPE: ........  LEVEL: ........"
// written into LINE (45 characters from column 1) for the current super
// element; false, LINE untouched, when there is no current super element or
// its actual super element or level is not found.
bool superelement_line(std::string& line);

// Registers heading LINES (each 79 characters) as the table heading.
void table_heading(std::span<const std::string> lines);

// Heading with the super-element line: line 1 blank, line 2 the
// super-element line, then COLUMNS. False (nothing registered) when the
// super-element line cannot be made; the table is then skipped.
bool table_heading_with_superelement(std::span<const std::string_view> columns);

// Page change before the first printed item: CHGSCR / CHGPAG with 0 lines.
void start_table(std::int32_t screen);

// PRIPAG for LINES lines, then the abort test: false when the user answered
// END or asked to abort (the printout returns at once).
bool room_for(std::int32_t screen, std::int32_t lines);

// Writes LINE (WRSCR or WRLINE) and blanks it.
void write_row(std::int32_t screen, std::string& line);

// Empty table: printout message -MESSAGE issued with severity 0, in the
// print window only.
void report_empty_table(std::int32_t screen, std::int32_t message);

// Places TEXT into LINE from column COL (from 1), cut at the line's end.
void put_text(std::string& line, std::int32_t col, std::string_view text);

// ---- state -----------------------------------------------------------------------

// State kept between printouts: the last message number of PRIMSG, the last
// answer of the window prompt and the previous-pick cells of the pick-info
// printout (null pointer -1 at start).
struct ReportsState {
  std::int32_t last_message = 0;
  std::int32_t last_page_answer = 1;
  std::int32_t previous_node = -1;
  std::int32_t previous_element = -1;
  // The run has been told that its printouts go to the print file.
  bool told_no_print_window = false;
  // A PRINT command is running, and a printout of it has failed (see
  // note_failed_printout).
  bool in_print = false;
  bool printout_failed = false;
};
ReportsState& reports_state();
// Back to the start values (for tests).
void reset_reports_state();

// A printout failed (a result that overflowed): the run fails. Outside a
// PRINT command a command file stops at once; inside one it stops at
// stop_after_failed_printout, so that the stop report follows every
// message of the printout instead of coming between them.
void note_failed_printout();
// The stop of a printout that failed, if one did: run by PRINT before it
// reads input again and when it ends.
void stop_after_failed_printout();

// The PRINT command's span: failed printouts wait for its next read.
class PrintCommandScope {
 public:
  PrintCommandScope();
  ~PrintCommandScope();
  PrintCommandScope(const PrintCommandScope&) = delete;
  PrintCommandScope& operator=(const PrintCommandScope&) = delete;
};

}  // namespace blm
