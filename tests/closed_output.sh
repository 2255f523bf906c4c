#!/usr/bin/env bash
# Standard output whose reader has gone (as in "belmokar ... | head -2"):
# the run is not killed by SIGPIPE. It goes on with its command file, its
# model and logs whole, says in the message log and on standard error that
# standard output failed, and ends with exit code 1. The reader is closed
# at an arranged moment: a shell line of the command file tells the test it
# has been reached and waits for a gate.
source "$(dirname "$0")/common.bash"

cat >PLAT.JNL <<'CMDS'
NODE 1 0 0 0
END
END
!: >reached; read go <gate
NODE 2 10 0 0
END
END
CMDS
mkfifo out.fifo gate
# This shell holds the pipe's only reader (and a writer, so that the
# program's opening does not wait).
exec 5<>out.fifo
"$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=P /COMMAND-FILE=PLAT \
  </dev/null >out.fifo 2>err.txt 5<&- &
pid=$!
wait_until "the shell line" "$pid" test -e reached
exec 5<&-
echo go >gate
wait "$pid"
code=$?
[ "$code" -eq 1 ] || fail "exit code $code"
has BELMOKAR.MLG "STANDARD OUTPUT CANNOT BE WRITTEN" || fail "the message log does not say what happened"
has err.txt "STANDARD OUTPUT CANNOT BE WRITTEN" || fail "standard error does not say what happened"
[ "$(grep -c "STANDARD OUTPUT CANNOT BE WRITTEN" BELMOKAR.MLG)" -eq 1 ] || fail "told more than once"
# The run went on after the failed write: node 2 is in the model, which
# is saved and closed with its log.
has BELMOKAR.MLG "PROGRAM EXIT REQUESTED FROM COMMAND LINE" || fail "the run did not reach its end"
grep -qx ' NODE 2 10.0 0.0 0.0' P.JNL || fail "node 2 not journalled"
tail -n 2 P.JNL | head -n 1 | grep -q '^%% CLOSED DATE: ' || fail "log not closed"
printf 'NODE 2 7 7 7\nEND\nEND\n' >CHECK.JNL
run check.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=OLD /NAME=P /COMMAND-FILE=CHECK
has check.txt "NODE      2 ALREADY DEFINED" || fail "the model lost node 2"
echo "PASS"
