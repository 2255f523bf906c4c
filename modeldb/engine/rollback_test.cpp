// Save points and the rollback file: a run that dies (here: the engine
// started afresh without saving, or a child process killed outright) leaves
// a model file that reopens as it was at its last save point, new files and
// old ones alike.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "modeldb/engine/engine.h"
#include "modeldb/engine/state.h"
#include "modeldb/engine/testing.h"

namespace blm::enginetest {
namespace {

constexpr std::int32_t kUnit = EngineTest::kUnit;
constexpr std::int32_t kItem = 10;  // keyed instances, 2 keys
constexpr std::int32_t kWords = 300;  // 54 items a page

// The step count that the next save point is tagged with.
std::int64_t g_steps = 0;
std::int64_t steps_made() { return g_steps; }

bool make_current(std::int32_t record) {
  std::int32_t value = 0, prev = 0, next = 0, status = 0;
  CURDIR(kUnit, -1, record, value, prev, next, status);
  return status == 0;
}

// Field j of the instance made by step i: written so that a page holding a
// mix of two save points shows up.
std::int32_t value_of(std::int64_t i, std::int32_t j) { return static_cast<std::int32_t>(i * 7 + j); }

void make_item(std::int64_t i) {
  std::int32_t st = 0;
  const std::int32_t p = NEWDAT(kItem, kWords, st);
  ASSERT_EQ(st, 0);
  std::int32_t off = 0, len = 0, words[kWords];
  BUFDAT(kItem, p, off, len);
  for (std::int32_t j = 0; j < kWords; ++j) words[j] = value_of(i, j);
  PUINAR(off, 0, len, words, kWords);
  CNGKEY(kItem, p, 1, static_cast<std::int32_t>(i));
}

// Step I of the workload on a model that had BASE items: a new item, and
// the first field of an older item (by key order) changed to I, so that
// pages saved earlier are written over between save points.
void step(std::int64_t i, std::int32_t base) {
  make_item(i);
  if (base > 0) {
    std::int32_t key = 0, off = 0, len = 0;
    const std::int32_t p = GPTSEQ(kItem, 1, static_cast<std::int32_t>(i % base) + 1, key);
    BUFDAT(kItem, p, off, len);
    PUINVA(off, 1, len, static_cast<std::int32_t>(-i));
  }
}

void write_file(const std::string& file, const std::vector<char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void new_file(const std::string& file) {
  new_model(kUnit, file);
  std::int32_t st = 0;
  ASSERT_EQ(NEWDIR(kUnit, -1, 2, st), 2);
  ASSERT_TRUE(make_current(2));
  NEWTYP(kItem, 1, 1, 1, 0, 0, 2, 0, st);
}

// Checks that FILE holds the model after STEPS steps on BASE items.
void expect_model_after(const std::string& file, std::int32_t base, std::int64_t steps) {
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  ASSERT_TRUE(make_current(1));
  ASSERT_TRUE(make_current(2));
  std::int32_t count = 0;
  ANTDAT(kItem, count);
  ASSERT_EQ(count, base + steps);
  for (std::int32_t n = 1; n <= count; ++n) {
    std::int32_t key = 0, off = 0, len = 0, words[kWords];
    const std::int32_t p = GPTSEQ(kItem, 1, n, key);
    BUFDAT(kItem, p, off, len);
    GEINAR(off, 0, len, words, kWords);
    const std::int64_t i = key;
    std::int32_t first = value_of(i, 1);
    if (n <= base) {
      // The last step that changed this one, if any.
      for (std::int64_t j = steps; j >= 1; --j) {
        if (j % base == n - 1) {
          first = static_cast<std::int32_t>(-(base + j));
          break;
        }
      }
    }
    ASSERT_EQ(words[0], value_of(i, 0)) << "item " << n;
    ASSERT_EQ(words[1], first) << "item " << n;
    for (std::int32_t j = 2; j < kWords; ++j) ASSERT_EQ(words[j], value_of(i, j)) << "item " << n;
  }
  CLSFIL(kUnit, -1);
  fio::close(kUnit);
}

class RollbackTest : public EngineTest {
 protected:
  std::int32_t buffers() const override { return 50; }
  void TearDown() override {
    set_save_point_tag(nullptr);
    set_save_point_tag_file(nullptr);
    set_rollback_hook(nullptr);
    EngineTest::TearDown();
  }
  // A closed model of BASE items in FILE.
  void base_model(const std::string& file, std::int32_t base) {
    new_file(file);
    for (std::int32_t i = 1; i <= base; ++i) make_item(i);
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
  }
  void reopen(const std::string& file) {
    ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
    ASSERT_TRUE(make_current(1));
    ASSERT_TRUE(make_current(2));
  }
  // The engine started again without saving: what a run that died leaves.
  void die() {
    fio::reset();
    start_engine(buffers());
  }
  // FILE as a run leaves it that was killed 2,000 steps after its save
  // point: pages written over in place, the rollback file beside it.
  static constexpr std::int32_t kKilledBase = 4000;
  void left_by_a_killed_run(const std::string& file) {
    base_model(file, kKilledBase);
    set_save_point_tag(steps_made);
    reopen(file);
    for (g_steps = 1; g_steps <= 3000; ++g_steps) {
      step(kKilledBase + g_steps, kKilledBase);
      if (g_steps == 1000) SAVFIL();
    }
    die();
    set_save_point_tag(nullptr);
  }
};

TEST_F(RollbackTest, ADeadRunLeavesTheLastSavePoint) {
  const std::string file = dir_.file("m.mod");
  constexpr std::int32_t kBase = 4000;
  base_model(file, kBase);
  const auto closed = file_bytes(file);
  EXPECT_FALSE(std::filesystem::exists(file + ".RBK")) << "a closed model has no rollback file";

  set_save_point_tag(steps_made);
  reopen(file);
  EXPECT_FALSE(last_rollback().rolled_back);
  for (g_steps = 1; g_steps <= 3000; ++g_steps) {
    step(kBase + g_steps, kBase);
    if (g_steps == 1000) SAVFIL();
  }
  EXPECT_GT(pool_write_count(), 100) << "pages saved before were written over in place";
  die();

  set_save_point_tag(nullptr);
  reopen(file);
  const RollbackReport r = last_rollback();
  EXPECT_TRUE(r.rolled_back);
  EXPECT_GT(r.pages, 0);
  EXPECT_EQ(r.tag, 1000) << "the save point's tag";
  fio::close(kUnit);
  start_engine(buffers());
  expect_model_after(file, kBase, 1000);

  // Back past the save point when nothing was saved since the opening.
  start_engine(buffers());
  reopen(file);
  for (std::int32_t i = 1; i <= 500; ++i) step(kBase + 1000 + i, kBase);
  die();
  start_engine(buffers());
  expect_model_after(file, kBase, 1000);
  EXPECT_NE(file_bytes(file), closed);
}

// The tags the rollback hook was called with; the hook then moves the step
// count on, as program control adds to its log to match the model.
std::vector<std::int64_t> g_hooked;
void hook_and_move_on(std::int64_t tag) {
  g_hooked.push_back(tag);
  g_steps = 5000;
}

TEST_F(RollbackTest, TheRollbackHookComesBeforeTheNextSavePointsTag) {
  const std::string file = dir_.file("m.mod");
  base_model(file, 300);
  set_save_point_tag(steps_made);
  set_rollback_hook(hook_and_move_on);
  g_hooked.clear();
  reopen(file);
  EXPECT_TRUE(g_hooked.empty()) << "a model closed well is not rolled back";
  for (g_steps = 1; g_steps <= 600; ++g_steps) {
    step(300 + g_steps, 300);
    if (g_steps == 200) SAVFIL();
  }
  die();

  reopen(file);
  EXPECT_EQ(g_hooked, std::vector<std::int64_t>{200}) << "the tag of the save point rolled back to";
  // Dead again before a save point: back at the opening, whose tag is what
  // the source gave once the hook had done its work.
  die();
  reopen(file);
  EXPECT_EQ(g_hooked, (std::vector<std::int64_t>{200, 5000}));
  fio::close(kUnit);
}

TEST_F(RollbackTest, ANewFileThatDiesBeforeItsFirstSavePointIsEmpty) {
  const std::string file = dir_.file("new.mod");
  new_file(file);
  for (std::int32_t i = 1; i <= 3000; ++i) make_item(i);
  die();
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  std::int32_t value = 0, prev = 0, next = 0, status = 0;
  CURDIR(kUnit, -1, 1, value, prev, next, status);
  EXPECT_GT(status, 0) << "nothing to read: refused as unreadable";
  EXPECT_TRUE(last_rollback().rolled_back);
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(RollbackTest, DiscardingUndoesTheChangesSinceTheSavePoint) {
  const std::string file = dir_.file("m.mod");
  base_model(file, 2000);
  const auto closed = file_bytes(file);
  reopen(file);
  for (std::int32_t i = 1; i <= 2000; ++i) step(2000 + i, 2000);
  EXPECT_TRUE(discard_file(kUnit));
  EXPECT_FALSE(std::filesystem::exists(file + ".RBK"));
  fio::close(kUnit);
  EXPECT_EQ(file_bytes(file), closed);
}

// A run that marked the file opened with a save point of its own and
// saved nothing after it gives the file back as it was before the mark when
// it discards its changes (a damaged model ends the run so): not one byte
// differs. Once a save point with work in it has followed, discarding goes
// back to that one.
TEST_F(RollbackTest, DiscardingBeforeAnySavePointAfterTheOpeningMarkLeavesTheFileAsGiven) {
  const std::string file = dir_.file("m.mod");
  base_model(file, 2000);
  const auto given = file_bytes(file);
  reopen(file);
  save_point_marks_opening(kUnit);
  step(2001, 2000);  // the mark: one item changed
  SAVFIL();
  ASSERT_NE(file_bytes(file), given);
  for (std::int32_t i = 2; i <= 1500; ++i) step(2000 + i, 2000);
  EXPECT_TRUE(discard_file(kUnit));
  fio::close(kUnit);
  EXPECT_TRUE(file_bytes(file) == given) << "the mark was left in the file";

  // Save points with nothing in them after the mark (timed ones while a
  // command only reads) change nothing of that.
  start_engine(buffers());
  reopen(file);
  save_point_marks_opening(kUnit);
  step(2001, 2000);
  SAVFIL();
  SAVFIL();
  SAVFIL();
  for (std::int32_t i = 2; i <= 700; ++i) step(2000 + i, 2000);
  EXPECT_TRUE(discard_file(kUnit));
  fio::close(kUnit);
  EXPECT_TRUE(file_bytes(file) == given) << "an empty save point kept the mark";

  start_engine(buffers());
  reopen(file);
  save_point_marks_opening(kUnit);
  step(2001, 2000);
  SAVFIL();
  for (std::int32_t i = 2; i <= 300; ++i) step(2000 + i, 2000);
  SAVFIL();  // work saved: the file is no longer the given one
  const auto saved = file_bytes(file);
  for (std::int32_t i = 301; i <= 600; ++i) step(2000 + i, 2000);
  EXPECT_TRUE(discard_file(kUnit));
  fio::close(kUnit);
  EXPECT_TRUE(file_bytes(file) == saved) << "not the file of the last save point";
}

// A write that fails (the file cannot grow past a file-size limit; the
// command log a save point is tagged with could not be written) ends the
// run; on its way out (the windup) the file goes back to its last save
// point and the rollback file stays as a killed run leaves it, so that the
// next opening rolls back and reports that save point's tag. So for a new
// file whose one save point is the one made when it was created, and for a
// file saved before.
TEST_F(RollbackTest, AFailedWriteLeavesTheRollbackFileForTheNextOpening) {
  struct Case {
    const char* what;
    bool fresh;
    bool log_fails;
  };
  const Case cases[] = {
      {"a new file that cannot grow", true, false},
      {"a saved file that cannot grow", false, false},
      {"a saved file whose log fails", false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string file = dir_.file("f" + std::to_string(++n) + ".mod");
    const std::int32_t base = c.fresh ? 0 : 2000;
    if (c.fresh) {
      set_save_point_tag(steps_made);
      g_steps = 7;
      new_file(file);
    } else {
      base_model(file, base);
      set_save_point_tag(steps_made);
      reopen(file);
      for (g_steps = 1; g_steps <= 300; ++g_steps) step(base + g_steps, base);
    }
    const std::int64_t tag = g_steps;
    SAVFIL();
    const std::vector<char> saved = file_bytes(file);
    EXPECT_EXIT(
        {
          ControlSeam seam;
          seam.WINDUP = [] {
            if (model_file_unwritable()) abandon_file(kUnit);
          };
          install_control_seam(seam);
          if (c.log_fails) {
            set_save_point_tag([]() -> std::int64_t { return -fio::kNoSpace; });
            set_save_point_tag_file([] { return std::string("M.JNL"); });
          } else {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = {};
            limit.rlim_cur = limit.rlim_max = saved.size() + 2 * kPageBytes;
            ::setrlimit(RLIMIT_FSIZE, &limit);
          }
          for (std::int32_t i = 1; i <= 3000; ++i) {
            step(base + 1000 + i, base);
            if (i % 500 == 0) SAVFIL();
          }
          std::_Exit(9);
        },
        ::testing::ExitedWithCode(1),
        // The log that failed is named with its reason; the model file only
        // as staying at its last save point.
        c.log_fails ? "NO SAVE POINT[^\n]*\n[^\n]*FILE: M\\.JNL\n[^\n]*NO SPACE LEFT ON DEVICE\n"
                      "[^\n]*THE MODEL FILE STAYS AT ITS LAST SAVE POINT: "
                    : "FAILURE TO CREATE FILE-RECORD")
        << c.what;
    EXPECT_TRUE(file_bytes(file) == saved) << c.what << ": not the file of the last save point";
    EXPECT_TRUE(std::filesystem::exists(file + ".RBK")) << c.what;
    die();
    set_save_point_tag(nullptr);
    reopen(file);
    EXPECT_TRUE(last_rollback().rolled_back) << c.what;
    EXPECT_EQ(last_rollback().tag, tag) << c.what;
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
    EXPECT_TRUE(file_bytes(file) == saved) << c.what;
    start_engine(buffers());
  }
}

// The tags a fit was called with, and what it answers.
std::vector<std::int64_t> g_fitted;
bool g_fit_works = true;
bool record_fit(std::int64_t tag) {
  g_fitted.push_back(tag);
  return g_fit_works;
}

// Before a file that a dead run left steps aside for a new one, its
// rollback file is put back into it and removed: the file alone is then
// the one of its last save point. A fit that fails keeps the rollback file
// for another try; a damaged one is refused, and both files stay as they
// were.
TEST_F(RollbackTest, SettlingALeftFileGivesItsLastSavePointWithoutTheRollbackFile) {
  const std::string file = dir_.file("m.mod");
  const std::string rbk = file + ".RBK";
  left_by_a_killed_run(file);
  const std::filesystem::path left = dir_.file("left.mod"), left_rbk = dir_.file("left.RBK");
  std::filesystem::copy_file(file, left);
  std::filesystem::copy_file(rbk, left_rbk);

  g_fitted.clear();
  g_fit_works = false;
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  EXPECT_EQ(settle_rollback(kUnit, record_fit), -1);
  fio::close(kUnit);
  EXPECT_TRUE(std::filesystem::exists(rbk)) << "kept for another try";
  g_fit_works = true;
  window_lines().clear();
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  EXPECT_EQ(settle_rollback(kUnit, record_fit), 0);
  fio::close(kUnit);
  EXPECT_EQ(all_window_text(), "") << "nothing to tell";
  EXPECT_EQ(g_fitted, (std::vector<std::int64_t>{1000, 1000}));
  EXPECT_TRUE(last_rollback().rolled_back);
  EXPECT_GT(last_rollback().pages, 0) << "pages of the save point were put back";
  EXPECT_FALSE(std::filesystem::exists(rbk));
  start_engine(buffers());
  expect_model_after(file, kKilledBase, 1000);

  // Nothing left beside it: nothing to do.
  const auto settled = file_bytes(file);
  start_engine(buffers());
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  EXPECT_EQ(settle_rollback(kUnit, record_fit), 0);
  fio::close(kUnit);
  EXPECT_FALSE(last_rollback().rolled_back);
  EXPECT_EQ(g_fitted.size(), 2u);
  EXPECT_TRUE(file_bytes(file) == settled);

  // An empty one, left where it could not be removed, puts nothing back.
  { std::ofstream empty(rbk, std::ios::binary); }
  window_lines().clear();
  start_engine(buffers());
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  EXPECT_EQ(settle_rollback(kUnit, record_fit), 0);
  fio::close(kUnit);
  EXPECT_EQ(all_window_text(), "") << "an empty rollback file is no damage";
  EXPECT_FALSE(last_rollback().rolled_back);
  EXPECT_EQ(g_fitted.size(), 2u);
  EXPECT_TRUE(file_bytes(file) == settled);
  std::filesystem::remove(rbk);

  // A damaged rollback file.
  std::filesystem::copy_file(left, file, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(left_rbk, rbk);
  {
    std::fstream f(rbk, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(14);
    f.put('\x7f');
  }
  const auto model_before = file_bytes(file), rbk_before = file_bytes(rbk);
  window_lines().clear();
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  EXPECT_EQ(settle_rollback(kUnit, record_fit), -4);
  fio::close(kUnit);
  EXPECT_NE(all_window_text().find("ROLLBACK FILE OF THE MODEL FILE DAMAGED"), std::string::npos);
  EXPECT_EQ(g_fitted.size(), 2u);
  EXPECT_TRUE(file_bytes(file) == model_before);
  EXPECT_TRUE(file_bytes(rbk) == rbk_before);
}

// The judge of a settled file reads it with nothing attached: the copies
// are put back before it, the rollback file is neither restarted nor fitted
// for. A judge that refuses leaves the rollback file as it was for every
// later try; one that finds the file sound lets the settle go on, after
// which an opening of the file is protected by a rollback file again.
std::vector<bool> g_judged;
bool g_judge_sound = true;
std::vector<char> g_rbk_seen;
std::string g_rbk_name;
bool record_judge(bool rolled_back) {
  g_judged.push_back(rolled_back);
  // The file reads as at its save point, the rollback file untouched.
  EXPECT_TRUE(make_current(1));
  EXPECT_TRUE(make_current(2));
  EXPECT_TRUE(file_bytes(g_rbk_name) == g_rbk_seen) << "the rollback file changed under the judge";
  return g_judge_sound;
}

TEST_F(RollbackTest, ASettledFileIsJudgedBeforeAnythingGoesWithIt) {
  const std::string file = dir_.file("m.mod");
  const std::string rbk = file + ".RBK";
  g_rbk_name = rbk;
  left_by_a_killed_run(file);

  g_fitted.clear();
  g_judged.clear();
  g_judge_sound = false;
  g_rbk_seen = file_bytes(rbk);
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  EXPECT_EQ(settle_rollback(kUnit, record_fit, record_judge), -5);
  fio::close(kUnit);
  EXPECT_EQ(g_judged, std::vector<bool>{true});
  EXPECT_TRUE(g_fitted.empty()) << "nothing fitted to a file refused";
  EXPECT_TRUE(file_bytes(rbk) == g_rbk_seen) << "the rollback file stays as it was";

  g_judge_sound = true;
  start_engine(buffers());
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  EXPECT_EQ(settle_rollback(kUnit, record_fit, record_judge), 0);
  fio::close(kUnit);
  EXPECT_EQ(g_judged, (std::vector<bool>{true, true}));
  EXPECT_EQ(g_fitted, std::vector<std::int64_t>{1000});
  EXPECT_FALSE(std::filesystem::exists(rbk));
  // In the same run, an opening of the file has its rollback file again.
  reopen(file);
  EXPECT_TRUE(std::filesystem::exists(rbk)) << "an opening after a settle is not protected";
  CLSFIL(kUnit, -1);
  fio::close(kUnit);

  // An empty rollback file puts nothing back, but the file is judged.
  { std::ofstream empty(rbk, std::ios::binary); }
  g_rbk_seen = file_bytes(rbk);
  start_engine(buffers());
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  EXPECT_EQ(settle_rollback(kUnit, record_fit, record_judge), 0);
  fio::close(kUnit);
  EXPECT_EQ(g_judged, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(g_fitted.size(), 1u);
}

// What is left of a copy that was being written when the run died (bytes
// shorter than one copy) is not put back; a rollback file whose header is
// damaged stops the opening.
TEST_F(RollbackTest, TornCopiesAreIgnoredAndADamagedHeaderRefused) {
  const std::string file = dir_.file("m.mod");
  base_model(file, 3000);
  reopen(file);
  for (std::int32_t i = 1; i <= 1500; ++i) step(3000 + i, 3000);
  SAVFIL();
  for (std::int32_t i = 1501; i <= 2000; ++i) step(3000 + i, 3000);
  die();
  const std::string rbk = file + ".RBK";
  const auto size = std::filesystem::file_size(rbk);
  ASSERT_GT(size, 512u);
  {
    // Bytes of the file's first copy again at the end, shorter than a copy.
    std::vector<char> bytes = file_bytes(rbk);
    std::vector<char> junk(bytes.begin() + 512, bytes.begin() + 512 + 40000);
    std::ofstream out(rbk, std::ios::binary | std::ios::app);
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  const std::filesystem::path saved = dir_.file("saved.RBK");
  std::filesystem::copy_file(rbk, saved);
  const std::filesystem::path saved_model = dir_.file("saved.mod");
  std::filesystem::copy_file(file, saved_model);
  start_engine(buffers());
  expect_model_after(file, 3000, 1500);

  // The same dead run, with the header's checksum broken.
  std::filesystem::copy_file(saved_model, file, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(saved, rbk, std::filesystem::copy_options::overwrite_existing);
  {
    std::fstream f(rbk, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(14);
    f.put('\x7f');
  }
  const auto before = file_bytes(file);
  start_engine(buffers());
  ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
  window_lines().clear();
  std::int32_t value = 0, prev = 0, next = 0, status = 0;
  CURDIR(kUnit, -1, 1, value, prev, next, status);
  EXPECT_EQ(status, -4);
  EXPECT_NE(all_window_text().find("ROLLBACK FILE OF THE MODEL FILE DAMAGED"), std::string::npos);
  fio::close(kUnit);
  EXPECT_EQ(file_bytes(file), before) << "the model file is left as it was";
}

// Whole copies that must not be put back, behind the valid ones of a dead
// run: copies made under an earlier save point (their pages hold what that
// save point held, which the later save point changed), and a copy whose
// page does not match its checksum. The opening gives the file of the last
// save point byte for byte.
TEST_F(RollbackTest, CopiesOfAnEarlierSavePointOrWithAWrongChecksumAreNotPutBack) {
  constexpr std::int64_t kHeader = 512, kEntry = 16 + kPageBytes;
  const std::string file = dir_.file("m.mod");
  const std::string rbk = file + ".RBK";
  base_model(file, 3000);
  reopen(file);
  for (std::int32_t i = 1; i <= 500; ++i) step(3000 + i, 3000);
  SAVFIL();  // save point A
  for (std::int32_t i = 501; i <= 1000; ++i) step(3000 + i, 3000);
  prepare_save_point();  // the pages A left, copied as their writing would
  const std::vector<char> copies_of_a = file_bytes(rbk);  // entries under A's nonce
  SAVFIL();  // save point B
  const std::vector<char> at_b = file_bytes(file);
  for (std::int32_t i = 1001; i <= 1500; ++i) step(3000 + i, 3000);
  prepare_save_point();
  die();
  const std::vector<char> dead_model = file_bytes(file);
  const std::vector<char> dead_rbk = file_bytes(rbk);
  const auto entries = [](const std::vector<char>& r) {
    return (static_cast<std::int64_t>(r.size()) - kHeader) / kEntry;
  };
  ASSERT_GT(entries(copies_of_a), 3);
  ASSERT_GT(entries(dead_rbk), 0);
  // A's copies of pages that B changed: put back, they would undo B.
  std::int32_t differing = 0;
  for (std::int64_t e = 0; e < entries(copies_of_a); ++e) {
    const std::int64_t at = kHeader + e * kEntry;
    std::int32_t record = 0;
    std::memcpy(&record, copies_of_a.data() + at + 4, 4);
    const auto page = copies_of_a.begin() + at + 16;
    const auto now = at_b.begin() + static_cast<std::int64_t>(record - 1) * kPageBytes;
    if (!std::equal(page, page + kPageBytes, now)) ++differing;
  }
  ASSERT_GT(differing, 0);
  // The last valid copy with one word of its page changed.
  std::vector<char> wrong(dead_rbk.end() - kEntry, dead_rbk.end());
  wrong[16 + 4 * 100] ^= 0x55;

  struct Case {
    const char* what;
    std::vector<char> tail;
  };
  const Case cases[] = {
      {"copies of an earlier save point",
       std::vector<char>(copies_of_a.begin() + kHeader, copies_of_a.end())},
      {"a copy with a wrong checksum", wrong},
  };
  for (const Case& c : cases) {
    write_file(file, dead_model);
    std::vector<char> r = dead_rbk;
    r.insert(r.end(), c.tail.begin(), c.tail.end());
    write_file(rbk, r);
    start_engine(buffers());
    reopen(file);
    EXPECT_TRUE(last_rollback().rolled_back) << c.what;
    EXPECT_EQ(last_rollback().pages, entries(dead_rbk)) << c.what;
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
    EXPECT_TRUE(file_bytes(file) == at_b) << c.what << ": not the file of the last save point";
  }
}

// A child process builds or changes a model with save points and is killed
// (SIGKILL) at a random moment: every reopening gives the model of a save
// point, the one whose tag it reports, and that save point is never older
// than the one before the last.
TEST_F(RollbackTest, KilledAtRandomMomentsNewAndOldModels) {
  std::mt19937 rng(1313);
  constexpr std::int32_t kSaveEvery = 150;
  int reopened_after_changes = 0;
  for (int round = 0; round < 12; ++round) {
    const bool old_model = round % 2 == 1;
    const std::int32_t base = old_model ? 2500 : 0;
    const std::string file = dir_.file("k" + std::to_string(round) + ".mod");
    if (old_model) base_model(file, base);
    // The child tells the opening and each save point through a pipe; the
    // kill comes after the one chosen (0: any moment once the file is
    // open), some time later, so that however busy the machine is, most
    // runs get past save points.
    int tell[2];
    ASSERT_EQ(::pipe(tell), 0);
    ::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(tell[0]);
      start_libraries();
      start_engine(50);
      g_steps = 0;
      set_save_point_tag(steps_made);
      if (old_model) {
        reopen(file);
      } else {
        new_file(file);
        SAVFIL();
      }
      (void)!::write(tell[1], "o", 1);
      for (g_steps = 1;; ++g_steps) {
        step(base + g_steps, base);
        if (g_steps % kSaveEvery == 0) {
          SAVFIL();
          (void)!::write(tell[1], "s", 1);
        }
      }
    }
    ::close(tell[1]);
    char told = 0;
    ASSERT_EQ(::read(tell[0], &told, 1), 1);
    const int save_points = static_cast<int>(rng() % 4);
    for (int k = 0; k < save_points; ++k) ASSERT_EQ(::read(tell[0], &told, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 200));
    ::kill(child, SIGKILL);
    ::close(tell[0]);
    int wstatus = 0;
    ::waitpid(child, &wstatus, 0);
    ASSERT_TRUE(WIFSIGNALED(wstatus));

    start_engine(50);
    window_lines().clear();
    ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
    std::int32_t value = 0, prev = 0, next = 0, status = 0;
    CURDIR(kUnit, -1, 1, value, prev, next, status);
    const RollbackReport r = last_rollback();
    EXPECT_TRUE(r.rolled_back) << "round " << round;
    if (status != 0) {
      // Only a new file killed before its first save point may be empty.
      EXPECT_FALSE(old_model) << "round " << round;
      EXPECT_EQ(std::filesystem::file_size(file), 0u);
      fio::close(kUnit);
      continue;
    }
    EXPECT_EQ(r.tag % kSaveEvery, 0) << "round " << round;
    fio::close(kUnit);
    start_engine(50);
    expect_model_after(file, base, r.tag);
    if (r.tag > 0) ++reopened_after_changes;
  }
  EXPECT_GE(reopened_after_changes, 6) << "most runs got past a save point";
}

// ---------------------------------------------------------------------------
// A rollback file is applied only to the file it was made for, known by the
// file's token: here the two words of the one instance of kToken, told to
// the engine at each opening as the put/get layer tells its header's.

constexpr std::int32_t kToken = 11;

// Where the token stands in the file (its instance never moves).
std::int32_t g_token_record = 0, g_token_word = 0;

// Tells the engine where the file's token stands and what it holds; the
// data directory is current.
void tell_token() {
  std::int32_t off = 0, len = 0;
  BUFDAT(kToken, GPTNXT(kToken, 1), off, len);
  const std::int32_t b = (off - 1) / kPageWords + 1;
  g_token_record = buffer_info(b).record;
  g_token_word = off - (b - 1) * kPageWords;
  const std::uint64_t token = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(read_word(off))) << 32) |
                              static_cast<std::uint32_t>(read_word(off + 1));
  note_file_token(kUnit, token, off, off + 1);
}

// The token words of FILE's bytes.
std::uint64_t token_in(const std::string& file) {
  const std::vector<char> bytes = file_bytes(file);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(file_word(bytes, g_token_record, g_token_word)))
          << 32) |
         static_cast<std::uint32_t>(file_word(bytes, g_token_record, g_token_word + 1));
}

class FileTokenTest : public RollbackTest {
 protected:
  void SetUp() override {
    RollbackTest::SetUp();
    require_file_token(true);
  }
  void TearDown() override {
    require_file_token(false);
    RollbackTest::TearDown();
  }
  // A closed model of BASE items with a token instance; the first STEPS
  // steps on it made with their items changed in another order (ORDER),
  // so that two such files differ page by page.
  void token_model(const std::string& file, std::int32_t base, std::int32_t steps = 0, std::int32_t order = 0) {
    new_file(file);
    std::int32_t st = 0;
    NEWTYP(kToken, 1, 1, 1, 0, 0, 0, 0, st);
    ASSERT_EQ(st, 0);
    NEWDAT(kToken, 2, st);
    ASSERT_EQ(st, 0);
    tell_token();
    for (std::int32_t i = 1; i <= base; ++i) make_item(i);
    for (std::int32_t i = 1; i <= steps; ++i) step(base + i, order == 0 ? base : order);
    CLSFIL(kUnit, -1);
    fio::close(kUnit);
  }
  void reopen_told(const std::string& file) {
    reopen(file);
    tell_token();
  }
  // FILE as a run leaves it that reopened it and was killed at KILL_AT
  // (save points after 1,000 and 2,000 steps) or, without one, 2,000 steps
  // after its save point.
  void killed_run(const std::string& file, const char* kill_at) {
    ::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (kill_at) ::setenv("BLM_KILL_AT", kill_at, 1);
      start_libraries();
      start_engine(buffers());
      set_save_point_tag(steps_made);
      g_steps = 0;
      reopen_told(file);
      for (g_steps = 1; g_steps <= 3000; ++g_steps) {
        step(kKilledBase + g_steps, kKilledBase);
        if (g_steps % 1000 == 0 && g_steps < 3000) SAVFIL();
      }
      std::_Exit(kill_at ? 3 : 0);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    if (kill_at) {
      ASSERT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL) << "not killed at " << kill_at;
    } else {
      ASSERT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
    }
    start_engine(buffers());
  }
};

// A closed file holds no token (as before tokens); the save points of a
// run give it one, a new one whenever something changed, and keep it when
// nothing did.
TEST_F(FileTokenTest, SavePointsThatChangeTheFileGiveItANewTokenAndTheCloseClearsIt) {
  const std::string file = dir_.file("m.mod");
  token_model(file, 600);
  ASSERT_GT(g_token_record, 1);
  EXPECT_EQ(token_in(file), 0u) << "a file closed well holds a token";
  reopen_told(file);
  step(601, 600);
  SAVFIL();
  const std::uint64_t first = token_in(file);
  EXPECT_NE(first, 0u);
  SAVFIL();
  EXPECT_EQ(token_in(file), first) << "a save point with nothing in it changed the token";
  step(602, 600);
  SAVFIL();
  const std::uint64_t second = token_in(file);
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first);
  CLSFIL(kUnit, -1);
  fio::close(kUnit);
  EXPECT_EQ(token_in(file), 0u);
  EXPECT_FALSE(std::filesystem::exists(file + ".RBK"));
}

// Token words the engine cannot write as they stand (in a directory page,
// whose page list it writes through its references) are a misuse.
TEST_F(FileTokenTest, TokenWordsOutsideADataPageAreAMisuse) {
  const std::string file = dir_.file("m.mod");
  token_model(file, 10);
  reopen(file);
  std::int32_t b = 0, d = 0, o = 0, st = 0;
  GFIREC(kUnit, 1, 0, b, d, o, st);
  ASSERT_EQ(st, 0);
  EXPECT_EXIT(note_file_token(kUnit, 0, o + 20, o + 21), ::testing::ExitedWithCode(1),
              "NOT IN A DATA PAGE OF THE FILE[^\n]*\n(.*\n)*.*SYSTEM ERROR IN ROUTINE: NOTTOK");
  fio::close(kUnit);
}

// The rollback file of a killed run beside another file: one copied over
// the model from an earlier state of it (another length), and one of
// another model of the same length. Whether the opening or a new model's
// settle finds it, it is set aside under a name of its own, never applied
// and never replacing one set aside before; the file is left byte for
// byte, and the run says so.
TEST_F(FileTokenTest, ARollbackFileBesideAnotherFileIsSetAsideAndTheFileLeftAsItIs) {
  const std::string file = dir_.file("m.mod"), rbk = file + ".RBK";
  const std::string earlier = dir_.file("earlier.mod"), other = dir_.file("other.mod");
  token_model(file, kKilledBase);
  std::filesystem::copy_file(file, earlier);
  token_model(other, kKilledBase, 2000, kKilledBase / 3);
  killed_run(file, nullptr);
  const std::vector<char> dead_rbk = file_bytes(rbk);
  ASSERT_GT(dead_rbk.size(), 512u + kPageBytes) << "the killed run left no copies";

  struct Case {
    const char* what;
    std::string put_there;
    bool settle;
    const char* aside;
  };
  const Case cases[] = {
      {"an earlier copy, at the opening", earlier, false, ".RBK.SET-ASIDE"},
      {"another model of the same length, at the opening", other, false, ".RBK.SET-ASIDE-2"},
      {"another model of the same length, settled", other, true, ".RBK.SET-ASIDE-3"},
  };
  std::int32_t saved_records = 0;
  std::memcpy(&saved_records, dead_rbk.data() + 12, 4);
  ASSERT_EQ(std::filesystem::file_size(other), static_cast<std::uintmax_t>(saved_records) * kPageBytes)
      << "not a file of the length the rollback file gives";
  for (const Case& c : cases) {
    std::filesystem::copy_file(c.put_there, file, std::filesystem::copy_options::overwrite_existing);
    write_file(rbk, dead_rbk);
    const std::vector<char> given = file_bytes(file);
    start_engine(buffers());
    window_lines().clear();
    g_fitted.clear();
    ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
    if (c.settle) {
      EXPECT_EQ(settle_rollback(kUnit, record_fit), 0) << c.what;
      EXPECT_TRUE(g_fitted.empty()) << c.what << ": a log fitted for another file";
      EXPECT_FALSE(std::filesystem::exists(rbk)) << c.what;
    } else {
      EXPECT_TRUE(make_current(1)) << c.what;
    }
    EXPECT_FALSE(last_rollback().rolled_back) << c.what;
    fio::close(kUnit);
    EXPECT_TRUE(file_bytes(file) == given) << c.what << ": the file was changed";
    EXPECT_TRUE(file_bytes(file + c.aside) == dead_rbk) << c.what << ": not set aside as " << c.aside;
    const std::string told = all_window_text();
    EXPECT_NE(told.find("WAS MADE FOR ANOTHER FILE"), std::string::npos) << c.what << told;
    EXPECT_NE(told.find("SET ASIDE AS: "), std::string::npos) << c.what << told;
  }
}

// The killed run's own file pairs with its rollback file at every moment:
// between two save points, and killed between the sync of a save point's
// pages and its new header (the file then holds the coming token), at the
// first save point of an opening too, whose file held no token. An earlier
// copy of the file put in its place in the same state is set aside.
TEST_F(FileTokenTest, TheKilledRunsOwnFileIsRolledBackWhereverItWasKilled) {
  const std::string file = dir_.file("m.mod"), rbk = file + ".RBK";
  const std::string earlier = dir_.file("earlier.mod");
  struct Case {
    const char* kill_at;
    std::int64_t tag;
  };
  const Case cases[] = {
      {nullptr, 2000},
      {"save-point-synced#1", 0},
      {"save-point-synced#2", 1000},
  };
  for (const Case& c : cases) {
    const std::string what = c.kill_at ? c.kill_at : "between save points";
    std::filesystem::remove(file);
    std::filesystem::remove(earlier);
    token_model(file, kKilledBase);
    std::filesystem::copy_file(file, earlier);
    killed_run(file, c.kill_at);
    const std::vector<char> dead_model = file_bytes(file), dead_rbk = file_bytes(rbk);

    std::filesystem::copy_file(earlier, file, std::filesystem::copy_options::overwrite_existing);
    const std::vector<char> given = file_bytes(file);
    ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
    EXPECT_TRUE(make_current(1)) << what;
    EXPECT_FALSE(last_rollback().rolled_back) << what << ": applied to an earlier copy";
    fio::close(kUnit);
    EXPECT_TRUE(file_bytes(file) == given) << what;
    std::filesystem::remove(file + ".RBK.SET-ASIDE");

    write_file(file, dead_model);
    write_file(rbk, dead_rbk);
    start_engine(buffers());
    reopen(file);
    EXPECT_TRUE(last_rollback().rolled_back) << what;
    EXPECT_EQ(last_rollback().tag, c.tag) << what;
    EXPECT_FALSE(std::filesystem::exists(file + ".RBK.SET-ASIDE")) << what << ": its own rollback file set aside";
    fio::close(kUnit);
    start_engine(buffers());
    expect_model_after(file, kKilledBase, c.tag);
  }
}

// A rollback file that cannot show which file it was made for - no token
// was told to the run that wrote it, or it is of the version before tokens
// - is set aside when a token is required, and applied as before when not.
TEST_F(FileTokenTest, ARollbackFileWithoutATokenIsSetAsideWhenOneIsRequired) {
  const std::string file = dir_.file("m.mod"), rbk = file + ".RBK";
  left_by_a_killed_run(file);  // no token told
  const std::vector<char> dead_model = file_bytes(file), untold = file_bytes(rbk);
  // The same header as the version before wrote it.
  std::vector<char> before = untold;
  std::memcpy(before.data(), "BLMRBK01", 8);
  std::fill(before.begin() + 32, before.begin() + 512, '\0');
  std::uint32_t h = 2166136261u;
  for (int i = 0; i < 32; ++i) h = (h ^ static_cast<unsigned char>(before[static_cast<std::size_t>(i)])) * 16777619u;
  std::memcpy(before.data() + 32, &h, 4);

  struct Case {
    const char* what;
    const std::vector<char>& header;
    bool required;
  };
  const Case cases[] = {
      {"no token told", untold, true},
      {"the version before", before, true},
      {"the version before, no token required", before, false},
  };
  for (const Case& c : cases) {
    write_file(file, dead_model);
    write_file(rbk, c.header);
    std::filesystem::remove(file + ".RBK.SET-ASIDE");
    require_file_token(c.required);
    start_engine(buffers());
    window_lines().clear();
    ASSERT_EQ(open_model(kUnit, file, "OLD"), 0);
    std::int32_t value = 0, prev = 0, next = 0, status = 0;
    CURDIR(kUnit, -1, 1, value, prev, next, status);
    fio::close(kUnit);
    EXPECT_EQ(last_rollback().rolled_back, !c.required) << c.what;
    EXPECT_EQ(std::filesystem::exists(file + ".RBK.SET-ASIDE"), c.required) << c.what;
    if (c.required) {
      EXPECT_TRUE(file_bytes(file) == dead_model) << c.what;
      EXPECT_NE(all_window_text().find("DOES NOT SHOW ITS FILE"), std::string::npos) << c.what;
    } else {
      start_engine(buffers());
      expect_model_after(file, kKilledBase, 1000);
    }
  }

  // One without a token that holds nothing (a run killed while it opened
  // the file, before anything was written) is taken as none: nothing set
  // aside, nothing told.
  require_file_token(true);
  std::filesystem::remove(file + ".RBK.SET-ASIDE");
  base_model(file, 300);
  reopen(file);
  die();
  ASSERT_EQ(std::filesystem::file_size(rbk), 512u);
  const std::vector<char> closed = file_bytes(file);
  window_lines().clear();
  reopen(file);
  fio::close(kUnit);
  EXPECT_FALSE(last_rollback().rolled_back);
  EXPECT_FALSE(std::filesystem::exists(file + ".RBK.SET-ASIDE"));
  EXPECT_EQ(all_window_text(), "");
  EXPECT_TRUE(file_bytes(file) == closed);
}

}  // namespace
}  // namespace blm::enginetest
