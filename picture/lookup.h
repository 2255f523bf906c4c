// Picked-item lookup: what a pick in the picture stands for. From the
// picked-item registry filled while items were drawn, a pick record
// (segment, class index, pick name) gives the item's command text, its
// highlight segment and a highlighted redraw of it; raised segments are
// kept so that all of them can be put back at once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace blm {

// TEXT := the command text of the item of pick PICK (segment, class index,
// name), by the class's text kind: its number (1), its name (2) or a blank.
void PCKTXT(std::span<const std::int32_t> pick, std::string& text);
void PCKNUM(std::span<const std::int32_t> pick, std::int32_t name, std::string& text);
void PCKNAM(std::span<const std::int32_t> pick, std::string& text);
void PCKBLK(std::string& text);
// Record number of pick (SEG, NAME) in the registry; 0 when none.
void PCKREC(std::int32_t seg, std::int32_t name, std::int32_t& r);
// Record number of item (K1, K2); 0 when none.
void HILREC(std::int32_t k1, std::int32_t k2, std::int32_t& r);
// Highlight segment of the item that owns pick (SEG, NAME); 0 when none.
void PCKHSG(std::int32_t seg, std::int32_t name, std::int32_t& hseg);
// Shows segment HSEG and redraws it highlighted in its two colours.
void HILSEG(std::int32_t hseg);
// SEG > 0: priority PRIO, remembered as raised; SEG -1: every raised
// segment back to PRIO, and forgotten.
void SEGPRI(std::int32_t seg, std::int32_t prio);
// The device colour index logical colour N would have; nothing allocated.
void COLIDX(std::int32_t n, std::int32_t& idx);

// The raised-segment table (made when the window opens).
void make_raised_table();

}  // namespace blm
