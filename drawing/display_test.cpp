// DISPLAY, ADD-DISPLAY and RE-DISPLAY through the command loop: what is
// selected and marked, the eye direction saved and given back, the load
// case on display, redraws with and without automatic drawing, the
// piecewise redraw after kernel errors, and the program's icon.
#include "drawing/display.h"

#include <gtest/gtest.h>

#include "drawing/display_test_support.h"
#include "drawing/pictures.h"

namespace blm {
namespace {

using display_test::fake;
using display_test::DisplayTest;
using display_test::near3;
using display_test::recorder;

std::array<float, 3> unit(std::array<float, 3> v) {
  const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / n, v[1] / n, v[2] / n};
}

const std::array<float, 3> kStartEye = unit({0.5f, -1.0f, 0.5f});

TEST_F(DisplayTest, NodeSelectionMarksTheElementsWhoseNodesAreAllSelected) {
  loop({"DISPLAY NODE 1 2 5 6 NO", "EXIT"}, frame);
  EXPECT_EQ(shown().kind, 1);
  ASSERT_EQ(count("SNODEL"), 1u);
  EXPECT_EQ(drawn("SNODEL")[0].v, (std::vector<float>{1, 2, 1, 2, 1}));
  // Beams 1 (1-5) and 2 (2-6) and the top beam 5 (5-6) have all their nodes.
  for (std::int32_t number = 1; number <= 8; ++number)
    EXPECT_EQ(display_test::digit_of_element(element_of(number), 2),
              number == 1 || number == 2 || number == 5 ? 1 : 0)
        << "beam " << number;
  // The node picture: node symbols of the marked nodes, then the elements.
  ASSERT_EQ(count("DWNNSY"), 1u);
  EXPECT_EQ(count("DWEALL"), 1u);
}

TEST_F(DisplayTest, ElementSelectionMarksTheirNodesAndFitsTheirBox) {
  loop({"DISPLAY ELEMENT 5 NO", "EXIT"}, frame);
  EXPECT_EQ(shown().kind, 2);
  for (std::int32_t number = 1; number <= 8; ++number)
    EXPECT_EQ(display_test::digit_of_node(node_of(number), 2), number == 5 || number == 6 ? 1 : 0)
        << "node " << number;
  // The element picture has no node symbols; the fit is the box of nodes 5
  // and 6: centre (5, 0, 10), size 1.1 x 10.
  EXPECT_EQ(count("DWNNSY"), 0u);
  const ViewSlot& v = view_slot(1, "TEST");
  EXPECT_FLOAT_EQ(v.scale_record[0], 5.0f);
  EXPECT_FLOAT_EQ(v.scale_record[1], 0.0f);
  EXPECT_FLOAT_EQ(v.scale_record[2], 10.0f);
  EXPECT_FLOAT_EQ(v.scale_record[3], 11.0f);
  EXPECT_EQ(GETPKD(), 0);
}

TEST_F(DisplayTest, PlaneDisplaysSaveTheEyeOnceAndAPlainDisplayGivesItBack) {
  loop({"DISPLAY NODE PLANE 1 2 5 NO", "DISPLAY ELEMENT PLANE 2 3 6 NO", "DISPLAY NODE ALL",
        "EXIT"},
       frame);
  const auto& eyes = recorder().eyes;
  ASSERT_EQ(eyes.size(), 3u);
  // (P2 - P1) x (P5 - P1) = (10, 0, 0) x (0, 0, 10) = (0, -100, 0).
  EXPECT_TRUE(near3(unit(eyes[0]), {0.0f, -1.0f, 0.0f}));
  // (P3 - P2) x (P6 - P2) = (0, 10, 0) x (0, 0, 10) = (100, 0, 0).
  EXPECT_TRUE(near3(unit(eyes[1]), {1.0f, 0.0f, 0.0f}));
  // The direction before the first plane display, not the first plane's.
  EXPECT_TRUE(near3(unit(eyes[2]), kStartEye));
  EXPECT_EQ(shown().saved_eye_set, 0);
  EXPECT_EQ(shown().kind, 1);
}

TEST_F(DisplayTest, FootprintLooksDownAndTheNextElementDisplayGivesTheEyeBack) {
  loop({"DISPLAY FOOTPRINT 5", "LABEL", "DISPLAY ELEMENT ALL", "EXIT"}, frame);
  // The footprint does not allow LABEL.
  EXPECT_TRUE(said("USE \"DISPLAY\" COMMAND FIRST"));
  ASSERT_EQ(recorder().eyes.size(), 1u);
  EXPECT_TRUE(near3(unit(recorder().eyes[0]), kStartEye));
  EXPECT_EQ(shown().saved_eye_set, 0);
  EXPECT_EQ(shown().kind, 2);
}

TEST_F(DisplayTest, JointDisplayOfAnUnknownNodeAsksAgainAndEndEndsIt) {
  loop({"DISPLAY ELEMENT ALL", "DISPLAY JOINT 99", "END", "EXIT"}, frame);
  EXPECT_TRUE(said("NODE       99 DOES NOT EXIST"));
  // Nothing drawn after the element picture; the display stays as it was.
  EXPECT_EQ(count("DWEALL"), 1u);
  EXPECT_EQ(shown().kind, 2);
}

TEST_F(DisplayTest, JointPictureMarksTheElementsAtTheJoint) {
  loop({"DISPLAY JOINT 5", "EXIT"}, frame);
  EXPECT_EQ(shown().kind, 6);
  EXPECT_EQ(shown().joint_node, node_of(5));
  // Beams 1 (1-5), 5 (5-6) and 8 (8-5) meet at node 5.
  for (std::int32_t number = 1; number <= 8; ++number)
    EXPECT_EQ(display_test::digit_of_element(element_of(number), 1),
              number == 1 || number == 5 || number == 8 ? 1 : 0)
        << "beam " << number;
  EXPECT_EQ(display_test::digit_of_node(node_of(5), 1), 1);
  EXPECT_EQ(display_test::digit_of_node(node_of(6), 1), 0);
  // Their nodes fit the picture: 1, 5, 6 and 8 span (0..10, 0..10, 0..10).
  const ViewSlot& v = view_slot(1, "TEST");
  EXPECT_FLOAT_EQ(v.scale_record[3], 1.1f * std::sqrt(300.0f));
  // The joint picture's own options: element digit 1, tubes cut at the
  // joint (22), depth order; no start of the options block, no loads.
  EXPECT_EQ(count("DWEINI"), 0u);
  std::map<float, float> options;
  for (const auto& d : drawn("DWESIN")) options[d.v[0]] = d.v[1];
  EXPECT_EQ(options[1], 1.0f);
  EXPECT_EQ(options[11], 22.0f);
  EXPECT_EQ(options[12], 1.0f);
  EXPECT_EQ(count("NLDMAG"), 0u);
}

TEST_F(DisplayTest, AddDisplayLoadDrawsTheLoadsOverTheDisplayScaledByTheLargest) {
  loop({"DISPLAY ELEMENT 5 6 NO", "ADD-DISPLAY LOAD 1 NODE-FORCE", "EXIT"}, [] {
    frame();
    recorder().node_loads = {{node_of(5), 3.0f}, {node_of(6), 7.0f}, {node_of(7), 7.0f},
                             {node_of(1), 50.0f}};
  });
  EXPECT_EQ(shown().kind, 2);
  EXPECT_EQ(shown().load_case, 1);
  EXPECT_EQ(shown().load_type, 1);
  // Nodes 5, 6 and 7 are on display; node 1 with its larger load is not.
  std::vector<std::string> sequence;
  std::vector<float> largest;
  for (const auto& d : recorder().calls) {
    if (d.name == "OPNSEG" || d.name == "CLSSEG") sequence.push_back(d.name);
    if (d.name == "NLDPIC") {
      sequence.push_back("NLDPIC " + std::to_string(int(d.v[1])));
      largest.push_back(d.v[4]);
      EXPECT_EQ(d.v[2], 3.0f);   // force
      EXPECT_EQ(d.v[5], 15.0f);  // arrow size of the largest load
    }
  }
  EXPECT_EQ(sequence, (std::vector<std::string>{"OPNSEG", "NLDPIC 2", "CLSSEG", "OPNSEG", "NLDPIC 2",
                                                "CLSSEG", "OPNSEG", "NLDPIC 2", "CLSSEG"}));
  EXPECT_EQ(largest, (std::vector<float>{7.0f, 7.0f, 7.0f}));
}

TEST_F(DisplayTest, ValuedArrowsDrawArrowThenValueForEveryItem) {
  loop({"SET GRAPHICS PRESENTATION LOAD VALUED-ARROWS", "END", "END", "DISPLAY ELEMENT 5 NO",
        "ADD-DISPLAY LOAD 2 ELEMENT-POINT", "EXIT"},
       [] {
         frame();
         recorder().element_loads = {{element_of(5), 4.0f}};
       });
  std::vector<float> kinds;
  for (const auto& d : drawn("DRWELD")) {
    kinds.push_back(d.v[1]);
    EXPECT_EQ(d.v[2], 4.0f);  // beam point loads
    EXPECT_EQ(d.v[3], 2.0f);
    EXPECT_EQ(d.v[4], 4.0f);
  }
  EXPECT_EQ(kinds, (std::vector<float>{4, 1}));
  EXPECT_EQ(count("NLDMAG"), 0u);
}

TEST_F(DisplayTest, AnAbortedAddDisplayKeepsTheLoadCaseAndAnyOtherClearsIt) {
  loop({"DISPLAY ELEMENT ALL", "ADD-DISPLAY LOAD 1 NODE-FORCE", "ADD-DISPLAY LOAD ..", "EXIT"},
       frame);
  EXPECT_EQ(shown().load_case, 1);
  loop({"DISPLAY ELEMENT ALL", "ADD-DISPLAY LOAD 1 NODE-FORCE", "DISPLAY END", "EXIT"}, frame);
  EXPECT_EQ(shown().load_case, 0);
  EXPECT_EQ(shown().load_type, 0);
}

TEST_F(DisplayTest, DisplayEndResetsTheZoomPathAndDrawsNothing) {
  loop({"DISPLAY END", "EXIT"}, [] {
    frame();
    picture_state().zoom_path = 7;
  });
  EXPECT_EQ(picture_state().zoom_path, 0);
  EXPECT_EQ(count("DWEALL"), 0u);
  EXPECT_TRUE(fake().calls.empty());
}

TEST_F(DisplayTest, RedisplayAlwaysDrawsARotationOnlyWithAutomaticDrawing) {
  loop({"DISPLAY ELEMENT ALL", "RE-DISPLAY", "ROTATE Z-AXIS 30", "SET GRAPHICS AUTO ON", "END",
        "END", "ROTATE Z-AXIS 30", "EXIT"},
       frame);
  // DISPLAY, RE-DISPLAY, the second ROTATE.
  EXPECT_EQ(count("DWEALL"), 3u);
}

TEST_F(DisplayTest, AKernelErrorOnceRedrawsTheFourQuarters) {
  loop({"DISPLAY ELEMENT ALL", "EXIT"}, [] {
    frame();
    recorder().error_on_draw = 91;
    recorder().errors_left = 1;
  });
  EXPECT_EQ(count("DWEALL"), 5u);
  EXPECT_EQ(picture_state().zoom_path, 0);
  EXPECT_FALSE(said("GRAPHICS ERROR"));
}

TEST_F(DisplayTest, ARecurringKernelErrorGoesDownABoundedNumberOfLevelsAndSaysSo) {
  loop({"DISPLAY ELEMENT ALL", "EXIT"}, [] {
    frame();
    recorder().error_on_draw = 91;
    recorder().errors_left = -1;
  });
  // Every piece down to the third level: 1 + 4 + 16 + 64.
  EXPECT_EQ(count("DWEALL"), 85u);
  EXPECT_EQ(times_said("GRAPHICS ERROR"), 1);
  EXPECT_EQ(picture_state().zoom_path, 0);
}

TEST_F(DisplayTest, IconStrokes) {
  begin({"EXIT"});
  fake().calls.clear();
  PCKICN(0.0f, 10.0f, 0.0f, 20.0f, 0);
  std::vector<std::vector<float>> lines;
  for (const auto& c : kernel("LINE")) lines.push_back(c.v);
  // Points k: (10 X(k), 20 Y(k)), strokes in their order with their modes.
  const std::vector<std::vector<float>> expected = {
      {2.0f, 0, 0},   {3.0f, 20, 1}, {7.0f, 20, 1}, {8.0f, 0, 1},   {2.2f, 4, 0},
      {7.8f, 4, 1},   {2.6f, 12, 1}, {7.4f, 12, 1}, {2.2f, 4, 1},   {2.6f, 12, 0},
      {7.0f, 20, 4},  {3.0f, 20, 0}, {7.4f, 12, 4}};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR(lines[i][0], expected[i][0], 1e-5f) << "stroke " << i + 1;
    EXPECT_NEAR(lines[i][1], expected[i][1], 1e-5f) << "stroke " << i + 1;
    EXPECT_EQ(lines[i][2], expected[i][2]) << "stroke " << i + 1;
  }
  EXPECT_EQ(fake().calls.front().name, "BGNPIC");
  EXPECT_EQ(kernel("LINWID")[0].v, std::vector<float>{3.0f});
  EXPECT_EQ(kernel("COTIND")[0].v, std::vector<float>{0.0f});
  EXPECT_EQ(fake().calls.back().name, "ENDPIC");
}

}  // namespace
}  // namespace blm
