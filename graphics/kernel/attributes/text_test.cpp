// Text output, escapes, justification, clipping of hardware text, extents,
// and the stroke fonts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/kernel/attributes/fonts.h"
#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/segments/segments.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::ElementsAre;

// Hardware text instructions as "text@x,y" with the start point (the pen
// before the text), and moves and draws as "M x y" / "D x y".
std::vector<std::string> describe(const std::vector<Received>& log) {
  std::vector<std::string> out;
  float px = 0, py = 0;
  char buf[96];
  for (const Received& r : instructions(log)) {
    if (r.cls() == 5) {
      if (r.sub() == 1 || r.sub() == 3) {
        px = r.real(1), py = r.real(2);
        std::snprintf(buf, sizeof buf, "%c %.4g %.4g", r.sub() == 1 ? 'M' : 'D', px, py);
        out.push_back(buf);
      }
    } else if (r.cls() == 7) {
      std::string text;
      const std::int32_t n = r.value();
      for (std::int32_t k = 0; k < n; ++k)
        text += static_cast<char>(k % 2 == 0 ? (r.words[1 + k / 2] >> 8) : (r.words[1 + k / 2] & 255));
      out.push_back("T " + text);
    }
  }
  return out;
}

class TextTest : public GraxTest {
 protected:
  void SetUp() override {
    GraxTest::SetUp();
    use_recording_driver(58);
    NITDEV(90);
    WINDW({0, 100, 0, 100});
    CSIZES(1, 2);
    BGNPIC(1);
    recording().log.clear();
  }
  std::vector<std::string> sent() {
    auto out = describe(recording().log);
    recording().log.clear();
    return out;
  }
  void at(float x, float y) { LINE(x, y, 0); }
};

TEST_F(TextTest, EscapesEndReturnAndChangeCase) {
  SOFCHA(0);
  at(10, 50);
  CHARC("AB*NCD");
  EXPECT_THAT(sent(), ElementsAre("M 10 50", "T AB", "M 10 48", "T CD"));
  CHARC("A*.B");
  EXPECT_THAT(sent(), ElementsAre("T A"));
  CHARC("A**B*LABC*UD");
  EXPECT_THAT(sent(), ElementsAre("T A*BabcD"));
  CHARC("A*QB");
  EXPECT_THAT(sent(), ElementsAre("T A"));
  EXPECT_EQ(output()[0], short_block(17, 0, 0, 0, 0, 0)[0]);
  CHARA(std::array<std::int32_t, 3>{72, 0, 105}, 3);  // a zero is a blank
  EXPECT_THAT(sent(), ElementsAre("T H i"));
}

TEST_F(TextTest, LongTextsGoInChunksThatJoin) {
  SOFCHA(0);
  at(0, 10);
  CHARC(std::string(200, 'x'));
  const auto log = instructions(recording().log);
  std::vector<std::int32_t> counts;
  std::vector<float> starts;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].cls() == 7) counts.push_back(log[i].value());
    if (log[i].cls() == 5 && log[i].sub() == 5) starts.push_back(log[i].real(1));
  }
  EXPECT_THAT(counts, ElementsAre(80, 80, 40));
  EXPECT_THAT(starts, ElementsAre(80, 160, 200));  // baseline ends
  EXPECT_FLOAT_EQ(grax_state().line.current[0], 200);
}

TEST_F(TextTest, JustifiedTextLeavesTheCurrentPointAtItsReference) {
  CJUST(0.5f, 0);
  at(50, 50);
  CHARC("ABCD");  // stroke text 4 wide without the last gap: 3.7
  const auto s = sent();
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0], "M 48.15 50");  // 50 - 3.7 / 2, and A starts with a draw
  EXPECT_FLOAT_EQ(grax_state().line.current[0], 50);
  EXPECT_FLOAT_EQ(grax_state().line.current[1], 50);
}

TEST_F(TextTest, JustificationFollowsTheTextDirection) {
  // Characters 1 wide and 2 high. The reference point lies at HJ of the
  // text's length along the base line and VJ of its height across it, so
  // the text starts at the point minus HJ L (cos, sin) minus VJ H (-sin,
  // cos). "ABCD" in strokes is 3.7 long, "AB" in hardware characters 2.
  const struct {
    float angle, hj, vj;
    bool hardware;
    std::string_view text;
    std::string start;
  } cases[] = {
      {0, 0, 0.5f, true, "AB", "M 50 49"},       // half the height down
      {90, 0, 0.5f, true, "AB", "M 51 50"},      // up the page: half the height right
      {90, 0.5f, 0, false, "ABCD", "M 50 48.15"},  // half the length down
      {180, 0, 1, true, "AB", "M 50 52"},        // upside down: the height up
  };
  for (const auto& c : cases) {
    SOFCHA(c.hardware ? 0 : 1);
    CROTAD(c.angle);
    CJUST(c.hj, c.vj);
    at(50, 50);
    CHARC(c.text);
    const auto s = sent();
    ASSERT_FALSE(s.empty()) << c.angle;
    EXPECT_EQ(s[0], c.start) << "angle " << c.angle << ", justification " << c.hj << " " << c.vj;
  }
}

TEST_F(TextTest, PartlyVisibleHardwareTextDrawsTheFirstVisibleRun) {
  SOFCHA(0);
  CLICTL(1);
  at(97, 50);  // cells at 97, 98, 99 fit; 100 and on do not
  CHARC("ABCDEF");
  const auto log = instructions(recording().log);
  const auto s = describe(recording().log);
  EXPECT_THAT(s, ElementsAre("M 97 50", "T ABC"));
  EXPECT_FLOAT_EQ(grax_state().line.current[0], 103);  // after the whole text
  recording().log.clear();
  at(-5, 50);  // A..E outside, F at 0 inside
  CHARC("ABCDEF");
  EXPECT_THAT(sent(), ElementsAre("M 0 50", "T F"));
}

TEST_F(TextTest, ExtentAndBox) {
  CSIZES(1, 1);
  float tlen = 0;
  std::int32_t lines = 0;
  DATCXC("ABC*NDE", tlen, lines);
  EXPECT_FLOAT_EQ(tlen, 2.7f);
  EXPECT_EQ(lines, 2);
  float xe, ye;
  std::array<float, 4> xb{}, yb{};
  DATCBX(10, 20, tlen, lines, xe, ye, xb, yb);
  // m = 0.5 * 1 / 4; height (1 + 0.5) + m; the last baseline one line down.
  EXPECT_FLOAT_EQ(xb[0], 10);
  EXPECT_FLOAT_EQ(yb[0], 20 - 1.125f);
  EXPECT_FLOAT_EQ(xb[1], 12.7f);
  EXPECT_FLOAT_EQ(yb[2], 20 - 1.125f + 1.625f);
  EXPECT_FLOAT_EQ(xe, 10 + 0.3f + 2.7f);
  EXPECT_FLOAT_EQ(ye, 20 - 1.125f + 0.125f);
}

TEST_F(TextTest, FontAndLanguageRequests) {
  CFONT(9);
  EXPECT_EQ(grax_state().text.font, 9);
  EXPECT_EQ(grax_state().text.font_eff, 0);
  CLANG(0);
  EXPECT_EQ(grax_state().text.language, 2);
  CLANG(40);
  EXPECT_EQ(grax_state().text.language_eff, 2);
  SOFCHA(0);
  at(1, 1);
  CHARC("A");
  const auto log = instructions(recording().log);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0].words[0], instruction_word(8, 12, 40));
  EXPECT_EQ(log[1].words[0], instruction_word(8, 13, 9));
}

TEST_F(TextTest, NumbersAreDrawnInTheirFields) {
  SOFCHA(0);
  at(0, 0);
  CHARF(3.14159f, 8, 2);
  CHARE(-123.456f, 9, 3);
  CHARI(-255, 5);
  CHARI(7, 50);  // the field is at most 30
  EXPECT_THAT(sent(), ElementsAre("M 0 0", "T     3.14", "T -.123E+03", "T  -255",
                                  "T " + std::string(29, ' ') + "7"));
}

// --- stroke fonts -----------------------------------------------------------

TEST(StrokeFontTest, BasicFontIndexAndBytes) {
  EXPECT_LE(basic_font_bytes_used(), 1382);
  EXPECT_EQ(SFCHIX(76, 2), 406);
  EXPECT_EQ(SFBYTE(406), 0x46);
  EXPECT_EQ(SFBYTE(407), 0x50);
  EXPECT_EQ(SFBYTE(408), 0x34);
  EXPECT_EQ(SFBYTE(409), 0x00);
  EXPECT_EQ(SFCHIX(65, 2), 344);
  const std::int32_t a[] = {0x76, 0x02, 0x70, 0x04, 0x63, 0x03, 0x31, 0x00};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SFBYTE(344 + i), a[i]) << i;
  EXPECT_EQ(SFCHIX(79, 2), 93);
  EXPECT_EQ(SFCHIX(48, 2), 215);
  EXPECT_EQ(SFBYTE(215), 0x80);  // a call of the "O"
  EXPECT_EQ(SFBYTE(216), 93);
  EXPECT_EQ(SFCHIX(10, 2), 0);
  EXPECT_EQ(SFCHIX(32, 2), 0);
  EXPECT_EQ(SFBYTE(0), 0);
  // National variants of "[".
  EXPECT_EQ(SFCHIX(91, 2), SFCHIX(198, 2));
  EXPECT_EQ(SFCHIX(91, 3), SFCHIX(196, 2));
  EXPECT_NE(SFCHIX(91, 1), SFCHIX(198, 2));
  EXPECT_EQ(SFCHIX(91, 12), SFCHIX(91, 2));
  EXPECT_EQ(SFCHIX(91, 0), SFCHIX(91, 2));
  // Every character of the set has strokes.
  for (std::int32_t c = 33; c < 256; ++c) {
    if (c >= 127 && c <= 160) continue;
    if (c == 173) continue;
    EXPECT_NE(SFCHIX(c, 1), 0) << c;
  }
}

TEST_F(TextTest, ARotatedBasicGlyph) {
  CROTAD(90);
  at(10, 10);
  float gx = 0, gy = 0;
  SFGLYF('L', gx, gy);
  const TextState& t = grax_state().text;
  const float ux = t.a * t.w * 0.25f, uy = t.b * t.h / 6;
  const auto s = sent();
  ASSERT_EQ(s.size(), 3u);
  char want[3][64];
  std::snprintf(want[0], 64, "M %.4g %.4g", 10 - 6 * uy, 10.0f);
  std::snprintf(want[1], 64, "D %.4g %.4g", 10.0f, 10.0f);
  std::snprintf(want[2], 64, "D %.4g %.4g", 10.0f, 10 + 4 * ux);
  EXPECT_THAT(s, ElementsAre(want[0], want[1], want[2]));
  EXPECT_NEAR(gx, 0, 1e-6);
  EXPECT_NEAR(gy, 4 * ux, 1e-6);
}

TEST_F(TextTest, ProportionalGlyphsOnTheirGrid) {
  CSIZES(21, 21);
  CSIZEL(0.7f, 1);  // one font unit to one user unit
  CFONT(1);
  GlyphPoints g;
  PFGLYF('L', 0, g);
  EXPECT_FLOAT_EQ(g.advance, 17);
  ASSERT_EQ(g.count, 3);
  EXPECT_THAT(std::vector<float>(g.x.begin(), g.x.begin() + 3), ElementsAre(4, 4, 16));
  EXPECT_THAT(std::vector<float>(g.y.begin(), g.y.begin() + 3), ElementsAre(21, 0, 0));
  EXPECT_THAT(std::vector<std::int32_t>(g.pen.begin(), g.pen.begin() + 3), ElementsAre(0, 1, 1));
  PFGLYF('A', 0, g);
  EXPECT_FLOAT_EQ(g.advance, 18);
  ASSERT_EQ(g.count, 5);
  EXPECT_FLOAT_EQ(g.x[3], 4);
  EXPECT_FLOAT_EQ(g.y[3], 7);
  // Past the last code of a font: the blank.
  CFONT(5);
  PFGLYF(200, 0, g);
  EXPECT_EQ(g.count, 0);
  PFGLYF(' ', 1, g);
  const float blank = g.advance;
  PFGLYF(200, 1, g);
  EXPECT_FLOAT_EQ(g.advance, blank);
  // Every font draws every letter.
  for (std::int32_t f = 1; f <= 7; ++f) {
    CFONT(f);
    for (std::int32_t c = 'A'; c <= 'z'; ++c) {
      if (national_column(c) >= 0) continue;
      PFGLYF(c, 0, g);
      EXPECT_GT(g.count, 1) << f << " " << c;
    }
  }
}

}  // namespace
}  // namespace blm
