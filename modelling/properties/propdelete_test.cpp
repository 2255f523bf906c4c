// DELETE TRANSFORMATION, SECTION, MATERIAL, HINGE and ECCENTRICITY: what is
// deleted, what is refused while in use, and the records shared by several
// element ends.
#include "modelling/properties/propdelete.h"

#include <array>
#include <cmath>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "modelling/elements/geometry_test_support.h"

namespace blm {
namespace {

using geomtest::times_said;
using geomtest::Vec;

// Runs the delete commands against small models whose terminal answers are queued beforehand, then
// checks which records remain and which messages were printed. A test first calls model(), which
// opens a model and makes its nodes, then builds elements and property records with the helpers,
// runs one command and looks at the result. The helpers return record pointers, and PELIP hangs
// such a pointer on an element under a code: 7 material, 8 section, 9 eccentricity, 10 hinge, 3
// transformation. The derived fixture adds a chain of linked beams for the eccentricity tests.
class DeleteTest : public geomtest::ModelTest {
 protected:
  // A new model whose terminal gives LINES, with nodes 1..5 along x, 10
  // apart. Cases of one test may each take a model of their own.
  void model(std::vector<std::string> lines) {
    // The post-increment makes the first call open the model and the second restart as M2, the
    // third as M3, so no name is used twice within a test.
    if (runs_++ == 0) {
      open(std::move(lines));
    } else {
      type(std::move(lines));
      restart("/STATUS=NEW /NAME=M" + std::to_string(runs_));
      ASSERT_EQ(open_model(), 0);
    }
    // Nodes 1..5 land at x = 0, 10, 20, 30 and 40. The pointers are overwritten for every model,
    // because those of the previous model no longer apply.
    for (std::int32_t i = 0; i < 5; ++i) nodes_[i] = node(i + 1, 10.0f * i, 0, 0);
  }

  // Beam NUMBER from node A to node B (numbers 1..5).
  std::int32_t beam(std::int32_t number, std::int32_t a, std::int32_t b) {
    // A and B index nodes_ directly after subtracting 1, so they must stay within 1..5.
    return element(number, {nodes_[a - 1], nodes_[b - 1]});
  }

  // Makes a section whose 14 values are all 1 and returns its record pointer. The status is
  // checked with EXPECT_EQ because googletest's ASSERT macros cannot be used in a function that
  // returns a value.
  static std::int32_t section(std::int32_t number) {
    const std::vector<float> v(14, 1.0f);
    std::int32_t p = NONEPT(), status = 0;
    NEWSCT(number, 1, 0, v.data(), 14, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  static std::int32_t material(std::int32_t number) {
    const std::vector<float> v(5, 1.0f);
    std::int32_t p = NONEPT(), status = 0;
    NEWMAT(number, 1, v.data(), 5, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  // The first nine values form a unit matrix and the last three are zero; the tests depend only on
  // who refers to the record.
  static std::int32_t transformation(std::int32_t number) {
    const std::array<float, 12> t = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::int32_t p = NONEPT(), status = 0;
    NEWTRN(number, t, p, status);
    EXPECT_EQ(status, 0);
    return p;
  }

  // Creates a hinge without a linked transformation and hangs it on the given element end. To
  // share a record, a test passes the returned pointer to PELIP for a second end.
  static std::int32_t hinge(std::int32_t number, std::int32_t element, std::int32_t end) {
    const std::array<float, 6> v{1, 1, 1, 0, 0, 0};
    std::int32_t p = NONEPT(), status = 0;
    NEWHNG(number, 1, 2, NONEPT(), v, p, status);
    EXPECT_EQ(status, 0);
    PELIP(element, end, 10, p);
    return p;
  }

  // Reads the pointer stored under CODE at end K of the element; NONEPT means nothing is attached
  // there.
  static std::int32_t at(std::int32_t element, std::int32_t k, std::int32_t code) {
    std::int32_t p = NONEPT();
    GELIP(element, k, code, p);
    return p;
  }

  // Takes one of the NUM... routines, such as NUMSCT, so that one helper serves every record type.
  static std::int32_t count(void (*num)(std::int32_t&)) {
    std::int32_t n = 0;
    num(n);
    return n;
  }

  std::array<std::int32_t, 5> nodes_{};
  int runs_ = 0;
};

// --- by number ------------------------------------------------------------------

TEST_F(DeleteTest, SectionInUseIsRefusedAndAnUnusedOneDeleted) {
  // Three answers go through one command: 9 does not exist and 7 is in use, so each is asked
  // again, and 3 is deleted, which ends the command.
  model({"9", "7", "3"});
  section(3);
  const std::int32_t s7 = section(7);
  const std::int32_t e = beam(12, 1, 2);
  PELIP(e, 1, 8, s7);
  PELIP(e, 2, 8, s7);
  DSECT();
  EXPECT_EQ(times_said("SECTION      9 UNDEFINED"), 1u);
  // Both ends of element 12 hold section 7, yet the refusal is expected once, not once per end.
  EXPECT_EQ(times_said("SECTION      7 USED BY ELEMENT     12"), 1u);
  std::int32_t p = NONEPT();
  GIPSCT(3, p);
  EXPECT_EQ(p, NONEPT());
  GIPSCT(7, p);
  EXPECT_EQ(p, s7);
}

// Guards the search over element ends: one that looked only at the first end would find section 8
// and delete section 7 while it is still in use.
TEST_F(DeleteTest, SectionUsedOnlyAtTheSecondEndIsRefused) {
  // A tapered member: another section at its first node.
  model({"7", ".."});
  const std::int32_t s7 = section(7);
  const std::int32_t s8 = section(8);
  const std::int32_t e = beam(12, 1, 2);
  PELIP(e, 1, 8, s8);
  PELIP(e, 2, 8, s7);
  DSECT();
  EXPECT_EQ(times_said("SECTION      7 USED BY ELEMENT     12"), 1u);
  EXPECT_EQ(count(NUMSCT), 2);
}

TEST_F(DeleteTest, MaterialInUseIsRefusedUntilTheAbort) {
  model({"2", ".."});
  const std::int32_t m = material(2);
  // The material hangs on index 0, the element as a whole, whereas sections hang on the ends 1 and
  // 2.
  PELIP(beam(5, 1, 2), 0, 7, m);
  DMATER();
  EXPECT_EQ(times_said("MATERIAL      2 USED BY ELEMENT      5"), 1u);
  EXPECT_EQ(count(NUMMAT), 1);
}

TEST_F(DeleteTest, DeletedDefaultsAreNoLongerGivenToNewElements) {
  model({"4", "6"});
  // The default holds a record pointer, not a section number. Being the default does not count as
  // use, so the deletion goes through and must reset the pointer, or new elements would be given a
  // deleted record.
  PUTI(ctl::kDefaultSection, section(4));
  const std::int32_t m = material(6);
  PUTI(ctl::kDefaultMaterial, m);
  DSECT();
  std::int32_t deflt = 0;
  GETI(ctl::kDefaultSection, deflt);
  EXPECT_EQ(deflt, NONEPT());
  GETI(ctl::kDefaultMaterial, deflt);  // the default material is not the section's affair
  EXPECT_EQ(deflt, m);
  DMATER();
  GETI(ctl::kDefaultMaterial, deflt);
  EXPECT_EQ(deflt, NONEPT());
  EXPECT_EQ(count(NUMSCT), 0);
  EXPECT_EQ(count(NUMMAT), 0);
}

TEST_F(DeleteTest, TransformationUsersAreFoundInElementsEccentricitiesAndNodes) {
  struct Case {
    std::string name;
    // 0 element, 1 eccentricity of an element end, 2 node, 3 none, 4
    // hinge of an element end, 5 orthotropic solid, 6 hinge in the
    // element's axes holding a link it does not read
    int user;
    std::string message;
  };
  const Case cases[] = {
      {"element", 0, "TRANSFORMATION      4 USED BY ELEMENT      8"},
      {"eccentricity", 1, "TRANSFORMATION      4 USED BY ELEMENT      8"},
      {"node", 2, "TRANSFORMATION      4 USED BY NODE      3"},
      {"none", 3, ""},
      {"hinge", 4, "TRANSFORMATION      4 USED BY ELEMENT      8"},
      {"material", 5, "TRANSFORMATION      4 USED BY MATERIAL     11"},
      {"hinge in other axes", 6, ""},
  };
  // Every case gets its own model, so the transformation, its single user and the expected message
  // count start afresh.
  for (const Case& c : cases) {
    model({"4", ".."});
    const std::int32_t t = transformation(4);
    const std::int32_t e = beam(8, 1, 2);
    if (c.user == 0) PELIP(e, 0, 3, t);
    if (c.user == 1) eccentricity(1, 3, {0, 0, 1}, e, 2, NONEPT(), t);
    if (c.user == 2) PNODIP(nodes_[2], 0, 3, t);
    if (c.user == 4 || c.user == 6) {
      const std::array<float, 6> v{1, 1, 1, 0, 0, 0};
      std::int32_t h = NONEPT(), status = 0;
      // System 3 reads the linked transformation, system 1 does not. Case 6 stores the same link
      // under system 1, and that must not block the deletion.
      NEWHNG(1, 1, c.user == 4 ? 3 : 1, t, v, h, status);
      ASSERT_EQ(status, 0) << c.name;
      PELIP(e, 2, 10, h);
    }
    // The user is material 11, placed between 10 and 12, so the search has to go past a material
    // that does not refer to the transformation.
    if (c.user == 5) {
      material(10);
      const std::vector<float> v(28, 1.0f);
      std::int32_t m = NONEPT(), status = 0;
      NEWMAT(11, 27, v.data(), 28, m, status);
      ASSERT_EQ(status, 0) << c.name;
      PMATIP(m, 3, t);
      material(12);
    }
    DTRANS();
    std::int32_t p = NONEPT();
    GIPTRN(4, p);
    // With no real user the answer 4 deletes the record. In the other cases the command asks again
    // after the refusal, and the second answer ends it.
    if (c.user == 3 || c.user == 6) {
      EXPECT_EQ(p, NONEPT()) << c.name;
      EXPECT_EQ(times_said("USED BY"), 0u) << c.name;
    } else {
      EXPECT_EQ(p, t) << c.name;
      EXPECT_EQ(times_said(c.message), 1u) << c.name;
      // The total is checked as well as the exact text, so a second line naming a wrong kind of
      // user would fail the case.
      EXPECT_EQ(times_said("USED BY"), 1u) << c.name;
    }
  }
}

TEST_F(DeleteTest, UndefinedTransformationIsAskedAgain) {
  model({"5", "4"});
  transformation(4);
  DTRANS();
  EXPECT_EQ(times_said("TRANSFORMATION      5 UNDEFINED"), 1u);
  EXPECT_EQ(count(NUMTRN), 0);
}

// --- hinges -------------------------------------------------------------------------

TEST_F(DeleteTest, HingesOfTheSelectedElementsAreDeleted) {
  // The first answer selects element 1 and NO closes the selection.
  model({"1", "NO"});
  const std::int32_t e1 = beam(1, 1, 2);
  const std::int32_t e2 = beam(2, 2, 3);
  hinge(1, e1, 1);
  hinge(2, e1, 2);
  hinge(3, e2, 1);
  DHINGE();
  EXPECT_EQ(at(e1, 1, 10), NONEPT());
  EXPECT_EQ(at(e1, 2, 10), NONEPT());
  // Hinges 2 and 3 both sit at node 2, but on different elements. Only the one on the selected
  // element goes, so the deletion works by element end and not by node.
  EXPECT_NE(at(e2, 1, 10), NONEPT());
  EXPECT_EQ(count(NUMHNG), 1);
  EXPECT_EQ(times_said("HAVE HINGE UNDEFINED"), 0u);
}

TEST_F(DeleteTest, SevenElementsWithoutHingesAreNamedFiveTimesAndCounted) {
  model({"ALL"});
  for (std::int32_t i = 1; i <= 4; ++i) beam(i, i, i + 1);
  for (std::int32_t i = 5; i <= 7; ++i) beam(i, 1, 5);
  DHINGE();
  // The trailing blank matters: the closing line says ELEMENTS, so it does not match and only the
  // lines for single elements are counted.
  EXPECT_EQ(times_said("ELEMENT "), 5u);  // one line for each of the first five
  EXPECT_EQ(times_said("ELEMENT      1 HAVE HINGE UNDEFINED"), 1u);
  EXPECT_EQ(times_said("ELEMENT      6 HAVE HINGE UNDEFINED"), 0u);
  EXPECT_EQ(times_said("    7 ELEMENTS HAVE HINGE UNDEFINED"), 1u);
}

TEST_F(DeleteTest, SharedHingeRecordStaysWhileAnotherEndUsesIt) {
  model({"1", "NO"});
  const std::int32_t e1 = beam(1, 1, 2);
  const std::int32_t e2 = beam(2, 2, 3);
  const std::int32_t h = hinge(1, e1, 2);
  // The same record now hangs on end 2 of beam 1 and end 1 of beam 2. Deleting it with the first
  // would leave the second pointing at a record that is gone.
  PELIP(e2, 1, 10, h);
  DHINGE();
  EXPECT_EQ(at(e1, 2, 10), NONEPT());
  EXPECT_EQ(at(e2, 1, 10), h);
  std::int32_t number = 0, kind = 0, system = 0, link = 0;
  std::array<float, 6> v{};
  GHNGP(h, number, kind, system, link, v);  // still a hinge record
  EXPECT_EQ(number, 1);
  EXPECT_EQ(count(NUMHNG), 1);
}

// --- eccentricities ----------------------------------------------------------------

class EccentricityDeleteTest : public DeleteTest {
 protected:
  // Beams 1..4 from node 1 to node 5, aligned end to end, each with an
  // eccentricity at both ends.
  void chain(std::vector<std::string> lines) {
    model(std::move(lines));
    for (std::int32_t i = 1; i <= 4; ++i) beams_[i - 1] = beam(i, i, i + 1);
    // Three joints link the four beams, and each is written from both sides: end 2 of one beam
    // names the next, and end 1 of the next names it back.
    for (std::size_t i = 0; i + 1 < 4; ++i) {
      PELXTR(beams_[i], 2, beams_[i + 1], 1, 1);
      PELXTR(beams_[i + 1], 1, beams_[i], 1, 1);
    }
    // The numbers run from 1 to 8, two for each beam; the tests that expect nothing to be deleted
    // count on these eight records.
    std::int32_t number = 0;
    for (std::int32_t b : beams_)
      for (std::int32_t end = 1; end <= 2; ++end) eccentricity(++number, 1, {0, 0, 0.5f}, b, end);
  }

  std::array<std::int32_t, 4> beams_{};
};

// Only beam 1 is selected, yet beams 2 to 4 must lose their eccentricities too, because the
// command follows the links from the first element.
TEST_F(EccentricityDeleteTest, FirstElementOfAChainClearsTheWholeChain) {
  chain({"1", "NO"});
  DECC();
  for (std::int32_t b : beams_) {
    EXPECT_EQ(ecc_at(b, 1), NONEPT());
    EXPECT_EQ(ecc_at(b, 2), NONEPT());
  }
  EXPECT_EQ(count(NUMECC), 0);
  EXPECT_EQ(times_said("ECCENTRICITY UNDEFINED"), 0u);
}

// Beam 2 has a neighbour before it, so selecting it alone changes nothing, and it is not reported
// as lacking an eccentricity either.
TEST_F(EccentricityDeleteTest, ElementInsideAChainIsPassedOver) {
  chain({"2", "NO"});
  DECC();
  EXPECT_EQ(count(NUMECC), 8);
  EXPECT_EQ(times_said("ECCENTRICITY UNDEFINED"), 0u);
}

TEST_F(EccentricityDeleteTest, ChainElementsGetTheirZVectorsSquaredAgain) {
  // The first beam has no eccentricity of its own; the others are offset
  // 1 up at node 5's end of beam 4, so beam 4's stored z-vector was square
  // to a tilted flexible part.
  model({"1", "NO"});
  const std::int32_t b1 = beam(1, 1, 2);
  const std::int32_t b2 = beam(2, 2, 3);
  PELXTR(b1, 2, b2, 1, 1);
  PELXTR(b2, 1, b1, 1, 1);
  eccentricity(1, 1, {0, 0, 1}, b2, 2);
  // With end 2 raised by 1 over a length of 10, the flexible part runs along (10, 0, 1). The
  // vector (-1, 0, 10) is square to it, as -10 + 10 = 0, and its length is the root of 101, so r
  // scales it to unit length.
  const float r = 1.0f / std::sqrt(101.0f);
  for (std::int32_t k = 1; k <= 2; ++k) set_zvector(b2, k, {-r, 0, 10 * r});
  DECC();
  EXPECT_EQ(ecc_at(b2, 2), NONEPT());
  EXPECT_EQ(count(NUMECC), 0);
  const Vec z = zvector(b2, 1);
  EXPECT_NEAR(z[0], 0.0f, 1e-5f);  // square to the x axis again
  EXPECT_NEAR(z[2], 1.0f, 1e-5f);
  // Beam 1 is still named, as it had no eccentricity of its own, although the one on beam 2 was
  // deleted through it.
  EXPECT_EQ(times_said("ELEMENT      1 HAVE ECCENTRICITY UNDEFINED"), 1u);
}

// The same recomputation for a beam without links: once the offset is gone the axis lies along x,
// and the tilted z-vector must return to (0, 0, 1).
TEST_F(EccentricityDeleteTest, SingleBeamLosesItsEccentricityAndItsZVectorIsRecomputed) {
  model({"1", "NO"});
  const std::int32_t b = beam(1, 1, 2);
  eccentricity(1, 1, {0, 0, 1}, b, 2);
  const float r = 1.0f / std::sqrt(101.0f);
  for (std::int32_t k = 1; k <= 2; ++k) set_zvector(b, k, {-r, 0, 10 * r});
  DECC();
  EXPECT_EQ(ecc_at(b, 2), NONEPT());
  const Vec z = zvector(b, 1);
  EXPECT_NEAR(z[0], 0.0f, 1e-5f);
  EXPECT_NEAR(z[2], 1.0f, 1e-5f);
}

TEST_F(EccentricityDeleteTest, SharedRecordStaysWhileAnotherEndUsesIt) {
  model({"1", "NO"});
  const std::int32_t b1 = beam(1, 1, 2);
  const std::int32_t b2 = beam(2, 3, 4);
  const std::int32_t shared = eccentricity(1, 1, {0, 0, 0.5f}, b1, 1);
  // The two beams share a record but no node or link, so beam 2 is not reached as part of a chain
  // and its end must keep the record.
  PELIP(b2, 2, 9, shared);
  DECC();
  EXPECT_EQ(ecc_at(b1, 1), NONEPT());
  EXPECT_EQ(ecc_at(b2, 2), shared);
  EXPECT_EQ(count(NUMECC), 1);
}

TEST_F(EccentricityDeleteTest, ElementsWithoutEccentricityAreNamedFiveTimesAndCounted) {
  model({"ALL"});
  for (std::int32_t i = 1; i <= 7; ++i) beam(i, 1, 5);
  DECC();
  EXPECT_EQ(times_said("ELEMENT "), 5u);
  EXPECT_EQ(times_said("    7 ELEMENTS HAVE ECCENTRICITY UNDEFINED"), 1u);
}

TEST_F(EccentricityDeleteTest, NothingHappensWithoutASelection) {
  // NO as the first answer closes the selection while it is empty; the command then reports this
  // and leaves all eight records.
  chain({"NO"});
  DECC();
  EXPECT_EQ(count(NUMECC), 8);
  EXPECT_EQ(times_said("NO ELEMENTS SELECTED"), 1u);
}

}  // namespace
}  // namespace blm
