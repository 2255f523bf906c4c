// Element surface normals: for every node of one side of an element, the
// unit normal of the surface there, times a factor per node.
//
// The element-type tables give, per node of a side, a scheme code and four
// neighbours from which two surface tangents u and v are formed; the normal
// is u x v normalised. Midside nodes (code 2) take the mean of the unit
// normals of their two corners, so corners are done first. A node that
// occurs several times in a side's list (a collapsed face of a transition
// element) is treated once, so its factor is applied once.
#include <array>
#include <cstddef>

#include "runtime/maths/element_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/maths/report.h"

namespace blm {
namespace {

// No element type has more nodes on one side (or, for a surface element, in
// all) than this.
constexpr std::int32_t kMaxSideNodes = 32;

const float* point(const float* xyz, std::int32_t node) { return xyz + 3 * (node - 1); }

// u = b - a.
void difference(const float* xyz, std::int32_t a, std::int32_t b, float* u) {
  VECSUB(point(xyz, b), point(xyz, a), 3, u);
}

// Reversed derivative at N of the quadratic edge N -> MID -> END, up to a
// positive factor: (3 (X(N) - X(MID)) + (X(END) - X(MID))) * 0.5.
void quadratic(const float* xyz, std::int32_t n, std::int32_t mid, std::int32_t end, float* u) {
  const float* xn = point(xyz, n);
  const float* xm = point(xyz, mid);
  const float* xe = point(xyz, end);
  for (int i = 0; i < 3; ++i) {
    const float d1 = xn[i] - xm[i];
    const float d2 = xe[i] - xm[i];
    u[i] = (3.0f * d1 + d2) * 0.5f;
  }
}

// Unit normal at node N from its scheme code; false for an unknown code.
bool corner_normal(const float* xyz, std::int32_t n, std::int32_t code,
                   const std::array<std::int32_t, 4>& nb, float* out) {
  float u[3];
  float v[3];
  switch (code) {
    case 1:
      difference(xyz, n, nb[0], u);
      difference(xyz, n, nb[1], v);
      break;
    case 3:
      quadratic(xyz, n, nb[0], nb[1], u);
      quadratic(xyz, n, nb[2], nb[3], v);
      break;
    case 4:
      difference(xyz, nb[1], nb[0], u);
      difference(xyz, nb[3], nb[2], v);
      break;
    case 5:
      difference(xyz, nb[1], nb[0], u);
      quadratic(xyz, n, nb[2], nb[3], v);
      break;
    case 6:
      quadratic(xyz, n, nb[0], nb[1], u);
      difference(xyz, nb[3], nb[2], v);
      break;
    default:
      return false;
  }
  float w[3];
  VECCRS(u, v, w);
  VECNRM(w, 3, out);
  return true;
}

}  // namespace

void ELSNRM(std::int32_t ityp, std::int32_t iside, const float* xyz,
            const float* scale, float* vn) {
  const ElementTypeSeam& tables = element_type_seam();
  std::int32_t dim = 0;
  std::int32_t status = 0;
  tables.ELBDIM(ityp, dim, status);
  if (status != 0) {
    maths_warning("ELSNRM: ELEMENT TYPE $$$$$$ IS NOT DEFINED (SIDE $$$$$$)", ityp, iside);
    return;
  }

  std::array<std::int32_t, kMaxSideNodes> list{};
  std::int32_t count = 0;
  if (dim == 2) {
    tables.ELBNNO(ityp, count, status);
    for (std::int32_t i = 0; i < count && i < kMaxSideNodes; ++i) list[i] = i + 1;
  } else {
    tables.ELBSNA(ityp, iside, count, list, status);
  }
  if (status != 0 || count < 1 || count > kMaxSideNodes) {
    maths_warning("ELSNRM: ELEMENT TYPE $$$$$$ HAS NO SURFACE FOR SIDE $$$$$$", ityp, iside);
    return;
  }

  // Distinct nodes of the side, in the order of the list.
  std::array<std::int32_t, kMaxSideNodes> nodes{};
  std::int32_t nn = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    bool seen = false;
    for (std::int32_t j = 0; j < nn; ++j) seen = seen || nodes[j] == list[i];
    if (!seen) nodes[nn++] = list[i];
  }

  struct Scheme {
    std::int32_t code = 0;
    std::array<std::int32_t, 4> nb{};
    bool known = false;
  };
  std::array<Scheme, kMaxSideNodes> scheme{};
  std::int32_t unknown = 0;
  for (std::int32_t i = 0; i < nn; ++i) {
    Scheme& s = scheme[i];
    std::int32_t st = 0;
    tables.ELBSNC(ityp, iside, nodes[i], s.nb, s.code, st);
    s.known = st == 0 && s.code >= 1 && s.code <= 6;
    if (!s.known && unknown == 0) unknown = nodes[i];
  }

  float* const out = vn;
  auto normal = [out](std::int32_t node) { return out + 3 * (node - 1); };
  for (std::int32_t i = 0; i < nn; ++i) {
    const Scheme& s = scheme[i];
    float* v = normal(nodes[i]);
    if (!s.known) {
      VECFLR(3, 0.0f, v);
    } else if (s.code != 2) {
      corner_normal(xyz, nodes[i], s.code, s.nb, v);
    }
  }
  for (std::int32_t i = 0; i < nn; ++i) {
    const Scheme& s = scheme[i];
    if (!s.known || s.code != 2) continue;
    float* v = normal(nodes[i]);
    const float* a = normal(s.nb[0]);
    const float* b = normal(s.nb[1]);
    for (int k = 0; k < 3; ++k) v[k] = (a[k] + b[k]) * 0.5f;
  }
  for (std::int32_t i = 0; i < nn; ++i) {
    VECSCL(normal(nodes[i]), scale[nodes[i] - 1], 3, normal(nodes[i]));
  }
  if (unknown != 0) {
    maths_warning("ELSNRM: NO SURFACE DEFINITION FOR NODE $$$$$$ OF TYPE $$$$$$", unknown, ityp);
  }
}

}  // namespace blm
