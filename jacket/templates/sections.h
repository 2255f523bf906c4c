// Section data of an element as the template and end-cut writers read it:
// the section at the element's first end, its kind, and value 26 of its
// parameter vector (the outer diameter of a PIPE section).
#pragma once

#include <cstdint>

namespace blm::templates {

inline constexpr std::int32_t kPipeSection = 2;

struct EndSection {
  bool exists = false;
  std::int32_t kind = 0;
  // Value 26 of the parameter vector; 0.0 when the section holds fewer.
  float outer_diameter = 0.0f;
};

EndSection first_end_section(std::int32_t element);

}  // namespace blm::templates
