// PROPERTY MATERIAL and CHANGE MATERIAL: one material after the other until
// END. The number is checked first (range, then defined or not), then the
// type is chosen (PROPERTY) or read from the record (CHANGE, which never
// changes a material's kind), then the values are asked; only a complete,
// unaborted input is stored.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/properties/materials.h"
#include "modelling/properties/matsupport.h"
#include "modelling/upper_seam.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using matcmd::aborted;
using matcmd::prompt;
using matcmd::refuse;
using matcmd::refuse_number;

// The material types in the order of list -805 "MATERIAL TYPE".
enum class Type { Elastic = 1, AxialSpring, AxialDamper, SpringToGround, DamperToGround, Shim, GeneralSpring };

struct TypeRow {
  Type type;
  std::int32_t kind;        // material kind code of the record
  std::int32_t count;       // REAL values stored
  std::int32_t change_msg;  // "CHANGE OF MATERIAL TYPE" message of CHANGE
};

constexpr std::array kTypes = std::to_array<TypeRow>({
    {Type::Elastic, 1, 5, -710},
    {Type::AxialSpring, 13, 1, -711},
    {Type::AxialDamper, 14, 1, -712},
    {Type::SpringToGround, 15, 23, -713},
    {Type::DamperToGround, 16, 23, -714},
    {Type::Shim, 31, 81, -740},
    {Type::GeneralSpring, 32, 81, -741},
});

const TypeRow* row_of_type(std::int32_t index) {
  for (const TypeRow& row : kTypes)
    if (static_cast<std::int32_t>(row.type) == index) return &row;
  return nullptr;
}

const TypeRow* row_of_kind(std::int32_t kind) {
  for (const TypeRow& row : kTypes)
    if (row.kind == kind) return &row;
  return nullptr;
}

using Values = std::array<float, kMaterialValues>;

enum class Asked { Given, End, Abort };

// Step 1: the material number, or END. PROPERTY offers the next free
// material number, CHANGE nothing.
Asked ask_number(bool change, std::int32_t& number) {
  const matcmd::AltList end_only = matcmd::alt_list(-142);
  ALTINT();
  if (change) {
    DEFOFF();
  } else {
    PUTINT(command_state().next_material);
  }
  std::int32_t choice = -1;
  NXTALT(choice, 0, prompt(-6802), end_only.alts, end_only.count);
  if (aborted()) return Asked::Abort;
  if (choice != 0) return Asked::End;
  number = GETINT();
  return Asked::Given;
}

// Steps 2 and 3: the number's range, and that it is defined for CHANGE and
// free for PROPERTY. On refusal the number is asked again.
bool number_accepted(bool change, std::int32_t number, std::int32_t& pointer) {
  std::int32_t largest = 0;
  GETI(ctl::kLargestNumber, largest);
  if (number <= 0 || number > largest) {
    refuse_number(-704, number, 1);
    return false;
  }
  GIPMAT(number, pointer);
  if (change && pointer == NONEPT()) {
    refuse_number(-706, number, 1);
    return false;
  }
  if (!change && pointer != NONEPT()) {
    refuse_number(-705, number, 1);
    return false;
  }
  return true;
}

// A choice from list CODE with the list's own default (or DEFLT when above
// 0); 0 on abort.
std::int32_t choose(std::int32_t code, std::int32_t deflt = 0) {
  const matcmd::AltList list = matcmd::alt_list(code);
  std::int32_t choice = 0;
  NXTALT(choice, deflt > 0 ? deflt : list.deflt, list.title, list.alts, list.count);
  if (aborted()) return 0;
  return choice;
}

// One REAL value with prompt CODE; PROPERTY offers no default, CHANGE the
// stored value. The value is not checked.
void ask_single(std::int32_t code, bool change, Values& values) {
  const float deflt = values[0];
  if (!change) DEFOFF();
  NXTREA(values[0], deflt, prompt(code));
}

// A flexibility matrix is stored as given, but only when it can be inverted.
bool invertible(const Values& values) {
  const std::int32_t n = static_cast<std::int32_t>(std::lround(values[1]));
  if (n < 1 || n > 6) return false;
  std::vector<float> full(static_cast<std::size_t>(n * n));
  std::size_t next = 2;
  for (std::int32_t column = 0; column < n; ++column) {
    for (std::int32_t row = column; row < n; ++row, ++next) {
      full[static_cast<std::size_t>(row + n * column)] = values[next];
      full[static_cast<std::size_t>(column + n * row)] = values[next];
    }
  }
  std::vector<float> inverse(full.size());
  std::vector<float> work(static_cast<std::size_t>(n * (n + 2)));
  std::vector<std::int32_t> pivots(static_cast<std::size_t>(n));
  std::int32_t status = 0;
  MATINV(full.data(), n, inverse.data(), work.data(), pivots.data(), status);
  return status == 0;
}

// Pile nodes use only the diagonal of a spring to ground.
void warn_if_piles(std::int32_t& status) {
  std::int32_t concept_found = NONEPT();
  std::int32_t related = NONEPT();
  std::array<std::int32_t, 3> counts{};
  upper_seam().CONELM(NONEPT(), 7, concept_found, related, counts, status);
  if (counts[2] <= 0) return;
  MSGPUT("Note that only stiffness properties on the matrix diagonal");
  MSGPUT("will be used for SPRING-TO-GROUND connected to pile nodes");
  MSGUSE(1);
}

// Step 6: the values of the type. False when the input was aborted.
bool ask_values(const TypeRow& row, std::int32_t form, bool change, Values& values,
                std::int32_t& status) {
  const std::int32_t mode = change ? 1 : 0;
  switch (row.type) {
    case Type::Elastic:
      LININP(values, row.count, mode);
      break;
    case Type::AxialSpring:
      ask_single(-6803, change, values);
      break;
    case Type::AxialDamper:
      ask_single(-6804, change, values);
      break;
    case Type::SpringToGround:
      if (form == 1) {
        warn_if_piles(status);
        GSPINP(1, values, row.count, mode);
        break;
      }
      for (;;) {
        GSPINP(2, values, row.count, mode);
        if (aborted() || invertible(values)) break;
        refuse(-709, 0);
        CMDEND();
      }
      break;
    case Type::DamperToGround:
      GSPINP(3, values, row.count, mode);
      break;
    case Type::Shim:
      SHMINP(1, values, row.count, mode);
      break;
    case Type::GeneralSpring:
      SHMINP(2, values, row.count, mode);
      break;
  }
  return !aborted();
}

// CHANGE: the stored record into VALUES and the row of its kind, or null
// (message 715, the number to be asked again) for a kind it cannot change.
const TypeRow* stored_material(std::int32_t pointer, Values& values, std::int32_t& count) {
  std::int32_t number = 0;
  std::int32_t kind = 0;
  count = kMaterialValues;
  GMATP(pointer, number, kind, values.data(), count);
  const TypeRow* row = row_of_kind(kind);
  if (row == nullptr) {
    refuse(-715, 1);
    return nullptr;
  }
  BLMMSG(row->change_msg);
  MSGUSE(0);
  return row;
}

// One material: number, type, values, store. False when the handler is to
// return (END, abort, failed creation).
bool one_material(bool change, std::int32_t& status) {
  std::int32_t number = 0;
  std::int32_t pointer = NONEPT();
  Values values{};
  std::int32_t stored_count = 0;
  const TypeRow* row = nullptr;
  while (row == nullptr) {
    if (ask_number(change, number) != Asked::Given) return false;
    if (!number_accepted(change, number, pointer)) continue;
    if (change) {
      row = stored_material(pointer, values, stored_count);
    } else {
      row = row_of_type(choose(-805));
      if (row == nullptr) return false;
    }
  }
  std::int32_t form = 0;
  if (row->type == Type::SpringToGround) {
    const std::int32_t deflt = change && values[0] > 0.0f ? 2 : 1;
    form = choose(-806, deflt);
    if (form == 0) return false;
  }
  if (!ask_values(*row, form, change, values, status)) return false;
  if (change) {
    // A record that holds more values than its type keeps them all.
    PMATP(pointer, number, row->kind, values.data(), std::max(row->count, stored_count));
  } else {
    NEWMAT(number, row->kind, values.data(), row->count, pointer, status);
    if (status != 0) return false;
    CommandState& state = command_state();
    if (state.next_material < number + 1) state.next_material = number + 1;
  }
  CMDEND();
  return true;
}

}  // namespace

void MATECM(std::int32_t& CHANGE, std::int32_t& STATUS) {
  const bool change = CHANGE != 0;
  while (one_material(change, STATUS)) {
  }
}

}  // namespace blm
