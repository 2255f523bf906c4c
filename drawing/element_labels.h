// Element labels: element, section and material numbers at the element
// centroids (LABEL and PLOT).
#pragma once

#include <cstdint>
#include <span>

namespace blm {

// For the basic elements whose tag DIGIT is VALUE (all for a digit below
// 1): NUMBERS 1 the internal number, 2 the element's number; SECTIONS and
// MATERIALS 1 the section and material numbers, each in its size. COORDS 0
// places the labels at T applied to the nodes, 1 at the developed
// positions. Asking for nothing ends the run.
void DRWESY(std::span<const float, 12> t, std::int32_t digit, std::int32_t value,
            std::int32_t numbers, float number_size, std::int32_t sections, float section_size,
            std::int32_t materials, float material_size, std::int32_t coords);

}  // namespace blm
