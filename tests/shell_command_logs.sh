#!/usr/bin/env bash
# The logs are written out a command at a time, but a shell line of the
# command file sees them whole, also in the middle of a command: the command
# log up to the item before it (and nothing the run has not yet read), the
# message log up to its last message. What it sees is the start of what the
# run leaves at its end, to the byte.
source "$(dirname "$0")/common.bash"

cat >RUN.JNL <<'CMDS'
NODE
1 0.0 0.0 0.0
END
END
NODE
2 1.0 0.0 0.0
!cp M.JNL seen.JNL; cp BELMOKAR.MLG seen.MLG
3 2.0 0.0 0.0
END
END
CMDS
run out.txt /INTERFACE=LINE /FORCED-EXIT /STATUS=NEW /NAME=M /COMMAND-FILE=RUN
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f seen.JNL ] && [ -f seen.MLG ] || fail "the shell line did not run"

# PREFIX FILE: the file PREFIX is the start of FILE, to the byte.
starts() { cmp -s "$1" <(head -c "$(stat -c %s "$1")" "$2"); }

starts seen.JNL M.JNL || fail "the command log seen differs from the one left"
starts seen.MLG BELMOKAR.MLG || fail "the message log seen differs from the one left"
grep -qE '^ (NODE )?1 ' seen.JNL || fail "the first command is not in the command log seen"
grep -qE '^ (NODE )?2 ' seen.JNL || fail "the item before the shell line is not in the command log seen"
grep -qE '^ (NODE )?3 ' seen.JNL && fail "the command log seen holds an item not yet read"
grep -qE '^ (NODE )?3 ' M.JNL || fail "the item after the shell line is not in the command log"
has seen.MLG "NODE" || fail "the message log seen does not show the commands before the shell line"
echo "PASS"
