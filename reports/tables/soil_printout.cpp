// Soil data printout: the soil types and the soil data at Z levels, one
// table per answer, each on a page of its own, until END.
#include "reports/tables/soil_printout.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "reports/page_frame.h"
#include "reports/tables/ptables_support.h"
#include "runtime/messages/messages.h"
#include "runtime/print/print.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// PRISOI asks for a table, takes its fixed layout from table(), sets the headings and then walks
// the soil records of the model, writing a line for each record whose kind belongs to that table.
// The layouts are data: soil_heading() and soil_line() both work from the same Table, so dashes,
// titles and values line up only as far as its column ranges agree. Headings are set before the
// first record is read, but the table is started only at the first matching record. A missing
// super element, a model without records or a refused page ends the whole command, not only the
// current table.
constexpr std::int32_t kAttributeType = 701;

// How a value is written: a real with a format letter and decimals, or
// rounded to an integer.
enum class Form { E4, F2, F3, Integer };

// FIRST and LAST are print columns counted from 1, both included. VALUE is the position in the
// record, which need not follow the column order.
struct Field {
  std::int32_t first, last;
  std::size_t value;  // position, from 1
  Form form;
};

// KIND selects the records. LINE4 and LINE5 each come in two pieces, the first belonging to
// columns 1 to 40 and the second starting at column 41. RULES gives the column ranges that are
// underlined with dashes.
struct Table {
  std::int32_t kind;
  std::string_view title;
  std::array<std::string_view, 2> line4, line5;
  std::vector<std::pair<std::int32_t, std::int32_t>> rules;
  std::vector<Field> fields;
};

// The entries stand in the order of the answers, so answer 1 gives kind 13 and answer 4 gives kind
// 10. The index is not checked here: the caller must pass 1 to 4. The soil type layout starts at
// value 2, so the first value of such a record is not printed.
const Table& table(std::int32_t answer) {
  using F = Form;
  static const std::array<Table, 4> kTables = {{
      {13, "  PY TZ QZ -CODE", {"", ""}, {"Z LEVEL    PY-CODE   TZ-CODE   QZ-CODE", ""},
       {{1, 10}, {12, 20}, {22, 30}, {32, 79}},
       {{1, 10, 1, F::F2}, {12, 20, 2, F::Integer}, {22, 30, 3, F::Integer}, {32, 40, 4, F::Integer}}},
      {14, "  SKIN FRICTION",
       {"           PEAK SKIN FRICTION IN   INIT.", " VALUE DSPTZ/ TIP PEAK    POISS. DSPQZ/"},
       {"Z LEVEL    COMPRESSION  TENSION    SHEAR", " MOD.  DIAM   STRESS      RATIO  DIAM"},
       {{1, 10}, {12, 22}, {24, 34}, {36, 46}, {48, 53}, {55, 65}, {67, 72}, {74, 79}},
       {{1, 10, 1, F::F2}, {12, 22, 2, F::E4}, {24, 34, 3, F::E4}, {36, 46, 4, F::E4},
        {48, 53, 5, F::F2}, {55, 65, 6, F::E4}, {67, 72, 7, F::F2}, {74, 79, 8, F::F2}}},
      {15, "  TIP RESISTANCE",
       {"           PEAK SKIN FRICTION IN   INIT.", " VALUE DSPTZ/ TIP PEAK    POISS. DSPQZ/"},
       {"Z LEVEL    COMPRESSION  TENSION    SHEAR", " MOD.  DIAM   STRESS      RATIO  DIAM"},
       {{1, 10}, {12, 22}, {24, 34}, {36, 46}, {48, 53}, {55, 65}, {67, 72}, {74, 79}},
       {{1, 10, 1, F::F2}, {12, 22, 2, F::E4}, {24, 34, 3, F::E4}, {36, 46, 4, F::E4},
        {48, 53, 5, F::F2}, {55, 65, 6, F::E4}, {67, 72, 7, F::F2}, {74, 79, 8, F::F2}}},
      {10, "    SOIL TYPE",
       {"SOI   TOTAL     FRICT   UNDRAINED SHEAR", "AT          OVER        GAP TRES/ TZZ"},
       {"TYP UNIT WEIGHT ANGLE   Z = 0.0   Z = 10", "0.0   EPSC  CONS. API-J VAL TMAX  RES"},
       {{1, 3}, {5, 15}, {17, 21}, {23, 33}, {35, 45}, {47, 51}, {53, 57}, {59, 63}, {65, 67},
        {69, 73}, {75, 79}},
       {{1, 3, 2, F::Integer}, {5, 15, 3, F::E4}, {17, 21, 4, F::F2}, {23, 33, 5, F::E4},
        {35, 45, 6, F::E4}, {47, 51, 7, F::F2}, {53, 57, 8, F::F2}, {59, 63, 9, F::F2},
        {65, 67, 10, F::Integer}, {69, 73, 11, F::F2}, {75, 79, 12, F::F3}}},
  }};
  return kTables[static_cast<std::size_t>(answer - 1)];
}

// Sub heading "SOIL DATA" with the table's title, and the table heading
// with the super-element line; false when the super element is not found.
bool soil_heading(std::int32_t screen, const Table& t) {
  // Only the print file gets a sub-heading; for the window an empty one is set. Its three lines
  // are fitted to 25 columns each.
  if (screen != 0) {
    SUBHDG({}, 0, 0);
  } else {
    const std::string lines[3] = {pad::fitted("    SOIL DATA", 25), pad::fitted(t.title, 25),
                                  pad::fitted(std::string(18, '='), 25)};
    SUBHDG(lines, 3, 1);
  }
  std::string line6 = blank_row();
  // Both ends of a range count, hence the 1 added: the range 12 to 20 gives 9 dashes.
  for (const auto& [first, last] : t.rules)
    pad::put_at(line6, first, std::string(static_cast<std::size_t>(last - first + 1), '-'));
  // Fitting the first piece to 40 columns keeps the second at column 41. In the soil type table
  // the join falls inside a number: "Z = 10" ends in column 40 and "0.0" follows, which reads "Z =
  // 100.0".
  const std::string line4 = pad::fitted(t.line4[0], 40) + std::string(t.line4[1]);
  const std::string line5 = pad::fitted(t.line5[0], 40) + std::string(t.line5[1]);
  const std::array<std::string_view, 4> columns = {"", line4, line5, line6};
  return table_heading_with_superelement(columns);
}

// The line of one soil record. Values the record does not hold read 0.
std::string soil_line(const Table& t, std::span<const float> values) {
  std::string line = blank_row();
  for (const Field& f : t.fields) {
    // Positions count from 1, hence the 1 subtracted. PRISOI passes an array of 12 and no layout
    // goes beyond position 12, so for its calls the zeros come from the array itself.
    const float v = f.value <= values.size() ? values[f.value - 1] : 0.0f;
    switch (f.form) {
      case Form::E4: REAFLD(line, f.first, f.last, "E", 4, v); break;
      case Form::F2: REAFLD(line, f.first, f.last, "F", 2, v); break;
      case Form::F3: REAFLD(line, f.first, f.last, "F", 3, v); break;
      // Codes and type numbers are stored as reals and rounded, not cut: 283.6 prints as 284 and
      // 2.5 as 3.
      case Form::Integer: INTFLD(line, f.first, f.last, ptables::rounded(v)); break;
    }
  }
  return line;
}

}  // namespace

void PRISOI(std::int32_t screen, std::int32_t /*page_length*/, std::string_view /*letter1*/,
            std::int32_t /*decimals1*/, std::string_view /*letter2*/,
            std::int32_t /*decimals2*/) {
  for (;;) {
    const std::int32_t answer = ptables::ask_option(-215);
    if (answer < 1 || answer > 4) return;
    const Table& t = table(answer);
    if (!soil_heading(screen, t)) return;
    // This asks for a record of any kind. When there is none, no other table could show anything
    // either, so the command ends instead of asking again. Records of other kinds only make the
    // chosen table empty, and the question is repeated.
    if (GPTNXT(kAttributeType, 1) == NONEPT()) {
      if (screen != 0) {
        MSGPUT("SOIL DATA TABLE IS EMPTY");
        MSGUSE(0);
      }
      return;
    }
    bool printed = false;
    for (std::int32_t r = GPTNXT(kAttributeType, 1); r != NONEPT(); r = GPTNXT(kAttributeType, r)) {
      std::int32_t object = 0, name = NONEPT(), description = NONEPT(), kind = 0, n = 0;
      // The array is made anew and zeroed for each record, so no value of the record before can
      // show up in the line of a shorter one.
      std::array<float, 12> values{};
      GETSCA(r, object, name, description, kind, values, n);
      if (kind != t.kind) continue;
      // Starting the table here, after the kind test, keeps a table without matching records from
      // writing a heading or taking a page.
      if (!printed) start_table(screen);
      printed = true;
      std::string line = soil_line(t, values);
      // Room is asked for before the line is written. A refusal leaves PRISOI altogether, so the
      // option question does not come up again.
      if (!room_for(screen, 1)) return;
      write_row(screen, line);
    }
  }
}

}  // namespace blm
