// Tests of the WRITE command through the command loop: the file named from
// the super-element number, the write with and without renumbering, the
// numbers refused, the automatic write after EXIT with its command-line
// number, the super-node count, and the template and end-cut branches.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/input_seam.h"
#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "exchange/writer/write_command.h"
#include "exchange/writer/writer_test_support.h"
#include "jacket/install.h"

namespace blm::writer_test {
namespace {

// Ctrl+C pressed once the progress bar of a record family is up: the abort
// key's check answers yes from then on.
struct AbortKey {
  bool at_progress = false;
  bool pressed = false;
};
AbortKey& abort_key() {
  static AbortKey k;
  return k;
}

class WriteCommandTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    reset_write_command_state();
    abort_key() = AbortKey{};
  }
  void TearDown() override {
    reset_input_seam();
    WriterTest::TearDown();
  }
  void install_hooks() override {
    WriterTest::install_hooks();
    ProgramSeam hooks;
    hooks.WRITCM = WRITCM;
    install_program_seam(hooks);
    ExchangeUpperSeam progress;
    progress.PRGBAR = [](std::string_view, std::int32_t, std::int32_t&, std::int32_t, std::int32_t,
                         std::int32_t&) {
      if (abort_key().at_progress) abort_key().pressed = true;
    };
    install_exchange_upper_seam(progress);
    InputSeam key;
    key.CheckAbortCommand = [](std::int32_t& code) {
      code = abort_key().pressed ? 1 : 0;
      abort_key().pressed = false;
    };
    install_input_seam(key);
  }
  // The temporary files in the test's folder.
  std::vector<std::string> temporary_files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path("")))
      if (e.path().extension() == ".blmtmp") out.push_back(e.path().filename().string());
    return out;
  }
  // A new model whose terminal gives LINES; BUILD makes the model, then the
  // command loop runs to the end of the lines. OPTIONS follow the default
  // start-up options.
  template <class Build>
  void run(std::vector<std::string> lines, Build build, std::string_view options = "") {
    type(std::move(lines));
    restart("/STATUS=NEW /NAME=M " + std::string(options));
    ASSERT_EQ(open_model(), 0);
    install_jacket();
    build();
    MS5048(1);
  }
  void run(std::vector<std::string> lines) {
    run(std::move(lines), [] {});
  }
  bool exists(std::string_view file) const { return std::filesystem::exists(path(file)); }

  // Nodes 1, 3, 5, 2, 4 made in that order along the path 1-2-3-4-5.
  static void path_out_of_order() {
    for (std::int32_t n : {1, 3, 5, 2, 4}) node(n, static_cast<float>(n), 0, 0);
    for (std::int32_t e = 1; e <= 4; ++e) element(15, e, e, e + 1);
  }
};

// The number names the file behind the stem and stands in "IDENT"; without
// renumbering the user is reminded of it.
TEST_F(WriteCommandTest, WriteWithoutRenumberingNamesTheFileByItsNumber) {
  run({"WRITE NO-OPTIMIZATION 12", "WRITE 100", "EXIT"}, path_out_of_order);
  ASSERT_TRUE(exists("T12.FEM"));
  ASSERT_TRUE(exists("T100.FEM"));
  const std::vector<std::string> file = file_lines("T12.FEM");
  EXPECT_EQ(file.front(), card("IDENT", {1, 12, 3, 0}));
  EXPECT_EQ(file.back(), card("IEND", {0, 0, 0, 0}));
  EXPECT_EQ(file_lines("T100.FEM").front(), card("IDENT", {1, 100, 3, 0}));
  // The nodes in their stored order: node 3 is the second.
  EXPECT_EQ(file[7], card("GNODE", {3, 2, 6, 123456}));
  EXPECT_TRUE(said("Writing super element number :          12"));
  EXPECT_EQ(times_said("PLEASE REMEMBER TO OPTIMIZE BANDWIDTH"), 2);
  EXPECT_FALSE(said("OPTIMIZING:"));
  // The command that wrote stands in the log.
  EXPECT_EQ(journal(), (std::vector<std::string>{" WRITE NO-OPTIMIZATION 12", " WRITE 100"}));
}

// Bandwidth optimisation numbers the path along itself before writing.
TEST_F(WriteCommandTest, WriteWithRenumberingUsesTheNewNumbers) {
  run({"WRITE BANDWIDTH-OPTIMIZATION 1", "EXIT"}, path_out_of_order);
  const std::vector<std::string> file = file_lines("T1.FEM");
  // GNODE records in internal order: the user numbers 1 to 5 in turn.
  for (std::int32_t k = 1; k <= 5; ++k)
    EXPECT_EQ(file[static_cast<std::size_t>(5 + k)], card("GNODE", {static_cast<double>(k), static_cast<double>(k), 6, 123456}));
  EXPECT_TRUE(said("  BANDWIDTH WAS REDUCED FROM      3 TO      1 NODES"));
  EXPECT_FALSE(said("PLEASE REMEMBER"));
}

// The default of the number is the current super element's type number.
TEST_F(WriteCommandTest, NumberDefaultsToTheCurrentSuperElement) {
  run({"WRITE PROFILE-OPTIMIZATION", "", "EXIT"}, path_out_of_order);
  EXPECT_TRUE(exists("T1.FEM"));
  // In stored order the path's nodes 2 and 4 reach 3 back: profile 6.
  EXPECT_TRUE(said("  PROFILE   WAS REDUCED FROM      6 TO      4 NODES"));
}

TEST_F(WriteCommandTest, NumbersOutsideTheRangeAreAskedAgain) {
  run({"WRITE 0", "-3", "NO-OPTIMIZATION 0", "4", "EXIT"}, path_out_of_order);
  EXPECT_EQ(times_said("ILLEGAL SUPER ELEMENT TYPE"), 3);
  EXPECT_TRUE(exists("T4.FEM"));
  EXPECT_FALSE(exists("T0.FEM"));
}

TEST_F(WriteCommandTest, RenumberingWithoutNodesWritesNothing) {
  run({"WRITE BANDWIDTH-OPTIMIZATION 1", "EXIT"});
  EXPECT_TRUE(said("Can not optimize superelement with no nodes."));
  EXPECT_TRUE(said("No superelement written"));
  EXPECT_FALSE(exists("T1.FEM"));
}

TEST_F(WriteCommandTest, EndLeavesTheCommand) {
  run({"WRITE END", "EXIT"}, path_out_of_order);
  EXPECT_FALSE(said("Writing super element number"));
  EXPECT_TRUE(journal().empty());
}

// After EXIT with WRITE-SUPERELEMENT: bandwidth optimisation, the number
// from the option, no questions and no "Writing" line. (A new model takes
// its own super-element number from the option too.)
TEST_F(WriteCommandTest, ExitWritesTheSuperElementOfTheOption) {
  run({"EXIT"}, path_out_of_order, "/WRITE-SUPERELEMENT=3");
  ASSERT_TRUE(exists("T3.FEM"));
  const std::vector<std::string> file = file_lines("T3.FEM");
  EXPECT_EQ(file.front(), card("IDENT", {1, 3, 3, 0}));
  EXPECT_EQ(file[6], card("GNODE", {1, 1, 6, 123456}));
  EXPECT_EQ(file[7], card("GNODE", {2, 2, 6, 123456}));
  EXPECT_TRUE(said("Super element number given on the command line :           3"));
  EXPECT_TRUE(said("OPTIMIZATION PERFORMED:"));
  EXPECT_FALSE(said("Writing super element number"));
}

TEST_F(WriteCommandTest, IllegalNumberOfTheOptionWritesNothingAtExit) {
  run({"EXIT"}, path_out_of_order);
  SAVCTL();
  type({"EXIT"});
  restart("/STATUS=OLD /NAME=M /WRITE-SUPERELEMENT=20000000");
  ASSERT_EQ(open_model(), 0);
  MS5048(1);
  EXPECT_TRUE(said("must be between 1 and    10000000"));
  EXPECT_FALSE(exists("T1.FEM"));
  EXPECT_FALSE(exists("T20000000.FEM"));
}

// At WRITE the refused option only takes away the default: the current
// super element's number (1) is offered.
TEST_F(WriteCommandTest, IllegalNumberOfTheOptionLeavesThePromptAtWrite) {
  run({"EXIT"}, path_out_of_order);
  SAVCTL();
  type({"WRITE NO-OPTIMIZATION", "", "EXIT"});
  restart("/STATUS=OLD /NAME=M /WRITE-SUPERELEMENT=0");
  ASSERT_EQ(open_model(), 0);
  MS5048(1);
  EXPECT_TRUE(said("must be between 1 and"));
  EXPECT_TRUE(said("SUPER ELEMENT TYPE? /1/"));
  EXPECT_TRUE(exists("T1.FEM"));
}

// Super nodes (all six codes 4) are counted; above 999 a warning follows.
TEST_F(WriteCommandTest, SuperNodesAreCounted) {
  for (std::int32_t count : {999, 1000}) {
    run({"WRITE NO-OPTIMIZATION 1", "EXIT"}, [count] {
      for (std::int32_t n = 1; n <= count; ++n) {
        node(n, static_cast<float>(n), 0, 0);
        boundary(node_of(n), {4, 4, 4, 4, 4, 4});
      }
    });
    EXPECT_TRUE(said("  " + std::to_string(count) + " SUPER-NODES (6*SUPER) IN MODEL")) << count;
    EXPECT_EQ(said("WARNING: MORE THAN 999 SUPER-NODES (6*SUPER) IN MODEL"), count > 999);
  }
}

// SOIL ID 0 writes the pile/soil template alone; SOIL ID 2 is refused and
// asked again; a negative count of load vectors too.
TEST_F(WriteCommandTest, TemplatesOfSoilIdZero) {
  run({"WRITE MOSKET-FENTAR-TEMPLATE 2", "0", "-1", "3", "", "EXIT"}, path_out_of_order);
  EXPECT_TRUE(said("Currently only SOIL ID no 1 allowable"));
  EXPECT_TRUE(said("Negative numbers not accepted"));
  EXPECT_FALSE(exists("MOSKET.INP"));
  ASSERT_TRUE(exists("FENTAR.INP"));
  EXPECT_TRUE(said("Template for FENTAR successfully written"));
  // Three load vectors asked for: rows 1 to 3 under the vector headings.
  const std::vector<std::string> fentar = file_lines("FENTAR.INP");
  EXPECT_TRUE(program_test::has_line(fentar, "    3       1      0     1.0     1.0     1.0"));
  EXPECT_EQ(fentar.back(), "END OF FENTAR INPUT FILE ");
}

// Without soil data the soil template cannot be written: no file of its
// name is left, and nothing follows.
TEST_F(WriteCommandTest, SoilTemplateWithoutMudlineIsNotWritten) {
  run({"WRITE MOSKET-FENTAR-TEMPLATE 1 0 21", "EXIT"}, path_out_of_order);
  EXPECT_TRUE(said("Mudline level not defined !"));
  EXPECT_TRUE(said("Unable to write template files"));
  EXPECT_FALSE(exists("MOSKET.INP"));
  EXPECT_FALSE(exists("FENTAR.INP"));
  EXPECT_TRUE(temporary_files().empty());
}

// Ctrl+C while the nodes of a big model are written, at a WRITE command
// and at the write after EXIT: the file is never given its name (an
// older file of that name stays as it was), nothing of it is left, and the
// run says that it was not written.
TEST_F(WriteCommandTest, AbortedWriteLeavesNoFileUnderItsName) {
  const auto many_nodes = [] {
    for (std::int32_t n = 1; n <= 300; ++n) node(n, static_cast<float>(n), 0, 0);
  };
  const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{"WRITE NO-OPTIMIZATION 1", "EXIT"}, ""},
      {{"EXIT"}, "/WRITE-SUPERELEMENT=1"},
  };
  for (const auto& [lines, options] : runs) {
    program_test::write_lines(path("T1.FEM"), {"OLDER FILE"});
    abort_key().at_progress = true;
    run(lines, many_nodes, options);
    EXPECT_EQ(file_lines("T1.FEM"), std::vector<std::string>{"OLDER FILE"}) << options;
    EXPECT_TRUE(temporary_files().empty()) << options;
    EXPECT_TRUE(said("WRITING OF SUPER ELEMENTS ABORTED")) << options;
    EXPECT_TRUE(said("No KUVRA Interface File written: T1.FEM")) << options;
  }
}

// What WRITE changes in the model (the z-vector of a beam brought back to
// right angles with its flexible part, the concepts numbered as the file
// numbers them) it changes before the file is begun: a write that is then
// abandoned, or whose file cannot be made, leaves the model as its line in
// the command log, replayed where the write succeeds, leaves it.
TEST_F(WriteCommandTest, WriteThatFailsHasMadeItsChangesToTheModel) {
  // 300 nodes on a line; beam 1 from node 1 to 2 with z = +Z, its end 2
  // offset by (0, 0, 1), so that its flexible part runs at 45 degrees in
  // the XZ plane and z must become (-1, 0, 1) / sqrt 2; a concept not yet
  // numbered.
  const auto model = [] {
    for (std::int32_t n = 1; n <= 300; ++n) node(n, static_cast<float>(n), 0, 0);
    const std::int32_t beam = element(15, 1, 1, 2);
    const std::array<float, 3> z = {0, 0, 1};
    PELZVC(beam, 1, z);
    PELZVC(beam, 2, z);
    const std::array<float, 6> offset = {0, 0, 1, 0, 0, 0};
    std::int32_t eccentricity = NONEPT(), status = 0;
    NEWECC(1, 1, NONEPT(), NONEPT(), offset, eccentricity, status);
    PELIP(beam, 2, 9, eccentricity);
    std::int32_t concept_record = NONEPT();
    NEWSCO(0, NONEPT(), 3, 0, NONEPT(), NONEPT(), NONEPT(), 0, 0, NONEPT(), NONEPT(),
           concept_record, status);
  };
  struct Case {
    const char* what;
    bool abort;             // Ctrl+C once the nodes are being written
    const char* prefix;     // where the file goes: under a plain file, it cannot be made
    const char* said;
  };
  const Case cases[] = {
      {"abandoned", true, "", "WRITING OF SUPER ELEMENTS ABORTED"},
      {"not made", false, "NOFOLDER/", "ERROR WHEN OPENING INTERFACE"},
  };
  program_test::write_lines(path("NOFOLDER"), {"A PLAIN FILE"});
  for (const Case& c : cases) {
    abort_key() = AbortKey{};
    abort_key().at_progress = c.abort;
    run({"WRITE NO-OPTIMIZATION 1", "EXIT"}, [&] {
      model();
      PUTC(ctl::kFilePrefix, c.prefix);
    });
    EXPECT_TRUE(said(c.said)) << c.what;
    std::int32_t beam = NONEPT();
    GELFST(beam);
    ASSERT_NE(beam, NONEPT()) << c.what;
    std::array<float, 3> z{};
    GELZVC(beam, 2, z);
    EXPECT_NEAR(z[0], -0.70710678f, 1e-5f) << c.what;
    EXPECT_NEAR(z[1], 0.0f, 1e-6f) << c.what;
    EXPECT_NEAR(z[2], 0.70710678f, 1e-5f) << c.what;
    const std::int32_t concept_record = GPTNXT(700, 1);
    ASSERT_NE(concept_record, NONEPT());
    std::int32_t number = 0, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14;
    GETSCO(concept_record, number, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14);
    EXPECT_EQ(number, 1) << c.what;
    EXPECT_FALSE(exists("T1.FEM")) << c.what;
  }
}

// One line per pipe beam: user number and the cut at each end.
TEST_F(WriteCommandTest, EndCutDataOfPipeBeams) {
  run({"WRITE END-CUT-DATA", "EXIT"}, [] {
    node(1, 0, 0, 0);
    node(2, 5, 0, 0);
    const std::int32_t beam = element(15, 12345, 1, 2);
    std::vector<float> pipe(29, 0.0f);
    pipe[25] = 1.0f;  // outer diameter
    pipe[26] = 0.02f;
    std::int32_t section = NONEPT(), status = 0;
    NEWSCT(1, 2, 0, pipe.data(), static_cast<std::int32_t>(pipe.size()), section, status);
    PELIP(beam, 1, 8, section);
  });
  ASSERT_TRUE(exists("ENDCUT.INP"));
  EXPECT_EQ(file_lines("ENDCUT.INP"), (std::vector<std::string>{"     12345       0.000       0.000"}));
  EXPECT_TRUE(said("Endcut data successfully written"));
}

}  // namespace
}  // namespace blm::writer_test
