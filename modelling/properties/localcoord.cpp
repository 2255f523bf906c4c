// PROPERTY LOCAL-COORDINATE: the z-vector of each selected beam is set so
// that the chosen local plane (xy or xz) holds a guiding direction, or is a
// plane through three nodes. The z-vector written is one unit vector, stored
// at every node of the element. A guiding point guides each beam by the
// direction from the beam to the point. Elements other than beams, and beams
// parallel to the guiding direction, are named (the first five) and counted.
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "modelling/properties/localcoord.h"
#include "modelling/properties/matsupport.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using matcmd::aborted;
using Vec = std::array<float, 3>;

constexpr std::int32_t kBeam = 15;
constexpr std::int32_t kYxPlane = 1;
constexpr std::int32_t kZxPlane = 2;
constexpr std::int32_t kPlaneSelection = 4;

float angle_tolerance() {
  float tol = 0.0f;
  GETR(ctl::kAngleTolerance, tol);
  return tol;
}

// Element selection in tag digit 1 with MODE (0: the user chooses). False,
// with STATUS -1, when it was abandoned.
bool select(std::int32_t mode, std::int32_t& count, std::array<std::int32_t, 3>& nodes,
            std::int32_t& status) {
  count = 0;
  SELELM(1, count, mode, nodes, status);
  if (status == 2 || aborted()) {
    status = -1;
    return false;
  }
  return true;
}

// The end points of the flexible part; an element whose end points cannot
// be formed is an internal inconsistency of ROUTINE.
struct Flexible {
  Vec p1{}, p2{};
  Vec direction() const { return {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]}; }
  Vec middle() const { return {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2}; }
};

Flexible flexible_part(std::int32_t element, std::string_view routine) {
  Flexible f;
  std::int32_t status = 0;
  float tol = 0.0f;
  GETR(ctl::kUnitVectorTolerance, tol);
  flexible_ends(element, tol, f.p1, f.p2, status);
  if (status != 0) {
    MSGPUT("END POINTS OF A BEAM CANNOT BE FORMED");
    MSGSYS(routine);
  }
  return f;
}

void store_z(std::int32_t element, const Vec& z) {
  std::int32_t nodes = 0;
  GELIDT(element, 209, nodes);
  for (std::int32_t k = 1; k <= nodes; ++k) PELZVC(element, k, z);
}

// Calls ORIENT(element) for every selected beam; other selected elements
// are named and counted (message -7031, then -7032).
template <class Orient>
void each_selected_beam(Orient orient) {
  std::int32_t others = 0;
  matcmd::each_selected([&](std::int32_t element, std::int32_t type) {
    if (type == kBeam) {
      orient(element);
    } else {
      matcmd::name_refused(-7031, ++others, element);
    }
  });
  matcmd::total_refused(-7032, others);
}

Vec position(std::int32_t node) {
  Vec xyz{};
  GNODXZ(node, xyz);
  return xyz;
}

Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The three coordinates of a guiding point; false on abort.
bool ask_point(Vec& point) {
  const std::string text = matcmd::prompt(-7026);
  constexpr std::string_view kAxes[3] = {"X", "Y", "Z"};
  for (std::size_t k = 0; k < point.size(); ++k) {
    DEFOFF();
    NXTREA(point[k], 0.0f, matcmd::filled_text(text, kAxes[k]));
    if (aborted()) return false;
  }
  return true;
}

// Selects elements (the user chooses how) and orients the selected beams:
// GUIDE gives each beam its guiding direction from its flexible part.
template <class Guide>
void orient_selected(Guide guide, std::int32_t PLANE, std::int32_t& STATUS) {
  STATUS = 1;
  const float tol = angle_tolerance();
  std::int32_t count = 0;
  std::array<std::int32_t, 3> nodes = {NONEPT(), NONEPT(), NONEPT()};
  if (!select(0, count, nodes, STATUS) || count <= 0) return;

  std::int32_t parallel = 0;
  each_selected_beam([&](std::int32_t beam) {
    const Flexible part = flexible_part(beam, "LCNOD");
    const Vec d = part.direction();
    const Vec g = guide(part);
    Vec n{};
    std::int32_t found = 0;
    NRMCRS(d, g, tol, n, found);
    if (found == 0) {
      matcmd::name_refused(-7022, ++parallel, beam);
      return;
    }
    Vec z = n;
    if (PLANE == kZxPlane) NRMCRS(n, d, tol, z, found);
    store_z(beam, z);
  });
  matcmd::total_refused(-7023, parallel);
}

// GUIDING-POINT: each beam is guided by the direction from its own middle
// to the point, the point an engineer picks beside the structure. (Any
// point on the beam's axis would give the same plane.)
void orient_towards(const Vec& point, std::int32_t PLANE, std::int32_t& STATUS) {
  orient_selected([&](const Flexible& part) { return minus(point, part.middle()); }, PLANE, STATUS);
}

}  // namespace

void LCNOD(std::span<const float, 3> G, std::int32_t PLANE, std::int32_t& STATUS) {
  const Vec g{G[0], G[1], G[2]};
  orient_selected([&](const Flexible&) { return g; }, PLANE, STATUS);
}

void LCGINF(std::int32_t METHOD, std::int32_t PLANE, std::int32_t& STATUS) {
  constexpr std::array<Vec, 6> kDirections = {
      Vec{1, 0, 0}, Vec{-1, 0, 0}, Vec{0, 1, 0}, Vec{0, -1, 0}, Vec{0, 0, 1}, Vec{0, 0, -1}};
  const Vec g = METHOD >= 1 && METHOD <= 6 ? kDirections[static_cast<std::size_t>(METHOD - 1)]
                                           : kDirections[0];
  LCNOD(g, PLANE, STATUS);
}

void LCPLAN(std::int32_t PLANE, std::int32_t& STATUS) {
  STATUS = 1;
  const float tol = angle_tolerance();
  std::int32_t count = 0;
  std::array<std::int32_t, 3> nodes = {NONEPT(), NONEPT(), NONEPT()};
  if (!select(kPlaneSelection, count, nodes, STATUS) || count <= 0) return;

  Vec normal{};
  std::int32_t found = 0;
  if (nodes[0] != NONEPT() && nodes[1] != NONEPT() && nodes[2] != NONEPT()) {
    const Vec n1 = position(nodes[0]);
    NRMCRS(minus(position(nodes[1]), n1), minus(position(nodes[2]), n1), tol, normal, found);
  }
  if (found == 0) {
    matcmd::refuse(-7021, 0);
    STATUS = -1;
    return;
  }
  each_selected_beam([&](std::int32_t beam) {
    if (PLANE != kZxPlane) {
      store_z(beam, normal);
      return;
    }
    const Vec d = flexible_part(beam, "LCPLAN").direction();
    Vec z{};
    NRMCRS(d, normal, tol, z, found);
    // A beam of no length, or one across the plane, has no direction in it.
    if (found != 0) store_z(beam, z);
  });
}

void LCOOCM(std::int32_t& STATUS) {
  for (;;) {
    STATUS = 1;
    const matcmd::AltList planes = matcmd::alt_list(-2014);
    std::int32_t plane = 0;
    NXTALT(plane, planes.deflt, planes.title, planes.alts, planes.count);
    if (aborted() || (plane != kYxPlane && plane != kZxPlane)) break;

    const matcmd::AltList methods = matcmd::alt_list(-2015);
    std::int32_t method = 0;
    NXTALT(method, methods.deflt, methods.title, methods.alts, methods.count);
    if (aborted()) break;
    if (method == 7) {
      Vec point{};
      if (!ask_point(point)) break;
      orient_towards(point, plane, STATUS);
    } else if (method == 8) {
      LCPLAN(plane, STATUS);
    } else {
      LCGINF(method, plane, STATUS);
    }
    if (STATUS < 0 || aborted()) break;
    CMDEND();
  }
  STATUS = -1;
}

}  // namespace blm
