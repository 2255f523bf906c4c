// Paged print output. A report defines up to three heading groups (main,
// sub, table), then writes its lines; the module counts lines, starts a new
// page when the page is full or the caller asks for room, and repeats the
// headings on each page. Two outputs: the print file on the print unit
// (page-start record, all headings) and the print window of the shell
// (continuous text, only the table heading repeated).
// Every misuse (no unit, bad sizes, headings too long) is an illegal use
// that ends the run with code 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Start values (unit 6, 60 lines of 132 characters, one line feed, clear
// after write), then the options PRINT-PAGESIZE (lines per page; 0 or less:
// 100000) and PRINT-FORMFEED ("FORTRAN": pages begin with "1"; otherwise
// with a form-feed character).
void INIPRM();
// Page length, line width (at most 132), line feeds per line and the
// clear-after-write switch.
void INIPAG(std::int32_t nlines, std::int32_t nchars, std::int32_t nlf, std::int32_t iclear);
// Print unit, 1..99.
void INIUNI(std::int32_t iunit);

// Heading groups: TEXTS(1..N), all of one length. IRESET non-zero sets the
// page (sub-page) number to 0. Limits: 5, 5 and 15 lines.
void MAIHDG(std::span<const std::string> texts, std::int32_t n, std::int32_t ireset);
void SUBHDG(std::span<const std::string> texts, std::int32_t n, std::int32_t ireset);
void TABHDG(std::span<const std::string> texts, std::int32_t n);

// Print file: new page unless N lines still fit (N = 0: always).
void CHGPAG(std::int32_t n);
// One line to the print file; a line longer than the line width is cut after
// a five-line warning. With clear-after-write on, TEXT is blanked.
void WRLINE(std::string& text);
// Print window: new screen page (table heading only) unless N lines fit.
void CHGSCR(std::int32_t n);
// One line to the print window.
void WRSCR(std::string& text);

// Current line counter and page length.
std::int32_t CURLIN();
std::int32_t PAGLEN();

// Where the print file stands: the line counter and the page and sub-page
// numbers. A caller whose pages did not reach the file sets it back, so
// that the next pages take the numbers of the lost ones.
struct PrintPosition {
  std::int32_t line = 0;
  std::int32_t page = 0;
  std::int32_t sub_page = 0;
};
PrintPosition print_position();
void set_print_position(const PrintPosition& position);

// Identification of the print module: "LISTER", "KUVRA low-level print
// module", "5.3-03", blank, blank, "27-AUG-2004".
void LSTIDN(std::string& tag, std::string& description, std::string& version,
            std::string& fourth, std::string& fifth, std::string& date);

// Illegal use of the print module: three report records, windup, walkback,
// exit code 1. Never returns.
[[noreturn]] void PRTILL(std::string_view name, std::string_view text, std::int32_t ival);

// Back to the load-time state, before INIPRM: no print unit (for tests).
void reset_print_state();

}  // namespace blm
