// Shared lines and load walks of the summaries.
#include "reports/summaries/summary_support.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/page_frame.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"

namespace blm::summary {

// Builds the report lines of the summaries and walks the load lists of the model. The number
// writers fill fixed columns of a line the caller owns; a value that is not finite becomes
// OVERFLOW there and is normally also reported through report_overflow. For loads, control runs
// from load_case_at to first_head and next_head, then to first_load and next_load, and read_load
// copies one load out. The lookups preset their result to NONEPT or 0, which stands if the
// database call writes nothing.
std::string labelled(std::string_view label, std::int32_t width) {
  std::string line(static_cast<std::size_t>(width), ' ');
  pad::put_at(line, 1, label);
  return line;
}

void report_overflow(std::string_view what) {
  MSGPUT(std::string(what) + " OVERFLOWS THE 32-BIT REAL");
  MSGUSE(2);
  note_failed_printout();
}

namespace {

// V into columns I1..I2, or OVERFLOW there when it is no number; false then.
bool put_real(std::string& line, std::int32_t i1, std::int32_t i2, std::string_view letter,
              std::int32_t decimals, float v) {
  // NaN fails this test as well as infinity, so neither reaches REAFLD.
  if (std::isfinite(v)) {
    REAFLD(line, i1, i2, letter, decimals, v);
    return true;
  }
  constexpr std::string_view kOverflow = "OVERFLOW";
  // Right-aligned like a number: in columns 35 to 48 the word starts at 48 - 8 + 1 = 41. A field
  // narrower than 8 columns is left untouched, but the result is still false.
  const std::int32_t at = i2 - static_cast<std::int32_t>(kOverflow.size()) + 1;
  if (at >= i1) pad::put_at(line, at, kOverflow);
  return false;
}

}  // namespace

bool one_real(std::string& line, std::int32_t i1, std::int32_t i2, std::string_view letter,
              std::int32_t decimals, float v, std::string_view what) {
  if (put_real(line, i1, i2, letter, decimals, v)) return true;
  // The line already holds OVERFLOW at this point and stays printable; the false result only tells
  // the caller.
  report_overflow(what);
  return false;
}

bool three_reals(std::string& line, std::string_view letter, std::int32_t decimals,
                 const float* v, bool zeros, std::string_view what) {
  // The three are one result (a centroid, moments, a sum): when one of
  // them overflowed, the others are no answer either.
  const bool all = std::all_of(v, v + 3, [](float x) { return std::isfinite(x); });
  for (std::size_t k = 0; k < 3; ++k) {
    // Zeros are blanked only while all three values are finite. After an overflow a zero must show
    // OVERFLOW too, or it would pass for a result.
    if (all && v[k] == 0.0f && !zeros) continue;
    // Infinity is passed on purpose to force the OVERFLOW branch of put_real. Its result is
    // ignored because the three fields share one report below.
    put_real(line, kSummaryField[k], kSummaryField[k] + kSummaryFieldWidth - 1, letter, decimals,
             all ? v[k] : std::numeric_limits<float>::infinity());
  }
  // With an empty WHAT no message is given, so the caller has to act on the false result.
  if (!all && !what.empty()) report_overflow(what);
  return all;
}

void load_real(std::string& line, std::size_t k, std::string_view letter, std::int32_t decimals,
               float v, bool zeros) {
  // A negative zero is blanked too, while NaN compares unequal to 0 and goes on to print as
  // OVERFLOW.
  if (v == 0.0f && !zeros) return;
  one_real(line, kLoadField[k], kLoadField[k] + kLoadFieldWidth - 1, letter, decimals, v,
           "A LOAD VALUE");
}

void load_int(std::string& line, std::size_t k, std::int32_t v) {
  INTFLD(line, kLoadField[k], kLoadField[k] + kLoadFieldWidth - 1, v);
}

// Forms 0 and 1 share a tag here and differ only in imaginary_tag. An unknown form gives six
// blanks, the width of every tag.
std::string_view real_tag(std::int32_t form) {
  constexpr std::array<std::string_view, 4> kTags = {"REAL  ", "REAL  ", "AMPL. ", "AMPL. "};
  return form >= 0 && form <= 3 ? kTags[static_cast<std::size_t>(form)] : "      ";
}

std::string_view imaginary_tag(std::int32_t form) {
  constexpr std::array<std::string_view, 4> kTags = {"      ", "IMAG. ", "PH-DEG", "PH-RAD"};
  return form >= 0 && form <= 3 ? kTags[static_cast<std::size_t>(form)] : "      ";
}

void put_tag(std::string& line, std::string_view tag) { pad::put_at(line, 74, tag); }

void structural_values(const StructuralLines& lines, std::string_view letter, std::int32_t decimals,
                       const MassSums& sums) {
  std::array<float, 3> c{}, about{}, origin{};
  for (std::size_t k = 0; k < 3; ++k) {
    // The two axes across axis k: for k = 0 they are Y and Z, for k = 2 X and Y.
    const double a = sums.centroid[(k + 1) % 3], b = sums.centroid[(k + 2) % 3];
    c[k] = round_to_float(sums.centroid[k]);
    about[k] = round_to_float(sums.inertia[k]);
    // Parallel-axis shift: 54 about the centroid with mass 18 at (0, 0, 1) gives 54 + 18 (0 + 1) =
    // 72 for X. The sum stays in double until the end, since a square such as (2^64)^2 exceeds a
    // float even where the product with the mass fits.
    origin[k] = round_to_float(sums.inertia[k] + sums.mass * (a * a + b * b));
  }
  three_reals(lines.centroid, letter, decimals, c.data(), true, "CENTROID OF STRUCTURAL ELEMENTS");
  three_reals(lines.about_centroid, letter, decimals, about.data(), true,
              "MASS MOMENT OF INERTIA OF STR. EL. ABOUT CENTROID");
  three_reals(lines.about_origin, letter, decimals, origin.data(), true,
              "MASS MOMENT OF INERTIA OF STR. EL. ABOUT ORIGIN");
  one_real(lines.mass, 35, 48, letter, decimals, round_to_float(sums.mass), "MASS OF STRUCTURAL ELEMENTS");
}

std::int32_t load_case_count() {
  std::int32_t n = 0;
  CNTLOD(213, n);
  return n;
}

std::int32_t load_case_at(std::int32_t k) {
  std::int32_t lc = NONEPT();
  GSQLCA(k, lc);
  return lc;
}

std::int32_t load_case_number(std::int32_t lc) {
  std::int32_t n = 0;
  GLCADT(lc, 218, n);
  return n;
}

bool load_case_selected(std::int32_t lc, std::int32_t flag, std::int32_t value) {
  // Flag 0 returns before the mark is read, so VALUE then has no effect.
  if (flag == 0) return true;
  std::int32_t mark = 0;
  GLCADT(lc, 217, mark);
  return mark == value;
}

std::int32_t first_head(std::int32_t lc, std::int32_t list) {
  std::int32_t head = NONEPT();
  GLCAIP(lc, list, head);
  return head;
}

std::int32_t next_head(std::int32_t head) {
  std::int32_t next = NONEPT();
  GLHDIP(head, 16, next);
  return next;
}

std::int32_t head_owner(std::int32_t head) {
  std::int32_t owner = NONEPT();
  GLHDIP(head, 20, owner);
  return owner;
}

std::int32_t first_load(std::int32_t head) {
  std::int32_t load = NONEPT();
  GIPLDF(head, load);
  return load;
}

std::int32_t next_load(std::int32_t load) {
  std::int32_t next = NONEPT();
  GLODNX(load, next);
  return next;
}

Load read_load(std::int32_t pointer) {
  Load l;
  l.pointer = pointer;
  std::int32_t index[2] = {0, 0};
  GLODIX(pointer, 2, index);
  l.kind = index[0];
  l.index = index[1];
  // GLODAR copies at most the room given and returns the stored counts.
  std::int32_t ni = static_cast<std::int32_t>(l.ints.size());
  std::int32_t nr = static_cast<std::int32_t>(l.reals.size());
  GLODAR(pointer, ni, l.ints.data(), nr, l.reals.data());
  // NR comes back as the stored count, which can exceed the room. Without the limit, a loop up to
  // real_count would run past the end of reals.
  l.real_count = std::min(nr, static_cast<std::int32_t>(l.reals.size()));
  return l;
}

void damaged_load(std::string_view routine) {
  MSGPUT("LOAD DATA OF THE MODEL FILE NOT KNOWN TO THE PRINTOUT");
  damaged_file(routine, -12);
}

}  // namespace blm::summary
