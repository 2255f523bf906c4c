// Inserting segments recorded on the user-memory device: transformation and
// clipping on the way, the attributes before and after, and a PostScript
// file made by insertion against one drawn directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "graphics/kernel/attributes/colour.h"
#include "graphics/kernel/attributes/text.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/geometry/transform.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/segments_test_support.h"
#include "graphics/kernel/sysif.h"

namespace blm {
namespace {

using namespace segment_test;
using ::testing::ElementsAre;

using Trace = std::vector<std::string>;

// (x, y) -> (1 - y, x): a quarter turn about (0.5, 0.5).
void quarter_turn() {
  // Each group of four holds what x, y, z and the constant 1 add to the result: x gives (0, 1), y
  // gives (-1, 0), the constant gives (1, 0), so (0.25, 0.5) becomes (0.5, 0.25).
  grax_state().geo.work = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  TRNCMP();
}

class InsertTest : public SegmentTest {
 protected:
  // The target: a kind 0 device at code 90; the user-memory device with a
  // picture buffer beside it.
  void SetUp() override {
    SegmentTest::SetUp();
    use_recording_driver<1>(58);
    NITDEV(90);
    NITDEV(0);
    std::int32_t id = 0;
    ALOBUF(5000, 0, 0, id);
  }
  // Records segment SEGMENT on the user-memory device with DRAW.
  template <class F>
  void record(std::int32_t segment, F draw) {
    // The recording goes to device 0; the target at 90 is selected again at the end, so that the
    // segment a test opens next belongs to it.
    SELDEV(0);
    BGNPIC(segment);
    draw();
    ENDPIC();
    SELDEV(90);
  }
  // Empties the log as it reads it. A call whose result is ignored therefore discards what was
  // sent before INSERT.
  Trace sent() {
    Trace t;
    for (const auto& r : recording(1).log)
      if (r.operation == 2) t.push_back(text_of(r));
    recording(1).log.clear();
    return t;
  }
  // Second words of the colour instructions sent.
  std::vector<std::int32_t> colours() {
    // Leaves the log as it is, so callers clear it themselves before the INSERT they want to look
    // at.
    std::vector<std::int32_t> c;
    for (const auto& r : recording(1).log)
      if (r.operation == 2 && r.cls() == 11 && r.sub() == 0) c.push_back(r.words.at(1));
    return c;
  }
};

TEST_F(InsertTest, ASegmentComesThroughTheCurrentTransformation) {
  record(1, [] {
    LINE(0.25f, 0.5f, 0);
    LINE(0.5f, 0.75f, 1);
  });
  BGNPIC(2);
  quarter_turn();
  sent();
  INSERT(1);
  // Coordinates are sent at 8192 to the unit. The second point (0.5, 0.75) turns into (0.25, 0.5),
  // which is 2048, 4096.
  EXPECT_EQ(sent(), (Trace{"5.1(4096,2048)", "5.3(2048,4096)"}));
}

TEST_F(InsertTest, ClippingActsOnTheInsertedLines) {
  record(1, [] {
    LINE(0.5f, 0.5f, 0);
    LINE(1.5f, 0.5f, 1);
  });
  BGNPIC(2);
  CLICTL(1);
  sent();
  INSERT(1);
  EXPECT_EQ(sent(), (Trace{"5.1(4096,4096)", "5.3(8192,4096)"}));
}

TEST_F(InsertTest, TheCallersAttributesAndPointAreInForceAfterwards) {
  record(1, [] {
    LINE(0.1f, 0.1f, 0);
    COTIND(3);
    LINE(0.2f, 0.1f, 1);
  });
  BGNPIC(2);
  COTIND(5);
  LINWID(2.0f);
  LINE(0.5f, 0.5f, 0);
  LINE(0.6f, 0.5f, 2);
  sent();
  INSERT(1);
  // The recorded colour passes as soon as it is read, while mode 1 and width 10 wait for the first
  // visible line. Mode 2, width 20 and colour 5 then come back; the 1 after 11.0 is the operand
  // count, not the colour.
  EXPECT_EQ(sent(), (Trace{"11.0/1", "8.1/1", "12.2/10", "5.1(819,819)", "5.3(1638,819)", "8.1/2",
                           "12.2/20", "11.0/1"}));
  // The same line mode again sends none; the pen starts where it was.
  LINE(0.7f, 0.5f, 2);
  EXPECT_EQ(sent(), (Trace{"5.1(4915,4096)", "5.3(5734,4096)"}));
  const TextState& t = grax_state().text;
  EXPECT_EQ(t.sizes_flag + t.just_flag + t.langfont_flag, 3);
}

TEST_F(InsertTest, InsertWithColourKeepsTheCallersColour) {
  record(1, [] {
    LINE(0.1f, 0.1f, 0);
    LINE(0.2f, 0.1f, 1);
  });
  BGNPIC(2);
  COTIND(5);
  INSCOL(1);
  recording(1).log.clear();
  INSERT(1);
  // With INSCOL(1) the segment starts from the caller's colour 5, so nothing differs. With 0 it
  // starts from 1, and 5 has to be sent again afterwards.
  EXPECT_TRUE(colours().empty());
  INSCOL(0);
  recording(1).log.clear();
  INSERT(1);
  EXPECT_THAT(colours(), ElementsAre(1, 5));
}

TEST_F(InsertTest, HardwareTextPartlyOutsideTheWindowIsDroppedWhole) {
  for (const float x : {0.5f, 0.97f}) {
    record(1, [x] {
      // Clipping is off while recording, so the text at 0.97 is stored and its fate is decided on
      // insertion.
      CLICTL(0);
      SOFCHA(0);
      LINE(x, 0.5f, 0);
      CHARC("ABCDEF");
    });
    BGNPIC(2);
    CLICTL(1);
    sent();
    INSERT(1);
    const Trace t = sent();
    const auto texts = std::count_if(t.begin(), t.end(), [](const std::string& s) { return s[0] == '7'; });
    EXPECT_EQ(texts, x < 0.9f ? 1 : 0) << x;
    const auto points = std::count_if(t.begin(), t.end(), [](const std::string& s) { return s[0] == '5'; });
    // Visible text sends its start, up and end points. Dropped text only moves the current point
    // to its end, and a move with no line after it sends nothing.
    EXPECT_EQ(points, x < 0.9f ? 3 : 0) << x;
    ENDPIC();
  }
}

TEST_F(InsertTest, AWindowInTheRecordingLeavesTheOpenSegmentsWindow) {
  record(1, [] {
    WINDW({0, 2, 0, 2});
    LINE(0.5f, 0.5f, 0);
    LINE(1.0f, 0.5f, 1);
  });
  BGNPIC(2);
  const auto window = grax_state().geo.window;
  sent();
  INSERT(1);
  EXPECT_EQ(grax_state().geo.window, window);
  EXPECT_EQ(sent(), (Trace{"5.1(4096,4096)", "5.3(8192,4096)"}));
}

TEST_F(InsertTest, MissingAndDamagedRecordingsAreReported) {
  record(1, [] {
    LINE(0.1f, 0.1f, 0);
    LINE(0.2f, 0.1f, 1);
    LINE(0.3f, 0.2f, 1);
  });
  BGNPIC(2);
  LINE(0.5f, 0.5f, 0);
  INSERT(7);
  EXPECT_THAT(report(9), ElementsAre(9, 2, 7));
  // The saved point is put back even when the segment could not be opened.
  EXPECT_EQ(grax_state().line.current, (std::array<float, 3>{0.5f, 0.5f, 0.0f}));
  // Cut inside the last point.
  SegmentPlace at;
  ASSERT_TRUE(find_segment(2, 1, 0, at));
  // One word less makes read_words() fail within the third point, so the error is raised before
  // that line reaches the pipeline.
  Area(at.area)[at.record] -= 1;
  sent();
  INSERT(1);
  EXPECT_THAT(report(26), ElementsAre(26, 2, 1));
  EXPECT_EQ(sent(), (Trace{"5.1(819,819)", "5.3(1638,819)"}));
  // Without a user-memory device.
  ENDPIC();
  RLSDEV(0);
  grax_state().err.occurrences[9] = 0;
  BGNPIC(3);
  INSERT(1);
  EXPECT_EQ(grax_state().err.block.number, 9);
  // INSERT itself reports -1 when it finds no such device; INSWRK would report the segment number.
  EXPECT_EQ(grax_state().err.block.value, -1);
}

// --- the same picture in PostScript ----------------------------------------------

void picture() {
  LINE(0.1f, 0.1f, 0);
  LINE(0.4f, 0.2f, 1);
  COTIND(3);
  LINWID(3.0f);
  LINE(0.45f, 0.6f, 1);
  LINE(0.2f, 0.5f, 2);
  LINE(0.1f, 0.1f, 1);
  SOFCHA(0);
  LINE(0.3f, 0.3f, 0);
  CHARC("KUVRA");
  // Going back to the starting colour and width matters to the comparison: otherwise only the
  // insertion would send them again, to restore the caller's attributes.
  COTIND(1);
  LINWID(1.0f);
}

class InsertPostScriptTest : public GraxTest {
 protected:
  // The picture under a quarter turn, drawn directly or inserted from a
  // recording; the file without its creation date.
  std::string draw(bool insert) {
    GRAX();
    const fs::path file = dir_ / (insert ? "inserted.eps" : "direct.eps");
    const std::int32_t fd = DEVFIL(90, file.string());
    EXPECT_GE(fd, 0);
    std::array<std::int32_t, 10> opts{fd};
    NITOPT(opts, 10);
    NITDEV(90);
    if (insert) {
      NITDEV(0);
      std::int32_t id = 0;
      ALOBUF(5000, 0, 0, id);
      BGNPIC(1);
      picture();
      ENDPIC();
      SELDEV(90);
    }
    // Set only after the recording is made, so the turn is applied once, on insertion.
    quarter_turn();
    BGNPIC(2);
    if (insert)
      INSERT(1);
    else
      picture();
    ENDPIC();
    RLSDEV(90);
    CloseFileDesc(fd);
    std::string out;
    for (const auto& line : lines_of(read_file(file)))
      if (line.rfind("%%CreationDate", 0) != 0) out += line + "\n";
    return out;
  }
};

TEST_F(InsertPostScriptTest, AnInsertedRecordingMakesTheSameFileAsDrawingDirectly) {
  const std::string direct = draw(false);
  const std::string inserted = draw(true);
  // Guards against two files that agree merely because both lack the text.
  EXPECT_NE(direct.find("KUVRA"), std::string::npos);
  EXPECT_EQ(inserted, direct);
}

}  // namespace
}  // namespace blm
