// Element geometry: end points of the flexible part, its length, local axes,
// default z direction and unit normals. Read-only on the model.
//
// All arithmetic is float, step by step in the order the formulas are
// written (the build forbids fused multiply-add), so two builds agree on
// every bit of an end point or an axis.
#include "modelling/elements/geometry.h"

#include <array>
#include <algorithm>
#include <cmath>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/eccentricity.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using Vec = std::array<float, 3>;

// The most nodes any element type has.
constexpr std::int32_t kMaxNodes = 20;

Vec position(std::int32_t node) {
  Vec p{};
  GNODXZ(node, p);
  return p;
}

Vec minus(const Vec& a, const Vec& b) {
  Vec c{};
  VECSUB(a.data(), b.data(), 3, c.data());
  return c;
}

Vec plus(const Vec& a, const Vec& b) {
  Vec c{};
  VECADD(a.data(), b.data(), 3, c.data());
  return c;
}

Vec cross(const Vec& a, const Vec& b) {
  Vec c{};
  VECCRS(a.data(), b.data(), c.data());
  return c;
}

Vec unit(const Vec& a) {
  Vec c{};
  VECNRM(a.data(), 3, c.data());
  return c;
}

float length(const Vec& a) { return VECLEN(3, a.data()); }

Vec first3(std::span<const float, 6> v) { return {v[0], v[1], v[2]}; }

// Node pointers of ELEMENT (up to kMaxNodes) and their count.
std::int32_t element_nodes(std::int32_t element, std::array<std::int32_t, kMaxNodes>& nodes) {
  // The caller's array keeps its old entries past the returned count, so the count must be tested
  // before a node pointer is used.
  std::int32_t nnod = 0;
  GELBIP(element, kMaxNodes, nodes.data(), nnod);
  return nnod;
}

// Twenty-seven reals hold three systems of three axes: system 2, axis 1 starts at 9 * 2 + 3 * 1 =
// 21 and fills 21 to 23.
void put_axis(std::span<float, 27> axes, std::int32_t system, std::int32_t axis, const Vec& v) {
  const std::size_t at = static_cast<std::size_t>(9 * system + 3 * axis);
  axes[at] = v[0];
  axes[at + 1] = v[1];
  axes[at + 2] = v[2];
}

// NORMAL = (A/|A|) x (B/|B|) when both are non-zero (USED true), normalised
// when at least TOL long (FLAG 1).
void unit_cross(std::span<const float, 3> a, std::span<const float, 3> b, float tol, Vec& normal,
                bool& used, std::int32_t& flag) {
  flag = 0;
  used = false;
  const Vec va{a[0], a[1], a[2]};
  const Vec vb{b[0], b[1], b[2]};
  // Written as "not above zero" so that a NaN length is turned away together with a zero one.
  if (!(length(va) > 0.0f) || !(length(vb) > 0.0f)) return;
  used = true;
  normal = cross(unit(va), unit(vb));
  // Both factors have unit length, so this is the sine of the angle between A and B, and the
  // tolerance measures the angle, not the size of the inputs.
  const float len = length(normal);
  if (!(len < tol)) {
    normal = unit(normal);
    flag = 1;
  }
}

// TRMELM and TRMECC: local axes from the end points P1, P2 of WITH_OFFSETS.
void local_axes(std::int32_t element, float tol, bool with_offsets, std::span<float, 9> axes,
                std::int32_t& deflt, std::int32_t& status) {
  // Clearing first means that statuses -3 and -2 give back nine zeros.
  for (float& a : axes) a = 0.0f;
  deflt = 0;
  std::array<std::int32_t, kMaxNodes> nodes{};
  if (element_nodes(element, nodes) != 2) {
    status = -3;
    return;
  }
  Vec p1 = position(nodes[0]);
  Vec p2 = position(nodes[1]);
  if (with_offsets) {
    std::int32_t ecc1 = NONEPT(), ecc2 = NONEPT();
    std::array<float, 6> v1{}, v2{};
    GELECC(element, ecc1, v1, ecc2, v2);
    // The first three reals are added as stored, without a look at the record's kind;
    // flexible_ends converts other kinds through GLOECC instead.
    p1 = plus(p1, first3(v1));
    p2 = plus(p2, first3(v2));
  }
  const Vec d = minus(p2, p1);
  // Only an exact zero is refused, so a very short element still gets axes here, while GLCELM
  // compares its length with the tolerance.
  if (length(d) == 0.0f) {
    status = -2;
    return;
  }
  Vec x = unit(d);
  Vec z{};
  GELZVC(element, 1, z);
  if (std::fabs(1.0f - length(z)) <= tol) {
    status = 0;
    deflt = 0;
  } else {
    Vec dir{};
    // DEFZVC also normalises x in place, so x must be copied into the axes after this call.
    DEFZVC(x, tol, dir, status);
    z = dir;
    deflt = 1;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    axes[i] = x[i];
    axes[6 + i] = z[i];
  }
  // When no default direction was found, x and z are already written but y stays zero.
  if (status == 0) {
    const Vec y = cross(z, x);
    for (std::size_t i = 0; i < 3; ++i) axes[3 + i] = y[i];
  }
}

// Tangents of the quadratic curve through N1, N2 (middle), N3 at the
// parameters -1, 0 and +1.
std::array<Vec, 3> tangents(const Vec& n1, const Vec& n2, const Vec& n3) {
  // These are the derivatives of the parabola with the middle node at parameter 0. For coordinates
  // 0, 1, 3 they give 0.5, 1.5 and 2.5; for evenly spaced nodes all three are equal.
  std::array<Vec, 3> t{};
  for (std::size_t i = 0; i < 3; ++i) {
    t[0][i] = (4.0f * n2[i] - 3.0f * n1[i] - n3[i]) / 2.0f;
    t[1][i] = (n3[i] - n1[i]) / 2.0f;
    t[2][i] = (n1[i] - 4.0f * n2[i] + 3.0f * n3[i]) / 2.0f;
  }
  return t;
}

// Systems of a three-node element (see GLCELM).
void curved_systems(std::int32_t element, const std::array<std::int32_t, kMaxNodes>& nodes,
                    float tol, std::int32_t deflt, std::span<float, 27> axes, std::int32_t& nsys,
                    std::int32_t& status) {
  const std::array<Vec, 3> t =
      tangents(position(nodes[0]), position(nodes[1]), position(nodes[2]));
  Vec z2{};
  if (deflt == 0) {
    Vec z1{};
    GELZVC(element, 1, z1);
    GELZVC(element, 2, z2);
    nsys = length(z2) <= tol ? 1 : 3;
  } else {
    nsys = 3;
  }
  // Middle system: stored (or default) z at the middle node.
  const Vec x2 = unit(t[1]);
  if (deflt != 0) {
    Vec dir{};
    // A copy is passed because DEFZVC writes to its axis argument. A failure here returns before
    // any system is stored, so the axes keep the zeros set by GLCELM.
    Vec axis = x2;
    DEFZVC(axis, tol, dir, status);
    if (status != 0) return;
    z2 = unit(dir);
  }
  const Vec y2 = unit(cross(z2, x2));
  // Slot 0 is end 1, slot 1 the middle node and slot 2 end 2. With one system only slot 0 is
  // filled, and the other two stay zero.
  if (nsys == 3) {
    put_axis(axes, 1, 0, x2);
    put_axis(axes, 1, 1, y2);
    put_axis(axes, 1, 2, z2);
  }
  // End systems take their roll from the middle node's z.
  const Vec roll = unit(z2);
  for (const std::int32_t k : {0, 2}) {
    if (k == 2 && nsys != 3) break;
    Vec xk = unit(t[static_cast<std::size_t>(k)]);
    Vec yk = cross(roll, xk);
    // The product is short when the end tangent runs nearly along the roll direction. The default
    // direction then serves as y; it is perpendicular to xk, so the three axes remain orthogonal.
    if (length(yk) < tol) {
      Vec axis = xk;
      DEFZVC(axis, tol, yk, status);
      if (status != 0) return;
    }
    yk = unit(yk);
    // z is rebuilt from x and y, so the middle node's z only fixes the turn about the tangent and
    // need not be perpendicular to it.
    const Vec zk = unit(cross(xk, yk));
    put_axis(axes, k, 0, xk);
    put_axis(axes, k, 1, yk);
    put_axis(axes, k, 2, zk);
  }
}

}  // namespace

void ELENDP(std::int32_t element, std::int32_t mode, std::span<float, 3> point1,
            std::span<float, 3> point2, std::int32_t& status) {
  status = 0;
  std::array<std::int32_t, kMaxNodes> nodes{};
  if (element_nodes(element, nodes) != 2) {
    status = -1;
    return;
  }
  const Vec n1 = position(nodes[0]);
  const Vec n2 = position(nodes[1]);
  // The node positions go out before any eccentricity is examined; flexible_ends depends on
  // finding them there after status -2.
  std::copy(n1.begin(), n1.end(), point1.begin());
  std::copy(n2.begin(), n2.end(), point2.begin());
  if (mode == 2) return;

  std::array<std::int32_t, 2> ecc{};
  GELIP(element, 1, 9, ecc[0]);
  GELIP(element, 2, 9, ecc[1]);
  // Without offsets the flexible part ends at the nodes and their feet on its line are the nodes
  // themselves, so the points already written are the answer.
  if (ecc[0] == NONEPT() && ecc[1] == NONEPT()) return;

  std::array<Vec, 2> offset{};
  for (std::size_t k = 0; k < 2; ++k) {
    if (ecc[k] == NONEPT()) continue;
    std::int32_t number = 0, kind = 0, link1 = 0, link2 = 0;
    std::array<float, 6> v{};
    GECCP(ecc[k], number, kind, link1, link2, v);
    // One record of another kind stops both ends: neither point is moved, even if the other end
    // has a usable offset.
    if (kind != 1) {
      status = -2;
      return;
    }
    offset[k] = first3(v);
  }
  const Vec e1 = plus(n1, offset[0]);
  const Vec e2 = plus(n2, offset[1]);
  if (mode == 0) {
    std::copy(e1.begin(), e1.end(), point1.begin());
    std::copy(e2.begin(), e2.end(), point2.begin());
  } else if (mode == 1) {
    // With nodes at (0,0,0) and (10,0,0) and offsets (1,0,2) and (-1,0,2), the flexible ends are
    // (1,0,2) and (9,0,2), and the feet are (0,0,2) and (10,0,2). ELFLEN then gives 8 in mode 0
    // and 10 in mode 1.
    float distance = 0.0f, t = 0.0f;
    PRJLIN(n1.data(), e1.data(), e2.data(), 3, point1.data(), distance, t);
    PRJLIN(n2.data(), e1.data(), e2.data(), 3, point2.data(), distance, t);
  } else {
    status = -3;
  }
}

void flexible_ends(std::int32_t element, float tol, std::span<float, 3> point1,
                   std::span<float, 3> point2, std::int32_t& status) {
  ELENDP(element, 0, point1, point2, status);
  if (status != -2) return;
  // ELENDP left the node positions.
  status = 0;
  // Both ends are done again, one of kind 1 included, because ELENDP added no offset at all;
  // adding to its points would otherwise count an offset twice.
  for (std::int32_t end = 1; end <= 2; ++end) {
    std::int32_t ecc = NONEPT();
    GELIP(element, end, 9, ecc);
    Vec offset{};
    GLOECC(ecc, tol, offset);
    std::span<float, 3> p = end == 1 ? point1 : point2;
    for (std::size_t k = 0; k < 3; ++k) p[k] += offset[k];
  }
}

void ELFLEN(std::int32_t element, std::int32_t mode, float& length, std::int32_t& status) {
  Vec p1{}, p2{};
  ELENDP(element, mode, p1, p2, status);
  length = status == 0 ? VECDST(3, p1.data(), p2.data()) : 0.0f;
}

void TRMELM(std::int32_t element, float tol, std::span<float, 9> axes, std::int32_t& deflt,
            std::int32_t& status) {
  local_axes(element, tol, false, axes, deflt, status);
}

void TRMECC(std::int32_t element, float tol, std::span<float, 9> axes, std::int32_t& deflt,
            std::int32_t& status) {
  local_axes(element, tol, true, axes, deflt, status);
}

void ELAXLD(std::int32_t element, float tol, std::span<float, 9> axes, std::int32_t& deflt,
            std::int32_t& status) {
  TRMECC(element, tol, axes, deflt, status);
}

void GELECC(std::int32_t element, std::int32_t& ecc1, std::span<float, 6> vector1,
            std::int32_t& ecc2, std::span<float, 6> vector2) {
  // Zeroed up front so that an end without a record can be added as an offset without a test, as
  // local_axes does.
  for (float& v : vector1) v = 0.0f;
  for (float& v : vector2) v = 0.0f;
  ecc1 = NONEPT();
  ecc2 = NONEPT();
  std::int32_t nnod = 0;
  GELIDT(element, 209, nnod);
  // An element of one node has no second end to read.
  if (nnod >= 1) GELIP(element, 1, 9, ecc1);
  if (nnod >= 2) GELIP(element, 2, 9, ecc2);
  std::int32_t number = 0, kind = 0, link1 = 0, link2 = 0;
  if (ecc1 != NONEPT()) GECCP(ecc1, number, kind, link1, link2, vector1);
  if (ecc2 != NONEPT()) GECCP(ecc2, number, kind, link1, link2, vector2);
}

void GLCELM(std::int32_t element, float tol, std::span<const float, 3> /*ref*/,
            std::int32_t /*mode*/, std::span<float, 27> axes, std::int32_t& nsys,
            std::int32_t& deflt, std::int32_t& status) {
  status = 0;
  nsys = 0;
  deflt = 0;
  if (element == NONEPT()) MSGSYS("GLCELM");
  std::array<std::int32_t, kMaxNodes> nodes{};
  const std::int32_t nnod = element_nodes(element, nodes);
  if (nnod != 2 && nnod != 3) {
    status = -3;
    return;
  }
  // This comes after the node count test, so status -3 leaves the caller's axes as they were.
  for (float& a : axes) a = 0.0f;
  Vec z{};
  GELZVC(element, 1, z);
  deflt = std::fabs(length(z) - 1.0f) < tol ? 0 : 1;

  if (nnod == 3) {
    curved_systems(element, nodes, tol, deflt, axes, nsys, status);
    return;
  }
  nsys = 1;
  Vec p1{}, p2{};
  flexible_ends(element, tol, p1, p2, status);
  // The node count is already known to be 2, so a failure here means that the model contradicts
  // itself.
  if (status != 0) MSGSYS("GLCELM");
  const Vec d = minus(p2, p1);
  // Here the tolerance is a length in model units, whereas for the z-vector above it is a
  // deviation from length 1.
  if (length(d) <= tol) {
    status = -2;
    return;
  }
  Vec x = unit(d);
  if (deflt != 0) {
    Vec dir{};
    DEFZVC(x, tol, dir, status);
    if (status != 0) return;
    z = unit(dir);
  }
  // A stored z may lean towards x: z (0.6,0,0.8) with x (1,0,0) gives the product (0,0.8,0),
  // normalised to (0,1,0). z itself is stored unchanged, so x and z need not be perpendicular.
  const Vec y = unit(cross(z, x));
  put_axis(axes, 0, 0, x);
  put_axis(axes, 0, 1, y);
  put_axis(axes, 0, 2, z);
}

void DEFZVC(std::span<float, 3> x, float tol, std::span<float, 3> direction,
            std::int32_t& status) {
  status = 0;
  VECNRM(x.data(), 3, x.data());
  const Vec ax{x[0], x[1], x[2]};
  Vec c{0.0f, 0.0f, 1.0f};
  // The length of w is the sine of the angle between +Z and the axis, and the axis crossed with w
  // is the part of +Z perpendicular to it. For x (0.6,0,0.8), w is (0,0.6,0) and the direction
  // becomes (-0.8,0,0.6).
  Vec w = cross(c, ax);
  if (!(length(w) > tol)) {
    c = {0.0f, 1.0f, 0.0f};
    w = cross(c, ax);
    if (!(length(w) > tol)) {
      status = -1;
      std::copy(c.begin(), c.end(), direction.begin());
      return;
    }
  }
  const Vec dir = unit(cross(ax, w));
  std::copy(dir.begin(), dir.end(), direction.begin());
}

void NRMCRS(std::span<const float, 3> a, std::span<const float, 3> b, float tol,
            std::span<float, 3> normal, std::int32_t& flag) {
  Vec n{};
  bool used = false;
  unit_cross(a, b, tol, n, used, flag);
  // The result is built in a local and copied last, so NORMAL may share storage with A or B.
  // Testing used rather than the flag lets a product shorter than the tolerance through.
  if (used) std::copy(n.begin(), n.end(), normal.begin());
}

void CRSUNI(std::span<const float, 3> a, std::span<const float, 3> b, float bound,
            std::span<float, 3> c, std::int32_t& flag) {
  Vec n{};
  bool used = false;
  unit_cross(a, b, bound, n, used, flag);
  if (flag == 1) std::copy(n.begin(), n.end(), c.begin());
}

}  // namespace blm
