// The jacket, pile and soil commands' handlers in the command loop's table,
// and the services the modelling commands call through their seam.
#include "jacket/install.h"

#include "control/main/roads.h"
#include "modelling/upper_seam.h"

namespace blm {

void install_jacket() {
  [[maybe_unused]] CommandHandlers& t = edit_command_handlers();
}

}  // namespace blm
