// Test helper: collects the lines that the message library writes to the
// message window, so a test can see what a routine reported.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/messages/messages.h"
#include "runtime/util/seam.h"

namespace blm::testing_messages {

inline std::vector<std::string>& lines() {
  static std::vector<std::string> shown;
  return shown;
}

// Fresh message library with a message window that records its lines.
inline void start() {
  lines().clear();
  message_state() = MessageState{};
  std::int32_t nstars = 5;
  std::int32_t mstaru = 4;
  NOTIKA(0, nstars, mstaru);
  ControlSeam hooks;
  hooks.HaveMsgWin = [](std::int32_t& flag) -> std::int32_t { return flag = 1; };
  hooks.WriteMsgWin = [](std::string_view text) { lines().emplace_back(text); };
  install_control_seam(hooks);
}

inline void stop() { reset_control_seam(); }

// Message window lines go to stderr instead, where a death test can match
// them.
inline void to_stderr() {
  ControlSeam hooks;
  hooks.HaveMsgWin = [](std::int32_t& flag) -> std::int32_t { return flag = 1; };
  hooks.WriteMsgWin = [](std::string_view text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  };
  install_control_seam(hooks);
}

// All recorded lines joined by newlines.
inline std::string text() {
  std::string all;
  for (const std::string& l : lines()) all += l + "\n";
  return all;
}

}  // namespace blm::testing_messages
