// Host services: the program's thin layer over the operating system for
// what is not model work — where the suite is installed, starting programs
// and batch scripts, copying, appending, renaming and deleting files,
// directory operations, path-name dissection and the texts that describe
// the machine.
//
// File operations never go through a shell: copying, appending, renaming
// and deleting use the file-system library, and programs are started
// directly. Path names accept both "/" and "\" as separators.
//
// NUL-terminated side: strings in are StrArg (absent is legal everywhere),
// strings out are NulStr (a value or none), as in the text library.
// Character-per-word side: a text is an array of 32-bit words, one
// character each, with a length that goes in as the room to write and comes
// out as the number of characters written.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/text/text.h"

namespace blm {

// ---- Suite location and programs ----------------------------------------

// Value of KEY in [SECTION] of profile FILE (at most 255 characters), or
// none when absent or "notfound". A FILE without a folder is looked for in
// $KUVRA_INI_DIR, then the user's config folder ($XDG_CONFIG_HOME, else
// $HOME/.config), then the current folder; the first one found is read.
NulStr ReadProfile(StrArg section, StrArg key, StrArg file);

// PELIMARO_HOME of [General] in pelimaro.ini, else KUVRA_HOME of [Kuvra]
// in kuvra.ini; none without either.
NulStr SuiteHome();

// Home + "/bin/" (home holding a slash) or home + "\bin\"; none without one.
NulStr SuiteBinDir();

// With USE_ENV set: the value of KUVRA_<program> when it names a readable
// file. Otherwise the lower-case name + ".exe" (or the lower-case name) in
// the bin folder when readable. None when nothing is found.
NulStr SuiteProgramPath(std::int32_t use_env, StrArg program);

// ---- Starting programs -----------------------------------------------------

// Starts PATH (no shell) with the words of ARGS as its arguments.
// NOWAIT 0: waits and returns the exit code; 1: returns the process id.
// -1 when the start fails; 0 for an absent path.
std::int32_t SpawnProgram(StrArg path, StrArg args, std::int32_t nowait);

// SpawnProgram(path, args, nowait); title and flags are not used.
void RunProgram(StrArg title, StrArg path, StrArg args, std::int32_t flags, std::int32_t nowait);

// Writes the batch script FILE (into the batch folder when one is set) and
// returns the command that runs it, with a trailing blank; none when FILE is
// absent or cannot be written.
NulStr WriteRunBatch(StrArg file, StrArg dir, StrArg program, StrArg args, StrArg input,
                     StrArg output, StrArg pre, StrArg post);

// MODE F: run pre-command, program, post-command in turn, each only after
// the one before returned 0. MODE B: write the batch script and start it
// without waiting. Other modes: nothing.
void RunInMode(StrArg program, StrArg args, StrArg input, StrArg output, StrArg dir, StrArg pre,
               StrArg post, char mode);

void SetBatchDir(NulStr dir);
// Absent, empty or blank clears the name; it is used by one batch run only.
void SetBatchFile(StrArg name);

std::int32_t HostNoop(const void* a, const void* b, const void* c, const void* d);

// ---- Commands and files ---------------------------------------------------

// Runs COMMAND through the command interpreter and waits; echoes it first
// when the echo flag is on.
void RunSystem(StrArg command);

// OP G/g reads the echo flag into VALUE, P/p/S/s sets it; NAME must be
// "SYSTEM" (any case). Non-zero on success.
std::int32_t SystemEcho(char op, StrArg name, std::int32_t& value);

// 1 when PATH exists and allows the access that MODE asks (R/r/X/x read,
// W/w write, no letters: existence), else 0.
std::int32_t FileAccess(StrArg path, StrArg mode);

// Copies SOURCE (may hold the wildcards * and ?) to TARGET (a file, or a
// folder to copy into). 1 when the copy succeeded, else 0.
std::int32_t CopyFileCmd(StrArg source, StrArg target);

// Appends SOURCE to TARGET (a missing target counts as empty). The target
// is replaced only when the whole new content was written. 1 on success.
std::int32_t AppendFile(StrArg source, StrArg target);

// Renames OLD to NEW; refuses to replace an existing NEW. 1 on success.
std::int32_t RenameFile(StrArg old_path, StrArg new_path);

// Renames PATH to NAME in the same folder. 1 on success.
std::int32_t RenameInDir(StrArg path, StrArg name);

// Renames OLD to NEW, replacing an existing NEW. STATUS -2 when a name has
// 256 characters or more, 1 when OLD does not exist, 0 on success, -1 on
// failure (an existing NEW is then left as it was).
void RenameReplace(std::span<const std::int32_t> old_name, std::int32_t old_len,
                   std::span<const std::int32_t> new_name, std::int32_t new_len,
                   std::int32_t& status);

// Removes every file (not folder) that PATTERN (* and ?) finds.
void DeleteFiles(StrArg pattern);

// Removes the folder NAME, relative to the current folder, with everything
// in it. Refuses names that stand for the current folder or one above it.
void RemoveTree(StrArg name);

// Names of the entries that PATTERN (absent: "*.*") finds and that are not
// folders, in name order. Always returns 1.
std::int32_t ListFiles(StrArg pattern, StrArray& names, std::int32_t& count);

// Creates JoinDir(parent, sub). 1 on success.
std::int32_t MakeDir(StrArg parent, StrArg sub, const void* unused = nullptr);

NulStr GetCwd();
std::int32_t ChangeDir(StrArg path);

// ---- Path names -----------------------------------------------------------
// "/" and "\" are both separators.

std::int32_t IsPathSep(char c);
std::int32_t LastSepPos(StrArg path);
// Position of the first point after the last separator; -1 when none.
std::int32_t ExtDotPos(StrArg path);
NulStr PathDir(StrArg path);
NulStr PathFile(StrArg path);
NulStr PathBase(StrArg path);
NulStr PathExt(StrArg path);
// DIR + separator (when DIR does not end with one) + NAME; the separator
// added is "\" when DIR holds a backslash and no slash, else "/".
NulStr JoinPath(StrArg dir, StrArg name);
NulStr JoinDir(StrArg dir, StrArg sub);

// ---- Machine texts (one character per word) -------------------------------

// The computer name; one blank when it cannot be had.
void GetComputerText(std::span<std::int32_t> text, std::int32_t& length);
// The processor type number as "%d".
void GetProcessorText(std::span<std::int32_t> text, std::int32_t& length);
// The operating system and its release, "<system> <major>.<minor> [<patch>]".
void GetWindowsText(std::span<std::int32_t> text, std::int32_t& length);
// The user name; one blank when it cannot be had.
void GetUserText(std::span<std::int32_t> text, std::int32_t& length);
// A number made from the network adapter addresses (0 without adapters).
void GetAdapterNumber(std::int32_t& number, std::span<const std::int32_t> list = {});
// No account text: LENGTH becomes 0.
void GetAccountText(std::span<std::int32_t> text, std::int32_t& length);

// Empties the batch folder, batch name, echo flag and started-process list.
void ResetHost();

}  // namespace blm
