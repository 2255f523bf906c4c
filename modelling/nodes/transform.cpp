// TRANSFORMATION and CHANGE TRANSFORMATION: numbered local Cartesian
// systems from two direction vectors.
//
// e1 runs along the second-point delta d; e2 is normal to the plane of d
// and the guiding delta g; e3 = e1 x e2 lies in that plane on g's side, so
// (e1, e2, e3) is right-handed and orthonormal.
#include <array>
#include <string>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/node_numbers.h"
#include "modelling/nodes/nodes.h"
#include "runtime/maths/maths.h"

namespace blm {

namespace nd = node_dialog;

namespace {

// The number of the transformation to define (MODE 0) or change, and the
// record of a changed one. False after END or an abort.
bool ask_number(std::int32_t mode, std::int32_t& number, std::int32_t& record) {
  const std::int32_t deflt = mode == 0 ? command_state().next_transformation : nd::kNoDefault;
  for (;;) {
    if (nd::number_or_end(nd::prompt(-7023), deflt, number) != nd::Answer::Number) return false;
    if (!node_numbers::in_range(number)) {
      nd::refuse_number(-7019, number, 1);
      continue;
    }
    record = NONEPT();
    GIPTRN(number, record);
    if (mode == 0 && record != NONEPT()) {
      nd::refuse_number(-7020, number, 1);
    } else if (mode != 0 && record == NONEPT()) {
      nd::refuse_number(-7024, number, 1);
    } else {
      return true;
    }
  }
}

// Three components asked with prompt PROMPT ("... $" with the axis letter),
// no default. False after an abort.
bool ask_vector(std::int32_t prompt, std::array<float, 3>& v) {
  for (int k = 0; k < 3; ++k) {
    DEFOFF();
    NXTREA(v[static_cast<std::size_t>(k)], 0.0f,
           nd::filled_text(nd::prompt(prompt), std::string(1, nd::axis_letter(k))));
    if (nd::aborted()) return false;
  }
  return true;
}

// The twelve values of the record: e1, e2, e3 and a zero translation.
bool ask_axes(std::array<float, 12>& values) {
  float bound = 0.0f;
  GETR(ctl::kAngleTolerance, bound);
  for (;;) {
    std::array<float, 3> d{};
    std::array<float, 3> g{};
    if (!ask_vector(-7024, d) || !ask_vector(-7025, g)) return false;
    std::array<float, 3> e1{};
    std::array<float, 3> e2{};
    std::array<float, 3> e3{};
    std::int32_t ok = 0;
    if (VECLEN(3, d.data()) != 0.0f) {
      VECNRM(d.data(), 3, e1.data());
      CRSUNI(g, e1, bound, e2, ok);
    }
    if (ok != 1) {
      nd::refuse(-7021, 6);
      continue;
    }
    CRSUNI(e1, e2, bound, e3, ok);
    values = {e1[0], e1[1], e1[2], e2[0], e2[1], e2[2], e3[0], e3[1], e3[2], 0.0f, 0.0f, 0.0f};
    return true;
  }
}

}  // namespace

void TRANCM(std::int32_t& mode, std::int32_t& status) {
  status = 1;
  for (;;) {
    std::int32_t number = 0;
    std::int32_t record = NONEPT();
    std::array<float, 12> values{};
    if (!ask_number(mode, number, record) || !ask_axes(values)) {
      status = -1;
      return;
    }
    if (mode == 0) {
      std::int32_t made = 0;
      NEWTRN(number, values, record, made);
      if (made != 0) {
        status = made;
        return;
      }
      CommandState& state = command_state();
      if (state.next_transformation < number + 1) state.next_transformation = number + 1;
    } else {
      PTRNP(record, number, values);
    }
    CMDEND();
  }
}

}  // namespace blm
