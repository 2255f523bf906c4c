#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; then builds the program optimised, as
# tools/run-example.sh does, since some warnings show only then. A warning
# fails either build. Last, a bounded run of the fuzz targets.
set -eu
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DBLM_SANITIZE=ON -DBLM_BENCH=OFF -DBLM_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
(cd build-test && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")
cmake -S . -B build-release-check -DCMAKE_BUILD_TYPE=Release -DBLM_TESTS=OFF -DBLM_BENCH=OFF \
  -DBLM_WERROR=ON >/dev/null
cmake --build build-release-check -j "$jobs" --target belmokar
# A bounded run of the fuzz targets (clang and libFuzzer).
FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash tools/fuzz.sh
