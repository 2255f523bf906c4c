// Picking: the table of pick classes (what kinds of model item can be
// picked and which the running command wants), the named pick lists (set
// names offered for picking), the selection mode, pickable picture segments,
// item segments of single items with their registration, and the pick names
// under which every drawn item lies:
//   level 1  the class index 1..10 (3999 for a class id not in the table),
//   level 2  the item serial handed out by the picked-item registry.
// Drawers wrap each pickable item as
//   HILBGN (or OPNSEG), PBNAMN, drawing, PBNEND, HILEND (or CLSSEG), PCKOPT(1).
// While interaction is off every routine here is silent, except that OPNSEG
// and HILBGN still open segment 1, so the same drawers serve hardcopy.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

// Defines pick class ID (the model database's data-type code) with NAME,
// logical COLOUR and text KIND. A known id keeps its selectable flag and
// gets state 0; at most 10 classes. Only with interaction on.
void PCKCLS(std::int32_t id, std::string_view name, std::int32_t colour, std::int32_t kind);
// State of class ID (non-zero: the running command accepts its items).
void PCKSTA(std::int32_t id, std::int32_t state);
// State of class ID, 0 when it is not defined.
std::int32_t pick_class_state(std::int32_t id);

// Named pick lists (at most two): definition, adding and removing an item
// name (its first LENGTH characters, blank-padded to 8), emptying.
void PLSDEF(std::string_view name, std::int32_t unused, std::int32_t class_id);
void PLSADD(std::string_view list, std::string_view item, std::int32_t length);
void PLSDEL(std::string_view list, std::string_view item, std::int32_t length);
void PLSCLR(std::string_view list);
// Number of names in LIST (0 for an unknown list).
std::int32_t pick_list_count(std::string_view list);

// Selection mode on (FLAG non-zero) with the two 8-character texts put
// around items picked by a rectangle or polygon, or off.
void SELMOD(std::int32_t flag, std::string_view prefix, std::string_view trailer);

// A pickable model segment.
void OPNSEG();
void CLSSEG();
// An item segment of item ITEM of class CLS in logical COLOUR, registered
// for picking with COLOUR2; RESET 1 restarts the item serials.
void HILBGN(std::int32_t cls, std::int32_t item, std::int32_t reset, std::int32_t colour,
            std::int32_t colour2);
void HILEND();

// The two pick names of item ITEM of class CLS, identified by WORDS (1 or 3
// words, COUNT). PBNAMN remembers them as the standing names; PBNAMC first
// ends the open names. PBNEND ends the open names; PBNRST ends them and
// begins the standing names again.
void PBNAMN(std::int32_t cls, std::int32_t item, std::span<const std::int32_t> words,
            std::int32_t count);
void PBNAMC(std::int32_t cls, std::int32_t item, std::span<const std::int32_t> words,
            std::int32_t count);
void PBNEND();
void PBNRST();
// Output-control attribute VALUE for every pickable segment of the picture.
void PCKOPT(std::int32_t value);

// Window coordinates of corner POSITION (1 top left, 2 top right, 3 bottom
// left, 4 bottom right) of the picture area.
void FPTPID(std::int32_t layout, std::int32_t position, float& x, float& y);
// A boxed label: the box of TEXT with its corner CORNER (1 top left, 2 top
// right, 3 bottom left, 4 bottom right; another code: the previous call's)
// on (X, Y), filled in FILL and framed in FRAME (0: not), then a move to
// where the text is to be written.
void DRWBOX(std::string_view text, std::int32_t fill, std::int32_t frame, std::int32_t corner,
            float x, float y);
// The same for a text of extent LENGTH and LINES lines.
void DRWBOX(float length, std::int32_t lines, std::int32_t fill, std::int32_t frame,
            std::int32_t corner, float x, float y);

// Interaction flag of the first device entry; interaction-on flag of the
// picture window.
std::int32_t IGINTD();
void IPCKON(std::int32_t& flag);

}  // namespace blm
