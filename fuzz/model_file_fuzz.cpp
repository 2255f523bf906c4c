// libFuzzer target: a small sound model file with words overwritten as the
// input says, opened and used as a session would (damage_harness.h). A
// crash, a hang, a sanitizer report, a system error or a file changed after
// a model-file error is a finding.
//
// Input: groups of 9 bytes, at most 8 used: a selector byte, a 32-bit word
// number and a 32-bit value (little-endian). The selector picks the record
// (modulo the file's records); its lowest bit picks whether the word number
// counts all words of the record or only those that are not 0, so that the
// fuzzer reaches the words that hold something.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "modeldb/putget/damage_harness.h"

namespace {

using namespace blm::damage;

std::vector<Damage> decode(const std::uint8_t* data, std::size_t size) {
  const std::vector<char>& seed = seed_model();
  const std::int32_t records = static_cast<std::int32_t>(seed.size() / blm::kPageBytes);
  std::vector<Damage> out;
  for (std::size_t at = 0; at + 9 <= size && out.size() < 8; at += 9) {
    std::uint32_t word = 0;
    std::int32_t value = 0;
    std::memcpy(&word, data + at + 1, 4);
    std::memcpy(&value, data + at + 5, 4);
    Damage d;
    d.record = data[at] / 2 % records + 1;
    d.value = value;
    if (data[at] & 1) {
      std::vector<std::int32_t> held;
      for (std::int32_t w = 1; w <= blm::kPageWords; ++w)
        if (get_word(seed, d.record, w) != 0) held.push_back(w);
      d.word = held.empty() ? 1 : held[word % held.size()];
    } else {
      d.word = static_cast<std::int32_t>(word % blm::kPageWords) + 1;
    }
    out.push_back(d);
  }
  return out;
}

}  // namespace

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
  const Outcome o = run_case(decode(data, size));
  if (o == Outcome::SystemError || o == Outcome::FileChanged) {
    std::fputs(harness().messages.c_str(), stderr);
    std::abort();
  }
  return 0;
}
