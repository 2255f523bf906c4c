// Opening the model file, saving the control values into it and closing
// it: real model files in a temporary folder, reopened as a later run would.
#include "control/main/modelfile.h"

#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlcodes.h"
#include "control/main/modelfile_state.h"
#include "control/main/modelnumbers.h"
#include "control/main/program_test_support.h"
#include "control/main/windup.h"
#include "platform/sys/sys.h"
#include "runtime/util/units.h"

namespace blm {
namespace {

using program_test::has_line;
using program_test::output_to_stderr;
using program_test::ProgramTest;

class ModelFileTest : public ProgramTest {
 protected:
  // A model file NAME whose header says it was made by PROGRAM with file
  // VERSION, made the way a program of that identity would make it.
  void make_foreign_file(std::string_view program, std::int32_t version, std::string_view name) {
    NCMINI(program, version, 100, 100, 1, 1, 4);
    std::int32_t status = 0;
    OPNDIR(12, "", name, ".MOD", "NEW", 16384, status);
    ASSERT_EQ(status, 0);
    std::string owner(10, ' ');
    std::int32_t file_version = 0;
    NPGFIL(12, -1, 1, owner, file_version, status);
    ASSERT_EQ(status, 0);
    SAVFIL();
    CLSFIL(12, -1);
    CLSIFV(12, status);
    set_up_record_layouts(true);
  }

  // Every setting a model file keeps, each away from its default; the
  // default section and material point at records made in the open model.
  struct KeptSettings {
    struct IntItem {
      std::int32_t code, value;
    };
    struct RealItem {
      std::int32_t code;
      float value;
    };
    std::vector<IntItem> ints;
    std::vector<RealItem> reals;
    float node_symbol_size = 3.0f;  // picture real 1
    std::int32_t last_colour = 7;   // picture integer 25

    void put() const {
      for (const IntItem& i : ints) PUTI(i.code, i.value);
      for (const RealItem& r : reals) PUTR(r.code, r.value);
      program_seam().params().reals[0] = node_symbol_size;
      program_seam().params().ints[24] = last_colour;
    }
    void expect_taken_over() const {
      for (const IntItem& i : ints) EXPECT_EQ(int_item(i.code), i.value) << "integer item " << i.code;
      for (const RealItem& r : reals) EXPECT_FLOAT_EQ(real_item(r.code), r.value) << "real item " << r.code;
      EXPECT_FLOAT_EQ(real_item(ctl::kNodeSymbolSize), node_symbol_size);
      EXPECT_EQ(program_seam().params().ints[24], last_colour);
    }
  };

  KeptSettings kept_settings() {
    float values[36] = {};
    std::int32_t section = NONEPT(), material = NONEPT(), status = 0;
    NEWMAT(815, 1, values, 5, material, status);
    NEWSCT(4711, 1, 0, values, 14, section, status);
    EXPECT_EQ(status, 0);
    KeptSettings k;
    k.ints = {{ctl::kElementLoadDistance, 0},  {ctl::kModelKeptInteger, 3},       {ctl::kWriteMode, 2},
              {ctl::kDefaultSection, section}, {ctl::kDefaultMaterial, material}, {ctl::kNumbering, 2},
              {ctl::kLinearDependencyMode, 1}, {ctl::kNextFreeNumbers, 0}};
    k.reals = {{ctl::kCoordinateTolerance, 0.5f},
               {ctl::kUnitVectorTolerance, 0.002f},
               {ctl::kFootprintTolerance, 0.003f},
               {ctl::kAngleTolerance, 1.5f},
               {ctl::kZeroGap, 0.01f},
               {ctl::kLegalGap, 0.2f},
               {ctl::kGapDisplayLimit, 0.4f},
               {ctl::kModelKeptReal, 2.0f},
               {ctl::kTubeTolerance, 0.05f},
               {ctl::kCanLengthFactor, 0.3f},
               {ctl::kMinCanLength, 0.4f},
               {ctl::kStubLengthFactor, 1.2f},
               {ctl::kMinStubLength, 0.7f}};
    return k;
  }
};

TEST_F(ModelFileTest, NewModelGetsItsFirstControlValuesAndLog) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_TRUE(model_file_open());
  EXPECT_EQ(supno_, 1);
  EXPECT_TRUE(has_line(out_lines(), "Default super element number is 1 (not given on command line)"));
  EXPECT_EQ(int_slot(1), 1);  // opened once, not yet saved
  EXPECT_EQ(int_slot(2), 0);
  EXPECT_EQ(int_slot(3), 1);  // element load distance mode
  EXPECT_EQ(int_slot(10), 8);  // first picture colour
  EXPECT_EQ(int_slot(34), 21);  // last picture colour
  EXPECT_EQ(int_slot(35), NONEPT());
  EXPECT_EQ(int_slot(37), 1);
  EXPECT_EQ(int_slot(39), 1);
  EXPECT_FLOAT_EQ(real_slot(1), 0.1f);
  EXPECT_FLOAT_EQ(real_slot(5), 1.5f);  // picture real 1: node symbol size
  EXPECT_FLOAT_EQ(real_slot(35), 0.25f);
  EXPECT_EQ(int_item(ctl::kDefaultSection), NONEPT());
  EXPECT_EQ(int_item(ctl::kNumbering), 1);
  EXPECT_EQ(text_item(ctl::kModelFileName, 10), "M         ");
  EXPECT_EQ(text_item(ctl::kPrintFileName, 10), "M         ");
  EXPECT_EQ(text_item(ctl::kPlotFileName, 10), "M         ");
  EXPECT_TRUE(std::filesystem::exists(path("M.MOD")));

  SAVCTL();
  EXPECT_FALSE(model_file_open());
  EXPECT_EQ(last_save_status(), 0);
  const auto log = file_lines("M.JNL");
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[0], "%%");
  EXPECT_EQ(log[1].rfind("%% OPENED DATE: ", 0), 0u);
  EXPECT_EQ(log[2], "%%");
  EXPECT_EQ(log[log.size() - 3], "%%");
  EXPECT_EQ(log[log.size() - 2].rfind("%% CLOSED DATE: ", 0), 0u);
  EXPECT_EQ(log.back(), "%%");
}

TEST_F(ModelFileTest, ReopeningRestoresTheSavedControlValues) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  const KeptSettings kept = kept_settings();
  kept.put();
  PUTI(ctl::kPrintDestination, 0);  // not kept with the model
  SAVCTL();

  restart("/STATUS=OLD /NAME=M");
  EXPECT_EQ(int_item(ctl::kNextFreeNumbers), 1);  // the defaults stand before the opening
  ASSERT_EQ(open_model(), 0);
  kept.expect_taken_over();
  EXPECT_EQ(int_item(ctl::kPrintDestination), 1);
  EXPECT_FALSE(has_line(out_lines(), "ABNORMALLY CLOSED"));
  EXPECT_EQ(int_slot(1), 1);
  SAVCTL();
  // The log is appended to: two openings, two closings.
  std::int32_t opened = 0, closed = 0;
  for (const std::string& line : file_lines("M.JNL")) {
    opened += line.rfind("%% OPENED DATE: ", 0) == 0;
    closed += line.rfind("%% CLOSED DATE: ", 0) == 0;
  }
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(closed, 2);
}

// A run that dies after a save point leaves every setting of that moment
// in the model file, and the counts of abnormal closings as they were: the
// save point is not a close.
TEST_F(ModelFileTest, ASavePointKeepsEverySettingAndTheCounts) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  WINDUP();  // the windup count 1 for the runs after
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  const KeptSettings kept = kept_settings();
  kept.put();
  set_save_point_bounds(0.0, 0);  // due at once
  save_point_if_due();
  set_save_point_bounds(2.0, 1024);
  die();

  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  kept.expect_taken_over();
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "NOT SAVED AT ALL  =      1"));
  EXPECT_TRUE(has_line(lines, "SAVED WITH WINDUP =      1"));
}

// Settings that did not change are not written again: a save point with
// nothing in it leaves the file as it was given, which is what a model
// found damaged afterwards is put back to.
TEST_F(ModelFileTest, ASavePointWithNothingChangedKeepsTheFileAsGiven) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  SAVCTL();
  const auto bytes = [this] {
    std::ifstream in(path("M.MOD"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string given = bytes();
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  set_save_point_bounds(0.0, 0);
  save_point_if_due();
  set_save_point_bounds(2.0, 1024);
  abandon_model_file();
  EXPECT_TRUE(bytes() == given) << "the save point changed the file";
}

// A failed write of the command log that its unit did not keep (a line
// refused before it reached the file) allows no further save point either:
// the run ends as after a model file that cannot be written, and the next
// opening rolls back.
TEST_F(ModelFileTest, ALogFailureTheUnitDidNotKeepAllowsNoSavePoint) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  SAVCTL();
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_EXIT(
      {
        output_to_stderr();
        report_log_failure(fio::kWriteToReadonly);
        set_save_point_bounds(0.0, 0);
        save_point_if_due();
        std::_Exit(9);
      },
      ::testing::ExitedWithCode(1), "NO SAVE POINT: THE COMMAND LOG OF THE MODEL FILE COULD NOT BE WRITTEN");
  EXPECT_TRUE(std::filesystem::exists(path("M.MOD.RBK")));
  die();
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_TRUE(has_line(out_lines(), "MODEL FILE ROLLED BACK TO ITS LAST SAVE POINT"));
}

// Closing lines that the disk does not take at the end of the run are told
// as every failed write of the log is: the words, the log's name on the
// line after, the system's reason. Here the file-size limit is where the
// log ends, the log grown beyond what the model file and its rollback file
// reach, so that only the log meets the limit.
TEST_F(ModelFileTest, ALogThatCannotTakeItsClosingLinesIsNamed) {
  namespace fs = std::filesystem;
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  const auto bytes = [this](const char* name) -> std::uintmax_t {
    return fs::exists(path(name)) ? fs::file_size(path(name)) : 0;
  };
  set_save_point_bounds(0.0, 0);
  save_point_if_due();
  const std::uintmax_t room = bytes("M.MOD") + bytes("M.MOD.RBK") + 4 * 65536;
  std::int32_t notes = 0;
  while (bytes("M.JNL") < room) {
    for (int i = 0; i < 1000; ++i) log_note("NOTE " + std::to_string(++notes));
    sync_command_log();
  }
  save_point_if_due();
  set_save_point_bounds(2.0, 1024);
  sys::catch_file_size_signal();
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit cut = old;
  cut.rlim_cur = static_cast<rlim_t>(bytes("M.JNL"));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
  SAVCTL();
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(last_save_status(), 0) << "the model file is saved";
  EXPECT_TRUE(output_failed()) << "the run is to end with a non-zero exit code";
  // Shown in the message window (the terminal of a run without one).
  const std::vector<std::string>& lines = cmdin_test::window().lines;
  const auto told = std::find(lines.begin(), lines.end(), "     FAILED TO WRITE ON LOG FILE");
  ASSERT_NE(told, lines.end());
  ASSERT_EQ(std::count(lines.begin(), lines.end(), *told), 1) << "told once";
  ASSERT_GE(lines.end() - told, 3);
  EXPECT_EQ(told[1], "     M.JNL");
  EXPECT_EQ(told[2].substr(told[2].find_first_not_of(' ')), "609:FILE TOO LARGE");
  EXPECT_EQ(file_lines("M.JNL").back(), "%% NOTE " + std::to_string(notes)) << "a line cut short";
}

// A setting kept with the model that the program cannot have written
// (saved here as the settings stood) is damage at the next opening, named
// with its slot and the word found: a picture size below zero, a picture
// real below the lowest one taken, the tube tolerance and the last stub
// length below zero, a linear-dependency mode of 2.
TEST_F(ModelFileTest, ASettingOutOfRangeIsDamageNamedWithItsSlotAndWord) {
  struct Row {
    const char* what;
    void (*put)();
    const char* named;
  };
  const Row rows[] = {
      {"picture size", [] { program_seam().params().reals[12] = -1.0f; }, "REAL    SLOT  17, WORD  *-1082130432"},
      {"picture real", [] { program_seam().params().reals[24] = -3.2e38f; }, "REAL    SLOT  29, WORD  *-9388606"},
      {"zero gap", [] { PUTR(ctl::kZeroGap, 0.0f); }, "REAL    SLOT  30, WORD  *0\n"},
      {"legal gap", [] { PUTR(ctl::kLegalGap, -1.0f); }, "REAL    SLOT  31, WORD  *-1082130432"},
      {"gap display limit", [] { PUTR(ctl::kGapDisplayLimit, -1.0f); }, "REAL    SLOT  32, WORD  *-1082130432"},
      {"tube tolerance", [] { PUTR(ctl::kTubeTolerance, -1.0f); }, "REAL    SLOT  34, WORD  *-1082130432"},
      {"stub length", [] { PUTR(ctl::kMinStubLength, -1.0f); }, "REAL    SLOT  38, WORD  *-1082130432"},
      {"dependency mode", [] { PUTI(ctl::kLinearDependencyMode, 2); }, "INTEGER SLOT  38, WORD  *2"},
  };
  for (const Row& row : rows) {
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0) << row.what;
    row.put();
    SAVCTL();
    restart("/STATUS=OLD /NAME=M");
    EXPECT_EXIT(
        {
          output_to_stderr();
          open_model();
          std::_Exit(9);
        },
        ::testing::ExitedWithCode(1),
        std::string("CONTROL VALUE OF THE MODEL FILE OUT OF RANGE: ") + row.named)
        << row.what;
    die();
  }
}

TEST_F(ModelFileTest, OldModelWhoseLogHasGoneGetsANewLog) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  SAVCTL();
  std::filesystem::remove(path("M.JNL"));
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  const auto log = file_lines("M.JNL");
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1].rfind("%% OPENED DATE: ", 0), 0u);
}

TEST_F(ModelFileTest, ReopeningProposesTheNextFreeNumbers) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  std::int32_t pointer = NONEPT(), status = 0;
  const std::array<float, 3> origin = {0.0f, 0.0f, 0.0f};
  const std::array<float, 3> away = {5.0f, 0.0f, 0.0f};
  // Node 100 first, node 5 second: 5 is last in sequence order.
  NEWNDN(100, origin, pointer, status);
  NEWNDN(5, away, pointer, status);
  float values[36] = {};
  NEWMAT(7, 1, values, 5, pointer, status);
  NEWSCT(3, 1, 0, values, 14, pointer, status);
  std::array<float, 12> axes{};
  NEWTRN(12, axes, pointer, status);
  ASSERT_EQ(status, 0);
  SAVCTL();
  restart("/STATUS=OLD /NAME=M");
  command_state().load_case = 4;
  ASSERT_EQ(open_model(), 0);
  const CommandState& cs = command_state();
  EXPECT_EQ(cs.next_node, 6);
  EXPECT_EQ(cs.next_material, 8);
  EXPECT_EQ(cs.next_section, 4);
  EXPECT_EQ(cs.next_transformation, 13);
  EXPECT_EQ(cs.load_case, 0);
  EXPECT_FLOAT_EQ(cs.last_node[0], 1.0E11f);
  // Before a command the proposal follows the highest node number.
  NUMUPD();
  EXPECT_EQ(cs.next_node, 101);
}

TEST_F(ModelFileTest, ModelFileOfAnotherProgramIsRefusedAndClosed) {
  start("/STATUS=OLD /NAME=F");
  make_foreign_file("TIRVAL", 66001, "F");
  EXPECT_NE(open_model(), 0);
  EXPECT_FALSE(model_file_open());
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "MODEL FILE NOT MADE BY BELMOKAR"));
  EXPECT_TRUE(has_line(lines, "    PROGRAM WHICH MADE THE MODEL FILE :"));
  EXPECT_TRUE(has_line(lines, "    TIRVAL"));
  EXPECT_FALSE(fio::is_open(12));
  EXPECT_FALSE(fio::is_open(9));
  EXPECT_EQ(cmdin_state().LOGOPN, 0);
}

TEST_F(ModelFileTest, ModelFileOfAnotherVersionIsRefused) {
  start("/STATUS=OLD /NAME=V");
  make_foreign_file("QY5048", 66000, "V");
  EXPECT_NE(open_model(), 0);
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "WRONG VERSION OF THE MODEL FILE"));
  EXPECT_TRUE(has_line(lines, "    Version program:    66001"));
  EXPECT_TRUE(has_line(lines, "    Version file:       66000"));
  EXPECT_FALSE(fio::is_open(12));
}

TEST_F(ModelFileTest, MissingOldModelFileIsReportedWithItsName) {
  start("/STATUS=OLD /NAME=NOFILE");
  EXPECT_NE(open_model(), 0);
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "ERROR WHEN OPENING MODEL      FILE"));
  EXPECT_TRUE(has_line(lines, "NOFILE.MOD"));
  EXPECT_FALSE(std::filesystem::exists(path("NOFILE.JNL")));
}

TEST_F(ModelFileTest, AbnormalClosingIsReportedUntilANormalSaveFollows) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  die();
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "MODEL FILE HAS BEEN ABNORMALLY CLOSED"));
  EXPECT_TRUE(has_line(lines, "NOT SAVED AT ALL  =      1"));
  EXPECT_TRUE(has_line(lines, "SAVED WITH WINDUP =      0"));
  // A second run that dies adds to the count.
  die();
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_TRUE(has_line(out_lines(), "NOT SAVED AT ALL  =      2"));
  SAVCTL();
  // Saved normally: the next opening has nothing to report.
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  EXPECT_FALSE(has_line(out_lines(), "ABNORMALLY CLOSED"));
  EXPECT_EQ(int_slot(1), 1);
  EXPECT_EQ(int_slot(2), 0);
}

TEST_F(ModelFileTest, SaveByWindupIsCountedAndReportedAtTheNextOpening) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  WINDUP();
  EXPECT_FALSE(model_file_open());
  EXPECT_TRUE(has_line(out_lines(), " ----- FILES SAVED BY \"BELMOKAR:WINDUP\""));
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "NOT SAVED AT ALL  =      0"));
  EXPECT_TRUE(has_line(lines, "SAVED WITH WINDUP =      1"));
}

// A model whose last run ended by its windup, opened again by a run that
// died: a new model of its name keeps it rolled back to that run's opening,
// where both counts stood at 1. Kept, it is a model closed well: neither
// count is left for its next opening to report.
TEST_F(ModelFileTest, AKeptModelHasNoAbnormalClosingOfTheRunsBeforeToReport) {
  start("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  WINDUP();
  restart("/STATUS=OLD /NAME=M");
  ASSERT_EQ(open_model(), 0);
  ASSERT_TRUE(has_line(out_lines(), "SAVED WITH WINDUP =      1"));
  die();
  ASSERT_TRUE(std::filesystem::exists(path("M.MOD.RBK")));
  restart("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  ASSERT_TRUE(has_line(out_lines(), "THE MODEL FILE THAT WAS THERE IS KEPT: M.MOD.bak"));
  SAVCTL();
  std::filesystem::copy_file(path("M.MOD.bak"), path("K.MOD"));
  std::filesystem::copy_file(path("M.JNL.bak"), path("K.JNL"));
  restart("/STATUS=OLD /NAME=K");
  ASSERT_EQ(open_model(), 0);
  EXPECT_FALSE(has_line(out_lines(), "ABNORMALLY CLOSED"));
  EXPECT_EQ(int_slot(2), 0);
}

// A new model that replaced a model keeps the mark of what it replaced
// whatever closes it (EXIT, a termination request, the windup, a model put
// back as it was given): the mark goes exactly when the run ends with exit
// code 0, and a run that ends otherwise leaves it, holding nothing open.
TEST_F(ModelFileTest, TheMarkOfWhatANewModelReplacedGoesOnlyWithARunThatEndsWell) {
  const auto marks = [this] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(path(".")))
      if (e.path().filename().string().rfind("M.MOD.", 0) == 0 && e.path().extension() == ".READ") ++n;
    return n;
  };
  struct Case {
    const char* what;
    void (*end)();
  };
  const Case cases[] = {
      {"closed as at EXIT", [] { SAVCTL(); }},
      {"closed on a termination request",
       [] {
         request_termination(SIGTERM);
         close_model_as_at_exit();
         clear_termination_request();
       }},
      {"wound up", [] { WINDUP(); }},
      {"put back as it was given", [] { abandon_model_file(); }},
  };
  const auto descriptors = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
  for (const bool well : {true, false}) {
    for (const Case& c : cases) {
      // A fresh model, whose run ended well.
      for (const auto& e : std::filesystem::directory_iterator(path(".")))
        if (e.path().extension() == ".READ" || e.path().extension() == ".bak") std::filesystem::remove(e.path());
      restart("/STATUS=NEW /NAME=M");
      ASSERT_EQ(open_model(), 0) << c.what;
      SAVCTL();
      ASSERT_TRUE(mf::drop_marks_at_end(true));
      const auto open_before = descriptors();
      restart("/STATUS=NEW /NAME=M");
      ASSERT_EQ(open_model(), 0) << c.what;
      ASSERT_TRUE(has_line(out_lines(), "THE MODEL FILE THAT WAS THERE IS KEPT: M.MOD.bak")) << c.what;
      ASSERT_EQ(marks(), 1) << c.what;
      c.end();
      EXPECT_EQ(marks(), 1) << c.what;
      EXPECT_TRUE(mf::drop_marks_at_end(well)) << c.what;
      EXPECT_EQ(marks(), well ? 0 : 1) << c.what << (well ? ", ended well" : ", ended otherwise");
      EXPECT_EQ(descriptors(), open_before) << c.what;
    }
  }
}

TEST_F(ModelFileTest, WindupBeforeAnyModelFileSavesAndSaysNothing) {
  start("/STATUS=NEW /NAME=M");
  WINDUP();
  std::int32_t wip = 0;
  GETWIP(wip);
  EXPECT_EQ(wip, 1);
  EXPECT_FALSE(has_line(out_lines(), "FILES SAVED"));
  EXPECT_FALSE(std::filesystem::exists(path("M.MOD")));
}

TEST_F(ModelFileTest, SuperElementNumberFromTheCommandLine) {
  start("/STATUS=NEW /NAME=S /WRITE-SUPERELEMENT=7");
  ASSERT_EQ(open_model(), 0);
  EXPECT_EQ(supno_, 7);
  EXPECT_TRUE(has_line(out_lines(), "Super element number given on the command line :           7"));
  SAVCTL();
  restart("/STATUS=OLD /NAME=S");
  ASSERT_EQ(open_model(), 0);
  EXPECT_EQ(supno_, 7);
}

TEST_F(ModelFileTest, SuperElementNumberOutOfRangeFailsTheOpening) {
  start("/STATUS=NEW /NAME=S /WRITE-SUPERELEMENT=0");
  EXPECT_NE(open_model(), 0);
  EXPECT_FALSE(model_file_open());
  const auto lines = out_lines();
  EXPECT_TRUE(has_line(lines, "Super element number given on the command line :           0"));
  EXPECT_TRUE(has_line(lines, "must be between 1 and    10000000"));
}

TEST_F(ModelFileTest, NothingToSaveWithoutAModelFile) {
  start("/STATUS=NEW /NAME=M");
  SAVCTL();
  EXPECT_EQ(last_save_status(), 0);
  EXPECT_FALSE(std::filesystem::exists(path("M.JNL")));
}

std::array<float, 3>& eye_seen() {
  static std::array<float, 3> eye{};
  return eye;
}
void record_eye(const std::array<float, 3>& eye) { eye_seen() = eye; }

class EyeDirectionTest : public ModelFileTest {
 protected:
  void install_hooks() override {
    ProgramSeam hooks;
    hooks.DEFEYE = record_eye;
    install_program_seam(hooks);
  }
};

TEST_F(EyeDirectionTest, FromTheOptionsOrTheDefault) {
  struct Case {
    const char* options;
    std::array<float, 3> eye;
  };
  const Case cases[] = {
      {"/STATUS=NEW /NAME=E1", {0.5f, -1.0f, 0.5f}},
      {"/STATUS=NEW /NAME=E2 /EYEDIR-X=1", {1.0f, 0.0f, 0.0f}},
      {"/STATUS=NEW /NAME=E3 /EYEDIR-X=1 /EYEDIR-Z=2.5", {1.0f, 0.0f, 2.5f}},
      // Y and Z alone are not a direction.
      {"/STATUS=NEW /NAME=E4 /EYEDIR-Y=3", {0.5f, -1.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    eye_seen() = {9.0f, 9.0f, 9.0f};
    restart(c.options);
    ASSERT_EQ(open_model(), 0) << c.options;
    EXPECT_EQ(eye_seen(), c.eye) << c.options;
    SAVCTL();
  }
}

}  // namespace
}  // namespace blm
