// Can and stub lengths at a joint and the seam moves that give can, stub
// and cone segments those lengths.
//
// A segment element is an element held by a member segment (concept kind 2)
// of role 1 stub, 2 can or 3 cone; its end at the joint node is its near
// end, its other end the seam to the next element of the member. Lengths
// are measured between working points (node plus global end offset); a
// length within a hundredth of the coordinate tolerance counts as right.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "control/main/ctlcodes.h"
#include "jacket/concepts/concepts.h"
#include "jacket/joints/joint_support.h"
#include "jacket/joints/tubular_joint.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/elements/geometry.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using joint::Vec;

float length_tolerance() { return joint::real_item(ctl::kCoordinateTolerance) / 100.0f; }

// The role of ELEMENT's member segment, 0 when it lies in none.
std::int32_t segment_role(std::int32_t element) {
  std::int32_t segment = NONEPT(), member = NONEPT(), status = 0;
  std::array<std::int32_t, 3> counts{};
  CONELM(element, 2, segment, member, counts, status);
  if (segment == NONEPT()) return 0;
  std::int32_t kind = 0, role = 0;
  GSCOTR(segment, kind, role);
  return kind == 2 ? role : 0;
}

bool is_can_stub_or_cone(std::int32_t element) {
  const std::int32_t role = segment_role(element);
  return role >= 1 && role <= 3;
}

// Distance between the working points of ELEMENT's two ends.
float working_length(std::int32_t element, float tol) {
  const joint::Ends e = joint::ends_of(element);
  const Vec p1 = joint::add(joint::coords(e.n1), joint::global_offset(element, 1, tol));
  const Vec p2 = joint::add(joint::coords(e.n2), joint::global_offset(element, 2, tol));
  return joint::distance(p1, p2);
}

bool has_record(std::int32_t element, std::int32_t end) {
  std::int32_t ecc = NONEPT();
  GELIP(element, end, 9, ecc);
  return ecc != NONEPT();
}

// The full 6-value vector stored at END of ELEMENT (zeros without one).
std::array<float, 6> end_vector(std::int32_t element, std::int32_t end) {
  std::int32_t e1 = NONEPT(), e2 = NONEPT();
  std::array<float, 6> v1{}, v2{};
  GELECC(element, e1, v1, e2, v2);
  return end == 1 ? v1 : v2;
}

// Stores offset NEAR_OFFSET at ELEMENT's end NEAR and FAR_OFFSET at its
// other end; values 4 to 6 of existing records are kept.
void store_offsets(std::int32_t element, std::int32_t near, const Vec& near_offset,
                   const Vec& far_offset) {
  std::array<float, 6> v1 = end_vector(element, 1);
  std::array<float, 6> v2 = end_vector(element, 2);
  std::array<float, 6>& vn = near == 1 ? v1 : v2;
  std::array<float, 6>& vf = near == 1 ? v2 : v1;
  std::copy(near_offset.begin(), near_offset.end(), vn.begin());
  std::copy(far_offset.begin(), far_offset.end(), vf.begin());
  PELECC(element, v1, v2);
}

// Step 2 of the seam move for element E at NODE with required length L
// (steps b and d already done by the caller). True when the seam moved.
bool move_seam(std::int32_t node, std::int32_t e, float length, float tol) {
  const std::int32_t near = joint::end_at(e, node);
  if (near == 0) MSGSYS("CHKNOD");
  const std::int32_t far = near == 1 ? 2 : 1;
  const std::int32_t seam = joint::other_node(e, near);
  if (std::fabs(working_length(e, tol) - length) < tol) return false;

  std::int32_t next = NONEPT(), kind = 0, line = 0;
  GELXTR(e, far, next, kind, line);
  if (next == NONEPT() || next == 0) return false;
  const std::int32_t next_near = joint::end_at(next, seam);
  if (next_near == 0) MSGSYS("CHKNOD");
  const std::int32_t next_far_node = joint::other_node(next, next_near);

  const Vec p = joint::coords(node);
  const Vec q = joint::coords(next_far_node);
  const Vec moved =
      joint::add(p, joint::scaled(joint::sub(q, p), length / joint::distance(p, q)));
  PNODXZ(seam, moved);

  const Vec e1 = joint::global_offset(e, near, tol);
  const Vec e2 = joint::global_offset(next, next_near == 1 ? 2 : 1, tol);
  if (has_record(e, near) || has_record(next, next_near == 1 ? 2 : 1)) {
    const Vec a = joint::add(p, e1);
    const Vec b = joint::add(q, e2);
    const Vec on_line = joint::add(a, joint::scaled(joint::sub(b, a), length / joint::distance(a, b)));
    const Vec s = joint::sub(on_line, moved);
    store_offsets(e, near, e1, s);
    store_offsets(next, next_near, s, e2);
  }
  return true;
}

}  // namespace

void CSLENG(std::int32_t node, std::int32_t element, float& length, std::int32_t& status) {
  length = 0.0f;
  const bool designated = element > 0 && status == -element;
  status = 0;
  std::int32_t chord1 = designated ? element : NONEPT();
  std::int32_t chord2 = designated ? -element : NONEPT();
  std::int32_t nbrace = 0;
  std::array<std::int32_t, kJointBraces> braces{};
  CBSORT(node, chord1, chord2, nbrace, braces);

  const joint::MemberSection s = joint::member_section(element);
  if (!s.pipe) {
    status = 2;
    return;
  }
  const float d = s.diameter();
  std::array<float, 3> p1{}, p2{};
  float angle = 0.0f, dist1 = 0.0f, dist2 = 0.0f, bracelen = 0.0f;
  if (element != chord1 && element != chord2) {
    BRCANG(chord1, element, angle, p1, dist1, p2, dist2, bracelen, status);
    if (status == 0)
      length = bracelen + std::max(d * joint::real_item(ctl::kStubLengthFactor),
                                   joint::real_item(ctl::kMinStubLength));
    return;
  }
  for (std::int32_t i = 0; i < nbrace; ++i) {
    BRCANG(element, braces[static_cast<std::size_t>(i)], angle, p1, dist1, p2, dist2, bracelen,
           status);
    if (status != 0) return;
    length = std::max(length, dist1);
  }
  length = length + std::max(d * joint::real_item(ctl::kCanLengthFactor),
                             joint::real_item(ctl::kMinCanLength));
}

void CONLEN(std::int32_t node, std::int32_t element, std::int32_t& cone, float& length,
            std::int32_t& status) {
  cone = NONEPT();
  length = 0.0f;
  status = 0;
  std::int32_t count = 0;
  GNODID(node, 202, count);
  if (count >= 3) return;
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t other = NONEPT();
    GNODIP(node, i, 22, other);
    if (other == element) continue;
    if (segment_role(other) == 3) {
      cone = other;
      length = working_length(other, length_tolerance());
    }
    return;
  }
}

void CHKNOD(std::int32_t node, std::int32_t element, float length, std::int32_t& status) {
  status = 0;
  const float tol = length_tolerance();
  // The elements to treat, taken before any seam moves.
  std::vector<std::int32_t> work;
  if (element != NONEPT()) {
    work.push_back(element);
  } else {
    std::int32_t count = 0;
    GNODID(node, 202, count);
    if (count < 3) return;
    work.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i)
      GNODIP(node, i, 22, work[static_cast<std::size_t>(i - 1)]);
  }

  for (const std::int32_t e : work) {
    const std::int32_t near = joint::end_at(e, node);
    if (near == 0) MSGSYS("CHKNOD");
    const std::int32_t seam = joint::other_node(e, near);
    std::int32_t cone = NONEPT(), cone_status = 0;
    float cone_length = 0.0f;
    CONLEN(seam, e, cone, cone_length, cone_status);
    if (!is_can_stub_or_cone(e)) continue;
    float required = length;
    if (element == NONEPT()) {
      CSLENG(node, e, required, status);
      if (status != 0) continue;
    }
    if (!move_seam(node, e, required, tol)) continue;
    // The cone behind the segment keeps its length: its far seam follows.
    if (cone != NONEPT()) move_seam(seam, cone, cone_length, tol);
  }
}

}  // namespace blm
