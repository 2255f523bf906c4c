// Paged print output.
//
// Page state: the line counter counts the lines of the current page,
// headings included; a counter at or above the page length means the next
// line starts a new page (its start value 100000 forces one before the first
// line). The heading line total is always the sum of the three group counts,
// and the page length is kept above it, so every page has room for at least
// one body line.
#include "runtime/print/print.h"

#include <array>
#include <cstdio>

#include "platform/fio/fio.h"
#include "runtime/options/options.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"
#include "runtime/util/seam.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// Main and sub heading lines are stored blank-padded at this width and table lines at 1310.
// Blanking them later keeps their size, so text can be placed at fixed columns.
constexpr std::size_t kHeadingWidth = 132;
constexpr std::size_t kTableWidth = 1310;
constexpr char kFormFeed = '\f';

struct PrintState {
  // Nonzero makes WRLINE and WRSCR blank the caller's text after output.
  std::int32_t clear_after_write = 1;
  char page_start = kFormFeed;
  std::int32_t unit = 0;  // 0 until INIPRM: no print unit
  std::int32_t page_length = 60;
  std::int32_t width = 132;
  // Lines taken by each body line: 1 means no blank line follows, 2 means one does.
  std::int32_t line_feeds = 1;
  std::int32_t line = 100000;
  std::int32_t page = 0;
  std::int32_t sub_page = 0;
  std::int32_t main_count = 0;
  std::int32_t sub_count = 0;
  std::int32_t table_count = 0;
  std::int32_t heading_total = 0;
  std::array<std::string, 5> main;
  std::array<std::string, 5> sub;
  std::array<std::string, 15> table;

  PrintState() {
    main.fill(std::string(kHeadingWidth, ' '));
    sub.fill(std::string(kHeadingWidth, ' '));
    table.fill(std::string(kTableWidth, ' '));
  }
};

PrintState g;

constexpr std::string_view kBadUnit = "IMPERMISSIBLE FORTRAN UNIT NO.";
constexpr std::string_view kPageTooSmall = "PAGE SIZE LESS THAN HEADING SIZE";

// No caller handles a bad unit after this check, or repeats any other check that ends in PRTILL,
// so they all rely on PRTILL not returning.
void need_unit(std::string_view routine) {
  if (g.unit < 1 || g.unit > 99) PRTILL(routine, kBadUnit, g.unit);
}

std::string six_digits(std::int32_t v) {
  std::string s(6, ' ');
  fio::write_internal(s, "(I6)", {v});
  return s;
}

// Clamping at 0 keeps a negative width from turning into a huge unsigned length. With limit 131,
// width 132 gives 131 and width 79 gives 79.
std::size_t width_cut(std::size_t limit) {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(g.width, 0, static_cast<std::int64_t>(limit)));
}

void write_heading_line(const std::string& line) {
  // The leading blank is the Fortran carriage control column, so 131 characters of text make a
  // record of at most 132.
  std::string record(1, ' ');
  record += std::string_view(line).substr(0, width_cut(131));
  fio::write_record(g.unit, record);
  ++g.line;
}

// The window shows a line up to its trimmed length, at least one character.
void to_window(std::string_view text) {
  const auto shown = pad::trimmed(text);
  control_seam().WritePrintWin(shown.empty() ? std::string_view(" ") : shown);
}

// Common steps of the three heading routines: check, blank, count.
void set_group(std::string_view routine, std::span<std::string> stored, std::int32_t& count,
               std::int32_t n, std::int32_t limit, std::string_view too_many) {
  need_unit(routine);
  // The whole group is blanked, not just the first n lines, so no text or page label from a longer
  // earlier heading survives.
  for (auto& s : stored) s.assign(s.size(), ' ');
  if (n > limit) PRTILL(routine, too_many, n);
  const std::int32_t lines = std::max(n, 0);
  // The group's old count is swapped for the new one, so count must keep its old value until this
  // is done. With a total of 6, changing a group from 1 line to 2 gives 6 - 1 + 2 = 7.
  g.heading_total = g.heading_total - count + lines;
  if (g.page_length <= g.heading_total) PRTILL(routine, kPageTooSmall, g.heading_total);
  count = lines;
}

// When the caller gives fewer texts than lines, the rest come back empty and those heading lines
// stay blank.
std::string_view text_of(std::span<const std::string> texts, std::int32_t i) {
  return static_cast<std::size_t>(i) < texts.size() ? std::string_view(texts[static_cast<std::size_t>(i)])
                                                    : std::string_view();
}

// Heading lines from column COL, each at most LIMIT characters long.
void place_lines(std::string_view routine, std::span<std::string> stored, std::int32_t count,
                 std::span<const std::string> texts, std::int32_t limit, std::int32_t col,
                 std::string_view too_long) {
  for (std::int32_t i = 0; i < count; ++i) {
    // Trailing blanks are dropped first, so a padded text is not rejected as too long.
    const auto text = pad::trimmed(text_of(texts, i));
    const auto len = static_cast<std::int32_t>(text.size());
    if (len > limit) PRTILL(routine, too_long, len);
    pad::put_at(stored[static_cast<std::size_t>(i)], col, text);
  }
}

}  // namespace

void INIPRM() {
  g = PrintState{};
  g.unit = 6;
  std::int32_t lines = 0, status = 0;
  GETARI("PRINT-PAGESIZE", lines, status);
  // A page size of zero or less becomes 100000 lines. The starting line counter equals that, so
  // the first line still opens a page. On any other status the default of 60 stays.
  if (status == 0) g.page_length = lines > 0 ? lines : 100000;
  std::string formfeed(20, ' ');
  GETARC("PRINT-FORMFEED", formfeed, status);
  // Upper-casing makes the match independent of case. A word that is neither of the two leaves the
  // form feed default; '1' is the Fortran carriage control for a new page.
  if (status == 0 || status == -4) {
    UPCTXT(formfeed);
    if (pad::same(formfeed, "FORTRAN")) g.page_start = '1';
    if (pad::same(formfeed, "ASCII")) g.page_start = kFormFeed;
  }
}

void INIPAG(std::int32_t nlines, std::int32_t nchars, std::int32_t nlf, std::int32_t iclear) {
  need_unit("INIPAG");
  if (nlines <= g.heading_total) PRTILL("INIPAG", kPageTooSmall, g.heading_total);
  g.page_length = nlines;
  if (nchars >= 133) PRTILL("INIPAG", "TOO MANY CHARACTERS PER LINE", nchars);
  g.width = nchars;
  // This uses the page length just stored, so it must follow that assignment. With 60 lines and 6
  // of headings, nlf may be 1 to 53; nlines must exceed the headings by at least two for any nlf
  // to pass.
  if (nlf < 1 || nlf > g.page_length - g.heading_total - 1)
    PRTILL("INIPAG", "IMPERMISSIBLE NO. OF LINFEEDS", nlf);
  g.line_feeds = nlf;
  g.clear_after_write = iclear;
}

void INIUNI(std::int32_t iunit) {
  // The current unit must already be valid, so INIPRM has to run first. The line and page counters
  // carry on unchanged on the new unit.
  if (g.unit < 1 || g.unit > 99 || iunit < 1 || iunit > 99) PRTILL("INIUNI", kBadUnit, iunit);
  g.unit = iunit;
}

void MAIHDG(std::span<const std::string> texts, std::int32_t n, std::int32_t ireset) {
  set_group("MAIHDG", g.main, g.main_count, n, 5, "TOO MANY LINES IN MAIN HEADING");
  // Width 79 selects a narrow layout without date and time: text in columns 19 to 66, the page
  // label from 68. At width 132 text fills 36 to 117 and the label starts at 121. Label columns
  // are fixed here, while CHGPAG places the number by the width then in force, so set the width
  // before the headings.
  const bool narrow = g.width == 79;
  place_lines("MAIHDG", g.main, g.main_count, texts, narrow ? 48 : g.width - 50, narrow ? 19 : 36,
              "MAIN HEADING LINE TOO LONG");
  if (g.main_count > 0) {
    if (narrow) {
      pad::put_at(g.main[0], 68, "PAGE: ");
    } else {
      pad::put_at(g.main[0], 1, "DATE: ");
      pad::put_at(g.main[0], 19, "TIME: ");
      pad::put_at(g.main[0], g.width - 11, "PAGE: ");
    }
  }
  // CHGPAG increments before printing, so the next page is numbered 1.
  if (ireset != 0) g.page = 0;
}

void SUBHDG(std::span<const std::string> texts, std::int32_t n, std::int32_t ireset) {
  set_group("SUBHDG", g.sub, g.sub_count, n, 5, "TOO MANY LINES IN SUB HEADING");
  const bool narrow = g.width == 79;
  place_lines("SUBHDG", g.sub, g.sub_count, texts, narrow ? 44 : g.width - 54, narrow ? 19 : 36,
              "SUB HEADING LINE IS TOO LONG");
  // The sub page label goes on the last sub heading line, where CHGPAG also puts the number. At
  // width 132 it fills columns 117 to 126, and the number overwrites its final blank.
  if (g.sub_count > 0) pad::put_at(g.sub[static_cast<std::size_t>(g.sub_count - 1)], g.width - 15, "SUB PAGE: ");
  if (ireset != 0) g.sub_page = 0;
}

void TABHDG(std::span<const std::string> texts, std::int32_t n) {
  set_group("TABHDG", g.table, g.table_count, n, 15, "TOO MANY LINES IN TABLE HEADING");
  place_lines("TABHDG", g.table, g.table_count, texts, g.width, 1, "TABLE HEADING LINE TOO LONG");
}

void CHGPAG(std::int32_t n) {
  need_unit("CHGPAG");
  if (n != 0 && static_cast<std::int64_t>(n) * g.line_feeds + g.line < g.page_length) return;
  g.line = 0;
  fio::write_record(g.unit, std::string(1, g.page_start));
  if (g.main_count > 0) {
    // The page number advances only when there is a main heading to show it; the sub page number
    // likewise depends on a sub heading.
    ++g.page;
    std::string& first = g.main[0];
    if (g.width != 79) {
      std::string date(11, ' '), time(8, ' ');
      DATTXT(date);
      TIMTXT(time);
      pad::put_at(first, 7, date);
      pad::put_at(first, 25, time);
    }
    pad::put_at(first, g.width - 6, six_digits(g.page));
    for (std::int32_t i = 0; i < g.main_count; ++i) write_heading_line(g.main[static_cast<std::size_t>(i)]);
  }
  if (g.sub_count > 0) {
    ++g.sub_page;
    pad::put_at(g.sub[static_cast<std::size_t>(g.sub_count - 1)], g.width - 6, six_digits(g.sub_page));
    for (std::int32_t i = 0; i < g.sub_count; ++i) write_heading_line(g.sub[static_cast<std::size_t>(i)]);
  }
  for (std::int32_t i = 0; i < g.table_count; ++i) write_heading_line(g.table[static_cast<std::size_t>(i)]);
}

void WRLINE(std::string& text) {
  need_unit("WRLINE");
  const auto len = static_cast<std::int64_t>(text.size());
  if (len > g.width) {
    // The warning takes five lines, three blank and two of text. Asking for room first keeps them
    // on one page, and they are counted by hand because write_record does not touch the counter.
    CHGPAG(5);
    g.line += 5;
    for (int i = 0; i < 3; ++i) fio::write_record(g.unit, "");
    fio::write_record(g.unit, "  ***WARNING*** FROM PRINT MODULE. ");
    std::string lens(4, ' '), widths(4, ' ');
    fio::write_internal(lens, "(I4)", {static_cast<std::int32_t>(std::min<std::int64_t>(len, INT32_MAX))});
    fio::write_internal(widths, "(I4)", {g.width});
    fio::write_record(g.unit, " NEXT LINE HAS " + lens + " CHARACTERS - TRUNCATED TO" + widths);
  }
  // Tested after the warning, which may itself have used up the page.
  if (g.line >= g.page_length) CHGPAG(0);
  ++g.line;
  std::string record(1, ' ');
  record += std::string_view(text).substr(0, width_cut(131));
  fio::write_record(g.unit, record);
  if (g.clear_after_write != 0) text.assign(text.size(), ' ');
  // These blank lines are counted without a page check; if they pass the page end, the next WRLINE
  // starts a new page.
  for (std::int32_t i = 1; i < g.line_feeds; ++i) {
    ++g.line;
    fio::write_record(g.unit, " ");
  }
}

// Window counterpart of CHGPAG, sharing its line counter. It repeats only the table heading and
// leaves both page numbers alone.
void CHGSCR(std::int32_t n) {
  need_unit("CHGSCR");
  if (n != 0 && static_cast<std::int64_t>(n) * g.line_feeds + g.line < g.page_length) return;
  g.line = 0;
  for (std::int32_t i = 0; i < g.table_count; ++i) {
    ++g.line;
    to_window(std::string_view(g.table[static_cast<std::size_t>(i)]).substr(0, width_cut(132)));
  }
}

void WRSCR(std::string& text) {
  need_unit("WRSCR");
  if (static_cast<std::int64_t>(text.size()) > g.width) {
    CHGSCR(5);
    g.line += 5;
    to_window("** Print WARNING: Next line truncated");
  }
  if (g.line >= g.page_length) CHGSCR(0);
  ++g.line;
  // Window lines have no carriage control column, so only the width limits them.
  to_window(std::string_view(text).substr(0, width_cut(text.size())));
  if (g.clear_after_write != 0) text.assign(text.size(), ' ');
  for (std::int32_t i = 1; i < g.line_feeds; ++i) {
    ++g.line;
    to_window(" ");
  }
}

std::int32_t CURLIN() { return g.line; }
std::int32_t PAGLEN() { return g.page_length; }

PrintPosition print_position() { return {g.line, g.page, g.sub_page}; }

// Restores counters taken by print_position without checking them; headings and page settings are
// not part of the position.
void set_print_position(const PrintPosition& position) {
  g.line = position.line;
  g.page = position.page;
  g.sub_page = position.sub_page;
}

void LSTIDN(std::string& tag, std::string& description, std::string& version,
            std::string& fourth, std::string& fifth, std::string& date) {
  fill_identification({"LISTER", "KUVRA low-level print module", "5.3-03", "", "", "27-AUG-2004"},
                      tag, description, version, fourth, fifth, date);
}

void PRTILL(std::string_view name, std::string_view text, std::int32_t ival) {
  // Standard output is used rather than g.unit, since the unit may be the very value being
  // reported.
  const std::int32_t out = fio::kStdOut;
  fio::write_record(out, " ***** ILLEGAL USE OF \"LISTER\" MODULE *****");
  fio::write_record(out, "       SUBROUTINE: " + std::string(name));
  std::string value(12, ' ');
  fio::write_internal(value, "(I12)", {ival});
  fio::write_record(out, "      " + std::string(text) + " " + value);
  control_seam().WINDUP();
  WALK();
  ENDRUN(1);
}

// The unit returns to 0, so printing and heading calls end in PRTILL until INIPRM runs again.
void reset_print_state() { g = PrintState{}; }

}  // namespace blm
