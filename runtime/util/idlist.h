// Program-name store, date conversions and the identification list.
// The identification list holds the installation settings (INSTALLATION,
// LETTER-CASE, MSIZE...) as lines of 70 characters: a line starting with a
// non-blank begins an item (its first word is the item name, the further
// words its values); a line starting with a blank continues the item above.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm {

// OP beginning with "P"/"p" stores NAME (cut or padded to 20 characters)
// unless NAME is blank; any other OP returns the stored name into NAME.
void PRGNAM(std::string_view op, std::string& name);

// Current date as eight digits CCYYMMDD into TEXT (cut or blank-padded).
void DATEAT(std::string& text);
// Same as DATEAT; the name the start routine and the host texts use.
void DATNOW(std::string& text);

// Date conversions. OP (case-blind): "FORMAT" (1 compact, 2 long form),
// "LONG" (DATE2 := DD-MMM-CCYY, needs 11 characters), "SHORT" (DATE2 :=
// CCYYMMDD, needs 8), "DIF" (day number of DATE1 minus that of DATE2, which
// is then an input), "JULIAN" (day number). Bad date or operation: -1.
void DATCNV(std::string_view op, std::string_view date1, std::string& date2,
            std::int32_t& result);

// Converts between YYMMDD <-> DD-MMM-YY and CCYYMMDD <-> DD-MMM-CCYY; an
// input of another length or a too short output leaves OUTPUT unchanged.
void DATFMT(std::string_view input, std::string& output);

// Looks up ITEM in the identification list. OP "GET" (or any other word):
// the values of the first matching item with its continuation lines;
// "GET-TAIL": the text after "ITEM:"; "IDENTS": the first word of every
// line beginning with ITEM. VALUES(1..CAPACITY) are blanked first; slots
// still blank at the end hold ",". COUNT is the number of values found.
void IDTGET(std::string_view op, std::string_view item, std::span<std::string> values,
            std::int32_t capacity, std::int32_t& count);

// Word K of LINE's values (the K-th word after the item name, or the K-th
// word of a continuation line); blank when there is none.
void WRDITM(std::string_view op, std::string_view line, std::int32_t k, std::string& word);

// Replaces the lines of the identification list (each cut or padded to 70
// characters). The list is empty at program start; start-up may fill it from
// a settings source before the start routine runs.
void set_identification_list(const std::vector<std::string>& lines);

}  // namespace blm
