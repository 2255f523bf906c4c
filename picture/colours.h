// Colours: drawers name logical colours 1..100 (entries of the colour table
// with a name, shade and hue-lightness-saturation); the module maps each to
// a device colour index, defining the device entry the first time a colour
// is used on a device that allocates on demand.
//
// Logical colours come in groups of three (dark, medium, light): group g
// holds 3g+1, 3g+2 and 3g+3. WHITE is 19, middlegray 20, BLACK 21.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Defines entry N (0: restart the table at 1; -1: the next after the
// highest); N is advanced. An N above 100 changes nothing.
void CLRSET(std::int32_t& n, std::int32_t kind, float hue, float lightness, float saturation,
            std::string_view name, std::int32_t length, std::int32_t shade);
// The 24 entries of the start-up table.
void CLRDEF();
// The colour index map for colour type ITYPE (1 on demand, 2/3/8 fixed,
// 4 monochrome, 5 inverted monochrome, 6 white and black exchanged, 7 fixed
// table); IDEF non-zero when the device has just been opened and its
// entries are to be defined.
void ICLTAB(std::int32_t idef, std::int32_t itype);
// Selects logical colour N (0..127) for drawing.
void SETCOL(std::int32_t n);
// Asks for a colour name and a shade; ICOL is left alone when nothing is
// chosen. ICUR is the current colour (the default).
void CLRPRM(std::int32_t& icol, std::int32_t icur);
// Offers the NALT item names ALTS; the chosen item's picture parameter
// IDX(answer) gets a colour from the colour prompt. Returns that parameter
// index, or 0 when nothing changed.
std::int32_t CHGCOL(std::span<const std::string> alts, std::int32_t nalt,
                    std::span<const std::int32_t> idx);
// With MODE non-zero, value colours 1..N := A (N limited to 19).
void SETVCL(std::span<const std::int32_t> a, std::int32_t& n, std::int32_t mode);
// The value-colour list := ICOL(1..N); N above 19 ends the run.
void DRWVLC(std::span<const std::int32_t> icol, std::int32_t n);
// Selects the colour of value V from the value-colour list.
void VALCOL(float v);

}  // namespace blm
