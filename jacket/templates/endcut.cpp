// End-cut data file ENDCUT.INP: for every pipe beam or truss, the length by
// which each end must be cut back to fit the chord it braces. At an end
// where the element is a brace that is half the chord's outer diameter over
// the sine of the brace angle; at every other end, and for angles within
// 2 degrees of straight, it is 0.0.
#include <array>
#include <cmath>

#include "jacket/joints/tubular_joint.h"
#include "jacket/templates/lines.h"
#include "jacket/templates/model_reads.h"
#include "jacket/templates/templates.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm {
namespace {

constexpr std::int32_t kBeam = 15;
constexpr std::int32_t kTruss = 10;
constexpr std::int32_t kShortMode = 100;

bool is_pipe_member(std::int32_t element) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  if (type != kBeam && type != kTruss) return false;
  const templates::EndSection section = templates::first_end_section(element);
  return section.exists && section.kind == templates::kPipeSection;
}

// The cut of ELEMENT at joint NODE: 0.0 unless it is a brace there.
float end_cut(std::int32_t element, std::int32_t node) {
  std::int32_t chord1 = NONEPT(), chord2 = NONEPT(), nbrace = 0;
  std::array<std::int32_t, kJointBraces> braces{};
  CBSORT(node, chord1, chord2, nbrace, braces);
  if (chord1 == NONEPT() || element == chord1 || element == chord2 || nbrace < 1) return 0.0f;
  const float radius = 0.5f * templates::first_end_section(chord1).outer_diameter;
  float angle = 0.0f, dist1 = 0.0f, dist2 = 0.0f, bracelen = 0.0f;
  std::array<float, 3> point1{}, point2{};
  std::int32_t status = kShortMode;
  BRCANG(chord1, element, angle, point1, dist1, point2, dist2, bracelen, status);
  if (angle > 178.0f || angle < 2.0f) return 0.0f;
  const float argument = angle * 3.1415927f / 180.0f;
  return radius / std::sin(argument);
}

}  // namespace

void WENDCT(std::int32_t unit, std::int32_t& status) {
  status = 0;
  templates::LineWriter w(unit);
  std::int32_t e = NONEPT();
  for (GELFST(e); e != NONEPT(); GELNXT(e, e)) {
    if (!is_pipe_member(e)) continue;
    std::array<std::int32_t, 2> nodes{NONEPT(), NONEPT()};
    std::int32_t count = 0;
    GELBIP(e, 2, nodes.data(), count);
    std::int32_t number = 0;
    GELIDT(e, 206, number);
    std::array<float, 2> cut{};
    for (std::size_t k = 0; k < 2; ++k)
      if (nodes[k] != NONEPT()) cut[k] = end_cut(e, nodes[k]);
    w.put("(2X,I8,F12.3,F12.3)", {number, cut[0], cut[1]});
  }
  status = w.status();
}

}  // namespace blm
