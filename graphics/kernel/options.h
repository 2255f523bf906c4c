// Device option store: options for the next device (or device window) to be
// initialised. NITDEV hands integer options 1..10 to the driver with its
// initialisation request and then empties the store; the driver reads the
// whole store with GETDVO while it initialises.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace blm {

// Integer options 1..N := IOPT, N+1..10 := 0 (N 0..10).
void NITOPT(std::span<const std::int32_t> iopt, std::int32_t n);
// Each group: N > 0 sets options 1..N from the array, N < 0 only option -N
// from its first element, 0 nothing. Text options keep their first 40
// characters and their length without trailing blanks.
void DEVOPT(std::span<const std::int32_t> iopt, std::int32_t ni, std::span<const float> ropt,
            std::int32_t nr, std::span<const std::string_view> text, std::int32_t nt);
// Names the output of the device of code KIND about to be initialised.
// Kinds 3 and 8 open their file themselves: the name becomes text option 1,
// kept whole for device_file_name(), and the result is 99. Otherwise the
// output file NAME (without its trailing blanks, however long; a blank
// inside it is part of the name) is created and its descriptor returned, or minus the status of the failure when it cannot be
// (see OpenOutputFile: the file takes its name when it is finished).
std::int32_t DEVFIL(std::int32_t kind, std::string_view name);
// Driver side: copies the store into the driver's arrays (counts of 0 or
// less copy nothing; no more than the arrays hold).
void GETDVO(std::span<std::int32_t> iopt, std::int32_t ni, std::span<float> ropt, std::int32_t nr,
            std::span<std::int32_t> lengths, std::span<std::string> texts, std::int32_t nt);

// Driver side: the output file named for a driver that opens its file
// itself, whole, without trailing blanks: DEVFIL's name, or else text
// option 1. Empty when neither was given. A text option longer than its 40
// characters is refused (empty name and TOO_LONG set) rather than cut, so
// that no other file is opened than the one named.
std::string device_file_name(bool& too_long);

// Empties the store.
void clear_device_options();

}  // namespace blm
