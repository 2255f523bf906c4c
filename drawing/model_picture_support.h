// Steps of a model picture that the drawers' tests and benchmarks take as
// the display takes them: the polygon style a model picture gives the
// faces, and the loads of load case 1 drawn as arrows, each item in its own
// segment, the largest value 15 mm long.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "drawing/load_geometry.h"
#include "drawing/options.h"
#include "picture/picking.h"

namespace blm::model_picture {

// The polygon style a model picture takes from PICMOD, beams faceted.
inline void faceted_polygon_style() {
  DWESIN(4, 3);
  DWESIN(5, 4);
  DWESIN(6, 6);
  DWESIN(11, 2);  // FACET
}

// Each of ITEMS in its own segment, drawn by DRAW(item, largest) with the
// largest of MAGNITUDE(item) over them all.
template <class Magnitude, class Draw>
void draw_scaled(std::span<const std::int32_t> items, Magnitude magnitude, Draw draw) {
  float largest = 0.0f;
  for (std::int32_t i : items) largest = std::max(largest, magnitude(i));
  for (std::int32_t i : items) {
    OPNSEG();
    draw(i, largest);
    CLSSEG();
  }
}

// The forces on NODES, and their moments too when MOMENTS, scaled to the
// largest force.
inline void draw_node_loads(std::span<const std::int32_t> nodes, bool moments) {
  const auto force = [](std::int32_t n) {
    float m = 0.0f;
    NLDMAG(n, 3, 1, 0, m);
    return m;
  };
  draw_scaled(nodes, force, [moments](std::int32_t n, float largest) {
    NLDPIC(n, 2, 3, 1, largest, 15.0f, 5, 1);
    if (moments) NLDPIC(n, 2, 4, 1, largest, 15.0f, 5, 1);
  });
}

// The distributed loads on ELEMENTS, scaled to the largest.
inline void draw_element_loads(std::span<const std::int32_t> elements) {
  const auto largest_load = [](std::int32_t e) {
    float m = 0.0f;
    ELDMAX(e, 9, 1, 0, m);
    return m;
  };
  draw_scaled(elements, largest_load, [](std::int32_t e, float largest) {
    DRWELD(e, 4, 9, 1, largest, 15.0f, 1.0f, 1.0f, 1, 0, 5, 1, 1e-5f);
  });
}

}  // namespace blm::model_picture
