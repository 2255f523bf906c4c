// Texts of the record run time's input/output status codes, and letter case.
#include <algorithm>
#include <charconv>

#include "runtime/util/util.h"

namespace blm {

namespace {

// Turns input/output status codes into fixed-width message texts and changes the letter case of
// texts in place. IOSTXT formats the code with code_field, looks for a table row with the same
// field, and writes either that row or a general text through put, which cuts at the end of the
// caller's text. The case routines use plain ASCII ranges, so other characters pass through
// unchanged. None of these routines changes the size of the text it is given.
struct StatusRow {
  std::int32_t code;
  std::string_view message;
};

// Table order matters only for codes that share a text; the row is found by
// its code.
constexpr StatusRow kStatusRows[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    // A write beyond the file-size limit (ulimit -f): the system's reason.
    {609, "FILE TOO LARGE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
};

constexpr std::size_t kRowLength = 72;
// 29 characters long, so it ends just before the blank that precedes the code at offset 30.
constexpr std::string_view kFallback = "OPERATING SYSTEM MESSAGE NO.:";

// CODE right-justified in six columns, or six asterisks when it needs more.
std::string code_field(std::int32_t code) {
  // Sixteen characters hold any 32-bit value with its sign, so the conversion cannot run out of
  // room.
  char digits[16];
  const auto res = std::to_chars(digits, digits + sizeof digits, code);
  const std::size_t n = static_cast<std::size_t>(res.ptr - digits);
  // The sign counts as a column: -12345 still fits, 1000000 does not.
  if (n > 6) return "******";
  return std::string(6 - n, ' ') + std::string(digits, n);
}

void put(std::string& text, std::size_t at, std::string_view what) {
  // An offset beyond the end would make replace throw, so such a write is dropped.
  if (at >= text.size()) return;
  text.replace(at, std::min(what.size(), text.size() - at), what.substr(0, text.size() - at));
}

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// TEXT is blanked first, so nothing of its old content remains after a short message. Code 29
// gives "    29:FILE NOT FOUND", padded with blanks.
void IOSTXT(std::int32_t code, std::string& text) {
  text.assign(text.size(), ' ');
  const std::string field = code_field(code);
  for (const StatusRow& row : kStatusRows) {
    // Asterisks never equal a row's code, so an over-wide code has no row.
    if (field == code_field(row.code)) {
      std::string line = field + ":" + std::string(row.message);
      line.resize(kRowLength, ' ');
      put(text, 0, line);
      return;
    }
  }
  put(text, 0, kFallback);
  // The code takes offsets 30 to 35, so it is written only when all six columns fit; a shorter
  // text gets the general wording without a number. Code 58, which has no row, ends in "    58".
  if (text.size() >= 36) put(text, 30, field);
}

// Lower-case and capital letters lie 32 apart in ASCII.
char UPCHAR(char c) { return is_lower(c) ? static_cast<char>(c - 32) : c; }

void UPCTXT(std::string& text) {
  for (char& c : text) c = UPCHAR(c);
}

void CAPWRD(std::string& text) {
  // One lower-case letter anywhere means the text already has mixed case and is left as it is, so
  // a second call changes nothing.
  if (std::any_of(text.begin(), text.end(), is_lower)) return;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // A capital is kept at the start of the text or after a blank, so "NODE REPORT" becomes "Node
    // Report". Other characters do not start a word: "A-B" becomes "A-b".
    if (is_upper(text[i]) && text[i - 1] != ' ') text[i] = static_cast<char>(text[i] + 32);
  }
}

}  // namespace blm
