// Fill patterns, user patterns and pixel rows of the PostScript driver, with
// their run-length coding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/drivers/postscript/ps.h"
#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/grax_test_support.h"
#include "graphics/kernel/instr.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace grax_test;
using ::testing::HasSubstr;

class PsPatternTest : public GraxTest {
 protected:
  void open_ps(bool colour) {
    file_ = dir_ / "out.eps";
    fd_ = DEVFIL(90, file_.string());
    const std::array<std::int32_t, 3> opts{fd_, 0, colour ? 1 : 0};
    NITOPT(opts, 3);
    NITDEV(90);
    BGNPIC(1);
    ps::state().out.clear();  // the prolog is written already
  }
  std::string drawn() {
    ps::end_path();
    std::string s(ps::state().out.view());
    ps::state().out.clear();
    return s;
  }
  void TearDown() override {
    if (fd_ >= 0) CloseFileDesc(fd_);
    GraxTest::TearDown();
  }
  void send(std::vector<std::int32_t> words) {
    GraxState& g = grax_state();
    g.op.count = static_cast<std::int32_t>(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) g.op.word[i + 1] = words[i];
    SNDINS();
  }
  void pixel_row(std::int32_t x, std::int32_t y, const std::vector<std::int32_t>& cells) {
    std::vector<std::int32_t> w = {instruction_word(11, 6, static_cast<std::int32_t>(cells.size()) + 2), x, y};
    w.insert(w.end(), cells.begin(), cells.end());
    send(w);
  }
  fs::path file_;
  std::int32_t fd_ = -1;
};

TEST_F(PsPatternTest, GreyRowsAreRunLengthCoded) {
  open_ps(false);
  // Index 2 is red: grey 30 * 255 = 7650, coded 7650 div 200 = 38 (0x26).
  std::vector<std::int32_t> cells(300, 2);
  pixel_row(10, 20, {});
  // 117 cells fit one instruction; the driver codes what it is given.
  pixel_row(10, 20, std::vector<std::int32_t>(cells.begin(), cells.begin() + 117));
  const std::string one = drawn();
  EXPECT_EQ(one, "PsS\n20 40 <26f4> 117 PxW\nPxE\n");  // the literal, 116 repeats
  // 300 equal values (a user pattern of 20 by 15): the literal, then 127 +
  // 127 + 45 repeats.
  for (int part = 0; part < 3; ++part) {
    const std::int32_t cells = part < 2 ? 116 : 68;
    std::vector<std::int32_t> w = {instruction_word(11, 2, cells + 3), 4 + (part < 2 ? 256 : 0), 20, 15};
    w.resize(static_cast<std::size_t>(4 + cells), 2);
    send(w);
  }
  SNDVAL(8, 11, 4);
  EXPECT_THAT(drawn(), HasSubstr("1 <26ffffad> 300 UdP\n"));
}

TEST_F(PsPatternTest, ColourRowsCodeEachComponentSeparately) {
  open_ps(true);
  // Index 2 red (255, 0, 0) and 4 blue (0, 0, 255): red and blue alternate,
  // green stays 0.
  pixel_row(0, 0, {2, 4, 2, 4});
  // Pixel 1: r 7f, g 00, b 00. Pixel 2: r 00, g run of 3 (83), b 7f.
  // Pixel 3: r 7f, b 00. Pixel 4: r 00, b 7f.
  EXPECT_THAT(drawn(), HasSubstr("<7f000000837f7f00007f> 4 PxW"));
}

TEST_F(PsPatternTest, UserPatternsAreDefinedCheckedAndWrittenOncePerPage) {
  open_ps(false);
  std::vector<std::int32_t> def = {instruction_word(11, 2, 7), 3, 2, 2, 1, 0, 0, 1};
  send(def);
  EXPECT_EQ(ps::state().user[0].nx, 2);
  send({instruction_word(11, 2, 3), 2, 2, 2});  // slot of pattern 2 does not exist
  send({instruction_word(11, 2, 3), 4, 0, 2});  // no cells across
  EXPECT_EQ(output()[5], short_block(0, 0, 0, 0, 0, 112)[5]);
  send({instruction_word(11, 2, 3), 5, 40, 40});
  EXPECT_EQ(ps::state().user[2].ny, 25);
  // A polygon with pattern 3 writes it, then fills through it.
  SNDVAL(8, 11, 3);
  send_point(1, 0.1f, 0.1f, 0);
  send_point(3, 0.3f, 0.1f, 0);
  send_point(3, 0.3f, 0.3f, 0);
  send_point(3, 0.1f, 0.1f, 0);
  SNDVAL(8, 11, 0);
  const std::string first = drawn();
  // Black 0, white 127: literal, literal, one repeat, literal.
  EXPECT_THAT(first, HasSubstr("0 <007f8100> 4 UdP\n"));
  EXPECT_THAT(first, HasSubstr("ClP "));
  EXPECT_THAT(first, HasSubstr("Fudf\n"));
  SNDVAL(8, 11, 3);
  send_point(1, 0.1f, 0.1f, 0);
  send_point(3, 0.3f, 0.1f, 0);
  send_point(3, 0.3f, 0.3f, 0);
  SNDVAL(8, 11, 0);
  EXPECT_EQ(drawn().find("UdP"), std::string::npos);
  // A new colour table means the pattern has to be written again.
  send({instruction_word(11, 1, 4), 0, 10, 10, 10});
  SNDVAL(8, 11, 3);
  EXPECT_THAT(drawn(), HasSubstr("UdP"));
}

TEST_F(PsPatternTest, TwoColourBuiltInPatterns) {
  open_ps(true);
  auto fill = [&](std::int32_t code) {
    SNDVAL(8, 11, code);
    send_point(1, 0.1f, 0.1f, 0);
    send_point(3, 0.2f, 0.1f, 0);
    send_point(3, 0.2f, 0.2f, 0);
    send_point(3, 0.1f, 0.1f, 0);
    SNDVAL(8, 11, 0);
    return drawn();
  };
  // Design 0 in black and white: every component shows the design.
  EXPECT_THAT(fill(128), HasSubstr(" 0 0 0 "));
  // 128 + 24 = pair 2 (a 2, b 1): red for the 0 bits, white for the 1
  // bits: red everywhere (25), green and blue where the design is 1 (0).
  EXPECT_THAT(fill(128 + 24), HasSubstr(" 25 0 0 "));
}

}  // namespace
}  // namespace blm

namespace blm {
namespace {

using namespace grax_test;
using ::testing::HasSubstr;

class PsTextTest : public PsPatternTest {
 protected:
  // Hardware text of CODES from (X, Y) along the x axis, cells W by H device
  // units (the kernel's default body fractions 0.7 and 0.5 apply).
  void text(float x, float y, const std::vector<std::int32_t>& codes, float w = 24, float h = 40,
            bool move = true) {
    const float s = ps::state().S;
    if (move) send_point(1, x / s, y / s, 0);
    send_point(9, x / s, (y + h) / s, 0);
    send_point(5, (x + w * static_cast<float>(codes.size())) / s, y / s, 0);
    TXTPCK(7, 1, codes.data(), static_cast<std::int32_t>(codes.size()));
  }
};

TEST_F(PsTextTest, FontsStringsAndPlacement) {
  open_ps(false);
  SNDVAL(8, 13, 7);  // an outline font made from font 4
  text(100, 100, {'A', 'B'});
  std::string out = drawn();
  EXPECT_THAT(out, HasSubstr("/Helvetica-Bold /GfE 4 Cfont /GfH 7 4 MfO\n"));
  // Width 24 * 0.7 * 1.3717 / 0.7, height 40 * 0.5 * 1.3717.
  EXPECT_THAT(out, HasSubstr("[32.92 0 0 27.43 0 0] 7 Sfont\n"));
  EXPECT_THAT(out, HasSubstr("(AB) 0 100 100 GtX\n"));
  // A second left-aligned text goes on where the first ended.
  text(148, 100, {'C'}, 24, 40, false);
  EXPECT_THAT(drawn(), HasSubstr("(C) 0 0 Gtx2\n"));
  // Codes above 128 and national replacements as octal escapes.
  SNDVAL(8, 13, 0);
  text(100, 200, {200, 91, '(', ')', 92});
  EXPECT_THAT(drawn(), HasSubstr("(\\310\\306\\(\\)\\330) "));
  SNDVAL(8, 13, 18);
  text(100, 300, {91});
  out = drawn();
  EXPECT_THAT(out, HasSubstr("/Symbol findfont ["));
  EXPECT_THAT(out, HasSubstr("([) "));
  // A cell under one device unit writes no string.
  SNDVAL(8, 13, 2);
  text(100, 400, {'x'}, 0.5f, 0.5f);
  out = drawn();
  EXPECT_THAT(out, HasSubstr("Cfont\n"));
  EXPECT_EQ(out.find("(x)"), std::string::npos);
}

TEST_F(PsTextTest, LongStringsContinueOnTheNextLine) {
  open_ps(false);
  text(0, 0, std::vector<std::int32_t>(80, 'x'), 10, 20);
  const std::string out = drawn();
  EXPECT_THAT(out, HasSubstr("\\\n"));
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) EXPECT_LE(line.size(), 73u) << line;
}

}  // namespace
}  // namespace blm
