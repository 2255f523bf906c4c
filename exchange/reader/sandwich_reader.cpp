// Record handler of the general sandwiches (pass 3): layer lists, plates,
// stiffeners and stiffener separations, each one record of the model keyed
// by (kind, number). References to materials, eccentricities and sections
// that name nothing become null references.
//
// The model database takes at most 100 layers, one eccentricity and one
// section per plate or stiffener and two distances, and treats more as a
// program fault; a record beyond those limits, or one whose counts run past
// its own values, is refused before anything is made.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "exchange/reader/element_readers.h"
#include "exchange/reader/reader_cache.h"
#include "exchange/reader/reader_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm {

namespace {

using reader::illegal_value;
using reader::ivalue;
using reader::report;
using reader::value;

enum Kind : std::int32_t { kLayers = 2, kPlate, kStiffener, kSeparation };
constexpr std::int32_t kMaxLayers = 100;
constexpr std::int32_t kMaxReferences = 1;
constexpr std::int32_t kMaxDistances = 2;
constexpr std::int32_t kNotInFile = -1;

// COUNT lies in 0 to MAXIMUM, and values up to LAST are in the record.
bool fits(std::string_view what, std::int32_t count, std::int32_t maximum, std::int64_t last,
          std::int32_t values) {
  if (count < 0 || count > maximum) {
    illegal_value(what, count, 2);
    return false;
  }
  if (last > values) {
    report(-14, 2);
    return false;
  }
  return true;
}


// References of a plate or stiffener (values 1 to 5 + N1 + N2).
struct PlateFields {
  std::int32_t material = NONEPT();
  std::int32_t ne = 0, ns = 0;
  std::array<std::int32_t, kMaxReferences> eccentricities{NONEPT()};
  std::array<std::int32_t, kMaxReferences> sections{NONEPT()};
};

bool plate_fields(std::span<const float> data, std::int32_t count, std::int32_t trailing,
                  PlateFields& p) {
  p.ne = ivalue(data, 4);
  if (!fits("NECC", p.ne, kMaxReferences, 5, count)) return false;
  p.ns = ivalue(data, 5 + static_cast<std::size_t>(p.ne));
  if (!fits("NSECT", p.ns, kMaxReferences, std::int64_t{5} + p.ne + p.ns + trailing, count)) return false;
  GIPMAT(ivalue(data, 2), p.material);
  for (std::int32_t k = 0; k < p.ne; ++k)
    GIPECC(ivalue(data, 5 + static_cast<std::size_t>(k)), p.eccentricities[static_cast<std::size_t>(k)]);
  for (std::int32_t k = 0; k < p.ns; ++k)
    GIPSCT(ivalue(data, 6 + static_cast<std::size_t>(p.ne + k)), p.sections[static_cast<std::size_t>(k)]);
  return true;
}

}  // namespace

void RGSLAY(std::int32_t code, std::span<float> data, std::int32_t length, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  const std::int32_t number = ivalue(data, 1);
  // This handler gets the data area's length, not the record's count; the
  // reader clears the area behind each record, so values the record did
  // not give read as 0.0.
  const std::int32_t count = std::min<std::int32_t>(length, static_cast<std::int32_t>(data.size()));
  auto& seen = reader::reader_cache().sandwiches;
  switch (code) {
    case kLayers: {
      const std::int32_t n = ivalue(data, 2);
      if (!fits("NLAYER", n, kMaxLayers, std::int64_t{2} + n, count)) ok = 0;
      if (ok == 0) break;
      std::array<std::int32_t, kMaxLayers> layers{};
      for (std::int32_t k = 0; k < n; ++k) layers[static_cast<std::size_t>(k)] = ivalue(data, 3 + static_cast<std::size_t>(k));
      NGSGSW(kLayers, number, 0, layers.data(), n, kMaxLayers, status);
      break;
    }
    case kPlate: {
      PlateFields p;
      if (!plate_fields(data, count, 0, p)) ok = 0;
      if (ok == 0) break;
      const std::array<float, kMaxReferences> thicknesses{};
      NPLGSW(kPlate, number, p.material, value(data, 3), p.eccentricities.data(), p.ne,
             kNotInFile, kMaxReferences, thicknesses.data(), p.ns, p.sections[0], kMaxReferences,
             status);
      break;
    }
    case kStiffener: {
      PlateFields p;
      if (!plate_fields(data, count, 2, p)) ok = 0;
      if (ok == 0) break;
      const auto at = static_cast<std::size_t>(6 + p.ne + p.ns);
      NSTGSW(kStiffener, number, p.material, value(data, 3), p.eccentricities.data(), p.ne,
             kNotInFile, kMaxReferences, p.sections.data(), p.ns, kMaxReferences, ivalue(data, at),
             value(data, at + 1), status);
      break;
    }
    case kSeparation: {
      const std::int32_t d = ivalue(data, 3);
      if (!fits("NDIST", d, kMaxDistances, std::int64_t{4} + d, count)) ok = 0;
      if (ok == 0) break;
      std::array<float, kMaxDistances + 1> reals{};
      for (std::int32_t k = 0; k <= d; ++k) reals[static_cast<std::size_t>(k)] = value(data, 4 + static_cast<std::size_t>(k));
      NSPGSW(kSeparation, number, kMaxDistances, ivalue(data, 2), d, reals.data(), status);
      break;
    }
    default:
      MSGSYS("RGSLAY");
  }
  // A second record of one key is made but cannot be found by its key (the
  // model database says so): the file is not what was written.
  if (ok == 1 && status == 0 && !seen.try_emplace({code, number}, 0).second) ok = 0;
}

}  // namespace blm
