// The brace footprint picture: the developed chord, the footprints with
// their labels, the gap lines and the legend, as calls to the picture.
//
// The chord (diameter 1.0, radius R = 0.5) runs along x from the joint node
// at the origin. A brace of diameter 0.4 standing on it vertically fixes the
// development's frame with local x = -Z and y = Y, so its footprint lies
// round the angle pi: from pi - asin(0.2/0.5) to pi + asin(0.2/0.5), that is
// developed x from 1.3650 to 1.7765, and axially from -0.2 to 0.2.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "jacket/joints/dwfoot.h"
#include "jacket/joints/footprint_test_support.h"

namespace blm::footprint_test {
namespace {

constexpr float kPi = 3.1415927f;

class DwfootTest : public FootprintTest {
 protected:
  void draw(std::int32_t node = 1) {
    record_picture();
    DWFOOT(node_of(node), 0);
  }

  static std::vector<std::string> texts() {
    std::vector<std::string> t;
    for (const Call& c : named("CHARC")) t.push_back(c.text);
    return t;
  }
};

TEST_F(DwfootTest, NoChordIsReportedAndNothingDrawn) {
  model_lines({});
  node(1, 0.0f, 0.0f, 0.0f);
  node(2, 10.0f, 0.0f, 0.0f);
  beam(1, 1, 2, i_section(1));
  draw();
  EXPECT_TRUE(said("No possible chord for this node"));
  EXPECT_TRUE(named("MOVDRW").empty());
  EXPECT_TRUE(named("OPNSEG").empty());
}

TEST_F(DwfootTest, OneBraceGivesTheOutlineTheFootprintAndTheLegend) {
  joint();
  const std::int32_t b = brace(3, {0.0f, 0.0f, 5.0f});
  draw();

  // View 1 centred on the footprint, sized by the circumference pi; the
  // smaller side of the window (8 by 5) sets the scale.
  const std::vector<Call> view = named("VIEW");
  ASSERT_EQ(view.size(), 1u);
  EXPECT_NEAR(view[0].args[1], kPi * 0.5f, 2e-3f);
  EXPECT_NEAR(view[0].args[2], 0.0f, 2e-3f);
  EXPECT_NEAR(view[0].args[4], 1.1f * kPi, 1e-5f);
  const std::vector<Call> scale = named("CMPSCL");
  ASSERT_EQ(scale.size(), 1u);
  EXPECT_FLOAT_EQ(scale[0].args[0], 5.0f);
  EXPECT_EQ(named("VPTTRN").size(), 1u);

  // The developed chord: one turn round the centre, R beyond the footprint.
  const std::vector<Call> moves = named("MOVDRW");
  ASSERT_GE(moves.size(), 5u);
  const float corners[5][3] = {{0.0f, -0.7f, 0}, {0.0f, 0.7f, 1}, {kPi, 0.7f, 4},
                               {kPi, -0.7f, 1}, {0.0f, -0.7f, 4}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(moves[i].args[0], corners[i][0], 2e-3f) << i;
    EXPECT_NEAR(moves[i].args[1], corners[i][1], 2e-3f) << i;
    EXPECT_EQ(moves[i].args[3], corners[i][2]) << i;
  }

  // The footprint in its highlight segment under the brace's pick name.
  const std::vector<Call> hil = named("HILBGN");
  ASSERT_EQ(hil.size(), 2u);
  EXPECT_EQ(hil[0].args, (std::vector<float>{20, static_cast<float>(b), 1, 8, 3}));
  const std::vector<Call> names = named("PBNAMN");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].args, (std::vector<float>{20, static_cast<float>(b), 3, 1}));
  std::size_t drawn = 0;
  for (std::size_t i = 5; i < moves.size() && !(moves[i].args[3] == 0 && i > 5); ++i, ++drawn) {
    EXPECT_GE(moves[i].args[0], 1.3650f - 0.01f);
    EXPECT_LE(moves[i].args[0], 1.7765f + 0.01f);
    EXPECT_LE(std::fabs(moves[i].args[1]), 0.2f + 0.01f);
  }
  EXPECT_GT(drawn, 8u);
  // Its label at the middle of its extents.
  const Call& label = moves[5 + drawn];
  EXPECT_NEAR(label.args[0], kPi * 0.5f, 2e-3f);
  EXPECT_NEAR(label.args[1], 0.0f, 2e-3f);

  EXPECT_TRUE(named("LINWID").empty());
  EXPECT_EQ(texts(), (std::vector<std::string>{"3", "@N", " Node  1@N", " Chord 1@N"}));
  const std::vector<Call> sample = named("DATCXC");
  ASSERT_EQ(sample.size(), 1u);
  EXPECT_EQ(sample[0].text, " Chord 0 ");
  const std::vector<Call> box = named("DRWBOX");
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0].args, (std::vector<float>{9, 4, 21, 19, 2, 7, 8}));
  EXPECT_EQ(hil[1].args[0], 10);
  EXPECT_EQ(hil[1].args[1], static_cast<float>(node_of(1)));
  EXPECT_EQ(named("PBNAMC").front().args, (std::vector<float>{20, static_cast<float>(chord_), 1, 1}));
  EXPECT_EQ(named("PCKOPT").back().args, (std::vector<float>{1}));
  EXPECT_EQ(calls().back().name, "PCKOPT");
  // The footprints are not left in the model.
  EXPECT_EQ(curve_count(), 0);
}

// A vertical and a horizontal brace: their footprints lie a quarter turn
// apart, closest at x = 0 between (0, 0.2, 0.4583) and (0, 0.4583, 0.2),
// sqrt(2) (sqrt(0.21) - 0.2) = 0.3652 apart.
TEST_F(DwfootTest, GapLineBetweenFootprintsByTheGapSettings) {
  struct Case {
    const char* name;
    float zero, legal, display;
    int colour;  // 0: no line
  };
  const Case cases[] = {
      {"legal gap", 0.001f, 0.3f, 0.5f, 10},
      {"small gap", 0.001f, 0.4f, 0.5f, 17},
      {"beyond the display gap", 0.001f, 0.3f, 0.3f, 0},
      {"within the zero gap", 0.4f, 0.45f, 0.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    joint();
    brace(3, {0.0f, 0.0f, 5.0f});
    brace(4, {0.0f, 5.0f, 0.0f});
    PUTR(ctl::kZeroGap, c.zero);
    PUTR(ctl::kLegalGap, c.legal);
    PUTR(ctl::kGapDisplayLimit, c.display);
    draw();
    const std::vector<Call> widths = named("LINWID");
    if (c.colour == 0) {
      EXPECT_TRUE(widths.empty());
      continue;
    }
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0].args[0], 3.0f);
    EXPECT_EQ(widths[1].args[0], 1.0f);
    // The colour chosen just before the thick line, and the line itself.
    const std::vector<Call>& all = calls();
    const std::size_t thick = static_cast<std::size_t>(
        std::find_if(all.begin(), all.end(), [](const Call& x) { return x.name == "LINWID"; }) -
        all.begin());
    ASSERT_GE(thick, 2u);
    ASSERT_EQ(all[thick - 1].name, "SETCOL");
    EXPECT_EQ(all[thick - 1].args[0], static_cast<float>(c.colour));
    const Call& start = all[thick - 2];
    const Call& end = all[thick + 1];
    ASSERT_EQ(start.name, "MOVDRW");
    ASSERT_EQ(end.name, "MOVDRW");
    EXPECT_EQ(start.args[3], 0.0f);
    EXPECT_EQ(end.args[3], 1.0f);
    EXPECT_NEAR(start.args[1], 0.0f, 0.01f);
    EXPECT_NEAR(end.args[1], 0.0f, 0.01f);
    // Angles 2.7301 and 1.9823 on radius 0.5.
    EXPECT_NEAR(std::fabs(start.args[0] - end.args[0]), 0.374f, 0.01f);
    const std::vector<std::string> t = texts();
    EXPECT_NE(std::find(t.begin(), t.end(), " 0.37"), t.end());
  }
}

TEST_F(DwfootTest, AGapOfExactlyTheLegalGapIsDrawnAsLegal) {
  joint();
  const std::int32_t b3 = brace(3, {0.0f, 0.0f, 5.0f});
  const std::int32_t b4 = brace(4, {0.0f, 5.0f, 0.0f});
  const float zero = 0.001f;
  // The gap as the picture measures it, with the zero gap's search step.
  std::int32_t c3 = NONEPT(), c4 = NONEPT();
  TUBINT(chord_, b3, c3);
  TUBINT(chord_, b4, c4);
  const float d = closest(c3, c4, zero / 2.0f);
  DELBSP(c3);
  DELBSP(c4);
  EXPECT_NEAR(d, 0.3652f, 0.002f);
  PUTR(ctl::kZeroGap, zero);
  PUTR(ctl::kLegalGap, d);
  PUTR(ctl::kGapDisplayLimit, 0.5f);
  draw();
  const std::vector<Call>& all = calls();
  const auto thick =
      std::find_if(all.begin(), all.end(), [](const Call& x) { return x.name == "LINWID"; });
  ASSERT_NE(thick, all.end());
  ASSERT_EQ((thick - 1)->name, "SETCOL");
  EXPECT_EQ((thick - 1)->args[0], 10.0f);
}

TEST_F(DwfootTest, ElementsInLineWithTheChordAndWithoutPipeAreOnlyInTheLegend) {
  joint();
  // Created before the brace: the brace still fixes the frame.
  const std::int32_t smaller = pipe(3, 0.9f, 0.05f);
  node(5, -10.0f, 0.0f, 0.0f);
  const std::int32_t aligned = beam(5, 1, 5, smaller);
  node(6, 0.0f, -5.0f, 0.0f);
  const std::int32_t plate = beam(6, 1, 6, i_section(4));
  brace(3, {0.0f, 0.0f, 5.0f});
  draw();

  EXPECT_EQ(texts(), (std::vector<std::string>{"3", "@N", " Node     1@N", " Chord    1@N",
                                               " Aligned  5@N", " Not pipe 6@N"}));
  EXPECT_EQ(named("DATCXC")[0].text, " Not pipe 0 ");
  EXPECT_EQ(named("DRWBOX")[0].args[1], 6.0f);
  const std::vector<Call> picks = named("PBNAMC");
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_EQ(picks[1].args[1], static_cast<float>(aligned));
  EXPECT_EQ(picks[2].args[1], static_cast<float>(plate));
  EXPECT_NEAR(named("VIEW")[0].args[1], kPi * 0.5f, 2e-3f);
}

TEST_F(DwfootTest, FootprintsLongerThanTheCircumferenceSizeThePicture) {
  // A chord of diameter 0.5 (circumference 1.571) and two braces at 30
  // degrees to it on either side: their footprints reach along the chord
  // further than the circumference.
  joint();
  const std::int32_t thin = pipe(5, 0.5f, 0.05f);
  PELIP(chord_, 1, 8, thin);
  PELIP(chord_, 2, 8, thin);
  const float run = 5.0f * std::sqrt(3.0f);
  brace(3, {run, 0.0f, 5.0f});
  brace(4, {-run, 0.0f, 5.0f});
  draw();
  const std::vector<Call> moves = named("MOVDRW");
  ASSERT_GE(moves.size(), 2u);
  // The outline lies R = 0.25 beyond the footprints' axial range.
  const float axial = (moves[1].args[1] - 0.25f) - (moves[0].args[1] + 0.25f);
  EXPECT_GT(axial, 2.0f * kPi * 0.25f);
  EXPECT_NEAR(named("VIEW")[0].args[4], 1.1f * axial, 1e-4f);
}

TEST_F(DwfootTest, NoBraceWithAFootprintDrawsNothing) {
  joint();
  node(5, -10.0f, 0.0f, 0.0f);
  beam(5, 1, 5, pipe(3, 0.9f, 0.05f));
  draw();
  EXPECT_TRUE(named("MOVDRW").empty());
  EXPECT_TRUE(named("CHARC").empty());
  EXPECT_FALSE(said("No possible chord"));
}

}  // namespace
}  // namespace blm::footprint_test
