// The picture window in the seams of the command input, program control
// and the interface-file exchange. Where a seam hands its arguments in
// another form than the routine takes them, a small adapter sits between.
#include "picture/window_install.h"

#include "control/cmdinput/input_seam.h"
#include "exchange/upper_seam.h"
#include "picture/progress.h"
#include "picture/request.h"

namespace blm {

namespace {

void progress(std::string_view text, std::int32_t length, std::int32_t& count, std::int32_t total,
              std::int32_t threshold, std::int32_t& mode) {
  const auto n = static_cast<std::size_t>(std::max<std::int32_t>(length, 0));
  PRGBAR(text.substr(0, std::min(n, text.size())), count, total, threshold, mode);
}

}  // namespace

void install_picture_window() {
  InputSeam input;
  input.PMNUNI = PMNUNI;
  input.PMNPRM = PMNPRM;
  input.PMNLST = PMNLST;
  input.PMNVAL = PMNVAL;
  input.PMNALB = PMNALB;
  input.PMNALD = PMNALD;
  input.PMNALT = PMNALT;
  input.PMNXAD = PMNXAD;
  input.PMNXCL = PMNXCL;
  input.PMNRST = PMNRST;
  install_input_seam(input);

  ExchangeUpperSeam exchange;
  exchange.PRGBAR = progress;
  install_exchange_upper_seam(exchange);
}

}  // namespace blm
