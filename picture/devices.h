// Devices of the picture module: the built-in device name table with its
// queries, and four device slots, one of them current, that the module
// opens through the graphics kernel.
//
// Picture device code = variant * 100 + type; the type (code mod 100)
// selects the kernel's driver, two codes of one type are one device kind.
// A slot moves free (0) -> current, not opened (2) by ACTDEV; 2 -> current
// and open (3) by INIDEV; 3 -> open (1) when another device is activated;
// 1 -> 3 when its type is activated again; 1 or 3 -> free by RELDEV.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// KEYWORD "DISPLAY-LIST", "HARDCOPY-LIST", "DISPLAY-DEFAULT",
// "HARDCOPY-DEFAULT" or "DEVICE-NAME"; NAMES and CODES hold MAX entries.
// RESULT as the queries answer (-99 for an unknown keyword).
void DEVLST(std::string_view keyword, std::span<std::string> names, std::span<std::int32_t> codes,
            std::int32_t max, std::int32_t& count, std::int32_t& result);
// Makes the device CODE current (not yet opened when it is new).
void ACTDEV(std::int32_t code);
// Code of the current device.
std::int32_t IGDEV();
// Releases every open slot of the type of CODE (0: every open slot).
void RELDEV(std::int32_t code);
// Opens the current device, or selects it when it is open; a display that
// cannot be opened is replaced by the dummy device. The argument is not read.
void INIDEV(std::int32_t unused);
// Real device data 1..4 of the current device: surface width and height,
// (3), metres per surface unit.
void DEVDAT(std::array<float, 4>& values);
// The windows of the viewport slots from the device surface.
void VPTWIN();
// Length and point tolerances from viewport slot 1's window.
void SCLPIC();

}  // namespace blm
