// Input tools, picking and device windows.
//
// The kernel reads no mouse or keyboard itself: a driver offers input
// tools, each known by a tool number = device part * 1024 + class * 100 +
// number (device part 0: the current device). The routines here write to a
// tool, read from it, sample it, wait until a tool of a list delivers, pick
// stored primitives through tool 3 and the segment store's hit test, and
// send the device-window requests of devices that have windows. Everything
// reaches the driver as control requests 70 (wait), 72 (read) and 73
// (write), or as class-2 instructions.
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// --- input tools --------------------------------------------------------
void WRITOL(std::int32_t tool, std::span<const std::int32_t> idata, std::int32_t ni,
            std::span<const float> rdata, std::int32_t nr);
void REATOL(std::int32_t tool, std::span<std::int32_t> idata, std::int32_t ni, std::span<float> rdata,
            std::int32_t nr);
void ECHTOL(std::int32_t tool, std::span<const std::int32_t> idata, std::int32_t ni,
            std::span<const float> rdata, std::int32_t nr);
// Waits until a tool of TOOLS (ended by -1, at most 20) delivers, then reads
// NI integers and NR reals from it: its position in the list, 0 when the
// time ran out, -1 on error. TIME -1.0: no limit.
std::int32_t INWAIT(float time, std::span<const std::int32_t> tools, std::span<std::int32_t> idata,
                    std::int32_t ni, std::span<float> rdata, std::int32_t nr);
void READWI(std::int32_t& w);
void REQLOC(std::int32_t tool, float& x, float& y);
void SMPLOC(std::int32_t tool, float& x, float& y);
void SMPBUT(std::int32_t tool, std::int32_t& toolout, std::int32_t& ival);

// Internals, exposed for picking and device windows.
// Entry check of ECHTOL, SMPHIT, REQLOC, SMPLOC and SMPBUT (by routine
// number) with the tool range of each: 1 go on, 0 return.
std::int32_t INPCHK(std::int32_t routine, std::int32_t tool);
void TOLREQ(std::int32_t code, std::int32_t base, std::int32_t tool, std::span<std::int32_t> idata,
            std::int32_t ni, std::span<float> rdata, std::int32_t nr);
void TOLNUM(std::int32_t tool, std::int32_t first, std::int32_t& packed);
std::int32_t TOLWAI(float time, std::span<const std::int32_t> tools, std::span<std::int32_t> idata,
                    std::int32_t ni, std::span<float> rdata, std::int32_t nr);

// --- picking -------------------------------------------------------------
void SMPHIT(std::int32_t tool, std::int32_t n, std::span<std::int32_t> hits, std::int32_t& nhit);
void NXTHIT(std::int32_t n, std::span<std::int32_t> hits, std::int32_t& nhit);
void HITPOL(std::span<const float> x, std::span<const float> y, std::int32_t n);

// --- device windows ------------------------------------------------------
void NITDWI(std::int32_t w, std::int32_t kind, std::int32_t parent);
void CLRDWI(std::int32_t w);
void SELDWI(std::int32_t w);
void VISDWI(std::int32_t w, std::int32_t flag);
void RDRDWI(std::int32_t w);
void MOVDWI(std::int32_t w, std::int32_t a, std::int32_t b, std::int32_t unit, std::int32_t anchor);
void RSZDWI(std::int32_t w, std::int32_t a, std::int32_t b, std::int32_t unit);
void INPDWI(std::int32_t w, std::int32_t flag);
// Deletes the stored segments of the current device slot drawn in the
// windows of WINDOWS (ended by a number of 0 or below).
void DWISEG(std::span<const std::int32_t> windows);

}  // namespace blm
