// Put/get: sets, names and descriptions.
//
// A set is a named collection of model records of one or more member types;
// a member type is a data type in a super element (ISUTP, ISUIN), either
// explicit (its members are the pointers in its tree) or complete (every
// instance is a member except the pointers in its tree). Sets are read and
// changed while open; at most three are open at a time. User-level misuse
// (opening twice, a fourth open set, ...) is reported at severity -1 and the
// call does nothing else.
//
// Names (type 190) are found case-blind through one B-tree keyed by a hash
// of the upper-cased name; the stored text keeps its case. Texts are stored
// as 7-bit characters: a text holding any other character is refused with
// kPgNot7Bit. A description is a chain of description records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// --- set records -------------------------------------------------------------------

void NEWSET(std::int32_t& set);
// SET in: -1 for the first set record, else one; out: the next, -1 after it.
void GSETNX(std::int32_t& set);
void GSETLK(std::int32_t set, std::int32_t& pointer);

// --- opening and member types ------------------------------------------------------

void OPNSET(std::int32_t set);
void CLSSET(std::int32_t set);
// Adds an explicit, empty member type (DTYPE in super element ISUTP, ISUIN).
void TYPSET(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype);
// Selects the first member type of DTYPE for reading (none if absent).
void SELSET(std::int32_t set, std::int32_t dtype);
// The next member of the selected type, -1 after the last (ISUTP -1, DTYPE 0
// and -1 without a selected type).
void GNXSEL(std::int32_t set, std::int32_t& isutp, std::int32_t& isuin, std::int32_t& dtype,
            std::int32_t& member);
// Add / remove one member (ISUTP -1 matches any member type of DTYPE). ADDSET
// declares the member type when the set has none for it.
void ADDSET(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype,
            std::int32_t member);
void REMSET(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype,
            std::int32_t member);
// Set algebra, member type by member type: A := A u B, A \ B, A n B. UNISET
// also adds the member types that only B has. INTSET with KEEP non-zero
// leaves a complete type of A complete.
void UNISET(std::int32_t a, std::int32_t b);
void DIFSET(std::int32_t a, std::int32_t b);
void INTSET(std::int32_t a, std::int32_t b, std::int32_t keep);
// Make member types complete / explicit and empty (ISUTP -1: every type of
// DTYPE).
void ALLTYP(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype);
void EMPTYP(std::int32_t set, std::int32_t isutp, std::int32_t isuin, std::int32_t dtype);

// --- names and descriptions ----------------------------------------------------------
// TEXT is a blank-padded text; N the number of characters that count.

// The name record whose name equals TEXT ignoring case, or -1; K := 0.
void GPENAM(std::string_view text, std::int32_t n, std::int32_t& name, std::int32_t& k);
// The existing record of the name, or a new one (status 0). STATUS
// kPgNot7Bit (nothing made) or a positive engine status.
void NEWNAM(std::string_view text, std::int32_t n, std::int32_t& name, std::int32_t& k,
            std::int32_t& status);
void DELNAM(std::int32_t name);
void GNAMP(std::int32_t name, std::int32_t& kind, std::int32_t& object);
void PNAMP(std::int32_t name, std::int32_t kind, std::int32_t object);
void GNAMDS(std::int32_t name, std::int32_t& description);
void PNAMDS(std::int32_t name, std::int32_t description);
// COUNT in: characters wanted; out: min(wanted, the name's length). TEXT is
// blanked and filled (to its size).
void GDANAM(std::int32_t name, std::string& text, std::int32_t& count);
void NEWDES(std::string_view text, std::int32_t n, std::int32_t& description,
            std::int32_t& status);
void PNXDES(std::int32_t description, std::int32_t next);
void GDADES(std::int32_t description, std::string& text, std::int32_t& count,
            std::int32_t& next);
void DELDES(std::int32_t description);
// The set's name (COUNT 0 and a blank TEXT when it has none).
void DMGNAM(std::int32_t set, std::string& text, std::int32_t& count);
// Names a set (N = 0: no name), replacing an earlier name. A text that
// cannot be stored leaves the set as it was (STATUS kPgNot7Bit).
void DMPNAM(std::int32_t set, std::string_view text, std::int32_t n);
void DMPNAM(std::int32_t set, std::string_view text, std::int32_t n, std::int32_t& status);
// Deletes a set (not open) with its member trees, table and name; SET := -1.
void DMDEL(std::int32_t& set);

}  // namespace blm
