#!/usr/bin/env bash
# Builds the program and runs the shipped example command file unattended in
# a scratch folder: a new model EXAMPLE is made, the commands of
# examples/SETTINGS.JNL are replayed into it and the run ends by itself when
# the file ends. The files it leaves there (model file, command log, message
# log) are listed at the end.
set -eu
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
bash tools/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBLM_TESTS=OFF -DBLM_BENCH=OFF >/dev/null
cmake --build build -j "$jobs" --target belmokar
out="${1:-$top/example-run}"
mkdir -p "$out"
cp examples/*.JNL "$out"/
cd "$out"
rm -f EXAMPLE.MOD EXAMPLE.JNL
"$top/build/belmokar" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=EXAMPLE /COMMAND-FILE=SETTINGS </dev/null
ls -l "$out"
