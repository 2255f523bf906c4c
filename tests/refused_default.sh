#!/usr/bin/env bash
# LOAD on an empty model, its defaults given by ";": the refusal ("NO NODES
# DEFINED") comes once and the command ends, instead of the same default
# being refused for ever. Every form ends, the run goes on to the next
# command and ends by itself, and the log replays to the same end.
source "$(dirname "$0")/common.bash"

cat >RUN.JNL <<'CMDS'
LOAD;
LOAD 1;
LOAD 1 NODE;
LOAD 1 ELEMENT;
SET COORDINATE-TOLERANCE 0.05
END
CMDS
# A run that loops would fill the disk: a generous bound, not a timing.
timeout 120 "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN </dev/null >out.txt 2>&1
code=$?
cp BELMOKAR.MLG messages.txt
keep_log out.txt
[ "$code" -eq 0 ] || fail "exit code $code"
[ "$(grep -c 'WAS REFUSED BEFORE: COMMAND ENDED' messages.txt)" -eq 4 ] || fail "not every LOAD ended once"
[ "$(grep -c 'NO NODES DEFINED' messages.txt)" -le 6 ] || fail "refused again and again"
grep -qx ' SET COORDINATE-TOLERANCE 0.05' M.JNL || fail "the command after them was not run"
[ "$(stat -c %s M.JNL)" -lt 4000 ] || fail "the log grew: $(stat -c %s M.JNL) bytes"

# The log, read back as a command file, ends the same commands the same way.
grep '^ ' M.JNL | sed 's/^ //' >REPLAY.JNL
rm -f BELMOKAR.MLG
timeout 120 "$prog" /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=R /COMMAND-FILE=REPLAY </dev/null >replay.txt 2>&1
code=$?
keep_log replay.txt
[ "$code" -eq 0 ] || fail "replay: exit code $code"
grep -qx ' SET COORDINATE-TOLERANCE 0.05' R.JNL || fail "replay did not reach the last command"
echo "PASS"
