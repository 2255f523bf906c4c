// LODINP: the values of one node or element load, asked component by
// component into the array the LOAD command stores.
//
// Layout of the array (positions from 1):
//   forms 1-3 (node):         1-6 components X Y Z RX RY RZ, 7-12 their
//                             second part (imaginary value or phase angle);
//   forms 4, 5, 9 (element):  1, 2 distances of point 1 and 2, 3-5 and 6-8
//                             the forces at point 1 and 2, 9-11 and 12-14
//                             their second part;
//   forms 6, 7 (temperature): 1 (and 2) the difference from the reference.
// The prompts of a form sit in the prompt table in a fixed pattern: the
// translational base code, the rotational one below it, the imaginary pair
// two below and the phase-angle pair four below.
#include <algorithm>
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "modelling/loads/load_support.h"
#include "modelling/loads/loads.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using loads::ask_real;
using loads::prompt_with;

constexpr std::string_view kAxis[3] = {"X", "Y", "Z"};
constexpr std::string_view kPoint[2] = {"1", "2"};

// What a component form asks.
struct Form {
  std::int32_t base = 0;     // prompt of the first translational component
  std::int32_t components = 0;
  std::int32_t points = 0;
  bool element = false;      // positions of forms 4, 5, 9
  bool distances = false;    // forms 4 and 5
};

Form form_of(std::int32_t form) {
  switch (form) {
    case 1: return {-7001, 6, 1, false, false};
    case 2: return {-7007, 6, 1, false, false};
    case 3: return {-7013, 6, 1, false, false};
    case 4: return {-7001, 3, 2, true, true};
    case 5: return {-7001, 3, 1, true, true};
    case 9: return {-7001, 3, 2, true, false};
    default: MSGSYS("LODINP");
  }
}

// Asks COUNT components of point P with prompts from BASE into V (0-based
// positions FIRST...); every value given that is not 0.0 clears ZERO. The
// defaults are the current values, or 0.0 when ZERO_DEFAULT. False on abort.
bool ask_components(std::int32_t base, std::int32_t count, std::span<float> v,
                    std::size_t first, bool zero_default, std::int32_t& zero,
                    std::int32_t& answers) {
  for (std::int32_t c = 0; c < count; ++c) {
    const std::int32_t code = base - (c >= 3 ? 1 : 0);
    float& slot = v[first + static_cast<std::size_t>(c)];
    float answer = 0.0f;
    if (!ask_real(prompt_with(code, {kAxis[c % 3]}), zero_default ? 0.0f : slot, true, answer))
      return false;
    ++answers;
    slot = answer;
    if (answer != 0.0f) zero = 0;
  }
  return true;
}

// The distance of point P (0 or 1) into V[P]; refused while negative or
// while CHECK refuses it.
bool ask_distance(std::int32_t p, bool has_default, std::span<float> v, const DistanceCheck& check,
                  std::int32_t& answers) {
  const std::int32_t code = int_item(ctl::kElementLoadDistance) == 0 ? -7034 : -7035;
  const std::string text = prompt_with(code, {kPoint[p]});
  float& slot = v[static_cast<std::size_t>(p)];
  for (;;) {
    float answer = 0.0f;
    if (!ask_real(text, slot, has_default, answer)) return false;
    if (answer < 0.0f) {
      loads::say(-7013, -1);
      NEWTRY(1);
      continue;
    }
    const float before = slot;
    slot = answer;
    if (!check || check(p, v)) {
      ++answers;
      return true;
    }
    // The refused distance is not offered again as the default.
    slot = before;
    NEWTRY(1);
  }
}

void temperatures(std::int32_t form, std::span<float> v, std::int32_t& zero,
                  std::int32_t& answers) {
  const std::int32_t count = form == 6 ? 1 : 2;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::string text = form == 6 ? loads::prompt(-7029) : prompt_with(-7030, {kPoint[k]});
    float answer = 0.0f;
    if (!ask_real(text, v[static_cast<std::size_t>(k)], true, answer)) return;
    ++answers;
    v[static_cast<std::size_t>(k)] = answer;
    if (answer != 0.0f) zero = 0;
  }
}

}  // namespace

void LODINP(std::int32_t MODE, std::int32_t FORM, std::int32_t& CPLX, std::int32_t NR,
            std::span<float> VALUES, std::int32_t& ZERO) {
  std::int32_t answers = 0;
  load_values(MODE, FORM, CPLX, NR, VALUES, ZERO, {}, answers);
}

void load_values(std::int32_t MODE, std::int32_t FORM, std::int32_t& CPLX, std::int32_t NR,
                 std::span<float> VALUES, std::int32_t& ZERO, const DistanceCheck& check,
                 std::int32_t& answers) {
  answers = 0;
  const bool change = MODE != 0;
  const std::size_t needed = FORM == 6 ? 1 : FORM == 7 ? 2 : FORM <= 3 ? 12 : 14;
  if (FORM < 1 || FORM > 9 || FORM == 8 || VALUES.size() < needed) MSGSYS("LODINP");
  ZERO = 1;
  if (!change) {
    const std::size_t n = std::min(VALUES.size(), static_cast<std::size_t>(std::max(NR, 0)));
    std::fill_n(VALUES.begin(), n, 0.0f);
  }
  if (FORM == 6 || FORM == 7) return temperatures(FORM, VALUES, ZERO, answers);

  const Form f = form_of(FORM);
  const bool was_complex = change && (CPLX == 1 || CPLX == 2);
  std::int32_t flag = 0;
  std::int32_t complex_base = 0;
  for (std::int32_t p = 0; p < f.points; ++p) {
    const std::size_t real_first = f.element ? 2 + 3 * static_cast<std::size_t>(p) : 0;
    const std::size_t second_first = f.element ? 8 + 3 * static_cast<std::size_t>(p) : 6;
    if (!ask_components(f.base, f.components, VALUES, real_first, false, ZERO, answers)) return;
    if (p == 0) {
      std::int32_t choice = 0;
      if (!loads::ask_list(-2006, choice, was_complex ? CPLX : 3)) return;
      ++answers;
      if (choice < 1 || choice > 3) MSGSYS("LODINP");
      flag = choice == 3 ? 0 : choice;
      complex_base = f.base - 2 * flag;
    }
    if (flag != 0) {
      if (!ask_components(complex_base, f.components, VALUES, second_first, !was_complex, ZERO,
                          answers))
        return;
    } else {
      std::fill_n(VALUES.begin() + static_cast<std::ptrdiff_t>(second_first), f.components, 0.0f);
    }
    if (f.distances && !ask_distance(p, FORM == 4 || change, VALUES, check, answers)) return;
  }
  CPLX = flag;
}

}  // namespace blm
