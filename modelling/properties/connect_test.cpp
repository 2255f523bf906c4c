// PROPERTY CONNECT.
#include "modelling/properties/connect.h"

#include <gtest/gtest.h>

#include "modelling/properties/mat_test_support.h"

namespace blm {
namespace {

// Drives CONNCM with scripted answers against a small model and checks both the database and the
// messages printed. A test hands its typed lines and a setup callback to run, or builds the model
// itself when it needs several in turn; the callback stores nodes, elements and properties
// directly, and CONNCM then consumes the lines. Results are read back through the same element
// pointers that the command writes. Because the questions share one stream of answers, the order
// of the typed lines decides which question each one reaches.
class ConnectTest : public mat_test::MatTest {
 protected:
  // A new model prepared by SETUP, then the handler with LINES typed.
  template <class Setup>
  void run(std::vector<std::string> lines, Setup setup) {
    begin(std::move(lines));
    // The setup has to come before CONNCM: with no section or material defined, the command
    // refuses the choice and never reaches the number question.
    setup();
    CONNCM(status_);
  }

  // INDEX is the node index along the element, and code 8 is the slot connect_section writes. The
  // result stays NONEPT() when that slot is empty.
  static std::int32_t section_at(std::int32_t element_number, std::int32_t index) {
    std::int32_t pointer = NONEPT();
    GELIP(element_of(element_number), index, 8, pointer);
    return pointer;
  }
  // A material belongs to the element as a whole, hence index 0, whereas sections are held per
  // node index.
  static std::int32_t material_of(std::int32_t element_number) {
    std::int32_t pointer = NONEPT();
    GELIP(element_of(element_number), 0, 7, pointer);
    return pointer;
  }
  // Node NUMBER with its three rotations missing (a truss node).
  static std::int32_t truss_node(std::int32_t number, float x) {
    const std::int32_t pointer = node(number, x, 0, 0);
    // The three -1 codes take out the rotations, so the node counts 3 degrees of freedom against 6
    // for a plain node.
    const std::array<std::int32_t, 6> codes = {0, 0, 0, -1, -1, -1};
    std::int32_t boundary = NONEPT(), status = 0;
    NEWBND(0, codes, NONEPT(), boundary, status);
    EXPECT_EQ(status, 0);
    PNODIP(pointer, 0, 2, boundary);
    return pointer;
  }
  // A shim material whose second and third values are the degrees of freedom wanted at element
  // nodes 1 and 2; dof_match reads just these two.
  static std::vector<float> shim(float n1, float n2) {
    std::vector<float> values(81, 0.0f);
    values[0] = 1.0f;
    values[1] = n1;
    values[2] = n2;
    return values;
  }

  // Starts at a value CONNCM does not return, so a later -1 must come from the command.
  std::int32_t status_ = -99;
};

// The empty line accepts the proposed number, which is 1 in the first cycle. Element 4, of type
// 18, is the one refused.
TEST_F(ConnectTest, ASectionGoesToTheBeamLikeElementsOnly) {
  std::int32_t pipe = NONEPT();
  run({"SECTION", "", "ALL", "END"}, [&] {
    pipe = section(1, 2);
    const std::int32_t a = node(1, 0, 0, 0), b = node(2, 1, 0, 0), c = node(3, 2, 0, 0);
    element(15, 1, {a, b});
    element(15, 2, {b, c});
    element(10, 3, {a, c});
    element(18, 4, {c});
  });
  EXPECT_EQ(section_at(1, 1), pipe);
  EXPECT_EQ(section_at(2, 1), pipe);
  EXPECT_EQ(section_at(3, 1), pipe);
  EXPECT_TRUE(said("ELEMENT      4 OF ILLEGAL TYPE"));
  EXPECT_EQ(times_said("OF ILLEGAL TYPE"), 1);
  EXPECT_TRUE(said("SECTION NUMBER? /1/"));
  EXPECT_EQ(status_, -1);
}

// Types 15 and 10 normally take a section, so both refusals here come from section type 8 alone.
TEST_F(ConnectTest, AThicknessSectionIsTakenByNoElement) {
  run({"SECTION 4 ALL", "END"}, [] {
    section(4, 8);
    const std::int32_t a = node(1, 0, 0, 0), b = node(2, 1, 0, 0);
    element(15, 1, {a, b});
    element(10, 2, {a, b});
  });
  EXPECT_EQ(section_at(1, 1), NONEPT());
  EXPECT_EQ(section_at(2, 1), NONEPT());
  EXPECT_EQ(times_said("OF ILLEGAL TYPE"), 2);
}

TEST_F(ConnectTest, EachMaterialKindGoesToItsElementTypes) {
  struct Case {
    std::int32_t kind;
    std::vector<std::int32_t> taking;  // element types that take it
  };
  const Case cases[] = {
      {1, {10, 15, 23, 45}}, {13, {16}}, {14, {17}}, {15, {18}}, {16, {19}},
  };
  const std::vector<std::int32_t> types = {10, 15, 16, 17, 18, 19, 23, 45};
  for (const Case& c : cases) {
    type({"MATERIAL 1 ALL", "END"});
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    const std::int32_t m = material(1, c.kind, std::vector<float>(23, 1.0f));
    std::vector<std::int32_t> nodes;
    for (std::int32_t n = 1; n <= 3; ++n) nodes.push_back(node(n, static_cast<float>(n), 0, 0));
    for (std::size_t i = 0; i < types.size(); ++i) {
      // Types 18 and 19 get one node, type 23 three and the rest two.
      const std::int32_t count = types[i] == 18 || types[i] == 19 ? 1 : types[i] == 23 ? 3 : 2;
      element(types[i], static_cast<std::int32_t>(i + 1),
              std::vector<std::int32_t>(nodes.begin(), nodes.begin() + count));
    }
    CONNCM(status_);
    for (std::size_t i = 0; i < types.size(); ++i) {
      const bool takes =
          std::find(c.taking.begin(), c.taking.end(), types[i]) != c.taking.end();
      EXPECT_EQ(material_of(static_cast<std::int32_t>(i + 1)), takes ? m : NONEPT())
          << "kind " << c.kind << " type " << types[i];
    }
    // Four refusals are named one by one; seven give five names and the count.
    const bool counted = c.taking.size() == 1;
    // The trailing blanks keep the total line, which reads ELEMENTS, out of this count.
    EXPECT_EQ(times_said("ELEMENT      "), counted ? 5 : 4) << "kind " << c.kind;
    EXPECT_EQ(said("   7 ELEMENTS OF ILLEGAL TYPE"), counted) << "kind " << c.kind;
  }
}

// With counts 6 and 3, material 1 suits nodes 5 and 6 and replaces the old one. Material 2 wants 6
// at node 6, which has 3, so the element keeps what it had. A mismatch has its own message and is
// not counted as an illegal type.
TEST_F(ConnectTest, AShimMaterialNeedsTheDegreesOfFreedomOfBothNodes) {
  std::int32_t fits = NONEPT(), old = NONEPT();
  run({"MATERIAL 1 ALL", "MATERIAL 2 ALL", "END"}, [&] {
    fits = material(1, 31, shim(6.0f, 3.0f));
    material(2, 32, shim(6.0f, 6.0f));
    old = material(3, 1, {1, 1, 1, 1, 1});
    const std::int32_t e = element(40, 1, {node(5, 0, 0, 0), truss_node(6, 1)});
    PELIP(e, 0, 7, old);
  });
  EXPECT_EQ(material_of(1), fits);
  EXPECT_TRUE(said("MATERIAL AND NODE      6 HAVE DIFFERENT NO. OF"));
  EXPECT_TRUE(said("DEGREES OF FREEDOM.  MATERIAL IS NOT CONNECTED"));
  EXPECT_TRUE(said("TO ELEMENT      1"));
  EXPECT_FALSE(said("OF ILLEGAL TYPE"));

  // Counts 6 and 6 on a fresh element: it keeps its old material.
  type({"MATERIAL 2 ALL", "END"});
  restart("/STATUS=NEW /NAME=M");
  ASSERT_EQ(open_model(), 0);
  material(2, 32, shim(6.0f, 6.0f));
  old = material(3, 1, {1, 1, 1, 1, 1});
  const std::int32_t e = element(40, 1, {node(5, 0, 0, 0), truss_node(6, 1)});
  PELIP(e, 0, 7, old);
  CONNCM(status_);
  EXPECT_EQ(material_of(1), old);
  EXPECT_TRUE(said("MATERIAL AND NODE      6 HAVE DIFFERENT NO. OF"));
}

// Kind 13 goes to element type 16 only, so every type 15 element is refused. Five refusals are all
// named; with seven, five are named and a total follows.
TEST_F(ConnectTest, MoreThanFiveRefusalsAreCountedFiveAreNot) {
  for (const std::int32_t refused : {5, 7}) {
    type({"MATERIAL 1 ALL", "END"});
    restart("/STATUS=NEW /NAME=M");
    ASSERT_EQ(open_model(), 0);
    material(1, 13, {1.0f});
    const std::int32_t a = node(1, 0, 0, 0), b = node(2, 1, 0, 0);
    for (std::int32_t n = 1; n <= refused; ++n) element(15, n, {a, b});
    CONNCM(status_);
    EXPECT_EQ(times_said("ELEMENT      "), 5) << refused;
    EXPECT_EQ(said("   7 ELEMENTS OF ILLEGAL TYPE"), refused == 7) << refused;
  }
}

// Sections are stored in the order 5, 3, 8, so connecting 3 proposes 8, not 5. Nothing follows 8,
// so the next empty line means END, and the last one accepts END at the opening question.
TEST_F(ConnectTest, TheNextNumberProposedFollowsInDatabaseOrderThenEnd) {
  run({"SECTION 3 ALL", "SECTION", "", "ALL", "SECTION", "", ""}, [] {
    section(5, 2);
    section(3, 2);
    section(8, 2);
    element(15, 1, {node(1, 0, 0, 0), node(2, 1, 0, 0)});
  });
  EXPECT_TRUE(said("SECTION NUMBER? /8/"));
  EXPECT_TRUE(said("SECTION NUMBER? /END/"));
  // END at the number question makes END the default of the next question.
  EXPECT_TRUE(said("CONNECT SECTION OR MATERIAL? /END/"));
  std::int32_t eight = NONEPT();
  GIPSCT(8, eight);
  EXPECT_EQ(section_at(1, 1), eight);
  EXPECT_EQ(status_, -1);
}

// A section at node index 2 marks the element as varying. The new section goes to index 1, and
// indices 2 and 3 are cleared so that no old value remains along the element.
TEST_F(ConnectTest, AVaryingSectionIsReplacedByOneSection) {
  std::int32_t pipe = NONEPT();
  run({"SECTION 2 ALL", "END"}, [&] {
    const std::int32_t first = section(1, 2);
    pipe = section(2, 2);
    const std::int32_t e = element(23, 1, {node(1, 0, 0, 0), node(2, 1, 0, 0), node(3, 2, 0, 0)});
    PELIP(e, 1, 8, first);
    PELIP(e, 2, 8, first);
    PELIP(e, 3, 8, first);
  });
  EXPECT_EQ(section_at(1, 1), pipe);
  EXPECT_EQ(section_at(1, 2), NONEPT());
  EXPECT_EQ(section_at(1, 3), NONEPT());
}

// After a refused number only the number is asked again, so the second line starts with 2 and does
// not repeat MATERIAL.
TEST_F(ConnectTest, UndefinedNumbersAreAskedAgain) {
  run({"MATERIAL 4", "2 ALL", "SECTION 9", "1 ALL", "END"}, [] {
    section(1, 2);
    material(2, 1, {1, 1, 1, 1, 1});
    element(15, 1, {node(1, 0, 0, 0), node(2, 1, 0, 0)});
  });
  EXPECT_TRUE(said("MATERIAL      4 UNDEFINED"));
  EXPECT_TRUE(said("SECTION      9 UNDEFINED"));
  EXPECT_NE(material_of(1), NONEPT());
  EXPECT_NE(section_at(1, 1), NONEPT());
}

// Each refusal returns to the opening question with END as its default, so that prompt appears
// twice before the empty line accepts it.
TEST_F(ConnectTest, NoSectionOrMaterialDefinedMakesEndTheDefault) {
  run({"SECTION", "MATERIAL", ""}, [] {});
  EXPECT_TRUE(said("NO SECTION DEFINED"));
  EXPECT_TRUE(said("NO MATERIAL DEFINED"));
  EXPECT_EQ(times_said("CONNECT SECTION OR MATERIAL? /END/"), 2);
  EXPECT_EQ(status_, -1);
}

// The first cycle is stored before the second begins, so aborting the material selection leaves
// the section connected. The material was already chosen but is stored only after a completed
// selection.
TEST_F(ConnectTest, AnAbortedSelectionEndsTheCommandAndKeepsEarlierCycles) {
  std::int32_t pipe = NONEPT();
  run({"SECTION 1 ALL", "MATERIAL 1 .."}, [&] {
    pipe = section(1, 2);
    material(1, 1, {1, 1, 1, 1, 1});
    element(15, 1, {node(1, 0, 0, 0), node(2, 1, 0, 0)});
  });
  EXPECT_EQ(section_at(1, 1), pipe);
  EXPECT_EQ(material_of(1), NONEPT());
  EXPECT_EQ(status_, -1);
}

}  // namespace
}  // namespace blm
