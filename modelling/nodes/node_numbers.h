// The node-numbering questions that INPNNO and NODE LINE share: a list of
// numbers given one by one and a series by first number and step, for new
// nodes (MODE 0) or for existing ones (any other mode, CHANGE NODE LINE).
#pragma once

#include <cstdint>
#include <span>

namespace blm::node_numbers {

// True when NUMBER lies in 1 .. integer control parameter 118 (a double, so
// that a series end cannot overflow first).
bool in_range(double number);

// NUMBERS[0..COUNT-1] one by one, FIRST already answered. Each is checked
// with CHNDNO in MODE and must differ from those given before ("ALREADY
// DEFINED"); further ones are asked with "$$$ NODE NUMBERS", the field
// holding how many are still to give. In mode 0 the default is the next
// free node number, which every accepted number raises past itself and past
// numbers in use; other modes have no default. False after an abort.
bool number_list(std::int32_t mode, std::int32_t count, std::span<std::int32_t> numbers,
                 std::int32_t first);

// FIRST NODE and NODE STEP until the series of COUNT numbers is in range
// and passes CHNDNO in MODE. RAISE: the next free node number goes past
// every number at once. False after an abort.
bool number_series(std::int32_t mode, std::int32_t count, std::span<std::int32_t> numbers,
                   bool raise);

// Range check of AUTO for COUNT new nodes from the next free node number:
// true when the last one is legal. Otherwise the range message with that
// number; asked again (AUTOMATIC 0: the answer is backed up) or, when no
// question was asked (AUTOMATIC non-zero), the command ends.
bool auto_numbers_fit(std::int32_t count, std::int32_t automatic);

// The number of the single node an item makes (MODE 0) or moves: asked
// with "NODE NUMBER" and checked with CHNDNO (a new node offered the next
// free node number). A new node under automatic numbering (AUTOMATIC
// non-zero) asks nothing: it takes the next free number past numbers in
// use, which goes into the command log as if typed. False after an abort,
// or when automatic numbering has run out of legal numbers (the command
// then ends).
bool single_node_number(std::int32_t mode, std::int32_t automatic, std::int32_t& number);

}  // namespace blm::node_numbers
