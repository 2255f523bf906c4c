// File units: names, the general open with its status words and backups,
// journals, direct access, closes and the rename with backup.
#include "runtime/util/units.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "runtime/util/filetest.h"

namespace blm {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_text;

constexpr std::int32_t kUnit = 11;

TEST(FileName, JoinsTrimmedPartsCutToTheOutput) {
  struct Case {
    std::string prefix, name, ext;
    std::size_t size;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"C:\\DATA\\", "JOB", ".FEM", 18, "C:\\DATA\\JOB.FEM   "},
      {"C:\\DATA\\", "JOB", ".FEM", 10, "C:\\DATA\\JO"},
      {"A  ", "B ", ".X  ", 6, "AB.X  "},
      {"", "BELMOKAR", ".MLG", 12, "BELMOKAR.MLG"},
      {"DIR/", "", ".EXT", 8, "DIR/.EXT"},
      {"LONGPREFIX", "N", ".E", 10, "LONGPREFIX"},
  };
  for (const auto& c : cases) {
    std::string full(c.size, '#');
    BLDFNM(c.prefix, c.name, c.ext, full);
    EXPECT_EQ(full, c.expected) << c.prefix << c.name << c.ext;
  }
}

class Units : public testing::FileTestInDir {
 protected:
  std::int32_t open(std::string_view name, std::string_view word, std::string_view form = "FORMATTED") {
    std::int32_t status = -7;
    OPNFIL(kUnit, prefix_, name, "", word, form, status);
    return status;
  }
  std::int32_t close() {
    std::int32_t status = -7;
    CLSUNT(kUnit, status);
    return status;
  }
};

TEST_F(Units, NewReplacesTheOlderBackupAndKeepsTheOldFileAsBackup) {
  write_text(path("MODEL.LIS"), "old\n");
  write_text(path("MODEL.LIS.bak"), "older\n");
  std::int32_t status = -7;
  OPNFIL(kUnit, prefix_, "MODEL", ".LIS", "NEW", "FORMATTED", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes(path("MODEL.LIS.bak")), "old\n");
  EXPECT_EQ(fs::file_size(path("MODEL.LIS")), 0u);
  EXPECT_TRUE(fio::is_open(kUnit));
  fio::write_record(kUnit, "new");
  EXPECT_EQ(close(), 0);
  EXPECT_EQ(read_bytes(path("MODEL.LIS")), "new\n");
}

// A staged file replaces the old one, kept as backup, only when it is
// kept; a file not kept leaves the old file and the older backup alone.
TEST_F(Units, StagedFileKeepsTheOldFileAsBackupOnlyWhenKept) {
  write_text(path("T1.FEM"), "old\n");
  write_text(path("T1.FEM.bak"), "older\n");
  std::int32_t status = -7;
  open_staged(kUnit, prefix_, "T1", ".FEM", "FORMATTED", status);
  ASSERT_EQ(status, 0);
  fio::write_record(kUnit, "part");
  close_staged(kUnit, false, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes(path("T1.FEM")), "old\n");
  EXPECT_EQ(read_bytes(path("T1.FEM.bak")), "older\n");

  open_staged(kUnit, prefix_, "T1", ".FEM", "FORMATTED", status);
  ASSERT_EQ(status, 0);
  fio::write_record(kUnit, "new");
  close_staged(kUnit, true, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes(path("T1.FEM")), "new\n");
  EXPECT_EQ(read_bytes(path("T1.FEM.bak")), "old\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// The new file cannot take the name (a folder of that name that cannot be
// moved aside is in the way): the close fails, and the name keeps what
// stood there.
TEST_F(Units, StagedFileThatCannotTakeItsNameLeavesTheNameAlone) {
  for (const char* folder : {"ENDCUT.INP", "ENDCUT.INP.bak"}) {
    fs::create_directory(path(folder));
    write_text(path(folder) / "inside", "x");
  }
  std::int32_t status = -7;
  open_staged(kUnit, prefix_, "ENDCUT", ".INP", "FORMATTED", status);
  ASSERT_EQ(status, 0);
  fio::write_record(kUnit, "line");
  close_staged(kUnit, true, status);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(fs::exists(path("ENDCUT.INP") / "inside"));
  EXPECT_TRUE(fs::exists(path("ENDCUT.INP.bak") / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(Units, NewWithoutAnOldFileMakesNoBackup) {
  EXPECT_EQ(open("FRESH.LIS", "NEW"), 0);
  EXPECT_TRUE(fs::exists(path("FRESH.LIS")));
  EXPECT_FALSE(fs::exists(path("FRESH.LIS.bak")));
}

TEST_F(Units, PrintFileOpenAlwaysBacksUp) {
  write_text(path("P.LIS"), "page\n");
  std::int32_t status = -7;
  OPNPRT(kUnit, prefix_, "P", ".LIS", "NEW", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes(path("P.LIS.bak")), "page\n");
}

TEST_F(Units, StatusWordsOutsideTheTableOpenNothingAndSaySo) {
  for (std::string_view word : {"new", "BOGUS", "", "REPLACE"}) {
    EXPECT_EQ(open("X.DAT", word), fio::kKeywordValueError) << "'" << word << "'";
    EXPECT_FALSE(fio::is_open(kUnit));
    EXPECT_FALSE(fs::exists(path("X.DAT")));
  }
}

TEST_F(Units, OldAndReadNeedAnExistingFileAndStartAtItsBeginning) {
  EXPECT_NE(open("MISSING", "OLD"), 0);
  EXPECT_NE(open("MISSING", "READ"), 0);
  EXPECT_NE(open("MISSING", "APPEND"), 0);
  EXPECT_FALSE(fs::exists(path("MISSING")));

  write_text(path("IN.TXT"), "first\nsecond\n");
  ASSERT_EQ(open("IN.TXT", "READ"), 0);
  std::string line;
  EXPECT_EQ(fio::read_record(kUnit, line), 0);
  EXPECT_EQ(line, "first");
  EXPECT_NE(fio::write_record(kUnit, "x"), 0);  // read only
  close();

  ASSERT_EQ(open("IN.TXT", "OLD "), 0);  // trailing blanks do not count
  EXPECT_EQ(fio::read_record(kUnit, line), 0);
  EXPECT_EQ(line, "first");
}

TEST_F(Units, UnknownAndScratch) {
  EXPECT_EQ(open("U.TXT", "UNKNOWN"), 0);
  EXPECT_TRUE(fs::exists(path("U.TXT")));
  close();
  EXPECT_EQ(open("IGNORED", "SCRATCH"), 0);
  EXPECT_FALSE(fs::exists(path("IGNORED")));
  EXPECT_EQ(fio::write_record(kUnit, "tmp"), 0);
  EXPECT_EQ(close(), 0);
}

TEST_F(Units, IeeeUnformattedOpensUnformatted) {
  ASSERT_EQ(open("B.DAT", "NEW", "IEEE-UNFORMATTED"), 0);
  const std::byte data[3] = {std::byte{1}, std::byte{2}, std::byte{3}};
  EXPECT_EQ(fio::write_unformatted(kUnit, data), 0);
  close();
  EXPECT_EQ(read_bytes(path("B.DAT")), std::string("\3\0\0\0\1\2\3\3\0\0\0", 11));
}

TEST_F(Units, JournalHeaderOnlyForAppendAndNew) {
  write_text(path("RUN.JNL"), "old line\n");
  std::int32_t status = -7;
  OPNJNL(kUnit, prefix_, "RUN", ".JNL", "APPEND", status);
  ASSERT_EQ(status, 0);
  fio::write_record(kUnit, "NODE 1");
  close();
  EXPECT_EQ(lines_of("RUN.JNL"), (std::vector<std::string>{"old line", "%%",
                                                           "%% OPENED DATE: 13-DEC-2026  18:30:05", "%%",
                                                           "NODE 1"}));

  OPNJNL(kUnit, prefix_, "RUN", ".JNL", "OLD", status);
  ASSERT_EQ(status, 0);
  close();
  EXPECT_EQ(lines_of("RUN.JNL").size(), 5u);

  OPNJNL(kUnit, prefix_, "NONE", ".JNL", "APPEND", status);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(fs::exists(path("NONE.JNL")));

  OPNJNL(kUnit, prefix_, "RUN", ".JNL", "NEW", status);
  ASSERT_EQ(status, 0);
  close();
  EXPECT_EQ(lines_of("RUN.JNL"),
            (std::vector<std::string>{"%%", "%% OPENED DATE: 13-DEC-2026  18:30:05", "%%"}));
  EXPECT_EQ(lines_of("RUN.JNL.bak").size(), 5u);
}

TEST_F(Units, JournalTrailerOnlyWhenAskedFor) {
  std::int32_t status = 0;
  OPNJNL(kUnit, prefix_, "A", ".JNL", "NEW", status);
  status = -1;
  CLSJNL(kUnit, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fio::is_open(kUnit));
  const std::vector<std::string> header = {"%%", "%% OPENED DATE: 13-DEC-2026  18:30:05", "%%"};
  auto expected = header;
  for (const char* l : {"%%", "%% CLOSED DATE: 13-DEC-2026  18:30:05", "%%"}) expected.push_back(l);
  EXPECT_EQ(lines_of("A.JNL"), expected);

  OPNJNL(kUnit, prefix_, "B", ".JNL", "NEW", status);
  status = 0;
  CLSJNL(kUnit, status);
  EXPECT_EQ(lines_of("B.JNL"), header);
}

// Closing lines that the disk does not take (here the file-size limit is
// where the log ends) fail the close, though every line before them is in.
TEST_F(Units, JournalTrailerThatCannotBeWrittenFailsTheClose) {
  std::int32_t status = 0;
  OPNJNL(kUnit, prefix_, "FULL", ".JNL", "NEW", status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(fio::write_record(kUnit, "NODE 1"), fio::kOk);
  ASSERT_EQ(fio::flush(kUnit), fio::kOk);
  sys::catch_file_size_signal();
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit cut = old;
  cut.rlim_cur = static_cast<rlim_t>(fs::file_size(path("FULL.JNL")));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
  status = -1;
  CLSJNL(kUnit, status);
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(fio::is_open(kUnit));
  EXPECT_EQ(lines_of("FULL.JNL").back(), "NODE 1");
}

TEST_F(Units, IdentificationLinesIntoAJournal) {
  std::int32_t status = -7;
  OPNJNL(kUnit, prefix_, "ID", ".JNL", "OLD", status);
  EXPECT_NE(status, 0);
  OPNFIL(kUnit, prefix_, "ID", ".JNL", "NEW", "FORMATTED", status);
  WRIIDH(kUnit, "BELMOKAR", "7.0-04", "10-FEB-2004", status);
  EXPECT_EQ(status, 0);
  close();
  EXPECT_EQ(lines_of("ID.JNL"), (std::vector<std::string>{
                                    "%% PROGRAM:  KUVRA BELMOKAR      VERSION:      7.0-04 10-FEB-2004",
                                    "%% COMPUTER: 8664 LINUX 6.1 [0]  INSTALLATION: , PCNAME",
                                    "%% USER:     ENGINEER            ACCOUNT:",
                                    "%%",
                                }));
}

TEST_F(Units, DirectAccessOpenScratchAndBackup) {
  std::int32_t status = -7;
  OPNDAF(kUnit, prefix_, "S", ".DAT", "SCRATCH", 8, "UNFORMATTED", status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(path("S.DAT")));
  close();

  write_text(path("M.MOD"), "old model");
  status = -7;
  OPNDIR(kUnit, prefix_, "M", ".MOD", "NEW", 4, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(read_bytes(path("M.MOD.bak")), "old model");
  // Four words: records of 16 bytes.
  std::vector<std::byte> rec(16, std::byte{7});
  EXPECT_EQ(fio::write_direct(kUnit, 2, rec), 0);
  rec.push_back(std::byte{0});
  EXPECT_NE(fio::write_direct(kUnit, 1, rec), 0);
  close();
  EXPECT_EQ(fs::file_size(path("M.MOD")), 32u);

  OPNDIR(kUnit, prefix_, "M", ".MOD", "OLD", 4, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(path("M.MOD.bak.bak")));
}

TEST_F(Units, AModelFileOrLogThatAnotherRunHoldsIsNeitherMovedNorWritten) {
  struct Case {
    const char* file;
    std::function<void(std::int32_t&)> open;
    std::int32_t status;
  };
  const auto model = [&](const char* word) {
    return [this, word](std::int32_t& st) { OPNDIR(kUnit, prefix_, "M", ".MOD", word, 4, st); };
  };
  const auto log = [&](const char* word) {
    return [this, word](std::int32_t& st) { OPNJNL(kUnit, prefix_, "M", ".JNL", word, st); };
  };
  const Case cases[] = {
      {"M.MOD", model("OLD"), fio::kLockedAgainstWriting},
      {"M.MOD", model("NEW"), fio::kLockedAgainstWriting},
      {"M.JNL", log("APPEND"), fio::kLockedAgainstWriting},
      {"M.JNL", log("NEW"), fio::kLockedAgainstWriting},
      // A command file is only read: another run may read it too.
      {"M.JNL", log("OLD"), 0},
  };
  for (const Case& c : cases) {
    write_text(path(c.file), "the other run's\n");
    const int other = ::open(path(c.file).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    std::int32_t status = -7;
    c.open(status);
    close();
    ::close(other);
    EXPECT_EQ(status, c.status) << c.file;
    EXPECT_EQ(read_bytes(path(c.file)), "the other run's\n") << c.file;
    EXPECT_FALSE(fs::exists(path(std::string(c.file) + ".bak"))) << c.file;
  }
}

// An older file that cannot step aside (a folder named as its backup is in
// the way, which binds the superuser too) stops each kind of "NEW" open
// with the system's reason for the failed move, not as the older file that
// is still there; that file stays as it was, and once the way is clear the
// same open goes through.
TEST_F(Units, AnOlderFileThatCannotStepAsideStopsTheOpenWithTheReason) {
  struct Case {
    const char* file;
    std::function<void(std::int32_t&)> open;
  };
  const Case cases[] = {
      {"F.LIS", [this](std::int32_t& st) { OPNFIL(kUnit, prefix_, "F", ".LIS", "NEW", "FORMATTED", st); }},
      {"P.LIS", [this](std::int32_t& st) { OPNPRT(kUnit, prefix_, "P", ".LIS", "NEW", st); }},
      {"M.JNL", [this](std::int32_t& st) { OPNJNL(kUnit, prefix_, "M", ".JNL", "NEW", st); }},
      {"M.MOD", [this](std::int32_t& st) { OPNDIR(kUnit, prefix_, "M", ".MOD", "NEW", 4, st); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path bak = path(std::string(c.file) + ".bak");
    write_text(path(c.file), "older\n");
    fs::create_directory(bak);
    write_text(bak / "inside", "x");
    std::int32_t status = -7;
    c.open(status);
    // rename(2) of a file onto a folder.
    EXPECT_EQ(status, fio::open_status(EISDIR));
    EXPECT_FALSE(fio::is_open(kUnit));
    EXPECT_EQ(read_bytes(path(c.file)), "older\n");
    EXPECT_TRUE(fs::exists(bak / "inside"));

    fs::remove_all(bak);
    c.open(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_bytes(bak), "older\n");
    close();
  }
}

TEST_F(Units, ClosesOfNegativeUnitsLeaveTheStatus) {
  ASSERT_EQ(open("C.TXT", "NEW"), 0);
  std::int32_t status = 42;
  CLSIFV(-1, status);
  EXPECT_EQ(status, 42);
  EXPECT_TRUE(fio::is_open(kUnit));
  CLSIFV(kUnit, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fio::is_open(kUnit));
}

// A full name longer than its field of 255 characters is refused at the
// open, whatever the status word: cut to the field it would name another
// file, which would be read, or written while the named one stays empty.
// The names are relative to the test's folder, so that the folder's own
// name does not count.
class LongNames : public testing::FileTestInDir {};

TEST_F(LongNames, AreRefusedNotCut) {
  const std::string name(250, 'n');
  const std::string cut = name + ".EXTE";  // what the field holds of NAME.EXTEN
  struct Case {
    const char* what;
    std::function<std::int32_t()> open;
  };
  const Case cases[] = {
      {"NEW", [&] { std::int32_t st = -7; OPNFIL(kUnit, "", name, ".EXTEN", "NEW", "FORMATTED", st); return st; }},
      {"OLD", [&] { std::int32_t st = -7; OPNFIL(kUnit, "", name, ".EXTEN", "OLD", "FORMATTED", st); return st; }},
      {"UNKNOWN", [&] { std::int32_t st = -7; OPNFIL(kUnit, "", name, ".EXTEN", "UNKNOWN", "FORMATTED", st); return st; }},
      {"direct NEW", [&] { std::int32_t st = -7; OPNDAF(kUnit, "", name, ".EXTEN", "NEW", 4, "UNFORMATTED", st); return st; }},
      {"direct OLD", [&] { std::int32_t st = -7; OPNDAF(kUnit, "", name, ".EXTEN", "OLD", 4, "UNFORMATTED", st); return st; }},
      {"staged", [&] { std::int32_t st = -7; open_staged(kUnit, "", name, ".EXTEN", "FORMATTED", st); return st; }},
  };
  for (const Case& c : cases) {
    write_text(cut, "another file\n");
    EXPECT_EQ(c.open(), fio::kFileNameError) << c.what;
    EXPECT_FALSE(fio::is_open(kUnit)) << c.what;
    fio::close(kUnit);
    EXPECT_EQ(read_bytes(cut), "another file\n") << c.what;
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1) << c.what;
  }
  // A name that just fits is opened.
  std::int32_t status = -7;
  OPNFIL(kUnit, "", name, ".EXT", "NEW", "FORMATTED", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(fio::is_open(kUnit));
  fio::close(kUnit);
}

TEST_F(Units, RenameWithBackup) {
  write_text(path("a"), "A");
  write_text(path("b"), "B");
  std::int32_t status = -7;
  RENBAK("a", "b", status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(path("a")));
  EXPECT_EQ(read_bytes(path("b")), "A");

  RENBAK("a", "c", status);  // no old file: nothing happens
  EXPECT_FALSE(fs::exists(path("c")));

  RENBAK(std::string(300, 'x'), "c", status);
  EXPECT_EQ(status, -2);
}

}  // namespace
}  // namespace blm
