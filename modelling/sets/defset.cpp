// DEFINE SET, CHANGE SET and DELETE SET: named sets built by set algebra
// with selections. No set is made or changed before its name is accepted;
// each operation works through a temporary set made from one selection and
// deleted after it, also when the selection was aborted.
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/program_seam.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/dialog.h"
#include "modelling/sets/sets.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kNameLength = 8;
constexpr std::int32_t kWarning = 1;
constexpr std::int32_t kNodeType = 10, kElementType = 20;
constexpr std::int32_t kPickSet = 170;
enum Operation : std::int32_t { kUnion = 1, kSubtract = 2, kIntersect = 3, kEndOperations = 4 };
enum Selection : std::int32_t { kNodes = 1, kElements = 2 };

std::string_view used(const std::string& name, std::int32_t len) {
  return std::string_view(name).substr(0, static_cast<std::size_t>(len));
}

// Asks the name of a new set until it is acceptable: at most 8
// characters, 7-bit, and no named object has it. False after END or an
// abort.
bool ask_new_name(std::string& name, std::int32_t& len) {
  for (;;) {
    std::int32_t flag = 0;
    INPSNM(-301, 1, name, len, flag);
    if (sel::aborted() || len == 0) return false;
    if (len > kNameLength) {
      MSGPUT("SET name limited to 8 characters");
      MSGUSE(kWarning);
      NEWTRY(1);
      continue;
    }
    // The model stores names in 7-bit characters only; a set that cannot
    // keep its name could never be found again.
    if (!plain_name(used(name, len))) {
      NEWTRY(1);
      continue;
    }
    std::int32_t record = NONEPT(), unused = 0;
    GPENAM(name, len, record, unused);
    if (record == NONEPT()) return true;
    sel::report_text("The name $$$$$$$$ is used. Please give a new name", used(name, len), kWarning);
    NEWTRY(1);
  }
}

// Makes the named set, empty, with member kinds nodes and elements of the
// current super element, and offers its name for picking.
std::int32_t make_named_set(const std::string& name, std::int32_t len) {
  std::int32_t set = NONEPT();
  NEWSET(set);
  std::int32_t status = 0;
  DMPNAM(set, name, len, status);
  if (status != 0) {
    DMDEL(set);
    MSGSYS("DEFSET");
  }
  std::int32_t isutp = 0, isuin = 0;
  WHCSEL(isutp, isuin, status);
  TYPSET(set, isutp, isuin, kNodeType);
  TYPSET(set, isutp, isuin, kElementType);
  upper_seam().PLSADD("SET", name, len);
  return set;
}

// Applies one operation to SET with a selection; false when the handler
// is to end (END, or an abort at any question).
bool operate(std::int32_t set) {
  std::int32_t operation = 0, selection = 0;
  if (!sel::ask_list(-305, operation) || operation == kEndOperations) return false;
  if (!sel::ask_list(-306, selection)) return false;
  std::int32_t temporary = NONEPT();
  if (selection == kElements)
    SETELM(temporary);
  else
    SETNOD(temporary);
  if (sel::aborted()) {
    DMDEL(temporary);
    return false;
  }
  switch (operation) {
    case kUnion: UNISET(set, temporary); break;
    case kSubtract: DIFSET(set, temporary); break;
    case kIntersect: {
      // The other member kind of the temporary set stands for "all", so
      // that a node selection keeps the set's elements and the other way
      // round.
      std::int32_t isutp = 0, isuin = 0, status = 0;
      WHCSEL(isutp, isuin, status);
      ALLTYP(temporary, isutp, isuin, selection == kElements ? kNodeType : kElementType);
      INTSET(set, temporary, 0);
      break;
    }
    default: break;
  }
  DMDEL(temporary);
  return true;
}

}  // namespace

void DEFSET(std::int32_t& MODE) {
  if (MODE < 1 || MODE > 3) return;
  std::string name(kNameLength, ' ');
  std::int32_t len = 0;
  std::int32_t set = NONEPT();
  if (MODE == 1) {
    if (!ask_new_name(name, len)) return;
    set = make_named_set(name, len);
  } else {
    program_seam().PCKSTA(kPickSet, 1);
    const bool found = sel::ask_existing_set(-302, set, name, len);
    program_seam().PCKSTA(kPickSet, 0);
    if (!found) return;
    if (MODE == 3) {
      DMDEL(set);
      upper_seam().PLSDEL("SET", name, len);
      return;
    }
  }
  while (operate(set)) {
  }
}

}  // namespace blm
