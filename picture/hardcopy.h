// Hardcopy settings and plot files: colour on or off, paper size and
// orientation, the prompt lists of paper sizes and orientations that suit
// the current hardcopy device, the width of the plot area, and the naming,
// opening and closing of the plot file of a hardcopy device.
//
// A plot file is open from OPNPLT to HCPDEV. The named value HCPY-DEVICE
// says which handle is open: "N" none yet, "F" and the unit for a file the
// program opened, "C" and the descriptor for a file the driver opened;
// blank after the close.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

void HCPCOL(std::int32_t flag);
// Paper from the name "A0".."A5" or "US-LETTER" (portrait form; another
// name keeps the sizes), orientation from the first letter "P" or "L" of
// ORIENTATION (another letter keeps it).
void PAPSET(std::string_view orientation, std::string_view name);
// Paper-size and orientation names that suit the current hardcopy device,
// filled to each element's size; COUNT names, DEFLT the position of the
// current one. MAX is the room of LIST.
void RVISIZ(std::span<std::string> list, std::int32_t& count, std::int32_t& deflt, std::int32_t max);
void RVIORI(std::span<std::string> list, std::int32_t& count, std::int32_t& deflt, std::int32_t max);
// Width of the plot area in metres for paper-size class CLS (1..5).
void PLTSIZ(std::int32_t cls, float& size);
// Opens the plot file of hardcopy device CODE and hands the device's
// initialisation options to the kernel; must run before the device is
// opened. UNIT: in, the unit the program may open; out, that unit or the
// driver's descriptor. SUFFIX receives the device's name suffix. STATUS 0,
// -1 when the driver cannot make the file, -3 for an unknown device type,
// or the status of the program's own open. TEXT is not read.
void OPNPLT(std::string_view text, std::int32_t code, std::int32_t& unit, std::string_view prefix,
            std::string_view name, std::string& suffix, std::int32_t& status);
// Closes the plot file of hardcopy device CODE (UNIT for a file the program
// opened); STATUS of the close.
void HCPDEV(std::int32_t code, std::int32_t unit, std::int32_t& status);

}  // namespace blm
