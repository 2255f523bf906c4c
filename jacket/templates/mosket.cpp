// Soil-data generator template MOSKET.INP and the pile diameters it lists.
//
// The file is filled from the soil records (parameters, profile, types,
// the generator's control sections and the data sets by level) and the
// outer diameters of the piles; what the model cannot fill is written as
// fixed sample lines. Nothing is written unless the mudline is defined and
// the profile exists, so the generator never gets a half-made file.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "jacket/soil/soil.h"
#include "jacket/templates/lines.h"
#include "jacket/templates/model_reads.h"
#include "jacket/templates/templates.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "runtime/messages/messages.h"
#include "runtime/text/text.h"

namespace blm {
namespace {

using templates::depth;
using templates::LineWriter;
using templates::nearest;

// Builds the soil-data input from the soil records and from the sections of the pile elements.
// TPLSOI checks its preconditions, counts what the control section has to announce, and then
// passes one LineWriter through the section writers in the order of the file. Those writers fetch
// their own records by key, or receive the ones TPLSOI also needs for its counts. PILDIA walks the
// pile concepts and supplies the diameters. Values that the caller needs afterwards (the two unit
// factors, the scour level and the layer count) are passed back through reference parameters.
constexpr std::int32_t kPileKind = 6;
// When there are more, write_pile_diameters drops the surplus just below the largest one.
constexpr std::size_t kMaxDiameters = 15;
constexpr std::int32_t kHighestListedSoilType = 20;

// IDs of the generator's control sections among the kind-12 records.
constexpr std::int32_t kParameters = 1;
// These IDs are the keys given to find_by_key together with kSoilParameterKind.
constexpr std::int32_t kControl = 2;
constexpr std::int32_t kMaterialCoefficient = 3;
constexpr std::int32_t kPileDiameters = 4;
constexpr std::int32_t kSoilSurface = 5;
constexpr std::int32_t kLoadsAtSoilSurface = 6;

// One soil record's values, value k at v[k - 1].
struct SoilValues {
  // Follows from the pointer: the find functions set it when the pointer is not NONEPT(). Test it,
  // and not the values, to learn whether a record exists.
  bool found = false;
  std::int32_t pointer = NONEPT();
  std::array<float, kSoilCapacity> v{};
  std::int32_t n = 0;

  // K counts from 1, so value(3) reads v[2]. It must lie between 1 and kSoilCapacity, as nothing
  // is checked here. In value_or the default replaces a missing record only: a record that holds
  // 0.0 gives 0.0.
  float value(std::int32_t k) const { return v[static_cast<std::size_t>(k - 1)]; }
  // Value K when the record exists, DEFLT when it does not.
  float value_or(std::int32_t k, float deflt) const { return found ? value(k) : deflt; }
};

// Looks up one record by its kind and key (mode 1). The integer list is needed for the call only
// and is dropped.
SoilValues find_by_key(std::int32_t kind, std::int32_t key) {
  SoilValues r;
  std::array<std::int32_t, kSoilCapacity> unused{};
  FNDSOI(1, kind, key, r.pointer, kSoilCapacity, r.v, unused, r.n);
  r.found = r.pointer != NONEPT();
  return r;
}

SoilValues find_at_level(std::int32_t kind, float level) {
  SoilValues r;
  // In mode 3 the first value is an input, the level to look for, so it must be set before the
  // call.
  r.v[0] = level;
  std::array<std::int32_t, kSoilCapacity> unused{};
  FNDSOI(3, kind, 0, r.pointer, kSoilCapacity, r.v, unused, r.n);
  r.found = r.pointer != NONEPT();
  // The level put into v[0] for the search would otherwise remain and look like a value of a
  // record that does not exist.
  if (!r.found) r.v.fill(0.0f);
  return r;
}

// Every record of a kind (mode 2). The lists are sized to the number of SCA
// records, so no level set is lost however many there are.
struct SoilList {
  // Only list and count are used further on: the first count entries of list are record pointers,
  // to be read with GETSCA.
  std::vector<float> values;
  std::vector<std::int32_t> list;
  std::int32_t count = 0;
};

SoilList list_kind(std::int32_t kind) {
  std::int32_t records = 0;
  ANTDAT(kTypeSca, records);
  // The records of one kind are at most all the SCA records, so this capacity holds them. It does
  // not fall below kSoilCapacity, even in a model with few records.
  const std::int32_t capacity = std::max(kSoilCapacity, records);
  SoilList l;
  l.values.assign(static_cast<std::size_t>(capacity), 0.0f);
  l.list.assign(static_cast<std::size_t>(capacity), NONEPT());
  std::int32_t record = NONEPT();
  FNDSOI(2, kind, 0, record, capacity, l.values, l.list, l.count);
  // Keeps the count within the two lists, because write_tz_table indexes them by it without a
  // further check.
  l.count = std::clamp(l.count, 0, capacity);
  return l;
}

// Values 2 to 8 of a level set (skin friction or tip resistance): the seven
// columns of the T-Z/Q-Z table.
using Columns = std::array<float, 7>;

Columns set_columns(std::int32_t record) {
  std::array<float, kSoilCapacity> v{};
  std::int32_t object = 0, name = 0, description = 0, kind = 0, n = 0;
  GETSCA(record, object, name, description, kind, v, n);
  Columns c{};
  // Value 1 is the level, which set_level reads, so copying starts one further on: v[1] to v[7]
  // become c[0] to c[6]. This requires kSoilCapacity to be at least 8.
  std::copy(v.begin() + 1, v.begin() + 8, c.begin());
  return c;
}

float set_level(std::int32_t record) {
  std::array<float, kSoilCapacity> v{};
  std::int32_t object = 0, name = 0, description = 0, kind = 0, n = 0;
  GETSCA(record, object, name, description, kind, v, n);
  return v[0];
}

// Layers of the profile's divisions, bounded by the values the record holds.
std::int32_t division_count(const SoilValues& profile) {
  // The first two values come before the divisions, and each division d takes the three values 3d,
  // 3d+1 and 3d+2. A record of 8 values thus holds (8 - 2) / 3 = 2 divisions; if its value 2 says
  // 5, the result is still 2, and a negative count gives 0.
  const std::int32_t stored = std::max(0, (profile.n - 2) / 3);
  return std::clamp(nearest(profile.value(2)), 0, stored);
}

// The texts passed in carry $$$$ for the number. The number goes in between the text and MSGUSE,
// which ends the message with its severity.
void issue_with_number(std::string_view text, std::int32_t number, std::int32_t severity) {
  MSGPUT(text);
  MSGINT(number);
  MSGUSE(severity);
}

// Section lines: a value through FORMAT followed by its text.
void value_line(LineWriter& w, std::string_view format, float value, std::string_view text) {
  w.put(format, {value, text});
}
void count_line(LineWriter& w, std::string_view format, std::int32_t value,
                std::string_view text) {
  w.put(format, {value, text});
}

void write_control(LineWriter& w, const SoilValues& control, float mudline, std::int32_t numtyp,
                   std::int32_t numtqz, std::int32_t numlay, float& confrc, float& conlth) {
  // Set through the references so that the caller gets exactly the factors written to the file.
  // Without a control record both are 1.0.
  confrc = control.value_or(2, 1.0f);
  conlth = control.value_or(3, 1.0f);
  w.section("CONTROL SECTION ");
  value_line(w, "(1X,F7.3,A)", confrc,
             "  CONFRC    OLD-FORCE-UNIT  = CONFRC * NEW-FORCE-UNIT  1MN  = 1000*1KN");
  value_line(w, "(1X,F7.3,A)", conlth,
             "  CONLTH    OLD-LENGTH-UNIT = CONLTH * NEW-LENGTH-UNIT  1M  = 3.28*1FT");
  count_line(w, "(1X,I4,A)", numtyp, "     NUMTYP    NUMBER OF DIFFERENT SOIL TYPES");
  count_line(w, "(1X,I4,A)", numtqz,
             "     NUMTQZ    NUMBER OF LINES IN THE T-Z / Q-Z DATA TABLE BELOW");
  count_line(w, "(1X,I4,A)", numlay, "     NUMLAY    NUMBER OF SOIL LAYERS ");
  // Fixed at 0, in step with write_closing_sections, which writes the section for given soil
  // displacements without any data rows.
  count_line(w, "(1X,I4,A)", 0, "     NUMDSP    NUMBER OF Z-LEVELS WITH GIVEN SOIL DISPLACEMENTS");
  count_line(w, "(1X,I4,A)", 1,
             "     MIDBOT    P-Y ETC COMPUTED AT : 1=LAYER-MIDPOINT 2=LAYER-BOTTOM");
  value_line(w, "(1X,F10.2,A)", control.value_or(4, 9.81f),
             " GAMMAW    UNIT WEIGHT OF WATER (9.81 KN/M3 IN SI-UNITS)");
  value_line(w, "(1X,F10.2,A)", control.value_or(5, 101.3f),
             " ATMPRS    ATMOSPHERIC PRESSURE (101.3 KN/M2 IN SI-UNITS)");
  // The record stores a level and the file wants a depth. Without a record the mudline is used, so
  // a mudline of -100.0 is written as 100.00.
  value_line(w, "(1X,F10.2,A)", depth(control.value_or(6, mudline)),
             " ZCYCL     Z-LEVEL DOWN TO WHICH CYCLIC P-Y DATA SHALL BE GENERATED");
  value_line(w, "(1X,F10.2,A)", control.value_or(7, 101.0f),
             " SUSTIF    USE STIFF CLAY P-Y PROCEDURES IF SU.GT.SUSTF (API ONLY)");
  count_line(w, "(1X,I4,A)", 2, "     JPRINT    PRINTED OUTPUT DATA (0=NONE 1=SOME 2=FULL)");
  count_line(w, "(1X,I4,A)", 1,
             "     JECHO     ECHO PRINT OF INPUT FILE NF14 TO FILE NF16 (0=NO 1=YES)");
}

// A section line whose value is value K of a section record, or DEFLT
// without the record.
struct ValueLine {
  // Counted from 1, as in SoilValues::value.
  std::int32_t k;
  float deflt;
  std::string_view text;
};

// The record is looked up once by the caller and shared by the lines. If it is missing, each line
// shows its own default.
void value_lines(LineWriter& w, std::string_view format, const SoilValues& section,
                 std::initializer_list<ValueLine> lines) {
  for (const ValueLine& l : lines) value_line(w, format, section.value_or(l.k, l.deflt), l.text);
}

void write_material_coefficients(LineWriter& w) {
  w.section("MATERIAL COEFFICIENTS SECTION ");
  value_lines(w, "(1X,F6.2,A)", find_by_key(kSoilParameterKind, kMaterialCoefficient),
              {{2, 1.0f, "   SFTPHI    MATERIAL COEFFICIENT ON TAN(PHI)"},
               {3, 1.0f, "   SFSU      MATERIAL COEFFICIENT ON UNDRAINED SHEAR STRENGTH"},
               {4, 1.0f, "   SFSKF     MATERIAL COEFFICIENT ON PILE SKIN FRICTION"},
               {5, 1.0f, "   SFSIGT    MATERIAL COEFFICIENT ON PILE TIP RESISTANCE"}});
}

// The diameters as texts from column 3, one blank after each; a line is
// closed when the next column passes 60 and more diameters follow.
void write_diameter_lines(LineWriter& w, const std::vector<float>& diameters) {
  // Last column of a diameter line. A text starts at column 60 at the latest and has at most 20
  // characters, so it ends at column 79 at most.
  constexpr std::size_t kWidth = 79;
  std::string line(kWidth, ' ');
  std::size_t column = 3;
  for (std::size_t i = 0; i < diameters.size(); ++i) {
    std::string text(20, ' ');
    std::int32_t length = 0;
    REATXT(diameters[i], "Left", "Pretty", 5, text, 20, length);
    // The length comes back from REATXT; it is held to the size of the text so that the copy below
    // cannot read past it.
    const std::size_t l = static_cast<std::size_t>(std::clamp(length, 0, 20));
    const std::size_t room = kWidth - std::min(kWidth, column - 1);
    // The same number of characters is taken out and put in, so the line keeps its width. The
    // column counts from 1 and the string from 0, hence the minus 1.
    line.replace(column - 1, std::min(l, room), text, 0, std::min(l, room));
    // A text of 5 characters at column 3 fills columns 3 to 7, and the next one starts at column
    // 9.
    column += l + 1;
    if (column > 60 && i + 1 < diameters.size()) {
      w.line(line);
      line.assign(kWidth, ' ');
      column = 3;
    }
  }
  // Writes the last, partly filled line. Without any diameters it writes one blank line, so the
  // line after NUMDIA is present in that case too.
  w.line(line);
}

void write_pile_diameters(LineWriter& w) {
  std::vector<float> diameters;
  std::int32_t count = 0;
  PILDIA(diameters, count);
  // PILDIA sorts in ascending order once its walk is complete, so back() is then the largest
  // diameter. It has to be moved before the resize cuts it off: of 18 diameters, numbers 1 to 14
  // and 18 are kept, and 15 to 17 are dropped.
  if (diameters.size() > kMaxDiameters) {
    diameters[kMaxDiameters - 1] = diameters.back();
    diameters.resize(kMaxDiameters);
    MSGPUT("Note: More than 15 different pile outer diameters !");
    MSGUSE(0);
  }
  w.section("PILE DIAMETERS AND GROUP EFFECTS SECTION");
  // Taken after the cut, so that NUMDIA agrees with the number of diameters on the lines that
  // follow.
  count_line(w, "(1X,I4,A)", static_cast<std::int32_t>(diameters.size()),
             "     NUMDIA    NUMBER OF PILE DIAM FOR WHICH P-Y/T-Z/Q-Z DATA IS WANTED");
  write_diameter_lines(w, diameters);
  value_lines(w, "(1X,F10.2,A)", find_by_key(kSoilParameterKind, kPileDiameters),
              {{2, 10000.0f, " ESOL0     E-SOIL FOR GROUP EFFECT CALCULATION :"},
               {3, 1200.0f, " ESOL1          ESOIL(Z) = ESOL0 + ESOL1*Z"},
               {4, 0.5f, " POSAVR    SOIL AVERAGE POISSON RATIO FOR GROUP EFFECTS"}});
}

void write_soil_surface(LineWriter& w, float mudline, float& zscour) {
  const SoilValues s = find_by_key(kSoilParameterKind, kSoilSurface);
  const float zsurf = depth(mudline);
  const float scrloc = s.value_or(4, 4.0f);
  // Local scour is measured from the unscoured surface, and depths grow downwards, so the two are
  // added. A mudline of -100.0 with the default 4.0 gives 104.0. General scour does not enter into
  // it.
  zscour = zsurf + scrloc;
  w.section("SOIL SURFACE AND GROUND WATER SECTION");
  value_line(w, "(1X,F10.2,A)", zsurf, " ZSURF     Z-LEVEL OF NON-SCOURED SOIL SURFACE");
  value_line(w, "(1X,F10.2,A)", s.value_or(3, 2.0f),
             " SCRGEN    DEPTH OF GENERAL SCOUR BELOW ZSURF");
  value_line(w, "(1X,F10.2,A)", scrloc, " SCRLOC    DEPTH OF LOCAL SCOUR BELOW ZSURF");
  value_line(w, "(1X,F10.2,A)", s.value_or(5, 20.0f),
             " SLOPE     SIDE SLOPE (DEGREES) OF LOCAL SCOUR HOLES");
  // Stored as a level like the mudline and turned into a depth here. Without a record the ground
  // water table coincides with ZSURF.
  value_line(w, "(1X,F10.2,A)", depth(s.value_or(6, mudline)),
             " ZGRWT     Z-LEVEL OF GROUND WATER TABLE");
  value_line(w, "(1X,F10.2,A)", s.value_or(7, 9.81f),
             " GAMPWP    UNIT WEIGHT OF GROUND WATER (USED TO FIND PORE WATER PRSS)");
}

void write_surface_loads(LineWriter& w) {
  w.section("LOADS AT SOIL SURFACE SECTION");
  value_lines(
      w, "(1X,F10.2,A)", find_by_key(kSoilParameterKind, kLoadsAtSoilSurface),
      {{2, 0.0f, " SIGSRF    VERTICAL STRESS AT SURFACE"},
       {3, 0.0f, " DPEMB     VERTICAL STRESS UNDER EMBANKMENT LOADING"},
       {4, 0.0f, " AEMB      WIDTH A OF EMBANKMENT SLOPING PART"},
       {5, 0.0f, " BEMB      PILE POSITION W.R.T. EMBANKMENT TOE (POSITIVE OUTSIDE)"},
       {6, 0.0f, " DPCIRC    VERTICAL STRESS UNDER CIRCULAR LOADED AREA"},
       {7, 0.0f, " RADIUS    RADIUS OF CIRCULAR LOADED AREA (PILE IS IN CENTER)"}});
  // The number of point forces is fixed at 0; the two lines after it are samples that show where
  // forces and distances go.
  count_line(w, "(1X,I6,A)", 0, "   NUMFRC    NUMBER OF VERTICAL POINT FORCES AT SOIL SURFACE");
  value_line(w, "(1X,F6.2,A)", 0.0f, "             POINT FORCE VALUES");
  value_line(w, "(1X,F6.2,A)", 0.0f, "             HORIZONTAL DISTANCE TO PILE AXIS");
}

void write_soil_types(LineWriter& w) {
  w.section("SOIL TYPE AND PROPERTY SECTION");
  w.line(" TYP  GAMTOT     PHI    SU.Z=0      SU.Z=100    EPSC  OCR  API-J GAP TR/TX TZZR");
  // The lookup by number gives the rows in ascending order whatever the order of the records;
  // numbers without a record are skipped.
  for (std::int32_t number = 1; number <= kHighestListedSoilType; ++number) {
    const SoilValues t = find_by_key(kSoilTypeKind, number);
    if (!t.found) continue;
    // Values 3 to 12 fill the ten columns after TYP in the order of the heading. Value 10 is
    // rounded because its column has an integer format, while the record stores reals.
    w.put("(1X,I3,1X,E11.4,1X,F5.2,1X,E11.4,1X,E11.4,1X,F5.2,1X,F5.2,1X,F5.2,1X,I3,F5.2,1X,F5.3)",
          {number, t.value(3), t.value(4), t.value(5), t.value(6), t.value(7), t.value(8),
           t.value(9), nearest(t.value(10)), t.value(11), t.value(12)});
  }
}

void tz_row(LineWriter& w, float zlev, const Columns& c) {
  // The seven columns follow the heading written in write_skin_and_tip, from SKIN-CMP to DSQZ/D,
  // so the order of the values in the record must match it.
  w.put("(1X,F10.2,1X,E11.4,1X,E11.4,1X,E11.4,1X,F6.2,1X,E11.4,1X,F6.2,1X,F6.2)",
        {zlev, c[0], c[1], c[2], c[3], c[4], c[5], c[6]});
}

// The row 0.01 above a set's level, where the table steps to the set.
float step_level(float level) { return depth(level + 0.01f); }

// Skin friction sets as steps from the top down, then the tip resistance
// sets; the first tip step carries the last skin friction values.
void write_tz_table(LineWriter& w, const SoilList& skin, const SoilList& tip) {
  // The values of the last skin friction set written, which continue down to the next set. Skin
  // sets at -5 and -20 with a tip set at -30 give rows at 4.99, 5.00, 19.99, 20.00, 29.99 and
  // 30.00. The number of rows must equal numtqz in TPLSOI, here 2 * 2 + 1 + 1 = 6. The sets are
  // taken in list order, without sorting.
  Columns kept{};
  for (std::int32_t i = 0; i < skin.count; ++i) {
    const std::int32_t record = skin.list[static_cast<std::size_t>(i)];
    const float level = set_level(record);
    const Columns own = set_columns(record);
    Columns step{};
    // Nothing lies above the first set, so its step row is zero except for the third column,
    // G0-SOIL, which already takes the set's own value.
    if (i == 0) {
      step[2] = own[2];
    } else {
      step = kept;
    }
    // The step row comes first because it lies 0.01 higher. It repeats the old values, so that the
    // change happens at the set's level and is not spread over the distance from the previous set.
    tz_row(w, step_level(level), step);
    tz_row(w, depth(level), own);
    kept = own;
  }
  for (std::int32_t i = 0; i < tip.count; ++i) {
    const std::int32_t record = tip.list[static_cast<std::size_t>(i)];
    const float level = set_level(record);
    // Only the first tip set gets a step row, which is the extra 1 in numtqz. Without skin
    // friction sets, kept is still zero here.
    if (i == 0) tz_row(w, step_level(level), kept);
    tz_row(w, depth(level), set_columns(record));
  }
}

void write_skin_and_tip(LineWriter& w, const SoilValues& parameters, const SoilList& skin,
                        const SoilList& tip) {
  w.section("SKIN FRICTION AND TIP RESISTANCE (T-Z/Q-Z) SECTION");
  value_line(w, "(F8.1,A)", parameters.value(3),
             "  ZONINF    (ZONE OF INFLUENCE) / (PILE RADIUS) FOR TZCODE = 200");
  value_line(w, "(F8.1,A)", parameters.value(4),
             "  RFTZ      CURVE FITTING FACTOR RF FOR TZCODE = 200");
  w.line(" ZLEV        SKIN-CMP    SKIN-TNS   G0-SOIL     DSTZ/D  SIG-TIP      POIS DSQZ/D");
  write_tz_table(w, skin, tip);
}

struct Codes {
  std::int32_t py = 0, tz = 0, qz = 0;
};

// Returns the codes given as the fallback when no code set is found at the level; this lets
// write_divisions carry codes downwards.
Codes codes_at(float level, const Codes& otherwise) {
  const SoilValues set = find_at_level(kSoilCodeSetKind, level);
  if (!set.found) return otherwise;
  return {nearest(set.value(2)), nearest(set.value(3)), nearest(set.value(4))};
}

void write_divisions(LineWriter& w, const SoilValues& profile, float mudline) {
  w.section("SOIL LAYER DIVISIONS AND CODES FOR PY/TZ/QZ SECTION");
  w.line(" P-Y CODES : 000=Manual 100+N=Auto 284=API-84 287=API-87 380=ORU-80");
  w.line(" T-Z CODES : 000=Manual 100+N=Auto 200=Kraft et al. 293=API-93");
  w.line(" Q-Z CODES : 000=Manual 100+N=Auto 200=bi-linear 293=API-93");
  w.line(" LAYERS    TYP      ZBOTM  PYCODE TZCODE QZCODE");
  // The codes at the mudline apply from the top. If no set is found there, they start as 000,
  // which the lines above call Manual.
  Codes codes = codes_at(mudline, Codes{});
  std::int32_t first = 1;
  const std::int32_t n = division_count(profile);
  for (std::int32_t d = 1; d <= n; ++d) {
    // Each division holds its bottom level, its number of layers and its soil type, in this order.
    const float bottom = profile.value(3 * d);
    const std::int32_t layers = nearest(profile.value(3 * d + 1));
    const std::int32_t type = nearest(profile.value(3 * d + 2));
    // An undefined type does not stop the file: the message goes to the user, a marker line goes
    // into the file, and the division's row is still written below it.
    if (!find_by_key(kSoilTypeKind, type).found) {
      issue_with_number("SOIL TYPE $$$$ is not defined, MOSKET will terminate with error", type,
                        2);
      w.line(" **** Below referred soil type is not defined in the SOIL TYPE section ****");
    }
    // Layers are numbered through all divisions: with 3 layers and then 2, the rows read 1 to 3
    // and 4 to 5. TPLSOI adds up the same counts, so the last number equals NUMLAY.
    const std::int32_t last = first + layers - 1;
    // The codes are looked up at the bottom of the division, before its row is written. A set
    // found there applies to this division and to those below, until another set replaces it.
    codes = codes_at(bottom, codes);
    w.put("(1X,I4,I4,2X,I3,1X,F10.2,1X,3(2X,I5))",
          {first, last, type, depth(bottom), codes.py, codes.tz, codes.qz});
    first = last + 1;
  }
}

// Fixed text that does not depend on the model. The manual data sections have headings only, and
// the modification sections have one sample row each.
void write_closing_sections(LineWriter& w) {
  w.section("MANUAL P-Y (LATERAL RESISTANCE) DATA SECTION");
  w.line(" LAY  DIAM  NUMPNT  LINE1 : P-VALUES (F/L**2)  LINE2 : Y-VALUES (L)");
  w.section("P-Y (LATERAL RESISTANCE) DATA MODIFICATION SECTION ");
  w.line(" LAYERS DIAM P-FACT Y-FACT  Y-GAP  P-PEAK-FACT P-RESID-FACT Y-RESID-FACT");
  w.line("  0 0    0.0  1.0    1.0     0.0     1.00         1.0          1.0");
  w.section("MANUAL T-Z (SKIN FRICTION) DATA SECTION");
  w.line(" LAY  DIAM  NUMPNT  LINE1 : T-VALUES (F/L**2)  LINE2 : Z-VALUES (L)");
  w.section("T-Z (SKIN FRICTION) DATA MODIFICATION SECTION");
  w.line(" LAYERS  DIAM   CMP-FCT  TNS-FCT   TZZ-FCT  T-RESID-FCT   Z-RESID-FCT");
  w.line("  0 0     0.0     1.0      1.0       1.0       1.0           1.0");
  w.section("MANUAL Q-Z (PILE TIP RESISTANCE) DATA SECTION");
  w.line(" LAY  DIAM  NUMPNT  LINE1 : Q-VALUES (F/L**2)  LINE2 : Z-VALUES (L)");
  w.section("Q-Z (PILE TIP RESISTANCE) DATA MODIFICATION SECTION");
  w.line(" LAYERS  DIAM   CMP-FCT  TNS-FCT   QZZ-FCT  Q-RESID-FCT   Z-RESID-FCT");
  w.line("  0 0     0.0     1.0      0.0       1.0       1.0           1.0");
  w.section("GIVEN SOIL DISPLACEMENTS AND OPEN HOLE SECTION");
  w.line(" ZLEV  DSP-X  DSP-Y  DSP-Z  HOLE-DIAM");
  w.line("  ");
  w.line("END OF MOSKET INPUT FILE");
}

// Appends D unless a stored diameter lies within a thousandth of it (an
// equal one always counts as the same, also for a diameter of 0.0).
void add_distinct(std::vector<float>& diameters, float d) {
  // The tolerance is relative to the new diameter, and the value stored first stays. With 1.0
  // stored, 1.0005 is dropped, since 0.0005 is less than 0.0010005, while 1.002 is added.
  for (float a : diameters)
    if (a == d || std::fabs(a - d) < d / 1000.0f) return;
  diameters.push_back(d);
}

// The diameters of one pile's elements; false when its element list
// cannot be opened or released.
bool collect_pile(std::int32_t pile, std::vector<float>& diameters) {
  // Elements without a section at their first end are skipped. A section with fewer than 26 values
  // gives 0.0, which is entered like other diameters.
  return templates::for_each_element(pile, [&](std::int32_t element) {
           const templates::EndSection section = templates::first_end_section(element);
           if (section.exists) add_distinct(diameters, section.outer_diameter);
         }) == 0;
}

}  // namespace

void PILDIA(std::vector<float>& diameters, std::int32_t& count) {
  diameters.clear();
  bool complete = true;
  // The next concept is found from the current one, and the walk ends at NONEPT(), or as soon as
  // the element list of a pile fails.
  for (std::int32_t c = GPTNXT(kTypeConcept, 1); c != NONEPT() && complete;
       c = GPTNXT(kTypeConcept, c)) {
    std::int32_t kind = 0, role = 0;
    GSCOTR(c, kind, role);
    if (kind == kPileKind) complete = collect_pile(c, diameters);
  }
  // After a failed list the diameters collected so far are kept in the order found; count is set
  // in either case.
  if (complete) std::sort(diameters.begin(), diameters.end());
  count = static_cast<std::int32_t>(diameters.size());
}

void TPLSOI(std::int32_t unit, float& CONFRC, float& CONLTH, float& ZSCOUR,
            std::int32_t soil_id, std::int32_t& NUMLAY, std::int32_t /*numvec*/,
            std::int32_t /*top_super*/, std::int32_t& status) {
  float mudline = 0.0f;
  // Both checks come before the LineWriter is made. A return from here leaves the unit and the
  // output parameters other than status untouched.
  if (!soil_mudline(mudline)) {
    MSGPUT("Mudline level not defined !");
    MSGUSE(2);
    status = 1;
    return;
  }
  const SoilValues profile = find_by_key(kSoilProfileKind, soil_id);
  if (!profile.found) {
    issue_with_number("SOIL ID $$$$ is not defined !", soil_id, 2);
    status = 1;
    return;
  }
  const SoilValues parameters = find_by_key(kSoilParameterKind, kParameters);

  std::int32_t numlay = 0;
  // Uses the same bounded division count as write_divisions, so that NUMLAY in the control section
  // fits the layer rows written later.
  for (std::int32_t d = 1; d <= division_count(profile); ++d)
    numlay += nearest(profile.value(3 * d + 1));
  const std::int32_t numtyp = list_kind(kSoilTypeKind).count;
  const SoilList skin = list_kind(kSkinFrictionKind);
  const SoilList tip = list_kind(kTipResistanceKind);
  // The table length must be known before the table is written, as the control section comes
  // first. Each skin friction set takes two rows; tip sets take one each, plus one step row if
  // there are any.
  const std::int32_t numtqz = 2 * skin.count + (tip.count > 0 ? tip.count + 1 : 0);

  LineWriter w(unit);
  w.heading("MOSKET");
  write_control(w, find_by_key(kSoilParameterKind, kControl), mudline, numtyp, numtqz, numlay,
                CONFRC, CONLTH);
  write_material_coefficients(w);
  write_pile_diameters(w);
  // Sets ZSCOUR while writing, as write_control does for CONFRC and CONLTH.
  write_soil_surface(w, mudline, ZSCOUR);
  write_surface_loads(w);
  write_soil_types(w);
  write_skin_and_tip(w, parameters, skin, tip);
  write_divisions(w, profile, mudline);
  write_closing_sections(w);
  NUMLAY = numlay;
  // Asked once at the end, since the writer keeps the first failure. status is assigned only when
  // something failed, so the caller must set it to 0 beforehand.
  if (w.status() != 0) status = 1;
}

}  // namespace blm
