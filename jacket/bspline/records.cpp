// Point lists, curve headers, layouts, tolerances, identification and the
// numbered messages of the B-spline library.
//
// A point list is a head and a circular two-way list of point records: the
// forward links from the head visit the records in curve order and come back
// to the head; an empty list's links name the head itself. Every field is
// reached through BUFDAT and the field routines, whose length check catches
// an offset beyond the record.
#include <algorithm>

#include "jacket/bspline/bspline.h"
#include "jacket/bspline/internal.h"
#include "jacket/bspline/state.h"
#include "modeldb/engine/engine.h"
#include "runtime/messages/messages.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

// One instance holds the word layouts, the tolerances and the search target for the whole library,
// so a change made through bspline_state() is seen by every routine at once.
BsplineState g_state;

// Marks "no record" in a pointer variable. The delete routines store it in the caller's variable,
// and APPBSL writes it into links that are not yet chained.
constexpr std::int32_t kNone = -1;

}  // namespace

BsplineState& bspline_state() { return g_state; }

void reset_bspline_state() { g_state = BsplineState{}; }

const BsplineTolerances& bspline_tolerances() { return g_state.tol; }

// The offset is good for the record as BUFDAT has just placed it. The field routines below bring
// their record in afresh on entry instead of keeping an offset between calls.
Record bring_in(std::int32_t type, std::int32_t pointer) {
  Record r;
  BUFDAT(type, pointer, r.offset, r.length);
  return r;
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

void NTPBSP(std::string_view, std::int32_t& status) {
  status = 0;
  // The type number comes from the layout, where NCMBSP puts 2 for heads and point records alike.
  NEWTYP(g_state.list.type, 2, 1, 1, 0, 0, 0, 0, status);
}

void NTPBSC(std::string_view, std::int32_t& status) {
  status = 0;
  NEWTYP(g_state.curve.type, 2, 1, 1, 0, 0, 0, 0, status);
  // Registered only after the curve type succeeded, so a failure of the first call stays in STATUS
  // and is not overwritten by the second.
  if (status == 0) NEWTYP(g_state.curve.param_type, 2, 1, 1, 0, 0, 0, 0, status);
}

// Derives the word offsets from R words per REAL and P words per pointer. With R = P = 1 the links
// are words 0 and 1, the counts 2 and 3, the open flag 4, the dimension 5, the critical count 6,
// and the two points start at 7 and 10, giving 13 head words. R and P are shared with NCMBSC, and
// readers multiply by the shared R, so both calls need the same sizes.
void NCMBSP(std::string_view, std::int32_t r, std::int32_t p) {
  g_state.r = r;
  g_state.p = p;
  PointListLayout& l = g_state.list;
  l.type = 2;
  l.forward = 0;
  l.backward = p;
  l.records = 2 * p;
  l.derivatives = 2 * p + 1;
  l.open = 2 * p + 2;
  l.dimension = 2 * p + 3;
  l.critical = 2 * p + 4;
  l.point1 = 2 * p + 5;
  l.point2 = 2 * p + 5 + 3 * r;
  l.head_words = 2 * p + 5 + 6 * r;
  // A point record has the same type and the same link words as a head, but what follows differs:
  // word 2P is its number of derivatives, where a head keeps its number of records. Nothing in the
  // record tells the two apart, so the caller must know which one it holds.
  l.count = 2 * p;
  l.vectors = 2 * p + 1;
  l.links = 2 * p;
}

// Lays out the curve header in the same way. With R = P = 1 the open flag is word 3, the hint 7,
// the limits 8 and 9, the pointer to the parameter record 10, the critical data 11 to 13, and the
// knots start at word 14.
void NCMBSC(std::string_view, std::int32_t r, std::int32_t p) {
  g_state.r = r;
  g_state.p = p;
  CurveLayout& c = g_state.curve;
  c.type = 3;
  c.param_type = 4;
  c.open = 2 * p + 1;
  c.dimension = 2 * p + 2;
  c.order = 2 * p + 3;
  c.count = 2 * p + 4;
  c.hint = 2 * p + 5;
  c.first = 2 * p + 6;
  c.last = 2 * p + 6 + r;
  c.params = 2 * p + 6 + 2 * r;
  c.critical = 3 * p + 6 + 2 * r;
  c.crit1 = 3 * p + 7 + 2 * r;
  c.crit2 = 3 * p + 7 + 3 * r;
  c.knots = 3 * p + 7 + 4 * r;
  // The parameter record is separate: its count is word 0 and the values follow from word 1.
  c.param_count = 0;
  c.param_values = 1;
}

// Working and base values start equal. BSPSCL later changes the working pair alone, so the base
// pair keeps these defaults.
void BSPTOL() {
  BsplineTolerances& t = g_state.tol;
  t.base_length = 0.001f;
  t.length = 0.001f;
  t.base_search = 1e-5f;
  t.search = 1e-5f;
  t.fraction = 0.01f;
  t.substeps = 5;
  t.pi = 3.1415927f;
}

// Sets the working tolerances from T itself, not from their current values, so repeated calls do
// not accumulate. T = 2 gives a length tolerance of 0.2 and a search tolerance of 0.002.
void BSPSCL(float t) {
  g_state.tol.length = 0.1f * t;
  g_state.tol.search = 0.001f * t;
}

void BSPIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date) {
  fill_identification({"BSP", "B-spline library", "6.2-01", " ", " ", "10-FEB-2004"}, tag,
                      description, version, field4, field5, date);
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

void BSPMSG(std::int32_t i) {
  struct Lines {
    std::string_view first, second;
  };
  // The position in this table is the message number: entry 0 is message -1 and entry 13 is
  // message -14. Inserting a line in the middle would renumber those after it.
  static constexpr Lines kMessages[] = {
      {"NATURAL END CONDITIONS:", "DERIVATIVES ALREADY GIVEN"},
      {"LENGTH OR PAR. ARRAY < ORDER OF B-SPLINE", "OR ORDER OF B-SPLINE < 1"},
      {"NO INTERVAL OF I SUCH THAT T(I) < T(I+1)", {}},
      {"FIRST POINT IS A DERIVATIVE", {}},
      {"INDEX  I < 1", {}},
      {"W MAY BE NON-INVERTIBLE", {}},
      {"W IS NON-INVERTIBLE", {}},
      {"NEXT FREE LOCATION OF ARRAY HAS INDEX < 1", {}},
      {"NUMBER OF POINTS AND DRIVATIVES INCONCISTANT", {}},
      {"CLOSEST POINT TO B-SPLINE CURVE NOT FOUND", {}},
      {"LOWER AND HIGHEST VALUE OF B-SPLINE COINCIDENCE", {}},
      {"WRONG POINT SPACE DIMENSION", {}},
      {"PARAMETER VALUE NOT FOUND", {}},
      {"MORE THAN 2 CRITICAL POINTS ON CURVE.", {}},
  };
  constexpr std::int32_t kCount = static_cast<std::int32_t>(std::size(kMessages));
  // Valid numbers run from -1 down to -kCount. Zero, positive and lower numbers are reported and
  // leave before the table is indexed.
  if (i >= 0 || i < -kCount) {
    MSGILL("BSPMSG", "INVALID MESSAGE NUMBER", i);
    return;
  }
  const Lines& m = kMessages[-i - 1];
  MSGPUT(m.first);
  if (!m.second.empty()) MSGPUT(m.second);
}

// Puts the message lines first and then hands the routine name to MSGSYS, which must not return,
// as the attribute promises callers that nothing after this call runs.
[[noreturn]] void bspline_fault(std::int32_t message, std::string_view routine) {
  BSPMSG(message);
  MSGSYS(routine);
}

// ---------------------------------------------------------------------------
// Point lists
// ---------------------------------------------------------------------------

std::int32_t NEWBSL(bool open, std::int32_t m, std::int32_t& status) {
  const PointListLayout& l = g_state.list;
  status = 0;
  // If NEWDAT fails, its result goes back unchanged and no field is written, so callers must look
  // at STATUS before using the pointer.
  const std::int32_t head = NEWDAT(l.type, l.head_words, status);
  if (status != 0) return head;
  const Record h = bring_in(l.type, head);
  // Both links name the head itself, which is the empty ring. DELBSL recognises an empty list by
  // exactly this.
  PUI4VA(h.offset, l.forward, h.length, head);
  PUI4VA(h.offset, l.backward, h.length, head);
  // The counts and the critical points are not stored here; PCNBSL and PCPBSL write them.
  PULOVA(h.offset, l.open, h.length, open);
  PUINVA(h.offset, l.dimension, h.length, m);
  return head;
}

// Both points are written whatever COUNT says, so the caller supplies three values for each even
// when fewer points are critical.
void PCPBSL(std::int32_t head, std::int32_t count, std::span<const float, 3> point1,
            std::span<const float, 3> point2) {
  const PointListLayout& l = g_state.list;
  const Record h = bring_in(l.type, head);
  PUINVA(h.offset, l.critical, h.length, count);
  PUREAR(h.offset, l.point1, h.length, point1.data(), 3);
  PUREAR(h.offset, l.point2, h.length, point2.data(), 3);
}

void GCPBSL(std::int32_t head, std::int32_t& count, std::span<float, 3> point1,
            std::span<float, 3> point2) {
  const PointListLayout& l = g_state.list;
  const Record h = bring_in(l.type, head);
  GEINVA(h.offset, l.critical, h.length, count);
  GEREAR(h.offset, l.point1, h.length, point1.data(), 3);
  GEREAR(h.offset, l.point2, h.length, point2.data(), 3);
}

// The counts are taken as given and not compared with the chain. APPBSL does not update them
// either, so whoever builds the list stores them.
void PCNBSL(std::int32_t head, std::int32_t records, std::int32_t derivatives) {
  const PointListLayout& l = g_state.list;
  const Record h = bring_in(l.type, head);
  PUINVA(h.offset, l.records, h.length, records);
  PUINVA(h.offset, l.derivatives, h.length, derivatives);
}

// The head's forward link is the first record and its backward link the last; for an empty list
// both come back equal to HEAD.
void GHDBSL(std::int32_t head, std::int32_t& records, std::int32_t& derivatives, bool& open,
            std::int32_t& m, std::int32_t& forward, std::int32_t& backward) {
  const PointListLayout& l = g_state.list;
  const Record h = bring_in(l.type, head);
  GEINVA(h.offset, l.records, h.length, records);
  GEINVA(h.offset, l.derivatives, h.length, derivatives);
  GELOVA(h.offset, l.open, h.length, open);
  GEINVA(h.offset, l.dimension, h.length, m);
  GEI4VA(h.offset, l.forward, h.length, forward);
  GEI4VA(h.offset, l.backward, h.length, backward);
}

std::int32_t APPBSL(std::span<const float> vectors, std::int32_t m, std::int32_t n,
                    std::span<const std::int32_t> orders, std::int32_t anchor,
                    std::int32_t& status) {
  const PointListLayout& l = g_state.list;
  // The point and its N derivative vectors lie one after another, M values each. With M = 2 and N
  // = 2 that is 6 values, and with R = P = 1 the record takes 3 + 6 + 2 = 11 words, the last two
  // being the orders.
  const std::int32_t values = (n + 1) * m;
  status = 0;
  const std::int32_t record = NEWDAT(l.type, l.vectors + values * g_state.r + n, status);
  if (status != 0) return record;
  const Record rec = bring_in(l.type, record);
  // The links stay empty until INSTWL below chains the record next to the anchor.
  PUI4VA(rec.offset, l.forward, rec.length, kNone);
  PUI4VA(rec.offset, l.backward, rec.length, kNone);
  PUINVA(rec.offset, l.count, rec.length, n);
  PUREAR(rec.offset, l.vectors, rec.length, vectors.data(), values);
  if (n > 0) PUINAR(rec.offset, l.vectors + values * g_state.r, rec.length, orders.data(), n);
  INSTWL(l.type, l.forward, l.backward, anchor, record);
  return record;
}

void GPTBSL(std::int32_t record, std::int32_t keep_offset, std::int32_t keep_length,
            std::int32_t m, RealWords vectors, std::int32_t& n, std::int32_t* orders,
            std::int32_t& forward, std::int32_t& backward) {
  const PointListLayout& l = g_state.list;
  // Holds the caller's buffer range in place while another record is brought in, for the case that
  // VECTORS lies in that range. A length of 0 means there is nothing to hold; otherwise the RELBUF
  // at the end must match this call.
  if (keep_length > 0) FIXBUF(keep_offset, keep_length);
  const Record rec = bring_in(l.type, record);
  GEINVA(rec.offset, l.count, rec.length, n);
  // N is known only after this read, so the caller's array must already have room for the largest
  // (N + 1) * M it can meet.
  const std::int32_t values = (n + 1) * m;
  for (std::int32_t i = 0; i < values; ++i) {
    float v = 0.0f;
    GEREVA(rec.offset, l.vectors + i * g_state.r, rec.length, v);
    vectors.put(i, v);
  }
  // ORDERS is not touched when N is 0, so a caller expecting no derivatives may pass a null
  // pointer.
  if (n > 0) GEINAR(rec.offset, l.vectors + values * g_state.r, rec.length, orders, n);
  GEI4VA(rec.offset, l.forward, rec.length, forward);
  GEI4VA(rec.offset, l.backward, rec.length, backward);
  if (keep_length > 0) RELBUF(keep_offset, keep_length);
}

void GLKBSL(std::int32_t record, std::int32_t& forward, std::int32_t& backward) {
  const PointListLayout& l = g_state.list;
  const Record rec = bring_in(l.type, record);
  GEI4VA(rec.offset, l.forward, rec.length, forward);
  GEI4VA(rec.offset, l.backward, rec.length, backward);
}

void DELBSL(std::int32_t& head) {
  const PointListLayout& l = g_state.list;
  std::int32_t first = kNone, last = kNone;
  // The head's links are read before it is deleted, since they are the only way to the point
  // records.
  GLKBSL(head, first, last);
  DELDAT(l.type, head);
  if (first != head) {
    std::int32_t record = first;
    for (;;) {
      std::int32_t next = kNone, previous = kNone;
      // The forward link has to be fetched before the record goes. The loop stops at LAST and so
      // does not follow the link back to the deleted head.
      GLKBSL(record, next, previous);
      DELDAT(l.type, record);
      if (record == last) break;
      record = next;
    }
  }
  head = kNone;
}

// ---------------------------------------------------------------------------
// Curve headers
// ---------------------------------------------------------------------------

void GHDBSP(std::int32_t curve, bool& open, std::int32_t& m, std::int32_t& k, std::int32_t& n,
            float& first, float& last) {
  const CurveLayout& c = g_state.curve;
  const Record rec = bring_in(c.type, curve);
  GELOVA(rec.offset, c.open, rec.length, open);
  GEINVA(rec.offset, c.dimension, rec.length, m);
  GEINVA(rec.offset, c.order, rec.length, k);
  GEINVA(rec.offset, c.count, rec.length, n);
  GEREVA(rec.offset, c.first, rec.length, first);
  GEREVA(rec.offset, c.last, rec.length, last);
}

void GBSLIM(std::int32_t curve, float& first, float& last) {
  const CurveLayout& c = g_state.curve;
  const Record rec = bring_in(c.type, curve);
  GEREVA(rec.offset, c.first, rec.length, first);
  GEREVA(rec.offset, c.last, rec.length, last);
}

void GIVBSP(std::int32_t curve, std::int32_t& hint) {
  const CurveLayout& c = g_state.curve;
  const Record rec = bring_in(c.type, curve);
  GEINVA(rec.offset, c.hint, rec.length, hint);
}

void GKNBSP(std::int32_t curve, std::int32_t i, float& value) {
  const CurveLayout& c = g_state.curve;
  const Record rec = bring_in(c.type, curve);
  GEREVA(rec.offset, c.knots + (i - 1) * g_state.r, rec.length, value);
}

void GPRBSP(std::int32_t curve, std::int32_t& parameters) {
  const CurveLayout& c = g_state.curve;
  const Record rec = bring_in(c.type, curve);
  GEI4VA(rec.offset, c.params, rec.length, parameters);
}

void PCRBSP(std::int32_t curve, std::int32_t count, float parameter1, float parameter2) {
  const CurveLayout& c = g_state.curve;
  const Record rec = bring_in(c.type, curve);
  PUINVA(rec.offset, c.critical, rec.length, count);
  PUREVA(rec.offset, c.crit1, rec.length, parameter1);
  PUREVA(rec.offset, c.crit2, rec.length, parameter2);
}

// Clears the variable passed in but not the pointer word in the curve header. DELBSP can live with
// that because it deletes the header straight afterwards.
void DPRBSP(std::int32_t& parameters) {
  DELDAT(g_state.curve.param_type, parameters);
  parameters = kNone;
}

void DELBSP(std::int32_t& curve) {
  std::int32_t parameters = kNone;
  // The parameter record must be found and deleted first, as its pointer is stored in the header
  // that goes next.
  GPRBSP(curve, parameters);
  if (parameters != kNone) DPRBSP(parameters);
  DELDAT(g_state.curve.type, curve);
  curve = kNone;
}

}  // namespace blm
