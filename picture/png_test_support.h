// Test support of pictures read back from PNG files: the background and
// what is drawn near a pixel.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/gui/bitmap.h"

namespace blm::screen_picture {

namespace fs = std::filesystem;

// The colour of most pixels: the background.
inline gui::Colour background(const gui::Bitmap& b) {
  std::map<gui::Colour, long> count;
  for (std::int32_t y = 0; y < b.height(); ++y)
    for (std::int32_t x = 0; x < b.width(); ++x) ++count[b.at(x, y)];
  gui::Colour most = 0;
  long n = -1;
  for (const auto& [c, k] : count)
    if (k > n) {
      most = c;
      n = k;
    }
  return most;
}

// Whether anything but the background is drawn within R pixels of (X, Y).
inline bool drawn_near(const gui::Bitmap& b, std::int32_t x, std::int32_t y, std::int32_t r,
                       gui::Colour background) {
  for (std::int32_t j = y - r; j <= y + r; ++j)
    for (std::int32_t i = x - r; i <= x + r; ++i)
      if (b.contains(i, j) && b.at(i, j) != background) return true;
  return false;
}

}  // namespace blm::screen_picture
