// Test support for the vocabulary tests: a message-buffer reader and a way
// to let death tests see what the run printed on standard output.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/messages/messages.h"

namespace blm::testing_support {

// The message library set up, buffer empty; the message log on LOG_UNIT
// (0: none; 6, the standard output, where death tests read the reports).
inline void init_messages(std::int32_t log_unit = 0) {
  std::int32_t nstars = 5, mstaru = 4;
  NOTIKA(log_unit, nstars, mstaru);
  MSGCLR();
}

// Tests that start with the message library set up.
class MessagesReady : public ::testing::Test {
 protected:
  void SetUp() override { init_messages(); }
};

// Takes every line out of the message buffer, trailing blanks cut.
inline std::vector<std::string> drain_messages() {
  std::vector<std::string> lines;
  for (;;) {
    std::string text(80, ' ');
    std::int32_t len = 0;
    MSGGET(text, len);
    if (len < 0) break;
    lines.push_back(text.substr(0, static_cast<std::size_t>(len)));
  }
  return lines;
}

// Runs F with the message log on standard output and standard output sent
// to standard error, where a death test looks for the report of a stopping
// path.
template <class F>
void with_stdout_on_stderr(F f) {
  init_messages(6);
  std::fflush(stdout);
  ::dup2(2, 1);
  f();
}

}  // namespace blm::testing_support
