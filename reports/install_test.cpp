// What the reports put into the program at start-up: the PRINT handler,
// the pick-info printout behind the INFO button, and their identification.
#include "reports/install.h"

#include <string>

#include <gtest/gtest.h>

#include "control/main/program_seam.h"
#include "control/main/roads.h"
#include "reports/page_frame.h"
#include "reports/print_command.h"
#include "reports/tables/pick_info.h"

namespace blm {
namespace {

TEST(InstallReportsTest, PrintPickInfoAndIdentification) {
  reset_command_handlers();
  reset_program_seam();
  install_reports();
  EXPECT_EQ(command_handlers().PRINT, &PRINT);
  EXPECT_EQ(program_seam().PICKIN, &PICKIN);
  ASSERT_NE(program_seam().reports_ident, nullptr);
  std::string tag(5, ' '), description(40, ' '), version(6, ' '), four(1, ' '), five(1, ' '),
      date(11, ' ');
  program_seam().reports_ident(tag, description, version, four, five, date);
  EXPECT_EQ(tag, "STOAP");
  EXPECT_EQ(version, "7.5-02");
  EXPECT_EQ(date, "14-JUN-2007");
  reset_command_handlers();
  reset_program_seam();
}

}  // namespace
}  // namespace blm
