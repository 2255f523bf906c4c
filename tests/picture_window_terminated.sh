#!/usr/bin/env bash
# SIGTERM, and SIGHUP, while the picture window waits for input on a real
# X11 window of a private Xvfb: the run ends as it does at the command line,
# with the termination message, the save by windup and exit code 1; the
# model reopens with the frame made before, quietly, as after EXIT.
source "$(dirname "$0")/common.bash"
source "$here/picture_window.bash"
source "$here/xvfb.bash"

need_tools Xvfb xwininfo xprop
start_xvfb

model >MODEL.JNL
# What the frame holds, counted on reopening: its elements are there to be
# deleted, and then its 8 nodes are unconnected.
printf 'DELETE ELEMENT ALL\nDELETE UNCONNECTED-NODES\n' >COUNT.JNL
for sig in TERM HUP; do
  rm -f PW.* BELMOKAR.MLG out.txt
  "$prog" /INTERFACE=PICK /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL </dev/null >out.txt 2>&1 &
  program=$!
  # The model is made (the command file has been read whole) and the
  # program waits in the picture window.
  wait_windows
  idle
  kill -"$sig" "$program"
  wait_end "SIG$sig: the signal did not end the wait in the picture window"
  keep_log out.txt
  mv out.txt "$sig-1.txt"
  [ "$code" -eq 1 ] || fail "SIG$sig: exit code $code"
  if [ "$sig" = TERM ]; then
    has "$sig-1.txt" "TERMINATION REQUESTED (SIGNAL  15): PROGRAM TERMINATED" || fail "SIGTERM: no message"
  else
    has "$sig-1.txt" "TERMINAL CLOSED (SIGNAL   1): PROGRAM TERMINATED" || fail "SIGHUP: no message"
  fi
  has "$sig-1.txt" " ----- FILES SAVED BY \"BELMOKAR:WINDUP\"" || fail "SIG$sig: no save by windup"
  tail -n 2 PW.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "SIG$sig: log not closed"

  run "$sig-2.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=PW /COMMAND-FILE=COUNT
  [ "$code" -eq 0 ] || fail "SIG$sig: reopening: exit code $code"
  has "$sig-2.txt" "ABNORMALLY CLOSED" && fail "SIG$sig: the saved model reported abnormally closed"
  has "$sig-2.txt" "NO ELEMENTS DEFINED" && fail "SIG$sig: the elements are lost"
  has "$sig-2.txt" "*      8 nodes deleted" || fail "SIG$sig: the nodes are lost"
done
echo "PASS"
