// Picture buffers: the kernel's memory store of picture segments. A picture
// buffer is a chain of buffer areas (area.h gives their layout): a primary
// area, whose handle identifies the buffer, and up to a fixed number of
// extension areas. Segment records lie back to back from word 9, each with
// its length and its segment tag; a deleted record keeps its length, gets
// tag 0 and is reclaimed by compaction.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// API routines.
void ALOBUF(std::int32_t size, std::int32_t extension_size, std::int32_t extensions,
            std::int32_t& identifier);
void SELBUF(std::int32_t identifier);
void DATBUF(std::span<std::int32_t> data, std::int32_t n);

// The operations of the picture buffer: 1 (and any other value) begin a
// segment record, 2 end it (ARGUMENT the words used), 3 delete segment
// ARGUMENT of the current slot, 4 delete every segment of slot ARGUMENT, 5
// segment store operation ARGUMENT, 6 move the open record into a new
// extension area (ARGUMENT 0 done, -1 impossible).
void BUFOPR(std::int32_t operation, std::int32_t& argument);

// Where a stored segment lies.
struct SegmentPlace {
  std::int32_t area = 0;
  std::int32_t record = 0;
};

// Looks for segment SEGMENT of SLOT in every picture buffer (chain order,
// primary area then extension areas), searching LAST_AREA last.
bool find_segment(std::int32_t slot, std::int32_t segment, std::int32_t last_area,
                  SegmentPlace& at);
// find_segment for the current slot; error 9 when it does not exist.
bool locate_segment(std::int32_t segment, SegmentPlace& at);
// The next stored segment of SLOT after SEGMENT in AREA, in key order, then
// through the following areas and buffers. FIRST starts at the buffer chain
// head. SEGMENT and AREA are updated; false when there is none.
bool next_segment(std::int32_t slot, std::int32_t& segment, std::int32_t& area,
                  std::int32_t& record, bool first);
// Marks the record deleted: its length goes to the area's deleted-word
// count, its tag becomes 0 and its key leaves the index.
void drop_record(std::int32_t area, std::int32_t record);

// Record-location notice: MODE 0 the next operation concerns the record, 1
// it is about to move, 2 it has moved there; below 0 restores the store
// switches and sends nothing. FLAGS bit 0 first selects the device of the
// record's slot, bit 1 afterwards reselects the device that was current.
void record_notice(std::int32_t area, std::int32_t record, std::int32_t mode, std::int32_t flags);
// Reclaims the deleted records of AREA.
void compact_area(std::int32_t area);

// Stored-segment reader of INSERT: the words of the record after its first
// two. reader_count() is shared with the caller (0 for a new segment).
std::int32_t& reader_count();
// 0 when segment SEGMENT of SLOT was found (positioned at the read count),
// 1 when not.
std::int32_t reader_open(std::int32_t slot, std::int32_t segment);
// The next N words into WORDS: 0, or 1 without reading when fewer remain.
std::int32_t reader_read(std::span<std::int32_t> words, std::int32_t n);

// Copies N words between ARRAY and word K of AREA: DIRECTION 'R' reads from
// the area, any other letter writes. False when refused.
bool copy_area_words(std::int32_t area, std::int32_t k, std::span<std::int32_t> array,
                     std::int32_t n, char direction);

// Store switches of the emission path while a record is open, by the
// current device's segment-storage kind; and back after its end.
void set_store_switches();
void reset_store_switches();

// Frees every area of every picture buffer (library shutdown).
void release_buffers();

}  // namespace blm
