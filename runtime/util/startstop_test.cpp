// Message log and input file, program start and stop, text-file copy.
#include "runtime/util/startstop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/util/batch.h"
#include "runtime/util/filetest.h"
#include "runtime/util/idlist.h"
#include "runtime/util/msglog.h"
#include "runtime/util/units.h"

namespace blm {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_text;

void put_value(std::string_view name, std::string value) { NAMVAL("PUT", name, value); }

std::string get_value(std::string_view name) {
  std::string value(90, ' ');
  NAMVAL("GET", name, value);
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

// Connected file of a unit; empty for none or a standard connection.
std::string file_of(std::int32_t unit) {
  bool opened = false;
  std::string name;
  fio::inquire_unit(unit, opened, name);
  return opened ? name : std::string();
}

class StartStop : public testing::FileTestInDir {};

TEST_F(StartStop, MessageLogDefaultNameKeepsTheOlderLogAsBackup) {
  write_text(path("BELMOKAR.MLG"), "previous run\n");
  OPNMLG("BELMOKAR  ", 6);
  EXPECT_EQ(fs::path(file_of(6)).filename(), "BELMOKAR.MLG");
  fio::write_record(6, "this run");
  EXPECT_EQ(lines_of("BELMOKAR.MLG"), (std::vector<std::string>{"this run"}));
  EXPECT_EQ(read_bytes(path("BELMOKAR.MLG.bak")), "previous run\n");
  std::string usual, own;
  EXPECT_FALSE(own_message_log(usual, own));
}

// The lock another run holds on its open message log: a descriptor of
// its own, unknown to the unit table.
class HeldByOtherRun {
 public:
  explicit HeldByOtherRun(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldByOtherRun() { ::close(fd_); }
  HeldByOtherRun(const HeldByOtherRun&) = delete;
  HeldByOtherRun& operator=(const HeldByOtherRun&) = delete;

 private:
  int fd_;
};

// A log that another run writes is left as it is, and so is the .bak of an
// ended run; this run writes a new log of its own instead, never one that
// an earlier run of the same process number left.
TEST_F(StartStop, MessageLogOfAnotherRunIsLeftAndAnOwnLogOpened) {
  const std::string pid = std::to_string(::getpid());
  struct Case {
    std::string outname;  // blank: the default name
    std::string usual;
    std::vector<std::string> left;  // own names of earlier runs, in the way
    std::string own;
  };
  const Case cases[] = {
      {"", "BELMOKAR.MLG", {}, "BELMOKAR-" + pid + ".MLG"},
      {"run.log", "run.log", {"run-" + pid + ".log"}, "run-" + pid + "-1.log"},
      {"logs.d/RUN", "logs.d/RUN", {}, "logs.d/RUN-" + pid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.usual);
    fio::reset();
    reset_util_state();
    fs::create_directories(path("logs.d"));
    if (!c.outname.empty()) put_value("OUTNAME", c.outname);
    write_text(path(c.usual), "other run\n");
    write_text(path(c.usual + ".bak"), "ended run\n");
    for (const std::string& f : c.left) write_text(path(f), "earlier run\n");
    {
      HeldByOtherRun other(path(c.usual));
      OPNMLG("BELMOKAR  ", 6);
      fio::write_record(6, "this run");
      EXPECT_EQ(file_of(6), c.own);
      EXPECT_EQ(lines_of(c.own), (std::vector<std::string>{"this run"}));
      EXPECT_EQ(read_bytes(path(c.usual)), "other run\n");
      EXPECT_EQ(read_bytes(path(c.usual + ".bak")), "ended run\n");
      for (const std::string& f : c.left) EXPECT_EQ(read_bytes(path(f)), "earlier run\n");
      std::string usual, own;
      EXPECT_TRUE(own_message_log(usual, own));
      EXPECT_EQ(usual, c.usual);
      EXPECT_EQ(own, c.own);
      fio::close(6);
    }
    fs::remove_all(path("logs.d"));
  }
}

// Another run makes BELMOKAR.MLG between this run's move of the older log
// to .bak and its own open of the new one: this run leaves that file to
// the other run and writes a log of its own, as when the other run held
// the log from the start.
TEST_F(StartStop, MessageLogMadeByAnotherRunAfterTheMoveIsLeftAndAnOwnLogOpened) {
  write_text(path("BELMOKAR.MLG"), "ended run\n");
  set_stepped_aside_hook([](const std::string& full) { write_text(full, "other run\n"); });
  OPNMLG("BELMOKAR  ", 6);
  set_stepped_aside_hook(nullptr);
  const std::string own = "BELMOKAR-" + std::to_string(::getpid()) + ".MLG";
  EXPECT_EQ(file_of(6), own);
  fio::write_record(6, "this run");
  EXPECT_EQ(lines_of(own), (std::vector<std::string>{"this run"}));
  EXPECT_EQ(read_bytes(path("BELMOKAR.MLG")), "other run\n");
  EXPECT_EQ(read_bytes(path("BELMOKAR.MLG.bak")), "ended run\n");
  std::string usual, own_name;
  EXPECT_TRUE(own_message_log(usual, own_name));
  EXPECT_EQ(usual, "BELMOKAR.MLG");
  EXPECT_EQ(own_name, own);
}

TEST_F(StartStop, MessageLogNoOpenAndNamedFiles) {
  put_value("OUTNAME", "NOOPEN");
  OPNMLG("BELMOKAR", 6);
  EXPECT_EQ(file_of(6), "");
  EXPECT_FALSE(fs::exists(path("BELMOKAR.MLG")));

  put_value("OUTNAME", "run.log");
  OPNMLG("BELMOKAR", 6);
  EXPECT_EQ(fs::path(file_of(6)).filename(), "run.log");
  // Already open (here on unit 6): nothing more happens.
  OPNMLG("BELMOKAR", 7);
  EXPECT_EQ(file_of(7), "");
}

TEST_F(StartStop, InputFileOnlyWhenNamed) {
  OPNINP(" ", 5);
  EXPECT_EQ(file_of(5), "");
  write_text(path("commands.inp"), "NODE 1\n");
  put_value("INPNAME", "commands.inp");
  OPNINP(" ", 5);
  std::string line;
  EXPECT_EQ(fio::read_record(5, line), 0);
  EXPECT_EQ(line, "NODE 1");
}

// Error boxes go to standard error in the death tests, so that they show.
void box_to_stderr(std::int32_t kind, std::string_view text) {
  std::fprintf(stderr, "BOX %d %.*s\n", kind, static_cast<int>(text.size()), text.data());
}
// In a batch run no box may be shown: one would wait for a user.
void box_forbidden(std::int32_t, std::string_view) { std::abort(); }

using StartStopDeathTest = StartStop;

TEST_F(StartStopDeathTest, MissingInputFileEndsTheRunAfterTwoBoxes) {
  put_value("INPNAME", "missing.inp");
  ControlSeam seam;
  seam.ShowMsgBox = box_to_stderr;
  install_control_seam(seam);
  EXPECT_EXIT(OPNINP(" ", 5), ::testing::ExitedWithCode(1),
              "BOX 102 Error opening missing.inp\nBOX 102     29:FILE NOT FOUND");
}

TEST_F(StartStopDeathTest, BatchRunPrintsTheFailureInsteadOfWaitingOnABox) {
  StoreArg("RUN-MODE", "BATCH");
  put_value("OUTNAME", "no/such/dir/LOG.MLG");
  ControlSeam seam;
  seam.ShowMsgBox = box_forbidden;
  install_control_seam(seam);
  EXPECT_EXIT(OPNMLG("BELMOKAR", 6), ::testing::ExitedWithCode(1),
              "Error opening no/such/dir/LOG.MLG\n +[0-9]+:");
}

TEST_F(StartStop, StartWritesTheBannerIntoTheMessageLogAndStopClosesIt) {
  put_value("OUTNAME", "run.mlg");
  set_identification_list({"INSTALLATION A B", " C"});
  std::int32_t done = 0;
  PRGSTA("BELMOKAR  ", "Preprocessor for frame structures", "7.0-04", "01", "", "10-FEB-2004", "SHORT",
         done);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(get_value("INSTALLATION"), "A B C");
  std::string name(20, ' ');
  PRGNAM("GET", name);
  EXPECT_EQ(name.substr(0, 10), "BELMOKAR  ");

  PRGSTP("BELMOKAR");
  EXPECT_EQ(file_of(6), "");  // back to standard output
  const auto log = testing::read_lines(path("run.mlg"));
  ASSERT_EQ(log.size(), 34u);
  EXPECT_EQ(log[17], std::string(18, ' ') + "*" + std::string(12, ' ') + "B E L M O K A R" + std::string(15, ' ') + "*");
  EXPECT_EQ(log[25].substr(0, 23), "  Program id   : 7.0-04");
}

TEST_F(StartStop, InstallationValuesAreJoinedUpToColumn80) {
  put_value("OUTNAME", "NOOPEN");
  set_identification_list({"INSTALLATION " + std::string(57, 'a'), " " + std::string(20, 'b') + " cccc dd"});
  std::int32_t done = 0;
  PRGSTA("P", "", "", "", "", "", "NONE", done);
  std::string value(90, ' ');
  NAMVAL("GET", "INSTALLATION", value);
  EXPECT_EQ(value.substr(0, 81), std::string(57, 'a') + " " + std::string(20, 'b') + " c ");
}

TEST_F(StartStop, MissingInstallationIsNotStored) {
  put_value("OUTNAME", "NOOPEN");
  const auto before = util_state().name_count;
  std::int32_t done = 0;
  PRGSTA("P", "", "", "", "", "", "NONE", done);
  EXPECT_EQ(util_state().name_count, before);
  set_identification_list({"INSTALLATION Oslo"});
  PRGSTA("P", "", "", "", "", "", "NONE", done);
  EXPECT_EQ(get_value("INSTALLATION"), "Oslo");
}

TEST_F(StartStop, StopClosesTheInputUnitOnlyWhenInpfileIsSet) {
  write_text(path("in.txt"), "x\n");
  put_value("OUTNAME", "NOOPEN");
  put_value("INPNAME", "in.txt");
  std::int32_t done = 0;
  PRGSTA("P", "", "", "", "", "", "NONE", done);
  PRGSTP("P");
  EXPECT_NE(file_of(5), "");
  put_value("INPFILE", "in.txt");
  PRGSTP("P");
  EXPECT_EQ(file_of(5), "");
}

TEST_F(StartStop, CopyWritesEachLineBehindABlankAndUpperCasesOnRequest) {
  // A line longer than the 80 columns copied: its rest is passed over.
  write_text(path("NEWS.MSG"), "Lower case line\n" + std::string(85, 'x') + "\nend\n");
  ASSERT_EQ(fio::open(20, {.file = path("out.txt").string(), .status = "REPLACE"}), 0);
  CPYFIL(20, 21, prefix_, "NEWS", ".MSG");
  EXPECT_FALSE(fio::is_open(21));
  set_identification_list({"LETTER-CASE UPPER"});
  CPYFIL(20, 21, prefix_, "NEWS", ".MSG");
  CPYFIL(20, 21, prefix_, "MISSING", ".MSG");
  const std::string blanks(65, ' ');
  EXPECT_EQ(lines_of("out.txt"), (std::vector<std::string>{
                                     " Lower case line" + blanks,
                                     " " + std::string(80, 'x'),
                                     " end" + std::string(77, ' '),
                                     " LOWER CASE LINE" + blanks,
                                     " " + std::string(80, 'X'),
                                     " END" + std::string(77, ' '),
                                 }));
}

TEST(UtilityIdentification, FieldsCutOrPadded) {
  std::string tag(8, '#'), descr(10, '#'), version(6, '#'), f4(2, '#'), f5(3, '#'), date(11, '#');
  UTLIDN(tag, descr, version, f4, f5, date);
  EXPECT_EQ(tag, "UTILON  ");
  EXPECT_EQ(descr, "Utility mo");
  EXPECT_EQ(version, "8.2-02");
  EXPECT_EQ(f4, "  ");
  EXPECT_EQ(f5, "   ");
  EXPECT_EQ(date, " 3-NOV-2010");
}

}  // namespace
}  // namespace blm
