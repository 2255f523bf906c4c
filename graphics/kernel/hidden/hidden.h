// The hidden-line and hidden-surface module of the graphics kernel ("HLHS").
//
// While hidden processing is on, the kernel hands every 3-D line point
// (HIDLIN) and every 3-D polygon (HIDPOL) to the module besides drawing it.
// INSHID then computes, exactly and in object space, what of the collected
// polygons and lines is visible and draws only that, back through the
// kernel's output routines. Coordinates inside the module are grid units:
// normalised device coordinates times 1000, z towards the viewer.
//
// What the module needs of the kernel goes through hidden_kernel.h; the
// kernel calls the routines below (the collection hooks through its
// KernelHooks, which NITHID fills).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// API routines (each starts with the kernel's entry check).

// Empties the stores, keeps back faces out, switches hidden processing on.
void NITHID();
// 1: hidden processing on (and the grid mapping renewed); else off. The
// stores are kept. Error 90 before any NITHID.
void HIDCTL(std::int32_t flag);
// 1: back-facing polygons are kept (turned round); else they are dropped.
void BFACEV(std::int32_t flag);
// Computes what is visible and draws it. MODES holds COUNT mode words
// (words beyond MODES are not read): 1 the kind of pass, 2 edge or cut-edge
// drawing, 3 the colour mode. Needs an open picture segment.
void INSHID(std::span<const std::int32_t> modes, std::int32_t count);

// Collection hooks of the kernel (no entry check, nothing drawn).

// Renews the mapping from window coordinates to grid units.
void HIDMAP();
// A point of a 3-D line in window coordinates after clipping: FLAG 0 moves
// the module's own current point there, any other value also stores the
// segment from the current point.
void HIDLIN(float x, float y, float z, std::int32_t flag);
// A 3-D polygon of N vertices in window coordinates with the fill code as
// given to the polygon routine. Reads at most the length of the arrays.
void HIDPOL(std::span<const float> x, std::span<const float> y, std::span<const float> z,
            std::int32_t n, std::int32_t fill);
// The projected hatch angle (radians) and spacing (window units) of the
// newest polygon, when it is still waiting for them.
void HIDHAT(float angle, float spacing);

// The module's set-up: stores released, back faces dropped. (Whether it is
// initiated and whether hidden processing is on are the kernel's flags.)
void hidden_reset();
// A new picture segment has begun: store overflows and complexity errors
// may be reported again.
void hidden_picture_begun();

}  // namespace blm
