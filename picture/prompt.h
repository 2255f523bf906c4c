// The prompt line (device window 2) and the alternatives menu (device
// window 5): what the command input asks, its default and what has been
// typed, a status text at the right of the prompt line, and the possible
// answers of the request as pickable rows. Both are drawn from the
// recorded input request.
#pragma once

#include <cstdint>
#include <string_view>

namespace blm {

// The prompt line with the first NCHAR characters of LINE typed, into
// segment SEG; shows the pick list windows of the wanted pick classes.
void PRMLIN(std::string_view line, std::int32_t nchar, std::int32_t seg);
// The same with TITLE in place of the default text and the input box
// always drawn.
void PRMDLG(std::string_view title, std::string_view prompt, std::string_view line, std::int32_t nchar,
            std::int32_t seg);
// TEXT in the right quarter of the prompt line.
void PRMSTS(std::string_view text);
// The alternatives menu of the recorded request.
void ALTMNU();

// Segment and pick-name steps of the menu; each does nothing while the
// menu is off.
void AMNBGN();
// The next pickable row answers with the first N characters of TEXT.
void AMNNAM(std::string_view text, std::int32_t n);
void AMNNEN();
void AMNEND();
void AMNOUT(std::int32_t value);

// The answer of row N of the menu drawn last (30 characters; empty when
// there is no such row).
std::string_view alternative_row(std::int32_t n);

}  // namespace blm
