// NODE RELATIVE and NODE EXTRAPOLATION: single nodes placed from nodes that
// exist, one per item until END.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/node_numbers.h"
#include "modelling/nodes/nodes.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace nd = node_dialog;

namespace {

// Creates node NUMBER at XYZ and books it. False when it cannot be created.
bool make_node(std::int32_t number, const float (&xyz)[3], std::int32_t& node) {
  std::int32_t status = 0;
  NEWNDN(number, xyz, node, status);
  if (status != 0) return false;
  nd::raise_next_node(number);
  return true;
}

}  // namespace

void NODREL() {
  for (;;) {
    nd::node_picking(true);
    std::int32_t reference = NONEPT();
    for (;;) {
      std::int32_t number = 0;
      if (nd::number_or_end(nd::prompt(-6537), nd::kNoDefault, number) != nd::Answer::Number) {
        nd::node_picking(false);
        return;
      }
      GIPNOD(number, reference);
      if (reference != NONEPT()) break;
      nd::refuse_number(-105, number, 1);
    }
    nd::node_picking(false);
    const nd::Point from = nd::coordinates(reference);
    float xyz[3];
    for (int k = 0; k < 3; ++k) {
      float offset = 0.0f;
      NXTREA(offset, 0.0f, nd::filled_text(nd::prompt(-6538), std::string(1, nd::axis_letter(k))));
      if (nd::aborted()) return;
      xyz[k] = from.x[k] + offset;
    }
    std::int32_t number[1] = {0};
    INPNNO(1, number);
    if (nd::aborted()) return;
    std::int32_t node = NONEPT();
    if (!make_node(number[0], xyz, node)) return;
    upper_seam().SETPKD(1);
    nd::highlight_node(node);
    nd::redisplay();
  }
}

namespace {

enum Extension : std::int32_t { kDistance = 1, kXyPlane, kYzPlane, kZxPlane };

std::int32_t ask_extension() {
  std::string title(80, ' ');
  std::vector<std::string> alts(4, std::string(40, ' '));
  std::int32_t own = 0;
  std::int32_t nalt = 0;
  BLMNXA(-159, 4, own, title, alts, nalt);
  std::int32_t choice = -1;
  NXTALT(choice, own, title, alts, nalt);
  return choice;
}

// Where the unbounded line P1-P2 meets the coordinate plane of KIND at
// VALUE. False when it lies in the plane or runs parallel to it.
bool plane_point(std::int32_t kind, float value, const nd::Point& p1, const nd::Point& p2,
                 float length_tolerance, float sine_tolerance, float (&point)[3]) {
  // Three points of the plane: two 1000 units out along the other axes,
  // and the one on the plane's own axis.
  const int axis = kind == kXyPlane ? 2 : kind == kYzPlane ? 0 : 1;
  static constexpr int kOut[3][2] = {{1, 2}, {0, 2}, {0, 1}};  // by AXIS: first, second
  float a[3] = {0.0f, 0.0f, 0.0f};
  float b[3] = {0.0f, 0.0f, 0.0f};
  float c[3] = {0.0f, 0.0f, 0.0f};
  a[axis] = b[axis] = c[axis] = value;
  a[kOut[axis][0]] = 1000.0f;
  b[kOut[axis][1]] = 1000.0f;
  float plane[4];
  std::int32_t status = 0;
  PLN3PT(a, b, c, length_tolerance, sine_tolerance, status, plane);
  if (status != 1) return false;
  float t = 0.0f;
  LINPLN(plane, p1.x, p2.x, length_tolerance, sine_tolerance, status, point, t);
  return status == 1;
}

}  // namespace

void NODEXP() {
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  float length_tolerance = 0.0f;
  float angle = 0.0f;
  GETR(ctl::kCoordinateTolerance, length_tolerance);
  GETR(ctl::kAngleTolerance, angle);
  float last_distance = 0.0f;
  for (;;) {
    std::int32_t ends[4] = {NONEPT(), NONEPT(), NONEPT(), NONEPT()};
    float unused[3];
    std::int32_t end = 0;
    INPLSP(1, ends[0], ends[1], ends[2], ends[3], unused, end);
    if (nd::aborted() || end != 0) return;
    const nd::Point p1 = nd::coordinates(ends[0]);
    const nd::Point p2 = nd::coordinates(ends[1]);
    const std::int32_t kind = ask_extension();
    if (nd::aborted()) return;
    float point[3];
    if (kind == kXyPlane || kind == kYzPlane || kind == kZxPlane) {
      static constexpr std::int32_t kPrompts[] = {-6540, -6541, -6542};
      float value = 0.0f;
      NXTREA(value, 0.0f, nd::prompt(kPrompts[kind - kXyPlane]));
      if (nd::aborted()) return;
      last_distance = 0.0f;
      // A line that misses the plane makes no node: the line, the kind and
      // the value are a refused answer, and the line is asked again (a
      // command file stops there).
      if (!plane_point(kind, value, p1, p2, length_tolerance, angle, point)) {
        nd::refuse(-113, 4);
        continue;
      }
    } else {
      std::array<std::int32_t, 3> key{};
      GNODKY(ends[1], key);
      float distance = 0.0f;
      NXTREA(distance, last_distance, nd::filled(nd::prompt(-6539), key[2]));
      if (nd::aborted()) return;
      last_distance = distance;
      float direction[3];
      VECSUB(p2.x, p1.x, 3, direction);
      VECNRM(direction, 3, direction);
      for (int c = 0; c < 3; ++c) point[c] = p2.x[c] + distance * direction[c];
    }
    std::int32_t number = 0;
    if (!node_numbers::single_node_number(0, automatic, number)) return;
    std::int32_t node = NONEPT();
    if (!make_node(number, point, node)) return;
    CMDEND();
    nd::highlight_node(node);
    nd::redisplay();
  }
}

}  // namespace blm
