// A whole model: 10,000 nodes on a ring of 10,000 beams with materials,
// sections and dependencies, three load cases with node and gravity loads
// and two named sets; 100 beams and the 99 nodes they leave unconnected are
// deleted, then the file is checked in this process and again after it has
// been reopened by a new process.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "modeldb/putget/testing.h"

extern char** environ;

namespace blm::pgtest {
namespace {

constexpr std::int32_t kNodes = 10000;
constexpr std::int32_t kFirstGone = 5001, kLastGone = 5100;  // beams deleted
constexpr const char* kEnv = "BLM_PG_SCENARIO_MODEL";
// Where the new process writes the model file it checked, once it has.
constexpr const char* kReceiptEnv = "BLM_PG_SCENARIO_RECEIPT";

bool node_gone(std::int32_t n) { return n > kFirstGone && n <= kLastGone; }

class ScenarioTest : public PutGetTest {
 protected:
  std::int32_t gip(std::int32_t n) {
    std::int32_t p = kNone;
    GIPNOD(n, p);
    return p;
  }
  std::int32_t element(std::int32_t n) {
    std::int32_t p = kNone;
    GIPELB(n, p);
    return p;
  }

  void build() {
    fresh_model();
    EXPECT_EQ(owner_, "QY5048              ");
    EXPECT_EQ(version_, 66001);
    for (std::int32_t n = 1; n <= kNodes; ++n) node(n, static_cast<float>(n), 0, 0);
    std::int32_t status = 0, mat[2] = {}, sect[3] = {};
    const float e[5] = {2.1e11f, 0.3f, 7850, 0, 0};
    NEWMAT(1, 1, e, 5, mat[0], status);
    NEWMAT(2, 1, e, 5, mat[1], status);
    // Pipes: 29 values, the dimensions from the 25th.
    std::array<float, 29> dims{};
    dims[24] = 0.5f;
    dims[25] = 0.02f;
    for (std::int32_t s = 0; s < 3; ++s) NEWSCT(s + 1, 2, 0, dims.data(), 29, sect[s], status);
    for (std::int32_t b = 1; b <= kNodes; ++b) {
      const std::int32_t el = beam(b, gip(b), gip(b % kNodes + 1));
      PELIP(el, 0, 7, mat[b % 2]);
      PELIP(el, 1, 8, sect[b % 3]);
      PELIP(el, 2, 8, sect[b % 3]);
    }
    // Node 10 depends on nodes 11 and 12 through its boundary record.
    std::int32_t chain = kNone;
    const std::int32_t ten = 10;
    for (std::int32_t ind : {11, 12}) {
      const std::int32_t p = gip(ind);
      NEWDEP(chain, 1, gip(10), 10, &p, &ten, 1, 0.25f * static_cast<float>(ind), 1, 1, status);
      ASSERT_EQ(status, 0);
    }
    std::int32_t bnd = kNone;
    NEWBND(0, std::array<std::int32_t, 6>{3, 0, 0, 0, 0, 0}, chain, bnd, status);
    PNODIP(gip(10), 0, 2, bnd);
    // Load case 1: three loads on each of nodes 1..100 (index 3 twice, 5).
    // Load case 2: gravity and one load on each of nodes 1..10.
    // Load case 3: loads on nodes 5050..5059, which will be deleted.
    // Each in the form of its type code: a force (3) holds one integer, a
    // temperature (5) two (the second 1: its value), and both twelve reals.
    for (std::int32_t n = 1; n <= 100; ++n)
      for (std::int32_t first : {3, 5, 3}) {
        const std::array<std::int32_t, 2> idx{first, 0};
        const std::int32_t ni = first == 3 ? 1 : 2;
        std::int32_t ld = kNone;
        NEWLOD(1, 2, gip(n), 2, idx.data(), ni, 12, ld, status);
        const std::int32_t ints[2] = {0, 1};
        const float f[12] = {static_cast<float>(n), 0, static_cast<float>(first)};
        PLODAR(ld, ni, ints, 12, f);
      }
    std::int32_t g = kNone;
    const std::int32_t none = 0;
    NEWLOD(2, 1, kNone, 1, &none, 0, 3, g, status);
    const float gravity[3] = {0, 0, -9.81f};
    PLODAR(g, 0, nullptr, 3, gravity);
    // Prescribed displacements (type code 1, prescribing kind 1).
    const std::int32_t displacement[2] = {0, 1};
    const float zeros[12] = {};
    for (std::int32_t n = 1; n <= 10; ++n) {
      const std::array<std::int32_t, 2> idx{1, 0};
      std::int32_t ld = kNone;
      NEWLOD(2, 2, gip(n), 2, idx.data(), 2, 12, ld, status);
      PLODAR(ld, 2, displacement, 12, zeros);
    }
    for (std::int32_t n = 5050; n <= 5059; ++n) {
      const std::array<std::int32_t, 2> idx{1, 0};
      std::int32_t ld = kNone;
      NEWLOD(3, 2, gip(n), 2, idx.data(), 2, 12, ld, status);
      PLODAR(ld, 2, displacement, 12, zeros);
    }
    // Two named sets.
    std::int32_t even = kNone, beams = kNone;
    NEWSET(even);
    DMPNAM(even, "EVEN", 4);
    TYPSET(even, 1, 1, 10);
    OPNSET(even);
    for (std::int32_t n = 2; n <= 200; n += 2) ADDSET(even, 1, 1, 10, gip(n));
    CLSSET(even);
    NEWSET(beams);
    DMPNAM(beams, "Beams", 5);
    TYPSET(beams, 1, 1, 20);
    for (std::int32_t b = 1; b <= 50; ++b) ADDSET(beams, 1, 1, 20, element(b));

    // Deletions: 100 beams, then the 99 nodes they leave unconnected (with
    // the loads of load case 3 on ten of them).
    for (std::int32_t b = kFirstGone; b <= kLastGone; ++b) {
      DELEL(element(b), status);
      ASSERT_EQ(status, 0);
    }
    for (std::int32_t n = kFirstGone + 1; n <= kLastGone; ++n) {
      DELNOD(gip(n), status);
      ASSERT_EQ(status, 0) << n;
    }
    DELNOD(gip(kFirstGone), status);
    EXPECT_EQ(status, kPgNodeInUse);
  }

  // Everything the model must hold after the deletions.
  void check() {
    std::int32_t nodes = 0, entries = 0, elements = 0;
    NUMNOD(nodes, entries);
    NUMEL(elements);
    EXPECT_EQ(nodes, kNodes - 99);
    EXPECT_EQ(entries, kNodes - 99);
    EXPECT_EQ(elements, kNodes - 100);
    for (std::int32_t k = 1; k <= nodes; ++k) {
      std::int32_t p = kNone, v = 0;
      GSQNOD(k, p);
      ASSERT_NE(p, kNone) << k;
      GNODID(p, 201, v);
      ASSERT_EQ(v, k);
    }
    for (std::int32_t k = 1; k <= elements; ++k) {
      std::int32_t p = kNone, v = 0;
      GSQEL(k, p);
      ASSERT_NE(p, kNone) << k;
      GELIDT(p, 208, v);
      ASSERT_EQ(v, k);
    }
    for (std::int32_t n = 1; n <= kNodes; ++n) {
      const std::int32_t p = gip(n);
      if (node_gone(n)) {
        EXPECT_EQ(p, kNone) << n;
        continue;
      }
      ASSERT_NE(p, kNone) << n;
      const std::int32_t expected = n == kFirstGone || n == kLastGone + 1 ? 1 : 2;
      ASSERT_EQ(link_count(p), expected) << n;
      std::array<float, 3> xyz{};
      GNODXZ(p, xyz);
      ASSERT_EQ(xyz[0], static_cast<float>(n));
    }
    EXPECT_EQ(element(5050), kNone);
    const std::int32_t e5000 = element(5000);
    std::int32_t ends[2] = {}, nnod = 0;
    GELBIP(e5000, 2, ends, nnod);
    EXPECT_EQ(ends[0], gip(5000));
    EXPECT_EQ(ends[1], gip(5001));
    std::int32_t m = kNone, mat = kNone, s = kNone, sect = kNone;
    GELIP(element(9), 0, 7, m);
    GIPMAT(2, mat);
    EXPECT_EQ(m, mat);
    GELIP(element(9), 2, 8, s);
    GIPSCT(1, sect);
    EXPECT_EQ(s, sect);
    std::int32_t n = 0;
    NUMMAT(n);
    EXPECT_EQ(n, 2);
    NUMSCT(n);
    EXPECT_EQ(n, 3);

    // The dependency chain of node 10.
    std::int32_t bnd = kNone, number = 0, chain = kNone;
    GNODIP(gip(10), 0, 2, bnd);
    std::array<std::int32_t, 6> codes{};
    GBNDP(bnd, number, codes, chain);
    EXPECT_EQ(codes[0], 3);
    std::vector<std::pair<std::int32_t, float>> deps;
    for (std::int32_t d = chain; d != kNone; GNXDEP(d, d)) {
      std::int32_t pf = 0, id2 = 0, id1 = 0, count = 1, tally = 0, tp = 0, ti = 0;
      std::array<float, 36> c{};
      GDEPP(d, pf, id2, &tp, &ti, id1, c, count, tally);
      EXPECT_EQ(pf, gip(10));
      deps.emplace_back(tp, c[0]);
    }
    EXPECT_EQ(deps, (std::vector<std::pair<std::int32_t, float>>{{gip(11), 2.75f}, {gip(12), 3.0f}}));

    // Loads: load case 3 went with its nodes.
    std::int32_t count = 0;
    CNTLOD(213, count);
    EXPECT_EQ(count, 2);
    CNTLOD(214, count);
    EXPECT_EQ(count, 111);
    CNTLOD(215, count);
    EXPECT_EQ(count, 320);
    CNTLOD(216, count);
    EXPECT_EQ(count, 311);
    std::int32_t lc = kNone, head = kNone;
    GIPLCA(3, lc);
    EXPECT_EQ(lc, kNone);
    GIPLCA(1, lc);
    GIPLHH(lc, 2, gip(7), head);
    std::vector<std::array<std::int32_t, 3>> walk;
    std::int32_t ld = kNone;
    for (GIPLDF(head, ld); ld != kNone; GLODNX(ld, ld)) {
      std::array<std::int32_t, 2> idx{};
      GLODIX(ld, 2, idx.data());
      std::int32_t ni = 1, nr = 3, iv = 0;
      float f[3] = {};
      GLODAR(ld, ni, &iv, nr, f);
      walk.push_back({idx[0], idx[1], static_cast<std::int32_t>(f[0])});
    }
    EXPECT_EQ(walk, (std::vector<std::array<std::int32_t, 3>>{{3, 1, 7}, {3, 2, 7}, {5, 1, 7}}));
    GIPLCA(2, lc);
    GIPLHH(lc, 1, kNone, head);
    GIPLDF(head, ld);
    std::int32_t ni = 0, nr = 3;
    float gravity[3] = {};
    GLODAR(ld, ni, nullptr, nr, gravity);
    EXPECT_EQ(gravity[2], -9.81f);

    // The two sets by name, with their members.
    std::int32_t name = kNone, k = 0, kind = 0, set = kNone;
    GPENAM("even", 4, name, k);
    ASSERT_NE(name, kNone);
    GNAMP(name, kind, set);
    EXPECT_EQ(kind, 170);
    std::vector<std::int32_t> expected_nodes, got_nodes;
    for (std::int32_t nd = 2; nd <= 200; nd += 2) expected_nodes.push_back(gip(nd));
    std::sort(expected_nodes.begin(), expected_nodes.end());
    OPNSET(set);
    SELSET(set, 10);
    std::int32_t isutp = 0, isuin = 0, dtype = 0, member = kNone;
    for (GNXSEL(set, isutp, isuin, dtype, member); member != kNone;
         GNXSEL(set, isutp, isuin, dtype, member))
      got_nodes.push_back(member);
    CLSSET(set);
    EXPECT_EQ(got_nodes, expected_nodes);
    GPENAM("BEAMS", 5, name, k);
    GNAMP(name, kind, set);
    std::string text(8, ' ');
    std::int32_t chars = 0;
    DMGNAM(set, text, chars);
    EXPECT_EQ(text, "Beams   ");
    std::vector<std::int32_t> expected_beams, got_beams;
    for (std::int32_t b = 1; b <= 50; ++b) expected_beams.push_back(element(b));
    std::sort(expected_beams.begin(), expected_beams.end());
    OPNSET(set);
    SELSET(set, 20);
    for (GNXSEL(set, isutp, isuin, dtype, member); member != kNone;
         GNXSEL(set, isutp, isuin, dtype, member))
      got_beams.push_back(member);
    CLSSET(set);
    EXPECT_EQ(got_beams, expected_beams);
  }
};

TEST_F(ScenarioTest, ModelSurvivesDeletionsAndReopeningInANewProcess) {
  build();
  if (HasFatalFailure()) return;
  check();
  close_file();
  // A new process opens the file and checks it again.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=ScenarioTest.ReopenedModelInANewProcess";
  const std::string env = std::string(kEnv) + "=" + path();
  const std::string receipt = path() + ".receipt";
  const std::string receipt_env = std::string(kReceiptEnv) + "=" + receipt;
  std::vector<char*> envp;
  // The child runs its one test whole, whatever shard this process is.
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).substr(0, 12) != "GTEST_SHARD_" && std::string_view(*e).substr(0, 19) != "GTEST_TOTAL_SHARDS=")
      envp.push_back(*e);
  envp.push_back(const_cast<char*>(env.c_str()));
  envp.push_back(const_cast<char*>(receipt_env.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int wstatus = 0;
  ASSERT_EQ(waitpid(pid, &wstatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "the reopened model failed its checks";
  // An exit code 0 alone would also come from a filter that matches no test.
  std::ifstream in(receipt);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "checked " + path()) << "the new process did not check the model";
}

// Runs only as the new process of the test above.
TEST_F(ScenarioTest, ReopenedModelInANewProcess) {
  const char* file = std::getenv(kEnv);
  const char* receipt = std::getenv(kReceiptEnv);
  if (file == nullptr || receipt == nullptr)
    GTEST_SKIP() << "run by ModelSurvivesDeletionsAndReopeningInANewProcess";
  ASSERT_EQ(enginetest::open_model(kUnit, file, "OLD"), 0);
  std::string owner(20, ' ');
  std::int32_t version = 0, status = -99;
  NPGFIL(kUnit, -1, 0, owner, version, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(owner, "QY5048              ");
  EXPECT_EQ(version, 66001);
  std::int32_t isutp = 0, isuin = 0;
  GSELNO(1, isutp, isuin, status);
  EXPECT_EQ(isutp, 1);
  CURSEL(isutp, isuin, status);
  ASSERT_EQ(status, 0);
  check();
  if (!HasFailure()) std::ofstream(receipt) << "checked " << file << "\n";
}

}  // namespace
}  // namespace blm::pgtest
