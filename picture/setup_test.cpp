// Start-up, parameter block, picture flags, identification and the
// numbered messages of the picture module.
#include "picture/setup.h"

#include <gtest/gtest.h>

#include "picture/devices.h"
#include "picture/picmsg.h"
#include "picture/picture_test_support.h"
#include "picture/request.h"
#include "picture/state.h"
#include "picture/views.h"

namespace blm {
namespace {

using picture_test::ends_in_system_error;
using picture_test::fake;
using picture_test::PictureTest;

// Gives the tests a readable view of the message buffer. Several tests read start-up values
// without starting the module themselves, so they rely on PictureTest leaving it started.
class SetupTest : public PictureTest {
 protected:
  // Lines in the message buffer, trimmed.
  static std::vector<std::string> buffer() {
    const MessageState& m = message_state();
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < m.line_count; ++i) {
      // The buffer is one string of fixed 80-character lines without separators, so line i begins
      // at 80 * i; the third line begins at 160.
      std::string line = m.buffer.substr(static_cast<std::size_t>(i) * 80, 80);
      // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
      // line is erased.
      line.erase(line.find_last_not_of(' ') + 1);
      // A blank line comes back as one blank, which keeps it apart from a line that was never put:
      // message -1005 must end with such a line.
      out.push_back(line.empty() ? " " : line);
    }
    return out;
  }
};

TEST_F(SetupTest, MessagesAreFoundByTheirNumber) {
  struct Case {
    std::int32_t number;
    std::vector<std::string> lines;
  };
  // An empty list is a valid number that leaves no text, as for -1008, -3007 and -3009. Such a
  // number must return quietly, unlike the illegal ones in the next test.
  const Case cases[] = {
      {-1001, {"DIVISION BY ZERO"}},
      {-1005, {"BOTH HAIR-CROSS INDICATED POINTS MUST", "BE INSIDE SAME VIEWPORT.", " "}},
      {-1008, {}},
      {-1012, {"MAXIMUM NUMBER OF ACTIVE DEVICES IS 4.", "RESTART PROGRAM RUN IF NEW DEVICE IS NECESSARY"}},
      {-1013, {"NO CURRENT DEVICE"}},
      {-2001, {"LENGTH OF VECTOR FOR EYEPOINT", "DIRECTION IS ZERO"}},
      {-2010, {"WRONG COLOUR INDICATOR:  $$$"}},
      {-2013, {"WRONG IAX ARRAY VALUE"}},
      {-3001, {"SYMSTR HAS NOT BEEN CALLED"}},
      {-3006, {"NOT CALLED SYMSTR OR SYMSIZ"}},
      {-3007, {}},
      {-3009, {}},
  };
  for (const Case& c : cases) {
    MSGCLR();
    PICMSG(c.number);
    EXPECT_EQ(buffer(), c.lines) << c.number;
  }
}

TEST_F(SetupTest, NumbersOutsideTheGroupsAreProgrammingErrors) {
  // The first six numbers lie directly outside the ends of the three groups, -1001 to -1013, -2001
  // to -2013 and -3001 to -3009, so a limit that is off by one shows up here.
  for (std::int32_t number : {-1000, -1014, -2000, -2014, -3000, -3010, -999, -4001, 0, 5}) {
    // Without this, the text logged for an earlier number would satisfy said() for the present
    // one.
    testing_messages::lines().clear();
    MSGCLR();
    EXPECT_TRUE(ends_in_system_error([&] { PICMSG(number); }, "PICMSG")) << number;
    EXPECT_TRUE(said("ILLEGAL MESSAGE NUMBER")) << number;
    // The number is expected right-aligned in six columns: -1000 gets one blank, 5 gets five. The
    // blank count is unsigned, so a number added to the list must not be longer than six
    // characters.
    EXPECT_TRUE(said("MSGNUM = " + std::to_string(number).insert(0, 6 - std::to_string(number).size(), ' ')))
        << number;
  }
}

TEST_F(SetupTest, StartUpKeepsTheParameterBlockAndTheDisplayDevice) {
  EXPECT_EQ(GETIPP(7), 2);
  EXPECT_EQ(GETIPP(25), 21);
  EXPECT_FLOAT_EQ(GETRPP(6), 10.0f);
  EXPECT_FLOAT_EQ(GETRPP(1), 1.5f);
  EXPECT_FLOAT_EQ(GETRPP(12), 0.0f);
  EXPECT_EQ(IGDEV(), 1);
  const PictureState& s = picture_state();
  // After start-up the display device is chosen but not opened: its slot is already in a current
  // state while the index s.current is still 0.
  EXPECT_EQ(s.slot[1].state, kCurrentNotOpen);
  EXPECT_EQ(s.slot[2].code, -1);
  EXPECT_EQ(s.current, 0);
  EXPECT_EQ(GETPKD(), 1);
  EXPECT_EQ(s.view[1].active, 1);
  EXPECT_EQ(s.view[1].unzoomed, 1);
  EXPECT_EQ(NUMVPT(), 1);

  // Parameter numbers count from 1 and the arrays from 0, so number 9 lands in ints[8] and real
  // number 8 in reals[7].
  SETIPR(9, 13);
  PUTRPP(8, 3.5f);
  EXPECT_EQ(picture_parameters().ints[8], 13);
  EXPECT_FLOAT_EQ(picture_parameters().reals[7], 3.5f);
}

// The command input names its terminal unit before the picture module
// starts: starting must not forget it, or no request typed at the terminal
// would reach the picture window.
TEST_F(SetupTest, StartUpKeepsTheTerminalUnit) {
  PMNUNI(5);
  picture_test::start_module();
  EXPECT_EQ(picture_state().window.request.terminal_unit, 5);
  // The unit survives a start, so it is put back here; a later start would not clear the 5.
  PMNUNI(0);
}

TEST_F(SetupTest, DefaultsReachTheKernelAndTheColourMap) {
  // The module has been started once already; clearing the log and starting again makes the counts
  // below belong to a single start.
  fake().calls.clear();
  picture_test::start_module();
  const auto escape = calls("CESCAP");
  ASSERT_EQ(escape.size(), 1u);
  // 64 is the character code of '@', the default escape character in the state block.
  EXPECT_EQ(escape[0].v[0], 64.0f);
  ASSERT_EQ(calls("CLANG").size(), 1u);
  EXPECT_EQ(calls("CLANG")[0].v[0], 1.0f);
  EXPECT_EQ(calls("CFONT")[0].v[0], 1.0f);
  const PictureState& s = picture_state();
  EXPECT_EQ(s.device_index[19], 1);
  EXPECT_EQ(s.device_index[21], 0);
  EXPECT_EQ(s.device_index[5], -1);
  EXPECT_EQ(std::string(s.title.data(), 14), "KUVRA Graphics");
  EXPECT_EQ(s.title_length, 14);
  EXPECT_EQ(s.paper_width, 210);
  EXPECT_EQ(s.paper_height, 297);
  EXPECT_EQ(s.orientation, 1);
  EXPECT_EQ(s.colour_count, 24);
}

TEST_F(SetupTest, OnlyOneTwoOrFourViews) {
  const std::array<std::int32_t, 10> styles{};
  EXPECT_TRUE(ends_in_system_error([&] { PICDEF(styles, 3); }, "PICDEF"));
  EXPECT_TRUE(said("NUMBER OF VIEWPORTS MUST BE 1, 2 OR 4"));
}

TEST_F(SetupTest, ParameterIndicesAreChecked) {
  EXPECT_TRUE(ends_in_system_error([] { GETIPP(0); }, "GETIPP"));
  // 26 is one past the highest index and 0 above is one below the lowest; 25 is answered in the
  // start-up test.
  EXPECT_TRUE(ends_in_system_error([] { PUTRPP(26, 1.0f); }, "PUTRPP"));
}

TEST_F(SetupTest, PictureFlags) {
  std::int32_t value = 7;
  PICFLG(1, value);
  // Operation 1 stores and operation 2 answers through the same argument, so it is overwritten
  // first: the 7 can then only come from the stored flag.
  value = 0;
  PICFLG(2, value);
  EXPECT_EQ(value, 7);

  value = 3;
  PICFLG(3, value);  // neither stored nor answered
  EXPECT_EQ(value, 3);
  PICFLG(2, value);
  EXPECT_EQ(value, 7);

  SETHID(1);
  SETPRS(2);
  SETPKD(0);
  EXPECT_EQ(IGHID(), 1);
  EXPECT_EQ(IGPRS(), 2);
  EXPECT_EQ(GETPKD(), 0);
}

TEST_F(SetupTest, LastGraphicsErrorIsTheKernels) {
  fake().last_error = 91;
  std::int32_t e = 0;
  IGGERR(e);
  EXPECT_EQ(e, 91);
  CLRGER();
  IGGERR(e);
  EXPECT_EQ(e, 0);
}

TEST_F(SetupTest, IdentificationIsBlankPadded) {
  // All six fields are prefilled with x, so any position the routine leaves unwritten fails the
  // comparison, including in the two fields that must come back blank.
  std::string tag(30, 'x'), description(30, 'x'), version(30, 'x'), f4(30, 'x'), f5(30, 'x'),
      date(30, 'x');
  PICIDN(tag, description, version, f4, f5, date);
  EXPECT_EQ(tag, fitted_text("IMAJ", 30));
  EXPECT_EQ(description, fitted_text("KUVRA Picture Module", 30));
  EXPECT_EQ(version, fitted_text("7.1-02", 30));
  EXPECT_EQ(f4, std::string(30, ' '));
  EXPECT_EQ(f5, std::string(30, ' '));
  EXPECT_EQ(date, fitted_text("10-FEB-2004", 30));
}

}  // namespace
}  // namespace blm
