// MASS-ON-NODE, CHANGE MASS-ON-NODE and DELETE MASS-ON-NODE: the six lumped
// masses of a node (translational X, Y, Z, rotational X, Y, Z) kept in the
// node's companion record. A node has mass while any of the six is not 0.
#include <array>

#include "control/cmdinput/cmdinput.h"
#include "modeldb/putget/putget.h"
#include "modelling/boundary/boundary.h"
#include "modelling/boundary/dialog.h"

namespace blm {

namespace {

using bnd::kNone;
using Masses = std::array<float, 6>;

constexpr std::int32_t kAdd = 1;
constexpr std::int32_t kChange = 2;
constexpr std::int32_t kDelete = 3;

constexpr std::string_view kAxes = "XYZ";

Masses masses_of(std::int32_t node) {
  Masses m{};
  GNODXR(node, m);
  return m;
}

bool has_mass(const Masses& m) {
  for (float v : m)
    if (v != 0.0f) return true;
  return false;
}

// The first selected node in internal node order.
std::int32_t first_selected() {
  std::int32_t nodes = 0, entries = 0;
  NUMNOD(nodes, entries);
  for (std::int32_t n = 1; n <= nodes; ++n) {
    std::int32_t node = kNone;
    GSQNOD(n, node);
    if (node != kNone && bnd::selected(node)) return node;
  }
  return kNone;
}

// The six values, each defaulting to DEFAULTS; false after an abort.
bool ask_masses(Masses& given, const Masses& defaults) {
  const std::string translation = bnd::prompt_text(-6616);
  const std::string rotation = bnd::prompt_text(-6617);
  for (std::size_t k = 0; k < 6; ++k) {
    const std::string_view axis = kAxes.substr(k % 3, 1);
    const std::string prompt = bnd::with_field(k < 3 ? translation : rotation, axis);
    if (!bnd::read_real(given[k], defaults[k], prompt)) return false;
  }
  return true;
}

}  // namespace

void MASSCM(std::int32_t mode, std::int32_t& status) {
  std::int32_t count = 0, selection = 0;
  const bool go_on = bnd::select_nodes(count, selection);
  status = selection;
  if (!go_on) {
    if (selection == 2 || TRMNAT() != 0) status = -1;
    return;
  }

  Masses given{};
  if (mode == kAdd || mode == kChange) {
    Masses defaults{};
    if (mode == kChange) defaults = masses_of(first_selected());
    if (!ask_masses(given, defaults)) {
      status = -1;
      return;
    }
  }

  bnd::Refusals massless(-403, -404);
  for (std::int32_t node = bnd::first_node(); node != kNone; node = bnd::next_node(node)) {
    if (!bnd::selected(node)) continue;
    Masses m = masses_of(node);
    const bool had_mass = has_mass(m);
    if (mode == kAdd) {
      for (std::size_t k = 0; k < 6; ++k) m[k] = m[k] + given[k];
      if (had_mass) bnd::report(-401, bnd::external_number(node), 1);
    } else if (!had_mass) {
      massless.add(bnd::external_number(node));
      continue;
    } else if (mode == kChange) {
      m = given;
    } else if (mode == kDelete) {
      m = Masses{};
    }
    PNODXR(node, m);
  }
  massless.close();
}

}  // namespace blm
