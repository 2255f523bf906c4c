// Tests of the soil-data template MOSKET.INP and the pile diameters: whole
// files checked line by line against the layouts, with hand-worked values.
#include <string>
#include <vector>

#include "jacket/soil/soil.h"
#include "jacket/templates/templates.h"
#include "jacket/templates/templates_test_support.h"

namespace blm::tmpl_test {
namespace {

// The sections after the division rows never change.
const std::vector<std::string> kClosing = {
    "  ",
    " ****************** MANUAL P-Y (LATERAL RESISTANCE) DATA SECTION",
    " LAY  DIAM  NUMPNT  LINE1 : P-VALUES (F/L**2)  LINE2 : Y-VALUES (L)",
    "  ",
    " ****************** P-Y (LATERAL RESISTANCE) DATA MODIFICATION SECTION ",
    " LAYERS DIAM P-FACT Y-FACT  Y-GAP  P-PEAK-FACT P-RESID-FACT Y-RESID-FACT",
    "  0 0    0.0  1.0    1.0     0.0     1.00         1.0          1.0",
    "  ",
    " ****************** MANUAL T-Z (SKIN FRICTION) DATA SECTION",
    " LAY  DIAM  NUMPNT  LINE1 : T-VALUES (F/L**2)  LINE2 : Z-VALUES (L)",
    "  ",
    " ****************** T-Z (SKIN FRICTION) DATA MODIFICATION SECTION",
    " LAYERS  DIAM   CMP-FCT  TNS-FCT   TZZ-FCT  T-RESID-FCT   Z-RESID-FCT",
    "  0 0     0.0     1.0      1.0       1.0       1.0           1.0",
    "  ",
    " ****************** MANUAL Q-Z (PILE TIP RESISTANCE) DATA SECTION",
    " LAY  DIAM  NUMPNT  LINE1 : Q-VALUES (F/L**2)  LINE2 : Z-VALUES (L)",
    "  ",
    " ****************** Q-Z (PILE TIP RESISTANCE) DATA MODIFICATION SECTION",
    " LAYERS  DIAM   CMP-FCT  TNS-FCT   QZZ-FCT  Q-RESID-FCT   Z-RESID-FCT",
    "  0 0     0.0     1.0      0.0       1.0       1.0           1.0",
    "  ",
    " ****************** GIVEN SOIL DISPLACEMENTS AND OPEN HOLE SECTION",
    " ZLEV  DSP-X  DSP-Y  DSP-Z  HOLE-DIAM",
    "  ",
    "END OF MOSKET INPUT FILE",
};

// The tests drive TPLSOI through one pattern: model_lines first, then the soil data records, then
// mosket(), whose Result holds both the written lines and the values handed back. PileDiameterTest
// builds on this fixture too, so a change here reaches the diameter tests.
class MosketTest : public TemplatesTest {
 protected:
  // Mudline -100.0, ZONINF 10.0, RFTZ 0.9.
  static void parameters(float mudline = -100.0f) {
    // The leading 1.0 marks this record as the one with mudline, ZONINF and RFTZ; records of the
    // same kind led by 2.0 to 6.0 fill the control, material, group effect, surface and load
    // sections. Levels go in as negative z and come out as positive depths, so -100.0 is written
    // as ZSURF 100.00.
    soil(kSoilParameterKind, {1.0f, mudline, 10.0f, 0.9f});
  }

  // Soil type NUMBER (sand) with the properties of the type line below.
  static void soil_type(float number) {
    // After the leading 3.0 and the type number the values follow the columns of the type line:
    // GAMTOT 20, PHI 30, SU 50 at Z=0 and 1250 at Z=100, EPSC 0.02, OCR 1, API-J 0.5, GAP 1, TR/TX
    // 0.8, TZZR 0.9.
    soil(kSoilTypeKind,
         {3.0f, number, 20.0f, 30.0f, 50.0f, 1250.0f, 0.02f, 1.0f, 0.5f, 1.0f, 0.8f, 0.9f});
  }

  // The -9 start values are not results any test expects from a written file, so an output that
  // TPLSOI leaves alone can be told from one it sets.
  struct Result {
    std::vector<std::string> lines;
    float confrc = -9.0f, conlth = -9.0f, zscour = -9.0f;
    std::int32_t numlay = -9, status = 0;
  };

  // The default ID 1 matches the first value of the profile records made in these tests; only the
  // refusal test asks for another.
  Result mosket(std::int32_t soil_id = 1) {
    Result r;
    // The lambda captures by reference so that the outputs of TPLSOI land in the same Result that
    // receives the lines.
    r.lines = write_file("MOSKET.INP", [&](std::int32_t unit) {
      TPLSOI(unit, r.confrc, r.conlth, r.zscour, soil_id, r.numlay, 0, 21, r.status);
    });
    return r;
  }
};

// No control sections, no piles, no data sets: every default of the
// layout. The second division names soil type 2, which does not exist; the
// soil type numbered 21 counts but gets no line.
TEST_F(MosketTest, DefaultsWholeFile) {
  model_lines({});
  parameters();
  // A profile record is the soil ID, the number of divisions, then bottom level, number of layers
  // and soil type for each division. Here division one has 2 layers of type 1 down to -110, and
  // division two has 3 layers of type 2 down to -130.
  soil(kSoilProfileKind, {1.0f, 2.0f, -110.0f, 2.0f, 1.0f, -130.0f, 3.0f, 2.0f});
  soil_type(1.0f);
  soil(kSoilTypeKind, {1.0f, 21.0f, 18.0f, 0.0f, 40.0f, 400.0f, 0.01f, 1.0f, 0.5f, 0.0f,
                       0.7f, 0.9f});
  const Result r = mosket();

  std::vector<std::string> expected = heading("MOSKET");
  // With only the mudline given, ZSURF and ZGRWT both show its depth. The line of 79 blanks is the
  // diameter list, which keeps its place in the layout when NUMDIA is 0. Layer ranges run on from
  // one division to the next: 2 layers give 1 to 2, then 3 more give 3 to 5.
  const std::vector<std::string> body = {
      "  ",
      " ****************** CONTROL SECTION ",
      "   1.000  CONFRC    OLD-FORCE-UNIT  = CONFRC * NEW-FORCE-UNIT  1MN  = 1000*1KN",
      "   1.000  CONLTH    OLD-LENGTH-UNIT = CONLTH * NEW-LENGTH-UNIT  1M  = 3.28*1FT",
      "    2     NUMTYP    NUMBER OF DIFFERENT SOIL TYPES",
      "    0     NUMTQZ    NUMBER OF LINES IN THE T-Z / Q-Z DATA TABLE BELOW",
      "    5     NUMLAY    NUMBER OF SOIL LAYERS ",
      "    0     NUMDSP    NUMBER OF Z-LEVELS WITH GIVEN SOIL DISPLACEMENTS",
      "    1     MIDBOT    P-Y ETC COMPUTED AT : 1=LAYER-MIDPOINT 2=LAYER-BOTTOM",
      "       9.81 GAMMAW    UNIT WEIGHT OF WATER (9.81 KN/M3 IN SI-UNITS)",
      "     101.30 ATMPRS    ATMOSPHERIC PRESSURE (101.3 KN/M2 IN SI-UNITS)",
      "     100.00 ZCYCL     Z-LEVEL DOWN TO WHICH CYCLIC P-Y DATA SHALL BE GENERATED",
      "     101.00 SUSTIF    USE STIFF CLAY P-Y PROCEDURES IF SU.GT.SUSTF (API ONLY)",
      "    2     JPRINT    PRINTED OUTPUT DATA (0=NONE 1=SOME 2=FULL)",
      "    1     JECHO     ECHO PRINT OF INPUT FILE NF14 TO FILE NF16 (0=NO 1=YES)",
      "  ",
      " ****************** MATERIAL COEFFICIENTS SECTION ",
      "   1.00   SFTPHI    MATERIAL COEFFICIENT ON TAN(PHI)",
      "   1.00   SFSU      MATERIAL COEFFICIENT ON UNDRAINED SHEAR STRENGTH",
      "   1.00   SFSKF     MATERIAL COEFFICIENT ON PILE SKIN FRICTION",
      "   1.00   SFSIGT    MATERIAL COEFFICIENT ON PILE TIP RESISTANCE",
      "  ",
      " ****************** PILE DIAMETERS AND GROUP EFFECTS SECTION",
      "    0     NUMDIA    NUMBER OF PILE DIAM FOR WHICH P-Y/T-Z/Q-Z DATA IS WANTED",
      std::string(79, ' '),
      "   10000.00 ESOL0     E-SOIL FOR GROUP EFFECT CALCULATION :",
      "    1200.00 ESOL1          ESOIL(Z) = ESOL0 + ESOL1*Z",
      "       0.50 POSAVR    SOIL AVERAGE POISSON RATIO FOR GROUP EFFECTS",
      "  ",
      " ****************** SOIL SURFACE AND GROUND WATER SECTION",
      "     100.00 ZSURF     Z-LEVEL OF NON-SCOURED SOIL SURFACE",
      "       2.00 SCRGEN    DEPTH OF GENERAL SCOUR BELOW ZSURF",
      "       4.00 SCRLOC    DEPTH OF LOCAL SCOUR BELOW ZSURF",
      "      20.00 SLOPE     SIDE SLOPE (DEGREES) OF LOCAL SCOUR HOLES",
      "     100.00 ZGRWT     Z-LEVEL OF GROUND WATER TABLE",
      "       9.81 GAMPWP    UNIT WEIGHT OF GROUND WATER (USED TO FIND PORE WATER PRSS)",
      "  ",
      " ****************** LOADS AT SOIL SURFACE SECTION",
      "       0.00 SIGSRF    VERTICAL STRESS AT SURFACE",
      "       0.00 DPEMB     VERTICAL STRESS UNDER EMBANKMENT LOADING",
      "       0.00 AEMB      WIDTH A OF EMBANKMENT SLOPING PART",
      "       0.00 BEMB      PILE POSITION W.R.T. EMBANKMENT TOE (POSITIVE OUTSIDE)",
      "       0.00 DPCIRC    VERTICAL STRESS UNDER CIRCULAR LOADED AREA",
      "       0.00 RADIUS    RADIUS OF CIRCULAR LOADED AREA (PILE IS IN CENTER)",
      "      0   NUMFRC    NUMBER OF VERTICAL POINT FORCES AT SOIL SURFACE",
      "   0.00             POINT FORCE VALUES",
      "   0.00             HORIZONTAL DISTANCE TO PILE AXIS",
      "  ",
      " ****************** SOIL TYPE AND PROPERTY SECTION",
      " TYP  GAMTOT     PHI    SU.Z=0      SU.Z=100    EPSC  OCR  API-J GAP TR/TX TZZR",
      "   1  0.2000E+02 30.00  0.5000E+02  0.1250E+04  0.02  1.00  0.50   1 0.80 0.900",
      "  ",
      " ****************** SKIN FRICTION AND TIP RESISTANCE (T-Z/Q-Z) SECTION",
      "    10.0  ZONINF    (ZONE OF INFLUENCE) / (PILE RADIUS) FOR TZCODE = 200",
      "     0.9  RFTZ      CURVE FITTING FACTOR RF FOR TZCODE = 200",
      " ZLEV        SKIN-CMP    SKIN-TNS   G0-SOIL     DSTZ/D  SIG-TIP      POIS DSQZ/D",
      "  ",
      " ****************** SOIL LAYER DIVISIONS AND CODES FOR PY/TZ/QZ SECTION",
      " P-Y CODES : 000=Manual 100+N=Auto 284=API-84 287=API-87 380=ORU-80",
      " T-Z CODES : 000=Manual 100+N=Auto 200=Kraft et al. 293=API-93",
      " Q-Z CODES : 000=Manual 100+N=Auto 200=bi-linear 293=API-93",
      " LAYERS    TYP      ZBOTM  PYCODE TZCODE QZCODE",
      "    1   2    1     110.00       0      0      0",
      " **** Below referred soil type is not defined in the SOIL TYPE section ****",
      "    3   5    2     130.00       0      0      0",
  };
  expected.insert(expected.end(), body.begin(), body.end());
  expected.insert(expected.end(), kClosing.begin(), kClosing.end());
  // Comparing the whole file also catches an extra, missing or misplaced line, which the later
  // tests with their single-line checks could let through.
  expect_lines(r.lines, expected);

  // An undefined soil type gives a message and a marker line in the file, but the template is
  // still complete and the status stays 0.
  EXPECT_EQ(r.status, 0);
  EXPECT_FLOAT_EQ(r.confrc, 1.0f);
  EXPECT_FLOAT_EQ(r.conlth, 1.0f);
  EXPECT_FLOAT_EQ(r.zscour, 104.0f);  // ZSURF 100 + SCRLOC 4
  // The layers of both divisions are summed, 2 + 3, including those of the division whose soil
  // type is undefined.
  EXPECT_EQ(r.numlay, 5);
  EXPECT_TRUE(said("    ** SOIL TYPE    2 is not defined, MOSKET will terminate with error"));
}

// The generator's control sections replace the defaults; the SOIL-SURFACE
// record's value 2 plays no part (ZSURF is always the mudline's depth).
TEST_F(MosketTest, ControlSectionsGiveTheirValues) {
  model_lines({});
  parameters();
  soil(kSoilProfileKind, {1.0f, 1.0f, -110.0f, 2.0f, 1.0f});
  soil_type(1.0f);
  // The values are CONFRC, CONLTH, GAMMAW, ATMPRS, ZCYCL and SUSTIF in that order. ZCYCL is a
  // level, so -90.0 is written as 90.00.
  soil(kSoilParameterKind, {2.0f, 0.001f, 3.28f, 10.0f, 100.0f, -90.0f, 80.0f});
  soil(kSoilParameterKind, {3.0f, 1.1f, 1.2f, 1.3f, 1.4f});
  // ESOL0 is a modulus and not a level, so its minus sign must survive: -5000.0 is written as
  // -5000.00.
  soil(kSoilParameterKind, {4.0f, -5000.0f, 1500.0f, 0.35f});
  // The 77.0 is deliberately far from the mudline depth of 100, so ZSURF would visibly change if
  // it were read from here. The ground water level -95.0 does count and becomes 95.00.
  soil(kSoilParameterKind, {5.0f, 77.0f, 1.5f, 3.0f, 30.0f, -95.0f, 10.0f});
  // Six different values, so that two load fields written in each other's place would fail.
  soil(kSoilParameterKind, {6.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
  const Result r = mosket();

  // The key only finds the line; the comparison is on the complete text, so field width, decimals
  // and label are checked along with the value.
  const struct {
    const char* key;
    const char* line;
  } cases[] = {
      {"CONFRC", "   0.001  CONFRC    OLD-FORCE-UNIT  = CONFRC * NEW-FORCE-UNIT  1MN  = 1000*1KN"},
      {"CONLTH", "   3.280  CONLTH    OLD-LENGTH-UNIT = CONLTH * NEW-LENGTH-UNIT  1M  = 3.28*1FT"},
      {"GAMMAW", "      10.00 GAMMAW    UNIT WEIGHT OF WATER (9.81 KN/M3 IN SI-UNITS)"},
      {"ATMPRS", "     100.00 ATMPRS    ATMOSPHERIC PRESSURE (101.3 KN/M2 IN SI-UNITS)"},
      {"ZCYCL ", "      90.00 ZCYCL     Z-LEVEL DOWN TO WHICH CYCLIC P-Y DATA SHALL BE GENERATED"},
      {"SUSTIF", "      80.00 SUSTIF    USE STIFF CLAY P-Y PROCEDURES IF SU.GT.SUSTF (API ONLY)"},
      {"SFTPHI", "   1.10   SFTPHI    MATERIAL COEFFICIENT ON TAN(PHI)"},
      {"SFSU ", "   1.20   SFSU      MATERIAL COEFFICIENT ON UNDRAINED SHEAR STRENGTH"},
      {"SFSKF", "   1.30   SFSKF     MATERIAL COEFFICIENT ON PILE SKIN FRICTION"},
      {"SFSIGT", "   1.40   SFSIGT    MATERIAL COEFFICIENT ON PILE TIP RESISTANCE"},
      {"ESOL0 ", "   -5000.00 ESOL0     E-SOIL FOR GROUP EFFECT CALCULATION :"},
      {"ESOL1 ", "    1500.00 ESOL1          ESOIL(Z) = ESOL0 + ESOL1*Z"},
      {"POSAVR", "       0.35 POSAVR    SOIL AVERAGE POISSON RATIO FOR GROUP EFFECTS"},
      {"ZSURF ", "     100.00 ZSURF     Z-LEVEL OF NON-SCOURED SOIL SURFACE"},
      {"SCRGEN", "       1.50 SCRGEN    DEPTH OF GENERAL SCOUR BELOW ZSURF"},
      {"SCRLOC", "       3.00 SCRLOC    DEPTH OF LOCAL SCOUR BELOW ZSURF"},
      {"SLOPE ", "      30.00 SLOPE     SIDE SLOPE (DEGREES) OF LOCAL SCOUR HOLES"},
      {"ZGRWT", "      95.00 ZGRWT     Z-LEVEL OF GROUND WATER TABLE"},
      {"GAMPWP", "      10.00 GAMPWP    UNIT WEIGHT OF GROUND WATER (USED TO FIND PORE WATER PRSS)"},
      {"SIGSRF", "       1.00 SIGSRF    VERTICAL STRESS AT SURFACE"},
      {"DPEMB", "       2.00 DPEMB     VERTICAL STRESS UNDER EMBANKMENT LOADING"},
      {"AEMB ", "       3.00 AEMB      WIDTH A OF EMBANKMENT SLOPING PART"},
      {"BEMB ", "       4.00 BEMB      PILE POSITION W.R.T. EMBANKMENT TOE (POSITIVE OUTSIDE)"},
      {"DPCIRC", "       5.00 DPCIRC    VERTICAL STRESS UNDER CIRCULAR LOADED AREA"},
      {"RADIUS", "       6.00 RADIUS    RADIUS OF CIRCULAR LOADED AREA (PILE IS IN CENTER)"},
  };
  // The key is added to the failure text because the cases share one loop and would otherwise be
  // hard to tell apart.
  for (const auto& c : cases) EXPECT_EQ(line_with(r.lines, c.key), c.line) << c.key;
  EXPECT_EQ(r.status, 0);
  EXPECT_FLOAT_EQ(r.confrc, 0.001f);
  EXPECT_FLOAT_EQ(r.conlth, 3.28f);
  // SCRGEN 1.5 does not enter the sum, and CONLTH 3.28 does not scale it: the factors are written
  // and handed back while the levels keep their own unit.
  EXPECT_FLOAT_EQ(r.zscour, 103.0f);  // 100 + SCRLOC 3
  EXPECT_EQ(r.numlay, 2);
}

// A value too wide for its field is a field of asterisks; a mudline at 0.0
// is shown as 0.00, not as a negative zero.
TEST_F(MosketTest, WideValuesAndZeroLevels) {
  model_lines({});
  // Turning a level into a depth by changing its sign makes -0.0 out of 0.0, which would print
  // with a minus sign unless it is dealt with.
  parameters(0.0f);
  soil(kSoilProfileKind, {1.0f, 1.0f, -10.0f, 1.0f, 1.0f});
  soil_type(1.0f);
  // CONFRC has seven columns after a leading blank. 1000.000 needs eight characters, one too many,
  // while 1.000 for CONLTH fits.
  soil(kSoilParameterKind, {2.0f, 1000.0f, 1.0f, 9.81f, 101.3f, 0.0f, 101.0f});
  const Result r = mosket();
  EXPECT_EQ(line_with(r.lines, "CONFRC"),
            " *******  CONFRC    OLD-FORCE-UNIT  = CONFRC * NEW-FORCE-UNIT  1MN  = 1000*1KN");
  EXPECT_EQ(line_with(r.lines, "ZSURF"), "       0.00 ZSURF     Z-LEVEL OF NON-SCOURED SOIL SURFACE");
  // This zero comes from the control record above, unlike those of ZSURF and ZGRWT, which come
  // from the mudline; both routes have to avoid the negative zero.
  EXPECT_EQ(line_with(r.lines, "ZCYCL"),
            "       0.00 ZCYCL     Z-LEVEL DOWN TO WHICH CYCLIC P-Y DATA SHALL BE GENERATED");
  EXPECT_EQ(line_with(r.lines, "ZGRWT"), "       0.00 ZGRWT     Z-LEVEL OF GROUND WATER TABLE");
  // Mudline depth 0 plus the default SCRLOC of 4.
  EXPECT_FLOAT_EQ(r.zscour, 4.0f);
}

// Skin friction sets step down from the top; the first tip resistance set
// steps from the last skin friction values. The sets are made out of order.
TEST_F(MosketTest, SkinFrictionAndTipResistanceTable) {
  model_lines({});
  parameters();
  soil(kSoilProfileKind, {1.0f, 1.0f, -150.0f, 4.0f, 1.0f});
  soil_type(1.0f);
  // Both kinds of set carry the level and then the table columns in order: SKIN-CMP, SKIN-TNS,
  // G0-SOIL, DSTZ/D, SIG-TIP, POIS, DSQZ/D. The deeper set is made first in each kind, so the rows
  // come out right only if the sets are ordered by level.
  soil(kTipResistanceKind, {-140.0f, 150.0f, 150.0f, 3000.0f, 0.01f, 20000.0f, 0.45f, 0.05f});
  soil(kSkinFrictionKind, {-120.0f, 10.0f, 6.0f, 2000.0f, 0.02f, 0.0f, 0.4f, 0.06f});
  soil(kTipResistanceKind, {-125.0f, 120.0f, 120.0f, -1.0f, 0.01f, 13350.0f, 0.5f, 0.05f});
  soil(kSkinFrictionKind, {-110.0f, 5.0f, 3.0f, -1.0f, 0.01f, 0.0f, 0.5f, 0.05f});
  const Result r = mosket();

  // Each of the two skin friction sets gives two lines, the first tip set two and the second tip
  // set one: 4 + 2 + 1 = 7. The count must agree with the rows that follow it in the file.
  EXPECT_EQ(line_with(r.lines, "NUMTQZ"),
            "    7     NUMTQZ    NUMBER OF LINES IN THE T-Z / Q-Z DATA TABLE BELOW");
  // A step is a row 0.01 above the set that repeats the values valid so far: 119.99 repeats the
  // row of 110.00 and 124.99 that of 120.00. Above the first set there is nothing to repeat, so
  // its step is zero apart from G0-SOIL at -1. The tip set at 140.00 has no step row.
  expect_rows_after(r.lines, " ZLEV ", {
      "     109.99  0.0000E+00  0.0000E+00 -0.1000E+01   0.00  0.0000E+00   0.00   0.00",
      "     110.00  0.5000E+01  0.3000E+01 -0.1000E+01   0.01  0.0000E+00   0.50   0.05",
      "     119.99  0.5000E+01  0.3000E+01 -0.1000E+01   0.01  0.0000E+00   0.50   0.05",
      "     120.00  0.1000E+02  0.6000E+01  0.2000E+04   0.02  0.0000E+00   0.40   0.06",
      "     124.99  0.1000E+02  0.6000E+01  0.2000E+04   0.02  0.0000E+00   0.40   0.06",
      "     125.00  0.1200E+03  0.1200E+03 -0.1000E+01   0.01  0.1335E+05   0.50   0.05",
      "     140.00  0.1500E+03  0.1500E+03  0.3000E+04   0.01  0.2000E+05   0.45   0.05",
      "  ",  // the next section
  });
}

// Without skin friction sets the table has no rows from them and the first
// tip step carries zeros; two skin friction sets alone make four rows.
TEST_F(MosketTest, TableRowCounts) {
  // The rows expected are two for each skin friction set and two for a single tip set, and both
  // the NUMTQZ line and the table itself are held against them.
  const struct {
    std::vector<float> skin_levels;
    std::vector<float> tip_levels;
    const char* numtqz;
    std::size_t rows;
  } cases[] = {
      {{-110.0f, -120.0f}, {}, "    4     NUMTQZ", 4},
      {{}, {-130.0f}, "    2     NUMTQZ", 2},
      {{}, {}, "    0     NUMTQZ", 0},
  };
  for (const auto& c : cases) {
    // Each pass needs a model without the sets of the pass before; the last case expects 0 rows
    // and would fail if earlier levels were still there.
    model_lines({});
    parameters();
    soil(kSoilProfileKind, {1.0f, 1.0f, -150.0f, 4.0f, 1.0f});
    for (float level : c.skin_levels)
      soil(kSkinFrictionKind, {level, 5.0f, 3.0f, -1.0f, 0.01f, 0.0f, 0.5f, 0.05f});
    for (float level : c.tip_levels)
      soil(kTipResistanceKind, {level, 120.0f, 120.0f, -1.0f, 0.01f, 13350.0f, 0.5f, 0.05f});
    const Result r = mosket();
    // The first 16 characters end just after the word NUMTQZ, so the number and its position are
    // compared without the description.
    EXPECT_EQ(line_with(r.lines, "NUMTQZ").substr(0, 16), c.numtqz);
    const std::size_t head = index_of(r.lines, " ZLEV ");
    // Stops the test before the indexing below could read past the end of a file that came out too
    // short.
    ASSERT_LT(head + c.rows + 1, r.lines.size());
    // The blank line that opens the next section must come right after the expected rows; one row
    // too many or too few moves it.
    EXPECT_EQ(r.lines[head + 1 + c.rows], "  ") << c.numtqz;
    // Only the case with tip sets alone has this first row: 0.01 above the set at 130, with
    // G0-SOIL at 0 and not the -1 seen in the table that starts with skin friction.
    if (c.skin_levels.empty() && !c.tip_levels.empty()) {
      EXPECT_EQ(r.lines[head + 1],
                "     129.99  0.0000E+00  0.0000E+00  0.0000E+00   0.00  0.0000E+00   0.00   0.00");
    }
  }
}

// The codes of the set at the mudline hold until a division's bottom has a
// set of its own; later divisions keep the last codes found.
TEST_F(MosketTest, DivisionRowsFollowTheCodeSets) {
  model_lines({});
  parameters();
  // Three divisions of 1, 2 and 3 layers, which must number the layers 1, then 2 to 3, then 4 to
  // 6.
  soil(kSoilProfileKind,
       {1.0f, 3.0f, -105.0f, 1.0f, 1.0f, -110.0f, 2.0f, 1.0f, -130.0f, 3.0f, 1.0f});
  soil_type(1.0f);
  // A code set is its level followed by the P-Y, T-Z and Q-Z codes. This one lies at the mudline,
  // so it covers the first division although no set exists at that division's bottom, -105.
  soil(kSoilCodeSetKind, {-100.0f, 284.0f, 200.0f, 200.0f});
  // Lies exactly at the bottom of the second division and so already applies to that division, not
  // just to the one beneath it. The third, ending at -130 with no set of its own, keeps 287, 293
  // and 293.
  soil(kSoilCodeSetKind, {-110.0f, 287.0f, 293.0f, 293.0f});
  const Result r = mosket();
  expect_rows_after(r.lines, " LAYERS    TYP",
                    {"    1   1    1     105.00     284    200    200",
                     "    2   3    1     110.00     287    293    293",
                     "    4   6    1     130.00     287    293    293"});
  EXPECT_EQ(r.numlay, 6);
  // The divisions all name soil type 1, which exists, so the message of the default test must not
  // appear.
  EXPECT_FALSE(said("is not defined, MOSKET will terminate"));
}

// Nothing is written, and nothing handed back, unless the mudline is
// defined and the profile of the soil ID exists. Messages of severity 2
// carry two stars.
TEST_F(MosketTest, RefusedWithoutMudlineOrProfile) {
  // Where parameters is false no record is made and the mudline value is not used. The second case
  // does make the record but with the undefined value, and must be refused in the same way.
  const struct {
    bool parameters;
    float mudline;
    bool profile;
    std::int32_t soil_id;
    const char* message;
  } cases[] = {
      {false, 0.0f, true, 1, "    ** Mudline level not defined !"},
      {true, kUndefinedMudline, true, 1, "    ** Mudline level not defined !"},
      {true, -100.0f, false, 1, "    ** SOIL ID    1 is not defined !"},
      {true, -100.0f, true, 2, "    ** SOIL ID    2 is not defined !"},
  };
  for (const auto& c : cases) {
    model_lines({});
    if (c.parameters) parameters(c.mudline);
    // The profile always carries ID 1, so asking for ID 2 tests the search by ID and not merely
    // whether some profile exists.
    if (c.profile) soil(kSoilProfileKind, {1.0f, 1.0f, -110.0f, 2.0f, 1.0f});
    const Result r = mosket(c.soil_id);
    // Not even the heading may be in the file, so the checks have to come before the first line is
    // written.
    EXPECT_TRUE(r.lines.empty()) << c.message;
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_TRUE(said(c.message)) << c.message;
    // Still the start value of Result, which shows that a refused call leaves the caller's
    // variables as they were.
    EXPECT_EQ(r.numlay, -9);
    EXPECT_FLOAT_EQ(r.zscour, -9.0f);
  }
}

// A unit that cannot be written is a failure, not a template written.
TEST_F(MosketTest, WriteFailureIsReported) {
  model_lines({});
  parameters();
  soil(kSoilProfileKind, {1.0f, 1.0f, -110.0f, 2.0f, 1.0f});
  float confrc = 0.0f, conlth = 0.0f, zscour = 0.0f;
  std::int32_t numlay = 0, status = 0;
  // Called directly and not through mosket(), since write_file supplies the unit there, while
  // nothing in this test opens unit 77. Mudline and profile are both defined, so the refusals
  // tested above cannot be the cause of status 1.
  TPLSOI(77, confrc, conlth, zscour, 1, numlay, 0, 21, status);
  EXPECT_EQ(status, 1);
}

// Builds on MosketTest because the diameters are tested in two ways: straight from PILDIA, and as
// the list printed in the template, which needs parameters() and mosket().
class PileDiameterTest : public MosketTest {
 protected:
  // A main pile of one beam NUMBER with a PIPE section of outer diameter D.
  static void pile_with(std::int32_t number, float d, std::int32_t kind = 6) {
    // Kind 6 with role 7 is a main pile, the same numbers SELCON uses; kind 3 makes a member of it
    // instead.
    one_element_concept(number, d, kind, 7);
  }

  std::vector<float> diameters() {
    // The list starts with a stray 99.0 and the count with -1, so PILDIA must replace what it is
    // given and not add to it.
    std::vector<float> d = {99.0f};
    std::int32_t count = -1;
    PILDIA(d, count);
    EXPECT_EQ(count, static_cast<std::int32_t>(d.size()));
    return d;
  }
};

// Diameters within a thousandth of the newer one count once; members and
// elements without section add nothing; the list comes sorted.
TEST_F(PileDiameterTest, DistinctSortedDiametersOfPilesOnly) {
  model_lines({});
  // The diameter met first is the one kept: 0.9144 is dropped as a repeat of 0.9150, and the
  // expected list therefore holds 0.9150.
  pile_with(1, 0.9150f);
  pile_with(2, 0.9144f);  // |0.9150 - 0.9144| = 0.0006 < 0.0009144
  pile_with(3, 0.5f);
  pile_with(4, 2.0f, 3);  // a member, not a pile
  pile_with(5, 1.2f);
  pile_with(6, 1.2f);
  node(20, 5, 5, 0);
  node(21, 5, 5, -10);
  element(15, 30, 20, 21);  // no section
  // The concept is a main pile like the others, so it is the missing section alone that keeps its
  // element out. A 0.0 at the head of the list would mean it had been counted.
  concept_of("NOSECT", 6, 7, {30});
  EXPECT_EQ(diameters(), (std::vector<float>{0.5f, 0.9150f, 1.2f}));
}

TEST_F(PileDiameterTest, NoPilesNoDiameters) {
  model_lines({});
  // An empty list also shows that the 99.0 put in by diameters() was removed, and the count must
  // then be 0.
  EXPECT_TRUE(diameters().empty());
}

// Sixteen diameters: the fourteen smallest and the largest are listed, nine
// to a line (each text 6 wide, the tenth would start past column 60).
TEST_F(PileDiameterTest, MoreThanFifteenDiametersAreCut) {
  model_lines({});
  parameters();
  soil(kSoilProfileKind, {1.0f, 1.0f, -110.0f, 2.0f, 1.0f});
  // Four decimals make each text exactly six characters wide, which fixes where the lines break.
  const float values[16] = {1.1001f, 1.2001f, 1.3001f, 1.4001f, 1.5001f, 1.6001f,
                            1.7001f, 1.8001f, 1.9001f, 2.0001f, 2.1001f, 2.2001f,
                            2.3001f, 2.4001f, 2.5001f, 2.6001f};
  // The piles are made from the largest diameter down, so the rising order in the file can only
  // come from sorting.
  for (std::int32_t i = 0; i < 16; ++i) pile_with(i + 1, values[15 - i]);
  const Result r = mosket();
  // Diameter lines are filled with blanks to 79 columns, the same length as the empty list in the
  // default file.
  const auto pad = [](std::string s) {
    s.resize(79, ' ');
    return s;
  };
  // NUMDIA is 15, not 16. The fourteen smallest end at 2.4001, the largest, 2.6001, follows, and
  // 2.5001 is the one left out. The first text starts in column 3 and each takes 7 columns, so the
  // ninth starts in column 59 and a tenth would start in 66.
  expect_rows_after(r.lines, "   15     NUMDIA    NUMBER OF PILE DIAM",
                    {pad("  1.1001 1.2001 1.3001 1.4001 1.5001 1.6001 1.7001 1.8001 1.9001"),
                     pad("  2.0001 2.1001 2.2001 2.3001 2.4001 2.6001"),
                     "   10000.00 ESOL0     E-SOIL FOR GROUP EFFECT CALCULATION :"});
  // The cut is only noted; the file is still written, as the lines checked above show.
  EXPECT_TRUE(said("      Note: More than 15 different pile outer diameters !"));
}

}  // namespace
}  // namespace blm::tmpl_test
