// General-sandwich section records (type 390) of four kinds told apart by
// field 0, indexed by (kind, number) in one B-tree (type 391). Counts are
// checked against the caller's maxima before anything is written or copied;
// an overflow or a record of the wrong kind is a program fault.
#include <array>

#include "modeldb/putget/concepts.h"
#include "modeldb/putget/internal.h"

namespace blm {

namespace {

using pg::kNone;

constexpr std::int32_t kGsw = kTypeSandwich;
// These values go into field 0 and form the first half of the index key. A layer and a plate may
// therefore share a number: (2, 7) and (3, 7) are different keys.
constexpr std::int32_t kLayer = 2, kPlate = 3, kStiffener = 4, kSeparation = 5;

// The root is taken to be the first record of the tree's type, which NTPGSW makes when the types
// are defined. Without it the index can be neither searched nor extended, so its absence is
// reported as damage and kNone is not handed back.
std::int32_t index_root() {
  const std::int32_t root = GPTNXT(kTypeSandwichTree, 1);
  if (root == kNone) pg::damaged(-13, "GIPGSW");
  return root;
}

// Two message lines filled with COUNT and MAXIMUM, then a system error.
[[noreturn]] void overflow(std::string_view line1, std::string_view line2, std::int32_t count,
                           std::int32_t maximum, std::string_view routine) {
  // The count belongs to the $ field of the first line and the maximum to that of the second, so
  // the integers must follow in this order.
  MSGPUT(line1);
  MSGPUT(line2);
  MSGINT(count);
  MSGINT(maximum);
  MSGSYS(routine);
}

// Equality passes: with a maximum of 10, a count of 10 is accepted and 11 ends in overflow. The
// put routines call this before they touch the record, so a refused count leaves its contents as
// they were.
void check_put(std::int32_t count, std::int32_t maximum, std::string_view what,
               std::string_view routine) {
  if (count > maximum) overflow(what, "than maximum : $$$$$$$$. ", count, maximum, routine);
}

// On reading, the count comes from the record and the maximum is the caller's limit. The check
// must stand before the copy, which would otherwise run past the end of the caller's array.
void check_get(std::int32_t count, std::int32_t maximum, std::string_view what,
               std::string_view routine) {
  if (count > maximum) overflow(what, "maximum: $$$$$$$. ", count, maximum, routine);
}

// The record of a put routine, which must be of KIND.
pg::Rec of_kind(std::int32_t record, std::int32_t kind, std::string_view wrong,
                std::string_view routine) {
  // Field 0 decides which layout applies. Plate fields written into a layer record would replace
  // the layer count in word 3 with a real, so the kind is compared before the first store.
  const pg::Rec r = pg::sized(kGsw, record, routine);
  if (r.i(0) != kind) {
    MSGPUT(wrong);
    MSGINT(r.i(0));
    MSGSYS(routine);
  }
  return r;
}

// Steps 1 to 3 of every creation: the record with kind and number, or -1
// after a positive engine status.
std::int32_t create(std::int32_t kind, std::int32_t number, std::int32_t length,
                    std::int32_t& status, std::string_view routine) {
  status = 0;
  const std::int32_t rec = NEWDAT(kGsw, length, status);
  // A positive status is left for the caller to handle, and the creation ends without fields or
  // index entry. A negative one is fatal and is reported with the length asked for.
  if (status > 0) return kNone;
  if (status < 0) pg::fatal(-4, routine, {length});
  const pg::Rec r(kGsw, rec);
  // The kind must be stored before the put routine runs, because of_kind reads it back. The put
  // routines write from word 2 on, so a later rewrite leaves the indexed key unchanged.
  r.set(0, kind);
  r.set(1, number);
  return rec;
}

// Step 4: the record into the index, unless its key is there already.
void enter(std::int32_t rec, std::int32_t kind, std::int32_t number) {
  const std::array<std::int32_t, 2> key{kind, number};
  std::int32_t inserted = 0;
  PNWBTR(kTypeSandwichTree, index_root(), key.data(), &rec, nullptr, inserted);
  // A duplicate key gives a message but no status. After two creations with key (2, 7), GIPGSW
  // still finds the first record, while the second exists outside the index and turns up only in a
  // walk.
  if (inserted == 1) return;
  MSGPUT("Key for COMPOSITE (GSW) data type is already present");
  MSGPUT("in B-tree. Pointer not inserted");
  MSGPUT("KEY(1): $$$$$$$$$,  KEY(2): $$$$$$$$ ");
  MSGINT(kind);
  MSGINT(number);
  MSGUSE(2);
}

}  // namespace

// ===========================================================================
// Creation
// ===========================================================================

void NGSGSW(std::int32_t kind, std::int32_t number, std::int32_t ivalue,
            const std::int32_t* layers, std::int32_t n, std::int32_t maximum,
            std::int32_t& status) {
  // Four fixed words and the layers, so three layers take 7 words. The index entry comes last and
  // thus points to a filled record. The kind passed in must be 2, or PGSGSW stops on the value
  // just stored by create.
  const std::int32_t rec = create(kind, number, 4 + n, status, "NGSGSW");
  if (rec == kNone) return;
  PGSGSW(rec, 4 + n, ivalue, layers, n, maximum);
  enter(rec, kind, number);
}

void NPLGSW(std::int32_t kind, std::int32_t number, std::int32_t int2, float real3,
            const std::int32_t* eccentricities, std::int32_t ne, std::int32_t int4,
            std::int32_t max_ne, const float* thicknesses, std::int32_t nt, std::int32_t int_last,
            std::int32_t max_nt, std::int32_t& status) {
  // With ne = 2 and nt = 3 the record gets 14 words, and the last one PPLGSW fills is word 12.
  const std::int32_t rec = create(kind, number, 9 + ne + nt, status, "NPLGSW");
  if (rec == kNone) return;
  PPLGSW(rec, int2, real3, eccentricities, ne, int4, max_ne, thicknesses, nt, int_last, max_nt);
  enter(rec, kind, number);
}

void NSTGSW(std::int32_t kind, std::int32_t number, std::int32_t int2, float real3,
            const std::int32_t* eccentricities, std::int32_t ne, std::int32_t int4,
            std::int32_t max_ne, const std::int32_t* sections, std::int32_t ns,
            std::int32_t max_ns, std::int32_t ivalue, float rvalue, std::int32_t& status) {
  // With ne = 2 and ns = 3 the record gets 16 words, and the last one PSTGSW fills is word 13.
  const std::int32_t rec = create(kind, number, 11 + ne + ns, status, "NSTGSW");
  if (rec == kNone) return;
  PSTGSW(rec, int2, real3, eccentricities, ne, int4, max_ne, sections, ns, max_ns, ivalue,
         rvalue);
  enter(rec, kind, number);
}

void NSPGSW(std::int32_t kind, std::int32_t number, std::int32_t maximum, std::int32_t ivalue,
            std::int32_t n, const float* values, std::int32_t& status) {
  // One value more than n is stored, hence 5 + n: for n = 3 the record has 8 words, with four
  // reals in words 4 to 7.
  const std::int32_t rec = create(kind, number, 5 + n, status, "NSPGSW");
  if (rec == kNone) return;
  PSPGSW(rec, maximum, ivalue, n, values);
  enter(rec, kind, number);
}

// ===========================================================================
// Writing
// ===========================================================================

void PGSGSW(std::int32_t record, std::int32_t, std::int32_t ivalue, const std::int32_t* layers,
            std::int32_t n, std::int32_t maximum) {
  // The unnamed second argument is not used. The record is not lengthened here, so on a rewrite n
  // must fit the length it was created with.
  check_put(n, maximum, "Number of layers: $$$$$$$$, is greater ", "PGSGSW");
  const pg::Rec r = of_kind(record, kLayer, "Unknown TYPE: $$$$$$$$,is not GSLAYER.  ", "PGSGSW");
  r.seti(4, layers, n);
  r.set(2, ivalue);
  r.set(3, n);
}

void PPLGSW(std::int32_t record, std::int32_t int2, float real3,
            const std::int32_t* eccentricities, std::int32_t ne, std::int32_t int4,
            std::int32_t max_ne, const float* thicknesses, std::int32_t nt, std::int32_t int_last,
            std::int32_t max_nt) {
  check_put(ne, max_ne, "Number of eccentricities: $$$$$$$$, is greater", "PPLGSW");
  check_put(nt, max_nt, "Number of thicknesses : $$$$$$$$, is greater ", "PPLGSW");
  const pg::Rec r =
      of_kind(record, kPlate, "Unknown TYPE: $$$$$$$$,is not GSLPLATE.  ", "PPLGSW");
  // The last integer has no fixed place, as it follows both arrays. With ne = 2 and nt = 3 the
  // eccentricities lie in words 7 and 8, the thicknesses in 9 to 11 and this integer in 12. New
  // counts move it, so it is rewritten together with them.
  r.set(7 + ne + nt, int_last);
  r.set(2, int2);
  r.setr(3, real3);
  r.set(4, int4);
  r.set(5, ne);
  r.set(6, nt);
  r.seti(7, eccentricities, ne);
  r.setr(7 + ne, thicknesses, nt);
}

void PSTGSW(std::int32_t record, std::int32_t int2, float real3,
            const std::int32_t* eccentricities, std::int32_t ne, std::int32_t int4,
            std::int32_t max_ne, const std::int32_t* sections, std::int32_t ns,
            std::int32_t max_ns, std::int32_t ivalue, float rvalue) {
  check_put(ne, max_ne, "Number of eccentricities: $$$$$$$$, is greater", "PSTGSW");
  check_put(ns, max_ns, "Number of thicknesses : $$$$$$$$, is greater ", "PSTGSW");
  const pg::Rec r =
      of_kind(record, kStiffener, "UNKNOWN TYPE: $$$$$$$$, IS NOT STIFFENER.  ", "PSTGSW");
  // The head is that of a plate, but the second array holds integers and two words follow it,
  // first the integer and then this real.
  r.setr(8 + ne + ns, rvalue);
  r.set(7 + ne + ns, ivalue);
  r.set(2, int2);
  r.setr(3, real3);
  r.set(4, int4);
  r.set(5, ne);
  r.set(6, ns);
  r.seti(7, eccentricities, ne);
  r.seti(7 + ne, sections, ns);
}

void PSPGSW(std::int32_t record, std::int32_t maximum, std::int32_t ivalue, std::int32_t n,
            const float* values) {
  check_put(n, maximum, "Number of Dist. between stiffeners : $$$$$$$$, is greater ", "PSPGSW");
  const pg::Rec r =
      of_kind(record, kSeparation, "UNKNOWN TYPE: $$$$$$$$, IS NOT SEPARATION CARD.", "PSPGSW");
  // VALUES must supply n + 1 reals, although the maximum is compared with n alone.
  r.setr(4, values, n + 1);
  r.set(2, ivalue);
  r.set(3, n);
}

// ===========================================================================
// Reading
// ===========================================================================

void GGSGSW(std::int32_t record, std::int32_t& length, std::int32_t& ivalue, std::int32_t* layers,
            std::int32_t& n, std::int32_t maximum) {
  // The readers do not compare the kind, so the caller must already know it, for instance from
  // GGSWHD.
  const pg::Rec r = pg::sized(kGsw, record, "GGSGSW");
  length = r.len;
  ivalue = r.i(2);
  n = r.i(3);
  check_get(n, maximum, "Number of layers: $$$$$$$, are larger than ", "GGSGSW");
  r.geti(4, layers, n);
}

void GPLGSW(std::int32_t record, std::int32_t& int2, float& real3, std::int32_t* eccentricities,
            std::int32_t& ne, std::int32_t& int4, std::int32_t max_ne, float* thicknesses,
            std::int32_t& nt, std::int32_t& int_last, std::int32_t max_nt) {
  // Both counts are needed before any array is copied: the place of the second array depends on
  // the first count, and that of the last integer on both.
  const pg::Rec r = pg::sized(kGsw, record, "GPLGSW");
  int2 = r.i(2);
  real3 = r.r(3);
  int4 = r.i(4);
  ne = r.i(5);
  nt = r.i(6);
  check_get(ne, max_ne, "Number of ecc.: $$$$$$$, are larger than ", "GPLGSW");
  check_get(nt, max_nt, "Number of Thick.ref.: $$$$$$$, are larger than ", "GPLGSW");
  r.geti(7, eccentricities, ne);
  r.getr(7 + ne, thicknesses, nt);
  int_last = r.i(7 + ne + nt);
}

void GSTGSW(std::int32_t record, std::int32_t& int2, float& real3, std::int32_t* eccentricities,
            std::int32_t& ne, std::int32_t& int4, std::int32_t max_ne, std::int32_t* sections,
            std::int32_t& ns, std::int32_t max_ns, std::int32_t& ivalue, float& rvalue) {
  const pg::Rec r = pg::sized(kGsw, record, "GSTGSW");
  int2 = r.i(2);
  real3 = r.r(3);
  int4 = r.i(4);
  ne = r.i(5);
  ns = r.i(6);
  check_get(ne, max_ne, "Number of ecc.: $$$$$$$, are larger than ", "GSTGSW");
  check_get(ns, max_ns, "Number of Sections: $$$$$$$, are larger than ", "GSTGSW");
  r.geti(7, eccentricities, ne);
  r.geti(7 + ne, sections, ns);
  ivalue = r.i(7 + ne + ns);
  rvalue = r.r(8 + ne + ns);
}

void GSPGSW(std::int32_t record, std::int32_t maximum, std::int32_t& ivalue, std::int32_t& n,
            float* values) {
  // The check admits n equal to the maximum and n + 1 reals are copied, so a maximum of 10 calls
  // for room for eleven.
  const pg::Rec r = pg::sized(kGsw, record, "GSPGSW");
  ivalue = r.i(2);
  n = r.i(3);
  check_get(n, maximum, "Number of dist.: $$$$$$$, are larger than ", "GSPGSW");
  r.getr(4, values, n + 1);
}

void GGSWHD(std::int32_t record, std::int32_t& kind, std::int32_t& number) {
  // Words 0 and 1 have the same meaning in all four kinds, so this can be called on a record of
  // unknown kind to choose the reader that fits it.
  const pg::Rec r = pg::sized(kGsw, record, "GGSWHD");
  kind = r.i(0);
  number = r.i(1);
}

// ===========================================================================
// Finding and walking
// ===========================================================================

void GIPGSW(std::int32_t number, std::int32_t& record) {
  // The key is fixed to the layer kind. A plate, stiffener or separation with the same number is
  // not found here, and the result is then kNone unless a layer has that number too.
  const std::array<std::int32_t, 2> key{kLayer, number};
  std::int32_t serial = 0, found = 0, data = kNone;
  SRCBTR(kTypeSandwichTree, index_root(), key.data(), serial, &data, nullptr, found);
  record = found != 0 ? data : kNone;
}

// The walk goes over the records themselves and not through the index, so it mixes the four kinds
// and includes records whose key was refused as a duplicate.
void GFSGSW(std::int32_t& record) { record = GPTNXT(kGsw, 1); }

// The record is taken by value, so a loop may pass one variable for both arguments.
void GNXGSW(std::int32_t record, std::int32_t& next) { next = GPTNXT(kGsw, record); }

}  // namespace blm
