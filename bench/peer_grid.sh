#!/usr/bin/env bash
# bench/peer_grid.sh N [RUNS]: READ and WRITE of the interface file of an
# N x N grid of nodes (beams along both grid directions, one pipe section
# and one material), timed side by side with the finite-element pre- and
# postprocessor cgx reading the same grid as an input deck, and reading and
# writing it again.
#
# The grid file is made once (awk writes it, the program reads it and writes
# it back, so that the file timed is the one WRITE writes). Then RUNS rounds
# (5 by default, after one that is not counted), each of: our READ of the
# file into a new model, cgx reading the deck, our WRITE of the model, cgx
# reading and writing the deck. Each is a whole process timed by
# /usr/bin/time. Printed: the median wall, user and system seconds and peak
# memory of each, and the medians of the ratios of each round (so that a
# machine whose speed drifts moves both sides of a ratio alike):
#   READ / WRITE, READ / cgx read, WRITE / cgx read+write.
# Without cgx the peer runs are skipped with a message and only our own
# figures are printed (`bash tools/deps.sh bench` installs it).
#
# The program is $BELMOKAR when set, else build-bench/belmokar, built here
# (Release) when missing. The scratch folder is removed at the end unless
# KEEP=1.
set -eu
n="${1:?usage: bench/peer_grid.sh N [RUNS]}"
runs="${2:-5}"
case "$n$runs" in *[!0-9]*) echo "N and RUNS are whole numbers" >&2; exit 2 ;; esac
[ "$n" -ge 2 ] && [ "$runs" -ge 1 ] || { echo "N must be at least 2, RUNS at least 1" >&2; exit 2; }
top="$(cd "$(dirname "$0")/.." && pwd)"
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (bash tools/deps.sh bench installs it)" >&2; exit 2; }

prog="${BELMOKAR:-}"
if [ -z "$prog" ]; then
  prog="$top/build-bench/belmokar"
  if [ ! -x "$prog" ]; then
    cmake -S "$top" -B "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DBLM_TESTS=OFF -DBLM_BENCH=OFF >/dev/null
    cmake --build "$top/build-bench" -j "$(nproc 2>/dev/null || echo 2)" --target belmokar >/dev/null
  fi
fi
prog="$(realpath "$prog")"
peer=1
if ! command -v cgx >/dev/null; then
  peer=0
  echo "cgx is not installed: the peer runs are skipped (bash tools/deps.sh bench installs it)"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/peer-grid.XXXXXX")"
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
mkdir "$work/read" "$work/write" "$work/peer"

# The grid: node (i, j) numbered 1 + i + N j at (2.5 i, 2.5 j, 0); beams
# along i first, then along j; every beam a pipe of steel, with the section
# records WRITE gives for the command "PROPERTY SECTION 1 PIPE 2 0.1 1 1".
awk -v n="$n" -v fem="$work/write/T1.FEM" -v deck="$work/peer/grid.inp" '
  function card(name, a, b, c, d) { printf "%-8s%16.8E%16.8E%16.8E%16.8E\n", name, a, b, c, d > fem }
  function more(a, b, c, d) { card("", a, b, c, d) }
  BEGIN {
    nodes = n * n
    card("IDENT", 1, 1, 3, 0)
    for (k = 1; k <= nodes; ++k) card("GNODE", k, k, 6, 123456)
    print "*NODE, NSET=NALL" > deck
    for (j = 0; j < n; ++j)
      for (i = 0; i < n; ++i) {
        k = 1 + i + n * j
        card("GCOORD", k, 2.5 * i, 2.5 * j, 0)
        printf "%d, %.1f, %.1f, 0.0\n", k, 2.5 * i, 2.5 * j > deck
      }
    print "*ELEMENT, TYPE=B31, ELSET=EALL" > deck
    e = 0
    for (j = 0; j < n; ++j)
      for (i = 0; i + 1 < n; ++i) { a[++e] = 1 + i + n * j; b[e] = a[e] + 1 }
    for (j = 0; j + 1 < n; ++j)
      for (i = 0; i < n; ++i) { a[++e] = 1 + i + n * j; b[e] = a[e] + n }
    for (k = 1; k <= e; ++k) {
      card("GELMNT1", k, k, 15, 0); more(a[k], b[k], 0, 0)
      printf "%d, %d, %d\n", k, a[k], b[k] > deck
    }
    card("GPIPE", 1, 1.8, 2, 0.1); more(1, 1, 0, 0)
    card("GBEAMG", 1, 0, 0.5969026, 0.540197); more(0.2700985, 0.2700985, 0, 0.540197)
    more(0.2700985, 0.2700985, 0.29900193, 0.29900193); more(0, 0, 0.18066673, 0.18066673)
    card("MISOSEL", 1, 2.1e11, 0.3, 7850); more(0, 0, 0, 0)
    for (k = 1; k <= e; ++k) card("GUNIVEC", k, 0, 0, 1)
    for (k = 1; k <= e; ++k) {
      card("GELREF1", k, 1, 0, 0); more(0, 0, 0, 0); more(1, 0, 0, k)
    }
    card("IEND", 0, 0, 0, 0)
  }'
printf 'read grid.inp\nquit\n' >"$work/peer/read.fbd"
printf 'read grid.inp\nsend all abq\nquit\n' >"$work/peer/write.fbd"
printf 'READ\n \nGRID\n1\n' >"$work/write/GRIDCMD.JNL"
printf 'WRITE 1\n' >"$work/write/WRITECMD.JNL"
printf '%% nothing\n' >"$work/read/EMPTYCMD.JNL"
printf 'READ\n \nGRID\n1\n' >"$work/read/READCMD.JNL"

# belmokar FOLDER ARGS...: one unattended run; a failure ends the script.
belmokar() {
  local dir="$1"
  shift
  (cd "$dir" && "$prog" /INTERFACE=LINE /FORCED-EXIT /HEADER=NONE "$@" </dev/null >run.txt 2>&1) || {
    echo "the program failed in $dir: $*" >&2
    tail -20 "$dir/run.txt" >&2
    exit 1
  }
}

# timed NAME FOLDER COMMAND...: runs COMMAND in FOLDER under /usr/bin/time,
# appending "wall user system peak-KB" to $work/NAME.
timed() {
  local name="$1" dir="$2"
  shift 2
  (cd "$dir" && /usr/bin/time -f '%e %U %S %M' -a -o "$work/$name.times" "$@" </dev/null >run.txt 2>&1) || {
    echo "$name failed in $dir: $*" >&2
    tail -20 "$dir/run.txt" >&2
    exit 1
  }
}

# The grid read once into model GRID and written: the file WRITE writes.
belmokar "$work/write" /STATUS=NEW /NAME=START /COMMAND-FILE=GRIDCMD
grep -q " $((n * n)) NODES READ" "$work/write/run.txt" || { echo "the grid file was not read" >&2; exit 1; }
belmokar "$work/write" /STATUS=OLD /NAME=GRID /COMMAND-FILE=WRITECMD
rm -f "$work/write/T1.FEM.bak"
# READ only reads its file: a link spares a copy (a grid of 1000 x 1000 is
# an interface file of about 1 GB).
ln "$work/write/T1.FEM" "$work/read/T1.FEM" 2>/dev/null || cp "$work/write/T1.FEM" "$work/read/T1.FEM"
belmokar "$work/read" /STATUS=NEW /NAME=EMPTY /COMMAND-FILE=EMPTYCMD
cp "$work/read/EMPTY.MOD" "$work/read/EMPTY.MOD.start"
echo "grid $n x $n: $((n * n)) nodes, $((2 * n * (n - 1))) beams;" \
  "interface file $(($(stat -c %s "$work/read/T1.FEM") / 1000000)) MB, model file" \
  "$(($(stat -c %s "$work/write/GRID.MOD") / 1000000)) MB; load average $(cut -d' ' -f1-3 /proc/loadavg)"

for round in $(seq 0 "$runs"); do
  rm -f "$work/read/GRID."* "$work/read/EMPTY.JNL"
  cp "$work/read/EMPTY.MOD.start" "$work/read/EMPTY.MOD"
  timed read "$work/read" "$prog" /INTERFACE=LINE /FORCED-EXIT /HEADER=NONE /STATUS=OLD /NAME=EMPTY /COMMAND-FILE=READCMD
  grep -q " $((n * n)) NODES READ" "$work/read/run.txt" || { echo "READ did not read the grid" >&2; exit 1; }
  rm -f "$work/read/GRID."*
  [ "$peer" = 1 ] && timed cgx_read "$work/peer" cgx -bg read.fbd
  # Each WRITE makes the file anew, as cgx does: no older file to keep.
  rm -f "$work/write/T1.FEM" "$work/write/T1.FEM.bak"
  timed write "$work/write" "$prog" /INTERFACE=LINE /FORCED-EXIT /HEADER=NONE /STATUS=OLD /NAME=GRID /COMMAND-FILE=WRITECMD
  [ "$peer" = 1 ] && timed cgx_write "$work/peer" cgx -bg write.fbd
  if [ "$round" = 0 ]; then  # the warm-up round is not counted
    rm -f "$work/"*.times
  fi
done
[ "$peer" = 1 ] && [ ! -s "$work/peer/all.msh" ] && { echo "cgx wrote nothing" >&2; exit 1; }

# The median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
column() { awk -v c="$2" '{ print $c }' "$work/$1.times"; }
# ratios A B COLUMN: the median of the round-by-round ratios A/B.
ratios() { paste -d' ' <(column "$1" "$3") <(column "$2" "$3") | awk '{ print ($2 > 0 ? $1 / $2 : 0) }' | median; }

printf '%-22s %9s %9s %9s %9s\n' "median of $runs runs" "wall s" "user s" "system s" "peak MB"
show() {
  printf '%-22s %9.2f %9.2f %9.2f %9.0f\n' "$2" "$(column "$1" 1 | median)" "$(column "$1" 2 | median)" \
    "$(column "$1" 3 | median)" "$(column "$1" 4 | median | awk '{ print $1 / 1024 }')"
}
show read "READ"
show write "WRITE"
if [ "$peer" = 1 ]; then
  show cgx_read "cgx read"
  show cgx_write "cgx read+write"
fi
echo "median of the ratios of each round (wall; user+system in brackets):"
cpu() { paste -d' ' <(column "$1" 2) <(column "$1" 3) | awk '{ print $1 + $2 }'; }
cpu_ratios() { paste -d' ' <(cpu "$1") <(cpu "$2") | awk '{ print ($2 > 0 ? $1 / $2 : 0) }' | median; }
printf '  %-28s %6.2f (%.2f)\n' "READ / WRITE" "$(ratios read write 1)" "$(cpu_ratios read write)"
if [ "$peer" = 1 ]; then
  printf '  %-28s %6.2f (%.2f)\n' "READ / cgx read" "$(ratios read cgx_read 1)" "$(cpu_ratios read cgx_read)"
  printf '  %-28s %6.2f (%.2f)\n' "WRITE / cgx read+write" "$(ratios write cgx_write 1)" "$(cpu_ratios write cgx_write)"
fi
