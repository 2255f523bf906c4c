// Model files with words overwritten at random, thousands of them, opened
// and used: never a crash, a hang or a sanitizer report; a damage that is
// found ends the run as a model-file error, leaving the file as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <type_traits>

#include "modeldb/engine/state.h"
#include "modeldb/engine/testing.h"
#include "modeldb/putget/damage_harness.h"
#include "modeldb/putget/nodes.h"

namespace blm::damage {
namespace {

// A case that runs for ever is reported by its number and the run ends.
int g_case = -1;
extern "C" void on_alarm(int) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "case %d hangs\n", g_case);
  if (n > 0) (void)!::write(2, text, static_cast<std::size_t>(n));
  ::_exit(3);
}

class DamagedModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Thousands of files are written and synced: in memory when the host
    // has a memory file system.
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0) {
      harness().dir = shm / ("blm_damage_" + std::to_string(::getpid()));
      std::filesystem::create_directories(harness().dir);
    } else {
      harness().dir = std::filesystem::path(dir_.file(""));
    }
    std::signal(SIGALRM, on_alarm);
  }
  void TearDown() override {
    ::alarm(0);
    fio::reset();
    reset_control_seam();
    std::error_code ec;
    if (harness().dir.string().rfind("/dev/shm/", 0) == 0) std::filesystem::remove_all(harness().dir, ec);
  }
  enginetest::TempDir dir_;
};

TEST_F(DamagedModelTest, TheSeedModelIsSoundAndUsable) {
  ASSERT_GT(seed_model().size(), 10u * kPageBytes);
  EXPECT_EQ(run_case({}), Outcome::Unnoticed) << harness().messages;
}

constexpr std::int32_t kDistance = INT32_MIN;

// One damaged word of a table row, and what the row is about.
struct NamedDamage {
  const char* what;
  Damage damage;
};

// The row's damage alone ends the run as a model-file error that says SAID.
void expect_model_file_error(const NamedDamage& c, std::string_view said) {
  ::alarm(20);
  const Damage one[] = {c.damage};
  EXPECT_EQ(run_case(one), Outcome::ModelFileError) << c.what << "\n" << harness().messages;
  ::alarm(0);
  EXPECT_NE(harness().messages.find(said), std::string::npos) << c.what;
}

// Opens a copy of the seed model, makes its super element current, and
// gives what FN returns once the file is closed again.
template <class Fn>
auto with_seed_model(Fn fn) {
  start_run();
  const std::string file = file_path("locate.mod");
  write_bytes(file, seed_model());
  open_unit(file, "OLD");
  std::string owner(20, ' ');
  std::int32_t version = 0, status = 0, supno = 0, instance = 0;
  NPGFIL(kUnit, -1, 0, owner, version, status);
  GSELNO(1, supno, instance, status);
  CURSEL(supno, instance, status);
  const auto close = [] {
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
  };
  if constexpr (std::is_void_v<std::invoke_result_t<Fn&>>) {
    fn();
    close();
  } else {
    auto result = fn();
    close();
    return result;
  }
}

// Where a word of the seed model lies in its file: record and word of data
// field FIELD of instance POINTER of TYPE, or of its distance word (its
// first) for kDistance.
Damage locate(std::int32_t type, std::int32_t pointer, std::int32_t field, std::int32_t value) {
  return with_seed_model([&] {
    std::int32_t off = 0, len = 0;
    BUFDAT(type, pointer, off, len);
    const std::int32_t at = field == kDistance ? lookup_type(type, "TEST").word(pointer, 1) : off + field;
    const std::int32_t b = buffer_of(at);
    return Damage{engine().record[static_cast<std::size_t>(b)], at - page_base(b), value};
  });
}

// The node record of node N and the node-index entry (AVL handle) of it.
std::int32_t node_pointer(std::int32_t n) {
  return with_seed_model([&] {
    std::int32_t node = kNone;
    GIPNOD(n, node);
    return node;
  });
}

// Damage found by fuzzing, kept as the fuzz target's inputs (testdata/
// fuzz_findings): a super element of the sequence its key index cannot find,
// a file header too short for the owner's name, a link record too short for
// its links. Each must be a model-file error, never a system error.
TEST_F(DamagedModelTest, FuzzFindingsAreModelFileErrors) {
  const std::filesystem::path dir = std::filesystem::path(BLM_TESTDATA) / "fuzz_findings";
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::alarm(20);
    const Outcome outcome = run_case(decode(input));
    ::alarm(0);
    EXPECT_EQ(outcome, Outcome::ModelFileError) << harness().messages;
    EXPECT_EQ(harness().messages.find("SYSTEM ERROR"), std::string::npos) << harness().messages;
    ++cases;
  }
  EXPECT_GE(cases, 3);
}

// The faults first seen with damaged files, each now a model-file error
// that leaves the file as it was: an instance whose distance word is 0
// (deleting it cleared a negative number of words), node-index links that
// lead round in a circle (the walk over the nodes never ended), and an AVL
// link of -2147483648 (its handle arithmetic overflowed).
TEST_F(DamagedModelTest, FaultsOnceSeenAreModelFileErrors) {
  const std::int32_t loose = node_pointer(kNodes - 5);  // deleted by the run
  ASSERT_NE(loose, kNone);
  // The AVL nodes of index entries: fields parent 0, side 1, left 2, right
  // 3 ... in instances whose pointers are the handles minus 8.
  std::int32_t entry = kNone, first = kNone;
  with_seed_model([&] {
    GNPTOP(kNodes - 5, entry);
    GNPTOP(1, first);
  });
  ASSERT_NE(entry, kNone);
  const NamedDamage cases[] = {
      {"distance word 0", locate(kTypeNode, loose, kDistance, 0)},
      {"index entry's right link back to the first entry", locate(kTypeNodeIndex, entry - 8, 3, first)},
      {"index entry's left link -2147483648", locate(kTypeNodeIndex, entry - 8, 2, INT32_MIN)},
      {"index entry's parent -2147483648", locate(kTypeNodeIndex, entry - 8, 0, INT32_MIN)},
  };
  for (const NamedDamage& c : cases) expect_model_file_error(c, "MODEL FILE ERROR IN ROUTINE");
}

// Words of an element that other words of the model repeat, changed to
// what the model could otherwise hold: the kind (which the record's length
// and key 2 contradict), the node count (the length), the internal and
// external numbers (keys 1 and 2), the element type (the types known), an
// attribute record's code (the codes made, and the record's length). Each
// passed unnoticed or ended in a system error; each is a model-file error,
// the file left as it was.
TEST_F(DamagedModelTest, ElementWordsOthersContradictAreModelFileErrors) {
  constexpr std::int32_t kBeam = 7;  // external number; 2 nodes, type 15
  std::int32_t element = kNone, attrs = kNone;
  with_seed_model([&] {
    GIPELB(kBeam, element);
    std::int32_t off = 0, len = 0;
    BUFDAT(kTypeElement, element, off, len);
    GEI4VA(off, pg_layout().element.attr_list, len, attrs);
  });
  ASSERT_NE(element, kNone);
  ASSERT_NE(attrs, kNone);
  const ElementLayout& l = pg_layout().element;
  // Beam 7 was made seventh: its internal number is 7.
  const NamedDamage cases[] = {
      {"kind 2 -> 1", locate(kTypeElement, element, l.kind, 1)},
      {"node count 2 -> 1", locate(kTypeElement, element, l.nnod, 1)},
      {"node count 2 -> 0", locate(kTypeElement, element, l.nnod, 0)},
      {"node count 2 -> -2147483648", locate(kTypeElement, element, l.nnod, INT32_MIN)},
      {"internal number 7 -> 8", locate(kTypeElement, element, l.internal, 8)},
      {"internal number 7 -> 0", locate(kTypeElement, element, l.internal, 0)},
      {"external number 7 -> 6", locate(kTypeElement, element, l.external, 6)},
      {"external number 7 -> 2147483647", locate(kTypeElement, element, l.external, INT32_MAX)},
      {"type 15 -> 14 (no such type)", locate(kTypeElement, element, l.eltype, 14)},
      {"type 15 -> -1", locate(kTypeElement, element, l.eltype, -1)},
      {"attribute code 8 -> 9 (a shorter record's code)", locate(kTypeElementAttr, attrs, l.attr_code, 9)},
      {"attribute code 8 -> 7 (no such code)", locate(kTypeElementAttr, attrs, l.attr_code, 7)},
      {"attribute code 8 -> 0", locate(kTypeElementAttr, attrs, l.attr_code, 0)},
  };
  for (const NamedDamage& c : cases) expect_model_file_error(c, "THE MODEL FILE IS DAMAGED");
}

TEST_F(DamagedModelTest, RandomWordDamageIsRefusedOrReportedNeverACrash) {
  // BLM_DAMAGE_SEED and BLM_DAMAGE_CASES make other and longer runs.
  std::mt19937 rng(std::getenv("BLM_DAMAGE_SEED") ? std::atoi(std::getenv("BLM_DAMAGE_SEED")) : 2024);
  const std::vector<char>& seed = seed_model();
  std::map<Outcome, int> outcomes;
  const int kCases = std::getenv("BLM_DAMAGE_CASES") ? std::atoi(std::getenv("BLM_DAMAGE_CASES")) : 2000;
  // BLM_DAMAGE_CASE=n runs case n alone, with its damages listed.
  const char* only = std::getenv("BLM_DAMAGE_CASE");
  for (g_case = 0; g_case < kCases; ++g_case) {
    const std::vector<Damage> damages = random_damages(rng, seed, 1 + g_case % 3);
    if (only && std::atoi(only) != g_case) continue;
    if (only) {
      for (const Damage& d : damages) std::fprintf(stderr, "  record %d word %d value %d\n", d.record, d.word, d.value);
    }
    ::alarm(20);
    const Outcome o = run_case(damages);
    ::alarm(0);
    ++outcomes[o];
    if (o == Outcome::SystemError || o == Outcome::FileChanged) {
      ADD_FAILURE() << "case " << g_case
                    << (o == Outcome::SystemError ? " ended in a system error:\n"
                                                  : " changed the file after a model-file error:\n")
                    << harness().messages;
      for (const Damage& d : damages) std::fprintf(stderr, "  record %d word %d value %d\n", d.record, d.word, d.value);
    }
  }
  std::printf("unnoticed %d, refused %d, model-file errors %d, system errors %d, changed %d\n",
              outcomes[Outcome::Unnoticed], outcomes[Outcome::Refused],
              outcomes[Outcome::ModelFileError], outcomes[Outcome::SystemError],
              outcomes[Outcome::FileChanged]);
  EXPECT_GT(outcomes[Outcome::ModelFileError], kCases / 50) << "damage is found, not only survived";
}

// --- words inside node records and the node index ---------------------------

// The node-index entry (AVL handle) of a node that is neither the root of
// the index nor without a left subtree, so that each of its links has
// something to contradict it.
std::int32_t inner_entry() {
  return with_seed_model([] {
    for (std::int32_t n = 1; n <= kNodes; ++n) {
      std::int32_t e = kNone, off = 0, len = 0;
      GNPTOP(n, e);
      BUFDAT(kTypeNodeIndex, e - 8, off, len);
      // Fields: 0 parent, 1 side, 2 left, 3 right.
      if (pw(off) != kNone && pw(off + 2) != kNone) return e;
    }
    return kNone;
  });
}

// The boundary record of node N (the seed's node 10 has one: codes 3 0 0 0
// 0 0 and its dependency chain).
std::int32_t boundary_of(std::int32_t n) {
  return with_seed_model([&] {
    std::int32_t node = kNone, found = kNone;
    GIPNOD(n, node);
    if (node != kNone) GNODIP(node, 0, 2, found);
    return found;
  });
}

// A leaf of the member tree of the seed's set holding three members or
// more (fields: 0 level, 1 count, then from 7 pairs of key and serial).
std::int32_t member_leaf() {
  return with_seed_model([] {
    for (std::int32_t p = GPTNXT(kTypeSetMembers, 1); p != kNone; p = GPTNXT(kTypeSetMembers, p)) {
      std::int32_t off = 0, len = 0;
      BUFDAT(kTypeSetMembers, p, off, len);
      if (pw(off) == 1 && pw(off + 1) >= 3) return p;
    }
    return kNone;
  });
}

// Words that once passed unnoticed (the walk over the nodes lost a
// subtree, a node with elements was deleted as loose, a loose node was kept
// as connected, a node was written under another's number, a set member
// lost to its walk, a boundary code no command makes written out as given)
// now each end as a model-file error where they are read, the file left as
// it was.
TEST_F(DamagedModelTest, WordsInsideRecordsThatCannotBeAreModelFileErrors) {
  // Nodes 2 and 5 carry two beams each (1-2 and 2-3, 4-5 and 5-6); the run
  // deletes beam 5, the second link of node 5, and the loose nodes.
  const std::int32_t two = node_pointer(2), five = node_pointer(5), six = node_pointer(6);
  const std::int32_t loose = node_pointer(kNodes - 5);
  const std::int32_t entry = inner_entry();
  ASSERT_NE(two, kNone);
  const std::int32_t leaf = member_leaf();
  ASSERT_NE(leaf, kNone);
  ASSERT_NE(entry, kNone);
  const std::int32_t bnd = boundary_of(10);
  ASSERT_NE(bnd, kNone);
  const NodeLayout& n = putget_state().node;
  const std::int32_t tx = pg_layout().boundary.codes;
  const NamedDamage cases[] = {
      {"element count of a connected node 0", locate(kTypeNode, two, n.link_count, 0)},
      {"element count beyond the link records", locate(kTypeNode, five, n.link_count, INT32_MAX)},
      {"element count of a connected node 2 -> 3", locate(kTypeNode, two, n.link_count, 3)},
      {"element count of a loose node 0 -> 1", locate(kTypeNode, loose, n.link_count, 1)},
      {"element count of a loose node 0 -> 35", locate(kTypeNode, loose, n.link_count, 35)},
      {"element count 2 -> 1 below the link deleted", locate(kTypeNode, five, n.link_count, 1)},
      {"internal number another node's", locate(kTypeNode, five, n.internal, 6)},
      {"internal number 0", locate(kTypeNode, six, n.internal, 0)},
      {"index entry's left link -1 above a left subtree", locate(kTypeNodeIndex, entry - 8, 2, kNone)},
      {"index entry's parent -1 below the root", locate(kTypeNodeIndex, entry - 8, 0, kNone)},
      {"index entry's side 0 below the root", locate(kTypeNodeIndex, entry - 8, 1, 0)},
      {"set member's key out of order in its leaf", locate(kTypeSetMembers, leaf, 9, INT32_MIN)},
      {"boundary code 3 -> 6", locate(kTypeBoundary, bnd, tx, 6)},
      {"boundary code 0 -> 55", locate(kTypeBoundary, bnd, tx + 4, 55)},
      {"boundary code 0 -> 99", locate(kTypeBoundary, bnd, tx + 5, 99)},
  };
  for (const NamedDamage& c : cases) expect_model_file_error(c, "MODEL FILE ERROR IN ROUTINE");
}

// Where data word FIELD of node-index entry (AVL handle) ENTRY lies.
Damage locate_entry_data(std::int32_t entry, std::int32_t field, std::int32_t value) {
  return with_seed_model([&] {
    std::int32_t off = 0, first = 0, len = 0;
    AVLLEN(kTypeNodeIndex, entry, off, first, len);
    const std::int32_t at = off + first + field;
    const std::int32_t b = buffer_of(at);
    return Damage{engine().record[static_cast<std::size_t>(b)], at - page_base(b), value};
  });
}

// Links inside records that must point back, words whose range the rest
// of the file fixes, and reals that hold a NaN: each passed unnoticed (a
// node written under another's number, a set's name missing or cut short,
// a NaN coordinate written out) and is now a model-file error where it is
// read, the file left as it was.
TEST_F(DamagedModelTest, LinksThatMustPointBackAndNaNRealsAreModelFileErrors) {
  const std::int32_t five = node_pointer(5), six = node_pointer(6);
  ASSERT_NE(five, kNone);
  std::int32_t entry5 = kNone, entry6 = kNone, loose = kNone, name = kNone, tree = kNone;
  with_seed_model([&] {
    GNPTOP(5, entry5);
    GNPTOP(6, entry6);
    GNPTOP(kNodes - 5, loose);  // a node the run deletes
    std::int32_t k = 0;
    GPENAM("EVEN", 4, name, k);
    tree = GPTNXT(kTypeNameTree, 1);
  });
  ASSERT_NE(entry5, kNone);
  ASSERT_NE(name, kNone);
  ASSERT_NE(tree, kNone);
  const NodeLayout& n = putget_state().node;
  const std::int32_t nan = 0x7FC00000;
  // The name tree's root is its one leaf: level, count, NI, links, NA, NR,
  // then the entry: the hash, the serial, the name record.
  const NamedDamage cases[] = {
      {"node's index entry another node's", locate(kTypeNode, five, n.index_entry, entry6)},
      {"node's index entry none", locate(kTypeNode, five, n.index_entry, kNone)},
      {"index entry's node another node", locate_entry_data(entry5, n.entry_node, six)},
      {"deleted node's entry linked to another", locate_entry_data(loose, n.entry_next, entry6)},
      {"name tree serial 0", locate(kTypeNameTree, tree, 8, 0)},
      {"name tree serial -1", locate(kTypeNameTree, tree, 8, -1)},
      {"set name's length 4 -> 3", locate(kTypeName, name, 0, 3)},
      {"set name's length 4 -> 5", locate(kTypeName, name, 0, 5)},
      {"set name's hash changed", locate(kTypeName, name, 4, 12345)},
      {"set name naming another record", locate(kTypeName, name, 2, five)},
      {"node coordinate NaN", locate(kTypeNode, five, n.coords + 1, nan)},
      {"node coordinate -1 (a NaN)", locate(kTypeNode, six, n.coords, -1)},
  };
  for (const NamedDamage& c : cases) expect_model_file_error(c, "THE MODEL FILE IS DAMAGED");
}

// Every code a sound model may hold reads as it is: -1 to 5 (5 made by
// READ), an independent freedom's 100 plus its terms, however many, and
// below -1 (read as fixed).
TEST_F(DamagedModelTest, BoundaryCodesASoundModelMayHoldPass) {
  const std::int32_t bnd = boundary_of(10);
  ASSERT_NE(bnd, kNone);
  const std::int32_t tx = pg_layout().boundary.codes;
  for (const std::int32_t code : {-2, -1, 0, 1, 2, 3, 4, 5, 100, 150, INT32_MAX}) {
    for (const std::int32_t dof : {0, 5}) {
      ::alarm(20);
      const Damage one[] = {locate(kTypeBoundary, bnd, tx + dof, code)};
      EXPECT_EQ(run_case(one), Outcome::Unnoticed) << "code " << code << " at freedom " << dof + 1
                                                   << "\n" << harness().messages;
      ::alarm(0);
    }
  }
}

}  // namespace
}  // namespace blm::damage
