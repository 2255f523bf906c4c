// Interface-file reader: the READ command, the four-pass reader that walks
// the file's records and hands each to its record handler, and what the
// handlers share (message catalogue, record-reading context, rounding).
//
// Every record handler is called with the units digit of the reader's mode
// (2 for READ), the data area (1,024 reals, values numbered from 1 in the
// Parts' sense: value k is data[k - 1]), the data count, the record-OK flag
// (set to 0 to reject the record) and the status (non-zero stops reading).
// Handlers that read the rest of a long record themselves go through
// read_record_rest(), so the reader continues from the flags they leave.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

namespace blm {

// Room of the reader's record buffers.
inline constexpr std::int32_t kReaderDataLength = 1024;
inline constexpr std::int32_t kReaderTextLines = 5;

// READ: saves and closes the current model, starts a new one (asking for
// the super-element type through the model-opening dialogue), reads the
// interface file into it and reports how the read ended. STATUS: 0, the
// opening's status when opening failed, else the status of closing the
// interface file.
void READCM(std::int32_t& status);

// Reads one super element from the open interface file on UNIT into the
// model. MODE: units digit handed to the handlers; tens digit 0 reports
// every 400 cards. TOLERANCE: orthonormality tolerance of transformations.
// SUPNO: the type number the "IDENT" record must carry. FORM: 1 card
// images, 0 unformatted. COMPLETE: 1 unless a record was rejected or
// reading failed. ABORT: 1 when reading stopped early (end of file, read
// error, too many errors). The file stays open.
void REASUP(std::int32_t mode, float tolerance, std::int32_t unit, std::int32_t supno,
            std::int32_t form, std::int32_t& complete, std::int32_t& abort);

// Puts the lines of the reader's message I (negative) into the message
// buffer; the caller fills the "$" fields and issues them. A non-negative I
// or one without a message is an illegal use (the program stops).
void REAMSG(std::int32_t i);

// "SCONCEPT" in pass 1: an empty concept numbered by value 2, every
// reference null; its contents follow in pass 3.
void RSCON1(std::int32_t mode, std::span<float> data, std::int32_t count, std::int32_t line,
            std::int32_t& ok, std::int32_t& status);

// Nearest integer of an interface-file value (halves away from zero),
// clamped to the 32-bit range; 0 for a value that is not a number. Inline:
// every integer field of every record comes through here.
inline std::int32_t nearest_int(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  // Halves away from zero, as lround, without its call: the whole part is
  // exact in the range left, and so is the fraction taken from it.
  auto n = static_cast<std::int32_t>(value);
  const float fraction = value - static_cast<float>(n);
  if (fraction >= 0.5f) ++n;
  else if (fraction <= -0.5f) --n;
  return n;
}

// For a handler whose record runs past the values in DATA: when the record
// goes on (NEXT_HEADER 0, END 0), reads its next portion into DATA (COUNT
// values) and returns true. Otherwise reports, at severity -1, "UNEXPECTED
// END-OF-FILE" (END set) or "UNEXPECTED END OF RECORD" (NEXT_HEADER set),
// or a read failure with the run time's text of STATUS, which then stays
// non-zero; and returns false.
bool read_record_rest(std::int32_t unit, std::int32_t form, std::span<float> data,
                      std::int32_t& count, std::int32_t& end, std::int32_t& next_header,
                      std::int32_t& line, std::int32_t& status);

// Message -51 for a read that failed with STATUS on line LINE: the run
// time's text of the status, the line, and the record and value that did
// not convert when they are known. Issued at severity -1.
void report_read_failure(std::int32_t status, std::int32_t line);

}  // namespace blm
