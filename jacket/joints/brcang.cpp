// One brace against one chord at their common node: the angle between
// them and, in the plane of the two members, where the brace's outer
// surface meets the chord's outer surface.
//
// Both members are measured between working points (node plus stored end
// offset). In the plane of chord and brace, nc points from the chord axis
// towards the brace side and nb from the brace axis towards the chord's far
// end, so the brace surface line on +nb gives the footprint edge facing the
// chord's far end (point1, dist1) and the one on -nb the other edge.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "control/main/ctlcodes.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modelling/elements/eccentricity.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace {

using joint::Vec;

// Working points and the in-plane frame of one chord-brace pair.
struct PairGeometry {
  float angle = 0.0f;
  float rc = 0.0f;
  float rb = 0.0f;
  Vec chordnear{}, chordfar{}, bracenear{}, bracefar{};
  Vec vc{}, vb{}, nc{}, nb{};
  Vec point1{}, point2{};
};

enum class Mode { Short, Full };

// The working point of ELEMENT at NODE (one of its end nodes).
Vec working_point(std::int32_t element, std::int32_t node) {
  const std::int32_t end = joint::end_at(element, node);
  return joint::add(joint::coords(node), joint::stored_offset(element, end));
}

// Steps 1 to 9 of the brace measurement; STATUS as BRCANG's. Full mode
// also finds the footprint points; ANGLE is set whenever the routine gets
// as far as the axes.
std::int32_t measure(std::int32_t chord, std::int32_t brace, Mode mode, PairGeometry& g) {
  const float tolang = joint::real_item(ctl::kAngleTolerance);
  const float tol = joint::real_item(ctl::kCoordinateTolerance);
  if (chord == NONEPT() || brace == NONEPT()) return 1;

  // The brace's far end follows its aligned chain when it runs on at one
  // end only.
  std::int32_t chain_end = NONEPT(), chain_node = NONEPT(), flag = 0;
  if (mode == Mode::Full) ALIEND(brace, chain_end, chain_node, flag);
  const bool chained = mode == Mode::Full && chain_end != NONEPT() && chain_end != brace;

  const joint::Ends c = joint::ends_of(chord);
  const joint::Ends b = joint::ends_of(brace);
  std::int32_t node = NONEPT(), chord_far = NONEPT(), brace_far = NONEPT();
  if (c.n1 == b.n1) {
    node = c.n1, chord_far = c.n2, brace_far = b.n2;
  } else if (c.n1 == b.n2) {
    node = c.n1, chord_far = c.n2, brace_far = b.n1;
  } else if (c.n2 == b.n1) {
    node = c.n2, chord_far = c.n1, brace_far = b.n2;
  } else if (c.n2 == b.n2) {
    node = c.n2, chord_far = c.n1, brace_far = b.n1;
  } else {
    return 1;
  }

  std::int32_t status = 0;
  const joint::MemberSection cs = joint::member_section(chord);
  const joint::MemberSection bs = joint::member_section(brace);
  if (!cs.pipe || !bs.pipe) {
    status = 2;
    if (mode == Mode::Full) return status;
  } else {
    g.rc = cs.diameter() / 2.0f;
    g.rb = bs.diameter() / 2.0f;
    if (mode == Mode::Full && g.rc < g.rb) return 3;
  }

  g.chordnear = working_point(chord, node);
  g.chordfar = working_point(chord, chord_far);
  g.bracenear = working_point(brace, node);
  g.bracefar = chained ? working_point(chain_end, chain_node) : working_point(brace, brace_far);
  g.vc = joint::unit(joint::sub(g.chordfar, g.chordnear));
  g.vb = joint::unit(joint::sub(g.bracefar, g.bracenear));
  g.angle = joint::degrees_between(g.vc, g.vb);
  if (std::fabs(180.0f - std::fabs(g.angle)) < tolang) return 4;
  if (mode == Mode::Short) return status;

  const Vec w = joint::cross(g.vc, g.vb);
  g.nc = joint::unit(joint::cross(w, g.vc));
  g.nb = joint::unit(joint::cross(g.vb, w));
  const Vec a1 = joint::add(g.chordfar, joint::scaled(g.nc, g.rc));
  const Vec a2 = joint::add(g.chordnear, joint::scaled(g.nc, g.rc));
  for (int side = 0; side < 2; ++side) {
    const Vec off = joint::scaled(g.nb, side == 0 ? g.rb : -g.rb);
    const Vec b1 = joint::add(g.bracefar, off);
    const Vec b2 = joint::add(g.bracenear, off);
    Vec pa{}, pb{};
    float dist = 0.0f;
    std::int32_t inside = 0, istat = 0;
    LLCLOS(a1.data(), a2.data(), b1.data(), b2.data(), 3, tol, tolang, pa.data(), pb.data(), dist,
           inside, istat);
    if (istat < 0) return istat;
    (side == 0 ? g.point1 : g.point2) = pa;
  }
  return 0;
}

// Signed distance of the foot of P on the line A-B from A: negative when
// the foot lies on the far side of A from B.
float along(const Vec& p, const Vec& a, const Vec& b) {
  Vec foot{};
  float d = 0.0f, t = 0.0f;
  PRJLIN(p.data(), a.data(), b.data(), 3, foot.data(), d, t);
  const float length = joint::distance(foot, a);
  return t < 0.0f ? -length : length;
}

void copy(const Vec& v, std::span<float, 3> out) { std::copy(v.begin(), v.end(), out.begin()); }

}  // namespace

void BRCANG(std::int32_t chord, std::int32_t brace, float& angle, std::span<float, 3> point1,
            float& dist1, std::span<float, 3> point2, float& dist2, float& bracelen,
            std::int32_t& status) {
  const Mode mode = status == 100 ? Mode::Short : Mode::Full;
  PairGeometry g;
  g.angle = angle;
  status = measure(chord, brace, mode, g);
  angle = g.angle;
  if (mode == Mode::Short || status != 0) return;
  copy(g.point1, point1);
  copy(g.point2, point2);
  dist1 = along(g.point1, g.chordnear, g.chordfar);
  dist2 = along(g.point2, g.chordnear, g.chordfar);
  const Vec& tip = std::fabs(g.angle) < 90.0f ? g.point1 : g.point2;
  bracelen = std::fabs(along(tip, g.bracenear, g.bracefar));
}

void BRCOFS(std::int32_t chord, std::int32_t brace, float& angle, float& rc, float& rb,
            std::span<float, 3> chordnear, std::span<float, 3> chordfar,
            std::span<float, 3> bracenear, std::span<float, 3> bracefar,
            std::span<float, 3> point1, std::span<float, 3> point2, std::span<float, 3> tip1,
            std::span<float, 3> tip2, std::int32_t& status) {
  PairGeometry g;
  g.angle = angle;
  status = measure(chord, brace, Mode::Full, g);
  angle = g.angle;
  if (status != 0) return;
  rc = g.rc;
  rb = g.rb;
  copy(g.chordnear, chordnear);
  copy(g.chordfar, chordfar);
  copy(g.bracenear, bracenear);
  copy(g.bracefar, bracefar);
  copy(g.point1, point1);
  copy(g.point2, point2);
  copy(joint::add(g.bracefar, joint::scaled(g.nb, g.rb)), tip1);
  copy(joint::add(g.bracefar, joint::scaled(g.nb, -g.rb)), tip2);
}

}  // namespace blm
