// Picture library files: picture segments kept on disk. A library file is
// a direct-access file of 256-word records (1,024 bytes, words little-
// endian): record index 0 the library header, then hashed directory pages
// and chained data pages, read and written through a cache of five pages.
//
// Header (32 words): 0 access state (33: usable), 1 unit, 7 maximum number
// of records (0 or less: none), 9 transfers since opening, 12 segments, 13
// directory hashing (1: 16 chains by bits 4..7 of the segment number, else
// 2 chains by its parity), 14 first free page (-1 none), 15 next never-used
// record index (-1 full), 16..31 first directory page of each chain.
// Directory page: 0 next page of the chain (0 last), 1..254 127 entries
// (segment number, first data page; number 0 = free).
// Data page: 0 next page (-1 last); 1 first page: the last page (-1 before
// the first append), others: the previous page; 2 sequence number from 1;
// 3 first page: data words of the segment, others: of this page; 4..255
// up to 252 data words.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// Code 1 (and any value outside 1..6) begins segment ARGUMENT in the
// current library; 2 appends the staged words and ends it; 3 deletes
// segment ARGUMENT; 4 appends the full staging array; 5 closes every open
// library; 6 reports an illegal code.
void G1LIB(std::int32_t code, std::int32_t argument);

// No routine of this system opens a library file; this is the one way a
// file gets into the library table. UNIT must be connected for direct
// access with 1,024-byte records. CREATE starts an empty library with the
// given maximum number of records and directory hashing; otherwise the
// header is read from the file. The library becomes current. Returns 0, or
// -1 when the table is full, the unit is in it already or the header does
// not describe a usable library.
std::int32_t library_attach(std::int32_t unit, bool create, std::int32_t max_records,
                            std::int32_t hashing);

// Reads N data words of segment SEGMENT of the current library from word
// POSITION (1-based) on. Status 0, -1 library not open or a transfer
// failed, -2 no such segment, -3 a position before 1, -4 N below 1, -5 past
// the segment's end.
std::int32_t library_read(std::int32_t segment, std::int32_t position, std::span<std::int32_t> words,
                          std::int32_t n);

}  // namespace blm
