/*
 * Checks that message numbers expand to the expected lines in the shared message buffer, that new
 * lines go after those already there, and that a number without a message ends the run. Each table
 * case has BLMMSG fill a cleared buffer and compares the drained lines as a whole, so a missing,
 * extra or reordered line fails. The stopping cases run in a death-test child process whose log is
 * sent to standard error for matching.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/vocab/test_support.h"
#include "control/vocab/vocab.h"
#include "runtime/messages/messages.h"

namespace blm {
namespace {

class MessageCatalogue : public testing_support::MessagesReady {};
// GoogleTest runs suites whose names end in DeathTest before the others, so these cases have their
// own fixture name.
class MessageCatalogueDeathTest : public testing_support::MessagesReady {};

using testing_support::drain_messages;
using testing_support::with_stdout_on_stderr;

using Lines = std::vector<std::string>;

// Clearing first keeps lines from an earlier case out of the result. An empty line has length 0
// and is kept; draining stops only at a negative length.
std::vector<std::string> message_lines(std::int32_t number) {
  MSGCLR();
  BLMMSG(number);
  return drain_messages();
}

// First and last message of each group, every multi-line shape, the empty
// line, the widest field and the texts with quotes and the F marker.
TEST_F(MessageCatalogue, MessagesHoldTheirLines) {
  // The "$" fields stay unfilled here, so their widths are checked too: -101 must leave exactly
  // six.
  const struct {
    std::int32_t number;
    Lines lines;
  } cases[] = {
      {-1, {"ILLEGAL VALUE OF $$$$$$ = $$$$$$$$$$"}},
      {-5, {"ERROR WHEN OPENING $$$$$$$$$$ FILE", std::string(60, '$')}},
      {-8,
       {"MODEL FILE NOT MADE BY BELMOKAR", "    PROGRAM WHICH MADE THE MODEL FILE :",
        "    $$$$$$$$$$$$$$$$$$$$$"}},
      {-16, {"NO PROMPT CORRESPONDING TO", "IPMT = $$$$$$$$"}},
      {-32, {"ILLEGAL LEG SPACING"}},
      {-101, {"NODE $$$$$$ ALREADY DEFINED"}},
      {-117,
       {"WARNING: ONLY COORDINATES WILL BE TRANSFORMED",
        "         B.C. AND LOADS WILL NOT BE TRANSFORMED"}},
      {-118, {"NODE ALREADY SELECTED"}},
      {-201, {"ELEMENT HAS ZERO LENGTH"}},
      {-233,
       {"WARNING: CHANGE INITIAL-CONDITION WILL OVERIDE ALREADY DEFINED",
        "         CONDITIONS FOR THOSE NODES WHICH HAVE SUCH DEFINED"}},
      {-249, {"CURRENT ELEMENT: $$$$$$"}},
      {-301, {"ELEMENT $$$$$$ UNDEFINED"}},
      {-326, {"PROJECTION IN EXISTING NODE"}},
      {-401, {"MASS ACCUMULATED ON NODE $$$$$$"}},
      {-440, {"LIN.DEP. FACTOR IS >1.0 OR <0.0"}},
      {-601, {"ILLEGAL VALUE OF SHRINK FACTOR"}},
      {-607, {"USE \"DISPLAY\" COMMAND FIRST"}},
      {-609, {"CURRENT DEVICE IS : $$$$$$$$$$$$$$$$$$$$$$$$$"}},
      {-701, {"SECTION $$$$$$ IS OUTSIDE LEGAL RANGE"}},
      {-738, {"CHANGE OF SECTION TYPE", "   DOUBLE BOTTOM"}},
      {-742,
       {"MATERIAL AND NODE $$$$$$ HAVE DIFFERENT NO. OF",
        "DEGREES OF FREEDOM.  MATERIAL IS NOT CONNECTED", "TO ELEMENT $$$$$$"}},
      {-745,
       {"WARNING: ABS(IYZ) >= SQRT( IY * IZ )", "         THIS WILL RESULT IN ZERO OR NEGATIVE",
        "         MOMENT OF INERTIA ABOUT PRINCIPAL AXES"}},
      {-801, {"NODE $$$$$$ HAS BOUNDRY CONDITION"}},
      {-808, {"$$$$ NODES HAVE PRESCRIBED LOAD"}},
      {-901, {"ABORTED READING OF SUPER ELEMENT", "SUPER ELEMENT IS NOT COMPLETE"}},
      {-902, {"ERRORS DURING READ OF SUPER ELEMENT", "SUPER ELEMENT IS NOT COMPLETE"}},
      {-7001, {"LOADCASE $$$$$$ DOES NOT EXIST"}},
      {-7014, {"$$$$ LOADS DELETED", "", "LOAD INDEX MAY HAVE BEEN CHANGED"}},
      {-7027,
       {"WARNING:", "LOAD CASE BELOW ACTUAL LOAD CASE DOES NOT EXIST. BE",
        "AWARE THAT EMPTY LOAD CASE NUMBERS WILL CAUSE EMPTY LOAD",
        "VECTORS IN DAVLIN AND THEREBY UNNECCESSARY PROCESSING."}},
      {-7028, {"POINTS TOO CLOSE, DISTANCE:   $$$$$$$$$F$$$$$$"}},
      {-7044, {"$$$$$$ ELEMENT LOADS CHANGED TO MASSES"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(message_lines(c.number), c.lines);
  }
}

TEST_F(MessageCatalogue, LinesAreAppendedAfterWhatTheBufferHolds) {
  MSGCLR();
  MSGPUT("FIRST");
  BLMMSG(-13);
  // Fields are filled in call order, so 22 lands after NALT and 21 after MALT.
  MSGINT(22);
  MSGINT(21);
  EXPECT_EQ(drain_messages(), (Lines{"FIRST", "ILLEGAL COMBINATION OF NALT AND MALT",
                                     "NALT =       22  MALT =       21"}));
}

TEST_F(MessageCatalogue, ArmedIllegalUseReportsAndReturnsWithoutLines) {
  MSGCLR();
  // The same -20 ends the run in the death test below; after this call BLMMSG must return and
  // leave the buffer empty.
  MSGILL("NO ABORT", "", 0);
  BLMMSG(-20);
  EXPECT_TRUE(drain_messages().empty());
}

// The redirection of standard output is not undone, so this is called only inside EXPECT_EXIT,
// where the child process bears it.
void issue(std::int32_t number) {
  with_stdout_on_stderr([&] { BLMMSG(number); });
}

TEST_F(MessageCatalogueDeathTest, NumbersWithoutMessageStopTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    std::int32_t number;
    // These are regular expressions: " +-20" means one or more blanks and then -20, so the padding
    // may vary. Numbers -33, -119 and -7045 lie just past -32, -118 and -7044, which the first
    // test checks.
    const char* report;
  } cases[] = {
      {0, "\"I\" MUST BE NEGATIVE, I= +0"},
      {5, "\"I\" MUST BE NEGATIVE, I= +5"},
      {-20, "NO ERRROR MESSAGE CORRESPONDING TO I= +-20"},
      {-33, "NO ERRROR MESSAGE CORRESPONDING TO I= +-33"},
      {-119, "NO ERRROR MESSAGE CORRESPONDING TO I= +-119"},
      {-7045, "NO ERRROR MESSAGE CORRESPONDING TO I= +-7045"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EXIT(issue(c.number), ::testing::ExitedWithCode(1),
                std::string("BLMMSG(.|\n)*") + c.report);
  }
}

}  // namespace
}  // namespace blm
