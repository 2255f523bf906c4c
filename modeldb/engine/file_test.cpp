// The model file as other runs see it: a whole model built by one script,
// saved, reopened (also in a new process) and found intact; the same script
// giving the same bytes whatever the pool size and however deletions reach
// the indexes; and files that are not sound model files refused at open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sys/wait.h>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/state.h"
#include "modeldb/engine/testing.h"
#include "runtime/util/util.h"

namespace blm::enginetest {
namespace {

// Builds a model from a script of counts, then reads it back and compares it with values worked
// out again from the same counts. build_model leaves keyed instances, an AVL tree, a B-tree and a
// sparse array, and stores the handles of the last three in an anchor instance, which is how
// verify_model finds them after reopening. The tests compare file bytes across pool sizes and
// deletion paths, reopen the model in a second process, and damage copies of a small model to see
// how they are refused. Builder and checker must be given the same Script.
constexpr std::int32_t kUnit = EngineTest::kUnit;
constexpr std::int32_t kNode = 10, kAnchor = 12, kAvl = 11, kTree = 14;
constexpr std::int32_t kWords = 40;

// The defaults also fix the size and hash expected in the byte comparison test, so changing one of
// them means new values there.
struct Script {
  std::int32_t instances = 100000;  // keyed instances first made
  std::int32_t reused = 20000;      // made after every third was deleted
  std::int32_t avl_nodes = 5000;
  std::int32_t tree_entries = 20000;
  std::int32_t array_values = 10000;
};

// Word 0 holds the serial number itself and the others a mix of serial and position, so swapped
// instances and shifted words both show. Instance 2 holds 2, 63, 64 and so on.
std::int32_t field_value(std::int32_t i, std::int32_t j) { return j == 0 ? i : 31 * i + j; }

void fill_instance(std::int32_t p, std::int32_t i) {
  std::int32_t off = 0, len = 0, words[kWords];
  BUFDAT(kNode, p, off, len);
  for (std::int32_t j = 0; j < kWords; ++j) words[j] = field_value(i, j);
  PUINAR(off, 0, len, words, kWords);
  // NEWDAT has given key 1 the last live value plus one. For instance i that is 3i - 2, just above
  // its neighbour's 3(i - 1), so raising it to 3i keeps the order and leaves gaps between keys.
  CNGKEY(kNode, p, 1, 3 * i);
}

bool make_current(std::int32_t record) {
  std::int32_t value = 0, prev = 0, next = 0, status = 0;
  CURDIR(kUnit, -1, record, value, prev, next, status);
  return status == 0;
}

// Builds the model of the script in FILE and closes it.
void build_model(const std::string& file, const Script& sc) {
  new_model(kUnit, file);
  std::int32_t st = 0;
  const std::int32_t dir = NEWDIR(kUnit, -1, 2, st);
  // The checks reopen this directory as record 2, and the damage table writes into that record by
  // number.
  ASSERT_EQ(dir, 2);
  // NEWDAT works in the current directory and refuses with -35 when there is none, so this comes
  // before the types and data.
  ASSERT_TRUE(make_current(dir));
  NEWTYP(kNode, 1, 1, 1, 1, 0, 2, 0, st);
  NEWTYP(kAnchor, 1, 1, 1, 0, 0, 0, 0, st);
  AVLTYP(kAvl, 1, st);
  NTPBTR(kTree);
  NEWTYP(kVirtualArrayType, 1, 1, 1, 0, 0, 0, 0, st);
  const std::int32_t anchor = NEWDAT(kAnchor, 3, st);

  for (std::int32_t i = 1; i <= sc.instances; ++i) fill_instance(NEWDAT(kNode, kWords, st), i);

  std::int32_t head = -1;
  AVLTRE(kAvl, head, st);
  // Node pointers are kept by serial number for the deletions below; place 0 stays unused.
  std::vector<std::int32_t> avl(static_cast<std::size_t>(sc.avl_nodes) + 1);
  for (std::int32_t i = 1; i <= sc.avl_nodes; ++i) {
    // The first two parts alone sort the nodes by i, while the third runs the other way and would
    // reverse the walk if it were compared first. Node 250 has the key 2, 50, -250.
    const std::int32_t key[3] = {i / 100, i % 100, -i};
    std::int32_t n = -1, off = 0, field = 0, len = 0;
    AVLNEW(kAvl, key, 3, 1, n, st);
    AVLLEN(kAvl, n, off, field, len);
    PUINVA(off, field, len, i);
    AVLINI(kAvl, n, head, st);
    avl[static_cast<std::size_t>(i)] = n;
  }

  std::int32_t root = -1;
  NEWBTR(kTree, root, 1, 1, 0);
  for (std::int32_t i = 1; i <= sc.tree_entries; ++i) {
    // Serials wrap onto 5000 keys, so the default 20000 entries give four to a key: key 1 gets 1,
    // 5001, 10001 and 15001.
    const std::int32_t key = i % 5000;
    PUTBTR(kTree, root, &key, &i, nullptr, st);
  }

  std::int32_t slot = 0, array = -1;
  FIXARR(-1, -1, slot, st);
  // Values sit seven apart, so the places between them stay unset and must read as 0 later.
  for (std::int32_t i = 1; i <= sc.array_values; ++i) PUIARR(slot, 7 * i, i, st);
  // The release fills in the array's handle, so it has to come before the handles are stored.
  RELARR(array, slot, st);

  std::int32_t off = 0, len = 0;
  // The offset is fetched just before use, because the page may leave its buffer while other data
  // is made.
  BUFDAT(kAnchor, anchor, off, len);
  // Stored before the deletions, so verify_model also proves that head and root still lead to
  // their trees afterwards.
  const std::int32_t handles[3] = {head, root, array};
  PUINAR(off, 0, len, handles, 3);

  // Every third instance goes, every fifth AVL node, the last entry of
  // every even tree key; then new instances take the deleted places.
  for (std::int32_t i = 3; i <= sc.instances; i += 3) {
    std::int32_t pos = 0;
    DELDAT(kNode, GPTKEY(kNode, 1, 3 * i, pos));
  }
  for (std::int32_t i = 5; i <= sc.avl_nodes; i += 5) {
    AVLREM(kAvl, avl[static_cast<std::size_t>(i)], head);
    AVLDEL(kAvl, avl[static_cast<std::size_t>(i)]);
  }
  // In the small script of the damage tests most of these keys do not exist, so REMBTR must also
  // accept an absent key.
  for (std::int32_t k = 0; k < 5000; k += 2) {
    std::int32_t serial = 0, change = 0;
    REMBTR(kTree, root, &k, serial, change);
  }
  // All instances have the same size, so the 20000 new ones fit into the 33333 deleted places. Key
  // 2 is left as NEWDAT numbers it, one past the last live value. As 100000 is not divisible by 3,
  // that instance survives and the new ones get 100001 onwards, equal to i. An instance count
  // divisible by 3 would break this match, which verify_model relies on.
  for (std::int32_t i = sc.instances + 1; i <= sc.instances + sc.reused; ++i)
    fill_instance(NEWDAT(kNode, kWords, st), i);

  SAVFIL();
  CLSFIL(kUnit, -1);
  fio::close(kUnit);
}

// Opens FILE and checks everything the script left in it.
void verify_model(const std::string& file, const Script& sc) {
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  ASSERT_TRUE(make_current(1));
  ASSERT_TRUE(make_current(2));

  // The survivors in rising order, which is the order of both key indexes. The defaults leave
  // 100000 - 33333 + 20000 = 86667.
  std::vector<std::int32_t> live;
  for (std::int32_t i = 1; i <= sc.instances + sc.reused; ++i)
    if (i > sc.instances || i % 3 != 0) live.push_back(i);
  std::int32_t count = 0;
  ANTDAT(kNode, count);
  ASSERT_EQ(count, static_cast<std::int32_t>(live.size()));
  for (std::size_t n = 0; n < live.size(); ++n) {
    const std::int32_t i = live[n];
    std::int32_t key = 0, off = 0, len = 0, words[kWords];
    const std::int32_t p = GPTSEQ(kNode, 1, static_cast<std::int32_t>(n) + 1, key);
    ASSERT_EQ(key, 3 * i);
    ASSERT_EQ(GPTSEQ(kNode, 2, static_cast<std::int32_t>(n) + 1, key), p);
    ASSERT_EQ(key, i);
    BUFDAT(kNode, p, off, len);
    ASSERT_EQ(len, kWords);
    GEINAR(off, 0, len, words, kWords);
    for (std::int32_t j = 0; j < kWords; ++j) ASSERT_EQ(words[j], field_value(i, j)) << i;
  }
  std::int32_t pos = 0;
  // Key 9 belonged to the deleted instance 3. The search still reports position 2, the entry with
  // key 6, the last one below it.
  EXPECT_EQ(GPTKEY(kNode, 1, 9, pos), -1);
  EXPECT_EQ(pos, 2);

  // Address 1 is the dummy that opens the type's data space, so walking on from it gives the first
  // live instance, the anchor.
  const std::int32_t anchor = GPTNXT(kAnchor, 1);
  std::int32_t off = 0, len = 0, handles[3];
  BUFDAT(kAnchor, anchor, off, len);
  GEINAR(off, 0, len, handles, 3);

  std::int32_t n = -1, expected = 1;
  AVLFST(kAvl, n, handles[0]);
  for (; n != -1; AVLNXT(kAvl, n, n)) {
    // Deleted serials are five apart, so one step is enough to pass a gap.
    if (expected % 5 == 0) ++expected;
    std::int32_t key[3], k = 3, field = 0;
    AVLKEY(kAvl, n, key, k);
    ASSERT_EQ(key[2], -expected);
    AVLLEN(kAvl, n, off, field, len);
    std::int32_t data = 0;
    GEINVA(off, field, len, data);
    ASSERT_EQ(data, expected);
    ++expected;
  }
  // The last live node is 4999, which leaves 5000 here. Stepping over that deleted serial gives
  // 5001, so nodes missing at the end are noticed too.
  if (expected % 5 == 0) ++expected;
  EXPECT_EQ(expected, sc.avl_nodes + 1);

  // Tree entries: the values i put under key i % 5000, by serial; even keys
  // lost their last one.
  std::map<std::int32_t, std::vector<std::int32_t>> entries;
  for (std::int32_t i = 1; i <= sc.tree_entries; ++i) entries[i % 5000].push_back(i);
  // Key 2 held 2, 5002, 10002 and 15002 and keeps the first three.
  for (auto& [k, values] : entries)
    if (k % 2 == 0) values.pop_back();
  // The walk starts below the smallest key used. Key and serial together are its position, and
  // each NXTBTR call moves on from there.
  std::int32_t key = MINKEY() + 1, serial = 0, found = 0, next = 0;
  for (const auto& [k, values] : entries) {
    for (std::size_t s = 1; s <= values.size(); ++s) {
      NXTBTR(kTree, handles[1], &key, serial, &next, found);
      ASSERT_EQ(found, 1);
      ASSERT_EQ(next, k);
      ASSERT_EQ(serial, static_cast<std::int32_t>(s));
      // SRCBTR gets a copy of the serial, so that it cannot disturb the position of the walk.
      std::int32_t ivalue = 0, ser = serial, hit = 0;
      SRCBTR(kTree, handles[1], &k, ser, &ivalue, nullptr, hit);
      ASSERT_EQ(ivalue, values[s - 1]);
      key = next;
    }
  }
  NXTBTR(kTree, handles[1], &key, serial, &next, found);
  EXPECT_EQ(found, 0);

  std::int32_t slot = 0, st = 0;
  FIXARR(-1, handles[2], slot, st);
  for (std::int32_t i = 1; i <= sc.array_values; ++i) {
    std::int32_t v = -1;
    GEIARR(slot, 7 * i, v);
    ASSERT_EQ(v, i);
    // Here v still holds i, which is not 0, so a read that leaves its output alone fails as well.
    GEIARR(slot, 7 * i + 1, v);
    ASSERT_EQ(v, 0);
  }
  RELARR(handles[2], slot, st);
  CLSFIL(kUnit, -1);
  fio::close(kUnit);
}

// Each test starts the engine itself, because the pool size is part of what is tested.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { start_libraries(); }
  void TearDown() override {
    // The engine is shared by the whole process, so the switch is put back for the tests that
    // follow.
    engine().defer_deletions = true;
    fio::reset();
    reset_control_seam();
  }
  TempDir dir_;
};

TEST_F(FileTest, ScriptGivesTheSameBytesWhateverThePoolAndDeletionPath) {
  const Script sc;
  struct Run {
    const char* name;
    std::int32_t buffers;
    bool defer;
  };
  // The first two runs are alike and show that the script repeats; the third changes both the pool
  // size and the deletion path.
  const Run runs[] = {{"a.mod", 50, true}, {"b.mod", 50, true}, {"c.mod", 150, false}};
  std::int64_t small_pool_writes = 0;
  for (const Run& r : runs) {
    start_engine(r.buffers);
    engine().defer_deletions = r.defer;
    build_model(dir_.file(r.name), sc);
    if (r.buffers == 50) small_pool_writes = pool_write_count();
  }
  const auto a = file_bytes(dir_.file("a.mod"));
  EXPECT_GT(a.size(), 300u * kPageBytes) << "several hundred pages";
  // More page writes than the file has pages: pages left the 50 buffers
  // changed, came back and left again.
  EXPECT_GT(small_pool_writes, static_cast<std::int64_t>(a.size() / kPageBytes)) << "pages went in and out";
  // The same bytes as the engine has always written: the format depends
  // neither on how pages are read nor on how records are claimed.
  std::uint64_t hash = 14695981039346656037ull;
  // The cast keeps bytes of 0x80 and above from being sign-extended, which would change the upper
  // bits of the hash.
  for (const char c : a) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  EXPECT_EQ(a.size(), 21889024u);
  EXPECT_EQ(hash, 0x5b7c73b36336b8ceull) << "FNV-1a of the file";
  EXPECT_TRUE(a == file_bytes(dir_.file("b.mod"))) << "the same script twice";
  EXPECT_TRUE(a == file_bytes(dir_.file("c.mod"))) << "150 buffers, deletions moved at once";
  // A new engine start makes the check read the file rather than pages left in buffers.
  start_engine(50);
  verify_model(dir_.file("a.mod"), sc);
}

// Runs only when started by the test below, in a process of its own; a
// receipt names the file it verified, so that the parent knows this test ran.
TEST_F(FileTest, VerifyModelOfAnotherProcess) {
  const char* file = std::getenv("BLM_ENGINE_MODEL");
  const char* receipt = std::getenv("BLM_ENGINE_RECEIPT");
  if (!file || !receipt) GTEST_SKIP() << "started by ReopenedInANewProcess";
  start_engine(150);
  verify_model(file, Script{});
  // A failed ASSERT inside verify_model returns from that function alone, so the failure is asked
  // for before the receipt is written.
  if (!HasFailure()) std::ofstream(receipt) << "verified " << file << "\n";
}

TEST_F(FileTest, ReopenedInANewProcess) {
  start_engine(150);
  const std::string file = dir_.file("model.mod");
  const std::string receipt = dir_.file("receipt.txt");
  build_model(file, Script{});
  // The child runs its one test whole, whatever shard this process is.
  const std::string command = "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE"
                              " BLM_ENGINE_MODEL='" + file + "' BLM_ENGINE_RECEIPT='" + receipt +
                              "' /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_filter=FileTest.VerifyModelOfAnotherProcess" +
                              " > /dev/null 2>&1";
  const int rc = std::system(command.c_str());
  // std::system returns a wait status, and the exit code in it means something only after a normal
  // exit.
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  // Exit code 0 is not enough, because a skipped test or a filter that matches nothing also gives
  // it. A missing receipt leaves the line empty and fails the comparison.
  std::ifstream in(receipt);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "verified " + file) << "the other process did not verify the model";
}

// --- damaged files ----------------------------------------------------------

void write_word(std::vector<char>& bytes, std::int32_t record, std::int32_t w, std::int32_t value) {
  const std::size_t at = static_cast<std::size_t>(record - 1) * kPageBytes + static_cast<std::size_t>(w - 1) * 4;
  for (int i = 0; i < 4; ++i) bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

void save_bytes(const std::string& file, const std::vector<char>& bytes) {
  // Truncation matters because one file name serves every case: a shorter image must not keep the
  // tail of a longer one.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DamagedFileTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    start_engine(50);
    Script small;
    small.instances = 3000;
    small.reused = 100;
    small.avl_nodes = 50;
    small.tree_entries = 100;
    small.array_values = 10;
    build_model(dir_.file("good.mod"), small);
    good_ = file_bytes(dir_.file("good.mod"));
    // Started anew, so that no buffer still holds pages of the model just built.
    start_engine(50);
  }
  // Opens BYTES as a model file; the status of making RECORD current.
  std::int32_t open_status(const std::vector<char>& bytes, std::int32_t record = 1) {
    const std::string file = dir_.file("damaged.mod");
    // The unit may still hold the case before, whose file is about to be overwritten. On the first
    // call nothing is open, and both calls must accept that.
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
    save_bytes(file, bytes);
    // Opening succeeds even for damaged bytes; the refusal comes when a directory is made current.
    EXPECT_EQ(open_model(kUnit, file, "OLD"), 0);
    std::int32_t value = 0, prev = 0, next = 0, status = 0;
    // Another directory is reached through the main one, so record 1 has to be sound when the
    // damage lies elsewhere.
    if (record != 1) {
      CURDIR(kUnit, -1, 1, value, prev, next, status);
      EXPECT_EQ(status, 0);
    }
    // Cleared here, so the text checked by the callers comes from the last CURDIR alone.
    window_lines().clear();
    CURDIR(kUnit, -1, record, value, prev, next, status);
    return status;
  }
  std::vector<char> good_;
};

TEST_F(DamagedFileTest, HeaderDamageIsRefusedWithAMessage) {
  ASSERT_EQ(open_status(good_), 0);
  ASSERT_EQ(open_status(good_, 2), 0);
  const std::int32_t pages = static_cast<std::int32_t>(good_.size() / kPageBytes);
  struct Damage {
    const char* what;
    std::int32_t record, word, value;
  };
  // Type entries start at word 11 and take nine words each. In the first one, word 13 is the
  // attribute word, 16 the deleted count and 18 the highest address; word 21 is the type number of
  // the second.
  const Damage damages[] = {
      {"identification", 1, 7, 8204},
      {"negated identification", 1, 7, -8203},
      {"highest record 0", 1, 9, 0},
      {"free list beyond the file", 1, 1, pages + 5},
      {"free list at the main directory", 1, 1, 1},
      {"free list at record 0", 1, 1, 0},
      {"type count", 1, 10, 5000},
      {"page-list start", 1, 3, 40},
      {"last word of the page", 1, 4, 20000},
      {"first type's list", 1, 11, 13},
      {"chain", 1, 5, -3},
      {"page in the list beyond the file", 2, 57, pages + 1},
      {"page in the list negative", 2, 57, -3},
      {"type order", 2, 21, -100},
      {"attribute word", 2, 13, 5000},
      {"type counters", 2, 16, -1},
      {"highest address beyond the pages", 2, 18, 50 * kPageWords},
      {"directory identification", 2, 7, 3},
  };
  for (const Damage& d : damages) {
    // A new copy for each row, so that damages do not add up and each refusal belongs to one word.
    std::vector<char> bytes = good_;
    write_word(bytes, d.record, d.word, d.value);
    EXPECT_EQ(open_status(bytes, d.record), -4) << d.what;
    EXPECT_NE(all_window_text().find("ERROR IN DIRECTORY-IDENTIFICATOR."), std::string::npos) << d.what;
  }
}

TEST_F(DamagedFileTest, ShortOrForeignFilesAreRefused) {
  struct Case {
    const char* what;
    std::vector<char> bytes;
    bool io_failure;  // a read that fails, rather than a page that is not ours
  };
  std::vector<char> text;
  const std::string line = "This is a plain text file, not a model file.\n";
  while (text.size() < 3 * static_cast<std::size_t>(kPageBytes)) text.insert(text.end(), line.begin(), line.end());
  std::vector<char> last_missing(good_.begin(), good_.end() - kPageBytes);
  std::vector<char> cut_in_record_one(good_.begin(), good_.begin() + 1000);
  std::vector<char> cut_mid_record(good_.begin(), good_.end() - 100);
  std::vector<char> beyond = good_;
  // Word 9 counts the records. A count past the end of the file shows up as a failed read, with a
  // positive status, and not as -4.
  write_word(beyond, 1, 9, static_cast<std::int32_t>(good_.size() / kPageBytes) + 3);
  const Case cases[] = {
      {"empty", {}, true},
      {"cut inside record 1", cut_in_record_one, true},
      {"last record missing", last_missing, true},
      {"last record cut short", cut_mid_record, true},
      {"header counts records the file lacks", beyond, true},
      {"text file", text, false},
      {"zeros", std::vector<char>(2 * kPageBytes, 0), false},
  };
  // A positive status means that the read itself failed; -4 means that whole pages were read but
  // are not a model's. The text and the zeros fill complete pages for that reason.
  for (const Case& c : cases) {
    const std::int32_t status = open_status(c.bytes);
    if (c.io_failure) {
      EXPECT_GT(status, 0) << c.what;
      EXPECT_NE(all_window_text().find("FAILURE TO READ MODEL-FILE."), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(status, -4) << c.what;
    }
  }
  // The engine goes on working with a sound file afterwards.
  EXPECT_EQ(open_status(good_, 2), 0);
  std::int32_t count = 0;
  ANTDAT(kNode, count);
  EXPECT_EQ(count, 2000 + 100);
}

TEST_F(DamagedFileTest, RandomHeaderWordsNeverCrash) {
  // The fixed seed gives the same 300 trials on each run, so a failure can be repeated from its
  // trace line.
  std::mt19937 rng(99);
  std::map<std::int32_t, int> outcomes;  // by status, every read failure as 1
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<char> bytes = good_;
    const std::int32_t record = trial % 2 == 0 ? 1 : 2;
    const std::int32_t word = static_cast<std::int32_t>(rng() % 60) + 1;
    std::int32_t value = static_cast<std::int32_t>(rng());
    // A word drawn from the full range is mostly absurd and easy to refuse. Values from -5 to 34
    // come closer to real ones and get further into the checks.
    if (trial % 3 == 0) value = static_cast<std::int32_t>(rng() % 40) - 5;  // near-plausible
    write_word(bytes, record, word, value);
    const std::int32_t status = open_status(bytes, record);
    // Either refused with one of the statuses a directory read may give,
    // and its message, or sound enough to count the instances.
    SCOPED_TRACE("trial " + std::to_string(trial) + ": record " + std::to_string(record) +
                 " word " + std::to_string(word) + " = " + std::to_string(value));
    const std::string text = all_window_text();
    if (status > 0) {
      EXPECT_NE(text.find("FAILURE TO READ MODEL-FILE."), std::string::npos) << status;
    } else if (status == -4) {
      EXPECT_NE(text.find("ERROR IN DIRECTORY-IDENTIFICATOR."), std::string::npos);
    } else if (status == -38) {
      EXPECT_NE(text.find("CAN'T MAKE DELETED MAIN-DIRECTORY CURRENT."), std::string::npos);
    } else {
      EXPECT_EQ(status, 0) << "not a status of a directory read";
    }
    ++outcomes[status > 0 ? 1 : status];
    // A directory that was accepted must also be usable. The random word may have changed the
    // type's number, and counting a type that is not there ends the process, so ATTTYP asks first.
    if (status == 0 && record == 2) {
      std::int32_t absent = 1, keys = 0, split = 0;
      bool f0, f1, f2, f3;
      ATTTYP(kNode, absent, f0, f1, f2, f3, keys, split);
      if (absent == 0) {
        std::int32_t count = 0;
        ANTDAT(kNode, count);
      }
    }
  }
  // Words outside the checked ones leave the file readable; the checked
  // ones are refused.
  EXPECT_GT(outcomes[0], 0);
  EXPECT_GT(outcomes[-4], 0);
}

}  // namespace
}  // namespace blm::enginetest
