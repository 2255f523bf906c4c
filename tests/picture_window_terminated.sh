#!/usr/bin/env bash
# SIGTERM, and SIGHUP, while the picture window waits for input on a real
# X11 window of a private Xvfb: the run ends as it does at the command line,
# with the termination message, the save by windup and exit code 1; the
# model reopens with the frame made before and counts the save by windup.
source "$(dirname "$0")/common.bash"
source "$here/picture_window.bash"

for tool in Xvfb xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh installs it)"
done

# A private server on a display number it picks itself.
exec 3>display.txt
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >xvfb.txt 2>&1 &
xvfb=$!
exec 3>&-
program=0
stop() {
  [ "$program" -gt 0 ] && kill -9 "$program" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT
for _ in $(seq 1 300); do
  [ -s display.txt ] && break
  sleep 0.05
done
[ -s display.txt ] || fail "Xvfb did not start: $(cat xvfb.txt)"
export DISPLAY=":$(head -n 1 display.txt)"

# The program waits for input: asleep, its processor time standing still.
idle() {
  local last="" now state i same=0
  for i in $(seq 1 1200); do
    [ -d "/proc/$program" ] || fail "the program ended early: $(cat out.txt)"
    read -r state now < <(awk '{print $3, $14 + $15}' "/proc/$program/stat")
    if [ "$state" = S ] && [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ $same -ge 3 ] && return 0
    else
      same=0
    fi
    last=$now
    sleep 0.1
  done
  fail "the program never waited for input"
}

model >MODEL.JNL
# What the frame holds, counted on reopening: its elements are there to be
# deleted, and then its 8 nodes are unconnected.
printf 'DELETE ELEMENT ALL\nDELETE UNCONNECTED-NODES\n' >COUNT.JNL
for sig in TERM HUP; do
  rm -f PW.* BELMOKAR.MLG out.txt
  "$prog" /INTERFACE=PICK /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL </dev/null >out.txt 2>&1 &
  program=$!
  for i in $(seq 1 600); do
    [ "$(xwininfo -root -tree | grep -cE '^ *0x')" -ge 7 ] && break
    [ -d "/proc/$program" ] || fail "SIG$sig: the program ended before its window opened: $(cat out.txt)"
    sleep 0.05
  done
  idle
  kill -"$sig" "$program"
  # Bounded: a wait the signal does not end fails here instead of hanging.
  for i in $(seq 1 600); do
    [ -d "/proc/$program" ] || break
    sleep 0.05
  done
  [ -d "/proc/$program" ] && fail "SIG$sig: the program still waits in the picture window"
  wait "$program"
  code=$?
  program=0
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
  has "$sig-2.txt" "NOT SAVED AT ALL  =      0" || fail "SIG$sig: wrong count of unsaved runs"
  has "$sig-2.txt" "SAVED WITH WINDUP =      1" || fail "SIG$sig: windup not counted"
  has "$sig-2.txt" "NO ELEMENTS DEFINED" && fail "SIG$sig: the elements are lost"
  has "$sig-2.txt" "*      8 nodes deleted" || fail "SIG$sig: the nodes are lost"
done
echo "PASS"
