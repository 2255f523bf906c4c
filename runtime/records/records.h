// Interface-file records: an 8-character name, 32-bit real values in cards
// of four (the first card carries the name, continuation cards 8 blanks),
// and text lines for "TEXT", "DATE" and names beginning "TD". Two forms:
// card images (FORM non-zero: formatted text, 72 columns, values as E16.8)
// and unformatted records (FORM 0), where "BEWALO1" and "BNWALO" keep all
// values after the first card in one record.
//
// Reading keeps a read-ahead card for the whole process: the first call
// after opening or rewinding a file returns what was left from before and is
// to be discarded; then one call per record until END is 1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Writes one record. VALUES(COUNT+1 ..) up to the next multiple of four are
// set to 0.0 where VALUES has room (the written record is padded either
// way). TEXTS: the record's text lines (missing lines are written blank).
// LINES grows by one per card or text line written; STATUS is the status of
// the last write, the routine stopping at the first failure.
void WRICRD(std::int32_t unit, std::int32_t form, std::string_view name,
            std::span<float> values, std::int32_t count, std::span<const std::string> texts,
            std::int32_t& lines, std::int32_t& status);

// Reads one record. NAME is cut or padded to its size. At most
// min(CAPACITY, VALUES.size()) values and min(TEXT_CAPACITY, TEXTS.size())
// text lines are stored. COMPLETE 0: the record goes on; the next call
// returns its rest under a blank name. END 1: the end of the file was met
// (the record returned is still valid). A failure returns the run time's
// status (or 22 for a record too long for the capacity, 64 for a field that
// does not convert) with a blank name.
void REACRD(std::int32_t unit, std::int32_t form, std::string& name, std::span<float> values,
            std::int32_t capacity, std::int32_t& count, std::span<std::string> texts,
            std::int32_t text_capacity, std::int32_t& end, std::int32_t& complete,
            std::int32_t& lines, std::int32_t& status);

// The last REACRD that failed: NAME the record it was reading (or the one
// whose first card failed), FIELD the value of that record, from 1, that
// did not convert; 0 for a failure that is not one value's (a line that
// could not be read, a record too long).
void read_failure(std::string& name, std::int32_t& field);

// Writes the DATE record (1, 0, 4, 72 and the four identification-block
// lines built from NAME, VERSION and DATE).
void WRIDAT(std::int32_t unit, std::int32_t form, std::string_view name,
            std::string_view version, std::string_view date, std::int32_t& lines,
            std::int32_t& status);

// What a reader does with the values of a record's card images.
enum class CardValues : std::uint8_t {
  Convert,  // converted, as without a filter
  Check,    // not kept (they come back as 0.0), but a field that does not
            // convert fails the read just as it would when converted
  Skip,     // neither: the cards are read and counted only (values 0.0)
};
// Chooses, by the record's name, what REACRD does with the values of its
// card images. Cards of "TEXT", "DATE" and "TD" records are always
// converted: their values say how many text lines follow. Null (the start)
// converts every value.
using RecordFilter = CardValues (*)(std::string_view name);
void set_record_filter(RecordFilter filter);

// Where the record that the next REACRD returns begins in a file of card
// images: the offset of its first card (-1 when not known).
std::int64_t next_record_offset();

// Reading goes on at OFFSET, where next_record_offset() said a record of
// the same file of card images begins: the records before it count as
// read. Its first card is read (LINES grows by one); STATUS is the status
// of the positioning and the read (the end of the file counts as a failure
// here: a record was to begin there).
void resume_records(std::int32_t unit, std::int64_t offset, std::int32_t& lines,
                    std::int32_t& status);

// Back to the start-of-program read-ahead (blank name, four values 1.0);
// for tests.
void reset_record_reader();

}  // namespace blm
