// Dialogue pieces shared by the material, hinge, connect and local-coordinate
// handlers.
#include "modelling/properties/matsupport.h"

#include "control/vocab/vocab.h"
#include "runtime/messages/messages.h"

namespace blm::matcmd {

// Reads alternative lists and issues messages with their fields filled in, the refusal helpers
// dividing a run of refused elements between single reports and one total.
AltList alt_list(std::int32_t code) {
  AltList list;
  BLMNXA(code, static_cast<std::int32_t>(list.alts.size()), list.deflt, list.title, list.alts,
         list.count);
  return list;
}

std::string filled(std::string_view text, std::int32_t a, std::string_view b) {
  MSGPUT(text);
  MSGINT(a);
  MSGTXT(b);
  std::string line(80, ' ');
  std::int32_t length = 0;
  MSGGET(line, length);
  // The 80 blanks are only room for the text; a length of zero or less gives an empty string.
  line.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return line;
}

void report(std::int32_t code, std::int32_t value, std::int32_t severity) {
  BLMMSG(code);
  MSGINT(value);
  MSGUSE(severity);
}

void name_refused(std::int32_t code, std::int32_t count, std::int32_t element) {
  if (count <= 5) report(code, element_number(element), -1);
}

void total_refused(std::int32_t code, std::int32_t count) {
  // A run of seven gives five names and then the total 7.
  if (count > 5) report(code, count, -1);
}

}  // namespace blm::matcmd
