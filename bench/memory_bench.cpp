// The in-memory B-tree tables against std::multimap on one workload: 100,000
// random two-word keys with one data word each, in a table that allows
// duplicate keys. Each side does the same: insert all, look every key up
// (the last-inserted entry of the key), walk the whole table in key order,
// remove every key again (the last-inserted entry).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <span>
#include <vector>

#include "runtime/memory/memory.h"

namespace {

using Key = std::array<std::int32_t, 2>;
// Every benchmark handles this many entries per iteration and multiplies it into its item count,
// so the reported rates are per key and comparable between the two containers.
constexpr std::size_t kKeys = 100000;

const std::vector<Key>& keys() {
  // Built once, on the first call; the fixed seed gives both containers the same keys in the same
  // order.
  static const std::vector<Key> k = [] {
    std::mt19937 gen(22);
    std::vector<Key> v(kKeys);
    // The cast can make the first word negative; the second stays within 0 to 999.
    for (Key& key : v) key = {static_cast<std::int32_t>(gen()), static_cast<std::int32_t>(gen() % 1000)};
    return v;
  }();
  return k;
}

// The keys in another random order, for lookups and removals.
const std::vector<Key>& shuffled() {
  static const std::vector<Key> k = [] {
    // A copy, so keys() keeps its insertion order. Duplicates are kept too: a key drawn twice is
    // looked up and removed twice.
    std::vector<Key> v = keys();
    std::shuffle(v.begin(), v.end(), std::mt19937(105));
    return v;
  }();
  return k;
}

std::int32_t filled_table() {
  std::int32_t t = 0;
  // The 2 and the 1 match the two words of Key and the single data word; a change to Key must be
  // carried here.
  blm::MBTNEW(t, 2, 1, 0);
  std::int32_t data = 0, inserted = 0;
  // The data word is the key's position in keys(), as in filled_map(), so both sides store the
  // same pairs.
  for (const Key& k : keys()) {
    blm::MBTINS(t, k, std::span<const std::int32_t>(&data, 1), inserted);
    ++data;
  }
  return t;
}

std::multimap<Key, std::int32_t> filled_map() {
  std::multimap<Key, std::int32_t> m;
  std::int32_t data = 0;
  // emplace puts an equal key after those already there, so the last-inserted entry of a key is
  // the last of its range.
  for (const Key& k : keys()) m.emplace(k, data++);
  return m;
}

void BM_BtreeInsert(benchmark::State& state) {
  for (auto _ : state) {
    std::int32_t t = filled_table();
    state.PauseTiming();
    blm::MBTDEL(t);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeys));
}

void BM_MultimapInsert(benchmark::State& state) {
  for (auto _ : state) {
    auto m = filled_map();
    state.PauseTiming();
    // Emptied while the clock is stopped, because the destructor runs at the end of the loop body,
    // after timing resumes.
    m.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeys));
}

void BM_BtreeLookup(benchmark::State& state) {
  std::int32_t t = filled_table();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Key& k : shuffled()) {
      // Fresh for each key, so no lookup starts from what the one before left in seq.
      std::int32_t seq = 0, data = 0, found = 0;
      blm::MBTGET(t, k, seq, std::span<std::int32_t>(&data, 1), found);
      sum += data;
    }
    benchmark::DoNotOptimize(sum);
  }
  blm::MBTDEL(t);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeys));
}

void BM_MultimapLookup(benchmark::State& state) {
  const auto m = filled_map();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const Key& k : shuffled()) {
      const auto it = m.upper_bound(k);
      // With entries A:10, A:40, B:3, upper_bound(A) is B:3 and the step back gives 40, the last
      // inserted. The begin() test guards the step back, the comparison rejects an absent key.
      if (it != m.begin() && std::prev(it)->first == k) sum += std::prev(it)->second;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeys));
}

void BM_BtreeWalk(benchmark::State& state) {
  std::int32_t t = filled_table();
  for (auto _ : state) {
    std::int64_t sum = 0;
    Key k{};
    // Declared outside the while loop, as the key and seq pass from one call to the next.
    std::int32_t seq = 0, data = 0, found = 0;
    blm::MBTFST(t, k, seq, std::span<std::int32_t>(&data, 1), found);
    while (found == 1) {
      sum += data;
      blm::MBTNXT(t, k, seq, std::span<std::int32_t>(&data, 1), found);
    }
    benchmark::DoNotOptimize(sum);
  }
  blm::MBTDEL(t);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeys));
}

void BM_MultimapWalk(benchmark::State& state) {
  const auto m = filled_map();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const auto& [k, v] : m) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeys));
}

void BM_BtreeRemove(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Removal uses up the table, so each iteration fills a new one, untimed.
    std::int32_t t = filled_table();
    state.ResumeTiming();
    for (const Key& k : shuffled()) blm::MBTREM(t, k, 0);
    state.PauseTiming();
    blm::MBTDEL(t);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeys));
}

void BM_MultimapRemove(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto m = filled_map();
    state.ResumeTiming();
    for (const Key& k : shuffled()) {
      const auto it = m.upper_bound(k);
      // Erases by iterator, as erase(k) would drop all duplicates of the key at once.
      if (it != m.begin() && std::prev(it)->first == k) m.erase(std::prev(it));
    }
    benchmark::DoNotOptimize(m.size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeys));
}

// The time shown is for one pass over all the keys, not for a single operation.
BENCHMARK(BM_BtreeInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BtreeLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BtreeWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BtreeRemove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultimapRemove)->Unit(benchmark::kMillisecond);

}  // namespace
