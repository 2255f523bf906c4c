// Defaults of the exchange's seam to the higher subsystems.
#include "exchange/upper_seam.h"

namespace blm {

namespace {

// A hook added to the struct needs a line here too, or it stays null and calling it fails.
ExchangeUpperSeam defaults() {
  ExchangeUpperSeam s;
  s.PRGBAR = [](std::string_view, std::int32_t, std::int32_t&, std::int32_t, std::int32_t,
                std::int32_t&) {};
  s.PLSCLR = [](std::string_view) {};
  s.PLSADD = [](std::string_view, std::string_view, std::int32_t) {};
  return s;
}

ExchangeUpperSeam& seam_in_force() {
  // Built on the first call, so a hook installed during static initialisation of another file
  // still finds the defaults in place.
  static ExchangeUpperSeam s = defaults();
  return s;
}

template <class F>
void take(F& slot, F hook) {
  // Null keeps the hook in force: installing only PRGBAR leaves an earlier PLSCLR as it was.
  if (hook != nullptr) slot = hook;
}

}  // namespace

const ExchangeUpperSeam& exchange_upper_seam() { return seam_in_force(); }

void install_exchange_upper_seam(const ExchangeUpperSeam& hooks) {
  ExchangeUpperSeam& s = seam_in_force();
  take(s.PRGBAR, hooks.PRGBAR);
  take(s.PLSCLR, hooks.PLSCLR);
  take(s.PLSADD, hooks.PLSADD);
}

// Overwrites the one table in place, so references obtained earlier see the defaults too.
void reset_exchange_upper_seam() { seam_in_force() = defaults(); }

}  // namespace blm
