// The files a run only reads: its command-input files. Whatever else the
// run writes, moves or replaces never lands on one of them, under any of
// its names: a writer that meets one refuses with kDuplicateFile, as it
// refuses a file another unit of the run has open.
//
// A file is the same file as another when both exist and have the same
// identity (device and inode), whatever their names (a link, another
// spelling of the path); a name that does not exist is the same as one
// whose absolute, normalised path it has.
#pragma once

#include <string>
#include <string_view>

namespace blm::fio {

// Marks the file PATH names as one this run only reads (a character
// device is not marked).
void keep_read_only(std::string_view path);

// True when PATH names a file marked by keep_read_only.
bool is_read_only(std::string_view path);

// True when the names A and B stand for the same file.
bool same_file(std::string_view a, std::string_view b);

// Forgets every mark (tests).
void forget_read_only();

}  // namespace blm::fio
