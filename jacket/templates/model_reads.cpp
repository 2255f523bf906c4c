// Section at an element's first end and the elements of a concept, as the
// template writers and the concept choice read them.
#include "jacket/templates/model_reads.h"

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

std::int32_t for_each_element(std::int32_t concept_record,
                              const std::function<void(std::int32_t)>& visit) {
  std::int32_t object = 0, name = 0, description = 0, kind = 0, role = 0, parent = 0;
  std::int32_t segments = 0, joints = 0, count = 0, nodes_count = 0, attributes = 0;
  std::int32_t attributes_count = 0, elements = NONEPT(), nodes = NONEPT();
  GETSCO(concept_record, object, name, description, kind, role, parent, segments, joints, count,
         nodes_count, attributes, attributes_count, elements, nodes);
  // Opening the null pointer would make a new array, which nothing keeps.
  if (elements == NONEPT() || count <= 0) return 0;
  std::int32_t slot = 0, status = 0;
  FIXARR(kTypeArray, elements, slot, status);
  if (status != 0) return status;
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t element = NONEPT();
    GEPARR(slot, i, element);
    if (element != NONEPT()) visit(element);
  }
  std::int32_t root = elements;
  RELARR(root, slot, status);
  return status;
}

}  // namespace blm::templates
