// The display commands in the seams of program control. Where a seam hands
// its arguments in another form than the routine takes them, a small
// adapter sits between.
#include "drawing/commands_install.h"

#include "control/main/program_seam.h"
#include "control/main/roads.h"
#include "drawing/display.h"
#include "drawing/display_state.h"
#include "drawing/labels.h"
#include "drawing/plot.h"
#include "drawing/settings.h"

namespace blm {

namespace {

void icon(const std::array<float, 4>& rect, std::int32_t colour, std::int32_t, std::int32_t) {
  PCKICN(rect[0], rect[1], rect[2], rect[3], colour);
}

void zoom(std::int32_t& picture_current) { ZOOMCM(picture_current); }

void plot(std::int32_t& picture_current, std::int32_t& eye_saved, float* eye) {
  PLOTCM(picture_current, eye_saved, eye);
}

}  // namespace

void install_display_commands() {
  reset_display_commands();
  CommandHandlers& t = edit_command_handlers();
  t.DISPCM = DISPCM;
  t.ANNSYM = ANNSYM;
  t.ROTACM = ROTACM;
  t.ZOOMCM = zoom;
  t.PLOTCM = plot;

  ProgramSeam program;
  program.REDISP = REDISP;
  program.PCKICN = icon;
  program.BLMSEG = BLMSEG;
  program.BLMSPL = BLMSPL;
  install_program_seam(program);
}

}  // namespace blm
