// The tube intersection driver: from a chord and a brace element that meet
// at a node, two tubes for the intersection library, the traced curve, and
// the stored footprint curve fitted through it; and the developed cylinder
// on which footprints are drawn flat.
//
// Each tube's frame has its origin at the joint point (the shared node plus
// the element's eccentricity there), its axis towards the far point (the
// element's other end, or the free end of its aligned chain), and its x
// axis towards the other tube's far point. Only the model is read; the
// curve is the caller's to delete.
#include <cmath>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "jacket/bspline/bspline.h"
#include "jacket/intersection/intersection.h"
#include "jacket/intersection/tubes.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/eccentricity.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace {

constexpr std::int32_t kNone = -1;
constexpr std::int32_t kPipe = 2;
constexpr std::int32_t kSectionValues = 29;

// One element of the pair: its joint point, far point and pipe radius.
struct TubeEnd {
  std::int32_t element = kNone;
  std::int32_t joint_end = 0;  // 1 or 2: the element's end at the shared node
  std::int32_t nodes[2] = {kNone, kNone};
  Vec3 joint{}, far{};
  float radius = 0.0f;
};

// Node coordinates plus the element's eccentricity at its end END.
Vec3 end_point(std::int32_t element, std::int32_t end, std::int32_t node, float tol) {
  Vec3 xyz{};
  GNODXZ(node, xyz);
  std::int32_t ecc = kNone;
  GELIP(element, end, 9, ecc);
  Vec3 offset{};
  GLOECC(ecc, tol, offset);
  VECADD(xyz.data(), offset.data(), 3, xyz.data());
  return xyz;
}

// The far point: the free end of the element's aligned chain when it is
// aligned at one end only, else its own other end.
Vec3 far_point(const TubeEnd& t, float tol) {
  std::int32_t end_element = kNone, end_node = kNone, flag = 0;
  ALIEND(t.element, end_element, end_node, flag);
  if (flag == 0 && end_element != t.element && end_element != kNone) {
    std::int32_t nodes[2] = {kNone, kNone};
    std::int32_t count = 0;
    GELBIP(end_element, 2, nodes, count);
    const std::int32_t end = nodes[0] == end_node ? 1 : 2;
    return end_point(end_element, end, end_node, tol);
  }
  const std::int32_t other = 3 - t.joint_end;
  return end_point(t.element, other, t.nodes[other - 1], tol);
}

// Half the outer diameter of the element's PIPE section; false without one.
bool pipe_radius(std::int32_t element, float& radius) {
  std::int32_t section = kNone;
  GELIP(element, 1, 8, section);
  if (section == kNone) return false;
  std::int32_t number = 0, kind = 0, extra = 0, count = kSectionValues;
  float values[kSectionValues] = {};
  GSCTP(section, number, kind, extra, values, count);
  if (kind != kPipe || count < 26) return false;
  radius = values[25] / 2.0f;
  return true;
}

Vec3 unit_from(const Vec3& from, const Vec3& to) {
  Vec3 d{};
  VECSUB(to.data(), from.data(), 3, d.data());
  VECNRM(d.data(), 3, d.data());
  return d;
}

bool is_zero(const Vec3& v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// The tube description of T: x towards the other tube's far point. When
// that point lies on T's axis line any perpendicular serves (the side only
// decides where angles are counted from): the global axis most across the
// tube's. False when the tube has no axis (far point on the joint point).
bool tube_frame(const TubeEnd& t, const Vec3& other_far, Frame12& frame) {
  const Vec3 z = unit_from(t.joint, t.far);
  if (is_zero(z)) return false;
  Vec3 y{}, x{};
  const Vec3 side = unit_from(t.joint, other_far);
  VECCRS(z.data(), side.data(), y.data());
  VECNRM(y.data(), 3, y.data());
  if (is_zero(y)) {
    Vec3 across{};
    int least = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(z[i]) < std::fabs(z[least])) least = i;
    across[least] = 1.0f;
    VECCRS(z.data(), across.data(), y.data());
    VECNRM(y.data(), 3, y.data());
  }
  VECCRS(y.data(), z.data(), x.data());
  VECNRM(x.data(), 3, x.data());
  for (int i = 0; i < 3; ++i) {
    frame[i] = x[i];
    frame[3 + i] = y[i];
    frame[6 + i] = z[i];
    frame[9 + i] = t.joint[i];
  }
  return true;
}

}  // namespace

void TUBINT(std::int32_t element1, std::int32_t element2, std::int32_t& curve) {
  curve = kNone;
  float tol = 0.0f, parallel_limit = 0.0f;
  GETR(ctl::kCoordinateTolerance, tol);
  GETR(ctl::kTubeTolerance, parallel_limit);

  TubeEnd t[2];
  t[0].element = element1;
  t[1].element = element2;
  for (TubeEnd& te : t) {
    std::int32_t count = 0;
    GELBIP(te.element, 2, te.nodes, count);
    if (count < 2) return;
  }

  // The shared node, as seen from each element.
  const std::int32_t* a = t[0].nodes;
  const std::int32_t* b = t[1].nodes;
  t[0].joint_end = (a[0] == b[0] || a[0] == b[1]) ? 1 : 2;
  t[1].joint_end = (b[0] == a[1] || b[0] == a[0]) ? 1 : 2;
  const std::int32_t shared = a[t[0].joint_end - 1];
  if (shared != b[t[1].joint_end - 1]) return;

  for (TubeEnd& te : t) {
    te.joint = end_point(te.element, te.joint_end, shared, tol);
    te.far = far_point(te, tol);
  }

  Frame12 frames[2]{};
  for (int k = 0; k < 2; ++k) {
    if (!pipe_radius(t[k].element, t[k].radius)) return;
    if (!tube_frame(t[k], t[1 - k].far, frames[k])) return;
  }
  const float larger = std::fmax(t[0].radius, t[1].radius);

  float cosine = 0.0f;
  VECDOT(&frames[0][6], &frames[1][6], 3, cosine);
  if (std::fabs(cosine) > 1.0f - parallel_limit) return;

  // A brace is never wider than its chord.
  if (t[1].radius >= 0.999f * t[0].radius) t[1].radius = t[0].radius;

  PUTTCC(1, frames[0]);
  PUTTCC(2, frames[1]);
  PUTRCC(1, 1, 0.0f, t[0].radius, t[0].radius);
  PUTRCC(2, 1, 0.0f, t[1].radius, t[1].radius);
  SCLTCC(2.0f * larger);

  // Start hint: one unit from the brace's joint point towards the chord's
  // far point, read by the tracer as a global point.
  const Vec3 towards = unit_from(t[1].joint, t[0].far);
  Vec3 hint{};
  VECADD(t[1].joint.data(), towards.data(), 3, hint.data());

  std::int32_t list = kNone, status = 0;
  CURVCC(1, 2, 0, hint, 1, list, status);
  if (status == 0) {
    std::int32_t fit = 0;
    curve = NEWBSP(list, 1, 4, 1, fit);
    if (fit != 0)
      curve = kNone;
    else
      CRITBS(list, curve);
  }
  if (list != kNone) DELBSL(list);
}

void CYLDEV(std::span<const float, 12> transformation, std::span<const float, 3> point,
            std::span<float, 3> developed, float& angle, float& radius) {
  Vec3 q{};
  TRAPNT(point, transformation, 0, 0, q);
  radius = std::sqrt(q[0] * q[0] + q[1] * q[1]);
  angle = plane_angle(q[0], q[1]);
  developed[0] = angle * radius;
  developed[1] = q[2];
  developed[2] = 0.0f;
}

}  // namespace blm
