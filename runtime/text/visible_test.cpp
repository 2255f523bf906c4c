// Control characters shown visibly: what a terminal would act on never
// passes, what a person reads passes as it is.
#include <gtest/gtest.h>

#include <string>

#include "runtime/text/text.h"

namespace blm {
namespace {

using namespace std::string_literals;

TEST(VisibleText, ControlBytesAreShownAndTextIsKept) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"PLAIN TEXT 123 ;$'\"", "PLAIN TEXT 123 ;$'\""},
      {"\x1b[2J", "^[[2J"},                      // clear screen
      {"A\0B"s, "A^@B"},                         // NUL
      {"A\x7f" "B", "A^?B"},                     // DEL
      {"\x1b]0;title\x07", "^[]0;title^G"},      // retitle the window
      {"A\tB\rC\nD", "A^IB^MC^JD"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},    // UTF-8 kept
      {"\xe2\x82\xac", "\xe2\x82\xac"},              // a three-byte character
      {"\xe9t\xe9", "\xe9t\xe9"},                    // Latin-1 letters kept
      {"\x9b" "2J", "M-^[2J"},                       // a lone C1 byte (CSI)
      {"\xc2\x9b" "2J", "M-^[2J"},                   // CSI as a UTF-8 character
      {"\xc2\xa0", "\xc2\xa0"},                      // no-break space is text
      {"\xc3", "\xc3"},                              // a cut character is kept as a byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VisibleText(c.in), c.out) << c.out;
    // Shown once more it stays the same.
    EXPECT_EQ(VisibleText(VisibleText(c.in)), c.out) << c.out;
  }
}

TEST(VisibleText, LineFeedsStayWhenAsked) {
  EXPECT_EQ(VisibleText("A\nB\x1b", true), "A\nB^[");
  EXPECT_EQ(VisibleText("A\nB", false), "A^JB");
}

}  // namespace
}  // namespace blm
