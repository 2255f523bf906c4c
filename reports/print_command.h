// The PRINT command: asks which part of the model to print, opens the
// print file when the output goes there, and runs the printouts.
//
// The printouts of the other report families (status and masses,
// transformations, materials, loads, concepts, soil, data checks) reach
// PRINT through the table below, filled at start-up next to the handlers
// (reports/install.cpp). An entry still null is not in this build: PRINT
// says so for that answer and asks again.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace blm {

struct Printouts {
  // Model status (mode 2 with masses) and element masses.
  void (*PRISTA)(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
                 std::string_view letter, std::int32_t decimals, std::int32_t digit,
                 std::int32_t mark) = nullptr;
  void (*PRIEMA)(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
                 std::string_view letter, std::int32_t decimals, std::int32_t digit,
                 std::int32_t mark) = nullptr;
  // Transformations: all (null pointer) or one; name flag 0.
  void (*PRITRN)(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
                 std::string_view letter, std::int32_t decimals, float tol1, float tol2,
                 std::int32_t transformation, std::int32_t name_flag) = nullptr;
  // Materials: all (null pointer) or one; OVERVIEW non-zero the short table.
  void (*PRIMAT)(std::int32_t screen, std::int32_t page_length, std::string_view letter,
                 std::int32_t decimals, std::int32_t material, std::int32_t flag,
                 std::int32_t overview) = nullptr;
  // Inertia loads of load KIND (0 all); load cases whose mark equals VALUE
  // when FLAG is set.
  void (*PRILGR)(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
                 std::string_view letter, std::int32_t decimals, std::int32_t zeros,
                 std::int32_t kind, std::int32_t flag, std::int32_t value) = nullptr;
  // Node and element loads; RESERVED must be 0; the work arrays hold
  // CAPACITY entries each.
  void (*PRILND)(std::int32_t mode, std::int32_t screen, std::int32_t reserved,
                 std::int32_t page_length, std::string_view letter, std::int32_t decimals,
                 std::int32_t zeros, std::int32_t kind, std::int32_t digit, std::int32_t mark,
                 std::int32_t flag, std::int32_t value, std::int32_t capacity,
                 std::span<std::int32_t> heads, std::span<std::int32_t> keys) = nullptr;
  void (*PRILEL)(std::int32_t mode, std::int32_t screen, std::int32_t reserved,
                 std::int32_t page_length, std::string_view letter, std::int32_t decimals,
                 std::int32_t zeros, std::int32_t kind, std::int32_t digit, std::int32_t mark,
                 std::int32_t flag, std::int32_t value, std::int32_t capacity,
                 std::span<std::int32_t> heads, std::span<std::int32_t> keys) = nullptr;
  // Loads overview in MODE 1 (general), 2 (node), 3 (element), 4 (inertia).
  void (*PRILOV)(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
                 std::int32_t zeros, std::int32_t flag, std::int32_t value) = nullptr;
  // Sum of loads, MODE 2 with positive and negative values apart.
  void (*PRILSM)(std::int32_t mode, std::int32_t screen, std::int32_t reserved,
                 std::int32_t page_length, std::string_view letter, std::int32_t decimals,
                 std::int32_t zeros, std::int32_t flag, std::int32_t value,
                 std::int32_t& work) = nullptr;
  // Structure concepts, concept attributes and soil data: each asks its own
  // options.
  void (*PRISCO)(std::int32_t screen, std::int32_t page_length, std::string_view letter_a,
                 std::int32_t decimals_a, std::string_view letter_b,
                 std::int32_t decimals_b) = nullptr;
  void (*PRICAT)(std::int32_t screen, std::int32_t page_length, std::string_view letter_a,
                 std::int32_t decimals_a, std::string_view letter_b,
                 std::int32_t decimals_b) = nullptr;
  void (*PRISOI)(std::int32_t screen, std::int32_t page_length, std::string_view letter_a,
                 std::int32_t decimals_a, std::string_view letter_b,
                 std::int32_t decimals_b) = nullptr;
  // Data checks: beams without properties, unconnected nodes.
  void (*PRICKB)(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
                 std::string_view letter_a, std::int32_t count, std::string_view letter,
                 std::int32_t decimals) = nullptr;
  void (*PRICKN)(std::int32_t mode, std::int32_t screen, std::int32_t page_length,
                 std::string_view letter, std::int32_t decimals, std::int32_t last) = nullptr;
};

// The printouts in force, and the table to fill at start-up.
const Printouts& printouts();
Printouts& edit_printouts();
// Every entry back to null (for tests).
void reset_printouts();

// Handler of command 15 of the command loop. Repeats its question until END
// or an abort; output to the print window or the print file (control
// parameter 142; ALL always to the file).
void PRINT();

}  // namespace blm
