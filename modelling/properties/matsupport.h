// Dialogue pieces shared by the material, hinge, PROPERTY CONNECT and
// PROPERTY LOCAL-COORDINATE handlers. The prompts, refusals and numbers that
// the node and element commands already have are taken from them; what is
// added here are alternative lists, a prompt with a number and a text field,
// and the naming and counting of refused elements.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/elem_dialog.h"
#include "modelling/nodes/node_dialog.h"

namespace blm::matcmd {

using elemcmd::element_number;
using elemcmd::node_dofs;
using elemcmd::node_number;
using node_dialog::aborted;
using node_dialog::filled;
using node_dialog::filled_text;
using node_dialog::prompt;
using node_dialog::refuse;
using node_dialog::refuse_number;

// An alternative list of the program's tables (BLMNXA).
struct AltList {
  std::string title = std::string(80, ' ');
  std::vector<std::string> alts = std::vector<std::string>(20, std::string(40, ' '));
  std::int32_t count = 0;
  std::int32_t deflt = 0;  // position of the list's own default, 0 none
};
AltList alt_list(std::int32_t code);

// Calls VISIT(element, element type) for every element of the current
// selection (tag digit 1 set), the next element fetched before the visit.
template <class Visit>
void each_selected(Visit visit) {
  std::int32_t element = NONEPT();
  GELFST(element);
  while (element != NONEPT()) {
    std::int32_t next = NONEPT();
    GELNXT(element, next);
    std::int32_t tag = 0;
    GELTG(element, 1, tag);
    if (tag > 0) {
      std::int32_t type = 0;
      GELIDT(element, 207, type);
      visit(element, type);
    }
    element = next;
  }
}

// TEXT with its two "$" fields filled with the integer A and the text B.
std::string filled(std::string_view text, std::int32_t a, std::string_view b);

// Message CODE (negative) with its one field filled with VALUE, issued with
// SEVERITY.
void report(std::int32_t code, std::int32_t value, std::int32_t severity);

// Reports the first five of a run of refused elements one by one: message
// CODE with the element's number while COUNT (already raised) is at most 5.
void name_refused(std::int32_t code, std::int32_t count, std::int32_t element);
// The closing count of such a run: message CODE with COUNT when it is above
// 5.
void total_refused(std::int32_t code, std::int32_t count);

}  // namespace blm::matcmd
