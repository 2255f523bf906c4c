// Program entry of belmokar: the subsystems above program control put in
// their command handlers, then the words of the command line become the
// program's command line, and the program runs until ENDRUN ends it.
#include "control/cmdinput/input_seam.h"
#include "control/main/program_seam.h"
#include "control/main/startup.h"
#include "drawing/commands_install.h"
#include "drawing/install.h"
#include "exchange/install.h"
#include "graphics/drivers/drivers.h"
#include "graphics/kernel/entry.h"
#include "jacket/install.h"
#include "modelling/install.h"
#include "picture/install.h"
#include "platform/sys/sys.h"
#include "reports/install.h"

namespace {

// The abort hot key: Shift+Esc in a device window (confirmed in a box) or
// Ctrl+C at the terminal.
void abort_check(std::int32_t& code) {
  blm::CheckAbortCommand(code);
  if (code <= 0) blm::ctrl_c_abort_check(code);
}

}  // namespace

int main(int argc, char** argv) {
  // A file grown beyond the size limit is a write that fails, told by its
  // writer; the signal would end the run without a word.
  blm::sys::catch_file_size_signal();
  blm::install_modelling();
  blm::install_jacket();
  blm::install_exchange();
  blm::install_reports();
  blm::install_picture();
  blm::install_drawing();
  blm::install_display_commands();
  blm::ProgramSeam graphics;
  graphics.GRAX = blm::GRAX;
  graphics.graxdum_ident = blm::GRXDUM;
  blm::install_program_seam(graphics);
  blm::InputSeam input;
  input.CheckAbortCommand = abort_check;
  // Ctrl+C and the termination signals raise the abort test's attention;
  // the window's hot key has it ask always once registered.
  input.AbortAfterAttention = true;
  blm::install_input_seam(input);
  const std::string command_line = blm::JoinCommandLine(argc, argv);
  return blm::ProgramEntry(0, 0, command_line, 1);
}
