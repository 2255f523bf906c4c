// Device option store and the output files of hardcopy devices.
#include "graphics/kernel/options.h"

#include <algorithm>
#include <string>

#include "graphics/kernel/entry.h"
#include "graphics/kernel/errors.h"
#include "graphics/kernel/state.h"
#include "graphics/kernel/sysif.h"

namespace blm {

namespace {

// Keeps the options that a driver reads while its device is initialised. NITOPT and DEVOPT check
// their counts and write numbered slots from 1 on, DEVFIL names the output, and GETDVO and
// device_file_name read the same store back. The name in text option 1 can live in two places, the
// 40-character slot and the uncut file string. Storing the slot clears the string, so DEVFIL has
// to store the slot first and the string after it.
void set_text(std::int32_t k, std::string_view field) {
  DeviceOptions& o = grax_state().opt;
  const std::int32_t whole = GLTRIM(field);
  o.texts[k].fill(' ');
  std::copy_n(field.begin(), std::min<std::size_t>(field.size(), 40), o.texts[k].begin());
  o.lengths[k] = std::min<std::int32_t>(whole, 40);
  o.cut[k] = whole > 40;
  if (k == 1) o.file.clear();  // the later naming wins
}

// With N = 3 and an array of two elements, options 1 and 2 are copied and option 3 becomes zero;
// with N = -5 only option 5 changes. A negative N with an empty array leaves the store as it is.
template <class T, class A>
void set_group(A& store, std::span<const T> values, std::int32_t n) {
  if (n > 0) {
    for (std::int32_t k = 1; k <= n; ++k)
      store[k] = static_cast<std::size_t>(k) <= values.size() ? values[k - 1] : T{};
  } else if (n < 0 && !values.empty()) {
    store[-n] = values[0];
  }
}

}  // namespace

void clear_device_options() {
  DeviceOptions& o = grax_state().opt;
  o = DeviceOptions{};
  for (auto& t : o.texts) t.fill(' ');
}

void NITOPT(std::span<const std::int32_t> iopt, std::int32_t n) {
  if (ENTCHK(14, -1) == 0) return;
  n = CHKARG(n, 0, 10);
  DeviceOptions& o = grax_state().opt;
  // Slots 1..10 are all written whatever N is, so no earlier value survives there, while options
  // 11..20 set through DEVOPT stay.
  for (std::int32_t k = 1; k <= 10; ++k)
    o.ints[k] = (k <= n && static_cast<std::size_t>(k) <= iopt.size()) ? iopt[k - 1] : 0;
}

void DEVOPT(std::span<const std::int32_t> iopt, std::int32_t ni, std::span<const float> ropt,
            std::int32_t nr, std::span<const std::string_view> text, std::int32_t nt) {
  if (ENTCHK(19, -1) == 0) return;
  DeviceOptions& o = grax_state().opt;
  set_argument_number(2);
  set_group(o.ints, iopt, CHKARG(ni, -20, 20));
  set_argument_number(4);
  set_group(o.reals, ropt, CHKARG(nr, -20, 20));
  set_argument_number(6);
  nt = CHKARG(nt, -10, 10);
  if (nt > 0) {
    for (std::int32_t k = 1; k <= nt; ++k)
      set_text(k, static_cast<std::size_t>(k) <= text.size() ? text[k - 1] : std::string_view());
  } else if (nt < 0 && !text.empty()) {
    set_text(-nt, text[0]);
  }
}

std::int32_t DEVFIL(std::int32_t kind, std::string_view name) {
  if (ENTCHK(0, -1) == 0) return -1;
  if (kind == 3 || kind == 8) {
    set_text(1, name);
    grax_state().opt.file = std::string(name.substr(0, static_cast<std::size_t>(GLTRIM(name))));
    return 99;
  }
  // The whole name: a blank inside it belongs to it.
  return OpenOutputFile(name.substr(0, static_cast<std::size_t>(GLTRIM(name))));
}

std::string device_file_name(bool& too_long) {
  const DeviceOptions& o = grax_state().opt;
  too_long = false;
  if (!o.file.empty()) return o.file;
  if (o.cut[1]) {
    too_long = true;
    return {};
  }
  return std::string(o.texts[1].data(), static_cast<std::size_t>(o.lengths[1]));
}

void GETDVO(std::span<std::int32_t> iopt, std::int32_t ni, std::span<float> ropt, std::int32_t nr,
            std::span<std::int32_t> lengths, std::span<std::string> texts, std::int32_t nt) {
  const DeviceOptions& o = grax_state().opt;
  // The clamp to 0 comes before the conversion to unsigned; a count of -1 would otherwise turn
  // into a huge one.
  const auto count = [](std::int32_t n, std::int32_t most, std::size_t room) {
    return std::min<std::size_t>(static_cast<std::size_t>(std::clamp(n, 0, most)), room);
  };
  for (std::size_t k = 0; k < count(ni, 20, iopt.size()); ++k) iopt[k] = o.ints[k + 1];
  for (std::size_t k = 0; k < count(nr, 20, ropt.size()); ++k) ropt[k] = o.reals[k + 1];
  const std::size_t n = std::min(count(nt, 10, lengths.size()), texts.size());
  for (std::size_t k = 0; k < n; ++k) {
    lengths[k] = o.lengths[k + 1];
    // The caller's string keeps its own size: a 12-character option read into a string of 8
    // arrives cut to 8, while LENGTHS still says 12.
    const std::size_t field = texts[k].size();
    std::string value(o.texts[k + 1].data(), static_cast<std::size_t>(o.lengths[k + 1]));
    value.resize(field, ' ');
    texts[k] = value;
  }
}

}  // namespace blm
