// Test support for the soil handlers: the node commands' fixture (a new
// model with the terminal lines given, node builders, the lines shown and
// the command log) with builders and readers of soil records, the defaults
// the prompts offered, and the soil handlers in the command loop.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "control/main/roads.h"
#include "jacket/soil/soil.h"
#include "modeldb/engine/engine.h"
#include "modeldb/putget/putget.h"
#include "modelling/nodes/node_test_support.h"

namespace blm::soil_test {

// A soil record as stored.
struct Stored {
  std::int32_t record = -1;
  std::int32_t kind = 0;
  std::vector<float> values;
};

class SoilTest : public node_test::NodeTest {
 protected:
  // A soil record of KIND with VALUES, as the handlers write them.
  static std::int32_t record(std::int32_t kind, std::vector<float> values) {
    std::int32_t pointer = NONEPT();
    std::int32_t status = 0;
    NEWSCA(NONEPT(), NONEPT(), kind, values.data(), static_cast<std::int32_t>(values.size()),
           pointer, status);
    EXPECT_EQ(status, 0);
    return pointer;
  }

  // Every SCA record of KIND, in database order.
  static std::vector<Stored> records(std::int32_t kind) {
    std::vector<Stored> found;
    for (std::int32_t p = GPTNXT(kTypeSca, 1); p != NONEPT(); p = GPTNXT(kTypeSca, p)) {
      Stored s;
      s.record = p;
      s.values.assign(400, 0.0f);
      std::int32_t object = 0, name = 0, description = 0, n = 0;
      GETSCA(p, object, name, description, s.kind, s.values, n);
      s.values.resize(static_cast<std::size_t>(n));
      if (s.kind == kind) found.push_back(s);
    }
    return found;
  }

  // The one record of KIND (a failure when there are none or several).
  static std::vector<float> only(std::int32_t kind) {
    const std::vector<Stored> all = records(kind);
    EXPECT_EQ(all.size(), 1u) << "records of kind " << kind;
    return all.empty() ? std::vector<float>{} : all.front().values;
  }

  // The default shown with each asking of PROMPT, in order, as a number.
  std::vector<float> offered(std::string_view prompt) {
    std::vector<float> found;
    const std::string key = std::string(prompt) + "? /";
    for (const std::string& line : out_lines()) {
      for (std::size_t at = line.find(key); at != std::string::npos;
           at = line.find(key, at + key.size())) {
        const std::size_t from = at + key.size();
        const std::size_t to = line.find('/', from);
        found.push_back(std::strtof(line.substr(from, to - from).c_str(), nullptr));
      }
    }
    return found;
  }

  // How many times PROMPT was asked.
  int asked(std::string_view prompt) {
    int n = 0;
    const std::string key = std::string(prompt) + "?";
    for (const std::string& line : out_lines())
      for (std::size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1))
        ++n;
    return n;
  }

  // A new model with the soil handlers in the command loop's table; BEFORE
  // builds the model, then the loop runs on LINES (ending with EXIT).
  template <class Before>
  void loop(std::vector<std::string> lines, Before before) {
    begin(std::move(lines));
    CommandHandlers& t = edit_command_handlers();
    t.SOIDEF = SOIDEF;
    t.SOIMKT = SOIMKT;
    t.SOIPRP = SOIPRP;
    before();
    MS5048(1);
  }
  void loop(std::vector<std::string> lines) {
    loop(std::move(lines), [] {});
  }
};

}  // namespace blm::soil_test
