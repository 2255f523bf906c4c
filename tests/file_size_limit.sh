#!/usr/bin/env bash
# A run under a file-size limit (ulimit -f) that its files outgrow: every
# write beyond the limit fails and is told on the terminal, and the run ends
# with exit code 1 instead of being killed by the signal (exit code 153).
source "$(dirname "$0")/common.bash"

{
  legs_and_frame
  printf 'END\nEND\nWRITE NO-OPTIMIZATION 1\n'
} >RUN.JNL
(
  ulimit -f 64
  exec "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN </dev/null >out.txt 2>&1
)
code=$?
[ "$code" -ne 153 ] || fail "killed by the file-size signal"
[ "$code" -eq 1 ] || fail "exit code $code"
has out.txt "ERROR DURING WRITE" || fail "the failed write is not told: $(cat out.txt)"
echo "PASS"
