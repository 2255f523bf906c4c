#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang and libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer and gives each a bounded
# run: FUZZ_SECONDS (30 by default) or FUZZ_RUNS cases, with FUZZ_JOBS jobs.
# FUZZ_TARGETS names the targets to run (all by default). Without clang and
# its libFuzzer it says so and does nothing. A finding ends it with a
# non-zero exit code and leaves the input as crash-* or timeout-* in
# build-fuzz/.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang with libFuzzer not installed, skipped"
  exit 0
fi
jobs=${FUZZ_JOBS:-1}
targets=${FUZZ_TARGETS:-$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLM_FUZZ=ON \
  -DBLM_TESTS=OFF -DBLM_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" --target $targets >/dev/null
cd build-fuzz
limit=(-max_total_time="${FUZZ_SECONDS:-30}")
[ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
for t in $targets; do
  name=${t%_fuzz}
  corpus="corpus/$name"
  mkdir -p "$corpus"
  # Seeds kept in the tree start the corpus.
  [ -d "$top/fuzz/corpus/$name" ] && cp -n "$top/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  extra=()
  case $name in
    model_file)
      # A few inputs of eight random damages each.
      if [ -z "$(ls "$corpus")" ]; then
        for i in $(seq 1 16); do head -c 72 /dev/urandom >"$corpus/start$i"; done
      fi
      # Damage once found is tried again first.
      cp -n "$top"/modeldb/putget/testdata/fuzz_findings/* "$corpus"/ 2>/dev/null || true
      extra=(-max_len=72 -len_control=0)
      ;;
    read)
      # Interface files of a few hundred cards, with the record names.
      extra=(-max_len=16384 -dict="$top/fuzz/read.dict")
      ;;
  esac
  echo "fuzz: $t"
  ASAN_OPTIONS=detect_leaks=0 "./fuzz/$t" "${limit[@]}" "${parallel[@]}" "${extra[@]}" -timeout=20 \
    -rss_limit_mb=4096 -print_final_stats=1 "$corpus"
done
