// Model pictures: the node picture, the element picture and the joint
// picture of the display kinds, each fitted to what it shows when the
// picture module asks for it, and the loads of the load case on display.
//
// A picture that the graphics kernel reports an error for is drawn again
// piece by piece through the zoom path: one level deeper into the first
// quarter after an error, the next quarter after a clean piece, until the
// path is back at the top. An error that recurs at the deepest level the
// pictures go to is reported once and that piece is left as it is.
#pragma once

#include <cstdint>
#include <functional>

namespace blm {

// Deepest level of the zoom path a picture is cut into.
inline constexpr std::int32_t kDeepestPiece = 3;

void DWNPIC();
void DWEPIC();
// The elements meeting at joint node JOINT, tubes cut at their joint.
void DWJPIC(std::int32_t joint);

// CONTENT drawn into the started picture on the current device, again piece
// by piece after a kernel error (with the loads on display over each piece
// when WITH_LOADS, after the hidden-line pass when there is one), with
// hidden-line processing as the picture module has it; stops when the
// command is aborted.
void draw_piecewise(const std::function<void()>& content, bool with_loads);

// The loads of the load case on display, drawn on top of the picture.
void DRWLCL();
// Node forces (load type 1).
void DRWNLS();
// Distributed loads (load type 2) or beam point loads (load type 3).
void DRWELS();

}  // namespace blm
