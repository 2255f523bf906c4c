// Property records of the current super element: materials (40), sections
// (30), boundary conditions (50), transformations (70), eccentricities (80),
// hinges (90) and initial conditions (250). Each has one key, its number;
// the kinds differ only in their fields, their duplicate status and their
// attribute codes, so creation, counting and lookup share one path.
#include <algorithm>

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
  const Rec r(kTypeTransformation, pointer);
  number = r.i(t.number);
  r.getr(t.values, values.data(), 12);
  keyed_number(kTypeTransformation, pointer, number, "GTRNP");
}

void PTRNP(std::int32_t pointer, std::int32_t number, std::span<const float, 12> values) {
  const TransformationLayout& t = S().transformation;
  {
    const Rec r(kTypeTransformation, pointer);
    r.set(t.number, number);
    r.setr(t.values, values.data(), 12);
  }
  CNGKEY(kTypeTransformation, pointer, 1, number);
}

void GTRNKD(std::int32_t pointer, std::int32_t& kind) {
  kind = pg::get_i(kTypeTransformation, pointer, S().transformation.kind);
}

void GECCP(std::int32_t pointer, std::int32_t& number, std::int32_t& kind, std::int32_t& pointer1,
           std::int32_t& pointer2, std::span<float, 6> values) {
  const EccentricityLayout& e = S().eccentricity;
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
  const Rec r(kTypeMaterial, pointer);
  link = c.tag == 0 || r.i(S().material.shared_tag) == c.tag ? r.i(c.field) : kNone;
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
  link = pg::get_i(kTypeSection, pointer, field);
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
  link = pg::get_i(kTypeTransformation, pointer, field);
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
  while (pointer != kNone) {
    const std::int32_t next = pg::get_i(kTypeMaterial, pointer, S().material.link116);
    DELDAT(kTypeMaterial, pointer);
    pointer = next;
  }
}

void NUMSCT(std::int32_t& n) { n = count_of(kTypeSection); }
void GSQSCT(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeSection, n); }
void GIPSCT(std::int32_t number, std::int32_t& pointer) { pointer = by_number(kTypeSection, number); }
void GNXSCT(std::int32_t pointer, std::int32_t& next) { next = GPTNXT(kTypeSection, pointer); }
void DELSCT(std::int32_t pointer) { DELDAT(kTypeSection, pointer); }

void NUMTRN(std::int32_t& n) { n = count_of(kTypeTransformation); }
void GSQTRN(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeTransformation, n); }
void GIPTRN(std::int32_t number, std::int32_t& pointer) {
  pointer = by_number(kTypeTransformation, number);
}
void DELTRN(std::int32_t pointer) { DELDAT(kTypeTransformation, pointer); }

void NUMECC(std::int32_t& n) { n = count_of(kTypeEccentricity); }
void GSQECC(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeEccentricity, n); }
void GIPECC(std::int32_t number, std::int32_t& pointer) {
  pointer = by_number(kTypeEccentricity, number);
}
void DELECC(std::int32_t pointer) { DELDAT(kTypeEccentricity, pointer); }

void NUMHNG(std::int32_t& n) { n = count_of(kTypeHinge); }
void GSQHNG(std::int32_t n, std::int32_t& pointer) { pointer = nth(kTypeHinge, n); }
void GIPHNG(std::int32_t number, std::int32_t& pointer) { pointer = by_number(kTypeHinge, number); }
void DELHNG(std::int32_t pointer) { DELDAT(kTypeHinge, pointer); }

void DELBND(std::int32_t pointer) { DELDAT(kTypeBoundary, pointer); }
void DELICO(std::int32_t pointer) { DELDAT(kTypeInitialCondition, pointer); }

}  // namespace blm
