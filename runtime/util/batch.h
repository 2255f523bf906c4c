// Batch-mode test, the four-line identification block, asterisk block
// letters and one-line writes to the standard output unit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// True when the option RUN-MODE is BATCH (any case). Decided on the first
// call and kept for the run.
bool ISBTCH();

// Fills LINES(1..4) with the identification block (date, time, program,
// version, computer, installation, user, account), upper-cased. All
// NLINES lines are blanked first; with fewer than 4 lines or lines shorter
// than 72 characters nothing more is written. NLINES is cut to LINES.size().
void BLDIDB(std::string_view name, std::string_view version, std::string_view date,
            std::int32_t nlines, std::span<std::string> lines);

// Draws TEXT in 7-row block letters with the PEN character into LINES
// (7 texts of one length); WIDTH is the last column drawn (0 when nothing
// was drawn). Stops at the first glyph that does not fit; WIDTH then counts
// the gap before it.
void BIGTXT(std::string_view text, std::string_view pen, std::span<std::string> lines,
            std::int32_t& width);

// FLAG 0: writes TEXT whole as one record on the standard output unit.
void WRSTDO(std::int32_t flag, std::string_view text);

// User text, account text and the batch flag together.
void USRACC(std::string& user, std::string& account, bool& batch);

}  // namespace blm
