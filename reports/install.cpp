// The reports commands' handlers in the command loop's table, and the services
// the lower subsystems call through their seams.
#include "reports/install.h"

#include "control/main/program_seam.h"
#include "control/main/roads.h"
#include "reports/page_frame.h"
#include "reports/print_command.h"
#include "reports/tables/pick_info.h"

namespace blm {

void install_reports() {
  CommandHandlers& t = edit_command_handlers();
  t.PRINT = PRINT;

  ProgramSeam program;
  program.PICKIN = PICKIN;
  program.reports_ident = reports::STOIDN;
  install_program_seam(program);
}

}  // namespace blm
