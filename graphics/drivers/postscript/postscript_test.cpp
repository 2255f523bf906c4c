// The PostScript/EPSF driver: output layer, prolog and page geometry, path
// assembly and attributes, and whole files checked by ghostscript.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "graphics/drivers/draw_entry_test_support.h"
#include "graphics/drivers/drivers.h"
#include "graphics/drivers/postscript/ps.h"
#include "graphics/drivers/postscript/render_test_support.h"
#include "graphics/drivers/test_page_support.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PostScriptTest : public GraxTest {
 protected:
  // Opens the PostScript device on a new file with integer options OPTS
  // (option 1, the descriptor, is filled in).
  void open_ps(std::vector<std::int32_t> opts = {}) {
    file_ = dir_ / "out.eps";
    fd_ = DEVFIL(90, file_.string());
    ASSERT_GE(fd_, 0);
    opts.resize(10, 0);
    opts[0] = fd_;
    NITOPT(opts, 10);
    NITDEV(90);
  }
  // Ends the file and returns its text.
  std::string finish() {
    if (grax_state().open_segment != 0) ENDPIC();
    RLSDEV(90);
    CloseFileDesc(fd_);
    return read_file(file_);
  }
  // The files, without their dates, that DRAW(road) writes with the draws
  // held back (road 0) and with the driver taking them one by one (road 1).
  template <typename Draw>
  std::array<std::string, 2> on_both_roads(Draw&& draw) {
    std::array<std::string, 2> file;
    for (int road = 0; road < 2; ++road) {
      GRAX();
      if (road == 1) set_driver_entry(58, DRPOST);  // the same driver, draws one by one
      open_ps();
      draw(road);
      file[static_cast<std::size_t>(road)] = draw_entry_test::without_dates(finish());
    }
    return file;
  }
  // The drawing between "PgSta" and "PgEnd" of the first page, without the
  // attribute line of the page start and the attributes that the first
  // picture writes again on a new page.
  static std::string body(const std::string& text) {
    const std::string again = "0 Gv\nLt1\n1.5 SlW\n";
    auto a = text.find("SmL\n", text.find("PgSta\n")) + 4;
    EXPECT_EQ(text.substr(a, again.size()), again);
    a += again.size();
    return text.substr(a, text.find("PgEnd\n", a) - a);
  }
  fs::path file_;
  std::int32_t fd_ = -1;
};

TEST_F(PostScriptTest, NumbersAreWrittenByTheOutputRules) {
  open_ps();
  ps::PsState& s = ps::state();
  s.out.clear();
  ps::put_int(-1234567);
  ps::put_real(2.5f, 2);
  ps::put_real(3.0f, 2);
  ps::put_real(-0.25f, 2);
  ps::put_real(0.0004f, 3);
  ps::put_real(2.613f, 3);
  ps::put_real(0.01171875f, 2);
  ps::put_hex(0xa7);
  EXPECT_EQ(s.out.view(), "-1234567 2.5 3 -0.25 0 2.613 0.01 a7");
  s.out.clear();
  ps::put_text("ab^^cd");
  EXPECT_EQ(s.out.view(), "ab\ncd");
  s.out.clear();
}

TEST_F(PostScriptTest, DefaultPageIsA4LandscapeWithItsPrologLines) {
  open_ps();
  const ps::PsState& s = ps::state();
  EXPECT_EQ(s.drawable_w, 791);
  EXPECT_EQ(s.drawable_h, 555);
  EXPECT_FLOAT_EQ(s.S, 2312);
  BGNPIC(1);  // an empty picture: a page without a drawing
  ENDPIC();
  const auto lines = lines_of(finish());
  ASSERT_GT(lines.size(), 130u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-2.0 EPSF-1.2");
  EXPECT_EQ(lines[2], "%%Creator: KUVRA(GRAX-F)");
  EXPECT_EQ(lines[4], "%%For: ?");
  // The page is drawn turned on the sheet: viewers are told to turn it.
  EXPECT_EQ(lines[7], "%%Orientation: Landscape");
  EXPECT_EQ(lines[8], "%%EndComments");
  EXPECT_EQ(lines[11], "/PgSta{/rvag save def 20 816 translate -90 rotate");
  EXPECT_EQ(lines[12], "0.24 dup scale}def/PgEnd{rvag restore showpage}def");
  EXPECT_EQ(lines[61], "/Gv{setgray}def");
  EXPECT_EQ(lines[93], "/PxR 300 150 div def");
  EXPECT_EQ(lines[123], "%%EndProlog");
  EXPECT_EQ(lines[124], "%%Page: ? 1");
  EXPECT_EQ(lines[125], "%%PageOrientation: Landscape");
  EXPECT_EQ(lines[126], "PgSta");
  EXPECT_EQ(lines[127], "0 SlC 0 SlJ 2.613 SmL");
  // Nothing was drawn: an empty box, never an inverted one.
  EXPECT_THAT(lines, ::testing::Contains("%%BoundingBox: 0 0 0 0"));
  EXPECT_EQ(lines.back(), "%%Pages: 1");
}

TEST_F(PostScriptTest, APageForEachFrameThatHoldsSomething) {
  // D a line drawn, C a new frame; release writes the trailer. A page
  // begins with the first thing sent after a new frame, so new frames in a
  // row, or the one before release, add no empty page.
  struct Case {
    std::string steps;
    int pages;
  };
  const Case cases[] = {{"", 0}, {"D", 1}, {"DC", 1}, {"CDC", 1}, {"DCCD", 2}, {"DCDC", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    open_ps();
    for (char step : c.steps) {
      if (step == 'C') {
        CLRDEV(90, 0);
      } else {
        BGNPIC(1);
        LINE(0.1f, 0.1f, 0);
        LINE(0.5f, 0.5f, 1);
        ENDPIC();
      }
    }
    const auto lines = lines_of(finish());
    std::vector<std::string> pages;
    int starts = 0, ends = 0;
    for (const std::string& l : lines) {
      if (l.rfind("%%Page: ", 0) == 0) pages.push_back(l);
      if (l == "PgSta") ++starts;
      if (l.size() >= 5 && l.compare(l.size() - 5, 5, "PgEnd") == 0) ++ends;
    }
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(c.pages));
    for (int k = 0; k < c.pages; ++k)
      EXPECT_EQ(pages[static_cast<std::size_t>(k)], "%%Page: ? " + std::to_string(k + 1));
    EXPECT_EQ(starts, c.pages);
    EXPECT_EQ(ends, c.pages);
    EXPECT_EQ(lines.back(), "%%Pages: " + std::to_string(c.pages));
  }
}

TEST_F(PostScriptTest, PortraitColourAndEncapsulatedOptions) {
  open_ps({0, 1, 1, 1});
  const auto lines = lines_of(finish());
  EXPECT_EQ(lines[7], "%%Orientation: Portrait");
  EXPECT_EQ(lines[11], "/PgSta{/rvag save def 20 25 translate");
  EXPECT_EQ(lines[12], "0.24 dup scale}def/PgEnd{rvag restore}def");
  EXPECT_EQ(lines[61], "/RGB{setrgbcolor}def");
  EXPECT_THAT(lines, ::testing::Contains("Ppat idr get Ppat idg get"));
}

TEST_F(PostScriptTest, WithoutAnOutputFileTheDeviceIsRefused) {
  NITDEV(90);
  EXPECT_EQ(grax_state().dev.current_slot, 0);
  const auto out = output();
  ASSERT_EQ(out.size(), 7u);
  EXPECT_EQ(out[0], short_block(34, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[5], short_block(0, 0, 0, 0, 0, 90)[5]);
}

TEST_F(PostScriptTest, AFailingFileIsReported) {
  const std::int32_t fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::array<std::int32_t, 1> opts{fd};
  NITOPT(opts, 1);
  NITDEV(90);  // the prolog cannot be written
  EXPECT_EQ(grax_state().dev.current_code, 90);
  BGNPIC(1);
  LINE(0.1f, 0.1f, 0);
  LINE(0.9f, 0.9f, 1);
  ENDPIC();
  RLSDEV(90);
  ::close(fd);
  const auto out = output();
  ASSERT_EQ(out.size(), 14u);  // error 35 at initialisation, error 23 once
  EXPECT_EQ(out[0], short_block(35, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(out[7], short_block(23, 0, 0, 0, 0, 0)[0]);
}

// Draws the kernel holds back and hands over in one call write the bytes
// that the same draws write sent one instruction at a time.
TEST_F(PostScriptTest, DrawsHandedOverTogetherWriteWhatSingleDrawsWrite) {
  using namespace draw_entry_test;
  std::int32_t held[2] = {-1, -1};
  const auto file = on_both_roads([&](int road) { draw_scene(90, [&] { held[road] = grax_state().batch.n; }); });
  EXPECT_GT(held[0], 0);
  EXPECT_EQ(held[1], 0);
  EXPECT_EQ(file[0], file[1]);
  // The picture has what it is meant to have: two pages, pen changes, lines
  // broken by moves, paths written in chunks.
  const auto count = [&](const std::string& word) {
    std::size_t n = 0;
    for (auto at = file[0].find(word); at != std::string::npos; at = file[0].find(word, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("%%Page: "), 2u);
  EXPECT_GE(count(" Gv\n"), 4u);
  EXPECT_GE(count(" RvS\n"), 5u);
  EXPECT_GE(count(" RvR\n"), 1u);
  EXPECT_GE(count(" Rv2\n"), 1u);
}

// Without clipping, a run of held-back draws with a point more than a
// million units off the page among points on it (at either place of a
// pair, and at the odd end of a run) writes what single draws write.
TEST_F(PostScriptTest, HeldBackDrawsFarOffThePageWriteWhatSingleDrawsWrite) {
  using namespace draw_entry_test;
  std::int32_t held[2] = {-1, -1};
  const auto file = on_both_roads([&](int road) {
    WINDW({0, 10, 0, 10});
    CLICTL(0);
    BGNPIC(1);
    LINE(5, 5, 0);
    for (int i = 1; i <= 700; ++i) {
      const float t = 0.01f * static_cast<float>(i);
      // 6,000 window units are some 1.4 million device units.
      const float far_x = i % 37 == 0 || i % 41 == 0 ? 6000.0f : 0.0f;
      const float far_y = i % 53 == 0 ? -6000.0f : 0.0f;
      LINE(5 + 4 * std::sin(t) + far_x, 5 + 4 * std::cos(t) + far_y, 1);
      if (i == 3) held[road] = grax_state().batch.n;
    }
    ENDPIC();
  });
  EXPECT_GT(held[0], 0);
  EXPECT_EQ(held[1], 0);
  EXPECT_EQ(file[0], file[1]);
  EXPECT_TRUE(std::regex_search(file[0], std::regex(" -?[0-9]{7}")));  // the far points are in the file
}

// A file that cannot grow any more fails at a draw that was held back: the
// failure is reported, once, as the draw sent alone reports it, under the
// call and routine numbers of that draw.
TEST_F(PostScriptTest, AFileThatFillsUpIsReportedAtTheDrawThatFailed) {
  using namespace draw_entry_test;
  std::vector<std::string> report[2];
  ErrorBlock last[2];
  for (int road = 0; road < 2; ++road) {
    GRAX();
    if (road == 1) set_driver_entry(58, DRPOST);
    const std::size_t before = output().size();
    {
      // Room for the first block of half the buffer, not for the second;
      // the line is long enough to fill both.
      const FileSizeLimit limit(ps::OutBuffer::kCapacity * 3 / 4);
      open_ps();
      long_line(200'000);
      finish();
    }
    const auto out = output();
    report[road].assign(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
    last[road] = grax_state().err.last_special;
  }
  ASSERT_EQ(report[0].size(), 7u);
  EXPECT_EQ(report[0][0], short_block(23, 0, 0, 0, 0, 0)[0]);
  EXPECT_EQ(report[0][3], short_block(0, 0, 0, 106, 0, 0)[3]);  // LINE
  EXPECT_EQ(report[0], report[1]);
  EXPECT_EQ(last[0].number, 23);
  EXPECT_EQ(last[0].call, last[1].call);
  EXPECT_EQ(last[0].routine, last[1].routine);
}

TEST_F(PostScriptTest, LongPolylinesAreWrittenInChunksOfOnePath) {
  open_ps();
  BGNPIC(1);
  LINE(0.1f, 0.1f, 0);
  for (int i = 1; i <= 250; ++i) LINE(0.1f + 0.003f * i, 0.1f + (i % 2) * 0.01f, 1);
  const std::string b = body(finish());
  // Operators with the word before them, and the flag word after "RvS" and
  // after each chunk.
  std::vector<std::string> ops;
  std::istringstream in(b);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  for (std::size_t i = 1; i < words.size(); ++i)
    if (words[i].rfind("Rv", 0) == 0) ops.push_back(words[i] + ":" + words[i - 1]);
  EXPECT_THAT(ops, ElementsAre("RvS:231.2", "RvV:99", "RvV:99", "RvV:52"));
  const auto first_after = [&](const std::string& op, int nth) {
    int k = 0;
    for (std::size_t i = 0; i < words.size(); ++i)
      if (words[i] == op && k++ == nth) return words[i + 1];
    return std::string();
  };
  EXPECT_EQ(first_after("RvS", 0), "0");
  EXPECT_EQ(first_after("RvV", 0), "0");
  EXPECT_EQ(first_after("RvV", 1), "1");
}

TEST_F(PostScriptTest, ShortPolylinesShareOneStroke) {
  open_ps();
  BGNPIC(1);
  LINE(0.1f, 0.1f, 0);
  LINE(0.2f, 0.1f, 1);
  LINE(0.1f, 0.3f, 0);
  LINE(0.2f, 0.3f, 1);
  // 0.1 of the unit square is 231.2 device units.
  EXPECT_EQ(body(finish()),
            "231.2 231.2 RvS\n"
            "0 231.2 0 1 RvV\n"
            "1 231.2 0 1 -231.2 462.4 RvR\n");
}

TEST_F(PostScriptTest, AfterFiveHundredSegmentsANewPathBegins) {
  open_ps();
  BGNPIC(1);
  for (int i = 0; i < 300; ++i) {
    LINE(0.1f + 0.002f * i, 0.1f, 0);
    LINE(0.1f + 0.002f * i, 0.2f, 1);
  }
  const std::string b = body(finish());
  std::size_t starts = 0;
  for (std::size_t p = b.find("RvS"); p != std::string::npos; p = b.find("RvS", p + 1)) ++starts;
  EXPECT_EQ(starts, 2u);  // 300 lines of 2 points: 250 to a path, then a new one
}

// Draws handed over in runs keep each point's counts of tenths beside its
// snap, for the points up to the first that has none (one beyond the
// counted range): the snap is the plain one, 10 v + 0.5 cut toward zero over
// 10, and the count that T.
TEST(PostScriptPathBuffer, RunsOfDrawsKeepTheCountsOfTheirSnaps) {
  const float far = ps::kCountedUnits, near = std::nextafter(far, 0.0f);
  const struct {
    const char* what;
    std::int32_t kept;  // points already in the buffer, all with counts
    std::int32_t counted_before;
    std::vector<DrawPoint> run;
    std::int32_t counted_after;
  } cases[] = {
      {"halves of tenths, negatives, zero, an odd end",
       0, 0, {{0.05f, -0.05f}, {0.15f, -0.15f}, {0, -0.0f}, {-0.25f, 1234.55f}, {near, -near}}, 5},
      {"after points with counts", 3, 3, {{1.25f, 2.35f}, {-3.45f, 4.55f}}, 5},
      {"after a point without counts", 3, 2, {{1.25f, 2.35f}, {-3.45f, 4.55f}}, 2},
      {"the edge of the range in a pair", 0, 0, {{1, 1}, {2, 2}, {far, 0}, {3, 3}, {4, 4}}, 2},
      {"the edge of the range at the odd end", 1, 1, {{1, 1}, {2, 2}, {0, -far}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ps::PsState& s = ps::state();
    s = ps::PsState{};
    s.ax = 1, s.bx = 0, s.ay = 1, s.by = 0;
    s.n = c.kept;
    s.counted = c.counted_before;
    ps::quick_draws_to(c.run.data(), static_cast<std::int32_t>(c.run.size()), s);
    ASSERT_EQ(s.n, c.kept + static_cast<std::int32_t>(c.run.size()));
    EXPECT_EQ(s.counted, c.counted_after);
    for (std::size_t i = 0; i < c.run.size(); ++i) {
      const auto k = static_cast<std::size_t>(c.kept) + 1 + i;
      const float v[2] = {c.run[i].x, c.run[i].y};
      const ps::Point point = ps::point_at(s, static_cast<std::int32_t>(k));
      const float got[2] = {point.x, point.y};
      for (int a = 0; a < 2; ++a) {
        const auto t = static_cast<std::int64_t>(10 * v[a] + 0.5f);
        EXPECT_EQ(got[a], static_cast<float>(t) / 10) << "point " << k << " axis " << a;
        if (static_cast<std::int32_t>(k) <= s.counted) {
          EXPECT_EQ(s.tenths[2 * k + static_cast<std::size_t>(a)], t) << "point " << k;
        }
      }
    }
  }
  ps::state() = ps::PsState{};
}

TEST_F(PostScriptTest, AZeroLengthLineBecomesOneLineWidthLong) {
  open_ps();
  BGNPIC(1);
  LINE(0.5f, 0.5f, 0);
  LINE(0.5f, 0.5f, 1);
  EXPECT_EQ(body(finish()), "1155.3 1156 RvS\n1 1.5 0 1 RvV\n");
}

TEST_F(PostScriptTest, AttributesAreWrittenOnChangeOnly) {
  open_ps();
  BGNPIC(1);
  SNDVAL(8, 2, 255);
  SNDVAL(8, 2, 128);
  SNDVAL(8, 2, 1);
  grax_state().op.count = 2;
  grax_state().op.word[1] = instruction_word(11, 0, 1);
  grax_state().op.word[2] = 2;
  SNDINS();
  grax_state().op.word[2] = 300;
  SNDINS();
  LINE(0.1f, 0.1f, 0);
  LINE(0.2f, 0.1f, 2);  // dots
  LINE(0.3f, 0.1f, 5);
  EXPECT_EQ(body(finish()),
            "12 SlW\n1.5 SlW\n0.01 SlW\n0.3 Gv\n0 Gv\n"
            "1 SlC\n"
            "231.2 231.2 RvS\n231.2 0 1 Rv2\n"
            "0 SlC\n5 30 Ldef\n"
            "462.4 231.2 RvS\n1 231.2 0 1 RvV\n");
}

TEST_F(PostScriptTest, ArcsAndPolygonsWithoutExtentDrawNothing) {
  open_ps();
  BGNPIC(1);
  send_point(1, 0.5f, 0.5f, 0);
  send_point(9, 0.5002f, 0.5f, 0);  // centre within one unit of the start
  send_point(5, 0.8f, 0.5f, 0);
  SNDVAL(8, 8, 0);
  EXPECT_FLOAT_EQ(ps::state().cp.x, 0.8f * 2312);
  SNDVAL(8, 11, 1);
  send_point(1, 0.1f, 0.1f, 0);
  send_point(3, 0.2f, 0.2f, 0);
  SNDVAL(8, 11, 0);
  EXPECT_EQ(ps::state().fill_mode, 0);
  // The arc left an empty path to be stroked.
  EXPECT_EQ(body(finish()), "RvE\n");
}

TEST_F(PostScriptTest, AFullCircleAndAFilledTriangle) {
  open_ps();
  BGNPIC(1);
  send_point(1, 0.6f, 0.5f, 0);
  send_point(9, 0.5f, 0.5f, 0);
  send_point(5, 0.6f, 0.5f, 0);
  SNDVAL(8, 8, 0);
  SNDVAL(8, 11, 1);
  send_point(1, 0.1f, 0.1f, 0);
  send_point(3, 0.3f, 0.1f, 0);
  send_point(3, 0.2f, 0.3f, 0);
  send_point(3, 0.1f, 0.1f, 0);
  SNDVAL(8, 11, 0);
  EXPECT_EQ(body(finish()),
            "1156 1156 231.2 0 360 0 1 GcA\n"
            "RvE\n"
            "693.6 231.2 RvS\n1 -231.2 -462.4 -231.2 462.4 2 RvP\n");
}

// --- whole files checked by ghostscript ---------------------------------------

class EpsfTest : public PostScriptTest {
 protected:
  void SetUp() override {
    PostScriptTest::SetUp();
    if (render_test::ghostscript().empty()) GTEST_SKIP() << "ghostscript is not installed";
  }
};

// Lines crossing the window, a square drawn in 3-D through two nested
// transformations, and a zigzag polyline clipped at the top of the window.
void draw_line_picture() {
  WINDW({0, 10, 0, 10});
  CLICTL(1);
  BGNPIC(1);
  LINE(-2, 5, 0);
  LINE(12, 5, 1);  // (0, 5) - (10, 5)
  LINE(5, -2, 0);
  LINE(5, 12, 1);  // (5, 0) - (5, 10)
  LINE(-5, -5, 0);
  LINE(15, 15, 1);  // (0, 0) - (10, 10)
  Geometry& g = grax_state().geo;
  BGNTRN();
  TRNIDN(g.work);  // move to (2, 7)
  g.work[12] = 2, g.work[13] = 7;
  TRNCMP();
  BGNTRN();
  TRNIDN(g.work);  // then turn by 90 degrees and halve, about the local origin
  g.work[0] = 0, g.work[1] = 0.5f, g.work[4] = -0.5f, g.work[5] = 0;
  TRNCMP();
  // Unit square of side 2 in the local frame: corners (0,0) (2,0) (2,2) (0,2)
  // land on (2,7) (2,8) (1,8) (1,7).
  LINE3(0, 0, 3, 0);
  LINE3(2, 0, 3, 1);
  LINE3(2, 2, 3, 1);
  LINE3(0, 2, 3, 1);
  LINE3(0, 0, 3, 1);
  ENDTRN();
  ENDTRN();
  // Zigzag from (6, 6) up through the top edge and back.
  LINE(6, 6, 0);
  LINE(7, 12, 1);
  LINE(8, 6, 1);
  LINE(9, 12, 1);
  ENDPIC();
}

TEST_F(EpsfTest, LinesTransformationsAndClippingRenderAsDrawn) {
  open_ps();
  draw_line_picture();
  const std::string text = finish();
  // Window 0..10 spans the device side 2312 units (554.88 points); the page
  // is turned: x on the page = 20 + 0.24 y, y on the page = 816 - 0.24 x.
  // The box holds the lines' width too: 1.5 units, with joins reaching up
  // to the miter limit 2.613 times half of it, 0.47 points.
  EXPECT_THAT(text, HasSubstr("%%BoundingBox: 19 260 576 817\n"));
  const auto box = render_test::measured_box(file_);
  EXPECT_NEAR(box[0], 20.0, 0.6);
  EXPECT_NEAR(box[1], 816.0 - 554.88, 0.6);
  EXPECT_NEAR(box[2], 20.0 + 554.88, 0.6);
  EXPECT_NEAR(box[3], 816.0, 0.6);
  const fs::path png = dir_ / "lines.png";
  ASSERT_TRUE(render_test::render(file_, png, 40));
  const fs::path reference = fs::path(BLM_TESTDATA) / "lines.png";
  const auto got = render_test::read_png(png);
  const auto want = render_test::read_png(reference);
  if (want.pixels.empty()) {
    fs::copy_file(png, fs::current_path() / "lines.png", fs::copy_options::overwrite_existing);
    FAIL() << "no reference image; this run's image is in " << (fs::current_path() / "lines.png");
  }
  EXPECT_LE(render_test::differing_pixels(got, want), 20);
}

// Upright on A4 the sheet is 595 x 841 points, margins 20 and 25, so the
// square of 2312 units (554.88 points) stands at (20, 25) unturned. With the
// joins' reach of 1.96 units (0.47 points) the box is 19.53 24.53 575.35
// 580.35: every side has a fraction, so each must be rounded outward.
TEST_F(PostScriptTest, ThePortraitBoxIsTheDrawingRoundedOutward) {
  open_ps({0, 0, 0, 1});
  draw_line_picture();
  const std::string text = finish();
  EXPECT_THAT(text, HasSubstr("%%Orientation: Portrait\n"));
  EXPECT_THAT(text, HasSubstr("%%BoundingBox: 19 24 576 581\n"));
}

// Marks that reach beyond the points they are drawn through, at the edges
// of the drawing: the widest lines with sharp joins, a marker of each
// shape, a circle, and hardware text with descenders, wide letters and a
// turn.
void draw_reaching_marks() {
  BGNPIC(1);
  SNDVAL(8, 2, 255);  // 12 units wide
  LINE(0, 0, 0);
  LINE(0.02f, 0.3f, 1);
  LINE(0.04f, 0, 1);  // spikes below the bottom edge
  LINE(1, 1, 0);
  LINE(0.7f, 0.98f, 1);
  LINE(1, 0.96f, 1);  // and beyond the right edge
  SNDVAL(8, 2, 128);
  GraxState& g = grax_state();
  g.op.count = 2;
  g.op.word[1] = instruction_word(4, 6, 1);
  g.op.set_real(2, 0.03f);  // marker size
  SNDINS();
  for (std::int32_t type = 0; type <= 8; ++type) {
    send_point(1, 1, 0.1f * static_cast<float>(type), 0);
    SNDVAL(8, 0, type);
  }
  send_point(1, 0.03f, 0.9f, 0);
  send_point(9, 0, 0.9f, 0);
  send_point(5, 0.03f, 0.9f, 0);
  SNDVAL(8, 8, 0);  // a circle across the left edge, on the sheet
  SOFCHA(0);
  CFONT(1);
  CSIZES(0.04f, 0.05f);
  LINE(0.5f, 0, 0);
  CHARC("gjpqy WWMW");
  CHARC("Wj");  // goes on where the glyphs ended, not where the kernel did
  CFONT(4);
  CROTAD(90);
  LINE(0.3f, 0.7f, 0);
  CHARC("Wjy");
  CROTAD(0);
  ENDPIC();
}

// The declared box of FILE's text, from the trailer.
std::array<int, 4> declared_box(const std::string& text) {
  std::array<int, 4> box{};
  const std::regex declared("%%BoundingBox: (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)\n");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(text, m, declared)) << "no box declared";
  for (int i = 0; i < 4 && !m.empty(); ++i) box[static_cast<std::size_t>(i)] = std::stoi(m[i + 1]);
  return box;
}

// The box the file declares holds everything ghostscript finds drawn, in
// both orientations and on every page, and is not much larger; a landscape
// file tells viewers so on every page.
TEST_F(EpsfTest, TheDeclaredBoxHoldsEveryMark) {
  struct Case {
    const char* name;
    std::int32_t orientation;  // option 4
    void (*draw)();
  };
  const Case cases[] = {{"portrait", 1, draw_reaching_marks},
                        {"landscape", 0, draw_reaching_marks},
                        {"portrait test page", 1, test_page::draw_page},
                        {"landscape test page", 0, test_page::draw_page}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_ps({0, 0, 0, c.orientation});
    c.draw();
    CLRDEV(90, 0);
    BGNPIC(2);
    LINE(0.4f, 0.4f, 0);
    LINE(0.6f, 0.6f, 1);  // a second page, well inside
    ENDPIC();
    const std::string text = finish();
    if (c.draw == draw_reaching_marks) {
      EXPECT_THAT(text, HasSubstr(" Gtx2\n")) << "no text went on";
    }
    const auto declared = declared_box(text);
    const auto drawn = render_test::measured_box(file_);
    ASSERT_GT(drawn[2], drawn[0]) << "ghostscript measured nothing";
    EXPECT_LE(declared[0], drawn[0]);
    EXPECT_LE(declared[1], drawn[1]);
    EXPECT_GE(declared[2], drawn[2]);
    EXPECT_GE(declared[3], drawn[3]);
    for (int i = 0; i < 4; ++i)
      EXPECT_LT(std::fabs(declared[static_cast<std::size_t>(i)] - drawn[static_cast<std::size_t>(i)]), 12)
          << "side " << i << " of the box is far from the drawing";
    const bool landscape = c.orientation == 0;
    EXPECT_EQ(text.find("%%Orientation: Portrait\n") != std::string::npos, !landscape);
    EXPECT_EQ(text.find("%%Orientation: Landscape\n") != std::string::npos, landscape);
    std::size_t turned = 0;
    for (auto at = text.find("%%Page: ? "); at != std::string::npos; at = text.find("%%Page: ? ", at + 1))
      turned += text.compare(text.find('\n', at) + 1, 29, "%%PageOrientation: Landscape\n") == 0;
    EXPECT_EQ(turned, landscape ? 2u : 0u);
  }
}

}  // namespace
}  // namespace blm
