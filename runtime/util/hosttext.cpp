// Host texts (fetched once, then kept), letter case, installation texts,
// memory size and the suite status list.
#include "runtime/util/hosttext.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "runtime/callif/callif.h"
#include "runtime/host/host.h"
#include "runtime/text/text.h"
#include "runtime/util/filestate.h"
#include "runtime/util/idlist.h"
#include "runtime/util/padtext.h"
#include "runtime/util/util.h"

namespace blm {

namespace {

using HostText = void (*)(std::span<std::int32_t>, std::int32_t&);

// A host text of at most MAX characters (one character per word there).
std::string host_text(HostText get, std::size_t max) {
  std::vector<std::int32_t> words(max, ' ');
  // Goes in as the room available and comes back as the length of the text.
  std::int32_t length = static_cast<std::int32_t>(max);
  get(words, length);
  std::string out;
  // The second bound keeps the loop inside the buffer if a length above max is reported; a length
  // of 0 or less gives an empty text.
  for (std::int32_t i = 0; i < length && static_cast<std::size_t>(i) < max; ++i)
    out.push_back(static_cast<char>(words[static_cast<std::size_t>(i)]));
  return out;
}

// Fetches only while the slot is unset. An empty text counts as fetched, so it is not asked for
// again. The reference points into the shared state and must not be held across a reset of it.
const std::string& kept(std::optional<std::string>& slot, HostText get, std::size_t max) {
  if (!slot) slot = host_text(get, max);
  return *slot;
}

void no_account(std::span<std::int32_t>, std::int32_t& length) { length = 0; }

// The integer a value text holds, 0 when it does not convert.
std::int32_t value_of(std::string_view text) {
  std::int32_t status = 0;
  const std::int32_t v = TXTINT(text, status);
  return status == 0 ? v : 0;
}

}  // namespace

void CMPTXT(std::string& text) { pad::fill(text, kept(util_file_state().computer, GetComputerText, 80)); }
void PRCTXT(std::string& text) { pad::fill(text, kept(util_file_state().processor, GetProcessorText, 80)); }
void WINTXT(std::string& text) { pad::fill(text, kept(util_file_state().windows, GetWindowsText, 80)); }
void USRNAM(std::string& text) { pad::fill(text, kept(util_file_state().user, GetUserText, 20)); }
// The host has no account text.
void ACCNAM(std::string& text) { pad::fill(text, kept(util_file_state().account, no_account, 80)); }

void MACNUM(std::int32_t& number) {
  auto& st = util_file_state();
  if (!st.machine) {
    std::int32_t n = 0;
    GetAdapterNumber(n);
    // The lowest 32-bit integer has no positive counterpart and negating it would overflow, so it
    // becomes the highest one.
    if (n < 0) n = n == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -n;
    if (n == 0) {
      std::string date(8, ' ');
      DATEAT(date);
      // The first six digits of the date, as in 20261213 giving 202612. The number is then kept,
      // so it does not change if the month does during the run.
      n = value_of(date.substr(0, 6));
    }
    st.machine = n;
  }
  number = *st.machine;
}

bool ISUPPR() {
  std::array<std::string, 1> value{std::string(15, ' ')};
  std::int32_t count = 0;
  IDTGET("GET", "LETTER-CASE", value, 1, count);
  return pad::same(value[0], "UPPER");
}

// Tries three item names from the narrowest to the widest. Each yields a computer-specific and a
// general value, and the first non-zero one in that order is the result.
void GETMSZ(std::string_view key, std::int32_t& result) {
  std::string program(20, ' ');
  PRGNAM("GET", program);
  // Only 20 characters of the computer name are used here, so a longer name has to appear cut to
  // 20 in front of the "=" in the list.
  std::string computer(20, ' ');
  CMPTXT(computer);
  const std::string prefix = std::string(pad::trimmed(computer)) + "=";

  // For program BELMOKAR and key BUFFER the names are MSIZE-BELMOKAR-BUFFER, MSIZE-BELMOKAR and
  // MSIZE. A blank key leaves the first one empty, which the loop skips.
  std::array<std::string, 3> items{
      pad::is_blank(key) ? std::string()
                         : "MSIZE-" + std::string(pad::trimmed(program)) + "-" + std::string(pad::trimmed(key)),
      "MSIZE-" + std::string(pad::trimmed(program)), "MSIZE"};
  std::vector<std::int32_t> candidates;
  for (const auto& item : items) {
    std::int32_t general = 0, specific = 0;
    if (!item.empty()) {
      std::vector<std::string> values(30, std::string(50, ' '));
      std::int32_t count = 0;
      IDTGET("GET", item, values, 30, count);
      if (count > 0) {
        // A general value counts only in first place; computer values may stand anywhere in the
        // item.
        general = value_of(values[0]);
        for (std::int32_t i = 0; i < count; ++i) {
          const auto& v = values[static_cast<std::size_t>(i)];
          // A later match overwrites an earlier one, so PCNAME=1 PCNAME=2 gives 2, and a last
          // match that does not convert gives 0.
          if (v.compare(0, prefix.size(), prefix) == 0) specific = value_of(v.substr(prefix.size()));
        }
      }
    }
    candidates.push_back(specific);
    candidates.push_back(general);
  }
  result = 0;
  // Zero means "not set", so an item holding 0 cannot override a wider level.
  for (std::int32_t v : candidates)
    if (v != 0) {
      result = v;
      return;
    }
}

void INSINF(std::string& installation, std::string& processor, std::string& windows,
            std::int32_t& machine, bool& upper) {
  auto& st = util_file_state();
  // MACNUM makes adapter numbers non-negative, so -9999 cannot come back as one and can mark the
  // unfilled cache. Once filled, later changes to the identification list have no effect here
  // until the state is reset.
  if (st.installed_machine == -9999) {
    std::array<std::string, 1> value{std::string(50, ' ')};
    std::int32_t count = 0;
    IDTGET("GET", "INSTALLATION", value, 1, count);
    std::string text(pad::trimmed(value[0]));
    // Room is needed for the blank and at least one character of the name: 48 characters still
    // take " P" of PCNAME, 49 take nothing.
    if (text.size() + 2 <= 50) {
      std::string computer(80, ' ');
      CMPTXT(computer);
      text += " " + computer;
    }
    // The computer text carries its padding to 80, so the joined text is cut back to 50 here.
    st.installation = pad::fitted(text, 50);
    st.installed_processor = std::string(50, ' ');
    PRCTXT(st.installed_processor);
    st.installed_windows = std::string(50, ' ');
    WINTXT(st.installed_windows);
    MACNUM(st.installed_machine);
    st.upper = ISUPPR();
  }
  pad::fill(installation, st.installation);
  pad::fill(processor, st.installed_processor);
  pad::fill(windows, st.installed_windows);
  machine = st.installed_machine;
  upper = st.upper;
}

void STSLST(std::int32_t& status) {
  std::string args;
  NulStr program = GetVersionText("VERSION_0", "PROGRAM");
  // StrEqualNoCase gives 0 when the names differ, so the manager itself, in either letter case, is
  // started without arguments.
  if (program && !StrIsBlank(*program) && StrEqualNoCase(*program, "KUVRA MANAGER") == 0) {
    args = "/program=" + *program;
    NulStr version = GetVersionText("VERSION_0", "VERSION");
    if (version) {
      // Without a blank, find gives npos and the whole text is taken. The V goes before the D and
      // M test, so "VD7.1" is left out just like "D7.1".
      std::string v = version->substr(0, version->find(' '));
      if (!v.empty() && v[0] == 'V') v.erase(0, 1);
      if (!v.empty() && v[0] != 'D' && v[0] != 'M') args += "/version=" + v;
    }
  }
  NulStr path = SuiteProgramPath(0, "STATUS_MOTIF");
  // The second name is looked up only when the first is not found.
  if (!path) path = SuiteProgramPath(0, "status");
  if (!path) {
    status = 1;
    return;
  }
  SpawnProgram(*path, args, 1);
  status = 0;
}

}  // namespace blm
