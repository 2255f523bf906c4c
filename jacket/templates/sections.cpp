// Section at an element's first end, for the template and end-cut writers.
#include "jacket/templates/sections.h"

#include <array>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm::templates {

EndSection first_end_section(std::int32_t element) {
  EndSection result;
  std::int32_t section = NONEPT();
  GELIP(element, 1, 8, section);
  if (section == NONEPT()) return result;
  std::array<float, 29> values{};
  std::int32_t number = 0, extra = 0;
  std::int32_t count = static_cast<std::int32_t>(values.size());
  GSCTP(section, number, result.kind, extra, values.data(), count);
  result.exists = true;
  if (count >= 26) result.outer_diameter = values[25];
  return result;
}

}  // namespace blm::templates
