// The interface-file writer's driver: one record writer per record family,
// in the order the reader expects them, with an abort test between the
// families. Whatever happens, "IEND" is the last record written.
#include <array>
#include <string_view>

#include "control/cmdinput/cmdinput.h"
#include "exchange/writer/element_records.h"
#include "exchange/writer/load_records.h"
#include "exchange/writer/material_records.h"
#include "exchange/writer/node_records.h"
#include "exchange/writer/property_refs.h"
#include "exchange/writer/sandwich_records.h"
#include "exchange/writer/section_records.h"
#include "exchange/writer/set_records.h"
#include "exchange/writer/writer_frame.h"
#include "runtime/messages/messages.h"
#include "runtime/records/records.h"
#include "runtime/util/padtext.h"

namespace blm {

namespace {

// Runs one complete write of the interface file. WRISUP copies its arguments into a fresh Write,
// write_body sends the two opening records and walks kFamilies from top to bottom, and WRISUP then
// closes the file. The table entries work on that one Write: the value buffer, the card count, the
// counts one writer leaves for a later one, and the status. A non-zero status or an abort ends the
// walk between two entries, so the table's order also decides when shared counts become available.
constexpr std::int32_t kBuffer = 599;

// What the record writers of one write share.
struct Write {
  std::int32_t option = 2;
  float tolerance = 0.0f;
  std::int32_t type = 0;
  std::int32_t level = 1;
  std::int32_t dimension = 3;
  std::string_view program;
  std::int32_t unit = 0;
  std::int32_t form = 1;
  // Scratch space lent to one record writer after another, and to WIEND last, so a writer must set
  // each value it sends.
  std::array<float, kBuffer> values{};
  std::int32_t cards = 0;
  std::int32_t unconnected = 0;
  std::int32_t transform = 1;  // super-element transformations go out inverted
  // Goes with index as its length: WGRAV, WNLOAD and WELOAD receive the two side by side, so they
  // change together.
  std::int32_t nidx = 2;
  std::array<std::int32_t, 2> index{};
  std::int32_t supers = 0;
  std::int32_t basics = 0;
  LocalSystemCounts systems;  // from "GUNIVEC" for "GELREF1"
  // Stays 0 until the first failure. After that only the end record is written, and it reports
  // into the caller's status instead.
  std::int32_t status = 0;
};

enum class When { Always, Hierarchy, OwnProgram };

// The lambdas in the table capture nothing, which lets them convert to plain function pointers in
// a constexpr array; the state an entry needs has to come through Write.
struct Family {
  When when;
  void (*write)(Write& w);
};

std::int32_t program_length(const Write& w) {
  return static_cast<std::int32_t>(pad::trimmed(w.program).size());
}

// Families 3 to 27 of the file order ("IDENT" and "DATE" before them,
// "IEND" after them).
constexpr Family kFamilies[] = {
    {When::Hierarchy,
     [](Write& w) { WHIERA(w.values, kBuffer, w.unit, w.transform, w.form, w.type, w.level, w.status); }},
    {When::Always,
     [](Write& w) { WGNODE(w.values, kBuffer, w.option, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always, [](Write& w) { WGCOOR(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always, [](Write& w) { WBNMAS(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always, [](Write& w) { WBNINC(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always, [](Write& w) { WBNBCD(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always, [](Write& w) { WBNTRC(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always, [](Write& w) { WBNDOF(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always, [](Write& w) { WBLDEP(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always, [](Write& w) { WBNIEQ(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Hierarchy,
     [](Write& w) {
       WGELM2(w.values, kBuffer, w.unit, w.transform, w.form, w.supers, w.status);
       if (w.status != 0) return;
       WRIMSG(-6);
       MSGINT(w.supers);
       MSGUSE(0);
     }},
    {When::Always,
     [](Write& w) {
       WGELM1(w.values, kBuffer, w.option, w.dimension, w.unit, w.form, w.unconnected, w.basics,
              w.status);
       if (w.status != 0) return;
       // WRIMSG must come first: it lays down the text whose dollar field MSGINT then fills, so 2
       // elements read as "     2 BASIC ELEMENTS WRITTEN".
       WRIMSG(-7);
       MSGINT(w.basics);
       MSGUSE(0);
     }},
    {When::Always,
     [](Write& w) { WSECT(w.values, kBuffer, w.unit, w.form, w.program, program_length(w), w.cards, w.status); }},
    {When::Always,
     [](Write& w) { WMAT(w.values, kBuffer, w.unit, w.form, w.program, program_length(w), w.cards, w.status); }},
    {When::Always,
     [](Write& w) {
       WGECCE(w.values, kBuffer, w.tolerance, w.dimension, w.unit, w.form, w.unconnected, w.status);
     }},
    {When::Always, [](Write& w) { WBELFI(w.values, kBuffer, w.dimension, w.unit, w.form, w.cards, w.status); }},
    {When::Always,
     [](Write& w) {
       WGUNIV(w.values, kBuffer, w.tolerance, w.dimension, w.unit, w.form, w.cards, w.status,
              &w.systems);
     }},
    {When::Always,
     [](Write& w) {
       // Depends on the counts WGUNIV put in systems, so this entry has to stay behind that one;
       // if WGUNIV fails, the walk ends and this one does not run.
       WGELR1(w.values, kBuffer, w.option, w.dimension, w.tolerance, w.unit, w.form, w.unconnected,
              w.status, &w.systems);
     }},
    {When::Hierarchy, [](Write& w) { WBSELL(w.values, kBuffer, w.unit, w.form, w.cards, w.status); }},
    {When::Always,
     [](Write& w) {
       WGRAV(w.values, kBuffer, w.dimension, w.unit, w.nidx, w.index, w.form, w.cards, w.status);
     }},
    {When::Always, [](Write& w) { WGSLAY(w.unit, w.form, w.cards, w.status); }},
    {When::Always,
     [](Write& w) {
       WNLOAD(w.values, kBuffer, w.tolerance, w.dimension, w.unit, w.nidx, w.index, w.form, w.status);
     }},
    {When::Always,
     [](Write& w) {
       WELOAD(w.values, kBuffer, w.tolerance, w.dimension, w.unit, w.nidx, w.index, w.form,
              w.unconnected, w.status);
     }},
    {When::Always,
     [](Write& w) {
       WSET(w.type, w.values, kBuffer, w.dimension, w.unit, w.form, w.program, program_length(w),
            w.cards, w.status);
     }},
    {When::OwnProgram, [](Write& w) { WSCONC(w.unit, w.form, w.cards, w.status); }},
};

// At level 1 with program "OTHER", the entries for WHIERA, WGELM2, WBSELL and WSCONC are passed
// over and the others run.
bool applies(When when, const Write& w) {
  switch (when) {
    case When::Always: return true;
    case When::Hierarchy: return w.level > 1;
    case When::OwnProgram: return pad::same(w.program, "BELMOKAR");
  }
  // Reached only for a value outside the enumeration; such a family is left out.
  return false;
}

// Everything from "IDENT" up to the last family; stops at the first failure
// or abort.
void write_body(Write& w, std::string_view version, std::string_view date) {
  WIDENT(w.values, kBuffer, w.unit, w.level, w.dimension, w.type, w.form, w.cards, w.status);
  // No report here: WIDENT goes through write_record, which has already put out the message for
  // its failure.
  if (w.status != 0 || TRMNAT() != 0) return;
  WRIDAT(w.unit, w.form, w.program, version, date, w.cards, w.status);
  if (TRMNAT() != 0) return;
  if (w.status != 0) {
    report_write_failure(w.status);
    return;
  }
  for (const Family& f : kFamilies) {
    if (!applies(f.when, w)) continue;
    f.write(w);
    if (w.status != 0 || TRMNAT() != 0) return;
  }
}

}  // namespace

// An abort by itself sets no status in this driver, so a status of 0 does not prove that the whole
// table was written.
void WRISUP(std::int32_t option, float tolerance, std::int32_t type, std::int32_t level,
            std::int32_t dimension, std::string_view program, std::string_view version,
            std::string_view date, std::int32_t unit, std::int32_t form, std::int32_t& status) {
  Write w;
  w.option = option;
  w.tolerance = tolerance;
  w.type = type;
  w.level = level;
  w.dimension = dimension;
  w.program = program;
  w.unit = unit;
  w.form = form;
  write_body(w, version, date);
  // Runs even after a failure or abort, and into the caller's status so that w.status keeps the
  // first failure. If both fail, the caller gets the earlier one.
  WIEND(w.values, kBuffer, w.unit, w.form, w.cards, status);
  // The end record usually lands in the unit's buffer and so succeeds
  // after an earlier card failed: the file is cut short all the same.
  if (w.status != 0) status = w.status;
}

}  // namespace blm
