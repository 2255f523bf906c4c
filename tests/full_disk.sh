#!/usr/bin/env bash
# The disk fills up while a run works (a small memory file system of its
# own, in a mount namespace; skipped where the host allows none): the
# failed writes of the command log are told on the terminal, once, with the
# log's name on the line after, the run ends with a non-zero exit code, and
# once there is room again the model file opens as it was at its last save
# point.
source "$(dirname "$0")/full_disk.bash"

printf 'SET COORDINATE-TOLERANCE 0.05\nEND\n' >RUN.JNL
# Commands enough to need new room for the log, then the end. They set
# the tolerance to what it was at the last save point, so that the model
# file has nothing to write and the log meets the full disk first.
tolerances=$(for i in $(seq 1 300); do printf 'SET COORDINATE-TOLERANCE 0.05\nEND\n'; done)
at_full_disk 1 fill_disk "$tolerances\nEXIT\n"
[ "$code" -ne 0 ] || fail "full disk: exit code 0"
[ "$(grep -c 'FAILED TO WRITE ON LOG FILE' "$terminal_out/out1.txt")" -eq 1 ] ||
  fail "log failure not told on the terminal once: $(tail -n 20 "$terminal_out/out1.txt")"
has "$terminal_out/out1.txt" "NO SPACE LEFT ON DEVICE" || fail "no status text"
grep -A1 'FAILED TO WRITE ON LOG FILE' "$terminal_out/out1.txt" | tail -n 1 | grep -q ' M\.JNL$' ||
  fail "the log is not named on the line after: $(grep -A2 'FAILED TO WRITE ON LOG FILE' "$terminal_out/out1.txt")"

rm -f filler
: >NONE.JNL
run out2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=NONE
[ "$code" -eq 0 ] || fail "reopening after the full disk: exit code $code"
echo "PASS"
