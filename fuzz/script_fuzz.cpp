// Fuzz target of the event-script reader: any bytes give entries and
// errors, never a crash, a hang or an entry outside the documented ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gui/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const blm::gui::Script s =
      blm::gui::parse_script(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const blm::gui::ScriptEntry& e : s.entries) {
    if (e.verb == blm::gui::ScriptVerb::resize &&
        (e.x < 1 || e.y < 1 || e.x > blm::gui::kMaxScriptSize || e.y > blm::gui::kMaxScriptSize))
      std::abort();
    if (e.verb != blm::gui::ScriptVerb::resize &&
        (e.x < -blm::gui::kMaxScriptCoordinate || e.x > blm::gui::kMaxScriptCoordinate ||
         e.y < -blm::gui::kMaxScriptCoordinate || e.y > blm::gui::kMaxScriptCoordinate))
      std::abort();
  }
  return 0;
}
