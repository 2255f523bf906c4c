#!/usr/bin/env bash
# The shipped example command file runs unattended as tools/run-example.sh
# runs it: every command is accepted and journalled, the run ends by itself.
source "$(dirname "$0")/common.bash"

top="$(dirname "$here")"
cp "$top"/examples/*.JNL .
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=EXAMPLE /COMMAND-FILE=SETTINGS
[ "$code" -eq 0 ] || fail "exit code $code"
has out.txt "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "no forced exit"
for bad in "ILLEGAL" "NOT AVAILABLE" "ERROR"; do
  has out.txt "$bad" && fail "the example provokes \"$bad\""
done
# Every command of the example stands in the log.
[ "$(grep -c '^ SET ' EXAMPLE.JNL)" -eq "$(grep -c '^SET ' SETTINGS.JNL)" ] ||
  fail "not every command journalled"
echo "PASS"
