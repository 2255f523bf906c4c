// Tests of the concept choice of DISPLAY MEMBER-CONCEPT, PILE-CONCEPT and
// CONCEPTS: which elements end up marked in the display digit, the count
// and the status, through the dialogue as typed.
#include <array>
#include <string>
#include <vector>

#include "jacket/templates/templates.h"
#include "jacket/templates/templates_test_support.h"

namespace blm::tmpl_test {
namespace {

constexpr std::int32_t kDigit = 2;

class SelconTest : public TemplatesTest {
 protected:
  // Beams 11..16 in a row along X. Members M1 (11, 12) and LONGNAME (13),
  // main pile P1 (14), pile group G1 (15); 16 belongs to no concept. The
  // set SETNAME1 is a name but no concept. Element 16 carries a display
  // mark from an earlier command.
  void concept_model(std::vector<std::string> lines) {
    model_lines(std::move(lines));
    for (std::int32_t n = 1; n <= 7; ++n) node(n, static_cast<float>(n), 0, 0);
    for (std::int32_t e = 11; e <= 16; ++e) element(15, e, e - 10, e - 9);
    concept_of("M1", 3, 0, {11, 12});
    concept_of("LONGNAME", 3, 0, {13});
    concept_of("P1", 6, 7, {14});
    concept_of("G1", 6, 10, {15});
    make_set("SETNAME1", {}, {});
    PELTG(element_of(16), kDigit, 1);
  }

  static std::vector<std::int32_t> marked() {
    std::vector<std::int32_t> numbers;
    std::int32_t e = NONEPT();
    for (GELFST(e); e != NONEPT(); GELNXT(e, e)) {
      std::int32_t value = 0;
      GELTG(e, kDigit, value);
      std::int32_t number = 0;
      GELIDT(e, 206, number);
      if (value == 1) numbers.push_back(number);
    }
    return numbers;
  }
};

struct Case {
  std::int32_t mode;
  std::vector<std::string> lines;
  std::vector<std::int32_t> marked;
  std::int32_t count;
  std::int32_t status;
  const char* message;  // a line that must have been shown, or nullptr
};

TEST_F(SelconTest, ChoicesByNameAllAndElement) {
  const Case cases[] = {
      // By name: a member's elements; a pile's name under MEMBER-CONCEPT
      // marks nothing and the next name is asked.
      {1, {"BY-NAME", "M1", "NO"}, {11, 12}, 2, 0, nullptr},
      {1, {"BY-NAME", "P1", "NO"}, {}, 0, 0, "More names"},
      {1, {"BY-NAME", "M1", "LONGNAME", "M1", "NO"}, {11, 12, 13}, 3, 0, nullptr},
      {2, {"PILE-GROUP", "BY-NAME", "P1", "G1", "NO"}, {15}, 1, 0, nullptr},
      // All concepts of the kind and pile type.
      {2, {"MAIN", "ALL"}, {14}, 1, 0, nullptr},
      {2, {"ALL", "ALL"}, {14, 15}, 2, 0, nullptr},
      {3, {"ALL"}, {11, 12, 13, 14, 15}, 5, 0, nullptr},
      // By element: the whole concept of a chosen element; an element in no
      // concept is unmarked and taken off the count, one in a concept of
      // another kind is unmarked and stays counted.
      {1, {"BY-ELEMENT", "11", "NO"}, {11, 12}, 2, 1, nullptr},
      {1, {"BY-ELEMENT", "16", "NO"}, {}, 0, 1, nullptr},
      {1, {"BY-ELEMENT", "14", "NO"}, {}, 1, 1, nullptr},
      {3, {"BY-ELEMENT", "12", "14", "NO"}, {11, 12, 14}, 3, 1, nullptr},
      {1, {"BY-ELEMENT", "NO"}, {}, 0, -2, nullptr},
      // END leaves the marks as they were.
      {1, {"END"}, {16}, 0, -1, nullptr},
      {2, {"END"}, {16}, 0, -1, nullptr},
      {2, {"MAIN", "END"}, {16}, 0, -1, nullptr},
  };
  for (const Case& c : cases) {
    concept_model(c.lines);
    std::int32_t count = -7, selection = -7, status = -7;
    std::array<std::int32_t, 3> plane{NONEPT(), NONEPT(), NONEPT()};
    SELCON(kDigit, c.mode, count, selection, plane, status);
    const std::string what = std::to_string(c.mode) + " " + c.lines[0];
    EXPECT_EQ(marked(), c.marked) << what;
    EXPECT_EQ(count, c.count) << what;
    EXPECT_EQ(status, c.status) << what;
    if (c.message != nullptr) {
      EXPECT_TRUE(said(c.message)) << what;
    }
  }
}

// Refused names are asked again; a name that is no concept sends the user
// back to the option list. Only the first name of the call is asked with
// "Give name", every later one with "More names".
TEST_F(SelconTest, NameRefusals) {
  const Case cases[] = {
      {1, {"BY-NAME", "ABCDEFGHI", "LONGNAME", "NO"}, {13}, 1, 0,
       "     * Name limited to 8 characters"},
      {1, {"BY-NAME", "UNKNOWN1", "M1", "NO"}, {11, 12}, 2, 0,
       "     * The name UNKNOWN1 is undefined. Please give a new name"},
      {1, {"BY-NAME", "SETNAME1", "ALL"}, {11, 12, 13}, 3, 0,
       "     * The name SETNAME1 is not a concept name"},
      {1, {"BY-NAME", "SETNAME1", "END"}, {}, 0, -1, "The name SETNAME1 is not a concept name"},
      {1, {"BY-NAME", "SETNAME1", "BY-NAME", "M1", "NO"}, {11, 12}, 2, 0, " More names?"},
  };
  for (const Case& c : cases) {
    concept_model(c.lines);
    std::int32_t count = -7, selection = -7, status = -7;
    std::array<std::int32_t, 3> plane{NONEPT(), NONEPT(), NONEPT()};
    SELCON(kDigit, c.mode, count, selection, plane, status);
    const std::string what = c.lines[1];
    EXPECT_EQ(marked(), c.marked) << what;
    EXPECT_EQ(count, c.count) << what;
    EXPECT_EQ(status, c.status) << what;
    EXPECT_TRUE(said(c.message)) << what;
    EXPECT_EQ(times_said(" Give name?"), 1) << what;
  }
}

}  // namespace
}  // namespace blm::tmpl_test
