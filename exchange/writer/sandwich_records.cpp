// General-sandwich records of the interface file, one per record of the
// model in database order. References (material, eccentricity, section)
// are written as the numbers of the records they point at; a missing one
// is written as 0.
#include "exchange/writer/sandwich_records.h"

#include <array>

#include "exchange/writer/loads_sets_common.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/concepts.h"
#include "modeldb/putget/properties.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Walks the general-sandwich records of the model once and turns them into interface-file records.
// The kind of a record selects the getter, and the results are laid out as floats in one of two
// local buffers. A single put_record call at the foot of the loop then writes whatever name,
// values and count the case has left. Pointers to materials, eccentricities and sections go
// through small lookups that fetch the number behind the pointer. An unknown kind or a failed
// write ends the walk, after the records before it have gone out.
constexpr std::int32_t kNone = NONEPT();
constexpr std::int32_t kMaxLayers = 100;
// With one eccentricity and one section a plate takes 5 + 1 + 1 = 7 places and a stiffener two
// more, 9 of the 12 in WGSLAY's small buffer. Raising this limit means checking that size too.
constexpr std::int32_t kMaxReferences = 1;
constexpr std::int32_t kMaxDistances = 2;

// Only the number is wanted, so count goes in as 0 against a one-float buffer. The check for kNone
// comes first, so GMATP is not called without a record.
float material_number(std::int32_t material) {
  if (material == kNone) return 0.0f;
  std::int32_t number = 0, kind = 0, count = 0;
  float unused = 0.0f;
  GMATP(material, number, kind, &unused, count);
  return static_cast<float>(number);
}

float eccentricity_number(std::int32_t eccentricity) {
  if (eccentricity == kNone) return 0.0f;
  std::int32_t number = 0, kind = 0, element = kNone, transformation = kNone;
  std::array<float, 6> vector{};
  GECCP(eccentricity, number, kind, element, transformation, vector);
  return static_cast<float>(number);
}

float section_number(std::int32_t section) {
  if (section == kNone) return 0.0f;
  std::int32_t number = 0, kind = 0, extra = 0, count = 0;
  float unused = 0.0f;
  GSCTP(section, number, kind, extra, &unused, count);
  return static_cast<float>(number);
}

// Fields 1 to 5 + N1 + N2 of a plate or stiffener from N2 = SECTIONS.size().
std::int32_t plate_fields(std::array<float, 12>& v, std::int32_t number, std::int32_t material,
                          float real, std::span<const std::int32_t> eccentricities,
                          std::span<const std::int32_t> sections) {
  // The running index is needed because the place of N2 depends on N1. Plate 45 with material 7,
  // real 0.5, eccentricity 9 and section 11 gives 45, 7, 0.5, 1, 9, 1, 11 and returns 7; without
  // the eccentricity N2 moves up to the fifth place and the result is 6.
  std::size_t n = 0;
  v[n++] = static_cast<float>(number);
  v[n++] = material_number(material);
  v[n++] = real;
  v[n++] = static_cast<float>(eccentricities.size());
  for (std::int32_t e : eccentricities) v[n++] = eccentricity_number(e);
  v[n++] = static_cast<float>(sections.size());
  for (std::int32_t s : sections) v[n++] = section_number(s);
  return static_cast<std::int32_t>(n);
}

}  // namespace

void WGSLAY(std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status) {
  std::int32_t record = kNone;
  // GNXGSW gets the same variable as the current record and as the place for the next one; kNone
  // ends the loop, so a model without sandwiches writes nothing.
  for (GFSGSW(record); record != kNone; GNXGSW(record, record)) {
    std::int32_t kind = 0, number = 0;
    GGSWHD(record, kind, number);
    const char* name = nullptr;
    std::array<float, 12> small{};
    // Both buffers live outside the switch because values still refers to one of them when
    // put_record runs after it.
    std::array<float, 4 + kMaxLayers> layers_out{};
    std::span<float> values = small;
    std::int32_t count = 0;
    switch (kind) {
      case 1:
        // Inside the switch this continues the for loop, so GNXGSW still steps on and put_record
        // is passed over.
        continue;
      case 2: {  // layer list
        std::array<std::int32_t, kMaxLayers> layers{};
        std::int32_t length = 0, ivalue = 0, n = 0;
        GGSGSW(record, length, ivalue, layers.data(), n, kMaxLayers);
        layers_out[0] = static_cast<float>(number);
        layers_out[1] = static_cast<float>(n);
        for (std::int32_t k = 0; k < n; ++k)
          layers_out[static_cast<std::size_t>(2 + k)] = static_cast<float>(layers[static_cast<std::size_t>(k)]);
        values = layers_out;
        // Two leading fields and n entries: layers 3, 5, 7 of list 44 give 44, 3, 3, 5, 7 and a
        // count of 5. A full list of 100 takes 102 of the 104 places.
        count = n + 2;
        name = "GSLAYER";
        break;
      }
      case 3: {  // plate: its one thickness section is the record's last reference
        std::int32_t material = kNone, ne = 0, unused = 0, nt = 0, section = kNone;
        std::int32_t eccentricities[kMaxReferences] = {kNone};
        float real = 0.0f;
        float thickness[kMaxReferences] = {};
        GPLGSW(record, material, real, eccentricities, ne, unused, kMaxReferences, thickness, nt,
               section, kMaxReferences);
        // The single section is put in an array so that plate_fields can treat plates and
        // stiffeners alike; nt, the number of thicknesses, decides whether it is given. The
        // thickness value itself is not written.
        const std::int32_t sections[kMaxReferences] = {section};
        count = plate_fields(small, number, material, real,
                             std::span<const std::int32_t>(eccentricities, static_cast<std::size_t>(ne)),
                             std::span<const std::int32_t>(sections, static_cast<std::size_t>(nt)));
        name = "GSLPLATE";
        break;
      }
      case 4: {  // stiffener
        std::int32_t material = kNone, ne = 0, unused = 0, ns = 0, ivalue = 0;
        std::int32_t eccentricities[kMaxReferences] = {kNone};
        std::int32_t sections[kMaxReferences] = {kNone};
        float real = 0.0f, rvalue = 0.0f;
        GSTGSW(record, material, real, eccentricities, ne, unused, kMaxReferences, sections, ns,
               kMaxReferences, ivalue, rvalue);
        count = plate_fields(small, number, material, real,
                             std::span<const std::int32_t>(eccentricities, static_cast<std::size_t>(ne)),
                             std::span<const std::int32_t>(sections, static_cast<std::size_t>(ns)));
        // count is the first free place after the plate fields, so these two values move with the
        // number of references.
        small[static_cast<std::size_t>(count++)] = static_cast<float>(ivalue);
        small[static_cast<std::size_t>(count++)] = rvalue;
        name = "GSLSTIFF";
        break;
      }
      case 5: {  // separation of stiffeners
        std::int32_t ivalue = 0, n = 0;
        float reals[kMaxDistances + 1] = {};
        GSPGSW(record, kMaxDistances, ivalue, n, reals);
        small[0] = static_cast<float>(number);
        small[1] = static_cast<float>(ivalue);
        small[2] = static_cast<float>(n);
        // The loop includes n because n distances come with n + 1 reals: n = 2 fills places 3 to 5
        // and makes the count 6.
        for (std::int32_t k = 0; k <= n; ++k) small[static_cast<std::size_t>(3 + k)] = reals[k];
        count = n + 4;
        name = "GSEPSPEC";
        break;
      }
      default:
        MSGPUT("Unknown General sandwich type : $$$$$$$$");
        MSGINT(kind);
        MSGUSE(2);
        status = -1;
        return;
    }
    if (!wrl::put_record(name, values, count, unit, form, cards, status)) return;
  }
}

}  // namespace blm
