// ZOOM and ROTATE through the command loop.
#include <gtest/gtest.h>

#include "drawing/display.h"
#include "drawing/display_state.h"
#include "drawing/display_test_support.h"
#include "picture/views.h"

namespace blm {
namespace {

using display_test::DisplayTest;
using display_test::fake;

using ViewCommandsTest = DisplayTest;

// Slot 1 of the screen (1.4 by 1.0 surface units) spans y 0.001..0.999.
constexpr float kWindowHeight = 0.998f;

TEST_F(ViewCommandsTest, ZoomWithoutAPictureSaysSoAndDoesNothing) {
  loop({"ZOOM", "EXIT"}, frame);
  EXPECT_TRUE(said("USE \"DISPLAY\" COMMAND FIRST"));
  EXPECT_TRUE(kernel("ECHTOL").empty());
}

TEST_F(ViewCommandsTest, ZoomAfterADisplayRedrawsAndMovesTheTextLineDown) {
  loop({"DISPLAY ELEMENT ALL", "ZOOM IN", "EXIT"}, [] {
    frame();
    fake().positions = {{0.6f, 0.3f}, {0.8f, 0.5f}};
  });
  EXPECT_EQ(count("DWEALL"), 2u);
  EXPECT_EQ(GVPUNZ(1), 0);
  // The redraw put the line at the top, ZOOM one line below it.
  const auto lines = kernel("WRITOL");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NEAR(lines.back().v[2], 1.0f - kWindowHeight / 20, 1e-5f);
  EXPECT_NEAR(lines[lines.size() - 2].v[2], 1.0f, 1e-6f);
}

TEST_F(ViewCommandsTest, FailedZoomsMoveTheLineOnUntilTheNextPicture) {
  // Both positions outside every slot: nothing zoomed, nothing drawn again.
  loop({"DISPLAY ELEMENT ALL", "ZOOM IN", "ZOOM OUT", "EXIT"}, [] {
    frame();
    fake().positions = {{0.1f, 0.3f}, {0.2f, 0.5f}, {0.1f, 0.3f}, {0.2f, 0.5f}};
  });
  EXPECT_EQ(count("DWEALL"), 1u);
  EXPECT_EQ(GVPUNZ(1), 1);
  std::vector<float> ys;
  for (const auto& c : kernel("WRITOL")) ys.push_back(c.v[2]);
  ASSERT_GE(ys.size(), 2u);
  EXPECT_NEAR(ys.back(), 1.0f - 2 * kWindowHeight / 20, 1e-5f);
  // A new picture starts the line at the top again.
  MODPIC();
  EXPECT_EQ(display_commands_state().zoom_line, (std::array<float, 2>{0.0f, 1.0f}));
}

TEST_F(ViewCommandsTest, RotateAboutAModelAxis) {
  std::array<float, 16> before{};
  loop({"ROTATE X-AXIS 400", "-90", "EXIT"}, [&] {
    frame();
    before = view_slot(1, "TEST").axono;
  });
  EXPECT_TRUE(said("ANGLE OUT OF RANGE"));
  // About model X by -90 degrees: A T with T(2,3) = 1, T(3,2) = -1, so
  // column 2 becomes minus column 3 and column 3 becomes column 2.
  const auto& after = view_slot(1, "TEST").axono;
  for (int r = 1; r <= 3; ++r) {
    EXPECT_NEAR(blm::at(after, r, 1), blm::at(before, r, 1), 1e-6f) << r;
    EXPECT_NEAR(blm::at(after, r, 2), -blm::at(before, r, 3), 1e-6f) << r;
    EXPECT_NEAR(blm::at(after, r, 3), blm::at(before, r, 2), 1e-6f) << r;
  }
}

TEST_F(ViewCommandsTest, LabelsAfterARotationWithoutDrawingGoOnTheTurnedPicture) {
  // Automatic drawing is off: ROTATE only turns the view. The first label
  // after it draws the picture anew with the turned view, so that the
  // labels lie on it; a second label, and a label without a rotation before
  // it, draw nothing anew.
  struct Case {
    std::vector<std::string> lines;
    std::size_t drawings;
  };
  const Case cases[] = {
      {{"DISPLAY ELEMENT ALL", "LABEL NODE-NUMBERS EXTERNAL-NODE-NUMBER", "ORIGIN", "END", "EXIT"}, 1},
      {{"DISPLAY ELEMENT ALL", "ROTATE Z-AXIS 30", "LABEL NODE-NUMBERS EXTERNAL-NODE-NUMBER", "ORIGIN",
        "END", "EXIT"},
       2},
      {{"DISPLAY ELEMENT ALL", "ROTATE Z-AXIS 30", "ROTATE Z-AXIS -30",
        "LABEL NODE-NUMBERS EXTERNAL-NODE-NUMBER", "END", "EXIT"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    loop(c.lines, frame);
    EXPECT_EQ(count("DWEALL"), c.drawings);
    // Every label drawn after the last drawing of the picture.
    std::size_t last_drawing = 0, first_label = 0;
    const auto& calls = display_test::recorder().calls;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name == "DWEALL") last_drawing = i;
      if ((calls[i].name == "DRWNSY" || calls[i].name == "DRWORI") && first_label == 0) first_label = i;
    }
    EXPECT_GT(first_label, last_drawing);
  }
}

TEST_F(ViewCommandsTest, RotateAcceptsTheBoundsAndAlwaysOffersThirty) {
  loop({"ROTATE Z-AXIS 360", "ROTATE Y-AXIS -360", "ROTATE Z-AXIS 360.5", "45", "ROTATE Z-AXIS",
        "", "EXIT"},
       frame);
  EXPECT_EQ(times_said("ANGLE OUT OF RANGE"), 1);
  // The question shows when an answer is waited for: after the refusal of
  // 360.5 and for the bare ROTATE after 45; both times it offers 30.
  int asked = 0, offered = 0;
  for (const std::string& line : out_lines()) {
    if (line.find("ANGLE  -360 .. 360?") != std::string::npos) ++asked;
    if (line.find("ANGLE  -360 .. 360? /30.0/") != std::string::npos) ++offered;
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(offered, 2);
}

}  // namespace
}  // namespace blm
