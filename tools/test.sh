#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, after a bounded fuzz run.
set -eu
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBLM_SANITIZE=ON -DBLM_BENCH=OFF >/dev/null
cmake --build build-test -j "$jobs"
# A bounded fuzz run of the readers of outside files, before the tests so
# that their summary closes the output.
bash tools/fuzz.sh "${BLM_FUZZ_SECONDS:-60}"
cd build-test
ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs"
