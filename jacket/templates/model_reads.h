// What the template writers and the concept choice read of the model: the
// section at an element's first end (its kind, and value 26 of its
// parameter vector, the outer diameter of a PIPE section), and the
// elements of a concept's element list.
#pragma once

#include <cstdint>
#include <functional>

namespace blm::templates {

inline constexpr std::int32_t kPipeSection = 2;

struct EndSection {
  bool exists = false;
  std::int32_t kind = 0;
  // Value 26 of the parameter vector; 0.0 when the section holds fewer.
  float outer_diameter = 0.0f;
};

EndSection first_end_section(std::int32_t element);

// Calls VISIT with each element of the concept's element list in list
// order, entries not set passed over; a concept without elements visits
// nothing. 0, or the status of the failed opening or release of the list.
std::int32_t for_each_element(std::int32_t concept_record,
                              const std::function<void(std::int32_t)>& visit);

}  // namespace blm::templates
