// PROPERTY ECCENTRICITY and CHANGE ECCENTRICITY: one offset per element end,
// given globally, in a reference element's axes or in a transformation,
// written to both ends of every selected beam and truss.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/alignment.h"
#include "modelling/elements/eccentricity.h"
#include "modelling/elements/eccentricity_support.h"
#include "modelling/elements/geometry.h"
#include "modelling/sets/sets.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using Matrix = std::array<float, 9>;  // 3 x 3 by columns
using Offset = std::array<float, 6>;

// Individual messages about refused elements stop after this many.
constexpr std::int32_t kNamed = 5;

// Any nonzero TRMNAT ends the command here, so this test follows each prompt before its answer is
// used.
bool aborted() { return TRMNAT() != 0; }

// reference_axes switches this on before its prompt and off directly after it, ahead of every
// return, so no way out of the command leaves element picking on.
void pick_elements(bool on) { program_seam().PCKSTA(20, on ? 1 : 0); }

// TEXT with its "$" fields filled by VALUES (integers) and LETTER (a text).
std::string filled(std::string_view text, std::initializer_list<std::int32_t> values,
                   std::string_view letter = {}) {
  // The text is built in the message buffer: MSGPUT sets the template and the later calls fill its
  // fields in order, the integers first and the letter last. A template must have its fields in
  // that order.
  MSGPUT(text);
  for (const std::int32_t v : values) MSGINT(v);
  if (!letter.empty()) MSGTXT(letter);
  std::string out(80, ' ');
  std::int32_t len = 0;
  MSGGET(out, len);
  // A negative length would turn into a huge size_t; the clamp makes it an empty text instead.
  return out.substr(0, static_cast<std::size_t>(std::max(len, 0)));
}

std::string prompt_text(std::int32_t code) {
  std::string text(40, ' ');
  BLMNXT(code, text);
  return text;
}

// MESSAGE must have one integer field. MSGUSE comes last because it issues what the two calls
// before it have put together.
void report(std::int32_t message, std::int32_t value) {
  BLMMSG(message);
  MSGINT(value);
  MSGUSE(-1);
}

std::int32_t number_of(std::int32_t element) {
  std::int32_t number = 0;
  GELIDT(element, 206, number);
  return number;
}

// LOCAL: the axes of the element the user names for END. False when the
// command ends (END or an abort).
bool reference_axes(std::int32_t end, float tol, Matrix& m) {
  std::string title(40, ' ');
  std::vector<std::string> alts(2, std::string(40, ' '));
  std::int32_t deflt = 0, count = 0;
  BLMNXA(-124, static_cast<std::int32_t>(alts.size()), deflt, title, alts, count);
  const std::string prompt = filled(prompt_text(-6524), {end});
  for (;;) {
    std::int32_t choice = 0;
    pick_elements(true);
    ALTINT();
    // End 1 gets no default, while end 2 passes on the default that came with the list.
    if (end == 1) DEFOFF();
    NXTALT(choice, end == 1 ? 0 : deflt, prompt, alts, count);
    pick_elements(false);
    if (aborted() || choice != 0) return false;
    // Choice 0 means that a number was typed instead of one of the alternatives, and GETINT
    // fetches that number. Any other choice has already ended the command above.
    const std::int32_t n = GETINT();
    std::int32_t highest = 0;
    GETI(ctl::kLargestNumber, highest);
    std::int32_t element = NONEPT();
    // A number outside the range skips the lookup, leaves the pointer null and is reported just
    // like an undefined element.
    if (n >= 1 && n < highest) GIPELB(n, element);
    if (element == NONEPT()) {
      report(-301, n);
      NEWTRY(1);
      continue;
    }
    std::int32_t flag = 0, status = 0;
    // An element can exist and still have no axes, for example a spring with one node. It is
    // refused and asked for again; the loop stays in this function, so the user answers with just
    // a new number.
    TRMELM(element, tol, m, flag, status);
    if (status == 0) return true;
    report(-213, n);
    NEWTRY(1);
  }
}

// TRANSFORMATION: the axes of the transformation the user names. False
// after an abort.
bool transformation_axes(Matrix& m) {
  const std::string prompt = prompt_text(-7023);
  for (;;) {
    std::int32_t n = 0;
    // Called inside the loop so that it applies to each new attempt as well, not just to the
    // first.
    DEFOFF();
    NXTINT(n, 0, prompt);
    if (aborted()) return false;
    std::int32_t trn = NONEPT();
    GIPTRN(n, trn);
    if (trn != NONEPT()) {
      std::int32_t number = 0;
      std::array<float, 12> t{};
      GTRNP(trn, number, t);
      // The first nine of the twelve reals are the three axes by columns, the layout of Matrix.
      // The last three are dropped, since an offset is a difference between points and must only
      // be turned, not shifted.
      std::copy(t.begin(), t.begin() + 9, m.begin());
      return true;
    }
    report(-7018, n);
    NEWTRY(1);
  }
}

// The system and the three components of END; OFFSET the global offset.
// False when the command ends.
bool ask_offset(std::int32_t end, float tol, Offset& offset) {
  std::string title(40, ' ');
  std::vector<std::string> alts(3, std::string(40, ' '));
  std::int32_t deflt = 0, count = 0, choice = 0;
  BLMNXA(-121, static_cast<std::int32_t>(alts.size()), deflt, title, alts, count);
  NXTALT(choice, deflt, filled(title, {end}), alts, count);
  if (aborted()) return false;
  Matrix m{};
  MATZER(m.data(), 3, 3);
  // The second question is asked only for choices 2 and 3, which fill m from the model. A false
  // result is passed up and ends the whole command.
  if (choice == 2 && !reference_axes(end, tol, m)) return false;
  if (choice == 3 && !transformation_axes(m)) return false;
  std::array<float, 3> components{};
  const std::string pattern = prompt_text(-6618);
  for (std::size_t i = 0; i < 3; ++i) {
    // Gives X, Y and Z in turn for the prompt; the closing null is needed because the array is
    // handed on as a C string.
    const char letter[2] = {static_cast<char>('X' + i), '\0'};
    NXTREA(components[i], 0.0f, filled(pattern, {end}, letter));
    if (aborted()) return false;
  }
  std::array<float, 3> global{};
  // The sum of each component times its axis. With the reference axes x = +Y and y = -X, the
  // components (0, 0.3, 0) give 0.3 * (-1, 0, 0) = (-0.3, 0, 0).
  MATMUL(m.data(), components.data(), global.data(), 3, 3, 1);
  offset = {global[0], global[1], global[2], 0.0f, 0.0f, 0.0f};
  return true;
}

}  // namespace

void ECC(std::int32_t& mode) {
  float tol = 0.0f;
  GETR(ctl::kUnitVectorTolerance, tol);
  std::array<std::int32_t, 3> nodes{NONEPT(), NONEPT(), NONEPT()};
  std::int32_t nsel = 0, smode = 0, status = 0;
  SELELM(1, nsel, smode, nodes, status);
  if (aborted() || status != 1 || nsel < 1) return;

  std::array<Offset, 2> offset{};
  // Both ends are asked for before the first record is written, so ending the dialogue at end 2
  // leaves the model as it was.
  for (std::int32_t end = 1; end <= 2; ++end)
    if (!ask_offset(end, tol, offset[static_cast<std::size_t>(end - 1)])) return;

  std::int32_t wrong_type = 0, undefined = 0;
  std::int32_t element = NONEPT();
  GELFST(element);
  for (; element != NONEPT(); GELNXT(element, element)) {
    std::int32_t mark = 0;
    GELTG(element, 1, mark);
    if (mark != 1) continue;
    std::int32_t type = 0;
    GELIDT(element, 207, type);
    // Types 10 and 15 are the beams and trusses; everything else selected is counted and refused.
    if (type != 10 && type != 15) {
      // The counter runs on after the messages stop, so the summary gives the full count: with 7
      // refused elements, five are named and the last line says 7.
      if (++wrong_type <= kNamed) report(-410, number_of(element));
      continue;
    }
    std::int32_t end_element = NONEPT(), end_node = NONEPT(), flag = 0;
    ALIEND(element, end_element, end_node, flag);
    if (flag == -1) {
      MSGPUT("ELEMENT $$$$$$$$ IS NOT AT THE END OF ALIGNED ELEMENTS");
      MSGINT(number_of(element));
      MSGUSE(-1);
      continue;
    }
    if (mode == 1) {
      std::int32_t ecc1 = NONEPT(), ecc2 = NONEPT();
      GELIP(element, 1, 9, ecc1);
      GELIP(element, 2, 9, ecc2);
      // One record is enough for CHANGE; an end without one then gets a new record from the
      // storing below.
      if (ecc1 == NONEPT() && ecc2 == NONEPT()) {
        if (++undefined <= kNamed) report(-406, number_of(element));
        continue;
      }
    }
    for (std::int32_t end = 1; end <= 2; ++end) {
      // An existing record is rewritten in place, so other element ends linked to it get the new
      // offset too, even if their elements were not selected.
      const std::int32_t st =
          store_end_eccentricity(element, end, offset[static_cast<std::size_t>(end - 1)]);
      // A negative status is reported and the loop goes on with the next end; a positive one ends
      // the command for all remaining elements.
      if (st < 0) MSGSYS("ECC");
      if (st > 0) return;
    }
    // Must follow the storing of both ends, so that the alignment is updated with the final
    // offsets.
    UPDALI(element, 1);
  }
  UPDALI(NONEPT(), 1);
  if (undefined > kNamed) report(-408, undefined);
  if (wrong_type > kNamed) report(-411, wrong_type);
}

}  // namespace blm
