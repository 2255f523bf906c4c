// GENERATE X-BRACING, K-BRACING and T-BRACING: one bracing after another
// until END or an abort. All questions of a bracing are answered and all
// its checks passed before anything of it is made; a refused bracing is
// asked again from its first node.
#include <array>
#include <string>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "jacket/concepts/concepts.h"
#include "jacket/generate/generate.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_dialog.h"
#include "modelling/nodes/nodes.h"
#include "runtime/maths/maths.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace nd = node_dialog;

namespace {

enum class Got { Item, End, Abort };

// Refusal of an element that belongs to a member concept (no numbered
// message has its text).
constexpr std::int32_t kInConcept = 1;

void element_picking(bool on) { program_seam().PCKSTA(20, on ? 1 : 0); }

// An existing node asked with prompt CODE (list -142, END allowed); an
// undefined number is refused and asked again.
Got existing_node(std::int32_t code, std::int32_t& node) {
  for (;;) {
    std::int32_t number = 0;
    const nd::Answer answer = nd::number_or_end(nd::prompt(code), nd::kNoDefault, number);
    if (answer == nd::Answer::Abort) return Got::Abort;
    if (answer == nd::Answer::End) return Got::End;
    node = NONEPT();
    GIPNOD(number, node);
    if (node != NONEPT()) return Got::Item;
    nd::refuse_number(-105, number, 1);
  }
}

// An existing element asked with list -124 "ELEMENT NUMBER" (END allowed),
// element picking on while it is asked.
Got existing_element(std::int32_t& element) {
  std::string title(80, ' ');
  std::vector<std::string> alts(1, std::string(40, ' '));
  std::int32_t deflt = 0;
  std::int32_t count = 0;
  BLMNXA(-124, 1, deflt, title, alts, count);
  element_picking(true);
  for (;;) {
    ALTINT();
    DEFOFF();
    std::int32_t choice = -1;
    NXTALT(choice, 0, title, alts, count);
    if (nd::aborted()) return Got::Abort;
    if (choice != 0) return Got::End;
    const std::int32_t number = GETINT();
    element = NONEPT();
    if (!ELFREE(number)) GIPELB(number, element);
    if (element != NONEPT()) {
      element_picking(false);
      return Got::Item;
    }
    nd::refuse(-303, 1);
  }
}

// Reports refusal CODE and backs up NTRY answers.
void refuse(std::int32_t code, std::int32_t ntry) {
  if (code == kInConcept) {
    MSGPUT("Element is part of concept, unable to split");
    MSGUSE(-1);
    NEWTRY(ntry);
  } else {
    nd::refuse(code, ntry);
  }
}

// The element a bracing splits, with its end nodes and their coordinates.
struct Chord {
  std::int32_t element = NONEPT();
  std::int32_t a = NONEPT();
  std::int32_t b = NONEPT();
  nd::Point pa;
  nd::Point pb;
};

// Asks the element to split (node picking off first) and makes the checks
// that do not need geometry: no node of BRACED may be an end node of it,
// and it may belong to no member concept. REFUSAL: the message of the
// first failing check, else 0.
Got chord_for(std::span<const std::int32_t> braced, Chord& c, std::int32_t& refusal) {
  nd::node_picking(false);
  const Got got = existing_element(c.element);
  if (got != Got::Item) return got;
  std::int32_t nodes[2] = {NONEPT(), NONEPT()};
  std::int32_t count = 0;
  GELBIP(c.element, 2, nodes, count);
  c.a = nodes[0];
  c.b = nodes[1];
  c.pa = nd::coordinates(c.a);
  c.pb = nd::coordinates(c.b);
  refusal = 0;
  for (std::int32_t node : braced)
    if (node == c.a || node == c.b) refusal = -322;
  if (refusal != 0) return got;
  std::int32_t segment = NONEPT();
  std::int32_t member = NONEPT();
  std::array<std::int32_t, 3> counts{};
  std::int32_t status = 0;
  CONELM(c.element, 2, segment, member, counts, status);
  if (segment != NONEPT()) refusal = kInConcept;
  return got;
}

float real_parameter(std::int32_t code) {
  float value = 0.0f;
  GETR(code, value);
  return value;
}

}  // namespace

void GENXBR(std::int32_t type, std::int32_t nonstructural) {
  for (;;) {
    std::int32_t n[4] = {NONEPT(), NONEPT(), NONEPT(), NONEPT()};
    std::array<float, 3> crossing{};
    std::int32_t end = 0;
    INPLSP(2, n[0], n[1], n[2], n[3], crossing, end);
    if (nd::aborted() || end != 0) return;
    std::int32_t node_number[1] = {0};
    INPNNO(1, node_number);
    if (nd::aborted()) return;
    std::int32_t element_numbers[4] = {0, 0, 0, 0};
    INPENO(4, element_numbers);
    if (nd::aborted()) return;
    std::int32_t x = NONEPT();
    std::int32_t status = 0;
    NEWNDN(node_number[0], crossing, x, status);
    if (status != 0) return;
    nd::raise_next_node(node_number[0]);
    nd::highlight_node(x);
    nd::redisplay();
    std::int32_t elements[2] = {NONEPT(), NONEPT()};
    for (std::size_t d = 0; d < 2; ++d) {
      const std::int32_t chain[3] = {n[2 * d], x, n[2 * d + 1]};
      GENBEA(type, nonstructural, 2, chain, std::span<const std::int32_t>(element_numbers).subspan(2 * d, 2),
             elements, status);
    }
  }
}

void GENKBR(std::int32_t type, std::int32_t nonstructural) {
  for (;;) {
    nd::node_picking(true);
    std::int32_t first = NONEPT();
    Got got = existing_node(-6510, first);
    if (got != Got::Item) return;
    std::int32_t second = NONEPT();
    got = existing_node(-6533, second);
    if (got != Got::Item) return;
    if (first == second) {
      nd::refuse(-118, 2);
      continue;
    }
    const std::int32_t braced[2] = {first, second};
    Chord c;
    std::int32_t refusal = 0;
    if (chord_for(braced, c, refusal) != Got::Item) return;
    const float tol = real_parameter(ctl::kCoordinateTolerance);
    const nd::Point p1 = nd::coordinates(first);
    const nd::Point p2 = nd::coordinates(second);
    for (const nd::Point* p : {&p1, &p2}) {
      if (refusal != 0) break;
      float foot[3];
      float distance = 0.0f;
      float t = 0.0f;
      PRJLIN(p->x, c.pa.x, c.pb.x, 3, foot, distance, t);
      if (distance < tol) refusal = -323;
    }
    float plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (refusal == 0) {
      std::int32_t found = 0;
      PLN3PT(p1.x, c.pa.x, c.pb.x, tol, real_parameter(ctl::kAngleTolerance), found, plane);
      if (found != 1) refusal = -323;
    }
    if (refusal == 0) {
      float foot[3];
      float distance = 0.0f;
      std::int32_t side = 0;
      PRJPLN(p2.x, plane, 3, foot, distance, side);
      if (distance > tol) refusal = -324;
    }
    if (refusal != 0) {
      refuse(refusal, 3);
      continue;
    }

    float position = 0.5f;
    for (;;) {
      NXTREA(position, 0.5f, nd::prompt(-6532));
      if (nd::aborted()) return;
      if (position > 0.0f && position < 1.0f) break;
      nd::refuse(-702, 1);
    }
    std::int32_t node_number[1] = {0};
    INPNNO(1, node_number);
    if (nd::aborted()) return;
    std::int32_t element_numbers[3] = {0, 0, 0};
    INPENO(3, element_numbers);
    if (nd::aborted()) return;
    std::int32_t elements[4];
    std::int32_t node = NONEPT();
    std::int32_t status = 0;
    KBRSPL(type, nonstructural, c.element, braced, position, node_number, element_numbers, 1,
           elements, node, status);
  }
}

void GENTBR(std::int32_t type, std::int32_t nonstructural) {
  for (;;) {
    nd::node_picking(true);
    std::int32_t projected = NONEPT();
    if (existing_node(-6535, projected) != Got::Item) return;
    const std::int32_t braced[1] = {projected};
    Chord c;
    std::int32_t refusal = 0;
    if (chord_for(braced, c, refusal) != Got::Item) return;
    const float tol = real_parameter(ctl::kCoordinateTolerance);
    const nd::Point p = nd::coordinates(projected);
    float foot[3] = {0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    float t = 0.0f;
    if (refusal == 0) {
      PRJLIN(p.x, c.pa.x, c.pb.x, 3, foot, distance, t);
      if (distance < tol) {
        refusal = -323;
      } else if (!(t > 0.0f && t < 1.0f)) {
        refusal = -325;
      } else if (VECDST(3, foot, c.pa.x) < tol || VECDST(3, foot, c.pb.x) < tol) {
        refusal = -326;
      }
    }
    if (refusal != 0) {
      refuse(refusal, 2);
      continue;
    }

    std::int32_t node_number[1] = {0};
    INPNNO(1, node_number);
    if (nd::aborted()) return;
    std::int32_t element_numbers[2] = {0, 0};
    INPENO(2, element_numbers);
    if (nd::aborted()) return;
    std::int32_t elements[3];
    std::int32_t node = NONEPT();
    std::int32_t status = 0;
    TBRSPL(type, nonstructural, c.element, projected, t, node_number, element_numbers, 1, elements,
           node, status);
  }
}

}  // namespace blm
