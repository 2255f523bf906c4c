// Where the reader's records come from. Every pass of the reader asks for
// the same records in the same order, the reader itself and the handlers
// that read the rest of a long record alike. So the first pass reads the
// file (through REACRD) and keeps what each read returned, and the later
// passes are handed that copy instead of reading and converting the file
// again.
//
// Invariant: in a later pass the N-th request gets exactly what the N-th
// read of the first pass returned (name, values, text lines, flags, line
// number and status). A pass that asks for more than the first pass read
// gets the end of the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm::reader {

enum class SourceMode { File, Record, Replay };

// FILE: every request reads the file (outside the reader). RECORD: reads the
// file and keeps the results (the first pass). REPLAY: hands out the kept
// results from the first again (each later pass).
void set_record_source(SourceMode mode);

// The next record, with the arguments of REACRD.
void next_record(std::int32_t unit, std::int32_t form, std::string& name, std::span<float> values,
                 std::int32_t capacity, std::int32_t& count, std::span<std::string> texts,
                 std::int32_t text_capacity, std::int32_t& end, std::int32_t& complete,
                 std::int32_t& lines, std::int32_t& status);

}  // namespace blm::reader
