#!/usr/bin/env bash
# The draw of tools/mutants.sh on a small repository made here: which lines
# are drawn from, what each operator makes of a line written for it, and that
# a seed fixes the draw. Nothing is built.
#   bash tools/mutants_test.sh path/to/mutants.sh
set -u
tool=$(realpath "${1:?path of mutants.sh}")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/mutants_test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

repo=$scratch/repo
mkdir -p "$repo/lib" "$repo/tests" "$repo/bench" "$repo/fuzz"
cd "$repo" || exit 1
git init -q .
commit() { git add -A && git -c user.name=t -c user.email=t@t commit -q -m "$1"; }

cat >lib/calc.cpp <<'EOF'
// Sums and limits.
#include <vector>

int limit(int a, int b) {
  if (a < b) return a;
  return b;
}

int twice(int x) { return x * 2; }
EOF
printf '#pragma once\nint limit(int a, int b);\n' >lib/calc.h
commit base

# Line 9 is changed and 10 to 39 are added; lines 1 to 8, unchanged, hold
# sites too and must not be drawn from.
cat >lib/calc.cpp <<'EOF'
// Sums and limits.
#include <vector>

int limit(int a, int b) {
  if (a < b) return a;
  return b;
}

int twice(int x) { return x * 3; }

bool operator==(const Pt& p, const Pt& q);
template <typename T> T half(T x);
#define LIMIT (1 < 2)

int pick(int a, int b, bool c) {
  if (a < b && c) return a;
  while (a >= b || !c) a -= 2;
  // if (a == b) return 0;
  const char* s = "a < b && c != 0";
  a = a != b ? 7 : 0x1F;
  c = true;
  /* b > a
     && c */
  b = a;
  if (auto p = find(a); p) b = 0;
  if (auto q = find(b)) b = 2;
  a += 1'000;
  b = std::strlen("") + 4;
  if (s == R"(a)") b = 1;
  if (true) b = 5;
  s = R"x(
if (a < b) "quoted" x;
)x";
  if (a > b)
    a = b - 1;
  c = a > 0
      && b > 0;
  return a <= b;
}
EOF
printf '#pragma once\nint limit(int a, int b);\ninline bool small(int a) { return a < 10; }\n' >lib/calc.h
# Changed lines that are tests, benchmarks, fuzz targets, test helpers or
# not C++ at all.
for f in lib/calc_test.cpp tests/run.cpp bench/b.cpp fuzz/f.cpp lib/test_support.h lib/notes.txt lib/gen.py; do
  printf 'int f(int a, int b) {\n  if (a < b) return a;\n  return b;\n}\n' >"$f"
done
commit change

# Every site, worked out by hand from the lines above.
expected=$scratch/expected
cat >"$expected" <<'EOF'
all 68 sites on 26 changed lines in 2 files
lib/calc.cpp:9  const+1
  - int twice(int x) { return x * 3; }
  + int twice(int x) { return x * 4; }
lib/calc.cpp:9  const-1
  - int twice(int x) { return x * 3; }
  + int twice(int x) { return x * 2; }
lib/calc.cpp:16  drop-stmt
  -   if (a < b && c) return a;
  + 
lib/calc.cpp:16  if-false
  -   if (a < b && c) return a;
  +   if (false) return a;
lib/calc.cpp:16  if-true
  -   if (a < b && c) return a;
  +   if (true) return a;
lib/calc.cpp:16  cmp-bound
  -   if (a < b && c) return a;
  +   if (a <= b && c) return a;
lib/calc.cpp:16  cmp-flip
  -   if (a < b && c) return a;
  +   if (a >= b && c) return a;
lib/calc.cpp:16  and-or
  -   if (a < b && c) return a;
  +   if (a < b || c) return a;
lib/calc.cpp:16  drop-operand
  -   if (a < b && c) return a;
  +   if (a < b) return a;
lib/calc.cpp:17  drop-stmt
  -   while (a >= b || !c) a -= 2;
  + 
lib/calc.cpp:17  cmp-bound
  -   while (a >= b || !c) a -= 2;
  +   while (a > b || !c) a -= 2;
lib/calc.cpp:17  cmp-flip
  -   while (a >= b || !c) a -= 2;
  +   while (a < b || !c) a -= 2;
lib/calc.cpp:17  and-or
  -   while (a >= b || !c) a -= 2;
  +   while (a >= b && !c) a -= 2;
lib/calc.cpp:17  drop-operand
  -   while (a >= b || !c) a -= 2;
  +   while (a >= b) a -= 2;
lib/calc.cpp:17  drop-not
  -   while (a >= b || !c) a -= 2;
  +   while (a >= b || c) a -= 2;
lib/calc.cpp:17  const+1
  -   while (a >= b || !c) a -= 2;
  +   while (a >= b || !c) a -= 3;
lib/calc.cpp:17  const-1
  -   while (a >= b || !c) a -= 2;
  +   while (a >= b || !c) a -= 1;
lib/calc.cpp:20  drop-stmt
  -   a = a != b ? 7 : 0x1F;
  + 
lib/calc.cpp:20  cmp-flip
  -   a = a != b ? 7 : 0x1F;
  +   a = a == b ? 7 : 0x1F;
lib/calc.cpp:20  const+1
  -   a = a != b ? 7 : 0x1F;
  +   a = a != b ? 8 : 0x1F;
lib/calc.cpp:20  const-1
  -   a = a != b ? 7 : 0x1F;
  +   a = a != b ? 6 : 0x1F;
lib/calc.cpp:20  const+1
  -   a = a != b ? 7 : 0x1F;
  +   a = a != b ? 7 : 0x20;
lib/calc.cpp:20  const-1
  -   a = a != b ? 7 : 0x1F;
  +   a = a != b ? 7 : 0x1E;
lib/calc.cpp:21  drop-stmt
  -   c = true;
  + 
lib/calc.cpp:21  true-false
  -   c = true;
  +   c = false;
lib/calc.cpp:24  drop-stmt
  -   b = a;
  + 
lib/calc.cpp:25  drop-stmt
  -   if (auto p = find(a); p) b = 0;
  + 
lib/calc.cpp:25  const+1
  -   if (auto p = find(a); p) b = 0;
  +   if (auto p = find(a); p) b = 1;
lib/calc.cpp:26  drop-stmt
  -   if (auto q = find(b)) b = 2;
  + 
lib/calc.cpp:26  const+1
  -   if (auto q = find(b)) b = 2;
  +   if (auto q = find(b)) b = 3;
lib/calc.cpp:26  const-1
  -   if (auto q = find(b)) b = 2;
  +   if (auto q = find(b)) b = 1;
lib/calc.cpp:27  drop-stmt
  -   a += 1'000;
  + 
lib/calc.cpp:27  const+1
  -   a += 1'000;
  +   a += 1001;
lib/calc.cpp:27  const-1
  -   a += 1'000;
  +   a += 999;
lib/calc.cpp:28  drop-stmt
  -   b = std::strlen("") + 4;
  + 
lib/calc.cpp:28  const+1
  -   b = std::strlen("") + 4;
  +   b = std::strlen("") + 5;
lib/calc.cpp:28  const-1
  -   b = std::strlen("") + 4;
  +   b = std::strlen("") + 3;
lib/calc.cpp:29  drop-stmt
  -   if (s == R"(a)") b = 1;
  + 
lib/calc.cpp:29  if-false
  -   if (s == R"(a)") b = 1;
  +   if (false) b = 1;
lib/calc.cpp:29  if-true
  -   if (s == R"(a)") b = 1;
  +   if (true) b = 1;
lib/calc.cpp:29  cmp-flip
  -   if (s == R"(a)") b = 1;
  +   if (s != R"(a)") b = 1;
lib/calc.cpp:29  const+1
  -   if (s == R"(a)") b = 1;
  +   if (s == R"(a)") b = 2;
lib/calc.cpp:29  const-1
  -   if (s == R"(a)") b = 1;
  +   if (s == R"(a)") b = 0;
lib/calc.cpp:30  drop-stmt
  -   if (true) b = 5;
  + 
lib/calc.cpp:30  true-false
  -   if (true) b = 5;
  +   if (false) b = 5;
lib/calc.cpp:30  const+1
  -   if (true) b = 5;
  +   if (true) b = 6;
lib/calc.cpp:30  const-1
  -   if (true) b = 5;
  +   if (true) b = 4;
lib/calc.cpp:34  if-false
  -   if (a > b)
  +   if (false)
lib/calc.cpp:34  if-true
  -   if (a > b)
  +   if (true)
lib/calc.cpp:34  cmp-bound
  -   if (a > b)
  +   if (a >= b)
lib/calc.cpp:34  cmp-flip
  -   if (a > b)
  +   if (a <= b)
lib/calc.cpp:35  drop-stmt
  -     a = b - 1;
  +     {}
lib/calc.cpp:35  const+1
  -     a = b - 1;
  +     a = b - 2;
lib/calc.cpp:35  const-1
  -     a = b - 1;
  +     a = b - 0;
lib/calc.cpp:36  cmp-bound
  -   c = a > 0
  +   c = a >= 0
lib/calc.cpp:36  cmp-flip
  -   c = a > 0
  +   c = a <= 0
lib/calc.cpp:36  const+1
  -   c = a > 0
  +   c = a > 1
lib/calc.cpp:37  and-or
  -       && b > 0;
  +       || b > 0;
lib/calc.cpp:37  drop-operand
  -       && b > 0;
  +       ;
lib/calc.cpp:37  cmp-bound
  -       && b > 0;
  +       && b >= 0;
lib/calc.cpp:37  cmp-flip
  -       && b > 0;
  +       && b <= 0;
lib/calc.cpp:37  const+1
  -       && b > 0;
  +       && b > 1;
lib/calc.cpp:38  cmp-bound
  -   return a <= b;
  +   return a < b;
lib/calc.cpp:38  cmp-flip
  -   return a <= b;
  +   return a > b;
lib/calc.h:3  cmp-bound
  - inline bool small(int a) { return a < 10; }
  + inline bool small(int a) { return a <= 10; }
lib/calc.h:3  cmp-flip
  - inline bool small(int a) { return a < 10; }
  + inline bool small(int a) { return a >= 10; }
lib/calc.h:3  const+1
  - inline bool small(int a) { return a < 10; }
  + inline bool small(int a) { return a < 11; }
lib/calc.h:3  const-1
  - inline bool small(int a) { return a < 10; }
  + inline bool small(int a) { return a < 9; }
EOF

every=$scratch/every
bash "$tool" --base HEAD~1 --list --all >"$every" 2>&1 || fail "--list --all exits $?"
diff -u "$expected" "$every" || fail "the sites are not the ones worked out by hand"

# A draw is a fixed choice of the sites, by the seed alone; drawn faults are
# listed in file and line order, each once.
bash "$tool" --base HEAD~1 --list --seed 7 --count 5 >"$scratch/s7" 2>&1 || fail "draw exits $?"
bash "$tool" --base HEAD~1 --list --seed 7 --count 5 >"$scratch/s7b" 2>&1
bash "$tool" --base HEAD~1 --list --seed 8 --count 5 >"$scratch/s8" 2>&1
cmp -s "$scratch/s7" "$scratch/s7b" || fail "seed 7 drew twice differently"
cmp -s <(tail -n +2 "$scratch/s7") <(tail -n +2 "$scratch/s8") && fail "seeds 7 and 8 drew the same"
for s in 7 8; do
  head -1 "$scratch/s$s" | grep -qx "seed $s: 5 of 68 sites drawn (26 changed lines in 2 files)" \
    || fail "seed $s: header: $(head -1 "$scratch/s$s")"
  python3 - "$scratch/s$s" "$every" <<'EOF' || fail "seed $s: the drawn faults are not five sites in order"
import sys
def records(p):
    lines = open(p).read().split("\n")[1:-1]
    return [tuple(lines[i:i + 3]) for i in range(0, len(lines), 3)]
drawn, every = records(sys.argv[1]), records(sys.argv[2])
positions = [every.index(r) for r in drawn]   # each one a site
sys.exit(0 if len(drawn) == 5 and positions == sorted(set(positions)) else 1)
EOF
done
# Asked for more than there are, every site is drawn.
bash "$tool" --base HEAD~1 --list --seed 3 --count 100 >"$scratch/s3" 2>&1
diff <(tail -n +2 "$expected") <(tail -n +2 "$scratch/s3") >/dev/null || fail "a draw of 100 is not every site"

# Refusals end with status 2 and a reason; the help ends with 0.
bash "$tool" --help | grep -q '^Usage: bash tools/mutants.sh --base REV' || fail "--help"
for args in "--base nosuchrev --list" "--list" "--base HEAD~1 --count x --list" "--base HEAD~1 --bogus"; do
  # shellcheck disable=SC2086
  out=$(bash "$tool" $args 2>&1)
  rc=$?
  [ "$rc" = 2 ] && [ -n "$out" ] || fail "'$args' ends with $rc: $out"
done
# A range with no C++ product line in it has nothing to draw.
printf 'if (a < b) x;\n' >>lib/notes.txt && commit notes
out=$(bash "$tool" --base HEAD~1 --list --seed 1 2>&1)
rc=$?
[ "$rc" = 2 ] && grep -q "no site to draw" <<<"$out" || fail "nothing to draw ends with $rc: $out"

[ "$fails" = 0 ] && echo "mutants_test: all passed"
[ "$fails" = 0 ]
