// Files by unit: names built from prefix, name and extension; the general
// open with its status words; backup of a file that a new one replaces
// (NAME -> NAME.bak, one generation); journal header and trailer lines;
// direct-access open; closes; rename with backup.
// Every STATUS is the record run time's input/output status: 0 success,
// positive a run-time error code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

// FULL := trimmed PREFIX + trimmed NAME + trimmed EXTENSION, cut to its size.
void BLDFNM(std::string_view prefix, std::string_view name, std::string_view extension,
            std::string& full);

// General open of a sequential file. STATUS_WORD: "OLD", "READ" (existing,
// read only), "APPEND" (existing, positioned at its end), "NEW" and "PRINT"
// (existing file backed up first), "SCRATCH" (unnamed), "UNKNOWN". FORM:
// "FORMATTED", "UNFORMATTED" or "IEEE-UNFORMATTED", optionally "=reclen".
// Any other status word opens nothing and gives status 45 (keyword value
// error in open).
void OPNFIL(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::string_view form,
            std::int32_t& status);
// OPNFIL with the status word cut to 10 characters.
void OPNOLD(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::string_view form,
            std::int32_t& status);
// Formatted print file; "NEW" becomes "PRINT" (always backs up).
void OPNPRT(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::int32_t& status);
// OPNPRT "NEW" of the file FULL for a file this process alone writes (see
// fio::OpenSpec::exclusive): an older FULL steps aside as FULL.bak only
// when no other process holds it; one that another process holds gives
// status 607 and nothing is moved.
void open_held_print(std::int32_t unit, const std::string& full, std::int32_t& status);
// HOOK is called with the file's name between the step aside of an older
// file for a NEW open and the making of the new one, where another run may
// make a file of that name first. nullptr: none. For tests.
void set_stepped_aside_hook(void (*hook)(const std::string& full));
// Formatted journal; after a successful "APPEND" or "NEW" open writes the
// header "%%", "%% OPENED DATE: dd-MMM-yyyy  hh:mm:ss", "%%". A journal
// opened to be written ("APPEND", "NEW") is held by this process alone (see
// fio::OpenSpec::exclusive): one that another process holds gives status
// 607 and is neither moved nor written.
void OPNJNL(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::int32_t& status);
// Unformatted direct-access file, RECL in 32-bit words.
void OPNDIR(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::int32_t recl,
            std::int32_t& status);
// OPNFIL with "READ".
void OPNRD(std::int32_t unit, std::string_view prefix, std::string_view name,
           std::string_view extension, std::string_view form, std::int32_t& status);
// Direct-access open; RECL is in 32-bit words for "UNFORMATTED", else bytes.
// "SCRATCH" opens an unnamed file; "NEW" backs up an existing file first.
// A named file is held by this process alone, as a written journal is.
void OPNDAF(std::int32_t unit, std::string_view prefix, std::string_view name,
            std::string_view extension, std::string_view status_word, std::int32_t recl,
            std::string_view form, std::int32_t& status);

// A file other programs read, made whole or not at all. open_staged opens
// PREFIX + NAME + EXTENSION on UNIT for sequential writing (FORM as for
// OPNFIL) under a temporary name in the same folder; with APPEND the
// temporary file starts as a copy of the existing file, positioned at its
// end (a file that grows by whole parts). close_staged with KEEP gives it
// that name once all of it is on disk, the file it replaces kept as
// NAME.bak unless BACKUP is false; without KEEP, or when a write, the
// close or the rename failed, the temporary file is removed and the final
// name is left as it was. STATUS: 0, or the run time's status of the
// failure (for a close with KEEP the first failed write since the opening).
void open_staged(std::int32_t unit, std::string_view prefix, std::string_view name,
                 std::string_view extension, std::string_view form, std::int32_t& status,
                 bool append = false);
void close_staged(std::int32_t unit, bool keep, std::int32_t& status, bool backup = true);

// Closes (a scratch file is deleted, any other kept).
void CLSUNT(std::int32_t unit, std::int32_t& status);
void CLSIFL(std::int32_t unit, std::int32_t& status);
void CLSPRT(std::int32_t unit, std::int32_t& status);
void CLSUNA(std::int32_t unit, std::int32_t& status);
void CLSUNB(std::int32_t unit, std::int32_t& status);
// Closes only when UNIT >= 0; otherwise STATUS is left untouched.
void CLSIFV(std::int32_t unit, std::int32_t& status);
// STATUS -1 on entry: first the trailer "%%", "%% CLOSED DATE: ...", "%%"
// and an end-of-file mark. Always closes; STATUS := the close's status.
void CLSJNL(std::int32_t unit, std::int32_t& status);

// Identification lines (block lines 2-4 behind "%% ", then "%%") into a
// journal; stops at the first failed write.
void WRIIDH(std::int32_t unit, std::string_view name, std::string_view version,
            std::string_view date, std::int32_t& status);

// Renames OLD_NAME to NEW_NAME, removing an existing NEW_NAME first; nothing
// happens when OLD_NAME does not exist. -2 for a name over 255 characters;
// -1 (errno EEXIST) when either is a command-input file of the run.
void RENBAK(std::string_view old_name, std::string_view new_name, std::int32_t& status);

// File-identification hook: does nothing.
void FILHOK(std::string_view action, std::string_view kind, std::string_view prefix,
            std::string_view name);

}  // namespace blm
