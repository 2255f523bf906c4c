// INITIAL-CONDITION, CHANGE INITIAL-CONDITION and DELETE INITIAL-CONDITION:
// prescribed initial displacements and velocities of nodes for a dynamic
// analysis. Each node holds at most one record of each kind (node attribute
// 135 the displacement, 136 the velocity); every node has a record of its
// own, and the records made in one item share the number given.
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modeldb/putget/putget.h"
#include "modelling/boundary/boundary.h"
#include "modelling/boundary/dialog.h"

namespace blm {

namespace {

using bnd::kNone;

constexpr std::int32_t kDisplacement = 1;
constexpr std::int32_t kVelocity = 2;
constexpr std::string_view kFreedoms = "TXTYTZRXRYRZ";
// The value questions are shown 24 characters wide.
constexpr std::size_t kValuePromptWidth = 24;

// What differs between the two kinds.
struct Kind {
  std::int32_t attribute;    // node attribute of the link
  std::int32_t prompt;       // value question
  std::int32_t defined;      // "NODE ... ALREADY DEFINED" and its count
  std::int32_t defined_count;
  std::int32_t undefined;    // "NODE ... UNDEFINED" and its count
  std::int32_t undefined_count;
};

const Kind& kind_of(std::int32_t kind) {
  static const Kind displacement{135, -6620, -223, -224, -222, -225};
  static const Kind velocity{136, -6621, -229, -230, -228, -231};
  return kind == kVelocity ? velocity : displacement;
}

std::int32_t condition_of(std::int32_t node, const Kind& k) {
  std::int32_t p = kNone;
  GNODIP(node, 0, k.attribute, p);
  return p;
}

// Item step 1 and 2: the number, kept in NUMBER. False at END or abort.
bool ask_number(bool define, std::int32_t& number) {
  const bnd::Alternatives list = bnd::alternatives(-144);
  std::int32_t highest = 0;
  GETI(ctl::kLargestNumber, highest);
  for (;;) {
    ALTINT();
    if (number >= 1) {
      PUTINT(number);
    } else {
      DEFOFF();
    }
    std::int32_t ialt = 0;
    if (!bnd::choose(list, 0, ialt) || ialt != 0) return false;
    number = GETINT();
    if (!define) {
      bnd::report(-233, 1);
      return true;
    }
    if (number >= 1 && number <= highest) return true;
    bnd::report(-234, number, -1);
    NEWTRY(1);
  }
}

// Item steps 5 and 6: the six values; false after an abort.
bool ask_values(const Kind& k, std::array<float, 6>& values) {
  const std::string text = bnd::prompt_text(k.prompt);
  for (std::size_t d = 0; d < 6; ++d) {
    const std::string prompt =
        bnd::with_field(text, kFreedoms.substr(2 * d, 2), kValuePromptWidth);
    if (!bnd::read_real(values[d], 0.0f, prompt)) return false;
  }
  return true;
}

}  // namespace

void INICCM(std::int32_t& mode, std::int32_t& number, std::int32_t& status) {
  const bool define = mode == 0;
  status = 0;
  bnd::report(-232, 1);
  const bnd::Alternatives kinds = bnd::alternatives(-132);
  for (;;) {
    if (!ask_number(define, number)) return;
    std::int32_t count = 0;
    if (!bnd::select_nodes(count, status)) return;
    std::int32_t kind = 0;
    if (!bnd::choose(kinds, kinds.deflt, kind)) return;
    const Kind& k = kind_of(kind);
    std::array<float, 6> values{};
    if (!ask_values(k, values)) return;

    bnd::Refusals refused = define ? bnd::Refusals(k.defined, k.defined_count)
                                   : bnd::Refusals(k.undefined, k.undefined_count);
    for (std::int32_t node = bnd::first_node(); node != kNone; node = bnd::next_node(node)) {
      if (!bnd::selected(node)) continue;
      const std::int32_t existing = condition_of(node, k);
      if (define == (existing != kNone)) {
        refused.add(bnd::external_number(node));
      } else if (define) {
        std::int32_t record = kNone;
        NEWICO(number, kind, values, record, status);
        if (status != 0) return;
        PNODIP(node, 0, k.attribute, record);
      } else {
        PICOP(existing, number, kind, values);
      }
    }
    refused.close();
    CMDEND();
  }
}

void DINICO() {
  const bnd::Alternatives kinds = bnd::alternatives(-133);
  std::int32_t choice = 0;
  if (!bnd::choose(kinds, kinds.deflt, choice)) return;
  std::int32_t count = 0, status = 0;
  if (!bnd::select_nodes(count, status)) return;

  // BOTH treats the displacement, then the velocity; each kind is reported
  // on its own.
  const bool both = choice == 3;
  const std::int32_t first = both ? kDisplacement : choice;
  const std::int32_t last = both ? kVelocity : choice;
  bnd::Refusals missing[2] = {bnd::Refusals(kind_of(kDisplacement).undefined,
                                            kind_of(kDisplacement).undefined_count),
                              bnd::Refusals(kind_of(kVelocity).undefined,
                                            kind_of(kVelocity).undefined_count)};
  for (std::int32_t node = bnd::first_node(); node != kNone; node = bnd::next_node(node)) {
    if (!bnd::selected(node)) continue;
    for (std::int32_t kind = first; kind <= last; ++kind) {
      const Kind& k = kind_of(kind);
      const std::int32_t existing = condition_of(node, k);
      if (existing == kNone) {
        missing[kind - 1].add(bnd::external_number(node));
        continue;
      }
      DELICO(existing);
      PNODIP(node, 0, k.attribute, kNone);
    }
  }
  for (const bnd::Refusals& r : missing) r.close();
}

}  // namespace blm
