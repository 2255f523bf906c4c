// The graphics kernel as the picture module calls it: one table of the
// kernel routines this module uses, so that every call into the kernel goes
// through one place. The defaults are the kernel's own routines, some in the
// port's own form (kernel_port.cpp). Tests put recorders in with
// install_kernel_port().
//
// Coordinates are surface units of the current device; the picture module
// keeps the kernel's transformation at the identity.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

struct KernelPort {
  // Devices and their options.
  void (*NITDEV)(std::int32_t device) = nullptr;
  void (*SELDEV)(std::int32_t device) = nullptr;
  void (*RLSDEV)(std::int32_t device) = nullptr;
  void (*CLRDEV)(std::int32_t device, std::int32_t colour) = nullptr;
  void (*INQDRV)(std::int32_t code, std::int32_t& result) = nullptr;
  void (*DATDEV)(std::span<std::int32_t> idata, std::int32_t ni, std::span<float> rdata,
                 std::int32_t nr) = nullptr;
  void (*NITOPT)(std::span<const std::int32_t> iopt, std::int32_t n) = nullptr;
  void (*DEVOPT)(std::span<const std::int32_t> iopt, std::int32_t ni, std::span<const float> ropt,
                 std::int32_t nr, std::span<const std::string_view> text, std::int32_t nt) = nullptr;
  // True when the kernel holds device CODE (type, code mod 100) in one of
  // its slots: the kernel refuses a device it cannot open.
  bool (*device_open)(std::int32_t code) = nullptr;
  // True when the current device itself keeps every retained segment in
  // the kernel's store (the memory device, the screen, the printer), so
  // that a segment drawn there is stored under its own slot.
  bool (*keeps_segments)() = nullptr;
  // Code of the last error among 23, 91, 92, 93, 96 that the graphics error
  // display let pass (0 none), and its clearing.
  std::int32_t (*last_error)() = nullptr;
  void (*clear_last_error)() = nullptr;

  // Window, viewport, transformations, clipping.
  void (*WINDW)(const std::array<float, 4>& w) = nullptr;
  void (*VPORT)(const std::array<float, 4>& v) = nullptr;
  void (*DATWIN)(std::array<float, 6>& w) = nullptr;
  void (*BGNTRN)() = nullptr;
  void (*IDEN)() = nullptr;
  void (*ENDTRN)() = nullptr;
  void (*CLICTL)(std::int32_t on) = nullptr;

  // Segments.
  void (*BGNPIC)(std::int32_t segment) = nullptr;
  void (*ENDPIC)() = nullptr;
  void (*SELBUF)(std::int32_t buffer) = nullptr;
  void (*RETAIN)(std::int32_t on) = nullptr;
  void (*LPSCTL)(std::int32_t on) = nullptr;
  void (*VISPIC)(std::int32_t segment, std::int32_t value) = nullptr;
  void (*LPSPIC)(std::int32_t segment, std::int32_t value) = nullptr;
  void (*PRIPIC)(std::int32_t segment, std::int32_t priority) = nullptr;
  // Copies a segment of the memory device (code 0) into the open segment.
  void (*INSERT)(std::int32_t segment) = nullptr;
  // Pick names inside the open segment (1..4095); they nest.
  void (*BGNNAM)(std::int32_t name) = nullptr;
  void (*ENDNAM)() = nullptr;

  // Lines, polygons, colours.
  void (*LINE)(float x, float y, std::int32_t mode) = nullptr;
  void (*LINE3)(float x, float y, float z, std::int32_t mode) = nullptr;
  // A 2-D polygon; FILL 1 filled, 2 outline.
  void (*POLY)(std::span<const float> x, std::span<const float> y, std::int32_t n,
               std::int32_t fill) = nullptr;
  void (*LINWID)(float width) = nullptr;
  void (*POLY3)(const float* x, const float* y, const float* z, std::int32_t n,
                std::int32_t flag) = nullptr;
  void (*COTIND)(std::int32_t index) = nullptr;
  void (*COTHLS)(std::int32_t index, float hue, float lightness, float saturation,
                 std::int32_t flag) = nullptr;
  void (*PIREF)(float x, float y) = nullptr;
  void (*PISIZ)(float a, float b, float size) = nullptr;
  void (*HTCDEF)(std::int32_t index, float parameter) = nullptr;
  void (*PITYP)(std::int32_t type) = nullptr;

  // Text at the current point; TEXT ends with the escape character and ".".
  void (*CHARC)(std::string_view text) = nullptr;
  void (*CHARA)(std::span<const std::int32_t> chars, std::int32_t n) = nullptr;
  void (*CHARI)(std::int32_t value, std::int32_t positions) = nullptr;
  void (*CSIZES)(float c1, float c2) = nullptr;
  void (*CSIZEL)(float c1, float c2) = nullptr;
  void (*CESCAP)(std::int32_t code) = nullptr;
  void (*CLANG)(std::int32_t language) = nullptr;
  void (*CFONT)(std::int32_t font) = nullptr;
  void (*CJUST)(float horizontal, float vertical) = nullptr;
  // Extent of a text (longest line, number of lines) and the box of such a
  // text placed at (X, Y): corners bottom left, bottom right, top right,
  // top left, and the end point of its last line.
  void (*DATCXC)(std::string_view text, float& length, std::int32_t& lines) = nullptr;
  void (*DATCBX)(float x, float y, float length, std::int32_t lines, float& xe, float& ye,
                 std::array<float, 4>& xb, std::array<float, 4>& yb) = nullptr;

  // Device windows.
  void (*NITDWI)(std::int32_t window, std::int32_t kind, std::int32_t container) = nullptr;
  void (*RSZDWI)(std::int32_t window, std::int32_t width, std::int32_t height,
                 std::int32_t option) = nullptr;
  void (*MOVDWI)(std::int32_t window, std::int32_t x, std::int32_t y, std::int32_t option1,
                 std::int32_t option2) = nullptr;
  void (*VISDWI)(std::int32_t window, std::int32_t on) = nullptr;
  void (*INPDWI)(std::int32_t window, std::int32_t on) = nullptr;
  void (*SELDWI)(std::int32_t window) = nullptr;
  void (*CLRDWI)(std::int32_t window) = nullptr;

  // Input tools. INWAIT answers the 1-based position in TOOLS of the tool
  // that delivered input, 0 when none did; REQLOC answers 0 when no position
  // came.
  void (*ECHTOL)(std::int32_t tool, std::span<const std::int32_t> idata, std::int32_t ni,
                 std::span<const float> rdata, std::int32_t nr) = nullptr;
  std::int32_t (*INWAIT)(float timeout, std::span<const std::int32_t> tools,
                         std::span<std::int32_t> idata, std::int32_t ni, std::span<float> rdata,
                         std::int32_t nr) = nullptr;
  std::int32_t (*REQLOC)(std::int32_t tool, float& x, float& y) = nullptr;
  void (*REATOL)(std::int32_t tool, std::span<std::int32_t> idata, std::int32_t ni,
                 std::span<float> rdata, std::int32_t nr) = nullptr;
  void (*WRITOL)(std::int32_t tool, std::span<const std::int32_t> idata, std::int32_t ni,
                 std::span<const float> rdata, std::int32_t nr) = nullptr;
  void (*READWI)(std::int32_t& window) = nullptr;

  // Picture buffers and stored segments. ALOBUF answers the buffer's
  // identifier (0 when none could be made); buffer_known says whether the
  // kernel still has buffer BUFFER.
  void (*ALOBUF)(std::int32_t size, std::int32_t extension, std::int32_t extensions,
                 std::int32_t& buffer) = nullptr;
  bool (*buffer_known)(std::int32_t buffer) = nullptr;
  void (*INSCOL)(std::int32_t on) = nullptr;
  void (*DELPIC)(std::int32_t segment) = nullptr;
  // Redraws SEGMENT highlighted in device colour INDEX.
  void (*HGHPIC)(std::int32_t segment, std::int32_t index) = nullptr;
  void (*REDRAW)() = nullptr;
  void (*RDRDWI)(std::int32_t window) = nullptr;
  void (*CSHEA)(float shear) = nullptr;
  // Colour-table entry INDEX by red, green and blue (0..1).
  void (*COTRGB)(std::int32_t index, float red, float green, float blue) = nullptr;
  void (*NDCWIN)(float xn, float yn, float zn, float& xw, float& yw, float& zw) = nullptr;
  // Picks at the cursor through TOOL: HITS gets (segment, level-1 name,
  // level-2 name, ...) of one hit, at most N words; COUNT the words given,
  // 0 for no hit (NXTHIT: below 1 after the last hit).
  void (*SMPHIT)(std::int32_t tool, std::int32_t n, std::span<std::int32_t> hits,
                 std::int32_t& count) = nullptr;
  void (*NXTHIT)(std::int32_t n, std::span<std::int32_t> hits, std::int32_t& count) = nullptr;
  // Picks everything inside the polygon, read with SMPHIT and NXTHIT.
  void (*HITPOL)(std::span<const float> x, std::span<const float> y, std::int32_t n) = nullptr;
  // The state of button tool TOOL (1 down) and the position of a locator.
  void (*SMPBUT)(std::int32_t tool, std::int32_t& value, std::int32_t& state) = nullptr;
  void (*SMPLOC)(std::int32_t tool, float& x, float& y) = nullptr;

  // Hidden-line module.
  void (*NITHID)() = nullptr;
  void (*HIDCTL)(std::int32_t on) = nullptr;
  void (*INSHID)(std::int32_t parameter1, std::int32_t parameter2) = nullptr;
  // 1 keeps back-facing polygons, any other value drops them.
  void (*BFACEV)(std::int32_t keep) = nullptr;

  // Plot files: the output file of the device about to be opened (its
  // descriptor, or minus the status of the failure when it cannot be
  // made), the first failed write to one (0 none), and its end: given its
  // name when KEEP and whole, else removed (the status of the first
  // failure, 0 none).
  std::int32_t (*DEVFIL)(std::int32_t kind, std::string_view name) = nullptr;
  std::int32_t (*file_failure)(std::int32_t descriptor) = nullptr;
  std::int32_t (*finish_file)(std::int32_t descriptor, bool keep) = nullptr;
  // Title block: reals in fixed and exponent form, text rotation in
  // degrees, software characters on or off.
  void (*CHARF)(float value, std::int32_t positions, std::int32_t decimals) = nullptr;
  void (*CHARE)(float value, std::int32_t positions, std::int32_t digits) = nullptr;
  void (*CROTAD)(float degrees) = nullptr;
  void (*SOFCHA)(std::int32_t on) = nullptr;
};

// The port in force; every member is always callable.
const KernelPort& grax();
// Takes the non-null members of PORT.
void install_kernel_port(const KernelPort& port);
// Back to the kernel's routines (for tests).
void reset_kernel_port();

}  // namespace blm
