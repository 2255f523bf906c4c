// PROPERTY SECTION and CHANGE SECTION. The section type fixes the kind, the
// dialog and the count of values a new record gets; CHANGE runs the dialog
// of the stored kind and rewrites the record with the count it already has,
// so neither the kind nor the size of a record ever changes here.
#include "modelling/properties/sections.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/properties/sectdialog.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using Dialog = void (*)(std::span<float, 36>, std::int32_t, std::int32_t&);

// One section type, in the order of the list "SECTION TYPE".
struct SectionType {
  std::int32_t kind;
  std::int32_t count;    // values a new record stores
  Dialog dialog;
  std::int32_t change_message;
};

constexpr std::array<SectionType, 9> kTypes = {{
    {1, 14, GENINP, -717},
    {2, 29, PIPINP, -718},
    {3, 32, IORINP, -719},
    {4, 34, USIINP, -720},
    {5, 32, CHNINP, -721},
    {6, 31, BOXINP, -722},
    {7, 29, BARINP, -723},
    {10, 31, LSCINP, -737},
    {11, 31, DOBINP, -738},
}};

constexpr std::int32_t kSectionPrompt = -6733;
constexpr std::int32_t kEndList = -142;
constexpr std::int32_t kTypeList = -807;

// Largest number of values a section record can hold: one page of the
// model file. Used only to read back every value of a record longer than
// the dialogs' buffer.
constexpr std::int32_t kRecordRoom = 16384;

const SectionType* type_of_kind(std::int32_t kind) {
  for (const SectionType& t : kTypes)
    if (t.kind == kind) return &t;
  return nullptr;
}

bool aborted() { return TRMNAT() == 1; }

// A numbered message with one integer field, issued as a refusal.
void refuse_number(std::int32_t message, std::int32_t n) {
  BLMMSG(message);
  MSGINT(n);
  MSGUSE(-1);
  NEWTRY(1);
}

// The section number, or false on END or an abort.
bool ask_number(bool change, std::int32_t& n) {
  std::string title(40, ' ');
  BLMNXT(kSectionPrompt, title);
  std::string list_title(80, ' ');
  std::vector<std::string> alts(1, std::string(40, ' '));
  std::int32_t own = 0, count = 0;
  BLMNXA(kEndList, 1, own, list_title, alts, count);
  ALTINT();
  if (change) {
    DEFOFF();
  } else {
    PUTINT(command_state().next_section);
  }
  std::int32_t ialt = 0;
  NXTALT(ialt, 0, title, alts, count);
  if (aborted() || ialt != 0) return false;
  n = GETINT();
  return true;
}

// The type of a new section from the list, or nullptr after an abort.
const SectionType* ask_type() {
  std::string title(80, ' ');
  std::vector<std::string> alts(kTypes.size(), std::string(40, ' '));
  std::int32_t own = 0, count = 0;
  BLMNXA(kTypeList, static_cast<std::int32_t>(alts.size()), own, title, alts, count);
  std::int32_t choice = 0;
  NXTALT(choice, own, title, alts, count);
  if (aborted() || choice < 1 || choice > static_cast<std::int32_t>(kTypes.size())) return nullptr;
  return &kTypes[static_cast<std::size_t>(choice - 1)];
}

// PROPERTY: a new section N; false when the command ends.
bool define_section(std::int32_t n, std::int32_t mode) {
  const SectionType* type = ask_type();
  if (type == nullptr) return false;
  std::array<float, 36> values{};
  std::int32_t status = 0;
  type->dialog(values, mode, status);
  if (status == -1 || aborted()) return false;
  std::int32_t pointer = NONEPT();
  NEWSCT(n, type->kind, 0, values.data(), type->count, pointer, status);
  if (status != 0) return false;
  CommandState& cs = command_state();
  if (cs.next_section < n + 1) cs.next_section = n + 1;
  return true;
}

// CHANGE: the values of section POINTER through the dialog of its kind.
// Returns 1 when changed, 0 when the kind cannot be changed (the number is
// asked again), -1 when the command ends.
std::int32_t change_section(std::int32_t pointer, std::int32_t mode) {
  // Every stored value is read, so that a record longer than the dialogs'
  // buffer is written back whole.
  std::vector<float> stored(static_cast<std::size_t>(kRecordRoom), 0.0f);
  std::int32_t number = 0, kind = 0, extra = 0, count = kRecordRoom;
  GSCTP(pointer, number, kind, extra, stored.data(), count);
  const SectionType* type = type_of_kind(kind);
  if (type == nullptr) return 0;
  BLMMSG(type->change_message);
  MSGUSE(0);

  std::array<float, 36> values{};
  std::copy_n(stored.begin(), std::min<std::int32_t>(count, 36), values.begin());
  std::int32_t status = 0;
  type->dialog(values, mode, status);
  if (status == -1 || aborted()) return -1;
  if (type->count != count) {
    BLMMSG(-739);
    MSGUSE(-1);
  }
  std::copy_n(values.begin(), std::min<std::int32_t>(count, 36), stored.begin());
  PSCTP(pointer, number, kind, extra, stored.data(), count);
  return 1;
}

}  // namespace

void SECTCM(std::int32_t& mode) {
  const bool change = mode != 0;
  std::int32_t largest = 0;
  GETI(ctl::kLargestNumber, largest);
  for (;;) {
    std::int32_t n = 0;
    if (!ask_number(change, n)) return;
    if (n <= 0 || n > largest) {
      refuse_number(-701, n);
      continue;
    }
    std::int32_t pointer = NONEPT();
    GIPSCT(n, pointer);
    if (change && pointer == NONEPT()) {
      refuse_number(-708, n);
      continue;
    }
    if (!change && pointer != NONEPT()) {
      refuse_number(-707, n);
      continue;
    }
    if (change) {
      const std::int32_t changed = change_section(pointer, mode);
      if (changed < 0) return;
      if (changed == 0) {
        BLMMSG(-726);
        MSGUSE(-1);
        NEWTRY(1);
        continue;
      }
    } else if (!define_section(n, mode)) {
      return;
    }
    CMDEND();
  }
}

}  // namespace blm
