// Zoom: the zoom path, a quarter-by-quarter descent held in one integer of
// base-5 digits (1 lower-left, 2 upper-left, 3 lower-right, 4 upper-right
// quarter of the area selected so far; 0 the whole window), and the
// cross-hair zoom, which rescales the viewing matrices of a slot and its
// linked slots so that a box marked with two positions fills the window
// (zoom in) or the window shrinks into the box (zoom out).
#pragma once

#include <array>
#include <cstdint>

namespace blm {

// IRESET non-zero: path 0. Else IDOWN non-zero: one level deeper into the
// first quarter. Else the next area; ITOP 1 when every area has been
// visited (the path is then 0).
void ZOMPTH(std::int32_t ireset, std::int32_t idown, std::int32_t& itop);
// Kernel window, viewport, clipping and hatch defaults for slot I and the
// current zoom path.
void ZOMWIN(std::int32_t i);
// Two positions, typed (MODE 1 zoom in, 2 zoom out) or from the cross-hair
// (3 in, 4 out), then the cross-hair zoom of the slot that holds them.
// IERR: 0 done; -1 a point outside every active slot; -2 the points in
// different slots; -3 the points coincide; -4 no picture shown; -5 no
// positions (the wait ended without input, or the typed input was aborted).
void HAIRIN(std::int32_t mode, std::int32_t& ierr);
// Two positions from the cross-hair; false when a wait ended without input.
bool GETTWO(std::array<float, 2>& p1, std::array<float, 2>& p2);
// Slot (0 none) and relative position in its window of each point.
void VPTFND(const std::array<float, 2>& p1, const std::array<float, 2>& p2, std::int32_t& iv1,
            std::array<float, 2>& f1, std::int32_t& iv2, std::array<float, 2>& f2);
// Side of the zoom box (square); IERR -3 when the points coincide.
void BOXSID(const std::array<float, 2>& p1, const std::array<float, 2>& p2, float& dx, float& dy,
            std::int32_t& ierr);
void ZOOMIN(float& dx, float& dy, std::int32_t i, const std::array<float, 2>& fc);
void ZOOMOT(float& dx, float& dy, std::int32_t i, const std::array<float, 2>& fc);
// The frame of the zoomed slot in the overview slot.
void ZOMGRD();
// 1 when a device slot is current and open.
std::int32_t DSPACT();
void TXLPOS(std::array<float, 2>& buf);

}  // namespace blm
