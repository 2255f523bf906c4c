#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the model-file target for a bounded
# time (FUZZ_SECONDS, 30 by default) or number of cases (FUZZ_RUNS), with as
# many jobs as FUZZ_JOBS. Without clang and its libFuzzer it says so and
# does nothing. A finding ends it with a non-zero exit code and leaves the
# input as crash-* or timeout-* in build-fuzz/.
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang with libFuzzer not installed, skipped"
  exit 0
fi
jobs=${FUZZ_JOBS:-1}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLM_FUZZ=ON \
  -DBLM_TESTS=OFF -DBLM_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target model_file_fuzzer >/dev/null
mkdir -p build-fuzz/corpus
cd build-fuzz
# A start: a few inputs of eight random damages each.
if [ -z "$(ls corpus)" ]; then
  for i in $(seq 1 16); do head -c 72 /dev/urandom >"corpus/start$i"; done
fi
limit=(-max_total_time="${FUZZ_SECONDS:-30}")
[ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
ASAN_OPTIONS=detect_leaks=0 ./model_file_fuzzer "${limit[@]}" "${parallel[@]}" -timeout=20 \
  -max_len=72 -len_control=0 -rss_limit_mb=4096 -print_final_stats=1 corpus
