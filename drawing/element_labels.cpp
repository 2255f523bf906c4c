// Element labels at the element centroids.
#include "drawing/element_labels.h"

#include <algorithm>
#include <array>

#include "drawing/elements.h"
#include "drawing/marks.h"
#include "drawing/options.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "picture/primitives.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Writes numbers at the mean point of each selected element. DRWESY steps through the element
// records, lets centroid find the place, moves the pen there once and then writes the wanted
// numbers one behind the other, so the order of the calls is the order in the picture. An element
// that centroid cannot place is passed over without a message.
constexpr std::int32_t kElementType = 20;

// The centroid of the element's points; false when it cannot be placed.
bool centroid(std::int32_t element, std::span<const float, 12> t, std::int32_t coords,
              Point3& c) {
  // Eccentricities take no part here; the mean is that of the node positions alone.
  std::array<std::int32_t, kMaxElementNodes> nodes{};
  std::int32_t n = 0;
  GELBIP(element, kMaxElementNodes, nodes.data(), n);
  n = std::clamp(n, 0, kMaxElementNodes);
  if (n == 0) return false;
  std::array<Point3, kMaxElementNodes> points{};
  if (coords == 1) {
    if (!developed_points(nodes, n, points)) return false;
  } else {
    for (std::int32_t i = 0; i < n; ++i) {
      Point3 p{};
      GNODXZ(nodes[static_cast<std::size_t>(i)], p);
      apply_transform(t, p, points[static_cast<std::size_t>(i)]);
    }
  }
  // Nodes at x = 0 and x = 2 add up to 2, and dividing by n = 2 gives 1. n is at least 1 here
  // because 0 has already returned.
  c = {0.0f, 0.0f, 0.0f};
  for (std::int32_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < 3; ++k) c[k] += points[static_cast<std::size_t>(i)][k];
  for (float& v : c) v /= static_cast<float>(n);
  return true;
}

void blank() {
  static constexpr std::array<std::int32_t, 1> kBlank = {' '};
  DRWLBL(kBlank, 1);
}

void number(std::int32_t n, float size) {
  SETCHS(size);
  DRWNUM(n, number_width(n));
}

}  // namespace

void DRWESY(std::span<const float, 12> t, std::int32_t digit, std::int32_t value,
            std::int32_t numbers, float number_size, std::int32_t sections, float section_size,
            std::int32_t materials, float material_size, std::int32_t coords) {
  if (numbers == 0 && sections == 0 && materials == 0) {
    MSGPUT("NO ELEMENT LABEL ASKED FOR");
    MSGSYS("DRWESY");
  }
  // With materials alone asked for, a model without materials has nothing to write, so the walk
  // over the elements is skipped.
  if (numbers == 0 && sections == 0) {
    std::int32_t count = 0;
    NUMMAT(count);
    if (count == 0) return;
  }
  for (std::int32_t e = GPTNXT(kElementType, 1); e != NONEPT(); e = GPTNXT(kElementType, e)) {
    if (!element_selected(e, digit, value)) continue;
    std::int32_t n = 0;
    GELIDT(e, 209, n);
    // This test has to come before centroid, which cuts n down to kMaxElementNodes and would
    // average only part of the nodes.
    if (n > kMaxElementNodes) {
      std::int32_t label = 0;
      GELIDT(e, 206, label);
      MSGPUT("ELEMENT $$$$$$ HAS $$$$$$ NODES, AT MOST 27 ARE LABELLED: NOT LABELLED");
      MSGINT(label);
      MSGINT(n);
      MSGUSE(3);
      continue;
    }
    Point3 c{};
    if (!centroid(e, t, coords, c)) continue;
    MOVDRW(c, 0);
    bool written = false;
    if (numbers == 1 || numbers == 2) {
      std::int32_t v = 0;
      GELIDT(e, numbers == 1 ? 208 : 206, v);
      number(v, number_size);
      written = true;
    }
    if (sections != 0) {
      std::int32_t section = NONEPT();
      GELIP(e, 1, 8, section);
      if (section != NONEPT()) {
        std::int32_t id = 0, kind = 0, extra = 0, count = 0;
        float unused[1] = {0.0f};
        GSCTP(section, id, kind, extra, unused, count);
        if (written) blank();
        number(id, section_size);
        written = true;
      }
    }
    if (materials != 0) {
      std::int32_t material = NONEPT();
      GELIP(e, 0, 7, material);
      if (material != NONEPT()) {
        std::int32_t id = 0, kind = 0, count = 0;
        float unused[1] = {0.0f};
        GMATP(material, id, kind, unused, count);
        // The blank depends on the section request, not on a section having been written: an
        // element with material 4 and no section gets a blank before the 4 when sections were
        // asked for too.
        if (written || sections != 0) blank();
        number(id, material_size);
      }
    }
  }
}

}  // namespace blm
