// Set names and sets from the selection: INPSNM reads and checks a set
// name; SETNOD and SETELM turn a selection in tag digit 3 into a new set;
// REMALS takes a record out of every set before it goes.
#include <algorithm>
#include <array>
#include <string_view>

#include "control/cmdinput/cmdinput.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/sets/dialog.h"
#include "modelling/sets/sets.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

constexpr std::int32_t kNameLength = 8;
constexpr std::int32_t kSetDigit = 3;
constexpr std::int32_t kNodeType = 10, kElementType = 20;

// Checked characters: letters (class 1) anywhere, digits (class 2) not
// first, "*" and "&" (class 3) only in wildcard names. Others pass.
constexpr std::string_view kChecked = "ABCDEFGHIJKLMNOPRSTYZQUVWX0123456789*&";

std::int32_t char_class(char c) {
  const std::size_t at = kChecked.find(c);
  if (at == std::string_view::npos) return 0;
  return at < 26 ? 1 : at < 36 ? 2 : 3;
}

// Two lines: the name as typed, and a caret under column COLUMN (0-based).
void report_illegal(std::string_view typed, std::size_t column) {
  MSGPUT("Illegal character in " + std::string(typed));
  std::string caret(21 + column + 1, ' ');
  caret[21 + column] = '^';
  MSGPUT(caret);
  MSGUSE(1);
}

// A new set for the current super element that takes elements and nodes,
// filled with the records marked in digit 3 by the selection of NODES
// (nodes) or elements.
void set_from_selection(std::int32_t& set, bool nodes) {
  NEWSET(set);
  std::int32_t isutp = 0, isuin = 0, status = 0;
  WHCSEL(isutp, isuin, status);
  TYPSET(set, isutp, isuin, kElementType);
  TYPSET(set, isutp, isuin, kNodeType);
  std::array<std::int32_t, 3> work{NONEPT(), NONEPT(), NONEPT()};
  std::int32_t nsel = 0, mode = 0, istat = 0;
  if (nodes)
    SELNOD(kSetDigit, nsel, mode, work, istat);
  else
    SELELM(kSetDigit, nsel, mode, work, istat);
  if (istat != 1 || sel::aborted() || nsel < 1) return;

  const std::int32_t dtype = nodes ? kNodeType : kElementType;
  OPNSET(set);
  std::int32_t record = NONEPT();
  nodes ? GNDFST(record) : GELFST(record);
  while (record != NONEPT()) {
    std::int32_t digit = 0;
    nodes ? GNODTG(record, kSetDigit, digit) : GELTG(record, kSetDigit, digit);
    if (digit == 1) ADDSET(set, isutp, isuin, dtype, record);
    nodes ? GNDNXT(record, record) : GELNXT(record, record);
  }
  CLSSET(set);
}

}  // namespace

void INPSNM(std::int32_t LIST, std::int32_t KIND, std::string& NAME, std::int32_t& LEN,
            std::int32_t& FLAG) {
  NAME.assign(kNameLength, ' ');
  LEN = 0;
  FLAG = 0;
  for (;;) {
    ALTTXT();
    std::int32_t choice = 0;
    if (!sel::ask_list(LIST, choice) || choice != 0) return;
    std::string typed(80, ' ');
    std::int32_t len = 0;
    GETTXT(typed, len);
    NAME = typed.substr(0, kNameLength);
    LEN = len;
    FLAG = 0;
    // Only the name's own 8 columns are checked; a longer answer is the
    // caller's to refuse.
    const std::size_t checked = static_cast<std::size_t>(std::min(len, kNameLength));
    std::size_t bad = checked;
    for (std::size_t k = 0; k < checked && bad == checked; ++k) {
      const std::int32_t cls = char_class(NAME[k]);
      if ((cls == 2 && k == 0) || (cls == 3 && KIND != 2)) bad = k;
      if (cls == 3 && KIND == 2) FLAG = 1;
    }
    if (bad == checked) return;
    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(len), typed.size());
    report_illegal(std::string_view(typed).substr(0, shown), bad);
    NEWTRY(1);
    NAME.assign(kNameLength, ' ');
    LEN = 0;
  }
}

bool plain_name(std::string_view name) {
  for (std::size_t k = 0; k < name.size(); ++k) {
    if (static_cast<unsigned char>(name[k]) < 0x80) continue;
    report_illegal(name, k);
    return false;
  }
  return true;
}

void SETNOD(std::int32_t& SET) { set_from_selection(SET, true); }

void SETELM(std::int32_t& SET) { set_from_selection(SET, false); }

void REMALS(std::int32_t PTR, std::int32_t TYPE) {
  std::int32_t isutp = 0, isuin = 0, status = 0;
  WHCSEL(isutp, isuin, status);
  std::int32_t set = NONEPT();
  GSETNX(set);
  while (set != NONEPT()) {
    REMSET(set, isutp, isuin, TYPE, PTR);
    GSETNX(set);
  }
}

}  // namespace blm
