// Linear dependencies (type 60) and the read-only IEQ records (type 61).
//
// A dependency chain is singly linked through field 5, its first record
// held by the caller (a boundary-condition record). Field 0 of the first
// record, the tally, is 1 plus the term count of every later record; the
// later records hold 0 there, which is how a record tells that it heads its
// chain.
#include <algorithm>
#include <unordered_map>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/properties.h"

namespace blm {

namespace {

using pg::kNone;
using pg::Rec;

constexpr std::int32_t kDep = kTypeDependency;
constexpr std::int32_t kTally = 0, kId1 = 1, kCount = 2, kPointer = 3, kId2 = 4, kLink = 5,
                       kCoefficients = 6, kTerms = 42;

// Whether record R has this identity.
bool same_identity(const Rec& r, std::int32_t id1, std::int32_t pfield, std::int32_t id2,
                   const std::int32_t* term_pointers, const std::int32_t* term_ints,
                   std::int32_t n) {
  if (r.i(kPointer) != pfield || r.i(kId1) != id1 || r.i(kId2) != id2 || r.i(kCount) != n)
    return false;
  for (std::int32_t j = 0; j < n; ++j)
    if (r.i(kTerms + n + j) != term_pointers[j] || r.i(kTerms + j) != term_ints[j]) return false;
  return true;
}

}  // namespace

void FNDDEP(std::int32_t head, std::int32_t id1, std::int32_t pfield, std::int32_t id2,
            const std::int32_t* term_pointers, const std::int32_t* term_ints, std::int32_t n,
            std::int32_t& pointer) {
  pointer = kNone;
  pg::StepLimit limit(kDep);
  for (std::int32_t x = head; x != kNone;) {
    if (!limit.step()) pg::damaged_value("IPDEP", x, "FNDDEP");
    const Rec r(kDep, x);
    if (same_identity(r, id1, pfield, id2, term_pointers, term_ints, n)) {
      pointer = x;
      return;
    }
    x = r.i(kLink);
  }
}

void ADDDEP(std::int32_t& head, std::int32_t id1, std::int32_t pfield, std::int32_t id2,
            const std::int32_t* term_pointers, const std::int32_t* term_ints, std::int32_t n,
            std::int32_t& bufoff, std::int32_t& length, std::int32_t& status) {
  status = 0;
  std::int32_t found = kNone, last = kNone;
  pg::StepLimit limit(kDep);
  for (std::int32_t x = head; x != kNone && found == kNone;) {
    if (!limit.step()) pg::damaged_value("IPDEP", x, "ADDDEP");
    const Rec r(kDep, x);
    if (same_identity(r, id1, pfield, id2, term_pointers, term_ints, n)) found = x;
    last = x;
    x = r.i(kLink);
  }
  if (found == kNone) {
    const std::int32_t rec = pg::create(kDep, kTerms + 2 * n, status, "ADDDEP");
    if (status != 0) return;
    if (head == kNone) {
      head = rec;
      pg::put_i(kDep, rec, kTally, 1);
    } else {
      pg::put_i(kDep, last, kLink, rec);
      pg::put_i(kDep, rec, kTally, 0);
      const Rec first(kDep, head);
      first.set(kTally, first.i(kTally) + n);
    }
    const Rec r(kDep, rec);
    r.set(kLink, kNone);
    r.set(kPointer, pfield);
    r.set(kId1, id1);
    r.set(kId2, id2);
    r.set(kCount, n);
    r.seti(kTerms, term_ints, n);
    r.seti(kTerms + n, term_pointers, n);
    found = rec;
  }
  BUFDAT(kDep, found, bufoff, length);
}

void NEWDEP(std::int32_t& head, std::int32_t id1, std::int32_t pfield, std::int32_t id2,
            const std::int32_t* term_pointers, const std::int32_t* term_ints, std::int32_t n,
            float coefficient, std::int32_t i, std::int32_t j, std::int32_t& status) {
  // A degree of freedom outside 1..6 would address another field.
  if (i < 1 || i > 6 || j < 1 || j > 6) {
    status = kPgBadDof;
    return;
  }
  std::int32_t bufoff = 0, length = 0;
  ADDDEP(head, id1, pfield, id2, term_pointers, term_ints, n, bufoff, length, status);
  if (status != 0) return;
  PUREVA(bufoff, 5 + i + 6 * (j - 1), length, coefficient);
}

void GDEPP(std::int32_t pointer, std::int32_t& pfield, std::int32_t& id2,
           std::int32_t* term_pointers, std::int32_t* term_ints, std::int32_t& id1,
           std::span<float, 36> coefficients, std::int32_t& count, std::int32_t& tally) {
  if (pointer == kNone) return;
  const Rec r(kDep, pointer);
  const std::int32_t n = r.i(kCount);
  pfield = r.i(kPointer);
  id2 = r.i(kId2);
  id1 = r.i(kId1);
  tally = r.i(kTally);
  count = std::min(count, n);
  r.geti(kTerms + n, term_pointers, count);
  r.geti(kTerms, term_ints, count);
  r.getr(kCoefficients, coefficients.data(), 36);
}

void GNXDEP(std::int32_t pointer, std::int32_t& next) { next = pg::get_i(kDep, pointer, kLink); }

void DELDEP(std::int32_t pointer) {
  if (pointer == kNone) return;
  std::int32_t tally = 0, next = kNone, n = 0;
  {
    const Rec r(kDep, pointer);
    tally = r.i(kTally);
    next = r.i(kLink);
    n = r.i(kCount);
  }
  if (tally != 0) {
    // The first record of its chain: the next one heads the rest.
    if (next != kNone) {
      const Rec r(kDep, next);
      r.set(kTally, tally - r.i(kCount));
    }
  } else {
    // A later record: its predecessor skips it and the first record's tally
    // loses its terms. The chain has no back links, so one pass over all
    // dependency records finds them.
    std::unordered_map<std::int32_t, std::int32_t> before;
    for (std::int32_t x = GPTNXT(kDep, 1); x != kNone; x = GPTNXT(kDep, x)) {
      const std::int32_t link = pg::get_i(kDep, x, kLink);
      if (link != kNone) before[link] = x;
    }
    const auto it = before.find(pointer);
    if (it != before.end()) {
      pg::put_i(kDep, it->second, kLink, next);
      std::int32_t first = it->second;
      for (auto up = before.find(first); up != before.end(); up = before.find(first))
        first = up->second;
      const Rec r(kDep, first);
      r.set(kTally, r.i(kTally) - n);
    }
  }
  DELDAT(kDep, pointer);
}

void NUMIEQ(std::int32_t& n) { ANTDAT(kTypeIeq, n); }

void GFSIEQ(std::int32_t& pointer) { pointer = GPTNXT(kTypeIeq, 1); }

void GNXIEQ(std::int32_t pointer, std::int32_t& next) { next = GPTNXT(kTypeIeq, pointer); }

void GIEQP(std::int32_t pointer, std::int32_t& int1, std::int32_t& int2,
           std::span<float, 42> reals, std::span<std::int32_t, 42> ints, std::int32_t& status) {
  const Rec r(kTypeIeq, pointer);
  if (r.len < 0) {
    status = 1;
    return;
  }
  int1 = r.i(0);
  int2 = r.i(1);
  r.geti(3, ints.data(), 42);
  r.getr(45, reals.data(), 42);
}

}  // namespace blm
