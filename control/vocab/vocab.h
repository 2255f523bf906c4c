// The program's vocabulary: numbered alternative lists, prompt texts and
// messages. All three are constant tables keyed by a negative code; a
// non-negative or unknown code is a fault of the calling code and ends the
// run through the system-error road, never a user error.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm {

// Alternative list IASET (negative) into the caller's fields. TITLE is
// filled to its current size() (cut or blank-padded); element k-1 of
// ALTERNATIVES receives alternative k, filled to that element's size();
// elements past NALT are left as they are. MALT is the number of elements
// the caller offers (the span's size is a further bound). IDFLA is the
// position of the default alternative, 0 for none. A list longer than the
// caller's room ends the run (message -13) before anything is written.
void BLMNXA(std::int32_t IASET, std::int32_t MALT, std::int32_t& IDFLA, std::string& title,
            std::span<std::string> alternatives, std::int32_t& NALT);

// Prompt text IPMT (negative, -5001 to -7099) into PROMPT, filled to its
// current size() (cut or blank-padded).
void BLMNXT(std::int32_t IPMT, std::string& prompt);

// Appends the lines of message I (negative) to the message buffer, in
// order; the caller then fills the "$" fields and issues the buffer.
void BLMMSG(std::int32_t I);

}  // namespace blm
