// Direct-access reads and writes of 65,536-byte records, the page size of
// the model file, on a scratch file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/fio/fio.h"

namespace {

// Times one record transfer per iteration. Both benchmarks start from a reset file layer with a
// new scratch file on the same unit; writes go through the records in order, while reads pick them
// pseudo-randomly from a file filled beforehand.
constexpr std::int32_t kUnit = 12;
constexpr std::int32_t kPage = 65536;
constexpr std::int32_t kRecords = 256;

void open_file() {
  blm::fio::reset();
  if (blm::fio::open(kUnit, {.status = "SCRATCH", .access = "DIRECT", .recl = kPage}) != 0) std::abort();
}

void BM_DirectWrite(benchmark::State& state) {
  open_file();
  std::vector<std::byte> page(kPage, std::byte{7});
  std::int32_t rec = 0;
  for (auto _ : state) {
    // Record numbers start at 1: 0 gives 1, 255 gives 256, and 256 wraps to 1, so the file stays
    // at 256 records however long the run.
    rec = rec % kRecords + 1;
    if (blm::fio::write_direct(kUnit, rec, page) != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPage);
  blm::fio::close(kUnit);
}
BENCHMARK(BM_DirectWrite);

void BM_DirectRead(benchmark::State& state) {
  open_file();
  std::vector<std::byte> page(kPage, std::byte{7});
  // Every record is written before timing starts, so each random read finds an existing one.
  for (std::int32_t r = 1; r <= kRecords; ++r) blm::fio::write_direct(kUnit, r, page);
  std::uint32_t seed = 1;
  for (auto _ : state) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat quickly, hence the shift. The first seed,
    // 1103527590, gives 4310654 after it, remainder 126, record 127.
    const auto rec = static_cast<std::int32_t>((seed >> 8) % kRecords) + 1;
    if (blm::fio::read_direct(kUnit, rec, page) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(page.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPage);
  blm::fio::close(kUnit);
}
BENCHMARK(BM_DirectRead);

}  // namespace
