#!/usr/bin/env bash
# A run killed outright (SIGKILL) leaves its model file marked as opened:
# the next opening reports it abnormally closed (message -17), and once that
# run has ended normally the following opening reports nothing.
source "$(dirname "$0")/common.bash"

printf 'SET COORDINATE-TOLERANCE 0.05\nEND\n' >RUN.JNL
: >NONE.JNL
rm -f BELMOKAR.MLG
mkfifo terminal
exec 3<>terminal  # kept open, so that the program waits at the terminal
"$prog" /INTERFACE=LINE /STATUS=NEW /NAME=M /COMMAND-FILE=RUN <terminal >out1.txt 2>&1 &
pid=$!
wait_for BELMOKAR.MLG "END OF COMMAND INPUT FILE" "$pid"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
exec 3>&-
keep_log out1.txt

run out2.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=NONE
[ "$code" -eq 0 ] || fail "second run: exit code $code"
has out2.txt "MODEL FILE HAS BEEN ABNORMALLY CLOSED" || fail "killed run not reported"
has out2.txt "NOT SAVED AT ALL  =      1" || fail "wrong count of unsaved runs"
has out2.txt "SAVED WITH WINDUP =      0" || fail "wrong count of windups"

run out3.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=M /COMMAND-FILE=NONE
[ "$code" -eq 0 ] || fail "third run: exit code $code"
has out3.txt "ABNORMALLY CLOSED" && fail "reported again after a normal save"
echo "PASS"
