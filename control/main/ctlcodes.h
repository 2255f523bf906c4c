// Names of the control parameter codes. Every routine names an item by one
// of these, so a reader sees which setting a call reaches; the codes
// themselves are fixed (saved model files and the accessors' legal sets
// depend on them). The kind follows from the range: integer items 101-171,
// real items 201-233, character items 1-37 and 91-92. Items that no routine
// reads have no name.
#pragma once

#include <cstdint>

namespace blm::ctl {

// Integer items (GETI, PUTI).
inline constexpr std::int32_t kTerminalInputUnit = 101;
inline constexpr std::int32_t kOutputUnit = 102;
inline constexpr std::int32_t kPrintFileUnit = 103;
inline constexpr std::int32_t kCommandFileUnit = 104;
inline constexpr std::int32_t kCommandLogUnit = 105;
inline constexpr std::int32_t kReadInterfaceUnit = 106;   // READ
inline constexpr std::int32_t kWriteInterfaceUnit = 107;  // WRITE
inline constexpr std::int32_t kModelFileUnit = 108;
inline constexpr std::int32_t kBackupFileUnit = 109;  // -1: none
inline constexpr std::int32_t kDisplayDevice = 110;   // default display device code
inline constexpr std::int32_t kHardcopyDevice = 111;  // current plot device code
inline constexpr std::int32_t kMessageNstars = 113;
inline constexpr std::int32_t kMessageMstaru = 114;
inline constexpr std::int32_t kMessageLevel = 115;
inline constexpr std::int32_t kMaxTries = 117;       // tries for one answer
inline constexpr std::int32_t kLargestNumber = 118;  // bound of answers and numbers
// Its value (read only): also the largest super-element number.
inline constexpr std::int32_t kLargestNumberValue = 10000000;
inline constexpr std::int32_t kTextFileUnit = 120;   // the program's text file
// Byte sizes of the basic data kinds, handed to the model database.
inline constexpr std::int32_t kIntBytes = 125;
inline constexpr std::int32_t kInt2Bytes = 126;
inline constexpr std::int32_t kInt4Bytes = 127;
inline constexpr std::int32_t kRealBytes = 128;
inline constexpr std::int32_t kReal4Bytes = 129;
inline constexpr std::int32_t kReal8Bytes = 130;
inline constexpr std::int32_t kLayoutFirst = 131;  // record-layout parameters
inline constexpr std::int32_t kLayoutSecond = 132;
inline constexpr std::int32_t kRecordLength = 133;  // model file, 32-bit words
inline constexpr std::int32_t kModelFileVersion = 134;
inline constexpr std::int32_t kScreenPageLength = 137;
inline constexpr std::int32_t kScreenLineWidth = 138;
inline constexpr std::int32_t kFilePageLength = 139;
inline constexpr std::int32_t kFileLineWidth = 140;
inline constexpr std::int32_t kPrintDestination = 142;     // 1 screen, 0 print file
inline constexpr std::int32_t kPrintFileKind = 143;        // 1 named file, 0 line printer
inline constexpr std::int32_t kBoundaryTableForm = 144;    // 5 text, 6 digits
inline constexpr std::int32_t kElementLineMode = 146;      // 0 full, 1 simple lines
inline constexpr std::int32_t kCommandFileOpen = 147;      // SET COMMAND-INPUT-FILE
inline constexpr std::int32_t kCharacterType = 148;        // 0 software, 1 hardware
inline constexpr std::int32_t kElementLoadDistance = 150;  // 1 projection, 0 flexible end
inline constexpr std::int32_t kModelKeptInteger = 151;     // only kept in the model file
inline constexpr std::int32_t kWriteMode = 152;            // 0 3-D, 2 2-D
inline constexpr std::int32_t kAlternativeScreen = 153;
inline constexpr std::int32_t kPlotFileState = 155;
inline constexpr std::int32_t kPlotFileUnit = 156;
inline constexpr std::int32_t kBeamPresentation = 157;  // 0 wire, 1 silhouette, 2 facet
inline constexpr std::int32_t kPlotColour = 159;
inline constexpr std::int32_t kDefaultSection = 160;   // database pointer
inline constexpr std::int32_t kDefaultMaterial = 161;  // database pointer
inline constexpr std::int32_t kNumbering = 162;        // 2 automatic, 1 manual
inline constexpr std::int32_t kLoadPresentation = 163;
inline constexpr std::int32_t kJournalGraphics = 164;
inline constexpr std::int32_t kJournalPrint = 165;
inline constexpr std::int32_t kAlignmentState = 166;
inline constexpr std::int32_t kAutomaticAlignment = 167;
inline constexpr std::int32_t kLinearDependencyMode = 168;  // 0 force to super
inline constexpr std::int32_t kNextFreeNumbers = 169;       // 1 new system, 0 old
inline constexpr std::int32_t kAssignManualNumbering = 170;
inline constexpr std::int32_t kAssignSectionNumbers = 171;

// Real items (GETR, PUTR); sizes in millimetres on the picture.
inline constexpr std::int32_t kCoordinateTolerance = 201;
inline constexpr std::int32_t kUnitVectorTolerance = 202;
inline constexpr std::int32_t kFootprintTolerance = 203;
inline constexpr std::int32_t kAngleTolerance = 204;  // degrees
inline constexpr std::int32_t kShrinkFactor = 209;
inline constexpr std::int32_t kNodeSymbolSize = 211;
inline constexpr std::int32_t kNodeNumberSize = 212;
inline constexpr std::int32_t kBoundarySymbolSize = 213;
inline constexpr std::int32_t kOneNodeSymbolSize = 215;
inline constexpr std::int32_t kElementNumberSize = 216;
inline constexpr std::int32_t kSectionNumberSize = 217;
inline constexpr std::int32_t kMaterialNumberSize = 218;
inline constexpr std::int32_t kOriginSymbolSize = 219;
inline constexpr std::int32_t kLocalAxesSymbolSize = 220;
inline constexpr std::int32_t kZeroGap = 221;
inline constexpr std::int32_t kLegalGap = 222;
inline constexpr std::int32_t kGapDisplayLimit = 223;
inline constexpr std::int32_t kModelKeptReal = 224;  // only kept in the model file
inline constexpr std::int32_t kTubeTolerance = 225;  // tube intersection, gaps, chords
inline constexpr std::int32_t kLoadValueSize = 226;
inline constexpr std::int32_t kLoadArrowSize = 227;
inline constexpr std::int32_t kCanLengthFactor = 228;  // of the diameter
inline constexpr std::int32_t kMinCanLength = 229;
inline constexpr std::int32_t kStubLengthFactor = 230;  // of the diameter
inline constexpr std::int32_t kMinStubLength = 231;
inline constexpr std::int32_t kSoilProfileX = 232;
inline constexpr std::int32_t kSoilProfileY = 233;

// Character items (GETC, PUTC).
inline constexpr std::int32_t kProgramName = 1;
inline constexpr std::int32_t kTextFileDirectory = 3;
inline constexpr std::int32_t kFilePrefix = 4;
inline constexpr std::int32_t kPrintFileName = 5;
inline constexpr std::int32_t kLinePrinterFile = 6;
inline constexpr std::int32_t kInterfaceStem = 7;  // super-element number appended
inline constexpr std::int32_t kModelFileName = 8;
inline constexpr std::int32_t kCommandFileName = 9;
inline constexpr std::int32_t kInterfaceForm = 12;
inline constexpr std::int32_t kPrintExtension = 13;
inline constexpr std::int32_t kInterfaceExtension = 14;
inline constexpr std::int32_t kModelExtension = 15;
inline constexpr std::int32_t kJournalExtension = 17;  // command log and input files
inline constexpr std::int32_t kTextFileExtension = 19;
inline constexpr std::int32_t kProgramVersion = 25;
inline constexpr std::int32_t kProgramDate = 26;
inline constexpr std::int32_t kNumberFormat = 28;   // E, F or G
inline constexpr std::int32_t kPlotTextFirst = 31;  // plot text lines 31-34
inline constexpr std::int32_t kPlotFilePrefix = 35;
inline constexpr std::int32_t kPlotFileName = 36;
inline constexpr std::int32_t kPlotExtension = 37;
inline constexpr std::int32_t kSuiteName = 91;
inline constexpr std::int32_t kProgramId = 92;  // owner mark of model files

}  // namespace blm::ctl
