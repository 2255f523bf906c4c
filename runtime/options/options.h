// Command-line argument store: the options of one run.
//
// Filled once at start-up (InitArgs) from the program's name, the option
// string and the argument file; read by name afterwards. Up to 100 entries,
// each with a text, an integer and a real value, kept in the order in which
// their names were first stored. Known options (the 34-entry table) are
// stored under their full names and typed by the table; any other name is a
// text option stored as typed.
//
// Which value wins: on the command line a later value replaces an earlier
// one; while the argument file is read nothing the user gave is replaced,
// so the command line wins over the file and the first line of the file wins
// over later ones. The program's own defaults at the head of the option
// string (SetArgDefaults) are no choice of the user's: the file replaces
// them as well.
//
// NUL-terminated side: strings in are StrArg (absent is legal everywhere),
// strings out are NulStr (a value or none), as in the text library.
// Messages go to the standard output, prefixed "Cmd.Line: ", as the
// reporting level (option ARGINFO) allows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/text.h"

namespace blm {

// Option types.
enum ArgType : std::int32_t {
  ARG_SWITCH = 1,
  ARG_KEYWORD = 2,
  ARG_FILE = 3,
  ARG_TEXT = 4,
  ARG_INTEGER = 5,
  ARG_REAL = 6,
};

inline constexpr std::int32_t MAX_ARGS = 100;

// Where the value an option holds came from.
enum class ArgSource : std::int32_t {
  Program,      // set by the program itself (EXECUTABLE, HWND, HINST)
  Default,      // the program's defaults at the head of the option string
  CommandLine,  // the option string after those defaults
  ArgFile,      // the argument file
};

// Set-up: clears the store (reporting level ERROR, replace on, no positional
// words), stores ARGV[0] as EXECUTABLE, parses ARGV[1..ARGC-1] and, when
// SECTION is given, reads the argument file's sections SECTION and KUVRA.
// At reporting level ALL it ends by listing every option stored, with
// where its value came from. Returns the number of errors, or -99 when
// memory runs out.
std::int32_t InitArgs(StrArg section, std::int32_t argc, const StrArg argv[]);

// The program's defaults: when the option string InitArgs is given next
// (ARGV[1]) begins with LEAD, followed by white space or nothing, the
// options of LEAD are stored as defaults (ArgSource::Default), which the
// argument file may replace. Absent or empty: no defaults. InitArgs keeps
// it; ResetArgStore forgets it.
void SetArgDefaults(StrArg lead);

// Parses the elements joined with blanks; writes the error-count line.
// Returns the number of errors; -99 when memory runs out.
std::int32_t ParseArgv(std::int32_t argc, const StrArg argv[]);

// Parses one option string. Returns the number of errors, -1 when the
// string is absent or holds only white space.
std::int32_t ParseArgString(StrArg s);

// One word of an option string as the parser cuts it. What a word holds
// views the string it was cut from.
struct ArgWord {
  enum class Kind {
    Option,    // /NAME or /NAME=value
    Line,      // -L or -LINE, the short form of /INTERFACE=LINE
    Word,      // any other word (up to a blank or a "/")
  };
  Kind kind = Kind::Word;
  // Option: the name as typed, empty when none follows the "/"; Line: -L or
  // -LINE as typed; Word: the word.
  std::string_view text;
  // Option: the value after "=" with its quotes taken off; none without "=".
  std::optional<std::string_view> value;
  // Option: "=" with no value after it (quotes around nothing are a value).
  // Line: more follows without a blank.
  bool fault = false;
  // Option with a name: LookupKnownArg's answer for it (the table index, -1
  // ambiguous, -2 unknown) and its NEGATED.
  std::int32_t index = -2;
  std::int32_t negated = 0;
};

// The words of option string S, in order; stores nothing. In a line of the
// argument file (FILE_LINE) a value without quotes runs to white space, a
// "/" in it (a folder) included: a line holds the words of a command line,
// where the program quotes such a value for the store. Memory running out
// throws std::bad_alloc.
std::vector<ArgWord> SplitArgString(std::string_view s, bool file_line = false);

// A command line judged before anything is stored, as strictly as a run
// that must not start on a line it misread: a word that is no option, an
// option name outside the table that no part of the program reads, an
// ambiguous abbreviation, a value the option does not take (a keyword
// outside its list among them) or a missing one is a complaint.
struct ArgCheck {
  // --help, -h, /HELP or /? was among the words.
  bool help = false;
  // The first word that is wrong, and why; empty when none is.
  std::string complaint;
  // The options given, under their full names, with the text the store
  // would keep (none for a negated option or one without a value) and
  // whether the NO form was given, in the order given.
  struct Given {
    std::string name;
    NulStr text;
    bool negated = false;
  };
  std::vector<Given> given;
};
// Judges option string S; stores and writes nothing. Memory running out
// throws std::bad_alloc.
ArgCheck CheckArgString(std::string_view s);

// Judges the lines of argument file FILE that ReadArgFile would read for
// SECTION as strictly, each as a line of its own (a help word there is no
// help; the complaint names the file and the line). A file that cannot be
// opened gives no complaint, as ReadArgFile passes it over. Stores and
// writes nothing. Memory running out throws std::bad_alloc.
ArgCheck CheckArgFile(std::string_view file, std::string_view section);

// The names outside the option table that the program reads as options
// (matched whole, without abbreviation).
std::span<const std::string_view> PlainArgNames();

// The full name of option INDEX of the table; empty past its end.
std::string_view KnownArgName(std::int32_t index);

// Reads the argument file named by ARGFILE. Number of errors; -1 when no
// file is named or it cannot be opened; -99 when memory runs out.
std::int32_t ReadArgFile(StrArg section);

// Stores NAME (matched against the known options by abbreviation) with
// VALUE (may be absent). 0 or a slot number on success; -1 on an error
// (message pending); -2 when the store is full; -99 out of memory.
std::int32_t StoreArg(StrArg name, StrArg value);

// Stores known option INDEX (negated only for a negatable option).
// 0 on success; -1 on an error; -2 store full; -99 out of memory.
std::int32_t SetKnownArg(std::int32_t negated, std::int32_t index, StrArg value);

// Stores the values under NAME (whole names compared without regard to
// case). Slot number 0..99, or -2 when the store is full.
std::int32_t StoreArgValue(StrArg name, StrArg text, std::int32_t type, std::int32_t ival,
                           double rval);

// Index in the option table of NAME (typed, abbreviated, or NO + a negatable
// option, which sets NEGATED to 1); -1 ambiguous; -2 unknown or no name.
std::int32_t LookupKnownArg(StrArg name, std::int32_t& negated);

// Stores an integer option (type 5, no text, real 0.0). Slot number.
std::int32_t SetArgInt(StrArg name, std::int32_t value);

// 1 when a stored name matches NAME, else 0.
std::int32_t IsArgGiven(StrArg name);

// Slot of the stored name that NAME matches (exact, or a unique
// abbreviation); -1 ambiguous; -2 none.
std::int32_t FindArg(StrArg name);

// Getters. STATUS: 0 found and converted; 1 not stored or no usable value
// (an integer or real option switched off by its NO form has none); 2
// ambiguous; -1 not convertible; -99 out of memory.
NulStr GetArgText(StrArg name, std::int32_t& status);
std::int32_t GetArgInt(StrArg name, std::int32_t& status);
double GetArgReal(StrArg name, std::int32_t& status);
float GetArgFloat(StrArg name, std::int32_t& status);

// Writes every stored argument; returns their number.
std::int32_t PrintArgs();

// A blank, then a blank and each element given to InitArgs.
NulStr GetCmdLine();

// Blank-padded getters (NAME's trailing blanks do not count).
// GETARC fills VALUE to its current size(): blanks when there is no text,
// the first characters and status -4 when the text does not fit.
void GETARC(std::string_view name, std::string& value, std::int32_t& status);
void GETARI(std::string_view name, std::int32_t& value, std::int32_t& status);
void GETARR(std::string_view name, float& value, std::int32_t& status);
void GETARD(std::string_view name, double& value, std::int32_t& status);
std::int32_t PRTARG();

// What slot SLOT holds (name as stored, type, text, integer, real); none
// past the last one. For diagnostics and tests.
struct StoredArg {
  std::string name;
  std::int32_t type = ARG_TEXT;
  NulStr text;
  std::int32_t ival = 0;
  double rval = 0.0;
  ArgSource source = ArgSource::CommandLine;
  // Switched off by its NO form: a number or a name it may still hold is no
  // value of it.
  bool negated = false;
};
std::optional<StoredArg> ArgSlot(std::int32_t slot);

// Empties the store and sets the module state to its start values
// (InitArgs does this first; tests use it directly).
void ResetArgStore();

}  // namespace blm
