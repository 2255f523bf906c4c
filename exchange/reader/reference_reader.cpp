// Record handler of "GELREF1" (pass 4): ties an element made in pass 3 to
// its material, section or general sandwich, fixations, eccentricities and
// transformation or local z axes. Everything it names was made in an
// earlier pass; a 0 in a fixation or eccentricity list is a node without
// one, so a model read and written again gives the same lists. A list
// entry is a whole number, as the field it stands for: a negative or
// fractional one refuses the record, never passing as none or as another.
//
// The lists follow one another behind value 12 (sections, fixations,
// eccentricities, unit vectors, each present when its selector asks for
// it), so one walk over the values finds each where it is, also in a
// record longer than the data area.
#include <array>
#include <cstdint>
#include <span>

#include "exchange/reader/element_readers.h"
#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using reader::ivalue;
using reader::missing;
using reader::RecordCursor;

constexpr std::int32_t kSandwichPlateTypes[] = {34, 35};
constexpr std::int32_t kUnitVectorKind = 0;
constexpr std::int32_t kBeamUnitVectors = 3;

bool is_plate(std::int32_t type) {
  return type == kSandwichPlateTypes[0] || type == kSandwichPlateTypes[1];
}
bool is_beam(std::int32_t type) { return type == 15 || type == 23; }
bool has_no_axes(std::int32_t type) { return type == 10 || type == 16 || type == 17; }

// The unit vector numbered NUMBER (the first of this read); a kind-0
// attribute record of that number made otherwise counts too. False when
// there is none.
bool unit_vector(std::int32_t number, std::array<float, 3>& vector) {
  auto& cache = reader::reader_cache().unit_vectors;
  if (cache.find(number, vector)) return true;
  for (std::int32_t record = GPTNXT(kTypeSca, 1); record != NONEPT();
       record = GPTNXT(kTypeSca, record)) {
    std::int32_t object = 0, name = NONEPT(), description = NONEPT(), kind = 0, n = 0;
    GETSCA(record, object, name, description, kind, vector, n);
    if (kind == kUnitVectorKind && object == number) {
      cache.remember(number, vector);
      return true;
    }
  }
  return false;
}

// The property of element reference CODE (7 material, 8 section, 138
// general sandwich, 10 fixation, 9 eccentricity, 3 transformation) numbered
// NUMBER, or null.
std::int32_t property(std::int32_t code, std::int32_t number) {
  auto& cache = reader::reader_cache().properties;
  if (const auto it = cache.find({code, number}); it != cache.end()) return it->second;
  std::int32_t pointer = NONEPT();
  switch (code) {
    case 7: GIPMAT(number, pointer); break;
    case 8: GIPSCT(number, pointer); break;
    case 138: GIPGSW(number, pointer); break;
    case 10: GIPHNG(number, pointer); break;
    case 9: GIPECC(number, pointer); break;
    case 3: GIPTRN(number, pointer); break;
    default: MSGSYS("RGELR1");
  }
  if (pointer != NONEPT()) reader::remember(cache, std::pair{code, number}, pointer);
  return pointer;
}

// One "GELREF1" record being handled.
class References {
 public:
  References(std::span<float> data, std::int32_t& count, std::int32_t unit, std::int32_t form,
             std::int32_t& end, std::int32_t& next_header, std::int32_t& line, std::int32_t& ok,
             std::int32_t& status)
      : data_(data), list_(data, count, 12, unit, form, end, next_header, line, status),
        ok_(ok) {}

  void run();

 private:
  void material();
  bool sections(std::int32_t selector);
  bool fixations(std::int32_t selector);
  bool eccentricities(std::int32_t selector);
  bool axes(std::int32_t selector);
  void gunivec_missing();
  // The next list value into V, an entry of the list of field WHAT (GEONO,
  // FIXNO, ...): a number of a record, or 0. A negative or fractional value,
  // or one beyond every number, is none that a list holds: the record is
  // refused naming it and its place, as the field itself would be. False
  // then, and when the record ends first or its rest cannot be read. (Out
  // of line: the lists are rare, and its four copies spread the common
  // path of RGELR1 over twice the cache lines.)
  [[gnu::noinline]] bool entry(std::string_view what, std::int32_t& v) {
    float f = 0.0f;
    if (!list_.next(f)) {
      ok_ = 0;
      return false;
    }
    v = nearest_int(f);
    if (f >= 0.0f && f <= reader::kLargestNumber && static_cast<float>(v) == f) return true;
    reader::illegal_number(what, f, list_.place(), 2);
    ok_ = 0;
    return false;
  }
  // A reference that names no record refuses the record.
  void refuse(std::string_view what, std::int32_t number) {
    missing(what, number, 2);
    ok_ = 0;
  }

  std::span<float> data_;
  RecordCursor list_;
  std::int32_t& ok_;
  std::int32_t number_ = 0;
  std::int32_t element_ = NONEPT();
  std::int32_t type_ = 0;
  std::int32_t nodes_ = 0;
};

void References::material() {
  const std::int32_t m = ivalue(data_, 2);
  if (m == 0) return;
  const std::int32_t pointer = property(7, m);
  if (pointer == NONEPT()) return refuse("MATERIAL", m);
  PELIP(element_, 0, 7, pointer);
}

bool References::sections(std::int32_t selector) {
  if (selector > 0) {
    if (is_plate(type_)) {
      const std::int32_t pointer = property(138, selector);
      if (pointer == NONEPT()) refuse("PLATE", selector);
      else PELIP(element_, 0, 138, pointer);
    } else {
      const std::int32_t pointer = property(8, selector);
      if (pointer == NONEPT()) refuse("SECTION", selector);
      else if (nodes_ >= 1) PELIP(element_, 1, 8, pointer);
    }
    return true;
  }
  if (selector == 0) return true;
  for (std::int32_t k = 1; k <= nodes_; ++k) {
    std::int32_t v = 0;
    if (!entry("GEONO", v)) return false;
    const std::int32_t pointer = property(8, v);
    if (pointer == NONEPT()) refuse("SECTION", v);
    else PELIP(element_, k, 8, pointer);
  }
  return true;
}

bool References::fixations(std::int32_t selector) {
  if (selector > 0) {
    // One number is the fixation of every node, as for eccentricities: the
    // writer names one only when all nodes have it.
    const std::int32_t pointer = property(10, selector);
    if (pointer == NONEPT()) refuse("FIXATION", selector);
    else
      for (std::int32_t k = 1; k <= nodes_; ++k) PELIP(element_, k, 10, pointer);
    return true;
  }
  if (selector == 0) return true;
  for (std::int32_t k = 1; k <= nodes_; ++k) {
    std::int32_t v = 0;
    if (!entry("FIXNO", v)) return false;
    // 0 is a node without a fixation: the writer lists one so when only
    // some nodes have one.
    if (v == 0) continue;
    const std::int32_t pointer = property(10, v);
    if (pointer == NONEPT()) refuse("FIXATION", v);
    else PELIP(element_, k, 10, pointer);
  }
  return true;
}

bool References::eccentricities(std::int32_t selector) {
  if (selector > 0) {
    const std::int32_t pointer = property(9, selector);
    if (pointer == NONEPT()) refuse("ECCENTRICITY", selector);
    else
      for (std::int32_t k = 1; k <= nodes_; ++k) PELIP(element_, k, 9, pointer);
    return true;
  }
  if (selector == 0) return true;
  for (std::int32_t k = 1; k <= nodes_; ++k) {
    std::int32_t v = 0;
    if (!entry("ECCNO", v)) return false;
    if (v == 0) continue;  // a node without an eccentricity
    const std::int32_t pointer = property(9, v);
    if (pointer == NONEPT()) refuse("ECCENTRICITY", v);
    else PELIP(element_, k, 9, pointer);
  }
  return true;
}

void References::gunivec_missing() {
  MSGPUT("Warning: GUNIVEC missing, IELNO = $$$$$$");
  MSGINT(number_);
  MSGUSE(1);
}

bool References::axes(std::int32_t selector) {
  if (selector > 0) {
    if (is_beam(type_)) {
      std::array<float, 3> vector{};
      if (!unit_vector(selector, vector)) {
        gunivec_missing();
        return true;
      }
      for (std::int32_t k = 1; k <= nodes_; ++k) PELZVC(element_, k, vector);
    } else if (has_no_axes(type_)) {
      reader::report(-49, -1);
      ok_ = 0;
    } else {
      const std::int32_t pointer = property(3, selector);
      if (pointer == NONEPT()) refuse("TRANSFORMATION", selector);
      else PELIP(element_, 0, 3, pointer);
    }
    return true;
  }
  if (selector != -1) return true;
  if (has_no_axes(type_)) {
    reader::report(-49, -1);
    ok_ = 0;
    return true;
  }
  if (!is_beam(type_)) {
    reader::report(-34, -1);
    ok_ = 0;
    return true;
  }
  // Three unit vectors, whatever the beam's node count: one for each of
  // its nodes.
  for (std::int32_t k = 1; k <= kBeamUnitVectors; ++k) {
    std::int32_t v = 0;
    if (!entry("TRANSNO", v)) return false;
    if (k > nodes_) continue;
    std::array<float, 3> vector{};
    if (!unit_vector(v, vector)) {
      gunivec_missing();
      return true;
    }
    PELZVC(element_, k, vector);
  }
  return true;
}

void References::run() {
  number_ = ivalue(data_, 1);
  GSQEL(number_, element_);
  if (element_ == NONEPT()) return refuse("ELEMENT", number_);
  GELIDT(element_, 207, type_);
  GELIDT(element_, 209, nodes_);
  // Values 9 to 12 each select a number (above 0), none (0) or a list per
  // node (-1).
  std::array<std::int32_t, 4> s{};
  static constexpr std::array<std::string_view, 4> kFields = {"GEONO", "FIXNO", "ECCNO", "TRANSNO"};
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (!reader::selector(data_, 9 + k, kFields[k], [](std::int32_t v) { return v >= -1; }, s[k])) {
      ok_ = 0;
      return;
    }
  }
  const auto [s9, s10, s11, s12] = s;
  material();
  if (!sections(s9) || !fixations(s10) || !eccentricities(s11)) return;
  axes(s12);
}

}  // namespace

void RGELR1(std::int32_t, std::span<float> data, std::int32_t, std::int32_t unit,
            std::int32_t& count, std::int32_t form, std::int32_t& end, std::int32_t& next_header,
            std::int32_t& line, std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  References(data, count, unit, form, end, next_header, line, ok, status).run();
}

}  // namespace blm
