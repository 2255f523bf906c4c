// A run's files end to end: options from the command line and the argument
// file, the message log with its banner, a journal and a paged print file.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/options/options.h"
#include "runtime/print/print.h"
#include "runtime/util/filetest.h"
#include "runtime/util/startstop.h"
#include "runtime/util/units.h"

namespace blm {
namespace {

namespace fs = std::filesystem;

// Plays one whole program run in a test folder and then reads back the files it left. Arguments
// are read first, then the start routine, the print file and the journal follow, and the stop
// routine comes last, before any file is checked. The expected date and time stamps are literals,
// so the clock must stand still during the run.
class Run : public testing::FileTestInDir {};

TEST_F(Run, ArgumentFileAndShortHeaderGiveLogJournalAndPrintFile) {
  // Must exist before the start routine runs, so that the move of an older log to .bak can be
  // checked at the end.
  testing::write_text(path("BELMOKAR.MLG"), "old log\n");
  // The [OTHER] section gives a different page size, which must not be used: the page lengths
  // checked below fit 20, not 99.
  testing::write_text(path("args.txt"), "[OTHER]\nPRINT-PAGESIZE=99\n[BELMOKAR]\nPRINT-PAGESIZE=20\n"
                                        "PRINT-FORMFEED=FORTRAN\nHEADER=NONE\n");
  const StrArg argv[] = {"BELMOKAR", "/INTERFACE=PICK /STATUS=OLD /NAME=BELMOKAR /ARGFILE=args.txt /HEADER=SHORT"};
  ASSERT_EQ(InitArgs("BELMOKAR", 2, argv), 0);
  std::string header(5, ' ');
  std::int32_t status = 0;
  GETARC("HEADER", header, status);
  ASSERT_EQ(header, "SHORT");  // the command line wins over the file

  std::int32_t done = 0;
  PRGSTA("BELMOKAR  ", "Preprocessor for frame structures", "7.0-04", "01", "", "10-FEB-2004", header, done);
  INIPRM();
  OPNPRT(7, "", "BELMOKAR", ".LIS", "NEW", status);
  ASSERT_EQ(status, 0);
  INIUNI(7);
  const std::vector<std::string> main = {"NODE REPORT"}, table = {"  NODE"};
  MAIHDG(main, 1, 1);
  TABHDG(table, 1);
  // Thirty lines do not fit one page of 20, which forces a page break.
  for (int i = 1; i <= 30; ++i) {
    std::string line = "  " + std::to_string(i);
    WRLINE(line);
  }
  OPNJNL(8, "", "BELMOKAR", ".JNL", "NEW", status);
  ASSERT_EQ(status, 0);
  fio::write_record(8, "NODE 1 0. 0. 0.");
  status = -1;
  CLSJNL(8, status);
  CLSPRT(7, status);
  PRGSTP("BELMOKAR");

  EXPECT_EQ(testing::read_bytes(path("BELMOKAR.MLG.bak")), "old log\n");
  const auto log = testing::read_lines(path("BELMOKAR.MLG"));
  ASSERT_EQ(log.size(), 34u);
  EXPECT_EQ(log[15], std::string(18, ' ') + std::string(44, '*'));
  EXPECT_EQ(log[19], std::string(18, ' ') + "*    Preprocessor for frame structures" + std::string(5, ' ') + "*");

  EXPECT_EQ(testing::read_lines(path("BELMOKAR.JNL")),
            (std::vector<std::string>{"%%", "%% OPENED DATE: 13-DEC-2026  18:30:05", "%%", "NODE 1 0. 0. 0.", "%%",
                                      "%% CLOSED DATE: 13-DEC-2026  18:30:05", "%%"}));

  const auto lis = testing::read_lines(path("BELMOKAR.LIS"));
  // Each page is a "1" record, a page heading, a table heading and its lines. The two headings and
  // 18 lines make up the 20; the other 12 lines go to page two.
  ASSERT_EQ(lis.size(), 3u + 18u + 3u + 12u);
  EXPECT_EQ(lis[0], "1");
  EXPECT_EQ(lis[1].size(), 132u);
  EXPECT_EQ(lis[1].substr(0, 34), " DATE: 13-DEC-2026 TIME: 18:30:05 ");
  EXPECT_EQ(lis[1].substr(36, 11), "NODE REPORT");
  EXPECT_EQ(lis[1].substr(121), "PAGE:     1");
  EXPECT_EQ(lis[2], " " + table[0] + std::string(125, ' '));
  // The extra leading blank is the Fortran carriage-control column, where "1" starts a new page.
  EXPECT_EQ(lis[3], "   1");
  EXPECT_EQ(lis[21], "1");
  EXPECT_EQ(lis[22].substr(121), "PAGE:     2");
  // Index 24 is the first line below the second page's headings, so numbering goes on at 19 with
  // nothing lost at the break.
  EXPECT_EQ(lis[24], "   19");
}

}  // namespace
}  // namespace blm
