#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, then a bounded run of the fuzz targets.
set -eu
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBLM_SANITIZE=ON -DBLM_BENCH=OFF >/dev/null
cmake --build build-test -j "$jobs"
(cd build-test && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")
# A bounded run of the fuzz targets (clang and libFuzzer).
FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash tools/fuzz.sh
