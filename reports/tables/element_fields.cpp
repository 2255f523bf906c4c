// Basic-element row fields shared by the element tables and the pick info.
#include "reports/tables/element_fields.h"

#include <array>

#include "modeldb/elemtypes/elemtypes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/util/fields.h"
#include "runtime/util/padtext.h"

namespace blm::element_fields {

namespace {

// Fills the type, material and section columns of a row the caller owns, reading every value
// through the element's number. property_fields follows the element to its material and section,
// looks up the section's name here as kind - 1 and asks section_dimension_element which vector
// value to print.
constexpr std::array<std::string_view, 11> kSectionTypes = {
    "GEN.", "PIPE", "I", "UNSY-I", "CHAN.", "BOX", "BAR", "THICK.", "T-ON-P", "L", "DO-BO"};

// Enough of the parameter vector for the main dimension of every kind.
constexpr std::int32_t kSectionValues = 26;

}  // namespace

std::int32_t section_dimension_element(std::int32_t kind) {
  if (kind == 2) return 26;
  if (kind == 8) return 1;
  if (kind >= 3 && kind <= 11) return 25;
  return 0;
}

std::int32_t element_type(std::int32_t element) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  return type;
}

std::int32_t node_count(std::int32_t element) {
  std::int32_t n = 0;
  GELIDT(element, 209, n);
  return n;
}

void type_field(std::string& line, std::int32_t element) {
  const std::int32_t type = element_type(element);
  std::string name(4, ' ');
  std::int32_t status = 0;
  ELBNAM(type, name, status);
  if (status == 0)
    pad::put_at(line, 9, name);
  else if (type != 0)
    INTFLD(line, 9, 14, type);
  std::int32_t addition = 0;
  GELIDT(element, 211, addition);
  if (type == 15 && addition == 1) pad::put_at(line, 14, "/N");
}

bool property_fields(std::string& line, std::int32_t element, std::string_view letter,
                     std::int32_t decimals) {
  // A pointer still equal to NONEPT means no material, and columns 16-22 stay blank.
  std::int32_t material = NONEPT();
  GELIP(element, 0, 7, material);
  if (material != NONEPT()) {
    std::int32_t number = 0, kind = 0, count = 1;
    float value = 0.0f;
    GMATP(material, number, kind, &value, count);
    INTFLD(line, 16, 22, number);
  }
  std::int32_t section = NONEPT();
  // The section is read at end 1 only, so a different section at another end does not show.
  if (node_count(element) >= 1) GELIP(element, 1, 8, section);
  if (section == NONEPT()) return true;
  std::int32_t number = 0, kind = 0, extra = 0, count = kSectionValues;
  std::array<float, kSectionValues> values{};
  GSCTP(section, number, kind, extra, values.data(), count);
  INTFLD(line, 24, 30, number);
  // This must come before the table lookup: kind 12 would index entry 11 of an 11-entry array.
  if (kind < 1 || kind > 11) return false;
  pad::put_at(line, 32, kSectionTypes[static_cast<std::size_t>(kind - 1)]);
  // Positions count from 1, so a pipe's 26 reads values[25], the last slot; 0 for GEN. leaves the
  // dimension blank.
  const std::int32_t at = section_dimension_element(kind);
  if (at > 0 && at <= count)
    REAFLD(line, 39, 45, letter, decimals, values[static_cast<std::size_t>(at - 1)]);
  return true;
}

}  // namespace blm::element_fields
