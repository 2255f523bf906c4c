// What the summaries share: the label-and-three-values lines of the
// overview, mass and sum tables, and the walk over the load cases, their
// load heads and loads in the order every load printout takes them.
//
// Load data: a load case holds three lists of load heads (51 inertia, 52
// node, 54 element); a head belongs to one owner (none for inertia loads)
// and links to the next head of its list; each load has a kind, an index
// number within its head, an INTEGER and a REAL array.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm::summary {

// ---- lines --------------------------------------------------------------------

// Width of the overview, mass and sum lines.
inline constexpr std::int32_t kSummaryWidth = 78;

// A line of WIDTH characters holding LABEL from column 1.
std::string labelled(std::string_view label, std::int32_t width = kSummaryWidth);

// The three value fields of the summary lines: columns 35-48, 50-63, 65-78.
inline constexpr std::array<std::int32_t, 3> kSummaryField = {35, 50, 65};
inline constexpr std::int32_t kSummaryFieldWidth = 14;

// V[0..2] into the three summary fields; a 0 stays blank unless ZEROS.
// When a value overflowed the 32-bit real on its way (NaN, an infinity),
// every field of the line shows OVERFLOW and the line is said as WHAT (see
// report_overflow). False then.
bool three_reals(std::string& line, std::string_view letter, std::int32_t decimals,
                 const float* v, bool zeros = true, std::string_view what = "A PRINTED RESULT");

// One value into columns I1..I2 as three_reals puts each.
bool one_real(std::string& line, std::int32_t i1, std::int32_t i2, std::string_view letter,
              std::int32_t decimals, float v, std::string_view what);

// A result that overflowed the 32-bit real: "<WHAT> OVERFLOWS THE 32-BIT
// REAL" (severity 2), and the run is marked as one in which a command did
// not do what it was asked (exit code 1; a command file stops, inside PRINT
// once the printout is done: see note_failed_printout).
void report_overflow(std::string_view what);

// The three value fields of the load tables: columns 28-41, 43-56, 58-71.
inline constexpr std::array<std::int32_t, 3> kLoadField = {28, 43, 58};
inline constexpr std::int32_t kLoadFieldWidth = 14;

// V into load-table field K (0..2); a 0 stays blank unless ZEROS.
void load_real(std::string& line, std::size_t k, std::string_view letter, std::int32_t decimals,
               float v, bool zeros);
void load_int(std::string& line, std::size_t k, std::int32_t v);

// Value-form tags of the load tables (columns 74-79) for value form FORM
// (0 real, 1 real and imaginary, 2 and 3 amplitude and phase in degrees or
// radians): the tag of the real part or amplitude, and of the imaginary
// part or phase. Blank for a form outside 0 to 3.
std::string_view real_tag(std::int32_t form);
std::string_view imaginary_tag(std::int32_t form);
void put_tag(std::string& line, std::string_view tag);

// What ELMMAS hands out as REALs, in double before the one rounding
// (masses.cpp): the contributing elements, their mass, centroid and the
// moments of inertia about the axes through it (about the global axes when
// the mass is 0), and the node masses with their first moments
// NODE_FIRST(k + 6 * axis), k = 0..5 the components TX..RZ.
struct MassSums {
  std::int32_t count = 0;
  double mass = 0.0;
  std::array<double, 3> centroid{};
  std::array<double, 3> inertia{};
  std::int32_t node_count = 0;
  std::array<double, 6> node_sums{};
  std::array<double, 18> node_first{};
};
MassSums mass_sums(std::int32_t option, std::int32_t digit, std::int32_t mark);

// The lines of the structural elements' values that the mass summary and
// the status share: the centroid, the inertia about it and about the
// origin (Ix + M (cy^2 + cz^2) and so on), and the mass (columns 35-48). A
// value that overflows the 32-bit real shows as OVERFLOW and is named.
struct StructuralLines {
  std::string& centroid;
  std::string& about_centroid;
  std::string& about_origin;
  std::string& mass;
};
void structural_values(const StructuralLines& lines, std::string_view letter, std::int32_t decimals,
                       const MassSums& sums);

// ---- load cases and loads ---------------------------------------------------------

// Codes of the three load lists of a load case.
inline constexpr std::int32_t kInertiaList = 51;
inline constexpr std::int32_t kNodeList = 52;
inline constexpr std::int32_t kElementList = 54;

std::int32_t load_case_count();
// The load case at sequence position K (1 to the count), null when none.
std::int32_t load_case_at(std::int32_t k);
std::int32_t load_case_number(std::int32_t lc);
// True when FLAG is 0 or the load case's mark (attribute 217) equals VALUE.
bool load_case_selected(std::int32_t lc, std::int32_t flag, std::int32_t value);

std::int32_t first_head(std::int32_t lc, std::int32_t list);
std::int32_t next_head(std::int32_t head);
std::int32_t head_owner(std::int32_t head);

// One load as the printouts read it. Arrays beyond what is stored read 0.
struct Load {
  std::int32_t pointer = -1;
  std::int32_t kind = 0;
  std::int32_t index = 0;
  std::array<std::int32_t, 8> ints{};
  std::array<float, 64> reals{};
  std::int32_t real_count = 0;
  std::int32_t& form() { return ints[0]; }
  std::int32_t form() const { return ints[0]; }
  std::int32_t subtype() const { return ints[1]; }
};
Load read_load(std::int32_t pointer);

// Calls VISIT(load pointer) for each load of HEAD until it returns false;
// false when it was stopped.
template <class Visit>
bool each_load(std::int32_t head, Visit visit);

// ---- implementation of the template --------------------------------------------

std::int32_t first_load(std::int32_t head);
std::int32_t next_load(std::int32_t load);

template <class Visit>
bool each_load(std::int32_t head, Visit visit) {
  for (std::int32_t load = first_load(head); load != -1; load = next_load(load))
    if (!visit(load)) return false;
  return true;
}

// A load's integer read from the model file that no command or reader
// stores (a kind, subtype, reference or count the printout has no row
// for): the file is damaged, and the run ends as a model-file error.
[[noreturn]] void damaged_load(std::string_view routine);

}  // namespace blm::summary
