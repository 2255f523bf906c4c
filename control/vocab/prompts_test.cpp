/*
 * Checks the prompt text BLMNXT writes for a code, its fit to the caller's string, its use as a
 * line in the message buffer, and the end of the run for a bad code. The table cases compare the
 * text without trailing blanks, while the field cases compare every character, padding included.
 * The faulty codes run in death-test child processes, where the printed report is matched as well
 * as the exit code.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/vocab/test_support.h"
#include "control/vocab/vocab.h"
#include "runtime/messages/messages.h"

namespace blm {
namespace {

class PromptTexts : public testing_support::MessagesReady {};
class PromptTextsDeathTest : public testing_support::MessagesReady {};

using testing_support::drain_messages;
using testing_support::with_stdout_on_stderr;

// The '#' filler exposes positions BLMNXT fails to write, since trimming removes only blanks. The
// default of 70 leaves room for the longest prompt, 56 characters, so the table texts are not cut.
std::string prompt_text(std::int32_t code, std::size_t field = 70) {
  std::string text(field, '#');
  BLMNXT(code, text);
  return text;
}

// For an empty or all-blank string the search gives npos, and npos + 1 wraps to 0, so the result
// is empty.
std::string trimmed(std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// First and last prompt of every group, the ones with the system's own
// spellings and inner double blanks, and the load-prompt grid.
TEST_F(PromptTexts, PromptsHoldTheirTexts) {
  // Only the right end is trimmed before comparing, so the leading blank of -7026 counts. In the
  // load grid, -7010 is -7007 less 1 for rotational and less 2 for imaginary.
  const struct {
    std::int32_t code;
    const char* text;
  } cases[] = {
      {-5004, "SUPER ELEMENT TYPE"},
      {-5008, "PILE NAME"},
      {-5203, "ANGLE  -360 .. 360"},
      {-5301, "TOLERANCE"},
      {-5305, "Legal gap size"},
      {-5330, "TORSIONAL STIFFNESS (GIP)"},
      {-5401, "Set plot format"},
      {-5403, "Set plot Page-size"},
      {-5501, "EYE POINT DIRECTION - DELTA $"},
      {-5502, "SHRINK FACTOR  0.1 .. 1.0"},
      {-5507, "PAPER WIDTH 0.1 .. 0.8"},
      {-6501, "NODE NUMBER"},
      {-6502, "$ COORDINATE"},
      {-6539, "DISTANCE FROM NODE $$$$$$$$"},
      {-6563, "GIVE PILE REFERENCE ELEMENT"},
      {-6601, "ELEMENT NUMBER"},
      {-6615, "SELECT $$$$$$$$$ $"},
      {-6627, "MATERIAL NUMBER FOR SEGMENT $$"},
      {-6701, "CROSS SECTIONAL AREA"},
      {-6715, "FACTOR MODIFYING CALCULATED SHEAR AREA IN Y-DIRECTION"},
      {-6717, "HEIGTH"},
      {-6740, "WALL THICKNESS"},
      {-6802, "MATERIAL NUMBER"},
      {-6814, "LINEAR DEPENDECY FACTOR - BETA"},
      {-6822, "NEW MATERIAL NUMBER"},
      // Load grid: base -7001 forces, -7007 displacements, -7013
      // accelerations; one less rotational, two less imaginary, four less
      // phase angle.
      {-7001, "FORCE $ DIRECTION"},
      {-7002, "MOMENT $ DIRECTION"},
      {-7003, "IMAGINARY FORCE $ DIRECTION"},
      {-7006, "PHASE ANGLE (DEG) MOMENT $ DIRECTION"},
      {-7007, "TRANSLATION $ DIRECTION"},
      {-7010, "IMAGINARY ROTATION $ DIRECTION"},
      {-7013, "TRANSLATIONAL ACCELERATION $ DIRECTION"},
      {-7017, "PHASE ANGLE (DEG) TRANSLATIONAL ACCELERATION $ DIRECTION"},
      {-7018, "PHASE ANGLE (DEG) ROTATIONAL ACCELERATION $ DIRECTION"},
      {-7021, "CONSTANT OF GRAVITY GLOBAL $ DIRECTION"},
      {-7026, " $ COORDINATE"},
      {-7029, "TEMP. DIFF. FROM  REF. TEMP."},
      {-7035, "DISTANCE FROM PROJECTION OF NODE $ ON ELEMENT AXIS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(trimmed(prompt_text(c.code)), c.text);
  }
}

TEST_F(PromptTexts, TextIsCutOrPaddedToTheField) {
  // The cut falls at character 24, in the middle of a word; the 12-character text below gets 12
  // blanks instead.
  EXPECT_EQ(prompt_text(-6620, 24), "INITIAL COND. $$ DISPLAC");
  EXPECT_EQ(prompt_text(-6502, 24), "$ COORDINATE            ");
  // The longest prompt (56 characters) fits a 56-character field whole.
  EXPECT_EQ(prompt_text(-7017, 56), "PHASE ANGLE (DEG) TRANSLATIONAL ACCELERATION $ DIRECTION");
  // A field of size 0 must stay empty, as the size is the caller's to set.
  EXPECT_EQ(prompt_text(-6717, 0), "");
}

// The prompt goes in as a message line, MSGTXT puts X in its "$" field, and MSGGET takes the line
// out again. The final drain proves that BLMNXT added no line of its own.
TEST_F(PromptTexts, FieldIsFilledThroughTheMessageBuffer) {
  MSGCLR();
  std::string prompt(40, ' ');
  BLMNXT(-6502, prompt);
  MSGPUT(prompt);
  MSGTXT("X");
  std::int32_t len = 0;
  MSGGET(prompt, len);
  EXPECT_EQ(prompt.substr(0, static_cast<std::size_t>(len)), "X COORDINATE");
  EXPECT_TRUE(drain_messages().empty());
}

void ask_prompt(std::int32_t code) {
  with_stdout_on_stderr([&] { prompt_text(code); });
}

TEST_F(PromptTextsDeathTest, FaultsOfTheCallerStopTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The blanks before each number are literal, so the width is checked: 6502 is right-aligned in
  // eight places after one blank. Codes -5003, -6741, -6801 and -7036 each lie one step outside a
  // code the first test finds.
  const struct {
    std::int32_t code;
    const char* report;
  } cases[] = {
      {0, "IPMT IS NOT NEGATIVE, IPMT =        0"},
      {6502, "IPMT IS NOT NEGATIVE, IPMT =     6502"},
      {-5150, "NO PROMPT CORRESPONDING TO\n.*IPMT =    -5150"},
      {-7020, "NO PROMPT CORRESPONDING TO\n.*IPMT =    -7020"},
      {-5003, "NO PROMPT CORRESPONDING TO\n.*IPMT =    -5003"},
      {-7036, "NO PROMPT CORRESPONDING TO\n.*IPMT =    -7036"},
      {-6741, "NO PROMPT CORRESPONDING TO\n.*IPMT =    -6741"},
      {-6801, "NO PROMPT CORRESPONDING TO\n.*IPMT =    -6801"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Naming BLMNXT in the pattern keeps a stop reported by another routine from passing.
    EXPECT_EXIT(ask_prompt(c.code), ::testing::ExitedWithCode(1),
                std::string("SYSTEM ERROR IN ROUTINE: BLMNXT(.|\n)*") + c.report);
  }
}

}  // namespace
}  // namespace blm
