#!/usr/bin/env bash
# The picture window ended from outside while it waits for input, on a
# private Xvfb:
#  - destroyed by another client (xdotool windowclose, as a window
#    manager's kill does): the input ends as when the window is closed, the
#    model is saved and the exit code is 0;
#  - its client killed (xdotool windowkill: the server closes the
#    connection), or the server killed: the run says that the display was
#    lost, saves the model and ends with exit code 1.
# And a run reading lines at its terminal whose server is killed: it says
# so before its next command line and ends with exit code 1.
# Each run's model reopens with the frame made before.
source "$(dirname "$0")/common.bash"
source "$here/picture_window.bash"
source "$here/xvfb.bash"

need_tools Xvfb xdotool xwininfo xprop

model >MODEL.JNL
printf 'DELETE ELEMENT ALL\nDELETE UNCONNECTED-NODES\n' >COUNT.JNL

# The last run ($1 names the case) closed its log and saved its model
# whole.
check_model() {
  tail -n 2 PW.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "$1: log not closed"
  run "$1-reopened.txt" /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=PW /COMMAND-FILE=COUNT
  [ "$code" -eq 0 ] || fail "$1: reopening: exit code $code"
  has "$1-reopened.txt" "ABNORMALLY CLOSED" && fail "$1: the model was not saved"
  has "$1-reopened.txt" "NO ELEMENTS DEFINED" && fail "$1: the elements are lost"
  has "$1-reopened.txt" "*      8 nodes deleted" || fail "$1: the nodes are lost"
}

lost="CONNECTION TO THE DISPLAY LOST"
# case, what is done to the waiting window, exit code
for entry in "destroyed xdotool windowclose 0" "client-killed xdotool windowkill 1" "server-killed kill-server - 1"; do
  read -r name how what want <<<"$entry"
  start_xvfb
  rm -f PW.* BELMOKAR.MLG out.txt
  "$prog" /INTERFACE=PICK /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL </dev/null >out.txt 2>&1 &
  program=$!
  wait_windows
  idle
  if [ "$how" = kill-server ]; then
    kill "$xvfb"
  else
    top=$(xdotool search --name '^BELMOKAR ' | head -n 1)
    [ -n "$top" ] || fail "$name: no window \"BELMOKAR\""
    "$how" "$what" "$top"
  fi
  wait_end "$name: the run goes on waiting in its window"
  keep_log out.txt
  mv out.txt "$name.txt"
  [ "$code" -eq "$want" ] || fail "$name: exit code $code"
  has "$name.txt" "FORCED EXIT FROM PROGRAM" || fail "$name: the input did not end"
  if [ "$want" -eq 0 ]; then
    has "$name.txt" "$lost" && fail "$name: the display is said to be lost"
  else
    [ "$(grep -c "$lost: $DISPLAY\$" "$name.txt")" -eq 2 ] ||
      fail "$name: the lost display is not told once (screen and message log)"
  fi
  check_model "$name"
done

# Lines at the terminal, the pictures in a real window: the server goes
# while the program waits for a line; the next command draws, and the
# program tells of the loss before it reads on.
start_xvfb
rm -f PW.* BELMOKAR.MLG out.txt terminal
mkfifo terminal
exec 4<>terminal
"$prog" /INTERFACE=LINE /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL <terminal >out.txt 2>&1 &
program=$!
reached "END OF COMMAND INPUT FILE"
waits_for_line
kill "$xvfb"
wait "$xvfb" 2>/dev/null
xvfb=0
printf 'DISPLAY NODE ALL\nEXIT\n' >&4
wait_end "lines"
exec 4>&-
keep_log out.txt
mv out.txt lines.txt
[ "$code" -eq 1 ] || fail "lines: exit code $code"
has lines.txt "$lost" || fail "lines: the lost display is not told"
# Told before EXIT was read.
sed -n "/$lost/,\$p" lines.txt | grep -q '^ *EXIT' || fail "lines: the loss is told only at the end"
check_model lines
echo "PASS"
