#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, after a bounded fuzz run; then builds the program
# optimised, as tools/run-example.sh does, since some warnings show only
# then. A warning fails either build.
set -eu
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBLM_SANITIZE=ON -DBLM_BENCH=OFF -DBLM_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
# A bounded fuzz run of the readers of outside files.
bash tools/fuzz.sh "${BLM_FUZZ_SECONDS:-60}"
(cd build-test && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")
cmake -S . -B build-release-check -DCMAKE_BUILD_TYPE=Release -DBLM_TESTS=OFF -DBLM_BENCH=OFF \
  -DBLM_WERROR=ON >/dev/null
cmake --build build-release-check -j "$jobs" --target belmokar
