#!/usr/bin/env bash
# Installs the few Debian packages the build needs beyond g++, cmake and
# GoogleTest, when they are missing. Safe to run again.
set -eu
need=()
[ -f /usr/include/png.h ] || need+=(libpng-dev)
[ -f /usr/include/sqlite3.h ] || need+=(libsqlite3-dev)
[ -d /usr/include/benchmark ] || need+=(libbenchmark-dev)
# clang with the libFuzzer runtime, for the fuzz targets (tools/fuzz.sh).
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
# The PostScript tests have ghostscript check and render what the driver wrote.
command -v gs >/dev/null || need+=(ghostscript)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
