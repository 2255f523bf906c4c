// The command-journal driver, read back by a reader of its own (framed
// records of 280 little-endian words, the tag, the count in the last
// record), and a journal replayed through the PostScript driver that gives
// the same file as the PostScript driver drawing directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/drivers/drivers.h"
#include "graphics/drivers/instruction_test_support.h"
#include "graphics/drivers/test_page_support.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Record = std::vector<std::int32_t>;

std::vector<Record> records_of(const std::string& file) {
  std::vector<Record> out;
  std::size_t p = 0;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v * 256 + static_cast<unsigned char>(file.at(at + k));
    return v;
  };
  while (p < file.size()) {
    const std::uint32_t n = u32(p);
    if (n != 1120 || u32(p + 4 + n) != n) return {};
    if (file.substr(p + 4, 4) != "XARG") return {};
    Record r;
    for (int k = 0; k < 280; ++k) r.push_back(static_cast<std::int32_t>(u32(p + 4 + 4 * k)));
    out.push_back(r);
    p += 8 + n;
  }
  return out;
}

// The instruction words of a journal: words 2..280 of every record but the
// last, and of the last as many as its word 280 says.
std::vector<std::int32_t> words_of(const std::vector<Record>& records) {
  std::vector<std::int32_t> out;
  for (std::size_t r = 0; r < records.size(); ++r) {
    const bool last = r + 1 == records.size();
    const std::size_t n = last ? static_cast<std::size_t>(records[r][279]) : 279;
    out.insert(out.end(), records[r].begin() + 1, records[r].begin() + 1 + static_cast<long>(n));
  }
  return out;
}

// Cuts the words into instructions by the rules of the instruction stream;
// an empty list when a word does not fit them.
std::vector<std::vector<std::int32_t>> instructions_of(const std::vector<std::int32_t>& w) {
  std::vector<std::vector<std::int32_t>> out;
  for (std::size_t k = 0; k < w.size();) {
    const std::int32_t first = w[k];
    const std::int32_t cls = first & 15, sub = (first >> 4) & 15, u = first >> 8;
    std::size_t n = 1;
    if (cls == 4 || cls == 11) n = static_cast<std::size_t>(u) + 1;
    if (cls == 5) n = (first & 1024) != 0 ? 3 : 4;
    if (cls == 7) n = 1 + static_cast<std::size_t>((u + 1) / 2);
    if (cls == 13 && sub == 4 && u == 1) n = 2;
    if (cls == 14 || cls == 15) n = 2;
    if (cls == 0 || k + n > w.size()) return {};
    out.emplace_back(w.begin() + static_cast<long>(k), w.begin() + static_cast<long>(k + n));
    k += n;
  }
  return out;
}

using namespace driver_test;

class JournalTest : public GraxTest {
 protected:
  void TearDown() override {
    fio::close(8);
    fio::close(31);
    for (const auto& f : short_names_) fs::remove(f);
    GraxTest::TearDown();
  }
  // Journal names in the working directory.
  fs::path short_name() {
    short_names_.push_back("jnl" + std::to_string(::getpid()) + "_" + std::to_string(short_names_.size()) + ".jnl");
    return short_names_.back();
  }
  void open(std::vector<std::int32_t> opts = {}) {
    file_ = short_name();
    DEVFIL(8, file_.string());
    if (!opts.empty()) NITOPT(opts, static_cast<std::int32_t>(opts.size()));
    NITDEV(8);
  }
  std::vector<Record> finish() {
    RLSDEV(8);
    return records_of(read_file(file_));
  }
  fs::path file_;
  std::vector<fs::path> short_names_;
};

TEST_F(JournalTest, InstructionsAreRecordedWordForWordWithPointsCompacted) {
  open();
  send({8 + 16 * 1 + 256 * 3});
  send({5 + 16 * 3, bits(0.25f), bits(0.5f), bits(0.75f)});
  send({5 + 16 * 3 + 1024, bits(1), bits(2), bits(3)});  // marked already: kept whole
  send({7 + 16 * 1 + 256 * 3, 'a' * 256 + 'b', 'c' * 256});
  const auto rec = finish();
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_THAT(words_of(rec),
              ElementsAre(8 + 16 + 256 * 3, 5 + 48 + 1024, bits(0.25f), bits(0.5f), 5 + 48 + 1024, bits(1), bits(2),
                          bits(3), 7 + 16 + 256 * 3, 'a' * 256 + 'b', 'c' * 256, 8 + 16 * 4 + 256 * 255));
}

TEST_F(JournalTest, WithOption3PointsKeepAllTheirWords) {
  open({0, 0, 1});
  send({5 + 16 * 1, bits(0.25f), bits(0.5f), bits(0.75f)});
  const auto words = words_of(finish());
  EXPECT_THAT(words, ElementsAre(5 + 16, bits(0.25f), bits(0.5f), bits(0.75f), 8 + 16 * 4 + 256 * 255));
}

TEST_F(JournalTest, AFullRecordGoesOutAtOnceAndTheLastHoldsOnlyItsCount) {
  open();
  for (int k = 0; k < 279; ++k) send({8 + 16 * 1 + 256 * (k % 200)});
  const auto rec = finish();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[0][279], 8 + 16 + 256 * (278 % 200));
  // The release's new frame, then zeros where the first record's words were.
  EXPECT_EQ(rec[1][1], 8 + 16 * 4 + 256 * 255);
  EXPECT_THAT(std::vector<std::int32_t>(rec[1].begin() + 2, rec[1].begin() + 279), ::testing::Each(0));
  EXPECT_EQ(rec[1][279], 1);
  EXPECT_EQ(words_of(rec).size(), 280u);
}

TEST_F(JournalTest, WithoutAFileNameTheNameIsAskedFor) {
  const fs::path answers = dir_ / "answers.txt";
  const fs::path asked = short_name();
  std::ofstream(answers) << asked.string() << "\n";
  ASSERT_EQ(fio::open(31, {.file = answers.string(), .status = "OLD"}), fio::kOk);
  std::int32_t in = 31, out = kOutUnit;
  STDUNT(1, in, out);
  NITDEV(8);
  in = 5;
  STDUNT(1, in, out);
  ASSERT_GT(grax_state().dev.current_slot, 0);
  RLSDEV(8);
  EXPECT_THAT(output(), ElementsAre("Name of file where GRAX-F commands are to be stored:"));
  EXPECT_EQ(records_of(read_file(asked)).size(), 1u);
}

TEST_F(JournalTest, AFileThatCannotBeOpenedRefusesTheDevice) {
  DEVFIL(8, "no-such-directory/x.jnl");
  NITDEV(8);
  EXPECT_EQ(grax_state().dev.current_slot, 0);
  const auto out = output();
  ASSERT_GE(out.size(), 8u);
  EXPECT_EQ(out[0], "Error when opening file");
  EXPECT_EQ(out[1], short_block(13, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[2], short_block(0, 3, 0, 0, 0, 0)[1]);
}

// Named by a field of 40 characters the journal would open the name's first
// 40 characters: another file than the one asked for. The names are given
// relative to the test's own folder, so that their first 40 characters name
// a file in it whatever the length of the folder's path.
TEST_F(JournalTest, ALongNameIsTakenWholeOrRefused) {
  struct InFolder {
    fs::path before = fs::current_path();
    explicit InFolder(const fs::path& dir) { fs::current_path(dir); }
    ~InFolder() { fs::current_path(before); }
  } here(dir_);
  const std::string whole = std::string(120, 'j') + ".jnl";
  EXPECT_EQ(DEVFIL(8, whole), 99);
  NITDEV(8);
  ASSERT_GT(grax_state().dev.current_slot, 0);
  RLSDEV(8);
  EXPECT_EQ(records_of(read_file(dir_ / whole)).size(), 1u);
  EXPECT_FALSE(fs::exists(dir_ / whole.substr(0, 40)));

  // A text option holds 40 characters: a longer one is refused, not cut.
  const std::string named = std::string(50, 'k') + ".jnl";
  const std::array<std::string_view, 1> text{named};
  DEVOPT({}, 0, {}, 0, text, 1);
  NITDEV(8);
  EXPECT_EQ(grax_state().dev.current_slot, 0);
  const auto out = output();
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0], "File name longer than 40 characters given as a text option");
  EXPECT_EQ(out[1], "Error when opening file");
  EXPECT_FALSE(fs::exists(dir_ / named));
  EXPECT_FALSE(fs::exists(dir_ / named.substr(0, 40)));
}

TEST_F(JournalTest, AFailedWriteIsReported) {
  DEVFIL(8, "/dev/full");
  NITDEV(8);
  ASSERT_GT(grax_state().dev.current_slot, 0);
  RLSDEV(8);
  EXPECT_THAT(output(), ElementsAre("Error when writing file"));
}

TEST_F(JournalTest, TheTestPageReadsBackAsWholeInstructions) {
  open();
  test_page::draw_page();
  const auto rec = finish();
  ASSERT_GT(rec.size(), 5u);
  const auto words = words_of(rec);
  const auto ins = instructions_of(words);
  ASSERT_FALSE(ins.empty());
  EXPECT_EQ(ins.front()[0], 4 + 16 * 11 + 256 * 6);  // the window set before the picture
  EXPECT_EQ(ins.back(), std::vector<std::int32_t>{8 + 16 * 4 + 256 * 255});
  int points = 0, texts = 0;
  for (const auto& i : ins) {
    points += (i[0] & 15) == 5 ? 1 : 0;
    texts += (i[0] & 15) == 7 ? 1 : 0;
  }
  EXPECT_GT(points, 1000);
  EXPECT_GE(texts, 1);
}

// The PostScript driver with the journal listening: every instruction and
// request reaches both, and the kernel sees PostScript's answers.
void journal_beside_postscript(std::int32_t& operation) {
  GraxState& g = grax_state();
  std::int32_t op = operation;
  if (operation == 4) {
    const std::int32_t code = g.ir.code();
    DRPOST(op);
    if (code != 64) return;
    const std::array<std::int32_t, 3> answers{g.ir.p[4], g.ir.p[5], g.ir.p[6]};
    std::int32_t journal = 4;
    DRJRNL(journal);
    g.ir.p[4] = answers[0], g.ir.p[5] = answers[1], g.ir.p[6] = answers[2];
    return;
  }
  DRPOST(op);
  op = operation;
  DRJRNL(op);
}

std::string without_creation_date(const std::string& text) {
  std::string out;
  for (const auto& line : lines_of(text))
    if (line.rfind("%%CreationDate:", 0) != 0) out += line + "\n";
  return out;
}

TEST_F(JournalTest, AJournalReplayedThroughPostScriptGivesTheSameFile) {
  const fs::path direct = dir_ / "direct.eps", replayed = dir_ / "replayed.eps";
  const fs::path journal = short_name();
  set_driver_entry(58, journal_beside_postscript);
  std::int32_t fd = DEVFIL(90, direct.string());
  const std::array<std::int32_t, 4> opts{fd, 0, 1, 1};
  NITOPT(opts, 4);
  const std::string journal_name = journal.string();
  const std::array<std::string_view, 1> name{journal_name};
  DEVOPT({}, 0, {}, 0, name, 1);
  NITDEV(90);
  test_page::draw_page();
  RLSDEV(90);
  CloseFileDesc(fd);
  reset_driver_entries();

  const auto ins = instructions_of(words_of(records_of(read_file(journal))));
  ASSERT_GT(ins.size(), 100u);
  fd = DEVFIL(90, replayed.string());
  NITOPT(opts, 4);
  grax_state().opt.ints[1] = fd;
  NITDEV(90);
  GraxState& g = grax_state();
  for (std::size_t k = 0; k + 1 < ins.size(); ++k) {  // the release sends the last new frame itself
    std::vector<std::int32_t> w = ins[k];
    if ((w[0] & 15) == 5 && (w[0] & 1024) != 0) {
      w[0] -= 1024;
      w.push_back(bits(0));
    }
    g.op.count = static_cast<std::int32_t>(w.size());
    for (std::size_t j = 0; j < w.size(); ++j) g.op.word[j + 1] = w[j];
    SNDINS();
  }
  RLSDEV(90);
  CloseFileDesc(fd);
  const std::string a = without_creation_date(read_file(direct));
  const std::string b = without_creation_date(read_file(replayed));
  ASSERT_GT(a.size(), 10000u);
  EXPECT_TRUE(a == b) << "the replayed file differs";
}

}  // namespace
}  // namespace blm
