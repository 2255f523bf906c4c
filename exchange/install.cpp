// The exchange commands' handlers in the command loop's table, and the services
// the lower subsystems call through their seams.
#include "exchange/install.h"

#include "control/main/program_seam.h"
#include "control/main/roads.h"
#include "exchange/reader/reader_frame.h"
#include "modelling/upper_seam.h"

namespace blm {

void install_exchange() {
  [[maybe_unused]] CommandHandlers& t = edit_command_handlers();
  t.READCM = READCM;
}

}  // namespace blm
