// The picture module's message catalogue: three groups of numbered messages
// kept as tables, and one routine that selects a message by its number.
#include "picture/picmsg.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "runtime/messages/messages.h"

namespace blm {

namespace {

using Lines = std::initializer_list<std::string_view>;

// Messages -1001 .. -1013.
const std::array<Lines, 13> kGroup1 = {{
    {"DIVISION BY ZERO"},
    {"NUMBER OF VIEWPORTS MUST BE", "INTEGER BETWEEN 1 AND $$"},
    {"WRONG NUMBER. PROGRAMMING ERROR."},
    {"ONLY 1 OR 2 VIEWPORTS ALLOWED IN DEVELOP MODE"},
    {"BOTH HAIR-CROSS INDICATED POINTS MUST", "BE INSIDE SAME VIEWPORT.", " "},
    {"THE TWO CROSS-HAIR INDICATED POINTS", "DEGENERATE TO ONE POINT", " "},
    {"THE SHRINK-FACTOR MUST BE GREATER THEN 0.0", "AND NOT GREATER THAN 1.0"},
    {},
    {"THIS COMMAND IS NOT OPERATIVE YET"},
    {"CROSS-HAIR INDICATED POINT OUTSIDE CURRENT VIEWPORT", " "},
    {"PLEASE DISPLAY FIRST.", " "},
    {"MAXIMUM NUMBER OF ACTIVE DEVICES IS 4.", "RESTART PROGRAM RUN IF NEW DEVICE IS NECESSARY"},
    {"NO CURRENT DEVICE"},
}};

// Messages -2001 .. -2013.
const std::array<Lines, 13> kGroup2 = {{
    {"LENGTH OF VECTOR FOR EYEPOINT", "DIRECTION IS ZERO"},
    {"NO PICTURE DEFINED"},
    {"NUMBER OF VIEWPORTS MUST BE 1, 2 OR 4"},
    {"POINT VERY CLOSE TO LINE"},
    {"NO INTERSECTION POINTS"},
    {"NO PICTURE DISPLAYED"},
    {"THE VIEWING TRANSFORMATIONS OR THE NUMBER OF", "VIEWPORTS HAS BEEN CHANGED SINCE LAST DISPLAY.",
     "ZOOM ARE ONLY ALLOWED WITH THE SAME ROTATIONS", "AND SCALE AS THE DISPLAYED MODEL."},
    {"IT IS NOT ALLOWED TO ROTATE A ZOOMED DISPLAY."},
    {"SCALE MUST BE GREATER THAN ZERO"},
    {"WRONG COLOUR INDICATOR:  $$$"},
    {"WRONG LINETYPE INDICATOR"},
    {"SIZE MUST BE GREATER THAN ZERO"},
    {"WRONG IAX ARRAY VALUE"},
}};

// Messages -3001 .. -3009 of the symbol protocol. -3008 is the order
// violation of SYMSIZ, which has a text of its own.
const std::array<Lines, 9> kGroup3 = {{
    {"SYMSTR HAS NOT BEEN CALLED"},
    {"SYMDRW MUST ONLY BE CALLED AFTER:", "SYMSTR AND EITHER SYMDIR, SYMEND OR SYMSIZ"},
    {"NOT CALLED SYMNIT"},
    {"SYMEND MUST NOT BE CALLED AFTER:", "SYMDIR, SYMDRW, SYMEND OR SYMSIZ"},
    {"SYMDIR MUST NOT BE CALLED AFTER:", "SYMDIR, SYMDRW OR SYMEND"},
    {"NOT CALLED SYMSTR OR SYMSIZ"},
    {},
    {"SYMSIZ MUST NOT BE CALLED AFTER:", "SYMDIR, SYMDRW, SYMEND OR SYMSIZ"},
    {},
}};

// PICMSG depends on this never returning: its default case sets no table and no limit, and an end
// position would index outside the table.
[[noreturn]] void illegal(std::int32_t number) {
  MSGPUT("ILLEGAL MESSAGE NUMBER");
  MSGPUT("MSGNUM = $$$$$$");
  MSGINT(number);
  MSGSYS("PICMSG");
}

// Position of NUMBER in its group: BASE - NUMBER clamped to 1..LIMIT; the
// two ends are outside the group.
std::int32_t position(std::int32_t number, std::int32_t base, std::int32_t limit) {
  // With base -999 and limit 15, number -1001 gives 2 and -1013 gives 14, while -1000 gives 1 and
  // -1014 gives 15. Clamping thus folds every number outside the group onto one of two values that
  // PICMSG can test.
  return std::clamp(base - number, 1, limit);
}

}  // namespace

// Finds the group from the thousands, then the place within the group, and puts the lines one by
// one into the buffer without issuing them.
void PICMSG(std::int32_t number) {
  // Division truncates towards zero, so -1013 / 1000 is -1 and the group is 2. Numbers above
  // -1000, positive ones included, end at 1 and those from -4000 down at 5; both take the default
  // case.
  const std::int32_t group = std::clamp(1 - number / 1000, 1, 5);
  std::span<const Lines> table;
  std::int32_t pos = 0;
  std::int32_t limit = 0;
  switch (group) {
    case 2:
      table = kGroup1;
      // The limit is the table size plus two, one for each end position: 13 + 2 here and 9 + 2 for
      // the third group. A table that grows needs its limit raised too.
      limit = 15;
      pos = position(number, -999, limit);
      break;
    case 3:
      table = kGroup2;
      limit = 15;
      pos = position(number, -1999, limit);
      break;
    case 4:
      table = kGroup3;
      limit = 11;
      pos = position(number, -2999, limit);
      break;
    default:
      illegal(number);
  }
  // This must come before the table is read, since position 1 would index -1 and the limit would
  // index one past the end.
  if (pos == 1 || pos == limit) illegal(number);
  // Position 2 is entry 0. An empty entry, as for -1008, -3007 and -3009, is accepted and puts no
  // line.
  for (std::string_view line : table[static_cast<std::size_t>(pos - 2)]) MSGPUT(line);
}

// The order matters, because MSGUSE issues what PICMSG has just put into the buffer.
void picture_message(std::int32_t number, std::int32_t severity) {
  PICMSG(number);
  MSGUSE(severity);
}

// A number outside the groups ends the run inside PICMSG, so the system error then names PICMSG
// and not ROUTINE.
void picture_fault(std::int32_t number, std::string_view routine) {
  PICMSG(number);
  MSGSYS(routine);
}

}  // namespace blm
