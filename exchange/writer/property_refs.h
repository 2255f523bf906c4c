// Interface-file writer: how the basic elements refer to their properties.
// "GECCEN"/"GECC" (eccentricities), "BELFIX" (hinges), "GUNIVEC" (local z
// axes of beams) and one "GELREF1" per basic element.
//
// Numbering: an element's internal number i is its place 1..E in the
// element sequence (super elements included); the k-th local system of
// element i has the local-axis number i + (k - 1) E.
//
// Common arguments: VALUES is the writer's value buffer (LENGTH words, 599);
// DIMENSION 3 for a space model, 2 for a plane one; UNIT and FORM go to the
// card writer; STATUS is non-zero after a write failure, which the writer
// reports itself (message -99). UNCONNECTED is the writer's flag for an
// interface file that is not fit for analysis as it stands.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace blm {

// One "GECCEN" per eccentricity of kind 1 to 3 (kinds 2 and 3 turned into
// global vectors by the element's axes or the transformation), one "GECC"
// per eccentricity of kind 4. An eccentricity whose element or
// transformation is missing is reported, left out, and sets UNCONNECTED.
// One in the axes of an element that has none (its ends coincide) is named
// with its element and ends the write with STATUS -1.
void WGECCE(std::span<float> values, std::int32_t length, float tolerance, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& unconnected,
            std::int32_t& status);

// One "BELFIX" per hinge.
void WBELFI(std::span<float> values, std::int32_t length, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);

// One "GUNIVEC" per local system of every beam element (types 15 and 23).
// Beams whose systems cannot be formed are named one by one, then the
// write ends with STATUS -1: the file would leave them without axes.
void WGUNIV(std::span<float> values, std::int32_t length, float tolerance, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status);

// The local systems of the beam elements as one write found them: entry i
// (internal element number, from 1) the number of systems written for the
// element, 0 when they could not be formed, -1 for an element not looked
// at. WGUNIV fills it when given one; WGELR1 right after it in the same
// write takes the counts instead of forming the systems again.
using LocalSystemCounts = std::vector<std::int8_t>;
void WGUNIV(std::span<float> values, std::int32_t length, float tolerance, std::int32_t dimension,
            std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status,
            LocalSystemCounts* counts);

// One "GELREF1" per basic element; then the elements without section,
// thickness, material or sandwich are reported (at most five by number per
// kind, then a count) and UNCONNECTED set. OPTION 1 names elements by their
// internal numbers in those reports, any other value by their own numbers.
// An element of a type the record does not serve (a plane or cable type
// read from a file, say) is reported with its number and type and ends the
// write with STATUS non-zero. VALUES is not used: a record with per-node
// lists of many nodes is longer than it, and goes out on as many
// continuation cards as it needs.
void WGELR1(std::span<float> values, std::int32_t length, std::int32_t option,
            std::int32_t dimension, float tolerance, std::int32_t unit, std::int32_t form,
            std::int32_t& unconnected, std::int32_t& status);
void WGELR1(std::span<float> values, std::int32_t length, std::int32_t option,
            std::int32_t dimension, float tolerance, std::int32_t unit, std::int32_t form,
            std::int32_t& unconnected, std::int32_t& status, const LocalSystemCounts* counts);

}  // namespace blm
