// libFuzzer target: a small sound model file with words overwritten as the
// input says, opened and used as a session would (damage_harness.h). A
// crash, a hang, a sanitizer report, a system error or a file changed after
// a model-file error is a finding.
//
// Input: the damages as `decode` reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "modeldb/putget/damage_harness.h"

using namespace blm::damage;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every case writes and syncs a model file: in memory where the host has
  // a memory file system.
  const char* tmp = std::getenv("TMPDIR");
  std::filesystem::path base = tmp && *tmp ? tmp : "/tmp";
  if (std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
  harness().dir = base / ("blm_fuzz_" + std::to_string(::getpid()));
  std::filesystem::create_directories(harness().dir);
  // A run that ends without a finding leaves no scratch folder behind (one
  // that ends on a finding aborts and keeps it for a look).
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(harness().dir, ignored);
  });
  seed_model();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Outcome o = run_case(decode({data, size}));
  if (o == Outcome::SystemError || o == Outcome::FileChanged) {
    std::fputs(harness().messages.c_str(), stderr);
    std::abort();
  }
  return 0;
}
