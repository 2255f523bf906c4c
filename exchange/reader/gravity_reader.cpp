// Record handlers of the loads on the whole structure of a load case:
// gravity ("BGRAV") and rigid-body acceleration and velocity ("BRIGAC",
// "BRIGVE"). They live in the load case's whole-structure load head, told
// apart by the first index value (1 gravity, 2 acceleration, 3 velocity);
// a load case holds at most one of each, and the first load creates it.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "exchange/reader/property_readers.h"
#include "exchange/reader/reader_support.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"

namespace blm {

namespace {

using reader::ivalue;
using reader::value;

constexpr std::int32_t kWholeStructure = 1;  // load head of list 51

// True when load case LC already has a whole-structure load of KIND.
bool has_load_of_kind(std::int32_t lc_number, std::int32_t kind) {
  std::int32_t lc = NONEPT();
  GIPLCA(lc_number, lc);
  if (lc == NONEPT()) return false;
  std::int32_t head = NONEPT();
  GLCAIP(lc, 51, head);
  if (head == NONEPT()) return false;
  std::int32_t load = NONEPT();
  for (GIPLDF(head, load); load != NONEPT(); GLODNX(load, load)) {
    std::array<std::int32_t, 2> index{};
    GLODIX(load, 2, index.data());
    if (index[0] == kind) return true;
  }
  return false;
}

void whole_structure_load(std::span<const float> data, std::int32_t kind,
                          const std::array<std::int32_t, 2>& integers,
                          const std::vector<float>& reals, std::int32_t& ok,
                          std::int32_t& status) {
  std::int32_t lc = 0;
  if (!reader::record_number(data, 1, "LCASE", 2, lc)) {
    ok = 0;
    return;
  }
  if (has_load_of_kind(lc, kind)) {
    REAMSG(-36);
    MSGINT(lc);
    MSGUSE(2);
    status = 0;  // the first load stays; the record is passed over
    return;
  }
  const std::array<std::int32_t, 2> index = {kind, 0};
  std::int32_t load = NONEPT();
  NEWLOD(lc, kWholeStructure, NONEPT(), 2, index.data(), 2,
         static_cast<std::int32_t>(reals.size()), load, status);
  if (status != 0) {
    ok = 0;
    return;
  }
  PLODAR(load, 2, integers.data(), static_cast<std::int32_t>(reals.size()), reals.data());
}

}  // namespace

void RBGRAV(std::int32_t, std::span<float> data, std::int32_t, std::int32_t& ok,
            std::int32_t& status) {
  ok = 1;
  whole_structure_load(data, 1, {0, ivalue(data, 4)},
                       {value(data, 5), value(data, 6), value(data, 7)}, ok, status);
}

void RBRIG(std::int32_t, std::span<float> data, std::int32_t, std::int32_t kind,
           std::int32_t& ok, std::int32_t& status) {
  ok = 1;
  if (kind != 1 && kind != 2) MSGSYS("RBRIG");
  // The file carries 0 or 1 only: the flag says where the values stand.
  std::int32_t complex = 0;
  if (!reader::selector(data, 3, "ICOMPL", [](std::int32_t c) { return c == 0 || c == 1; }, complex)) {
    ok = 0;
    return;
  }
  // Reals 1 to 12 (6 unless complex) from value 9 on, then the three
  // values 5 to 7.
  std::vector<float> reals;
  const std::size_t first_part = complex == 1 ? 12 : 6;
  for (std::size_t k = 9; k < 9 + first_part; ++k) reals.push_back(value(data, k));
  for (std::size_t k = 5; k <= 7; ++k) reals.push_back(value(data, k));
  whole_structure_load(data, kind + 1, {complex, 0}, reals, ok, status);
}

}  // namespace blm
