// What the jacket, pile and soil commands need of the subsystems above them:
// the graphics kernel, the picture module and the model drawers (footprint
// pictures, curve drawing, highlighting, redraws). Those live in higher
// layers, so these commands call them through this table, which each higher
// subsystem fills at start-up with install_jacket_upper_seam(). The calls
// the modelling commands also make (HILNOD, HILELM, SETPKD, pick lists) are
// in modelling/upper_seam.h, and PCKSTA, REDISP and PICFLG in program
// control's seam.
//
// Until a subsystem is there its defaults apply: they do nothing and claim
// nothing (nothing drawn).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

struct JacketUpperSeam {
  // Developers of the jacket commands add here the calls they make into the
  // graphics kernel, the picture module and the drawers, each with a default
  // in upper_seam.cpp that does nothing and claims nothing.
  int unused_ = 0;

  // Picture module: move (PEN 0) or draw (PEN non-zero, passed on as the
  // line's mode word) to a 3-D model point through the current view.
  void (*MOVDRW)(std::span<const float, 3> point, std::int32_t pen) = nullptr;

  // Footprint picture. Graphics kernel: push / pop the current
  // transformation and make it the identity; line width factor; text
  // justification (fractions of the text extent); a text at the current
  // point ("@N" starts a new line); a text's EXTENT in the current size.
  void (*BGNTRN)() = nullptr;
  void (*ENDTRN)() = nullptr;
  void (*IDEN)() = nullptr;
  void (*LINWID)(float width) = nullptr;
  void (*CJUST)(float horizontal, float vertical) = nullptr;
  void (*CHARC)(std::string_view text) = nullptr;
  void (*DATCXC)(std::string_view text, float& extent, float& second) = nullptr;
  // Picture module: a retained pickable segment; a highlight segment of one
  // item (pick class, item, 1, logical colour, 3); pick names of an item
  // (class, item, number, 1), PBNAMC after ending the open ones, PBNEND
  // ends them all; a segment option for every pick segment; logical colour;
  // character size factor; the legend box (text extent, lines, fill and
  // frame colour, anchor corner, x, y) and its anchor point; view scale
  // from a size, and the view's transformation rebuilt.
  void (*OPNSEG)() = nullptr;
  void (*CLSSEG)() = nullptr;
  void (*HILBGN)(std::int32_t cls, std::int32_t item, std::int32_t one, std::int32_t colour,
                 std::int32_t three) = nullptr;
  void (*HILEND)() = nullptr;
  void (*PBNAMN)(std::int32_t cls, std::int32_t item, std::int32_t number, std::int32_t one) = nullptr;
  void (*PBNAMC)(std::int32_t cls, std::int32_t item, std::int32_t number, std::int32_t one) = nullptr;
  void (*PBNEND)() = nullptr;
  void (*PCKOPT)(std::int32_t option) = nullptr;
  void (*SETCOL)(std::int32_t colour) = nullptr;
  void (*SETCHS)(float factor) = nullptr;
  void (*DRWBOX)(float extent, std::int32_t lines, std::int32_t fill, std::int32_t frame,
                 std::int32_t corner, float x, float y) = nullptr;
  void (*FPTPID)(std::int32_t a, std::int32_t b, float& x, float& y) = nullptr;
  void (*CMPSCL)(float size, std::int32_t view) = nullptr;
  void (*VPTTRN)(std::int32_t view) = nullptr;
  // The view record of VIEW: its window (minimum x, y, z, maximum x, y, z),
  // and its centre and model size written.
  void (*view_window)(std::int32_t view, std::span<float, 6> window) = nullptr;
  void (*set_view_centre)(std::int32_t view, std::span<const float, 3> centre,
                          float size) = nullptr;
};

// The hooks in force; every member is always callable.
const JacketUpperSeam& jacket_upper_seam();

// Takes the non-null members of HOOKS.
void install_jacket_upper_seam(const JacketUpperSeam& hooks);

// Back to the defaults (for tests).
void reset_jacket_upper_seam();

}  // namespace blm
