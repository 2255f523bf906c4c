// Hardcopy settings and plot files: colour on or off, paper size and
// orientation, the prompt lists of paper sizes and orientations that suit
// the current hardcopy device, the width of the plot area, and the naming,
// opening and closing of the plot file of a hardcopy device.
//
// A plot file is open from OPNPLT to HCPDEV (or end_plot_file). The named
// value HCPY-DEVICE says which handle is open: "N" none yet, "F" and the
// unit for a file the program opened, "C" and the descriptor for a file the
// driver opened; blank after the close. Either way the file is written
// under a temporary name beside its own and takes its name only at the
// end, when every write to it went well; otherwise it is removed.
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
// -3 for an unknown device type, or the input/output status of the failure
// to make the file (e.g. 600 ACCESS NOT ALLOWED). TEXT is not read.
void OPNPLT(std::string_view text, std::int32_t code, std::int32_t& unit, std::string_view prefix,
            std::string_view name, std::string& suffix, std::int32_t& status);
// The name of the plot file OPNPLT opened last (prefix, name and suffix).
std::string_view plot_file_name();
// The status of the first write to the open plot file that failed, what
// the program holds for the file written out first; 0 when none failed or
// no plot file is open.
std::int32_t plot_file_failure();
// Ends the plot file of hardcopy device CODE (UNIT for a file the program
// opened): with KEEP it takes its name, unless a write, the close or the
// rename failed; without, or after a failure, it is removed. The status of
// the first failure, 0 when none.
std::int32_t end_plot_file(std::int32_t code, std::int32_t unit, bool keep);
// end_plot_file(CODE, UNIT, true) into STATUS.
void HCPDEV(std::int32_t code, std::int32_t unit, std::int32_t& status);

}  // namespace blm
