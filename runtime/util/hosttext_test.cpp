// Host texts, letter case, installation texts, memory size and the status
// list.
#include "runtime/util/hosttext.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/callif/callif.h"
#include "runtime/util/filetest.h"
#include "runtime/util/idlist.h"
#include "runtime/util/padtext.h"

namespace blm {
namespace {

namespace fs = std::filesystem;

class HostText : public testing::FileTestInDir {
 protected:
  void SetUp() override {
    FileTestInDir::SetUp();
    std::string name = "BELMOKAR";
    PRGNAM("PUT", name);
  }
  std::int32_t size_for(std::string_view key) {
    std::int32_t result = -1;
    GETMSZ(key, result);
    return result;
  }
};

TEST_F(HostText, KeptTextsAreCutOrPaddedToTheCallersLength) {
  std::string computer(8, '#'), user(3, '#'), account(4, '#');
  CMPTXT(computer);
  USRNAM(user);
  ACCNAM(account);
  EXPECT_EQ(computer, "PCNAME  ");
  EXPECT_EQ(user, "eng");
  EXPECT_EQ(account, "    ");
  std::int32_t machine = 0;
  MACNUM(machine);
  EXPECT_EQ(machine, 12345);
}

TEST_F(HostText, MemorySizeTakesTheFirstNonZeroLevel) {
  set_identification_list({"MSIZE-BELMOKAR-BUFFER 20000 PCNAME=40000"});
  EXPECT_EQ(size_for("BUFFER"), 40000);
  util_file_state().computer = "OTHER";
  EXPECT_EQ(size_for("BUFFER"), 20000);
  EXPECT_EQ(size_for(""), 0);  // blank key: level 1 skipped

  util_file_state().computer = "PCNAME";
  set_identification_list({"MSIZE-BELMOKAR 100 PCNAME=200", "MSIZE-BELMOKAR-BUFFER 300", "MSIZE 7"});
  EXPECT_EQ(size_for("BUFFER"), 300);  // any level-1 value beats level 2
  EXPECT_EQ(size_for("POOL"), 200);    // level-2 computer value beats its general value
  EXPECT_EQ(size_for(" "), 200);

  set_identification_list({"MSIZE PCNAME=1 PCNAME=2"});
  EXPECT_EQ(size_for("BUFFER"), 2);  // the last computer value counts
  set_identification_list({"MSIZE abc"});
  EXPECT_EQ(size_for("BUFFER"), 0);
  set_identification_list({});
  EXPECT_EQ(size_for("BUFFER"), 0);
}

TEST_F(HostText, InstallationTextIsComputedOnceWithTheComputerName) {
  std::string inst(50, '#'), proc(10, '#'), win(20, '#');
  std::int32_t machine = 0;
  bool upper = true;
  INSINF(inst, proc, win, machine, upper);
  EXPECT_EQ(std::string(pad::trimmed(inst)), ", PCNAME");
  EXPECT_EQ(proc, "8664      ");
  EXPECT_EQ(win, "Linux 6.1 [0]       ");
  EXPECT_EQ(machine, 12345);
  EXPECT_FALSE(upper);

  set_identification_list({"INSTALLATION Oslo", "LETTER-CASE UPPER"});
  INSINF(inst, proc, win, machine, upper);
  EXPECT_EQ(std::string(pad::trimmed(inst)), ", PCNAME");  // cached
  EXPECT_FALSE(upper);
}

TEST_F(HostText, InstallationTextAppendsTheComputerOnlyWhenThereIsRoom) {
  struct Case {
    std::string value, expected;
  };
  const std::vector<Case> cases = {
      {"Oslo", "Oslo PCNAME"},
      {std::string(48, 'i'), std::string(48, 'i') + " P"},
      {std::string(49, 'i'), std::string(49, 'i')},
  };
  for (const auto& c : cases) {
    reset_util_file_state();
    util_file_state().computer = "PCNAME";
    set_identification_list({"INSTALLATION " + c.value});
    std::string inst(60, '#'), proc(1, ' '), win(1, ' ');
    std::int32_t machine = 0;
    bool upper = false;
    INSINF(inst, proc, win, machine, upper);
    EXPECT_EQ(std::string(pad::trimmed(inst)), c.expected) << c.value;
    EXPECT_EQ(inst.substr(50), std::string(10, ' '));
  }
}

TEST_F(HostText, LetterCaseIsUpperOnlyForTheWordUpper) {
  EXPECT_FALSE(ISUPPR());
  set_identification_list({"LETTER-CASE UPPER"});
  EXPECT_TRUE(ISUPPR());
  set_identification_list({"LETTER-CASE LOWER"});
  EXPECT_FALSE(ISUPPR());
}

// Environment pointing the profile lookup at the test's own folder (also the
// current folder).
class StatusList : public HostText {
 protected:
  void SetUp() override {
    HostText::SetUp();
    for (const char* v : {"KUVRA_INI_DIR", "XDG_CONFIG_HOME", "HOME"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      setenv(v, dir_.c_str(), 1);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    HostText::TearDown();
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(StatusList, NoProgramFoundGivesStatusOne) {
  std::int32_t status = -5;
  STSLST(status);
  EXPECT_EQ(status, 1);
}

// The program's identification as the registry hands it out: name and
// version set by each case.
std::string g_ident_name;
std::string g_ident_version;

void case_identification(std::string& tag, std::string& description, std::string& version,
                         std::string& field4, std::string& field5, std::string& date) {
  fill_text(tag, g_ident_name);
  fill_text(description, "");
  fill_text(version, g_ident_version);
  fill_text(field4, "");
  fill_text(field5, "");
  fill_text(date, "");
}

// A suite with a status program that writes the number of its arguments and
// each argument on a line of its own into RECEIVED, renamed into place so
// that the file is whole once it is there. The suite is named from the
// test's folder, the current one: a profile value holds at most 255
// characters, and the folder's full name may be long.
class StatusProgram : public StatusList {
 protected:
  void SetUp() override {
    StatusList::SetUp();
    reset_callif_state();
    fs::create_directories(dir_ / "suite" / "bin");
    testing::write_text(dir_ / "kuvra.ini", "[Kuvra]\nKUVRA_HOME=./suite\n");
    received_ = dir_ / "received.txt";
    const fs::path program = dir_ / "suite" / "bin" / "status";
    testing::write_text(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" +
                                     received_.string() + ".part' && mv '" +
                                     received_.string() + ".part' '" + received_.string() +
                                     "'\n");
    fs::permissions(program, fs::perms::owner_all);
  }
  void TearDown() override {
    reset_callif_state();
    StatusList::TearDown();
  }
  // Lines the program received, once it has run: it is started without
  // being waited for, so the file may come as long as a child of this
  // process runs; with none left, it never ran and nothing is received.
  std::vector<std::string> received() {
    while (!fs::exists(received_)) {
      int st = 0;
      if (::waitpid(-1, &st, WNOHANG) < 0 && errno == ECHILD) break;
      ::usleep(10000);
    }
    return testing::read_lines(received_);
  }
  fs::path received_;
};

TEST_F(StatusProgram, FoundProgramIsStartedWithTheProgramAndItsVersion) {
  struct Case {
    const char* name;
    const char* version;
    std::vector<std::string> expected;  // argument count, then the arguments
  };
  const Case cases[] = {
      {"BELMOKAR", "7.0-04", {"1", "/program=BELMOKAR/version=7.0-04"}},
      // Cut at the first blank, a leading V dropped.
      {"BELMOKAR", "V7.0-04 test build", {"1", "/program=BELMOKAR/version=7.0-04"}},
      // Development and maintenance versions are not passed on.
      {"BELMOKAR", "D7.1", {"1", "/program=BELMOKAR"}},
      {"BELMOKAR", "M7.0-05", {"1", "/program=BELMOKAR"}},
      {"BELMOKAR", "VD7.1", {"1", "/program=BELMOKAR"}},
      {"BELMOKAR", "V", {"1", "/program=BELMOKAR"}},
      {"BELMOKAR", "", {"1", "/program=BELMOKAR"}},
      // The manager itself is started without arguments.
      {"Kuvra Manager", "7.0-04", {"0"}},
      {"KUVRA MANAGER", "7.0-04", {"0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.version);
    reset_callif_state();
    g_ident_name = c.name;
    g_ident_version = c.version;
    ADDVRS(case_identification);
    fs::remove(received_);
    std::int32_t status = -5;
    STSLST(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(received(), c.expected);
  }
}

TEST_F(StatusProgram, WithoutAnIdentificationTheProgramGetsNoArguments) {
  std::int32_t status = -5;
  STSLST(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(received(), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace blm
