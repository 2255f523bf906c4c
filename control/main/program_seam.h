// What program control needs of the subsystems above it: the picture
// module, the graphics kernel, the model drawers, the jacket libraries, the
// interface-file writer and the printed reports. Those live in higher
// layers, so the start-up, the command loop and the model-file routines call
// them through this table, which each higher subsystem fills at start-up
// with install_program_seam().
//
// Until a subsystem is there its defaults apply. They do nothing and claim
// nothing: no device is opened, nothing is drawn or written. The one thing
// they keep is data the model file carries: the picture parameter block and
// the current display device code live here until the picture module takes
// them over, so a model saved by a build without pictures keeps its picture
// settings for a build with them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/callif/callif.h"

namespace blm {

// 25 logical colour numbers and 25 reals (symbol and text sizes and other
// picture values) of the picture module, saved with every model.
struct PictureParameters {
  std::array<std::int32_t, 25> ints{};
  std::array<float, 25> reals{};
};

// The pick-information printout of a node (KIND 10) or element (20) picked
// in the picture window: its number as TEXT and the pick mode (1 or 2).
using PickInfoRoutine = void (*)(std::string_view text, std::int32_t kind, std::int32_t pick_mode);

struct ProgramSeam {
  // --- picture module -------------------------------------------------------
  // True once a picture window with its interaction loop exists.
  bool picture_window = false;
  // Start-up with the current display device, the view block (24 reals), the
  // picture integers (25), ten flags, 3, the picture reals (25) and 1.
  void (*PICINI)(std::int32_t device, std::span<const float> view,
                 std::span<const std::int32_t> ints, std::span<const std::int32_t> flags,
                 std::int32_t three, std::span<const float> reals, std::int32_t one) = nullptr;
  // The picture parameter block in force.
  PictureParameters& (*params)() = nullptr;
  // Program name and version for the display device's title.
  void (*PWDHND)(std::string_view name, std::string_view version) = nullptr;
  // Redraw and pick-information callbacks of the picture window.
  void (*RDWBUT)(void (*callback)()) = nullptr;
  void (*PRTBUT)(PickInfoRoutine callback) = nullptr;
  // Releases every open graphics device (CODE 0).
  void (*RELDEV)(std::int32_t code) = nullptr;
  // OPERATION 1 sets the automatic-redraw flag, 2 returns it in VALUE.
  void (*PICFLG)(std::int32_t operation, std::int32_t& value) = nullptr;
  // State (1 on, 0 off) of pick class ID (10 NODE, 20 ELEMENT).
  void (*PCKSTA)(std::int32_t id, std::int32_t state) = nullptr;
  // Kind of the current picture (1 after a single node is made or moved).
  void (*SETPKD)(std::int32_t kind) = nullptr;
  // Device code of the current device; makes device CODE current.
  std::int32_t (*IGDEV)() = nullptr;
  void (*ACTDEV)(std::int32_t code) = nullptr;
  // Device lists: "DISPLAY-DEFAULT" (name and code of the default display
  // device), "HARDCOPY-LIST" (names of 30 characters and codes, at most
  // MAX), "HARDCOPY-DEFAULT" (makes device CODES[0] the default hardcopy
  // device, its name into NAMES[0]). STATUS 0 when answered.
  void (*DEVLST)(std::string_view inquiry, std::span<std::string> names,
                 std::span<std::int32_t> codes, std::int32_t max, std::int32_t& count,
                 std::int32_t& status) = nullptr;
  // Hardcopy colour flag; paper orientation and size names (blank: keep).
  void (*HCPCOL)(std::int32_t flag) = nullptr;
  void (*PAPSET)(std::string_view orientation, std::string_view size) = nullptr;
  // Paper-size and orientation names (30 characters), their count and default.
  void (*RVISIZ)(std::span<std::string> names, std::int32_t& count, std::int32_t& deflt) = nullptr;
  void (*RVIORI)(std::span<std::string> names, std::int32_t& count, std::int32_t& deflt) = nullptr;
  // Default eye direction; eye directions of VIEWS views (PER_VIEW reals each).
  void (*DEFEYE)(const std::array<float, 3>& eye) = nullptr;
  void (*VIEINI)(std::span<const float> eyes, std::int32_t per_view, std::int32_t views) = nullptr;
  // Banner page from the six identification texts; the rectangle it used.
  void (*BANPIC)(std::span<const std::string> ident, std::int32_t one,
                 std::array<float, 4>& rect) = nullptr;
  // Pick classes and the named pick list of sets.
  void (*PCKCLS)(std::int32_t id, std::string_view name, std::int32_t colour,
                 std::int32_t state) = nullptr;
  void (*PLSDEF)(std::string_view list, std::int32_t item_length, std::int32_t cls) = nullptr;
  void (*PLSADD)(std::string_view list, std::string_view item, std::int32_t length) = nullptr;

  // --- graphics kernel ------------------------------------------------------
  void (*GRAX)() = nullptr;

  // --- model drawing ----------------------------------------------------------
  // Redraw of the current picture (1 always, 0 only with automatic redraw).
  void (*REDISP)(std::int32_t mode) = nullptr;
  void (*DWESIN)(std::int32_t option, std::int32_t value) = nullptr;
  void (*PCKICN)(const std::array<float, 4>& rect, std::int32_t a, std::int32_t b,
                 std::int32_t c) = nullptr;
  // The SET GRAPHICS and SET PLOT dialogues.
  void (*BLMSEG)(std::int32_t& display_flag, std::int32_t& picture_shown) = nullptr;
  void (*BLMSPL)() = nullptr;

  // --- printed reports --------------------------------------------------------
  PickInfoRoutine PICKIN = nullptr;

  // --- jacket libraries -----------------------------------------------------
  void (*BSPTOL)() = nullptr;
  void (*BSPSCL)(float length) = nullptr;
  void (*INITCC)() = nullptr;
  // Record layouts of the B-spline curve and point types.
  void (*NCMBSC)(std::string_view program, std::int32_t p131, std::int32_t p132) = nullptr;
  void (*NCMBSP)(std::string_view program, std::int32_t p131, std::int32_t p132) = nullptr;

  // --- interface-file writer --------------------------------------------------
  // WRITE handler; MODE 1 is the unattended write at EXIT.
  void (*WRITCM)(std::int32_t mode) = nullptr;

  // --- identification routines of those libraries ----------------------------
  IdentRoutine intersection_ident = nullptr;  // cone/cylinder intersection
  IdentRoutine reports_ident = nullptr;       // put/get application routines
  IdentRoutine picture_ident = nullptr;       // picture module
  IdentRoutine bspline_ident = nullptr;       // B-spline library
  IdentRoutine graxdum_ident = nullptr;       // graphics dummy drivers
};

// The hooks in force; every routine member is always callable. The
// identification members stay null until their library installs them.
const ProgramSeam& program_seam();
// Takes the non-null members of HOOKS (and picture_window when set).
void install_program_seam(const ProgramSeam& hooks);
// Back to the defaults, with the kept picture parameters and device cleared
// (for tests).
void reset_program_seam();

}  // namespace blm
