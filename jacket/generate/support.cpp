// Jacket generation support: the section question of a member class, the
// generation code numbers, section assignment, and the crossing of an
// X-bracing's diagonals.
//
// A crossing is made only when the diagonals really meet: both closest
// points on their own segments and no farther apart than the coordinate
// tolerance. Otherwise nothing is created, so a skew panel stays unbraced.
#include <algorithm>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "jacket/generate/generate.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/nodes.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace nd = node_dialog;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

// Repeats the question until it gets NONE, the number of a defined section or an abort. On an
// abort both outputs keep the caller's values, so the caller must test for it before using them.
void INPSCT(std::int32_t& section, std::int32_t& number) {
  std::string title(80, ' ');
  std::vector<std::string> alts(1, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
  BLMNXA(-416, 1, deflt, title, alts, count);
  for (;;) {
    ALTINT();
    std::int32_t choice = -1;
    NXTALT(choice, deflt, title, alts, count);
    if (nd::aborted()) return;
    // Zero means a number was typed, which GETINT then fetches; any other choice, the default
    // included, means no section.
    if (choice != 0) {
      section = NONEPT();
      number = 0;
      return;
    }
    const std::int32_t answer = GETINT();
    std::int32_t pointer = NONEPT();
    GIPSCT(answer, pointer);
    if (pointer != NONEPT()) {
      section = pointer;
      number = answer;
      return;
    }
    nd::refuse_number(-708, answer, 1);
  }
}

// Packs the indices into decimal digits, so an index that outgrows its place carries into the next
// one. A mode other than 1 or 2 leaves the code untouched.
void GENCOD(std::int32_t k, std::int32_t i1, std::int32_t i2, std::int32_t i3, std::int32_t i4,
            std::int32_t mode, std::int32_t& code) {
  if (mode != 1 && mode != 2) return;
  if (k >= 2 && k <= 4) {
    // For example k 3, i1 2, i2 5, i3 4, i4 1 gives 300000 + 4000 + 200 + 50 + 1 = 304251.
    code = k * 100000 + i3 * 1000 + i1 * 100 + i2 * 10 + i4;
  } else if (k == 5) {
    // i2 is not used here, so i1 may take two digits: 12 adds 120 and stays below the thousands of
    // i3.
    code = k * 100000 + i3 * 1000 + i1 * 10 + i4;
  } else {
    code = k * 10000 + i3 * 100 + i1 * 10 + i4;
  }
}

// N must not exceed the length of the list. NONEPT entries are skipped, so a list with elements
// that were never made can be passed as it is.
void ASGSCT(std::int32_t n, std::span<const std::int32_t> elements, std::int32_t section) {
  if (section == NONEPT()) return;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t element = elements[static_cast<std::size_t>(i)];
    if (element == NONEPT()) continue;
    std::int32_t nodes = 0;
    GELIDT(element, 209, nodes);
    for (std::int32_t k = 1; k <= nodes; ++k) PELIP(element, k, 8, section);
  }
}

// OK is 1 only for a real meeting, yet the point is also written for a near miss; test OK before
// using it.
void LINXPT(std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4,
            std::span<float, 3> point, std::int32_t& ok) {
  ok = 0;
  const nd::Point a1 = nd::coordinates(p1);
  const nd::Point a2 = nd::coordinates(p2);
  const nd::Point b1 = nd::coordinates(p3);
  const nd::Point b2 = nd::coordinates(p4);
  float angle = 0.0f;
  float tolerance = 0.0f;
  GETR(ctl::kAngleTolerance, angle);
  GETR(ctl::kCoordinateTolerance, tolerance);
  float on_first[3];
  float on_second[3];
  float distance = 0.0f;
  std::int32_t inside = 0;
  std::int32_t status = -1;
  LLCLO0(a1.x, a2.x, b1.x, b2.x, 3, angle * kDegreesToRadians, on_first, on_second, distance,
         inside, status);
  if (status != 0) return;
  // The point lies on the first line, so for skew lines swapping the pairs moves it by their
  // distance.
  std::copy(on_first, on_first + 3, point.begin());
  if (inside == 1 && distance <= tolerance) ok = 1;
}

// Corners 0 and 1 are the ends of one diagonal, 2 and 3 of the other.
void XCROSS(std::int32_t type, std::int32_t attribute, std::span<const std::int32_t, 4> corners,
            std::int32_t number, std::span<const std::int32_t, 4> elemnumbers, std::int32_t& node,
            std::span<std::int32_t, 4> elems, std::int32_t& ok) {
  node = NONEPT();
  std::fill(elems.begin(), elems.end(), NONEPT());
  float point[3] = {0.0f, 0.0f, 0.0f};
  LINXPT(corners[0], corners[1], corners[2], corners[3], point, ok);
  if (ok == 0) return;
  std::int32_t crossing = NONEPT();
  std::int32_t status = 0;
  NEWNDN(number, point, crossing, status);
  // OK stays 1 here because it reports only the geometry; callers must check the node against
  // NONEPT as well.
  if (status != 0) return;
  node = crossing;
  nd::raise_next_node(number);
  nd::highlight_node(crossing);
  for (std::size_t d = 0; d < 2; ++d) {
    // For d = 1 the chain runs from corner 2 through the crossing to corner 3 and fills elements 2
    // and 3.
    const std::int32_t chain[3] = {corners[2 * d], crossing, corners[2 * d + 1]};
    GENBEA(type, attribute, 2, chain, elemnumbers.subspan(2 * d, 2), elems.subspan(2 * d, 2),
           status);
  }
}

}  // namespace blm
