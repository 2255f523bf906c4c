#!/usr/bin/env bash
# Bounded fuzz runs under AddressSanitizer and UndefinedBehaviorSanitizer:
# builds the fuzz targets with clang and libFuzzer in build-fuzz, then runs
# each on a copy of its seed corpus for SECONDS (first argument, default
# 60). A finding stops the script with the input that caused it (crash-*)
# left in build-fuzz.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs=$(nproc 2>/dev/null || echo 2)
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (tools/deps.sh installs it)"; exit 1; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLM_SANITIZE=ON \
  -DBLM_FUZZ=ON -DBLM_TESTS=OFF -DBLM_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target read_fuzz
for target in read; do
  corpus="build-fuzz/corpus-$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp fuzz/corpus/"$target"/* "$corpus"/
  (cd build-fuzz && ASAN_OPTIONS=detect_leaks=0 ./fuzz/"$target"_fuzz -max_total_time="$seconds" \
    -max_len=16384 -timeout=20 -rss_limit_mb=4096 -dict=../fuzz/"$target".dict -print_final_stats=1 \
    "../$corpus")
done
