// Plane-wise gaps at a tubular joint: the braces that share a plane through
// the chord axis on one side of it are spaced, pair by pair, so that
// neighbouring footprints keep a minimum gap. A brace pivots about its far
// end: its far end stays and its joint end slides along the chord by an
// eccentricity.
//
// Footprint edges along the chord come from BRCANG: dist1 is the edge
// facing the chord's far end, dist2 the other. For a pair (A, B) with A
// towards the far end (A's angle not larger), the gap is dist2(A) - dist1(B).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "control/main/ctlcodes.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/elements/geometry.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace {

using joint::Vec;

// BRCANG in full mode for one brace.
struct Footprint {
  float angle = 0.0f;
  Vec point1{}, point2{};
  float dist1 = 0.0f, dist2 = 0.0f;
};

std::int32_t footprint(std::int32_t chord, std::int32_t brace, Footprint& f) {
  float bracelen = 0.0f;
  std::int32_t status = 0;
  BRCANG(chord, brace, f.angle, f.point1, f.dist1, f.point2, f.dist2, bracelen, status);
  return status;
}

bool a_towards_far_end(const Footprint& a, const Footprint& b) { return a.angle <= b.angle; }

float pair_gap(const Footprint& a, const Footprint& b) {
  return a_towards_far_end(a, b) ? a.dist2 - b.dist1 : b.dist2 - a.dist1;
}

// BRCOFS for one brace.
struct Offsets {
  float angle = 0.0f, rc = 0.0f, rb = 0.0f;
  Vec chordnear{}, chordfar{}, bracenear{}, bracefar{}, point1{}, point2{}, tip1{}, tip2{};
};

std::int32_t offsets(std::int32_t chord, std::int32_t brace, Offsets& o) {
  std::int32_t status = 0;
  BRCOFS(chord, brace, o.angle, o.rc, o.rb, o.chordnear, o.chordfar, o.bracenear, o.bracefar,
         o.point1, o.point2, o.tip1, o.tip2, status);
  return status;
}

// Closest points of the lines A1-A2 and B1-B2; the line routine's status.
std::int32_t closest(const Vec& a1, const Vec& a2, const Vec& b1, const Vec& b2, Vec& on_a) {
  Vec on_b{};
  float dist = 0.0f;
  std::int32_t inside = 0, status = 0;
  LLCLOS(a1.data(), a2.data(), b1.data(), b2.data(), 3, joint::real_item(ctl::kCoordinateTolerance),
         joint::real_item(ctl::kAngleTolerance), on_a.data(), on_b.data(), dist, inside, status);
  return status;
}

// Pivots BRACE about its far end so that its surface line through TIP
// passes through TARGET: the new joint working point is where the new axis
// comes closest to the chord axis, and the joint end's offset is that point
// less the joint node. NEW_JOINT receives the point.
std::int32_t pivot(std::int32_t chord, std::int32_t brace, const Offsets& o, const Vec& tip,
                   const Vec& target, Vec& new_joint) {
  const Vec d = joint::sub(target, tip);
  const std::int32_t status =
      closest(o.chordnear, o.chordfar, o.bracefar, joint::add(o.bracefar, d), new_joint);
  if (status < 0) return status;
  // The joint end is the brace end at one of the chord's nodes.
  const joint::Ends c = joint::ends_of(chord);
  const joint::Ends b = joint::ends_of(brace);
  const std::int32_t near = (b.n1 == c.n1 || b.n1 == c.n2) ? 1 : 2;
  const std::int32_t node = near == 1 ? b.n1 : b.n2;
  std::int32_t e1 = NONEPT(), e2 = NONEPT();
  std::array<float, 6> v1{}, v2{};
  GELECC(brace, e1, v1, e2, v2);
  const Vec offset = joint::sub(new_joint, joint::coords(node));
  std::copy(offset.begin(), offset.end(), (near == 1 ? v1 : v2).begin());
  PELECC(brace, v1, v2);
  return 0;
}

}  // namespace

void GAPPAR(std::int32_t chord, std::int32_t bracea, std::int32_t braceb, std::int32_t both,
            float gap, float& shift, float& actual, std::int32_t& status) {
  shift = 0.0f;
  actual = 0.0f;
  Footprint a, b;
  status = footprint(chord, bracea, a);
  if (status != 0) return;
  status = footprint(chord, braceb, b);
  if (status != 0) return;
  const Vec u = joint::unit(joint::sub(a.point1, a.point2));
  const Vec old_centre = joint::scaled(joint::add(b.point1, b.point2), 0.5f);
  actual = pair_gap(a, b);

  const int passes = both != 0 ? 1 : 2;
  for (int pass = 1; pass <= passes; ++pass) {
    Offsets ob;
    status = offsets(chord, braceb, ob);
    if (status != 0) return;
    const bool a_far = a_towards_far_end(a, b);
    Vec c{};
    if (both != 0) {
      // The chord surface point over the joint, on B's side.
      const Vec axis = joint::unit(joint::sub(ob.bracefar, ob.bracenear));
      const Vec s = joint::unit(joint::cross(joint::cross(u, axis), u));
      c = joint::add(ob.chordnear, joint::scaled(s, ob.rc));
    }
    if (pair_gap(a, b) >= gap) return;
    const float half = gap / 2.0f;
    Vec target{};
    if (a_far)
      target = both != 0 ? joint::sub(c, joint::scaled(u, half))
                         : joint::sub(a.point2, joint::scaled(u, gap));
    else
      target = both != 0 ? joint::add(c, joint::scaled(u, half))
                         : joint::add(a.point1, joint::scaled(u, gap));
    Vec b_joint{};
    status = pivot(chord, braceb, ob, a_far ? ob.tip1 : ob.tip2, target, b_joint);
    if (status != 0) return;

    if (both != 0) {
      Offsets oa;
      status = offsets(chord, bracea, oa);
      if (status != 0) return;
      const Vec target_a =
          a_far ? joint::add(c, joint::scaled(u, half)) : joint::sub(c, joint::scaled(u, half));
      Vec a_joint{};
      status = pivot(chord, bracea, oa, a_far ? oa.tip2 : oa.tip1, target_a, a_joint);
      if (status != 0) return;
    }

    Vec moved_centre{};
    status = closest(a.point1, a.point2, ob.bracefar, b_joint, moved_centre);
    if (status < 0) return;
    status = 0;
    shift = joint::distance(old_centre, moved_centre);
    if (both != 0) shift = 2.0f * shift;
    if (both != 0 || pass == 2) break;
    status = footprint(chord, bracea, a);
    if (status != 0) return;
    status = footprint(chord, braceb, b);
    if (status != 0) return;
    if (pair_gap(a, b) >= gap) break;
  }
  status = footprint(chord, bracea, a);
  if (status != 0) return;
  status = footprint(chord, braceb, b);
  if (status != 0) return;
  actual = pair_gap(a, b);
}

void GAPPLN(std::int32_t node, float gap, float& eccmax, std::int32_t& status) {
  eccmax = 0.0f;
  std::int32_t chord = NONEPT(), chord2 = NONEPT(), nbrace = 0;
  std::array<std::int32_t, kJointBraces> braces{};
  CBSORT(node, chord, chord2, nbrace, braces);
  if (chord == NONEPT()) {
    status = -1;
    return;
  }
  if (nbrace < 2) return;

  const Vec u = joint::direction_from(node, chord, "GAPPLN");
  const auto side_of = [&](std::int32_t brace) {
    const Vec b = joint::direction_from(node, brace, "GAPPLN");
    return joint::unit(joint::cross(joint::cross(u, b), u));
  };

  std::int32_t left = nbrace;
  for (std::int32_t i = 0; i < nbrace && left >= 2; ++i) {
    if (braces[static_cast<std::size_t>(i)] == NONEPT()) continue;
    std::array<std::int32_t, kJointBraces> group{};
    std::int32_t size = 0;
    group[static_cast<std::size_t>(size++)] = braces[static_cast<std::size_t>(i)];
    const Vec side = side_of(braces[static_cast<std::size_t>(i)]);
    for (std::int32_t j = i + 1; j < nbrace; ++j) {
      const std::int32_t bj = braces[static_cast<std::size_t>(j)];
      if (bj == NONEPT()) continue;
      if (joint::degrees_between(side, side_of(bj)) < 5.0f) group[static_cast<std::size_t>(size++)] = bj;
    }
    const auto member = [&](std::int32_t k) { return group[static_cast<std::size_t>(k - 1)]; };

    if (size >= 2) {
      // The member nearest to perpendicular to the chord stays; two within
      // 5 degrees of each other there move apart as a pair.
      std::int32_t best_k = 1;
      float best = 90.0f;
      bool tie = false;
      for (std::int32_t k = 1; k <= size; ++k) {
        Footprint f;
        status = footprint(chord, member(k), f);
        if (status != 0 && status != 4) continue;
        const float d = std::fabs(90.0f - f.angle);
        if (std::fabs(d - best) >= 5.0f) {
          if (d < best) {
            best_k = k;
            best = d;
          }
        } else {
          tie = true;
        }
      }
      float shift = 0.0f, actual = 0.0f;
      std::int32_t up_from = best_k;
      // With the tie on the last member there is no partner inside the group.
      if (tie && best_k < size) {
        GAPPAR(chord, member(best_k), member(best_k + 1), 1, gap, shift, actual, status);
        eccmax = std::max(eccmax, shift);
        up_from = best_k + 1;
      }
      for (std::int32_t k = best_k - 1; k >= 1; --k) {
        GAPPAR(chord, member(k + 1), member(k), 0, gap, shift, actual, status);
        eccmax = std::max(eccmax, shift);
      }
      for (std::int32_t k = up_from; k <= size - 1; ++k) {
        GAPPAR(chord, member(k), member(k + 1), 0, gap, shift, actual, status);
        eccmax = std::max(eccmax, shift);
      }
    }
    left -= size;
    for (std::int32_t k = 1; k <= size; ++k)
      for (std::int32_t j = i; j < nbrace; ++j)
        if (braces[static_cast<std::size_t>(j)] == member(k)) braces[static_cast<std::size_t>(j)] = NONEPT();
  }
}

}  // namespace blm
