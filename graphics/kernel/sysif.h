// The small system services the kernel and the drivers are written against:
// bytes on file descriptors, output files, sleeping, date and time, and the
// header texts of output files. Characters given as words use the low 8 bits
// of each word.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Writes the characters to FD (0 means standard output) in pieces of 80
// bytes. Returns the number written: N, or fewer when a write failed.
std::int32_t WriteCharWords(std::int32_t fd, std::span<const std::int32_t> chars);
// The same for bytes, written whole; false when a write failed.
bool write_bytes(std::int32_t fd, std::string_view bytes);
// Reads one line from FD (1 means standard input) into CHARS, at most MAX
// characters kept (sign-extended); the newline ends the line and is not
// stored; the rest of a longer line is dropped. Returns the count.
std::int32_t ReadCharLine(std::int32_t fd, std::span<std::int32_t> chars, std::int32_t max);
// 0 sleeps one second, 1..10000 that many milliseconds, anything else ten
// seconds.
void SleepMillis(std::int32_t ms);
// Output files (plot files) are written under a temporary name in the
// folder of the name they are to have, and take that name only when they
// are finished whole: a run that fails or is killed while writing one
// never leaves a file under its name that looks complete. The temporary
// name is "." NAME "." and a number, beside NAME.
//
// Creates the output file NAME (under its temporary name) for reading and
// writing; the descriptor, or minus the input/output status of the failure
// (as the record run time gives it, e.g. 600 ACCESS NOT ALLOWED).
std::int32_t OpenOutputFile(std::string_view name);
// The name the output file FD is written under until it is finished; empty
// for any other descriptor.
std::string output_file_temp_name(std::int32_t fd);
// The status of the first write to the output file FD that failed (0 when
// none), however many writes came after it.
std::int32_t output_file_failure(std::int32_t fd);
// Finishes the output file FD: made durable, closed and given its name when
// KEEP and nothing failed, else closed and removed. Returns 0, or the status
// of the first failure (a write, the close, the rename), after which the
// file is gone. A descriptor that is not an output file is just closed.
std::int32_t finish_output_file(std::int32_t fd, bool keep);
// The same; with BACKUP the file it replaces is kept as NAME.bak
// (fio::put_in_place).
std::int32_t finish_output_file(std::int32_t fd, bool keep, bool backup);
// Closes FD: finish_output_file(FD, true) for an output file. 0, or -1
// when it failed.
std::int32_t CloseFileDesc(std::int32_t fd);
// Date and time of the moment: kind 3 the date (15 characters, "Mon Dec 14
// 2026" form), 4 the time (8), 5 both (24); any other kind an empty text.
void GetDateText(std::int32_t kind, std::string& text);
// Memory in 32-bit words, named by handles: a handle is the absolute word
// address of a block's first word, and the words of a block have the
// addresses handle .. handle + size - 1. Handles are checked on every use,
// so a stale or foreign address reaches no memory.
//
// Allocates a block of N bytes (rounded up to whole words, cleared);
// ADDRESS 0 when the memory is not available.
void AllocBytes(std::int64_t n, std::int32_t& address);
// Frees the block whose handle is ADDRESS; any other value is ignored.
void FreeBlock(std::int32_t address);
// Copies N words between ARRAY and the words from address BASE + OFFSET - 1
// on: DIRECTION not 0 from the array to memory, 0 from memory to the array.
// Refused (false, nothing copied) unless all N words lie in one live block
// and in the array.
bool CopyAbsWords(std::int32_t base, std::int32_t offset, std::span<std::int32_t> array,
                  std::int32_t n, std::int32_t direction);
// The N words from ADDRESS on when they lie in one live block, else empty.
std::span<std::int32_t> abs_words(std::int32_t address, std::int32_t n);
// Size in words of the block whose handle is ADDRESS, 0 when none.
std::int32_t block_size(std::int32_t address);

// Header text of kind KIND: the date kinds as above, kind 1 the creator
// banner "KUVRA(GRAX-F)", anything else "?".
void HDRTXT(std::int32_t kind, std::string& text, std::int32_t& length);

}  // namespace blm
