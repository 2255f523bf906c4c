// Element tables: basic data, local coordinate systems, eccentricities and
// hinges, in the page frame of the printouts.
#include "reports/tables/element_tables.h"

#include <array>
#include <string>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "reports/page_frame.h"
#include "reports/summaries/summary_support.h"
#include "reports/tables/element_fields.h"
#include "reports/tables/item_walk.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"
#include "runtime/util/fields.h"

namespace blm {

namespace {

using element_fields::element_type;
using element_fields::node_count;
using item_walk::element_selected;
using item_walk::elements_in_order;
using item_walk::external_node_number;

// Prints four element tables that share one course: check the mode, set up the heading, then walk
// the elements with a visitor that fills and writes rows. The visitor returns true to go on, also
// for an element it skips, and false when room_for refuses another line. One row string serves the
// whole walk and is expected to be blank again after write_row, so continuation rows show only
// what is newly put in. The empty-table message depends on both the walk's result and the printed
// flag.
constexpr std::int32_t kMaxNodes = 64;

bool open_table(std::int32_t screen, std::string_view title, std::int32_t width,
                std::span<const std::string_view> columns) {
  table_sub_heading(screen, title, width);
  return table_heading_with_superelement(columns);
}

// Puts off start_table until an element really has something to show, and calls it once. A table
// with no entries therefore leaves no heading behind.
void first_item(std::int32_t screen, bool& printed) {
  if (!printed) start_table(screen);
  printed = true;
}

// Pointers of CODE at ends 1..N of the element.
std::vector<std::int32_t> end_pointers(std::int32_t element, std::int32_t n, std::int32_t code) {
  // Every slot starts as NONEPT, so an end without a pointer can be told apart later. N must not
  // be negative, as it becomes the vector's size.
  std::vector<std::int32_t> pointers(static_cast<std::size_t>(n), NONEPT());
  for (std::int32_t k = 1; k <= n; ++k) GELIP(element, k, code, pointers[static_cast<std::size_t>(k - 1)]);
  return pointers;
}

// Decides whether an element appears at all in the eccentricity and hinge tables; false for an
// element without nodes.
bool any_set(const std::vector<std::int32_t>& pointers) {
  for (std::int32_t p : pointers)
    if (p != NONEPT()) return true;
  return false;
}

// Rows needed at two ends per row: 3 ends give (3 + 1) / 2 = 2 rows. No ends still give one row,
// so that the element's own columns get printed.
std::int32_t lines_for_pairs(std::int32_t n) { return n < 1 ? 1 : (n + 1) / 2; }

// The dashes show the field ranges: NODE 1 is 62-68 and NODE 2 is 70-76. The same numbers are
// written out in PRIELB and element_fields, so a shifted heading needs both changed.
constexpr std::array<std::string_view, 4> kBasicColumns = {
    "",
    "EXT.    EL.    MAT.    SECT.   SECT.  SECT.   ELEMENT LENGTH",
    "EL.     TYPE   NO.     NO.     TYPE   D H TH  FLEXIBLE PART  NODE 1  NODE 2",
    "------- ------ ------- ------- ------ ------- -------------- ------- -------"};

// The nine 6-wide dash groups start at the columns in kAxisColumns, and REM. starts at 75.
constexpr std::array<std::string_view, 4> kLocalColumns = {
    "",
    "EXT.             LOCAL-X              LOCAL-Y              LOCAL-Z",
    "EL.     ND   GX     GY     GZ     GX     GY     GZ     GX     GY     GZ    REM.",
    "------- -- ------ ------ ------ ------ ------ ------ ------ ------ ------ -----"};

// Two blanks stand before each group of three, which is why the offsets start at 17 and 48 in
// PRIELE.
constexpr std::array<std::string_view, 4> kEccentricityColumns = {
    "OFFSETS IN SUPERELEMENT'S COORDINATE SY STEM, FROM NODE TO ELEMENT",
    "EXT.    INT.    ECCENTRICITIES AT ODD NODES    ECCENTRICITIES  AT EVEN NODES",
    "EL.     EL.         X         Y         Z          X         Y         Z",
    "------- ------  --------- --------- ---------  --------- --------- ---------"};

// The six value fields are 9 wide and start 10 apart from column 12, as PRIELH computes them.
constexpr std::array<std::string_view, 4> kHingeColumns = {
    "",
    "EXT.                          H I N G E   V A L U E S",
    "EL.     ND     TX        TY        TZ        RX        RY        RZ    CS CODE",
    "------- -- --------- --------- --------- --------- --------- --------- -- -----"};

// First columns of the nine axis components (x, y, z axes, 6 wide each).
constexpr std::array<std::int32_t, 9> kAxisColumns = {12, 19, 26, 33, 40, 47, 54, 61, 68};

// Writes the components FIRST..LAST (from 0) of a 3 x 3 axis matrix; a
// component of 0.0 stays blank.
void axis_fields(std::string& line, const float* axes, std::size_t last, std::string_view letter,
                 std::int32_t decimals) {
  // LAST is an exclusive bound: 9 writes all three axes, 3 writes components 0 to 2, the x axis
  // alone.
  for (std::size_t c = 0; c < last; ++c) {
    if (axes[c] == 0.0f) continue;
    const std::int32_t col = kAxisColumns[c];
    REAFLD(line, col, col + 5, letter, decimals, axes[c]);
  }
}

// One or three local systems of a beam with their remarks; false when the
// user ended the table.
bool computed_systems(std::int32_t screen, std::string& line, std::int32_t element, float tol,
                      std::string_view letter, std::int32_t decimals) {
  // Room for three systems of nine components each. The zeros matter too: axis_fields leaves them
  // blank if nothing gets computed.
  std::array<float, 27> axes{};
  std::int32_t nsys = 1, deflt = 0, status = 0;
  // A two-node element whose ends cannot be formed is reported, not computed.
  if (node_count(element) == 2) {
    std::array<float, 3> p1{}, p2{};
    ELENDP(element, 0, p1, p2, status);
  }
  // Skipped when the ends could not be formed; the axes are then still zero and the row shows only
  // its number and ERR-L.
  if (status == 0) {
    const std::array<float, 3> ref = {0.0f, 0.0f, 0.0f};
    GLCELM(element, tol, ref, 0, axes, nsys, deflt, status);
  }
  // A failure still gets exactly one row, whatever count came back, so the element does not vanish
  // from the table.
  if (status != 0) nsys = 1;
  for (std::int32_t s = 0; s < nsys; ++s) {
    // System s starts at component 9 * s, so the third one uses 18 to 26.
    const float* q = axes.data() + 9 * s;
    INTFLD(line, 9, 10, s + 1);
    // ERR-L stands for any non-zero status. Otherwise the axes are tested against TOL first, so
    // axes that fail show ERR-O whether they were computed or specified.
    std::string_view remark = "ERR-L";
    if (status == 0) {
      std::int32_t orthonormal = 0;
      MATORT(q, 3, tol, orthonormal);
      remark = orthonormal == 0 ? "ERR-O" : deflt == 1 ? "CALC." : "SPEC.";
    }
    axis_fields(line, q, status == 0 ? 9 : 3, letter, decimals);
    put_text(line, 75, remark);
    // The caller has put the element number into the line before the first system, so rows two and
    // three show only the system number.
    if (!room_for(screen, 1)) return false;
    write_row(screen, line);
  }
  return true;
}

}  // namespace

void PRIELB(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter_a, std::int32_t decimals_a, std::string_view letter_b,
            std::int32_t decimals_b, std::int32_t digit, std::int32_t mark) {
  // MSGSYS ends the run, so a wrong mode stops before any heading is set up.
  if (mode != 3) MSGSYS("PRIELB");
  if (!open_table(screen, "BASIC ELEMENTS", 25, kBasicColumns)) return;
  bool printed = false;
  std::string line = blank_row();
  const bool complete = elements_in_order([&](std::int32_t element, std::int32_t number) {
    // Returning true here only skips the element; false would end the whole table.
    if (!element_selected(element, digit, mark)) return true;
    first_item(screen, printed);
    INTFLD(line, 1, 7, number);
    element_fields::type_field(line, element);
    if (!element_fields::property_fields(line, element, letter_a, decimals_a)) {
      MSGSYS("PRIELB");
    }
    std::array<std::int32_t, kMaxNodes> nodes{};
    std::int32_t n = 0;
    GELBIP(element, kMaxNodes, nodes.data(), n);
    // The length is worked out for two-node elements only. With another node count, or when ELFLEN
    // reports a status, columns 47-60 stay blank.
    if (n == 2) {
      float length = 0.0f;
      std::int32_t status = 0;
      ELFLEN(element, 0, length, status);
      if (status == 0)
        summary::one_real(line, 47, 60, letter_b, decimals_b, length,
                          "LENGTH OF ELEMENT " + std::to_string(number));
    }
    // Nodes go out in pairs: with n = 3, row 0 takes nodes 0 and 1, and row 1 takes node 2 and
    // breaks at 3. The first row also carries all the fields set above.
    for (std::int32_t k = 0; k < lines_for_pairs(n); ++k) {
      for (std::int32_t j = 0; j < 2; ++j) {
        const std::int32_t at = 2 * k + j;
        if (at >= n) break;
        const std::int32_t node = nodes[static_cast<std::size_t>(at)];
        const std::int32_t col = j == 0 ? 62 : 70;
        // An unset node leaves its column blank but keeps its place, so the following nodes do not
        // move up.
        if (node != NONEPT()) INTFLD(line, col, col + 6, external_node_number(node));
      }
      // Room is asked for before each row, because a refusal must end the table before the row is
      // written.
      if (!room_for(screen, 1)) return false;
      write_row(screen, line);
    }
    return true;
  });
  // A walk that was cut short says nothing about emptiness, so the message needs a complete walk
  // as well as no printed element.
  if (complete && !printed) report_empty_table(screen, 505);
}

void PRIELL(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit, std::int32_t mark,
            float tol) {
  if (mode != 1) MSGSYS("PRIELL");
  if (!open_table(screen, "ELEMENT LOCAL COORD. SYSTEM", 27, kLocalColumns)) return;
  bool printed = false;
  std::string line = blank_row();
  const bool complete = elements_in_order([&](std::int32_t element, std::int32_t number) {
    if (!element_selected(element, digit, mark)) return true;
    first_item(screen, printed);
    INTFLD(line, 1, 7, number);
    const std::int32_t type = element_type(element);
    // These elements take their axes from a transformation held at end 0, so nothing is computed
    // for them; without one the remark is GLOB.
    if (node_count(element) == 1 || type == 40) {
      std::int32_t transformation = NONEPT();
      GELIP(element, 0, 3, transformation);
      if (transformation == NONEPT()) {
        put_text(line, 75, "GLOB.");
      } else {
        std::int32_t tnumber = 0;
        // Only the first nine of the twelve values are axis components, so the last three are not
        // printed.
        std::array<float, 12> matrix{};
        GTRNP(transformation, tnumber, matrix);
        INTFLD(line, 9, 10, 1);
        axis_fields(line, matrix.data(), 9, letter, decimals);
        put_text(line, 75, "T");
        // The number is right-aligned behind the T: transformation 3 reads as "T   3" in columns
        // 75-79.
        INTFLD(line, 76, 79, tnumber);
      }
    } else if (type == 15 || type == 23) {
      // computed_systems writes its own rows, so this return passes by the shared write below;
      // falling through would add a further row.
      return computed_systems(screen, line, element, tol, letter, decimals);
    } else {
      put_text(line, 75, "NONE");
    }
    if (!room_for(screen, 1)) return false;
    write_row(screen, line);
    return true;
  });
  if (complete && !printed) report_empty_table(screen, 511);
}

void PRIELE(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark) {
  if (mode != 1) MSGSYS("PRIELE");
  if (!open_table(screen, "ELEMENT ECCENTRICITY", 25, kEccentricityColumns)) return;
  bool printed = false;
  std::string line = blank_row();
  const bool complete = elements_in_order([&](std::int32_t element, std::int32_t number) {
    if (!element_selected(element, digit, mark)) return true;
    const std::int32_t n = node_count(element);
    const std::vector<std::int32_t> eccentricities = end_pointers(element, n, 9);
    // This test must precede first_item, or a model without eccentricities would get a heading
    // instead of the empty message.
    if (!any_set(eccentricities)) return true;
    first_item(screen, printed);
    std::int32_t internal = 0;
    GELIDT(element, 208, internal);
    INTFLD(line, 1, 7, number);
    INTFLD(line, 9, 14, internal);
    for (std::int32_t k = 0; k < lines_for_pairs(n); ++k) {
      for (std::int32_t j = 0; j < 2; ++j) {
        const std::int32_t end = 2 * k + j;
        // An end without an eccentricity leaves its half of the row blank. If only end 3 has one,
        // row 0 shows just the element numbers and row 1 fills the odd half.
        if (end >= n || eccentricities[static_cast<std::size_t>(end)] == NONEPT()) continue;
        std::int32_t enumber = 0, kind = 0, p1 = NONEPT(), p2 = NONEPT();
        std::array<float, 6> values{};
        GECCP(eccentricities[static_cast<std::size_t>(end)], enumber, kind, p1, p2, values);
        const std::int32_t first = j == 0 ? 17 : 48;
        // Only the first three of the six values are printed. Unlike axis components, a zero is
        // written out, as 0.000 with three decimals.
        for (std::int32_t c = 0; c < 3; ++c)
          REAFLD(line, first + 10 * c, first + 10 * c + 8, letter, decimals, values[static_cast<std::size_t>(c)]);
      }
      if (!room_for(screen, 1)) return false;
      write_row(screen, line);
    }
    return true;
  });
  if (complete && !printed) report_empty_table(screen, 512);
}

void PRIELH(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
            std::string_view letter, std::int32_t decimals, std::int32_t digit,
            std::int32_t mark) {
  if (mode != 1) MSGSYS("PRIELH");
  if (!open_table(screen, "ELEMENT HINGE", 25, kHingeColumns)) return;
  constexpr std::array<std::string_view, 3> kSystems = {"G", "L", "T"};
  constexpr std::array<std::string_view, 2> kCodes = {"DFIX ", "ESTIF"};
  bool printed = false;
  std::string line = blank_row();
  const bool complete = elements_in_order([&](std::int32_t element, std::int32_t number) {
    if (!element_selected(element, digit, mark)) return true;
    const std::int32_t n = node_count(element);
    const std::vector<std::int32_t> hinges = end_pointers(element, n, 10);
    if (!any_set(hinges)) return true;
    first_item(screen, printed);
    INTFLD(line, 1, 7, number);
    // Every end gets a row, even one without a hinge, which then comes out blank apart from the
    // element number on the first row.
    for (std::int32_t end = 1; end <= n; ++end) {
      const std::int32_t hinge = hinges[static_cast<std::size_t>(end - 1)];
      if (hinge != NONEPT()) {
        std::int32_t hnumber = 0, kind = 0, system = 0, link = NONEPT();
        std::array<float, 6> values{};
        GHNGP(hinge, hnumber, kind, system, link, values);
        INTFLD(line, 9, 10, end);
        for (std::int32_t c = 0; c < 6; ++c) {
          const std::int32_t col = 12 + 10 * c;
          const float v = values[static_cast<std::size_t>(c)];
          // With kind 2 a value of exactly -1 stands for infinite stiffness; with kind 1 it is
          // printed as a plain number.
          if (kind == 2 && v == -1.0f)
            put_text(line, col, "INFINITY");
          else
            REAFLD(line, col, col + 8, letter, decimals, v);
        }
        // The range checks guard the array lookups; a system or kind outside them leaves its
        // column blank.
        if (system >= 1 && system <= 3) put_text(line, 72, kSystems[static_cast<std::size_t>(system - 1)]);
        if (kind >= 1 && kind <= 2) put_text(line, 75, kCodes[static_cast<std::size_t>(kind - 1)]);
      }
      if (!room_for(screen, 1)) return false;
      write_row(screen, line);
    }
    return true;
  });
  if (complete && !printed) report_empty_table(screen, 521);
}

}  // namespace blm
