// Chord choice (SELCHO) and joint lists (CBSORT) at a tubular joint node.
#include <cmath>

#include "jacket/joints/joint_test_support.h"
#include "jacket/joints/tubular_joint.h"

namespace blm {
namespace {

using joint_test::kBeam;
using joint_test::kTruss;

// Each test hangs members on one joint node at the origin and checks which become chord, second
// chord and braces. Directions come from the far nodes, so the angle given to around() fixes a
// member's cosine to the others.
class ChordBraceTest : public joint_test::JointTest {
 protected:
  void SetUp() override {
    JointTest::SetUp();
    model_lines({});
    joint = node(1, 0.0f, 0.0f, 0.0f);
  }

  // A node at distance 10 from the joint in direction ANGLE (degrees) in
  // the X-Z plane, numbered NUMBER.
  static std::int32_t around(std::int32_t number, float angle) {
    const float a = angle * 3.14159274f / 180.0f;
    return node(number, 10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
  }

  // The -7 is a count CBSORT does not write, so it shows when nbrace was left alone.
  struct Lists {
    std::int32_t chord1 = NONEPT();
    std::int32_t chord2 = NONEPT();
    std::int32_t nbrace = -7;
    std::array<std::int32_t, kJointBraces> braces{};
  };

  // Passes no designated chord, so CBSORT has to go through SELCHO.
  Lists sort() const {
    Lists l;
    CBSORT(joint, l.chord1, l.chord2, l.nbrace, l.braces);
    return l;
  }

  std::int32_t joint = NONEPT();
};

TEST_F(ChordBraceTest, NoNodeChangesNothing) {
  // Four different values, so that a write to any of the arguments would show.
  std::int32_t chord1 = 11, chord2 = 12, nbrace = 13;
  std::array<std::int32_t, kJointBraces> braces{};
  braces[0] = 14;
  CBSORT(NONEPT(), chord1, chord2, nbrace, braces);
  EXPECT_EQ(chord1, 11);
  EXPECT_EQ(chord2, 12);
  EXPECT_EQ(nbrace, 13);
  EXPECT_EQ(braces[0], 14);
  EXPECT_EQ(elem_test::picks().node, 1);  // node picking is switched on first
}

TEST_F(ChordBraceTest, NodeWithoutPipeMemberHasNoChord) {
  around(2, 0.0f);
  beam(10, 1, 2, i_section(1));
  std::int32_t chord = 99;
  // A nonzero start proves that SELCHO resets diameter when it finds no pipe.
  float diameter = 5.0f;
  SELCHO(joint, chord, diameter);
  EXPECT_EQ(chord, NONEPT());
  EXPECT_EQ(diameter, 0.0f);
  const Lists l = sort();
  EXPECT_EQ(l.chord1, NONEPT());
  EXPECT_EQ(l.chord2, NONEPT());
  // Zero and not -7: the return without a chord does set the count.
  EXPECT_EQ(l.nbrace, 0);
}

TEST_F(ChordBraceTest, SinglePipeMemberIsTheChordAlone) {
  around(2, 0.0f);
  const std::int32_t e = beam(10, 1, 2, pipe(1, 1.0f, 0.05f));
  const Lists l = sort();
  EXPECT_EQ(l.chord1, e);
  // The only entry is the chord, with cosine 1, which cannot pass for a continuation.
  EXPECT_EQ(l.chord2, NONEPT());
  EXPECT_EQ(l.nbrace, 0);
}

TEST_F(ChordBraceTest, LargestDiameterThenThickestWallIsTheChord) {
  // Far nodes at 0, 40, 80 and 120 degrees. No full tie arises here, so the directions play no
  // part in the choice.
  for (std::int32_t k = 0; k < 4; ++k) around(2 + k, 40.0f * static_cast<float>(k));
  beam(10, 1, 2, pipe(1, 1.0f, 0.05f));
  const std::int32_t thick = beam(11, 1, 3, pipe(2, 1.2f, 0.06f));
  // Ties with element 11 in diameter but has the thinner wall, so it neither replaces it nor
  // counts as a tie.
  beam(12, 1, 4, pipe(3, 1.2f, 0.05f));
  // The thickest wall of all, yet it loses on diameter.
  beam(13, 1, 5, pipe(4, 0.8f, 0.10f));
  std::int32_t chord = NONEPT();
  float diameter = 0.0f;
  SELCHO(joint, chord, diameter);
  EXPECT_EQ(chord, thick);
  EXPECT_FLOAT_EQ(diameter, 1.2f);
}

// Outer diameters and wall thicknesses within one part in 100,000 are equal;
// among full ties the member lining up best with another member wins.
TEST_F(ChordBraceTest, NearlyEqualPipesTieAndTheStraightestWins) {
  around(2, 90.0f);
  around(3, 0.0f);
  around(4, 180.0f);
  // Comes first in the list and is at right angles to both others, so it leads only until element
  // 11 is measured against element 12 at cosine -1.
  beam(10, 1, 2, pipe(1, 1.0f, 0.05f));
  // Slightly larger in both values, but within the tolerance, so it must not win on size alone.
  const std::int32_t first_collinear = beam(11, 1, 3, pipe(2, 1.000005f, 0.0500004f));
  const std::int32_t second_collinear = beam(12, 1, 4, pipe(3, 0.999995f, 0.05f));
  std::int32_t chord = NONEPT();
  float diameter = 0.0f;
  SELCHO(joint, chord, diameter);
  EXPECT_EQ(chord, first_collinear);
  const Lists l = sort();
  EXPECT_EQ(l.chord1, first_collinear);
  EXPECT_EQ(l.chord2, second_collinear);
  // Three members less the two chords leave element 10 as the brace.
  EXPECT_EQ(l.nbrace, 1);
}

TEST_F(ChordBraceTest, PipesBeyondTheToleranceDoNotTie) {
  around(2, 90.0f);
  around(3, 0.0f);
  around(4, 180.0f);
  beam(10, 1, 3, pipe(2, 1.0f, 0.05f));
  beam(11, 1, 4, pipe(3, 1.0f, 0.05f));
  // 1.00002 exceeds 1.0 x 1.00001, so size settles it and the collinear pair 10 and 11 is never
  // compared for straightness.
  const std::int32_t wider = beam(12, 1, 2, pipe(1, 1.00002f, 0.05f));
  std::int32_t chord = NONEPT();
  float diameter = 0.0f;
  SELCHO(joint, chord, diameter);
  EXPECT_EQ(chord, wider);
}

TEST_F(ChordBraceTest, CollinearChordPairAndSmallerBrace) {
  around(2, 0.0f);
  around(3, 180.0f);
  around(4, 45.0f);
  const std::int32_t chord_pipe = pipe(1, 1.0f, 0.05f);
  const std::int32_t a = beam(10, 1, 2, chord_pipe);
  // Same pipe as element 10 and exactly opposite. Both have cosine -1 to each other, and the one
  // earlier in the list becomes chord1.
  const std::int32_t b = beam(11, 1, 3, chord_pipe);
  // At cosine 0.707 to the chord it sorts ahead of element 11, which leaves the last place to the
  // second chord.
  const std::int32_t brace = beam(12, 1, 4, pipe(2, 0.5f, 0.02f));
  const Lists l = sort();
  EXPECT_EQ(l.chord1, a);
  EXPECT_EQ(l.chord2, b);
  ASSERT_EQ(l.nbrace, 1);
  EXPECT_EQ(l.braces[0], brace);
}

// The last member is the chord's continuation only when its cosine to the
// chord lies below parameter 225 - 1 (-0.96 by default).
TEST_F(ChordBraceTest, OppositeMemberIsSecondChordButOneAt160IsABrace) {
  struct Case {
    float angle;
    bool second_chord;
  };
  // The cosines are -1, -0.966 and -0.940; only the first two lie below -0.96.
  for (const Case c : {Case{180.0f, true}, Case{165.0f, true}, Case{160.0f, false}}) {
    SCOPED_TRACE(c.angle);
    model_lines({});
    // Each pass builds the model anew with the same numbers, so the joint node has to be created
    // again.
    joint = node(1, 0.0f, 0.0f, 0.0f);
    around(2, 0.0f);
    around(3, c.angle);
    const std::int32_t chord = beam(10, 1, 2, pipe(1, 1.0f, 0.05f));
    // The smaller pipe keeps element 10 the chord at every angle.
    const std::int32_t other = beam(11, 1, 3, pipe(2, 0.5f, 0.02f));
    const Lists l = sort();
    EXPECT_EQ(l.chord1, chord);
    EXPECT_EQ(l.chord2, c.second_chord ? other : NONEPT());
    EXPECT_EQ(l.nbrace, c.second_chord ? 0 : 1);
  }
}

TEST_F(ChordBraceTest, BracesRunByFallingCosineToTheChord) {
  around(2, 0.0f);
  // Given out of order, with cosines -0.5, 0.866, 0 and 0.5, so that list order cannot pass for
  // sorted order. The lowest, -0.5, is well above the limit for a second chord.
  const float angles[] = {120.0f, 30.0f, 90.0f, 60.0f};
  const std::int32_t chord = beam(10, 1, 2, pipe(1, 1.0f, 0.05f));
  const std::int32_t small = pipe(2, 0.4f, 0.02f);
  std::array<std::int32_t, 4> e{};
  for (std::size_t k = 0; k < 4; ++k) {
    around(3 + static_cast<std::int32_t>(k), angles[k]);
    e[k] = beam(11 + static_cast<std::int32_t>(k), 1, 3 + static_cast<std::int32_t>(k), small);
  }
  const Lists l = sort();
  EXPECT_EQ(l.chord1, chord);
  EXPECT_EQ(l.chord2, NONEPT());
  ASSERT_EQ(l.nbrace, 4);
  EXPECT_EQ(l.braces[0], e[1]);  // 30
  EXPECT_EQ(l.braces[1], e[3]);  // 60
  EXPECT_EQ(l.braces[2], e[2]);  // 90
  EXPECT_EQ(l.braces[3], e[0]);  // 120
}

TEST_F(ChordBraceTest, MembersWithoutPipeSectionAreCountedAndLeftOut) {
  around(2, 0.0f);
  around(3, 90.0f);
  around(4, 45.0f);
  around(5, 135.0f);
  // Lies along Y, outside the plane that around() covers, and so at cosine 0 to the chord.
  node(6, 0.0f, 10.0f, 0.0f);
  const std::int32_t chord = beam(10, 1, 2, pipe(1, 1.0f, 0.05f));
  beam(11, 1, 3, NONEPT());
  beam(12, 1, 4, i_section(2));
  beam(13, 1, 5, NONEPT(), kTruss);
  // The one member besides the chord that has a pipe section, hence the single brace.
  const std::int32_t brace = beam(14, 1, 6, pipe(3, 0.5f, 0.02f));
  const Lists l = sort();
  EXPECT_EQ(l.chord1, chord);
  ASSERT_EQ(l.nbrace, 1);
  EXPECT_EQ(l.braces[0], brace);
  // Elements 11 and 13, a beam and a truss: both types count. Element 12 has a section of the
  // wrong kind and is counted separately.
  EXPECT_TRUE(said("      2 elements had no section - ignored"));
  EXPECT_TRUE(said("      1 elements were not pipes - ignored"));
}

TEST_F(ChordBraceTest, DesignatedChordIsKeptAndOtherTypesTakeNoPart) {
  around(2, 0.0f);
  around(3, 90.0f);
  around(4, 180.0f);
  const std::int32_t big = pipe(1, 2.0f, 0.05f);
  const std::int32_t small = pipe(2, 1.0f, 0.05f);
  // Twice the diameter of the designated chord, so SELCHO would have preferred it.
  const std::int32_t wide = beam(10, 1, 2, big);
  const std::int32_t given = beam(11, 1, 3, small);
  beam(12, 1, 4, big, 16);  // an axial element: not a joint member
  Lists l;
  l.chord1 = given;
  // The negated number is what marks chord1 as designated.
  l.chord2 = -given;
  CBSORT(joint, l.chord1, l.chord2, l.nbrace, l.braces);
  EXPECT_EQ(l.chord1, given);
  EXPECT_EQ(l.chord2, NONEPT());
  // Element 12 has a pipe section too; counting it would give 2.
  ASSERT_EQ(l.nbrace, 1);
  EXPECT_EQ(l.braces[0], wide);
}

TEST_F(ChordBraceTest, DesignatedChordWithoutSectionIsReported) {
  around(2, 0.0f);
  around(3, 90.0f);
  const std::int32_t bare = beam(10, 1, 2, NONEPT());
  // A usable pipe is at hand, yet the designated chord is reported and not replaced by it.
  beam(11, 1, 3, pipe(1, 1.0f, 0.05f));
  Lists l;
  l.chord1 = bare;
  l.chord2 = -bare;
  CBSORT(joint, l.chord1, l.chord2, l.nbrace, l.braces);
  EXPECT_EQ(l.chord1, bare);
  // The marker -bare is cleared even though the call ends early.
  EXPECT_EQ(l.chord2, NONEPT());
  EXPECT_EQ(l.nbrace, -7);  // left as it was
  EXPECT_TRUE(said("Chord element must have section defined"));

  // The same with an I section; a second report with no read in between
  // must not back the input up twice.
  model_lines({});
  joint = node(1, 0.0f, 0.0f, 0.0f);
  around(2, 0.0f);
  const std::int32_t i_beam = beam(10, 1, 2, i_section(1));
  for (int k = 0; k < 2; ++k) {
    l.chord1 = i_beam;
    // Set again on each pass because CBSORT overwrites chord2; without it the second call would
    // choose a chord by itself.
    l.chord2 = -i_beam;
    CBSORT(joint, l.chord1, l.chord2, l.nbrace, l.braces);
    EXPECT_EQ(l.chord1, i_beam);
  }
  EXPECT_EQ(times_said("Chord element must have pipe section"), 2);
}

TEST_F(ChordBraceTest, MoreThanFortyPipeMembersDoNotOverrunTheLists) {
  around(2, 0.0f);
  const std::int32_t chord = beam(10, 1, 2, pipe(1, 1.0f, 0.05f));
  const std::int32_t small = pipe(2, 0.2f, 0.01f);
  // The angles run from 10 to 142 degrees. With the Y offset of 5 the lowest cosine is about
  // -0.70, so no member becomes a second chord.
  for (std::int32_t k = 0; k < 45; ++k) {
    const float a = (10.0f + 3.0f * static_cast<float>(k)) * 3.14159274f / 180.0f;
    node(100 + k, 10.0f * std::cos(a), 5.0f, 10.0f * std::sin(a));
    beam(100 + k, 1, 100 + k, small);
  }
  const Lists l = sort();
  EXPECT_EQ(l.chord1, chord);
  // All places but the chord's hold braces, so the count stops at the size of the list although 45
  // were offered.
  EXPECT_EQ(l.nbrace, kJointBraces);
}

}  // namespace
}  // namespace blm
