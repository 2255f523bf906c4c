// Start-up: the option string, the identification routines, the plot
// options and the picture start values.
#include "control/main/startup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/main/ctlcodes.h"
#include "control/main/program_test_support.h"
#include "runtime/options/options.h"

namespace blm {
namespace {

using program_test::has_line;
using program_test::ProgramTest;

// The command line is put straight behind the name without a blank, so a line opening with "/"
// starts a new option there, while one opening with a letter becomes part of the name: "X" turns
// BELMOKAR into BELMOKARX. A caller who wants to keep such a word apart must pass the blank in
// front of it.
TEST(OptionString, DefaultsComeFirstAndTheCommandLineFollowsWithoutABlank) {
  EXPECT_EQ(BuildOptionString("PICK", "BELMOKAR", ""), "/INTERFACE=PICK /STATUS=OLD /NAME=BELMOKAR");
  EXPECT_EQ(BuildOptionString("PICK", "BELMOKAR", "/INTERFACE=LINE"),
            "/INTERFACE=PICK /STATUS=OLD /NAME=BELMOKAR/INTERFACE=LINE");
  // A command line that begins with a word runs on into the name.
  EXPECT_EQ(BuildOptionString("LINE", "BELMOKAR", "X"), "/INTERFACE=LINE /STATUS=OLD /NAME=BELMOKARX");
}

// Feeds the built string to the argument store and reads it back. Each of the three options stands
// twice in it, first with the default and then with the user's value, and the later one must win,
// so the defaults have to come before the command line.
TEST(OptionString, LaterValuesOfTheUserOverrideTheDefaults) {
  reset_callif_state();
  // The argument store outlives a single test, so it is emptied before InitArgs here and again at
  // the end; otherwise options from one test would still be found by the next.
  ResetArgStore();
  const std::string name = "BELMOKAR";
  const std::string options = BuildOptionString("PICK", name, "/INTERFACE=LINE /STATUS=NEW /NAME=M");
  const StrArg argv[2] = {StrArg(name), StrArg(options)};
  InitArgs(StrArg(name), 2, argv);
  struct Case {
    const char* option;
    const char* value;
  };
  for (const Case& c : {Case{"INTERFACE", "LINE"}, Case{"STATUS", "NEW"}, Case{"NAME", "M"}}) {
    // The size of the string is the field length GETARC fills. With ten characters "LINE" comes
    // back followed by six blanks, which is why the comparison goes through fitted_text.
    std::string value(10, ' ');
    std::int32_t status = 0;
    GETARC(c.option, value, status);
    EXPECT_EQ(status, 0) << c.option;
    EXPECT_EQ(value, fitted_text(c.value, 10)) << c.option;
  }
  ResetArgStore();
}

// The command line is judged before anything is opened; what the argument
// store would pass over or drop without a word is refused.
TEST(CommandLine, WrongOptionsAreRefusedBeforeTheRun) {
  // Forty characters is the longest name accepted. The table uses it as it stands for the passing
  // case, with one more N for the failing one, and with a closing "/" to bring the prefix to 41.
  const std::string name40(40, 'N');
  struct Case {
    std::string line;
    CommandLineVerdict verdict;
    std::string complaint;
  };
  // Option names may be shortened as long as they stay unique: /COMMAND-F is taken and /INP is
  // reported as /INPUT-FILE, but /COM fits both COMMAND-FILE and COMPANY-NAME and is refused as
  // ambiguous. A request for help outranks an error on the same line, yet the complaint is still
  // filled in, as "/BOGUS -h" shows. Control characters appear in complaints in caret form, so
  // byte 0x1b becomes ^[ and a line feed becomes ^J; the two UTF-8 bytes of an accented letter do
  // not count as control characters.
  const Case cases[] = {
      {"", CommandLineVerdict::Run, ""},
      {"/INTERFACE=LINE /FORC /STATUS=NEW /NAME=M /COMMAND-F=RUN", CommandLineVerdict::Run, ""},
      {"-L /NOHEADER /NAME=" + name40, CommandLineVerdict::Run, ""},
      {"/PREFIX=\"data/run/\" /NAME='my model'", CommandLineVerdict::Run, ""},
      {"/NO-PROMPT", CommandLineVerdict::Run, ""},
      {"/COM=A", CommandLineVerdict::Refused, "ambiguous option /COM=A"},
      {"/BOGUS=1", CommandLineVerdict::Refused, "unknown option /BOGUS=1"},
      {"/NAME=" + name40 + "N", CommandLineVerdict::Refused, "/NAME is longer than 40 characters"},
      {"/PREFIX=\"" + name40 + "/\"", CommandLineVerdict::Refused, "/PREFIX is longer than 40 characters"},
      {"/STATUS=NEWW", CommandLineVerdict::Refused, "unknown value: /STATUS=NEWW"},
      {"/STATUS", CommandLineVerdict::Refused, "wrong or missing value: /STATUS"},
      {"/WRITE-SUPERELEMENT=X", CommandLineVerdict::Refused, "wrong or missing value: /WRITE-SUPERELEMENT=X"},
      {"/NAME=", CommandLineVerdict::Refused, "missing value after /NAME="},
      {"/NAME M", CommandLineVerdict::Refused, "not an option: M"},
      {"-LIST", CommandLineVerdict::Refused, "-L must stand by itself"},
      {"/ NAME=M", CommandLineVerdict::Refused, "missing option name after /"},
      {"--help", CommandLineVerdict::Help, ""},
      {"/BOGUS -h", CommandLineVerdict::Help, "unknown option /BOGUS"},
      {"/HELP", CommandLineVerdict::Help, ""},
      {"/help /NAME=M", CommandLineVerdict::Help, ""},
      {"/?", CommandLineVerdict::Help, ""},
      // Names the program could not use whole, as its blank-padded fields
      // keep them and its messages show them.
      {"/NAME=''", CommandLineVerdict::Refused, "/NAME is empty: a model needs a name"},
      {"/NAME='x '", CommandLineVerdict::Refused,
       "/NAME begins or ends with a blank or holds a control character: \"x \""},
      {"/NAME=' x'", CommandLineVerdict::Refused,
       "/NAME begins or ends with a blank or holds a control character: \" x\""},
      {"/NAME='a\x1b[2Jb'", CommandLineVerdict::Refused,
       "/NAME begins or ends with a blank or holds a control character: \"a^[[2Jb\""},
      {"/PREFIX='dir\n/'", CommandLineVerdict::Refused,
       "/PREFIX begins or ends with a blank or holds a control character: \"dir^J/\""},
      {"/COMMAND-FILE='run '", CommandLineVerdict::Refused,
       "/COMMAND-FILE begins or ends with a blank or holds a control character: \"run \""},
      {"/NAME=\"a'b $c;d \xc3\xa9\"", CommandLineVerdict::Run, ""},
      // A name or a file the run would pass over, given without a value;
      // the NO form of one is no such option.
      {"/NAME", CommandLineVerdict::Refused, "/NAME has no value"},
      {"/PREFIX /NAME=M", CommandLineVerdict::Refused, "/PREFIX has no value"},
      {"/COMMAND-FILE", CommandLineVerdict::Refused, "/COMMAND-FILE has no value"},
      {"/INP", CommandLineVerdict::Refused, "/INPUT-FILE has no value"},
      {"/ARGFILE", CommandLineVerdict::Refused, "/ARGFILE has no value"},
      {"/MENUFILE /COMPANY-NAME", CommandLineVerdict::Run, ""},
      {"/COMMAND-FILE=RUN /NOCOMMAND-FILE /INPUT-FILE=IN /NOINPUT-FILE /NOARGFILE", CommandLineVerdict::Run, ""},
      {"/WRITE-SUPERELEMENT=3 /NOWRITE-SUPERELEMENT /NOREAD-SUPERELEMENT", CommandLineVerdict::Run, ""},
      // The picture window's size is a percentage from 40 to 100.
      {"/WINDOW-SIZE=40 /WINDOW-SIZE=100", CommandLineVerdict::Run, ""},
      {"/WINDOW-SIZE=39", CommandLineVerdict::Refused, "/WINDOW-SIZE=39 is outside 40 to 100"},
      {"/WINDOW-SIZE=101", CommandLineVerdict::Refused, "/WINDOW-SIZE=101 is outside 40 to 100"},
      {"/WINDOW-SIZE=0", CommandLineVerdict::Refused, "/WINDOW-SIZE=0 is outside 40 to 100"},
      {"/WINDOW-SIZE=-5", CommandLineVerdict::Refused, "/WINDOW-SIZE=-5 is outside 40 to 100"},
      {"/WINDOW-SIZE=1000 /NAME=M", CommandLineVerdict::Refused, "/WINDOW-SIZE=1000 is outside 40 to 100"},
  };
  for (const Case& c : cases) {
    // Starts with text in it so that the rows expecting an empty complaint prove that the check
    // clears the string, and does not merely leave it alone.
    std::string complaint = "left over";
    EXPECT_EQ(CheckCommandLine(c.line, complaint), c.verdict) << c.line;
    EXPECT_EQ(complaint, c.complaint) << c.line;
  }
  // The store the run starts with is left empty.
  EXPECT_FALSE(ArgSlot(0).has_value());
}

// Every option the program takes is in the usage: each of the table, each
// name outside it, and the short forms.
// The argument file the line names is judged as the line is: what its
// lines hold, and the names and numbers they give.
TEST(CommandLine, TheArgumentFileIsJudgedAsStrictlyAsTheLine) {
  // The process id in the directory name keeps test processes running at the same time from
  // overwriting each other's argument file.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("blm_startup_argfile_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "a.ini").string();
  struct Case {
    const char* label;
    std::string text;
    std::string line;
    CommandLineVerdict verdict;
    std::string complaint;
  };
  const std::string name40(40, 'N');
  const std::string at = "argument file " + file;
  // Lines under [BELMOKAR] and [KUVRA] are judged, those under [OTHER] are passed over. The
  // command line is judged before the file, so a wrong /ALSO or a --help on it decides the outcome
  // although the file holds an unknown option too.
  const Case cases[] = {
      {"good file", "[BELMOKAR]\n/NAME=FROMARG\n/STATUS=NEW\n/PREFIX=sub/\n", "", CommandLineVerdict::Run, ""},
      {"unknown option", "[KUVRA]\n/BOGUS=1\n", "", CommandLineVerdict::Refused,
       at + ", line 2: unknown option /BOGUS=1"},
      {"other section", "[OTHER]\n/BOGUS=1\n", "", CommandLineVerdict::Run, ""},
      // A line longer than the reader's buffer is still one line.
      {"after a long line", std::string(300, 'x') + "\n[KUVRA]\n/BOGUS=1\n", "", CommandLineVerdict::Refused,
       at + ", line 3: unknown option /BOGUS=1"},
      {"control character in the prefix", "[BELMOKAR]\n/PREFIX='a\x1b[2Jb/'\n", "", CommandLineVerdict::Refused,
       at + ": /PREFIX begins or ends with a blank or holds a control character: \"a^[[2Jb/\""},
      {"long name", "[KUVRA]\n/NAME=" + name40 + "N\n", "", CommandLineVerdict::Refused,
       at + ": /NAME is longer than 40 characters"},
      {"window size", "[KUVRA]\n/WINDOW-SIZE=39\n", "", CommandLineVerdict::Refused,
       at + ": /WINDOW-SIZE=39 is outside 40 to 100"},
      // A value the command line keeps out is judged all the same, as a
      // second one on the line is.
      {"kept out", "[KUVRA]\n/WINDOW-SIZE=1000\n", "/WINDOW-SIZE=50", CommandLineVerdict::Refused,
       at + ": /WINDOW-SIZE=1000 is outside 40 to 100"},
      {"no file after NOARGFILE", "[KUVRA]\n/BOGUS=1\n", "/NOARGFILE", CommandLineVerdict::Run, ""},
      {"the line first", "[KUVRA]\n/BOGUS=1\n", "/ALSO", CommandLineVerdict::Refused, "unknown option /ALSO"},
      {"help first", "[KUVRA]\n/BOGUS=1\n", "--help", CommandLineVerdict::Help, ""},
  };
  for (const Case& c : cases) {
    // Both expectations below compare without naming the row, so the label is what tells a failing
    // case from the others.
    SCOPED_TRACE(c.label);
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // file before the check opens it. Truncating matters because all rows reuse one file, and a
    // shorter text must not keep the tail of a longer one.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    std::string complaint = "left over";
    // The file's name comes before the line's own words, as a user types it.
    EXPECT_EQ(CheckCommandLine("/ARGFILE='" + file + "' " + c.line, complaint), c.verdict);
    EXPECT_EQ(complaint, c.complaint);
  }
  std::string complaint;
  // The directory exists but the file in it does not. Since this is an EXPECT and not an ASSERT, a
  // failure here still reaches the removal of the directory below.
  EXPECT_EQ(CheckCommandLine("/ARGFILE='" + (dir / "none.ini").string() + "'", complaint), CommandLineVerdict::Run)
      << "a file that cannot be opened is passed over";
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(ArgSlot(0).has_value());
}

// Collects the option names from the program's own tables, not from a list kept here, so an option
// added to a table without a line in the usage text makes this test fail.
TEST(CommandLine, UsageListsEveryOptionTheProgramTakes) {
  std::vector<std::string> options;
  // The table has no separate count: the first empty name marks its end.
  for (std::int32_t i = 0; !KnownArgName(i).empty(); ++i) options.push_back("/" + std::string(KnownArgName(i)));
  // Guards the loop above against ending early, which would let options go unchecked. The number
  // has to be changed along with the table.
  EXPECT_EQ(options.size(), 34u);
  for (std::string_view plain : PlainArgNames()) options.push_back("/" + std::string(plain));
  for (const char* other : {"/INTERFACE=LINE", "/INTERFACE=PICK", "/HEADER=NONE", "-L", "--help", "-h",
                            "/HELP", "/?"})
    options.emplace_back(other);
  const std::string_view usage = UsageText();
  for (const std::string& option : options) {
    // A whole name: what follows it is no further letter of a longer one.
    bool found = false;
    // The first place found may lie inside a longer word, so the search moves on by one character
    // until a whole one turns up. Looking for "-h", for example, also hits the second dash of
    // "--help", where the following "e" rules it out.
    for (std::size_t at = usage.find(option); at != std::string_view::npos && !found;
         at = usage.find(option, at + 1)) {
      const std::size_t end = at + option.size();
      // A dash counts as part of a name, so "/COMMAND" would not be satisfied by "/COMMAND-FILE".
      // The cast is needed because isalnum is undefined for negative values, which a plain char
      // can hold for bytes above 127.
      found = end == usage.size() || !(std::isalnum(static_cast<unsigned char>(usage[end])) || usage[end] == '-');
    }
    EXPECT_TRUE(found) << option;
  }
}

// The first word is the program's own name and is left out, so a lone "belmokar" gives an empty
// line. The quotes go around the value behind the "=", not the whole word, and the "/" that opens
// an option does not call for quotes; only one inside the value does.
TEST(CommandLine, WordsAreJoinedAndValuesWithBlanksOrPathsQuoted) {
  struct Case {
    std::vector<const char*> words;
    std::string line;
  };
  const Case cases[] = {
      {{"belmokar"}, ""},
      {{"belmokar", "/INTERFACE=LINE", "/FORCED-EXIT"}, "/INTERFACE=LINE /FORCED-EXIT"},
      {{"belmokar", "/NAME=my model"}, "/NAME=\"my model\""},
      {{"belmokar", "/PREFIX=data/run/"}, "/PREFIX=\"data/run/\""},
      {{"belmokar", "two words"}, "\"two words\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JoinCommandLine(static_cast<int>(c.words.size()), c.words.data()), c.line) << c.line;
}

// Follows a path through JoinCommandLine, BuildOptionString and InitArgs to GETARC. Quoting keeps
// the slashes in data/run/ from being taken for the start of new options, and the store hands the
// value back without its quotes.
TEST(CommandLine, AQuotedPathReachesTheArgumentStoreWhole) {
  reset_callif_state();
  ResetArgStore();
  const char* words[] = {"belmokar", "/PREFIX=data/run/", "/NAME=M"};
  const std::string name = "BELMOKAR";
  // The blank in front keeps the first word of the line apart from the /NAME default that ends the
  // built-in part.
  const std::string options = BuildOptionString("LINE", name, " " + JoinCommandLine(3, words));
  const StrArg argv[2] = {StrArg(name), StrArg(options)};
  InitArgs(StrArg(name), 2, argv);
  std::string value(20, ' ');
  std::int32_t status = 0;
  GETARC("PREFIX", value, status);
  EXPECT_EQ(value, fitted_text("data/run/", 20));
  ResetArgStore();
}

// The length of each string passed in is the field width. Filling them with question marks first
// shows that every position is written, including the fourth and fifth fields, which must come
// back entirely blank. A four-character tag receives the cut text "BELM".
TEST(Identification, TextsAreCutOrPaddedToTheCallersFields) {
  std::string tag(10, '?'), description(100, '?'), version(10, '?'), f4(10, '?'), f5(50, '?'),
      date(11, '?');
  BLMIDN(tag, description, version, f4, f5, date);
  EXPECT_EQ(tag, "BELMOKAR  ");
  EXPECT_EQ(description, fitted_text("Preprocessor for Frame Structures", 100));
  EXPECT_EQ(version, "7.0-04    ");
  EXPECT_EQ(f4, std::string(10, ' '));
  EXPECT_EQ(f5, std::string(50, ' '));
  EXPECT_EQ(date, "18-JAN-2011");
  std::string short_tag(4, ' ');
  BLMIDN(short_tag, description, version, f4, f5, date);
  EXPECT_EQ(short_tag, "BELM");
}

TEST(Identification, RegistryHoldsSeventeenRoutinesInTheirPlaces) {
  reset_callif_state();
  reset_program_seam();
  // The flag is raised first, and the variable below starts at 1, so the 0 read back can only come
  // from REGVER having cleared it.
  SETWIP();
  REGVER();
  std::int32_t wip = 1;
  GETWIP(wip);
  EXPECT_EQ(wip, 0);
  // Libraries of this build by their tags; the others are stand-ins.
  const char* tags[17] = {"BELMOKAR", "VOKEIN", "NONE",   "NONE",   "NONE",  "NONE",
                          "PG",       "ARCHON", "LISTER", "NOTIKA", "NUMKIT", "STOVAK",
                          "UTILON",   "WORDEX", "INVOKA", "SCHEMO", "NONE"};
  for (int n = 0; n < 17; ++n) {
    std::string tag(10, ' ');
    GETVRS("VERSION_" + std::to_string(n), "P", tag);
    EXPECT_EQ(tag, fitted_text(tags[n], 10)) << "VERSION_" << n;
  }
  std::int32_t status = 0;
  RoutineAddr addr;
  // One past the last number: a status of 1 shows that nothing is registered there, so the
  // registry ends at VERSION_16.
  RTNADR("VERSION_17", addr, status);
  EXPECT_EQ(status, 1);
  reset_callif_state();
}

// Test doubles of the picture module's start-up and hardcopy settings.
struct PictureDouble {
  // The start values here and below are ones the tests do not expect from a call, such as -1 or
  // "unchanged", so a hook that was not called can be told from one that was called with 0 or a
  // blank.
  std::int32_t device = -1;
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  std::vector<float> view;
  std::vector<std::int32_t> flags;
  std::int32_t default_code = 0;
  std::string default_name;
  std::int32_t colour = -1;
  std::string orientation = "unchanged", size = "unchanged";
};
// The hook functions have no parameter through which a test could hand them its own record, so
// they share this one. It lives as long as the process and has to be cleared for every test.
PictureDouble& picture_double() {
  static PictureDouble d;
  return d;
}

// The spans only refer to the caller's arrays, so their contents are copied for the test to
// compare after start-up has returned.
void record_start(std::int32_t device, std::span<const float> view, std::span<const std::int32_t> ints,
                  std::span<const std::int32_t> flags, std::int32_t, std::span<const float> reals,
                  std::int32_t) {
  PictureDouble& d = picture_double();
  d.device = device;
  d.view.assign(view.begin(), view.end());
  d.ints.assign(ints.begin(), ints.end());
  d.flags.assign(flags.begin(), flags.end());
  d.reals.assign(reals.begin(), reals.end());
}

// Serves two inquiries that use the arrays in opposite directions. HARDCOPY-LIST fills in two
// device names with their codes, and HARDCOPY-DEFAULT takes the chosen device from the first
// element of each. Anything else gets a count of 0 and a status of 1.
void hardcopy_devices(std::string_view inquiry, std::span<std::string> names,
                      std::span<std::int32_t> codes, std::int32_t, std::int32_t& count,
                      std::int32_t& status) {
  status = 0;
  if (inquiry == "HARDCOPY-LIST") {
    names[0] = fitted_text("POSTSCRIPT", 30);
    codes[0] = 90;
    names[1] = fitted_text("HPGL-2", 30);
    codes[1] = 93;
    count = 2;
  } else if (inquiry == "HARDCOPY-DEFAULT") {
    picture_double().default_code = codes[0];
    picture_double().default_name = names[0];
    count = 1;
  } else {
    count = 0;
    status = 1;
  }
}

// Offers just A4 and A3, which is what makes B0 an illegal size in the tests below.
void paper_sizes(std::span<std::string> names, std::int32_t& count, std::int32_t& deflt) {
  names[0] = fitted_text("A4", 30);
  names[1] = fitted_text("A3", 30);
  count = 2;
  deflt = 1;
}

void orientations(std::span<std::string> names, std::int32_t& count, std::int32_t& deflt) {
  names[0] = fitted_text("PORTRAIT", 30);
  names[1] = fitted_text("LANDSCAPE", 30);
  count = 2;
  deflt = 1;
}

void record_colour(std::int32_t flag) { picture_double().colour = flag; }
// A blank argument leaves its field as it was, so a call that sets only the size does not disturb
// the recorded orientation, and the other way round.
void record_paper(std::string_view orientation, std::string_view size) {
  if (LENTRM(orientation) > 0) picture_double().orientation = std::string(orientation.substr(0, LENTRM(orientation)));
  if (LENTRM(size) > 0) picture_double().size = std::string(size.substr(0, LENTRM(size)));
}

class StartupTest : public ProgramTest {
 protected:
  // The record is cleared after the base class has been set up, so anything the hooks noted during
  // that step is dropped and the test sees only what its own start causes.
  void SetUp() override {
    ProgramTest::SetUp();
    picture_double() = PictureDouble{};
  }
  // Only these six hooks are replaced; the other members of the seam keep the values a fresh
  // ProgramSeam gives them.
  void install_hooks() override {
    ProgramSeam hooks;
    hooks.PICINI = record_start;
    hooks.DEVLST = hardcopy_devices;
    hooks.RVISIZ = paper_sizes;
    hooks.RVIORI = orientations;
    hooks.HCPCOL = record_colour;
    hooks.PAPSET = record_paper;
    install_program_seam(hooks);
  }
};

// Starts without options, so the arrays handed to PICINI come from defaults alone. The floats can
// be compared exactly because values such as 1.5 and 7.5 have an exact binary form.
TEST_F(StartupTest, PictureModuleGetsTheStartValues) {
  start("");
  const PictureDouble& d = picture_double();
  EXPECT_EQ(d.ints, (std::vector<std::int32_t>{8, 19, 8, 17, 19, 19, 2, 11, 8, 5, 5, 5, 8, 5, 19, 16,
                                                19, 0, 0, 0, 0, 19, 8, 17, 21}));
  // Reals 1-4 and 7-11 from the symbol sizes 211, 213, 215, 219, 220, 212,
  // 216, 217, 218 at their defaults; 5 and 6 fixed; the rest 0.
  std::vector<float> reals(25, 0.0f);
  const float expected[11] = {1.5f, 7.5f, 20.0f, 10.0f, 4.0f, 10.0f, 5.0f, 2.0f, 2.0f, 2.0f, 2.0f};
  std::copy(std::begin(expected), std::end(expected), reals.begin());
  EXPECT_EQ(d.reals, reals);
  // Of the 24 view values only the first three and the last differ from 0.
  std::vector<float> view(24, 0.0f);
  view[0] = 0.5f;
  view[1] = -1.0f;
  view[2] = 0.5f;
  view[23] = 1.0f;
  EXPECT_EQ(d.view, view);
  EXPECT_EQ(d.flags, std::vector<std::int32_t>(10, 1));
}

// The name is matched without regard to case: hpgl-2 finds HPGL-2 in the device list, and its code
// 93 must arrive both at the picture module as the default device and in the control item.
TEST_F(StartupTest, PlotFormatInLowerCaseSelectsTheHardcopyDevice) {
  start("/PLOT-FORMAT=hpgl-2");
  EXPECT_EQ(picture_double().default_code, 93);
  EXPECT_EQ(int_item(ctl::kHardcopyDevice), 93);
}

// Each is told once on the terminal: the message window shows it there, and
// the message log, not open yet, has no unit of its own.
TEST_F(StartupTest, UnknownPlotSettingsAreReportedOnceAndChangeNothing) {
  cmdin_test::window().to_stdout = true;
  start("/PLOT-FORMAT=CGM-BINARY /PLOT-PAGE-SIZE=B0 /PLOT-ORIENTATION=SIDEWAYS");
  // The 0 is the record's start value, so no default device was passed on, and the control item
  // below still holds 13.
  EXPECT_EQ(picture_double().default_code, 0);
  EXPECT_EQ(int_item(ctl::kHardcopyDevice), 13);
  EXPECT_EQ(picture_double().size, "unchanged");
  EXPECT_EQ(picture_double().orientation, "unchanged");
  const auto lines = out_lines();
  for (const char* warning : {"Illegal plot device specified CGM-BINARY", "Illegal plot size specified B0",
                              "Illegal plot orientation specified SIDEWAYS"}) {
    // Counts the lines that contain the warning and asks for exactly one, so both a lost message
    // and one printed twice fail.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(warning) != std::string::npos; }),
              1)
        << warning;
  }
}

// The size is given in lower case and still finds A3. Because record_paper ignores blank
// arguments, the two settings come out right whether they arrive in one call or in two.
TEST_F(StartupTest, PaperSizeAndOrientationEachChangeTheirOwnSetting) {
  start("/PLOT-PAGE-SIZE=a3 /PLOT-ORIENTATION=LANDSCAPE");
  EXPECT_EQ(picture_double().size, "A3");
  EXPECT_EQ(picture_double().orientation, "LANDSCAPE");
}

TEST_F(StartupTest, PlotColourOnOffAndOtherValues) {
  struct Case {
    const char* option;
    std::int32_t item159;
    std::int32_t colour;
  };
  // With GREYSCALE the recorded colour stays at -1, meaning the colour hook is not called at all.
  // OFF does call it, with 0; the control item alone could not tell these two apart, as it is 0 in
  // both.
  const Case cases[] = {{"/PLOT-COLOUR=ON", 1, 1}, {"/PLOT-COLOUR=OFF", 0, 0}, {"/PLOT-COLOUR=GREYSCALE", 0, -1}};
  for (const Case& c : cases) {
    picture_double().colour = -1;
    // Put back to 0 before each restart so that the 1 left by the ON case does not carry over into
    // the next ones.
    PUTI(ctl::kPlotColour, 0);
    restart(c.option);
    EXPECT_EQ(int_item(ctl::kPlotColour), c.item159) << c.option;
    EXPECT_EQ(picture_double().colour, c.colour) << c.option;
  }
}

}  // namespace
}  // namespace blm
