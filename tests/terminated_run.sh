#!/usr/bin/env bash
# SIGTERM, and SIGHUP of a closed terminal, while the program waits for a
# command: the run takes the windup road, saves and closes the model file
# and its log, ends with exit code 1, and the next opening finds the model
# closed as at EXIT: it says nothing of an abnormal closing.
source "$(dirname "$0")/common.bash"

printf 'SET COORDINATE-TOLERANCE 0.05\nEND\n' >RUN.JNL
: >NONE.JNL
for sig in TERM HUP; do
  rm -f M.MOD M.JNL M.MOD.bak M.JNL.bak BELMOKAR.MLG terminal
  mkfifo terminal
  exec 3<>terminal
  "$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=RUN <terminal >"$sig-1.txt" 2>&1 &
  pid=$!
  wait_for BELMOKAR.MLG "END OF COMMAND INPUT FILE" "$pid"
  kill -"$sig" "$pid"
  wait "$pid"
  code=$?
  exec 3>&-
  keep_log "$sig-1.txt"
  [ "$code" -eq 1 ] || fail "SIG$sig: exit code $code"
  has "$sig-1.txt" " ----- FILES SAVED BY \"BELMOKAR:WINDUP\"" || fail "SIG$sig: no save by windup"
  tail -n 2 M.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "SIG$sig: log not closed"
  grep -qx ' SET COORDINATE-TOLERANCE 0.05' M.JNL || fail "SIG$sig: journal lost"

  run "$sig-2.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=NONE
  [ "$code" -eq 0 ] || fail "SIG$sig: reopening: exit code $code"
  has "$sig-2.txt" "ABNORMALLY CLOSED" && fail "SIG$sig: the saved model reported abnormally closed"
done
echo "PASS"
