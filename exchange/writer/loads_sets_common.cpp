// Shared steps of the load, general-sandwich, set and concept record
// writers.
#include "exchange/writer/loads_sets_common.h"

#include <algorithm>

#include "exchange/writer/writer_frame.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/loads.h"
#include "runtime/messages/messages.h"
#include "runtime/records/records.h"

namespace blm::wrl {

bool put_record(std::string_view name, std::span<float> values, std::int32_t count,
                std::int32_t unit, std::int32_t form, std::int32_t& cards, std::int32_t& status,
                std::span<const std::string> texts) {
  // Values are checked before WRICRD is called, so a record with a refused value puts no card in
  // the file; this exit skips report_write_failure.
  if (!values_are_numbers(name, values, count, status)) return false;
  WRICRD(unit, form, name, values, count, texts, cards, status);
  if (status == 0) return true;
  report_write_failure(status);
  return false;
}

LoadArrays read_load_arrays(std::int32_t load, std::int32_t max_ints, std::int32_t room) {
  LoadArrays a;
  // A negative room counts as 0; cast to size_t unclamped, it would ask for an enormous buffer.
  a.reals.assign(static_cast<std::size_t>(std::max(room, 0)), 0.0f);
  // GLODAR gets bare pointers, so the room it is told must not exceed the array: 9 becomes 7, -1
  // becomes 0.
  a.ni = std::clamp<std::int32_t>(max_ints, 0, static_cast<std::int32_t>(a.ints.size()));
  a.nr = static_cast<std::int32_t>(a.reals.size());
  GLODAR(load, a.ni, a.ints.data(), a.nr, a.reals.data());
  return a;
}

void check_index_length(std::int32_t nidx, std::span<const std::int32_t> index,
                        std::string_view routine) {
  // An index longer than nidx passes: with two entries, 2 is accepted and 3 refused.
  if (nidx >= 2 && static_cast<std::size_t>(nidx) <= index.size()) return;
  WRIMSG(-12);
  MSGTXT("NIDX");
  MSGINT(nidx);
  MSGSYS(routine);
}

void bad_load_data(std::string_view routine) {
  WRIMSG(-24);
  MSGSYS(routine);
}

void damaged_load_data(std::string_view routine) {
  // Must come first, as damaged_file does not return.
  WRIMSG(-24);
  damaged_file(routine, -24);
}

}  // namespace blm::wrl
