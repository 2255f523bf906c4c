// The READ command: a whole file replaces the model in a new model file,
// with fresh settings and the pick list of sets refilled; a file that cannot
// be opened or read whole leaves the model before READ open again, as it
// was, and marks the run as failed.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/mainloop.h"
#include "control/main/modelfile.h"
#include "exchange/reader/reader_test_support.h"

namespace blm::reader_test {
namespace {

struct PickList {
  std::vector<std::string> names;
  int cleared = 0;
};
PickList& pick_list() {
  static PickList p;
  return p;
}

class ReadCommand : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    pick_list() = PickList{};
    ExchangeUpperSeam hooks;
    hooks.PLSCLR = [](std::string_view list) {
      if (list == "SET") {
        pick_list().names.clear();
        ++pick_list().cleared;
      }
    };
    hooks.PLSADD = [](std::string_view list, std::string_view name, std::int32_t length) {
      if (list == "SET") pick_list().names.emplace_back(name.substr(0, static_cast<std::size_t>(length)));
    };
    install_exchange_upper_seam(hooks);
  }

  // The model M as it stands before READ: node 5 in a named set, and a
  // coordinate tolerance of 0.05 (a setting that READ resets).
  void model_before(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    default_tolerance_ = tolerance();
    const std::int32_t n = node(5, 1, 2, 3);
    make_set("OLDSET", {n}, {});
    PUTR(201, 0.05f);
  }

  std::int32_t read_command() {
    std::int32_t status = -99;
    READCM(status);
    return status;
  }

  static float tolerance() {
    float t = 0.0f;
    GETR(201, t);
    return t;
  }

  float default_tolerance_ = 0.0f;
};

std::vector<Rec> good_file() {
  std::vector<Rec> body = nodes_records(2);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  body.push_back({"TDSETNAM", {4, 1, 104, 0}, {"LEGS"}});
  body.push_back({"GSETMEMB", {6, 1, 1, 1, 0, 2}});
  return file_of(body);
}

TEST_F(ReadCommand, WholeFileReplacesTheModelInANewModelFile) {
  model_before({"", "NEWM", "1"});
  write_file(good_file());
  EXPECT_EQ(read_command(), 0);
  EXPECT_TRUE(said("OLD MODEL FILE HAS BEEN CLOSED -"));
  EXPECT_TRUE(model_file_open());
  EXPECT_EQ(text_item(8, 4), "NEWM");
  EXPECT_EQ(node_count(), 2);
  EXPECT_EQ(node_of(5), NONEPT());
  EXPECT_EQ(element_count(), 1);
  EXPECT_EQ(tolerance(), default_tolerance_) << "the settings of a new model";
  EXPECT_EQ(pick_list().names, (std::vector<std::string>{"LEGS"}));
  EXPECT_FALSE(said("ABORTED READING OF SUPER ELEMENT"));
  EXPECT_FALSE(said("ERRORS DURING READ OF SUPER ELEMENT"));
  EXPECT_TRUE(std::filesystem::exists(path("M.MOD")));
}

TEST_F(ReadCommand, RefusedRecordLeavesTheModelAsItWas) {
  model_before({"", "NEWM", "1"});
  std::vector<Rec> records = good_file();
  records.insert(records.end() - 1, Rec{"GCOORD", {9, 0, 0, 0}});
  write_file(records);
  read_command();
  EXPECT_TRUE(said("NEAR LINE"));
  EXPECT_TRUE(said("ERRORS DURING READ OF SUPER ELEMENT"));
  EXPECT_TRUE(said("THE MODEL IS AS BEFORE READ"));
  ASSERT_TRUE(model_file_open());
  EXPECT_EQ(text_item(8, 1), "M");
  EXPECT_EQ(node_count(), 1);
  EXPECT_EQ(at(5), (std::array<float, 3>{1, 2, 3}));
  EXPECT_EQ(tolerance(), 0.05f) << "the settings before READ";
  EXPECT_EQ(pick_list().names, (std::vector<std::string>{"OLDSET"}));
  EXPECT_FALSE(std::filesystem::exists(path("NEWM.MOD")));
}

// The new model is named with no default, and an existing model file, the
// one just closed among them, is refused and the name asked again: no
// model is ever replaced by READ.
TEST_F(ReadCommand, NewModelMustNotBeAnExistingModel) {
  model_before({"", "M", "OTHER", "NEWM", "1"});
  std::filesystem::remove(path("M.MOD.bak"));  // the fixture's earlier run
  program_test::write_lines(path("OTHER.MOD"), {"ANOTHER MODEL"});
  write_file(good_file());
  EXPECT_EQ(read_command(), 0);
  EXPECT_FALSE(said("Database File Name? /M/"));
  EXPECT_EQ(times_said("FILE ALREADY EXISTS"), 2);
  EXPECT_EQ(text_item(8, 4), "NEWM");
  EXPECT_EQ(node_count(), 2);
  EXPECT_FALSE(std::filesystem::exists(path("M.MOD.bak")));
  EXPECT_FALSE(std::filesystem::exists(path("OTHER.MOD.bak")));
  EXPECT_EQ(program_test::read_lines(path("OTHER.MOD")), std::vector<std::string>{"ANOTHER MODEL"});
  // The model closed by READ is still whole: reopened, it has its node.
  SAVCTL();
  std::int32_t status = 0;
  reopen_model("", "M", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(at(5), (std::array<float, 3>{1, 2, 3}));
}

TEST_F(ReadCommand, TruncatedFileLeavesTheModelAsItWas) {
  model_before({"", "NEWM", "1"});
  std::filesystem::remove(path("M.MOD.bak"));  // the fixture's earlier run
  std::vector<Rec> records = good_file();
  records.pop_back();  // no IEND
  write_file(records);
  read_command();
  EXPECT_TRUE(said("UNEXPECTED END-OF-FILE"));
  EXPECT_TRUE(said("ABORTED READING OF SUPER ELEMENT"));
  ASSERT_TRUE(model_file_open());
  EXPECT_EQ(node_count(), 1);
  EXPECT_EQ(at(5), (std::array<float, 3>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(path("M.MOD.bak")));
  // Saved and opened again as a later run would: its log is appended to,
  // never replaced by a new one.
  SAVCTL();
  std::filesystem::remove(path("M.JNL.bak"));
  const std::vector<std::string> log = program_test::read_lines(path("M.JNL"));
  std::int32_t status = 0;
  reopen_model("", "M", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(node_count(), 1);
  EXPECT_FALSE(std::filesystem::exists(path("M.JNL.bak")));
  const std::vector<std::string> appended = program_test::read_lines(path("M.JNL"));
  ASSERT_GE(appended.size(), log.size());
  EXPECT_TRUE(std::equal(log.begin(), log.end(), appended.begin())) << "the log before the opening kept";
}

TEST_F(ReadCommand, FileThatCannotBeOpenedLeavesTheModelAsItWas) {
  // No T7.FEM: the question comes again and the input ends.
  model_before({"", "NEWM", "7"});
  read_command();
  EXPECT_TRUE(said("ERROR WHEN OPENING INTERFACE"));
  ASSERT_TRUE(model_file_open());
  EXPECT_EQ(at(5), (std::array<float, 3>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(path("NEWM.MOD")));
}

}  // namespace
}  // namespace blm::reader_test
