// Record handlers of the element properties that elements refer to by
// number: sections and eccentricities (pass 1) and hinges (pass 3, after
// the transformations they may name).
//
// A section may come from two records, a "GBEAMG" with its beam properties
// (parameters 1 to 14) and a dimension record (parameters 25 on); whichever
// comes second completes the section, which ends with the dimension
// record's kind.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "exchange/reader/property_readers.h"
#include "exchange/reader/reader_support.h"
#include "exchange/reader/record_lengths.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm {

namespace {

using reader::ivalue;
using reader::report;
using reader::value;

constexpr std::int32_t kGeneralBeam = 1;
constexpr std::int32_t kThickness = 8;
constexpr std::size_t kSectionParameters = 60;
constexpr std::size_t kFirstDimension = 25;

// Per section kind: the record's value count and the values that go to
// parameters 25, 26, ... in turn (0 ends the list).
struct SectionRecord {
  std::int32_t values;
  std::array<std::int8_t, 10> order;
};
constexpr std::array<SectionRecord, 12> kSections = {{
    {0, {}},
    {16, {}},                               // GBEAMG: parameters 1 to 14
    {6, {2, 3, 4, 5, 6}},                   // GPIPE
    {9, {2, 3, 4, 5, 6, 7, 8, 9}},          // GIORH
    {11, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},  // GUSYI
    {9, {2, 3, 4, 5, 6, 7, 8, 9}},          // GCHAN
    {8, {2, 3, 4, 5, 6, 7, 8}},             // GBOX
    {6, {2, 4, 3, 5, 6}},                   // GBARM: second and third change places
    {2, {}},                                // GELTH: parameter 1
    {8, {2, 3, 4, 5, 6, 7, 8}},             // GTONP
    {8, {2, 3, 4, 5, 6, 7, 8}},             // GLSEC
    {8, {2, 3, 6, 5, 4, 7, 8}},             // GDOBO
}};

bool has_dimensions(std::int32_t kind) {
  return kind >= 2 && kind <= 11 && kind != kThickness;
}

// Parameter count a section of KIND stores.
std::int32_t parameter_count(std::int32_t kind) {
  if (kind == kGeneralBeam) return 14;
  if (kind == kThickness) return 1;
  return 23 + kSections[static_cast<std::size_t>(kind)].values;
}

// The record's values into their parameter places (from 1 in P).
void place(std::int32_t kind, std::span<const float> data, std::array<float, kSectionParameters>& p) {
  if (kind == kGeneralBeam) {
    for (std::size_t i = 1; i <= 14; ++i) p[i - 1] = value(data, i + 2);
  } else if (kind == kThickness) {
    p[0] = value(data, 2);
  } else {
    std::size_t at = kFirstDimension;
    for (std::int8_t v : kSections[static_cast<std::size_t>(kind)].order) {
      if (v == 0) break;
      p[at - 1] = value(data, static_cast<std::size_t>(v));
      ++at;
    }
  }
}

// Shared by "GECCEN" and "GECC": refuses a number in use or a short record.
bool new_eccentricity_number(std::span<const float> data, std::int32_t count, std::int32_t& ok) {
  std::int32_t e = 0;
  if (!reader::record_number(data, 1, "IECC", 2, e)) {
    ok = 0;
    return false;
  }
  std::int32_t existing = NONEPT();
  GIPECC(e, existing);
  if (existing != NONEPT()) {
    REAMSG(-39);
    MSGINT(e);
    MSGUSE(2);
    ok = 0;
    return false;
  }
  if (count < 4) {
    report(-14, 1);
    ok = 0;
    return false;
  }
  return true;
}

void create_eccentricity(std::span<const float> data, std::int32_t kind,
                         const std::array<float, 6>& vector, std::int32_t& ok,
                         std::int32_t& status) {
  std::int32_t eccentricity = NONEPT();
  NEWECC(ivalue(data, 1), kind, NONEPT(), NONEPT(), vector, eccentricity, status);
  if (status != 0) ok = 0;
}

}  // namespace

reader::RecordLength reader::section_length(std::int32_t kind) {
  if (kind < 1 || kind > 11) return {};
  return named_length(kSections[static_cast<std::size_t>(kind)].values);
}

void RGSECT(std::int32_t, std::int32_t kind, std::span<float> data, std::int32_t,
            std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  if (kind < 1 || kind > 11) MSGSYS("RGSECT");
  std::int32_t s = 0;
  if (!reader::record_number(data, 1, "ISECT", 2, s)) {
    ok = 0;
    return;
  }
  std::array<float, kSectionParameters> p{};
  std::int32_t section = NONEPT();
  GIPSCT(s, section);
  std::int32_t existing_kind = 0, read = 0;
  if (section != NONEPT()) {
    std::int32_t number = 0, extra = 0;
    read = static_cast<std::int32_t>(p.size());
    GSCTP(section, number, existing_kind, extra, p.data(), read);
  }
  place(kind, data, p);

  if (section == NONEPT()) {
    NEWSCT(s, kind, 0, p.data(), parameter_count(kind), section, status);
  } else if (has_dimensions(kind) && existing_kind == kGeneralBeam) {
    // No element refers to it yet (elements come in pass 3).
    DELSCT(section);
    NEWSCT(s, kind, 0, p.data(), parameter_count(kind), section, status);
  } else if (kind == kGeneralBeam && has_dimensions(existing_kind)) {
    PSCTP(section, s, existing_kind, 0, p.data(), read);
  } else {
    REAMSG(-37);
    MSGINT(s);
    MSGUSE(2);
    ok = 0;
    return;
  }
  if (status != 0) ok = 0;
}

void RGECCE(std::int32_t, std::span<float> data, std::int32_t count, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  if (!new_eccentricity_number(data, count, ok)) return;
  create_eccentricity(data, 1, {value(data, 2), value(data, 3), value(data, 4), 0.0f, 0.0f, 0.0f},
                      ok, status);
}

void RGECC(std::int32_t, std::span<float> data, std::int32_t count, std::int32_t& ok,
           std::int32_t& status) {
  ok = 1;
  if (!new_eccentricity_number(data, count, ok)) return;
  std::int32_t option = 0;
  if (!reader::selector(data, 2, "IOPT", [](std::int32_t o) { return o == 1 || o == 2; }, option)) {
    ok = 0;
    return;
  }
  std::array<float, 6> vector{};
  if (option == 1)
    vector[2] = value(data, 3);
  else
    vector = {value(data, 3), value(data, 4), value(data, 5), 0.0f, 0.0f, 0.0f};
  create_eccentricity(data, 4, vector, ok, status);
}

void RBELFI(std::int32_t, std::span<float> data, std::int32_t, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  std::int32_t h = 0;
  if (!reader::record_number(data, 1, "IFIX", 2, h)) {
    ok = 0;
    return;
  }
  std::int32_t existing = NONEPT();
  GIPHNG(h, existing);
  if (existing != NONEPT()) {
    report(-27, h, 2);
    ok = 0;
    return;
  }
  // Value 2: 1 fixation factors, 2 spring stiffnesses; value 3 (below 0,
  // 0, a transformation's number) the axes they are given in.
  std::int32_t option = 0, t = 0;
  if (!reader::selector(data, 2, "IOPT", [](std::int32_t o) { return o == 1 || o == 2; }, option) ||
      !reader::selector(data, 3, "TRANO", [](std::int32_t) { return true; }, t)) {
    ok = 0;
    return;
  }
  const std::int32_t kind = t < 0 ? 1 : (t == 0 ? 2 : 3);
  std::int32_t transformation = NONEPT();
  if (t > 0) {
    GIPTRN(t, transformation);
    if (transformation == NONEPT()) {
      reader::missing_transformation(t, 2);
      ok = 0;
      return;
    }
  }
  std::array<float, 6> values{};
  for (std::size_t d = 0; d < 6; ++d) values[d] = value(data, 5 + d);
  std::int32_t hinge = NONEPT();
  NEWHNG(h, option, kind, transformation, values, hinge, status);
  if (status != 0) ok = 0;
}

}  // namespace blm
