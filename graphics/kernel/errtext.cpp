// Built-in error texts and the routine-name table, as data.
//
// An error-text record is at most 63 characters: columns 1..3 the error
// number on the first record of an error (blank on continuations), column 4
// "+" when the next record continues the text, columns 5..63 the text.
#include "graphics/kernel/errtext.h"

#include "graphics/kernel/errors.h"

#include <algorithm>
#include <iterator>

namespace blm {

namespace {

// Holds the wording of error reports and finds the name of the routine to blame. GERLNG scans
// these records from the top for a zero-padded number, so error 7 is looked up as "007", and then
// prints following records for as long as the current one has "+" in column 4. Error 26 thus spans
// three records, with "+" on the first two. A missing "+" cuts the text short, and one on the last
// record would pull in the next error's text. The routine number from the error block goes through
// routine_name, a binary search in the second table.
constexpr std::string_view kRecords[] = {
    "001 End of medium - buffer limit exceeded.",
    "002 Buffer not initialized or buffer already initialized.",
    "003 No current buffer.",
    "004+No device.",
    "    Graphical output generated but no device is \"current\".",
    "005+Undefined device facility requested.",
    "    Driver cannot fulfil request.",
    "006 Segment reference not allowed for this device.",
    "007+Picture segment open.",
    "    The previous picture segment should be closed.",
    "008+No picture segment open.",
    "    Graphical output generated but no picture segment is open.",
    "009+Picture segment does not exist.",
    "    This is not a pseudo or retained segment.",
    "010+Picture segment already exist.",
    "    Identifier is used before.",
    "011+Illegal value of argument.",
    "    Argument outside allowable range.",
    "012 Illegal area - argument indicates illegal area.",
    "013 Illegal device number, unknown or not usable",
    "014 No background device has been selected.",
    "015+Undefined arithmetic operation.",
    "    Error in floating data.",
    "016 Stack error - too many nested levels or unmatched calls.",
    "017 String error - illegal character or control command.",
    "018 Too large array.",
    "019 System error. Contact system people.",
    "020 Illegal routine call. NITBUF and ALOBUF may not be mixed.",
    "021 System resources exceeded - some table has overflowed.",
    "022 Recursive picture segment reference in pseudo picture.",
    "023 Driver error. Contact system people.",
    "024 Unmatched calls - end before begin.",
    "025+Illegal command. Something is rotten in device independant",
    "                     picture code.",
    "026+Inconsistend end of picture segment. Error when fetching",
    "   +picture segment from buffer or file. May be buffer crash",
    "    or overwritten buffer. Contact system people.",
    "027+Buffer inconsistency.",
    "    Buffer area crashed, overwritten etc.",
    "030+Library not initialized.",
    "    Attempt to use library file without NITLIB.",
    "031+Library already initialized.",
    "    Attempt to NITLIB a library twice.",
    "032+Too many libraries open",
    "    Max 4 library files allowed open.",
    "033 No current library.",
    "034+File access error.",
    "   +I/O on file that is not opened, or illegal access",
    "    (read/write not permitted).",
    "035 Unexpected I/O error - contact system people.",
    "036+Library not properly closed.",
    "   +May be inconsistency in the library file because it was not",
    "    closed in last run.",
    "037 Segment table full, cannot store more segments.",
    "038 Writing past end-of-file.",
    "039 Library file not compatible with current GRAX-F version.",
    "040 No tool active - infinite wait.",
    "041 Illegal class number - input tool does not exist.",
    "042 Too many tools enabled for event input.",
    "044+Tool enabled for event input.",
    "   +Tool used in request or sample mode, or tool to be enabled",
    "    is already set to event mode.",
    "045+Tool not enabled for event input.",
    "    Tool to be disabled from event mode was not enabled.",
    "046+Current event report is of illegal type.",
    "    Data in current event report is not of the requested type.",
    "047+No current event.",
    "    Event report data requested, but no current event.",
    "050+Singular transformation matrix.",
    "    Cannot invert the matrix.",
    "051+Too many vertices in hatched or patterned polygon.",
    "    Too 'large' polygon, polygon is closed.",
    "052+Degenerate polygon.",
    "    Cannot compute the polygon plane normal.",
    "053+Too complex polygon.",
    "   +Cannot hold all intersections between line through the",
    "    polygon and vertices. Internal table overflow.",
    "054 Internal error when scanconverting the polygon.",
    "061+Missing definition of axis.",
    "   +Both axes must be defined before drawing the axis",
    "    or plotting data.",
    "062+Illegal area dimensioning.",
    "    Illegal length of axis, page etc.",
    "063+No current axis.",
    "    Drawing axis, title, ticks, grids etc. without SELAX.",
    "064+No previous axis defined when drawing axis",
    "    \"next to previous\".",
    "065+Illegal angle for axis title. Axis title must be either",
    "    parallel or perpendicular (normal) to the axis.",
    "066+Pie chart not defined. PIEDEF must be called before using",
    "    the HACSEG and FILSEG routines.",
    "067+Too many blanked areas.",
    "   +Internal storage in the blanking system has overflowed.",
    "    Either too many points or too many areas added.",
    "068+Illegal option name.",
    "   +The text string given to select an option did not match",
    "    any of the legal choises.",
    "069+One axis must be discrete.",
    "    Some of the bar plotting routines requires a discrete axis.",
    "071+Too small working array.",
    "    Working array supplied to FACETLOOM must be extended.",
    "072 No viewing transformation present.",
    "073 Illegal subarea - area or subarea have min length 2.",
    "074+No 3-D surface present.",
    "    Adding features without drawing a surface.",
    "075+Singular matrix for inversion.",
    "    Transformation matrix (GRAX-F + FACETLOOM) is singular.",
    "076+Undefined points mismatch.",
    "    The same points must be undefined in two surfaces.",
    "090 HLHS module has not been initiated.",
    "091 Too many polygons added to HLHS module.",
    "092 Too many vertices added to HLHS module.",
    "093 Too many vertices in polygon  added to HLHS module.",
    "094+Too complex polygon in HLHS module.",
    "    Cannot hold all intersections between two polygons.",
    "095 Internal error when splitting HLHS polygon.",
    "096 Too many lines added to HLHS module.",
    "100 Device Window does not exist.",
    "101 Device Window already exists.",
    "102+Illegal Device Window. Attempt to close Device Window 1,",
    "    or a window not created by GRAX-F.",
    "103 Parent Device Window does not exist.",
    "104+Illegal reparent command.",
    "    A top-level window may not be reparented.",
    "105 Illegal Device Window identifier.",
    "106 Illegal operation for this type of Device Window.",
    "107 Referenced Device Window does not exist.",
};

// One row of the routine table. Both members are constant-expression types, so the whole table is
// built at compile time and can be searched before any start-up code has run. It is an aggregate:
// the rows below depend on the number coming before the name.
struct RoutineName {
  // The search key, the same number a routine passes to ENTCHK and an error block keeps in its
  // routine field. Sixteen bits hold it with room to spare, the largest entry being 412;
  // comparisons with a 32-bit argument widen it first, so an argument beyond 32767 is not
  // truncated into a false match.
  std::int16_t number;
  // Padded on the left to six characters, as in "  LINE" for 106. GERLNG prints it exactly as
  // stored, so the padding keeps names aligned at their right edge in reports, and a caller
  // comparing names must include the blanks. An empty name would be taken for a missing routine.
  std::string_view name;
};

// The API routines of this system, in ascending number order.
constexpr RoutineName kRoutines[] = {
    {1, "NITDEV"},   {2, "RLSDEV"},   {3, "SELDEV"},   {4, "CLRDEV"},   {5, "INQDRV"},
    {8, "SELBUF"},   {9, "ALOBUF"},   {14, "NITOPT"},  {17, "  GRAX"},  {18, "REDRAW"},
    {19, "DEVOPT"},  {20, " WINDW"},  {22, "CLICTL"},  {26, "  IDEN"},  {34, "SAVTRN"},
    {35, "BGNTRN"},  {36, "ENDTRN"},  {40, " VPORT"},  {60, "BGNPIC"},  {61, "ENDPIC"},
    {62, "PRIPIC"},  {64, "DELPIC"},  {65, "VISPIC"},  {66, "LPSPIC"},  {69, "HGHPIC"},
    {80, "INWAIT"},  {81, "REATOL"},  {82, "WRITOL"},  {90, "SOFCHA"},  {91, "CESCAP"},
    {104, " LINE3"}, {106, "  LINE"}, {132, " POLY3"}, {134, "  POLY"}, {141, " CHARA"},
    {142, " CHARI"}, {143, " CHARE"}, {144, " CHARF"}, {145, " CHARC"}, {161, "INSERT"},
    {163, "INSCOL"}, {166, "RETAIN"}, {172, "BACDRW"}, {180, "LPSCTL"}, {186, "BGNNAM"},
    {187, "ENDNAM"}, {188, "LINWID"}, {190, "CSIZES"}, {191, "CSIZEL"}, {192, " CSHEA"},
    {194, "CROTAD"}, {195, " CJUST"}, {196, " CFONT"}, {197, " CLANG"}, {200, "COTIND"},
    {201, "COTRGB"}, {202, "COTHLS"}, {210, "HTCDEF"}, {211, " PITYP"}, {212, " PISIZ"},
    {213, " PIREF"}, {218, "HITPOL"}, {219, "NXTHIT"}, {223, "REQLOC"}, {226, "SMPHIT"},
    {228, "SMPLOC"}, {229, "SMPBUT"}, {242, "ECHTOL"}, {245, "READWI"}, {247, "NDCWIN"},
    {248, "WINNDC"}, {249, "WINUSR"}, {250, "USRWIN"}, {260, "NITHID"}, {261, "HIDCTL"},
    {262, "INSHID"}, {263, "BFACEV"}, {300, "DATDEV"}, {303, "DATBUF"}, {306, "DATWIN"},
    {316, "DATCXC"}, {317, "DATCBX"}, {400, "NITDWI"}, {402, "CLRDWI"}, {403, "SELDWI"},
    {404, "VISDWI"}, {405, "RDRDWI"}, {407, "MOVDWI"}, {408, "RSZDWI"}, {412, "INPDWI"},
};

}  // namespace

// Hands out a view of the static table without copying, valid for the whole run. Position carries
// meaning: a continuation belongs to the record just before it, so a caller must walk the records
// in sequence and must not sort or filter them. The span takes its length from the array, so
// adding records needs no count to be changed elsewhere.
std::span<const std::string_view> error_text_records() { return kRecords; }

// Looks the number up by binary search and reports a miss as an empty view, not as an error.
// GERLNG depends on that: it turns an empty name into status -1, and GERBLK then switches to the
// short block, which prints the routine as a number. Number 0 is such a miss.
std::string_view routine_name(std::int32_t number) {
  // Finds the first row whose number is not below the argument: 106 stops at its own row, and 105
  // stops at 106 as well. This needs the rows in ascending order. A row put in the wrong place
  // compiles without complaint, but it or its neighbours may no longer be found. The mixed-type
  // comparison avoids building a dummy row for the key.
  const auto* it = std::lower_bound(std::begin(kRoutines), std::end(kRoutines), number,
                                    [](const RoutineName& r, std::int32_t n) { return r.number < n; });
  // The end test must come first, because a number above 412 leaves the pointer one past the last
  // row, where it may not be read. The second test rejects gaps: 6 lands on row 8, SELBUF, and
  // without the comparison an error would be blamed on that routine.
  if (it == std::end(kRoutines) || it->number != number) return {};
  // The view points into a string literal, so callers may keep it after the call.
  return it->name;
}

}  // namespace blm
