// Program entry of belmokar: the words of the command line become the
// program's command line, and the program runs until ENDRUN ends it.
#include "control/main/startup.h"

int main(int argc, char** argv) {
  const std::string command_line = blm::JoinCommandLine(argc, argv);
  return blm::ProgramEntry(0, 0, command_line, 1);
}
