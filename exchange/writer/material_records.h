// Interface-file writer: the material records ("MISOSEL" ... "MCNT"), one
// per material of the current super element, each after the material's name
// record ("TDMATER").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

// Writes every material. VALUES: the writer's value buffer (LENGTH words,
// 599); PROGRAM and PROGRAM_LENGTH go on to the name-record writer; CARDS
// counts the cards written. STATUS non-zero after a write failure (reported
// with the writer's message -99). Materials whose degree-of-freedom count is
// out of range are reported and skipped; data that cannot belong to the
// material's kind end the run as a system error naming "WMAT".
void WMAT(std::span<float> values, std::int32_t length, std::int32_t unit, std::int32_t form,
          std::string_view program, std::int32_t program_length, std::int32_t& cards,
          std::int32_t& status);

}  // namespace blm
