// State of the utility library's file, host-text and identification
// routines, in one block. reset_util_file_state() gives the program-start
// values (for tests).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace blm {

struct UtilFileState {
  // Program-name store, 20 characters.
  std::string program_name = std::string(20, ' ');
  // Identification list, lines of 70 characters.
  std::vector<std::string> idlist;
  // Host texts, fetched on first use.
  std::optional<std::string> computer, processor, windows, user, account;
  std::optional<std::int32_t> machine;
  // Installation cache; unfilled while installed_machine is -9999.
  std::int32_t installed_machine = -9999;
  std::string installation, installed_processor, installed_windows;
  bool upper = false;
  // Batch flag: -1 not yet decided, else 0 or 1.
  std::int32_t batch = -1;
};

UtilFileState& util_file_state();
void reset_util_file_state();

}  // namespace blm
