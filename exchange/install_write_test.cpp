// What install_exchange() puts in place for WRITE: the command and the write
// at EXIT in program control's seam, and the writer's messages in the
// modelling commands' seam, where the eccentricity, LOAD and TO-MASSES
// routines issue them.
#include <string>

#include <gtest/gtest.h>

#include "control/main/program_seam.h"
#include "exchange/install.h"
#include "exchange/writer/write_command.h"
#include "modelling/upper_seam.h"
#include "runtime/messages/messages.h"

namespace blm {
namespace {

TEST(InstallWrite, WriteCommandAndWriterMessagesAreInstalled) {
  reset_program_seam();
  reset_upper_seam();
  install_exchange();
  EXPECT_EQ(program_seam().WRITCM, &WRITCM);

  std::int32_t stars = 5, units = 5;
  NOTIKA(0, stars, units);
  upper_seam().WRIMSG(-24);
  std::string line(80, ' ');
  std::int32_t length = 0;
  MSGGET(line, length);
  EXPECT_EQ(line.substr(0, static_cast<std::size_t>(length)), "ILLEGAL NUMBER OF LOAD DATA IN S80PG");
  message_state() = MessageState{};
  reset_program_seam();
  reset_upper_seam();
}

}  // namespace
}  // namespace blm
