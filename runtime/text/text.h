// Text library WORDEX: routines on blank-padded texts (fixed-length fields
// whose trailing blanks and NULs do not count) and on "NUL-terminated"
// strings, the system's second string world.
//
// The NUL-terminated side is modelled with two types:
//   StrArg  an in-string that may be absent (a null pointer in C terms);
//           built implicitly from a const char* (nullptr: absent), a
//           std::string, a std::string_view, a NulStr or std::nullopt.
//   NulStr  a string result that may be none (std::optional<std::string>);
//           it owns its text, so "the caller frees it" is automatic.
// An absent string is legal everywhere: it counts as empty for lengths and
// tests, joins as nothing and gives no result rather than a failure.
//
// Blank-padded out-texts (std::string&) are filled to their current size:
// the caller sizes them, and nothing is ever written beyond that size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm {

using NulStr = std::optional<std::string>;
using StrArray = std::vector<NulStr>;

class StrArg {
 public:
  StrArg() = default;
  StrArg(std::nullopt_t) {}
  StrArg(const char* s) : present_(s != nullptr), view_(s != nullptr ? s : "") {}
  StrArg(std::string_view s) : present_(true), view_(s) {}
  StrArg(const std::string& s) : present_(true), view_(s) {}
  StrArg(const NulStr& s) : present_(s.has_value()), view_(s ? std::string_view(*s) : "") {}
  bool present() const { return present_; }
  explicit operator bool() const { return present_; }
  // The text; empty for an absent string.
  std::string_view view() const { return view_; }

 private:
  bool present_ = false;
  std::string_view view_;
};

// ===== Blank-padded texts ================================================

// Logical length: position of the last character neither blank nor NUL.
std::int32_t TXTLEN(std::string_view text);
// Position of the first character neither blank nor NUL; size + 1 if none.
std::int32_t FSTNBL(std::string_view text);
// Edits TEXT by OPTION: "Upper", "LOwer", "Initial", "LEft", "Right",
// "Centre" ("CentreL..." puts an odd blank left), "+Hyphen", "-Hyphen",
// "X:chars" (remove those characters), "-Tab".
void CASCNV(std::string& text, std::string_view option);
// Text to integer: status 0, -1 (out of range, result clamped), -2 (fraction
// cut), -3 (no digit), or a positive input/output status.
std::int32_t TXTINT(std::string_view text, std::int32_t& status);
// Text to double: status 0, -3 (no digit) or a positive input/output status.
double TXTDBL(std::string_view text, std::int32_t& status);
// VALUE into TEXT by the justification CODE ('C' centre, 'R' right, 'Z'
// right with leading zeros, anything else left) in WIDTH; LENGTH receives
// the length used.
void INTTXT(std::int32_t value, std::string_view code, std::string& text, std::int32_t width,
            std::int32_t& length);
// Puts VALUE left-justified behind the last non-blank of TEXT and NBLANK
// blanks.
void ADDINT(std::string& text, std::int32_t nblank, std::int32_t value);
// VALUE into TEXT in STYLE ("Pretty", or a format text in parentheses) with
// NDIG significant digits, placed by CODE as INTTXT does (no 'Z').
void REATXT(float value, std::string_view code, std::string_view style, std::int32_t ndig,
            std::string& text, std::int32_t width, std::int32_t& length);
// Blanks LINE behind POS, puts WORD(1:WORDLEN) NBLANK columns later and
// advances POS by NBLANK + WORDLEN.
void ADDWRD(std::string& line, std::int32_t& pos, std::int32_t nblank, std::string_view word,
            std::int32_t wordlen);
// Index (from 1) of the keyword that WORD matches exactly or abbreviates,
// 0 when none, minus the number of matches when several abbreviate.
std::int32_t ABBLOK(std::string_view word, std::span<const std::string_view> list);
std::int32_t ABBLOK(std::string_view word, std::span<const std::string> list);
// Quotes TEXT with single quotes into RESULT when it holds a blank.
void TXTQUO(std::string_view text, std::string& result);
// Four characters packed into an integer, the first in the highest byte.
std::int32_t CH4INT(std::string_view four);
void INTCH4(std::int32_t value, std::string& four);
// Shortens the words of TEXT until its logical length is at most MAXLEN.
void TXTSHR(std::string& text, std::int32_t maxlen);
// Hash of the first N characters of TEXT (case-blind).
void TXTHSH(std::string_view text, std::int32_t n, std::int32_t& hash);
// Identification of the library, each text filled to its size.
void WRDIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date);

// ===== Text shown to a person =============================================

// TEXT with its control characters shown visibly, so that text from a file
// or a command line cannot move the cursor, clear the screen or retitle the
// window of the terminal it is written to: a C0 control byte as "^" and the
// letter 64 above it (ESC "^[", NUL "^@"), DEL as "^?", and a C1 control
// (the bytes 0x80..0x9F that are no part of a UTF-8 character, or a UTF-8
// C1 character) as "M-" and the same form of the byte 0x80 below it.
// Other text, UTF-8 or not, is kept; the result holds no control byte, so
// showing it again changes nothing. With KEEP_LINE_FEEDS a line feed stays
// (text that is cut into lines at its line feeds).
std::string VisibleText(std::string_view text, bool keep_line_feeds = false);

// ===== NUL-terminated strings ============================================

std::int32_t StrLen(StrArg s);
NulStr StrDup(StrArg s);
// The first N characters (all of them when shorter).
NulStr StrNDup(StrArg s, std::int32_t n);
// 1 when empty or only white space; 0 for an absent string.
std::int32_t StrIsBlank(StrArg s);
// 1 when absent or empty.
std::int32_t StrIsEmpty(StrArg s);
NulStr StrCatNew(StrArg a, StrArg b);
// VAR := VAR followed by B; nothing for an absent B.
void StrAppend(NulStr& var, StrArg b);
void StrFree(NulStr& var);
void StrReplace(NulStr& var, NulStr value);
// Copy without leading and trailing white space; none when nothing is left.
NulStr StrTrimNew(StrArg s);
// MODE 'L'/'l' lower case, 'U'/'u' upper case, in place; returns the length
// (0 for another mode or an absent or empty string).
std::int32_t StrSetCase(NulStr& var, char mode);
NulStr StrUpperNew(StrArg s);
NulStr StrLowerNew(StrArg s);
// The quoted token starting at POS (0-based) with quote character Q; a
// doubled Q stands for one. POS moves behind the closing quote.
NulStr QuotedToken(StrArg s, char q, std::int32_t& pos);
// Next white-space separated (or, when Q is not 0, quoted) token from POS.
NulStr NextToken(StrArg s, char q, std::int32_t& pos);
NulStr QuoteString(StrArg s, char q);
NulStr QuoteIfBlank(StrArg s, char q);

// Comparison and search.
std::int32_t StrEqual(StrArg a, StrArg b);
std::int32_t StrNEqual(StrArg a, StrArg b, std::int32_t n);
std::int32_t StrEqualNoCase(StrArg a, StrArg b);
std::int32_t StrNEqualNoCase(StrArg a, StrArg b, std::int32_t n);
std::int32_t StrFind(StrArg needle, StrArg haystack);
std::int32_t StrFindNoCase(StrArg needle, StrArg haystack);
std::int32_t NaturalCompare(StrArg a, StrArg b);
void SortStrings(std::span<NulStr> array);
std::int32_t HasWildcard(StrArg s);
// "*" any run, "&" exactly one character.
std::int32_t WildMatch(StrArg pattern, StrArg text, std::int32_t case_sensitive);
// -1 exact match, the keyword's length for an abbreviation, else 0. A hyphen
// typed where the keyword differs skips to the keyword's next hyphen; "EXIT"
// is never abbreviated.
std::int32_t AbbrevCompare(StrArg keyword, StrArg typed);
std::int32_t KeyMatch(StrArg keyword, StrArg typed);
// Index (from 0) of the keyword matched, -1 ambiguous, -2 none.
std::int32_t AbbrevFind(std::span<const NulStr> keywords, StrArg typed);
std::int32_t AbbrevFind(std::span<const std::string_view> keywords, StrArg typed);

// String arrays.
StrArray AllocZeroed(std::int32_t n);
void FreeStrArray(StrArray& array);
StrArray CopyStrArray(std::span<const NulStr> array);
std::int32_t MaxStrLen(std::span<const NulStr> array);
std::int32_t IndexOfExact(StrArg s, std::span<const NulStr> array);
std::int32_t IndexOfNoCase(StrArg s, std::span<const NulStr> array);
std::int32_t WildCountArray(StrArg pattern, std::span<const NulStr> array,
                            std::span<std::int32_t> flags, std::int32_t case_sensitive);
std::int32_t DoubleListEqual(StrArg text, std::span<const NulStr> array,
                             std::span<std::int32_t> flags);
std::int32_t FloatListEqual(StrArg text, std::span<const NulStr> array,
                            std::span<std::int32_t> flags);
StrArray SplitFixed(StrArg text, std::int32_t n, std::span<const std::int32_t> widths,
                    std::int32_t gap);
NulStr JoinFixed(std::span<const NulStr> array, std::int32_t n,
                 std::span<const std::int32_t> widths, std::int32_t gap);

// Numbers and dates.
std::int32_t StrToDouble(StrArg text, double& value);
std::int32_t StrToFloat(StrArg text, float& value);
std::int32_t StrToInt(StrArg text, std::int32_t& value);
std::string IntToText(std::int32_t value);
std::string FloatToText(double value);
std::string DoubleToText(double value);
// A printf format for one real (e.g. "%.14g"); absent: the default. A
// format that is not a single real conversion is refused (nothing changes).
void SetFloatFormat(StrArg format);
void SetDoubleFormat(StrArg format);
NulStr TidyNumber(StrArg s);
std::int32_t ParseDate(StrArg text, std::int32_t& day, std::int32_t& month, std::int32_t& year);
NulStr FormatDate(std::int32_t day, std::int32_t month, std::int32_t year);

// Doubly linked string list. Nodes are heap objects that the list routines
// create and free (ListRemoveNode, ListRemoveText, ListFree); a list is
// reached through any of its nodes.
struct StrNode {
  StrNode* next = nullptr;
  StrNode* prev = nullptr;
  NulStr text;
};
StrNode* ListNewNode();
StrNode* ListNewText(StrArg text);
StrNode* ListInsertAfter(StrNode* node, StrArg text);
StrNode* ListInsertBefore(StrNode* node, StrArg text);
void ListRemoveNode(StrNode* node);
StrNode* ListFirst(StrNode* node);
StrNode* ListLast(StrNode* node);
std::int32_t ListCount(const StrNode* node);
NulStr ListNth(const StrNode* node, std::int32_t n);
StrNode* ListFindText(StrNode* list, StrArg text, std::int32_t exact);
StrNode* ListFindSub(StrNode* list, StrArg text, std::int32_t case_sensitive,
                     std::int32_t& position);
StrNode* ListAddUnique(StrNode* list, StrArg text, std::int32_t exact, std::int32_t& added);
StrNode* ListRemoveText(StrNode* list, StrArg text, std::int32_t exact, std::int32_t& removed);
StrNode* ListCopy(const StrNode* list);
void ListFree(StrNode* list);
StrArray ListToArray(const StrNode* list, std::int32_t& count);
std::int32_t ListAbbrevFind(const StrNode* list, StrArg typed);
std::int32_t ListWildCount(StrArg pattern, const StrNode* list, std::span<std::int32_t> flags,
                           std::int32_t case_sensitive);

}  // namespace blm
