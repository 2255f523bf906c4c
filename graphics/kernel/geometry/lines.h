// Lines and clipping: every coordinate the kernel sends passes through the
// line pipeline LINPIP, which transforms the work point, clips the segment
// from the last point against the window box and sends moves and draws in
// window coordinates.
#pragma once

#include <array>
#include <cstdint>

namespace blm {

// API routines.
void LINE(float x, float y, std::int32_t mode);
void LINE3(float x, float y, float z, std::int32_t mode);
void CLICTL(std::int32_t ion);

// Workers on the work record of the line state.
void LINWRK(std::int32_t routine);
void LINPIP();
void PENTO();
void PENVEC();
std::int32_t OUTCOD(const float* p);
void CLPLIN();
void CLPEDG(float* p, const float* q, std::int32_t code);
std::int32_t TRNOUT(const float* p);
// Visibility of N points (3 reals each): 0 all inside, 1 some outside, 4
// all beyond one common boundary.
std::int32_t BOXVIS(const float* points, std::int32_t n);

// Resets the line state at the start of a segment.
void reset_line_state();

}  // namespace blm
