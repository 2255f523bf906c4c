// Tests of the writer's driver: the record families in file order, what a
// level-1 super element leaves out, the end record after an abort and after
// an output failure, and the counts it reports.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/cmdinput/input_seam.h"
#include "exchange/writer/writer_frame.h"
#include "exchange/writer/writer_test_support.h"
#include "platform/fio/fio.h"

namespace blm::writer_test {
namespace {

class DriverTest : public WriterTest {
 protected:
  void TearDown() override {
    reset_input_seam();
    WriterTest::TearDown();
  }
  void write_model(std::string_view program = "BELMOKAR") {
    write([&] {
      WRISUP(2, 0.001f, 7, 1, 3, program, "7.4-01", "10-FEB-2004", kUnit, 1, status_);
    });
  }
  // The record names of the file, a run of equal names counted once.
  std::vector<std::string> families() const {
    std::vector<std::string> out;
    for (const std::string& n : names())
      if (out.empty() || out.back() != n) out.push_back(n);
    return out;
  }
  static void add_load(std::int32_t lcase, std::int32_t klass, std::int32_t owner,
                       std::int32_t code, std::vector<std::int32_t> ints, std::vector<float> reals) {
    const std::int32_t index[2] = {code, 0};
    std::int32_t load = NONEPT(), status = 0;
    NEWLOD(lcase, klass, owner, 2, index, static_cast<std::int32_t>(ints.size()),
           static_cast<std::int32_t>(reals.size()), load, status);
    ASSERT_EQ(status, 0);
    PLODAR(load, static_cast<std::int32_t>(ints.size()), ints.data(),
           static_cast<std::int32_t>(reals.size()), reals.data());
  }
  // A model with something of every record family a level-1 super
  // element has.
  void every_family() {
    node(1, 0, 0, 0);
    node(2, 2, 0, 0);
    node(3, 4, 0, 0);
    const std::int32_t b1 = element(15, 1, 1, 2), b2 = element(15, 2, 2, 3);
    for (std::int32_t b : {b1, b2}) PELZVC(b, 1, std::array<float, 3>{0, 0, 1});
    PNODXR(node_of(3), std::array<float, 6>{1, 1, 1, 0, 0, 0});
    std::int32_t status = 0, record = NONEPT();
    NEWICO(1, 1, std::array<float, 6>{0.1f, 0, 0, 0, 0, 0}, record, status);
    PNODIP(node_of(2), 0, 135, record);
    boundary(node_of(1), {1, 1, 1, 1, 1, 1});
    PNODIP(node_of(3), 0, 3, transformation(1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    const std::int32_t bc = boundary(node_of(2), {3, 0, 0, 0, 0, 0});
    std::int32_t number = 0, chain = NONEPT();
    std::array<std::int32_t, 6> codes{};
    GBNDP(bc, number, codes, chain);
    const std::int32_t ten = 10;
    std::int32_t master = node_of(1);
    NEWDEP(chain, 1, node_of(2), 10, &master, &ten, 1, 1.0f, 1, 1, status);
    PBNDP(bc, number, codes, chain);
    std::vector<float> pipe(29, 0.0f);
    pipe[25] = 0.5f;
    std::int32_t s = NONEPT();
    NEWSCT(1, 2, 0, pipe.data(), 29, s, status);
    const std::int32_t m = material(1, 1, {2.1e11f, 0.3f, 7850, 0, 0});
    for (std::int32_t b : {b1, b2}) {
      PELIP(b, 1, 8, s);
      PELIP(b, 0, 7, m);
    }
    std::int32_t ecc = NONEPT(), hinge = NONEPT();
    NEWECC(1, 1, NONEPT(), NONEPT(), std::array<float, 6>{0, 0.1f, 0, 0, 0, 0}, ecc, status);
    PELIP(b1, 1, 9, ecc);
    NEWHNG(1, 1, 1, NONEPT(), std::array<float, 6>{0, 0, 0, 0, 0, 1}, hinge, status);
    PELIP(b2, 2, 10, hinge);
    add_load(1, 1, NONEPT(), 1, {0, 1}, {0, 0, -9.81f});
    const std::int32_t layers[1] = {1};
    NGSGSW(2, 1, 0, layers, 1, 100, status);
    add_load(1, 2, node_of(3), 3, {0}, {0, 0, -5, 0, 0, 0});
    add_load(1, 4, b2, 4, {0, 1, 6, 0, 0, 0, 2},
             {0.5f, 0.5f, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0});
    make_set("ALL", {node_of(1)}, {b1, b2});
    std::int32_t concept_record = NONEPT();
    // A joint holds its one node in its node list, as the program makes them.
    std::int32_t slot = 0, nodes = NONEPT();
    FIXARR(kVirtualArrayType, NONEPT(), slot, status);
    PUPARR(slot, 1, node_of(1), status);
    RELARR(nodes, slot, status);
    NEWSCO(0, NONEPT(), 1, 0, NONEPT(), NONEPT(), NONEPT(), 0, 1, NONEPT(), nodes, concept_record, status);
  }
};

// Families in the order the reader expects, "IEND" last; the concept
// records only for the program's own name.
TEST_F(DriverTest, RecordFamiliesInFileOrder) {
  every_family();
  write_model();
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(families(), (std::vector<std::string>{
                            "IDENT", "DATE", "GNODE", "GCOORD", "BNMASS", "BNINCO", "BNBCD",
                            "BNTRCOS", "BNDOF", "BLDEP", "GELMNT1", "GPIPE", "GBEAMG", "MISOSEL",
                            "GECCEN", "BELFIX", "GUNIVEC", "GELREF1", "BGRAV", "GSLAYER",
                            "BNLOAD", "BELOAD1", "TDSETNAM", "GSETMEMB", "SCONCEPT", "SCONMESH",
                            "IEND"}));
  EXPECT_TRUE(said("     3 NODES WRITTEN"));
  EXPECT_TRUE(said("     2 BASIC ELEMENTS WRITTEN"));
  EXPECT_TRUE(said("     1 LOAD CASES WRITTEN"));

  write_model("OTHER");
  EXPECT_EQ(families().end()[-2], "GSETMEMB");
}

// An abort while the nodes are written leaves "IDENT", "DATE", the node
// records so far and "IEND".
TEST_F(DriverTest, AbortEndsTheFileWithItsEndRecord) {
  for (std::int32_t n = 1; n <= 50; ++n) node(n, static_cast<float>(n), 0, 0);
  static int calls = 0;
  calls = 0;
  InputSeam hooks;
  hooks.CheckAbortCommand = [](std::int32_t& code) { code = ++calls > 12 ? 1 : 0; };
  install_input_seam(hooks);
  write_model();
  const std::vector<std::string> f = families();
  EXPECT_EQ(f, (std::vector<std::string>{"IDENT", "DATE", "GNODE", "IEND"}));
  const std::vector<std::string> all = names();
  EXPECT_LT(std::count(all.begin(), all.end(), "GNODE"), 50);
  EXPECT_FALSE(said("NODES WRITTEN"));
}

// A file that cannot be written: the failure is reported and returned.
TEST_F(DriverTest, OutputFailureIsReportedAndReturned) {
  node(1, 0, 0, 0);
  status_ = 0;
  WRISUP(2, 0.001f, 1, 1, 3, "BELMOKAR", "7.4-01", "10-FEB-2004", kUnit, 1, status_);
  EXPECT_NE(status_, 0);
  EXPECT_TRUE(said("FAILED TO EXPAND INTERFACE FILE"));
}

// A file that runs out of room part way (the file-size limit standing in
// for a full disk): the end record still fits in the unit's buffer, yet the
// write is a failure, reported with its input/output status.
TEST_F(DriverTest, FileCutShortPartWayIsAFailure) {
  for (std::int32_t n = 1; n <= 3000; ++n) node(n, static_cast<float>(n), 0, 0);
  EXPECT_EXIT(
      {
        program_test::output_to_stderr();
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {};
        limit.rlim_cur = limit.rlim_max = 100000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        open_file();
        status_ = 0;
        WRISUP(2, 0.001f, 1, 1, 3, "BELMOKAR", "7.4-01", "10-FEB-2004", kUnit, 1, status_);
        std::_Exit(status_ == fio::kFileTooLarge ? 3 : 0);
      },
      ::testing::ExitedWithCode(3), "FAILED TO EXPAND INTERFACE FILE(.|\n)*609:FILE TOO LARGE");
}

// A value that overflowed on its way to the file (an infinity or NaN in
// the model, as a calculation left it) never reaches the file: the item is
// named by the user's number, with the record and the value, and the
// write fails. Each case spoils one value of a whole model.
TEST_F(DriverTest, ValueThatIsNoNumberFailsTheWriteNamingItsItem) {
  static constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string name;
    void (*spoil)();
    std::string item, value;
  };
  const Case cases[] = {
      // The fourth node, named by its own number, not its place 4.
      {"coordinate", [] { node(40, 4, inf, 0); },
       "NODE       40 CAN NOT BE WRITTEN", "VALUE   3 OF \"GCOORD\" IS INFINITE"},
      // (A NaN kept in the model is a damaged file: reading it ends the
      // run before anything is written.)
      {"node mass", [] { PNODXR(node_of(3), std::array<float, 6>{1, -inf, 1, 0, 0, 0}); },
       "NODE        3 CAN NOT BE WRITTEN", "VALUE   4 OF \"BNMASS\" IS INFINITE"},
      {"hinge", [] {
         std::int32_t number = 0, option = 0, kind = 0, link = NONEPT(), hinge = NONEPT();
         std::array<float, 6> v{};
         GSQHNG(1, hinge);
         GHNGP(hinge, number, option, kind, link, v);
         v[5] = -inf;
         PHNGP(hinge, number, option, kind, link, v);
       },
       "HINGE        1 CAN NOT BE WRITTEN", "VALUE  10 OF \"BELFIX\" IS INFINITE"},
  };
  for (const Case& c : cases) {
    model_lines({});
    every_family();
    c.spoil();
    write_model();
    EXPECT_EQ(status_, -1) << c.name;
    EXPECT_TRUE(said(c.item)) << c.name;
    EXPECT_TRUE(said(c.value)) << c.name;
    for (const std::string& line : lines_)
      for (const char* word : {"INF", "inf", "NAN", "nan"})
        EXPECT_EQ(line.find(word), std::string::npos) << c.name << ": " << line;
    EXPECT_EQ(lines_.back(), card("IEND", {0, 0, 0, 0})) << c.name;
  }
}

// The catalogue: lines with their fields, numbers without a message and
// non-negative numbers are internal faults.
TEST_F(DriverTest, MessageCatalogue) {
  WRIMSG(-5);
  std::string line(80, ' ');
  std::int32_t length = 80;
  MSGGET(line, length);
  EXPECT_EQ(line.substr(0, 20), "$$$$$$ NODES WRITTEN");
  for (std::int32_t bad : {-11, 5, 0}) {
    EXPECT_EXIT(
        {
          program_test::output_to_stderr();
          WRIMSG(bad);
        },
        ::testing::ExitedWithCode(1), bad == -11 ? "NO ERRROR MESSAGE CORRESPONDING TO I=" : "\"I\" MUST BE NEGATIVE, I=")
        << bad;
  }
}

TEST_F(DriverTest, EmptyModelGivesIdentDateAndEnd) {
  write_model();
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"IDENT", "DATE", "IEND"}));
  ASSERT_GE(lines_.size(), 4u);
  EXPECT_EQ(lines_[0], card("IDENT", {1, 7, 3, 0}));
  EXPECT_EQ(lines_[1], card("DATE", {1, 0, 4, 72}));
  EXPECT_EQ(lines_.back(), card("IEND", {0, 0, 0, 0}));
  EXPECT_TRUE(said("     0 NODES WRITTEN"));
  EXPECT_TRUE(said("     0 BASIC ELEMENTS WRITTEN"));
  EXPECT_FALSE(said("SUPER ELEMENTS WRITTEN"));
}

}  // namespace
}  // namespace blm::writer_test
