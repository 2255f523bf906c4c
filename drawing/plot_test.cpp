// The title block, and PLOT through the command loop: the dialogue's
// refusals, what a plot draws on the plot format's device, and the screen
// given back afterwards.
#include "drawing/plot.h"

#include <gtest/gtest.h>

#include "control/main/ctlcodes.h"
#include "control/main/ctlvalues.h"
#include "drawing/display_test_support.h"
#include "picture/devices.h"
#include "picture/views.h"

namespace blm {
namespace {

using display_test::DisplayTest;
using display_test::fake;
using display_test::near3;
using picture_test::Call;

class PlotTest : public DisplayTest {
 protected:
  struct Block {
    std::array<float, 3> axes{};
    std::array<float, 4> area{};
  };
  // PLTTIT with the usual program texts.
  static Block title(float s, float scale, std::int32_t rounded, std::int32_t layout,
                     std::vector<std::string> texts = {"", "", "", ""}, std::int32_t count = 4,
                     std::int32_t type = 1, std::int32_t level = 12) {
    Block b;
    PLTTIT(s, scale, rounded, type, 0, level, 0, texts, count, "KUVRA", "BELMOKAR", "7.0-04",
           layout, b.axes, b.area);
    return b;
  }
  // The text and number calls of the kernel in order, as words.
  static std::vector<std::string> words() {
    std::vector<std::string> out;
    for (const Call& c : fake().calls) {
      if (c.name.rfind("CHARA:", 0) == 0) out.push_back(c.name.substr(6));
      if (c.name == "CHARI" || c.name == "CHARF" || c.name == "CHARE") {
        std::string w = c.name;
        for (float v : c.v) w += " " + std::to_string(v);
        out.push_back(w);
      }
    }
    return out;
  }
  static std::vector<std::string> after(const std::vector<std::string>& w, std::string_view label) {
    for (std::size_t i = 0; i < w.size(); ++i)
      if (w[i].rfind(label, 0) == 0) return {w.begin() + static_cast<std::ptrdiff_t>(i), w.end()};
    return {};
  }
};

const std::string kTexts = "T1 T2 T3 T4";

TEST_F(PlotTest, TitleBlockUpright) {
  begin({"EXIT"});
  fake().calls.clear();
  const Block b = title(2.0f, 500.0f, 1, 1, {"LINE ONE", "", "LINE THREE", "X"});
  // Frame, band, column and name lines at twice the table's fractions.
  std::vector<std::vector<float>> lines;
  for (const Call& c : kernel("LINE")) lines.push_back(c.v);
  ASSERT_GE(lines.size(), 11u);
  const std::vector<std::vector<float>> frame = {
      {0, 0, 0}, {0, 2.8f, 1}, {2, 2.8f, 1}, {2, 0, 1},    {0, 0, 1},    {0, 0.8f, 0},
      {2, 0.8f, 1}, {0.6f, 0.8f, 0}, {0.6f, 0, 1}, {2, 0.3f, 0}, {0.6f, 0.3f, 1}};
  for (std::size_t i = 0; i < frame.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(lines[i][k], frame[i][k], 1e-6f) << i << " " << k;
  // The suite name at (0.35, 0.075) S centred in 12, character size 0.05 S.
  EXPECT_NEAR(lines[11][0], 0.7f, 1e-6f);
  EXPECT_NEAR(lines[11][1], 0.15f, 1e-6f);
  EXPECT_EQ(kernel("CSIZES")[0].v, (std::vector<float>{0.1f, 0.1f}));
  const std::vector<std::string> w = words();
  EXPECT_EQ(w[0], "   KUVRA");
  EXPECT_EQ(w[1], "    BELMOKAR 7.0-04");
  // Empty text lines are skipped.
  EXPECT_EQ(w[2], "LINE ONE");
  EXPECT_EQ(w[3], "LINE THREE");
  EXPECT_EQ(w[4], "X");
  // Info lines of 20 characters: date, time, scale 1:500 and the positive
  // super-element values.
  EXPECT_EQ(w[5].size(), 20u);
  EXPECT_EQ(w[5].substr(0, 9), "DATE     ");
  EXPECT_EQ(w[6].size(), 20u);
  EXPECT_EQ(w[6].substr(0, 12), "TIME        ");
  EXPECT_EQ(after(w, "SCALE"), (std::vector<std::string>{"SCALE        ", "1:", "CHARI 500.000000 5.000000",
                                                          "SUP.EL.TYPE        ", "CHARI 1.000000 1.000000",
                                                          "SUP.EL.LEVEL      ", "CHARI 12.000000 2.000000"}));
  EXPECT_EQ(b.axes, (std::array<float, 3>{0.3f, 0.6f, 0.2f}));
  EXPECT_EQ(b.area, (std::array<float, 4>{0.0f, 2.0f, 0.8f, 2.8f}));
  EXPECT_EQ(kernel("CROTAD").front().v, std::vector<float>{0.0f});
  EXPECT_EQ(kernel("CROTAD").back().v, std::vector<float>{0.0f});
}

TEST_F(PlotTest, TitleBlockTurned) {
  begin({"EXIT"});
  fake().calls.clear();
  const Block b = title(1.0f, 0.0f, 0, 0, {"A", "B", "C", "D"}, 2);
  // (x, y) drawn at (y, 1 - x): the frame starts at (0, 1).
  const auto lines = kernel("LINE");
  EXPECT_EQ(lines[0].v, (std::vector<float>{0, 1, 0}));
  EXPECT_NEAR(lines[1].v[0], 1.4f, 1e-6f);
  EXPECT_NEAR(lines[1].v[1], 1.0f, 1e-6f);
  EXPECT_NEAR(b.axes[0], 0.3f, 1e-6f);
  EXPECT_NEAR(b.axes[1], 0.85f, 1e-6f);
  EXPECT_NEAR(b.axes[2], 0.1f, 1e-6f);
  EXPECT_EQ(b.area, (std::array<float, 4>{0.4f, 1.4f, 0.0f, 1.0f}));
  EXPECT_EQ(kernel("CROTAD").front().v, std::vector<float>{-90.0f});
  EXPECT_EQ(kernel("CROTAD").back().v, std::vector<float>{0.0f});
  // Two of the four lines drawn; no scale line at scale 0.
  const auto w = words();
  EXPECT_EQ(w[2], "A");
  EXPECT_EQ(w[3], "B");
  EXPECT_TRUE(after(w, "SCALE").empty());
}

TEST_F(PlotTest, ScaleLines) {
  begin({"EXIT"});
  struct Case {
    float v;
    std::int32_t rounded;
    std::vector<std::string> line;
  };
  // E = log10 v toward zero, D = E + 3 (E >= 0) or E - 3; label part
  // 20 - min(|D| + 2, 14), one less for D <= 3 without rounding.
  const Case cases[] = {
      {500.0f, 1, {"SCALE        ", "1:", "CHARI 500.000000 5.000000"}},
      {12345.0f, 0, {"SCALE      ", "CHARF 12345.000000 9.000000 2.000000"}},
      {2.5f, 0, {"SCALE         ", "CHARF 2.500000 6.000000 3.000000"}},
      {0.5f, 0, {"SCALE         ", "CHARF 0.500000 6.000000 3.000000"}},
      {0.05f, 0, {"SCALE        ", "CHARF 0.050000 7.000000 4.000000"}},
      {2.0e-12f, 0, {"SCALE", "CHARE 0.000000 14.000000 3.000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    fake().calls.clear();
    title(1.0f, c.v, c.rounded, 1, {"", "", "", ""}, 4, 0, 0);
    EXPECT_EQ(after(words(), "SCALE"), c.line);
  }
}

TEST_F(PlotTest, NothingToPlotUnlessSomethingIsChosen) {
  loop({"PLOT NONE NO NO NONE NONE NONE NONE " + kTexts + " A4-OR-LETTER", "EXIT"}, frame);
  EXPECT_TRUE(said("NOTHING TO PLOT"));
  EXPECT_TRUE(kernel("DEVFIL:M.PS").empty());
}

TEST_F(PlotTest, ConceptLabelsAloneNeedConceptsOfTheirKind) {
  // Members but no piles: member names are something to plot, pile names
  // are not, nor member names on a model without concepts.
  struct Case {
    const char* labels;
    bool members;
    bool plotted;
  };
  const Case cases[] = {{"MEMBER-NAMES", true, true},
                        {"PILE-NAMES", true, false},
                        {"MEMBER-NAMES", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.labels) + (c.members ? " with members" : " without concepts"));
    loop({"SET PLOT FORMAT POSTSCRIPT END END",
          "PLOT NONE NO NO NONE NONE " + std::string(c.labels) + " NONE " + kTexts + " A4-OR-LETTER",
          "EXIT"},
         [&] {
           frame();
           if (c.members) member("M1", {5}, 5, 6);
         });
    EXPECT_EQ(said("NOTHING TO PLOT"), !c.plotted);
    EXPECT_EQ(kernel("DEVFIL:M.PS").size(), c.plotted ? 1u : 0u);
  }
}

TEST_F(PlotTest, ThePageFitsTheSheetUprightOrTurned) {
  // An A4 sheet less margins as the PostScript device gives it: 555 by 791
  // points upright, 791 by 555 turned; S is the shorter side, 555 points =
  // 0.1958 m, and A4-OR-LETTER plots 0.92 x 0.210 m wide, so the page of
  // 1 by 1.4 S (S = 0.987) fits the upright sheet only, and the landscape
  // sheet only turned.
  struct Case {
    float width, height;
    float rotation;
  };
  const Case cases[] = {{1.0f, 791.0f / 555.0f, 0.0f}, {791.0f / 555.0f, 1.0f, -90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    loop({"SET PLOT FORMAT POSTSCRIPT END END",
          "PLOT ALL NO NO NONE NONE NONE NONE " + kTexts + " A4-OR-LETTER", "EXIT"},
         [&] {
           frame();
           fake().devices[90].reals = {c.width, c.height, 10000.0f, 555.0f / 72 * 0.0254f, 0.0001f, 5.0f,
                                       0.0001f};
         });
    ASSERT_FALSE(kernel("CROTAD").empty());
    EXPECT_EQ(kernel("CROTAD").front().v, std::vector<float>{c.rotation});
    // Every line of the plot (title block and axes symbol) on the sheet.
    bool plotting = false;
    for (const Call& call : fake().calls) {
      if (call.name == "CROTAD") plotting = true;
      if (call.name == "CLRDEV") plotting = false;
      if (!plotting || call.name != "LINE") continue;
      EXPECT_GE(call.v[0], 0.0f);
      EXPECT_LE(call.v[0], c.width);
      EXPECT_GE(call.v[1], 0.0f);
      EXPECT_LE(call.v[1], c.height);
    }
  }
}

TEST_F(PlotTest, RefusedAnswers) {
  loop({"PLOT AS-LAST-DISPLAY", "NONE YES NO NONE NONE NONE NONE " + kTexts + " OTHER 0.85", "0.8",
        "EXIT"},
       [] {});
  EXPECT_TRUE(said("USE \"DISPLAY\" COMMAND FIRST"));
  EXPECT_TRUE(said("ILLEGAL WIDTH"));
  // The title block in 0.8 m: S = 0.8 / 0.19 surface units.
  bool found = false;
  for (const Call& c : kernel("LINE"))
    if (std::fabs(c.v[1] - 1.4f * 0.8f / 0.19f) < 1e-4f) found = true;
  EXPECT_TRUE(found);
}

TEST_F(PlotTest, AllOnThePlotFormatThenTheScreenAgain) {
  loop({"DISPLAY NODE PLANE 1 2 5 NO", "SET PLOT FORMAT POSTSCRIPT END END",
        "PLOT ALL YES YES ALL-NODES EXTERNAL-NODE-NUMBER ELEMENT-NUMBER LOCAL-Z-AXIS " + kTexts +
            " A4-OR-LETTER",
        "EXIT"},
       frame);
  EXPECT_EQ(kernel("DEVFIL:M.PS").size(), 1u);
  EXPECT_EQ(int_item(ctl::kPlotFileState), 1);
  // Every element with the plot options, unfiltered.
  ASSERT_EQ(count("DRWSEL"), 1u);
  const auto sel = drawn("DRWSEL")[0].v;
  EXPECT_EQ(sel[0], 0.0f);
  EXPECT_EQ(sel[3], 1.0f);                 // line mode
  EXPECT_EQ(sel[5], float(GETIPP(4)));     // element colour
  EXPECT_EQ(sel[6], 6.0f);                 // fill colour
  EXPECT_EQ(sel[9], real_item(ctl::kOneNodeSymbolSize));
  // The labels, each with its size.
  ASSERT_EQ(count("DRWESY"), 1u);
  EXPECT_EQ(drawn("DRWESY")[0].v[2], 2.0f);
  ASSERT_EQ(count("DRWORI"), 1u);
  EXPECT_EQ(drawn("DRWORI")[0].v, (std::vector<float>{2, real_item(ctl::kOriginSymbolSize)}));
  EXPECT_EQ(count("DRWNSY"), 3u);
  ASSERT_EQ(count("DRWLOC"), 1u);
  EXPECT_EQ(drawn("DRWLOC")[0].v[2], 1.0f);
  // ALL gives the eye back that the plane display saved.
  EXPECT_EQ(shown().saved_eye_set, 0);
  EXPECT_TRUE(near3(eye(), {0.5f, -1.0f, 0.5f}));
  // Done: the screen current again and drawn anew, said once.
  EXPECT_EQ(times_said("PLOTTING COMPLETED"), 1);
  EXPECT_EQ(IGDEV(), 72);
  EXPECT_EQ(count("DWNNSY"), 2u);
  EXPECT_EQ(GETPKD(), 0);
  // The file stays open for more pages until it is finished, under its name.
  EXPECT_TRUE(kernel("finish_file").empty());
  EXPECT_TRUE(finish_plot_file(true));
  ASSERT_EQ(kernel("finish_file").size(), 1u);
  EXPECT_EQ(kernel("finish_file")[0].v, (std::vector<float>{40, 1}));
  EXPECT_EQ(int_item(ctl::kPlotFileState), 0);
}

TEST_F(PlotTest, ThePlotLeavesTheScreensViewAsItWas) {
  loop({"DISPLAY ELEMENT ALL", "SET PLOT FORMAT POSTSCRIPT END END",
        "PLOT AS-LAST-DISPLAY NO NO NONE NONE NONE NONE " + kTexts + " A4-OR-LETTER", "EXIT"},
       frame);
  // The display, the plot into the title block's model area, the screen
  // again with the display's view.
  const auto& views = display_test::recorder().views;
  ASSERT_EQ(views.size(), 3u);
  EXPECT_NE(views[1], views[0]);
  EXPECT_EQ(views[2], views[0]);
  EXPECT_EQ(times_said("PLOTTING COMPLETED"), 1);
}

TEST_F(PlotTest, FootprintPagesOnePerNodeWithoutLabels) {
  loop({"SET PLOT FORMAT POSTSCRIPT END END", "PLOT FOOTPRINT 5 6 7 NO " + kTexts + " A4-OR-LETTER",
        "EXIT"},
       frame);
  // Three title blocks, each setting the text rotation and back.
  EXPECT_EQ(kernel("CROTAD").size(), 6u);
  EXPECT_EQ(count("DRWNSY") + count("DRWESY") + count("DRWORI"), 0u);
  // The eye direction looked down for the footprints and is back.
  EXPECT_TRUE(near3(eye(), {0.5f, -1.0f, 0.5f}));
}

TEST_F(PlotTest, ADeviceThatCannotBeOpenedPlotsNothing) {
  loop({"DISPLAY ELEMENT ALL", "SET PLOT FORMAT POSTSCRIPT END END",
        "PLOT ALL YES NO NONE NONE NONE NONE " + kTexts + " A4-OR-LETTER", "EXIT"},
       [] {
         frame();
         fake().refused.insert(90);
       });
  EXPECT_TRUE(said("Cannot open device"));
  EXPECT_FALSE(said("PLOTTING COMPLETED"));
  EXPECT_EQ(count("DRWSEL"), 0u);
  // The file its opening made is not kept.
  ASSERT_EQ(kernel("finish_file").size(), 1u);
  EXPECT_EQ(kernel("finish_file")[0].v, (std::vector<float>{40, 0}));
  EXPECT_EQ(int_item(ctl::kPlotFileState), 0);
  EXPECT_EQ(IGDEV(), 72);
}

// A plot file the system refuses to write: the plot is not told as
// completed, and the file is removed at once with the reason for it, so
// that the next plot starts a new file.
TEST_F(PlotTest, AFileThatCannotBeWrittenIsRemovedWithTheReason) {
  const std::string plot = "PLOT ALL NO NO NONE NONE NONE NONE " + kTexts + " A4-OR-LETTER";
  loop({"DISPLAY ELEMENT ALL", "SET PLOT FORMAT POSTSCRIPT END END", plot, "EXIT"},
       [] {
         frame();
         fake().file_failure = 608;
       });
  EXPECT_TRUE(said("ERROR WHEN WRITING PLOT FILE"));
  EXPECT_TRUE(said("M.PS"));
  EXPECT_TRUE(said("608:NO SPACE LEFT ON DEVICE"));
  EXPECT_TRUE(said("THE PLOT FILE IS REMOVED"));
  EXPECT_FALSE(said("PLOTTING COMPLETED"));
  EXPECT_FALSE(said("AGAIN AND AGAIN"));
  ASSERT_EQ(kernel("finish_file").size(), 1u);
  EXPECT_EQ(kernel("finish_file")[0].v, (std::vector<float>{40, 0}));
  EXPECT_EQ(int_item(ctl::kPlotFileState), 0);
  EXPECT_EQ(IGDEV(), 72);
  fake().file_failure = 0;
}

TEST_F(PlotTest, TextLinesAreKeptAndOfferedNextTime) {
  loop({"PLOT NONE YES NO NONE NONE NONE NONE FIRST SECOND THIRD FOURTH A4-OR-LETTER",
        "PLOT NONE YES NO NONE NONE NONE NONE", "", "", "", "", "A4-OR-LETTER", "EXIT"},
       [] {});
  EXPECT_EQ(text_item(ctl::kPlotTextFirst, 6), "FIRST ");
  EXPECT_EQ(text_item(ctl::kPlotTextFirst + 3, 6), "FOURTH");
  EXPECT_TRUE(said("TEXT LINE 1? /FIRST/"));
  EXPECT_TRUE(said("TEXT LINE 4? /FOURTH/"));
}

}  // namespace
}  // namespace blm
