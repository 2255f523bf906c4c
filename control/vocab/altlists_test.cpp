/*
 * Checks BLMNXA, which looks up a numbered list of alternatives and hands back its title, default,
 * number of words and the words themselves in storage the caller provides. The fetch helper makes
 * the call with ample room and returns trimmed results, which are compared with a table of whole
 * lists and then swept over a long list of codes for general rules. Further tests call BLMNXA
 * directly to pin down cutting, blank padding and the exact limit of room. Faults end the process,
 * so those calls run in a child process, where a windup hook prints the caller's fields to
 * standard error for the parent to match.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "control/vocab/test_support.h"
#include "control/vocab/vocab.h"
#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace blm {
namespace {

class AlternativeLists : public testing_support::MessagesReady {};
// GoogleTest runs suites whose name ends in DeathTest ahead of the others, so the ending of this
// name has an effect and should be kept.
class AlternativeListsDeathTest : public testing_support::MessagesReady {};

using testing_support::with_stdout_on_stderr;

// The -99 start values can be no valid default or count, so an output that BLMNXA leaves unset
// shows up in the comparisons.
struct Fetched {
  std::int32_t idfla = -99;
  std::int32_t nalt = -99;
  std::string title;
  std::vector<std::string> alts;  // the NALT written, trailing blanks cut
};

// Fetches list CODE into 70-character title and 22 fields of 50 characters.
Fetched fetch(std::int32_t code) {
  Fetched f;
  // The # filling exposes characters that BLMNXA did not write: a leftover # is not a blank, so it
  // survives the trimming below and spoils the comparison. The widths exceed the 55 and 38
  // characters the sweep allows, so a text somewhat too long is still seen as too long instead of
  // being cut to fit.
  std::string title(70, '#');
  std::vector<std::string> fields(22, std::string(50, '#'));
  BLMNXA(code, 22, f.idfla, title, fields, f.nalt);
  // For an all-blank title find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // an empty string. The alternatives below are trimmed the same way.
  f.title = title.substr(0, title.find_last_not_of(' ') + 1);
  for (std::int32_t k = 0; k < f.nalt; ++k) {
    const std::string& s = fields[static_cast<std::size_t>(k)];
    f.alts.push_back(s.substr(0, s.find_last_not_of(' ') + 1));
  }
  return f;
}

// The default ranges from 0 up to and including the number of alternatives: -401 has 22 words and
// default 22, while -605 has no words and default 0.
struct ListCase {
  std::int32_t code;
  const char* title;
  std::int32_t deflt;
  std::vector<std::string> alts;
};

// Whole lists, typed from the tables: first and last of groups, lists with
// the system's own spellings, mixed-case titles, titles with fields and the
// lists whose shape matters to their callers.
const ListCase kLists[] = {
    {-101, "NODE", 0, {"GROUP", "LINE", "INTERSECTION", "RELATIVE", "EXTRAPOLATION", "END"}},
    {-102, "ELEMENT TYPE", 1,
     {"BEAM-(BEAS)", "TRUSS-(TESS)", "AXIAL-SPRING-(AXIS)", "AXIAL-DAMPER-(AXDA)",
      "SPRING-TO-GROUND-(GSPR)", "DAMPER-TO-GROUND-(GDAM)", "PILE-SOIL-(PILS)",
      "SHIM-ELEMENT-(GLSH)", "GENERAL-SPRING-(GLSH)", "NONSTRUCTURAL-BEAM-(BEAS/N)", "END"}},
    {-122, "BOUNDARY CONDITION IN DEGREE OF FREEDOM $$", 1, {"FREE", "FIXED", "PRESCRIBED", "SUPER"}},
    {-134, "LINEAR DEPENDECY TYPE", 3, {"GENERAL-NODE-DEPENDENCY", "TWO-NODE-DEPENDENT", "END"}},
    {-141, "REFERENCED X-Y-Z CORRESPONDENCE", 2, {"X-Y-Z", "Z-X-Y", "Y-Z-X"}},
    {-142, "** DUMMY PROMPT **", 0, {"END"}},
    {-180, "ALTERNATIVE", 3, {"BEAM-ELEMENTS", "NODES", "END"}},
    {-201, "WRITE OPTION", 1,
     {"BANDWIDTH-OPTIMIZATION", "PROFILE-OPTIMIZATION", "NO-OPTIMIZATION",
      "MOSKET-FENTAR-TEMPLATE", "END-CUT-DATA", "END"}},
    {-202, "Element no. or Alternative", 2, {"LINE", "END"}},
    {-216, "MOSKET SECTION OPTION", 6,
     {"CONTROL", "MATERIAL-COEFFICIENT", "PILE-DIAMETERS", "SOIL-SURFACE",
      "LOADS-AT-SOIL-SURFACE", "END"}},
    {-301, "Name of SET to define", 1, {"END"}},
    {-309, "Give name", 1, {"NO"}},
    {-401, "SET", 22,
     {"PRINT", "GRAPHICS", "COORDINATE-TOLERANCE", "ANGLE-TOLERANCE", "UNIT-VECTOR-TOLERANCE",
      "COMMAND-INPUT-FILE", "MODEL-FILE", "ELEMENT-LOAD-DISTANCE-MODE", "WRITE-MODE", "LEGAL-GAP",
      "DISPLAY-GAP", "ZERO-GAP", "PLOT", "NUMBERING-AUTOMATIC", "DEFAULT",
      "CAN-STUB-LEN-PARAMETERS", "JOURNALLING", "ALIGNMENT-AUTOMATIC", "LINEAR-DEPENDENCY-MODE",
      "SOIL-PROFILE-X-Y", "ASSIGN-OPTIONS", "END"}},
    {-409, "SET ELEMENT-LOAD-DISTANCE-MODE", 0,
     {"PROJECTION-OF-NODES-ON-ELEMENT-AXIS", "END-OF-FLEXIBLE-PART-OF-ELEMENT"}},
    {-423, "OPTION", 1, {"ON", "OFF"}},
    {-501, "LABEL", 13,
     {"NODE-SYMBOLS", "BOUNDARY-CONDITION-SYMBOLS", "ORIGIN-SYMBOL", "NODE-NUMBERS",
      "ELEMENT-NUMBERS", "SECTION-NUMBERS", "MATERIAL-NUMBERS", "MEMBER-NAMES",
      "CONCEPT-ATTRIBUTES", "LOCAL-COORDINATE", "PILE-NAMES", "SOIL-DATA", "END"}},
    {-518, "Load type", 1, {"NODE-FORCE", "ELEMENT-DISTRIBUTED", "ELEMENT-POINT"}},
    {-523, "SOIL DATA OPTIONS", 1, {"SOIL-TYPE", "Z-LEVELS", "END"}},
    {-603, "SET GRAPHICS SIZE-SYMBOLS", 13,
     {"NODE-SYMBOLS", "BOUNDARY-CONDITION-SYMBOLS", "ONE-NODED-ELEMENT-SYMBOLS", "ORIGIN-SYMBOL",
      "LOCAL-CORDINATE-SYMBOLS", "NODE-NUMBERS", "ELEMENT-NUMBERS", "SECTION-NUMBERS",
      "MATERIAL-NUMBERS", "ALL-NUMBERS", "LOAD-VALUES", "LOAD-ARROWS", "END"}},
    {-605, "SET GRAPHICS DEVICE", 0, {}},
    {-614, "Load presentation", 0, {"NUMERICAL", "CONNECTED-ARROWS", "VALUED-ARROWS"}},
    {-807, "SECTION TYPE", 2,
     {"GENERAL", "PIPE", "I", "UNSYM.-I", "CHANNEL", "BOX", "BAR", "L", "DOUBLE-BOTTOM"}},
    {-901, "Aligned element", 1, {"NO-ALLIGNED"}},
    {-903, "Additional specification", 3, {"FIXED-BRACE", "GAP", "END"}},
    {-904, "Additional specification", 2, {"GAP", "END"}},
    {-1001, "$$$$ NODE NUMBERS", 0, {"STEP", "AUTO"}},
    {-1004, "SELECT ELEMENTS", 1,
     {"NO", "GROUP", "LINE", "PLANE", "ALL", "SET", "BY-SECTION", "BY-MATERIAL",
      "CONNECTED-TO-NODE"}},
    {-1008, "SELECT MORE ELEMENTS", 1,
     {"NO", "GROUP", "LINE", "PLANE", "ALL", "SET", "BY-SECTION", "BY-MATERIAL",
      "CONNECTED-TO-JOINT"}},
    {-1010, "$$$$ ELEMENT NUMBER", 0, {"AUTO"}},
    {-2001, "LOAD CASE", 1, {"END"}},
    {-2004, "LOAD SUBTYPE", 1,
     {"POINT", "DISTRIBUTED", "LINE-LOAD", "CONSTANT-TEMPERATURE-ACROSS-THICKNESS", "END"}},
    {-2009, "LOAD SUBTYPE", 0,
     {"ALL", "POINT", "DISTRIBUTED", "CONSTANT-TEMPEPRATURE-ACROSS-THICKNESS", "END"}},
    {-2012, "WEIGHT CONTRIBUTION FROM FLEXIBLE PART OF ELEMENTS ONLY", 1, {"YES", "NO"}},
    {-2015, "PLANE DEFENITION METHOD", 1,
     {"+X-GLOBAL-INFINITY", "-X-GLOBAL-INFINITY", "+Y-GLOBAL-INFINITY", "-Y-GLOBAL-INFINITY",
      "+Z-GLOBAL-INFINITY", "-Z-GLOBAL-INFINITY", "GUIDING-POINT", "PLANE"}},
    {-2018, "GRAVITY LOAD CASE", 1, {"END"}},
};

// Texts are compared character by character, so a changed spelling in a list needs the same change
// in kLists. Field marks in titles come back unfilled: -122 is expected with its $$ still in
// place.
TEST_F(AlternativeLists, ListsHoldTheirTitlesAlternativesAndDefaults) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(c.code);
    const Fetched f = fetch(c.code);
    EXPECT_EQ(f.title, c.title);
    EXPECT_EQ(f.idfla, c.deflt);
    // The count needs its own check because fetch builds alts from it: for the empty list -605, a
    // count left at -99 would also give an empty vector and pass the comparison below.
    EXPECT_EQ(f.nalt, static_cast<std::int32_t>(c.alts.size()));
    EXPECT_EQ(f.alts, c.alts);
  }
}

// Every code the tables give names a list that passes the table's own
// consistency rules: at most 22 alternatives of at most 38 characters
// without blanks, a default within the list, a title of at most 55.
TEST_F(AlternativeLists, EveryListOfTheTablesIsConsistent) {
  // The codes stand here without their sign and are negated at the call, since BLMNXA ends the run
  // for a code that is not negative.
  const std::int32_t codes[] = {
      101, 102, 103, 104, 105, 106, 107, 111, 112, 113, 114, 115, 116, 117, 118, 119,
      121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136,
      137, 138, 139, 140, 141, 142, 143, 144, 146, 147, 148, 149, 151, 152, 153, 154,
      155, 156, 157, 158, 159, 160, 161, 162, 163, 165, 166, 167, 168, 170, 171, 172,
      173, 174, 175, 176, 178, 179, 180, 201, 202, 203, 204, 205, 206, 207, 208, 209,
      210, 211, 212, 213, 214, 215, 216, 301, 302, 303, 305, 306, 307, 308, 309, 401,
      402, 403, 404, 405, 406, 407, 408, 409, 411, 412, 413, 414, 415, 416, 417, 418,
      419, 420, 421, 422, 423, 501, 502, 503, 504, 506, 507, 508, 509, 510, 511, 513,
      514, 515, 516, 517, 518, 519, 520, 521, 522, 523, 601, 602, 603, 604, 605, 606,
      607, 608, 609, 610, 611, 612, 613, 614, 702, 801, 805, 806, 807, 901, 902, 903,
      904, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 2001, 2002, 2003,
      2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014, 2015, 2016, 2017,
      2018};
  // Guards against losing a code by accident; adding or removing one on purpose means changing
  // this number too.
  EXPECT_EQ(std::size(codes), 189u);
  for (std::int32_t code : codes) {
    SCOPED_TRACE(code);
    const Fetched f = fetch(-code);
    EXPECT_FALSE(f.title.empty());
    EXPECT_LE(f.title.size(), 55u);
    EXPECT_LE(f.nalt, 22);
    EXPECT_GE(f.idfla, 0);
    EXPECT_LE(f.idfla, f.nalt);
    for (const std::string& a : f.alts) {
      EXPECT_FALSE(a.empty());
      EXPECT_LE(a.size(), 38u);
      // Trailing blanks are already cut by fetch, so a blank found here lies inside the word or
      // before it.
      EXPECT_EQ(a.find(' '), std::string::npos) << a;
    }
  }
}

// With fields of 15, FIXED-BRACE (11 characters) gets four blanks and SYMMETRIC-ELEMENTS (18)
// loses its last three letters without any error. MALT may exceed the count: 5 is offered for 3
// words.
TEST_F(AlternativeLists, TextsAreCutOrPaddedToTheCallersFields) {
  std::string title(8, '#');
  std::vector<std::string> fields(5, std::string(15, '#'));
  std::int32_t idfla = 0, nalt = 0;
  BLMNXA(-902, 5, idfla, title, fields, nalt);
  EXPECT_EQ(title, "Fixation");
  EXPECT_EQ(nalt, 3);
  EXPECT_EQ(fields[0], "FIXED-BRACE    ");
  EXPECT_EQ(fields[1], "SYMMETRIC-ELEME");
  EXPECT_EQ(fields[2], "IGNORE-BRACE   ");
  // Only the NALT elements are written.
  EXPECT_EQ(fields[3], std::string(15, '#'));
  EXPECT_EQ(fields[4], std::string(15, '#'));

  // The list itself is not shortened by a short field: a longer field
  // afterwards gets the whole word.
  std::vector<std::string> wide(3, std::string(20, '#'));
  BLMNXA(-902, 3, idfla, title, wide, nalt);
  EXPECT_EQ(wide[1], "SYMMETRIC-ELEMENTS  ");

  std::string short_title(10, ' ');
  BLMNXA(-2012, 3, idfla, short_title, wide, nalt);
  EXPECT_EQ(short_title, "WEIGHT CON");
}

// MALT 0 is accepted here because the list needs no room. The outputs start at -1, so the zeros
// prove that BLMNXA sets both even when there is nothing to copy.
TEST_F(AlternativeLists, ListWithoutAlternativesWritesNoElement) {
  std::string title(30, ' ');
  std::vector<std::string> fields(2, "keep");
  std::int32_t idfla = -1, nalt = -1;
  BLMNXA(-605, 0, idfla, title, fields, nalt);
  EXPECT_EQ(title, "SET GRAPHICS DEVICE           ");
  EXPECT_EQ(nalt, 0);
  EXPECT_EQ(idfla, 0);
  EXPECT_EQ(fields[0], "keep");
  EXPECT_EQ(fields[1], "keep");
}

// The passing side of the limit: 22 words into MALT 22. The same list with MALT 21 is one of the
// failures below. The blank after END shows that the last element was written and padded.
TEST_F(AlternativeLists, ExactRoomIsEnough) {
  std::string title(10, ' ');
  std::vector<std::string> fields(22, std::string(40, ' '));
  std::int32_t idfla = 0, nalt = 0;
  BLMNXA(-401, 22, idfla, title, fields, nalt);
  EXPECT_EQ(nalt, 22);
  EXPECT_EQ(fields[21].substr(0, 4), "END ");
}

// ---- failures: reported, then the system error "BLMNXA" ends the run ----

// What the caller's fields hold when the run stops (printed by the windup
// the system-error reporter runs before it ends the process).
std::vector<std::string>* g_fields = nullptr;
// The windup hook takes no arguments, so it reaches the caller's fields through g_fields, which
// must be set before the hook can run.
void print_fields_at_windup() {
  for (const std::string& f : *g_fields) std::fprintf(stderr, "field[%s]\n", f.c_str());
}

// Meant to run as the statement of a death test, where BLMNXA does not return. g_fields points to
// a local vector and is valid only while this function is active, which covers the windup made
// from inside BLMNXA.
void fetch_into(std::int32_t code, std::int32_t malt, std::size_t nfields) {
  std::string title(20, ' ');
  std::vector<std::string> fields(nfields, "untouched");
  g_fields = &fields;
  ControlSeam hooks;
  hooks.WINDUP = &print_fields_at_windup;
  install_control_seam(hooks);
  std::int32_t idfla = 0, nalt = 0;
  // EXPECT_EXIT matches its pattern against standard error only, hence the call inside
  // with_stdout_on_stderr.
  with_stdout_on_stderr([&] { BLMNXA(code, malt, idfla, title, fields, nalt); });
}

// MALT and the real size of the array are kept apart so that a case can claim more room than it
// has.
struct FailCase {
  std::int32_t code;
  std::int32_t malt;
  std::size_t nfields;
  const char* report;  // regular expression over the report
};

TEST_F(AlternativeListsDeathTest, FaultsOfTheCallerStopTheRun) {
  // In this style the child starts the test program afresh and runs this test up to the death
  // statement, instead of continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Zero is the edge of the sign check, and -2019 lies just past -2018, the last code of the
  // sweep. In the patterns each number is right-justified in the nine characters after its equals
  // sign: eight blanks and 7, or five blanks and -250.
  const FailCase cases[] = {
      {0, 22, 22, "IASET IS NOT NEGATIVE, IASET =        0"},
      {7, 22, 22, "IASET IS NOT NEGATIVE, IASET =        7"},
      {-250, 22, 22, "NO ALTERNATIVE SET CORRESPONDING TO\n.*IASET =     -250"},
      {-100, 22, 22, "NO ALTERNATIVE SET CORRESPONDING TO\n.*IASET =     -100"},
      {-2019, 22, 22, "NO ALTERNATIVE SET CORRESPONDING TO\n.*IASET =    -2019"},
      {-401, 21, 22,
       "ILLEGAL COMBINATION OF NALT AND MALT\n.*NALT =       22  MALT =       21"},
      // The array offers less room than MALT claims: the room it has counts.
      {-103, 22, 8, "ILLEGAL COMBINATION OF NALT AND MALT\n.*NALT =        9  MALT =        8"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.code);
    // The routine's name must come first; the filler between lets the report follow on any later
    // line.
    EXPECT_EXIT(fetch_into(c.code, c.malt, c.nfields), ::testing::ExitedWithCode(1),
                std::string("SYSTEM ERROR IN ROUTINE: BLMNXA(.|\n)*") + c.report);
  }
}

// List -1004 has nine alternatives and only eight fields are offered. All eight must still read
// "untouched" at the windup, so the room has to be checked before the first element is copied;
// filling what fits and then failing would break this test.
TEST_F(AlternativeListsDeathTest, TooSmallArrayIsLeftUntouched) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fetch_into(-1004, 8, 8), ::testing::ExitedWithCode(1),
              "(field\\[untouched\\]\n){8}");
}

}  // namespace
}  // namespace blm
