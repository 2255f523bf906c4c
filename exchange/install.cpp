// The exchange commands' handlers in the command loop's table, and the services
// the lower subsystems call through their seams.
#include "exchange/install.h"

#include "control/main/program_seam.h"
#include "control/main/roads.h"
#include "exchange/reader/reader_frame.h"
#include "exchange/writer/write_command.h"
#include "exchange/writer/writer_frame.h"
#include "modelling/upper_seam.h"

namespace blm {

void install_exchange() {
  [[maybe_unused]] CommandHandlers& t = edit_command_handlers();
  t.READCM = READCM;

  // WRITE, and the unattended write after EXIT with WRITE-SUPERELEMENT.
  ProgramSeam program;
  program.WRITCM = WRITCM;
  install_program_seam(program);
  // The writer's messages that the eccentricity, LOAD and TO-MASSES
  // routines of the modelling commands issue.
  UpperSeam modelling;
  modelling.WRIMSG = WRIMSG;
  install_upper_seam(modelling);
}

}  // namespace blm
