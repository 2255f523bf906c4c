// The display commands DISPLAY, ADD-DISPLAY and RE-DISPLAY, the routines
// every drawing command shares (redraw, start of a model picture, the
// picture of the display kind, the program's icon), and ZOOM and ROTATE.
//
// What is displayed lives in program control's display state: DISPLAY and
// ADD-DISPLAY are its only writers besides the command loop's start values.
#pragma once

#include <array>
#include <cstdint>

namespace blm {

// DISPLAY (MODE 0) and ADD-DISPLAY (MODE 2). DONE is the command loop's
// flag that allows LABEL: 1 after a node, element or concept picture.
void DISPCM(std::int32_t mode, std::int32_t& done);
// Draws the current display again when automatic drawing is on or FORCE is
// non-zero.
void REDISP(std::int32_t force);
// Starts a new model picture on the current device.
void MODPIC();
// Draws the picture of the display kind into the started picture.
void DRWSPC();
// Whether a view has changed since the picture was last drawn, so that what
// is drawn into it now would not lie on it.
bool view_changed_since_drawn();
// The program's icon in the rectangle X1..X2 by Y1..Y2 of the current
// device in device colour index COLOUR.
void PCKICN(float x1, float x2, float y1, float y2, std::int32_t colour);
// ZOOM: PICTURE_CURRENT is the command loop's flag of a current picture.
void ZOOMCM(std::int32_t picture_current);
// ROTATE: STATUS is always 0.
void ROTACM(std::int32_t& status);

}  // namespace blm
