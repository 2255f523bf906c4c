// Node and element number checks and the numbering dialogues of new nodes
// and elements.
//
// The next free node and element numbers of the command state area only
// grow here: every number handed out leaves them at least one above it.
// Series are range-checked in double so that first + step * (n - 1) cannot
// overflow.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/numbering.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/element_commands.h"
#include "modelling/elements/geometry.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/node_numbers.h"
#include "modelling/nodes/nodes.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace nd = node_dialog;

namespace {

// The control parameter is read afresh on each call, so every range check follows its current
// value.
std::int32_t highest_number() {
  std::int32_t value = 0;
  GETI(ctl::kLargestNumber, value);
  return value;
}

using node_numbers::in_range;

// A series bound for a message field: rounded and kept inside 32 bits.
std::int32_t message_number(double number) {
  // The bound 2147483647 is exact in a double and is used with both signs, so the cast stays
  // defined however large the series bound is. A bound of 4000000001 is shown as 2147483647.
  const double limit = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::round(number), -limit, limit));
}

// Asks the numbering list of COUNT new items: LIST_ONE for one item (its
// AUTO is answer 2 of LIST_MANY), LIST_MANY otherwise, the title's field
// holding COUNT, integer answers allowed, no default, NEXT in the integer
// register. Under automatic numbering nothing is asked: the answer is
// AUTO, logged as if typed. CHOICE: 0 integer, 1 STEP, 2 AUTO.
enum Numbering : std::int32_t { kList = 0, kStep = 1, kAuto = 2 };

// Returns false only after an abort, and CHOICE must not be used then. On kList the typed integer
// is still in the integer register, and the caller fetches it with GETINT as the first number of
// its list.
bool ask_numbering(std::int32_t automatic, std::int32_t count, std::int32_t list_one,
                   std::int32_t list_many, std::int32_t next, std::int32_t& choice) {
  if (automatic != 0) {
    INSTXT("AUTO");
    WRILOG();
    choice = kAuto;
    return true;
  }
  std::string title(80, ' ');
  std::vector<std::string> alts(2, std::string(40, ' '));
  std::int32_t own = 0;
  std::int32_t nalt = 0;
  BLMNXA(count == 1 ? list_one : list_many, 2, own, title, alts, nalt);
  // These settings apply to the read that follows, so they must come before NXTALT. NXTALT is
  // given 0 in place of the list's own default, which leaves OWN unused.
  DEFOFF();
  ALTINT();
  PUTINT(next);
  choice = -1;
  NXTALT(choice, 0, nd::filled(title, count), alts, nalt);
  if (nd::aborted()) return false;
  // The list for one item has no STEP, so its first alternative is AUTO. Mapping 1 to kAuto means
  // callers never see kStep with a count of 1.
  if (count == 1 && choice == 1) choice = kAuto;
  return true;
}

// Under automatic numbering no question can be asked again: a refused AUTO
// ends the command.
void give_up_automatic() { TRMSET(); }

}  // namespace

// ---- Number checks ------------------------------------------------------------------

bool NDFREE(std::int32_t number, std::int32_t& node) {
  GIPNOD(number, node);
  return node == NONEPT();
}

std::int32_t CHNDNO(std::int32_t number, std::int32_t mode, std::int32_t ntry, std::int32_t& node) {
  if (!in_range(number)) {
    // The pointer is cleared before the report, so a caller never keeps a stale one for a number
    // that was not looked up.
    node = NONEPT();
    nd::refuse_number(-110, number, ntry);
    return 1;
  }
  const bool free = NDFREE(number, node);
  if (mode == 0) {
    if (free) return 0;
    // With NTRY 0 a number in use is only a result, not an error. skip_used_node_numbers relies on
    // this to step over used numbers without a message for each.
    if (ntry != 0) nd::refuse_number(-101, number, ntry);
    return 1;
  }
  if (!free) return 0;
  nd::refuse_number(-105, number, ntry);
  // MODE is not 0 here, so the result always counts as a refusal. With mode 1 it equals the
  // out-of-range result.
  return mode;
}

bool ELFREE(std::int32_t number) {
  // The model database keys element numbers below its own limit only: no
  // element can have a number at or beyond it.
  if (!in_range(number) || number >= putget_state().element.limit) return true;
  // The element starts as null, and the range test above must come first so that the database is
  // asked only for numbers it can key.
  std::int32_t element = NONEPT();
  GIPELB(number, element);
  return element == NONEPT();
}

std::int32_t skip_used_node_numbers(std::int32_t number) {
  for (;;) {
    std::int32_t node = NONEPT();
    // The range test also ends the loop: if every number up to the limit is taken, the first
    // number beyond it is returned. Callers that hand the result out must therefore check the
    // range themselves. With nodes 4 and 6 present, a start at 4 gives 5.
    if (CHNDNO(number, 0, 0, node) == 0 || !in_range(number)) return number;
    ++number;
  }
}

// ---- Node numbering questions ---------------------------------------------------------

namespace node_numbers {

// The double parameter takes plain numbers and widened series bounds alike. Every 32-bit integer
// converts to it exactly, so the comparison loses nothing.
bool in_range(double number) { return number >= 1.0 && number <= highest_number(); }

// Asks first number and step until the whole series passes CHNDNO in the given MODE. False means
// an abort, and NUMBERS is then untouched. RAISE moves the next free node number past each number
// of the accepted series.
bool number_series(std::int32_t mode, std::int32_t count, std::span<std::int32_t> numbers,
                   bool raise) {
  CommandState& state = command_state();
  for (;;) {
    std::int32_t first = 0;
    // The next free number is a sensible default only for new nodes. In the other modes the
    // numbers must belong to existing nodes, so the default is switched off.
    if (mode != 0) DEFOFF();
    NXTINT(first, state.next_node, nd::prompt(-6510));
    if (nd::aborted()) return false;
    if (!in_range(first)) {
      nd::refuse_number(-110, first, 1);
      continue;
    }
    std::int32_t step = 0;
    for (;;) {
      DEFOFF();
      NXTINT(step, 0, nd::prompt(-6504));
      if (nd::aborted()) return false;
      // A positive step makes the numbers distinct and the last one the highest, so testing the
      // last against the limit covers the whole series.
      if (step > 0) break;
      nd::refuse(-107, 1);
    }
    // Widening STEP before the multiplication keeps the product out of 32-bit arithmetic. First
    // 9999999, step 1 and count 3 give 10000001.
    const double last = first + static_cast<double>(step) * (count - 1);
    if (!in_range(last)) {
      // Two answers, first number and step, are backed up because either may be the one to change.
      nd::refuse_number(-110, message_number(last), 2);
      continue;
    }
    bool passed = true;
    for (std::int32_t k = 0; k < count && passed; ++k) {
      std::int32_t node = NONEPT();
      // The loop stops at the first number that fails, so a refused series gives one report. The
      // products fit in 32 bits because the last number has passed the range test.
      passed = CHNDNO(first + k * step, mode, 2, node) == 0;
    }
    if (!passed) continue;
    // Numbers and counter are written only now, so a refused series leaves no trace in either.
    for (std::int32_t k = 0; k < count; ++k) {
      numbers[static_cast<std::size_t>(k)] = first + k * step;
      if (raise) nd::raise_next_node(first + k * step);
    }
    return true;
  }
}

// FIRST is the integer already typed in answer to the numbering question. It is checked like the
// later ones, and the prompt appears only when more numbers are needed. After an abort the numbers
// accepted so far stay in NUMBERS, and in mode 0 the counter has already moved.
bool number_list(std::int32_t mode, std::int32_t count, std::span<std::int32_t> numbers,
                 std::int32_t first) {
  CommandState& state = command_state();
  std::int32_t value = first;
  std::int32_t given = 0;
  for (;;) {
    std::int32_t node = NONEPT();
    bool accepted = CHNDNO(value, mode, 1, node) == 0;
    if (accepted) {
      const auto taken = numbers.first(static_cast<std::size_t>(given));
      // A repeat within the list must be caught here: in mode 0 the nodes do not exist yet, so
      // CHNDNO finds the number free both times.
      if (std::find(taken.begin(), taken.end(), value) != taken.end()) {
        nd::refuse_number(-101, value, 1);
        accepted = false;
      }
    }
    if (accepted) {
      numbers[static_cast<std::size_t>(given++)] = value;
      // The counter moves after each accepted number because it is the default of the next
      // question. The maximum keeps it from falling: with the counter at 9, a typed 3 leaves it at
      // 9 or above.
      if (mode == 0)
        state.next_node = skip_used_node_numbers(std::max(state.next_node, value + 1));
      if (given == count) return true;
    }
    if (mode != 0) DEFOFF();
    NXTINT(value, state.next_node, nd::filled(nd::prompt(-6516), count - given));
    if (nd::aborted()) return false;
  }
}

bool auto_numbers_fit(std::int32_t count, std::int32_t automatic) {
  const double last = command_state().next_node + static_cast<double>(count) - 1.0;
  if (in_range(last)) return true;
  // Under automatic numbering no answer was typed, so there is nothing to back up. Otherwise the
  // AUTO answer is taken back and the caller asks again.
  nd::refuse_number(-110, message_number(last), automatic != 0 ? 0 : 1);
  if (automatic != 0) give_up_automatic();
  return false;
}

bool single_node_number(std::int32_t mode, std::int32_t automatic, std::int32_t& number) {
  CommandState& state = command_state();
  if (mode == 0 && automatic != 0) {
    number = skip_used_node_numbers(state.next_node);
    // The counter is left on the number itself, not above it. NODEXP passes the number on to
    // make_node, which raises the counter once the node has been created.
    state.next_node = number;
    INSTXT(nd::number_text(number));
    WRILOG();
    // The test follows the skip because the skip can run past the highest legal number.
    if (in_range(number)) return true;
    nd::refuse_number(-110, number, 0);
    give_up_automatic();
    return false;
  }
  for (;;) {
    if (mode != 0) DEFOFF();
    NXTINT(number, state.next_node, nd::prompt(-6513));
    if (nd::aborted()) return false;
    // A typed number does not move the counter here either; a refused one is backed up and asked
    // again.
    std::int32_t node = NONEPT();
    if (CHNDNO(number, mode, 1, node) == 0) return true;
  }
}

}  // namespace node_numbers

// ---- INPNNO ---------------------------------------------------------------------------

void INPNNO(std::int32_t count, std::span<std::int32_t> numbers) {
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  CommandState& state = command_state();
  for (;;) {
    std::int32_t choice = kAuto;
    if (!ask_numbering(automatic, count, -1009, -1001, state.next_node, choice)) return;
    if (choice == kList) {
      node_numbers::number_list(0, count, numbers, GETINT());
      return;
    }
    if (choice == kStep) {
      node_numbers::number_series(0, count, numbers, true);
      return;
    }
    if (!node_numbers::auto_numbers_fit(count, automatic)) {
      // The command has already been ended by auto_numbers_fit, so the caller sees the abort
      // through TRMNAT().
      if (automatic != 0) return;
      continue;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      // Skipping comes before each number is taken, since used numbers may lie anywhere ahead.
      // With nodes 4 and 6 present and the counter at 4, three numbers are 5, 7 and 8, and the
      // counter ends at 9.
      state.next_node = skip_used_node_numbers(state.next_node);
      numbers[static_cast<std::size_t>(i)] = state.next_node;
      state.next_node += 1;
    }
    return;
  }
}

// ---- INPENO ---------------------------------------------------------------------------

namespace {

// STEP: a free first number, a non-zero step (downwards allowed) and no
// element anywhere on the series.
bool element_series(std::int32_t count, std::span<std::int32_t> numbers) {
  CommandState& state = command_state();
  for (;;) {
    std::int32_t first = 0;
    for (;;) {
      NXTINT(first, state.next_element, nd::prompt(-6607));
      if (nd::aborted()) return false;
      if (CHELNO(first, 0, 1) == 0) break;
    }
    std::int32_t step = 0;
    for (;;) {
      DEFOFF();
      NXTINT(step, 0, nd::prompt(-6608));
      if (nd::aborted()) return false;
      if (step != 0) break;
      nd::refuse(-207, 1);
    }
    const double last = first + static_cast<double>(step) * (count - 1);
    if (!in_range(last)) {
      nd::refuse_number(-208, message_number(last), 2);
      continue;
    }
    // The step may be negative, so the ends are sorted before they serve as an interval. The cast
    // is exact because the last number is in range.
    const std::int32_t low = std::min(first, static_cast<std::int32_t>(last));
    const std::int32_t high = std::max(first, static_cast<std::int32_t>(last));
    std::int32_t clash = 0;
    std::int32_t element = NONEPT();
    // One pass over the model's elements finds a clash, whatever the length of the series. The
    // number is kept rather than the pointer, because the loop advances once more before it tests
    // for the clash.
    for (GELFST(element); element != NONEPT() && clash == 0; GELNXT(element, element)) {
      std::int32_t number = 0;
      GELIDT(element, 206, number);
      // The remainder is zero only on the series, whatever the sign of the step. For 60, 55, 50,
      // element 50 gives -10 % -5 = 0 and clashes, while element 52 gives -3 and does not.
      if (number >= low && number <= high && (number - first) % step == 0) clash = number;
    }
    if (clash != 0) {
      nd::refuse_number(-204, clash, 2);
      continue;
    }
    for (std::int32_t k = 0; k < count; ++k) {
      numbers[static_cast<std::size_t>(k)] = first + k * step;
      // The counter must clear the highest number, which is the first one in a downward series:
      // 40, 35, 30 raises it to 41.
      if (state.next_element < first + k * step + 1) state.next_element = first + k * step + 1;
    }
    return true;
  }
}

void element_list(std::int32_t count, std::span<std::int32_t> numbers, std::int32_t value) {
  CommandState& state = command_state();
  std::int32_t given = 0;
  for (;;) {
    bool accepted = CHELNO(value, 0, 1) == 0;
    if (accepted) {
      const auto taken = numbers.first(static_cast<std::size_t>(given));
      // The elements are not created yet, so a repeat within the list shows up only in this
      // search.
      if (std::find(taken.begin(), taken.end(), value) != taken.end()) {
        nd::refuse_number(-204, value, 1);
        accepted = false;
      }
    }
    if (accepted) {
      numbers[static_cast<std::size_t>(given++)] = value;
      advance_next_element(value);
      if (given == count) return;
    }
    NXTINT(value, state.next_element, nd::filled(nd::prompt(-6606), count - given));
    if (nd::aborted()) return;
  }
}

}  // namespace

void INPENO(std::int32_t count, std::span<std::int32_t> numbers) {
  std::int32_t automatic = 0;
  AUTNUM(automatic);
  CommandState& state = command_state();
  for (;;) {
    std::int32_t choice = kAuto;
    if (!ask_numbering(automatic, count, -1010, -1003, state.next_element, choice)) return;
    if (choice == kList) {
      element_list(count, numbers, GETINT());
      return;
    }
    if (choice == kStep) {
      element_series(count, numbers);
      return;
    }
    const double last = state.next_element + static_cast<double>(count) - 1.0;
    if (!in_range(last)) {
      nd::refuse_number(-208, message_number(last), automatic != 0 ? 0 : 1);
      if (automatic != 0) return give_up_automatic();
      continue;
    }
    // Passing the number just below the counter keeps the counter's own number a candidate for the
    // first item.
    advance_next_element(state.next_element - 1);
    for (std::int32_t i = 0; i < count; ++i) {
      numbers[static_cast<std::size_t>(i)] = state.next_element;
      advance_next_element(state.next_element);
    }
    return;
  }
}

// ---- INPCSY -----------------------------------------------------------------------------

namespace {

// Shows the three-way list CODE with its own default and returns the alternative chosen. The
// caller must test for an abort before using the result.
std::int32_t ask_list(std::int32_t code) {
  std::string title(80, ' ');
  std::vector<std::string> alts(3, std::string(40, ' '));
  std::int32_t own = 0;
  std::int32_t nalt = 0;
  BLMNXA(code, 3, own, title, alts, nalt);
  std::int32_t choice = -1;
  NXTALT(choice, own, title, alts, nalt);
  return choice;
}

// An existing two-node element with local axes; its axes into AXES.
bool referenced_element(float tolerance, std::span<float, 9> axes) {
  for (;;) {
    std::int32_t number = 0;
    DEFOFF();
    NXTINT(number, 0, nd::prompt(-6622));
    if (nd::aborted()) return false;
    std::int32_t element = NONEPT();
    // An out-of-range number is not looked up and leaves the element null, so it gets the same
    // message as an unknown one.
    if (in_range(number)) GIPELB(number, element);
    if (element == NONEPT()) {
      nd::refuse_number(-301, number, 1);
      continue;
    }
    std::int32_t deflt = 0;
    std::int32_t status = 0;
    // A non-zero status means the element yields no local axes, as with a beam of zero length;
    // another element is then asked for.
    TRMELM(element, tolerance, axes, deflt, status);
    if (status == 0) return true;
    nd::refuse_number(-213, number, 1);
  }
}

}  // namespace

void INPCSY(std::int32_t& transformation) {
  float tolerance = 0.0f;
  GETR(ctl::kUnitVectorTolerance, tolerance);
  const std::int32_t kind = ask_list(-125);
  if (nd::aborted()) return;
  if (kind == 3) {  // TRANSFORMATION
    for (;;) {
      std::int32_t number = 0;
      DEFOFF();
      NXTINT(number, 0, nd::prompt(-7023));
      if (nd::aborted()) return;
      std::int32_t found = NONEPT();
      GIPTRN(number, found);
      if (found != NONEPT()) {
        transformation = found;
        return;
      }
      nd::refuse_number(-7018, number, 1);
    }
  }
  if (kind != 2) {  // GLOBAL
    transformation = NONEPT();
    return;
  }
  float axes[9];
  if (!referenced_element(tolerance, axes)) return;
  // Which of the element's axes become the transformation's X, Y, Z.
  static constexpr int kOrder[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
  const std::int32_t correspondence = ask_list(-141);
  if (nd::aborted()) return;
  // The clamp keeps the row index within 0..2. The second row, {1, 2, 0}, makes the element's y
  // the new X, its z the new Y and its x the new Z.
  const int* order = kOrder[std::clamp(correspondence, 1, 3) - 1];
  // Nine values receive the three axes, three components each; the last three stay zero.
  float values[12] = {};
  for (int axis = 0; axis < 3; ++axis)
    for (int c = 0; c < 3; ++c) values[3 * axis + c] = axes[3 * order[axis] + c];
  for (;;) {
    std::int32_t number = 0;
    DEFOFF();
    NXTINT(number, 0, nd::prompt(-7023));
    if (nd::aborted()) return;
    if (!in_range(number)) {
      nd::refuse_number(-7019, number, 1);
      continue;
    }
    std::int32_t found = NONEPT();
    GIPTRN(number, found);
    if (found != NONEPT()) {
      nd::refuse_number(-7020, number, 1);
      continue;
    }
    std::int32_t created = NONEPT();
    std::int32_t status = 0;
    NEWTRN(number, values, created, status);
    // After a failed creation the caller's transformation and the counter are both unchanged, as
    // they are set only below.
    if (status != 0) return;
    CommandState& state = command_state();
    if (state.next_transformation < number + 1) state.next_transformation = number + 1;
    transformation = created;
    return;
  }
}

void INPECS(std::int32_t& transformation) { INPCSY(transformation); }

}  // namespace blm
