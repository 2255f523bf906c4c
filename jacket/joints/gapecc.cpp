// Gap eccentricities: two braces at a joint slid apart along the chord axis
// until their footprints keep the required gap G.
//
// The moving braces are shifted through the global offset (values 1 to 3)
// of the eccentricity record at their joint end; the offsets they had on
// entry (o1, o2) stay the reference, and the trial offsets e1, e2 are added
// to them. The first trial puts the second brace ten gaps away; secant steps
// then aim at 1.001 G from the last accepted trial, and the call ends once
// the closest distance d of the footprints lies in (G, 1.3 G].
//
// The closest-point search between the curves is the costly step; the
// distance of the bounding boxes, a lower bound of it, decides wherever it
// can.
#include "jacket/joints/gapecc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "jacket/bspline/bspline.h"
#include "jacket/intersection/intersection.h"
#include "jacket/joints/joint_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kEccentricityCode = 9;
constexpr std::int32_t kTrials = 30;
// While the footprints overlap the braces are pushed apart without the
// trial limit; this bound only stops a joint whose footprints never part.
constexpr std::int32_t kOverlapSteps = 1000;
constexpr float kTiny = 1.0e-35f;

// A footprint: the curve and its parameter range.
struct Footprint {
  std::int32_t& curve;
  std::span<float, 6> box;
  float first = 0.0f;
  float last = 0.0f;
};

// Reads the parameter range, and with WITH_BOX the bounding box, of the
// footprint's curve.
void measure(Footprint& f, bool with_box) {
  GBSLIM(f.curve, f.first, f.last);
  if (with_box) DRAWBS(f.curve, f.first, f.last, 0, f.box);
}

// A fresh footprint of BRACE on CHORD in place of the one held (if any).
void recompute(std::int32_t chord, std::int32_t brace, Footprint& f) {
  if (f.curve != NONEPT()) DELBSP(f.curve);
  TUBINT(chord, brace, f.curve);
  if (f.curve != NONEPT()) measure(f, true);
}

// Closest distance of the two footprints, searched to TOL/2.
float distance(const Footprint& a, const Footprint& b, float tol) {
  float ta = a.first, tb = b.first;
  DISTBS(a.curve, a.first, a.last, b.curve, b.first, b.last, tol / 2.0f, kTiny, ta, tb);
  std::array<float, 3> p{}, q{};
  EVALBS(a.curve, ta, 0, p);
  EVALBS(b.curve, tb, 0, q);
  return VECDST(3, p.data(), q.data());
}

float box_distance(const Footprint& a, const Footprint& b) {
  float d = 0.0f;
  BOXDST(a.box, b.box, d);
  return d;
}

// The eccentricity record at one element end as GAPECC changes it.
struct EndOffset {
  std::int32_t record = NONEPT();
  std::int32_t number = 0;
  std::int32_t kind = 0;
  std::int32_t link1 = NONEPT();
  std::int32_t link2 = NONEPT();
  std::array<float, 6> values{};
  std::array<float, 3> start{};  // values 1 to 3 on entry

  // Stores START + SHIFT * AXIS as the end's offset.
  void put(float shift, std::span<const float, 3> axis) {
    for (std::size_t i = 0; i < 3; ++i) values[i] = start[i] + shift * axis[i];
    PECCP(record, number, kind, link1, link2, values);
  }
};

enum class Made { Yes, Refused };

// The eccentricity record at END of BRACE, made (with one at the other end
// too, when that end has none) where missing. A negative creation status is
// an internal fault.
Made joint_end_record(std::int32_t brace, std::int32_t end, EndOffset& offset) {
  GELIP(brace, end, kEccentricityCode, offset.record);
  if (offset.record == NONEPT()) {
    std::int32_t count = 0;
    NUMECC(count);
    std::int32_t number = 1;
    if (count > 0) {
      std::int32_t last = NONEPT(), kind = 0, l1 = 0, l2 = 0;
      std::array<float, 6> values{};
      GSQECC(count, last);
      GECCP(last, number, kind, l1, l2, values);
      ++number;
    }
    for (std::int32_t k = 1; k <= 2; ++k) {
      std::int32_t held = NONEPT();
      GELIP(brace, k, kEccentricityCode, held);
      if (held != NONEPT()) continue;
      const std::array<float, 6> zeros{};
      std::int32_t record = NONEPT(), status = 0;
      NEWECC(number, 1, NONEPT(), NONEPT(), zeros, record, status);
      if (status < 0) MSGSYS("GAPECC");
      if (status > 0) return Made::Refused;
      PELIP(brace, k, kEccentricityCode, record);
      ++number;
    }
    GELIP(brace, end, kEccentricityCode, offset.record);
  }
  GECCP(offset.record, offset.number, offset.kind, offset.link1, offset.link2, offset.values);
  std::copy_n(offset.values.begin(), 3, offset.start.begin());
  return Made::Yes;
}

// The ends (1 or 2) of the two braces at their common node; false when they
// share none. The pairs are tried in order and the last match wins.
bool joint_ends(std::int32_t brace1, std::int32_t brace2, std::int32_t& end1, std::int32_t& end2) {
  const joint::Ends a = joint::ends_of(brace1), b = joint::ends_of(brace2);
  const std::array<std::int32_t, 2> na = {a.n1, a.n2}, nb = {b.n1, b.n2};
  bool found = false;
  for (std::size_t i = 0; i < 2; ++i)
    for (std::size_t j = 0; j < 2; ++j)
      if (na[i] != NONEPT() && na[i] == nb[j]) {
        end1 = static_cast<std::int32_t>(i + 1);
        end2 = static_cast<std::int32_t>(j + 1);
        found = true;
      }
  return found;
}

}  // namespace

void BOXDST(std::span<const float, 6> a, std::span<const float, 6> b, float& distance) {
  std::array<float, 3> from{}, to{};
  for (std::size_t i = 0; i < 3; ++i) {
    const float a0 = a[i], a1 = a[i + 3], b0 = b[i], b1 = b[i + 3];
    if (a1 <= b0) {
      from[i] = a1;
      to[i] = b0;
    } else if (a0 >= b1) {
      from[i] = a0;
      to[i] = b1;
    } else {
      from[i] = to[i] = std::max(a0, b0);
    }
  }
  distance = VECDST(3, from.data(), to.data());
}

void GAPECC(std::int32_t chord, std::span<const float, 3> axis, std::int32_t brace1,
            std::int32_t& curve1, std::span<float, 6> box1, std::int32_t brace2,
            std::int32_t& curve2, std::span<float, 6> box2, float gap, std::int32_t option,
            float sign, float diameter) {
  const float tol = gap / 1000.0f;
  Footprint f1{curve1, box1};
  Footprint f2{curve2, box2};
  for (Footprint* f : {&f1, &f2}) {
    const bool missing = f->curve == NONEPT();
    if (missing) TUBINT(chord, f == &f1 ? brace1 : brace2, f->curve);
    if (f->curve != NONEPT()) measure(*f, missing);
  }
  if (curve1 == NONEPT() || curve2 == NONEPT()) return;
  if (gap <= 0.0f) return;
  if (box_distance(f1, f2) > gap) return;
  const float d0 = distance(f1, f2, tol);
  if (d0 > gap) return;

  std::int32_t end1 = 0, end2 = 0;
  if (!joint_ends(brace1, brace2, end1, end2)) return;
  const bool both = option == 2;
  EndOffset o1, o2;
  if (joint_end_record(brace2, end2, o2) == Made::Refused) return;
  if (both && joint_end_record(brace1, end1, o1) == Made::Refused) return;

  float e2 = 10.0f * gap * sign;
  float e1 = -e2;
  float p1 = 0.0f, p2 = 0.0f;
  float d_prev = d0;
  for (std::int32_t k = 1; k <= kOverlapSteps; ++k) {
    if (both) {
      o1.put(e1, axis);
      recompute(chord, brace1, f1);
    }
    o2.put(e2, axis);
    recompute(chord, brace2, f2);
    if (curve2 == NONEPT() || curve1 == NONEPT()) {
      // No footprint at this trial position: reach further out, or back in.
      if (k > kTrials) return;
      const float factor = e2 <= gap ? 4.0f : 0.25f;
      e2 = e2 * factor;
      if (curve1 == NONEPT()) e1 = e1 * factor;
      continue;
    }
    const float boxed = box_distance(f1, f2);
    const float d = boxed <= 5.0f * gap ? distance(f1, f2, tol) : boxed;
    if (d_prev <= tol || d <= tol) {
      // Touching or overlapping footprints: push apart by 0.3 D.
      d_prev = d;
      p1 = e1;
      p2 = e2;
      const float s = 0.3f * diameter * sign;
      e1 = e1 - s;
      e2 = e2 + s;
      continue;
    }
    if (k > kTrials) return;
    if (d > gap && d - gap <= 0.3f * gap) return;
    const float delta = d - d_prev;
    if (std::fabs(delta) <= kTiny) {
      const float s = gap * sign;
      e1 = e1 - s;
      e2 = e2 + s;
      continue;
    }
    const float limit = 30.0f * diameter;
    const float r = std::max(-limit, std::min((1.001f * gap - d_prev) / delta, limit));
    const float next1 = p1 + r * (e1 - p1);
    const float next2 = p2 + r * (e2 - p2);
    if (r > 0.5f) {
      p1 = e1;
      p2 = e2;
      d_prev = d;
    }
    e1 = next1;
    e2 = next2;
  }
}

}  // namespace blm
