#!/usr/bin/env bash
# Runs in one folder keep their own message log. While run 1 writes
# BELMOKAR.MLG, a run on another model leaves that file (and the .bak of
# an ended run) as it is, writes BELMOKAR-<process number>.MLG instead and
# says so at its start; run 1 goes on writing its log whole. Once run 1
# has ended, the next run takes BELMOKAR.MLG and keeps run 1's as .bak, as
# it does after a run that was killed. Logs under a run's own name stay.
#
# Run 1 reads its commands from a FIFO: it waits there, and the command
# line it echoes into its log says that it got so far.
source "$(dirname "$0")/common.bash"

mkdir runs
: >NONE.JNL
echo 'LOG OF AN ENDED RUN' >BELMOKAR.MLG

# start_waiting NAME: a run on model NAME reading its commands from the
# FIFO in.NAME, held open on descriptor 3; $program is its process id.
start_waiting() {
  mkfifo "in.$1"
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME="$1" <"in.$1" >"runs/$1.txt" 2>&1 &
  program=$!
  exec 3>"in.$1"
}

# other_run NAME: a whole run on model NAME beside the waiting one; it
# says its own log, which holds its banner and its lines and nothing of
# the waiting run. $own is that log's name.
other_run() {
  printf '%% RUN %s WAS HERE\n' "$1" >"$1.JNL"
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$1" /COMMAND-FILE="$1" \
    </dev/null >"runs/$1.txt" 2>"runs/$1.err" &
  local pid=$!
  wait "$pid"
  code=$?
  [ "$code" -eq 0 ] || fail "run $1 beside run 1: exit code $code"
  # Run 1's log, under its name, holds all it held before.
  [ "$(stat -c %i BELMOKAR.MLG)" = "$log_inode" ] || fail "run $1 moved or replaced run 1's log"
  cmp -s -n "$(stat -c %s before.MLG)" before.MLG BELMOKAR.MLG || fail "run $1 changed run 1's log"
  [ "$(cat BELMOKAR.MLG.bak)" = 'LOG OF AN ENDED RUN' ] || fail "run $1 changed the ended run's .bak"
  own="BELMOKAR-$pid.MLG"
  grep -A1 -xF "      THE MESSAGE LOG OF THIS RUN IS $own:" "runs/$1.txt" |
    grep -qxF "      BELMOKAR.MLG IS WRITTEN BY ANOTHER RUN" || fail "run $1: its own log not said"
  [ -s "runs/$1.err" ] && fail "run $1: standard error: $(cat "runs/$1.err")"
  has "$own" "B E L M O K A R" || fail "run $1: no banner in $own"
  has "$own" "THE MESSAGE LOG OF THIS RUN IS $own:" || fail "run $1: $own does not name itself"
  has "$own" "% RUN $1 WAS HERE" || fail "run $1: its lines not in $own"
  has "$own" "NODE 71" && fail "run $1: run 1's lines in $own"
  has BELMOKAR.MLG "RUN $1 WAS HERE" && fail "run $1 wrote into run 1's log"
}

# --- Runs beside a run that writes BELMOKAR.MLG -----------------------------
start_waiting A
printf 'NODE 71 1.5 0.0 0.0\nEND\nEND\n' >&3
wait_for BELMOKAR.MLG " NODE 71 1.5 0.0 0.0" "$program"
[ "$(cat BELMOKAR.MLG.bak)" = 'LOG OF AN ENDED RUN' ] || fail "run 1 did not keep the ended log"
cp BELMOKAR.MLG before.MLG
log_inode=$(stat -c %i BELMOKAR.MLG)

other_run B
own_b=$own
other_run C
own_c=$own
[ "$own_b" != "$own_c" ] || fail "runs B and C share $own_b"

# Run 1 goes on writing its log, and ends well.
printf 'NODE 72 2.5 0.0 0.0\nEND\nEND\nEXIT\n' >&3
exec 3>&-
wait_end "run 1"
[ "$code" -eq 0 ] || fail "run 1: exit code $code"
cmp -s -n "$(stat -c %s before.MLG)" before.MLG BELMOKAR.MLG || fail "run 1's log lost its start"
has BELMOKAR.MLG " NODE 72 2.5 0.0 0.0" || fail "run 1's later lines not in its log"
has runs/A.txt "THE MESSAGE LOG OF THIS RUN" && fail "run 1 said an own log"
cp BELMOKAR.MLG run1.MLG

# --- After run 1: the usual name again, run 1's log as .bak ------------------
other_after() {
  printf '%% RUN %s WAS HERE\n' "$1" >"$1.JNL"
  "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME="$1" /COMMAND-FILE="$1" \
    </dev/null >"runs/$1.txt" 2>&1
  code=$?
  [ "$code" -eq 0 ] || fail "run $1: exit code $code"
  has runs/"$1".txt "THE MESSAGE LOG OF THIS RUN" && fail "run $1: an own log after the other run ended"
  has BELMOKAR.MLG "% RUN $1 WAS HERE" || fail "run $1: its lines not in BELMOKAR.MLG"
}
other_after D
cmp -s run1.MLG BELMOKAR.MLG.bak || fail "run 1's log not kept as .bak"
# The logs under runs' own names are kept.
has "$own_b" "% RUN B WAS HERE" && has "$own_c" "% RUN C WAS HERE" || fail "own logs not kept"

# --- A killed run's log is free at once ----------------------------------------
start_waiting K
printf 'NODE 91 1.5 0.0 0.0\nEND\nEND\n' >&3
wait_for BELMOKAR.MLG " NODE 91 1.5 0.0 0.0" "$program"
kill -KILL "$program"
# (the shell's note of the kill is not the test's)
wait_end "the killed run" 2>/dev/null
exec 3>&-
cp BELMOKAR.MLG runK.MLG
other_after E
cmp -s runK.MLG BELMOKAR.MLG.bak || fail "the killed run's log not kept as .bak"
echo "PASS"
