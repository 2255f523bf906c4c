#!/usr/bin/env bash
# Builds the program and runs the shipped example unattended in a scratch
# folder; the files it leaves there are listed at the end.
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
bash tools/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBLM_TESTS=OFF -DBLM_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" --target belmokar
out="${1:-$top/example-run}"
mkdir -p "$out"
cp examples/*.JNL "$out"/ 2>/dev/null || true
cd "$out"
"$top/build/belmokar"
ls -l "$out"
