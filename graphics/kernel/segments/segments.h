// Picture segments and pick names. Every picture is drawn between BGNPIC
// and ENDPIC. Where the current device asks for stored segments (its
// segment-storage kind and the retain switch), the segment record is kept
// in the current picture buffer; on a kind 0 device every instruction goes
// straight to the driver. Stored segments can be deleted, hidden, made
// detectable, given a priority, highlighted and inserted into another
// segment; pick names bracket the primitives that a pick reports.
#pragma once

#include <cstdint>

namespace blm {

void BGNPIC(std::int32_t segment);
void ENDPIC();
void PRIPIC(std::int32_t segment, std::int32_t priority);
void DELPIC(std::int32_t segment);
void VISPIC(std::int32_t segment, std::int32_t value);
void LPSPIC(std::int32_t segment, std::int32_t value);
void HGHPIC(std::int32_t segment, std::int32_t value);
// Copies segment SEGMENT of the user-memory device into the open segment
// (insert.h).
void INSERT(std::int32_t segment);
void INSCOL(std::int32_t value);
void RETAIN(std::int32_t value);
void LPSCTL(std::int32_t value);
void BGNNAM(std::int32_t name);
void ENDNAM();

// The worker of ENDPIC, also run by the entry check when a routine of level
// 2 or 3 finds a segment open.
void end_segment();

}  // namespace blm
