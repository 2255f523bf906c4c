// RENUMBER handlers: one loop over old-number / new-number pairs, with the
// checks and the store of each record kind in a table. Nothing changes
// until both numbers have passed their checks; a record keeps its database
// pointer, so everything that refers to it stays attached.
#include "modelling/renumber/renumber.h"

#include <cstdint>
#include <vector>

#include "control/cmdinput/cmdinput.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/main/program_seam.h"
#include "control/vocab/vocab.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/elements/element_commands.h"
#include "modelling/nodes/nodes.h"
#include "modelling/sets/dialog.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

using sel::refuse;

struct Kind {
  std::int32_t pick;  // pick item of the records while the old number is asked, 0 none
  std::int32_t old_prompt;
  std::int32_t new_prompt;
  // The record that has number N, or the null pointer after the refusal
  // has been reported and the number backed up.
  std::int32_t (*find_old)(std::int32_t n);
  // True when N may be given; otherwise reported and backed up.
  bool (*new_free)(std::int32_t n);
  void (*store)(std::int32_t record, std::int32_t old, std::int32_t n);
};

bool in_range(std::int32_t n) {
  std::int32_t highest = 0;
  GETI(ctl::kLargestNumber, highest);
  return n >= 1 && n <= highest;
}

// --- nodes and elements: the shared number checks ---------------------------------

std::int32_t node_old(std::int32_t n) {
  std::int32_t node = NONEPT();
  return CHNDNO(n, 1, 1, node) == 0 ? node : NONEPT();
}

bool node_free(std::int32_t n) {
  std::int32_t node = NONEPT();
  return CHNDNO(n, 0, 1, node) == 0;
}

void node_store(std::int32_t, std::int32_t old, std::int32_t n) {
  std::int32_t entry = NONEPT();
  GNPTOP(old, entry);
  PNPTOP(entry, n);
}

std::int32_t element_old(std::int32_t n) {
  if (CHELNO(n, 1, 1) != 0) return NONEPT();
  std::int32_t element = NONEPT();
  GIPELB(n, element);
  return element;
}

bool element_free(std::int32_t n) { return CHELNO(n, 0, 1) == 0; }

void element_store(std::int32_t element, std::int32_t, std::int32_t n) { PELIDT(element, 206, n); }

// --- sections, materials, load cases: their own checks ------------------------------

// Reads a record's values through GET(values, count) with room for all of
// them, however many the record holds, and hands them to PUT.
template <class Get, class Put>
void rewrite_values(Get get, Put put) {
  std::vector<float> values(64);
  std::int32_t count = 0;
  for (;;) {
    count = static_cast<std::int32_t>(values.size());
    get(values.data(), count);
    if (count < static_cast<std::int32_t>(values.size())) break;
    values.resize(values.size() * 4);
  }
  put(values.data(), count);
}

std::int32_t section_old(std::int32_t n) {
  std::int32_t section = NONEPT();
  GIPSCT(n, section);
  if (section == NONEPT()) refuse(-708, n);
  return section;
}

bool section_free(std::int32_t n) {
  std::int32_t section = NONEPT();
  GIPSCT(n, section);
  if (section != NONEPT()) refuse(-707, n);
  if (section == NONEPT() && !in_range(n)) refuse(-701, n);
  return section == NONEPT() && in_range(n);
}

void section_store(std::int32_t section, std::int32_t, std::int32_t n) {
  std::int32_t number = 0, kind = 0, extra = 0;
  rewrite_values(
      [&](float* values, std::int32_t& count) { GSCTP(section, number, kind, extra, values, count); },
      [&](const float* values, std::int32_t count) { PSCTP(section, n, kind, extra, values, count); });
}

std::int32_t material_old(std::int32_t n) {
  std::int32_t material = NONEPT();
  GIPMAT(n, material);
  if (material == NONEPT()) refuse(-706, n);
  return material;
}

bool material_free(std::int32_t n) {
  std::int32_t material = NONEPT();
  GIPMAT(n, material);
  if (material != NONEPT()) refuse(-705, n);
  if (material == NONEPT() && !in_range(n)) refuse(-704, n);
  return material == NONEPT() && in_range(n);
}

void material_store(std::int32_t material, std::int32_t, std::int32_t n) {
  std::int32_t number = 0, kind = 0;
  rewrite_values(
      [&](float* values, std::int32_t& count) { GMATP(material, number, kind, values, count); },
      [&](const float* values, std::int32_t count) { PMATP(material, n, kind, values, count); });
}

std::int32_t loadcase_old(std::int32_t n) {
  std::int32_t lc = NONEPT();
  GIPLCA(n, lc);
  if (lc == NONEPT()) refuse(-7001, n);
  return lc;
}

bool loadcase_free(std::int32_t n) {
  if (!in_range(n)) {
    refuse(-7026, n);
    return false;
  }
  std::int32_t lc = NONEPT();
  GIPLCA(n, lc);
  if (lc != NONEPT()) refuse(-7025, n);
  return lc == NONEPT();
}

void loadcase_store(std::int32_t lc, std::int32_t, std::int32_t n) {
  std::int32_t below = NONEPT();
  if (n > 1) GIPLCA(n - 1, below);
  if (n > 1 && below == NONEPT()) {
    BLMMSG(-7027);
    MSGUSE(1);
  }
  PLCADT(lc, 218, n);
}

constexpr Kind kNode{10, -6514, -6515, node_old, node_free, node_store};
constexpr Kind kElement{20, -6611, -6612, element_old, element_free, element_store};
constexpr Kind kSection{0, -6819, -6820, section_old, section_free, section_store};
constexpr Kind kMaterial{0, -6821, -6822, material_old, material_free, material_store};
constexpr Kind kLoadcase{0, -7027, -7028, loadcase_old, loadcase_free, loadcase_store};

void pick(std::int32_t item, std::int32_t state) {
  if (item != 0) program_seam().PCKSTA(item, state);
}

// The item loop of every RENUMBER handler.
void renumber(const Kind& k) {
  for (;;) {
    std::int32_t record = NONEPT(), old = 0;
    while (record == NONEPT()) {
      ALTINT();
      std::int32_t choice = 0;
      pick(k.pick, 1);
      const bool answered = sel::ask_list(-142, choice, -1, sel::prompt_text(k.old_prompt));
      pick(k.pick, 0);
      if (!answered || choice != 0) return;
      old = GETINT();
      record = k.find_old(old);
    }
    std::int32_t n = old;
    for (;;) {
      NXTINT(n, old, sel::prompt_text(k.new_prompt));
      if (sel::aborted()) return;
      if (n == old || k.new_free(n)) break;
    }
    if (n != old) k.store(record, old, n);
    CMDEND();
  }
}

}  // namespace

void RNNODE() { renumber(kNode); }
void RNELEM() { renumber(kElement); }
void RNSECT() { renumber(kSection); }
void RNMATE() { renumber(kMaterial); }
void RNLDCS() { renumber(kLoadcase); }

}  // namespace blm
