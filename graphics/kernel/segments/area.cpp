// Checked access to buffer areas.
#include "graphics/kernel/segments/area.h"

#include "graphics/kernel/errors.h"
#include "graphics/kernel/sysif.h"

namespace blm {

void buffer_fault(std::int32_t value) { gerrep(error_code(19, 4), value); }

Area::Area(std::int32_t id) : id_(id) {
  const std::int32_t n = block_size(id);
  if (n == 0) {
    buffer_fault(id);
    return;
  }
  words_ = abs_words(id, n).data();
  size_ = n;
}

std::int32_t& Area::fault(std::int32_t value) {
  // Reached only through a fatal report, which does not return; the dummy
  // keeps the reference valid all the same.
  static std::int32_t dummy = 0;
  buffer_fault(value);
  dummy = 0;
  return dummy;
}

std::span<std::int32_t> Area::words(std::int32_t k, std::int32_t n) {
  if (n < 0 || k < 1 || std::int64_t{k} + n - 1 > size_) {
    fault(k);
    return {};
  }
  return {words_ + (k - 1), static_cast<std::size_t>(n)};
}

std::int32_t Area::trailer() {
  Area& a = *this;
  const std::int32_t s = a[kSize];
  if (s != size_ || s < 500) {
    fault(id_);
    return 1;
  }
  const std::int32_t handle = a[s - 1];
  if (a[s] != kCheckWord || handle != abs(s - 4)) {
    fault(handle);
    return 1;
  }
  return s - 4;
}

}  // namespace blm
