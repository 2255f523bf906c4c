#!/usr/bin/env bash
# While READ works, the model it closed stays held by its run. The READ is
# stopped inside its reading: the test hook BLM_SIGNAL_AT_CARD="SIGNAL N"
# makes the program raise SIGSTOP when the first pass comes to the Nth
# record. A second run on the closed model is then refused with nothing
# changed, the model's log included. Continued, the READ meets the end of
# its cut file; its run opens the model before READ again, the next command
# (from standard input: the failed READ stops the command file) lands in
# that model, and the failed READ gives exit code 1.
source "$(dirname "$0")/common.bash"

reader=0
trap '[ "$reader" -gt 0 ] && kill -KILL "$reader" 2>/dev/null; rm -rf "$work"' EXIT

# The interface file T1.FEM, cut before its IEND: two nodes with their
# coordinates.
cat >T1.FEM <<'FEM'
IDENT     1.00000000E+00  1.00000000E+00  3.00000000E+00  0.00000000E+00
GNODE     1.00000000E+01  1.00000000E+00  6.00000000E+00  1.23456000E+05
GNODE     2.00000000E+01  2.00000000E+00  6.00000000E+00  1.23456000E+05
GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00
GCOORD    2.00000000E+00  1.00000000E+01  0.00000000E+00  0.00000000E+00
FEM

printf 'NODE 5 1 2 3\nEND\nEND\n' >BUILD.JNL
run build.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=BUILD
[ "$code" -eq 0 ] || fail "building M: exit code $code"

# has_node NUMBER: model M has node NUMBER (giving it again is refused).
has_node() {
  printf 'NODE %s 7 7 7\nEND\nEND\n' "$1" >CHECK.JNL
  run check.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=CHECK
  has check.txt "NODE $(printf '%6s' "$1") ALREADY DEFINED"
}

# READ into the new model NEW (blank prefix, super element 1), stopped at
# the third record (the second GNODE). The failed READ stops the command
# file; node 6 then comes from standard input.
printf 'READ\n \nNEW\n1\n' >A.JNL
printf 'NODE 6 4 5 6\nEND\nEND\nEXIT\n' >after.in
rm -f BELMOKAR.MLG
BLM_SIGNAL_AT_CARD="$(kill -l STOP) 3" "$prog" /INTERFACE=LINE /STATUS=OLD /NAME=M /COMMAND-FILE=A \
  <after.in >a.txt 2>&1 &
reader=$!
stopped() { [ "$(awk '{print $3}' "/proc/$reader/stat" 2>/dev/null)" = T ]; }
wait_until "the READ stopped in its reading" "$reader" stopped
ls -A | grep -q "^\.NEW\.MOD\.[0-9]*-1\.blmtmp$" || fail "the READ stopped before it made its new model: $(ls -A)"

# Second runs on M, as an old model and as a new one.
printf 'NODE 7 7 7 7\nEND\nEND\n' >MORE.JNL
mkdir snap runs
cp -p M.* BELMOKAR.MLG snap/
ls -A >runs/listing
for opts in "/STATUS=OLD /NAME=M /COMMAND-FILE=MORE" "/STATUS=NEW /NAME=M /COMMAND-FILE=MORE"; do
  # shellcheck disable=SC2086
  "$prog" /INTERFACE=LINE /FORCED-EXIT $opts </dev/null >runs/b.out 2>runs/b.err
  code=$?
  [ "$code" -eq 1 ] || fail "$opts while READ works: exit code $code: $(cat runs/b.out runs/b.err)"
  has runs/b.err "MODEL FILE IN USE: ANOTHER RUN HAS IT OPEN" && grep -qx "      M.MOD" runs/b.err ||
    fail "$opts while READ works: not told: $(cat runs/b.err)"
  for f in snap/*; do
    cmp -s "$f" "${f#snap/}" || fail "$opts while READ works: ${f#snap/} changed"
  done
  ls -A | diff runs/listing - >/dev/null || fail "$opts while READ works: files made or removed"
done

kill -CONT "$reader"
wait "$reader"
code=$?
reader=0
keep_log a.txt
[ "$code" -eq 1 ] || fail "the run with the failed READ: exit code $code"
has a.txt "UNEXPECTED END-OF-FILE" || fail "the READ did not meet the end of its cut file"
has a.txt "COULD NOT BE OPENED AGAIN" && fail "the model before READ was not opened again"
has a.txt "NOTHING HAS BEEN READ. THE MODEL IS AS BEFORE READ:" || fail "no word of the model before READ"
[ -e NEW.MOD ] && fail "the new model of the failed READ is left"
has_node 5 || fail "M lost node 5"
has_node 6 || fail "the command after READ did not land in M"
has_node 7 && fail "the refused run changed M"
echo "PASS"
