// The model database engine against SQLite on the same work, in one run:
// create 100,000 keyed records, look each up by key (in a shuffled order),
// walk them in key order, delete every second one, then save and reopen.
//
// Each benchmark runs the whole sequence per iteration and reports the time
// of every step as a counter (milliseconds per run); compare the counters
// of the engine lines with those of the SQLite lines. SQLite works in one
// transaction on a table with an index on the key, with its rollback
// journal and synchronous=FULL (BM_Sqlite/2: like the engine's save point,
// its commit leaves the file on the disk and a crash cannot tear it) or
// synchronous=OFF (BM_Sqlite/0: nothing flushed to the disk).
//
// A record is a key and 40 data words (SQLite: an integer column and a
// 156-byte blob); 100,000 of them fill about 290 pages of the model file,
// so the 50-buffer pool evicts pages all the time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "modeldb/engine/engine.h"
#include "platform/fio/fio.h"
#include "runtime/messages/messages.h"

namespace {

constexpr std::int32_t kRecords = 100000;
constexpr std::int32_t kWords = 40;
constexpr std::int32_t kUnit = 11;
constexpr std::int32_t kType = 10;

using Clock = std::chrono::steady_clock;

std::string scratch_file(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("blm_engine_bench_") + std::to_string(::getpid()) + "_" + name))
      .string();
}

std::vector<std::int32_t> shuffled_keys() {
  std::vector<std::int32_t> keys(kRecords);
  std::iota(keys.begin(), keys.end(), 1);
  std::mt19937 rng(12345);
  std::shuffle(keys.begin(), keys.end(), rng);
  return keys;
}

// Times the steps of one run and adds them to the benchmark's counters.
class Steps {
 public:
  explicit Steps(benchmark::State& state) : state_(state) {}
  template <class F>
  void run(const char* name, F&& step) {
    const auto t0 = Clock::now();
    step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    benchmark::Counter& c = state_.counters[name];
    c.flags = benchmark::Counter::kAvgIterations;
    c.value += ms;
  }

 private:
  benchmark::State& state_;
};

// ---------------------------------------------------------------------------
// The engine
// ---------------------------------------------------------------------------

void start_engine(std::int32_t buffers) {
  static bool messages = false;
  if (!messages) {
    std::int32_t nstars = 5, mstaru = 5;
    blm::NOTIKA(0, nstars, mstaru);
    messages = true;
  }
  std::int32_t n = buffers;
  blm::FSSIZE(1, n);
  blm::ARCHON(4, 4, 4, 4, 4, 8);
}

bool open_unit(const std::string& file, const char* status) {
  blm::fio::OpenSpec request;
  request.file = file;
  request.status = status;
  request.access = "DIRECT";
  request.form = "UNFORMATTED";
  request.recl = blm::kPageBytes;
  return blm::fio::open(kUnit, request) == 0;
}

// Makes directory RECORD current; false on failure.
bool current(std::int32_t record) {
  std::int32_t value = 0, prev = 0, next = 0, status = 0;
  blm::CURDIR(kUnit, -1, record, value, prev, next, status);
  return status == 0;
}

void BM_Engine(benchmark::State& state) {
  const auto buffers = static_cast<std::int32_t>(state.range(0));
  const std::string file = scratch_file("engine.mod");
  const std::vector<std::int32_t> order = shuffled_keys();
  std::int64_t checksum = 0;
  for (auto _ : state) {
    start_engine(buffers);
    std::int32_t status = 0, dir = 0;
    if (!open_unit(file, "REPLACE")) state.SkipWithError("cannot open the model file");
    blm::NITFIL(kUnit, -1, status);
    blm::NEWDIR(kUnit, -1, -1, status);
    dir = blm::NEWDIR(kUnit, -1, 2, status);
    current(dir);
    blm::NEWTYP(kType, 1, 1, 1, 0, 0, 1, 0, status);
    Steps steps(state);
    steps.run("1_create_ms", [&] {
      std::int32_t words[kWords];
      for (std::int32_t i = 1; i <= kRecords; ++i) {
        const std::int32_t p = blm::NEWDAT(kType, kWords, status);
        std::int32_t off = 0, len = 0;
        blm::BUFDAT(kType, p, off, len);
        for (std::int32_t w = 0; w < kWords; ++w) words[w] = i + w;
        blm::PUINAR(off, 0, len, words, kWords);
      }
    });
    const std::int64_t reads_before = blm::pool_read_count();
    std::int64_t index_reads = 0;
    steps.run("2_lookup_ms", [&] {
      for (std::int32_t key : order) {
        std::int32_t pos = 0, off = 0, len = 0, v = 0;
        const std::int64_t r0 = blm::pool_read_count();
        const std::int32_t p = blm::GPTKEY(kType, 1, key, pos);
        index_reads += blm::pool_read_count() - r0;
        blm::BUFDAT(kType, p, off, len);
        blm::GEINVA(off, 0, len, v);
        checksum += v;
      }
    });
    state.counters["2_index_reads"] = benchmark::Counter(static_cast<double>(index_reads), benchmark::Counter::kAvgIterations);
    state.counters["2_lookup_reads"] = benchmark::Counter(
        static_cast<double>(blm::pool_read_count() - reads_before), benchmark::Counter::kAvgIterations);
    steps.run("3_walk_ms", [&] {
      for (std::int32_t pos = 1;; ++pos) {
        std::int32_t key = 0, off = 0, len = 0, v = 0;
        const std::int32_t p = blm::GPTSEQ(kType, 1, pos, key);
        if (p == -1) break;
        blm::BUFDAT(kType, p, off, len);
        blm::GEINVA(off, 0, len, v);
        checksum += v;
      }
    });
    // Pages the deletions read and wrote: a page brought in costs one read,
    // a changed page let go one write, and nothing more.
    const std::int64_t delete_reads = blm::pool_read_count();
    const std::int64_t delete_writes = blm::pool_write_count();
    steps.run("4_delete_half_ms", [&] {
      for (std::int32_t key = 2; key <= kRecords; key += 2) {
        std::int32_t pos = 0;
        blm::DELDAT(kType, blm::GPTKEY(kType, 1, key, pos));
      }
    });
    state.counters["4_delete_reads"] = benchmark::Counter(
        static_cast<double>(blm::pool_read_count() - delete_reads), benchmark::Counter::kAvgIterations);
    state.counters["4_delete_writes"] = benchmark::Counter(
        static_cast<double>(blm::pool_write_count() - delete_writes), benchmark::Counter::kAvgIterations);
    steps.run("5_save_reopen_ms", [&] {
      blm::SAVFIL();
      blm::CLSFIL(kUnit, -1);
      blm::fio::close(kUnit);
      open_unit(file, "OLD");
      current(1);
      current(dir);
      std::int32_t count = 0;
      blm::ANTDAT(kType, count);
      if (count != kRecords / 2) state.SkipWithError("wrong count after reopening");
    });
    blm::CLSFIL(kUnit, -1);
    blm::fio::close(kUnit);
  }
  benchmark::DoNotOptimize(checksum);
  std::filesystem::remove(file);
}
BENCHMARK(BM_Engine)->Arg(150)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---------------------------------------------------------------------------
// SQLite
// ---------------------------------------------------------------------------

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) std::abort();
  return stmt;
}

void BM_Sqlite(benchmark::State& state) {
  const std::string pragma = "PRAGMA synchronous=" + std::string(state.range(0) == 0 ? "OFF" : "FULL");
  const std::string file = scratch_file("sqlite.db");
  const std::vector<std::int32_t> order = shuffled_keys();
  std::int64_t checksum = 0;
  for (auto _ : state) {
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    exec(db, pragma.c_str());
    exec(db, "CREATE TABLE t(key INTEGER, v0 INTEGER, data BLOB)");
    exec(db, "CREATE INDEX t_key ON t(key)");
    exec(db, "BEGIN");
    Steps steps(state);
    steps.run("1_create_ms", [&] {
      sqlite3_stmt* ins = prepare(db, "INSERT INTO t(key, v0, data) VALUES(?, ?, ?)");
      std::int32_t words[kWords - 1];
      for (std::int32_t i = 1; i <= kRecords; ++i) {
        for (std::int32_t w = 1; w < kWords; ++w) words[w - 1] = i + w;
        sqlite3_bind_int(ins, 1, i);
        sqlite3_bind_int(ins, 2, i);
        sqlite3_bind_blob(ins, 3, words, sizeof words, SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
      }
      sqlite3_finalize(ins);
    });
    steps.run("2_lookup_ms", [&] {
      sqlite3_stmt* sel = prepare(db, "SELECT v0 FROM t WHERE key = ?");
      for (std::int32_t key : order) {
        sqlite3_bind_int(sel, 1, key);
        if (sqlite3_step(sel) == SQLITE_ROW) checksum += sqlite3_column_int(sel, 0);
        sqlite3_reset(sel);
      }
      sqlite3_finalize(sel);
    });
    steps.run("3_walk_ms", [&] {
      sqlite3_stmt* walk = prepare(db, "SELECT key, v0 FROM t ORDER BY key");
      while (sqlite3_step(walk) == SQLITE_ROW) checksum += sqlite3_column_int(walk, 1);
      sqlite3_finalize(walk);
    });
    steps.run("4_delete_half_ms", [&] {
      sqlite3_stmt* del = prepare(db, "DELETE FROM t WHERE key = ?");
      for (std::int32_t key = 2; key <= kRecords; key += 2) {
        sqlite3_bind_int(del, 1, key);
        sqlite3_step(del);
        sqlite3_reset(del);
      }
      sqlite3_finalize(del);
    });
    steps.run("5_save_reopen_ms", [&] {
      exec(db, "COMMIT");
      sqlite3_close(db);
      sqlite3_open(file.c_str(), &db);
      sqlite3_stmt* count = prepare(db, "SELECT count(*) FROM t");
      sqlite3_step(count);
      if (sqlite3_column_int(count, 0) != kRecords / 2) state.SkipWithError("wrong count after reopening");
      sqlite3_finalize(count);
    });
    sqlite3_close(db);
  }
  benchmark::DoNotOptimize(checksum);
  std::filesystem::remove(file);
}
BENCHMARK(BM_Sqlite)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
