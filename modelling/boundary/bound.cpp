// BOUNDARY and DELETE BOUNDARY-CONDITION: the fixation codes of the selected
// nodes' boundary records and the transformation in which they hold.
//
// BOUNDARY only fills free degrees of freedom: a node whose record already
// holds a fixed, prescribed, dependent or super code, or whose transformation
// differs from the requested one, is refused whole and left unchanged.
// Codes -1 (the freedom does not exist) always stay.
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "modeldb/putget/putget.h"
#include "modelling/boundary/boundary.h"
#include "modelling/boundary/dialog.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using bnd::kNone;
using Codes = std::array<std::int32_t, 6>;

constexpr std::int32_t kFree = 0;
constexpr std::int32_t kFixed = 1;
constexpr std::int32_t kPrescribed = 2;
constexpr std::int32_t kDependent = 3;
constexpr std::int32_t kSuper = 4;
constexpr std::int32_t kMissing = -1;

constexpr std::int32_t kTransformationLink = 3;
constexpr std::string_view kFreedoms = "TXTYTZRXRYRZ";

// Code of alternative IALT of the fixation list (FREE, FIXED, PRESCRIBED,
// SUPER).
std::int32_t code_of_alternative(std::int32_t ialt) {
  static constexpr std::int32_t kCodes[] = {kFree, kFixed, kPrescribed, kSuper};
  if (ialt < 1 || ialt > 4) MSGSYS("BOUND");
  return kCodes[ialt - 1];
}

bool legal_integer_code(std::int32_t code) {
  return code == kFree || code == kFixed || code == kPrescribed || code == kSuper;
}

// The six codes, TX to RZ; false after an abort. FREE counts the answers
// that gave a free code.
bool ask_codes(Codes& codes, std::int32_t& free) {
  const bnd::Alternatives list = bnd::alternatives(-122);
  free = 0;
  std::int32_t deflt = 1;
  for (std::size_t d = 0; d < 6;) {
    const std::string title = bnd::with_field(list.title, kFreedoms.substr(2 * d, 2), list.title.size());
    ALTINT();
    std::int32_t ialt = 0;
    if (!bnd::choose(list, title, deflt, ialt)) return false;
    if (ialt == 0) {
      const std::int32_t code = GETINT();
      if (!legal_integer_code(code)) {
        bnd::report(-409, -1);
        NEWTRY(1);
        continue;
      }
      codes[d] = code;
      deflt = 1;
    } else {
      codes[d] = code_of_alternative(ialt);
      deflt = ialt;
    }
    if (codes[d] == kFree) ++free;
    ++d;
  }
  return true;
}

// The existing transformation number the user gives; false after an abort.
bool ask_transformation(std::int32_t& transformation) {
  const std::string prompt = bnd::prompt_text(-7023);
  for (;;) {
    DEFOFF();
    std::int32_t number = 0;
    if (!bnd::read_int(number, 0, prompt)) return false;
    GIPTRN(number, transformation);
    if (transformation != kNone) return true;
    bnd::report(-7018, number, -1);
    NEWTRY(1);
  }
}

// The requested condition: codes and transformation (kNone: GLOBAL).
bool ask_condition(Codes& codes, std::int32_t& transformation) {
  const bnd::Alternatives systems = bnd::alternatives(-123);
  for (;;) {
    std::int32_t free = 0;
    if (!ask_codes(codes, free)) return false;
    std::int32_t system = 0;
    if (!bnd::choose(systems, systems.deflt, system)) return false;
    if (system == 2) return ask_transformation(transformation);
    transformation = kNone;
    if (free < 6) return true;
    // The six codes and the coordinate system are all given again, so that
    // the command log holds only the accepted answers.
    bnd::report(-412, -1);
    NEWTRY(7);
  }
}

// Merges REQUESTED into the node's codes; false when the node already has a
// condition in one of its degrees of freedom.
bool merge(const bnd::Boundary& b, const Codes& requested, Codes& merged) {
  if (b.pointer == kNone) {
    merged = requested;
    return true;
  }
  for (std::size_t d = 0; d < 6; ++d) {
    if (b.codes[d] == kFree) {
      merged[d] = requested[d];
    } else if (b.codes[d] == kMissing) {
      merged[d] = kMissing;
    } else {
      return false;
    }
  }
  return true;
}

// Whether the node has a prescribed node load (load type code 1) in any load
// case.
bool has_prescribed_load(std::int32_t node) {
  constexpr std::int32_t kNodeLoadHeads = 52;
  constexpr std::int32_t kNextHeadOfOwner = 18;
  std::int32_t head = kNone;
  GNODIP(node, 0, kNodeLoadHeads, head);
  for (; head != kNone; GLHDIP(head, kNextHeadOfOwner, head)) {
    std::int32_t load = kNone;
    for (GIPLDF(head, load); load != kNone; GLODNX(load, load)) {
      std::int32_t index[2] = {0, 0};
      GLODIX(load, 2, index);
      if (index[0] == 1) return true;
    }
  }
  return false;
}

}  // namespace

void BOUND() {
  Codes requested{};
  std::int32_t transformation = kNone;
  if (!ask_condition(requested, transformation)) return;
  std::int32_t count = 0, status = 0;
  if (!bnd::select_nodes(count, status)) return;

  bnd::Refusals conditioned(-801, -802);
  bnd::Refusals transformed(-803, -804);
  for (std::int32_t node = bnd::first_node(); node != kNone; node = bnd::next_node(node)) {
    if (!bnd::selected(node)) continue;
    bnd::Boundary b = bnd::read_boundary(node);
    Codes merged{};
    if (!merge(b, requested, merged)) {
      conditioned.add(bnd::external_number(node));
      continue;
    }
    std::int32_t own = kNone;
    GNODIP(node, 0, kTransformationLink, own);
    if (own != kNone && own != transformation) {
      transformed.add(bnd::external_number(node));
      continue;
    }
    b.codes = merged;
    if (bnd::write_boundary(node, b) != 0) return;
    if (transformation != kNone) PNODIP(node, 0, kTransformationLink, transformation);
  }
  conditioned.close();
  transformed.close();
}

void DBOUND() {
  std::int32_t count = 0, status = 0;
  if (!bnd::select_nodes(count, status)) return;

  bnd::Refusals nothing(-805, -806);
  bnd::Refusals loaded(-807, -808);
  for (std::int32_t node = bnd::first_node(); node != kNone; node = bnd::next_node(node)) {
    if (!bnd::selected(node)) continue;
    bnd::Boundary b = bnd::read_boundary(node);
    if (b.pointer == kNone) {
      nothing.add(bnd::external_number(node));
      continue;
    }
    std::int32_t deleted = 0;
    bool prescribed = false;
    // A dependency chain keeps the record whatever its codes say.
    bool keep = b.link != kNone;
    for (std::int32_t& code : b.codes) {
      if (code == kFixed || code == kPrescribed || code == kSuper) {
        if (code == kPrescribed) prescribed = true;
        code = kFree;
        ++deleted;
      } else if (code == kMissing || code == kDependent || code >= 100) {
        keep = true;
      } else if (code != kFree) {
        MSGSYS("DBOUND");
      }
    }
    if (deleted == 0) {
      nothing.add(bnd::external_number(node));
      continue;
    }
    if (prescribed && has_prescribed_load(node)) {
      loaded.add(bnd::external_number(node));
      continue;
    }
    if (keep) {
      bnd::write_boundary(node, b);
      PNODIP(node, 0, kTransformationLink, kNone);
    } else {
      bnd::drop_boundary(node, b);
    }
  }
  nothing.close();
  loaded.close();
}

}  // namespace blm
