#!/usr/bin/env bash
# Reals that seven digits cannot tell apart from their neighbours, typed
# without a decimal point or taken as defaults, replay from the command log
# to the same model file, byte for byte. A command that its handler writes
# to the log in parts (PROPERTY SOIL, DEFINE SOIL) replays to the same log
# lines: the part on a line of its own reads back as it was written.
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

rm -f FIRST.* SECOND.* REPLAY.JNL
cat >RUN.JNL <<'CMDS'
PROPERTY SOIL SAND 1 19.5 35 1 0 1 0.005
END
DEFINE SOIL PROFILE-(LAYER) 1 2
-110 2 1
-130 2 1
PARAMETER MUDLINE-LEVEL -100 END
END
CMDS
run soil.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=FIRST /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "soil: exit code $code"
grep -q '^ PROFILE-(LAYER) 1 2 -110.0 2 1 -130.0 2 1$' FIRST.JNL || fail "soil: the second part not journalled as it reads back"
cp FIRST.JNL REPLAY.JNL
run soil-again.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=SECOND /COMMAND-FILE=REPLAY
[ "$code" -eq 0 ] || fail "soil replay: exit code $code"
grep -v '^%' FIRST.JNL >first-commands.txt
grep -v '^%' SECOND.JNL >second-commands.txt
cmp -s first-commands.txt second-commands.txt ||
  fail "soil: the replay journals other lines: $(diff first-commands.txt second-commands.txt)"
cmp -s FIRST.MOD SECOND.MOD || fail "soil: the replayed model differs: $(cmp FIRST.MOD SECOND.MOD)"
echo "PASS"
