// What the load, general-sandwich, set and concept record writers share:
// writing one record with the failure report, and reading a load's arrays
// into buffers that are zero beyond the stored values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace blm::wrl {

// Writes record NAME with the first COUNT of VALUES (and TEXTS). False
// after a failure, which is reported (message -99) with STATUS kept.
bool put_record(std::string_view name, std::span<float> values, std::int32_t count,
                std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status,
                std::span<const std::string> texts = {});

// A load's integer and real arrays. NI and NR are the stored counts; INTS
// and REALS hold what fits and 0 beyond it.
struct LoadArrays {
  std::int32_t ni = 0;
  std::int32_t nr = 0;
  std::array<std::int32_t, 7> ints{};
  std::vector<float> reals;
};

// Reads LOAD with room for MAX_INTS integers (at most 7) and ROOM reals.
LoadArrays read_load_arrays(std::int32_t load, std::int32_t max_ints, std::int32_t room);

// The load index length NIDX must be at least 2 and fit INDEX; otherwise
// message -12 with "NIDX" and a system error of ROUTINE.
void check_index_length(std::int32_t nidx, std::span<const std::int32_t> index,
                        std::string_view routine);

// Message -24 and a system error of ROUTINE (load data that cannot be).
[[noreturn]] void bad_load_data(std::string_view routine);
// Message -24 for load words read from the model file that contradict each
// other: the file is damaged, and the run ends through the damaged-model
// road naming ROUTINE.
[[noreturn]] void damaged_load_data(std::string_view routine);

}  // namespace blm::wrl
