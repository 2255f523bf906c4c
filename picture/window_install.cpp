// The picture window in the seams of the command input, program control
// and the interface-file exchange. Where a seam hands its arguments in
// another form than the routine takes them, a small adapter sits between.
#include "picture/window_install.h"

#include "control/cmdinput/input_seam.h"
#include "control/main/program_seam.h"
#include "control/main/quickcmd.h"
#include "exchange/upper_seam.h"
#include "picture/banner.h"
#include "picture/buttons.h"
#include "picture/interact.h"
#include "picture/menu.h"
#include "picture/picking.h"
#include "picture/progress.h"
#include "picture/request.h"

namespace blm {

namespace {

// Connects the lower layers to the picture routines: install_picture_window fills one table of
// entries per seam and then hands that table to its install call. Most entries are the picture
// routines themselves. Three go through the adapters here, which reshape the arguments and keep no
// state of their own.
void progress(std::string_view text, std::int32_t length, std::int32_t& count, std::int32_t total,
              std::int32_t threshold, std::int32_t& mode) {
  // A negative length has to become 0 before the cast, since as an unsigned number it would be
  // huge and let the whole text through. Length 5 of "ABCDEFGH" shows "ABCDE", length -1 shows
  // nothing.
  const auto n = static_cast<std::size_t>(std::max<std::int32_t>(length, 0));
  PRGBAR(text.substr(0, std::min(n, text.size())), count, total, threshold, mode);
}

void banner(std::span<const std::string> ident, std::int32_t kind, std::array<float, 4>& rect) {
  // BANPIC takes six separate texts; an index past the end of ident yields an empty one, so a
  // shorter list is never read beyond its end.
  auto text = [&](std::size_t i) { return i < ident.size() ? std::string_view(ident[i]) : std::string_view(); };
  BANPIC(text(0), text(1), text(2), text(3), text(4), text(5), kind, rect[0], rect[1], rect[2], rect[3]);
}

void quick_button(std::string_view label, std::span<const std::string> lines, std::int32_t n) {
  MNUBUT(label, lines, n);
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
  input.PICLOP = PICLOP;
  input.WINSIZ = WINSIZ;
  input.IPCKON = IPCKON;
  install_input_seam(input);

  ProgramSeam program;
  program.picture_window = true;
  program.PWDHND = PWDHND;
  program.RDWBUT = RDWBUT;
  program.PRTBUT = PRTBUT;
  program.BANPIC = banner;
  install_program_seam(program);

  MenuPanelHooks panel;
  panel.MNUGRP = MNUGRP;
  panel.MNUBUT = quick_button;
  install_menu_panel_hooks(panel);

  ExchangeUpperSeam exchange;
  exchange.PRGBAR = progress;
  install_exchange_upper_seam(exchange);
}

}  // namespace blm
