#!/usr/bin/env bash
# SIGTERM while a headless picture window takes a long event script: the
# run stops taking the script, ends with the termination message, the save
# by windup and exit code 1. The signal is sent once the program has
# reached a marker entry in the middle of its script (an entry for a window
# that does not exist, which it reports as it comes to it); a long run of
# clicks follows, and a second marker at the end that a stopped run never
# reaches.
source "$(dirname "$0")/common.bash"
source "$here/picture_window.bash"

model >MODEL.JNL
# Clicks in an empty place of the picture: each is an event, none answers.
{
  yes 'click 3 400 700' | head -n 1000
  echo 'move 99 1 1'
  yes 'click 3 400 700' | head -n 300000
  echo 'move 98 1 1'
} >EVENTS.txt
env -u DISPLAY KUVRA_EVENTS=EVENTS.txt KUVRA_SCREEN_DIR=. \
  "$prog" /INTERFACE=PICK /STATUS=NEW /NAME=PW /COMMAND-FILE=MODEL </dev/null >out.txt 2>err.txt &
program=$!
wait_for err.txt "no window 99"
kill -TERM "$program"
# A run the signal did not stop would take the rest of the script: the
# second marker below tells.
wait_end "SIGTERM"
keep_log out.txt
[ "$code" -eq 1 ] || fail "exit code $code"
has out.txt "TERMINATION REQUESTED (SIGNAL  15): PROGRAM TERMINATED" || fail "no termination message"
has out.txt " ----- FILES SAVED BY \"BELMOKAR:WINDUP\"" || fail "no save by windup"
has err.txt "no window 98" && fail "the rest of the script was taken after SIGTERM"
tail -n 2 PW.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "log not closed"
echo "PASS"
