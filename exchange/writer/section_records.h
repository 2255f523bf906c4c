// Interface-file writer: cross sections ("GBEAMG", "GPIPE" ... "GDOBO",
// "GELTH") with their name records, and the name records of sections,
// materials and sets ("TDSECT", "TDMATER", "TDSETNAM"). Arguments as for
// every record writer (writer_frame.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Every section in section order: the record of its kind, and for the kinds
// with dimensions also "GBEAMG" and "TDSECT". A stored parameter count that
// does not fit the kind ends the run as a system error naming "WSECT".
void WSECT(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
           std::string_view program, std::int32_t program_length, std::int32_t& cards,
           std::int32_t& status);

// One name record of the item NUMBER of data type TYPE (30 section "TDSECT",
// 40 material "TDMATER", 170 set "TDSETNAM"). TEXTS: at least five lines of
// TEXT_LENGTH (64) characters; for a set, line 1 holds the name to look up
// and NAME_LENGTH its length. On return line 1 holds the name, lines 2..5
// up to four description lines, NAME_LENGTH the name's length. An item
// without a name writes nothing. SUPER is not read. An unknown TYPE is
// reported with STATUS -1.
void WTDNAM(std::int32_t super, std::string_view program, std::int32_t program_length,
            std::span<std::string> texts, std::int32_t text_length, std::int32_t& name_length,
            std::int32_t number, std::int32_t type, std::span<float> values,
            std::int32_t length, std::int32_t unit, std::int32_t form, std::int32_t& cards,
            std::int32_t& status);

}  // namespace blm
