/*
 * Runs the host services against real files, real child processes and the machine's own answers,
 * with nothing mocked. The fixture gives each of its tests an empty folder as the current folder,
 * so the relative names handed to the services and the names its helpers resolve against that
 * folder mean the same files. Process-wide state, namely the batch settings, the echo flag, the
 * environment variables and the current folder, is put back around each such test, so the tests
 * can run in any order. The path-name and machine-text tests need no folder and do without the
 * fixture. Started children are a shared resource too: tests that do not wait for a program must
 * collect it themselves before they end.
 */
#include "runtime/host/host.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace blm {
namespace {

namespace fs = std::filesystem;

// Each test runs in its own empty folder, as the current folder, with the
// environment settings the host services read under its control.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The batch folder, batch name and echo flag live as long as the process, so a test that
    // failed half-way must not hand them on.
    ResetHost();
    old_cwd_ = fs::current_path();
    // The process id keeps parallel runs apart and the test name keeps tests apart; a folder left
    // by an earlier run with the same id is removed before use.
    dir_ = fs::temp_directory_path() /
           ("blm_host_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Resolves symbolic links in the temporary folder's name, so that the text GetCwd returns can
    // be compared with dir_ directly. It needs an existing folder, hence its place after the
    // creation.
    dir_ = fs::canonical(dir_);
    fs::current_path(dir_);
    for (const char* var :
         {"KUVRA_INI_DIR", "XDG_CONFIG_HOME", "HOME", "KUVRA_STATUS_MOTIF", "KUVRA_status"}) {
      const char* v = std::getenv(var);
      // An unset variable is stored as nullopt and an empty one as "", so that TearDown can tell
      // unsetting from restoring an empty value.
      saved_env_[var] = v ? std::optional<std::string>(v) : std::nullopt;
      ::unsetenv(var);
    }
    // Points into the test's folder, where nothing exists until a test writes it, so the real
    // user's configuration cannot change a result.
    setenv_("HOME", (dir_ / "home").string());
  }
  void TearDown() override {
    for (const auto& [var, v] : saved_env_) {
      if (v) {
        ::setenv(var.c_str(), v->c_str(), 1);
      } else {
        ::unsetenv(var.c_str());
      }
    }
    // The process leaves the folder before it is deleted; standing in a removed folder, the next
    // SetUp would fail when it asks for the current one.
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
    ResetHost();
  }
  static void setenv_(const char* var, const std::string& value) {
    ::setenv(var, value.c_str(), 1);
  }
  // Creates missing parent folders and replaces earlier content. The stream is a temporary, closed
  // at the end of the statement, so the text is on file when this returns; script() depends on
  // that, because a file still open for writing may not be startable.
  void write(const fs::path& rel, const std::string& text) const {
    fs::create_directories((dir_ / rel).parent_path());
    std::ofstream(dir_ / rel, std::ios::binary) << text;
  }
  // The "#!" line and the execute permission are both needed, as programs are started directly and
  // not through a shell.
  void script(const fs::path& rel, const std::string& body) const {
    write(rel, "#!/bin/sh\n" + body);
    fs::permissions(dir_ / rel, fs::perms::owner_all);
  }
  // A missing file reads as "", the same as an empty one. Several tests use this to show that a
  // program never ran; use exists() where the difference matters.
  std::string read(const fs::path& rel) const {
    std::ifstream in(dir_ / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // existing.
  bool exists(const fs::path& rel) const { return fs::exists(fs::symlink_status(dir_ / rel)); }
  std::string abs(const fs::path& rel) const { return (dir_ / rel).string(); }
  // The names in folder REL, sorted.
  std::vector<std::string> names(const fs::path& rel = ".") const {
    std::vector<std::string> n;
    // Folders are included as well, and the iteration order is unspecified, which is why the names
    // are sorted before a comparison.
    for (const auto& e : fs::directory_iterator(dir_ / rel)) n.push_back(e.path().filename());
    std::sort(n.begin(), n.end());
    return n;
  }

  fs::path dir_;
  fs::path old_cwd_;
  std::map<std::string, std::optional<std::string>> saved_env_;
};

// ---- Suite location --------------------------------------------------------

TEST_F(HostTest, NoProfileMeansNoSuite) {
  EXPECT_EQ(SuiteHome(), std::nullopt);
  EXPECT_EQ(SuiteBinDir(), std::nullopt);
  EXPECT_EQ(SuiteProgramPath(0, "STATUS_MOTIF"), std::nullopt);
  write("sm", "x");
  // The setting is present but names no file, and without a suite there is no bin folder to fall
  // back on.
  setenv_("KUVRA_STATUS_MOTIF", abs("missing"));
  EXPECT_EQ(SuiteProgramPath(1, "STATUS_MOTIF"), std::nullopt);
  // Only the environment can name a program without an installation.
  setenv_("KUVRA_STATUS_MOTIF", abs("sm"));
  EXPECT_EQ(SuiteProgramPath(1, "STATUS_MOTIF"), abs("sm"));
  // The same readable file is ignored when use_env is 0.
  EXPECT_EQ(SuiteProgramPath(0, "STATUS_MOTIF"), std::nullopt);
}

TEST_F(HostTest, ProfilesAreSearchedInOrder) {
  // Current folder: PELIMARO_HOME says "notfound", so kuvra.ini decides.
  write("pelimaro.ini", "[General]\nPELIMARO_HOME=notfound\n");
  write("kuvra.ini", "[Kuvra]\nKUVRA_HOME=C:\\suite\n");
  // The key is there, but its value "notfound" counts as no value, which lets SuiteHome go on to
  // kuvra.ini.
  EXPECT_EQ(ReadProfile("General", "PELIMARO_HOME", "pelimaro.ini"), std::nullopt);
  EXPECT_EQ(SuiteHome(), "C:\\suite");
  // The home holds no slash, so "\bin\" is added; "/opt/config" below holds one and gets "/bin/".
  EXPECT_EQ(SuiteBinDir(), "C:\\suite\\bin\\");

  // The user's config folder comes before the current folder ...
  write("home/.config/pelimaro.ini", "[General]\nPELIMARO_HOME=/opt/config\n");
  // The pelimaro.ini in the current folder still exists; the search stops at the first file found
  // and does not merge the two.
  EXPECT_EQ(SuiteHome(), "/opt/config");
  EXPECT_EQ(SuiteBinDir(), "/opt/config/bin/");
  // ... $XDG_CONFIG_HOME replaces $HOME/.config ...
  write("xdg/pelimaro.ini", "[General]\nPELIMARO_HOME=/opt/xdg\n");
  setenv_("XDG_CONFIG_HOME", abs("xdg"));
  EXPECT_EQ(SuiteHome(), "/opt/xdg");
  // ... and the folder of $KUVRA_INI_DIR comes first.
  write("ini/pelimaro.ini", "[General]\nPELIMARO_HOME=/opt/ini\n");
  setenv_("KUVRA_INI_DIR", abs("ini"));
  EXPECT_EQ(SuiteHome(), "/opt/ini");

  // A file named with its folder is read as it is.
  write("elsewhere/my.ini", "[S]\nK=" + std::string(300, 'v') + "\n");
  // The value has 300 characters and is cut to 255, not refused.
  EXPECT_EQ(ReadProfile("S", "K", "elsewhere/my.ini"), std::string(255, 'v'));
  // Without its folder the name is looked for only in the search folders, and "elsewhere" is not
  // one of them.
  EXPECT_EQ(ReadProfile("S", "K", "my.ini"), std::nullopt);
}

TEST_F(HostTest, SuiteProgramsInTheBinFolder) {
  // The suite named from the test's folder, the current one: a profile
  // value holds at most 255 characters, and the folder's full name may be
  // long.
  write("kuvra.ini", "[Kuvra]\nKUVRA_HOME=./suite\n");
  write("suite/bin/status_motif.exe", "x");
  write("suite/bin/status", "x");
  write("other/sm", "x");
  // The name is lower-cased and tried with ".exe" first; "Status" on the next line has no such
  // file and falls to the plain "status".
  EXPECT_EQ(SuiteProgramPath(0, "STATUS_MOTIF"), "./suite/bin/status_motif.exe");
  EXPECT_EQ(SuiteProgramPath(0, "Status"), "./suite/bin/status");
  EXPECT_EQ(SuiteProgramPath(0, "MISSING"), std::nullopt);
  EXPECT_EQ(SuiteProgramPath(0, std::nullopt), std::nullopt);

  setenv_("KUVRA_STATUS_MOTIF", abs("other/sm"));
  EXPECT_EQ(SuiteProgramPath(1, "STATUS_MOTIF"), abs("other/sm"));
  EXPECT_EQ(SuiteProgramPath(0, "STATUS_MOTIF"), "./suite/bin/status_motif.exe");
  // The setting found under the upper-case name too.
  EXPECT_EQ(SuiteProgramPath(1, "status_motif"), abs("other/sm"));
  // A setting that names no readable file falls back to the bin folder.
  setenv_("KUVRA_STATUS_MOTIF", abs("other"));
  // "other" exists but is a folder, so existence alone does not make the setting count.
  EXPECT_EQ(SuiteProgramPath(1, "STATUS_MOTIF"), "./suite/bin/status_motif.exe");
}

// ---- Path names ------------------------------------------------------------

TEST(PathNames, Dissection) {
  // Positions count from 0, with -1 for none. In "C:\dir\name.ext.gz" the last separator is at 6
  // and the first point after it at 11, so the base is characters 7 to 10 and the extension is
  // everything from 11, ".ext.gz". Points in folder names do not count. Note the two kinds of
  // nothing: ".profile" has no base at all (none), while "dir/" has an empty file name ("").
  struct Row {
    NulStr path;
    std::int32_t last_sep, dot;
    NulStr dir, file, base, ext;
  };
  const NulStr none;
  const Row rows[] = {
      {"C:\\dir\\name.ext.gz", 6, 11, "C:\\dir\\", "name.ext.gz", "name", ".ext.gz"},
      {"C:\\dir\\.profile", 6, 7, "C:\\dir\\", ".profile", none, ".profile"},
      {"/home/u/a.b/file", 11, -1, "/home/u/a.b/", "file", "file", none},
      {"mixed/dir\\x.y", 9, 11, "mixed/dir\\", "x.y", "x", ".y"},
      {"plain", -1, -1, none, "plain", "plain", none},
      {"a.b", -1, 1, none, "a.b", "a", ".b"},
      {"dir/", 3, -1, "dir/", "", "", none},
      {none, -1, -1, none, none, none, none},
  };
  for (const auto& r : rows) {
    const std::string label = r.path.value_or("(absent)");
    EXPECT_EQ(LastSepPos(r.path), r.last_sep) << label;
    EXPECT_EQ(ExtDotPos(r.path), r.dot) << label;
    EXPECT_EQ(PathDir(r.path), r.dir) << label;
    EXPECT_EQ(PathFile(r.path), r.file) << label;
    EXPECT_EQ(PathBase(r.path), r.base) << label;
    EXPECT_EQ(PathExt(r.path), r.ext) << label;
  }
  EXPECT_EQ(IsPathSep('/'), 1);
  EXPECT_EQ(IsPathSep('\\'), 1);
  EXPECT_EQ(IsPathSep(':'), 0);
}

TEST(PathNames, Joining) {
  struct Row {
    NulStr dir, name, path, folder;
  };
  const NulStr none;
  // An empty or absent folder adds no separator, since "" + "f" would otherwise become "/f", a
  // name in the root. "f/" already ends with a separator, so JoinDir adds no second one.
  const Row rows[] = {
      {"C:\\dir\\", "f", "C:\\dir\\f", "C:\\dir\\f\\"},
      {"C:\\dir", "f", "C:\\dir\\f", "C:\\dir\\f\\"},
      {"/tmp", "f", "/tmp/f", "/tmp/f/"},
      {"/tmp/", "f", "/tmp/f", "/tmp/f/"},
      {"rel", "f", "rel/f", "rel/f/"},
      {"", "f", "f", "f/"},
      {none, "f", "f", "f/"},
      {"/tmp", "f/", "/tmp/f/", "/tmp/f/"},
      {none, none, none, none},
  };
  for (const auto& r : rows) {
    const std::string label = r.dir.value_or("(absent)") + " + " + r.name.value_or("(absent)");
    EXPECT_EQ(JoinPath(r.dir, r.name), r.path) << label;
    EXPECT_EQ(JoinDir(r.dir, r.name), r.folder) << label;
  }
}

// ---- Starting programs -----------------------------------------------------

TEST_F(HostTest, SpawnPassesWordsWithoutAShell) {
  EXPECT_EQ(SpawnProgram("/bin/true", std::nullopt, 0), 0);
  EXPECT_EQ(SpawnProgram("/bin/false", std::nullopt, 0), 1);
  // A failed start gives -1, which no exit code can be; an absent path gives 0 and cannot be told
  // from a program that succeeded.
  EXPECT_EQ(SpawnProgram(abs("no-such-program"), std::nullopt, 0), -1);
  EXPECT_EQ(SpawnProgram(std::nullopt, "x", 0), 0);

  // Prints each argument in brackets on its own line, so the word boundaries can be read back.
  script("args.sh", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.out\n");
  // Double quotes group "b c" into one word; the semicolon, $HOME and backquotes must arrive as
  // plain characters. A shell would have run "touch pwned" and left that file behind.
  EXPECT_EQ(SpawnProgram("args.sh", "a \"b c\" ;touch pwned $HOME `id`", 0), 0);
  EXPECT_EQ(read("args.out"), "[a]\n[b c]\n[;touch]\n[pwned]\n[$HOME]\n[`id`]\n");
  EXPECT_FALSE(exists("pwned"));

  const std::int32_t pid = SpawnProgram("/bin/true", std::nullopt, 1);
  ASSERT_GT(pid, 0);
  int st = 0;
  // The child must be collected here before anything else is started, because a later start reaps
  // children that have ended.
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  EXPECT_TRUE(WIFEXITED(st));
}

TEST_F(HostTest, RunNowStopsAtTheFirstFailure) {
  // Both scripts append, so the log shows how far the chain came: "main" from the program, "post"
  // from the command after it.
  script("log.sh", "echo \"$@\" >> log.txt\n");
  script("post.sh", "echo post >> log.txt\n");
  struct Row {
    NulStr pre;
    const char* program;
    std::string log;
  };
  const NulStr none;
  const Row rows[] = {
      {"/bin/false", "log.sh", ""},
      {"/bin/true", "log.sh", "main\npost\n"},
      {none, "log.sh", "main\npost\n"},
      {none, "/bin/false", ""},
  };
  for (const auto& r : rows) {
    // Needed for each row, as the scripts append; a row that runs nothing then finds no file,
    // which reads as "".
    fs::remove(dir_ / "log.txt");
    RunInMode(r.program, "main", std::nullopt, std::nullopt, std::nullopt, r.pre, "post.sh", 'F');
    EXPECT_EQ(read("log.txt"), r.log) << r.pre.value_or("(no pre-command)") << " " << r.program;
  }
  RunInMode("log.sh", "main", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "post.sh",
            'x');
  // The last row of the loop removed the log and wrote none, so an empty result proves that mode
  // 'x' started nothing.
  EXPECT_EQ(read("log.txt"), "");
}

TEST_F(HostTest, BatchScriptQuotesItsFileNames) {
  // Prints its arguments and then copies its input, so one output file shows both the argument
  // words and the redirection.
  script("show.sh", "printf '%s\\n' \"$@\"\ncat\n");
  write("run dir/in put;1.txt", "input line\n");
  // The script changes to "run dir" first, so the input, output and post-command files are
  // relative to that folder, while the program needs its full name.
  const NulStr cmd = WriteRunBatch("job.sh", "run dir", abs("show.sh"), "x \"y z\"", "in put;1.txt",
                                   "o'ut $HOME.txt", "true", "echo done > post.txt");
  EXPECT_EQ(cmd, "job.sh ");
  // File names are put in single quotes, where $HOME stays literal. A quote inside a name closes
  // the text, adds an escaped quote and opens it again: o'ut becomes 'o'\''ut'. The arguments and
  // the pre- and post-commands go in unquoted, as shell text, so the caller's own quotes in x "y
  // z" still group words.
  EXPECT_EQ(read("job.sh"),
            "#!/bin/sh\n"
            "# Run a program in batch\n"
            "#\n"
            "cd 'run dir' || exit 1\n"
            "true\n"
            "'" +
                abs("show.sh") +
                "' x \"y z\" < 'in put;1.txt' > 'o'\\''ut $HOME.txt' \n"
                "echo done > post.txt\n");
  ASSERT_EQ(SpawnProgram("job.sh", std::nullopt, 0), 0);
  EXPECT_EQ(read("run dir/o'ut $HOME.txt"), "x\ny z\ninput line\n");
  EXPECT_TRUE(exists("run dir/post.txt"));

  // Without optional parts only the program line stays.
  EXPECT_EQ(WriteRunBatch("min.sh", "", "prog", std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt),
            "min.sh ");
  // An empty folder writes no cd line, and the blank after the program stays even with no
  // arguments.
  EXPECT_EQ(read("min.sh"), "#!/bin/sh\n# Run a program in batch\n#\n'prog' \n");

  EXPECT_EQ(WriteRunBatch(std::nullopt, "d", "p", "a", "i", "o", "b", "c"), std::nullopt);
  // The script cannot be created in a folder that does not exist, and the folder is not made for
  // it.
  EXPECT_EQ(WriteRunBatch("no-folder/job.sh", "d", "p", "a", "i", "o", "b", "c"), std::nullopt);

  // A batch folder holds the script and leads the command.
  fs::create_directory(dir_ / "batch");
  SetBatchDir(abs("batch"));
  EXPECT_EQ(WriteRunBatch("job.sh", std::nullopt, "p", std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt),
            abs("batch") + "/job.sh ");
  EXPECT_TRUE(exists("batch/job.sh"));
}

TEST_F(HostTest, BatchRunUsesItsFileNameOnce) {
  // The scripts are started without waiting: each one's output is waited for
  // before its file is touched again, or the shell could find it gone. (Exit
  // codes cannot be counted: a later start reaps the scripts that ended.)
  // The output may come as long as a child of this process runs.
  auto output_of = [this](const char* file) {
    while (read(file).empty()) {
      int st = 0;
      // WNOHANG collects one ended child if there is one and returns at once. ECHILD means no
      // child is left that could still write, so the loop ends and a missing output fails the
      // comparison instead of hanging the test.
      if (::waitpid(-1, &st, WNOHANG) < 0 && errno == ECHILD) break;
      ::usleep(10000);
    }
    return read(file);
  };
  SetBatchFile("first.sh");
  RunInMode("/bin/echo", "one", std::nullopt, "one.out", std::nullopt, std::nullopt,
            std::nullopt, 'B');
  EXPECT_TRUE(exists("first.sh"));
  // The name set before was used up by the first run, so this one writes the default runbatch.bat;
  // the lower-case mode works too.
  RunInMode("/bin/echo", "two", std::nullopt, "two.out", std::nullopt, std::nullopt,
            std::nullopt, 'b');
  EXPECT_TRUE(exists("runbatch.bat"));
  EXPECT_EQ(output_of("one.out"), "one\n");
  EXPECT_EQ(output_of("two.out"), "two\n");
  // Removed so that the later check proves the third run wrote the file anew. This may happen only
  // after the second script's output has been read.
  fs::remove(dir_ / "runbatch.bat");
  SetBatchFile("second.sh");
  // A blank name cancels "second.sh" before any run could use it.
  SetBatchFile("   ");
  RunInMode("/bin/echo", "three", std::nullopt, "three.out", std::nullopt, std::nullopt,
            std::nullopt, 'B');
  EXPECT_TRUE(exists("runbatch.bat"));
  EXPECT_FALSE(exists("second.sh"));
  EXPECT_EQ(output_of("three.out"), "three\n");
  // Waits until no child is left, so that no script is still running when TearDown deletes the
  // folder.
  for (int st = 0; ::waitpid(-1, &st, 0) > 0;) {
  }
}

TEST_F(HostTest, SystemCommandsAndEcho) {
  std::int32_t v = 1;
  EXPECT_EQ(SystemEcho('S', "system", v), 1);
  // Cleared so that the 1 seen after the 'G' call can only have come from the stored flag.
  v = 0;
  EXPECT_EQ(SystemEcho('G', "SYSTEM", v), 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(SystemEcho('X', "SYSTEM", v), 0);
  EXPECT_EQ(SystemEcho('G', "OTHER", v), 0);
  EXPECT_EQ(SystemEcho('g', std::nullopt, v), 0);

  ::testing::internal::CaptureStdout();
  // The command's own output goes to a file; the captured text then holds just the echo of the
  // command line and the message for the absent one.
  RunSystem("echo ran > ran.txt");
  RunSystem(std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "echo ran > ran.txt\nAttempt to pass NULL string to system!\n");
  EXPECT_EQ(read("ran.txt"), "ran\n");

  v = 0;
  SystemEcho('p', "System", v);
  ::testing::internal::CaptureStdout();
  RunSystem("true");
  RunSystem(std::nullopt);
  // With the flag off, the message for an absent command is silenced as well, not only the echo.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// ---- Files -----------------------------------------------------------------

TEST_F(HostTest, FileAccessByMode) {
  write("f.txt", "x");
  fs::create_directory(dir_ / "d");
  struct Row {
    NulStr path, mode;
    std::int32_t result;
  };
  const NulStr none;
  // "rwx" passes on a file without execute permission because x asks for read access only. "Q?"
  // holds no known letter and so tests existence alone, as an absent or empty mode does.
  const Row rows[] = {
      {"f.txt", none, 1}, {"f.txt", "", 1}, {"f.txt", "R", 1},    {"f.txt", "rwx", 1},
      {"f.txt", "Q?", 1}, {"d", none, 1},   {"missing", none, 0}, {"missing", "R", 0},
      {none, "R", 0},     {"", none, 0},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(FileAccess(r.path, r.mode), r.result)
        << r.path.value_or("(absent)") << " " << r.mode.value_or("(absent)");
  }
}

TEST_F(HostTest, CopyNeverGoesThroughAShell) {
  // A shell would split this name at the blank, & and ; and would run $(id).
  write("a b&c;d $(id).txt", "odd name\n");
  EXPECT_EQ(CopyFileCmd("a b&c;d $(id).txt", "copy \"1\".txt"), 1);
  EXPECT_EQ(read("copy \"1\".txt"), "odd name\n");

  write("src.txt", "new\n");
  write("dst.txt", "old\n");
  EXPECT_EQ(CopyFileCmd("src.txt", "dst.txt"), 1);
  EXPECT_EQ(read("dst.txt"), "new\n");

  // Failures leave the target alone and say so.
  EXPECT_EQ(CopyFileCmd("missing.txt", "dst.txt"), 0);
  EXPECT_EQ(read("dst.txt"), "new\n");
  EXPECT_EQ(CopyFileCmd("src.txt", "no-folder/dst.txt"), 0);
  EXPECT_EQ(CopyFileCmd("src.txt", std::nullopt), 0);
  EXPECT_EQ(CopyFileCmd(std::nullopt, "dst.txt"), 0);
}

TEST_F(HostTest, CopyIntoAFolderAndWithPatterns) {
  write("in/b.txt", "B\n");
  write("in/a.txt", "A\n");
  write("in/c.dat", "C\n");
  // A folder whose name fits "*.txt"; the listing of "out" below shows that it is not copied.
  fs::create_directory(dir_ / "in/sub.txt");
  fs::create_directory(dir_ / "out");
  EXPECT_EQ(CopyFileCmd("in/c.dat", "out"), 1);
  EXPECT_EQ(read("out/c.dat"), "C\n");
  EXPECT_EQ(CopyFileCmd("in/*.txt", "out"), 1);
  EXPECT_EQ(names("out"), (std::vector<std::string>{"a.txt", "b.txt", "c.dat"}));
  // Several files into one are joined in name order.
  EXPECT_EQ(CopyFileCmd("in/?.txt", "joined.txt"), 1);
  EXPECT_EQ(read("joined.txt"), "A\nB\n");
  // A pattern that finds nothing is a failure, not a copy of zero files.
  EXPECT_EQ(CopyFileCmd("in/*.none", "out"), 0);
}

TEST_F(HostTest, AppendKeepsTheTargetUntilTheNewOneIsComplete) {
  write("t.txt", "abc\n");
  write("s.txt", "def\n");
  EXPECT_EQ(AppendFile("s.txt", "t.txt"), 1);
  EXPECT_EQ(read("t.txt"), "abc\ndef\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"s.txt", "t.txt"}));  // no temporary left

  EXPECT_EQ(AppendFile("missing.txt", "t.txt"), 0);
  EXPECT_EQ(read("t.txt"), "abc\ndef\n");

  EXPECT_EQ(AppendFile("s.txt", "new.txt"), 1);
  EXPECT_EQ(read("new.txt"), "def\n");

  fs::create_directory(dir_ / "folder");
  EXPECT_EQ(AppendFile("s.txt", "folder"), 0);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));

  // Through a link the linked file grows; the link stays a link.
  fs::create_symlink("t.txt", dir_ / "link");
  EXPECT_EQ(AppendFile("s.txt", "link"), 1);
  // Moving the new content over the link's own name would have turned the link into a plain file
  // and left t.txt without the text.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_EQ(read("t.txt"), "abc\ndef\ndef\n");

  // The appended file keeps its permissions.
  fs::permissions(dir_ / "t.txt", fs::perms::owner_read | fs::perms::owner_write);
  // The new content replaces the old file, so without care the result would carry the default
  // permissions of a fresh file in place of the owner-only ones set here.
  EXPECT_EQ(AppendFile("s.txt", "t.txt"), 1);
  EXPECT_EQ(fs::status(dir_ / "t.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(HostTest, RenamesNeverLoseAFile) {
  write("a.txt", "A");
  write("b.txt", "B");
  EXPECT_EQ(RenameFile("missing", "x"), 0);
  EXPECT_EQ(RenameFile("a.txt", std::nullopt), 0);
  EXPECT_EQ(RenameFile("a.txt", "b.txt"), 0);  // never replaces
  EXPECT_EQ(read("a.txt"), "A");
  EXPECT_EQ(read("b.txt"), "B");
  EXPECT_EQ(RenameFile("a.txt", "c.txt"), 1);
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_EQ(read("c.txt"), "A");

  write("sub/x.txt", "X");
  EXPECT_EQ(RenameInDir("sub/x.txt", "y.txt"), 1);
  EXPECT_EQ(read("sub/y.txt"), "X");
  EXPECT_EQ(RenameInDir("sub/missing", "z.txt"), 0);
}

// One word per character and no terminating zero, so callers pass the length separately.
std::vector<std::int32_t> words(const std::string& s) {
  return std::vector<std::int32_t>(s.begin(), s.end());
}

TEST_F(HostTest, RenameReplaceByCharacterWords) {
  write("old.txt", "OLD");
  write("new.txt", "NEW");
  // 99 is none of the documented results, so a call that forgot to set the status would show.
  std::int32_t status = 99;
  const auto long_name = words(std::string(300, 'a'));
  const auto old_name = words("old.txt");
  const auto new_name = words("new.txt");
  RenameReplace(long_name, 300, new_name, 7, status);
  EXPECT_EQ(status, -2);
  // The given length decides, not the size of the array: 256 characters of the 300 are already too
  // many, which makes 255 the longest name accepted.
  RenameReplace(old_name, 7, long_name, 256, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(read("old.txt"), "OLD");
  EXPECT_EQ(read("new.txt"), "NEW");

  const auto missing = words("missing.txt");
  RenameReplace(missing, 11, new_name, 7, status);
  EXPECT_EQ(status, 1);

  // A failed rename leaves the file of the new name in place.
  const auto bad = words("no-folder/new.txt");
  RenameReplace(old_name, 7, bad, static_cast<std::int32_t>(bad.size()), status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(read("old.txt"), "OLD");

  // The successful rename comes last because it uses up old.txt, which the failing cases before it
  // need in place.
  RenameReplace(old_name, 7, new_name, 7, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read("new.txt"), "OLD");
  EXPECT_FALSE(exists("old.txt"));
}

TEST_F(HostTest, DeleteFilesSparesFolders) {
  write("d/a.tmp", "");
  write("d/b c;.tmp", "");
  write("d/keep.txt", "");
  // Fits the pattern "*.tmp" but must survive, being a folder.
  fs::create_directory(dir_ / "d/sub.tmp");
  DeleteFiles("d/*.tmp");
  EXPECT_EQ(names("d"), (std::vector<std::string>{"keep.txt", "sub.tmp"}));
  DeleteFiles("d/none*");
  DeleteFiles(std::nullopt);
  EXPECT_EQ(names("d"), (std::vector<std::string>{"keep.txt", "sub.tmp"}));
}

TEST_F(HostTest, RemoveTreeStaysInsideItsTree) {
  write("tree/a.txt", "");
  write("tree/sub/deeper/b.txt", "");
  write("keep/precious.txt", "P");
  // A link inside the tree that leads out of it: a removal that followed it would delete
  // precious.txt.
  fs::create_directory_symlink(dir_ / "keep", dir_ / "tree/sub/link");
  fs::create_directory_symlink(dir_ / "keep", dir_ / "alias");

  // Names that stand for the current folder, one above it, or lie outside
  // the current folder's reach remove nothing.
  for (const char* name : {"", ".", "./", "..", "tree/..", "tree/../..", "alias/../."}) {
    // "tree/.." starts with a real subfolder yet stands for the current folder, so looking only at
    // the start of the name would not be enough.
    RemoveTree(name);
    EXPECT_TRUE(exists("tree/a.txt")) << name;
  }
  // A full path is refused even though this one points to a folder inside the current one.
  RemoveTree(abs("tree").c_str());
  EXPECT_TRUE(exists("tree/a.txt"));
  RemoveTree("alias");  // a link is not followed
  EXPECT_EQ(read("keep/precious.txt"), "P");

  RemoveTree("tree");
  EXPECT_FALSE(exists("tree"));
  EXPECT_EQ(read("keep/precious.txt"), "P");
  RemoveTree("missing");
}

TEST_F(HostTest, ListFilesGivesFileNamesInOrder) {
  write("b.txt", "");
  write("a.txt", "");
  write("c.dat", "");
  fs::create_directory(dir_ / "d.txt");
  write("sub/x.txt", "");
  StrArray list;
  std::int32_t count = -1;
  EXPECT_EQ(ListFiles("*.txt", list, count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(list, (StrArray{"a.txt", "b.txt"}));
  EXPECT_EQ(ListFiles(std::nullopt, list, count), 1);
  // The array is filled anew by each call, not added to; the folders d.txt and sub are left out.
  EXPECT_EQ(list, (StrArray{"a.txt", "b.txt", "c.dat"}));
  EXPECT_EQ(ListFiles("sub/*", list, count), 1);
  EXPECT_EQ(list, (StrArray{"x.txt"}));
  EXPECT_EQ(ListFiles("none*", list, count), 1);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(list.empty());
}

TEST_F(HostTest, Folders) {
  // Only the last level is created, and a folder that already exists also counts as a failure, as
  // the third call shows.
  EXPECT_EQ(MakeDir("parent", "child"), 0);  // no parent yet
  fs::create_directory(dir_ / "parent");
  EXPECT_EQ(MakeDir("parent", "child"), 1);
  EXPECT_TRUE(fs::is_directory(dir_ / "parent/child"));
  EXPECT_EQ(MakeDir("parent", "child"), 0);
  EXPECT_EQ(MakeDir("", "top"), 1);
  EXPECT_TRUE(fs::is_directory(dir_ / "top"));

  EXPECT_EQ(GetCwd(), dir_.string());
  EXPECT_EQ(ChangeDir("parent/child"), 1);
  EXPECT_EQ(GetCwd(), (dir_ / "parent/child").string());
  EXPECT_EQ(ChangeDir("missing"), 0);
  EXPECT_EQ(ChangeDir(std::nullopt), 0);
  // A failed change leaves the current folder as it was. The helpers keep working after a change
  // because dir_ is a full path.
  EXPECT_EQ(GetCwd(), (dir_ / "parent/child").string());
}

// ---- Machine texts ---------------------------------------------------------

std::string text_of(const std::vector<std::int32_t>& w, std::int32_t n) {
  std::string s;
  // The caller must make sure that N does not exceed the array; no check is made here.
  for (std::int32_t i = 0; i < n; ++i) s += static_cast<char>(w[i]);
  return s;
}

TEST(MachineTexts, CutToTheRoomGiven) {
  // Zero-filled with the last byte held back, as gethostname need not terminate a name that it
  // cuts.
  char host[256] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  const std::string name = host;

  // -1 is no character code, so words left untouched can be recognised.
  std::vector<std::int32_t> w(100, -1);
  std::int32_t len = 4;
  GetComputerText(w, len);
  // With room for 4, a name of 6 characters gives 4 and a name of 2 gives 2.
  EXPECT_EQ(len, static_cast<std::int32_t>(std::min<std::size_t>(4, name.size())));
  EXPECT_EQ(text_of(w, len), name.substr(0, 4));
  EXPECT_EQ(w[len], -1);  // nothing written behind

  len = 100;
  GetComputerText(w, len);
  EXPECT_EQ(text_of(w, len), name);

  // A length beyond the array writes no further than the array.
  std::vector<std::int32_t> two(2, -1);
  len = 50;
  GetComputerText(two, len);
  // The length claims 50 words but the array has 2; the smaller of the two is the limit.
  EXPECT_EQ(len, static_cast<std::int32_t>(std::min<std::size_t>(2, name.size())));

  const passwd* pw = ::getpwuid(::geteuid());
  ASSERT_NE(pw, nullptr);
  len = 100;
  GetUserText(w, len);
  EXPECT_EQ(text_of(w, len), pw->pw_name);

  utsname u{};
  ASSERT_EQ(::uname(&u), 0);
  len = 100;
  GetWindowsText(w, len);
  const std::string os = text_of(w, len);
  // rfind with start position 0 can match only at the very beginning, so this tests that the text
  // starts with the system name.
  EXPECT_EQ(os.rfind(std::string(u.sysname) + " ", 0), 0u) << os;
  EXPECT_NE(os.find(" ["), std::string::npos) << os;

  len = 100;
  GetProcessorText(w, len);
  // Must stop the test when it fails: with no characters the loop below would pass without
  // checking anything.
  ASSERT_GT(len, 0);
  for (char c : text_of(w, len)) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));

  // The earlier calls left their texts in the array; refilling it lets the last check show that no
  // word was written.
  std::fill(w.begin(), w.end(), -1);
  len = 100;
  GetAccountText(w, len);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(w[0], -1);

  EXPECT_EQ(HostNoop(nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace blm
