// The few services that the run-time libraries and the model database need
// from program control (command input, windows of the shell, windup, control
// parameter block). Those live in a higher layer, so the lower layers call
// them through this table, which program control fills at start-up with
// install_control_seam(). Until then the defaults apply: no message or print
// window, no command log, coordinate tolerance 0, the program name
// "BELMOKAR", and a windup that keeps the windup-in-progress protocol but
// has nothing to save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace blm {

struct ControlSeam {
  // Coordinate tolerance: real control parameter 201.
  float (*CORTOL)() = nullptr;
  // Character control parameter CODE into TEXT, cut or blank-padded to LENGTH.
  void (*GETC)(std::int32_t code, std::string& text, std::int32_t length) = nullptr;
  // 1 when the message window exists, else 0; also stored in FLAG.
  std::int32_t (*HaveMsgWin)(std::int32_t& flag) = nullptr;
  // Append one line (trailing blanks, white space and NULs cut) to a window.
  void (*WriteMsgWin)(std::string_view text) = nullptr;
  void (*WritePrintWin)(std::string_view text) = nullptr;
  // Queue a line for the command log (kind 0, 1 or 2) while journalling is on.
  void (*LogMsgLine)(std::int32_t kind, std::string_view text) = nullptr;
  // Modal message box: 100 information, 101 warning, 102 error, 110 help.
  void (*ShowMsgBox)(std::int32_t kind, std::string_view text) = nullptr;
  // Windup after a fatal fault; returns on the first entry, ends the run on
  // a second one.
  void (*WINDUP)() = nullptr;
  // 1 when the print window exists, else 0; also stored in FLAG.
  std::int32_t (*HavePrintWin)(std::int32_t& flag) = nullptr;
  // The exit code of a run that ends with CODE, settled once as the process
  // ends (ENDRUN): what came since CODE was chosen (a request to end the
  // run) may change it, and from then on nothing does. The default keeps it.
  std::int32_t (*ExitCode)(std::int32_t code) = nullptr;
};

// The hooks in force. Every member is always callable: members left null by
// install_control_seam() keep their default.
const ControlSeam& control_seam();

// Replaces the non-null members of HOOKS; the others keep what they had.
void install_control_seam(const ControlSeam& hooks);

// Back to the defaults (for tests).
void reset_control_seam();

}  // namespace blm
