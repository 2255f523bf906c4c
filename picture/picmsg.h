// Numbered messages of the picture module. PICMSG only puts the lines of a
// message into the message buffer; the caller issues them (MSGUSE with a
// severity) or ends the run with them (MSGSYS).
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// Message NUMBER: -1001..-1013, -2001..-2013 or -3001..-3009. Any other
// number is a programming error that ends the run (routine "PICMSG").
void PICMSG(std::int32_t number);

// Message NUMBER issued with SEVERITY.
void picture_message(std::int32_t number, std::int32_t severity);
// Message NUMBER, then the system error naming ROUTINE; never returns.
[[noreturn]] void picture_fault(std::int32_t number, std::string_view routine);

}  // namespace blm
