// Element loads of the LOAD command: point, distributed, line and
// temperature loads, their checks and their coordinate systems.
#include "modelling/loads/load_test_support.h"

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"

namespace blm {
namespace {

using load_test::LoadTest;

using Reals = std::vector<float>;
using Ints = std::vector<std::int32_t>;

class ElementLoadTest : public LoadTest {
 protected:
  // Beam 1 from (0,0,0) to (10,0,0) and truss 2 from (0,5,0) to (10,5,0).
  void beam_and_truss(std::vector<std::string> lines) {
    model(std::move(lines));
    add_node(1, 0, 0, 0);
    add_node(2, 10, 0, 0);
    add_node(3, 0, 5, 0);
    add_node(4, 10, 5, 0);
    add_element(1, 15, 1, 2);
    add_element(2, 10, 3, 4);
  }

  // Beams 1 and 2 splitting the line from node 1 (0,0,0) to node 3
  // (10,0,0) in halves at node 2.
  void split_line(std::vector<std::string> lines) {
    model(std::move(lines));
    add_node(1, 0, 0, 0);
    add_node(2, 5, 0, 0);
    add_node(3, 10, 0, 0);
    add_element(1, 15, 1, 2);
    add_element(2, 15, 2, 3);
  }

  std::int32_t lcase_ = 0;
};

// A distance that an element cannot take is a refused answer, asked again:
// the load is stored with the distance given then.
TEST_F(ElementLoadTest, DistancesAnElementCannotTakeAreAskedAgain) {
  struct Case {
    std::string line;
    std::string again;  // the answer to the distance asked again, if any
    std::int32_t element;
    Reals reals;
    std::string message;  // the refusal, if any
  };
  const Case cases[] = {
      // a point load within 1/200 to 199/200 of the beam's 10 (0.05 to 9.95)
      {"1 ELEMENT POINT 1 NO GLOBAL 0 0 -100 END 0.05", "", 1,
       {0.05f, 0, 0, 0, -100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
      {"1 ELEMENT POINT 1 NO GLOBAL 0 0 -100 END 9.95", "", 1,
       {9.95f, 0, 0, 0, -100, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
      {"1 ELEMENT POINT 1 NO GLOBAL 0 0 -100 END 0.0", "5", 1,
       {5, 0, 0, 0, -100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "ELEMENT        1 POINT OF APPLICATION OUTSIDE RANGE"},
      {"1 ELEMENT POINT 1 NO GLOBAL 0 0 -100 END 9.96", "5", 1,
       {5, 0, 0, 0, -100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "ELEMENT        1 POINT OF APPLICATION OUTSIDE RANGE"},
      // distances of 3 and 8 on the beam's 10; the second asked again
      {"1 ELEMENT DISTRIBUTED 1 NO GLOBAL 0 0 -1 END 3 0 0 -1 8", "7", 1,
       {3, 7, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0},
       "ELEMENT        1 LENGTH IS LESS THAN SUM OF GIVEN DISTANCES"},
      // a distance on the truss; the first asked again, then point 2
      {"1 ELEMENT DISTRIBUTED 2 NO GLOBAL 0 0 -1 END 3 0 0 -1 8", "0 0 0 -1 0", 2,
       {0, 0, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0}, "ELEMENT        2 OF ILLEGAL TYPE FOR LOAD TYPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> lines = {c.line};
    if (!c.again.empty()) lines.push_back(c.again);
    lines.emplace_back("END END END");
    beam_and_truss(lines);
    LOAD(0, lcase_);
    EXPECT_EQ(reals_of(element_load(1, c.element, 4)), c.reals);
    EXPECT_EQ(loads_in_model(), 1);
    if (c.message.empty()) {
      EXPECT_TRUE(lines_holding("**").empty());
    } else {
      EXPECT_EQ(lines_holding(c.message), std::vector<std::string>{"   ** " + c.message});
    }
    const bool outside = c.message.find("OUTSIDE RANGE") != std::string::npos;
    EXPECT_EQ(lines_holding("1/200"),
              outside ? std::vector<std::string>{"                       1/200 TO 199/200 OF ELEMENT LENGTH"}
                      : std::vector<std::string>{});
  }
}

// A selection may hold elements that cannot take a distance where the
// others can: each is named, and the distance is asked again for all.
TEST_F(ElementLoadTest, ADistanceIsRefusedForEveryElementThatCannotTakeIt) {
  beam_and_truss({"1 ELEMENT POINT 1 3 NO GLOBAL 0 0 -1 END 4", "1", "END END END"});
  add_node(5, 30, 0, 0);
  add_node(6, 34, 0, 0);
  add_element(3, 15, 5, 6);  // 4 long: 4 is beyond 199/200 of it
  LOAD(0, lcase_);
  EXPECT_EQ(lines_with("POINT OF APPLICATION OUTSIDE RANGE"), 1u);
  EXPECT_EQ(lines_holding("ELEMENT        3 POINT"),
            std::vector<std::string>{"   ** ELEMENT        3 POINT OF APPLICATION OUTSIDE RANGE"});
  EXPECT_EQ(real_at(element_load(1, 1, 4), 0), 1.0f);
  EXPECT_EQ(real_at(element_load(1, 3, 4), 0), 1.0f);
}

TEST_F(ElementLoadTest, LoadsGoOnlyOnElementTypesThatCarryThem) {
  // a point load on a truss: the truss is passed over, the beam loaded
  beam_and_truss({"1 ELEMENT POINT 1 2 NO GLOBAL 0 0 -100 END 5", "END END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(lines_holding("ILLEGAL TYPE"),
            std::vector<std::string>{"   ** ELEMENT        2 OF ILLEGAL TYPE FOR LOAD TYPE"});
  EXPECT_TRUE(element_load(1, 1, 4).has_value());
  EXPECT_FALSE(element_load(1, 2, 4).has_value());
  EXPECT_EQ(lines_holding("LOADS CREATED"), std::vector<std::string>{"         1 LOADS CREATED"});
}

// A position is judged on the elements the load goes on only: element 3,
// 4 long, could not take 5, but as a truss it takes no point load, and a
// beam without the load to change keeps none; beam 1 takes 5 either way.
TEST_F(ElementLoadTest, APositionIsJudgedOnlyOnTheElementsTheLoadGoesOn) {
  struct Case {
    bool change;
    std::int32_t type3;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {false, 10, {"1 ELEMENT POINT 1 3 NO GLOBAL 0 0 -1 END 5", "END END END"}},
      {true, 15, {"1 ELEMENT POINT 1 3 NO GLOBAL 1", "0 0 -9 END 5", "END END END"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change ? "change" : "new");
    beam_and_truss(c.lines);
    add_node(5, 30, 0, 0);
    add_node(6, 34, 0, 0);
    add_element(3, c.type3, 5, 6);
    lcase_ = 0;
    if (c.change) {
      put_load(1, 4, element(1), 4, {0, 2, 6, 0, 0, 0, 1}, {4, 0, 0, 0, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
      lcase_ = 1;
    }
    LOAD(c.change ? 1 : 0, lcase_);
    EXPECT_EQ(lines_with("OUTSIDE RANGE"), 0u);
    EXPECT_EQ(real_at(element_load(1, 1, 4), 0), 5.0f);
    EXPECT_FALSE(element_load(1, 3, 4).has_value());
  }
}

TEST_F(ElementLoadTest, DistributedLoadsWithinTheBeamAndWithoutDistancesOnTheTrussAreStored) {
  beam_and_truss({"1 ELEMENT DISTRIBUTED ALL GLOBAL 0 0 -1 END 0 0 0 -2 0", "END END END"});
  LOAD(0, lcase_);
  for (std::int32_t e : {1, 2}) {
    SCOPED_TRACE(e);
    EXPECT_EQ(ints_of(element_load(1, e, 4)), (Ints{0, 1, 6, 0, 0, 0, 1}));
    EXPECT_EQ(reals_of(element_load(1, e, 4)), (Reals{0, 0, 0, 0, -1, 0, 0, -2, 0, 0, 0, 0, 0, 0}));
  }
  EXPECT_EQ(lines_holding("LOADS CREATED"), std::vector<std::string>{"         2 LOADS CREATED"});
}

TEST_F(ElementLoadTest, TheDistanceModeInForceIsStoredWithTheLoad) {
  beam_and_truss({"1 ELEMENT DISTRIBUTED 1 NO GLOBAL 0 0 -1 END 1 0 0 -1 2", "END END END"});
  PUTI(ctl::kElementLoadDistance, 0);
  LOAD(0, lcase_);
  EXPECT_EQ(ints_of(element_load(1, 1, 4)), (Ints{0, 1, 6, 0, 0, 0, 0}));
  EXPECT_EQ(real_at(element_load(1, 1, 4), 0), 1.0f);
  EXPECT_EQ(real_at(element_load(1, 1, 4), 1), 2.0f);
}

TEST_F(ElementLoadTest, ALineLoadIsSharedOutAlongTheLine) {
  split_line({"1 ELEMENT LINE-LOAD 1 3 GLOBAL 0 0 10 IMAG 0 0 1 0 0 20 0 0 3", "END END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(ints_of(element_load(1, 1, 4)), (Ints{1, 1, 6, 0, 0, 0, 1}));
  EXPECT_EQ(reals_of(element_load(1, 1, 4)), (Reals{0, 0, 0, 0, 10, 0, 0, 15, 0, 0, 1, 0, 0, 2}));
  EXPECT_EQ(reals_of(element_load(1, 2, 4)), (Reals{0, 0, 0, 0, 15, 0, 0, 20, 0, 0, 2, 0, 0, 3}));
}

TEST_F(ElementLoadTest, ChangeOfALineLoadChangesTheDistributedLoadsItMade) {
  split_line({"1 ELEMENT LINE-LOAD 1 3 GLOBAL 0 0 10 END 0 0 20", "END END END",
              "1 ELEMENT LINE-LOAD 1 3 GLOBAL 1 0 0 20 END 0 0 40", "END END END"});
  LOAD(0, lcase_);
  put_load(1, 4, element(1), 4, {0, 2, 6, 0, 0, 0, 1}, Reals(14, 1.0f));  // a point load, index 2
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(reals_of(element_load(1, 1, 4, 1)), (Reals{0, 0, 0, 0, 20, 0, 0, 30, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(reals_of(element_load(1, 2, 4)), (Reals{0, 0, 0, 0, 30, 0, 0, 40, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(reals_of(element_load(1, 1, 4, 2)), Reals(14, 1.0f));
  EXPECT_EQ(lines_holding("LOADS CHANGED"), std::vector<std::string>{"         2 LOADS CHANGED"});
}

// Local axes of a beam along global Y without a z-vector: x = +Y, z = +Z,
// y = z x x = -X.
TEST_F(ElementLoadTest, LocalComponentsAreStoredGlobally) {
  model({"1 ELEMENT DISTRIBUTED 1 NO LOCAL 5 2 0 END 0 5 2 0 0", "END END END"});
  add_node(1, 0, 0, 0);
  add_node(2, 0, 10, 0);
  add_element(1, 15, 1, 2);
  LOAD(0, lcase_);
  EXPECT_EQ(reals_of(element_load(1, 1, 4)), (Reals{0, 0, -2, 5, 0, -2, 5, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ElementLoadTest, TemperaturesAreStoredAsGivenWithoutACoordinateSystem) {
  struct Case {
    std::string option;
    std::string values;
    Ints ints;
    Reals reals;
  };
  const Case cases[] = {
      {"SAME-FOR-ALL-NODES", "25", {0, 1, 2, 0, 1}, {25, 0, 0, 0}},
      {"DIFFERENT-FOR-ALL-NODES", "25 -5", {0, 1, 2, 0, 2}, {25, -5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    beam_and_truss({"1 ELEMENT CONSTANT " + c.option + " 1 2 NO " + c.values, "END END END"});
    LOAD(0, lcase_);
    for (std::int32_t e : {1, 2}) {
      EXPECT_EQ(ints_of(element_load(1, e, 5)), c.ints);
      EXPECT_EQ(reals_of(element_load(1, e, 5)), c.reals);
    }
    EXPECT_TRUE(prompts_holding("COORDINATE SYSTEM").empty());
  }
}

TEST_F(ElementLoadTest, EndAtTheTemperatureOptionGoesBackToTheSubtype) {
  beam_and_truss({"1 ELEMENT CONSTANT END", "", "END END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(loads_in_model(), 0);
  // The subtype list was asked again with the temperature as its default.
  EXPECT_EQ(prompts_holding("LOAD SUBTYPE? /CONSTANT-TEMPERATURE-ACROSS-THICKNESS/").size(), 1u);
}

TEST_F(ElementLoadTest, WithoutElementsTheLoadTypeIsAskedAgain) {
  model({"1 ELEMENT", "END END"});
  add_node(1, 0, 0, 0);
  LOAD(0, lcase_);
  EXPECT_EQ(lines_holding("NO ELEMENTS DEFINED"), std::vector<std::string>{"   ** NO ELEMENTS DEFINED"});
}

TEST_F(ElementLoadTest, ALoadOfZerosIsRefusedAndAskedAgain) {
  beam_and_truss({"1 ELEMENT POINT 1 NO GLOBAL 0 0 0 END 5", "0 0 -3 END 6", "END END END"});
  LOAD(0, lcase_);
  EXPECT_EQ(lines_with("NO LOAD SPECIFIED"), 1u);
  EXPECT_EQ(reals_of(element_load(1, 1, 4)), (Reals{6, 0, 0, 0, -3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(loads_in_model(), 1);
}

TEST_F(ElementLoadTest, ChangeSkipsElementsWithoutTheLoadAndOffersTheFirstOnesValues) {
  beam_and_truss({"3 ELEMENT POINT ALL GLOBAL 1", "", "", "7", "", "", "END END END"});
  put_load(3, 4, element(1), 4, {0, 2, 6, 0, 0, 0, 1}, {4, 0, 0, 0, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(reals_of(element_load(3, 1, 4)), (Reals{4, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(lines_holding("NO LOADS OF THIS INDEX AND TYPE"),
            std::vector<std::string>{"   ** ELEMENT        2 NO LOADS OF THIS INDEX AND TYPE"});
}

TEST_F(ElementLoadTest, ChangeOfALoadIndexThatNoSelectedElementHasIsAskedAgain) {
  beam_and_truss({"1 ELEMENT POINT 1 NO GLOBAL 2", "1 0 0 -9 END 5", "END END END"});
  put_load(1, 4, element(1), 4, {0, 2, 6, 0, 0, 0, 1}, {4, 0, 0, 0, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  lcase_ = 1;
  LOAD(1, lcase_);
  EXPECT_EQ(lines_with("NO LOADS OF THIS INDEX AND TYPE ON SELECTED ELEMENTS"), 1u);
  EXPECT_EQ(reals_of(element_load(1, 1, 4)), (Reals{5, 0, 0, 0, -9, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace blm
