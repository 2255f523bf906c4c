// CHANGE LOAD TO-MASSES: loads of the load case in hand that are the weight
// of a mass under the gravity of another load case become masses at the
// nodes and are deleted as loads. ELOD2M treats element point and
// distributed loads, the node part below treats node forces.
//
// Only real loads are converted, and only when the force is a non-negative
// multiple of the gravity vector within the unit-vector tolerance; every
// other load stays as it was. The walks fetch the next load and the next
// head before the current load may be deleted (deleting the last load of a
// head deletes the head).
#include <algorithm>
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/geometry.h"
#include "modelling/loads/load_support.h"
#include "modelling/loads/loads.h"
#include "modelling/sets/sets.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using namespace loads;

constexpr std::int32_t kNone = NONEPT();

// Refusals are named one by one for the first five only.
constexpr std::int32_t kNamed = 5;

// The components of a load given in element axes (system 2) or in a
// transformation (system 3) brought into global coordinates; ROUTINE names
// the system error when the element has no axes.
void to_global_system(std::int32_t load, std::string_view routine, float* q1, float* q2) {
  std::int32_t system = 0, element = kNone, trn = kNone;
  GLODIT(load, system, element, trn);
  std::array<float, 9> axes{};
  if (system == 2) {
    std::int32_t deflt = 0, status = 0;
    TRMELM(element, real_item(ctl::kUnitVectorTolerance), axes, deflt, status);
    if (status != 0) MSGSYS(routine);
  } else if (system == 3) {
    axes = transformation_axes(trn);
  } else {
    return;
  }
  to_global(axes, q1);
  if (q2 != nullptr) to_global(axes, q2);
}

// Calls F(head, owner) for every head of load kind KIND (code 50 + KIND) in
// load case LC whose owner is selected.
template <class F>
void each_selected_head(std::int32_t lc, std::int32_t kind, F&& f) {
  if (lc == kNone) return;
  std::int32_t head = kNone;
  GLCAIP(lc, 50 + kind, head);
  while (head != kNone) {
    std::int32_t next = kNone, owner = kNone;
    GLHDIP(head, 16, next);
    GLHDIP(head, 20, owner);
    if (is_selected(kind, owner)) f(head, owner);
    head = next;
  }
}

// Calls F(load) for every load of HEAD whose type code is CODE.
template <class F>
void each_load_of_code(std::int32_t head, std::int32_t code, F&& f) {
  std::int32_t load = kNone;
  GIPLDF(head, load);
  while (load != kNone) {
    std::int32_t next = kNone;
    GLODNX(load, next);
    std::int32_t key[2] = {0, 0};
    GLODIX(load, 2, key);
    if (key[0] == code) f(load);
    load = next;
  }
}

// Counts of the node-load conversion.
struct NodeTally {
  std::int32_t not_parallel = 0;
  std::int32_t with_moment = 0;
  std::int32_t converted = 0;
};

void convert_node_force(std::int32_t node, std::int32_t load, const float* g, NodeTally& tally) {
  LoadArrays a = read_load(load);
  if (a.ni != 1 || (a.nr != 6 && a.nr != 12)) {
    upper_seam().WRIMSG(-24);
    MSGSYS("LOAD  ");
  }
  if (a.ints[0] != 0) return;
  float* force = &a.reals[0];
  to_global_system(load, "LOAD  ", force, nullptr);
  float mass = 0.0f;
  std::int32_t axis = -1;
  if (!weight_ratio(force, nullptr, g, real_item(ctl::kUnitVectorTolerance), mass, axis)) {
    if (++tally.not_parallel <= kNamed) say_int(-7037, node_number(node), -1);
    return;
  }
  if (a.reals[3] != 0.0f || a.reals[4] != 0.0f || a.reals[5] != 0.0f) {
    if (++tally.with_moment <= kNamed) say_int(-7038, node_number(node), -1);
    return;
  }
  add_mass(node, mass);
  DELLOD(load);
  ++tally.converted;
}

// The node part of TO-MASSES; false when the handler ends.
bool node_forces_to_masses(std::int32_t lcase, const float* g) {
  std::int32_t count = 0, mode = 0, status = 0;
  std::array<std::int32_t, 3> ends = {kNone, kNone, kNone};
  SELNOD(1, count, mode, ends, status);
  if (status != 1 || aborted()) return false;
  if (count > 0) {
    std::int32_t lc = kNone;
    GIPLCA(lcase, lc);
    NodeTally tally;
    each_selected_head(lc, 2, [&](std::int32_t head, std::int32_t node) {
      each_load_of_code(head, 3, [&](std::int32_t load) { convert_node_force(node, load, g, tally); });
    });
    if (tally.not_parallel > kNamed) say_int(-7039, tally.not_parallel, -1);
    if (tally.with_moment > kNamed) say_int(-7040, tally.with_moment, -1);
    say_int(-7041, tally.converted, 0);
  }
  CMDEND();
  return true;
}

enum class Answer { Ready, Back, Stop };

// The load converted (WHICH 0 element distributed loads, 1 element point
// loads, 2 node forces, kept until another is chosen) and the gravity G of
// the gravity load case; asked again while that load case cannot serve.
Answer ask_gravity_case(std::int32_t lcase, std::int32_t& which, std::array<float, 3>& g) {
  for (;;) {
    std::int32_t choice = 0, number = 0;
    if (!ask_list_or_int(-2017, lcase, choice, number)) return Answer::Stop;
    if (choice == 4) return Answer::Back;
    // A load case that cannot serve is a refused answer: the answers that
    // led to it (the kind of loads too, when it came first) are taken back
    // and the first list asked again; a command file stops there.
    std::int32_t answers = 1;
    const std::int32_t which_before = which;
    if (choice != 0) {
      which = choice - 1;
      if (!ask_list_or_int(-2018, lcase, choice, number)) return Answer::Stop;
      if (choice != 0) return Answer::Back;
      answers = 2;
    }
    std::int32_t lc = kNone;
    GIPLCA(number, lc);
    const std::int32_t load = lc == kNone ? kNone : structure_load(number, 1);
    if (load != kNone) {
      const LoadArrays stored = read_load(load);
      std::copy_n(stored.reals.begin(), 3, g.begin());
      if (g[0] != 0.0f || g[1] != 0.0f || g[2] != 0.0f) return Answer::Ready;
    }
    if (lc == kNone)
      say_int(-7001, number, -1);
    else if (load == kNone)
      say(-7017, -1);
    else
      say(-7036, -1);
    which = which_before;
    NEWTRY(answers);
  }
}

}  // namespace

namespace loads {

bool to_masses(std::int32_t lcase) {
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  if (nodes == 0) {
    say(-206, -1);
    NEWTRY(1);
    return true;
  }
  std::int32_t which = 2;
  std::array<float, 3> g{};
  const Answer answer = ask_gravity_case(lcase, which, g);
  if (answer != Answer::Ready) return answer == Answer::Back;
  if (which == 2) return node_forces_to_masses(lcase, g.data());

  std::int32_t lc = kNone, nr = 0, status = 0;
  GIPLCA(lcase, lc);
  ELOD2M(lc, which, g, nr, status);
  if (aborted() || (status != 1 && status != -2)) return false;
  CMDEND();
  return true;
}

}  // namespace loads

void ELOD2M(std::int32_t LC, std::int32_t POINT, std::span<const float> GRAVITY,
            std::int32_t& NR, std::int32_t& STATUS) {
  if (GRAVITY.size() < 3) MSGSYS("ELOD2M");
  NR = 17;
  std::int32_t count = 0, mode = 0;
  std::array<std::int32_t, 3> ends = {kNone, kNone, kNone};
  SELELM(1, count, mode, ends, STATUS);
  if (aborted() || STATUS != 1) return;
  if (count < 1) {
    STATUS = -2;
    return;
  }
  const float* g = GRAVITY.data();
  const float tol = real_item(ctl::kUnitVectorTolerance);
  const std::int32_t form = POINT == 1 ? 2 : 1;
  std::int32_t not_parallel = 0, converted = 0;
  each_selected_head(LC, 4, [&](std::int32_t head, std::int32_t element) {
    each_load_of_code(head, 4, [&](std::int32_t load) {
      LoadArrays a = read_load(load);
      if (a.ni < 2 || a.ints[0] != 0 || a.ints[1] != form) return;
      float* q1 = &a.reals[2];
      float* q2 = &a.reals[5];
      to_global_system(load, "ELOD2M", q1, q2);
      float ratio = 0.0f;
      std::int32_t axis = -1;
      if (!weight_ratio(q1, q2, g, tol, ratio, axis)) {
        if (++not_parallel <= kNamed) say_int(-7042, element_number(element), -1);
        return;
      }
      float length = 0.0f;
      std::int32_t status = 0;
      ELFLEN(element, a.ni >= 7 ? a.ints[6] : 0, length, status);
      if (status != 0 || length <= 0.0f || axis < 0) return;
      const float qa = q1[axis], qb = q2[axis], ga = g[axis];
      const float d1 = a.reals[0], d2 = a.reals[1];
      float share1 = 0.0f, share2 = 0.0f;
      if (POINT == 1) {
        share1 = qa * (length - d1) / length;
        share2 = qa * d1 / length;
      } else {
        const float loaded = length - d1 - d2;
        const float f1 = qa * loaded / 2.0f;
        const float f2 = qb * loaded / 2.0f;
        share1 = (f1 * (d2 + 2.0f * loaded / 3.0f) + f2 * (d2 + loaded / 3.0f)) / length;
        share2 = (f2 * (d1 + 2.0f * loaded / 3.0f) + f1 * (d1 + loaded / 3.0f)) / length;
      }
      std::int32_t nodes[2] = {kNone, kNone}, nnod = 0;
      GELBIP(element, 2, nodes, nnod);
      add_mass(nodes[0], share1 / ga);
      add_mass(nodes[1], share2 / ga);
      DELLOD(load);
      ++converted;
    });
  });
  if (not_parallel > kNamed) say_int(-7043, not_parallel, -1);
  say_int(-7044, converted, 0);
}

}  // namespace blm
