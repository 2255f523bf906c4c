// Pick latency: SMPHIT on the headless screen over stored segments of a
// model picture (each segment a member drawn as 20 short lines under a
// pick name), with the pick on the segment the walk visits last, so that
// every segment is read. BM_HitTestOnly times the interpretation of the
// same streams without the kernel, the driver and the walk around it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/drivers/drivers.h"
#include "graphics/kernel/devices.h"
#include "graphics/kernel/entry.h"
#include "graphics/kernel/geometry/lines.h"
#include "graphics/kernel/input/input.h"
#include "graphics/kernel/options.h"
#include "graphics/kernel/segments/buffers.h"
#include "graphics/kernel/segments/hittest.h"
#include "graphics/kernel/segments/segments.h"
#include "platform/gui/gui.h"

namespace {

// Member K in a cell of a 70-column grid of the window's unit square.
void member(int k) {
  const float x0 = 0.02f + static_cast<float>(k % 70) * 0.0135f;
  const float y0 = 0.02f + static_cast<float>(k / 70) * 0.0135f;
  blm::BGNPIC(k + 1);
  blm::BGNNAM(k % 4000 + 1);  // names go up to 4095
  blm::LINE(x0, y0, 0);
  for (int i = 1; i <= 20; ++i) blm::LINE(x0 + 0.0005f * static_cast<float>(i), y0 + 0.01f * static_cast<float>(i % 2), 1);
  blm::ENDNAM();
  blm::ENDPIC();
  blm::LPSPIC(k + 1, 1);
}

// The screen with N members; the mouse released over the last one.
void picture(int n) {
  const float x = 0.02f + static_cast<float>((n - 1) % 70) * 0.0135f + 0.005f;
  const float y = 0.02f + static_cast<float>((n - 1) / 70) * 0.0135f + 0.005f;
  // Window of 1001 x 1001 pixels: S = 1000.
  const std::string script = "release 1 " + std::to_string(static_cast<int>(x * 1000)) + " " +
                             std::to_string(1000 - static_cast<int>(y * 1000)) + "\n";
  blm::gui::HeadlessSetup setup;
  setup.script = script;
  blm::gui::install_window_system(blm::gui::make_headless(setup));
  blm::GRAX();
  const std::array<std::int32_t, 10> ints = {0, 0, 0, 1001, 0, 1001, 1, 0, 1, 0};
  blm::DEVOPT(ints, 10, {}, 0, {}, 0);
  blm::NITDEV(72);
  blm::RETAIN(1);
  std::int32_t buffer = 0;
  blm::ALOBUF(600000, 0, 0, buffer);
  for (int k = 0; k < n; ++k) member(k);
}

void BM_PickOverStoredSegments(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  picture(n);
  std::array<std::int32_t, 10> hits{};
  std::int32_t nhit = 0;
  for (auto _ : state) {
    blm::SMPHIT(3, 10, hits, nhit);
    benchmark::DoNotOptimize(hits);
  }
  if (nhit != 2 || hits[0] != n) state.SkipWithError("the pick missed the last member");
  blm::RLSDEV(72);
  blm::gui::install_window_system(nullptr);
}
BENCHMARK(BM_PickOverStoredSegments)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The same members as packed streams, tested directly.
std::vector<std::int32_t> member_values(int k) {
  const std::int32_t x0 = 164 + (k % 70) * 110, y0 = 164 + (k / 70) * 110;
  std::vector<std::int32_t> v = {3 + 16 * (k + 1), 5 + 16 * 1, x0, y0};
  for (int i = 1; i <= 20; ++i) v.insert(v.end(), {5 + 16 * 3, x0 + 4 * i, y0 + (i % 2) * 82});
  v.push_back(3);  // end of name
  return v;
}

struct NoDevice : blm::hit::Device {
  float resolution() override { return 0.001f; }
  void measure(const std::int32_t*, std::int32_t, float&, float&, float&, float&) override {}
};

void BM_HitTestOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::vector<std::int32_t>> segments;
  for (int k = 0; k < n; ++k) segments.push_back(blm::hit::pack_values(member_values(k)));
  const float px = static_cast<float>(164 + ((n - 1) % 70) * 110 + 40) / 8192.0f;
  const float py = static_cast<float>(164 + ((n - 1) / 70) * 110 + 40) / 8192.0f;
  NoDevice device;
  std::int64_t hits = 0;
  for (auto _ : state) {
    blm::hit::HitTest t;
    t.start(px, py, 0.005f, 0.005f);
    for (int k = 0; k < n; ++k) {
      blm::hit::Values s(segments[static_cast<std::size_t>(k)]);
      if (t.segment(k + 1, 0, 0, s, device).kind == blm::hit::Outcome::hit) {
        ++hits;
        break;
      }
    }
  }
  if (hits != state.iterations()) state.SkipWithError("the pick missed its segment");
}
BENCHMARK(BM_HitTestOnly)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
