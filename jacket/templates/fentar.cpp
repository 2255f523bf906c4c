// Pile/soil analysis template FENTAR.INP: a fixed sample input with its
// comment lines, into which the program puts the unit factors and scour
// level of the soil template, the pile-head counts, the numbers of soil
// layers and load vectors, the matrix interface file's name and the
// vertical gravity of load case 1.
#include <array>
#include <string>

#include "jacket/concepts/concepts.h"
#include "jacket/templates/lines.h"
#include "jacket/templates/templates.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {
namespace {

using templates::LineWriter;

// The first three select what the database calls below read. kGravityLoad is different: it is
// compared with the first index value of a load.
constexpr std::int32_t kLoadCaseCount = 213;
constexpr std::int32_t kLoadCaseNumber = 218;
constexpr std::int32_t kAccelerationHead = 51;
constexpr std::int32_t kGravityLoad = 1;

// The vertical gravity: minus the Z component of the gravity load of load
// case 1, or 1.0 (with a note) when there is none.
float vertical_gravity() {
  std::int32_t cases = 0;
  CNTLOD(kLoadCaseCount, cases);
  // Load cases are fetched by position, counted from 1, and then matched by their number, so load
  // case 1 may stand anywhere in the sequence.
  for (std::int32_t i = 1; i <= cases; ++i) {
    std::int32_t lc = NONEPT();
    GSQLCA(i, lc);
    if (lc == NONEPT()) continue;
    std::int32_t number = 0;
    GLCADT(lc, kLoadCaseNumber, number);
    if (number != 1) continue;
    std::int32_t head = NONEPT();
    GLCAIP(lc, kAccelerationHead, head);
    // From here on a missing item ends the search with break, not continue: load case 1 has been
    // found, and no other load case may supply the gravity.
    if (head == NONEPT()) break;
    std::int32_t load = NONEPT();
    GIPLDF(head, load);
    if (load == NONEPT()) break;
    std::array<std::int32_t, 2> index{};
    GLODIX(load, 2, index.data());
    // Only the one load obtained from this head is examined. If it is of another kind, the default
    // below is used.
    if (index[0] != kGravityLoad) break;
    std::array<std::int32_t, 8> ints{};
    std::array<float, 16> reals{};
    // The counts passed to GLODAR are taken from the arrays, 8 and 16, so they stay right if an
    // array is resized.
    std::int32_t ni = static_cast<std::int32_t>(ints.size());
    std::int32_t nr = static_cast<std::int32_t>(reals.size());
    GLODAR(load, ni, ints.data(), nr, reals.data());
    // The third real is the Z component. Its sign is turned, so a stored -9.81 goes into the file
    // as 9.81.
    return templates::depth(reals[2]);
  }
  // Reached when load case 1 is absent, has no acceleration head or no load there, or has a load
  // of another kind. It is only a note: the status is left alone and the file is still written.
  MSGPUT("No gravity in Z direction found in loadcase no 1");
  MSGPUT("ACCZ = 1.0 used in FENTAR.INP");
  MSGUSE(1);
  return 1.0f;
}

// The last four parameters are all plain integers, so the compiler does not notice if two are
// swapped at the call. The value fields are sized so that the names line up: 1X and F7.3 with two
// blanks, or 1X and I4 with five, both put the name in column 11.
void write_control(LineWriter& w, float confrc, float conlth, std::int32_t nph,
                   std::int32_t nlph, std::int32_t numlay, std::int32_t numvec) {
  w.section("CONTROL SECTION ");
  w.put("(1X,F7.3,A)",
        {confrc, "  CONFRC    OLD-FORCE-UNIT  = CONFRC * NEW-FORCE-UNIT  1MN  = 1000*1KN"});
  w.put("(1X,F7.3,A)",
        {conlth, "  CONLTH    OLD-LENGTH-UNIT = CONLTH * NEW-LENGTH-UNIT  1M  = 3.28*1FT"});
  w.put("(1X,I4,A)", {nph, "     NPH       NUMBER OF PILE HEADS INCLUDING DUMMIES"});
  w.put("(1X,I4,A)", {nlph, "     NLPH      NUMBER OF PILE HEADS WITH GIVEN LOADS"});
  w.put("(1X,I4,A)", {1, "     JACK      CODE FOR PRESENCE OF JACKET (0=NO 1=YES)"});
  w.put("(1X,I4,A)", {0, "     LOAPIL    CODE FOR PRESENCE OF LOADS FROM MERTAL (0=NO 1=YES)"});
  w.put("(1X,I4,A)", {numlay, "     NUMLAY    NUMBER OF SOIL LAYERS "});
  w.put("(1X,I4,A)", {0, "     NSDSP     NUMBER OF Z-LEVELS WITH GIVEN SOIL DISPLACEMENTS"});
  w.put("(1X,I4,A)", {numvec, "     NUMVEC    NUMBER OF LOAD VECTORS TO BE ANALYZED"});
  // Digit codes are written as text to keep their leading zeros; as an integer in I4, 00 would
  // come out as a single 0.
  w.put("(1X,A4,A)",
        {"  00", "     ISTART    CODE IJ FOR SAVE/READ OF RE-START VALUES (I=SAVE J=READ)"});
  w.put("(1X,I4,A)", {0, "     ISECM     CODE FOR SECOND ORDER MOMENTS (0=NEGLECT 1=INCLUDE)"});
  // Read as IJKL, 0111 asks for the prints of soil, loads and piles, but not of soil
  // displacements.
  w.put("(1X,A4,A)",
        {"0111", "     IPRT1     PRINT CODE IJKL (L=PILES K=LOADS J=SOIL I=SOIL.DISP)"});
  w.put("(1X,I4,A)", {1, "     JECHO     ECHO PRINT OF INPUT FILE NF5 TO FILE NF14 (0=NO 1=YES)"});
  w.put("(5I2,A)", {0, 0, 0, 0, 0, "          MISC(1) - MISC(5)  SPECIAL PURPOSE PARAMETERS"});
}

void write_matrix_file(LineWriter& w, std::int32_t top_super) {
  w.section("NAME AND FORMAT OF MATRIX INTERFACE FILE WITH ");
  w.line("C                   SUPERSTRUCTURE CONNECTION STIFFNESS MATRIX AND LOAD.");
  w.line("C    PREFIX         PREFIX (E.G. DIRECTORY NAME) OF MATR. INTERF. FILE NAME.");
  w.line("C                   DEFAULT IS BLANK");
  w.put("(1X,A12)", {""});
  w.line("C    NAME           FILE NAME OF MATRIX INTERFACE FILE.");
  // The M and three blanks make up the four characters of the A4 field below; ADDINT puts
  // top_super into this text.
  std::string name = "M   ";
  ADDINT(name, 0, top_super);
  w.put("(5X,A4)", {name});
  w.line("C    FORMAT         FORMAT OF MATR. INTF. FILE (FORMATTED/UNFORMATTED/KALDOR). ");
  w.line("C                   DEFAULT IS UNFORMATTED (spec. for a file of type .TVU)");
  // The text is exactly 12 characters, the width of its field. It has to be given because the
  // default named above is unformatted.
  w.put("(3X,A12)", {"  FORMATTED "});
}

// Everything here is fixed. The half turn of 180 degrees about the X axis takes a Z axis pointing
// up, (0, 0, 1), to (0, 0, -1), pointing down; the origin is not shifted.
void write_position(LineWriter& w) {
  w.section("POSTITION OF FENTAR/PILE GROUP COORD. SYST IN ");
  w.line("C                   SUPERSTRUCTURE COORDINTATE SYSTEM");
  w.put("(1X,F7.3,A)",
        {180.0f, "  ALPHA     ANGLE TO ROTATE THE PILEGROUP AROUND THE SUPERSTRUCTURE"});
  w.put("(1X,F7.3,A)",
        {0.0f, "  BETA      GLOBAL X, RESP. Y-AXIS TO HAVE PILEGROUP Z-AXIS DOWN."});
  w.put("(1X,F7.3,A)",
        {0.0f, "  DELTAX    THE X, Y AND Z-COORDINATES IN THE SUPERSTRUCTURE COOR-"});
  w.put("(1X,F7.3,A)", {0.0f, "  DELTAY    DINATE SYSTEM OF THE ORIGIN OF THE PILEGROUP."});
  w.put("(1X,F7.3,A)", {0.0f, "  DELTAZ"});
  w.line("C COS11...COS33; ALTERNATIVE TO ALPHA/BETA. DIRECTION COSINES OF THE COORDINATE-");
  w.line("C                SYSTEM OF THE PILEGROUP IN THE SUPERSTRUCTURE COORDINATE");
  w.line("C                SYSTEM. FIRST COLUMN IS THE DIR. COSINES OF THE X AXIS A.S.O.");
  // Each heading is followed by its own row of three cosines. All nine are 0.0, which describes no
  // rotation; the orientation is given by the angles above.
  for (std::string_view heads :
       {"C COS11    COS12    COS13", "C COS21    COS22    COS23", "C COS31    COS32    COS33"}) {
    w.line(heads);
    w.put("(1X,F5.1,4X,F5.1,4X,F5.1)", {0.0f, 0.0f, 0.0f});
  }
}

void write_interaction_and_forces(LineWriter& w, std::int32_t nph, float zscour) {
  w.section("PILE/SOIL/PILE INTERACTION AND PILE SCOUR SECTION");
  w.put("(1X,I4,A)",
        {0, "     INTER     MINDLIN INTERACTION CODE (0=NO 1=DIF.PILES 2=FULL -1=AVAIL)"});
  w.put("(1X,F7.3,A)", {0.0f, "  DISTIN    MAXIMUM INTERACTION DISTANCE"});
  w.line(" PILE1  PILE2  Z-SCOUR  (VALUES ARE READ UNTIL PILE2=NPH)");
  // One row covers all piles: with 8 pile heads it runs from 1 to 8 with the same scour level. As
  // the heading says, reading stops at PILE2=NPH, so nph must be the number written in the control
  // section.
  w.put("(I5,2X,I5,3X,F6.2)", {1, nph, zscour});
  w.section("POINT FORCES SECTION");
  // With a count of 0, the column heading below is followed by no rows.
  w.put("(1X,I4,A)", {0, "     IFRC      NUMBER OF GIVEN POINT FORCES"});
  w.line("  FORCE    X-COORD  Y-COORD  Z-COORD     X-FORCE  Y-FORCE  Z-FORCE");
}

// Writes two tables with one row per load vector, so numvec must equal the NUMVEC of the control
// section. With 2 vectors each table has rows 1 and 2; with 0 only the headings remain.
void write_load_vectors(LineWriter& w, float accz, std::int32_t numvec) {
  w.section("LOAD APPLICATION SECTION");
  w.put("(1X,F3.1,1X,F3.1,1X,F6.2,A)",
        {0.0f, 0.0f, accz, "      ACCX,ACCY,ACCZ   GRAVITY LOADING IN X- Y- AND Z-DIR"});
  w.line(" VECTOR  NUMINC  KEEP  VECMLT  SOLMLT  FRCMLT");
  for (std::int32_t v = 1; v <= numvec; ++v)
    w.put("(I5,A)", {v, "       1      0     1.0     1.0     1.0"});
  w.line(" VECTOR  INCR  MAXIT  IPRT2  IPRT3  NPTRC   QTOT  CONV    MISC(6,7,8,9,10,11)");
  // One row per vector is enough because the first table sets NUMINC to 1, and QTOT 1.0 applies
  // the whole load in that increment. A larger NUMINC there would call for further INCR rows here.
  for (std::int32_t v = 1; v <= numvec; ++v)
    w.put("(I5,A)", {v, "      1     20    0011   0111    1      1.0  .001         1 0 0 0  0  0"});
}

// Explains the columns of the load tables and the MISC parameters, so a change to either belongs
// here too. The array size must follow the list: a line too many does not compile, while one too
// few leaves an empty entry that is still written.
constexpr std::array<std::string_view, 35> kComments = {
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
};

}  // namespace

// Collects the model data first, then writes the sections in the order in which they stand in the
// file.
void TPLPIL(std::int32_t unit, float CONFRC, float CONLTH, float ZSCOUR,
            std::int32_t /*soil_id*/, std::int32_t NUMLAY, std::int32_t NUMVEC,
            std::int32_t top_super, std::int32_t& status) {
  std::int32_t found = NONEPT(), related = NONEPT();
  std::array<std::int32_t, 3> counts{};
  // Of the three counts, the third is used as the number of pile heads including dummies and the
  // second as the number with given loads; the first is not used.
  CONELM(NONEPT(), 7, found, related, counts, status);
  const std::int32_t nph = counts[2];
  const std::int32_t nlph = counts[1];
  const float accz = vertical_gravity();

  // The writer keeps its own status, so the section functions return nothing and the result is
  // looked at once, after the last line.
  LineWriter w(unit);
  w.heading("FENTAR");
  write_control(w, CONFRC, CONLTH, nph, nlph, NUMLAY, NUMVEC);
  write_matrix_file(w, top_super);
  write_position(w);
  write_interaction_and_forces(w, nph, ZSCOUR);
  write_load_vectors(w, accz, NUMVEC);
  for (std::string_view line : kComments) w.line(line);
  w.line("END OF FENTAR INPUT FILE ");
  // A status already set by CONELM takes precedence; a write error is passed on only when there
  // was none before.
  if (status == 0 && w.status() != 0) status = w.status();
}

}  // namespace blm
