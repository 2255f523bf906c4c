// Message catalogues of the engine: the engine's own numbered messages and
// the one-line catalogues of the field, AVL and two-way list routines.
#include <array>
#include <string_view>

#include "modeldb/engine/engine.h"
#include "runtime/messages/messages.h"

namespace blm {

namespace {

// Text of one engine message. An empty second line marks a one-line message, and FILMSG then puts
// out the first line only. The views refer to string literals, so nothing has to own or free the
// text.
struct Lines {
  std::string_view first;
  std::string_view second;
};

// Engine messages -1 .. -41; "$" runs are filled by the caller.
constexpr std::array<Lines, 41> kEngineMessages = {{
    {"ERROR IN NUMBER OF BYTES PER INTEGER,", "INTEGER*2, INTEGER*4, REAL, REAL*4 OR REAL*8."},
    {"FAILURE TO CREATE FILE-RECORD.", ""},
    {"ERROR ON CREATION OF NEW DIRECTORY.", ""},
    {"ERROR IN DIRECTORY-IDENTIFICATOR.", ""},
    {"ERROR IN DIRECTORY-LIST.", ""},
    {"ERROR IN BUFFER-POOL POINTERS.", ""},
    {"MODEL-FILE WRITE ERROR.", ""},
    {"SPLITTING ACROSS FILE-RECORDS NOT IMPLEMENTED.", ""},
    {"DATA-TYPE $$$$$$$ DOES NOT EXIST.", ""},
    {"DATA-TYPE $$$$$$$ ALREADY EXISTS.", ""},
    {"DATA-TYPE $$$$$$; NO. OF KEYS $$$$$$:", "ILLEGAL NUMBER OF SEARCH-KEYS."},
    {"DIRECTORY OVERFLOW.", ""},
    {"DATA-TYPE $$$$$$: UNEXPECTED DATA-TYPE ATTRIBUTE.", ""},
    {"DATA-TYPE $$$$$$; NO. OF WORDS $$$$$$:", "TOO LARGE OR TOO SMALL DATA-INSTANCE."},
    {"DATA-TYPE $$$$$$: ERROR IN LIST OF DATA-INSTANCES.", ""},
    {"DATA-TYPE $$$$$$: ILLEGAL OPERATION.", ""},
    {"DATA-TYPE $$$$$$: ERROR IN SEARCH-KEY.", ""},
    {"POINTER TO DATA-INSTANCE OUT OF RANGE.", ""},
    {"DATA-TYPE $$$$$$; POINTER $$$$$$$:", "ATTEMPT TO ACCESS DELETED DATA-INSTANCE."},
    {"DATA-TYPE $$$$$$; POINTER $$$$$$$:", "ILLEGAL POINTER VALUE."},
    {"BUFFER CAN'T REMAIN FIXED DURING THIS OPERATION.", ""},
    {"INDEX TO BUFFER-POOL OUT OF RANGE.", ""},
    {"NO. OF WORDS $$$$$$: ILLEGAL SIZE OF BUFFER-AREA.", ""},
    {"FAILURE TO RELEASE SCRATCH-AREA.", ""},
    {"ERROR IN NUMBER OF CREATED RECORDS.", ""},
    {"ATTEMPT TO DELETE MAIN-DIRECTORY OR ILLEGAL", "RECORD NUMBER."},
    {"NO SUCH SEARCH KEY.", ""},
    {"INDEX IN DIRECTORY TO DATA-RECORD OUT OF RANGE.", ""},
    {"FAILURE TO READ MODEL-FILE.", ""},
    {"NO BUFFER CAN BE SWAPPED.", ""},
    {"TOO MANY PENDING FIXES OF BUFFER.", ""},
    {"ALGORITHM NUMBER $$$$$ IS ILLEGAL.", ""},
    {"WRONG POSITION OF DUMMY POINTER.", ""},
    {"FAILURE TO CREATE DATA-INSTANCE.", ""},
    {"NO CURRENT DIRECTORY.", ""},
    {"DATA-TYPE $$$$$$: ILLEGAL SEARCH-KEY.", ""},
    {"DATA-TYPE $$$$$$: ERROR IN DELETED DATA-INSTANCE.", ""},
    {"CAN'T MAKE DELETED MAIN-DIRECTORY CURRENT.", ""},
    {"ERROR ON DELETION OF OLD DIRECTORY.", ""},
    {"FAILURE TO READ SOURCE-DIRECTORY.", ""},
    {"NOT CALLED IFILST.", ""},
}};

// Position carries the number: message -1 is element 0 and message -6 is element 5. Inserting or
// reordering texts would renumber those behind, so new ones belong at the end, with the array size
// raised to match.
constexpr std::array<std::string_view, 6> kAvlMessages = {
    "ARGUMENT TO AVL ROUTINE NONE", "AVL TREE DOES NOT EXIST", "AVL NODE IS PART OF TREE",
    "TOO MANY KEYS IN NODE",        "KEY LENGTH MUST BE EQUAL TO OLD LENGTH", "ARCHON ERROR",
};

// Numbered the same way, so -2 selects the second text.
constexpr std::array<std::string_view, 2> kListMessages = {
    "INCONSISTENCY IN TWO-WAY LIST.",
    "NEW ELEMENT CONTAINED IN TWO-WAY LIST.",
};

}  // namespace

// Puts out engine message N, where valid numbers run from -1 down to minus the table size, now
// -41. Zero, positive and lower numbers are reported through MSGILL and put out no catalogue text.
void FILMSG(std::int32_t n) {
  // The size is cast to a signed type before it is negated; negating the unsigned size would wrap
  // to a huge value. Passing this test also keeps -n from overflowing below.
  if (n >= 0 || n < -static_cast<std::int32_t>(kEngineMessages.size())) {
    MSGILL("FILMSG", "INVALID MESSAGE NUMBER", n);
    return;
  }
  // -1 maps to index 0; for example -12 gives 12 - 1 = 11, DIRECTORY OVERFLOW.
  const Lines& m = kEngineMessages[static_cast<std::size_t>(-n - 1)];
  MSGPUT(m.first);
  if (!m.second.empty()) MSGPUT(m.second);
}

// There is a single message here, so it needs no table, and every number but -1 is rejected.
void FPGMSG(std::int32_t n) {
  if (n != -1) {
    MSGILL("FPGMSG", "INVALID MESSAGE NUMBER", n);
    return;
  }
  MSGPUT("OUTSIDE RANGE OF DATA-INSTANCE.");
}

// Unlike its siblings, this one returns silently on a number outside -1 to -6, without a call to
// MSGILL.
void AVLMSG(std::int32_t n) {
  if (n >= 0 || n < -static_cast<std::int32_t>(kAvlMessages.size())) return;
  MSGPUT(kAvlMessages[static_cast<std::size_t>(-n - 1)]);
}

// Accepts -1 and -2, and reports other numbers before the table is indexed.
void FAXMSG(std::int32_t n) {
  if (n >= 0 || n < -static_cast<std::int32_t>(kListMessages.size())) {
    MSGILL("FAXMSG", "INVALID MESSAGE NUMBER", n);
    return;
  }
  MSGPUT(kListMessages[static_cast<std::size_t>(-n - 1)]);
}

}  // namespace blm
