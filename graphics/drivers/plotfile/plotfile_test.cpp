// The plot-file driver and its record layer, read back from the file by a
// reader of its own: length-framed records of 200 little-endian reals, a
// stream of (x, y, code) items across them, and trailer records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "graphics/drivers/drivers.h"
#include "graphics/drivers/instruction_test_support.h"
#include "graphics/drivers/plotfile/pen.h"
#include "graphics/drivers/test_page_support.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct Item {
  float x, y, code;
  bool operator==(const Item&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Item& i) {
  return o << "(" << i.x << ", " << i.y << ", " << i.code << ")";
}

using Record = std::vector<float>;

// The records of FILE; an empty list when the framing is broken.
std::vector<Record> records_of(const std::string& file) {
  std::vector<Record> out;
  std::size_t p = 0;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v * 256 + static_cast<unsigned char>(file[at + k]);
    return v;
  };
  while (p < file.size()) {
    if (p + 4 > file.size()) return {};
    const std::uint32_t n = u32(p);
    if (n != 800 || p + 8 + n > file.size() || u32(p + 4 + n) != n) return {};
    Record r(200);
    for (int k = 0; k < 200; ++k) r[k] = std::bit_cast<float>(u32(p + 4 + 4 * k));
    out.push_back(r);
    p += 8 + n;
  }
  return out;
}

bool is_trailer(const Record& r) {
  for (int k = 0; k < 200; ++k)
    if (r[k] != -static_cast<float>(k + 1)) return false;
  return true;
}

// The items of every plot: the words of the records that are not trailers,
// read as one stream; what follows an end of plot in its record is padding.
std::vector<Item> items_of(const std::vector<Record>& records) {
  std::vector<Item> out;
  std::vector<float> words;
  for (const Record& r : records) {
    if (is_trailer(r)) continue;
    words.insert(words.end(), r.begin(), r.end());
    std::size_t k = 0;
    bool ended = false;
    while (k + 3 <= words.size() && !ended) {
      const Item it{words[k], words[k + 1], words[k + 2]};
      out.push_back(it);
      k += 3;
      ended = it.code == 999.0f;  // the rest of this record is padding
    }
    words.erase(words.begin(), ended ? words.end() : words.begin() + static_cast<long>(k));
  }
  return out;
}

using namespace driver_test;

// A window in which incoming coordinates are plot units (80 per NDC unit).
void plot_units() { plotter_units(80); }

class PlotFileTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    pen_reset();
  }
  void TearDown() override {
    for (std::int32_t u : {13, 15, 20}) fio::close(u);
    GraxTest::TearDown();
  }
  fs::path connect(std::int32_t unit, const char* name = "plot.plo") {
    const fs::path f = dir_ / name;
    EXPECT_EQ(fio::open(unit, {.file = f.string(), .status = "REPLACE", .form = "UNFORMATTED"}), fio::kOk);
    return f;
  }
  void open(std::int32_t device = 13, std::vector<std::int32_t> opts = {}) {
    if (!opts.empty()) NITOPT(opts, static_cast<std::int32_t>(opts.size()));
    NITDEV(device);
  }
  std::vector<Record> finish(std::int32_t unit, const fs::path& f) {
    RLSDEV(13);
    fio::close(unit);
    return records_of(read_file(f));
  }
};

TEST_F(PlotFileTest, TheUnitComesFromTheDeviceNumberOrOption1) {
  const fs::path a = connect(13);
  open();
  auto rec = finish(13, a);
  ASSERT_EQ(rec.size(), 3u);  // start and end of plot, then two trailer records
  EXPECT_THAT(items_of(rec), ElementsAre(Item{0, 13, 6}, Item{0, 0, 999}));
  EXPECT_TRUE(is_trailer(rec[1]) && is_trailer(rec[2]));

  const fs::path b = connect(15, "b.plo");
  open(1513);
  RLSDEV(13);
  fio::close(15);
  EXPECT_EQ(items_of(records_of(read_file(b))).at(0), (Item{0, 15, 6}));

  const fs::path c = connect(20, "c.plo");
  open(13, {20});
  RLSDEV(13);
  fio::close(20);
  EXPECT_EQ(items_of(records_of(read_file(c))).at(0), (Item{0, 20, 6}));
}

TEST_F(PlotFileTest, AnUnconnectedOrStandardUnitRefusesTheDevice) {
  open(13);  // unit 13 is not connected
  EXPECT_EQ(grax_state().dev.current_slot, 0);
  const auto out = output();
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0], short_block(34, 0, 0, 0, 0, 0)[0]);
  open(13, {6});  // standard output
  EXPECT_EQ(grax_state().dev.current_slot, 0);
}

TEST_F(PlotFileTest, LinesWithPensFramesAndLimits) {
  const fs::path f = connect(13);
  open();
  send({4 + 16 * 11 + 256 * 6, bits(1), bits(0.5f), bits(1), bits(0.5f), bits(1), bits(0.5f)});
  point(1, 0.1f, 0.1f);  // no pen was chosen yet: no pen item
  point(3, 0.2f, 0.1f);
  send({11, 9});  // colour index 9: pen 1
  send({11, 1});  // the same pen: nothing
  send({8 + 16 * 4 + 256 * 255});
  send({8 + 16 * 4 + 256 * 0});  // a frame advance, written before the next line
  point(3, 2.5f, 1.5f);          // far right and above: x = XL = 160, y = 80
  point(1, -0.5f, 0.5f);
  point(3, -0.5f, -0.5f);  // negative: 0
  const auto items = items_of(finish(13, f));
  EXPECT_THAT(items, ElementsAre(Item{0, 13, 6}, Item{8, 8, 3}, Item{16, 8, 2}, Item{0, 0, 16}, Item{1, 0, 12},
                                 Item{160, 80, 2}, Item{0, 40, 3}, Item{0, 0, 2}, Item{0, 0, 999}));
}

TEST_F(PlotFileTest, MarkersAndTextFlushPendingChangesFirst) {
  const fs::path f = connect(13);
  open();
  plot_units();
  point(1, 40, 40);
  send({11, 3});
  send({8 + 256 * 1});  // triangle, half size 0.1
  send({11, 4});
  point(5, 40, 40);  // text end point at the start: nothing drawn
  point(9, 40, 41);
  send({7 + 16 * 1 + 256 * 1, 'L' * 256});
  point(5, 44, 40);  // "L" in a cell 4 * 0.7 wide and 6 * 0.5 high
  point(9, 40, 46);
  send({7 + 16 * 1 + 256 * 1, 'L' * 256});
  const auto items = items_of(finish(13, f));
  const std::vector<Item> want = {{0, 13, 6},      {3, 0, 12},      {39.9f, 39.9f, 3}, {40.1f, 39.9f, 2},
                                  {40, 40.1f, 2},  {39.9f, 39.9f, 2}, {4, 0, 12},     {40, 43, 3},
                                  {40, 40, 2},     {42.8f, 40, 2},  {0, 0, 999}};
  ASSERT_EQ(items.size(), want.size()) << ::testing::PrintToString(items);
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(items[k].x, want[k].x, 1e-4) << k;
    EXPECT_NEAR(items[k].y, want[k].y, 1e-4) << k;
    EXPECT_EQ(items[k].code, want[k].code) << k;
  }
}

TEST_F(PlotFileTest, DashPatternsRunOnAcrossVerticesAndRestartAfterAMove) {
  const fs::path f = connect(13);
  open();
  plot_units();
  send({8 + 16 * 1 + 256 * 4});  // dashed: 0.25 drawn, 0.25 gap
  point(1, 0, 0);
  point(3, 0.375f, 0);
  point(3, 1.0f, 0);
  point(1, 0, 1);
  point(3, 0.3f, 1);
  const auto items = items_of(finish(13, f));
  const std::vector<Item> want = {{0, 13, 6},    {0, 0, 3},    {0.25f, 0, 2}, {0.375f, 0, 3}, {0.5f, 0, 3},
                                  {0.75f, 0, 2}, {1.0f, 0, 3}, {1.0f, 0, 2},  {0, 1, 3},    {0.25f, 1, 2},
                                  {0.3f, 1, 3},  {0, 0, 999}};
  ASSERT_EQ(items.size(), want.size()) << ::testing::PrintToString(items);
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(items[k].x, want[k].x, 1e-5) << k;
    EXPECT_NEAR(items[k].y, want[k].y, 1e-5) << k;
    EXPECT_EQ(items[k].code, want[k].code) << k;
  }
}

TEST_F(PlotFileTest, ItemsRunAcrossRecordsAndPlotsEndWithTrailers) {
  const fs::path f = connect(13);
  PENOPN(13);
  for (int k = 1; k <= 66; ++k) PENPLT(static_cast<float>(k), 1.0f, 3.0f);  // 67 items: 201 words
  PENPLT(0, 0, 999);
  PENPLT(0, 0, 999);  // a second end right after the first
  fio::close(13);
  const auto rec = records_of(read_file(f));
  ASSERT_EQ(rec.size(), 6u);
  EXPECT_EQ(rec[0][198], 66.0f);  // item 67 starts at word 199
  EXPECT_EQ(rec[1][0], 3.0f);     // and its code opens the second record
  EXPECT_THAT(std::vector<float>(rec[1].begin() + 1, rec[1].begin() + 4), ElementsAre(0, 0, 999));
  EXPECT_EQ(rec[1][4], 0.0f);
  EXPECT_TRUE(is_trailer(rec[2]));  // one trailer between the plots
  EXPECT_THAT(std::vector<float>(rec[3].begin(), rec[3].begin() + 4), ElementsAre(0, 0, 999, 0));
  EXPECT_TRUE(is_trailer(rec[4]));
  EXPECT_TRUE(is_trailer(rec[5]));
}

TEST_F(PlotFileTest, ANewFileOnTheSameUnitStartsANewStream) {
  const fs::path a = connect(13);
  open();
  RLSDEV(13);
  fio::close(13);
  const fs::path b = connect(13, "second.plo");
  open();
  const auto items = items_of(finish(13, b));
  EXPECT_THAT(items, ElementsAre(Item{0, 13, 6}, Item{0, 0, 999}));
}

TEST_F(PlotFileTest, AFailedRecordWriteIsReported) {
  const fs::path f = dir_ / "readonly.plo";
  std::ofstream(f) << "";
  ASSERT_EQ(fio::open(13, {.file = f.string(), .status = "OLD", .form = "UNFORMATTED", .action = "READ"}),
            fio::kOk);
  open();
  ASSERT_GT(grax_state().dev.current_slot, 0);
  send({4 + 16 * 11 + 256 * 6, bits(1), bits(0.5f), bits(1), bits(0.5f), bits(1), bits(0.5f)});
  for (int k = 0; k < 70; ++k) point(3, 0.001f * static_cast<float>(k), 0.5f);  // past one record
  EXPECT_EQ(grax_state().err.last_special.number, 23);
  EXPECT_EQ(grax_state().err.last_special.value, driver_error(35, 2));
}

TEST_F(PlotFileTest, TheTestPageReadsBack) {
  const fs::path f = connect(13);
  open();
  test_page::draw_page();
  const auto rec = finish(13, f);
  ASSERT_GT(rec.size(), 10u);
  ASSERT_TRUE(is_trailer(rec[rec.size() - 1]) && is_trailer(rec[rec.size() - 2]));
  const auto items = items_of(rec);
  ASSERT_EQ(items.front(), (Item{0, 13, 6}));
  ASSERT_EQ(items.back(), (Item{0, 0, 999}));
  int draws = 0;
  std::vector<float> pens;
  for (std::size_t k = 1; k + 1 < items.size(); ++k) {
    const Item& it = items[k];
    ASSERT_TRUE(it.code == 2 || it.code == 3 || it.code == 12) << k << " " << it;
    if (it.code == 12) {
      pens.push_back(it.x);
      continue;
    }
    draws += it.code == 2 ? 1 : 0;
    ASSERT_GE(it.y, 0.0f);
    ASSERT_LE(it.y, 80.0f);
    ASSERT_GE(it.x, 0.0f);
    ASSERT_LE(it.x, 160.0f);
  }
  EXPECT_GT(draws, 1000);  // strokes of the text, hatch lines and outlines
  // Pens 1..7 as chosen; colour indices above 7 draw with pen 1.
  for (float p : pens) EXPECT_TRUE(p >= 1 && p <= 7) << p;
  EXPECT_THAT(pens, ::testing::Contains(4.0f));
  EXPECT_THAT(pens, ::testing::Contains(2.0f));
}

}  // namespace
}  // namespace blm
