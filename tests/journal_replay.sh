#!/usr/bin/env bash
# Reals that seven digits cannot tell apart from their neighbours, typed
# without a decimal point or taken as defaults, replay from the command log
# to the same model file, byte for byte.
source "$(dirname "$0")/common.bash"

cat >RUN.JNL <<'CMDS'
NODE 1 12345678 0 -36.363636
2 0.1 16777215 1
END
END
% the coordinates kept as they are: the defaults taken
CHANGE NODE 1;
END
CHANGE NODE 2;
END
CMDS
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=FIRST /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q '^ NODE 1 12345678\. 0\.0 -36\.363636$' FIRST.JNL || fail "typed reals not journalled exactly"
grep -q '^ CHANGE NODE 1 12345678\. 0\.0 -36\.363636$' FIRST.JNL || fail "defaults not journalled exactly"

cp FIRST.JNL REPLAY.JNL
run again.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=SECOND /COMMAND-FILE=REPLAY
[ "$code" -eq 0 ] || fail "replay: exit code $code"
cmp -s FIRST.MOD SECOND.MOD || fail "the replayed model differs: $(cmp FIRST.MOD SECOND.MOD)"
echo "PASS"
