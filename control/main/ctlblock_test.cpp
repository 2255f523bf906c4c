/*
 * Checks the control parameter block from outside, through its accessors. The fixture puts back
 * the defaults before each of its tests, and small read helpers turn the pass-out accessors into
 * values that can be compared. The tests then cover defaults, cutting and padding, what a second
 * CTLDEF resets or keeps, the display hook and the control seam. Codes outside the legal sets end
 * the process, so they are tried in child processes by a death test outside the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control/main/ctlblock.h"
#include "control/main/ctlcodes.h"
#include "control/vocab/test_support.h"
#include "runtime/callif/callif.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace blm {
namespace {

// The hook is cleared before CTLDEF because CTLDEF takes the default of item 110 from it. Items
// 159-162 and the member counter survive CTLDEF, so they carry over from one test to the next: a
// test that relies on them must set them itself.
class ControlBlock : public ::testing::Test {
 protected:
  // Runs once, ahead of the first SetUp, so the identification is in place when CTLDEF first runs.
  static void SetUpTestSuite() { ADDVRS(&testing_support::test_identification); }
  void SetUp() override {
    set_display_default_hook(nullptr);
    CTLDEF();
  }
  // CTLDEF puts functions into the control seam, which outlives the test, so they are taken out
  // again here.
  void TearDown() override { reset_control_seam(); }
};

// Starts from a number that no test expects, so an accessor that returned without setting the
// value would show as a mismatch.
std::int32_t geti(std::int32_t code) {
  std::int32_t v = -12345;
  GETI(code, v);
  return v;
}
float getr(std::int32_t code) {
  float v = -1.0f;
  GETR(code, v);
  return v;
}
// FIELD sets the size the accessor must fill. The '#' characters would show at any position it
// left unwritten.
std::string getc(std::int32_t code, std::size_t field) {
  std::string t(field, '#');
  GETC(code, t);
  return t;
}
std::string padded(std::string_view s, std::size_t n) {
  std::string r(s);
  r.resize(n, ' ');
  return r;
}

// Item 110 has a test of its own, and 159-162 are handled below the table. Items 126-128 are legal
// too but have no expected value here.
TEST_F(ControlBlock, DefaultsOfTheIntegerItems) {
  const struct {
    std::int32_t code, value;
  } cases[] = {
      {101, 5},   {102, 6},     {103, 4},      {104, 8},    {105, 9},   {106, 10},  {107, 11},
      {108, 12},  {109, -1},    {111, 13},     {113, 5},    {114, 4},   {115, 2},   {117, 10},
      {118, 10000000}, {119, -1}, {120, 14},   {125, 4},    {129, 4},   {130, 8},   {131, 1},
      {132, 1},   {133, 16384}, {134, 66001},  {137, 24},   {138, 79},  {139, 60},  {140, 131},
      {141, 0},   {142, 1},     {143, 1},      {144, 5},    {145, 1},   {146, 0},   {147, 0},
      {148, 0},   {149, 0},     {150, 1},      {151, 1},    {152, 0},   {153, -33}, {154, -44},
      {155, 0},   {156, 15},    {157, 0},      {158, 0},    {163, 2},   {164, 0},   {165, 0},
      {166, 0},   {167, 0},     {168, 0},      {169, 1},    {170, 0},   {171, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(geti(c.code), c.value) << "item " << c.code;
  // Not defaulted: they keep what they hold (0 at program start; here
  // whatever a test before this one left, so values of its own).
  for (std::int32_t code : {159, 160, 161, 162}) PUTI(code, code + 1000);
  CTLDEF();
  for (std::int32_t code : {159, 160, 161, 162}) EXPECT_EQ(geti(code), code + 1000) << "item " << code;
  // CTLDEF would not clear these four, so they are put back to 0 by hand for the tests that
  // follow.
  for (std::int32_t code : {159, 160, 161, 162}) PUTI(code, 0);
}

TEST_F(ControlBlock, DefaultsOfTheRealItems) {
  const struct {
    std::int32_t code;
    float value;
  } cases[] = {
      {201, 0.1f},   {202, 0.001f},   {203, 0.001f},  {204, 0.001f}, {209, 1.0f},
      {210, 1.0f},   {211, 1.5f},     {212, 2.0f},    {213, 7.5f},   {214, 10.0f},
      {215, 20.0f},  {216, 2.0f},     {217, 2.0f},    {218, 2.0f},   {219, 10.0f},
      {220, 5.0f},   {221, 0.00051f}, {222, 0.051f},  {223, 0.102f}, {224, 1.0E-36f},
      {225, 0.04f},  {226, 4.0f},     {227, 15.0f},   {228, 0.25f},  {229, 0.3f},
      {230, 1.0f},   {231, 0.6f},     {232, 0.0f},    {233, 0.0f},
  };
  // Exact comparison of floats holds because the items are stored and returned without arithmetic;
  // a computed default would need a tolerance.
  for (const auto& c : cases) EXPECT_EQ(getr(c.code), c.value) << "item " << c.code;
  EXPECT_EQ(CORTOL(), 0.1f);
  EXPECT_EQ(CTLR25(), 0.04f);
}

TEST_F(ControlBlock, DefaultsAndLengthsOfTheCharacterItems) {
  const struct {
    std::int32_t code;
    std::size_t length;
    const char* value;
  } cases[] = {
      {1, 8, "BELMOKAR"},  {2, 20, "VAX/VMS"},   {3, 40, "KUVRA:"},     {4, 40, ""},
      {5, 40, "BELMOKAR"}, {6, 40, "PRINT"},     {7, 40, "T"},          {8, 40, "BELMOKAR"},
      {9, 40, "BELMOKAR"}, {10, 40, "BELMOKAR"}, {12, 11, "FORMATTED"}, {13, 10, ".LIS"},
      {14, 10, ".FEM"},    {15, 10, ".MOD"},     {16, 10, ".BAC"},      {17, 10, ".JNL"},
      {18, 10, "****"},    {19, 10, ".MSG"},     {20, 10, ".INI"},      {25, 7, "7.0-04"},
      {26, 11, "14-DEC-2026"}, {28, 1, "F"},     {31, 24, ""},          {34, 24, ""},
      {35, 40, ""},        {36, 40, "BELMOKAR"}, {37, 10, ".PLO"},      {91, 8, "KUVRA"},
      {92, 6, "QY5048"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(getc(c.code, 50), padded(c.value, 50));
    // The item's length shows when a text longer than it is written (the
    // three read-only items are checked through their defaults only).
    if (c.code == 3 || c.code == 18 || c.code == 19) continue;
    // The 60 characters exceed the longest item (40), and so does the field of 50 read back, so
    // the number of Z's is the item's own length. Item 13, for example, gives ten Z's and forty
    // blanks.
    PUTC(c.code, std::string(60, 'Z'));
    EXPECT_EQ(getc(c.code, 50), padded(std::string(c.length, 'Z'), 50));
  }
}

TEST_F(ControlBlock, CharacterItemsAreCutOrPaddedBothWays) {
  EXPECT_EQ(getc(ctl::kModelFileName, 20), "BELMOKAR            ");
  PUTC(ctl::kModelFileName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(getc(ctl::kModelFileName, 20), "ABCDEFGHIJKLMNOPQRST");
  PUTC(ctl::kPrintFileName, "MODEL-0001");
  EXPECT_EQ(getc(ctl::kPrintFileName, 40), "MODEL-0001" + std::string(30, ' '));
  EXPECT_EQ(getc(ctl::kPrintFileName, 3), "MOD");
  EXPECT_EQ(getc(ctl::kProgramName, 0), "");
}

// Uses neighbouring codes in pairs: 162 is written and 163 must keep its default 2, 233 is written
// and 232 must stay 0. CORTOL and CTLR25 must follow a write to 201 and 225.
TEST_F(ControlBlock, WritersChangeOnlyTheirItem) {
  PUTI(ctl::kNumbering, 2);
  PUTI(ctl::kDefaultMaterial, 4711);
  PUTR(ctl::kCoordinateTolerance, 0.5f);
  PUTR(ctl::kSoilProfileY, -3.25f);
  EXPECT_EQ(geti(ctl::kNumbering), 2);
  EXPECT_EQ(geti(ctl::kDefaultMaterial), 4711);
  EXPECT_EQ(geti(ctl::kLoadPresentation), 2);
  EXPECT_EQ(getr(ctl::kCoordinateTolerance), 0.5f);
  EXPECT_EQ(CORTOL(), 0.5f);
  EXPECT_EQ(getr(ctl::kSoilProfileY), -3.25f);
  EXPECT_EQ(getr(ctl::kSoilProfileX), 0.0f);
  PUTR(ctl::kTubeTolerance, 0.125f);
  EXPECT_EQ(CTLR25(), 0.125f);
}

TEST_F(ControlBlock, DefaultsAgainKeepTheModelItemsAndMemberCounter) {
  // As SET MODEL-FILE runs it: settings go back, the kept items stay.
  PUTI(ctl::kPrintDestination, 0);
  PUTI(ctl::kPlotColour, 1);
  PUTI(ctl::kDefaultSection, 33);
  PUTI(ctl::kDefaultMaterial, 44);
  PUTI(ctl::kNumbering, 2);
  PUTR(ctl::kCoordinateTolerance, 9.0f);
  PUTC(ctl::kModelFileName, "OTHER");
  // A reference to the live area, so the checks after CTLDEF see what it changed without fetching
  // the area again.
  CommandState& s = command_state();
  s.member_counter = 17;
  s.next_node = 500;
  s.load_case = 9;
  CTLDEF();
  EXPECT_EQ(geti(ctl::kPrintDestination), 1);
  EXPECT_EQ(geti(ctl::kPlotColour), 1);
  EXPECT_EQ(geti(ctl::kDefaultSection), 33);
  EXPECT_EQ(geti(ctl::kDefaultMaterial), 44);
  EXPECT_EQ(geti(ctl::kNumbering), 2);
  EXPECT_EQ(getr(ctl::kCoordinateTolerance), 0.1f);
  EXPECT_EQ(getc(ctl::kModelFileName, 8), "BELMOKAR");
  EXPECT_EQ(s.member_counter, 17);
  EXPECT_EQ(s.next_node, 1);
  EXPECT_EQ(s.load_case, 1);
}

TEST_F(ControlBlock, DefaultsOfTheCommandStateArea) {
  CommandState& s = command_state();
  // Clears the member counter as well. CTLDEF keeps that counter, so the 0 expected below comes
  // from this line.
  s = CommandState{};
  s.display.kind = 4;
  s.last_node[1] = 7.0f;
  CTLDEF();
  EXPECT_EQ(s.member_counter, 0);
  EXPECT_EQ(s.soil_base, 800000);
  EXPECT_EQ(s.number_offset, 900000);
  EXPECT_EQ(s.next_node, 1);
  EXPECT_EQ(s.next_element, 1);
  EXPECT_EQ(s.last_node[0], 0.0f);
  EXPECT_EQ(s.last_node[1], 0.0f);
  EXPECT_EQ(s.last_node[2], 0.0f);
  EXPECT_EQ(s.next_material, 1);
  EXPECT_EQ(s.next_section, 1);
  EXPECT_EQ(s.next_transformation, 1);
  EXPECT_EQ(s.load_case, 1);
  EXPECT_EQ(s.print_file_started, 0);
  // The display state belongs to the command loop.
  EXPECT_EQ(s.display.kind, 4);
}

TEST_F(ControlBlock, DisplayDeviceComesFromThePictureModule) {
  EXPECT_EQ(geti(ctl::kDisplayDevice), 0);
  // Setting the hook is followed by CTLDEF because the default is taken there; a later PUTI still
  // replaces it, 72 becoming 172.
  set_display_default_hook([] { return 72; });
  CTLDEF();
  EXPECT_EQ(geti(ctl::kDisplayDevice), 72);
  PUTI(ctl::kDisplayDevice, 172);
  EXPECT_EQ(geti(ctl::kDisplayDevice), 172);
}

TEST_F(ControlBlock, LowerLayersReadTheBlockThroughTheSeam) {
  PUTR(ctl::kCoordinateTolerance, 0.25f);
  EXPECT_EQ(control_seam().CORTOL(), 0.25f);
  std::string name;
  // The seam's GETC takes the length as an argument and sizes the text itself: the empty name
  // comes back with 9 characters, then with 4.
  control_seam().GETC(ctl::kProgramName, name, 9);
  EXPECT_EQ(name, "BELMOKAR ");
  control_seam().GETC(ctl::kProgramId, name, 4);
  EXPECT_EQ(name, "QY50");
}

// The legal code sets as the block's description states them.
bool legal_int(std::int32_t c) {
  if (c < 101 || c > 171) return false;
  return c != 112 && c != 116 && !(c >= 121 && c <= 124) && c != 135 && c != 136;
}
bool writable_int(std::int32_t c) { return c == 108 || c == 110 || c == 111 || (c >= 137 && c <= 171); }
bool legal_real(std::int32_t c) { return c >= 201 && c <= 233 && !(c >= 205 && c <= 208); }
bool legal_char(std::int32_t c) {
  return (c >= 1 && c <= 10) || (c >= 12 && c <= 20) || c == 25 || c == 26 || c == 28 ||
         (c >= 31 && c <= 37) || c == 91 || c == 92;
}
bool writable_char(std::int32_t c) { return legal_char(c) && c != 3 && c != 18 && c != 19; }

TEST_F(ControlBlock, EveryLegalCodeIsAccepted) {
  // The loop runs past both ends of the range and leaves the choice to the predicate, since one
  // illegal code would end the whole test process.
  for (std::int32_t c = 95; c <= 180; ++c) {
    if (!legal_int(c)) continue;
    std::int32_t v = 0;
    GETI(c, v);
    if (writable_int(c)) {
      // Each code gets a value of its own, such as 411 for 137, so two codes sharing one item
      // could not go unnoticed if written in between. Items 159-162 keep these values afterwards.
      PUTI(c, c * 3);
      EXPECT_EQ(geti(c), c * 3) << c;
    }
  }
  for (std::int32_t c = 195; c <= 240; ++c) {
    if (!legal_real(c)) continue;
    PUTR(c, static_cast<float>(c));
    EXPECT_EQ(getr(c), static_cast<float>(c)) << c;
  }
  for (std::int32_t c = 0; c <= 95; ++c) {
    if (!legal_char(c)) continue;
    getc(c, 4);
    if (writable_char(c)) {
      PUTC(c, "Q");
      EXPECT_EQ(getc(c, 2), "Q ") << c;
    }
  }
}

// ---- illegal codes end the run through the system error ----------------

void call_on_stderr(void (*accessor)(std::int32_t), std::int32_t code) {
  std::int32_t nstars = 5, mstaru = 4;
  NOTIKA(6, nstars, mstaru);  // the message log on standard output
  // Death tests match standard error only, so standard output is redirected there next. Flushing
  // first keeps text already buffered out of the matched output.
  std::fflush(stdout);
  ::dup2(2, 1);
  accessor(code);
}

struct IllegalCase {
  const char* routine;
  const char* kind;
  void (*accessor)(std::int32_t);
  std::vector<std::int32_t> codes;
};

TEST(ControlBlockDeathTest, IllegalCodesEndInTheAccessorsSystemError) {
  // In this style the child starts the test program anew and runs this test up to the statement in
  // question, so nothing set by other tests reaches it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const IllegalCase cases[] = {
      {"GETI", "LINT", [](std::int32_t c) { std::int32_t v; GETI(c, v); },
       {0, -101, 100, 112, 116, 121, 124, 135, 136, 172}},
      {"PUTI", "LINT", [](std::int32_t c) { PUTI(c, 1); },
       {100, 101, 107, 109, 112, 113, 120, 125, 134, 136, 172}},
      {"GETR", "LREA", [](std::int32_t c) { float v; GETR(c, v); }, {200, 205, 208, 234, 101}},
      {"PUTR", "LREA", [](std::int32_t c) { PUTR(c, 1.0f); }, {200, 205, 206, 234}},
      {"GETC", "LSTR", [](std::int32_t c) { std::string t(4, ' '); GETC(c, t); },
       {0, 11, 21, 24, 27, 29, 30, 38, 90, 93}},
      {"PUTC", "LSTR", [](std::int32_t c) { PUTC(c, "X"); }, {3, 18, 19, 0, 11, 27, 93}},
  };
  for (const IllegalCase& c : cases) {
    for (std::int32_t code : c.codes) {
      SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(code));
      // The pattern allows other lines between the routine's name and the value. The closing
      // newline makes the number match whole, so 10 could not pass for 101.
      EXPECT_EXIT(call_on_stderr(c.accessor, code), ::testing::ExitedWithCode(1),
                  std::string("SYSTEM ERROR IN ROUTINE: ") + c.routine +
                      "(.|\n)*ILLEGAL VALUE OF " + c.kind + " *= +" + std::to_string(code) +
                      "\n");
    }
  }
}

}  // namespace
}  // namespace blm
