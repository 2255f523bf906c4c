// Property records of the current super element: materials (40), sections
// (30), boundary conditions (50), transformations (70), eccentricities (80),
// hinges (90) and initial conditions (250). Each has one key, its number;
// the kinds differ only in their fields, their duplicate status and their
// attribute codes, so creation, counting and lookup share one path.
#include <algorithm>
#include <array>
#include <cmath>

#include "modeldb/putget/internal.h"
#include "modeldb/putget/properties.h"

namespace blm {

namespace {

using pg::kNone;
using pg::Rec;

const PutGetState& S() { return putget_state(); }

// Creation shared by the kinds: a duplicate non-zero number gives DUPLICATE
// (0: no test); otherwise a record of LENGTH words, filled by FILL, keyed
// by the number (KEY_ZERO false: a number 0 keeps the engine's key).
template <class Fill>
void create_property(std::int32_t type, std::int32_t number, std::int32_t duplicate,
                     std::int32_t length, bool key_zero, std::int32_t& pointer,
                     std::int32_t& status, std::string_view routine, Fill fill) {
  status = 0;
  if (duplicate != 0 && number != 0) {
    std::int32_t pos = 0;
    if (GPTKEY(type, 1, number, pos) != kNone) {
      pointer = kNone;
      status = duplicate;
      return;
    }
  }
  pointer = NEWDAT(type, length, status);
  if (status != 0) return PGSTAT(status, routine);
  fill(pg::sized(type, pointer, routine));
  if (number != 0 || key_zero) CNGKEY(type, pointer, 1, number);
}

// The number of a material, section, transformation, eccentricity or
// hinge, which key 1 of its record repeats: the two must agree.
std::int32_t keyed_number(std::int32_t type, std::int32_t pointer, std::int32_t number,
                          std::string_view routine) {
  std::int32_t key = 0;
  GVAKEY(type, pointer, 1, key);
  if (key != number) pg::damaged_mismatch("NUMBER", number, "KEY", key, routine);
  return number;
}

std::int32_t count_of(std::int32_t type) {
  std::int32_t n = 0;
  ANTDAT(type, n);
  return n;
}

std::int32_t nth(std::int32_t type, std::int32_t n) {
  std::int32_t value = 0;
  return GPTSEQ(type, 1, n, value);
}

std::int32_t by_number(std::int32_t type, std::int32_t number) {
  std::int32_t pos = 0;
  return GPTKEY(type, 1, number, pos);
}

void check_section(const Rec& r, std::string_view routine);
void check_material(const Rec& r, std::string_view routine);

// Field of material attribute CODE and the shared slot's tag (0: own link).
struct MaterialCode {
  std::int32_t field = -1;
  std::int32_t tag = 0;
};

// The whole-record put of materials and sections: the kind may not change,
// the count may not shrink (ARRAY names the array in the message), and the
// values go first, so that a count beyond the record's room stops before
// any field has changed. FIELDS writes the rest.
template <class Fields>
void rewrite_values(std::int32_t type, std::int32_t pointer, std::int32_t kind_field,
                    std::int32_t count_field, std::int32_t values_field, std::int32_t kind,
                    const float* values, std::int32_t count, std::string_view array,
                    std::string_view routine, Fields fields) {
  const Rec r = pg::sized(type, pointer, routine);
  if (type == kTypeSection) check_section(r, routine);
  if (type == kTypeMaterial) check_material(r, routine);
  if (r.i(kind_field) != kind) pg::fatal(-11, routine);
  const std::int32_t stored = r.i(count_field);
  if (count < stored) {
    SPGMSG(-9);
    MSGTXT(array);
    MSGINT(count);
    MSGINT(stored);
    MSGSYS(routine);
  }
  r.setr(values_field, values, count);
  r.set(count_field, count);
  fields(r);
}

// --- what a record's kind fixes ----------------------------------------------------
//
// Every road that makes a section, material, transformation, eccentricity
// or hinge (the commands, READ, COPY, the jacket commands) makes it in one
// of the shapes below, and the put routines keep it so; a record in any
// other shape was damaged in the file, and the roads that read it would
// take its words for what they are not. Each record is checked whole,
// its own words, wherever it is read, changed or deleted; a record it
// links to is checked where the link is followed.

// The values a section of kind 1 to 11 holds: a general beam its fourteen
// beam properties; a pipe, I, unsymmetric I, channel, box, bar, tube, L or
// double bottom those, ten more and the number and dimensions of its
// interface record; a thickness the thickness alone.
constexpr std::array<std::int32_t, 12> kSectionValues = {0, 14, 29, 32, 34, 32, 31, 29, 1, 31, 31, 31};

// COUNT values fill the record after its first value field.
bool fills(const Rec& r, std::int32_t first, std::int32_t count) {
  return static_cast<std::int64_t>(first) + static_cast<std::int64_t>(count) * S().r == r.len;
}

void check_section(const Rec& r, std::string_view routine) {
  const SectionLayout& s = S().section;
  const std::int32_t kind = r.i(s.kind), count = r.i(s.count);
  if (kind < 1 || kind > 11) pg::damaged_value("SCTKD", kind, routine);
  if (count != kSectionValues[static_cast<std::size_t>(kind)])
    pg::damaged_mismatch("SCTKD", kind, "NVAL", count, routine);
  if (!fills(r, s.values, count)) pg::damaged_mismatch("NVAL", count, "LENGTH", r.len, routine);
}

// The kinds of material READ and the commands make, with the values each
// stores: a fixed count, or for a curve of N points 2 N and a base, N the
// whole number that value COUNTED (from 1) holds.
struct MaterialShape {
  std::int32_t kind;
  std::int32_t count;
  std::int32_t base = 0;
  std::int32_t counted = 0;
};
constexpr MaterialShape kMaterialShapes[] = {
    {1, 5},  {2, 0, 8, 8},  {3, 0, 8, 8},  {4, 0, 8, 8},  {5, 0, 8, 8},  {7, 5},   {8, 6},
    {9, 1},  {10, 7},       {13, 1},       {14, 1},       {15, 23},      {16, 23}, {17, 9},
    {18, 0, 13, 12},        {19, 0, 13, 12},              {20, 0, 13, 12},         {21, 0, 13, 12},
    {22, 0, 13, 12},        {23, 0, 1, 1}, {24, 16},      {26, 5},       {27, 28}, {28, 21},
    {29, 14}, {30, 16},     {31, 81},      {32, 81},      {33, 4},       {34, 23}, {35, 81},
    {36, 81},
};
constexpr std::int32_t kLayered = 26, kLayer = 28, kOrthotropicSolid = 27;

void check_material(const Rec& r, std::string_view routine) {
  const MaterialLayout& m = S().material;
  const std::int32_t kind = r.i(m.kind), count = r.i(m.count);
  const MaterialShape* shape = nullptr;
  for (const MaterialShape& k : kMaterialShapes)
    if (k.kind == kind) shape = &k;
  if (shape == nullptr) pg::damaged_value("MATKD", kind, routine);
  if (shape->counted == 0 ? count != shape->count
                          : count < shape->base || (count - shape->base) % 2 != 0)
    pg::damaged_mismatch("MATKD", kind, "NVAL", count, routine);
  if (!fills(r, m.values, count)) pg::damaged_mismatch("NVAL", count, "LENGTH", r.len, routine);
  if (shape->counted != 0) {
    // The points a curve has: the value READ took the count from.
    const float points = r.r(m.values + (shape->counted - 1) * S().r);
    const std::int64_t n = (std::int64_t{count} - shape->base) / 2;
    if (!(std::fabs(points - static_cast<float>(n)) <= 0.5f))
      pg::damaged_mismatch("NVAL", count, "NPOINT",
                           static_cast<std::int32_t>(std::clamp(points, -1.0e9f, 1.0e9f)), routine);
  }
  // Links: layers hang on a layered material and on each other (and
  // deleting a material deletes its chain), a transformation on an
  // orthotropic solid.
  const std::int32_t layer = r.i(m.link116), transformation = r.i(m.link3);
  if (layer != kNone && kind != kLayered && kind != kLayer) pg::damaged_value("IPLAYR", layer, routine);
  if (transformation != kNone && kind != kOrthotropicSolid)
    pg::damaged_value("IPTRN", transformation, routine);
  const std::int32_t tag = r.i(m.shared_tag), shared = r.i(m.shared);
  if (tag == -1 ? shared != kNone : tag != 20 && tag != 120 && tag != 130 && tag != 140 && tag != 150)
    pg::damaged_mismatch("ITAG", tag, "IPSHAR", shared, routine);
}

// A transformation is made of its twelve values alone.
void check_transformation(const Rec& r, std::string_view routine) {
  const TransformationLayout& t = S().transformation;
  if (r.len != t.length) pg::damaged_value("LENGTH", r.len, routine);
  if (r.i(t.kind) != 1) pg::damaged_value("TRNKD", r.i(t.kind), routine);
  if (r.i(t.extra) != 0) pg::damaged_value("IEXTRA", r.i(t.extra), routine);
  if (r.i(t.link114) != kNone) pg::damaged_value("IP114", r.i(t.link114), routine);
  if (r.i(t.link115) != kNone) pg::damaged_value("IP115", r.i(t.link115), routine);
}

// A transformation a record links to is one.
void check_linked_transformation(std::int32_t pointer, std::string_view routine) {
  check_transformation(pg::sized(kTypeTransformation, pointer, routine), routine);
}

// Eccentricities: 1 global, 2 in the axes of the element it names, 3 in
// those of the transformation it names, 4 as READ's "GECC" gives it. Only
// a kind 3 names a transformation. (The element word of the other kinds
// is left as COPY sets it, to the element it copied to, and read by
// nothing.)
void check_eccentricity(std::int32_t pointer, std::string_view routine) {
  const EccentricityLayout& e = S().eccentricity;
  std::int32_t kind = 0, element = kNone, transformation = kNone;
  {
    const Rec r = pg::sized(kTypeEccentricity, pointer, routine);
    if (r.len != e.length) pg::damaged_value("LENGTH", r.len, routine);
    kind = r.i(e.kind);
    element = r.i(e.pointer1);
    transformation = r.i(e.pointer2);
  }
  if (kind < 1 || kind > 4) pg::damaged_value("ECCKD", kind, routine);
  if (transformation != kNone && kind != 3) pg::damaged_mismatch("ECCKD", kind, "IPTRN", transformation, routine);
  if (transformation != kNone) check_linked_transformation(transformation, routine);
  if (element != kNone && kind == 2) pg::sized(kTypeElement, element, routine);
}

// Hinges: option 1 fixation factors or 2 stiffnesses, in the element's
// axes (1), global (2) or the axes of the transformation it names (3).
// (CHANGE HINGE leaves the transformation of a hinge it turns to 1 or 2,
// which nothing reads then: it is followed only for a 3.)
void check_hinge(std::int32_t pointer, std::string_view routine) {
  const HingeLayout& h = S().hinge;
  std::int32_t option = 0, kind = 0, link = kNone;
  {
    const Rec r = pg::sized(kTypeHinge, pointer, routine);
    if (r.len != h.length) pg::damaged_value("LENGTH", r.len, routine);
    option = r.i(h.int1);
    kind = r.i(h.int2);
    link = r.i(h.pointer);
  }
  if (option != 1 && option != 2) pg::damaged_value("IOPT", option, routine);
  if (kind < 1 || kind > 3) pg::damaged_value("HNGKD", kind, routine);
  if (kind != 3) return;
  if (link == kNone) pg::damaged_mismatch("HNGKD", kind, "IPTRN", link, routine);
  check_linked_transformation(link, routine);
}

MaterialCode material_code(std::int32_t code) {
  const MaterialLayout& m = S().material;
  switch (code) {
    case 114: return {m.link114, 0};
    case 115: return {m.link115, 0};
    case 116: return {m.link116, 0};
    case 3: return {m.link3, 0};
    case 117: return {m.shared, 20};
    case 130: return {m.shared, 120};
    case 131: return {m.shared, 130};
    case 132: return {m.shared, 140};
    case 133: return {m.shared, 150};
    default: return {};
  }
}

}  // namespace

std::int32_t section_values(std::int32_t kind) {
  return kind >= 1 && kind <= 11 ? kSectionValues[static_cast<std::size_t>(kind)] : 0;
}

std::int32_t material_values(std::int32_t kind) {
  for (const MaterialShape& k : kMaterialShapes)
    if (k.kind == kind) return k.count;
  return 0;
}

// ===========================================================================
// Creation
// ===========================================================================

void NEWMAT(std::int32_t number, std::int32_t kind, const float* values, std::int32_t count,
            std::int32_t& pointer, std::int32_t& status) {
  const MaterialLayout& m = S().material;
  create_property(kTypeMaterial, number, kPgDuplicateMaterial, m.values + count * S().r, true,
                  pointer, status, "NEWMAT", [&](const Rec& r) {
                    r.set(m.number, number);
                    r.set(m.kind, kind);
                    for (std::int32_t f : {m.link114, m.link115, m.link116, m.link3, m.shared})
                      r.set(f, kNone);
                    r.set(m.shared_tag, -1);
                    r.set(m.count, count);
                    r.setr(m.values, values, count);
                  });
}

void NEWSCT(std::int32_t number, std::int32_t kind, std::int32_t extra, const float* values,
            std::int32_t count, std::int32_t& pointer, std::int32_t& status) {
  const SectionLayout& s = S().section;
  create_property(kTypeSection, number, kPgDuplicateSection, s.values + count * S().r, true,
                  pointer, status, "NEWSCT", [&](const Rec& r) {
                    r.set(s.number, number);
                    r.set(s.kind, kind);
                    r.set(s.extra, extra);
                    r.set(s.link114, kNone);
                    r.set(s.link115, kNone);
                    r.set(s.count, count);
                    r.setr(s.values, values, count);
                  });
}

void NEWTRN(std::int32_t number, std::span<const float, 12> values, std::int32_t& pointer,
            std::int32_t& status) {
  const TransformationLayout& t = S().transformation;
  create_property(kTypeTransformation, number, kPgDuplicateTransformation, t.length, true,
                  pointer, status, "NEWTRN", [&](const Rec& r) {
                    r.set(t.number, number);
                    r.set(t.link114, kNone);
                    r.set(t.link115, kNone);
                    r.set(t.kind, 1);
                    r.set(t.extra, 0);
                    r.setr(t.values, values.data(), 12);
                  });
}

void NEWECC(std::int32_t number, std::int32_t kind, std::int32_t pointer1, std::int32_t pointer2,
            std::span<const float, 6> values, std::int32_t& pointer, std::int32_t& status) {
  const EccentricityLayout& e = S().eccentricity;
  create_property(kTypeEccentricity, number, kPgDuplicateEccentricity, e.length, true, pointer,
                  status, "NEWECC", [&](const Rec& r) {
                    r.set(e.number, number);
                    r.set(e.kind, kind);
                    r.set(e.pointer1, pointer1);
                    r.set(e.pointer2, pointer2);
                    r.setr(e.values, values.data(), 6);
                  });
}

void NEWHNG(std::int32_t number, std::int32_t int1, std::int32_t int2, std::int32_t link,
            std::span<const float, 6> values, std::int32_t& pointer, std::int32_t& status) {
  const HingeLayout& h = S().hinge;
  create_property(kTypeHinge, number, kPgDuplicateHinge, h.length, true, pointer, status,
                  "NEWHNG", [&](const Rec& r) {
                    r.set(h.number, number);
                    r.set(h.int1, int1);
                    r.set(h.int2, int2);
                    r.set(h.pointer, link);
                    r.setr(h.values, values.data(), 6);
                  });
}

void NEWBND(std::int32_t number, std::span<const std::int32_t, 6> codes, std::int32_t link,
            std::int32_t& pointer, std::int32_t& status) {
  const BoundaryLayout& b = S().boundary;
  create_property(kTypeBoundary, number, kPgDuplicateBoundary, b.length, false, pointer, status,
                  "NEWBND", [&](const Rec& r) {
                    r.set(b.number, number);
                    r.set(b.link, kNone);
                    r.seti(b.codes, codes.data(), 6);
                    r.set(b.pointer, link);
                  });
}

void NEWICO(std::int32_t number, std::int32_t kind, std::span<const float, 6> values,
            std::int32_t& pointer, std::int32_t& status) {
  create_property(kTypeInitialCondition, number, 0, 11, true, pointer, status, "NEWICO",
                  [&](const Rec& r) {
                    r.set(0, number);
                    r.set(1, kNone);
                    r.set(2, kNone);
                    r.set(3, kind);
                    r.setr(4, values.data(), 6);
                  });
}

// ===========================================================================
// Whole-record get and put
// ===========================================================================

void GMATP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind, float* values,
           std::int32_t& count) {
  const MaterialLayout& m = S().material;
  const Rec r = pg::sized(kTypeMaterial, pointer, "GMATP");
  check_material(r, "GMATP");
  number = r.i(m.number);
  kind = r.i(m.kind);
  count = std::min(count, r.i(m.count));
  r.getr(m.values, values, count);
  keyed_number(kTypeMaterial, pointer, number, "GMATP");
}

void PMATP(std::int32_t pointer, std::int32_t number, std::int32_t kind, const float* values,
           std::int32_t count) {
  const MaterialLayout& m = S().material;
  rewrite_values(kTypeMaterial, pointer, m.kind, m.count, m.values, kind, values, count, "ARRMAT",
                 "PMATP", [&](const Rec& r) { r.set(m.number, number); });
  CNGKEY(kTypeMaterial, pointer, 1, number);
}

void GSCTP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind, std::int32_t& extra,
           float* values, std::int32_t& count) {
  const SectionLayout& s = S().section;
  const Rec r = pg::sized(kTypeSection, pointer, "GSCTP");
  check_section(r, "GSCTP");
  number = r.i(s.number);
  kind = r.i(s.kind);
  extra = r.i(s.extra);
  count = std::min(count, r.i(s.count));
  r.getr(s.values, values, count);
  keyed_number(kTypeSection, pointer, number, "GSCTP");
}

void PSCTP(std::int32_t pointer, std::int32_t number, std::int32_t kind, std::int32_t extra,
           const float* values, std::int32_t count) {
  const SectionLayout& s = S().section;
  rewrite_values(kTypeSection, pointer, s.kind, s.count, s.values, kind, values, count, "ARRSCT",
                 "PSCTP", [&](const Rec& r) {
                   r.set(s.number, number);
                   r.set(s.extra, extra);
                 });
  CNGKEY(kTypeSection, pointer, 1, number);
}

void GTRNP(std::int32_t pointer, std::int32_t& number, std::span<float, 12> values) {
  const TransformationLayout& t = S().transformation;
  const Rec r = pg::sized(kTypeTransformation, pointer, "GTRNP");
  check_transformation(r, "GTRNP");
  number = r.i(t.number);
  r.getr(t.values, values.data(), 12);
  keyed_number(kTypeTransformation, pointer, number, "GTRNP");
}

void PTRNP(std::int32_t pointer, std::int32_t number, std::span<const float, 12> values) {
  const TransformationLayout& t = S().transformation;
  {
    const Rec r = pg::sized(kTypeTransformation, pointer, "PTRNP");
    check_transformation(r, "PTRNP");
    r.set(t.number, number);
    r.setr(t.values, values.data(), 12);
  }
  CNGKEY(kTypeTransformation, pointer, 1, number);
}

void GTRNKD(std::int32_t pointer, std::int32_t& kind) {
  const Rec r = pg::sized(kTypeTransformation, pointer, "GTRNKD");
  check_transformation(r, "GTRNKD");
  kind = r.i(S().transformation.kind);
}

void GECCP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind, std::int32_t& pointer1,
           std::int32_t& pointer2, std::span<float, 6> values) {
  const EccentricityLayout& e = S().eccentricity;
  check_eccentricity(pointer, "GECCP");
  const Rec r(kTypeEccentricity, pointer);
  number = r.i(e.number);
  kind = r.i(e.kind);
  pointer1 = r.i(e.pointer1);
  pointer2 = r.i(e.pointer2);
  r.getr(e.values, values.data(), 6);
  keyed_number(kTypeEccentricity, pointer, number, "GECCP");
}

void PECCP(std::int32_t pointer, std::int32_t number, std::int32_t kind, std::int32_t pointer1,
           std::int32_t pointer2, std::span<const float, 6> values) {
  const EccentricityLayout& e = S().eccentricity;
  check_eccentricity(pointer, "PECCP");
  {
    const Rec r(kTypeEccentricity, pointer);
    r.set(e.number, number);
    r.set(e.kind, kind);
    r.set(e.pointer1, pointer1);
    r.set(e.pointer2, pointer2);
    r.setr(e.values, values.data(), 6);
  }
  CNGKEY(kTypeEccentricity, pointer, 1, number);
}

void GHNGP(std::int32_t pointer, std::int32_t& number, std::int32_t& int1, std::int32_t& int2,
           std::int32_t& link, std::span<float, 6> values) {
  const HingeLayout& h = S().hinge;
  check_hinge(pointer, "GHNGP");
  const Rec r(kTypeHinge, pointer);
  number = r.i(h.number);
  int1 = r.i(h.int1);
  int2 = r.i(h.int2);
  link = r.i(h.pointer);
  r.getr(h.values, values.data(), 6);
  keyed_number(kTypeHinge, pointer, number, "GHNGP");
}

void PHNGP(std::int32_t pointer, std::int32_t number, std::int32_t int1, std::int32_t int2,
           std::int32_t link, std::span<const float, 6> values) {
  const HingeLayout& h = S().hinge;
  check_hinge(pointer, "PHNGP");
  {
    const Rec r(kTypeHinge, pointer);
    r.set(h.number, number);
    r.set(h.int1, int1);
    r.set(h.int2, int2);
    r.set(h.pointer, link);
    r.setr(h.values, values.data(), 6);
  }
  CNGKEY(kTypeHinge, pointer, 1, number);
}

void GBNDP(std::int32_t pointer, std::int32_t& number, std::span<std::int32_t, 6> codes,
           std::int32_t& link) {
  const BoundaryLayout& b = S().boundary;
  {
    const Rec r(kTypeBoundary, pointer);
    number = r.i(b.number);
    r.geti(b.codes, codes.data(), 6);
    link = r.i(b.pointer);
  }
  // Codes run from -1 to 5, and from 100 up for an independent freedom
  // (100 plus its terms); no command or reader stores one in between, so
  // such a code is a damaged word. Codes below -1 are read as fixed.
  for (const std::int32_t c : codes)
    if (c > 5 && c < 100) pg::damaged_value("IBOUND", c, "GBNDP");
}

void PBNDP(std::int32_t pointer, std::int32_t number, std::span<const std::int32_t, 6> codes,
           std::int32_t link) {
  const BoundaryLayout& b = S().boundary;
  {
    const Rec r(kTypeBoundary, pointer);
    r.set(b.number, number);
    r.seti(b.codes, codes.data(), 6);
    r.set(b.pointer, link);
  }
  if (number != 0) CNGKEY(kTypeBoundary, pointer, 1, number);
}

void GICOP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind,
           std::span<float, 6> values) {
  const Rec r(kTypeInitialCondition, pointer);
  number = r.i(0);
  kind = r.i(3);
  r.getr(4, values.data(), 6);
}

void PICOP(std::int32_t pointer, std::int32_t number, std::int32_t kind,
           std::span<const float, 6> values) {
  {
    const Rec r(kTypeInitialCondition, pointer);
    r.set(0, number);
    r.set(3, kind);
    r.setr(4, values.data(), 6);
  }
  CNGKEY(kTypeInitialCondition, pointer, 1, number);
}

// ===========================================================================
// Attribute pointers
// ===========================================================================

void GMATIP(std::int32_t pointer, std::int32_t code, std::int32_t& link) {
  const MaterialCode c = material_code(code);
  if (c.field < 0) pg::illegal("LIP", code, "GMATIP");
  {
    const Rec r = pg::sized(kTypeMaterial, pointer, "GMATIP");
    check_material(r, "GMATIP");
    link = c.tag == 0 || r.i(S().material.shared_tag) == c.tag ? r.i(c.field) : kNone;
  }
  if (link == kNone) return;
  // A layer's chain holds layers; an orthotropic solid names a
  // transformation.
  if (code == 116) {
    const Rec l = pg::sized(kTypeMaterial, link, "GMATIP");
    check_material(l, "GMATIP");
    if (l.i(S().material.kind) != kLayer)
      pg::damaged_mismatch("IPLAYR", link, "MATKD", l.i(S().material.kind), "GMATIP");
  }
  if (code == 3) check_linked_transformation(link, "GMATIP");
}

void PMATIP(std::int32_t pointer, std::int32_t code, std::int32_t link) {
  const MaterialCode c = material_code(code);
  if (c.field < 0) pg::illegal("LIP", code, "PMATIP");
  const Rec r(kTypeMaterial, pointer);
  r.set(c.field, link);
  if (c.tag != 0) r.set(S().material.shared_tag, c.tag);
}

void PMATIX(std::int32_t pointer, std::int32_t code, std::int32_t link) {
  PMATIP(pointer, code, link);
}

void GSCTIP(std::int32_t pointer, std::int32_t code, std::int32_t& link) {
  const SectionLayout& s = S().section;
  const std::int32_t field = code == 114 ? s.link114 : code == 115 ? s.link115 : -1;
  if (field < 0) pg::illegal("LIP", code, "GSCTIP");
  const Rec r = pg::sized(kTypeSection, pointer, "GSCTIP");
  check_section(r, "GSCTIP");
  link = r.i(field);
}

void PSCTIP(std::int32_t pointer, std::int32_t code, std::int32_t link) {
  const SectionLayout& s = S().section;
  const std::int32_t field = code == 114 ? s.link114 : code == 115 ? s.link115 : -1;
  if (field < 0) pg::illegal("LIP", code, "PSCTIP");
  pg::put_i(kTypeSection, pointer, field, link);
}

void GTRNIP(std::int32_t pointer, std::int32_t code, std::int32_t& link) {
  const TransformationLayout& t = S().transformation;
  const std::int32_t field = code == 114 ? t.link114 : code == 115 ? t.link115 : -1;
  if (field < 0) pg::illegal("LIP", code, "GTRNIP");
  const Rec r = pg::sized(kTypeTransformation, pointer, "GTRNIP");
  check_transformation(r, "GTRNIP");
  link = r.i(field);
}

void GTRNIX(std::int32_t pointer, std::int32_t code, std::int32_t& link) {
  GTRNIP(pointer, code, link);
}

// ===========================================================================
// Counting, finding, walking, deleting
// ===========================================================================

void NUMMAT(std::int32_t& n) { n = count_of(kTypeMaterial); }
void GSQMAT(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeMaterial, n); }
void GIPMAT(std::int32_t number, std::int32_t& pointer) { pointer = by_number(kTypeMaterial, number); }
void GNXMAT(std::int32_t pointer, std::int32_t& next) { next = GPTNXT(kTypeMaterial, pointer); }
void DELMAT(std::int32_t& pointer) {
  // (A chain that goes round reaches a material deleted before.)
  for (bool first = true; pointer != kNone; first = false) {
    std::int32_t next = kNone, kind = 0;
    {
      const Rec r = pg::sized(kTypeMaterial, pointer, "DELMAT");
      check_material(r, "DELMAT");
      next = r.i(S().material.link116);
      kind = r.i(S().material.kind);
    }
    if (!first && kind != kLayer) pg::damaged_mismatch("IPLAYR", pointer, "MATKD", kind, "DELMAT");
    DELDAT(kTypeMaterial, pointer);
    pointer = next;
  }
}

void NUMSCT(std::int32_t& n) { n = count_of(kTypeSection); }
void GSQSCT(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeSection, n); }
void GIPSCT(std::int32_t number, std::int32_t& pointer) { pointer = by_number(kTypeSection, number); }
void GNXSCT(std::int32_t pointer, std::int32_t& next) { next = GPTNXT(kTypeSection, pointer); }
void DELSCT(std::int32_t pointer) {
  check_section(pg::sized(kTypeSection, pointer, "DELSCT"), "DELSCT");
  DELDAT(kTypeSection, pointer);
}

void NUMTRN(std::int32_t& n) { n = count_of(kTypeTransformation); }
void GSQTRN(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeTransformation, n); }
void GIPTRN(std::int32_t number, std::int32_t& pointer) {
  pointer = by_number(kTypeTransformation, number);
}
void DELTRN(std::int32_t pointer) {
  check_linked_transformation(pointer, "DELTRN");
  DELDAT(kTypeTransformation, pointer);
}

void NUMECC(std::int32_t& n) { n = count_of(kTypeEccentricity); }
void GSQECC(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeEccentricity, n); }
void GIPECC(std::int32_t number, std::int32_t& pointer) {
  pointer = by_number(kTypeEccentricity, number);
}
void DELECC(std::int32_t pointer) {
  check_eccentricity(pointer, "DELECC");
  DELDAT(kTypeEccentricity, pointer);
}

void NUMHNG(std::int32_t& n) { n = count_of(kTypeHinge); }
void GSQHNG(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeHinge, n); }
void GIPHNG(std::int32_t number, std::int32_t& pointer) { pointer = by_number(kTypeHinge, number); }
void DELHNG(std::int32_t pointer) {
  check_hinge(pointer, "DELHNG");
  DELDAT(kTypeHinge, pointer);
}

void DELBND(std::int32_t pointer) { DELDAT(kTypeBoundary, pointer); }
void DELICO(std::int32_t pointer) { DELDAT(kTypeInitialCondition, pointer); }

}  // namespace blm
