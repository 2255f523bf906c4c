// The reader's frame: passes and their announcements, the records that open
// and close a pass, unknown and passed-over records, rejected records and
// the error limit, a handler that stops the reading, long records, text
// records, progress messages and the concept gate.
#include <cstdio>
#include <fstream>

#include "control/cmdinput/input_seam.h"
#include "exchange/reader/reader_test_support.h"

namespace blm::reader_test {
namespace {

using Reasup = ReaderTest;

// The name record of set 1 (two lines), which a set's members go with.
const Rec kSetName = {"TDSETNAM", {4, 1, 101, 0}, {"S"}};

TEST_F(Reasup, FileWithoutMorssolIsReadInThreePassesShownOneToThree) {
  std::vector<Rec> body = nodes_records(2);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  read_records(file_of(body));
  EXPECT_EQ(complete_, 1);
  EXPECT_EQ(abort_, 0);
  EXPECT_EQ(times_said("READING PASS"), 3);
  EXPECT_TRUE(said("READING PASS   3"));
  EXPECT_FALSE(said("READING PASS   4"));
  EXPECT_TRUE(said("        2 NODES READ"));
  EXPECT_TRUE(said("        1 BASIC ELEMENTS READ"));
  EXPECT_TRUE(said("        0 LOAD CASES READ"));
  EXPECT_EQ(node_count(), 2);
  EXPECT_EQ(element_count(), 1);
  EXPECT_EQ(at(20)[0], 1.0f);
}

// The abort key (or a termination request), taken by the abort test before
// a record, ends the reading there: the read is marked neither whole nor
// gone on with, no later pass begins and no counts are told. Here the
// abort comes at the test of the third record after IDENT.
int g_abort_tests = 0;
void abort_at_third(std::int32_t& code) { code = ++g_abort_tests == 3 ? kAbortKey : 0; }

TEST_F(Reasup, AbortBeforeARecordEndsTheReadingNotWhole) {
  const auto before = input_seam().CheckAbortCommand;
  g_abort_tests = 0;
  InputSeam hooks;
  hooks.CheckAbortCommand = abort_at_third;
  install_input_seam(hooks);
  std::vector<Rec> body = nodes_records(3);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  read_records(file_of(body));
  hooks.CheckAbortCommand = before;
  install_input_seam(hooks);
  EXPECT_EQ(g_abort_tests, 3) << "no record read after the abort";
  EXPECT_EQ(complete_, 0);
  EXPECT_EQ(abort_, 1);
  EXPECT_TRUE(said("TERMINATED BY CONTROL-C OR <SHIFT><ESC>"));
  EXPECT_EQ(times_said("READING PASS"), 1);
  EXPECT_FALSE(said("NODES READ"));
}

// A hook that finds an abort only after the abort test's attention was
// raised (as Ctrl+C and the termination signals do) is asked only then:
// not at all while nothing is raised, and at the next record once it is.
void abort_key_pressed(std::int32_t& code) {
  ++g_abort_tests;
  code = kAbortKey;
}

TEST_F(Reasup, HookThatWaitsForAttentionIsAskedOnlyOnceItIsRaised) {
  for (const bool raised : {false, true}) {
    SCOPED_TRACE(raised ? "raised" : "nothing raised");
    if (raised) {
      TearDown();
      SetUp();
    }
    TRMNAT();  // READ's parameters read and answered
    const InputSeam before = input_seam();
    InputSeam hooks;
    hooks.CheckAbortCommand = abort_key_pressed;
    hooks.AbortAfterAttention = true;
    install_input_seam(hooks);
    g_abort_tests = 0;
    if (raised) raise_abort_attention();
    begin_command(true);  // as READ runs
    read_records(file_of(nodes_records(3)));
    end_command();
    install_input_seam(before);
    EXPECT_EQ(g_abort_tests, raised ? 1 : 0);
    EXPECT_EQ(complete_, raised ? 0 : 1);
    EXPECT_EQ(said("        3 NODES READ"), !raised);
    EXPECT_EQ(said("TERMINATED BY CONTROL-C OR <SHIFT><ESC>"), raised);
  }
}

TEST_F(Reasup, MorssolTakesAFourthPassAndFindsATransformationWrittenAfterIt) {
  std::vector<float> morssol(30, 0.0f);
  morssol[0] = 3;      // material number
  morssol[29] = 4;     // transformation number
  read_records(file_of({{"MORSSOL", morssol},
                        {"BNTRCOS", {4, 1, 0, 0, 0, 1, 0, 0, 0, 1}}}));
  EXPECT_EQ(complete_, 1);
  EXPECT_TRUE(said("READING PASS   4"));
  std::int32_t material = NONEPT(), transformation = NONEPT(), expected = NONEPT();
  GIPMAT(3, material);
  ASSERT_NE(material, NONEPT());
  GMATIP(material, 3, transformation);
  GIPTRN(4, expected);
  EXPECT_EQ(transformation, expected);
}

TEST_F(Reasup, EmptyFileEndsAtTheFirstRead) {
  std::ofstream(path("T1.FEM")).close();
  read();
  EXPECT_TRUE(said("UNEXPECTED END-OF-FILE"));
  EXPECT_EQ(abort_, 1);
  EXPECT_EQ(complete_, 0);
  EXPECT_FALSE(said("NODES READ"));
}

// The end names the line the file ends on, the last of the two cards of
// the record there.
TEST_F(Reasup, FileWithoutIendEndsAfterItsLastRecordWithoutCounts) {
  read_records({ident(), {"GNODE", {10, 1, 6, 123456}}, {"GELMNT1", {100, 1, 15, 0, 1, 2}}});
  EXPECT_TRUE(said("UNEXPECTED END-OF-FILE"));
  EXPECT_TRUE(said("NEAR LINE        4, CARD : GELMNT1"));
  EXPECT_EQ(abort_, 1);
  EXPECT_EQ(complete_, 0);
  EXPECT_FALSE(said("NODES READ"));
}

TEST_F(Reasup, FirstRecordMustIdentifyTheFirstLevelSuperElementAsked) {
  struct Case {
    std::vector<Rec> records;
    std::int32_t supno;
    const char* message;
  };
  const Case cases[] = {
      {{{"GNODE", {10, 1, 6, 123456}}, iend()}, 1, "FIRST CARD IS NOT \"IDENT\" CARD"},
      {{ident(2, 1), iend()}, 1, "NOT FIRST LEVEL SUPER ELEMENT"},
      {{ident(1, 7), iend()}, 1, "NOT CORRESONDING SUPER ELEMENT TYPE"},
  };
  for (const Case& c : cases) {
    write_file(c.records);
    read("T1.FEM", c.supno);
    EXPECT_TRUE(said(c.message)) << c.message;
    EXPECT_EQ(abort_, 1) << c.message;
    EXPECT_EQ(complete_, 0) << c.message;
  }
}

TEST_F(Reasup, SecondIdentStopsTheReadAsNotComplete) {
  read_records({ident(), {"GNODE", {10, 1, 6, 123456}}, ident(), iend()});
  EXPECT_TRUE(said("MORE THAN ONE \"IDENT\" CARD"));
  EXPECT_EQ(abort_, 1);
  EXPECT_EQ(complete_, 0);
  EXPECT_FALSE(said("NODES READ"));
}

// The line given is the one the name stands on, the first of the
// record's two cards; a name that cannot be printed shows as "?". Each is
// said once, although every pass reads past it.
TEST_F(Reasup, UnknownRecordIsNamedOnceWithItsLineAndReadingGoesOn) {
  read_records(file_of({{"HIERARCH", {9, 1, 1, 1, 5, 6}}, {"GNODE", {10, 1, 6, 123456}},
                        {std::string("AB\tCD"), {1, 2, 3, 4}}, {"GCOORD", {1, 0, 0, 0}}}));
  EXPECT_EQ(times_said("UNKNOWN IDENTIFIER:    HIERARCH"), 1);
  EXPECT_EQ(times_said("INTERFACE FILE  LINE NUMBER =          2"), 1);
  EXPECT_EQ(times_said("UNKNOWN IDENTIFIER:    AB?CD"), 1);
  EXPECT_EQ(times_said("INTERFACE FILE  LINE NUMBER =          5"), 1);
  EXPECT_EQ(complete_, 1);
  EXPECT_EQ(node_count(), 1);
}

TEST_F(Reasup, CardNotInterpretedNamesARecordNameOnce) {
  read_records(file_of({{"AMDSTIFF", {1, 2, 3, 4}}, {"AMDSTIFF", {1, 2, 3, 4}}, {"TDNODE", {0, 0, 0, 0}}}));
  EXPECT_EQ(times_said("CARD NOT INTERPRETED: AMDSTIFF"), 1);
  EXPECT_EQ(times_said("CARD NOT INTERPRETED: TDNODE"), 1);
  EXPECT_EQ(complete_, 1);
}

TEST_F(Reasup, RejectedRecordIsNamedWithItsLineAndReadingGoesOn) {
  // Line 2 holds a node with seven degrees of freedom.
  read_records(file_of({{"GNODE", {10, 1, 7, 123456}}, {"GNODE", {20, 2, 6, 123456}}}));
  EXPECT_TRUE(said("NEAR LINE        2, CARD : GNODE"));
  EXPECT_EQ(complete_, 0);
  EXPECT_EQ(abort_, 0);
  EXPECT_EQ(node_count(), 1);
  // READ keeps nothing of such a read: no counts of it.
  EXPECT_FALSE(said("NODES READ"));
  EXPECT_FALSE(said("LOAD CASES READ"));
}

TEST_F(Reasup, HundredAndFirstRejectedRecordEndsTheRead) {
  std::vector<Rec> body;
  for (int i = 0; i < 105; ++i) body.push_back({"GCOORD", {999, 0, 0, 0}});
  read_records(file_of(body));
  EXPECT_EQ(times_said("NEAR LINE"), 101);
  EXPECT_TRUE(said("TOO MANY ERRORS DETECTED."));
  EXPECT_EQ(abort_, 1);
  EXPECT_EQ(complete_, 0);
  EXPECT_FALSE(said("NODES READ"));
}

TEST_F(Reasup, HandlerThatStopsTheReadNamesTheRecordAndMarksItAborted) {
  read_records(file_of({{"GNODE", {10, 1, 6, 123456}}, {"GNODE", {10, 2, 6, 123456}},
                        {"GNODE", {30, 3, 6, 123456}}}));
  EXPECT_TRUE(said("EXTERNAL NODE NUMBER ALLREADY EXIST"));
  EXPECT_TRUE(said("NEAR LINE        3, CARD : GNODE"));
  EXPECT_TRUE(said("Reading of superelement stopped."));
  EXPECT_EQ(abort_, 1);
  EXPECT_EQ(complete_, 0);
  EXPECT_FALSE(said("NODES READ"));
  EXPECT_EQ(node_count(), 1);
}

TEST_F(Reasup, RecordLongerThanTheDataAreaIsPassedOverWhole) {
  std::vector<float> long_values(1100, 7.0f);
  read_records(file_of({{"ADDATA", long_values}, {"GNODE", {10, 1, 6, 123456}},
                        {"GCOORD", {1, 0, 0, 0}}}));
  EXPECT_EQ(complete_, 1);
  EXPECT_EQ(node_count(), 1);
  EXPECT_FALSE(said("UNKNOWN IDENTIFIER"));
}

TEST_F(Reasup, TextRecordShowsAtMostFiveOfItsLines) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 8; ++i) lines.push_back("COMMENT LINE " + std::to_string(i));
  read_records(file_of({{"TEXT", {1, 0, 8, 72}, lines}}));
  EXPECT_TRUE(said("COMMENT LINE 5"));
  EXPECT_FALSE(said("COMMENT LINE 6"));
  EXPECT_EQ(complete_, 1);
}

TEST_F(Reasup, CardsReadAreReportedEveryFourHundredInEachPass) {
  std::vector<Rec> body(999, Rec{"ADDATA", {1, 2, 3, 4}});
  read_records(file_of(body));
  EXPECT_EQ(times_said("                 CARDS READ =     400"), 3);
  EXPECT_EQ(times_said("                 CARDS READ =     800"), 3);
  EXPECT_FALSE(said("CARDS READ =    1200"));
}

TEST_F(Reasup, RecordsAfterTheFirstIendAreNeverRead) {
  // A text record read ahead after IEND must not take the first lines of
  // the next pass for its text.
  read_records({ident(), {"GNODE", {10, 1, 6, 123456}}, {"GCOORD", {1, 0, 0, 0}}, iend(), {"TEXT", {1, 0, 3, 72}, {"A", "B", "C"}},
                {"GNODE", {20, 2, 6, 123456}}, iend()});
  EXPECT_EQ(complete_, 1);
  EXPECT_EQ(node_count(), 1);
  EXPECT_EQ(times_said("READING PASS"), 3);
}

TEST_F(Reasup, ConceptTypeSevenLeavesTheConceptsOfPassOneEmpty) {
  read_records(file_of({{"SCONCEPT", {3, 1, 1}},
                        {"SCONCEPT", {3, 2, 1}},
                        {"SCONCEPT", {3, 3, 7}},
                        {"SCONCEPT", {3, 4, 1}}}));
  EXPECT_EQ(complete_, 1);
  std::int32_t n = 0;
  NUMSCO(n);
  EXPECT_EQ(n, 2);
  std::int32_t first = NONEPT();
  FNDSCP(1, first);
  ASSERT_NE(first, NONEPT());
  std::int32_t type = -1, role = -1;
  GSCOTR(first, type, role);
  EXPECT_EQ(type, 0) << "pass 3 has not filled it";
}

// A value that does not convert ends the read at once, naming its line,
// its record and which value of the record it is: in a record's first
// card, on a continuation card, and in the first card of the record after.
TEST_F(Reasup, GarbledLineEndsTheReadNamingItsLineRecordAndValue) {
  struct Case {
    std::size_t line;  // from 0
    std::string text;
    const char* where;
  };
  const std::string x = "  X.00000000E+00";
  const Case cases[] = {
      {2, "GNODE     2.00000000E+01" + x + "  6.00000000E+00  1.23456000E+05", "CARD : GNODE   , VALUE      2"},
      {4, "        " + x + "  2.00000000E+00  0.00000000E+00  0.00000000E+00", "CARD : GELMNT1 , VALUE      5"},
      {5, "GCOORD    1.00000000E+00  0.00000000E+00" + x + "  0.00000000E+00", "CARD : GCOORD  , VALUE      3"},
  };
  std::vector<Rec> body = nodes_records(2);
  body.insert(body.begin() + 2, {"GELMNT1", {100, 1, 15, 0, 1, 2}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Each in a new model: a read that stops keeps what it made so far.
    model_lines({});
    reset_record_reader();
    write_file(file_of(body));
    std::vector<std::string> lines = file_lines("T1.FEM");
    ASSERT_GT(lines.size(), c.line);
    lines[c.line] = c.text;
    {
      std::ofstream out(path("T1.FEM"));
      for (const std::string& l : lines) out << l << "\n";
    }
    const std::size_t before = out_lines().size();
    read();
    const std::vector<std::string> all = out_lines();
    const std::vector<std::string> lines_now(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    const auto now = [&lines_now](const std::string& text) { return program_test::has_line(lines_now, text); };
    EXPECT_TRUE(now("ERROR READING FROM INPUT INTERFACE FILE"));
    EXPECT_TRUE(now("INTERFACE FILE  LINE NUMBER = " + std::string(10 - std::to_string(c.line + 1).size(), ' ') +
                    std::to_string(c.line + 1)));
    EXPECT_TRUE(now(c.where));
    EXPECT_FALSE(now("UNKNOWN IDENTIFIER"));
    EXPECT_FALSE(now("READING PASS   2"));
    EXPECT_FALSE(now("NODES READ"));
    EXPECT_EQ(abort_, 1);
    EXPECT_EQ(complete_, 0);
  }
}

// Later passes go past whole runs of records they do nothing with; what
// follows a run is reached at its own line, in every pass.
TEST_F(Reasup, RecordsAfterARunALaterPassGoesPastKeepTheirLines) {
  // Line 1 IDENT, 2-21 GNODE, 22-41 GCOORD, 42 an unknown record, 43 a
  // GCOORD of a node that does not exist (refused in pass 3), 44-47 an
  // element, 48 IEND.
  std::vector<Rec> body = nodes_records(20);
  body.push_back({"HIERARCH", {9, 1, 1, 1}});
  body.push_back({"GCOORD", {99, 0, 0, 0}});
  body.push_back({"GELMNT1", {100, 1, 15, 0, 19, 20}});
  body.push_back({"GCOORD", {20, 7, 8, 9}});
  read_records(file_of(body));
  EXPECT_EQ(times_said("UNKNOWN IDENTIFIER:    HIERARCH"), 1);
  EXPECT_EQ(times_said("INTERFACE FILE  LINE NUMBER =         42"), 1);
  EXPECT_EQ(times_said("NEAR LINE       43, CARD : GCOORD"), 1);
  EXPECT_EQ(complete_, 0);
  EXPECT_EQ(abort_, 0);
  EXPECT_EQ(node_count(), 20);
  EXPECT_EQ(element_count(), 1);
  // The last record, after the runs, still acts in its pass.
  EXPECT_EQ(at(200), (std::array<float, 3>{7, 8, 9}));
  EXPECT_EQ(at(190)[0], 18.0f);
}

// The first pass converts only what it acts on, but finds a field that
// does not convert wherever it lies, before a later pass makes anything
// that refers to what was read.
TEST_F(Reasup, FieldThatDoesNotConvertInARecordOfALaterPassStopsTheFirstPass) {
  std::vector<Rec> body = nodes_records(2);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  write_file(file_of(body));
  std::vector<std::string> lines = file_lines("T1.FEM");
  ASSERT_EQ(lines[5].substr(0, 7), "GELMNT1");
  lines[6].replace(8, 16, "  X.00000000E+00");  // line 7: the element's first node
  std::ofstream out(path("T1.FEM"));
  for (const std::string& l : lines) out << l << "\n";
  out.close();
  read();
  EXPECT_TRUE(said("ERROR READING FROM INPUT INTERFACE FILE"));
  EXPECT_TRUE(said("INTERFACE FILE  LINE NUMBER =          7"));
  EXPECT_EQ(times_said("READING PASS"), 1);
  EXPECT_EQ(abort_, 1);
  EXPECT_EQ(element_count(), 0);
}

TEST_F(Reasup, ValuesOfAnEarlierLongerRecordDoNotReachAShortOne) {
  // The second record gives the first row of a matrix; the first record's
  // values 5 to 10 would complete it to the identity. It is short of
  // its name's ten values.
  read_records(file_of({{"ADDATA", {9, 9, 9, 9, 0, 1, 0, 0, 0, 1}}, {"BNTRCOS", {5, 1, 0, 0}}}));
  EXPECT_TRUE(said("NOT ENOUGH DATA ON CARD: 4 VALUES IN 1 LINE"));
  EXPECT_TRUE(said("ITS NAME CALLS FOR 10 VALUES IN 3 LINES"));
  std::int32_t t = NONEPT();
  GIPTRN(5, t);
  EXPECT_EQ(t, NONEPT());
}

// A field that selects what a record is (a type, a kind, an option code)
// holding a value no writer gives it is damage: the field is named with
// the value as the file has it, the reader names the record and its last
// line, and the read is not whole, so READ keeps nothing. Each case is
// read once with a legal value (whole) and once with the bad one. Lines:
// IDENT 1, two nodes 2-5, the beam 6-7, the records of the case from 8.
TEST_F(Reasup, SelectorOutOfRangeIsDamageNamingRecordLineAndField) {
  struct Case {
    std::vector<Rec> records;  // the last one holds the selector
    std::size_t field;         // its value number
    float good, bad;
    std::string said;  // field and value as the message gives them
    std::string where;
  };
  const float far = 4294967296.0f;
  const std::vector<Case> cases = {
      // The joint's mesh comes first, so that the good joint is whole.
      {{{"SCONMESH", {6, 1, 1, 1, 1, 1}}, {"SCONCEPT", {3, 1, 1}}}, 3, 1, far,
       "TYPE    =  4.29496730E+09", "NEAR LINE       10, CARD : SCONCEPT"},
      {{{"SCONCEPT", {3, 1, 1}}, {"SCONMESH", {6, 1, 1, 1, 1, 1}}}, 4, 1, 3,
       "MESH    =               3", "NEAR LINE       10, CARD : SCONMESH"},
      {{{"SPROSECT", {5, 1, 1, 250, 0.5f}}}, 4, 250, far, "CODE    =  4.29496730E+09",
       "NEAR LINE        9, CARD : SPROSECT"},
      {{{"GECC", {7, 1, 0.05f, 0, 0.1f}}}, 2, 2, 3, "IOPT    =               3",
       "NEAR LINE        9, CARD : GECC"},
      {{{"BELFIX", {1, 1, 0, 0, 1, 1, 1, 1, 1, 1}}}, 2, 1, 0.5f, "IOPT    =  5.00000000E-01",
       "NEAR LINE       10, CARD : BELFIX"},
      {{kSetName, {"GSETMEMB", {6, 1, 1, 1, 0, 1}}}, 4, 1, 7,
       "ISTYPE  =               7", "NEAR LINE       11, CARD : GSETMEMB"},
      {{{"BEISTE", {4, 2, 1, 2, 1, 1, 9, 5, 6}}}, 4, 2, 3, "IOPT    =               3",
       "NEAR LINE       10, CARD : BEISTE"},
      // One temperature: its layers, by which the model selects it, are a
      // count too.
      {{{"BEISTE", {4, 1, 0, 1, 1, 1, 9, 5}}}, 2, 1, -1, "NLAYER  =              -1",
       "NEAR LINE        9, CARD : BEISTE"},
      {{{"BEISTE", {4, 1, 0, 1, 1, 1, 9, 5}}}, 2, 1024, 1025, "NLAYER  =            1025",
       "NEAR LINE        9, CARD : BEISTE"},
      // A distributed load on the beam (option 1, ends 0 from the element's
      // ends, 6 values): value 4 chooses the ends its distances count from.
      {{{"BELOAD1", {1, 1, 0, 1, 1, 0, 0, 6, 0, 0, 0, -100, 0, 0, -100}}}, 4, 1, 3,
       "IOPT    =               3", "NEAR LINE       11, CARD : BELOAD1"},
      {{{"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}, 9, 0, -2, "GEONO   =              -2",
       "NEAR LINE       10, CARD : GELREF1"},
      // A rigid-body acceleration of 6 values (not complex) and its axis.
      {{{"BRIGAC", {1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0}}}, 3, 0, 2,
       "ICOMPL  =               2", "NEAR LINE       11, CARD : BRIGAC"},
  };
  for (const Case& c : cases) {
    const std::string name = c.records.back().name;
    for (const bool damaged : {false, true}) {
      model_lines({});
      reader::reset_reader_cache();
      std::vector<Rec> body = nodes_records(2);
      body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
      body.insert(body.end(), c.records.begin(), c.records.end());
      body.back().values[c.field - 1] = damaged ? c.bad : c.good;
      read_records(file_of(body));
      EXPECT_EQ(complete_, damaged ? 0 : 1) << name;
      EXPECT_EQ(said("ILLEGAL VALUE OF: " + c.said), damaged) << name;
      EXPECT_EQ(said(c.where), damaged) << name;
      if (damaged) {
        char place[40];
        std::snprintf(place, sizeof place, "IN VALUE %3zu OF THE RECORD", c.field);
        EXPECT_TRUE(said(place)) << name;
      }
    }
  }
}

// A record that refers to what a refused record would have made is not
// the one at fault: it is passed over in silence (the read is refused
// already), and only what no record of the file makes is told. Lines: IDENT
// 1, the nodes 2-5, two beams 6-9, then the case's records.
TEST_F(Reasup, RecordsAreNotBlamedForWhatARefusedRecordTookAway) {
  // A general beam section cut short (lines 10-11), a reference to it
  // (12-14) and one to a section no record makes (15-17).
  std::vector<Rec> body = nodes_records(2);
  body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
  body.push_back({"GELMNT1", {101, 2, 15, 0, 2, 1}});
  body.push_back({"GBEAMG", {4, 0, 1, 1, 1, 1}});
  body.push_back({"GELREF1", {1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}});
  body.push_back({"GELREF1", {2, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}});
  read_records(file_of(body));
  EXPECT_TRUE(said("NEAR LINE       11, CARD : GBEAMG"));
  EXPECT_TRUE(said("SECTION         NUMBER       5 DOES NOT EXSIST"));
  EXPECT_TRUE(said("NEAR LINE       17, CARD : GELREF1"));
  EXPECT_FALSE(said("NUMBER       4 DOES NOT EXSIST"));
  EXPECT_EQ(times_said("NEAR LINE"), 2u);
  EXPECT_EQ(complete_, 0);

  // The second of four nodes carries 7 (line 3): the nodes after it are
  // out of step for that alone, and the coordinates of the nodes not made
  // are no fault of their records.
  model_lines({});
  reader::reset_reader_cache();
  body = nodes_records(4);
  body[1].values[1] = 7;
  read_records(file_of(body));
  EXPECT_TRUE(said("ILLEGAL VALUE OF: NODENO  =               7"));
  EXPECT_TRUE(said("NEAR LINE        3, CARD : GNODE"));
  EXPECT_EQ(times_said("NEAR LINE"), 1u);
  EXPECT_EQ(complete_, 0);
}

// An integer field whose real lies outside the 32-bit integers is damage,
// wherever a handler takes it: the field is named with its value and place,
// the reader names the record and its last line, and the read is not whole.
// The bounds are reals: 2^31 - 128 is the largest below 2^31 (a file's
// 2147483647 reads as 2^31 itself), -2^31 the least, -2^31 - 256 the next
// below it. Each case follows the two nodes and the beam (lines 2-7) and
// puts its value at FIELD of its last record (and V2 at SECOND).
TEST_F(Reasup, IntegerFieldOutsideThe32BitRangeIsDamageNamingRecordLineAndField) {
  struct Case {
    std::vector<Rec> records;
    std::size_t field;
    float v;
    const char* said;  // the value as the message gives it; empty: accepted
    const char* where;
    std::size_t second = 0;  // a later field out of range as well, holding V2
    float v2 = 0.0f;
  };
  const float top = 2147483520.0f, two31 = 2147483648.0f, least = -2147483648.0f,
              below = -2147483904.0f;
  const std::vector<Case> cases = {
      // The beam's type addition, any integer: taken as given.
      {{{"GELMNT1", {101, 2, 15, 0, 2, 1}}}, 4, top, "", ""},
      {{{"GELMNT1", {101, 2, 15, 0, 2, 1}}}, 4, least, "", ""},
      {{{"GELMNT1", {101, 2, 15, 0, 2, 1}}}, 4, two31, " 2.14748365E+09",
       "NEAR LINE        9, CARD : GELMNT1"},
      {{{"GELMNT1", {101, 2, 15, 0, 2, 1}}}, 4, below, "-2.14748390E+09",
       "NEAR LINE        9, CARD : GELMNT1"},
      // A node of the beam: no node is numbered so, yet the message names
      // the value, not the number it was clamped to.
      {{{"GELMNT1", {101, 2, 15, 0, 2, 1}}}, 5, two31, " 2.14748365E+09",
       "NEAR LINE        9, CARD : GELMNT1"},
      // A set member, read value by value past the header (the set's name
      // on lines 8 and 9).
      {{kSetName, {"GSETMEMB", {6, 1, 1, 1, 0, 1}}}, 6, two31, " 2.14748365E+09",
       "NEAR LINE       11, CARD : GSETMEMB"},
      // Two members out of range: the first is named.
      {{kSetName, {"GSETMEMB", {7, 1, 1, 1, 0, 1, 2}}}, 6, two31, " 2.14748365E+09",
       "NEAR LINE       11, CARD : GSETMEMB", 7, below},
      // Two fields out of range in a record whose handler reads all of its
      // fields (its nodes from the last) before it refuses: the first.
      {{{"GELMNT1", {101, 2, 15, 0, 2, 1}}}, 4, two31, " 2.14748365E+09",
       "NEAR LINE        9, CARD : GELMNT1", 6, below},
      // A property selection's pairs of a kind and a number.
      {{{"SPROSELE", {5, 1, 1, 2, 1}}}, 5, below, "-2.14748390E+09",
       "NEAR LINE        9, CARD : SPROSELE"},
  };
  for (const Case& c : cases) {
    const std::string name = c.records.back().name + " " + std::to_string(c.v);
    model_lines({});
    reader::reset_reader_cache();
    std::vector<Rec> body = nodes_records(2);
    body.push_back({"GELMNT1", {100, 1, 15, 0, 1, 2}});
    body.insert(body.end(), c.records.begin(), c.records.end());
    body.back().values[c.field - 1] = c.v;
    if (c.second != 0) body.back().values[c.second - 1] = c.v2;
    read_records(file_of(body));
    const bool damaged = *c.said != '\0';
    EXPECT_EQ(complete_, damaged ? 0 : 1) << name;
    if (!damaged) {
      if (c.records.back().name == "GELMNT1") {
        std::int32_t addition = 0;
        GELIDT(element_number(2), 211, addition);
        EXPECT_EQ(addition, static_cast<std::int32_t>(c.v)) << name;
      }
      continue;
    }
    EXPECT_TRUE(said(std::string("ILLEGAL VALUE OF: INTEGER = ") + c.said)) << name;
    char place[80];
    std::snprintf(place, sizeof place,
                  "IN VALUE %6zu OF THE RECORD, AN INTEGER OUTSIDE THE 32-BIT RANGE", c.field);
    EXPECT_TRUE(said(place)) << name;
    EXPECT_EQ(times_said("AN INTEGER OUTSIDE THE 32-BIT RANGE"), 1u) << name;
    EXPECT_TRUE(said(c.where)) << name;
    EXPECT_FALSE(said("2147483647")) << name;
  }
}

}  // namespace
}  // namespace blm::reader_test
