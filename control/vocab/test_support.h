// Test support for the vocabulary tests: a message-buffer reader and a way
// to let death tests see what the run printed on standard output.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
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

// An identification routine of the program: tag BELMOKAR, version
// "7.0-04", date "14-DEC-2026", the other texts blank.
inline void test_identification(std::string& tag, std::string& description,
                                std::string& version, std::string& field4, std::string& field5,
                                std::string& date) {
  auto put = [](std::string& s, std::string_view v) {
    const std::size_t n = s.size();
    s.assign(v.substr(0, n));
    s.resize(n, ' ');
  };
  put(tag, "BELMOKAR");
  put(description, "");
  put(version, "7.0-04");
  put(field4, "");
  put(field5, "");
  put(date, "14-DEC-2026");
}

}  // namespace blm::testing_support
