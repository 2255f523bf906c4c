// LABEL and the two label drawers it shares with PLOT: concept names and
// concept attributes at the elements, and the soil-profile labels.
//
// Labelling writes into the picture only; the model's concepts are not
// changed (each concept is labelled once per call, kept in the drawer's own
// list).
#pragma once

#include <cstdint>

#include "drawing/drawer_hooks.h"

namespace blm {

// The LABEL command: item after item until END.
void ANNSYM();
// Concept names (KIND 1 members, 2 piles) or attributes (KIND 0, drawn only
// with ATTRIBUTES 1) of code CODE at the elements whose tag DIGIT is VALUE
// (all for a digit of 0 or less), in character size SIZE; SKIP non-zero
// draws nothing.
void DRWCON(const DrawMatrix& t, std::int32_t digit, std::int32_t value, std::int32_t kind,
            std::int32_t attributes, std::int32_t code, float size, std::int32_t skip);
// Whether the model holds a concept that DRWCON of KIND can label: a member
// (1), a pile (2), or a concept with attributes (0).
bool concepts_to_label(std::int32_t kind);
// Soil labels of soil ID: CODE 10 the soil types, 1 the layer levels.
void DRWSOI(const DrawMatrix& t, std::int32_t id, std::int32_t code, float size, std::int32_t skip);

}  // namespace blm
