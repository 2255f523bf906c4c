// What the interface-file exchange needs of the subsystems above it (the
// picture module: the progress bar while a file is written, the pick list
// of sets that READ refills). Those live in higher layers, so the writer and the
// reader call them through this table, which each higher subsystem fills at
// start-up with install_exchange_upper_seam().
//
// Until a subsystem is there its defaults apply: they do nothing and claim
// nothing (no progress shown).
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

struct ExchangeUpperSeam {
  // Developers of the exchange add here the calls they make into the picture
  // module, each with a default in upper_seam.cpp that does nothing.

  // Progress display in the picture window: STATE 1 starts it (COUNTER set
  // to 1, STATE to 2), STATE 2 advances COUNTER and redraws when it has grown
  // by a hundredth of TOTAL, STATE 3 ends it. Nothing is drawn without an
  // open picture or when TOTAL is not above THRESHOLD.
  void (*PRGBAR)(std::string_view text, std::int32_t length, std::int32_t& counter,
                 std::int32_t total, std::int32_t threshold, std::int32_t& state) = nullptr;

  // The pick list LIST ("SET"): PLSCLR empties its name table, PLSADD adds
  // the first LENGTH characters of NAME to it. READ refills "SET" with the
  // names of the new model's sets.
  void (*PLSCLR)(std::string_view list) = nullptr;
  void (*PLSADD)(std::string_view list, std::string_view name, std::int32_t length) = nullptr;
};

// The hooks in force; every member is always callable.
const ExchangeUpperSeam& exchange_upper_seam();

// Takes the non-null members of HOOKS.
void install_exchange_upper_seam(const ExchangeUpperSeam& hooks);

// Back to the defaults (for tests).
void reset_exchange_upper_seam();

}  // namespace blm
