// Call interface INVOKA: calls routines known only by a name given at run
// time, joins blank-padded texts and NUL-terminated strings, registers the
// identification routines of the program and its libraries as VERSION_0,
// VERSION_1, ... and runs command lines through the command interpreter.
//
// A registered routine has a kind: 1 takes blank-padded texts (a text arrives
// as a std::string of its full fixed length), 2 takes NUL-terminated strings
// (a text arrives trimmed and is copied back blank-padded). Its address is a
// RoutineAddr holding one of the typed signatures below; a call whose
// arguments do not fit the registered signature calls nothing and records
// status 1, as for a name that is not registered.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/text/text.h"

namespace blm {

using Routine0 = void (*)();
using Routine1 = void (*)(std::string& text);
using Routine2 = void (*)(std::string& text, std::int32_t& a);
using Routine3 = void (*)(std::string& text, std::int32_t& a, std::int32_t& b);
// A library identification routine: tag, description, version, two further
// texts, date; each filled to its text's size.
using IdentRoutine = void (*)(std::string& tag, std::string& description, std::string& version,
                              std::string& field4, std::string& field5, std::string& date);
// The "address" of a routine; std::monostate is the null address.
using RoutineAddr = std::variant<std::monostate, Routine0, Routine1, Routine2, Routine3,
                                 IdentRoutine>;

// --- registry and status (blank-padded side) -----------------------------

// Registers ADDR under NAME (trailing blanks cut; an all-blank name becomes a
// single blank) with kind 1. STATUS 0, or -99 when out of memory.
void REGRTN(RoutineAddr addr, std::string_view name, std::int32_t& status);
// Registers an identification routine under the next "VERSION_n".
void ADDVRS(IdentRoutine routine);
// ADDR of NAME; STATUS 1 and the null address when not registered.
void RTNADR(std::string_view name, RoutineAddr& addr, std::int32_t& status);
// KIND of NAME; 0 when not registered.
void RTNKND(std::string_view name, std::int32_t& kind);
// KIND of the entry with ADDR, 0 when none; also the result.
std::int32_t RTNKDA(const RoutineAddr& addr, std::int32_t& kind);
// Name of the entry with ADDR into TEXT (filled to its size); STATUS 0, 1
// when none, -4 when the name was cut.
void RTNNAM(const RoutineAddr& addr, std::string& text, std::int32_t& status);
// MODE 1: VALUE := last-call status; MODE 2: last-call status := VALUE.
void CALSTS(std::int32_t mode, std::int32_t& value);

// --- calls by name (each sets the last-call status) ----------------------

void CALRT0(std::string_view name);
void CALRT1(std::string_view name, std::string& text);
void CALRT2(std::string_view name, std::string& text, std::int32_t& a);
void CALRT3(std::string_view name, std::string& text, std::int32_t& a, std::int32_t& b);
// Calls NAME with six texts; when NAME is not registered the texts become
// blanks.
void CALRTN(std::string_view name, std::string& t1, std::string& t2, std::string& t3,
            std::string& t4, std::string& t5, std::string& t6);
// Field of the identification routine registered as NAME chosen by the first
// letter of SELECTOR: P tag, S description, V version, I and R the further
// texts, D date; "Error in GETVRS" for another letter. TEXT filled to its
// size.
void GETVRS(std::string_view name, std::string_view selector, std::string& text);
// Runs TEXT (trailing blanks cut) through the command interpreter and waits
// for it. A command interpreter that cannot be started is reported with a
// message and last-call status 1; otherwise the status is 0.
void SYSCMD(std::string_view text);

// Identification of the call interface itself.
void INVIDN(std::string& tag, std::string& description, std::string& version,
            std::string& field4, std::string& field5, std::string& date);

// --- NUL-terminated side -------------------------------------------------

struct RoutineEntry {
  std::string name;
  std::int32_t kind = 0;
  RoutineAddr addr;
};

// Copy of TEXT without trailing blanks; an all-blank TEXT of length 1 or
// more gives a single blank (an empty one an empty string).
NulStr BlankToNulStr(std::string_view text);
// DEST := LEN blanks holding S cut to LEN; 1 when S was cut, else 0.
std::int32_t NulStrToBlank(StrArg s, std::int32_t len, std::string& dest);
// TEXTS holds N blank-padded texts of LEN characters one after another.
// Copies by BlankToNulStr; empty (none) for N < 1 or LEN < 1.
StrArray BlankArrToNulStrs(std::int32_t n, std::string_view texts, std::int32_t len);
// N x LEN blanks with each present string copied into its slot, cut to LEN.
std::string NulStrsToBlankArr(std::span<const NulStr> ptrs, std::int32_t n, std::int32_t len);
// PTRS (resized to N when it is smaller) receives copies without trailing
// blanks; an all-blank text gives none.
void BlankArrToNulPtrs(std::string_view texts, StrArray& ptrs, std::int32_t n, std::int32_t len);
// Cuts BUF at LEN and then removes the white space at its end.
void TrimNulStr(std::string& buf, std::int32_t len);
std::int32_t NulStrLen(StrArg s);
// Registers ADDR under NAME with KIND: 0, 1 for an absent or empty name, -99
// when out of memory. A name registered again gets the new address and kind.
std::int32_t RegisterRoutine(RoutineAddr addr, StrArg name, std::int32_t kind);
// The entry of NAME (byte for byte; kind-1 entries also case-blind on the
// first 95 characters), or nullptr.
const RoutineEntry* FindRoutine(StrArg name);
RoutineAddr RoutineAddress(StrArg name);
std::int32_t RoutineKind(StrArg name);
const RoutineEntry* FindRoutineByAddr(const RoutineAddr& addr);
std::int32_t RoutineKindOf(const RoutineAddr& addr);
NulStr RoutineNameOf(const RoutineAddr& addr);
// 0 when called, 1 when not registered (or of another signature).
std::int32_t CallNamed0(StrArg name);
// S travels blank-padded to its size for kind 1 and as it is for kind 2.
std::int32_t CallNamed1(StrArg name, std::string& s);
std::int32_t CallNamed2(StrArg name, std::string& s, std::int32_t& a);
// Field of NAME's identification chosen by SELECTOR (at most 255 characters,
// trailing blanks cut); none when NAME or SELECTOR is absent or NAME is not
// registered.
NulStr GetVersionText(StrArg name, StrArg selector);
// Runs CMD through /bin/sh -c. NOWAIT 0 waits for the end and returns the
// command's exit status (128 + signal number when killed by a signal); with
// NOWAIT non-zero returns 0 once started. -1 when the interpreter could not
// be started. UNUSED has no effect.
std::int32_t RunCmdLine(StrArg cmd, std::int32_t nowait, std::int32_t unused = 0);
inline void NoOp(const void*) {}

// The call interface's state (registry, last-call status, version counter);
// reset_callif_state() empties it (for tests).
void reset_callif_state();

}  // namespace blm
