// Dialogue and model helpers of the element commands.
#include "modelling/elements/elem_dialog.h"

#include <algorithm>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"

namespace blm::elemcmd {

bool aborted() { return TRMNAT() == 1; }

AltList fetch_list(std::int32_t code) {
  AltList list;
  // The size of alts tells BLMNXA how many alternatives fit; count returns how many the list has,
  // and ask_list passes it on to NXTALT.
  BLMNXA(code, static_cast<std::int32_t>(list.alts.size()), list.deflt, list.title, list.alts,
         list.count);
  return list;
}

std::int32_t ask_list(const AltList& list) {
  std::int32_t answer = 0;
  NXTALT(answer, list.deflt, list.title, list.alts, list.count);
  return answer;
}

std::string prompt_text(std::int32_t code) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  return text;
}

// The values fill the fields in the order given. The length from MSGGET is not used to cut the
// line, so the result can end in blanks.
std::string filled(std::string_view text, std::span<const std::int32_t> values) {
  MSGPUT(text);
  for (std::int32_t value : values) MSGINT(value);
  std::string line(40, ' ');
  std::int32_t len = 0;
  MSGGET(line, len);
  return line;
}

std::string filled(std::string_view text, std::int32_t value) {
  const std::int32_t values[1] = {value};
  return filled(text, values);
}

void refuse(std::int32_t code) {
  BLMMSG(code);
  MSGUSE(-1);
}

void refuse(std::int32_t code, std::int32_t value) {
  BLMMSG(code);
  MSGINT(value);
  MSGUSE(-1);
}

// Unlike refuse, takes the text itself instead of a message code and lets the caller choose the
// severity.
void say(std::string_view text, std::int32_t value, std::int32_t severity) {
  MSGPUT(text);
  MSGINT(value);
  MSGUSE(severity);
}

void pick(std::int32_t cls, std::int32_t state) { program_seam().PCKSTA(cls, state); }

std::int32_t int_parameter(std::int32_t code) {
  std::int32_t value = 0;
  GETI(code, value);
  return value;
}

std::int32_t highest_number() { return int_parameter(ctl::kLargestNumber); }

std::int32_t highest_element_number() {
  // The number must also stay below the limit of the element table: with a highest number of 1000
  // and a limit of 500 the result is 499.
  return std::min(highest_number(), putget_state().element.limit - 1);
}

float real_parameter(std::int32_t code) {
  float value = 0.0f;
  GETR(code, value);
  return value;
}

// XYZ must point to at least three floats; the span is made from the bare pointer without a check.
void node_xyz(std::int32_t node, float* xyz) { GNODXZ(node, std::span<float, 3>(xyz, 3)); }

std::int32_t node_number(std::int32_t node) {
  std::int32_t entry = NONEPT();
  GNODIP(node, 0, 1, entry);
  std::int32_t number = 0;
  // The number is kept in an entry of its own that the node links to. A node without that entry
  // gives 0.
  if (entry != NONEPT()) GNPEXT(entry, number);
  return number;
}

std::int32_t node_dofs(std::int32_t node) {
  std::int32_t record = NONEPT();
  GNODIP(node, 0, 2, record);
  // A node without a record has all six freedoms. Otherwise each code other than -1 counts as
  // present, so 0, 0, 0, -1, -1, -1 gives 3.
  if (record == NONEPT()) return 6;
  std::int32_t number = 0;
  std::int32_t link = NONEPT();
  std::int32_t codes[6] = {};
  GBNDP(record, number, codes, link);
  std::int32_t present = 0;
  for (std::int32_t code : codes)
    if (code != -1) ++present;
  return present;
}

std::int32_t element_number(std::int32_t element) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  return number;
}

std::int32_t element_type(std::int32_t element) {
  std::int32_t type = 0;
  GELIDT(element, 207, type);
  return type;
}

std::int32_t element_by_number(std::int32_t number) {
  // Keeps numbers outside the table away from the lookup; callers get the null pointer, as for an
  // undefined element.
  if (number < 1 || number > highest_element_number()) return NONEPT();
  std::int32_t element = NONEPT();
  GIPELB(number, element);
  return element;
}

void raise_next_element(std::int32_t number) {
  CommandState& state = command_state();
  // Only ever raises the value: with 5 stored, number 7 makes it 8, while with 12 stored it stays
  // 12.
  if (state.next_element < number + 1) state.next_element = number + 1;
}

void give_defaults(std::int32_t element, std::int32_t nnodes, std::int32_t section,
                   std::int32_t material) {
  // The section is linked at each node from 1 to NNODES, the material once for the whole element
  // at position 0. A null default leaves the existing links untouched.
  if (section != NONEPT())
    for (std::int32_t k = 1; k <= nnodes; ++k) PELIP(element, k, 8, section);
  if (material != NONEPT()) PELIP(element, 0, 7, material);
}

void delete_owner_loads(std::int32_t first_head) {
  // Walks the chain of heads and, inside it, the loads of each head; a null first head does
  // nothing.
  std::int32_t head = first_head;
  while (head != NONEPT()) {
    // The head goes with its last load: fetch the next head first.
    std::int32_t next_head = NONEPT();
    GLHDIP(head, 18, next_head);
    std::int32_t load = NONEPT();
    GIPLDF(head, load);
    while (load != NONEPT()) {
      std::int32_t next = NONEPT();
      // The link to the next load must be read before DELLOD removes the load that holds it.
      GLODNX(load, next);
      DELLOD(load);
      load = next;
    }
    head = next_head;
  }
}

}  // namespace blm::elemcmd
