// Tests of the pile/soil template FENTAR.INP: the whole file against its
// layout, the gravity search, the pile-head counts and the name field.
#include <string>
#include <vector>

#include "jacket/templates/templates.h"
#include "jacket/templates/templates_test_support.h"

namespace blm::tmpl_test {
namespace {

// Checks the pile/soil input that TPLPIL writes by building a small model, writing the file to a
// unit and comparing the text that comes back. Each case calls model_lines first, adds the gravity
// loads and piles it needs, and then calls fentar, which runs TPLPIL inside write_file and returns
// the lines. One test compares the whole file; the others pick out single lines or the rows that
// follow a heading. Messages are checked through said, after the file has been written.
class FentarTest : public TemplatesTest {
 protected:
  // A gravity load with Z component GZ in load case LCASE.
  static void gravity(std::int32_t lcase, float gz) {
    // The counts 2 and 3 given to NEWLOD are the lengths of ints and reals that PLODAR is handed
    // below, so the arrays and both calls must change together. The Z component is the third real;
    // X and Y stay zero.
    const std::int32_t key[2] = {1, 0};
    const std::int32_t ints[2] = {0, 0};
    const float reals[3] = {0.0f, 0.0f, gz};
    std::int32_t load = NONEPT(), status = 0;
    NEWLOD(lcase, 1, NONEPT(), 2, key, 2, 3, load, status);
    // ASSERT_EQ returns from this helper only: it keeps PLODAR from running on a load that was not
    // made, but the calling test carries on with the failure recorded.
    ASSERT_EQ(status, 0);
    PLODAR(load, 2, ints, 3, reals);
  }

  // A pile of ROLE over one new beam NUMBER.
  static void pile(std::int32_t number, std::int32_t role) {
    // The 6 is the same concept kind that kPileKind in mosket.cpp selects; the role decides
    // whether the pile head counts among those with given loads.
    one_element_concept(number, 0.0f, 6, role);
  }

  // Only the inputs that the tests vary are parameters. The fixed 1.0 and 3.28 come back in the
  // CONFRC and CONLTH lines and the 5 in the NUMLAY line, so changing them here breaks the text
  // expected in WholeFile.
  std::vector<std::string> fentar(std::int32_t numvec, std::int32_t top, float zscour = 104.0f,
                                  std::int32_t* status_out = nullptr) {
    // Starts at a value no test expects, so that a 0 afterwards proves TPLPIL set the status
    // itself.
    std::int32_t status = -5;
    auto lines = write_file("FENTAR.INP", [&](std::int32_t unit) {
      TPLPIL(unit, 1.0f, 3.28f, zscour, 0, 5, numvec, top, status);
    });
    // Copied only after write_file has returned, because the lambda fills the local status while
    // the file is being written.
    if (status_out != nullptr) *status_out = status;
    return lines;
  }
};

TEST_F(FentarTest, WholeFile) {
  model_lines({});
  // The load of case 2 is added first and has another size, so the expected 9.81 shows that the
  // search goes by load case and does not take the first gravity load it meets. The sign turns as
  // well: -9.81 in the model is written as 9.81.
  gravity(2, -1.0f);
  gravity(1, -9.81f);
  // Three piles give NPH 3, which is also PILE2 in the scour row "1 3 104.00". Only roles 7 and 9
  // count as heads with given loads, hence NLPH 2.
  pile(1, 7);
  pile(2, 9);   // a conductor counts like a main pile
  pile(3, 10);  // a pile group: a head, but none with given loads
  std::int32_t status = -5;
  // The 3 is the number of load vectors and sets the row count of both load tables; the 21 is the
  // super element that appears in the matrix file name M21.
  const std::vector<std::string> lines = fentar(3, 21, 104.0f, &status);
  // The part of a vector row after its number. It is the same for each vector, so the rows below
  // differ only in the leading "    1", "    2" and "    3".
  const std::string vector_line = "       1      0     1.0     1.0     1.0";
  const std::string increment_line =
      "      1     20    0011   0111    1      1.0  .001         1 0 0 0  0  0";
  // The heading comes from the test support; the literal lines after it start with the pair of a
  // two-blank line and a starred title that also opens each later section.
  std::vector<std::string> expected = heading("FENTAR");
  const std::vector<std::string> body = {
      "  ",
      " ****************** CONTROL SECTION ",
      "   1.000  CONFRC    OLD-FORCE-UNIT  = CONFRC * NEW-FORCE-UNIT  1MN  = 1000*1KN",
      "   3.280  CONLTH    OLD-LENGTH-UNIT = CONLTH * NEW-LENGTH-UNIT  1M  = 3.28*1FT",
      "    3     NPH       NUMBER OF PILE HEADS INCLUDING DUMMIES",
      "    2     NLPH      NUMBER OF PILE HEADS WITH GIVEN LOADS",
      "    1     JACK      CODE FOR PRESENCE OF JACKET (0=NO 1=YES)",
      "    0     LOAPIL    CODE FOR PRESENCE OF LOADS FROM MERTAL (0=NO 1=YES)",
      "    5     NUMLAY    NUMBER OF SOIL LAYERS ",
      "    0     NSDSP     NUMBER OF Z-LEVELS WITH GIVEN SOIL DISPLACEMENTS",
      "    3     NUMVEC    NUMBER OF LOAD VECTORS TO BE ANALYZED",
      "   00     ISTART    CODE IJ FOR SAVE/READ OF RE-START VALUES (I=SAVE J=READ)",
      "    0     ISECM     CODE FOR SECOND ORDER MOMENTS (0=NEGLECT 1=INCLUDE)",
      " 0111     IPRT1     PRINT CODE IJKL (L=PILES K=LOADS J=SOIL I=SOIL.DISP)",
      "    1     JECHO     ECHO PRINT OF INPUT FILE NF5 TO FILE NF14 (0=NO 1=YES)",
      " 0 0 0 0 0          MISC(1) - MISC(5)  SPECIAL PURPOSE PARAMETERS",
      "  ",
      " ****************** NAME AND FORMAT OF MATRIX INTERFACE FILE WITH ",
      "C                   SUPERSTRUCTURE CONNECTION STIFFNESS MATRIX AND LOAD.",
      "C    PREFIX         PREFIX (E.G. DIRECTORY NAME) OF MATR. INTERF. FILE NAME.",
      "C                   DEFAULT IS BLANK",
      std::string(13, ' '),
      "C    NAME           FILE NAME OF MATRIX INTERFACE FILE.",
      "     M21 ",
      "C    FORMAT         FORMAT OF MATR. INTF. FILE (FORMATTED/UNFORMATTED/KALDOR). ",
      "C                   DEFAULT IS UNFORMATTED (spec. for a file of type .TVU)",
      "     FORMATTED ",
      "  ",
      " ****************** POSTITION OF FENTAR/PILE GROUP COORD. SYST IN ",
      "C                   SUPERSTRUCTURE COORDINTATE SYSTEM",
      " 180.000  ALPHA     ANGLE TO ROTATE THE PILEGROUP AROUND THE SUPERSTRUCTURE",
      "   0.000  BETA      GLOBAL X, RESP. Y-AXIS TO HAVE PILEGROUP Z-AXIS DOWN.",
      "   0.000  DELTAX    THE X, Y AND Z-COORDINATES IN THE SUPERSTRUCTURE COOR-",
      "   0.000  DELTAY    DINATE SYSTEM OF THE ORIGIN OF THE PILEGROUP.",
      "   0.000  DELTAZ",
      "C COS11...COS33; ALTERNATIVE TO ALPHA/BETA. DIRECTION COSINES OF THE COORDINATE-",
      "C                SYSTEM OF THE PILEGROUP IN THE SUPERSTRUCTURE COORDINATE",
      "C                SYSTEM. FIRST COLUMN IS THE DIR. COSINES OF THE X AXIS A.S.O.",
      "C COS11    COS12    COS13",
      "   0.0      0.0      0.0",
      "C COS21    COS22    COS23",
      "   0.0      0.0      0.0",
      "C COS31    COS32    COS33",
      "   0.0      0.0      0.0",
      "  ",
      " ****************** PILE/SOIL/PILE INTERACTION AND PILE SCOUR SECTION",
      "    0     INTER     MINDLIN INTERACTION CODE (0=NO 1=DIF.PILES 2=FULL -1=AVAIL)",
      "   0.000  DISTIN    MAXIMUM INTERACTION DISTANCE",
      " PILE1  PILE2  Z-SCOUR  (VALUES ARE READ UNTIL PILE2=NPH)",
      "    1      3   104.00",
      "  ",
      " ****************** POINT FORCES SECTION",
      "    0     IFRC      NUMBER OF GIVEN POINT FORCES",
      "  FORCE    X-COORD  Y-COORD  Z-COORD     X-FORCE  Y-FORCE  Z-FORCE",
      "  ",
      " ****************** LOAD APPLICATION SECTION",
      " 0.0 0.0   9.81      ACCX,ACCY,ACCZ   GRAVITY LOADING IN X- Y- AND Z-DIR",
      " VECTOR  NUMINC  KEEP  VECMLT  SOLMLT  FRCMLT",
      "    1" + vector_line,
      "    2" + vector_line,
      "    3" + vector_line,
      " VECTOR  INCR  MAXIT  IPRT2  IPRT3  NPTRC   QTOT  CONV    MISC(6,7,8,9,10,11)",
      "    1" + increment_line,
      "    2" + increment_line,
      "    3" + increment_line,
      "C   ",
      "C VECTOR : LOAD VECTOR NUMBER  1,2,3,...,NUMVEC",
      "C NUMINC : NUMBER OF LOAD INCREMENTS FOR EACH VECTOR",
      "C KEEP   : START CONDITION (0=ZERO 1=RESULTING CONDITION AFTER LAST VECTOR)",
      "C VECMLT : LOAD VECTOR MULTIPLIER FOR LOAD VALUES READ FROM FILE NF9",
      "C SOLMLT : SOIL DISPL MULTIPLIER FOR VALUES READ FROM FILES NF10 AND NF7",
      "C FRCMLT : POINT FORCE MULTIPLIER FOR POINT FORCES GIVEN ABOVE",
      "C   ",
      "C VECTOR : LOAD VECTOR NUMBER  1,2,3,...,NUMVEC",
      "C INCR   : LOAD INCREMENT NUMBER FOR PRESENT VECTOR  1,2,3,...,NUMINC",
      "C MAXIT  : MAXIMUM NUMBER OF ITERATIONS",
      "C IPRT2  : PRINT CODE IJKL (L=RES.DSP K=RES.FRC J=INC.DSP I=INC.FRC)",
      "C IPRT3  : PRINT CODE IJKL (L=MATRIX  K=PIL.RES J=SUMMARY I=NF15.SAVING)",
      "C          K=2 GIVES LIMITED PILE OUTPUT WITH DEPTH  ",
      "C          I=1 SAVES INTERFACE DISPL AND FORCES",
      "C          I=2 SAVES ALL DATA IN COMMON BLOCK /PILPRP/ , I=3 DOES BOTH",
      "C NPTRC  : TRACE PRINT OF PILE NPTRC DURING ITERATIONS",
      "C QTOT   : TOTAL LOAD (DISP) AFTER PRESENT INCR  (INCR=VECT*(QTOTNOW-QTOTLAST))",
      "C CONV   : CONVERGENCE CRITERION (LENGTH)",
      "C   ",
      "C MISC(1) - MISC(11) ARE SPECIAL PURPOSE PARAMETERS",
      "C   ",
      "C MISC(1) :  1=CHECK EQUATION SOLVER   2=PRINT VECTOR AND SUB-MATRICES",
      "C MISC(2) :  1=SKIP STIFFNESS MATRIX SYMMETRY ENFORCEMENT AT PILE HEADS",
      "C MISC(3) :  CONVERGENCE FACTOR DISPL  ( NEXT=(OLD*F+NEW)/(1+F)  F=MISC3/100 )",
      "C MISC(4) :  CONVERGENCE FACTOR FORCS  ( NEXT=(OLD*F+NEW)/(1+F)  F=MISC4/100 )",
      "C MISC(5) :  CONVERGENCE FACTOR STFNS  ( NEXT=(OLD*F+NEW)/(1+F)  F=MISC5/100 )",
      "C MISC(6) = 0  COMPUTE NEW SOIL DISPL DUE TO GROUP EFFECTS AFTER EACH ITERTN",
      "C         = 1  COMPUTE SOIL DISPL ONCE ONLY  (SHOULD SECURE CONVERGENCE)",
      "C MISC(7) = 1  PRINT INCR DSP AND FRC TO SCREEN AFTER EACH ITERATION",
      "C MISC(8) = 1  PRINT STIFFNESS VALUES TO SCREEN AFTER EACH ITERATION",
      "C MISC(9) = 9  PRINT PROGRAM CONTROL FLOW TO SCREEN",
      "C MISC(9) = 8  SKIP AUTOMATIC DIVERGENCE CHECK",
      "C MISC(10)= NPND  TRACE PRINT OF VALUES FOR NODE ND ON PILE NP TO SCREEN",
      "C MISC(11)= NF DETAILED ELEMENT DATA TRACE SAVED ON UNIT NF",
      "END OF FENTAR INPUT FILE ",
  };
  // The heading must stand before the body, since the lines are compared as one sequence.
  expected.insert(expected.end(), body.begin(), body.end());
  expect_lines(lines, expected);
  EXPECT_EQ(status, 0);
  // The note belongs to the fallback value of 1.0, so it must be absent when load case 1 has its
  // own gravity load.
  EXPECT_FALSE(said("No gravity in Z direction found in loadcase no 1"));
}

// Without a gravity load in load case 1 the vertical gravity is 1.0, with a
// note; no load vectors leave both tables without rows.
TEST_F(FentarTest, NoGravityNoVectors) {
  // The first case has no gravity load at all. The second has one in load case 2 only, which must
  // not be taken as a substitute for load case 1.
  const struct {
    bool other_case;  // gravity only in load case 2
  } cases[] = {{false}, {true}};
  for (const auto& c : cases) {
    model_lines({});
    if (c.other_case) gravity(2, -9.81f);
    // Zero load vectors, so the same file also shows how the two load tables look when empty.
    const std::vector<std::string> lines = fentar(0, 21);
    EXPECT_EQ(line_with(lines, "ACCX,ACCY,ACCZ"),
              " 0.0 0.0   1.00      ACCX,ACCY,ACCZ   GRAVITY LOADING IN X- Y- AND Z-DIR");
    // One message of severity 1: its first line carries the star.
    EXPECT_TRUE(said("     * No gravity in Z direction found in loadcase no 1"));
    // The second line of the same message is indented to the text of the first and has no star of
    // its own.
    EXPECT_TRUE(said("       ACCZ = 1.0 used in FENTAR.INP"));
    // The heading of the second table must follow directly on that of the first, and the comment
    // block directly on the second, which proves in one check that neither table has a row.
    expect_rows_after(
        lines, " VECTOR  NUMINC ",
        {" VECTOR  INCR  MAXIT  IPRT2  IPRT3  NPTRC   QTOT  CONV    MISC(6,7,8,9,10,11)", "C   "});
    // No pile was added in this test, so the number of heads is 0.
    EXPECT_EQ(line_with(lines, "NPH       NUMBER"),
              "    0     NPH       NUMBER OF PILE HEADS INCLUDING DUMMIES");
    // Without piles the scour row is still written, with PILE2 equal to NPH, here 0. That fits the
    // heading in the file, which says that values are read until PILE2=NPH.
    expect_rows_after(lines, " PILE1  PILE2", {"    1      0   104.00"});
  }
}

// The matrix file name is M and the top-level super element in 4 characters;
// digits that do not fit are dropped.
TEST_F(FentarTest, MatrixFileName) {
  // The name takes four places after five blanks. Thus 21 fills three and leaves one blank, 5
  // leaves two, and 1234 would need five places, so its last digit is lost and M123 remains.
  const struct {
    std::int32_t top;
    const char* line;
  } cases[] = {{21, "     M21 "}, {5, "     M5  "}, {1234, "     M123"}};
  for (const auto& c : cases) {
    model_lines({});
    const std::vector<std::string> lines = fentar(1, c.top);
    // The marker is the comment line above the name, and the row checked is the one right after
    // it. The blanks that fill the name to four places are part of the expected text.
    expect_rows_after(lines, "C    NAME ", {c.line});
  }
}

}  // namespace
}  // namespace blm::tmpl_test
