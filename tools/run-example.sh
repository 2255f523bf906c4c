#!/usr/bin/env bash
# Builds the program and runs the shipped example unattended in a scratch
# folder (example-run/, or the folder given): a new model EXAMPLE is made,
# the commands of examples/JACKET.JNL (a four-legged jacket with cans,
# stubs, soil, piles, supports and loads) are replayed into it, and the run
# ends by itself when the file ends. The files it leaves there (model file,
# command log, message log, interface file, templates, the print file
# EXAMPLE.LIS, the plot EXAMPLE.PS) are listed at the end. The exit code is
# the program's: 0 when every command of the file was run.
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
rm -f EXAMPLE.MOD EXAMPLE.JNL BELMOKAR.MLG
code=0
"$top/build/belmokar" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=EXAMPLE /COMMAND-FILE=JACKET \
  </dev/null || code=$?
ls -l "$out"
exit "$code"
