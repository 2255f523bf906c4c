// PROPERTY HINGE and CHANGE HINGE.
#include "modelling/properties/hinges.h"

#include <gtest/gtest.h>

#include "modelling/properties/mat_test_support.h"

namespace blm {
namespace {

// A flat copy of one stored hinge, so that a test can compare plain fields. The defaults stand
// when nothing is read into it.
struct Hinge {
  std::int32_t number = 0;
  std::int32_t kind = 0;
  std::int32_t system = 0;
  std::int32_t link = -1;
  std::array<float, 6> values{};
};

class HingeTest : public mat_test::MatTest {
 protected:
  // A new model with beams 1 and 2 and truss 3 on nodes 1, 2, 3, then
  // SETUP, then the handler with LINES typed.
  template <class Setup>
  void run(std::int32_t change, std::vector<std::string> lines, Setup setup) {
    // The typed lines are handed over before the model is built, because the handler reads its
    // answers from them when it prompts.
    begin(std::move(lines));
    const std::int32_t n1 = node(1, 0, 0, 0), n2 = node(2, 1, 0, 0), n3 = node(3, 2, 0, 0);
    element(15, 1, {n1, n2});
    element(15, 2, {n2, n3});
    element(10, 3, {n1, n3});
    // SETUP runs once the elements exist and before the handler, so it can look up a beam and
    // attach a hinge to it.
    setup();
    HINGCM(change, status_);
  }
  void run(std::int32_t change, std::vector<std::string> lines) {
    run(change, std::move(lines), [] {});
  }

  // The hinge at END of element NUMBER; number 0 when there is none.
  static Hinge hinge(std::int32_t element_number, std::int32_t end) {
    Hinge h;
    std::int32_t pointer = NONEPT();
    // The pointer stays NONEPT when the end has no hinge, and the record is then not read.
    GELIP(element_of(element_number), end, 10, pointer);
    if (pointer != NONEPT()) GHNGP(pointer, h.number, h.kind, h.system, h.link, h.values);
    return h;
  }

  // Creates a hinge of kind 1 in system 1 with all values 0.5, attached to no element; a test
  // attaches it with PELIP. The kBothEnds answers give end 1 system 2 and values 1.0, so a
  // rewritten hinge can be told from an untouched one.
  static std::int32_t new_hinge(std::int32_t number, std::int32_t link = -1) {
    const std::array<float, 6> values = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWHNG(number, 1, 1, link, values, pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  static std::int32_t hinge_count() {
    std::int32_t n = 0;
    NUMHNG(n);
    return n;
  }

  std::int32_t status_ = -99;
};

// End 1 local fixations (all defaults), end 2 global stiffnesses.
const std::vector<std::string> kBothEnds = {
    "LOCAL", "FIX", "", "", "", "", "", "",
    "GLOBAL", "INTER", "INF", "", "5", "0", "1e6", "INFINITY"};

// The selection answers must come first, since the handler selects elements before it asks for
// hinge data.
std::vector<std::string> selecting(std::vector<std::string> selection,
                                   const std::vector<std::string>& rest = kBothEnds) {
  selection.insert(selection.end(), rest.begin(), rest.end());
  return selection;
}

TEST_F(HingeTest, EveryBeamOfTheSelectionGetsBothEndsAndOtherTypesAreNamed) {
  run(0, selecting({"ALL"}));
  for (const std::int32_t beam : {1, 2}) {
    const Hinge h1 = hinge(beam, 1);
    // Numbers run end by end within a beam: beam 1 gets 1 and 2, beam 2 gets 3 and 4.
    EXPECT_EQ(h1.number, 2 * beam - 1);
    EXPECT_EQ(h1.kind, 1);
    EXPECT_EQ(h1.system, 2);
    EXPECT_EQ(h1.link, NONEPT());
    for (const float v : h1.values) EXPECT_FLOAT_EQ(v, 1.0f);
    const Hinge h2 = hinge(beam, 2);
    EXPECT_EQ(h2.number, 2 * beam);
    EXPECT_EQ(h2.kind, 2);
    EXPECT_EQ(h2.system, 1);
    // Both INF and INFINITY are stored as -1.0, and the empty answer for TY takes the default 0.0.
    const std::array<float, 6> expected = {-1.0f, 0.0f, 5.0f, 0.0f, 1e6f, -1.0f};
    for (std::size_t d = 0; d < 6; ++d) EXPECT_FLOAT_EQ(h2.values[d], expected[d]) << d;
  }
  EXPECT_EQ(hinge(3, 1).number, 0);
  EXPECT_TRUE(said("ELEMENT      3 MAY NOT HAVE HINGE"));
  EXPECT_EQ(hinge_count(), 4);
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(prompts("DEG. OF FIX. IN NODE 1")[0], "DEG. OF FIX. IN NODE 1 TX");
  EXPECT_TRUE(said("INTERELEMENT ELASTIC SPRING STIFFNESS IN NODE 2 TY? /0.0/"));
}

TEST_F(HingeTest, NewHingesContinueFromTheLastHingeNumber) {
  run(0, selecting({"2", "NO"}), [] {
    // These four hinges belong to no element, yet they count for the numbering, so beam 2 gets 5
    // and 6.
    for (std::int32_t n = 1; n <= 4; ++n) new_hinge(n);
  });
  EXPECT_EQ(hinge(2, 1).number, 5);
  EXPECT_EQ(hinge(2, 2).number, 6);
  EXPECT_EQ(hinge(1, 1).number, 0);
}

TEST_F(HingeTest, PropertyLeavesABeamWithAHingeAsItIs) {
  // A hinge at end 2 alone is enough to refuse the whole beam: end 1 stays empty. Beam 1 uses up
  // no number, so beam 2 continues from 9 with 10 and 11.
  run(0, selecting({"ALL"}), [] { PELIP(element_of(1), 2, 10, new_hinge(9)); });
  EXPECT_TRUE(said("ELEMENT      1 HAS HINGE ALREADY DEFINED"));
  EXPECT_EQ(hinge(1, 1).number, 0);
  EXPECT_EQ(hinge(1, 2).number, 9);
  EXPECT_FLOAT_EQ(hinge(1, 2).values[0], 0.5f);
  EXPECT_EQ(hinge(2, 1).number, 10);
  EXPECT_EQ(hinge(2, 2).number, 11);
}

TEST_F(HingeTest, ChangeRewritesAnExistingHingeAndAddsTheMissingEnd) {
  // Link 77 is a marker that must survive the change, while kind, system and values are replaced.
  run(1, selecting({"ALL"}), [] { PELIP(element_of(1), 1, 10, new_hinge(3, 77)); });
  const Hinge h1 = hinge(1, 1);
  EXPECT_EQ(h1.number, 3);
  EXPECT_EQ(h1.link, 77);
  EXPECT_EQ(h1.kind, 1);
  EXPECT_EQ(h1.system, 2);
  EXPECT_FLOAT_EQ(h1.values[0], 1.0f);
  const Hinge h2 = hinge(1, 2);
  EXPECT_EQ(h2.number, 4);
  EXPECT_EQ(h2.kind, 2);
  EXPECT_EQ(hinge(2, 1).number, 0);
  EXPECT_TRUE(said("ELEMENT      2 HAVE HINGE UNDEFINED"));
  // One hinge rewritten in place plus one added for end 2 makes two.
  EXPECT_EQ(hinge_count(), 2);
}

TEST_F(HingeTest, MoreThanFiveRefusalsAreCounted) {
  struct Case {
    std::int32_t change;
    std::int32_t element_type;
    bool with_hinge;
    std::string single;
    std::string total;
  };
  const Case cases[] = {
      {0, 10, false, "MAY NOT HAVE HINGE", "     7 ELEMENTS MAY NOT HAVE HINGE"},
      {0, 15, true, "HAS HINGE ALREADY DEFINED", "    7 ELEMENTS HAVE HINGE ALREADY DEFINED"},
      {1, 15, false, "HAVE HINGE UNDEFINED", "    7 ELEMENTS HAVE HINGE UNDEFINED"},
  };
  for (const Case& c : cases) {
    // Seven elements are selected, two more than are named singly. Each case starts a new model,
    // so no elements or hinges carry over.
    type(selecting({"GROUP 11 17 1", "NO"}));
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    const std::int32_t a = node(1, 0, 0, 0), b = node(2, 1, 0, 0);
    for (std::int32_t n = 11; n <= 17; ++n) {
      const std::int32_t e = element(c.element_type, n, {a, b});
      if (c.with_hinge) PELIP(e, 1, 10, new_hinge(n));
    }
    std::int32_t change = c.change;
    HINGCM(change, status_);
    // 11 to 15 named, then the total.
    EXPECT_EQ(times_said("ELEMENT     1"), 5) << c.single;
    EXPECT_TRUE(said("ELEMENT     15 " + c.single)) << c.single;
    EXPECT_FALSE(said("ELEMENT     16")) << c.single;
    EXPECT_TRUE(said(c.total)) << c.total;
    EXPECT_EQ(hinge_count(), c.with_hinge ? 7 : 0);
  }
}

TEST_F(HingeTest, FiveRefusalsAreNamedWithoutATotal) {
  type(selecting({"GROUP 11 15 1", "NO"}));
  restart("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 1, 0, 0);
  for (std::int32_t n = 11; n <= 15; ++n) element(10, n, {a, b});
  std::int32_t change = 0;
  HINGCM(change, status_);
  EXPECT_EQ(times_said("MAY NOT HAVE HINGE"), 5);
  EXPECT_FALSE(said("ELEMENTS MAY NOT HAVE HINGE"));
}

TEST_F(HingeTest, ValuesOutsideTheirRangeAreAskedAgain) {
  // End 1 TX takes three answers: 1.5 and -0.1 are refused, 0.25 is kept. End 2 TX refuses -2 and
  // keeps 3. Five empty answers then fill TY to RZ each time.
  run(0, {"1", "NO", "LOCAL", "FIX", "1.5", "-0.1", "0.25", "", "", "", "", "",
          "LOCAL", "INTER", "-2", "3", "", "", "", "", ""});
  EXPECT_EQ(times_said("LEGAL RANGE IS 0.0 TO 1.0"), 2);
  EXPECT_EQ(times_said("LEGAL VALUES ARE GREATER OR EQUAL TO 0.0"), 1);
  EXPECT_FLOAT_EQ(hinge(1, 1).values[0], 0.25f);
  EXPECT_FLOAT_EQ(hinge(1, 2).values[0], 3.0f);
  EXPECT_EQ(hinge(1, 2).system, 2);
}

TEST_F(HingeTest, NothingIsStoredAfterAnAbortOrWithoutASelection) {
  // The abort comes at TY of end 2, after end 1 was fully answered; a count of 0 shows that end 1
  // is not stored on its own.
  run(0, {"ALL", "LOCAL", "FIX", "", "", "", "", "", "", "GLOBAL", "INTER", "1", ".."});
  EXPECT_EQ(hinge_count(), 0);

  type({"NO"});
  restart("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  const std::int32_t a = node(1, 0, 0, 0), b = node(2, 1, 0, 0);
  element(15, 1, {a, b});
  std::int32_t change = 0;
  HINGCM(change, status_);
  EXPECT_EQ(hinge_count(), 0);
  EXPECT_FALSE(said("COORDINATE SYSTEM"));
  EXPECT_TRUE(said("NO ELEMENTS SELECTED"));
}

}  // namespace
}  // namespace blm
